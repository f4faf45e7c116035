// Rules the server keeps whatever client calls its routines: protocol numbers that are the server's and
// hold nobody, stock movements within the user's stock and never below zero, values with no meaning
// refused, refusals that echo no secret, and process endings kept to the program's own database.
#include "tests/support/PgFixture.h"
#include "core/PapeisBanco.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"

#include <libpq-fe.h>
#include <QFile>

using testsupport::DbTest;

namespace {

// A call's "Retorno" on the connection c, the server's notice aside; -1 is a refusal.
int rsRetorno(db::Connection &c, const QString &chamada)
{
    db::Query q(&c);
    q.setSQL(QStringLiteral("select p_Retorno from ") + chamada);
    q.open();
    return q.field(0).asInteger();
}

} // namespace

class RegrasServidor : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        sql("insert into tbgFilial (idFilial, nmFilial) overriding system value values (1, 'MATRIZ'), (2, 'OUTRA')");
    }
    // A user of branch 1 with the codes, on the test's main connection (or on c).
    void usuario(int id, const QString &login, const QList<int> &codigos, db::Connection *c = nullptr)
    {
        entraComo(id, login, codigos, c);
        sql(QStringLiteral("update segUsuario set idFilial = 1 where idPessoa = %1").arg(id));
    }
    db::Connection &principal() { return *db::mainConnection(); }
};

// A protocol's number is the server's: the caller's own (1, -1) is ignored, numbers follow the last one
// stored, positive and unique. A transaction left open after a protocol's insert holds nobody else's.
TEST_F(RegrasServidor, NumeroDeProtocoloDoServidorSemTrava)
{
    sql("insert into proAssuntoDestino (idAssunto, dsAssunto) overriding system value values (1, 'ASSUNTO')");
    sql("insert into proProtocolo (nnProtocolo, dsTitulo, idAssunto) values (41, 'ANTIGO', 1)");
    usuario(900, "semcodigos", {});
    db::Connection outra(QStringLiteral("qv_test_protocolo"));
    outra.setParams(database->params());
    usuario(901, "outro", {}, &outra);
    outra.exec(QStringLiteral("set lock_timeout = '500ms'"));
    const QString chamada = QStringLiteral("SPIproProtocolo2(%1, null, 'T', null, null, 'S', null, null, null, null, null,"
                                           " null, null, 1, false)");
    principal().exec(QStringLiteral("begin"));
    EXPECT_GT(rsRetorno(principal(), chamada.arg(1)), 0);
    EXPECT_GT(rsRetorno(outra, chamada.arg(-1)), 0) << "the open transaction holds no counter";
    principal().exec(QStringLiteral("commit"));
    EXPECT_EQ(ownerValue("select string_agg(nnProtocolo::text, ',' order by idProtocolo) from proProtocolo").toString(),
              QStringLiteral("41,42,43"));
    EXPECT_THROW(sql("insert into proProtocolo (nnProtocolo, dsTitulo, idAssunto) values (42, 'REPETIDO', 1)"), std::exception);
    EXPECT_THROW(sql("insert into proProtocolo (nnProtocolo, dsTitulo, idAssunto) values (-1, 'NEGATIVO', 1)"), std::exception);
}

// A stock movement checks the location before it locks the position: another branch's location is refused,
// and a write-off larger than the position leaves it as it was; within both it goes through.
TEST_F(RegrasServidor, MovimentoDeEstoqueNaFilialENuncaNegativo)
{
    sql("insert into estTipoMovimento (idTipoMovimento, nmMovimento) overriding system value values (12, 'BAIXA')");
    sql("insert into estLocal (idLocal, nmLocal, idFilial) overriding system value values (1, 'ALMOX', 1), (2, 'LONGE', 2)");
    sql("insert into estItem (idItem, nmItem) overriding system value values (1, 'CARTAO')");
    sql("insert into estItemLocal (idItem, idLocal, qtEstoque) values (1, 1, 2), (1, 2, 2)");
    usuario(900, "estoque", {105080000});
    auto movimento = [this](int local, const char *qt, const char *vl) {
        const int id = ownerValue(QStringLiteral("select idItemLocal from estItemLocal where idLocal = %1").arg(local)).toInt();
        return rsRetorno(principal(), QStringLiteral("SPIestMovimento(localtimestamp, 'T', %1, %2, null, %3, 12, null, null,"
                                                     " null, true)").arg(QLatin1String(qt), QLatin1String(vl)).arg(id));
    };
    struct Caso {
        const char *caso;
        int local;
        const char *qt, *vl;
        bool aceita;
    } const casos[] = {
        {"below zero", 1, "5", "0", false},   {"other branch", 2, "1", "0", false}, {"negative value", 1, "1", "-1", false},
        {"zero quantity", 1, "0", "0", false}, {"within the position", 1, "2", "0", true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(movimento(c.local, c.qt, c.vl) > 0, c.aceita);
    }
    EXPECT_EQ(ownerValue("select string_agg(qtEstoque::integer::text, ',' order by idLocal) from estItemLocal").toString(),
              QStringLiteral("0,2"));
    EXPECT_EQ(ownerValue("select count(*) from estMovimento").toInt(), 1);
}

// -1 and other values with no meaning are refused by the routines, with nothing written.
TEST_F(RegrasServidor, ValoresSemSentidoRecusados)
{
    sql("insert into tbgScript (idScript, nmScript, idTipoScript) overriding system value values (1, 'S', 2)");
    sql("insert into tbgTopico (idTopico, nmTopico) overriding system value values (1, 'T') on conflict do nothing");
    sql("insert into tbgTopicoScript (idTopicoScript, idScript, idTopico) overriding system value values (1, 1, 1)");
    sql("insert into tbgPerguntas (idPergunta, nmPergunta) overriding system value values (1, 'P')");
    usuario(900, "valores", {106031000, 109000251, 102036001});
    const char *const chamadas[] = {
        "SPIcntArquivoCarne('A1', -1, 1, false, 1)",
        "SPIcntArquivoCarne('A1', 2026, -1, false, 1)",
        "SPIcntArquivoCarne('A1', 20260, 1, false, 1)",
        "SPIcntCarencia(null, null, -1, 10, 30, 0)",
        "SPIcntCarencia(null, null, 0, 151, 30, 0)",
        "SPItbgQuestionario(1, 1, -1)",
    };
    for (const char *c : chamadas) {
        SCOPED_TRACE(c);
        try {
            EXPECT_EQ(rsRetorno(principal(), QString::fromLatin1(c)), -1);
        } catch (const db::DbError &) {
            // refused with an error: nothing stays
        }
    }
    EXPECT_EQ(ownerValue("select (select count(*) from cntArquivoCarne) + (select count(*) from cntCarencia)"
                         " + (select count(*) from tbgQuestionario)").toInt(), 0);
    EXPECT_GT(rsRetorno(principal(), QStringLiteral("SPIcntArquivoCarne('A1', 2026, 1, false, 1)")), 0) << "sound values pass";
}

// A refusal never shows a card token: the recurrence routine checks its dates in its own words, and a table
// check broken by the owner itself (or any routine) answers without the row, to the client and to the log.
TEST_F(RegrasServidor, RecusaNaoEcoaSegredo)
{
    sql("insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values (50, 'TITULAR')");
    sql("insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial) overriding system value values (50, 50, 50, 1)");
    usuario(900, "cartao", {193000003});
    const QString token = QStringLiteral("TOKEN-MUITO-SECRETO");
    db::StoredProc sp(QStringLiteral("SPIcntRecorrencia"));
    try {
        sp.executa({{QStringLiteral("idContrato"), 50}, {QStringLiteral("dsCustomerId"), QStringLiteral("C1")},
                    {QStringLiteral("dsTokenCartao"), token}, {QStringLiteral("cdNumeroCartao"), QStringLiteral("1234")},
                    {QStringLiteral("nmTitularCartao"), QStringLiteral("TITULAR")},
                    {QStringLiteral("dtValidadeCartao"), QDate(2030, 1, 1)}, {QStringLiteral("dtInicio"), QDate(1800, 1, 1)},
                    {QStringLiteral("dtFim"), QDate(2030, 1, 1)}, {QStringLiteral("vlRecorrencia"), QStringLiteral("10")},
                    {QStringLiteral("qtRecorrencia"), 12}, {QStringLiteral("idFilial"), 1},
                    {QStringLiteral("idRecorrencia"), QVariant(), db::ParamDir::Out},
                    {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
        ADD_FAILURE() << "a start in 1800 was accepted";
    } catch (const db::DbError &e) {
        EXPECT_FALSE(e.message().contains(token)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("1900"))) << e.message().toStdString();
    }

    // The owner's own insert breaking the table's date check, on a raw connection: no detail row.
    const db::ConnectionParams p = database->ownerParams();
    const QByteArray info = QStringLiteral("host=%1 port=%2 dbname=%3 user=%4")
                                .arg(p.host).arg(p.port).arg(p.database, p.user).toUtf8();
    PGconn *c = PQconnectdb(info.constData());
    ASSERT_EQ(PQstatus(c), CONNECTION_OK) << PQerrorMessage(c);
    const QByteArray valor = token.toUtf8();
    const char *valores[] = {valor.constData()};
    PGresult *r = PQexecParams(c, "insert into cntRecorrencia (idContrato, dsTokenCartao, dtInicio) values (50, $1, '1800-01-01')",
                               1, nullptr, valores, nullptr, nullptr, 0);
    EXPECT_EQ(PQresultStatus(r), PGRES_FATAL_ERROR);
    EXPECT_STREQ(PQresultErrorField(r, PG_DIAG_SQLSTATE), "23514");
    const char *detalhe = PQresultErrorField(r, PG_DIAG_MESSAGE_DETAIL);
    EXPECT_FALSE(detalhe && QString::fromUtf8(detalhe).contains(token)) << detalhe;
    EXPECT_FALSE(QString::fromUtf8(PQresultErrorMessage(r)).contains(token));
    PQclear(r);
    PQfinish(c);
    QFile log(qEnvironmentVariable("QV_TEST_PGLOG"));
    if (log.open(QIODevice::ReadOnly))
        EXPECT_FALSE(log.readAll().contains(token.toUtf8())) << "the server's log";

    // No role of the program but the owner reads a secret column, the upload token of the signatures among them.
    EXPECT_EQ(ownerValue("select string_agg(distinct r.rolname || ':' || c.relname || '.' || s.nmColuna, ', ')"
                         "  from fnColunasSecretas() s join pg_class c on c.oid = s.idRelacao, pg_roles r"
                         " where r.rolname like 'quorvane%' and r.rolname <> 'quorvane_dono'"
                         "   and has_column_privilege(r.oid, s.idRelacao, s.nmColuna, 'SELECT')").toString(),
              QString());
    EXPECT_TRUE(ownerValue("select count(*) > 0 from fnColunasSecretas() s join pg_class c on c.oid = s.idRelacao"
                           " where c.relname = 'cntcontratoassinatura' and s.nmColuna = 'token'").toBool());
}

// Ending a process: only one connected to the program's own database; a connection to another database of
// the cluster is not found (-2) and goes on. Nobody but the routine ends or cancels a process: neither a
// login window's pre-login connection another one's, nor a plain connection another of its own role.
TEST_F(RegrasServidor, FinalizaSessaoSoDoProprioBanco)
{
    auto conecta = [](db::Connection &c, const db::ConnectionParams &p) {
        c.setParams(p);
        c.open();
        db::Query q(&c);
        q.setSQL(QStringLiteral("select pg_backend_pid() as pid"));
        q.open();
        return q.field(0).asInteger();
    };
    ownerConnection().exec(QStringLiteral("alter role quorvane_prelogin password '%1'").arg(papeis::NovoVerificador("pre#1")));
    db::ConnectionParams pre = database->params();
    pre.user = QStringLiteral("quorvane_prelogin");
    pre.password = QStringLiteral("pre#1");
    db::Connection janela1(QStringLiteral("qv_test_janela1")), janela2(QStringLiteral("qv_test_janela2"));
    db::Connection simples1(QStringLiteral("qv_test_simples1")), simples2(QStringLiteral("qv_test_simples2"));
    struct Par {
        const char *caso;
        db::Connection &de, &alvo;
        db::ConnectionParams params;
    } const pares[] = {{"pre-login", janela1, janela2, pre}, {"plain connection", simples1, simples2, database->params()}};
    for (const Par &par : pares) {
        conecta(par.de, par.params);
        const int alvo = conecta(par.alvo, par.params);
        for (const char *f : {"pg_terminate_backend(%1)", "pg_cancel_backend(%1)", "pg_terminate_backend(%1, 100)"}) {
            SCOPED_TRACE(std::string(par.caso) + ": " + f);
            db::Query q(&par.de);
            q.setSQL(QStringLiteral("select ") + QString::fromLatin1(f).arg(alvo));
            try {
                q.open();
                ADD_FAILURE() << "another process was signalled";
            } catch (const db::DbError &e) {
                EXPECT_EQ(e.sqlState(), "42501") << e.message().toStdString();
            }
        }
        EXPECT_NO_THROW(par.alvo.exec(QStringLiteral("select 1")));
    }

    usuario(900, "monitor", {105012003});
    sql("insert into cntParametro (nmParametro, vlInteger) values ('Conexões Ativas - Usuário que pode finalizar sessões', 900)");
    db::Connection alheia(QStringLiteral("qv_test_alheia"));
    alheia.setParams(testsupport::serverParams(QStringLiteral("postgres")));
    alheia.open();
    db::Query pid(&alheia);
    pid.setSQL(QStringLiteral("select pg_backend_pid() as pid"));
    pid.open();
    const int outra = pid.field(0).asInteger();
    EXPECT_EQ(rsRetorno(principal(), QStringLiteral("SPFinalizaSessao(%1, false)").arg(outra)), -2);
    EXPECT_NO_THROW(alheia.exec(QStringLiteral("select 1")));

    db::Connection propria(QStringLiteral("qv_test_propria"));
    propria.setParams(database->params());
    propria.open();
    db::Query pid2(&propria);
    pid2.setSQL(QStringLiteral("select pg_backend_pid() as pid"));
    pid2.open();
    EXPECT_EQ(rsRetorno(principal(), QStringLiteral("SPFinalizaSessao(%1, false)").arg(pid2.field(0).asInteger())), 0);
}

// The value anticipation alone rewrites an open monthly invoice of next year only to the value the invoice
// generation computes for it now: the cashier's visible services at today's price (the temporary fee within
// its months), per living dependant, the cycle's additional dependant at the dearest additional price, less
// the agreement's discount. Any other value or discount is refused in words and nothing changes.
TEST_F(RegrasServidor, AntecipacaoSoComOValorCalculado)
{
    const QString ano = QString::number(QDate::currentDate().year() + 1);
    sql(QStringLiteral(
            "insert into tbgEmpresa (idEmpresa, nmEmpresa) overriding system value values (71, 'VISIVEL'), (72, 'OCULTA');"
            "insert into tbgPessoa (idPessoa, nmPessoa) overriding system value"
            " values (771, 'TITULAR'), (772, 'DEPENDENTE'), (773, 'ADICIONAL'), (774, 'FALECIDO'), (775, 'CONVENIO');"
            "insert into tbgPessoaFisica (idPessoa, dtFalecimento) values (772, null), (773, null), (774, '2020-01-01');"
            "insert into cntConvenioEmpresa (idConvenioEmpresa, idPessoa, prDesconto) overriding system value"
            " values (71, 775, 10);"
            "insert into cntServico (idServico, dsServico, vlServico, vlDependenteAdicional, flPorDependente,"
            "                        flTaxaTemporaria, flQuorvane) overriding system value"
            " values (171, 'PLANO', 40.00, 6.00, false, false, true), (172, 'POR DEPENDENTE', 2.50, 9.00, true, false, true),"
            "        (173, 'TAXA', 10.00, 0, false, true, true), (174, 'OUTRA EMPRESA', 100.00, 0, false, false, true);"
            "insert into cntServicoEmpresa (idServico, idEmpresa) values (171, 71), (172, 71), (173, 71), (174, 72);"
            "insert into cntContrato (idContrato, cdContrato, idPessoa, dtAdesao, ddVencimento, idFilial, idConvenioEmpresa)"
            " overriding system value values (771, 77071, 771, '2023-06-10', 10, 1, 71);"
            "insert into cntServicoContrato (idContrato, idServico, cdRefInicio, cdRefFim)"
            " values (771, 171, null, null), (771, 172, null, null), (771, 173, '01/%1', '02/%1'), (771, 174, null, null);"
            "insert into cntDependente (idContrato, idPessoa, flAdicional) values (771, 772, false), (771, 773, true),"
            "                                                                (771, 774, false);"
            "insert into cntFatura (idFatura, idContrato, cdReferencia, dtVencimento, vlFatura, vlDesconto, flPlano,"
            "                       idTipoFatura) overriding system value"
            " values (7701, 771, '01/%1', '%1-01-10', 50, 0, true, 2), (7703, 771, '03/%1', '%1-03-10', 50, 0, true, 2);")
            .arg(ano));
    usuario(910, "antecipa", {103010000, 103010001});
    sql("insert into segVisibilidadeEmpresa (idUsuario, idEmpresa) values (910, 71)");

    // January: 40,00 + 2 × 2,50 + 10,00 + 9,00 = 64,00, less 10 % = 57,60. March, past the fee: 54,00 - 5,40.
    struct Caso {
        const char *caso;
        int mes;
        const char *vlFatura, *vlDesconto;
        bool aceita;
    } const casos[] = {
        {"the computed value", 1, "57.60", "6.40", true},
        {"a cent", 1, "0.01", "0", false},
        {"without the agreement's discount", 1, "64.00", "0", false},
        {"the same total split otherwise", 1, "51.20", "12.80", false},
        {"the invoice's own old value", 1, "50.00", "0", false},
        {"past the temporary fee's months", 3, "48.60", "5.40", true},
        {"another month's value", 3, "57.60", "6.40", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caso);
        const QString chamada = QStringLiteral("select p_Retorno from SPUcntFatura(%1, 771, '%2/%3', '%3-%2-10', null, %4, %5,"
                                               " null, true, null, null, null, 2, 'CAIXA', null)")
                                    .arg(7700 + c.mes).arg(QStringLiteral("%1").arg(c.mes, 2, 10, QLatin1Char('0')), ano,
                                                           QLatin1String(c.vlFatura), QLatin1String(c.vlDesconto));
        principal().exec(QStringLiteral("begin"));
        QString aviso;
        const db::ResultSet r = principal().run(chamada, {}, 0, &aviso);
        EXPECT_EQ(r.rows.value(0).value(0).toInt() > 0, c.aceita) << aviso.toStdString();
        if (!c.aceita) {
            EXPECT_TRUE(aviso.contains(QStringLiteral("A antecipação só altera a fatura"))) << aviso.toStdString();
        }
        const QString gravado = principal().run(QStringLiteral("select vlFatura::text || '/' || vlDesconto::text from cntFatura"
                                                               " where idFatura = %1").arg(7700 + c.mes), {}).rows.value(0).value(0).toString();
        EXPECT_EQ(gravado, c.aceita ? QStringLiteral("%1/%2").arg(QLatin1String(c.vlFatura), QLatin1String(c.vlDesconto))
                                    : QStringLiteral("50.00/0.00"));
        principal().exec(QStringLiteral("rollback"));
    }
    // The refusal names the computed value, in reais.
    principal().exec(QStringLiteral("begin"));
    QString aviso;
    principal().run(QStringLiteral("select p_Retorno from SPUcntFatura(7701, 771, '01/%1', '%1-01-10', null, 0.01, 0, null,"
                                   " true, null, null, null, 2, 'CAIXA', null)").arg(ano), {}, 0, &aviso);
    principal().exec(QStringLiteral("rollback"));
    EXPECT_TRUE(aviso.contains(QStringLiteral("R$ 57,60 (desconto de R$ 6,40)"))) << aviso.toStdString();
}
