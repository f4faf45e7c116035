#include "tests/login/LoginFixture.h"
#include "tests/support/HttpTestServer.h"
#include "core/Atualizacao.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

TEST(Atualizacao, VersionValuesAndDecisionTable)
{
    EXPECT_EQ(ValorDaVersao({"1", "2", "13", "4"}), 1021304);
    EXPECT_EQ(ValorDaVersao({"1", "2", "100", "4"}), -1) << "a part of 100 cannot be compared";
    EXPECT_EQ(ValorDaVersao({"1", "2", "3"}), -1);
    EXPECT_EQ(ValorDaVersao({"", "", "", ""}), -1);

    VersaoSistema v;
    EXPECT_EQ(DecideAtualizacao(std::nullopt), DecisaoAtualizacao::Nenhuma);
    EXPECT_EQ(DecideAtualizacao(v), DecisaoAtualizacao::Perguntar);
    v.flVersaoMinima = true;
    EXPECT_EQ(DecideAtualizacao(v), DecisaoAtualizacao::Obrigatoria);
    v.flVersaoMinima = false;
    v.PossuiUltimaObrigatoria = false;
    EXPECT_EQ(DecideAtualizacao(v), DecisaoAtualizacao::Obrigatoria) << "running below the minimum";

    EXPECT_TRUE(Atualizador::EnderecoPermitido(QUrl("https://downloads.example.com/q.exe")));
    EXPECT_TRUE(Atualizador::EnderecoPermitido(QUrl("http://127.0.0.1:8080/q.exe")));
    EXPECT_FALSE(Atualizador::EnderecoPermitido(QUrl("http://downloads.example.com/q.exe")));
    EXPECT_FALSE(Atualizador::EnderecoPermitido(QUrl("ftp://127.0.0.1/q.exe")));
}

class AtualizacaoTest : public LoginTest {
protected:
    void SetUp() override
    {
        LoginTest::SetUp();
        sql("insert into segSistema (idSistema, nmSistema) overriding system value values (1, 'Quorvane'), (2, 'Outro')");
        Local->nnVersao1 = "1"; Local->nnVersao2 = "2"; Local->nnVersao3 = "3"; Local->nnVersao4 = "4";
        Local->nmLogin = "maria";
        Local->dsSenha = "Segredo1";
        Local->idFilialUsuario = 2;
        at = std::make_unique<Atualizador>(*Local);
        at->pastaDownload = pasta.path();
        at->esperaObrigatoriaMs = 0;
        at->executa = [this](const QString &arq, const QStringList &args) {
            iniciado = arq;
            argumentos = args;
            return true;
        };
    }
    void versao(const QString &numeros, bool minima, bool ativa = true, const QString &sha = instaladorSha(),
                const QString &origem1 = QString(), int sistema = 1)
    {
        const QStringList n = numeros.split('.');
        sql(QStringLiteral("insert into segVersaoSistema (nnVersao1, nnVersao2, nnVersao3, nnVersao4, flVersaoMinima, flAtiva,"
                           " dsArquivoOrigem1, dsArquivoOrigem2, dsArquivoDestino, dsParametros, dsSHA256Instalador, idSistema)"
                           " values (%1, %2, %3, %4, %5, %6, '%7', '%8/instalador.exe', 'Atualizacoes/Quorvane_%9.exe',"
                           " '/SILENT /NORESTART', '%10', %11)")
                .arg(n[0], n[1], n[2], n[3], minima ? "true" : "false", ativa ? "true" : "false",
                     origem1.isEmpty() ? servidor.baseUrl() + "/instalador.exe" : origem1, servidor.baseUrl(),
                     QString(numeros).replace('.', '_'), sha, QString::number(sistema)));
    }
    static QByteArray instalador() { return QByteArray("MZ instalador de teste ").repeated(200); }
    static QString instaladorSha()
    {
        return QString::fromLatin1(QCryptographicHash::hash(instalador(), QCryptographicHash::Sha256).toHex());
    }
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
    QTemporaryDir pasta;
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
    bool obrigatoria = true;
    EXPECT_FALSE(at->VerificaAtualizacao(obrigatoria)) << "declined: the login goes on (not mandatory)";
    EXPECT_FALSE(obrigatoria);
    EXPECT_EQ(msgs.last(), "Existe uma nova versão deste programa: 1.2.3.5\r\rDESEJA ATUALIZAR?");
    EXPECT_TRUE(iniciado.isEmpty());

    qint64 ultimo = 0;
    at->progresso = [&](qint64 feito, qint64) { ultimo = feito; };
    msgs.answers = {mrYes};
    EXPECT_FALSE(at->VerificaAtualizacao(obrigatoria));
    EXPECT_FALSE(obrigatoria);
    EXPECT_TRUE(at->instaladorIniciado);
    EXPECT_EQ(iniciado, pasta.path() + "/Atualizacoes/Quorvane_1_2_3_5.exe");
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
    msgs.clear();
    EXPECT_FALSE(at->VerificaAtualizacao(obrigatoria));
    EXPECT_TRUE(iniciado.isEmpty());
    EXPECT_TRUE(msgs.last().contains("SHA-256"));
}

TEST_F(AtualizacaoTest, SecondSourceAndDownloadFailure)
{
    // The first source is not HTTPS: the second one is used.
    versao("1.2.5.0", false, true, instaladorSha(), "http://example.com/instalador.exe");
    bool obrigatoria = false;
    EXPECT_FALSE(at->VerificaAtualizacao(obrigatoria));
    EXPECT_TRUE(at->instaladorIniciado);

    // Both sources fail: the support page is named.
    sql("update segVersaoSistema set dsArquivoOrigem1 = '" + servidor.baseUrl() + "/falta.exe', dsArquivoOrigem2 = null");
    iniciado.clear();
    EXPECT_FALSE(at->VerificaAtualizacao(obrigatoria));
    EXPECT_TRUE(iniciado.isEmpty());
    EXPECT_TRUE(msgs.last().startsWith("Não foi possível baixar o arquivo de instalação.\rBaixe da internet"));
    EXPECT_TRUE(msgs.last().endsWith(Local->PaginaDeSuporte));
}

TEST_F(AtualizacaoTest, NothingNewerAndInstallCommands)
{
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
    EXPECT_EQ(msgs.messages.first().text, "A versão que será instalada é: \r\rDESEJA INSTALAR?");
    EXPECT_TRUE(msgs.last().startsWith("Não foi possível baixar o arquivo de instalação."));
    EXPECT_TRUE(iniciado.isEmpty());
}

TEST_F(AtualizacaoTest, InstallerStaysInsideTheDownloadFolder)
{
    EXPECT_EQ(at->ArquivoInstalador("Atualizacoes\\Q.exe"), pasta.path() + "/Atualizacoes/Q.exe");
    EXPECT_EQ(at->ArquivoInstalador("../../etc/Q.exe"), pasta.path() + "/Q.exe");
    EXPECT_EQ(at->ArquivoInstalador("/usr/bin/Q.exe"), pasta.path() + "/Q.exe");
    EXPECT_EQ(at->ArquivoInstalador("C:\\Windows\\Q.exe"), pasta.path() + "/Q.exe");
}

// The installer is downloaded into the program's own folder of the user's local data, not into the
// data folder all programs share.
TEST_F(AtualizacaoTest, DownloadFolderIsTheProgramsOwn)
{
    const Atualizador padrao(*Local);
    const QString comum = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    EXPECT_NE(QDir::cleanPath(padrao.pastaDownload), QDir::cleanPath(comum));
    EXPECT_TRUE(padrao.pastaDownload.startsWith(comum + "/")) << padrao.pastaDownload.toStdString();
    EXPECT_TRUE(padrao.pastaDownload.endsWith("/Quorvane")) << padrao.pastaDownload.toStdString();
}
