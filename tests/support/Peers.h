#pragma once
// Real peers for tests of outside-service clients, started on 127.0.0.1 and stopped at the end:
// a process on a free port, waited for until it listens.
#include <QString>
#include <QStringList>
#include <memory>

class QProcess;

namespace testsupport {

// A TCP port on 127.0.0.1 that nothing listens on right now and that no other test program is given
// while this one runs.
quint16 freePort();

class PeerProcess {
public:
    // Starts program with args (the text "{port}" in an argument becomes the chosen port) and waits up to
    // waitMs for the port to accept connections. started() tells whether it came up; log() has its output.
    PeerProcess(const QString &program, const QStringList &args, int waitMs = 30000, const QString &workDir = QString());
    ~PeerProcess();
    PeerProcess(const PeerProcess &) = delete;
    PeerProcess &operator=(const PeerProcess &) = delete;

    bool started() const { return m_started; }
    quint16 port() const { return m_port; }
    QString log() const;
    void stop();

private:
    std::unique_ptr<QProcess> m_proc;
    quint16 m_port = 0;
    bool m_started = false;
};

// The Debian Python that has the peers' modules (the PATH may hold another).
QString systemPython();

// "name system mode" of every entry of a zip archive, as Python's zipfile reads it (e.g.
// "word/document.xml 3 0o100644").
QStringList zipEntryModes(const QString &archive);

// Converts a file with LibreOffice headless (soffice --convert-to, e.g. "xlsx", "pdf", "txt:Text") into
// outDir, with a profile of its own so that tests may convert at the same time; inputFilter is soffice's
// --infilter (e.g. the options of a CSV file). Returns the path of the converted file, or empty with the
// tool's output in error.
QString convertWithLibreOffice(const QString &file, const QString &format, const QString &outDir,
                               QString *error = nullptr, const QString &inputFilter = QString());

// S3 object storage (npm package s3rver from tests/support/node) keeping its data in dataDir.
// Access key and secret are both "S3RVER".
std::unique_ptr<PeerProcess> startS3(const QString &dataDir);
// FTP server (pyftpdlib) sharing rootDir with one writable account. With a certificate and key it requires
// explicit TLS (AUTH TLS) on the control and the data connections.
std::unique_ptr<PeerProcess> startFtp(const QString &rootDir, const QString &user, const QString &password,
                                      const QString &tlsCert = QString(), const QString &tlsKey = QString());
// SMTP server (aiosmtpd) storing every message received in the Maildir mailDir (files under mailDir/new).
// With a certificate and key it offers (and requires) STARTTLS.
std::unique_ptr<PeerProcess> startSmtp(const QString &mailDir, const QString &tlsCert = QString(),
                                       const QString &tlsKey = QString());
// The same SMTP server requiring STARTTLS and a login: only user / password is accepted.
std::unique_ptr<PeerProcess> startSmtpComLogin(const QString &mailDir, const QString &tlsCert, const QString &tlsKey,
                                               const QString &user, const QString &password);

// A private certificate authority with a server certificate for 127.0.0.1 / localhost and a client
// certificate (CN "quorvane-cliente"), made with the openssl tool into dir (PEM files, EC keys).
struct TestCertificates {
    QString caCert, serverCert, serverKey, clientCert, clientKey;
};
bool makeTestCertificates(const QString &dir, TestCertificates &out, QString *error = nullptr);

} // namespace testsupport
