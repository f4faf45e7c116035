#include "partners/convenios/IntegracaoDrogasil.h"

#include "core/net/HttpClient.h"

#include <QUrl>

namespace conveniados {

QString RadicalArquivoDrogasil(const QString &entrada)
{
    QString s = entrada;
    s.remove(QLatin1Char(' '));
    return s.section(QLatin1Char('|'), 0, 0);
}

QString DigitosCNPJDrogasil(const QString &entrada)
{
    QString s = entrada.section(QLatin1Char('|'), 1);
    for (const QChar c : {QLatin1Char('.'), QLatin1Char('-'), QLatin1Char('/'), QLatin1Char(' ')})
        s.remove(c);
    return s;
}

QByteArray CorpoGeracaoDrogasil(const QString &entrada)
{
    return QByteArrayLiteral("CNPJ=") + DigitosCNPJDrogasil(entrada).toUtf8() + QByteArrayLiteral("&GerarCSV=true");
}

QString ArquivoDoDiaDrogasil(const QString &entrada, const QDate &dia)
{
    return RadicalArquivoDrogasil(entrada) + QLatin1Char('_') + dia.toString(QStringLiteral("ddMMyyyy"))
        + QStringLiteral(".csv");
}

QString ServidorDrogasil::PastaDaEmpresa(const QString &pasta) const
{
    return endereco + QStringLiteral("/ArquivosAnexados/IntegracaoDrogaSil/") + pasta + QLatin1Char('/');
}

bool ServidorDrogasil::ArquivoExiste(const QString &url) const
{
    return net::HttpClient::head(QUrl(url), 15000).status == 200;
}

bool ServidorDrogasil::GeraArquivo(const QString &entrada) const
{
    net::HttpRequest r;
    r.method = QStringLiteral("POST");
    r.url = QUrl(endereco + QStringLiteral("/webServiceServer/BackOffice.svc/ListarDependentesIntegracaoDrogaSil"));
    r.setHeader("Authorization", "Basic " + (token.toUtf8() + ':').toBase64());
    r.setHeader("Content-Type", "application/x-www-form-urlencoded");
    r.body = CorpoGeracaoDrogasil(entrada);
    r.timeoutMs = 120000;
    return net::HttpClient::send(r).status == 200;
}

bool ServidorDrogasil::Baixa(const QString &url, QByteArray &conteudo, QString &erro) const
{
    const net::HttpResponse resp = net::HttpClient::get(QUrl(url), 120000);
    if (!resp.ok()) {
        erro = resp.error.isEmpty() ? QStringLiteral("HTTP %1").arg(resp.status) : resp.error;
        return false;
    }
    conteudo = resp.body;
    return true;
}

} // namespace conveniados
