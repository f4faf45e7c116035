/*
 * Runs a throwaway PostgreSQL server from the installed binaries. The constructor picks the server
 * version, prepares the folder and creates the cluster; start() takes a port and brings the server
 * up, and params() then tells a client how to reach it. Failures are not thrown but kept in
 * m_error, which nothing here clears, so after a first failure ok() stays false and start()
 * refuses to run. Files named in the settings have to be installed before start(), the order
 * startTlsCluster follows.
 */
#include "tests/support/PgCluster.h"
#include "tests/support/Peers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QVersionNumber>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

namespace {

// The newest server installed by Debian's packages.
QString pgClusterBinDir()
{
    const QString base = QStringLiteral("/usr/lib/postgresql");
    QString best;
    QVersionNumber bestVersion;
    for (const QString &v : QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QVersionNumber n = QVersionNumber::fromString(v);
        // Versions compare as numbers: 16 beats 9.6, which would win as text. A folder name that
        // does not begin with a number gives a null version, never greater than the null starting
        // value, so it is skipped.
        if (QFile::exists(base + QLatin1Char('/') + v + QStringLiteral("/bin/initdb")) && n > bestVersion) {
            bestVersion = n;
            best = base + QLatin1Char('/') + v + QStringLiteral("/bin");
        }
    }
    return best;
}

// Under root, files of the cluster belong to the server account.
bool pgClusterChown(const QString &path)
{
    if (geteuid() != 0)
        return true;
    const passwd *pw = getpwnam("postgres");
    return pw && ::chown(QFile::encodeName(path).constData(), pw->pw_uid, pw->pw_gid) == 0;
}

} // namespace

PgCluster::PgCluster() : m_dir(QDir::tempPath() + QStringLiteral("/qv-pgcluster-XXXXXX")), m_bin(pgClusterBinDir())
{
    if (!m_dir.isValid() || m_bin.isEmpty()) {
        m_error = QStringLiteral("sem pasta temporária ou sem o servidor PostgreSQL instalado");
        return;
    }
    QDir().mkpath(m_dir.filePath(QStringLiteral("sock")));
    // QTemporaryDir opens its folder to the owner only, so under root the handover has to come
    // before initdb, which runs as postgres and creates "data" in there itself.
    if (!pgClusterChown(m_dir.path()) || !pgClusterChown(m_dir.filePath(QStringLiteral("sock")))) {
        m_error = QStringLiteral("a pasta do servidor não pôde ser entregue à conta postgres");
        return;
    }
    runAsServer(m_bin + QStringLiteral("/initdb"),
                {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")), QStringLiteral("-A"), QStringLiteral("trust"),
                 QStringLiteral("-U"), QStringLiteral("postgres"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                 QStringLiteral("--locale=C.UTF-8"), QStringLiteral("--no-sync")});
}

PgCluster::~PgCluster() { stop(); }

bool PgCluster::runAsServer(const QString &program, const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The "--" ends runuser's own options; without it the -D and -U meant for the server program
    // could be taken as runuser's.
    if (geteuid() == 0)
        p.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), program} + args);
    else
        p.start(program, args);
    // The limit of 120 s is twice the 60 s pg_ctl is given to wait in start(), so a server that is
    // slow to come up is reported by pg_ctl itself, with its output.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        m_error = QStringLiteral("%1: %2").arg(program, QString::fromUtf8(p.readAll()));
        return false;
    }
    return true;
}

QString PgCluster::installFile(const QString &source)
{
    const QString target = m_dir.filePath(QFileInfo(source).fileName());
    // QFile::copy never overwrites, so an earlier copy goes first. Only the file name is kept: two
    // sources with the same name share one target.
    QFile::remove(target);
    if (!QFile::copy(source, target) || !pgClusterChown(target) ||
        ::chmod(QFile::encodeName(target).constData(), S_IRUSR | S_IWUSR) != 0) {
        m_error = QStringLiteral("não foi possível instalar %1").arg(source);
        return QString();
    }
    return target;
}

bool PgCluster::start(const QStringList &settings)
{
    if (!ok())
        return false;
    m_port = freePort();
    QString opts = QStringLiteral("-k %1 -p %2 -c listen_addresses=127.0.0.1 -c fsync=off")
                       .arg(m_dir.filePath(QStringLiteral("sock")))
                       .arg(m_port);
    // All options travel to the server in the single -o string, which is split at spaces, so a
    // setting must be one name=value without spaces.
    for (const QString &s : settings)
        opts += QStringLiteral(" -c ") + s;
    m_running = runAsServer(m_bin + QStringLiteral("/pg_ctl"),
                            {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")), QStringLiteral("-l"),
                             m_dir.filePath(QStringLiteral("server.log")), QStringLiteral("-w"), QStringLiteral("-t"),
                             QStringLiteral("60"), QStringLiteral("-o"), opts, QStringLiteral("start")});
    if (!m_running) {
        QFile log(m_dir.filePath(QStringLiteral("server.log")));
        if (log.open(QIODevice::ReadOnly))
            m_error += QLatin1Char('\n') + QString::fromUtf8(log.readAll());
    }
    return m_running;
}

void PgCluster::stop()
{
    if (!m_running)
        return;
    // Cleared first, so an explicit stop() followed by the destructor's stops the server once. The
    // immediate mode skips the shutdown checkpoint, as the data is about to be deleted.
    m_running = false;
    runAsServer(m_bin + QStringLiteral("/pg_ctl"), {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")),
                                                    QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("stop")});
}

db::ConnectionParams PgCluster::params(const QString &database) const
{
    db::ConnectionParams p;
    p.host = QStringLiteral("127.0.0.1");
    p.port = m_port;
    p.user = QStringLiteral("postgres");
    p.database = database;
    p.applicationName = QStringLiteral("quorvane-tests");
    return p;
}

std::unique_ptr<PgCluster> startTlsCluster(const TestCertificates &certs, QString *error)
{
    auto c = std::make_unique<PgCluster>();
    const QString cert = c->installFile(certs.serverCert);
    const QString key = c->installFile(certs.serverKey);
    if (c->ok())
        c->start({QStringLiteral("ssl=on"), QStringLiteral("ssl_cert_file=") + cert, QStringLiteral("ssl_key_file=") + key});
    if (!c->ok()) {
        if (error)
            *error = c->error();
        return nullptr;
    }
    return c;
}

} // namespace testsupport
