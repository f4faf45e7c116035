#pragma once
// FTP (and explicit FTPS) file transfers on libcurl.
#include <QString>
#include <QStringList>
#include <functional>

namespace net {

struct FtpConfig {
    QString host;
    int port = 21;
    QString user;
    QString password;
    bool tls = false;            // explicit TLS (AUTH TLS), certificates verified
    bool tlsIfOffered = false;   // without tls: AUTH TLS whenever the server offers it
    QString caFile;              // PEM of the authorities to trust instead of the system's
    bool createFolders = false;  // an upload creates the missing folders of its path
    int connectTimeoutMs = 10000;
    int timeoutMs = 120000;
};

struct FtpResult {
    enum Fase { Nenhuma, Conexao, Pasta, Transferencia };
    bool ok = false;
    Fase falhou = Nenhuma;       // which step failed
    QString error;
};

// Folders: a leading "/" is taken from the server's root, otherwise from the account's start folder.
// Every session first sends "OPTS UTF8 ON" (a server without it is not refused).
class FtpClient {
public:
    explicit FtpClient(FtpConfig config);
    FtpResult upload(const QString &localFile, const QString &folder, const QString &remoteName);
    FtpResult remove(const QString &folder, const QString &remoteName);
    FtpResult list(const QString &folder, QStringList &names);
    std::function<bool(qint64, qint64)> progress;
private:
    QByteArray url(const QString &folder, const QString &name) const;
    FtpConfig m_cfg;
};

} // namespace net
