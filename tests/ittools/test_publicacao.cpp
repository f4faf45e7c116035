#include "tests/support/PgFixture.h"
#include "tests/support/MessageRecorder.h"
#include "admin/EnvioFtp.h"
#include "admin/PublicacaoDeVersao.h"
#include "admin/VersaoSistema.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

using testsupport::DbTest;

namespace {

QString git(const QString &pasta, const QStringList &args)
{
    const TSaidaProcesso r = TPublicacaoDeVersao::Executa("git", QStringList{"-C", pasta} + args, {});
    EXPECT_TRUE(r.sucesso()) << args.join(' ').toStdString() << ": " << r.saida.toStdString();
    return r.saida.trimmed();
}

void escreve(const QString &arquivo, const QByteArray &conteudo)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

// A local FTP server (pyftpdlib) on 127.0.0.1 serving a temporary folder.
class FtpLocal {
public:
    FtpLocal()
    {
        QTcpServer s;
        s.listen(QHostAddress::LocalHost, 0);
        porta = s.serverPort();
        s.close();
        const QString py = QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
        proc.start(py, {"-m", "pyftpdlib", "-i", "127.0.0.1", "-p", QString::number(porta), "-w", "-d", pasta.path(),
                        "-u", "ftp_qor", "-P", "segredo-de-teste"});
        for (int i = 0; i < 100 && !pronto; ++i) {
            QTcpSocket c;
            c.connectToHost(QHostAddress::LocalHost, porta);
            pronto = c.waitForConnected(100);
            if (!pronto)
                QThread::msleep(50);
        }
    }
    ~FtpLocal()
    {
        proc.terminate();
        if (!proc.waitForFinished(3000))
            proc.kill();
        proc.waitForFinished(1000);
    }
    QString endereco() const { return QString("ftp://127.0.0.1:%1").arg(porta); }
    QTemporaryDir pasta;
    QProcess proc;
    quint16 porta = 0;
    bool pronto = false;
};

// Records uploads without a server.
class EnvioFalso : public TEnvioArquivo {
public:
    void Envia(const QString &local, const QString &remoto) override
    {
        if (!erro.isEmpty())
            throw std::runtime_error(erro.toStdString());
        enviados << qMakePair(local, remoto);
    }
    QString erro;
    QList<QPair<QString, QString>> enviados;
};

} // namespace

class Publicacao : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        ASSERT_TRUE(raiz.isValid());
        sistema = raiz.path() + "/Quorvane";
        QDir().mkpath(sistema + "/Instalador");
        git(raiz.path(), {"init", "-q", "Quorvane"});
        git(sistema, {"config", "user.email", "ti@example.com"});
        git(sistema, {"config", "user.name", "TI"});
        escreve(sistema + "/leiame.txt", "v1\n");
        escreve(sistema + "/Instalador/CPackConfig.cmake",
                QString("set(CPACK_GENERATOR \"TGZ\")\nset(CPACK_PACKAGE_NAME \"Quorvane\")\n"
                        "set(CPACK_PACKAGE_VERSION \"1.0.0\")\nset(CPACK_PACKAGE_DESCRIPTION \"Quorvane\")\n"
                        "set(CPACK_INSTALLED_DIRECTORIES \"%1/pacote;.\")\n").arg(sistema).toUtf8());
        QDir().mkpath(sistema + "/pacote");
        escreve(sistema + "/pacote/programa.bin", "binario");

        pub.Config.PastaRaizSVN = raiz.path() + "/";
        pub.Config.nmPastaSistema = "Quorvane";
        pub.Config.ArquivoDeProjetoInnoSetup = sistema + "/Instalador/CPackConfig.cmake";
        pub.Config.nmArquivoInstalador = "Quorvane";
        pub.Numero = {1, 2, 13, 4};
        pub.Log = [this](const QString &t) { log << t; };
        sql("insert into segSistema (idSistema, nmSistema) overriding system value values (7, 'Quorvane')");
        entraComo(990, QStringLiteral("TI"), {105011000});
    }
    QTemporaryDir raiz;
    QString sistema;
    TPublicacaoDeVersao pub;
    QStringList log;
    testsupport::MessageRecorder msgs;
};

TEST_F(Publicacao, CommitTagsTheVersionWithNotesPassedVerbatim)
{
    pub.Notas = "- Corrige \"aspas\" e $(rm -rf /) `x`\r\n- Segunda linha; echo oi";
    ASSERT_TRUE(pub.ComitaSVN());
    const QString msg = git(sistema, {"log", "-1", "--pretty=%B"});
    EXPECT_EQ(msg, "- Corrige \"aspas\" e $(rm -rf /) `x` | - Segunda linha; echo oi");
    EXPECT_EQ(git(sistema, {"tag", "--list"}), "v1.2.13.4");
    EXPECT_EQ(git(sistema, {"status", "--porcelain"}), "") << "all changes committed";
    EXPECT_TRUE(log.contains("--- Commit Finalizado!"));
    // The same version cannot be tagged twice.
    EXPECT_FALSE(pub.ComitaSVN());
}

TEST_F(Publicacao, UpdateWithAndWithoutRemote)
{
    EXPECT_TRUE(pub.AtualizaSVN()) << log.join('\n').toStdString();
    EXPECT_TRUE(log.contains("(repositório sem servidor remoto)"));

    // A clone of the system pulls the new commit of its origin.
    git(sistema, {"add", "-A"});
    git(sistema, {"commit", "-qm", "inicial"});
    git(raiz.path(), {"clone", "-q", "Quorvane", "Clone"});
    escreve(sistema + "/novo.txt", "x");
    git(sistema, {"add", "-A"});
    git(sistema, {"commit", "-qm", "segundo"});
    pub.Config.nmPastaSistema = "Clone";
    log.clear();
    EXPECT_TRUE(pub.AtualizaSVN()) << log.join('\n').toStdString();
    EXPECT_TRUE(QFile::exists(raiz.path() + "/Clone/novo.txt"));
    EXPECT_EQ(log.last().trimmed(), "");
    EXPECT_TRUE(log.contains("--- Atualização Finalizada!"));
}

TEST_F(Publicacao, MissingSettingsOnlyShowTheirMessages)
{
    TPublicacaoDeVersao vazio;
    EnvioFalso envio;
    EXPECT_FALSE(vazio.AtualizaSVN());
    EXPECT_FALSE(vazio.ComitaSVN());
    EXPECT_FALSE(vazio.GeraInstalador());
    EXPECT_FALSE(vazio.EnviaParaFTP(envio, 0));
    EXPECT_EQ(msgs.texts(), (QStringList{
        "É necessário configurar o caminho da pasta raiz do SVN do seu computador.",
        "É necessário configurar o caminho da pasta raiz do SVN do seu computador.",
        "É necessário configurar o caminho do arquivo de projeto (*.iss) do Inno Setup deste sistema.",
        "É necessário configurar o arquivo de projeto do Inno Setup (*.iss) desde sistema."}));
    vazio.Config.PastaRaizSVN = "/tmp/";
    EXPECT_FALSE(vazio.ComitaSVN());
    EXPECT_EQ(msgs.last(), "É necessário configurar o nome da pasta do Sistema no SVN.");
    EXPECT_TRUE(envio.enviados.isEmpty());
}

TEST_F(Publicacao, BuildNamesThePackageAfterTheTypedNumberAndUploadRecordsSha)
{
    if (QStandardPaths::findExecutable("cpack").isEmpty())
        GTEST_SKIP() << "cpack not installed";
    ASSERT_TRUE(pub.GeraInstalador()) << log.join('\n').toStdString();
    EXPECT_TRUE(log.contains("--- Instalador gerado!"));
    const QString pacote = pub.ArquivoDoInstalador();
    EXPECT_TRUE(pacote.endsWith("/Instalador/Output/Quorvane_1_2_13_4.tar.gz")) << pacote.toStdString();

    TDadosVersao v = TVersaoSistema::NovaVersao(7, {}, pub.Numero, QDate(2026, 12, 1));
    TVersaoSistema::Inclui(v);
    EnvioFalso envio;
    ASSERT_TRUE(pub.EnviaParaFTP(envio, v.idVersaoSistema));
    ASSERT_EQ(envio.enviados.size(), 1);
    EXPECT_EQ(envio.enviados[0].second, "qor/downloads/Quorvane_1_2_13_4.tar.gz");
    const QString sha = TPublicacaoDeVersao::Sha256DoArquivo(pacote);
    EXPECT_EQ(sha.size(), 64);
    EXPECT_EQ(pub.Sha256, sha);
    EXPECT_EQ(TVersaoSistema::Le(v.idVersaoSistema)->dsSha256Instalador, sha);

    // Numbers that differ from the built package find no file: the failure is logged and shown, nothing recorded.
    pub.Numero = {1, 2, 13, 5};
    msgs.clear();
    EXPECT_FALSE(pub.EnviaParaFTP(envio, v.idVersaoSistema));
    EXPECT_EQ(msgs.last(), "Falha ao enviar, provavelmente o arquivo já existe no servidor!");
    EXPECT_TRUE(log.filter("Falha ao enviar, provavelmente o arquivo já existe no servidor!\rArquivo não encontrado").size() == 1);
    EXPECT_EQ(envio.enviados.size(), 1);
}

TEST_F(Publicacao, BuildFailureIsLogged)
{
    escreve(pub.Config.ArquivoDeProjetoInnoSetup, "set(CPACK_GENERATOR \"NAO_EXISTE\")\n");
    EXPECT_FALSE(pub.GeraInstalador());
    EXPECT_TRUE(log.contains("--- Erro na criação do instalador!"));
}

TEST_F(Publicacao, UploadToLocalFtpServer)
{
    FtpLocal ftp;
    if (!ftp.pronto)
        GTEST_SKIP() << "pyftpdlib not available";
    QDir().mkpath(sistema + "/Instalador/Output");
    escreve(sistema + "/Instalador/Output/Quorvane_1_2_13_4.exe", QByteArray(100000, 'Q'));

    TEnvioFtp certo(ftp.endereco(), "ftp_qor", "segredo-de-teste");
    ASSERT_TRUE(pub.EnviaParaFTP(certo, 0)) << log.join('\n').toStdString();
    QFile enviado(ftp.pasta.path() + "/qor/downloads/Quorvane_1_2_13_4.exe");
    ASSERT_TRUE(enviado.open(QIODevice::ReadOnly));
    EXPECT_EQ(enviado.readAll(), QByteArray(100000, 'Q'));
    EXPECT_EQ(pub.Sha256, TPublicacaoDeVersao::Sha256DoArquivo(enviado.fileName()));

    TEnvioFtp errado(ftp.endereco(), "ftp_qor", "outra");
    msgs.clear();
    EXPECT_FALSE(pub.EnviaParaFTP(errado, 0));
    EXPECT_EQ(msgs.last(), "Falha ao enviar, provavelmente o arquivo já existe no servidor!");
}
