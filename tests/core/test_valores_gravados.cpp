// Bad values through every writer: as the demo administrator (who holds every code) on the demo data, each
// value parameter of each routine the users' group may run that writes receives, in turn, the bad values
// of its type (NaN, the infinities, -1 and 1e30 for numbers, -1 for whole numbers that are no key or flag,
// dates of the years 1 and 9999 and infinity, ten thousand characters); whatever the routine does, no row
// it wrote holds one of them. And a cashier's dates: where the server records the moment of a payment,
// settlement or inclusion, no day of the client's lands.
#include "tests/support/PgFixture.h"
#include "tests/core/Escritores.h"
#include "core/db/DbError.h"
#include "core/db/Migrator.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QRegularExpression>

#include <functional>

using testsupport::DbTest;

namespace {

// The schemas of the program as the catalogue sees them.
const char *const kVgEsquemas = "n.nspname not in ('pg_catalog', 'information_schema') and n.nspname !~ '^pg_'";
const char *const kVgNaoExtensao = "not exists (select 1 from pg_depend d where d.objid = p.oid and d.deptype = 'e')";

// Columns where a negative amount has a meaning (a discount service has a negative value, in the service
// catalogue, the sale and the invoice's service lines): nothing else may keep the -1 a routine was given.
const QSet<QString> kVgNegativoPermitido = {
    "cntservico.vlservico", "cntservico.vlserviconovo", "cntservico.vlservicoantigo", "cntservico.vldependenteadicional",
    "cntservico.vldependenteadicionalnovo", "cntservico.vldependenteadicionalantigo", "cntservicofatura.vlservico",
    "comservicovenda.vlservico",
    // a parameter's real value: what a negative figure means is its own parameter's
    "cntparametro.vlreal",
};

// Long free texts (memos, release notes, SQL of the rule variables): ten thousand characters are a text.
const QSet<QString> kVgTextoLongo = {
    "audvariavel.dscomando", "audvariaveldispensa.dsvalorencontrado", "audvariaveldispensa.dsvaloresperado",
    "cnteventocontrato.dssuma", "cntparametro.vlmemo", "composvenda.dsobsauditoria", "composvenda.dsobsrejeicao",
    "cpdrejeicao.dsrejeicao", "proprotocolo.dssolicitacao", "segversaosistema.dsversao", "tbgmensagem.dsmensagem",
    "tbgreligiao.dscerimonial",
};

struct VgValorRuim {
    QString tipo;      // 'N' numeric, 'D' date or time stamp, 'S' text; arrays: 'AN', 'AD'
    QString expressao; // %1 is the parameter's type
    QString nome;
};

const QList<VgValorRuim> kVgValoresRuins = {
    {"N", "'NaN'::%1", "NaN"},          {"N", "'Infinity'::%1", "Infinity"}, {"N", "'-Infinity'::%1", "-Infinity"},
    {"N", "(-1)::%1", "-1"},            {"N", "1e30::%1", "1e30"},
    {"D", "'0001-01-01'::%1", "0001-01-01"}, {"D", "'9999-12-31'::%1", "9999-12-31"}, {"D", "'infinity'::%1", "infinity"},
    {"S", "repeat('x', 10000)::%1", "10000 caracteres"},
    {"AN", "'{NaN}'::%1", "{NaN}"},     {"AN", "'{Infinity}'::%1", "{Infinity}"}, {"AN", "'{-1}'::%1", "{-1}"},
    {"AN", "'{1e30}'::%1", "{1e30}"},
    {"AD", "'{0001-01-01}'::%1", "{0001-01-01}"}, {"AD", "'{9999-12-31}'::%1", "{9999-12-31}"},
    {"I", "(-1)::%1", "-1 inteiro"},   // whole quantities ("qt...") have no meaning below zero
};


struct VgRotina {
    QString nome, prokind;
    QStringList args, tipos, categorias, nomes;
};

} // namespace

class ValoresGravados : public DbTest {
protected:
    // The writers, as EscritorSemCodigoDeclarado finds them, with their arguments: the latest key for a
    // key parameter (p_idX: the table whose one-column primary key is idX), a plausible value elsewhere.
    QList<VgRotina> escritores()
    {
        db::Query q(&ownerConnection());
        q.setSQL(QStringLiteral(
            "%3"
            " select format('%I.%I', n.nspname, p.proname) as nome, p.prokind,"
            "        string_agg(case when t.oid in ('int2'::regtype, 'int4'::regtype, 'int8'::regtype) and p.proargnames[a.ord] ~* '^p_id'"
            "                  then coalesce((select format('(select max(%I) from %s)', k.attname, k.tabela)"
            "                          from (select ca.attname, c.oid::regclass::text as tabela, c.relname"
            "                                  from pg_constraint x join pg_class c on c.oid = x.conrelid"
            "                                  join pg_attribute ca on ca.attrelid = c.oid and ca.attnum = x.conkey[1]"
            "                                 where x.contype = 'p' and cardinality(x.conkey) = 1"
            "                                   and ca.attname = lower(substr(p.proargnames[a.ord], 3))) k"
            "                         order by strpos(p.proname, k.relname) = 0, length(k.relname), k.tabela limit 1), '1')"
            "                  when t.typcategory = 'N' then '1'"
            "                  when t.typcategory = 'S' then '''x'''"
            "                  when t.typcategory = 'B' then 'true'"
            "                  when t.oid = 'date'::regtype then 'current_date'"
            "                  when t.typcategory = 'D' then 'localtimestamp'"
            "                  when t.oid = 'bytea'::regtype then '''\\x00'''"
            "                  when t.typcategory = 'A' and e.typcategory = 'N' then '''{1}'''"
            "                  when t.typcategory = 'A' and e.typcategory = 'D' then 'array[current_date]'"
            "                  when t.typcategory = 'A' then '''{x}'''"
            "                  when t.typcategory = 'U' and t.typname like 'json%' then '''{}'''"
            "                  else 'null' end || '::' || format_type(t.oid, null), chr(31) order by a.ord) as args,"
            "        string_agg(format_type(t.oid, null), chr(31) order by a.ord) as tipos,"
            "        string_agg(case when p.proargmodes is not null and p.proargmodes[a.ord] = 'o' then ''"
            "                       when t.oid in ('numeric'::regtype, 'float4'::regtype, 'float8'::regtype) then 'N'"
            "                       when t.oid in ('int2'::regtype, 'int4'::regtype, 'int8'::regtype)"
            "                            and p.proargnames[a.ord] !~* '^p_(id|fl|cd|tp|nr|sq|nn(tipo|status))' then 'I'"
            "                       when t.typcategory = 'D' then 'D'"
            "                       when t.typcategory = 'S' then 'S'"
            "                       when e.oid in ('numeric'::regtype, 'float4'::regtype, 'float8'::regtype) then 'AN'"
            "                       when e.typcategory = 'D' then 'AD'"
            "                       else '' end, chr(31) order by a.ord) as categorias,"
            "        string_agg(coalesce(p.proargnames[a.ord], '$' || a.ord), chr(31) order by a.ord) as nomes"
            "   from pg_proc p join pg_namespace n on n.oid = p.pronamespace"
            "   cross join lateral unnest(coalesce(p.proallargtypes, p.proargtypes::oid[])) with ordinality a (tipo, ord)"
            "   join pg_type t on t.oid = a.tipo left join pg_type e on e.oid = t.typelem"
            "  where %1 and %2 and p.prokind in ('f', 'p') and p.prorettype <> 'trigger'::regtype"
            "    and has_function_privilege('quorvane_usuarios', p.oid, 'EXECUTE')"
            "    and p.proname in (select nome from escreve)"
            "    and (p.proargmodes is null or p.proargmodes[a.ord] in ('i', 'b') or (p.prokind = 'p' and p.proargmodes[a.ord] = 'o'))"
            "  group by p.oid, n.nspname, p.proname, p.prokind"
            "  order by 1").arg(QLatin1String(kVgEsquemas), QLatin1String(kVgNaoExtensao), vgEscritores()));
        q.open();
        QList<VgRotina> rotinas;
        auto lista = [](const QString &v) { return v.split(QChar(31)); };
        for (q.first(); !q.eof(); q.next())
            rotinas << VgRotina{q.fieldByName("nome").asString(), q.fieldByName("prokind").asString(),
                                lista(q.fieldByName("args").asString()), lista(q.fieldByName("tipos").asString()),
                                lista(q.fieldByName("categorias").asString()), lista(q.fieldByName("nomes").asString())};
        return rotinas;
    }

    // Calls each writer once for each bad value of each parameter of that value's kind, each call in a
    // transaction of its own on the session's connection, rolled back afterwards; for every table the call
    // wrote, verificacao("schema.table", value's name) is a query ($1: the transaction's first id) naming what landed.
    // Returns "routine parameter=value -> found"; `escreveram` gets the routines that wrote anything.
    QStringList varre(const QList<VgRotina> &rotinas, const QList<VgValorRuim> &valores,
                      const std::function<QString(const QString &, const QString &)> &verificacao, int &chamadas,
                      QSet<QString> &escreveram)
    {
        db::Connection &c = DM->ADOConnection1;
        QStringList gravados;
        for (const VgRotina &r : rotinas) {
            for (int i = 0; i < r.args.size(); ++i) {
                if (r.categorias.value(i).isEmpty())
                    continue;
                for (const VgValorRuim &v : valores) {
                    if (v.tipo != r.categorias[i])
                        continue;
                    QStringList args = r.args;
                    args[i] = v.expressao.arg(r.tipos[i]);
                    const QString chamada = r.prokind == "p" ? QStringLiteral("call %1(%2)").arg(r.nome, args.join(", "))
                                                             : QStringLiteral("select * from %1(%2)").arg(r.nome, args.join(", "));
                    ++chamadas;
                    c.exec("begin; set local statement_timeout = '5s'");
                    const qint64 inicio = c.run("select (txid_current() % 4294967296)::bigint", {}).rows[0][0].toLongLong();
                    bool ok = true;
                    try {
                        c.exec(chamada);
                    } catch (const db::DbError &) {
                        ok = false;   // refused with an error: nothing of it stays
                    }
                    if (ok) {
                        const db::ResultSet escritas = c.run(
                            "select schemaname || '.' || relname from pg_stat_xact_user_tables where n_tup_ins + n_tup_upd > 0", {});
                        if (!escritas.rows.isEmpty())
                            escreveram.insert(r.nome);
                        for (const auto &linha : escritas.rows) {
                            const QString sql = verificacao(linha[0].toString(), v.nome);
                            if (sql.isEmpty())
                                continue;
                            const db::ResultSet achados = c.run(sql, {inicio});
                            for (const auto &a : achados.rows)
                                if (!a[0].toString().isEmpty())
                                    gravados << QStringLiteral("%1 %2=%3 -> %4").arg(r.nome, r.nomes[i], v.nome, a[0].toString());
                        }
                    }
                    c.exec("rollback");
                }
            }
        }
        gravados.removeDuplicates();
        return gravados;
    }
};

TEST_F(ValoresGravados, NenhumValorRuimGravado)
{
    db::Migrator(ownerConnection()).seed({{"ADMIN_SENHA_MD5", QStringLiteral("0123456789ABCDEF0123456789ABCDEF")}});
    const QList<VgRotina> rotinas = escritores();
    ASSERT_GT(rotinas.size(), 300);

    // Per table, the columns a bad value could land in, as the users' group may read them.
    db::Query colunas(&ownerConnection());
    colunas.setSQL(QStringLiteral(
        "select c.relname, a.attname, has_table_privilege('quorvane_usuarios', c.oid, 'SELECT') as inteira,"
        "       case when a.atttypid in ('numeric'::regtype, 'float4'::regtype, 'float8'::regtype) then 'N'"
        "            when a.atttypid in ('date'::regtype, 'timestamp'::regtype, 'timestamptz'::regtype) then 'D'"
        "            when a.atttypid in ('int2'::regtype, 'int4'::regtype, 'int8'::regtype) then 'I'"
        "            else 'S' end as tipo"
        "  from pg_attribute a join pg_class c on c.oid = a.attrelid join pg_namespace n on n.oid = c.relnamespace"
        " where n.nspname = 'public' and c.relkind in ('r', 'p') and a.attnum > 0 and not a.attisdropped"
        "   and (a.atttypid in ('numeric'::regtype, 'float4'::regtype, 'float8'::regtype, 'date'::regtype,"
        "                       'timestamp'::regtype, 'timestamptz'::regtype, 'text'::regtype)"
        "        or (a.atttypid = 'varchar'::regtype and a.atttypmod < 0)"
        "        or (a.atttypid in ('int2'::regtype, 'int4'::regtype, 'int8'::regtype) and a.attname ~ '^qt'))"
        "   and has_column_privilege('quorvane_usuarios', c.oid, a.attnum, 'SELECT')"
        " order by 1, a.attnum"));
    colunas.open();
    QHash<QString, QList<QPair<QString, QString>>> porTabela;
    QSet<QString> comSegredo;   // xmin is out of reach where a column is secret: the whole table is read
    for (colunas.first(); !colunas.eof(); colunas.next()) {
        porTabela["public." + colunas.field(0).asString()] << qMakePair(colunas.fieldByName("attname").asString(), colunas.fieldByName("tipo").asString());
        if (!colunas.fieldByName("inteira").asBoolean())
            comSegredo << "public." + colunas.field(0).asString();
    }

    // The check of a table's rows written in this transaction, for one kind of bad value.
    auto verificacao = [&porTabela, &comSegredo](const QString &tabela, const QString &ruim) {
        QStringList casos;
        for (const auto &[coluna, tipo] : porTabela.value(tabela)) {
            const QString nome = tabela.section('.', 1) + '.' + coluna;
            QString cond;
            if (tipo == "N") {
                cond = QStringLiteral("%1 in ('NaN', 'Infinity', '-Infinity')").arg(coluna);
                if (ruim.contains("-1") && !kVgNegativoPermitido.contains(nome))
                    cond += QStringLiteral(" or %1 = -1").arg(coluna);
                if (ruim.contains("1e30"))
                    cond += QStringLiteral(" or abs(%1) >= 1e29").arg(coluna);
            } else if (tipo == "I") {
                if (ruim == QLatin1String("-1 inteiro"))
                    cond = QStringLiteral("%1 = -1").arg(coluna);
            } else if (tipo == "D") {
                cond = QStringLiteral("%1 < '1900-01-01' or %1 >= '2101-01-01'").arg(coluna);
            } else if (ruim.contains("caracteres") && !kVgTextoLongo.contains(nome)) {
                cond = QStringLiteral("length(%1) >= 10000").arg(coluna);
            }
            if (!cond.isEmpty())
                casos << QStringLiteral("case when %1 then '%2' end").arg(cond, nome);
        }
        if (casos.isEmpty())
            return QString();
        return QStringLiteral("select concat_ws(' ', %1) from %2 where %3")
            .arg(casos.join(", "), tabela,
                 comSegredo.contains(tabela) ? QStringLiteral("$1::bigint is not null") : QStringLiteral("xmin::text::bigint >= $1"));
    };

    entraComo(1, "admin");
    QSet<QString> escreveram;   // routines that wrote something with a bad value refused or left out
    int chamadas = 0;
    const QStringList gravados = varre(rotinas, kVgValoresRuins, verificacao, chamadas, escreveram);
    EXPECT_GT(chamadas, 1000);
    EXPECT_GT(escreveram.size(), 100) << "the sweep reaches the writers (a refusal of every call would prove nothing)";
    EXPECT_TRUE(gravados.isEmpty()) << gravados.size() << " bad value(s) stored:\n" << gravados.join('\n').toStdString();
}

// The desk records the server's date. A cashier holding the desk's codes, of the demo's branch 1, gives every
// date parameter of every writer the first day of 1900 and the last of 2100 in turn, on the demo data: no row
// written holds that day where the server records the moment itself (a payment's, a settlement's or a
// withdrawal's date, a row's inclusion or change).
TEST_F(ValoresGravados, CaixaNaoEscolheADataDoRegistro)
{
    db::Migrator(ownerConnection()).seed({{"ADMIN_SENHA_MD5", QStringLiteral("0123456789ABCDEF0123456789ABCDEF")}});
    const QList<VgRotina> rotinas = escritores();
    ASSERT_GT(rotinas.size(), 300);
    const QList<VgValorRuim> datas = {
        {"D", "'1900-01-01'::%1", "1900-01-01"}, {"D", "'2100-12-31'::%1", "2100-12-31"},
        {"AD", "'{1900-01-01}'::%1", "{1900-01-01}"}, {"AD", "'{2100-12-31}'::%1", "{2100-12-31}"},
    };
    // Per table, its columns of the moment a row was paid, settled, included or changed.
    QHash<QString, QStringList> doMomento;
    db::Query q(&ownerConnection());
    q.setSQL(QStringLiteral(
        "select n.nspname || '.' || c.relname, a.attname"
        "  from pg_attribute a join pg_class c on c.oid = a.attrelid join pg_namespace n on n.oid = c.relnamespace"
        " where %1 and c.relkind in ('r', 'p') and a.attnum > 0 and not a.attisdropped"
        "   and a.atttypid in ('date'::regtype, 'timestamp'::regtype, 'timestamptz'::regtype)"
        "   and a.attname ~ '^dt(pago|pagamento|baixa|sangria|inclusao|alteracao|cadastro|registro|exclusao)$'"
        "   and has_table_privilege('quorvane_usuarios', c.oid, 'SELECT')").arg(QLatin1String(kVgEsquemas)));
    q.open();
    for (q.first(); !q.eof(); q.next())
        doMomento[q.field(0).asString()] << q.field(1).asString();
    ASSERT_TRUE(doMomento.value("public.cntfatura").contains("dtpago"));
    ASSERT_TRUE(doMomento.value("dbtavorosaude.tbgpagamento").contains("dtpagamento"));
    auto verificacao = [&doMomento](const QString &tabela, const QString &) {
        QStringList casos;
        for (const QString &coluna : doMomento.value(tabela))
            casos << QStringLiteral("case when cast(%1 as date) in ('1900-01-01', '2100-12-31') then '%2.%1' end").arg(coluna, tabela);
        return casos.isEmpty() ? QString()
                               : QStringLiteral("select concat_ws(' ', %1) from %2 where xmin::text::bigint >= $1")
                                     .arg(casos.join(", "), tabela);
    };

    entraComo(990, "caixadata", {103010000, 103010001});
    sql("update segUsuario set idFilial = 1 where idPessoa = 990");
    QSet<QString> escreveram;
    int chamadas = 0;
    const QStringList gravados = varre(rotinas, datas, verificacao, chamadas, escreveram);
    EXPECT_GT(chamadas, 100);
    EXPECT_TRUE(gravados.isEmpty()) << gravados.size() << " date(s) of the client recorded as the moment:\n"
                                    << gravados.join('\n').toStdString();
}

// Whatever writes a table, its numbers are finite, its dates within 1900..2100 and its whole quantities
// not negative: every such column of the program's tables (those of a later migration too) has its check, and a refused write names the field and
// the reason in Portuguese.
TEST_F(ValoresGravados, CadaColunaTemSuaRestricao)
{
    db::Query q(&ownerConnection());
    q.setSQL(QStringLiteral(
        "select c.relname || '.' || a.attname"
        "  from pg_attribute a join pg_class c on c.oid = a.attrelid join pg_namespace n on n.oid = c.relnamespace"
        " where n.nspname = 'public' and c.relkind in ('r', 'p') and a.attnum > 0 and not a.attisdropped"
        "   and not exists (select 1 from pg_depend d where d.objid = c.oid and d.deptype = 'e')"
        "   and a.atttypid in ('numeric'::regtype, 'float4'::regtype, 'float8'::regtype,"
        "                      'date'::regtype, 'timestamp'::regtype, 'timestamptz'::regtype)"
        "   and not exists (select 1 from pg_constraint k where k.conrelid = c.oid and k.contype = 'c'"
        "                      and k.conname in (left(a.attname, 50) || '_finito', left(a.attname, 50) || '_data'))"
        " union all"
        " select c.relname || '.' || a.attname"
        "  from pg_attribute a join pg_class c on c.oid = a.attrelid join pg_namespace n on n.oid = c.relnamespace"
        " where n.nspname = 'public' and c.relkind in ('r', 'p') and a.attnum > 0 and not a.attisdropped"
        "   and a.atttypid in ('int2'::regtype, 'int4'::regtype, 'int8'::regtype) and a.attname ~ '^qt'"
        "   and (c.relname, a.attname) <> ('tbgpessoanomepalavra', 'qtpessoas')"   // a running count, see the migration
        "   and not exists (select 1 from pg_constraint k where k.conrelid = c.oid and k.contype = 'c'"
        "                      and k.conname = left(a.attname, 50) || '_nao_negativo')"
        " order by 1"));
    q.open();
    QStringList semRestricao;
    for (q.first(); !q.eof(); q.next())
        semRestricao << q.field(0).asString();
    EXPECT_TRUE(semRestricao.isEmpty()) << "columns without their range check (fnAdicionaRestricaoDeValor): "
                                        << semRestricao.join(", ").toStdString();

    sql("insert into tbgFilial (idFilial, nmFilial) overriding system value values (1, 'MATRIZ')");
    const struct {
        const char *sql, *mensagem;
    } casos[] = {
        {"update tbgFilial set vlPisoCerimonial = 'NaN'", "Valor inválido no campo vlpisocerimonial: não é um número válido (NaN ou infinito)."},
        {"update tbgFilial set vlAliquotaIss = -0.01", "Valor inválido no campo vlaliquotaiss: não pode ser negativo."},
        {"insert into tbgMensagem (dsTitulo, dtInicioCirculacao, dtFimCirculacao) values ('Aviso', current_date, '9999-12-31')",
         "Valor inválido no campo dtfimcirculacao: fora do intervalo aceito (01/01/1900 a 31/12/2100)."},
    };
    for (const auto &caso : casos) {
        try {
            ownerConnection().exec(QString::fromUtf8(caso.sql));
            ADD_FAILURE() << caso.sql << ": stored";
        } catch (const db::DbError &e) {
            EXPECT_EQ(e.sqlState(), "23514") << caso.sql;
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(caso.mensagem))) << e.message().toStdString();
        }
    }

    // Through a procedure, the refusal is one like the procedure's own checks: nothing stored, the field named.
    sql("create function SPTstAliquota(p_v numeric, out p_Retorno integer) language plpgsql as"
        " $$ begin update tbgFilial set vlAliquotaIss = p_v; p_Retorno := 0; end $$");
    liberaRotina("SPTstAliquota");
    const QString antes = ownerValue("select coalesce(vlAliquotaIss::text, 'nula') from tbgFilial").toString();
    try {
        db::executaProc("SPTstAliquota", {{"v", "-5"}});
        ADD_FAILURE() << "a negative rate was stored";
    } catch (const db::ProcedimentoRecusado &e) {
        EXPECT_EQ(e.message(), QString::fromUtf8("Valor inválido no campo vlaliquotaiss: não pode ser negativo; nada foi gravado."));
    }
    EXPECT_EQ(ownerValue("select coalesce(vlAliquotaIss::text, 'nula') from tbgFilial").toString(), antes);
}

// The catalogue of writers in docs/ESTRUTURA.md keeps up with the routines: every writer the users' group
// may run has its row or is declared as acting only for the session user, and no row names a routine
// that is gone.
TEST_F(ValoresGravados, CatalogoDeEscritores)
{
    QFile doc(QStringLiteral(QUORVANE_SOURCE_DIR "/docs/ESTRUTURA.md"));
    ASSERT_TRUE(doc.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(doc.readAll());
    const qsizetype inicio = texto.indexOf(QLatin1String("\n## Writing procedures and their rules\n"));
    ASSERT_GE(inicio, 0);
    const qsizetype fim = texto.indexOf(QLatin1String("\n## "), inicio + 1);
    const QString secao = texto.mid(inicio, fim < 0 ? -1 : fim - inicio);
    QSet<QString> catalogo;
    const QRegularExpression linha(QStringLiteral("^\\| `([A-Za-z0-9_]+)` \\|"), QRegularExpression::MultilineOption);
    for (auto m = linha.globalMatch(secao); m.hasNext();)
        catalogo.insert(m.next().captured(1).toLower());
    ASSERT_GT(catalogo.size(), 300);

    db::Query q(&ownerConnection());
    q.setSQL(vgEscritores() + QStringLiteral(
        " select distinct proname, bool_or(declarada) over (partition by proname) as declarada"
        "   from f where executa and proname in (select nome from escreve)"));
    q.open();
    QStringList fora;
    for (q.first(); !q.eof(); q.next()) {
        const QString nome = q.fieldByName("proname").asString();
        if (!catalogo.contains(nome) && !q.fieldByName("declarada").asBoolean())
            fora << nome;
    }
    fora.removeDuplicates();
    fora.sort();
    EXPECT_TRUE(fora.isEmpty()) << "writers missing from the catalogue in docs/ESTRUTURA.md: " << fora.join(", ").toStdString();

    QStringList extintas;
    for (const QString &nome : catalogo)
        if (ownerValue(QStringLiteral("select count(*) from pg_proc where proname = :n"), {{QStringLiteral("n"), nome}}).toInt() == 0)
            extintas << nome;
    extintas.sort();
    EXPECT_TRUE(extintas.isEmpty()) << "catalogue rows naming no routine: " << extintas.join(", ").toStdString();
}
