#pragma once
// Sending a list of local files to a folder of an FTP server (explicit TLS whenever the server offers
// it), one stored name per file: the server time "yymmddhhnnsszzz", "-" and the file's own name.
#include "core/net/FtpClient.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace documentos {

struct ArquivoEnviadoFTP {
    bool ok = false;
    QString nomeArmazenado;
    QString erro;
};

class TEnvioFTP {
public:
    // "host" or "host:port" (21 by default).
    TEnvioFTP(const QString &servidor, const QString &usuario, const QString &senha, const QString &pasta);

    std::function<QDateTime()> Relogio;                                  // the server's time
    std::function<void(const QString &)> Status;                         // status line
    std::function<void(int indice, qint64 feito, qint64 total)> Progresso;
    std::function<void(int indice, const ArquivoEnviadoFTP &)> Terminou;  // each file's end

    // Connects (the folder must be reachable) and sends each file in order; a connection failure throws
    // before any file. The result of each file, in order.
    QList<ArquivoEnviadoFTP> Envia(const QStringList &arquivos);

    const net::FtpConfig &Configuracao() const { return m_cfg; }

private:
    net::FtpConfig m_cfg;
    QString m_pasta;
};

} // namespace documentos
