/*
 * Records card recurrences in the database and exchanges XML with the payment gateway to start or
 * cancel them. Both operations load the settings, build a request, send it through one posting
 * routine that logs both directions, and copy the answer into a Troca that is stored as a
 * transaction row. The database id is created before the request because the gateway receives it
 * as the reference number. The order id stored from the gateway's answer is what a later
 * cancellation looks up. Rejections come back as message text, while connection and parsing
 * failures are thrown.
 */
#include "billing/recorrencia/RecorrenciaCartao.h"

#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/net/HttpClient.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamWriter>
#include <stdexcept>

namespace billing {

namespace {

// Empty means that no folder was set, and PastaLogsRecorrencia then falls back to the program's
// own folder.
QString g_pastaLogsRecorrencia;

// Compared character for character with the gateway's errorMessage, so it must keep the gateway's
// exact wording and must not be corrected or translated.
const QString kSentencaJaCancelada =
    QStringLiteral("The recurring status is equals to CANCELLED. It cannot be cancel");

// Takes the time from the database server, so log names do not depend on the workstation's clock.
// The format has no colons, which Windows forbids in file names: 14:25:30.123 on 7 March 2025
// gives "2025-03-07-142530-123".
QString agoraDoServidor()
{
    db::Query q;
    q.setSQL(QStringLiteral("select localtimestamp as agora"));
    q.open();
    return q.fieldByName(QStringLiteral("agora")).asDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss-zzz"));
}

// An exchange with the gateway: the request (merchant key masked) and the answer go to the log
// files; an answer that is not XML, or an error status, throws.
QDomElement posta(const ConfiguracaoGateway &cfg, const QString &url, const QString &xml, const QString &prefixoLog,
                  QDomDocument &resposta)
{
    // The stamp is taken once, so the request and its answer share a base name and differ only in
    // the _Enviado and _Recebido endings.
    const QString base = PastaLogsRecorrencia() + QLatin1Char('/') + prefixoLog + agoraDoServidor();
    // A file that cannot be opened is skipped silently: a logging problem does not stop the
    // exchange.
    auto grava = [](const QString &nome, const QByteArray &conteudo) {
        QFile f(nome);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(conteudo);
    };
    // Written before sending, so that the request remains on disk even when the connection fails.
    grava(base + QStringLiteral("_Enviado.XML"), MascaraChaveGateway(xml, cfg.merchantKey).toUtf8());
    net::HttpRequest req;
    req.method = QStringLiteral("POST");
    req.url = QUrl(url);
    req.tls12OrLater = true;
    req.setHeader("Accept", "text/xml");
    req.setHeader("Content-Type", "text/xml");
    req.setHeader("Content-Encoding", "utf-8");
    req.body = xml.toUtf8();
    const net::HttpResponse r = net::HttpClient::send(req);
    // A transport error leaves no answer to log, so only the _Enviado file exists afterwards.
    if (!r.error.isEmpty())
        throw std::runtime_error(r.error.toStdString());
    // An HTTP error status also throws before the _Recebido file is written; the body travels in
    // the exception text instead.
    if (!r.ok())
        throw std::runtime_error(QStringLiteral("HTTP %1: %2").arg(r.status).arg(QString::fromUtf8(r.body)).toStdString());
    // Logged before parsing, so an answer that turns out not to be XML can still be read in the
    // file.
    grava(base + QStringLiteral("_Recebido.XML"), MascaraChaveGateway(QString::fromUtf8(r.body), cfg.merchantKey).toUtf8());
    QString erroXml;
    if (!resposta.setContent(r.body, &erroXml))
        throw std::runtime_error(QStringLiteral("Resposta do gateway não é XML: %1").arg(erroXml).toStdString());
    // The element belongs to the caller's document, which is why resposta is passed in rather than
    // created here.
    return resposta.documentElement();
}

// A missing child, or a null element e, gives an empty string, so callers can read optional fields
// without testing for them first.
QString filho(const QDomElement &e, const QString &nome) { return e.firstChildElement(nome).text().trimmed(); }

// Turns blank text into an SQL null, so that an absent value can be told apart with "is null".
QVariant nuloSeVazio(const QString &s) { return s.trimmed().isEmpty() ? QVariant() : QVariant(s.trimmed()); }

// One exchange in the form in which it is stored. Fields the answer lacks stay empty, and the
// store routine decides which of them become null.
struct Troca {
    QString command, orderID, transactionID, responseCode, responseMessage, errorMessage, authCode,
        transactionTimestamp, processorTransactionID, processorReferenceNumber;
    bool flCancelamento = false;
};

// Identifiers and timestamps go in as null when blank, while the command, code and messages stay
// as text. The null matters for orderID: CancelaRecorrenciaCartao looks for the first row where it
// is not null, so an empty string there would be taken for an order id.
void GravaTransacaoRecorrencia(int idRecorrencia, const Troca &t)
{
    db::executaProc(QStringLiteral("SPIcntRecorrenciaTransacao"),
                    {{QStringLiteral("idRecorrencia"), idRecorrencia},
                     {QStringLiteral("command"), t.command.trimmed()},
                     {QStringLiteral("orderID"), nuloSeVazio(t.orderID)},
                     {QStringLiteral("transactionID"), nuloSeVazio(t.transactionID)},
                     {QStringLiteral("responseCode"), t.responseCode.trimmed()},
                     {QStringLiteral("returnCode"), QVariant()},
                     {QStringLiteral("responseMessage"), t.responseMessage.trimmed()},
                     {QStringLiteral("errorMessage"), t.errorMessage.trimmed()},
                     {QStringLiteral("flCancelamento"), t.flCancelamento},
                     {QStringLiteral("authCode"), nuloSeVazio(t.authCode)},
                     {QStringLiteral("transactionTimestamp"), nuloSeVazio(t.transactionTimestamp)},
                     {QStringLiteral("processorTransactionID"), nuloSeVazio(t.processorTransactionID)},
                     {QStringLiteral("processorReferenceNumber"), nuloSeVazio(t.processorReferenceNumber)},
                     {QStringLiteral("idRecorrenciaTransacao"), QVariant(), db::ParamDir::Out}});
}

// Both callers that cancel an existing recurrence pass false for desvincula; only a request
// rejected at creation passes true, to release its invoices.
void marcaCancelada(int idRecorrencia, bool desvincula)
{
    db::executaProc(QStringLiteral("SPUcntRecorrencia"), {{QStringLiteral("idRecorrencia"), idRecorrencia},
                                                          {QStringLiteral("flDesvincula"), desvincula}});
}

// The invoice ids of a list "0, 1501, 1502"; anything that is not a number is left out.
QString arrayDeFaturas(const QString &lista)
{
    // Builds a PostgreSQL array literal: "0, 1501, 1502" becomes "{1501,1502}", since zero and
    // negatives are dropped as well. A list without a usable id gives "{}", which
    // GeraRecorrenciaCartao tests for. Repeated ids are kept.
    QStringList ids;
    for (const QString &p : lista.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = p.trimmed().toInt(&ok);
        if (ok && id > 0)
            ids << QString::number(id);
    }
    return QStringLiteral("{%1}").arg(ids.join(QLatin1Char(',')));
}

// Writes the pairs in list order as children of the element now open; the writer escapes
// characters such as & and <.
void escreveElementos(QXmlStreamWriter &w, const QList<QPair<QString, QString>> &elementos)
{
    for (const auto &e : elementos)
        w.writeTextElement(e.first, e.second);
}

} // namespace

// Does not throw on a database error: the failure is reported through avisos and the caller still
// receives a configuration object.
ConfiguracaoGateway CarregaParametrosRecorrencia(TAvisos &avisos)
{
    ConfiguracaoGateway cfg;
    try {
        db::Query q;
        // The merchant's id and key are secrets the server gives only to a user who may use the gateway.
        q.setSQL(QStringLiteral("select urlApi, urlTransacao, merchantId, merchantKey from fnParametrosGatewayCartao()"));
        q.open();
        cfg.urlApi = q.fieldByName(QStringLiteral("urlApi")).asString();
        cfg.urlTransacao = q.fieldByName(QStringLiteral("urlTransacao")).asString();
        cfg.merchantId = q.fieldByName(QStringLiteral("merchantId")).asString();
        cfg.merchantKey = q.fieldByName(QStringLiteral("merchantKey")).asString();
    } catch (const std::exception &e) {
        avisos.Erro(QStringLiteral("ERRO: ") + QString::fromStdString(e.what()).trimmed());
    }
    return cfg;
}

void DefinePastaLogsRecorrencia(const QString &pasta) { g_pastaLogsRecorrencia = pasta; }

QString PastaLogsRecorrencia()
{
    return g_pastaLogsRecorrencia.isEmpty() ? QCoreApplication::applicationDirPath() : g_pastaLogsRecorrencia;
}

// Handles two shapes: a typed month and year, turned into the last day of that month, and an ISO
// date, returned with its own day.
QDate ValidadeDoCartao(const QString &texto)
{
    const QString t = texto.trimmed();
    static const QRegularExpression mesAno(QStringLiteral("^(\\d{2})/(\\d{2}|\\d{4})$"));
    const auto m = mesAno.match(t);
    if (m.hasMatch()) {
        const int mes = m.captured(1).toInt();
        int ano = m.captured(2).toInt();
        // Two-digit years belong to 2000-2099: "02/28" means February 2028.
        if (m.captured(2).size() == 2)
            ano += 2000;
        // Going to the first of the next month and back one day finds the month's length, leap
        // years included: 2028-02-01, 2028-03-01, 2028-02-29. A month such as 13 makes d invalid,
        // and an invalid date is returned.
        const QDate d(ano, mes, 1);
        return d.isValid() ? d.addMonths(1).addDays(-1) : QDate();
    }
    // Only the first ten characters count, so a time after the date is ignored. Text that is not
    // an ISO date yields an invalid QDate, which the caller must test.
    return QDate::fromString(t.left(10), Qt::ISODate);
}

// Needs the id of a recurrence already recorded, since it goes out as referenceNum. The text
// contains the merchant key in clear and must pass through MascaraChaveGateway before it is
// logged.
QString XmlRecorrencia(const ConfiguracaoGateway &cfg, int idRecorrencia, const PedidoRecorrencia &p)
{
    QString xml;
    QXmlStreamWriter w(&xml);
    w.writeStartElement(QStringLiteral("transaction-request"));
    w.writeTextElement(QStringLiteral("version"), QStringLiteral("3.1.1.15"));
    w.writeStartElement(QStringLiteral("verification"));
    escreveElementos(w, {{QStringLiteral("merchantId"), cfg.merchantId}, {QStringLiteral("merchantKey"), cfg.merchantKey}});
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("order"));
    w.writeStartElement(QStringLiteral("recurringPayment"));
    escreveElementos(w, {{QStringLiteral("processorID"), QStringLiteral("5")},
                         {QStringLiteral("referenceNum"), QString::number(idRecorrencia)}});
    w.writeStartElement(QStringLiteral("transactionDetail"));
    w.writeStartElement(QStringLiteral("payType"));
    // The card is identified by the customer id and token the gateway holds on file; no card
    // number or expiry is sent.
    w.writeStartElement(QStringLiteral("onFile"));
    escreveElementos(w, {{QStringLiteral("customerId"), p.dsCustomerId.trimmed()},
                         {QStringLiteral("token"), p.dsTokenCartao.trimmed()}});
    // Closes onFile, payType and transactionDetail, in that order; payment must be their sibling,
    // not their child.
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("payment"));
    // Cents exactly, with a point, whatever the workstation's locale.
    escreveElementos(w, {{QStringLiteral("currencyCode"), QStringLiteral("BRL")},
                         {QStringLiteral("chargeTotal"), p.vlMensalidade.paraSql()}});
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("recurring"));
    // Frequency 1 with period monthly makes one charge a month, so qtMensalidades = 12 asks for
    // twelve charges from startDate on. dtInicio is sent exactly as the request holds it.
    escreveElementos(w, {{QStringLiteral("action"), QStringLiteral("new")},
                         {QStringLiteral("startDate"), p.dtInicio},
                         {QStringLiteral("frequency"), QStringLiteral("1")},
                         {QStringLiteral("period"), QStringLiteral("monthly")},
                         {QStringLiteral("installments"), QString::number(p.qtMensalidades)},
                         {QStringLiteral("failureThreshold"), QStringLiteral("3")},
                         {QStringLiteral("onFailureAction"), QStringLiteral("skip")}});
    // The four calls close recurring, recurringPayment, order and transaction-request.
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    return xml;
}

// Uses another envelope than XmlRecorrencia, api-request with a command, and identifies the
// recurrence by the gateway's order id instead of our own number.
QString XmlCancelamentoRecorrencia(const ConfiguracaoGateway &cfg, const QString &orderId)
{
    QString xml;
    QXmlStreamWriter w(&xml);
    w.writeStartDocument(QStringLiteral("1.0"));
    w.writeStartElement(QStringLiteral("api-request"));
    w.writeStartElement(QStringLiteral("verification"));
    escreveElementos(w, {{QStringLiteral("merchantId"), cfg.merchantId}, {QStringLiteral("merchantKey"), cfg.merchantKey}});
    w.writeEndElement();
    w.writeTextElement(QStringLiteral("command"), QStringLiteral("cancel-recurring"));
    w.writeStartElement(QStringLiteral("request"));
    w.writeTextElement(QStringLiteral("orderID"), orderId);
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    // A writer that targets a QString declares no encoding, so it is added here to match the UTF-8
    // bytes that posta sends. The replacement depends on the exact declaration text.
    return xml.replace(QStringLiteral("<?xml version=\"1.0\"?>"),
                       QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
}

// Works on its own copy in two passes. The first masks the element's content whatever it is, even
// when escaping made it differ from the key; the second masks the key wherever else it appears, as
// in an error text that echoes it. A blank key skips the second pass, because replacing an empty
// string would insert asterisks between all characters.
QString MascaraChaveGateway(QString xml, const QString &merchantKey)
{
    static const QRegularExpression chave(QStringLiteral("<merchantKey>[^<]*</merchantKey>"));
    xml.replace(chave, QStringLiteral("<merchantKey>********</merchantKey>"));
    if (!merchantKey.trimmed().isEmpty())
        xml.replace(merchantKey.trimmed(), QStringLiteral("********"));
    return xml;
}

// Checks the input, records the recurrence, links the invoices and only then contacts the gateway,
// so each step has the id it needs from the one before.
bool GeraRecorrenciaCartao(const PedidoRecorrencia &p, QString &Mensagem)
{
    const ConfiguracaoGateway cfg = CarregaParametrosRecorrencia();
    Mensagem.clear();
    const QString faturas = arrayDeFaturas(p.Faturas);
    // Returns before any write, so a request without instalments or usable invoice ids leaves no
    // recurrence behind.
    if (p.qtMensalidades <= 0 || faturas == QLatin1String("{}")) {
        Mensagem = QStringLiteral("Não há faturas para a recorrência.");
        return false;
    }
    // Both values are needed to charge a card on file; with either one blank the recurrence is
    // recorded as pending.
    const bool cartaoConhecido = !p.dsCustomerId.trimmed().isEmpty() && !p.dsTokenCartao.trimmed().isEmpty();
    QDate validade;
    // The expiry matters only for a known card, so a pending recurrence is not refused over it.
    // Checking here keeps a bad date from leaving a half-made record.
    if (cartaoConhecido) {
        validade = ValidadeDoCartao(p.dtValidadeCartao);
        if (!validade.isValid())
            throw std::runtime_error(
                QStringLiteral("Validade do cartão inválida: %1").arg(p.dtValidadeCartao.trimmed()).toStdString());
    }
    // Unlike the card's expiry, a period date that cannot be parsed does not throw; it is stored
    // as null.
    auto data = [](const QString &t) {
        const QDate d = QDate::fromString(t.trimmed().left(10), Qt::ISODate);
        return d.isValid() ? QVariant(d) : QVariant();
    };
    // Only the last four characters of the card number are stored, and the holder's name is cut to
    // 26. For a pending card the remaining card fields are null.
    const QVariantMap r = db::executaProc(
        QStringLiteral("SPIcntRecorrencia"),
        {{QStringLiteral("idContrato"), p.idContrato},
         {QStringLiteral("dsCustomerId"), cartaoConhecido ? QVariant(p.dsCustomerId.trimmed()) : QVariant()},
         {QStringLiteral("dsTokenCartao"), cartaoConhecido ? QVariant(p.dsTokenCartao.trimmed()) : QVariant()},
         {QStringLiteral("cdNumeroCartao"),
          cartaoConhecido ? p.cdNumeroCartao.trimmed().right(4) : QStringLiteral("PEND")},
         {QStringLiteral("nmTitularCartao"), cartaoConhecido ? QVariant(p.nmTitularCartao.trimmed().left(26)) : QVariant()},
         {QStringLiteral("dtValidadeCartao"), cartaoConhecido ? QVariant(validade) : QVariant()},
         {QStringLiteral("dtInicio"), data(p.dtInicio)},
         {QStringLiteral("dtFim"), data(p.dtFim)},
         {QStringLiteral("vlRecorrencia"), p.vlMensalidade.paraSql()},
         {QStringLiteral("qtRecorrencia"), p.qtMensalidades},
         {QStringLiteral("idFilial"), p.idFilial},
         {QStringLiteral("idRecorrencia"), QVariant(), db::ParamDir::Out}});
    // The new id comes back through the Out parameter; the links, the request and the transaction
    // row below all use it.
    const int idRecorrencia = r.value(QStringLiteral("idRecorrencia")).toInt();
    db::executaProc(QStringLiteral("SPIcntFaturaRecorrencia"),
                    {{QStringLiteral("idRecorrencia"), idRecorrencia},
                     {QStringLiteral("idFaturas"), faturas},
                     {QStringLiteral("qtVinculadas"), QVariant(), db::ParamDir::Out}});
    // A pending recurrence ends here with its invoices linked, no gateway call and no transaction
    // row. Without an order id, its cancellation later stays local.
    if (!cartaoConhecido)
        return true;

    QDomDocument doc;
    const QDomElement raiz = posta(cfg, cfg.urlTransacao, XmlRecorrencia(cfg, idRecorrencia, p), QStringLiteral("XML_REC_"), doc);
    Troca t;
    t.command = QStringLiteral("new");
    QString codigo;
    // The gateway reports a refused request in its own root element with errorCode and errorMsg;
    // other answers use different names for the same data.
    if (raiz.tagName() == QLatin1String("api-error")) {
        codigo = filho(raiz, QStringLiteral("errorCode"));
        t.errorMessage = filho(raiz, QStringLiteral("errorMsg"));
    } else {
        // Accepts transaction-response as the root or as a direct child of it. If it is in neither
        // place, the fields read below are all empty.
        const QDomElement resp = raiz.tagName() == QLatin1String("transaction-response")
                                     ? raiz
                                     : raiz.firstChildElement(QStringLiteral("transaction-response"));
        codigo = filho(resp, QStringLiteral("responseCode"));
        t.orderID = filho(resp, QStringLiteral("orderID"));
        t.authCode = filho(resp, QStringLiteral("authCode"));
        t.transactionID = filho(resp, QStringLiteral("transactionId"));
        t.transactionTimestamp = filho(resp, QStringLiteral("transactionTimestamp"));
        t.responseMessage = filho(resp, QStringLiteral("responseMessage"));
        t.errorMessage = filho(resp, QStringLiteral("errorMessage"));
        if (codigo == QLatin1String("0")) {
            t.processorTransactionID = filho(resp, QStringLiteral("processorTransactionID"));
            t.processorReferenceNumber = filho(resp, QStringLiteral("processorReferenceNumber"));
        }
    }
    t.responseCode = codigo;
    // Anything but "0" counts as a rejection, including an empty code from an answer without the
    // expected elements. The three-argument arg() fills the markers in one pass, so a % in the
    // gateway's text is not taken for a marker.
    if (codigo != QLatin1String("0")) {
        Mensagem = QStringLiteral("Pagamento recorrente não cadastrado. Erro ao tentar efetuar a recorrência!\r\r"
                                  "Código do erro: %1\rMensagem: %2\r\rErro: %3")
                       .arg(codigo, t.responseMessage, t.errorMessage);
        // The gateway holds nothing: the recurrence stops standing and its invoices are free again.
        marcaCancelada(idRecorrencia, true);
    }
    // Rejected requests are stored too, with the code and messages the gateway gave.
    GravaTransacaoRecorrencia(idRecorrencia, t);
    // Mensagem was cleared at the start and is set after that point only by a rejection, so empty
    // means accepted.
    return Mensagem.isEmpty();
}

void CancelaRecorrenciaCartao(int idRecorrencia, QString &Mensagem)
{
    const ConfiguracaoGateway cfg = CarregaParametrosRecorrencia();
    Mensagem.clear();
    db::Query q;
    // Takes the order id of the earliest transaction row that has one; "0" stands for none, as
    // with a pending recurrence.
    q.setSQL(QStringLiteral("select coalesce((select trim(orderID) from cntRecorrenciaTransacao where orderID is not null"
                            " and idRecorrencia = :id order by idRecorrenciaTransacao limit 1), '0') as orderId"));
    q.bind(QStringLiteral("id"), idRecorrencia);
    q.open();
    const QString orderId = q.fieldByName(QStringLiteral("orderId")).asString().trimmed();
    // The gateway never gave an order id for this recurrence, so marking it in the database is
    // enough. No transaction row is written.
    if (orderId == QLatin1String("0")) {
        marcaCancelada(idRecorrencia, false);
        return;
    }
    QDomDocument doc;
    // Cancellation goes to urlApi, whereas creation goes to urlTransacao. If posta throws, neither
    // the local mark nor the transaction row is made, and the recurrence stays active for another
    // attempt.
    const QDomElement raiz =
        posta(cfg, cfg.urlApi, XmlCancelamentoRecorrencia(cfg, orderId), QStringLiteral("XML_CANCEL_"), doc);
    Troca t;
    t.command = QStringLiteral("cancel-recurring");
    t.orderID = orderId;
    t.flCancelamento = true;
    if (raiz.tagName() == QLatin1String("api-error")) {
        t.responseCode = filho(raiz, QStringLiteral("errorCode"));
        t.errorMessage = filho(raiz, QStringLiteral("errorMsg"));
    } else {
        const QDomElement resp =
            raiz.tagName() == QLatin1String("api-response") ? raiz : raiz.firstChildElement(QStringLiteral("api-response"));
        // In this answer the result is called errorCode even on success, where it is "0".
        t.responseCode = filho(resp, QStringLiteral("errorCode"));
        t.errorMessage = filho(resp, QStringLiteral("errorMessage"));
        t.transactionTimestamp = filho(resp, QStringLiteral("time"));
    }
    // Makes the operation repeatable: if the gateway cancelled earlier but the local record still
    // stands, a new attempt brings the two into line.
    const bool jaCancelada = t.errorMessage == kSentencaJaCancelada;
    if (t.responseCode != QLatin1String("0") && !jaCancelada)
        Mensagem = QStringLiteral("Cancelamento não efetuado. Erro ao tentar efetuar o cancelamento da recorrência!\r\r"
                                  "Código do erro: %1\r\rErro: %2")
                       .arg(t.responseCode, t.errorMessage);
    else
        marcaCancelada(idRecorrencia, false);
    // Stored for success and refusal alike, with the order id that was used.
    GravaTransacaoRecorrencia(idRecorrencia, t);
}

// Cancels one by one in id order and keeps going after a failure, so those already cancelled stay
// cancelled even when the result is false.
bool CancelaRecorrenciasDoContrato(int idContrato, QString &Erro)
{
    Erro.clear();
    db::Query q;
    q.setSQL(QStringLiteral("select idRecorrencia from cntRecorrencia where idContrato = :c and dtCancelado is null"
                            " order by idRecorrencia"));
    q.bind(QStringLiteral("c"), idContrato);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        QString msg;
        // The exception is turned into a message inside the loop; otherwise one lost connection
        // would leave the remaining recurrences untried.
        try {
            CancelaRecorrenciaCartao(q.fieldByName(QStringLiteral("idRecorrencia")).asInteger(), msg);
        } catch (const std::exception &e) {
            msg = QString::fromStdString(e.what()).trimmed();
        }
        // Keeps the first failure only: if the second and third of three fail, Erro holds the
        // second's text.
        if (!msg.isEmpty() && Erro.isEmpty())
            Erro = msg;
    }
    // Also true when the contract has no active recurrence, as the loop then does not run.
    return Erro.isEmpty();
}

} // namespace billing
