/*
 * Builds the texts and addresses that carry a signing link to the signer. MontaEmailAssinatura
 * fills both the SMTP settings and the message from the signature mailbox, while the other
 * functions return plain strings. Nothing is sent here; the caller delivers the result.
 */
#include "documents/signature/EntregaAssinatura.h"

#include <QUrl>

namespace assinatura {

contratos::Envio MontaEmailAssinatura(const contratos::CaixaPostal &cx, const QString &TipoAssinante,
                                      const QString &dsEmail, const QString &link)
{
    contratos::Envio r;
    r.smtp.host = cx.host;
    r.smtp.port = cx.porta;
    r.smtp.user = cx.emailAssinatura;
    r.smtp.password = cx.senhaAssinatura;
    r.smtp.tls = net::SmtpConfig::StartTls;
    r.smtp.caFile = cx.caFile;
    // The sender is the same account that logs in to the SMTP server, and replies return to it.
    r.email.de = cx.emailAssinatura;
    r.email.nomeDe = QStringLiteral("Assinatura Contrato ") + cx.nmFantasia;
    r.email.assunto = QStringLiteral("Assinatura Contrato ") + cx.nmFantasia;
    r.email.responderPara = cx.emailAssinatura;
    r.email.para = QStringList{dsEmail};
    r.email.html = true;
    // The body is written for "Cliente"; the link is HTML-escaped because it sits inside an
    // attribute, where a quote would end it. The arg call applies to the second literal alone.
    if (TipoAssinante == QLatin1String("Cliente")) {
        r.email.corpo = QStringLiteral("Senhor(a) Cliente, <br />\r\n"
                                       "Pensando em sua comodidade estamos disponibilizando o link abaixo para efetuar "
                                       "a assinatura dos documentos. <br />\r\n") +
                        QStringLiteral("<a href=\"%1\">Clique aqui para assinar os documentos</a> <br />\r\n")
                            .arg(link.toHtmlEscaped());
    }
    return r;
}

QString TextoWhatsapp(const QString &link)
{
    return QStringLiteral("Senhor(a) Cliente, \rpara efetuar a assinatura dos documentos \racesse: ") + link +
           QStringLiteral("\r");
}

QString EnderecoWhatsapp(const QString &base, const QString &celular, const QString &link)
{
    QString b = base;
    // Trailing slashes are dropped so that the base address may be configured with or without
    // them.
    while (b.endsWith(QLatin1Char('/')))
        b.chop(1);
    // The whole text is percent-encoded: an ampersand in the link becomes %26 and does not end the
    // text parameter. The mobile is joined as it is, so it must hold only digits, without the
    // country code: "11999990000" gives "5511999990000".
    return b + QStringLiteral("/send?phone=55") + celular + QStringLiteral("&text=") +
           QString::fromLatin1(QUrl::toPercentEncoding(TextoWhatsapp(link)));
}

QString TextoAreaDeTransferencia(const QString &link)
{
    return QStringLiteral("Senhor(a) Cliente,\r\npara efetuar a assinatura dos documentos\r\nacesse: ") + link +
           QStringLiteral("\r\n\r\n");
}

} // namespace assinatura
