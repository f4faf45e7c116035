#include "tests/support/PgFixture.h"
#include "core/DM.h"
#include "core/Local.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <iostream>

using testsupport::DbTest;

// The key columns declared without a foreign key, with their reasons, in docs/ESTRUTURA.md
// ("Key columns without a foreign key"): every `schema.table.column` of that section.
static QSet<QString> chavesDeclaradas()
{
    QFile doc(QStringLiteral(QUORVANE_SOURCE_DIR "/docs/ESTRUTURA.md"));
    if (!doc.open(QIODevice::ReadOnly))
        return {};
    const QString texto = QString::fromUtf8(doc.readAll());
    const qsizetype inicio = texto.indexOf(QLatin1String("\n### Key columns without a foreign key\n"));
    if (inicio < 0)
        return {};
    const qsizetype fim = texto.indexOf(QLatin1String("\n#"), inicio + 1);
    const QString secao = texto.mid(inicio, fim < 0 ? -1 : fim - inicio);
    QSet<QString> colunas;
    static const QRegularExpression coluna(QStringLiteral("`([a-z0-9_]+\\.[a-z0-9_]+\\.[a-z0-9_]+)`"));
    for (auto m = coluna.globalMatch(secao); m.hasNext();)
        colunas.insert(m.next().captured(1));
    return colunas;
}

class ChavesCatalogo : public DbTest {};

// A key column is a column named id<Name> that is not its own table's key (its primary key alone, or a
// column unique by itself), or a cd<Name> column named as another table's single-column primary key. Each
// has a foreign key or is declared in docs/ESTRUTURA.md; a declared column that got a key or went away
// leaves the list. The coverage is printed and stays at 90% or more.
TEST_F(ChavesCatalogo, EveryKeyColumnHasAForeignKey)
{
    const QSet<QString> declaradas = chavesDeclaradas();
    ASSERT_FALSE(declaradas.isEmpty()) << "no declared key columns found in docs/ESTRUTURA.md";
    db::Query q;
    q.setSQL(QStringLiteral(
        "select n.nspname || '.' || t.relname || '.' || a.attname as coluna,"
        "       exists (select 1 from pg_constraint k where k.conrelid = t.oid and k.contype = 'f'"
        "                  and k.conkey = array[a.attnum]) as temChave"
        "  from pg_attribute a"
        "  join pg_class t on t.oid = a.attrelid and t.relkind in ('r', 'p')"
        "  join pg_namespace n on n.oid = t.relnamespace"
        " where n.nspname not in ('pg_catalog', 'information_schema') and n.nspname not like 'pg\\_%'"
        "   and a.attnum > 0 and not a.attisdropped"
        "   and not exists (select 1 from pg_index i where i.indrelid = t.oid and i.indisunique"
        "                      and i.indnkeyatts = 1 and i.indkey[0] = a.attnum)"
        "   and (a.attname ~ '^id.'"
        "        or (a.attname ~ '^cd.' and exists (select 1 from pg_constraint p"
        "                                            join pg_attribute pa on pa.attrelid = p.conrelid and pa.attnum = p.conkey[1]"
        "                                           where p.contype = 'p' and cardinality(p.conkey) = 1"
        "                                             and pa.attname = a.attname and p.conrelid <> t.oid)))"
        " order by 1"));
    q.open();
    QStringList faltam, comChave;
    QSet<QString> vistas;
    int total = 0, cobertas = 0;
    for (q.first(); !q.eof(); q.next()) {
        const QString coluna = q.fieldByName(QStringLiteral("coluna")).asString();
        const bool temChave = q.fieldByName(QStringLiteral("temChave")).asBoolean();
        vistas << coluna;
        ++total;
        if (temChave)
            ++cobertas;
        if (temChave && declaradas.contains(coluna))
            comChave << coluna;
        else if (!temChave && !declaradas.contains(coluna))
            faltam << coluna;
    }
    ASSERT_GT(total, 0);
    const double cobertura = 100.0 * cobertas / total;
    std::cout << "key columns: " << total << ", with a foreign key: " << cobertas << " ("
              << QString::number(cobertura, 'f', 1).toStdString() << "%), declared: " << total - cobertas << std::endl;
    EXPECT_TRUE(faltam.isEmpty()) << "key columns neither backed by a foreign key nor declared in docs/ESTRUTURA.md: "
                                  << faltam.join(", ").toStdString();
    EXPECT_TRUE(comChave.isEmpty()) << "declared in docs/ESTRUTURA.md but backed by a foreign key: "
                                    << comChave.join(", ").toStdString();
    for (const QString &e : declaradas)
        EXPECT_TRUE(vistas.contains(e)) << e.toStdString() << " is declared in docs/ESTRUTURA.md but is no key column";
    EXPECT_GE(cobertura, 90.0);
}

// No table holds the same index twice (same columns or expressions, condition, operator classes and
// uniqueness under two names): every write to the table would keep both up to date for nothing.
TEST_F(ChavesCatalogo, NoTableRepeatsAnIndex)
{
    db::Query q;
    q.setSQL(QStringLiteral(
        "select t.relname || ': ' || string_agg(i.relname, ', ' order by i.relname) as repetidos"
        "  from pg_index x join pg_class i on i.oid = x.indexrelid join pg_class t on t.oid = x.indrelid"
        "  join pg_namespace n on n.oid = t.relnamespace"
        " where n.nspname not in ('pg_catalog', 'information_schema') and n.nspname not like 'pg\\_%'"
        " group by t.relname, x.indrelid, x.indkey::text, coalesce(pg_get_expr(x.indexprs, x.indrelid), ''),"
        "          coalesce(pg_get_expr(x.indpred, x.indrelid), ''), x.indclass::text, x.indcollation::text,"
        "          x.indisunique"
        " having count(*) > 1 order by 1"));
    q.open();
    QStringList repetidos;
    for (q.first(); !q.eof(); q.next())
        repetidos << q.field(0).asString();
    EXPECT_TRUE(repetidos.isEmpty()) << "indexes repeated under another name: " << repetidos.join("; ").toStdString();
}

// A small branch network: a company, two branches, a street in use and one free, a user and a picture.
class Chaves : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        sql("insert into tbgEstado (idEstado, nmEstado, sgEstado) values (1, 'CEARÁ', 'CE');"
            "insert into tbgCidade (idCidade, nmCidade, idEstado) values (10, 'FORTALEZA', 1);"
            "insert into tbgBairro (idBairro, nmBairro, idCidade) values (100, 'CENTRO', 10);"
            "insert into tbgLogradouro (idLogradouro, nmLogradouro, idBairro) values"
            " (1000, 'RUA DA FILIAL', 100), (1001, 'RUA LIVRE', 100), (1002, 'RUA ATENDIDA', 100);"
            "insert into tbgImagem (idImagem, dsImagem) values (7, 'MARCA');"
            "insert into tbgEmpresa (idEmpresa, nmEmpresa) values (1, 'EMPRESA'), (2, 'CONTÁBIL');"
            "insert into tbgPessoa (idPessoa, nmPessoa) values (50, 'USUÁRIO DE BAIXA');"
            "insert into tbgFilial (idFilial, nmFilial, idEmpresa) values (1, 'MATRIZ', 1);"
            "insert into segUsuario (idPessoa, nmLogin, idFilial) values (50, 'BAIXA', 1);"
            "insert into tbgFilial (idFilial, nmFilial, idEmpresa, idLogradouro, idEmpresaContabil, idImagemLogo,"
            " idUsuarioBaixaBoleto) values (2, 'FILIAL', 1, 1000, 2, 7, 50)");
    }
    int n(const QString &sqlText) { return Local->Volte(sqlText, "n", 0).toInt(); }
    // Runs a delete procedure with one key and answers its @Retorno.
    int exclui(const QString &proc, const QString &chave, int id, const QVariantMap &outros = {})
    {
        db::StoredProc sp(proc);
        sp.addParam(chave, db::ParamDir::In, id);
        for (auto it = outros.begin(); it != outros.end(); ++it)
            sp.addParam(it.key(), db::ParamDir::In, it.value());
        return sp.execProcRetornoBruto().toInt();
    }
};

// A row another row still points at stays; its delete procedure answers -1 instead of an error.
TEST_F(Chaves, RowsInUseAreKept)
{
    entraComo(990, QStringLiteral("admin"), {104272000, 102014005, 107051037, 102013005, 102032300});
    sql("insert into cntConvenioEmpresa (idConvenioEmpresa, idPessoa) overriding system value values (5, 50), (6, 50);"
        "insert into cntContrato (idContrato, cdContrato, idConvenioEmpresa) values (70, 7001, 5);"
        "insert into comVenda (idVenda, cdContrato, idConvenioEmpresa) values (71, 7002, 6)");
    const struct { const char *proc, *chave; int id; QVariantMap outros; const char *resta; } casos[] = {
        {"SPDtbgLogradouro", "idLogradouro", 1000, {}, "select count(*) as n from tbgLogradouro where idLogradouro = 1000"},
        {"SPDtbgLogradouro2", "idLogradouro", 1000, {{"nmLoginConectado", "admin"}},
         "select count(*) as n from tbgLogradouro where idLogradouro = 1000"},
        {"SPDtbgEmpresa", "idEmpresa", 2, {}, "select count(*) as n from tbgEmpresa where idEmpresa = 2"},
        {"SPDtbgImagem", "idImagem", 7, {}, "select count(*) as n from tbgImagem where idImagem = 7"},
        {"SPDsegUsuario", "idPessoa", 50, {}, "select count(*) as n from segUsuario where idPessoa = 50"},
        {"SPDtbgBairro", "idBairro", 100, {}, "select count(*) as n from tbgBairro where idBairro = 100"},
        // a company agreement a contract or a sale names
        {"SPDcntConvenioEmpresa", "idConvenioEmpresa", 5, {}, "select count(*) as n from cntConvenioEmpresa where idConvenioEmpresa = 5"},
        {"SPDcntConvenioEmpresa", "idConvenioEmpresa", 6, {}, "select count(*) as n from cntConvenioEmpresa where idConvenioEmpresa = 6"},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(exclui(c.proc, c.chave, c.id, c.outros), -1) << c.proc;
        EXPECT_EQ(n(c.resta), 1) << c.proc;
    }
    EXPECT_EQ(n("select idLogradouro as n from tbgFilial where idFilial = 2"), 1000);
    // a street nobody uses goes
    EXPECT_EQ(exclui("SPDtbgLogradouro", "idLogradouro", 1001), 0);
    EXPECT_EQ(n("select count(*) as n from tbgLogradouro where idLogradouro = 1001"), 0);
}

// A deleted branch takes its detail rows with it and leaves the streets it served without attendance point.
TEST_F(Chaves, DeletedBranchTakesItsDetailsAndFreesItsStreets)
{
    entraComo(990, QStringLiteral("admin"), {102015005});   // who sets the attendance point
    sql("insert into comCoordenacao (idCoordenacao, nmCoordenacao) values (3, 'COMERCIAL');"
        "insert into comCoordenacaoFilial (idCoordenacao, idFilial) values (3, 1), (3, 2);"
        "insert into tbgFilialVinculo (idFilialMestre, idFilialVinculada) values (1, 2);"
        "insert into tbgFilialCrtComercial (idFilial) values (2)");
    liberaRotina("SPUtbgLogradouro_DefinePontoDeAtendimento");
    Local->Volte("select p_Retorno from SPUtbgLogradouro_DefinePontoDeAtendimento(1002, 2, 'admin')", "p_Retorno");
    EXPECT_EQ(exclui("SPDtbgFilial", "idFilial", 2), 0);
    EXPECT_EQ(n("select count(*) as n from tbgFilial where idFilial = 2"), 0);
    EXPECT_EQ(n("select count(*) as n from comCoordenacaoFilial"), 1);   // branch 1's link stays
    EXPECT_EQ(n("select count(*) as n from tbgFilialVinculo"), 0);
    EXPECT_EQ(n("select count(*) as n from tbgFilialCrtComercial"), 0);
    EXPECT_EQ(n("select count(*) as n from tbgLogradouro where idLogradouro = 1002 and idPontoAtendimento is null"), 1);
    EXPECT_EQ(n("select count(*) as n from tbgLogradouroPontoAtendimentoHistorico"
                " where idLogradouro = 1002 and idPontoAtendimentoNovo is null"), 1);
}
