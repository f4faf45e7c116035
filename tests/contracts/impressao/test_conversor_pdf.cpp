// The Word-to-PDF converter keeps one LibreOffice for many documents, starts it again when it dies or
// hangs, and leaves no process behind.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <cstdlib>
#include <sys/types.h>

#include "core/office/ConversorPdf.h"
#include "tests/support/Docx.h"
#include "tests/support/Pdf.h"

namespace {

// Exercises the PDF converter against a real LibreOffice and against a scripted Python program
// that can hang, die or refuse on demand. The real one shows that documents convert with their
// text and that one process serves them; the scripted one makes failures repeatable and logs each
// start to a file, so restarts can be counted. Processes are followed through /proc, which ties
// these tests to Linux. To test a crash, the program runs itself again with an environment
// variable set and watches from outside what happens to the converter's process.
QString gravaDocx(const QString &pasta, const QString &nome, const QString &texto)
{
    const QString caminho = QDir(pasta).filePath(nome);
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(testsupport::docxDeParagrafos({texto}));
    return caminho;
}

// Processes whose command line names the profile: the converter's LibreOffice and whatever it started.
QList<qint64> processosDoPerfil(const QString &perfil)
{
    QList<qint64> achados;
    // The path is compared as raw bytes, as /proc gives the command line. It must not be empty,
    // because an empty text is contained in every command line.
    const QByteArray marca = QFile::encodeName(perfil);
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool numero = false;
        const qint64 n = pid.toLongLong(&numero);
        QFile cmd(QStringLiteral("/proc/%1/cmdline").arg(pid));
        // This program is left out in case its own command line names the path. A process that
        // ends between the listing and the open is skipped, and a zombie has an empty command line
        // and does not match.
        if (numero && n != QCoreApplication::applicationPid() && cmd.open(QIODevice::ReadOnly) && cmd.readAll().contains(marca))
            achados << n;
    }
    return achados;
}

// A missing stat file means that the process is gone. The state letter follows the command name in
// brackets, so the closing bracket in the search keeps it from matching inside the name.
bool vivo(qint64 pid)
{
    QFile estado(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!estado.open(QIODevice::ReadOnly))
        return false;
    return !estado.readAll().contains(") Z ");   // a zombie has ended
}

} // namespace

TEST(ConversorPdf, UmLibreOfficeParaOsDocumentosReiniciadoQuandoMorre)
{
    QTemporaryDir tmp;
    const QString a = gravaDocx(tmp.path(), QStringLiteral("Primeiro.docx"), QStringLiteral("Primeiro documento"));
    const QString b = gravaDocx(tmp.path(), QStringLiteral("Segundo.docx"), QStringLiteral("Segundo documento"));
    const QString c = gravaDocx(tmp.path(), QStringLiteral("Terceiro.docx"), QStringLiteral("Terceiro documento"));
    // The folder is not created here; the converter has to do it.
    const QString saida = tmp.filePath(QStringLiteral("pdf"));
    // Kept outside the block so that the processes can be searched after the converter is
    // destroyed.
    QString perfil;
    {
        office::ConversorPdf conversor;
        conversor.prepara();   // started ahead (a new profile makes it start once more by itself)
        EXPECT_GT(conversor.processo(), 0);
        QString erro;
        ASSERT_TRUE(conversor.converte({a}, saida, &erro)) << erro.toStdString();
        // The process is noted after the first conversion and not after prepara(), since the
        // restart caused by a new profile may change it.
        const qint64 primeiro = conversor.processo();
        ASSERT_GT(primeiro, 0);
        perfil = conversor.perfil();
        ASSERT_TRUE(conversor.converte({b, c}, saida, &erro)) << erro.toStdString();
        EXPECT_EQ(conversor.processo(), primeiro);   // the same process for the following documents
        for (const auto &[pdf, texto] : {std::pair{QStringLiteral("Primeiro.pdf"), QStringLiteral("Primeiro documento")},
                                         std::pair{QStringLiteral("Segundo.pdf"), QStringLiteral("Segundo documento")},
                                         std::pair{QStringLiteral("Terceiro.pdf"), QStringLiteral("Terceiro documento")}})
            EXPECT_TRUE(testsupport::pdfText(QDir(saida).filePath(pdf)).contains(texto)) << pdf.toStdString();

        // Killed between documents: the next document starts another one.
        ::kill(pid_t(primeiro), SIGKILL);
        // Without this the check below could be met by the PDF of the first conversion.
        QFile::remove(QDir(saida).filePath(QStringLiteral("Primeiro.pdf")));
        ASSERT_TRUE(conversor.converte({a}, saida, &erro)) << erro.toStdString();
        EXPECT_TRUE(testsupport::pdfText(QDir(saida).filePath(QStringLiteral("Primeiro.pdf"))).contains(QStringLiteral("Primeiro documento")));
        EXPECT_GT(conversor.processo(), 0);
        EXPECT_NE(conversor.processo(), primeiro);
        // Shows that the search does find a running process, which gives meaning to the empty
        // result expected after the block.
        EXPECT_FALSE(processosDoPerfil(perfil).isEmpty());
    }
    EXPECT_TRUE(processosDoPerfil(perfil).isEmpty());   // ended with the converter
}

// A stand-in for LibreOffice that answers on the same pipe; each start takes the next behaviour of the list
// (the last one repeats): convert, hang, fall (die in the middle of a document), or answer without a PDF.
class ConversorPdfSimulado : public ::testing::Test
{
protected:
    QTemporaryDir pasta;

    // A stand-in killed on purpose leaves its pipe behind.
    void TearDown() override
    {
        // The sockets are in /tmp and are not removed with the test folder. With no start there is
        // no list, and removing one that has already gone does no harm.
        QFile pipes(pasta.filePath(QStringLiteral("pipes")));
        if (pipes.open(QIODevice::ReadOnly))
            for (const QByteArray &l : pipes.readAll().split('\n'))
                if (!l.isEmpty())
                    QFile::remove(QFile::decodeName(l));
    }

    // Writes the behaviours and the script, and returns the path to run. The count of starts picks
    // the behaviour: with "pendura" and "converte", start 1 takes index 0 and hangs, and starts 2
    // and later take index 1. Earlier starts are not cleared here, so a caller that reuses the
    // folder must remove "inicios" first.
    QString programa(const QStringList &comportamentos)
    {
        QFile modos(pasta.filePath(QStringLiteral("modos")));
        EXPECT_TRUE(modos.open(QIODevice::WriteOnly));
        modos.write(comportamentos.join(QLatin1Char('\n')).toUtf8());
        const QString caminho = pasta.filePath(QStringLiteral("soffice"));
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The socket name is derived from the user number and the MD5 of the profile URL, so the
        // converter must compute the same one to connect. After the greeting, arguments arrive
        // separated by commas, with backslash escapes, up to a zero byte. A connection closed
        // without data is ignored and the next one accepted. A behaviour such as "recusa" prints
        // an error but still reports the end of processing. "converte" writes only a PDF header,
        // so these tests can check that the file exists but not its text.
        f.write(R"PY(#!/usr/bin/env python3
import hashlib, os, socket, sys, time
aqui = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(aqui, 'inicios'), 'a') as f:
    f.write('%d\n' % os.getpid())
n = len(open(os.path.join(aqui, 'inicios')).read().split())
modos = open(os.path.join(aqui, 'modos')).read().split()
modo = modos[min(n, len(modos)) - 1]
url = [a.split('=', 1)[1] for a in sys.argv if a.startswith('-env:UserInstallation=')][0]
h = ''.join('%x' % b for b in hashlib.md5(url.encode('utf-16-le')).digest())
caminho = '/tmp/OSL_PIPE_%d_SingleOfficeIPC_%s' % (os.getuid(), h)
if os.path.exists(caminho):
    os.unlink(caminho)
with open(os.path.join(aqui, 'pipes'), 'a') as f:
    f.write(caminho + '\n')
s = socket.socket(socket.AF_UNIX)
s.bind(caminho)
s.listen(5)
while True:
    c, _ = s.accept()
    c.sendall(b'InternalIPC::SendArguments\0')
    dados = b''
    while not dados.endswith(b'\0'):
        parte = c.recv(4096)
        if not parte:
            break
        dados += parte
    if not dados:
        continue
    if modo == 'pendura':
        time.sleep(3600)
    if modo == 'cai':
        os._exit(3)
    args, atual, i, texto = [], '', 0, dados[:-1].decode()
    while i < len(texto):
        if texto[i] == '\\':
            atual += {'0': '\0', ',': ',', '\\': '\\'}[texto[i + 1]]
            i += 2
            continue
        if texto[i] == ',':
            args.append(atual)
            atual = ''
        else:
            atual += texto[i]
        i += 1
    args.append(atual)
    if modo == 'converte':
        saida = args[args.index('--outdir') + 1]
        nome = os.path.splitext(os.path.basename(args[-1]))[0] + '.pdf'
        with open(os.path.join(saida, nome), 'wb') as pdf:
            pdf.write(b'%PDF-1.4\n')
    else:
        print('Error: source file could not be loaded')
        sys.stdout.flush()
    c.sendall(b'InternalIPC::ProcessingDone\0')
    c.close()
)PY");
        // Closed before use so that the whole script is on disk when it is started.
        f.close();
        // The owner's execute permission lets the script be started by its path, like the real
        // program.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return caminho;
    }

    // One number per start, in order, including processes that have since ended. The size is
    // therefore the number of starts, and no file means none.
    QList<qint64> inicios()
    {
        QFile f(pasta.filePath(QStringLiteral("inicios")));
        QList<qint64> pids;
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray &l : f.readAll().split('\n'))
                if (!l.trimmed().isEmpty())
                    pids << l.trimmed().toLongLong();
        return pids;
    }
};

TEST_F(ConversorPdfSimulado, ReiniciaETentaUmaVezMais)
{
    struct Caso {
        QStringList comportamentos;
        bool convertido;
        int inicios;
        QString erro;
    };
    // A hang or a fall is tried once more: "pendura" then "converte" succeeds with 2 starts, while
    // "pendura" alone fails after 2 and not 3. "recusa" has 1 start because the program did
    // answer, so the converter does not restart it and adds its printed text to the message.
    const QList<Caso> casos = {
        {{QStringLiteral("converte")}, true, 1, {}},
        {{QStringLiteral("pendura"), QStringLiteral("converte")}, true, 2, {}},
        {{QStringLiteral("cai"), QStringLiteral("converte")}, true, 2, {}},
        {{QStringLiteral("pendura")}, false, 2, QStringLiteral("O LibreOffice não respondeu ao converter Contrato.docx em PDF.")},
        {{QStringLiteral("cai")}, false, 2, QStringLiteral("O LibreOffice não respondeu ao converter Contrato.docx em PDF.")},
        {{QStringLiteral("recusa")}, false, 1,
         QStringLiteral("Não foi possível converter Contrato.docx em PDF. Error: source file could not be loaded")},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.comportamentos.join(QLatin1Char(' ')).toStdString());
        // The script counts its starts from this file, so old lines would make the next case begin
        // at a later behaviour.
        QFile::remove(pasta.filePath(QStringLiteral("inicios")));
        // A new folder for each case, or a PDF from an earlier one would make a failed conversion
        // look successful.
        QTemporaryDir tmp;
        const QString docx = gravaDocx(tmp.path(), QStringLiteral("Contrato.docx"), QStringLiteral("x"));
        QString perfil;
        {
            office::ConversorPdf conversor(programa(caso.comportamentos), 3000);
            QString erro;
            QElapsedTimer relogio;
            relogio.start();
            EXPECT_EQ(conversor.converte({docx}, tmp.filePath(QStringLiteral("pdf")), &erro), caso.convertido);
            EXPECT_LT(relogio.elapsed(), 45000);   // a hang costs the time limit, twice at most
            EXPECT_EQ(erro, caso.erro);
            EXPECT_EQ(QFileInfo::exists(tmp.filePath(QStringLiteral("pdf/Contrato.pdf"))), caso.convertido);
            EXPECT_EQ(inicios().size(), caso.inicios);
            if (caso.convertido) {   // the next document goes to the same process
                ASSERT_TRUE(conversor.converte({docx}, tmp.filePath(QStringLiteral("pdf")), &erro)) << erro.toStdString();
                // In the hang-then-convert case the second start serves this document too, and the
                // count stays at 2.
                EXPECT_EQ(inicios().size(), caso.inicios);
            }
            // Read while the converter exists; the checks below need it after the converter is
            // gone.
            perfil = conversor.perfil();
        }
        // Covers each process started in this case, including those that hung and were replaced.
        for (const qint64 pid : inicios())
            EXPECT_FALSE(vivo(pid)) << pid;
        EXPECT_TRUE(processosDoPerfil(perfil).isEmpty());
    }
}

TEST(ConversorPdf, SemLibreOfficeDizQueNaoEstaInstalado)
{
    QTemporaryDir tmp;
    const QString docx = gravaDocx(tmp.path(), QStringLiteral("Contrato.docx"), QStringLiteral("x"));
    // The path lies in a new, empty folder, so the result does not depend on whether LibreOffice
    // is installed.
    office::ConversorPdf conversor(tmp.filePath(QStringLiteral("nao-existe/soffice")), 3000);
    QString erro;
    EXPECT_FALSE(conversor.converte({docx}, tmp.filePath(QStringLiteral("pdf")), &erro));
    EXPECT_EQ(erro, QStringLiteral("O LibreOffice (soffice) não está instalado."));
    // A failed start leaves no process number behind.
    EXPECT_EQ(conversor.processo(), 0);
}

// A program that dies without ending its converter takes the converter's process with it. The dying program
// is this test program again, run for the test below with the folder of the stand-in in the environment.
TEST_F(ConversorPdfSimulado, ProgramaQueMorreLevaOProcessoJunto)
{
    const QString prog = programa({QStringLiteral("converte")});
    QProcess filho;
    QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
    amb.insert(QStringLiteral("QV_CONVERSOR_QUE_MORRE"), prog);
    filho.setProcessEnvironment(amb);
    filho.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ConversorPdf.ProgramaMorreComOProcessoVivo")});
    ASSERT_TRUE(filho.waitForFinished(60000));
    // 7 means that the document was converted and the process was still running at the end; 8
    // means that one of the two failed. A skipped or ordinarily failed test run does not end with
    // 7.
    EXPECT_EQ(filho.exitCode(), 7) << filho.readAll().toStdString();
    const QList<qint64> pids = inicios();
    ASSERT_EQ(pids.size(), 1);
    QElapsedTimer relogio;
    relogio.start();
    // The process may end a little after its parent, so it is polled for up to 10 seconds.
    while (vivo(pids.front()) && relogio.elapsed() < 10000)
        QThread::msleep(50);
    EXPECT_FALSE(vivo(pids.front()));
}

TEST(ConversorPdf, ProgramaMorreComOProcessoVivo)
{
    const QString prog = qEnvironmentVariable("QV_CONVERSOR_QUE_MORRE");
    // In an ordinary run of all tests the variable is absent and this one is skipped, as it would
    // otherwise end the whole program.
    if (prog.isEmpty())
        GTEST_SKIP() << "run by ConversorPdfSimulado.ProgramaQueMorreLevaOProcessoJunto";
    QTemporaryDir tmp;
    const QString docx = gravaDocx(tmp.path(), QStringLiteral("Contrato.docx"), QStringLiteral("x"));
    // Allocated without a delete on purpose: the destructor must not run, because it would end the
    // process in the orderly way.
    auto *conversor = new office::ConversorPdf(prog, 5000);
    const bool convertido = conversor->converte({docx}, tmp.filePath(QStringLiteral("pdf")));
    // _Exit leaves without running destructors or exit handlers, as a crash would.
    std::_Exit(convertido && conversor->processo() > 0 ? 7 : 8);   // dies with the converter's process running
}
