#include "admin/EnvioFtp.h"

#include <QFile>
#include <QUrl>
#include <curl/curl.h>
#include <cstdio>
#include <stdexcept>

namespace {

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlGlobal() { curl_global_cleanup(); }
};

size_t leArquivo(char *buffer, size_t size, size_t nitems, void *userdata)
{
    return std::fread(buffer, size, nitems, static_cast<std::FILE *>(userdata));
}

} // namespace

TEnvioFtp::TEnvioFtp(const QString &endereco, const QString &usuario, const QString &senha)
    : m_endereco(endereco.trimmed()), m_usuario(usuario), m_senha(senha)
{
    while (m_endereco.endsWith(QLatin1Char('/')))
        m_endereco.chop(1);
}

void TEnvioFtp::Envia(const QString &arquivoLocal, const QString &caminhoRemoto)
{
    static CurlGlobal global;
    if (m_endereco.isEmpty())
        throw std::runtime_error("O endereço do servidor FTP não está configurado.");
    const QUrl base(m_endereco);
    if (!base.isValid() || (base.scheme() != QLatin1String("ftp") && base.scheme() != QLatin1String("ftps")))
        throw std::runtime_error("Endereço de FTP inválido: " + m_endereco.toStdString());

    QFile f(arquivoLocal);
    if (!f.exists())
        throw std::runtime_error("Arquivo não encontrado: " + arquivoLocal.toStdString());
    std::FILE *fp = std::fopen(QFile::encodeName(arquivoLocal).constData(), "rb");
    if (!fp)
        throw std::runtime_error("Não foi possível abrir o arquivo: " + arquivoLocal.toStdString());

    // Each path segment is percent-encoded so that names cannot change the command sent.
    QStringList partes;
    for (const QString &p : caminhoRemoto.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        partes << QString::fromLatin1(QUrl::toPercentEncoding(p));
    const QByteArray url = (m_endereco + QLatin1Char('/') + partes.join(QLatin1Char('/'))).toUtf8();
    const QByteArray usuario = m_usuario.toUtf8();
    const QByteArray senha = m_senha.toUtf8();

    CURL *c = curl_easy_init();
    if (!c) {
        std::fclose(fp);
        throw std::runtime_error("Falha ao iniciar o cliente FTP.");
    }
    char erro[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_USERNAME, usuario.constData());
    if (senha.isEmpty())
        curl_easy_setopt(c, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_OPTIONAL));   // the user's .netrc
    else
        curl_easy_setopt(c, CURLOPT_PASSWORD, senha.constData());
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, leArquivo);
    curl_easy_setopt(c, CURLOPT_READDATA, fp);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(f.size()));
    curl_easy_setopt(c, CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR));
    curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(base.scheme() == QLatin1String("ftps") ? CURLUSESSL_ALL
                                                                                                  : CURLUSESSL_TRY));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(TempoLimiteConexao));
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, erro);
    const CURLcode rc = curl_easy_perform(c);
    curl_easy_cleanup(c);
    std::fclose(fp);
    if (rc != CURLE_OK)
        throw std::runtime_error(erro[0] ? erro : curl_easy_strerror(rc));
}
