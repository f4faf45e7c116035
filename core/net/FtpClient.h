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
    bool passive = true;         // passive data connections (PASV/EPSV); false: active (PORT/EPRT)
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
    // The names of the folder matching a wildcard mask ("*.txt"), compared on the client, in the server's order.
    FtpResult list(const QString &folder, QStringList &names, const QString &mask);
    // Downloads a remote file into localFile (written whole under a temporary name, then renamed into place).
    FtpResult download(const QString &folder, const QString &remoteName, const QString &localFile);
    // Renames a remote file inside its folder.
    FtpResult rename(const QString &folder, const QString &from, const QString &to);
    std::function<bool(qint64, qint64)> progress;
private:
    QByteArray url(const QString &folder, const QString &name) const;
    FtpConfig m_cfg;
};

} // namespace net
