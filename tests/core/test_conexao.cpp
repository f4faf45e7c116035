// The libpq data layer: values apart from the text, typed results, server errors in Portuguese,
// lost connections, refusal notices, TLS and LIKE patterns.
#include "tests/support/PgFixture.h"
#include "tests/support/PgCluster.h"
#include "tests/support/Peers.h"
#include "core/Conexoes.h"
#include "core/DM.h"
#include "core/util/FusoHorario.h"
#include "core/util/IniFile.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/db/StoredProc.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <thread>

using testsupport::DbTest;

namespace {

QString cxTexto(db::Query &q, const QString &sql, const QVariantMap &params = {})
{
    q.close();
    q.setSQL(sql);
    q.clearParams();
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.bind(it.key(), it.value());
    q.open();
    return q.field(0).asString();
}

// Runs sql and returns the error it raised (fails the test when none).
db::DbError cxErroDe(const std::function<void()> &acao)
{
    try {
        acao();
    } catch (const db::DbError &e) {
        return e;
    }
    ADD_FAILURE() << "no error raised";
    return db::DbError(QString());
}

// Ends the server process of a connection from another one and waits until it is gone.
void cxDerruba(const db::ConnectionParams &params, int pid)
{
    db::Connection outra("derrubadora");
    outra.setParams(params);
    outra.open();
    db::Query q(&outra);
    cxTexto(q, "select pg_terminate_backend(:pid)::text", {{"pid", pid}});
    for (int i = 0; i < 500 && cxTexto(q, "select count(*)::text from pg_stat_activity where pid = :pid", {{"pid", pid}}) != "0"; ++i)
        QThread::msleep(10);
}

} // namespace

// The data layer's own tests write through the data module's connection: it connects as the owner.
class Libpq : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        connectMainAsOwner();
    }
};

// The statement text the server sees carries placeholders only: values never appear in it.
TEST_F(Libpq, ValoresNuncaEntramNoTextoDoComando)
{
    sql(R"(create function fnTextoDoComando(p_valor text, out p_texto text) language plpgsql as $$
           begin select query into p_texto from pg_stat_activity where pid = pg_backend_pid(); end $$)");
    const QString marca = QStringLiteral("MARCA_x9'; select 1; --");

    db::Query q;
    q.setSQL("select :marca::text as valor, (select query from pg_stat_activity where pid = pg_backend_pid()) as texto");
    q.bind("marca", marca);
    q.open();
    EXPECT_EQ(q.fieldByName("valor").asString(), marca);
    EXPECT_FALSE(q.fieldByName("texto").asString().contains("MARCA")) << q.fieldByName("texto").asString().toStdString();
    EXPECT_TRUE(q.fieldByName("texto").asString().contains("$1"));

    db::StoredProc sp("fnTextoDoComando");
    sp.addParam("valor", db::ParamDir::In, marca).addParam("texto", db::ParamDir::Out);
    sp.execProc();
    const QString visto = sp.param("texto").toString();
    EXPECT_TRUE(visto.contains("p_valor => $1")) << visto.toStdString();
    EXPECT_FALSE(visto.contains("MARCA"));

    // Another connection looking at pg_stat_activity while a bound call sleeps sees no value either.
    QString textoVisto;
    std::thread outra([&] {
        db::Connection c("observador");
        c.setParams(database->ownerParams());
        c.open();
        db::Query o(&c);
        QElapsedTimer t;
        t.start();
        while (textoVisto.isEmpty() && t.elapsed() < 10000) {
            textoVisto = cxTexto(o, "select coalesce(max(query), '') from pg_stat_activity"
                                  " where query like '%pg_sleep%' and pid <> pg_backend_pid() and state = 'active'"
                                    " and datname = current_database()");
            QThread::msleep(20);
        }
    });
    db::Query dorme;
    dorme.setSQL("select pg_sleep(:s), :marca::text as m");
    dorme.bind("s", 0.8).bind("marca", marca);
    dorme.open();
    outra.join();
    EXPECT_TRUE(textoVisto.contains("pg_sleep($1)")) << textoVisto.toStdString();
    EXPECT_FALSE(textoVisto.contains("MARCA"));
}

TEST_F(Libpq, ValoresIdaEVoltaComOTipoDaColuna)
{
    sql("create table tipos (b bytea, ts timestamp, tz timestamptz, n numeric(15,2), s varchar(20))");
    QByteArray todos;
    for (int i = 0; i < 256; ++i)
        todos += char(i);
    const QDateTime quando(QDate(2024, 2, 29), QTime(23, 59, 58, 123));
    db::Query ins;
    ins.setSQL("insert into tipos values (:b, :ts, :tz, :n, :s)");
    ins.bind("b", todos).bind("ts", quando).bind("tz", quando).bind("n", 1234.5).bind("s", QString());
    EXPECT_EQ(ins.execSQL(), 1);

    db::Query q;
    q.setSQL("select b, ts, tz, n, s, 7::int2 as i2, 8::int4 as i4, 9000000000::int8 as i8, 0.1::float8 as f,"
             " true as v, time '13:45:01.5' as h, date '1999-12-31' as d, null::int8 as nulo8,"
             " 'Conceição'::text as t, :bo as bo, :dt as dt, :x::float8 as x, :g::float8 as g from tipos");
    q.bind("bo", false).bind("dt", QDate(2000, 1, 2)).bind("x", 0.1).bind("g", 1.5e300);
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    const struct { const char *campo; QMetaType::Type tipo; QVariant valor; } casos[] = {
        {"b", QMetaType::QByteArray, todos},
        {"ts", QMetaType::QDateTime, quando},
        {"tz", QMetaType::QDateTime, quando},
        {"n", QMetaType::Double, 1234.5},
        {"i2", QMetaType::Int, 7},
        {"i4", QMetaType::Int, 8},
        {"i8", QMetaType::LongLong, qint64(9000000000)},
        {"f", QMetaType::Double, 0.1},
        {"v", QMetaType::Bool, true},
        {"h", QMetaType::QTime, QTime(13, 45, 1, 500)},
        {"d", QMetaType::QDate, QDate(1999, 12, 31)},
        {"t", QMetaType::QString, QStringLiteral("Conceição")},
        {"bo", QMetaType::QString, QStringLiteral("f")},   // untyped: the server infers text
        {"dt", QMetaType::QString, QStringLiteral("2000-01-02")},
        {"x", QMetaType::Double, 0.1},
        {"g", QMetaType::Double, 1.5e300},
    };
    for (const auto &c : casos) {
        const QVariant v = q.fieldByName(c.campo).value();
        EXPECT_EQ(v.typeId(), int(c.tipo)) << c.campo;
        EXPECT_EQ(v, c.valor) << c.campo;
    }
    EXPECT_TRUE(q.fieldByName("s").isNull()) << "a null QString is sent as Null";
    EXPECT_TRUE(q.fieldByName("nulo8").isNull());
    EXPECT_EQ(q.fieldByName("nulo8").value().typeId(), int(QMetaType::LongLong));
}

// A blob repeated on the next row is decoded once and shared; a different, empty or null one never is.
TEST_F(Libpq, BlobsRepetidosEntreLinhas)
{
    db::Query q;
    q.setSQL("select v.i, v.b from (values (1, '\\x0102'::bytea), (2, '\\x0102'), (3, '\\x0103'), (4, null), (5, null),"
             " (6, '\\x0103'), (7, ''), (8, ''), (9, '\\x0103')) v(i, b) order by v.i");
    q.open();
    const QVariant esperado[] = {QByteArray("\x01\x02"), QByteArray("\x01\x02"), QByteArray("\x01\x03"), QVariant(),
                                 QVariant(), QByteArray("\x01\x03"), QByteArray(""), QByteArray(""), QByteArray("\x01\x03")};
    ASSERT_EQ(q.recordCount(), 9);
    for (int r = 0; r < 9; ++r) {
        const QVariant v = q.cell(r, 1);
        EXPECT_EQ(v.isNull(), esperado[r].isNull()) << r;
        EXPECT_EQ(v.toByteArray(), esperado[r].toByteArray()) << r;
    }
    EXPECT_EQ(q.cell(1, 1).toByteArray().constData(), q.cell(0, 1).toByteArray().constData()) << "one copy";
    EXPECT_NE(q.cell(2, 1).toByteArray().constData(), q.cell(1, 1).toByteArray().constData());
}

// Each class of server error becomes a Portuguese message with the SQLSTATE, the server's text kept below.
TEST_F(Libpq, ErrosDoServidorEmPortugues)
{
    sql("create table pai (id int primary key, nome varchar(5) unique);"
        "create table filho (id int, idPai int references pai);"
        "insert into pai values (1, 'um'); insert into filho values (1, 1);"
        "create table segredo (x int);");
    const struct {
        const char *sql;
        const char *valor;   // bound as :v when not null
        const char *estado;
        const char *inicio;
        int tempoLimite;
    } casos[] = {
        {"insert into pai values (2, :v)", "um", "23505", "Registro duplicado", 0},
        {"insert into filho values (2, :v)", "99", "23503", "Um registro referenciado não existe", 0},
        {"delete from pai where nome = :v", "um", "23503", "Este registro não pode ser excluído", 0},
        {"update pai set nome = :v", "longo demais", "22001", "Valor longo demais", 0},
        // the users' group, which the owner may take, writes no table
        {"set role quorvane_usuarios; insert into segredo values (1)", nullptr, "42501", "Permissão negada", 0},
        {"select pg_sleep(:v)", "3", "57014", "A operação excedeu o tempo limite", 1},
        {"select * from tabela_que_nao_existe where x = :v", "1", "42P01", "relation \"tabela_que_nao_existe\"", 0},
    };
    for (const auto &c : casos) {
        db::Query q;
        q.setSQL(c.sql);
        if (c.valor)
            q.bind("v", c.valor);
        q.setCommandTimeout(c.tempoLimite);
        const db::DbError e = cxErroDe([&] { q.open(); });
        EXPECT_EQ(e.sqlState(), c.estado) << c.sql;
        EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.inicio))) << c.sql << ": " << e.message().toStdString();
        EXPECT_FALSE(e.conexaoPerdida());
        sql("reset role");
    }
    // the server's own text stays as detail
    db::Query dup;
    dup.setSQL("insert into pai values (:id, 'um')");
    dup.bind("id", 3);
    EXPECT_TRUE(cxErroDe([&] { dup.execSQL(); }).message().contains("pai_nome_key"));
    // the time limit applied to one statement only
    EXPECT_EQ(Local->Volte("show statement_timeout", "statement_timeout").toString(), "0");
}

// A report's statement keeps the plan made for its values run after run, where a plain one turns to the
// plan for any value; its settings hold for that statement only, even when it fails in a transaction.
TEST_F(Libpq, ComandoDeRelatorioPlanejadoPelosValores)
{
    sql("create table t (id int primary key); insert into t select generate_series(1, 100)");
    const auto planos = [](const QString &texto) {
        db::Query p;
        p.setSQL("select coalesce(sum(generic_plans), 0)::text || '/' || coalesce(sum(custom_plans), 0)::text"
                 " from pg_prepared_statements where statement like :t");
        p.bind("t", QString(texto + "%"));
        p.open();
        return p.field(0).asString();
    };
    const auto ajustes = [] {
        return Local->Volte("select current_setting('plan_cache_mode') || ' ' || current_setting('work_mem') || ' ' ||"
                            " current_setting('statement_timeout') || ' ' || current_setting('jit') as a", "a")
            .toString();
    };
    const QString antes = ajustes();
    for (const bool relatorio : {false, true}) {
        SCOPED_TRACE(relatorio);
        // The settings the statement ran with, after its key.
        const QString texto = QStringLiteral("select id || current_setting('plan_cache_mode') || current_setting('work_mem') as %1"
                                             " from t where id = ")
                                  .arg(relatorio ? "relatorio" : "comum");
        db::Query q;
        q.setSQL(texto + ":id");
        q.setModoRelatorio(relatorio);
        q.setCommandTimeout(relatorio ? 5 : 0);
        for (int i = 1; i <= 10; ++i) {
            q.close();
            q.bind("id", i);
            q.open();
            ASSERT_EQ(q.field(0).asString(), relatorio ? QString::number(i) + "force_custom_plan64MB"
                                                       : QString::number(i) + "auto" + antes.section(' ', 1, 1));
            EXPECT_EQ(ajustes(), antes);
        }
        EXPECT_EQ(planos(texto), relatorio ? "0/10" : "5/5");
    }

    // One statement the server refuses to prepare, one that fails as it runs; in a transaction and alone.
    for (const char *comando : {"select x from tabela_que_nao_existe where x = :z", "select 1 / (cast(:z as integer) - 1)"}) {
        SCOPED_TRACE(comando);
        db::Query falha;
        falha.setSQL(comando);
        falha.bind("z", 1);
        falha.setModoRelatorio(true);
        {
            db::Transaction tr(DM->ADOConnection1);
            EXPECT_THROW(falha.open(), db::DbError);
        }
        EXPECT_EQ(ajustes(), antes);
        EXPECT_THROW(falha.open(), db::DbError);
        EXPECT_EQ(ajustes(), antes);
    }

    // A caller's own "set local" of the same settings holds on after a report's statement in its transaction,
    // and goes with the transaction.
    {
        db::Transaction tr(DM->ADOConnection1);
        sql("set local work_mem = '8MB'; set local plan_cache_mode = force_generic_plan");
        const QString doChamador = ajustes();
        db::Query q;
        q.setSQL("select current_setting('plan_cache_mode') || current_setting('work_mem') as a from t where id = :id");
        q.bind("id", 1);
        q.setModoRelatorio(true);
        q.open();
        EXPECT_EQ(q.field(0).asString(), "force_custom_plan64MB");
        EXPECT_TRUE(doChamador.startsWith("force_generic_plan 8MB")) << doChamador.toStdString();
        EXPECT_EQ(ajustes(), doChamador);
    }
    EXPECT_EQ(ajustes(), antes);
}

// A statement prepared before its table changed shape is prepared again instead of failing.
TEST_F(Libpq, ComandoPreparadoSobreviveAMudancaDaTabela)
{
    sql("create table t (id int); insert into t values (1)");
    db::Query q;
    q.setSQL("select * from t where id = :id");
    q.bind("id", 1);
    q.open();
    EXPECT_EQ(q.fieldCount(), 1);
    sql("alter table t add column nome text default 'x'");
    q.close();
    q.open();
    EXPECT_EQ(q.fieldCount(), 2);
    EXPECT_EQ(q.fieldByName("nome").asString(), "x");
}

// A COMMIT the server turns into a ROLLBACK (an error inside the transaction was caught) is a failure.
TEST_F(Libpq, CommitQueVirouRollbackFalha)
{
    sql("create table t (id int primary key)");
    db::Connection &c = DM->ADOConnection1;
    {
        db::Transaction tr(c);
        sql("insert into t values (1)");
        EXPECT_THROW(sql("insert into t values (1)"), db::DbError);   // caught by somebody
        const db::DbError e = cxErroDe([&] { tr.commit(); });
        EXPECT_EQ(e.sqlState(), "25P02");
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("A transação foi desfeita"))) << e.message().toStdString();
    }
    EXPECT_EQ(c.transactionDepth(), 0);
    EXPECT_EQ(Local->Volte("select count(*) as n from t", "n").toInt(), 0);

    // a savepoint released inside a failed transaction fails too, and the whole is rolled back
    {
        db::Transaction fora(c);
        sql("insert into t values (2)");
        db::Transaction dentro(c);
        EXPECT_THROW(sql("select 1/0"), db::DbError);
        EXPECT_THROW(dentro.commit(), db::DbError);
        EXPECT_THROW(fora.commit(), db::DbError);
    }
    EXPECT_EQ(Local->Volte("select count(*) as n from t", "n").toInt(), 0);
}

// The connection dies under the program: the next action reports it, the one after reconnects by itself.
TEST_F(Libpq, ConexaoPerdidaReconectaNaProximaAcao)
{
    sql("create table t (id int)");
    db::Connection &c = DM->ADOConnection1;
    int reconexoes = 0;
    QString minimo;
    c.setAoReconectar([&](db::Connection &cc) {
        ++reconexoes;
        db::Query q(&cc);
        minimo = cxTexto(q, "show client_min_messages");
    });
    db::Query ins;
    ins.setSQL("insert into t values (:id)");
    ins.bind("id", 1);
    ins.execSQL();   // prepared on the first connection
    c.begin();
    const int pidAntes = c.backendPid();
    const int geracao = c.generation();

    cxDerruba(database->ownerParams(), pidAntes);

    ins.bind("id", 2);
    const db::DbError e = cxErroDe([&] { ins.execSQL(); });
    EXPECT_TRUE(e.message().startsWith(QStringLiteral("A conexão com o banco de dados foi perdida"))) << e.message().toStdString();
    EXPECT_TRUE(e.conexaoPerdida());
    EXPECT_EQ(c.transactionDepth(), 0) << "the open transaction went with the connection";
    EXPECT_EQ(reconexoes, 0);

    ins.bind("id", 3);
    EXPECT_EQ(ins.execSQL(), 1) << "the same statement again, prepared anew";
    EXPECT_EQ(reconexoes, 1);
    EXPECT_EQ(minimo, "notice") << "session settings applied before the hook";
    EXPECT_NE(c.backendPid(), pidAntes);
    EXPECT_GT(c.generation(), geracao);
    EXPECT_EQ(Local->Volte("show DateStyle", "DateStyle").toString(), "ISO, DMY");
    EXPECT_EQ(Local->Volte("show jit", "jit").toString(), "off") << "searches never pay a compile";
    EXPECT_EQ(Local->Volte("select string_agg(id::text, ',') as ids from t", "ids").toString(), "1,3");

    // A hook that fails leaves the connection to be reopened (and the hook run) again by the next action.
    int tentativas = 0;
    c.setAoReconectar([&](db::Connection &) {
        if (++tentativas == 1)
            throw db::DbError("sessão não retomada");
    });
    cxDerruba(database->ownerParams(), c.backendPid());
    EXPECT_THROW(Local->Volte("select 1 as x", "x"), db::DbError);
    EXPECT_EQ(cxErroDe([&] { Local->Volte("select 1 as x", "x"); }).message(), "sessão não retomada");
    EXPECT_EQ(Local->Volte("select 1 as x", "x").toInt(), 1);
    EXPECT_EQ(tentativas, 2);
    c.setAoReconectar({});
}

// A lost connection during a commit is reported, never taken for success.
TEST_F(Libpq, CommitSemConexaoFalha)
{
    db::Connection &c = DM->ADOConnection1;
    c.begin();
    cxDerruba(database->ownerParams(), c.backendPid());
    const db::DbError e = cxErroDe([&] { c.commit(); });
    EXPECT_TRUE(e.conexaoPerdida()) << e.message().toStdString();
    EXPECT_EQ(c.transactionDepth(), 0);
    EXPECT_EQ(Local->Volte("select 1 as x", "x").toInt(), 1);
}

// Procedures tell why they refused with a notice of SQLSTATE QV001; the last one is kept, others are dropped.
TEST_F(Libpq, MensagemDoServidorPorAviso)
{
    sql(R"(create function SPRecusa(p_valor integer, out p_Retorno integer) language plpgsql as $$
           begin
               raise notice 'aviso comum';
               if p_valor < 0 then
                   raise notice 'primeira' using errcode = 'QV001';
                   raise notice 'Valor negativo não é aceito.' using errcode = 'QV001';
                   p_Retorno := -1;
               else
                   p_Retorno := 1;
               end if;
           end $$)");
    db::StoredProc sp("SPRecusa");
    sp.addParam("valor", db::ParamDir::In, -5).addParam("Retorno", db::ParamDir::Out);
    sp.setMensagemRecusa(QStringLiteral("texto do chamador"));
    try {
        sp.execProc();
        ADD_FAILURE() << "a refusal must throw";
    } catch (const db::ProcedimentoRecusado &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Valor negativo não é aceito.")) << "the server's reason comes first";
        EXPECT_EQ(e.mensagemServidor(), QStringLiteral("Valor negativo não é aceito."));
        EXPECT_EQ(e.procedimento(), QStringLiteral("SPRecusa"));
    }
    EXPECT_EQ(sp.mensagemServidor(), QStringLiteral("Valor negativo não é aceito."));
    sp.setParam("valor", 5);
    sp.execProc();
    EXPECT_EQ(sp.mensagemServidor(), QString()) << "each call starts empty";

    db::Query q;
    q.setSQL("select * from SPRecusa(:v)");
    q.bind("v", -1);
    q.open();
    EXPECT_EQ(q.mensagemServidor(), QStringLiteral("Valor negativo não é aceito."));
}

// Typed "%", "_" and "\" match themselves; prefix searches stay prefix searches.
TEST_F(Libpq, EscapaLikeContraLinhasReais)
{
    sql(R"(create table nomes (nome text); insert into nomes values
           ('100% algodão'), ('1000 algodão'), ('A_B'), ('AxB'), ('c:\temp'), ('c:temp'), ('Ana'), ('Mariana'))");
    const struct { const char *digitado; bool prefixo; const char *esperado; } casos[] = {
        {"%", false, "100% algodão"},
        {"0%", false, "100% algodão"},
        {"_", false, "A_B"},
        {"a_", true, "A_B"},
        {"\\", false, "c:\\temp"},
        {"ana", true, "Ana"},
        {"ana", false, "Ana,Mariana"},
    };
    db::Query q;
    for (const auto &c : casos) {
        const QString t = QString::fromUtf8(c.digitado);
        const QString r = cxTexto(q, c.prefixo ? "select string_agg(nome, ',' order by nome) from nomes where nome ilike :p || '%'"
                                             : "select string_agg(nome, ',' order by nome) from nomes where nome ilike :p",
                                {{"p", c.prefixo ? db::EscapaLike(t) : db::LikeContem(t)}});
        EXPECT_EQ(r, QString::fromUtf8(c.esperado)) << c.digitado;
    }
}

// Over TCP the server's certificate is checked against the authority of the connection's settings.
TEST(LibpqTls, CertificadoDoServidorVerificadoPelaAutoridadeConfigurada)
{
    QTemporaryDir dir;
    testsupport::TestCertificates certos, outros;
    QString erro;
    ASSERT_TRUE(testsupport::makeTestCertificates(dir.filePath("certos"), certos, &erro)) << erro.toStdString();
    ASSERT_TRUE(testsupport::makeTestCertificates(dir.filePath("outros"), outros, &erro)) << erro.toStdString();
    const auto servidor = testsupport::startTlsCluster(certos, &erro);
    ASSERT_TRUE(servidor) << erro.toStdString();

    // the authority read from Config.ini, a path relative to the file
    QFile::copy(certos.caCert, dir.filePath("ca-banco.crt"));
    TIniFile ini(dir.filePath("Config.ini"));
    ini.WriteString("Conexao.Segura", "Servidor", QStringLiteral("127.0.0.1:%1").arg(servidor->port()));
    ini.WriteString("Conexao.Segura", "Database", "postgres");
    ini.WriteString("Conexao.Segura", "Usuario", "postgres");
    ini.WriteString("Conexao.Segura", "CertificadoCA", "ca-banco.crt");
    const db::ConnectionParams p = ParametrosDaConexao(ini, "Segura");
    EXPECT_EQ(p.effectiveSslMode(), "verify-full");

    db::Connection c("tls");
    c.setParams(p);
    ASSERT_NO_THROW(c.open());
    db::Query q(&c);
    EXPECT_EQ(cxTexto(q, "select ssl::text from pg_stat_ssl where pid = pg_backend_pid()"), "true");
    c.close();

    db::ConnectionParams falsa = p;
    falsa.sslRootCert = outros.caCert;
    c.setParams(falsa);
    const db::DbError e = cxErroDe([&] { c.open(); });
    EXPECT_TRUE(e.message().contains(QStringLiteral("não foi confirmada"))) << e.message().toStdString();
    EXPECT_FALSE(c.isOpen());

    // Over the local socket no TLS is asked for.
    EXPECT_EQ(testsupport::serverParams("x").effectiveSslMode(),
              testsupport::serverParams("x").isLocalSocket() ? "disable" : "verify-full");
}

// Naming the system's zone file once gives the same local times as looking it up on every conversion.
TEST(FusoHorario, ArquivoDoSistemaNomeadoUmaVezDaAsMesmasHoras)
{
    const QByteArray antes = qgetenv("TZ");
    const bool tinha = qEnvironmentVariableIsSet("TZ");
    qunsetenv("TZ");
    const QList<QDateTime> locais = {QDateTime(QDate(2018, 12, 1), QTime(10, 0)), QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)),
                                     QDateTime(QDate(2010, 7, 15), QTime(0, 0))};
    QList<qint64> esperado;
    for (const QDateTime &d : locais)
        esperado << QDateTime(d.date(), d.time()).toMSecsSinceEpoch();
    util::FixaFusoHorarioDoSistema();
    if (QFileInfo::exists(QStringLiteral("/etc/localtime")))
        EXPECT_EQ(qgetenv("TZ"), ":/etc/localtime");
    for (int i = 0; i < locais.size(); ++i)
        EXPECT_EQ(QDateTime(locais[i].date(), locais[i].time()).toMSecsSinceEpoch(), esperado[i]) << i;
    qputenv("TZ", "America/Sao_Paulo");
    util::FixaFusoHorarioDoSistema();
    EXPECT_EQ(qgetenv("TZ"), "America/Sao_Paulo") << "a zone the user set is kept";
    if (tinha)
        qputenv("TZ", antes);
    else
        qunsetenv("TZ");
}
