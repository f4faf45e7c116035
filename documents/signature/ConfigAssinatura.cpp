#include "documents/signature/ConfigAssinatura.h"
#include "core/ServicosPrograma.h"
#include "core/net/Segredos.h"
#include "core/util/IniFile.h"

#include <QDir>
#include <QFileInfo>

namespace assinatura {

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
    for (const QString &s : le("UsuariosPlataforma").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = s.trimmed().toInt(&ok);
        if (ok)
            c.usuariosPlataforma << id;
    }
    c.caixaPostal = le("CaixaPostal");
    c.senhaCaixaPostal = segredo("SenhaCaixaPostal");
    const QString ca = le("CertificadoCA");
    if (!ca.isEmpty())
        c.certificadoCA = QFileInfo(ca).isAbsolute() ? ca : QFileInfo(QFileInfo(ini->fileName()).dir(), ca).filePath();
    return c;
}

QString ConfigAssinatura::FaltaClickSign(bool download) const
{
    const QString servico = QStringLiteral("O serviço de assinatura ClickSign"), secao = QStringLiteral("AssinaturaEletronica");
    if (urlClickSign.trimmed().isEmpty())
        return net::MensagemNaoConfigurado(servico, QStringLiteral("UrlClickSign"), secao);
    if ((download ? tokenDownloadClickSign : tokenClickSign).isEmpty())
        return net::MensagemSegredoAusente(servico, secao, QStringLiteral("TokenClickSign"));
    return {};
}

QString ConfigAssinatura::FaltaForSign() const
{
    const QString servico = QStringLiteral("O serviço de assinatura ForSign"), secao = QStringLiteral("AssinaturaEletronica");
    if (urlForSign.trimmed().isEmpty())
        return net::MensagemNaoConfigurado(servico, QStringLiteral("UrlForSign"), secao);
    if (chaveForSign.isEmpty())
        return net::MensagemSegredoAusente(servico, secao, QStringLiteral("ChaveForSign"));
    return {};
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
    for (const QString &s : {tokenClickSign, tokenDownloadClickSign, chaveForSign, senhaCaixaPostal})
        if (s.size() >= 4)
            texto.replace(s, QStringLiteral("***"));
    return texto;
}

} // namespace assinatura
