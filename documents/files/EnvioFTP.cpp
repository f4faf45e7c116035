/*
 * Sends local files one after another to a single FTP folder and returns one result per file, in
 * the order given. The folder is listed before the first upload, and a failure there throws; a
 * failed upload is instead recorded in that file's result and the remaining files still go.
 * Callers follow the work through optional callbacks.
 */
#include "documents/files/EnvioFTP.h"
#include "core/util/FormatosBR.h"

#include <QFileInfo>
#include <stdexcept>

namespace documentos {

TEnvioFTP::TEnvioFTP(const QString &servidor, const QString &usuario, const QString &senha, const QString &pasta)
    : m_pasta(pasta)
{
    m_cfg.host = servidor.trimmed();
    const int dois = m_cfg.host.lastIndexOf(QLatin1Char(':'));
    // Exactly one colon, not in first place, marks a port: "host:2121" becomes host and 2121. An
    // address with several colons, or a suffix that is not a number, stays whole in the host.
    if (dois > 0 && m_cfg.host.count(QLatin1Char(':')) == 1) {
        bool ok = false;
        const int porta = m_cfg.host.mid(dois + 1).toInt(&ok);
        if (ok) {
            m_cfg.port = porta;
            m_cfg.host.truncate(dois);
        }
    }
    m_cfg.user = usuario;
    m_cfg.password = senha;
    m_cfg.tlsIfOffered = true;
}

QList<ArquivoEnviadoFTP> TEnvioFTP::Envia(const QStringList &arquivos)
{
    const auto status = [this](const QString &t) {
        if (Status)
            Status(t);
    };
    net::FtpClient ftp(m_cfg);
    status(QStringLiteral("Conectando ao servidor..."));
    QStringList nomes;
    // The listing only proves that the server and folder can be reached; the names are not used.
    const net::FtpResult conexao = ftp.list(m_pasta, nomes);
    if (!conexao.ok && conexao.falhou == net::FtpResult::Conexao)
        throw std::runtime_error(conexao.error.toStdString());
    if (!conexao.ok)
        throw std::runtime_error(QStringLiteral("Não foi possível acessar a pasta \"%1\" do FTP: %2")
                                     .arg(m_pasta, conexao.error).toStdString());
    status(QStringLiteral("Conectado."));
    QList<ArquivoEnviadoFTP> resultado;
    for (int i = 0; i < arquivos.size(); ++i) {
        const QString nome = QFileInfo(arquivos.at(i)).fileName();
        ArquivoEnviadoFTP r;
        const QDateTime agora = Relogio ? Relogio() : QDateTime::currentDateTime();
        // The time gives 15 digits and the hyphen makes 16 characters, the prefix
        // ArquivosDoContrato cuts with mid(16) to get the shown name.
        r.nomeArmazenado = formatos::formataDataHora(agora, QStringLiteral("yymmddhhnnsszzz")) + QLatin1Char('-') + nome;
        status(QStringLiteral("Anexando '") + nome + QStringLiteral("'..."));
        ftp.progress = [this, i](qint64 feito, qint64 total) {
            if (Progresso)
                Progresso(i, feito, total);
            return true;
        };
        const net::FtpResult envio = ftp.upload(arquivos.at(i), m_pasta, r.nomeArmazenado);
        r.ok = envio.ok;
        if (r.ok) {
            status(QStringLiteral("Arquivo '") + nome + QStringLiteral("' anexado."));
        } else {
            r.erro = QStringLiteral("ERRO: ") + envio.error;
            status(r.erro);
        }
        // Called for failed files too, before the next one starts.
        if (Terminou)
            Terminou(i, r);
        resultado << r;
    }
    status(QStringLiteral("Desconectado"));
    return resultado;
}

} // namespace documentos
