/*
 * Runs outside programs for tests, either as servers that stay up or as tools that run to their
 * end. A server goes through PeerProcess, which claims a port with freePort(), writes it into the
 * arguments, starts the program and then tries to connect until it answers. The start functions
 * only prepare folders and build the command line. They return an object even when the server did
 * not come up, so callers check started() and read log() for the reason. The certificate, zip and
 * LibreOffice helpers block until their tool ends or a time limit passes.
 */
#include "tests/support/Peers.h"

#include <algorithm>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

namespace testsupport {

namespace {

// Listening on port 0 makes the kernel choose a free port. Nothing holds the port once the socket
// closes, so freePort() uses this only when it cannot claim one itself.
quint16 portaDoSistema()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const quint16 p = s.serverPort();
    s.close();
    return p;
}

// Tests a port by binding it for a moment. This finds listeners that know nothing of the lock
// files, which a lock alone would miss.
bool portaLivre(int porta)
{
    QTcpServer s;
    const bool ok = s.listen(QHostAddress::LocalHost, quint16(porta));
    s.close();
    return ok;
}

// The lowest port the kernel hands out by itself; ports below it are only ever taken on request.
int inicioDasPortasEfemeras()
{
    QFile f(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
    if (f.open(QIODevice::ReadOnly)) {
        bool ok = false;
        // The file holds the lowest and highest port with white space between them; simplified()
        // turns that into one space. "32768 60999" gives 32768.
        const int n = QString::fromLatin1(f.readAll()).simplified().section(QLatin1Char(' '), 0, 0).toInt(&ok);
        if (ok && n > 1024)
            return n;
    }
    return 32768;
}

} // namespace

// Test programs run side by side: a port the kernel picked and let go could be given to another program
// before our peer binds it. So the port is drawn below the kernel's own range and claimed with a lock
// file that stays held, with its descriptor open, until this program ends.
quint16 freePort()
{
    // Test programs must share this folder and name the files by port number, or their locks would
    // not exclude each other.
    const QString pasta = QDir::tempPath() + QStringLiteral("/quorvane-portas");
    const int alto = inicioDasPortasEfemeras();
    // With a kernel range from 32768, ports 20768 to 32767 are drawn. With one from 15000 the
    // floor applies and the draw is 10000 to 14999. Fewer than 100 ports in the range is taken as
    // too few, and the kernel chooses instead.
    const int baixo = std::max(10000, alto - 12000);
    if (alto - baixo < 100 || !QDir().mkpath(pasta))
        return portaDoSistema();
    for (int tentativa = 0; tentativa < 1000; ++tentativa) {
        const int porta = baixo + int(QRandomGenerator::global()->bounded(quint32(alto - baixo)));
        const QByteArray nome = QFile::encodeName(pasta + QLatin1Char('/') + QString::number(porta));
        // O_CLOEXEC keeps the descriptor out of the peers started later. A flock lock lasts while
        // any copy of the descriptor is open, so a peer that outlived this program would otherwise
        // keep the port claimed.
        const int fd = ::open(nome.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            return portaDoSistema();
        // The lock comes first, so two programs do not probe the same port at once. LOCK_NB fails
        // immediately when the port is claimed, and another is drawn. Each open() has a lock of
        // its own, so a second call in this same program cannot get the port again either.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && portaLivre(porta))
            return quint16(porta); // fd stays open: the claim lasts as long as this program
        ::close(fd);
    }
    return portaDoSistema();
}

// Blocks until the peer accepts a connection or the wait ends. Each early return before that
// leaves m_started false, with the process object kept so that log() still works.
PeerProcess::PeerProcess(const QString &program, const QStringList &args, int waitMs, const QString &workDir)
    : m_proc(std::make_unique<QProcess>())
{
    m_port = freePort();
    QStringList a;
    for (QString s : args)
        a << s.replace(QStringLiteral("{port}"), QString::number(m_port));
    // Standard error joins standard output, so log() also has the error messages, where Python and
    // Node report a failed start.
    m_proc->setProcessChannelMode(QProcess::MergedChannels);
    if (!workDir.isEmpty())
        m_proc->setWorkingDirectory(workDir);
    m_proc->start(program, a);
    if (!m_proc->waitForStarted(10000))
        return;
    QElapsedTimer t;
    t.start();
    // A running process is not yet a listening one, as interpreters load their modules first. A
    // refused connection is tried again after 100 ms. The peer sees the successful probe as a
    // client that connects and leaves without sending anything.
    while (t.elapsed() < waitMs && m_proc->state() == QProcess::Running) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, m_port);
        if (s.waitForConnected(500)) {
            s.disconnectFromHost();
            m_started = true;
            return;
        }
        QThread::msleep(100);
    }
}

PeerProcess::~PeerProcess() { stop(); }

// Asks the program to end and kills it if it has not done so within 3 seconds. Calling it again
// after the process has ended does nothing, so a test may stop a peer early and leave the
// destructor to run later.
void PeerProcess::stop()
{
    if (m_proc && m_proc->state() != QProcess::NotRunning) {
        m_proc->terminate();
        if (!m_proc->waitForFinished(3000)) {
            m_proc->kill();
            m_proc->waitForFinished(3000);
        }
    }
}

QString PeerProcess::log() const
{
    // Reading takes the text out of the process buffer: a second call returns only what was
    // printed since the first. Keep the result if it is needed twice.
    return m_proc ? QString::fromUtf8(m_proc->readAll()) : QString();
}

QString systemPython()
{
    return QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                 : QStringLiteral("python3");
}

// The upper 16 bits of external_attr hold the Unix mode, hence the shift. A failure of the script
// gives an empty or shorter list, not an error.
QStringList zipEntryModes(const QString &archive)
{
    QProcess py;
    py.start(systemPython(),
             {QStringLiteral("-c"),
              QStringLiteral("import sys, zipfile\n"
                             "for i in zipfile.ZipFile(sys.argv[1]).infolist():\n"
                             "    print(i.filename, i.create_system, oct(i.external_attr >> 16))\n"),
              archive});
    py.waitForFinished(60000);
    return QString::fromUtf8(py.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

QString convertWithLibreOffice(const QString &file, const QString &format, const QString &outDir, QString *error,
                               const QString &inputFilter)
{
    // Declared before the process, so it is destroyed after it: the profile folder is not removed
    // while soffice still uses it.
    QTemporaryDir profile;
    QStringList args{QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                     QStringLiteral("--headless"), QStringLiteral("--norestore")};
    if (!inputFilter.isEmpty())
        args << QStringLiteral("--infilter=") + inputFilter;
    args << QStringLiteral("--convert-to") << format << QStringLiteral("--outdir") << outDir << file;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("soffice"), args);
    const bool ended = p.waitForFinished(180000);
    const QString out = QString::fromUtf8(p.readAll());
    // soffice chooses the output name itself, so it is worked out here: the input name without its
    // last suffix, plus the part of format before the colon. "dados.v2.csv" with "txt:Text" gives
    // "dados.v2.txt".
    const QString target = QDir(outDir).filePath(QFileInfo(file).completeBaseName() + QLatin1Char('.') +
                                                 format.section(QLatin1Char(':'), 0, 0));
    // The file is checked too, because soffice can exit with 0 without having converted anything.
    if (!ended || p.exitCode() != 0 || !QFileInfo::exists(target)) {
        if (!ended)
            p.kill();
        // A program that could not be started prints nothing; the text then comes from QProcess.
        if (error)
            *error = out.isEmpty() ? p.errorString() : out;
        return QString();
    }
    return target;
}

std::unique_ptr<PeerProcess> startS3(const QString &dataDir)
{
    // The macro must be a string literal, since the compiler joins it to the path. When the npm
    // package is not installed the result is null, unlike a server that fails to start, which
    // gives an object with started() false.
    const QString script = QStringLiteral(QUORVANE_SOURCE_DIR "/tests/support/node/node_modules/s3rver/bin/s3rver.js");
    if (!QFileInfo::exists(script))
        return nullptr;
    QDir().mkpath(dataDir);
    return std::make_unique<PeerProcess>(QStringLiteral("node"),
                                         QStringList{script, QStringLiteral("-d"), dataDir, QStringLiteral("-a"),
                                                     QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                                                     QStringLiteral("{port}"), QStringLiteral("--silent"),
                                                     QStringLiteral("--no-vhost-buckets")});
}

// pyftpdlib's command line has no TLS: the TLS server is this script (its handler needs python3-openssl).
// Its data channel takes early bytes for a hang-up; libcurl starts the data channel's TLS handshake before
// the transfer command, so the handshake is let through.
static const char *kFtpTls = R"(import sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import TLS_FTPHandler, TLS_DTPHandler
from pyftpdlib.servers import FTPServer
class Dados(TLS_DTPHandler):
    def readable(self):
        return self._ssl_accepting or super().readable()
raiz, usuario, senha, porta, cert, chave = sys.argv[1:7]
contas = DummyAuthorizer()
contas.add_user(usuario, senha, raiz, perm='elradfmwMT')
TLS_FTPHandler.authorizer = contas
TLS_FTPHandler.certfile = cert
TLS_FTPHandler.keyfile = chave
TLS_FTPHandler.tls_control_required = True
TLS_FTPHandler.tls_data_required = True
TLS_FTPHandler.dtp_handler = Dados
FTPServer(('127.0.0.1', int(porta)), TLS_FTPHandler).serve_forever()
)";

std::unique_ptr<PeerProcess> startFtp(const QString &rootDir, const QString &user, const QString &password,
                                      const QString &tlsCert, const QString &tlsKey)
{
    QDir().mkpath(rootDir);
    // The certificate alone decides the mode, so tlsKey must come with it. The order of the
    // arguments must match the script's unpacking of sys.argv: folder, user, password, port,
    // certificate, key.
    if (!tlsCert.isEmpty())
        return std::make_unique<PeerProcess>(systemPython(),
                                             QStringList{QStringLiteral("-c"), QString::fromUtf8(kFtpTls), rootDir, user,
                                                         password, QStringLiteral("{port}"), tlsCert, tlsKey});
    // Without -w, pyftpdlib gives the account read access only.
    return std::make_unique<PeerProcess>(systemPython(),
                                         QStringList{QStringLiteral("-m"), QStringLiteral("pyftpdlib"),
                                                     QStringLiteral("-i"), QStringLiteral("127.0.0.1"),
                                                     QStringLiteral("-p"), QStringLiteral("{port}"),
                                                     QStringLiteral("-w"), QStringLiteral("-d"), rootDir,
                                                     QStringLiteral("-u"), user, QStringLiteral("-P"), password});
}

std::unique_ptr<PeerProcess> startSmtp(const QString &mailDir, const QString &tlsCert, const QString &tlsKey)
{
    // Python's Maildir creates these three folders only when mailDir itself is absent. Making them
    // here covers a folder that already exists, and lets a test list "new" before any message
    // arrives.
    for (const char *sub : {"tmp", "new", "cur"})
        QDir().mkpath(mailDir + QLatin1Char('/') + QLatin1String(sub));
    // Option -n stops aiosmtpd from switching to the user "nobody", which needs root.
    QStringList args{QStringLiteral("-m"), QStringLiteral("aiosmtpd"), QStringLiteral("-n"), QStringLiteral("-l"),
                     QStringLiteral("127.0.0.1:{port}"), QStringLiteral("-c"), QStringLiteral("aiosmtpd.handlers.Mailbox")};
    if (!tlsCert.isEmpty())
        args << QStringLiteral("--tlscert") << tlsCert << QStringLiteral("--tlskey") << tlsKey;
    // The folder goes last: what follows the options is passed to the Mailbox handler.
    args << mailDir;
    return std::make_unique<PeerProcess>(systemPython(), args);
}

// aiosmtpd's command line has no login: this script serves the Maildir with an authenticator.
static const char *kSmtpLogin = R"(import sys, ssl, threading
from aiosmtpd.controller import Controller
from aiosmtpd.handlers import Mailbox
from aiosmtpd.smtp import AuthResult
caixa, porta, cert, chave, usuario, senha = sys.argv[1:7]
ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
ctx.load_cert_chain(cert, chave)
def autentica(server, session, envelope, mechanism, dados):
    return AuthResult(success=dados is not None and dados.login == usuario.encode() and dados.password == senha.encode())
c = Controller(Mailbox(caixa), hostname='127.0.0.1', port=int(porta), tls_context=ctx, require_starttls=True,
               authenticator=autentica, auth_required=True, ready_timeout=20)
c.start()
threading.Event().wait()
)";

std::unique_ptr<PeerProcess> startSmtpComLogin(const QString &mailDir, const QString &tlsCert, const QString &tlsKey,
                                               const QString &user, const QString &password)
{
    for (const char *sub : {"tmp", "new", "cur"})
        QDir().mkpath(mailDir + QLatin1Char('/') + QLatin1String(sub));
    // Matches the script's own unpacking order, which differs from the FTP one: here port,
    // certificate and key come before user and password.
    return std::make_unique<PeerProcess>(systemPython(),
                                         QStringList{QStringLiteral("-c"), QString::fromUtf8(kSmtpLogin), mailDir,
                                                     QStringLiteral("{port}"), tlsCert, tlsKey, user, password});
}

// Makes the authority first, then has it sign the server and client certificates. Pass an absolute
// dir: openssl runs inside it, while the extension files are named with dir in their path.
bool makeTestCertificates(const QString &dir, TestCertificates &out, QString *error)
{
    QDir().mkpath(dir);
    auto run = [&](const QStringList &args) {
        QProcess p;
        p.setWorkingDirectory(dir);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("openssl"), args);
        if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            if (error)
                *error = QStringLiteral("openssl %1: %2").arg(args.join(QLatin1Char(' ')), QString::fromUtf8(p.readAll()));
            return false;
        }
        return true;
    };
    const QString ext = dir + QStringLiteral("/server.ext");
    {
        // The inner block closes the file, which writes its buffer out before openssl reads it.
        QFile f(ext);
        f.open(QIODevice::WriteOnly);
        f.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nextendedKeyUsage=serverAuth\n");
    }
    const QString extCli = dir + QStringLiteral("/client.ext");
    {
        QFile f(extCli);
        f.open(QIODevice::WriteOnly);
        f.write("extendedKeyUsage=clientAuth\n");
    }
    // With -nodes the private keys are written without a passphrase, so the servers can load them
    // unattended.
    const QStringList ec = {QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                            QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    // Two steps: a new key with its signing request, then the certificate issued by the authority.
    // The extensions are given in the second step, where x509 takes them from the file and not
    // from the request.
    auto sign = [&](const QString &name, const QString &cn, const QString &extFile) {
        return run(QStringList{QStringLiteral("req"), QStringLiteral("-new")} + ec +
                   QStringList{QStringLiteral("-keyout"), name + QStringLiteral(".key"), QStringLiteral("-out"),
                               name + QStringLiteral(".csr"), QStringLiteral("-subj"), QStringLiteral("/CN=") + cn}) &&
               run({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), name + QStringLiteral(".csr"),
                    QStringLiteral("-CA"), QStringLiteral("ca.crt"), QStringLiteral("-CAkey"), QStringLiteral("ca.key"),
                    QStringLiteral("-CAcreateserial"), QStringLiteral("-days"), QStringLiteral("2"),
                    QStringLiteral("-extfile"), extFile, QStringLiteral("-out"), name + QStringLiteral(".crt")});
    };
    // The && chain stops at the first failure, so error keeps that command's output. The authority
    // has to come first because sign() reads ca.crt and ca.key.
    const bool ok =
        run(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ec +
            QStringList{QStringLiteral("-keyout"), QStringLiteral("ca.key"), QStringLiteral("-out"), QStringLiteral("ca.crt"),
                        QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                        QStringLiteral("/CN=Quorvane Test CA")}) &&
        sign(QStringLiteral("server"), QStringLiteral("127.0.0.1"), ext) &&
        sign(QStringLiteral("client"), QStringLiteral("quorvane-cliente"), extCli);
    // The paths are filled in even after a failure; only the return value tells whether the files
    // were made.
    out.caCert = dir + QStringLiteral("/ca.crt");
    out.serverCert = dir + QStringLiteral("/server.crt");
    out.serverKey = dir + QStringLiteral("/server.key");
    out.clientCert = dir + QStringLiteral("/client.crt");
    out.clientKey = dir + QStringLiteral("/client.key");
    return ok;
}

} // namespace testsupport
