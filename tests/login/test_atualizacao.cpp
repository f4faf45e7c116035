/*
 * Checks how a program decides on, downloads, verifies and starts an update, from plain version
 * arithmetic up to whole runs against a test database and local servers. The fixture writes signed
 * version rows, serves a fake installer over loopback HTTP and replaces the launch step with a
 * recorder, so a test reads back which file and arguments would have been run. A run picks a row,
 * may ask the user, fetches from the first or second source, checks digest and signature, and then
 * starts the installer or reports a refusal. The last tests add an HTTPS server with its own
 * certificate authority to tell hosts apart, and rewrite rows so that number, digest or arguments
 * no longer fit the signature.
 */
#include "tests/login/LoginFixture.h"
#include "tests/support/ChavesAssinatura.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/Peers.h"
#include "core/AssinaturaEd25519.h"
#include "core/Atualizacao.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTemporaryDir>

TEST(Atualizacao, VersionValuesAndDecisionTable)
{
    // Four parts fold into one number with two decimal digits each: 1*1000000 + 2*10000 + 13*100 +
    // 4 = 1021304. A part of 100 would spill into its neighbour, so it gives -1, as do a missing
    // part and blank parts.
    EXPECT_EQ(ValorDaVersao({"1", "2", "13", "4"}), 1021304);
    EXPECT_EQ(ValorDaVersao({"1", "2", "100", "4"}), -1) << "a part of 100 cannot be compared";
    EXPECT_EQ(ValorDaVersao({"1", "2", "3"}), -1);
    EXPECT_EQ(ValorDaVersao({"", "", "", ""}), -1);

    VersaoSistema v;
    // No version found means nothing to do. A default VersaoSistema asks, so its defaults stand
    // for an optional version with the minimum already met; either flag changed alone makes the
    // update mandatory.
    EXPECT_EQ(DecideAtualizacao(std::nullopt), DecisaoAtualizacao::Nenhuma);
    EXPECT_EQ(DecideAtualizacao(v), DecisaoAtualizacao::Perguntar);
    v.flVersaoMinima = true;
    EXPECT_EQ(DecideAtualizacao(v), DecisaoAtualizacao::Obrigatoria);
    v.flVersaoMinima = false;
    v.PossuiUltimaObrigatoria = false;
    EXPECT_EQ(DecideAtualizacao(v), DecisaoAtualizacao::Obrigatoria) << "running below the minimum";

    // Without a host argument any https host passes, while plain http passes for loopback alone.
    // Loopback does not excuse other schemes, as the ftp case shows.
    EXPECT_TRUE(Atualizador::EnderecoPermitido(QUrl("https://downloads.example.com/q.exe")));
    EXPECT_TRUE(Atualizador::EnderecoPermitido(QUrl("http://127.0.0.1:8080/q.exe")));
    EXPECT_FALSE(Atualizador::EnderecoPermitido(QUrl("http://downloads.example.com/q.exe")));
    EXPECT_FALSE(Atualizador::EnderecoPermitido(QUrl("ftp://127.0.0.1/q.exe")));
}

// With an update host configured, an https installer comes from that host only; loopback http stays
// allowed (local tests) and other schemes stay refused.
TEST(Atualizacao, ConfiguredHostIsTheOnlyHttpsSource)
{
    const struct {
        const char *url;
        const char *host;
        bool permitido;
    } casos[] = {
        {"https://downloads.example.com/q.exe", "downloads.example.com", true},
        {"https://DOWNLOADS.Example.com:8443/q.exe", "downloads.example.com", true},
        {"https://downloads.example.com/q.exe", "https://downloads.example.com/qor/", true},
        {"https://downloads.example.com/q.exe", " downloads.example.com:443 ", true},
        {"https://outro.example.com/q.exe", "downloads.example.com", false},
        {"https://downloads.example.com.outro.net/q.exe", "downloads.example.com", false},
        {"https://example.com/q.exe", "downloads.example.com", false},
        {"https://downloads.example.com@outro.net/q.exe", "downloads.example.com", false},
        {"https:///q.exe", "", false},
        {"http://downloads.example.com/q.exe", "downloads.example.com", false},
        {"ftp://downloads.example.com/q.exe", "downloads.example.com", false},
        {"http://127.0.0.1:8080/q.exe", "downloads.example.com", true},
        {"http://localhost:8080/q.exe", "downloads.example.com", true},
        {"https://qualquer.example.net/q.exe", "", true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.url) + " / " + c.host);
        EXPECT_EQ(Atualizador::EnderecoPermitido(QUrl(QString::fromLatin1(c.url)), QString::fromLatin1(c.host)), c.permitido);
    }
}

// Runs an Atualizador against a seeded database with the running version set to 1.2.3.4. Tests add
// rows through versao(), call the updater, and then read msgs, iniciado and argumentos to see what
// it asked and what it would have started.
class AtualizacaoTest : public LoginTest {
protected:
    void SetUp() override
    {
        LoginTest::SetUp();
        // Two systems exist so that a row can belong to another program and prove that it is
        // ignored.
        sql("insert into segSistema (idSistema, nmSistema) overriding system value values (1, 'Quorvane'), (2, 'Outro')");
        Local->nnVersao1 = "1"; Local->nnVersao2 = "2"; Local->nnVersao3 = "3"; Local->nnVersao4 = "4";
        Local->nmLogin = "maria";
        Local->dsSenha = "Segredo1";
        // Differs from the branch 1 stored in the user's row, so "Filial=2" in the installer's
        // arguments shows that the value comes from Local.
        Local->idFilialUsuario = 2;
        at = std::make_unique<Atualizador>(*Local);
        at->pastaDownload = pasta.path();
        // The release key pair: the private half signs the versions, the public one is the program's.
        chaves = testsupport::geraChavesEd25519(pastaChaves.path(), "versoes");
        ASSERT_FALSE(chaves.publica.isEmpty());
        at->arquivoChavePublica = chaves.publica;
        // The keys must exist before this call, since assina() signs with the private half. An
        // Ed25519 signature has 64 bytes, which Base64 turns into 88 characters; the size check
        // stops a test whose signing failed before it can mistake that for a refusal.
        assinatura = assina("1.2.5.0");
        ASSERT_EQ(assinatura.size(), 88);
        // No pause before a mandatory update, so the tests don't wait.
        at->esperaObrigatoriaMs = 0;
        // Stands in for starting a process: it records the call and reports success. An empty
        // iniciado therefore means that no start was attempted since it was last cleared.
        at->executa = [this](const QString &arq, const QStringList &args) {
            iniciado = arq;
            argumentos = args;
            return true;
        };
    }
    // The release's signature of a version: number, installer digest and arguments.
    QString assina(const QString &numeros, const QString &sha = instaladorSha(),
                   const QString &parametros = QString::fromLatin1(kParametros)) const
    {
        // Signs the text MensagemDaVersao builds from all three values, not the installer's bytes.
        // Changing any one of them, as the refusal tests do, calls for a new signature.
        return AssinaEd25519(MensagemDaVersao(numeros, sha, parametros), chaves.privada);
    }
    // Must stay equal to the arguments written out in the insert of versao(), because assina()
    // signs this text by default; if the two drift apart, rows meant to be valid are refused.
    static constexpr const char *kParametros = "/SILENT /NORESTART";
    // Inserts a row whose signature fits its own number, digest and arguments, even when the
    // digest passed is wrong. A wrong sha thus exercises the digest check alone. An empty origem1
    // selects the fixture's server; the second source is that server in every case.
    void versao(const QString &numeros, bool minima, bool ativa = true, const QString &sha = instaladorSha(),
                const QString &origem1 = QString(), int sistema = 1)
    {
        // All four dotted parts are needed, as each is read by index.
        const QStringList n = numeros.split('.');
        sql(QStringLiteral("insert into segVersaoSistema (nnVersao1, nnVersao2, nnVersao3, nnVersao4, flVersaoMinima, flAtiva,"
                           " dsArquivoOrigem1, dsArquivoOrigem2, dsArquivoDestino, dsParametros, dsSHA256Instalador, idSistema,"
                           " dsAssinaturaInstalador)"
                           " values (%1, %2, %3, %4, %5, %6, '%7', '%8/instalador.exe', 'Atualizacoes/Quorvane_%9.exe',"
                           " '/SILENT /NORESTART', '%10', %11, '%12')")
                .arg(n[0], n[1], n[2], n[3], minima ? "true" : "false", ativa ? "true" : "false",
                     origem1.isEmpty() ? servidor.baseUrl() + "/instalador.exe" : origem1, servidor.baseUrl(),
                     QString(numeros).replace('.', '_'), sha, QString::number(sistema), assina(numeros, sha)));
    }
    // 23 characters repeated 200 times make 4600 bytes, the total that the progress callback must
    // reach.
    static QByteArray instalador() { return QByteArray("MZ instalador de teste ").repeated(200); }
    static QString instaladorSha()
    {
        return QString::fromLatin1(QCryptographicHash::hash(instalador(), QCryptographicHash::Sha256).toHex());
    }
    // Serves the installer on one path and 404 on the rest, which lets a test cause a failed
    // download just by naming a different file.
    testsupport::HttpTestServer servidor{[](const testsupport::HttpTestRequest &r) {
        testsupport::HttpTestResponse resp;
        if (r.path == "/instalador.exe") {
            resp.contentType = "application/octet-stream";
            resp.body = instalador();
        } else {
            resp.status = 404;
        }
        return resp;
    }};
    QTemporaryDir pasta, pastaChaves;
    testsupport::ChavesAssinatura chaves;
    QString assinatura;   // of version 1.2.5.0 of instalador(), by the release key
    std::unique_ptr<Atualizador> at;
    QString iniciado;
    QStringList argumentos;
};

TEST_F(AtualizacaoTest, OptionalVersionAsksAndInstalls)
{
    versao("1.2.3.5", false);
    versao("1.2.3.0", true);
    versao("1.3.0.0", false, false);          // inactive: never offered
    versao("9.0.0.0", true, true, "x", "", 2); // another system
    msgs.answers = {mrNo};
    // Starts as the opposite of the expected result, so the check proves that the call writes the
    // flag rather than leaving it alone.
    bool obrigatoria = true;
    EXPECT_FALSE(at->VerificaAtualizacao(obrigatoria)) << "declined: the login goes on (not mandatory)";
    EXPECT_FALSE(obrigatoria);
    EXPECT_EQ(msgs.last(), "Existe uma nova versão deste programa: 1.2.3.5\r\rDESEJA ATUALIZAR?");
    EXPECT_TRUE(iniciado.isEmpty());

    qint64 ultimo = 0;
    at->progresso = [&](qint64 feito, qint64) { ultimo = feito; };
    msgs.answers = {mrYes};
    // The result is false here too, although the update was accepted. False alone doesn't tell a
    // declined update from a started one; instaladorIniciado does.
    EXPECT_FALSE(at->VerificaAtualizacao(obrigatoria));
    EXPECT_FALSE(obrigatoria);
    EXPECT_TRUE(at->instaladorIniciado);
    EXPECT_EQ(iniciado, pasta.path() + "/Atualizacoes/Quorvane_1_2_3_5.exe");
    // The row's arguments are split at the blank, then login and branch are appended.
    EXPECT_EQ(argumentos, (QStringList{"/SILENT", "/NORESTART", "Login=maria", "Filial=2"}))
        << "the password never goes on the command line";
    QFile f(iniciado);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), instalador());
    EXPECT_EQ(ultimo, instalador().size());
}

TEST_F(AtualizacaoTest, MinimumVersionIsMandatoryWithoutQuestion)
{
    versao("1.2.4.0", true);
    versao("1.2.5.0", false);
    bool obrigatoria = false;
    QStringList status;
    at->mensagem = [&](const QString &t) { status << t; };
    EXPECT_FALSE(at->VerificaAtualizacao(obrigatoria));
    EXPECT_TRUE(obrigatoria);
    EXPECT_TRUE(msgs.messages.isEmpty()) << "no question";
    EXPECT_TRUE(at->instaladorIniciado);
    EXPECT_TRUE(iniciado.endsWith("Quorvane_1_2_5_0.exe"));
    EXPECT_TRUE(status.contains("Atualização obrigatória encontrada!"));
}

TEST_F(AtualizacaoTest, ChecksumMismatchIsNeverRun)
{
    // The digest is well formed but belongs to other bytes. versao() signs this same value, so the
    // refusal comes from comparing the download with the digest, and the downloaded file must be
    // gone afterwards.
    versao("1.2.5.0", true, true, QString(64, 'a'));
    bool obrigatoria = false;
    EXPECT_FALSE(at->VerificaAtualizacao(obrigatoria));
    EXPECT_TRUE(obrigatoria) << "the caller ends the program";
    EXPECT_FALSE(at->instaladorIniciado);
    EXPECT_TRUE(iniciado.isEmpty());
    EXPECT_TRUE(msgs.last().contains("SHA-256"));
    EXPECT_FALSE(QFile::exists(pasta.path() + "/Atualizacoes/Quorvane_1_2_5_0.exe"));

    // No checksum recorded: refused as well.
    sql("update segVersaoSistema set dsSHA256Instalador = null");
    // Cleared so that last() can only be a message of the second attempt.
    msgs.clear();
    EXPECT_FALSE(at->VerificaAtualizacao(obrigatoria));
    EXPECT_TRUE(iniciado.isEmpty());
    EXPECT_TRUE(msgs.last().contains("SHA-256"));
}

TEST_F(AtualizacaoTest, SecondSourceAndDownloadFailure)
{
    // The first source is not HTTPS: the second one is used.
    versao("1.2.5.0", false, true, instaladorSha(), "http://example.com/instalador.exe");
    // Plain http to example.com is refused as an address, and the row's second source, on the
    // loopback server, delivers the file. No answer is queued for the optional version's question,
    // so the test relies on the recorder's default letting the install go ahead.
    bool obrigatoria = false;
    EXPECT_FALSE(at->VerificaAtualizacao(obrigatoria));
    EXPECT_TRUE(at->instaladorIniciado);

    // Both sources fail: the support page is named.
    sql("update segVersaoSistema set dsArquivoOrigem1 = '" + servidor.baseUrl() + "/falta.exe', dsArquivoOrigem2 = null");
    // Still holds the path from the successful run above; without clearing it the check below
    // would fail.
    iniciado.clear();
    EXPECT_FALSE(at->VerificaAtualizacao(obrigatoria));
    EXPECT_TRUE(iniciado.isEmpty());
    EXPECT_TRUE(msgs.last().startsWith("Não foi possível baixar o arquivo de instalação.\rBaixe da internet"));
    EXPECT_TRUE(msgs.last().endsWith(Local->PaginaDeSuporte));
}

TEST_F(AtualizacaoTest, NothingNewerAndInstallCommands)
{
    // Equal to the running version, so there is nothing to update even though the row is marked
    // minimum. True lets the login go on, and the flag is reset from true to false.
    versao("1.2.3.4", true);
    versao("1.2.3.1", false);
    bool obrigatoria = true;
    EXPECT_TRUE(at->VerificaAtualizacao(obrigatoria)) << "running the newest version";
    EXPECT_FALSE(obrigatoria);
    EXPECT_TRUE(msgs.messages.isEmpty());

    // "Instalar Penúltima Versão" takes the second newest active version.
    at->InstalaVersao(false);
    EXPECT_EQ(msgs.messages.first().text, "A versão que será instalada é: 1.2.3.1\r\rDESEJA INSTALAR?");
    EXPECT_TRUE(iniciado.endsWith("Quorvane_1_2_3_1.exe"));

    // Only one active version: the second one does not exist and nothing is downloaded.
    sql("update segVersaoSistema set flAtiva = false where nnVersao4 = 1");
    iniciado.clear();
    msgs.clear();
    at->InstalaVersao(false);
    // With no second version the number in the question stays blank, and accepting it ends in the
    // download failure message.
    EXPECT_EQ(msgs.messages.first().text, "A versão que será instalada é: \r\rDESEJA INSTALAR?");
    EXPECT_TRUE(msgs.last().startsWith("Não foi possível baixar o arquivo de instalação."));
    EXPECT_TRUE(iniciado.isEmpty());
}

TEST_F(AtualizacaoTest, InstallerStaysInsideTheDownloadFolder)
{
    // A plain relative path keeps its subfolder, with backslashes turned into slashes. A path that
    // climbs with "..", is absolute or names a drive is cut down to its file name, so
    // "../../etc/Q.exe" lands directly in the download folder.
    EXPECT_EQ(at->ArquivoInstalador("Atualizacoes\\Q.exe"), pasta.path() + "/Atualizacoes/Q.exe");
    EXPECT_EQ(at->ArquivoInstalador("../../etc/Q.exe"), pasta.path() + "/Q.exe");
    EXPECT_EQ(at->ArquivoInstalador("/usr/bin/Q.exe"), pasta.path() + "/Q.exe");
    EXPECT_EQ(at->ArquivoInstalador("C:\\Windows\\Q.exe"), pasta.path() + "/Q.exe");
}

// The installer is downloaded into the program's own folder of the user's local data, not into the
// data folder all programs share.
TEST_F(AtualizacaoTest, DownloadFolderIsTheProgramsOwn)
{
    // A fresh object is needed, because the fixture's own one has had its folder replaced by a
    // temporary directory.
    const Atualizador padrao(*Local);
    const QString comum = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    EXPECT_NE(QDir::cleanPath(padrao.pastaDownload), QDir::cleanPath(comum));
    EXPECT_TRUE(padrao.pastaDownload.startsWith(comum + "/")) << padrao.pastaDownload.toStdString();
    EXPECT_TRUE(padrao.pastaDownload.endsWith("/Quorvane")) << padrao.pastaDownload.toStdString();
}

// The installer runs only with the release key's signature of its version, exact digest and arguments; anything else is
// refused before the installer is started, and the file written is removed (a stale one too).
TEST_F(AtualizacaoTest, InstallerWithoutAValidSignatureIsNeverRun)
{
    const testsupport::ChavesAssinatura outra = testsupport::geraChavesEd25519(pastaChaves.path(), "outra");
    ASSERT_FALSE(outra.privada.isEmpty());
    // Flips one bit of the decoded bytes and encodes them again. The text stays valid Base64 of
    // the right length, so only the cryptographic check can reject it.
    QByteArray alterada = QByteArray::fromBase64(assinatura.toLatin1());
    alterada[10] = char(alterada[10] ^ 0x01);
    const QString semChave = pastaChaves.path() + "/sem-chave.pub";
    {
        // Has the outer lines of a PEM key but no key between them, so the file opens and reading
        // the key from it must fail.
        QFile f(semChave);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("-----BEGIN PUBLIC KEY-----\nnão é uma chave\n-----END PUBLIC KEY-----\n");
    }
    // Each case leaves the digest correct, so the refusal must come from the signature or the
    // public key. A signature over the installer's bytes alone fails even with the right key,
    // since it says nothing about number or arguments.
    const struct {
        const char *caso;
        QString assinatura;     // null: none recorded
        QString chavePublica;
    } casos[] = {
        {"altered signature", QString::fromLatin1(alterada.toBase64()), chaves.publica},
        {"signed by another key", AssinaEd25519(instalador(), outra.privada), chaves.publica},
        {"signature of other bytes", AssinaEd25519(instalador() + "x", chaves.privada), chaves.publica},
        {"signature of the installer alone", AssinaEd25519(instalador(), chaves.privada), chaves.publica},
        {"no signature", QString(), chaves.publica},
        {"empty signature", "", chaves.publica},
        {"not base64", "isto não é uma assinatura", chaves.publica},
        {"truncated", assinatura.left(40), chaves.publica},
        {"public key missing", assinatura, pastaChaves.path() + "/falta.pub"},
        {"public key of another pair", assinatura, outra.publica},
        {"public key file without a key", assinatura, semChave},
        {"private key in place of the public one", assinatura, chaves.privada},
    };
    versao("1.2.5.0", true);
    const QString destino = pasta.path() + "/Atualizacoes/Quorvane_1_2_5_0.exe";
    // QFile does not create folders, and the stale file below is written before the updater has
    // had a chance to make this one.
    QDir().mkpath(pasta.path() + "/Atualizacoes");
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Tests for null, not empty: the "empty signature" case must store an empty string while
        // "no signature" stores a database null, and both have to be refused.
        if (c.assinatura.isNull())
            sql("update segVersaoSistema set dsAssinaturaInstalador = null");
        else
            sql("update segVersaoSistema set dsAssinaturaInstalador = '" + c.assinatura + "'");
        at->arquivoChavePublica = c.chavePublica;
        {
            // Written anew in each round because the refusal before it removed the file. The block
            // closes it before the updater works on the same path.
            QFile antigo(destino);
            ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
            antigo.write("instalador antigo");
        }
        msgs.clear();
        iniciado.clear();
        bool obrigatoria = false;
        EXPECT_FALSE(at->VerificaAtualizacao(obrigatoria));
        EXPECT_TRUE(obrigatoria) << "the caller ends the program";
        EXPECT_FALSE(at->instaladorIniciado);
        EXPECT_TRUE(iniciado.isEmpty()) << "the installer was started";
        EXPECT_TRUE(msgs.last().startsWith("A atualização não tem uma assinatura válida e não será instalada.\r"))
            << msgs.last().toStdString();
        EXPECT_FALSE(QFile::exists(destino));
    }

    // The menu's install command is held to the same rule.
    msgs.clear();
    // The command asks first, so a yes is queued. The row and key are still those of the last
    // case, a correct signature checked with a private key file in place of the public one.
    msgs.answers = {mrYes};
    at->InstalaVersao(true);
    EXPECT_TRUE(iniciado.isEmpty());
    EXPECT_TRUE(msgs.last().startsWith("A atualização não tem uma assinatura válida e não será instalada.\r"));
    EXPECT_FALSE(QFile::exists(destino));

    // Both checks hold: the right signature over bytes that differ from the recorded digest is refused by the digest.
    at->arquivoChavePublica = chaves.publica;
    // The signature was made over the true digest, while the row now records another one. The
    // message must name SHA-256, which shows that the digest problem is what gets reported.
    sql("update segVersaoSistema set dsAssinaturaInstalador = '" + assinatura + "', dsSHA256Instalador = '" +
        QString(64, 'a') + "'");
    msgs.clear();
    bool obrigatoria = false;
    EXPECT_FALSE(at->VerificaAtualizacao(obrigatoria));
    EXPECT_TRUE(iniciado.isEmpty());
    EXPECT_TRUE(msgs.last().contains("SHA-256"));

    // And with both right the same version installs.
    sql("update segVersaoSistema set dsSHA256Instalador = '" + instaladorSha() + "'");
    EXPECT_FALSE(at->VerificaAtualizacao(obrigatoria));
    EXPECT_TRUE(at->instaladorIniciado);
    EXPECT_EQ(iniciado, destino);
}

// The update host and the public key come from "Config.ini"; by default the key is the file beside
// the executable and any https host is accepted.
TEST_F(AtualizacaoTest, SettingsNameTheHostAndThePublicKey)
{
    const QString secao = "Atualização";
    {
        const Atualizador padrao(*Local);
        // Built before the section is written, so it shows the defaults.
        EXPECT_TRUE(padrao.hostAtualizacao.isEmpty());
        EXPECT_EQ(padrao.arquivoChavePublica, QCoreApplication::applicationDirPath() + "/quorvane-atualizacao.pub");
    }
    Local->Ini->WriteString(secao, "Host", " downloads.example.com ");
    Local->Ini->WriteString(secao, "ChavePublica", "chaves/versoes.pub");
    // The settings are read during construction: the section is erased on the next line and the
    // object keeps its values. The blanks written around the host are trimmed.
    const Atualizador configurado(*Local);
    Local->Ini->EraseSection(secao);
    EXPECT_EQ(configurado.hostAtualizacao, "downloads.example.com");
    EXPECT_EQ(configurado.arquivoChavePublica, QCoreApplication::applicationDirPath() + "/chaves/versoes.pub")
        << "a relative path is the executable's folder's";
}

namespace {

// An HTTPS server on 127.0.0.1 (certificate for 127.0.0.1 and localhost) served by the waiting client's
// event loop: "/instalador.exe" answers the body, "/desvio" redirects to Location.
struct ServidorHttps {
    QSslServer server;
    QByteArray corpo, destinoDoDesvio;
    // Counts requests whose headers arrived in full. An address refused beforehand leaves it at
    // zero, which tells "not fetched" from "fetched and thrown away".
    int pedidos = 0;
    explicit ServidorHttps(const testsupport::TestCertificates &c)
    {
        QSslConfiguration cfg = QSslConfiguration::defaultConfiguration();
        QFile crt(c.serverCert), key(c.serverKey);
        crt.open(QIODevice::ReadOnly);
        key.open(QIODevice::ReadOnly);
        cfg.setLocalCertificate(QSslCertificate(crt.readAll()));
        cfg.setPrivateKey(QSslKey(key.readAll(), QSsl::Ec));
        // Clients are not asked for a certificate; the client still checks the server's own.
        cfg.setPeerVerifyMode(QSslSocket::VerifyNone);
        server.setSslConfiguration(cfg);
        QObject::connect(&server, &QSslServer::pendingConnectionAvailable, &server, [this] {
            // One signal may cover several waiting connections, so the queue is drained.
            // QSslServer hands out QSslSocket objects, which makes the cast valid.
            while (auto *s = static_cast<QSslSocket *>(server.nextPendingConnection())) {
                // One buffer per connection, owned by the handler below, because a request may
                // arrive in several pieces.
                auto recebido = std::make_shared<QByteArray>();
                QObject::connect(s, &QSslSocket::readyRead, s, [this, s, recebido] {
                    *recebido += s->readAll();
                    // A blank line ends the headers; until it arrives there is nothing to answer.
                    if (!recebido->contains("\r\n\r\n"))
                        return;
                    ++pedidos;
                    // The second word of "GET /desvio HTTP/1.1" is the path. value() gives an
                    // empty array when there is none, which falls through to the 404.
                    const QByteArray caminho = recebido->split(' ').value(1);
                    if (caminho == "/desvio")
                        s->write("HTTP/1.1 302 Found\r\nLocation: " + destinoDoDesvio +
                                 "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                    else if (caminho == "/instalador.exe")
                        s->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                                 QByteArray::number(corpo.size()) + "\r\nConnection: close\r\n\r\n" + corpo);
                    else
                        s->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                    // Closes after the written bytes have been sent, as the "Connection: close"
                    // header announces.
                    s->disconnectFromHost();
                });
                QObject::connect(s, &QSslSocket::disconnected, s, &QObject::deleteLater);
            }
        });
        // Port 0 lets the system choose a free port, which url() reads back. Addresses can
        // therefore be built only after this call.
        server.listen(QHostAddress::LocalHost, 0);
    }
    QString url(const QString &host, const QString &caminho) const
    {
        return QStringLiteral("https://%1:%2%3").arg(host).arg(server.serverPort()).arg(caminho);
    }
};

// The test authority is trusted by every request while it lives.
struct AutoridadeDeTeste {
    // Initialised before the constructor's body runs, so it holds the configuration as it was and
    // the destructor can restore it.
    QSslConfiguration anterior = QSslConfiguration::defaultConfiguration();
    explicit AutoridadeDeTeste(const QString &ca)
    {
        // Works on a copy of the earlier configuration, so the existing authorities stay and the
        // test one is added to them.
        QSslConfiguration cfg = anterior;
        cfg.addCaCertificates(QSslCertificate::fromPath(ca));
        QSslConfiguration::setDefaultConfiguration(cfg);
    }
    ~AutoridadeDeTeste() { QSslConfiguration::setDefaultConfiguration(anterior); }
};

} // namespace

// With the update host configured, an installer on another host is never fetched, and one that the host
// redirects elsewhere is not used; the configured host's installer runs.
TEST_F(AtualizacaoTest, InstallerComesOnlyFromTheConfiguredHost)
{
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS backend";
    QTemporaryDir dir;
    testsupport::TestCertificates certos;
    QString erro;
    ASSERT_TRUE(testsupport::makeTestCertificates(dir.path(), certos, &erro)) << erro.toStdString();
    // Must be a named object that outlives the requests; a temporary would restore the old
    // configuration at the end of this line and the server's certificate would be rejected.
    const AutoridadeDeTeste autoridade(certos.caCert);
    ServidorHttps https(certos);
    https.corpo = instalador();
    ASSERT_TRUE(https.server.isListening());

    versao("1.2.5.0", true);
    // Clears the second source as well. It points to the loopback HTTP server, which is allowed
    // even with a host configured, so a refused first source would otherwise still end in an
    // install.
    const auto origem = [this](const QString &endereco) {
        sql("update segVersaoSistema set dsArquivoOrigem1 = '" + endereco + "', dsArquivoOrigem2 = null");
    };
    const struct {
        const char *caso;
        QString host;
        QString endereco;
        bool executa;
        int pedidos;   // requests the server answers
    } casos[] = {
        {"the configured host", "127.0.0.1", https.url("127.0.0.1", "/instalador.exe"), true, 1},
        {"another host", "127.0.0.1", https.url("localhost", "/instalador.exe"), false, 0},
        // The redirect is followed and the installer is served, but from a host that is not the configured one.
        {"redirected to another host", "127.0.0.1", https.url("127.0.0.1", "/desvio"), false, 2},
        {"no host configured", "", https.url("localhost", "/instalador.exe"), true, 1},
    };
    https.destinoDoDesvio = https.url("localhost", "/instalador.exe").toLatin1();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        origem(c.endereco);
        at->hostAtualizacao = c.host;
        https.pedidos = 0;
        iniciado.clear();
        msgs.clear();
        bool obrigatoria = false;
        EXPECT_FALSE(at->VerificaAtualizacao(obrigatoria));
        // An install in the first case is followed by a refusal in the second on the same object,
        // so each check must reset this flag.
        EXPECT_EQ(at->instaladorIniciado, c.executa);
        EXPECT_EQ(iniciado.isEmpty(), !c.executa);
        EXPECT_EQ(https.pedidos, c.pedidos);
        if (!c.executa) {
            EXPECT_TRUE(msgs.last().startsWith("Não foi possível baixar o arquivo de instalação.")) << msgs.last().toStdString();
        }
    }
}

// The signature binds the number, the installer and its arguments: a row that pairs a signed installer with
// another number (an older release relabelled as new) or with other arguments is refused, and a version not
// above the running one is never offered, even marked minimum and correctly signed.
TEST_F(AtualizacaoTest, SignatureCoversVersionDigestAndArguments)
{
    const QString destino = pasta.path() + "/Atualizacoes/Quorvane_1_2_5_0.exe";
    const struct {
        const char *caso;
        const char *numeros;
        const char *parametros;   // stored in the row
        QString assinatura;       // stored in the row
    } recusados[] = {
        {"changed arguments", "1.2.5.0", "/SILENT /DIR=C:\\Atacante", assina("1.2.5.0")},
        {"arguments added", "1.2.5.0", "/SILENT /NORESTART /LOG=C:\\x", assina("1.2.5.0")},
        {"older release under a newer number", "9.9.9.9", kParametros, assina("1.2.3.0")},
        {"older release under a newer number, its own arguments", "1.2.6.0", "/SILENT", assina("1.2.3.0", instaladorSha(), "/SILENT")},
    };
    for (const auto &c : recusados) {
        SCOPED_TRACE(c.caso);
        // Removes the previous case's row, so the one inserted next is the only candidate.
        sql("delete from segVersaoSistema");
        versao(QString::fromLatin1(c.numeros), true);
        // versao() has stored a matching signature, so arguments and signature are replaced
        // together. Quotes are doubled because the text goes straight into an SQL literal.
        sql(QStringLiteral("update segVersaoSistema set dsParametros = '%1', dsAssinaturaInstalador = '%2'")
                .arg(QString::fromLatin1(c.parametros).replace('\'', "''"), c.assinatura));
        msgs.clear();
        iniciado.clear();
        bool obrigatoria = false;
        EXPECT_FALSE(at->VerificaAtualizacao(obrigatoria));
        EXPECT_FALSE(at->instaladorIniciado);
        EXPECT_TRUE(iniciado.isEmpty());
        EXPECT_TRUE(msgs.last().startsWith("A atualização não tem uma assinatura válida e não será instalada.\r"))
            << msgs.last().toStdString();
    }

    // A lower or equal version, mandatory and correctly signed: nothing is offered or installed.
    for (const char *numeros : {"1.2.3.0", "1.2.3.4", "0.9.0.0"}) {
        // As single numbers these are 1020300, 1020304 and 90000, none above the running 1020304.
        // The rows are otherwise valid, so the number alone keeps them from being offered.
        SCOPED_TRACE(numeros);
        sql("delete from segVersaoSistema");
        versao(QString::fromLatin1(numeros), true);
        msgs.clear();
        iniciado.clear();
        bool obrigatoria = true;
        EXPECT_TRUE(at->VerificaAtualizacao(obrigatoria)) << "the login goes on";
        EXPECT_FALSE(obrigatoria);
        EXPECT_TRUE(iniciado.isEmpty());
        EXPECT_TRUE(msgs.messages.isEmpty());
    }

    // A newer version signed with its own arguments installs and runs with them.
    sql("delete from segVersaoSistema");
    versao("1.2.5.0", false);
    sql(QStringLiteral("update segVersaoSistema set dsParametros = '/VERYSILENT', dsAssinaturaInstalador = '%1'")
            .arg(assina("1.2.5.0", instaladorSha(), "/VERYSILENT")));
    // This version is optional and newer than the running one, so it is installed only after a
    // yes.
    msgs.answers = {mrYes};
    bool obrigatoria = false;
    EXPECT_FALSE(at->VerificaAtualizacao(obrigatoria));
    EXPECT_TRUE(at->instaladorIniciado);
    EXPECT_EQ(iniciado, destino);
    // The arguments come from the row and not from a fixed list: the single signed switch replaces
    // the usual two, and login and branch still follow it.
    EXPECT_EQ(argumentos, (QStringList{"/VERYSILENT", "Login=maria", "Filial=2"}));
}
