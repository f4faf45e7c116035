/*
 * Loads the signature settings and answers whether a service can be used. Addresses and lists come
 * from the ini file and secrets from net::Segredo, gathered in one ConfigAssinatura. Callers ask
 * FaltaClickSign or FaltaForSign before a request and pass error texts through semSegredos before
 * showing them.
 */
#include "documents/signature/ConfigAssinatura.h"
#include "core/ServicosPrograma.h"
#include "core/net/Segredos.h"
#include "core/util/IniFile.h"

#include <QDir>
#include <QFileInfo>

namespace assinatura {

// Without an ini the result stays empty, secrets included, so the Falta methods then report a
// missing setting instead of failing here.
ConfigAssinatura ConfigAssinatura::lerIni(const TIniFile *ini)
{
    ConfigAssinatura c;
    if (!ini)
        return c;
    auto le = [ini](const char *chave) {
        return ini->ReadString(QStringLiteral("AssinaturaEletronica"), QString::fromLatin1(chave)).trimmed();
    };
    // The tokens, the key and the mailbox password are the server's secrets.
    auto segredo = [](const char *chave) { return net::Segredo(QStringLiteral("AssinaturaEletronica"), QString::fromLatin1(chave)); };
    c.urlClickSign = le("UrlClickSign");
    c.tokenClickSign = segredo("TokenClickSign");
    c.tokenDownloadClickSign = segredo("TokenDownloadClickSign");
    if (c.tokenDownloadClickSign.isEmpty())
        c.tokenDownloadClickSign = c.tokenClickSign;
    c.urlForSign = le("UrlForSign");
    c.chaveForSign = segredo("ChaveForSign");
    c.urlWhatsapp = le("UrlWhatsapp");
    // Entries that are not whole numbers are skipped: "12, x,,7" gives 12 and 7.
    for (const QString &s : le("UsuariosPlataforma").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = s.trimmed().toInt(&ok);
        if (ok)
            c.usuariosPlataforma << id;
    }
    c.caixaPostal = le("CaixaPostal");
    c.senhaCaixaPostal = segredo("SenhaCaixaPostal");
    const QString ca = le("CertificadoCA");
    // A relative path is taken from the ini file's folder, not from the working directory, which
    // can differ between launches.
    if (!ca.isEmpty())
        c.certificadoCA = QFileInfo(ca).isAbsolute() ? ca : QFileInfo(QFileInfo(ini->fileName()).dir(), ca).filePath();
    return c;
}

QString ConfigAssinatura::FaltaClickSign(bool download) const
{
    // After lerIni the download token is empty only when the send token is too, so naming
    // TokenClickSign is right in both cases.
    return net::PrimeiraFalta(QStringLiteral("O serviço de assinatura ClickSign"), QStringLiteral("AssinaturaEletronica"),
                              {{urlClickSign, "UrlClickSign"},
                               {download ? tokenDownloadClickSign : tokenClickSign, "TokenClickSign", true}});
}

QString ConfigAssinatura::FaltaForSign() const
{
    return net::PrimeiraFalta(QStringLiteral("O serviço de assinatura ForSign"), QStringLiteral("AssinaturaEletronica"),
                              {{urlForSign, "UrlForSign"}, {chaveForSign, "ChaveForSign", true}});
}

ConfigAssinatura ConfigAssinatura::doPrograma()
{
    return lerIni(ConfiguracaoDoPrograma());
}

QList<QSslCertificate> ConfigAssinatura::autoridades() const
{
    if (certificadoCA.isEmpty())
        return {};
    return QSslCertificate::fromPath(certificadoCA, QSsl::Pem);
}

QString ConfigAssinatura::semSegredos(QString texto) const
{
    // Values under four characters are not masked: an empty one would match between all
    // characters, and a very short one would garble ordinary words.
    for (const QString &s : {tokenClickSign, tokenDownloadClickSign, chaveForSign, senhaCaixaPostal})
        if (s.size() >= 4)
            texto.replace(s, QStringLiteral("***"));
    return texto;
}

} // namespace assinatura
