#include "tests/support/PgFixture.h"
#include "core/DM.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/QueryModel.h"
#include "core/db/SqlText.h"
#include "core/db/StoredProc.h"
#include "core/db/Migrator.h"
#include "core/Local.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <limits>

using testsupport::DbTest;

TEST(SqlText, PlaceholdersOutsideQuotesCommentsAndCasts)
{
    const struct { const char *in; const char *out; QStringList names; } cases[] = {
        {"select :a, :b", "select $1, $2", {"a", "b"}},
        {"select ':x', \":y\" from t where c = :c", "select ':x', \":y\" from t where c = $1", {"c"}},
        {"select now()::date, :d::int", "select now()::date, $1::int", {"d"}},
        {"select 1 -- :no\n, :yes", "select 1 -- :no\n, $1", {"yes"}},
        {"select $$ :no $$, :a, :a", "select $$ :no $$, $1, $2", {"a", "a"}},
        {"select 'it''s :no' || :z", "select 'it''s :no' || $1", {"z"}},
    };
    for (const auto &c : cases) {
        const db::SqlText t = db::parsePlaceholders(QString::fromUtf8(c.in));
        EXPECT_EQ(t.sql, QString::fromUtf8(c.out)) << c.in;
        EXPECT_EQ(t.names, c.names) << c.in;
    }
}

class DataLayer : public DbTest {};

TEST_F(DataLayer, BoundParametersKeepQuotesAsData)
{
    sql("create table t (id int, nome varchar(50))");
    // Writes need the owner's connection.
    db::Query ins(&ownerConnection());
    ins.setSQL("insert into t (id, nome) values (:id, :nome)");
    const QString tricky = QStringLiteral("O'Brien'); drop table t; --");
    ins.bind("id", 1).bind("nome", tricky);
    EXPECT_EQ(ins.execSQL(), 1);
    // the same prepared statement reused with new values
    ins.bind("id", 2).bind("nome", QStringLiteral("Conceição"));
    ins.execSQL();

    db::Query q(&ownerConnection());
    q.setSQL("select ID, Nome from t where nome = :n or id = :i order by id");
    q.bind("n", tricky).bind("i", 2);
    q.open();
    ASSERT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.fieldByName("nome").asString(), tricky);
    q.next();
    // field lookup ignores case
    EXPECT_EQ(q.fieldByName("NOME").asString(), QStringLiteral("Conceição"));
    EXPECT_EQ(q.fieldByName("Id").asInteger(), 2);
    EXPECT_THROW(q.fieldByName("semcampo"), db::DbError);
}

TEST_F(DataLayer, MissingParameterAndServerErrorsRaise)
{
    db::Query q;
    q.setSQL("select :a as x");
    EXPECT_THROW(q.open(), db::DbError);
    q.setSQL("select * from tabela_que_nao_existe");
    try {
        q.open();
        FAIL();
    } catch (const db::DbError &e) {
        EXPECT_TRUE(e.message().contains("tabela_que_nao_existe"));
    }
}

TEST_F(DataLayer, NullsAndTypedReads)
{
    db::Query q;
    q.setSQL("select null::int as i, null::varchar as s, 2.5::float8 as f, true as b, date '2024-02-29' as d, :p as p");
    q.bind("p", QVariant());
    q.open();
    EXPECT_TRUE(q.fieldByName("i").isNull());
    EXPECT_EQ(q.fieldByName("i").asInteger(), 0);
    EXPECT_EQ(q.fieldByName("s").asString(), QString());
    EXPECT_DOUBLE_EQ(q.fieldByName("f").asFloat(), 2.5);
    EXPECT_TRUE(q.fieldByName("b").asBoolean());
    EXPECT_EQ(q.fieldByName("d").asDate(), QDate(2024, 2, 29));
    EXPECT_TRUE(q.fieldByName("p").isNull());
}

// The raw rows: each value's bytes as the server wrote them, nulls told apart from empty texts, the bytes
// alive as long as a copy of the result is; the query runs with its bound values and stays closed.
TEST_F(DataLayer, RawRowsKeepTheServersBytes)
{
    db::Query q;
    q.setSQL("select v.n, v.t, v.d from (values (1, 'ação'::text, timestamp '2024-02-29 08:05:01.25'), (:n, '', null)) v(n, t, d)"
             " order by v.n");
    q.bind("n", 2);
    db::ResultadoBruto copia;
    {
        const db::ResultadoBruto r = q.abreBruto();
        copia = r;
    }
    EXPECT_FALSE(q.active());
    ASSERT_EQ(copia.linhas(), 2);
    ASSERT_EQ(copia.colunas(), 3);
    EXPECT_EQ(copia.nome(1), QStringLiteral("t"));
    EXPECT_EQ(copia.bytes(0, 0), QByteArray("1"));
    EXPECT_EQ(QString::fromUtf8(copia.bytes(0, 1)), QStringLiteral("ação"));
    EXPECT_EQ(copia.tamanho(0, 1), 6);
    EXPECT_EQ(copia.bytes(0, 2), QByteArray("2024-02-29 08:05:01.25"));
    EXPECT_FALSE(copia.nulo(1, 1));
    EXPECT_EQ(copia.tamanho(1, 1), 0);
    EXPECT_TRUE(copia.nulo(1, 2));
    EXPECT_EQ(copia.tamanho(1, 2), 0);

    q.clearParams();
    EXPECT_THROW(q.abreBruto(), db::DbError) << "a missing value is refused as open() refuses it";
    q.setSQL("select 1 / (0 * :n)");
    q.bind("n", 1);
    EXPECT_THROW(q.abreBruto(), db::DbError);
    const db::ResultadoBruto vazio;
    EXPECT_EQ(vazio.linhas(), 0);
}

TEST_F(DataLayer, StoredProcedureOutputsAndRetorno)
{
    sql(R"(create function SPTeste(p_valor integer, inout p_acumulado integer, out p_idNovo integer,
                                  out p_Retorno integer) language plpgsql as $$
          begin
              p_acumulado := coalesce(p_acumulado, 0) + p_valor;
              p_idNovo := 42;
              p_Retorno := case when p_valor < 0 then -1 when p_valor = 0 then null else 1 end;
          end $$)");
    db::StoredProc sp("dbo.SPTeste;1");
    sp.addParam("@valor").addParam("@acumulado", db::ParamDir::InOut).addParam("@idNovo", db::ParamDir::Out)
        .addParam("@Retorno", db::ParamDir::Out);
    sp.setParam("valor", 5).setParam("acumulado", 10);
    sp.execProc();
    EXPECT_EQ(sp.param("acumulado").toInt(), 15);
    EXPECT_EQ(sp.param("idNovo").toInt(), 42);
    EXPECT_FALSE(sp.falhou());

    sp.setParam("valor", 0);
    sp.execProc();
    EXPECT_TRUE(sp.param("Retorno").isNull());
    EXPECT_FALSE(sp.falhou()) << "Null counts as success";

    EXPECT_THROW(sp.setParam("naoexiste", 1), db::DbError);
    EXPECT_THROW(db::StoredProc("SPTeste(1) or 1=1"), db::DbError);
}

// A "Retorno" of -1 is a refusal no caller can miss: every way of calling throws and names the
// procedure, and a batch keeps nothing of it.
TEST_F(DataLayer, RefusalThrowsWhateverTheWayOfCalling)
{
    sql("create table t (v int)");
    sql(R"(create function SPGrava(p_v integer, out p_Retorno integer) language plpgsql as $$
          begin
              if p_v < 0 then p_Retorno := -1; return; end if;
              insert into t values (p_v);
              p_Retorno := p_v;
          end $$)");
    auto conta = [] { return Local->Volte("select count(*) as n from t", "n").toInt(); };

    // Declared or not, a -1 "Retorno" throws; the text the user reads never names the procedure (the
    // exception keeps it for the log), unless the caller chose its own text.
    db::StoredProc semRetorno("SPGrava");
    semRetorno.addParam("v", db::ParamDir::In, -1);
    try {
        semRetorno.execProc();
        ADD_FAILURE() << "a refusal must throw";
    } catch (const db::ProcedimentoRecusado &e) {
        EXPECT_EQ(e.procedimento(), QStringLiteral("SPGrava"));
        EXPECT_TRUE(e.mensagemServidor().isEmpty());
        EXPECT_FALSE(e.message().contains(QLatin1String("SPGrava"), Qt::CaseInsensitive)) << e.message().toStdString();
        EXPECT_EQ(e.message(), QStringLiteral("A operação foi recusada sem um motivo informado; nada foi gravado por ela."));
    }
    semRetorno.setMensagemRecusa(QStringLiteral("Valor não gravado."));
    try {
        semRetorno.execProc();
        ADD_FAILURE() << "a refusal must throw";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Valor não gravado."));
    }

    // The raw value is asked for by name, and only then does -1 come back without an exception.
    EXPECT_EQ(semRetorno.execProcRetornoBruto().toInt(), -1);
    EXPECT_TRUE(semRetorno.falhou());

    // Named arguments go through the same rule.
    EXPECT_EQ(db::executaProc("SPGrava", {{"v", 3}}).value("Retorno").toInt(), 3);
    EXPECT_THROW(db::executaProc("SPGrava", {{"v", -3}}), db::ProcedimentoRecusado);

    // A batch over ids is all or nothing: the refusal of the third call takes the first two back.
    db::StoredProc lote("SPGrava");
    lote.addParam("v");
    EXPECT_THROW(lote.execProcParaCada("v", {10, 11, -1, 12}), db::ProcedimentoRecusado);
    EXPECT_EQ(conta(), 1);
    lote.execProcParaCada("v", {10, 11});
    EXPECT_EQ(conta(), 3);
}

// NaN and the infinities never leave the program (a numeric column would take 'NaN'): binding one throws
// before anything reaches the server, naming the parameter, whichever way the value goes.
TEST_F(DataLayer, NaNAndInfinitiesAreNeverSent)
{
    db::Connection &c = ownerConnection();
    c.exec("create table t (v numeric(15,2))");
    c.exec(R"(create function SPValor(p_v numeric, out p_Retorno integer) language plpgsql as $$
              begin insert into t values (p_v); p_Retorno := 0; end $$)");
    auto conta = [&c] { return c.run("select count(*) from t", {}).rows[0][0].toInt(); };
    auto mensagem = [](const std::function<void()> &f) {
        try {
            f();
        } catch (const db::DbError &e) {
            return e.message();
        }
        return QStringLiteral("(aceito)");
    };
    const QVariant ruins[] = {QVariant(std::numeric_limits<double>::quiet_NaN()),
                              QVariant(std::numeric_limits<double>::infinity()),
                              QVariant(-std::numeric_limits<double>::infinity()),
                              QVariant(std::numeric_limits<float>::quiet_NaN()),
                              QVariant(-std::numeric_limits<float>::infinity())};
    for (const QVariant &v : ruins) {
        const std::string caso = v.toString().toStdString() + " " + v.typeName();
        db::Query q(&c);
        q.setSQL("insert into t values (:valor)");
        q.bind("valor", v);
        EXPECT_EQ(mensagem([&] { q.execSQL(); }), "Valor numérico inválido (NaN ou infinito) no parâmetro valor.") << caso;
        db::StoredProc sp("SPValor", &c);
        sp.addParam("v", db::ParamDir::In, v);
        EXPECT_EQ(mensagem([&] { sp.execProc(); }), "Valor numérico inválido (NaN ou infinito) no parâmetro v.") << caso;
        EXPECT_EQ(mensagem([&] { c.run("insert into t select $2 where $1 = 1", {1, v}); }),
                  "Valor numérico inválido (NaN ou infinito) no parâmetro $2.") << caso;
        // not even a closed connection is reached for it
        db::Connection fechada(QStringLiteral("fechada"));
        EXPECT_EQ(mensagem([&] { fechada.run("select $1", {v}); }),
                  "Valor numérico inválido (NaN ou infinito) no parâmetro $1.") << caso;
    }
    EXPECT_EQ(conta(), 0);
    // Finite ones still go as they are.
    db::Query q(&c);
    q.setSQL("insert into t values (:valor)");
    q.bind("valor", 1234.5);
    q.execSQL();
    q.bind("valor", float(-0.25));
    q.execSQL();
    EXPECT_EQ(c.run("select string_agg(v::text, ' ' order by v) from t", {}).rows[0][0].toString(), "-0.25 1234.50");
}

// A value the server cannot take for a procedure's parameter (a date that does not exist, an amount too
// large for the column, a text that is no number) is a refusal in Portuguese, naming the parameter when
// the server quotes its value; nothing is written. A plain statement gets the Portuguese text above
// the server's.
TEST_F(DataLayer, ValuesTheServerCannotTakeAreRefusedInPortuguese)
{
    db::Connection &c = ownerConnection();
    c.exec("create table t (d timestamp, v numeric(15,2))");
    c.exec(R"(create function SPGrava(p_d timestamp, p_v numeric, out p_Retorno integer) language plpgsql as $$
              begin insert into t values (p_d, p_v); p_Retorno := 0; end $$)");
    const struct { QVariant d, v; const char *mensagem; } casos[] = {
        {"31/02/2027", "1", "Data inexistente ou fora do intervalo aceito no parâmetro d; nada foi gravado."},
        {"2027-13-01", "1", "Data inexistente ou fora do intervalo aceito no parâmetro d; nada foi gravado."},
        {"amanhã", "1", "Data ou hora em formato inválido no parâmetro d; nada foi gravado."},
        {QDate(2027, 1, 1), "dez reais", "Valor em formato inválido no parâmetro v; nada foi gravado."},
        {QDate(2027, 1, 1), "1e20", "Valor numérico acima do limite aceito; nada foi gravado."},
    };
    db::StoredProc sp("SPGrava", &c);
    sp.addParam("d").addParam("v");
    for (const auto &k : casos) {
        sp.setParam("d", k.d).setParam("v", k.v);
        try {
            sp.execProc();
            ADD_FAILURE() << k.mensagem;
        } catch (const db::ProcedimentoRecusado &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(k.mensagem));
            EXPECT_EQ(e.procedimento(), "SPGrava");
        }
    }
    EXPECT_EQ(c.run("select count(*) from t", {}).rows[0][0].toInt(), 0);
    sp.setParam("d", "28/02/2027").setParam("v", "9999999999999.99");
    sp.execProc();
    EXPECT_EQ(c.run("select count(*) from t", {}).rows[0][0].toInt(), 1);

    db::Query q(&c);
    q.setSQL("select :d::timestamp as d");
    q.bind("d", "31/02/2027");
    try {
        q.open();
        ADD_FAILURE();
    } catch (const db::DbError &e) {
        EXPECT_TRUE(e.message().startsWith("Data inexistente ou fora do intervalo aceito.\n")) << e.message().toStdString();
    }
}

TEST_F(DataLayer, NestedTransactionRollsBackToSavepoint)
{
    // Writes need the owner's connection.
    db::Connection &c = ownerConnection();
    c.exec("create table t (id int)");
    {
        db::Transaction outer(c);
        c.exec("insert into t values (1)");
        {
            db::Transaction inner(c);
            c.exec("insert into t values (2)");
            // left without commit: back to the savepoint
        }
        EXPECT_EQ(c.transactionDepth(), 1);
        c.exec("insert into t values (3)");
        outer.commit();
    }
    db::Query q(&c);
    q.setSQL("select string_agg(id::text, ',' order by id) as ids from t");
    q.open();
    EXPECT_EQ(q.fieldByName("ids").asString(), "1,3");

    {
        db::Transaction all(c);
        c.exec("insert into t values (9)");
    }
    q.close();
    q.open();
    EXPECT_EQ(q.fieldByName("ids").asString(), "1,3");
}

// Work queued for after the commit runs once the outermost transaction is committed, and sees the data
// committed; a rolled-back savepoint or transaction drops what it queued; a released savepoint hands its
// work to the enclosing transaction; one that throws stops none of the others.
TEST_F(DataLayer, WorkAfterCommitRunsOnlyOnceTheOutermostCommits)
{
    db::Connection &c = ownerConnection();
    c.exec("create table t (id int)");
    db::Connection outra(QStringLiteral("outra"));
    outra.setParams(database->ownerParams());
    outra.open();
    auto contaNaOutra = [&] {
        db::Query q(&outra);
        q.setSQL("select count(*) as n from t");
        q.open();
        return q.fieldByName("n").asInteger();
    };
    QStringList feitos;
    auto marca = [&feitos](const QString &s) { return [&feitos, s] { feitos << s; }; };

    c.depoisDaConfirmacao(marca("sem transação"));
    EXPECT_EQ(feitos, QStringList{"sem transação"});
    feitos.clear();
    {
        db::Transaction fora(c);
        c.exec("insert into t values (1)");
        c.depoisDaConfirmacao([&] { feitos << QStringLiteral("vê %1").arg(contaNaOutra()); });
        {
            db::Transaction dentro(c);
            c.depoisDaConfirmacao(marca("desfeito"));
        }
        {
            db::Transaction dentro(c);
            c.depoisDaConfirmacao([] { throw std::runtime_error("falhou"); });
            c.depoisDaConfirmacao(marca("liberado"));
            dentro.commit();
        }
        EXPECT_TRUE(feitos.isEmpty());
        fora.commit();
    }
    EXPECT_EQ(feitos, (QStringList{"vê 1", "liberado"}));
    feitos.clear();
    {
        db::Transaction t(c);
        c.depoisDaConfirmacao(marca("transação desfeita"));
    }
    c.begin();
    c.commit();
    EXPECT_TRUE(feitos.isEmpty());
}

TEST_F(DataLayer, NavigationLocateAndModel)
{
    db::Query q;
    q.setSQL("select g as id, 'Nome ' || g as nome, g * 1234.5::float8 as valor from generate_series(1, 5) g");
    q.open();
    EXPECT_EQ(q.recordCount(), 5);
    EXPECT_TRUE(q.locate("NOME", "nome 3", true));
    EXPECT_EQ(q.fieldByName("id").asInteger(), 3);
    EXPECT_FALSE(q.locate("id", 99));
    // Several fields: the row that holds them all; no such row leaves the position where it was.
    EXPECT_TRUE(q.locate(QStringList{"id", "nome"}, QVariantList{4, "Nome 4"}));
    EXPECT_EQ(q.recNo(), 3);
    EXPECT_FALSE(q.locate(QStringList{"id", "nome"}, QVariantList{4, "Nome 5"}));
    EXPECT_EQ(q.recNo(), 3);
    int n = 0;
    for (q.first(); !q.eof(); q.next())
        ++n;
    EXPECT_EQ(n, 5);

    db::QueryModel m(&q);
    m.addColumn({"valor", "Valor", 80});
    m.addColumn({"nome", "Nome", 120});
    q.fieldByName("valor").setDisplayFormat("#,##0.00");
    EXPECT_EQ(m.rowCount(), 5);
    EXPECT_EQ(m.columnCount(), 2);
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), "Valor");
    EXPECT_EQ(m.data(m.index(1, 0)).toString(), "2.469,00");
    EXPECT_EQ(m.data(m.index(4, 1)).toString(), "Nome 5");
}

// A list reads the columns it shows; the rest of a row is read once, when first asked for.
TEST_F(DataLayer, RowsReadInPartAreCompletedOnceWhenAsked)
{
    db::Query q;
    q.setSQL("select g as id, 'Nome ' || g as nome from generate_series(1, 3) g");
    QList<int> lidas;
    q.setCompletaLinha([&](int row, QStringList &nomes, QVariantList &valores) {
        lidas << row;
        db::Query inteira;
        inteira.setSQL("select g as id, 'Nome ' || g as nome, g * 10 as valor, date '2026-01-01' + g as dia"
                       " from generate_series(1, 3) g where g = :id");
        inteira.bind("id", q.cell(row, 0));
        inteira.open();
        for (int c = 0; c < inteira.fieldCount(); ++c) {
            nomes << inteira.field(c).name();
            valores << inteira.field(c).value();
        }
    });
    q.open();
    EXPECT_EQ(q.fieldCount(), 2);
    EXPECT_EQ(q.fieldByName("nome").asString(), "Nome 1");   // a column of the list: nothing read
    EXPECT_TRUE(lidas.isEmpty());
    q.next();
    EXPECT_EQ(q.fieldByName("VALOR").asInteger(), 20);        // a name the list lacks: the row read whole
    EXPECT_EQ(q.fieldByName("dia").asDate(), QDate(2026, 1, 3));
    EXPECT_EQ(lidas, QList<int>{1});
    EXPECT_EQ(q.fieldCount(), 4);
    q.next();
    const db::Field valor = q.fieldByName("valor");           // known now, but not read for this row
    EXPECT_EQ(valor.asInteger(), 30);
    EXPECT_EQ(lidas, (QList<int>{1, 2}));
    q.first();
    EXPECT_FALSE(q.hasField("naoExiste"));                   // reads row 0 whole, and the name still lacks
    EXPECT_EQ(lidas, (QList<int>{1, 2, 0}));
    EXPECT_EQ(q.fieldByName("valor").asInteger(), 10);
    EXPECT_EQ(lidas.size(), 3);
    // Whole rows again.
    q.close();
    q.setCompletaLinha(nullptr);
    q.open();
    EXPECT_FALSE(q.hasField("valor"));
    EXPECT_EQ(lidas.size(), 3);
}

TEST(DataLayerConnection, ErrorNamesServerWithoutPassword)
{
    db::Connection c("bad");
    db::ConnectionParams p = testsupport::serverParams("banco_que_nao_existe");
    p.password = "segredo123";
    c.setParams(p);
    try {
        c.open();
        FAIL();
    } catch (const db::DbError &e) {
        EXPECT_TRUE(e.message().contains("banco_que_nao_existe"));
        EXPECT_FALSE(e.message().contains("segredo123"));
    }
}

TEST(DataLayerConnection, ServerTextForms)
{
    const struct { const char *in; const char *host; int port; } cases[] = {
        {"db.local", "db.local", 5432}, {"db.local:6543", "db.local", 6543}, {"10.0.0.5,19800", "10.0.0.5", 19800},
        {"/var/run/postgresql", "/var/run/postgresql", 5432}, {"", "localhost", 5432},
    };
    for (const auto &c : cases) {
        const auto p = db::ConnectionParams::fromServer(c.in, "dbTessar");
        EXPECT_EQ(p.host, c.host) << c.in;
        EXPECT_EQ(p.port, c.port) << c.in;
    }
}

TEST_F(DataLayer, MigrationThatFailsHalfWayNamesItsErrorAndLeavesNothing)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("migrations"));
    auto write = [&](const QString &name, const QByteArray &sqlText) {
        QFile f(dir.filePath("migrations/" + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(sqlText);
    };
    write("9001_ok.sql", "create table m_ok (id int); insert into m_ok values (1);");
    write("9002_falha.sql", "create table m_parcial (id int);\ninsert into m_parcial values (1);\nselect coluna_inexistente from m_parcial;");
    db::Migrator m(ownerConnection(), dir.path());
    try {
        m.migrate();
        FAIL() << "the second file must fail";
    } catch (const db::DbError &e) {
        EXPECT_TRUE(e.message().startsWith("9002_falha.sql: ")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("coluna_inexistente")) << e.message().toStdString();
    }
    EXPECT_EQ(m.pending(), QStringList{"9002_falha.sql"});
    EXPECT_TRUE(Local->Volte("select to_regclass('m_parcial') as t", "t").isNull()) << "rolled back whole";
    EXPECT_FALSE(Local->Volte("select to_regclass('m_ok') as t", "t").isNull());
}

// The demo data of every subsystem loads together on a fresh database, as scripts/run does.
TEST_F(DataLayer, DemoDataLoads)
{
    db::Migrator m(ownerConnection());
    const QStringList loaded = m.seed({{"ADMIN_SENHA_MD5", QStringLiteral("0123456789ABCDEF0123456789ABCDEF")}});
    EXPECT_FALSE(loaded.isEmpty());
    EXPECT_EQ(Local->Volte("select count(*) as n from segUsuario where nmLogin = 'admin'", "n").toInt(), 1);
    // The administrative branches' list joins company, regional and coordinator: every demo one is listed.
    const int administrativas = Local->Volte("select count(*) as n from tbgFilialAdministrativa", "n").toInt();
    EXPECT_GT(administrativas, 0);
    EXPECT_EQ(Local->Volte("select count(*) as n from tbgFilialAdministrativa A"
                           " join tbgEmpresa E on E.idEmpresa = A.idEmpresa join tbgRegional R on R.idRegional = A.idRegional"
                           " join TbgCoordenador C on C.idCoordenador = A.idCoordenador"
                           " join vwPessoa P on P.idPessoa = C.idPessoaFisica", "n").toInt(),
              administrativas);
    EXPECT_TRUE(m.seed().isEmpty()) << "loaded once";
}
