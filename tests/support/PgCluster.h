#pragma once
// A private PostgreSQL server for one test: a new cluster (initdb) in a temporary folder, started on
// 127.0.0.1 at a free port, stopped and removed by the destructor. Under root the server runs as the
// "postgres" account, which owns the folder.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "core/db/Connection.h"

namespace testsupport {

struct TestCertificates;

class PgCluster {
public:
    PgCluster();   // runs initdb; ok() tells whether it worked
    ~PgCluster();
    PgCluster(const PgCluster &) = delete;
    PgCluster &operator=(const PgCluster &) = delete;

    bool ok() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }

    // Copies a file into the cluster's folder, owned by the server account and readable by it only
    // (as a server key must be); returns the copy's path, empty on failure.
    QString installFile(const QString &source);
    // Starts the server with extra settings ("ssl=on", ...); false with error() when it did not come up.
    bool start(const QStringList &settings = {});
    void stop();

    quint16 port() const { return m_port; }
    // Over TCP to 127.0.0.1 as the superuser "postgres"; sslmode left to the data layer's default.
    db::ConnectionParams params(const QString &database = QStringLiteral("postgres")) const;

private:
    bool runAsServer(const QString &program, const QStringList &args);
    QTemporaryDir m_dir;
    QString m_bin;
    QString m_error;
    quint16 m_port = 0;
    bool m_running = false;
};

// A cluster that accepts TLS with the server certificate and key of certs (plain connections too).
std::unique_ptr<PgCluster> startTlsCluster(const TestCertificates &certs, QString *error = nullptr);

} // namespace testsupport
