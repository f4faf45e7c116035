// The card recurrence against a local gateway of our own: pending and sent recurrences, the request as
// posted (value with a point, expiry as MM/YY), rejections, the cancellations and the masked logs.
#include "billing/recorrencia/RecorrenciaCartao.h"
#include "core/db/Query.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/PgFixture.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>

using namespace billing;
using testsupport::DbTest;
using testsupport::HttpTestRequest;
using testsupport::HttpTestResponse;

namespace {

// SetUp stores this as parameter 1234. It has to appear in the posted body and must not appear in
// the sent logs, so it needs a value that nothing else in the XML could contain by chance.
const QString kChave = QStringLiteral("chave-secreta-42");

// Each test starts with its own gateway, seeded rows and log folder. A test steers the gateway by
// assigning resposta before the call that will post.
class Recorrencias : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The handler ignores the request and reads resposta through this when the request
        // arrives, so one test can have a creation accepted and the next call refused.
        gateway = std::make_unique<testsupport::HttpTestServer>([this](const HttpTestRequest &) {
            HttpTestResponse r;
            r.contentType = "text/xml";
            r.body = resposta.toUtf8();
            return r;
        });
        // The fixed ids need "overriding system value" because PostgreSQL otherwise refuses an
        // explicit value for an identity column that is always generated. pedido() relies on
        // branch 1 and contract 10.
        sql("insert into tbgFilial (idFilial, nmFilial) overriding system value values (1, 'Matriz')");
        sql("insert into cntContrato (idContrato, cdContrato) overriding system value values (10, 1010)");
        // The merchant id is stored with blanks around it on purpose: the posted XML is expected
        // to hold 100 without them. The two addresses differ in their path, so a test can tell
        // which one was used.
        sql(QStringLiteral("insert into cntParametro (idParametro, nmParametro, vlTexto) overriding system value values"
                           " (1230, 'MAXIPAGO - API', '%1/api'), (1231, 'MAXIPAGO - TRANSACAO', '%1/xml'),"
                           " (1233, 'MAXIPAGO - ID', ' 100 '), (1234, 'MAXIPAGO - CHAVE', '%2')")
                .arg(gateway->baseUrl(), kChave));
        // Due dates are 10 February, 10 March and 10 April 2027. pedido() takes the first two, so
        // the third stays out of the recurrence.
        for (int i = 0; i < 3; ++i)
            faturas << ownerValue(QStringLiteral("insert into cntFatura (idContrato, vlFatura, dtVencimento)"
                                                 " values (10, 89.90, :d) returning idFatura"),
                                  {{QStringLiteral("d"), QDate(2027, 2 + i, 10)}})
                           .toInt();
        DefinePastaLogsRecorrencia(logs.path());
        entraComo(7, QStringLiteral("COBRANCA"), {193000003, 193000004});
    }
    void TearDown() override
    {
        // The temporary folder is removed when the fixture is destroyed, so the log path set in
        // SetUp must not outlive the test.
        DefinePastaLogsRecorrencia(QString());
        // Members are destroyed in reverse order of declaration, which would take resposta before
        // gateway. Ending the server here means no handler can read a string that is already gone.
        gateway.reset();
        DbTest::TearDown();
    }

    // Builds a request for two instalments of 89.90 over the first two invoices. With comCartao
    // false the five card fields stay empty, which leads to a pending recurrence.
    PedidoRecorrencia pedido(bool comCartao = true)
    {
        PedidoRecorrencia p;
        p.idContrato = 10;
        if (comCartao) {
            // The blanks are deliberate: the body is expected to carry 555 alone.
            p.dsCustomerId = QStringLiteral(" 555 ");
            p.dsTokenCartao = QStringLiteral("tok-1");
            p.cdNumeroCartao = QStringLiteral("4242");
            p.nmTitularCartao = QStringLiteral("JOSE DA SILVA");
            p.dtValidadeCartao = QStringLiteral("08/27");
        }
        // 0 and 999999 match no seeded invoice, so each recurrence should end up with two links,
        // not four.
        p.Faturas = QStringLiteral("0, %1, %2, 999999").arg(faturas[0]).arg(faturas[1]);
        p.dtInicio = QStringLiteral("2027-02-10");
        p.dtFim = QStringLiteral("2027-03-10");
        p.idFilial = 1;
        p.vlMensalidade = util::Dinheiro::centavos(8990);
        p.qtMensalidades = 2;
        return p;
    }
    // Meant for count(*), which yields a row even when nothing matches; toInt would turn a null
    // into 0.
    int conta(const QString &texto) { return ownerValue(texto).toInt(); }
    QVariant campo(const QString &texto) { return ownerValue(texto); }
    // Joins the content of the files whose names match the wildcard. No match gives an empty
    // string, so finding a text also proves that the file was written.
    QString textoDosLogs(const QString &filtro)
    {
        QString tudo;
        for (const QFileInfo &f : QDir(logs.path()).entryInfoList({filtro}, QDir::Files)) {
            QFile a(f.absoluteFilePath());
            a.open(QIODevice::ReadOnly);
            tudo += QString::fromUtf8(a.readAll());
        }
        return tudo;
    }

    std::unique_ptr<testsupport::HttpTestServer> gateway;
    QString resposta;
    QList<int> faturas;
    QTemporaryDir logs;
};

// Response code 0 marks acceptance. ORD-9 is the order that a later cancellation has to send back.
// There is no returnCode element, so that column is expected to stay null.
const char *const kAceita =
    "<transaction-response><authCode>A1</authCode><orderID>ORD-9</orderID><referenceNum>1</referenceNum>"
    "<transactionId>T-7</transactionId><transactionTimestamp>1700000000</transactionTimestamp>"
    "<responseCode>0</responseCode><responseMessage>APPROVED</responseMessage><errorMessage/>"
    "<processorTransactionID>P-1</processorTransactionID><processorReferenceNumber>R-2</processorReferenceNumber>"
    "</transaction-response>";

} // namespace

TEST_F(Recorrencias, WithoutACardTheRecurrenceIsPendingAndNothingIsSent)
{
    // soCliente also serves as comCartao: the first pass has no card data, the second has it with
    // the token removed.
    for (const bool soCliente : {false, true}) {
        PedidoRecorrencia p = pedido(soCliente);
        if (soCliente)
            p.dsTokenCartao.clear();   // a customer id without a token is also pending
        // Starting with a text shows that the call clears the message itself.
        QString msg = QStringLiteral("antes");
        EXPECT_TRUE(GeraRecorrenciaCartao(p, msg));
        EXPECT_TRUE(msg.isEmpty());
    }
    EXPECT_TRUE(gateway->requests().isEmpty());
    // The second pass supplied a customer id and the number 4242, yet its row must also say PEND
    // and hold neither id nor token.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntRecorrencia where cdNumeroCartao = 'PEND'"
                                   " and dsCustomerId is null and dsTokenCartao is null and dtCancelado is null")),
              2);
    // The ids that are no invoice (0, 999999) are skipped.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntFaturaRecorrencia")), 4);
    // Transaction rows record exchanges with the gateway, and a pending recurrence has none.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntRecorrenciaTransacao")), 0);
}

TEST_F(Recorrencias, AnAcceptedRecurrenceIsPostedAndItsExchangeRecorded)
{
    // Brazilian Portuguese writes decimals with a comma. Making it the default proves that
    // chargeTotal is formatted as 89.90 whatever the locale.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    resposta = QString::fromLatin1(kAceita);
    QString msg;
    EXPECT_TRUE(GeraRecorrenciaCartao(pedido(), msg)) << msg.toStdString();
    // The default locale is shared by the whole process, so it is put back before the ASSERT
    // below, which could leave the test early.
    QLocale::setDefault(QLocale::c());
    EXPECT_TRUE(msg.isEmpty());
    ASSERT_EQ(gateway->requests().size(), 1);
    const HttpTestRequest req = gateway->requests().first();
    // The path shows that the post went to the MAXIPAGO - TRANSACAO address and not to the API
    // one.
    EXPECT_EQ(req.path, QByteArray("/xml"));
    EXPECT_EQ(req.headers.value("content-type"), QByteArray("text/xml"));
    const QString corpo = QString::fromUtf8(req.body);
    const int id = campo(QStringLiteral("select idRecorrencia from cntRecorrencia")).toInt();
    // Neighbouring elements are checked as one fragment where their order matters, while the order
    // of the fragments themselves is left open.
    for (const QString &trecho :
         {QStringLiteral("<version>3.1.1.15</version>"), QStringLiteral("<merchantId>100</merchantId>"),
          QStringLiteral("<merchantKey>%1</merchantKey>").arg(kChave), QStringLiteral("<processorID>5</processorID>"),
          QStringLiteral("<referenceNum>%1</referenceNum>").arg(id),
          QStringLiteral("<onFile><customerId>555</customerId><token>tok-1</token></onFile>"),
          QStringLiteral("<currencyCode>BRL</currencyCode><chargeTotal>89.90</chargeTotal>"),
          QStringLiteral("<action>new</action><startDate>2027-02-10</startDate><frequency>1</frequency>"
                         "<period>monthly</period><installments>2</installments><failureThreshold>3</failureThreshold>"
                         "<onFailureAction>skip</onFailureAction>")})
        EXPECT_TRUE(corpo.contains(trecho)) << trecho.toStdString();
    // The expiry MM/YY is the last day of that month.
    EXPECT_EQ(campo(QStringLiteral("select dtValidadeCartao::date from cntRecorrencia")).toDate(), QDate(2027, 8, 31));
    // With || a single null column makes the whole result null, so this also proves that the three
    // columns are filled.
    EXPECT_EQ(campo(QStringLiteral("select cdNumeroCartao || '|' || vlRecorrencia || '|' || qtRecorrencia"
                                   " from cntRecorrencia")).toString(),
              QStringLiteral("4242|89.90|2"));
    // concat_ws skips nulls, so returnCode needs coalesce to show up as nulo.
    EXPECT_EQ(campo(QStringLiteral("select concat_ws('|', command, orderID, transactionID, responseCode,"
                                   " processorTransactionID, processorReferenceNumber, flCancelamento::text,"
                                   " coalesce(returnCode, 'nulo')) from cntRecorrenciaTransacao")).toString(),
              QStringLiteral("new|ORD-9|T-7|0|P-1|R-2|false|nulo"));
    // The logs hold the exchange with the key masked.
    const QString enviado = textoDosLogs(QStringLiteral("XML_REC_*_Enviado.XML"));
    EXPECT_TRUE(enviado.contains(QStringLiteral("<merchantKey>********</merchantKey>")));
    EXPECT_FALSE(enviado.contains(kChave));
    EXPECT_TRUE(textoDosLogs(QStringLiteral("XML_REC_*_Recebido.XML")).contains(QStringLiteral("ORD-9")));
}

TEST_F(Recorrencias, ARejectedRecurrenceIsCancelledAndItsInvoicesUnlinked)
{
    // This answer has another root element and no responseCode or responseMessage, so the code has
    // to be taken from errorCode and the text from errorMsg.
    resposta = QStringLiteral("<api-error><errorCode>1</errorCode><errorMsg>Invalid token</errorMsg></api-error>");
    QString msg;
    EXPECT_FALSE(GeraRecorrenciaCartao(pedido(), msg));
    // Mensagem is blank because the answer has no responseMessage; the reason follows after Erro.
    EXPECT_EQ(msg, QStringLiteral("Pagamento recorrente não cadastrado. Erro ao tentar efetuar a recorrência!\r\r"
                                  "Código do erro: 1\rMensagem: \r\rErro: Invalid token"));
    // The row is kept and dated as cancelled instead of deleted, while its links go, which leaves
    // the invoices free for another recurrence.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntRecorrencia where dtCancelado is not null")), 1);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntFaturaRecorrencia")), 0);
    EXPECT_EQ(campo(QStringLiteral("select responseCode || '|' || errorMessage from cntRecorrenciaTransacao")).toString(),
              QStringLiteral("1|Invalid token"));
}

TEST_F(Recorrencias, NothingIsWrittenForABadExpiryOrWithoutInvoices)
{
    PedidoRecorrencia p = pedido();
    // Month 13 does not exist. The exception has to come before the first insert and before the
    // post, which the counts below confirm for both attempts.
    p.dtValidadeCartao = QStringLiteral("13/27");
    QString msg;
    EXPECT_THROW(GeraRecorrenciaCartao(p, msg), std::exception);
    p = pedido();
    p.Faturas = QStringLiteral("0");
    p.qtMensalidades = 0;
    EXPECT_FALSE(GeraRecorrenciaCartao(p, msg));
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntRecorrencia")), 0);
    EXPECT_TRUE(gateway->requests().isEmpty());
    // A month with its year gives the last day of that month, so 02/2028 gives the 29th in a leap
    // year. A full date is kept. Month 00, a one-digit month and an empty text give an invalid
    // date.
    const struct { const char *texto; QDate data; } validades[] = {
        {"08/27", QDate(2027, 8, 31)}, {"02/2028", QDate(2028, 2, 29)}, {"2029-05-31", QDate(2029, 5, 31)},
        {"00/27", QDate()}, {"8/27", QDate()}, {"", QDate()}};
    for (const auto &v : validades)
        EXPECT_EQ(ValidadeDoCartao(QString::fromLatin1(v.texto)), v.data) << v.texto;
}

TEST_F(Recorrencias, CancellationAnswers)
{
    // A refusal with exactly this sentence counts as a success, since the recurrence is already
    // closed at the gateway. One more character, as in the third case, makes it an error.
    const QString jaCancelada = QStringLiteral("The recurring status is equals to CANCELLED. It cannot be cancel");
    const struct {
        const char *caso;
        QString resposta;
        bool cancelada;
        QString mensagem;
    } casos[] = {
        {"accepted", QStringLiteral("<api-response><errorCode>0</errorCode><time>1700</time></api-response>"), true, {}},
        {"already cancelled",
         QStringLiteral("<api-response><errorCode>1</errorCode><errorMessage>%1</errorMessage></api-response>").arg(jaCancelada),
         true, {}},
        {"a longer sentence",
         QStringLiteral("<api-response><errorCode>1</errorCode><errorMessage>%1!</errorMessage></api-response>").arg(jaCancelada),
         false,
         QStringLiteral("Cancelamento não efetuado. Erro ao tentar efetuar o cancelamento da recorrência!\r\r"
                        "Código do erro: 1\r\rErro: %1!").arg(jaCancelada)},
        {"api error", QStringLiteral("<api-error><errorCode>2</errorCode><errorMsg>Bad</errorMsg></api-error>"), false,
         QStringLiteral("Cancelamento não efetuado. Erro ao tentar efetuar o cancelamento da recorrência!\r\r"
                        "Código do erro: 2\r\rErro: Bad")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // The previous case left its cancellation answer here, so acceptance has to be restored
        // before creating the next recurrence.
        resposta = QString::fromLatin1(kAceita);
        QString msg;
        ASSERT_TRUE(GeraRecorrenciaCartao(pedido(), msg));
        // Recurrences of earlier cases remain in the table, so the highest id is the one just
        // created.
        const int id = campo(QStringLiteral("select max(idRecorrencia) from cntRecorrencia")).toInt();
        resposta = c.resposta;
        CancelaRecorrenciaCartao(id, msg);
        EXPECT_EQ(msg, c.mensagem);
        EXPECT_EQ(conta(QStringLiteral("select count(*) from cntRecorrencia where idRecorrencia = %1"
                                       " and dtCancelado is not null").arg(id)),
                  c.cancelada ? 1 : 0);
        // The caller passes only the recurrence id; the order comes from what was recorded when
        // the recurrence was created.
        EXPECT_EQ(QString::fromUtf8(gateway->requests().last().body).contains(QStringLiteral("<orderID>ORD-9</orderID>")), true);
        // The attempt is recorded in each case, including the refused ones.
        EXPECT_EQ(conta(QStringLiteral("select count(*) from cntRecorrenciaTransacao where idRecorrencia = %1"
                                       " and command = 'cancel-recurring' and flCancelamento and orderID = 'ORD-9'").arg(id)),
                  1);
    }
    EXPECT_TRUE(QString::fromUtf8(gateway->requests().last().body).startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")));
    EXPECT_FALSE(textoDosLogs(QStringLiteral("XML_CANCEL_*_Enviado.XML")).contains(kChave));
}

TEST_F(Recorrencias, WithoutAnOrderTheCancellationIsOnlyLocalAndEveryActiveOneOfTheContractGoes)
{
    QString msg;
    // Two pending recurrences on one contract have no order at the gateway, so both can be closed
    // without a request. Their two links each remain, unlike after a rejection.
    ASSERT_TRUE(GeraRecorrenciaCartao(pedido(false), msg));
    ASSERT_TRUE(GeraRecorrenciaCartao(pedido(false), msg));
    QString erro;
    EXPECT_TRUE(CancelaRecorrenciasDoContrato(10, erro)) << erro.toStdString();
    EXPECT_TRUE(gateway->requests().isEmpty());
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntRecorrencia where dtCancelado is null")), 0);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntRecorrenciaTransacao")), 0);
    // The links stay: the recurrence's history keeps its invoices.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntFaturaRecorrencia")), 4);
}
