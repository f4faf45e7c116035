#pragma once
// Monthly card recurrence of a contract at the payment gateway (XML over HTTPS): recorded with its
// invoices and, when the card on file is known (customer id and token), requested at the gateway;
// pending otherwise ("PEND", accepted by the customer outside the program). Every exchange leaves a
// row of cntRecorrenciaTransacao and a pair of XML files, the merchant key masked in them.
#include <QDate>
#include <QString>

#include "core/ui/Avisos.h"

#include "billing/lancamento/CanaisDeCobranca.h"

namespace billing {

// The gateway's settings: cntParametro rows 1230 (API service), 1231 (transaction service), 1233
// (merchant id), 1234 (merchant key), read from the rows named "MAXIPAGO...".
struct ConfiguracaoGateway {
    QString urlApi, urlTransacao, merchantId, merchantKey;
};
// A failure to read them is shown as "ERRO: ..." and leaves the fields empty.
ConfiguracaoGateway CarregaParametrosRecorrencia(TAvisos &avisos = TAvisos::Programa());

// Folder of the exchange logs; the program's folder unless set (tests set one of their own).
void DefinePastaLogsRecorrencia(const QString &pasta);
QString PastaLogsRecorrencia();

// The card's expiry typed as "MM/YY" (also "MM/YYYY" or "yyyy-MM-dd"), whatever the locale: the
// last day of that month; an invalid date for anything else.
QDate ValidadeDoCartao(const QString &texto);

// The requests as posted (tested on their own).
QString XmlRecorrencia(const ConfiguracaoGateway &cfg, int idRecorrencia, const PedidoRecorrencia &p);
QString XmlCancelamentoRecorrencia(const ConfiguracaoGateway &cfg, const QString &orderId);
// The text with the merchant key replaced by asterisks (for the logs).
QString MascaraChaveGateway(QString xml, const QString &merchantKey);

// Records the recurrence and links the invoices of p.Faturas, then with a known card asks the gateway.
// Mensagem empty: recorded (and accepted when a card was sent). A rejection gives the gateway's words in
// Mensagem and the rejected recurrence is cancelled with its invoices unlinked. A card expiry that is
// not a date throws before anything is written; a connection failure or an answer that is not XML
// throws after the recurrence and its links were recorded (they stay).
bool GeraRecorrenciaCartao(const PedidoRecorrencia &p, QString &Mensagem);

// Cancels one recurrence: locally when it never got an order id, otherwise at the gateway ("already
// cancelled" there counts as cancelled). Mensagem empty on success.
void CancelaRecorrenciaCartao(int idRecorrencia, QString &Mensagem);

// Every active recurrence of the contract (for the contract's cancellation): true when all are cancelled;
// otherwise Erro holds the first failure's message (the others are still tried).
bool CancelaRecorrenciasDoContrato(int idContrato, QString &Erro);

} // namespace billing

namespace billing {
// The program's debit and recurrence channels for the global launch (installed at start-up).
CanaisDeCobranca *canaisDeCobrancaDoPrograma();
}
