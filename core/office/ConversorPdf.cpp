#include "core/office/ConversorPdf.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

namespace office {

namespace {

const QString kConvSemLibreOffice = QStringLiteral("O LibreOffice (soffice) não está instalado.");

QString convPdfDe(const QString &arquivo, const QString &pastaSaida)
{
    return QDir(pastaSaida).filePath(QFileInfo(arquivo).completeBaseName() + QStringLiteral(".pdf"));
}

QString convUrlDoPerfil(const QString &perfil)
{
    return QUrl::fromLocalFile(perfil).toString(QUrl::FullyEncoded);
}

QString convFaltaPdf(const QString &arquivo, const QString &saida)
{
    return QStringLiteral("Não foi possível converter %1 em PDF. %2").arg(QFileInfo(arquivo).fileName(), saida).trimmed();
}

// One LibreOffice run for the documents: the way used where no LibreOffice can be kept.
bool convUmaExecucao(const QString &programa, const QString &perfil, const QStringList &arquivos,
                     const QString &pastaSaida, QString *erro)
{
    QStringList args{QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--nolockcheck"),
                     QStringLiteral("-env:UserInstallation=") + convUrlDoPerfil(perfil),
                     QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"), pastaSaida};
    args << arquivos;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, args);
    if (!p.waitForStarted(30000)) {
        if (erro)
            *erro = kConvSemLibreOffice;
        return false;
    }
    p.waitForFinished(600000);
    const QString saida = QString::fromLocal8Bit(p.readAll()).trimmed();
    for (const QString &a : arquivos)
        if (!QFileInfo::exists(convPdfDe(a, pastaSaida))) {
            if (erro)
                *erro = convFaltaPdf(a, saida);
            return false;
        }
    return true;
}

#ifdef Q_OS_UNIX
// LibreOffice's own request pipe: a second LibreOffice started on the same profile hands its command line
// to the first through it and waits for the answer. The name comes from the profile's URL.
const QByteArray kConvPronto("InternalIPC::SendArguments");
const QByteArray kConvArgumentos("InternalIPC::Arguments");
const QByteArray kConvFeito("InternalIPC::ProcessingDone");

QString convPipeDoPerfil(const QString &perfil)
{
    const QString url = convUrlDoPerfil(perfil);
    QByteArray unicode;
    for (const QChar c : url) {
        unicode.append(char(c.unicode() & 0xff));
        unicode.append(char(c.unicode() >> 8));
    }
    QString hash;
    for (const char b : QCryptographicHash::hash(unicode, QCryptographicHash::Md5))
        hash += QString::number(uchar(b), 16);   // each byte without its leading zero, as LibreOffice writes it
    const QString pasta = ::access("/tmp", W_OK) == 0 ? QStringLiteral("/tmp") : QStringLiteral("/var/tmp");
    return QStringLiteral("%1/OSL_PIPE_%2_SingleOfficeIPC_%3").arg(pasta).arg(::getuid()).arg(hash);
}

// An argument as the pipe carries it: UTF-8 with the separator, the backslash and NUL escaped.
void convAcrescenta(QByteArray &msg, char antes, const QString &arg)
{
    msg.append(antes);
    for (const char c : arg.toUtf8()) {
        if (c == '\0')
            msg.append("\\0");
        else if (c == ',')
            msg.append("\\,");
        else if (c == '\\')
            msg.append("\\\\");
        else
            msg.append(c);
    }
}

int convConecta(const QString &caminho)
{
    sockaddr_un end{};
    end.sun_family = AF_UNIX;
    const QByteArray nome = QFile::encodeName(caminho);
    if (nome.size() >= int(sizeof(end.sun_path)))
        return -1;
    std::memcpy(end.sun_path, nome.constData(), size_t(nome.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<sockaddr *>(&end), sizeof(end)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

enum class ConvLeitura { Texto, Fim, Prazo };

// Reads one NUL-terminated text from the pipe before the deadline.
ConvLeitura convLeTexto(int fd, QDeadlineTimer prazo, QByteArray *texto)
{
    texto->clear();
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const int r = ::poll(&p, 1, int(std::clamp<qint64>(prazo.remainingTime(), 0, 200)));
        if (r < 0 && errno != EINTR)
            return ConvLeitura::Fim;
        if (r <= 0) {
            if (prazo.hasExpired())
                return ConvLeitura::Prazo;
            continue;
        }
        char c;
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return ConvLeitura::Fim;
        if (c == '\0')
            return ConvLeitura::Texto;
        texto->append(c);
    }
}

bool convEscreve(int fd, const QByteArray &msg)
{
    qsizetype feito = 0;
    while (feito < msg.size()) {
        const ssize_t n = ::send(fd, msg.constData() + feito, size_t(msg.size() - feito), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        feito += n;
    }
    return true;
}
#endif

} // namespace

struct ConversorPdf::Dados
{
    QString programa;
    int limiteMs = 0;
    std::unique_ptr<QLockFile> trava;
    std::unique_ptr<QTemporaryDir> perfilProprio;
    QString perfil;
    QTemporaryDir apoio;   // the document kept open and LibreOffice's output
    std::unique_ptr<QProcess> processo;
    bool semPipe = false;  // this LibreOffice does not answer through the pipe: one run per call

    QString registro() const { return apoio.filePath(QStringLiteral("libreoffice.log")); }

    // LibreOffice's user profile is kept between runs (creating one costs more than the conversion); the
    // converter that holds it uses it, another takes a profile of its own.
    void escolhePerfil()
    {
        if (!perfil.isEmpty())
            return;
        const QString compartilhado = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
                                          .filePath(QStringLiteral("quorvane-libreoffice"));
        QDir().mkpath(compartilhado);
        trava = std::make_unique<QLockFile>(compartilhado + QStringLiteral(".lock"));
        trava->setStaleLockTime(0);
        if (trava->tryLock(0) && !respondeNoPerfil(compartilhado)) {
            perfil = compartilhado;
            return;
        }
        trava.reset();
        perfilProprio = std::make_unique<QTemporaryDir>();
        perfil = perfilProprio->path();
    }

    // A LibreOffice left running on the profile by a program that is gone is not ours to use.
    static bool respondeNoPerfil(const QString &p)
    {
#ifdef Q_OS_UNIX
        const int fd = convConecta(convPipeDoPerfil(p));
        if (fd < 0)
            return false;
        ::close(fd);
        return true;
#else
        Q_UNUSED(p);
        return false;
#endif
    }

    bool vivo() const { return processo && processo->state() != QProcess::NotRunning && !processo->waitForFinished(0); }

    void sinaliza(int sinal) const
    {
#ifdef Q_OS_UNIX
        const auto pid = pid_t(processo->processId());
        if (pid > 0) {
            ::kill(-pid, sinal);   // its process group: whatever it started goes with it
            ::kill(pid, sinal);
        }
#else
        Q_UNUSED(sinal);
        processo->kill();
#endif
    }

    // Ends the process: asked first, forced when it does not go.
    void termina(bool forcado)
    {
        if (!processo)
            return;
        if (vivo()) {
#ifdef Q_OS_UNIX
            if (!forcado) {
                sinaliza(SIGTERM);
                processo->waitForFinished(5000);
            }
            if (vivo())
                sinaliza(SIGKILL);
#else
            Q_UNUSED(forcado);
            processo->kill();
#endif
            processo->waitForFinished(10000);
        }
        processo.reset();
#ifdef Q_OS_UNIX
        QFile::remove(convPipeDoPerfil(perfil));   // left behind by a process that was stopped
#endif
    }

#ifdef Q_OS_UNIX
    enum class Resposta { Feito, Caiu, Parou, Estranho, Ausente };

    QString executavel() const
    {
        const QString lancador = programa.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("soffice")) : programa;
        // soffice is a script that runs a launcher which starts soffice.bin: started directly, soffice.bin is
        // our own child, so it goes with the program even when the program dies.
        const QString bin = QFileInfo(QFileInfo(lancador).canonicalFilePath()).dir().filePath(QStringLiteral("soffice.bin"));
        return QFileInfo(bin).isExecutable() ? bin : lancador;
    }

    bool inicia()
    {
        const QString exe = executavel();
        if (exe.isEmpty())
            return false;
        const QString manter = apoio.filePath(QStringLiteral("manter.txt"));
        if (!QFileInfo::exists(manter)) {
            QFile f(manter);
            if (f.open(QIODevice::WriteOnly))
                f.write(" ");
        }
        auto p = std::make_unique<QProcess>();
        p->setProgram(exe);
        // The open document keeps LibreOffice running between conversions: with no document left it ends.
        p->setArguments({QStringLiteral("-env:UserInstallation=") + convUrlDoPerfil(perfil), QStringLiteral("--headless"),
                         QStringLiteral("--norestore"), QStringLiteral("--nolockcheck"), QStringLiteral("--nologo"), manter});
        QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
        amb.insert(QStringLiteral("SAL_ENABLE_FILE_LOCKING"), QStringLiteral("1"));
        p->setProcessEnvironment(amb);
        p->setStandardInputFile(QProcess::nullDevice());
        p->setStandardOutputFile(registro(), QIODevice::Append);
        p->setStandardErrorFile(registro(), QIODevice::Append);
        p->setChildProcessModifier([] {
            ::setsid();
#ifdef Q_OS_LINUX
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
        });
        p->start();
        if (!p->waitForStarted(30000))
            return false;
        processo = std::move(p);
        return true;
    }

    // Connects to the running LibreOffice, starting it when none runs; -1 when it ended or the deadline passed.
    int conecta(QDeadlineTimer prazo, bool *ausente)
    {
        const QString pipe = convPipeDoPerfil(perfil);
        int reinicios = 0;
        for (;;) {
            if (!vivo()) {
                // A new profile makes LibreOffice ask to be started again once it is written.
                const bool pedeReinicio = processo && processo->exitStatus() == QProcess::NormalExit &&
                                          (processo->exitCode() == 79 || processo->exitCode() == 81);
                if (processo && !(pedeReinicio && reinicios++ < 3))
                    return -1;
                processo.reset();
                QFile::remove(pipe);
                if (!inicia()) {
                    *ausente = true;
                    return -1;
                }
            }
            const int fd = convConecta(pipe);
            if (fd >= 0)
                return fd;
            if (prazo.hasExpired())
                return -1;
            QThread::msleep(50);
        }
    }

    // Hands one document to the running LibreOffice and waits for its answer.
    Resposta pede(const QString &arquivo, const QString &pastaSaida)
    {
        // A start on a busy machine may take long before the pipe opens; the document has its limit after it.
        bool ausente = false;
        const int fd = conecta(QDeadlineTimer(std::max(limiteMs, 60000)), &ausente);
        if (fd < 0)
            return ausente ? Resposta::Ausente : (vivo() ? Resposta::Parou : Resposta::Caiu);
        const QDeadlineTimer prazo(limiteMs);
        auto resposta = [&](const QByteArray &esperada) {
            QByteArray texto;
            const ConvLeitura l = convLeTexto(fd, prazo, &texto);
            if (l == ConvLeitura::Prazo)
                return Resposta::Parou;
            if (l == ConvLeitura::Fim)
                return Resposta::Caiu;
            return texto == esperada ? Resposta::Feito : Resposta::Estranho;
        };
        Resposta r = resposta(kConvPronto);
        if (r == Resposta::Feito) {
            QByteArray msg = kConvArgumentos;
            convAcrescenta(msg, '1', QUrl::fromLocalFile(pastaSaida).toString(QUrl::FullyEncoded));
            for (const QString &a : {QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"),
                                     pastaSaida, QFileInfo(arquivo).absoluteFilePath()})
                convAcrescenta(msg, ',', a);
            msg.append('\0');
            r = convEscreve(fd, msg) ? resposta(kConvFeito) : Resposta::Caiu;
        }
        ::close(fd);
        if (r == Resposta::Caiu && vivo())
            r = Resposta::Parou;   // the pipe closed on us but the process is still there
        return r;
    }

    // Converts through the kept LibreOffice from `*proximo` on. A LibreOffice that does not speak through the
    // pipe leaves `*proximo` at the first document not converted, for a run of its own.
    bool convertePeloPipe(const QStringList &arquivos, const QString &pastaSaida, QString *erro, qsizetype *proximo)
    {
        for (; *proximo < arquivos.size(); ++*proximo) {
            const QString &a = arquivos.at(*proximo);
            const QString pdf = convPdfDe(a, pastaSaida);
            QFile::remove(pdf);   // an older PDF of the same name must not pass for this one
            const qint64 inicioRegistro = QFileInfo(registro()).size();
            Resposta r = pede(a, pastaSaida);
            if (r == Resposta::Caiu || r == Resposta::Parou) {
                termina(true);
                r = pede(a, pastaSaida);   // once more on a new process
            }
            if (r == Resposta::Ausente) {
                if (erro)
                    *erro = kConvSemLibreOffice;
                return false;
            }
            if (r == Resposta::Estranho) {
                termina(true);
                semPipe = true;
                return true;
            }
            if (r != Resposta::Feito) {
                termina(true);
                if (erro)
                    *erro = QStringLiteral("O LibreOffice não respondeu ao converter %1 em PDF.").arg(QFileInfo(a).fileName());
                return false;
            }
            if (!QFileInfo::exists(pdf)) {
                QFile f(registro());
                QString saida;
                if (f.open(QIODevice::ReadOnly) && f.seek(inicioRegistro))
                    saida = QString::fromLocal8Bit(f.readAll()).trimmed();
                if (erro)
                    *erro = convFaltaPdf(a, saida);
                return false;
            }
        }
        return true;
    }
#endif
};

ConversorPdf::ConversorPdf(const QString &programa, int limiteMs)
    : d(std::make_unique<Dados>())
{
    d->programa = programa;
    d->limiteMs = limiteMs;
}

ConversorPdf::~ConversorPdf()
{
    encerra();
}

void ConversorPdf::encerra()
{
    d->termina(false);
}

void ConversorPdf::prepara()
{
#ifdef Q_OS_UNIX
    d->escolhePerfil();
    if (!d->semPipe && !d->vivo()) {
        d->termina(true);
        d->inicia();
    }
#endif
}

qint64 ConversorPdf::processo() const
{
    return d->vivo() ? d->processo->processId() : 0;
}

QString ConversorPdf::perfil() const
{
    return d->perfil;
}

bool ConversorPdf::converte(const QStringList &arquivos, const QString &pastaSaida, QString *erro)
{
    if (arquivos.isEmpty())
        return true;
    d->escolhePerfil();
    QDir().mkpath(pastaSaida);
    const QString saida = QFileInfo(pastaSaida).absoluteFilePath();
    qsizetype proximo = 0;
#ifdef Q_OS_UNIX
    if (!d->semPipe && !d->convertePeloPipe(arquivos, saida, erro, &proximo))
        return false;
#endif
    if (proximo >= arquivos.size())
        return true;
    const QString programa = d->programa.isEmpty() ? QStringLiteral("soffice") : d->programa;
    return convUmaExecucao(programa, d->perfil, arquivos.mid(proximo), saida, erro);
}

namespace {

ConversorPdf *convDoPrograma = nullptr;

void convEncerraDoPrograma()
{
    delete convDoPrograma;
    convDoPrograma = nullptr;
}

} // namespace

ConversorPdf &conversorDoPrograma()
{
    if (!convDoPrograma) {
        convDoPrograma = new ConversorPdf;
        qAddPostRoutine(convEncerraDoPrograma);
    }
    return *convDoPrograma;
}

bool converteParaPdf(const QStringList &arquivos, const QString &pastaSaida, QString *erro)
{
    if (QCoreApplication::instance())
        return conversorDoPrograma().converte(arquivos, pastaSaida, erro);
    ConversorPdf proprio;
    return proprio.converte(arquivos, pastaSaida, erro);
}

} // namespace office
