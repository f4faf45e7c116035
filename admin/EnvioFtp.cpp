/*
 * Uploads one local file to the configured FTP server. The constructor only stores the settings;
 * Envia checks the address and the file, fills a client configuration, splits the target into
 * folder and file name and sends. Each failure it detects, including one reported by the client,
 * leaves as std::runtime_error, so a normal return means the client reported success.
 */
#include "admin/EnvioFtp.h"
#include "core/net/FtpClient.h"

#include <QFileInfo>
#include <QUrl>
#include <stdexcept>

TEnvioFtp::TEnvioFtp(const QString &endereco, const QString &usuario, const QString &senha, const QString &caFile)
    : m_endereco(endereco.trimmed()), m_usuario(usuario), m_senha(senha), m_caFile(caFile.trimmed())
{
}

void TEnvioFtp::Envia(const QString &arquivoLocal, const QString &caminhoRemoto)
{
    if (m_endereco.isEmpty())
        throw std::runtime_error("O endereço do servidor FTP não está configurado.");
    const QUrl base(m_endereco);
    // Both schemes are accepted and lead to the same configuration below; the flag only serves the
    // scheme check.
    const bool ftps = base.scheme() == QLatin1String("ftps");
    if (!base.isValid() || base.host().isEmpty() || (!ftps && base.scheme() != QLatin1String("ftp")))
        throw std::runtime_error("Endereço de FTP inválido: " + m_endereco.toStdString());
    if (!QFileInfo::exists(arquivoLocal))
        throw std::runtime_error("Arquivo não encontrado: " + arquivoLocal.toStdString());

    net::FtpConfig c;
    c.host = base.host();
    c.port = base.port(21);
    c.user = m_usuario;
    c.password = m_senha;
    c.tls = true;
    c.caFile = m_caFile;
    c.createFolders = true;
    c.connectTimeoutMs = TempoLimiteConexao * 1000;
    c.timeoutMs = 0;   // an installer may take long: no limit once connected
    // The address's own path and the remote path both start at the login folder.
    const QString caminho = base.path() + QLatin1Char('/') + caminhoRemoto;
    const int barra = caminho.lastIndexOf(QLatin1Char('/'));
    QString pasta = caminho.left(barra);
    // A leading slash would make the folder absolute instead of relative to the login folder.
    while (pasta.startsWith(QLatin1Char('/')))
        pasta.remove(0, 1);
    const net::FtpResult r = net::FtpClient(c).upload(arquivoLocal, pasta, caminho.mid(barra + 1));
    if (!r.ok)
        throw std::runtime_error(r.error.toStdString());
}
