#pragma once
// Deliveries of a signing link: the e-mail from the signature mailbox, the WhatsApp Web address and the
// clipboard text.
#include "contracts/email/EnvioEmail.h"
#include "core/net/SmtpClient.h"

#include <QString>

namespace assinatura {

// The message to the holder: sender and subject "Assinatura Contrato " + trade name, three HTML lines.
contratos::Envio MontaEmailAssinatura(const contratos::CaixaPostal &cx, const QString &TipoAssinante,
                                      const QString &dsEmail, const QString &link);

// Text for WhatsApp (carriage returns) and the address that opens it: "55" and the mobile's digits,
// the text URL-encoded.
QString TextoWhatsapp(const QString &link);
QString EnderecoWhatsapp(const QString &base, const QString &celular, const QString &link);
// Text for the clipboard.
QString TextoAreaDeTransferencia(const QString &link);

} // namespace assinatura
