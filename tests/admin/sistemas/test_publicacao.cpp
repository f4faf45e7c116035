/*
 * Covers the way of a release: commit and tag in git, build the installer with cpack, sign it,
 * upload it by FTP and record digest and signature with the version. The fixture builds a small
 * repository, a project file and a key pair in temporary folders, and each test drives
 * TPublicacaoDeVersao from there. Some uploads go to a recorder in memory, others to a local FTP
 * server with or without TLS. The last test walks the whole path from the version screen to the
 * updater that accepts or refuses the result.
 */
#include "tests/support/PgFixture.h"
#include "tests/support/ChavesAssinatura.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/Peers.h"
#include "admin/sistemas/EnvioFtp.h"
#include "admin/sistemas/PublicacaoDeVersao.h"
#include "admin/sistemas/VersaoSistema.h"
#include "admin/sistemas/frmEditaVersaoSistema.h"
#include "core/AssinaturaEd25519.h"
#include "core/Atualizacao.h"
#include "core/Local.h"

#include <QCryptographicHash>
#include <QPlainTextEdit>
#include <QPushButton>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

using testsupport::DbTest;

namespace {

// Runs git inside the folder with -C, whatever the current directory is. Failure marks the test as
// failed but the output is still returned, trimmed so it can be compared directly.
QString git(const QString &pasta, const QStringList &args)
{
    const TSaidaProcesso r = TPublicacaoDeVersao::Executa("git", QStringList{"-C", pasta} + args, {});
    EXPECT_TRUE(r.sucesso()) << args.join(' ').toStdString() << ": " << r.saida.toStdString();
    return r.saida.trimmed();
}

// Replaces the file's content. A failed ASSERT leaves only this helper, not the calling test.
void escreve(const QString &arquivo, const QByteArray &conteudo)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

// Records uploads without a server.
class EnvioFalso : public TEnvioArquivo {
public:
    // Throws when erro is set, because failure of an upload is reported by exception; otherwise
    // the pair is kept in order, local path first.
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
        // The name and address are set in this repository only, so commits work on a machine with
        // no git identity of its own.
        git(sistema, {"config", "user.email", "ti@example.com"});
        git(sistema, {"config", "user.name", "TI"});
        escreve(sistema + "/leiame.txt", "v1\n");
        escreve(sistema + "/Instalador/CPackConfig.cmake",
                QString("set(CPACK_GENERATOR \"TGZ\")\nset(CPACK_PACKAGE_NAME \"Quorvane\")\n"
                        "set(CPACK_PACKAGE_VERSION \"1.0.0\")\nset(CPACK_PACKAGE_DESCRIPTION \"Quorvane\")\n"
                        "set(CPACK_INSTALLED_DIRECTORIES \"%1/pacote;.\")\n").arg(sistema).toUtf8());
        QDir().mkpath(sistema + "/pacote");
        escreve(sistema + "/pacote/programa.bin", "binario");

        // Ends in a slash because the name of the system's folder is joined to it.
        pub.Config.PastaRaizSVN = raiz.path() + "/";
        pub.Config.nmPastaSistema = "Quorvane";
        pub.Config.ArquivoDeProjetoInnoSetup = sistema + "/Instalador/CPackConfig.cmake";
        const QString cpack = QStandardPaths::findExecutable("cpack");
        // Without cpack some existing folder is still given, so the setting counts as filled and
        // tests that need no build can run.
        pub.Config.PastaDoProgramaInnoSetup = cpack.isEmpty() ? raiz.path() + "/" : QFileInfo(cpack).path() + "/";
        pub.Config.nmArquivoInstalador = "Quorvane";
        pub.Numero = {1, 2, 13, 4};
        pub.Log = [this](const QString &t) { log << t; };
        // The keys live in a folder of their own outside the repository, so "commit everything"
        // cannot take the private key along.
        chaves = testsupport::geraChavesEd25519(pastaChaves.path(), "versoes");
        ASSERT_FALSE(chaves.privada.isEmpty());
        pub.ArquivoChavePrivada = chaves.privada;
        sql("insert into segSistema (idSistema, nmSistema) overriding system value values (7, 'Quorvane')");
        entraComo(990, QStringLiteral("TI"), {105011000});
    }
    QTemporaryDir raiz, pastaChaves;
    testsupport::ChavesAssinatura chaves;
    QString sistema;
    TPublicacaoDeVersao pub;
    QStringList log;
    testsupport::MessageRecorder msgs;
};

TEST_F(Publicacao, CommitTagsTheVersionWithNotesPassedVerbatim)
{
    // Full of characters a shell would act on. They must reach git as one plain argument; only the
    // line break changes, into " | ", as the notes go into a one-line message.
    pub.Notas = "- Corrige \"aspas\" e $(rm -rf /) `x`\r\n- Segunda linha; echo oi";
    ASSERT_TRUE(pub.ComitaSVN());
    const QString msg = git(sistema, {"log", "-1", "--pretty=%B"});
    EXPECT_EQ(msg, "- Corrige \"aspas\" e $(rm -rf /) `x` | - Segunda linha; echo oi");
    EXPECT_EQ(git(sistema, {"tag", "--list"}), "v1.2.13.4");
    // Empty porcelain output means that files git did not know before were added too, not just
    // changes to known ones.
    EXPECT_EQ(git(sistema, {"status", "--porcelain"}), "") << "all changes committed";
    EXPECT_TRUE(log.contains("--- Commit Finalizado!"));
    // The same version cannot be tagged twice.
    EXPECT_FALSE(pub.ComitaSVN());
}

TEST_F(Publicacao, UpdateWithAndWithoutRemote)
{
    // A repository with no remote is no error: there is nothing to pull, which is logged, and the
    // step counts as done.
    EXPECT_TRUE(pub.AtualizaSVN()) << log.join('\n').toStdString();
    EXPECT_TRUE(log.contains("(repositório sem servidor remoto)"));

    // A clone of the system pulls the new commit of its origin.
    git(sistema, {"add", "-A"});
    git(sistema, {"commit", "-qm", "inicial"});
    // The clone gets the first repository as its origin, which gives a real remote without a
    // network. The commit made after it is what the update has to bring over.
    git(raiz.path(), {"clone", "-q", "Quorvane", "Clone"});
    escreve(sistema + "/novo.txt", "x");
    git(sistema, {"add", "-A"});
    git(sistema, {"commit", "-qm", "segundo"});
    pub.Config.nmPastaSistema = "Clone";
    // Cleared so that the closing line found below belongs to this update and not to the first
    // one.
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
    // One message for each of the four calls, in order: each step stops at its first missing
    // setting instead of listing what else is lacking.
    EXPECT_EQ(msgs.texts(), (QStringList{
        "É necessário configurar o caminho da pasta raiz do SVN do seu computador.",
        "É necessário configurar o caminho da pasta raiz do SVN do seu computador.",
        "É necessário configurar a pasta do programa Inno Setup do seu computador.",
        "É necessário configurar o arquivo de projeto do Inno Setup (*.iss) desde sistema."}));
    vazio.Config.PastaRaizSVN = "/tmp/";
    EXPECT_FALSE(vazio.ComitaSVN());
    EXPECT_EQ(msgs.last(), "É necessário configurar o nome da pasta do Sistema no SVN.");
    // The tool's folder is required even when the tool is on the PATH; then the project file.
    vazio.Config.ArquivoDeProjetoInnoSetup = pub.Config.ArquivoDeProjetoInnoSetup;
    // Now the project file is set and the folder is not; below it is the other way round, so each
    // check is seen alone.
    EXPECT_FALSE(vazio.GeraInstalador());
    EXPECT_EQ(msgs.last(), "É necessário configurar a pasta do programa Inno Setup do seu computador.");
    vazio.Config.ArquivoDeProjetoInnoSetup.clear();
    vazio.Config.PastaDoProgramaInnoSetup = pub.Config.PastaDoProgramaInnoSetup;
    EXPECT_FALSE(vazio.GeraInstalador());
    EXPECT_EQ(msgs.last(), "É necessário configurar o caminho do arquivo de projeto (*.iss) do Inno Setup deste sistema.");
    EXPECT_TRUE(envio.enviados.isEmpty());
}

TEST_F(Publicacao, BuildNamesThePackageAfterTheTypedNumberAndUploadRecordsSha)
{
    if (QStandardPaths::findExecutable("cpack").isEmpty())
        GTEST_SKIP() << "cpack not installed";
    ASSERT_TRUE(pub.GeraInstalador()) << log.join('\n').toStdString();
    EXPECT_TRUE(log.contains("--- Instalador gerado!"));
    const QString pacote = pub.ArquivoDoInstalador();
    // The dots of the number become underscores, and the ending .tar.gz comes from the TGZ
    // generator in the project file.
    EXPECT_TRUE(pacote.endsWith("/Instalador/Output/Quorvane_1_2_13_4.tar.gz")) << pacote.toStdString();

    TDadosVersao v = TVersaoSistema::NovaVersao(7, {}, pub.Numero, QDate(2026, 12, 1));
    TVersaoSistema::Inclui(v);
    EnvioFalso envio;
    // The id tells which version record gets the digest and the signature; the record must have
    // been inserted before.
    ASSERT_TRUE(pub.EnviaParaFTP(envio, v.idVersaoSistema));
    ASSERT_EQ(envio.enviados.size(), 1);
    EXPECT_EQ(envio.enviados[0].second, "qor/downloads/Quorvane_1_2_13_4.tar.gz");
    const QString sha = TPublicacaoDeVersao::Sha256DoArquivo(pacote);
    EXPECT_EQ(sha.size(), 64);
    EXPECT_EQ(pub.Sha256, sha);
    EXPECT_EQ(TVersaoSistema::Le(v.idVersaoSistema)->dsSha256Instalador, sha);
    // The package is signed with the releaser's key and the signature recorded with the digest.
    QFile f(pacote);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString assinatura = TVersaoSistema::Le(v.idVersaoSistema)->dsAssinaturaInstalador;
    EXPECT_EQ(assinatura, pub.Assinatura);
    // What is signed is a message made of number, digest and installer arguments. This version has
    // no arguments, hence the empty last part; the signature still covers the file through its
    // digest.
    EXPECT_TRUE(ConfereAssinaturaEd25519(MensagemDaVersao("1.2.13.4", sha, QString()), assinatura, chaves.publica));
    EXPECT_FALSE(ConfereAssinaturaEd25519(f.readAll(), assinatura, chaves.publica)) << "the installer alone is not what is signed";

    // Numbers that differ from the built package find no file: the failure is logged and shown, nothing recorded.
    pub.Numero = {1, 2, 13, 5};
    msgs.clear();
    EXPECT_FALSE(pub.EnviaParaFTP(envio, v.idVersaoSistema));
    EXPECT_EQ(msgs.last(), "Falha ao enviar, provavelmente o arquivo já existe no servidor!");
    // Message and cause share one log entry, split by \r, so the user sees the general message and
    // the log also keeps the reason.
    EXPECT_TRUE(log.filter("Falha ao enviar, provavelmente o arquivo já existe no servidor!\rArquivo não encontrado").size() == 1);
    EXPECT_EQ(envio.enviados.size(), 1);
}

TEST_F(Publicacao, BuildFailureIsLogged)
{
    // Overwrites the project file with a generator cpack does not know, so the build fails at the
    // tool and not at a missing setting.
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
    // Two sets from separate authorities: the server uses the first, and the second serves to show
    // that a certificate is refused when its issuer is not the configured one.
    testsupport::TestCertificates certos, outros;
    QString erro;
    ASSERT_TRUE(testsupport::makeTestCertificates(dir.path() + "/ca", certos, &erro)) << erro.toStdString();
    ASSERT_TRUE(testsupport::makeTestCertificates(dir.path() + "/outra", outros, &erro)) << erro.toStdString();
    const QString pastaTls = dir.path() + "/tls", pastaSimples = dir.path() + "/simples";
    // Given a certificate and key the server offers TLS; the second one, started without them,
    // speaks plain FTP.
    auto tls = testsupport::startFtp(pastaTls, "ftp_qor", "segredo-de-teste", certos.serverCert, certos.serverKey);
    auto simples = testsupport::startFtp(pastaSimples, "ftp_qor", "segredo-de-teste");
    ASSERT_TRUE(tls->started()) << tls->log().toStdString();
    ASSERT_TRUE(simples->started()) << simples->log().toStdString();
    QDir().mkpath(sistema + "/Instalador/Output");
    // Written straight into the output folder, so this test needs no build and runs without cpack.
    escreve(sistema + "/Instalador/Output/Quorvane_1_2_13_4.exe", QByteArray(100000, 'Q'));
    const QString remoto = "/qor/downloads/Quorvane_1_2_13_4.exe";

    const struct {
        const char *caso;
        testsupport::PeerProcess *servidor;
        // An empty text means that the system's own authorities are used, which do not know the
        // test's certificate.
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
        // Takes away the file of an earlier successful case; without this the check that a refused
        // upload left nothing behind would fail wrongly.
        QFile::remove(pastaTls + remoto);
        log.clear();
        msgs.clear();
        TEnvioFtp envio(QString("ftp://127.0.0.1:%1").arg(c.servidor->port()), "ftp_qor", c.senha, c.ca);
        // Version id 0 means no record is tied to this upload, so only the transfer and pub.Sha256
        // are checked.
        const bool ok = pub.EnviaParaFTP(envio, 0);
        if (!c.motivo) {
            ASSERT_TRUE(ok) << log.join('\n').toStdString();
            QFile enviado(pastaTls + remoto);
            ASSERT_TRUE(enviado.open(QIODevice::ReadOnly));
            // Compares the content as well, since a transfer cut short would also leave a file.
            EXPECT_EQ(enviado.readAll(), QByteArray(100000, 'Q'));
            EXPECT_EQ(pub.Sha256, TPublicacaoDeVersao::Sha256DoArquivo(enviado.fileName()));
            continue;
        }
        EXPECT_FALSE(ok);
        // The user sees the same general message whatever went wrong; the cause has to be looked
        // for in the log, as the next check does. For the wrong password that is 530, the FTP
        // reply for a refused login.
        EXPECT_EQ(msgs.last(), "Falha ao enviar, provavelmente o arquivo já existe no servidor!");
        EXPECT_TRUE(log.join('\n').contains(QString::fromUtf8(c.motivo))) << log.join('\n').toStdString();
        EXPECT_FALSE(QFile::exists(pastaTls + remoto));
        // The plain server must be empty too: falling back to an unencrypted transfer would leave
        // the file there.
        EXPECT_FALSE(QFile::exists(pastaSimples + remoto));
    }
}

// Nothing is uploaded or recorded without a signature by a usable Ed25519 private key, and libcrypto
// never stops to ask for a passphrase.
TEST_F(Publicacao, UnsignedReleaseIsNeverUploaded)
{
    QDir().mkpath(sistema + "/Instalador/Output");
    escreve(sistema + "/Instalador/Output/Quorvane_1_2_13_4.exe", QByteArray(1000, 'Q'));
    const QString pasta = pastaChaves.path();
    // Runs openssl with the key folder as working directory, which is why the commands below can
    // name their output files without a path.
    auto openssl = [&](const QStringList &args) {
        const TSaidaProcesso r = TPublicacaoDeVersao::Executa("openssl", args, pasta);
        EXPECT_TRUE(r.sucesso()) << r.saida.toStdString();
    };
    // A sound private key of another kind. Together with the encrypted one and the public key it
    // covers files that can be read but cannot sign here.
    openssl({"genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256", "-out", "ec.key"});
    openssl({"genpkey", "-algorithm", "ed25519", "-aes-256-cbc", "-pass", "pass:segredo", "-out", "protegida.key"});
    TDadosVersao v = TVersaoSistema::NovaVersao(7, {}, pub.Numero, QDate(2026, 12, 1));
    TVersaoSistema::Inclui(v);

    const QString naoAssinado = "O instalador não foi assinado e não foi enviado.\r";
    const struct {
        const char *caso;
        QString chave;
        QString mensagem;
    } casos[] = {
        {"no key named", "  ", "É necessário informar o arquivo da chave privada que assina as versões."},
        {"missing file", pasta + "/falta.key",
         naoAssinado + "O arquivo da chave privada não foi encontrado ou não pôde ser lido: " + pasta + "/falta.key"},
        {"a folder", pasta, naoAssinado + "O arquivo da chave privada não foi encontrado ou não pôde ser lido: " + pasta},
        {"not Ed25519", pasta + "/ec.key", naoAssinado + "O arquivo " + pasta + "/ec.key não contém uma chave privada Ed25519 (PEM)."},
        {"the public key", chaves.publica,
         naoAssinado + "O arquivo " + chaves.publica + " não contém uma chave privada Ed25519 (PEM)."},
        {"protected by a passphrase", pasta + "/protegida.key",
         naoAssinado + "A chave privada " + pasta + "/protegida.key está protegida por senha; informe uma chave Ed25519 (PEM) "
                       "sem senha, guardada em local protegido."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        pub.ArquivoChavePrivada = c.chave;
        msgs.clear();
        // A new recorder per case, so its empty list speaks for this case alone.
        EnvioFalso envio;
        EXPECT_FALSE(pub.EnviaParaFTP(envio, v.idVersaoSistema));
        EXPECT_EQ(msgs.last(), c.mensagem);
        EXPECT_TRUE(envio.enviados.isEmpty());
        // Read again from the database, because the check is about the stored record and not about
        // the copy in v.
        const TDadosVersao lida = *TVersaoSistema::Le(v.idVersaoSistema);
        EXPECT_TRUE(lida.dsSha256Instalador.isEmpty());
        EXPECT_TRUE(lida.dsAssinaturaInstalador.isEmpty());
    }
}

// The version screen's upload signs with the releaser's key (picked with a file dialog when "Config.ini"
// names none, or the file it names), records the signature with the version, and the program's updater
// accepts what was published.
TEST_F(Publicacao, ScreenPublishesASignatureTheUpdaterAccepts)
{
    QTemporaryDir dir;
    testsupport::TestCertificates certos;
    QString erro;
    ASSERT_TRUE(testsupport::makeTestCertificates(dir.path() + "/ca", certos, &erro)) << erro.toStdString();
    const QString pastaFtp = dir.path() + "/ftp";
    auto ftp = testsupport::startFtp(pastaFtp, "ftp_qor", "segredo-de-teste", certos.serverCert, certos.serverKey);
    ASSERT_TRUE(ftp->started()) << ftp->log().toStdString();
    const QString secao = "Publicação de Versão";
    TIniFile &ini = *Local->Ini;
    ini.WriteString(secao, "FTP Remoto", QString("ftp://127.0.0.1:%1").arg(ftp->port()));
    ini.WriteString(secao, "Usuário FTP", "ftp_qor");
    ini.WriteString(secao, "Senha FTP", "segredo-de-teste");
    ini.WriteString(secao, "Certificado CA FTP", certos.caCert);
    // Clears the FTP settings when the test ends, also when an ASSERT leaves it early, so later
    // tests do not find them in the shared ini file.
    struct Limpa {
        TIniFile &ini;
        QString secao;
        ~Limpa() { ini.EraseSection(secao); }
    } limpa{ini, secao};

    const QByteArray bytes = QByteArray("instalador publicado ").repeated(500);
    QDir().mkpath(sistema + "/Instalador/Output");
    escreve(sistema + "/Instalador/Output/Quorvane_1_2_13_4.exe", bytes);
    const QString remoto = pastaFtp + "/qor/downloads/Quorvane_1_2_13_4.exe";
    TDadosVersao v = TVersaoSistema::NovaVersao(7, {}, pub.Numero, QDate(2026, 12, 1));
    // The installer's arguments are part of the signed message, so they are filled in before the
    // record is inserted and signed.
    v.dsParametros = "/SILENT";
    TVersaoSistema::Inclui(v);

    TfrmEditaVersaoSistema d;
    d.Configuracao = pub.Config;
    d.PreencheDe(v);
    // The screen is opened on an existing version, so the upload can record its result under that
    // id.
    d.Incluindo = false;
    int escolhas = 0;
    QString escolhida;   // what the file dialog answers: empty is a cancel
    // Takes the place of the file dialog. It captures escolhida by reference, so changing that
    // variable later changes the answer, and escolhas shows how often the user was asked.
    d.EscolheChavePrivada = [&] {
        ++escolhas;
        return escolhida;
    };
    d.show();

    // Cancelled dialog: nothing uploaded, nothing recorded.
    d.btnFTP->click();
    EXPECT_EQ(escolhas, 1);
    EXPECT_EQ(msgs.last(), "É necessário informar o arquivo da chave privada que assina as versões.");
    EXPECT_FALSE(QFile::exists(remoto));
    EXPECT_TRUE(TVersaoSistema::Le(v.idVersaoSistema)->dsAssinaturaInstalador.isEmpty());

    // The releaser's key: asked once, signed, uploaded and recorded.
    escolhida = chaves.privada;
    msgs.clear();
    d.btnFTP->click();
    EXPECT_EQ(escolhas, 2);
    EXPECT_TRUE(msgs.messages.isEmpty()) << msgs.last().toStdString();
    QFile enviado(remoto);
    ASSERT_TRUE(enviado.open(QIODevice::ReadOnly));
    EXPECT_EQ(enviado.readAll(), bytes);
    const TDadosVersao gravada = *TVersaoSistema::Le(v.idVersaoSistema);
    // The expected digest is worked out here from the original bytes, independently of the
    // program's own function.
    EXPECT_EQ(gravada.dsSha256Instalador, QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
    EXPECT_EQ(gravada.dsAssinaturaInstalador, d.AssinaturaEnviada);
    const QByteArray assinado = MensagemDaVersao(v.numero.texto(), gravada.dsSha256Instalador, "/SILENT");
    EXPECT_TRUE(ConfereAssinaturaEd25519(assinado, gravada.dsAssinaturaInstalador, chaves.publica))
        << "number, digest and the dialog's arguments are signed together";
    // One more argument is enough to make the signature invalid, so the arguments cannot be
    // changed in the record afterwards.
    EXPECT_FALSE(ConfereAssinaturaEd25519(MensagemDaVersao(v.numero.texto(), gravada.dsSha256Instalador, "/SILENT /DIR=x"),
                                          gravada.dsAssinaturaInstalador, chaves.publica));
    EXPECT_TRUE(d.mmoLog->toPlainText().contains("Assinatura: " + gravada.dsAssinaturaInstalador));
    EXPECT_FALSE(ini.ValueExists(secao, "ChavePrivadaAssinatura")) << "the picked file is not written anywhere";

    // The key named in "Config.ini" (relative to its folder) is used without asking; another key's signature
    // replaces the first one.
    const testsupport::ChavesAssinatura outra = testsupport::geraChavesEd25519(pastaChaves.path(), "outra");
    // The path is written relative to the ini file's folder, since that is where the program must
    // start from, not the current directory.
    ini.WriteString(secao, "ChavePrivadaAssinatura", QFileInfo(ini.fileName()).dir().relativeFilePath(outra.privada));
    // Removed so that finding the file again proves a second upload.
    QFile::remove(remoto);
    d.btnFTP->click();
    // Still 2: a key named in the ini file goes before the dialog, and also before the key picked
    // earlier on this screen.
    EXPECT_EQ(escolhas, 2);
    EXPECT_TRUE(QFile::exists(remoto));
    const QString daOutra = TVersaoSistema::Le(v.idVersaoSistema)->dsAssinaturaInstalador;
    EXPECT_TRUE(ConfereAssinaturaEd25519(assinado, daOutra, outra.publica));
    // The new signature must have replaced the old one, so the first public key no longer fits it.
    EXPECT_FALSE(ConfereAssinaturaEd25519(assinado, daOutra, chaves.publica));

    // What the release recorded is what the program's updater needs: served from this machine, it runs.
    ini.DeleteKey(secao, "ChavePrivadaAssinatura");
    QFile::remove(remoto);
    // The screen remembers the picked key. Clearing it forces the question again, now answered
    // with the first key, so the count rises to 3.
    d.ChavePrivadaEscolhida.clear();
    d.btnFTP->click();
    EXPECT_EQ(escolhas, 3);
    // Serves the very file the FTP server received, so the updater gets what was published and not
    // a copy made for the test. Other paths get 404.
    testsupport::HttpTestServer http([&](const testsupport::HttpTestRequest &r) {
        testsupport::HttpTestResponse resp;
        if (r.path == "/qor/downloads/Quorvane_1_2_13_4.exe") {
            QFile f(remoto);
            f.open(QIODevice::ReadOnly);
            resp.contentType = "application/octet-stream";
            resp.body = f.readAll();
        } else {
            resp.status = 404;
        }
        return resp;
    });
    sql(QString("update segVersaoSistema set flAtiva = true, dsArquivoOrigem1 = '%1/qor/downloads/Quorvane_1_2_13_4.exe',"
                " dsArquivoDestino = 'Quorvane_1_2_13_4.exe' where idVersaoSistema = %2")
            .arg(http.baseUrl()).arg(v.idVersaoSistema));
    Local->nmSistema = "Quorvane";
    Local->nnVersao1 = "1"; Local->nnVersao2 = "2"; Local->nnVersao3 = "13"; Local->nnVersao4 = "3";
    QTemporaryDir downloads;
    Atualizador at(*Local);
    at.pastaDownload = downloads.path();
    at.arquivoChavePublica = chaves.publica;
    QString iniciado;
    // Catches the start of the installer: it notes the path and answers true, as if it had
    // started, without running the file.
    at.executa = [&](const QString &arquivo, const QStringList &) {
        iniciado = arquivo;
        return true;
    };
    msgs.clear();
    msgs.answers = {mrYes};
    bool obrigatoria = false;
    // Returns false although the update went well, so the outcome must be read from
    // instaladorIniciado and not from this result.
    EXPECT_FALSE(at.VerificaAtualizacao(obrigatoria));
    EXPECT_TRUE(at.instaladorIniciado) << msgs.last().toStdString();
    EXPECT_EQ(iniciado, downloads.path() + "/Quorvane_1_2_13_4.exe");

    // Published with another key than the one beside the program: refused.
    at.arquivoChavePublica = outra.publica;
    // Emptied, because the path from the accepted run would otherwise still be there and hide
    // whether anything was started this time.
    iniciado.clear();
    // The user agrees again, so the refusal comes from the signature and not from the answer to
    // the question.
    msgs.answers = {mrYes};
    EXPECT_FALSE(at.VerificaAtualizacao(obrigatoria));
    EXPECT_TRUE(iniciado.isEmpty());
    EXPECT_TRUE(msgs.last().startsWith("A atualização não tem uma assinatura válida e não será instalada."));
}
