/*
 * Builds the HTML message of a PIN or raffle purchase and sends it over SMTP, giving back the
 * outcome as text to show. EnviaEmailRecarga checks the recipient first, lets MontaEmailRecarga
 * turn the settings into a mailbox and the sale into body lines, and passes the result to the SMTP
 * client. Nothing is kept between calls.
 */
#include "counterline/recargas/EmailRecarga.h"

#include <QDir>
#include <QFileInfo>

namespace recargas {

contratos::Envio MontaEmailRecarga(const contratos::ConfigEmail &cfg, bool sorteio, const QString &para,
                                   const QString &operadora, const QString &valor, const QString &codigo,
                                   const QString &descricao)
{
    contratos::CaixaPostal cx;
    cx.host = cfg.host.trimmed();
    // "host:porta" names another port than 587.
    const int doisPontos = cx.host.lastIndexOf(QLatin1Char(':'));
    // The suffix counts as a port when it parses above zero and something precedes the colon:
    // "mail:465" gives host "mail" and port 465, while "mail:abc" stays whole and the port is left
    // alone.
    if (doisPontos > 0 && cx.host.mid(doisPontos + 1).toInt() > 0) {
        cx.porta = cx.host.mid(doisPontos + 1).toInt();
        cx.host = cx.host.left(doisPontos);
    }
    cx.email = cfg.caixaPagamentos;
    cx.senha = cfg.senhaPagamentos;
    cx.caFile = cfg.certificadoCA;
    // A relative path is resolved against the settings folder, so it doesn't depend on the
    // directory the program was started from.
    if (!cx.caFile.isEmpty() && QFileInfo(cx.caFile).isRelative() && !cfg.pastaConfig.isEmpty())
        cx.caFile = QDir(cfg.pastaConfig).filePath(cx.caFile);
    const QString div = QStringLiteral("<div style=\"backGround-Color: yellow; font-weight: bolder;\">");
    QStringList corpo{QStringLiteral("Senhor(a) cliente, <br />"),
                      QStringLiteral("Segue Abaixo os dados de sua compra : <br />"),
                      QStringLiteral("Operadora: ") + operadora.toUpper() + QStringLiteral(" <br />"),
                      QStringLiteral("Valor: ") + valor.toUpper() + QStringLiteral(" <br /> ")};
    // The code is escaped so that a "<" or "&" in it shows as text and doesn't break the markup.
    if (!sorteio) {
        corpo << QStringLiteral("Código PIN:  ") + div + codigo.toHtmlEscaped() + QStringLiteral("</div> ");
    } else {
        corpo << QStringLiteral("Código NSU:  ") + div + codigo.toHtmlEscaped() + QStringLiteral("</div> ");
        corpo << QStringLiteral("Descrição: <br />              ") + descricao.toHtmlEscaped();
    }
    corpo << QStringLiteral("<br />");
    contratos::Envio e = contratos::MontaEnvio(cx, false, QStringLiteral("TAVORO NEGÓCIOS"),
                                               QStringLiteral("Compra ") + operadora.toUpper(), para.trimmed(), corpo);
    return e;
}

QString EnviaEmailRecarga(const contratos::ConfigEmail &cfg, bool sorteio, const QString &para,
                          const QString &operadora, const QString &valor, const QString &codigo,
                          const QString &descricao, bool *erro)
{
    if (erro)
        *erro = false;
    // An empty answer means a valid address. A refusal returns here with erro still false, before
    // any message is built.
    const QString invalido = contratos::ValidaEndereco(para.trimmed());
    if (!invalido.isEmpty())
        return invalido;
    const contratos::Envio e = MontaEmailRecarga(cfg, sorteio, para, operadora, valor, codigo, descricao);
    const net::SmtpResult r = net::SmtpClient::enviar(e.smtp, e.email);
    if (r.ok)
        return QStringLiteral("Email Enviada com Sucesso!");
    // Only a connection or login failure raises erro; a message refused later returns its text
    // with the flag false.
    if (r.conexao) {
        if (erro)
            *erro = true;
        return QStringLiteral("Erro na conexão ou autenticação: ") + r.error;
    }
    return QStringLiteral("Erro ao Enviar Email: ") + r.error;
}

} // namespace recargas
