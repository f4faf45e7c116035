#pragma once
// The e-mail of a PIN or raffle sale to the customer, from the payments mailbox of the settings file
// (section "E-mail": Host, as "host" or "host:porta" (587 by default), CaixaPagamentos, CertificadoCA; the
// mailbox's password is the server's secret).
#include "contracts/email/EnvioEmail.h"

#include <QString>

namespace recargas {

// The message: PIN (sorteio false) or raffle, with the operator, the value and the PIN or NSU.
contratos::Envio MontaEmailRecarga(const contratos::ConfigEmail &cfg, bool sorteio, const QString &para,
                                   const QString &operadora, const QString &valor, const QString &codigo,
                                   const QString &descricao = QString());
// Checks the address and sends; the text the dialog shows (information or error box per erro).
QString EnviaEmailRecarga(const contratos::ConfigEmail &cfg, bool sorteio, const QString &para,
                          const QString &operadora, const QString &valor, const QString &codigo,
                          const QString &descricao, bool *erro = nullptr);

} // namespace recargas
