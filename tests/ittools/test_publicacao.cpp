#include "tests/support/PgFixture.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/Peers.h"
#include "admin/EnvioFtp.h"
#include "admin/PublicacaoDeVersao.h"
#include "admin/VersaoSistema.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

using testsupport::DbTest;

namespace {

// Goes through the publisher's own process runner, so these calls exercise it too. A failing
// command is only an EXPECT: the test carries on with whatever was printed. Trimming lets callers
// compare single-line output directly.
QString git(const QString &pasta, const QStringList &args)
{
    const TSaidaProcesso r = TPublicacaoDeVersao::Executa("git", QStringList{"-C", pasta} + args, {});
    EXPECT_TRUE(r.sucesso()) << args.join(' ').toStdString() << ": " << r.saida.toStdString();
    return r.saida.trimmed();
}

// A failed open returns from this helper only, not from the calling test. WriteOnly truncates, so
// writing to an existing path replaces its content, and the QFile destructor closes the file
// before the caller goes on.
void escreve(const QString &arquivo, const QByteArray &conteudo)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

// Records uploads without a server.
class EnvioFalso : public TEnvioArquivo {
public:
    void Envia(const QString &local, const QString &remoto) override
    {
        if (!erro.isEmpty())
            throw std::runtime_error(erro.toStdString());
        // The local path is first and the remote path second; the tests read `second` to check the
        // destination.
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
        // Run from the parent, naming the folder that already exists. SetUp never commits, so each
        // test starts with all its files untracked.
        git(raiz.path(), {"init", "-q", "Quorvane"});
        // The identity is set in this repository alone, so commits work on a machine that has no
        // global git identity.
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
        // `overriding system value` lets the insert choose 7 for an identity column; the version
        // created in the build test refers to that key.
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
    // Quotes, `$( )`, backticks and the semicolon would be changed or run if the notes went
    // through a shell. Only the line break is altered: "\r\n" becomes " | ", which leaves a
    // one-line message.
    pub.Notas = "- Corrige \"aspas\" e $(rm -rf /) `x`\r\n- Segunda linha; echo oi";
    ASSERT_TRUE(pub.ComitaSVN());
    const QString msg = git(sistema, {"log", "-1", "--pretty=%B"});
    EXPECT_EQ(msg, "- Corrige \"aspas\" e $(rm -rf /) `x` | - Segunda linha; echo oi");
    EXPECT_EQ(git(sistema, {"tag", "--list"}), "v1.2.13.4");
    // Porcelain status also lists untracked files, so an empty answer means the commit added the
    // new files as well.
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
    // The clone is taken between the two commits, which leaves it exactly one behind: novo.txt can
    // only appear there through the update.
    git(sistema, {"commit", "-qm", "inicial"});
    git(raiz.path(), {"clone", "-q", "Quorvane", "Clone"});
    escreve(sistema + "/novo.txt", "x");
    git(sistema, {"add", "-A"});
    git(sistema, {"commit", "-qm", "segundo"});
    pub.Config.nmPastaSistema = "Clone";
    log.clear();
    EXPECT_TRUE(pub.AtualizaSVN()) << log.join('\n').toStdString();
    EXPECT_TRUE(QFile::exists(raiz.path() + "/Clone/novo.txt"));
    // The last log line is blank, so the closing message is searched for in the whole log.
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
    // One message per call, in call order: each operation stops at its first missing setting.
    // Update and commit check the same one first, hence the repeated text.
    EXPECT_EQ(msgs.texts(), (QStringList{
        "É necessário configurar o caminho da pasta raiz do SVN do seu computador.",
        "É necessário configurar o caminho da pasta raiz do SVN do seu computador.",
        "É necessário configurar o caminho do arquivo de projeto (*.iss) do Inno Setup deste sistema.",
        "É necessário configurar o arquivo de projeto do Inno Setup (*.iss) desde sistema."}));
    // With the root filled in, the commit gets past the first check and stops at the folder name.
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
    // A SHA-256 digest is 32 bytes, written as 64 hexadecimal digits.
    EXPECT_EQ(sha.size(), 64);
    EXPECT_EQ(pub.Sha256, sha);
    EXPECT_EQ(TVersaoSistema::Le(v.idVersaoSistema)->dsSha256Instalador, sha);

    // Numbers that differ from the built package find no file: the failure is logged and shown, nothing recorded.
    pub.Numero = {1, 2, 13, 5};
    msgs.clear();
    EXPECT_FALSE(pub.EnviaParaFTP(envio, v.idVersaoSistema));
    EXPECT_EQ(msgs.last(), "Falha ao enviar, provavelmente o arquivo já existe no servidor!");
    // The general message and its cause share one log entry, joined by "\r".
    EXPECT_TRUE(log.filter("Falha ao enviar, provavelmente o arquivo já existe no servidor!\rArquivo não encontrado").size() == 1);
    EXPECT_EQ(envio.enviados.size(), 1);
}

TEST_F(Publicacao, BuildFailureIsLogged)
{
    // Replaces the fixture's configuration with one naming a generator CPack does not have.
    escreve(pub.Config.ArquivoDeProjetoInnoSetup, "set(CPACK_GENERATOR \"NAO_EXISTE\")\n");
    EXPECT_FALSE(pub.GeraInstalador());
    EXPECT_TRUE(log.contains("--- Erro na criação do instalador!"));
}

// The release upload speaks explicit TLS only and checks the server's certificate: against the configured
// authority it goes through; a server without TLS, another authority or the system's store are refused, and
// the log says why.
TEST_F(Publicacao, UploadRequiresTlsWithAVerifiedServer)
{
    QTemporaryDir dir;
    testsupport::TestCertificates certos, outros;
    QString erro;
    ASSERT_TRUE(testsupport::makeTestCertificates(dir.path() + "/ca", certos, &erro)) << erro.toStdString();
    ASSERT_TRUE(testsupport::makeTestCertificates(dir.path() + "/outra", outros, &erro)) << erro.toStdString();
    const QString pastaTls = dir.path() + "/tls", pastaSimples = dir.path() + "/simples";
    // Both servers are declared after `dir`, so they are destroyed before the folder they serve
    // from is removed.
    auto tls = testsupport::startFtp(pastaTls, "ftp_qor", "segredo-de-teste", certos.serverCert, certos.serverKey);
    auto simples = testsupport::startFtp(pastaSimples, "ftp_qor", "segredo-de-teste");
    ASSERT_TRUE(tls->started()) << tls->log().toStdString();
    ASSERT_TRUE(simples->started()) << simples->log().toStdString();
    QDir().mkpath(sistema + "/Instalador/Output");
    // The package is planted instead of built, so this test does not need cpack. Its name has to
    // match the fixture's 1.2.13.4.
    escreve(sistema + "/Instalador/Output/Quorvane_1_2_13_4.exe", QByteArray(100000, 'Q'));
    const QString remoto = "/qor/downloads/Quorvane_1_2_13_4.exe";

    const struct {
        const char *caso;
        testsupport::PeerProcess *servidor;
        QString ca;
        const char *senha;
        const char *motivo;   // nullptr: the upload goes through
    } casos[] = {
        {"TLS, its authority", tls.get(), certos.caCert, "segredo-de-teste", nullptr},
        {"no TLS", simples.get(), certos.caCert, "segredo-de-teste",
         "O servidor FTP não aceita conexão segura (TLS); a conexão foi recusada."},
        {"another authority", tls.get(), outros.caCert, "segredo-de-teste",
         "O certificado do servidor FTP não foi reconhecido"},
        {"system authorities", tls.get(), QString(), "segredo-de-teste",
         "O certificado do servidor FTP não foi reconhecido"},
        {"wrong password", tls.get(), certos.caCert, "outra", "530"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // The first case leaves its file on the server; without this removal the later checks that
        // nothing arrived would find it.
        QFile::remove(pastaTls + remoto);
        log.clear();
        msgs.clear();
        TEnvioFtp envio(QString("ftp://127.0.0.1:%1").arg(c.servidor->port()), "ftp_qor", c.senha, c.ca);
        const bool ok = pub.EnviaParaFTP(envio, 0);
        if (!c.motivo) {
            ASSERT_TRUE(ok) << log.join('\n').toStdString();
            QFile enviado(pastaTls + remoto);
            ASSERT_TRUE(enviado.open(QIODevice::ReadOnly));
            EXPECT_EQ(enviado.readAll(), QByteArray(100000, 'Q'));
            EXPECT_EQ(pub.Sha256, TPublicacaoDeVersao::Sha256DoArquivo(enviado.fileName()));
            continue;
        }
        EXPECT_FALSE(ok);
        // The user sees the same text for every refusal; only the log tells the causes apart.
        EXPECT_EQ(msgs.last(), "Falha ao enviar, provavelmente o arquivo já existe no servidor!");
        EXPECT_TRUE(log.join('\n').contains(QString::fromUtf8(c.motivo))) << log.join('\n').toStdString();
        EXPECT_FALSE(QFile::exists(pastaTls + remoto));
        EXPECT_FALSE(QFile::exists(pastaSimples + remoto));
    }
}
