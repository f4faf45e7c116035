// The FTP attach window against a local FTP server: three files with one that cannot be sent give the
// partial message, OK and the two stored names; a server that does not answer stops the run before any
// file; the core service opens the window and hands back the names.
#include "tests/support/MessageRecorder.h"
#include "tests/support/Modal.h"
#include "tests/support/Peers.h"
#include "tests/support/PgFixture.h"
#include "documents/files/frmAnexarArquivosViaFTP.h"
#include "core/Local.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

using testsupport::MessageRecorder;

// One FTP server and its root folder serve the whole suite, while tmp and the message recorder are
// new for each test. Uploaded files therefore stay on the server between tests.
class AnexarFTP : public testsupport::DbTest {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        // The target folder is created before the server starts, because the windows send into
        // "anexos".
        QDir().mkpath(s_dir->path() + QStringLiteral("/ftp/anexos"));
        // release() hands the process over to a raw static pointer, so TearDownTestSuite has to
        // delete it.
        s_ftp = testsupport::startFtp(s_dir->path() + QStringLiteral("/ftp"), QStringLiteral("envio"), QStringLiteral("s3nha")).release();
    }
    static void TearDownTestSuite()
    {
        // The server goes first, so that it is no longer running when its root folder is removed.
        delete s_ftp;
        delete s_dir;
    }
    void SetUp() override
    {
        DbTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use s_ftp
        // without checking it. The conditional avoids reading the log of a null pointer.
        ASSERT_TRUE(s_ftp && s_ftp->started()) << (s_ftp ? s_ftp->log().toStdString() : "");
    }
    QString arquivo(const QString &nome, const QByteArray &bytes)
    {
        const QString c = tmp.filePath(nome);
        QFile f(c);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return c;
    }
    void prepara(TfrmAnexarArquivosViaFTP &f, quint16 porta)
    {
        f.FTPHost = QStringLiteral("127.0.0.1:%1").arg(porta);
        f.FTPUserName = QStringLiteral("envio");
        f.FTPPassword = QStringLiteral("s3nha");
        f.FTPPasta = QStringLiteral("anexos");
    }
    static inline QTemporaryDir *s_dir = nullptr;
    static inline testsupport::PeerProcess *s_ftp = nullptr;
    QTemporaryDir tmp;
    MessageRecorder msgs;
};

TEST_F(AnexarFTP, TresArquivosUmRecusado)
{
    // Declared before the window, which keeps a pointer to it, so the list outlives the window.
    QStringList destino;
    TfrmAnexarArquivosViaFTP f;
    prepara(f, s_ftp->port());
    f.ArquivosDestino = &destino;
    // This path is never created. It sits between two good files to show that a failure does not
    // stop the ones after it.
    const QString sumido = tmp.filePath(QStringLiteral("sumido.pdf"));
    f.EscolheArquivos = [&] {
        return QStringList{arquivo(QStringLiteral("a.pdf"), "aaa"), sumido, arquivo(QStringLiteral("b c.pdf"), QByteArray(4000, 'b'))};
    };
    f.show();
    // The list is still empty, so both this click and the removal must end in a message, before
    // any upload.
    f.btnAnexar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Adicione arquivos à lista e depois clique no botão 'Anexar'."));
    f.btnRemover->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Selecione um ou mais arquivos para remover."));
    f.btnAdicionar->click();
    ASSERT_EQ(f.lsvArquivos->topLevelItemCount(), 3);
    f.btnAnexar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Operação Concluída!\r\n\r\nAlguns arquivos não foram enviados."));
    // 1 is the accepted result of a dialog: a partial upload still closes the window as OK.
    EXPECT_EQ(f.result(), 1);
    ASSERT_EQ(destino.size(), 2) << "only the files sent";
    // The stored name starts with 15 digits and a hyphen, one digit more than the picture names in
    // the collections.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{15}-a\\.pdf$")).match(destino[0]).hasMatch()) << destino[0].toStdString();
    // destino skips the failed file, so its index 1 is the list's third row, "b c.pdf". The space
    // in the name is kept.
    EXPECT_TRUE(destino[1].endsWith(QStringLiteral("-b c.pdf")));
    EXPECT_TRUE(f.lsvArquivos->topLevelItem(1)->text(1).startsWith(QStringLiteral("ERRO: ")));
    EXPECT_EQ(f.lsvArquivos->topLevelItem(0)->text(1), QStringLiteral("Concluído."));
    QFile enviado(s_dir->path() + QStringLiteral("/ftp/anexos/") + destino[1]);
    ASSERT_TRUE(enviado.open(QIODevice::ReadOnly));
    // Comparing all 4000 bytes on the server's disk catches a truncated upload that a check of the
    // name would miss.
    EXPECT_EQ(enviado.readAll(), QByteArray(4000, 'b'));
    EXPECT_FALSE(f.btnAdicionar->isEnabled());
}

// The window must remain usable after the failure: still open, not marked as busy, with the status
// line cleared and no names handed back.
TEST_F(AnexarFTP, ServidorForaDoArNaoEnviaNada)
{
    QStringList destino;
    TfrmAnexarArquivosViaFTP f;
    // Uses a port from freePort() instead of the running server's, so the connection itself fails.
    prepara(f, testsupport::freePort());
    f.ArquivosDestino = &destino;
    f.EscolheArquivos = [&] { return QStringList{arquivo(QStringLiteral("a.pdf"), "aaa")}; };
    f.show();
    f.btnAdicionar->click();
    f.btnAnexar->click();
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("ERRO: "))) << msgs.last().toStdString();
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.FTPEmProcesso);
    EXPECT_TRUE(f.lblStatus->text().isEmpty());
    EXPECT_TRUE(destino.isEmpty());
}

TEST_F(AnexarFTP, ServicoDoNucleoAbreAJanela)
{
    const QString a = arquivo(QStringLiteral("nucleo.txt"), "x");
    // Registered before the service call because the window is opened inside that call; the lambda
    // then acts as the user.
    testsupport::NoSeletor<TfrmAnexarArquivosViaFTP>([&](TfrmAnexarArquivosViaFTP *f) {
        // Shows that the folder given to the service reaches the window.
        EXPECT_EQ(f->FTPPasta, QStringLiteral("anexos"));
        f->EscolheArquivos = [&] { return QStringList{a}; };
        f->btnAdicionar->click();
        f->btnAnexar->click();
    });
    QStringList destino;
    EXPECT_TRUE(Local->AnexarArquivosViaFTP(QStringLiteral("127.0.0.1:%1").arg(s_ftp->port()), QStringLiteral("envio"),
                                            QStringLiteral("s3nha"), QStringLiteral("anexos"), destino));
    ASSERT_EQ(destino.size(), 1);
    // With every file sent, the message ends here, without the second paragraph of the partial
    // case.
    EXPECT_EQ(msgs.last(), QStringLiteral("Operação Concluída!"));
}
