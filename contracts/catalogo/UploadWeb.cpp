/*
 * Stores and deletes documents on the group web server through one multipart POST form. Envia and
 * Apaga differ only in the parts they build: sgOperacao is "I" with the file's bytes or "D"
 * without them. Both hand the parts to posta, which resolves address and key on each call, sends
 * the request and turns a failure into an exception, so a normal return means the server answered
 * with success.
 */
#include "contracts/catalogo/UploadWeb.h"
#include "core/net/Armazenamento.h"
#include "core/net/HttpClient.h"
#include "core/net/Segredos.h"
#include "core/util/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QUrl>
#include <stdexcept>

namespace {

QUrl enderecoDoServico(const TIniFile *ini)
{
    const QString base = net::TArmazenamento(ini).UrlServidorWeb(true);
    if (base.isEmpty())
        throw std::runtime_error("O endereço do servidor web do grupo não está configurado.");
    const QUrl url(base + QStringLiteral("adm/Upload.aspx"));
    const QHostAddress host(url.host());
    const bool local = url.host() == QLatin1String("localhost") || (!host.isNull() && host.isLoopback());
    if (url.scheme() != QLatin1String("https") && !(url.scheme() == QLatin1String("http") && local))
        throw std::runtime_error("O serviço de envio de arquivos do servidor web deve ser acessado por HTTPS.");
    return url;
}

// The stored secret wins; the environment variable is read only when that is empty, and it is
// trimmed so that a stray line break cannot end up in the header.
QByteArray chaveDoServico(const TIniFile *ini)
{
    Q_UNUSED(ini);
    QString chave = net::Segredo(QStringLiteral("ServidorWeb"), QStringLiteral("ChaveUpload"));
    if (chave.isEmpty())
        chave = qEnvironmentVariable("QUORVANE_CHAVE_UPLOAD").trimmed();
    if (chave.isEmpty())
        throw net::NaoConfigurado(net::MensagemSegredoAusente(QStringLiteral("O serviço de envio de arquivos do servidor web"),
                                                              QStringLiteral("ServidorWeb"), QStringLiteral("ChaveUpload")));
    return chave.toUtf8();
}

void posta(const TIniFile *ini, const QList<net::HttpPart> &partes)
{
    net::HttpRequest req;
    req.method = QStringLiteral("POST");
    req.url = enderecoDoServico(ini);
    req.setHeader("Authorization", "Bearer " + chaveDoServico(ini));
    req.setMultipart(partes);
    req.timeoutMs = 120000;
    const net::HttpResponse r = net::HttpClient::send(req);
    // Tested before the status, so that a request that got no answer reports its own reason
    // instead of a meaningless HTTP number.
    if (!r.error.isEmpty())
        throw std::runtime_error(r.error.toStdString());
    if (!r.ok())
        throw std::runtime_error(QStringLiteral("O servidor web recusou o arquivo (HTTP %1).").arg(r.status).toStdString());
}

} // namespace

void TUploadWeb::Envia(const QString &arquivoLocal, const QString &pasta, const QString &nome)
{
    QFile f(arquivoLocal);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2").arg(arquivoLocal, f.errorString()).toStdString());
    // The file part carries the local file name, while the name to store under travels separately
    // in nmArquivo; the two may differ. The whole file is held in memory while it is sent.
    posta(m_ini, {{"File", f.readAll(), QFileInfo(arquivoLocal).fileName(), "application/octet-stream"},
                  {"nmArquivo", nome.toUtf8(), QString(), QByteArray()},
                  {"dsCaminho", pasta.toUtf8(), QString(), QByteArray()},
                  {"sgOperacao", "I", QString(), QByteArray()}});
}

void TUploadWeb::Apaga(const QString &pasta, const QString &nome)
{
    posta(m_ini, {{"nmArquivo", nome.toUtf8(), QString(), QByteArray()},
                  {"dsCaminho", pasta.toUtf8(), QString(), QByteArray()},
                  {"sgOperacao", "D", QString(), QByteArray()}});
}
