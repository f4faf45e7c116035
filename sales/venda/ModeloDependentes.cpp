/*
 * Fetches a spreadsheet over HTTP and stores it in the chosen folder. The server address and the
 * folder are checked before the request, so a bad setting costs no download. The reply must then
 * pass three tests (transport error, HTTP status, leading bytes) before the disk is touched.
 * Failures leave through falhaDoModelo, and an empty string means success.
 */
#include "sales/venda/ModeloDependentes.h"

#include "core/net/HttpClient.h"
#include "core/net/Segredos.h"

#include <QDir>
#include <QSaveFile>
#include <QUrl>

namespace venda {

namespace {

// Adds the final period itself, so a text passed in should come without one.
QString falhaDoModelo(const QString &classe, const QString &mensagem)
{
    return QStringLiteral("Erro: ") + classe + QStringLiteral(" | Mensagem: ") + mensagem + QStringLiteral(".");
}

} // namespace

QString CaminhoModeloDependentes() { return QStringLiteral("Qor/downloads/ArquivosDiversos/Tavoro-ListadeDependentes.xlsx"); }

QString NomeModeloDependentes() { return QStringLiteral("Tavoro - Lista de Dependentes.xlsx"); }

QString BaixaModeloDependentes(const QString &urlServidor, const QString &pasta, QString *arquivo)
{
    QString base = urlServidor.trimmed();
    // The last character of the configuration message is cut because falhaDoModelo appends its own
    // period.
    if (base.isEmpty())
        return falhaDoModelo(QStringLiteral("EServidorWeb"),
                             net::MensagemNaoConfigurado(QStringLiteral("O servidor web do grupo"), QStringLiteral("Host"),
                                                         QStringLiteral("ServidorWeb"))
                                 .chopped(1));
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    QString destino = QDir::fromNativeSeparators(pasta.trimmed());
    // An empty folder is tested apart because QDir reads an empty path as the current directory,
    // which exists.
    if (destino.isEmpty() || !QDir(destino).exists())
        return falhaDoModelo(QStringLiteral("EArquivo"), QStringLiteral("A pasta escolhida não existe"));
    if (!destino.endsWith(QLatin1Char('/')))
        destino += QLatin1Char('/');
    destino += NomeModeloDependentes();

    const QUrl url(base + CaminhoModeloDependentes(), QUrl::StrictMode);
    // An address without its scheme can still parse as a valid relative URL, so the scheme is
    // tested too.
    if (!url.isValid() || url.scheme().isEmpty())
        return falhaDoModelo(QStringLiteral("EServidorWeb"), QStringLiteral("Endereço inválido: ") + url.toString());
    const net::HttpResponse r = net::HttpClient::get(url, 120000);
    if (!r.error.isEmpty())
        return falhaDoModelo(QStringLiteral("EDownload"), r.error);
    if (!r.ok())
        return falhaDoModelo(QStringLiteral("EDownload"), QStringLiteral("HTTP %1").arg(r.status));
    // A workbook is a zip archive; an error page saved as one would not open.
    if (!r.body.startsWith(QByteArrayLiteral("PK\x03\x04")))
        return falhaDoModelo(QStringLiteral("EDownload"), QStringLiteral("O servidor não devolveu uma planilha"));
    // QSaveFile writes to a temporary file and renames it on commit; a short write stops before
    // commit, and a file already at the destination keeps its content.
    QSaveFile f(destino);
    if (!f.open(QIODevice::WriteOnly) || f.write(r.body) != r.body.size() || !f.commit())
        return falhaDoModelo(QStringLiteral("EArquivo"), QStringLiteral("Não foi possível gravar ") + QDir::toNativeSeparators(destino));
    if (arquivo)
        *arquivo = destino;
    return QString();
}

} // namespace venda
