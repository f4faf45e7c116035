/*
 * Clicks through the window that has a company's CSV generated on a web server and then downloads
 * it, and checks the parsing of the settings it relies on. The fixture puts a local HTTP server in
 * place of the real one, a recorder in place of the message boxes and a callback in place of the
 * folder dialog. A click sends HEAD, then POST if the day's file is not there, then asks for a
 * folder and sends GET. The server and the callback read the fixture's members at each call, so a
 * test steers the next reply by assigning them beforehand. The last test needs no window and reads
 * a temporary ini file directly.
 */
#include "tests/support/SegredosDeTeste.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/MessageRecorder.h"

#include "core/Local.h"
#include "core/util/IniFile.h"
#include "partners/convenios/IntegracaoDrogasil.h"
#include "partners/telas/frmGerarArquivoIntegracaoDrogasil.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace conveniados;
using namespace testsupport;

namespace {

const QString kSecao = QStringLiteral("IntegracaoDrogaSil");
const QString kToken = QStringLiteral("0123456789abcdef0123456789abcdef01234567");
const QByteArray kCsv = "NOME;CPF\nANA;12345678901\n";
// The name ends in the login date as ddMMyyyy: 5 March 2026 gives 05032026. It must agree with the
// dtServidor that SetUp assigns, or HEAD never finds the file.
const QByteArray kArquivoDoLogin = "/ArquivosAnexados/IntegracaoDrogaSil/EmpresaExemplo/EmpresaExemplo_05032026.csv";
const QByteArray kServico = "/webServiceServer/BackOffice.svc/ListarDependentesIntegracaoDrogaSil";

// A context without a database, logged in late on 5 March 2026 (the day of the file's name), with a
// stand-in of the group's web server: HEAD answers `existe` for the login day's file and 404 for any
// other, POST `statusGeracao` with the right Basic token and 401 without it, GET the CSV.
class DrogasilTela : public ::testing::Test {
protected:
    // The settings are written before the window is shown, because showing it is what reads them.
    // The server address has to come from srv at run time.
    void SetUp() override
    {
        Local = &local;
        local.dtServidor = QDateTime(QDate(2026, 3, 5), QTime(23, 50));
        local.Ini->EraseSection(kSecao);
        local.Ini->WriteString(kSecao, QStringLiteral("Servidor"), srv.baseUrl());
        testsupport::DefineSegredoDeTeste(kSecao, QStringLiteral("Token"), kToken);
        janela = std::make_unique<TfrmGerarArquivoIntegracaoDrogasil>();
        // Stands in for the folder dialog. It returns pasta as it is at the moment of the call,
        // and the counter lets a test prove that the dialog was not reached.
        janela->EscolhePasta = [this] {
            ++pastasPedidas;
            return pasta;
        };
        janela->show();
    }
    // The window goes first, while Local still points at a live object. Clearing the secrets and
    // the ini section keeps one test's settings out of the next.
    void TearDown() override
    {
        testsupport::LimpaSegredosDeTeste();
        janela.reset();
        local.Ini->EraseSection(kSecao);
        Local = nullptr;
    }
    // The window shown again, so it reads the settings written after SetUp.
    void releConfiguracao()
    {
        // Hiding comes first because Qt ignores show() on a widget that is already visible, and
        // the settings would not be read again.
        janela->hide();
        janela->show();
    }
    void escolheExemplo()
    {
        // Two entries are the prompt at index 0 and the example company at index 1. A failed
        // ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(janela->cbbEmpresa->count(), 2);
        janela->cbbEmpresa->setCurrentIndex(1);
    }
    QList<QByteArray> metodos() const
    {
        QList<QByteArray> m;
        for (const HttpTestRequest &r : srv.requests())
            m << r.method;
        return m;
    }
    // Built from the current pasta on each call, so after a test changes the folder this path
    // follows it.
    QString salvo() const { return QDir(pasta).filePath(QStringLiteral("EmpresaExemplo_05032026.csv")); }

    // Declaration order matters: members are destroyed in reverse, so local outlives the window,
    // and pasta can be initialised from dir because dir comes before it.
    TLocal local;
    bool existe = false;
    int statusGeracao = 200;
    int statusDownload = 200;
    HttpTestServer srv{[this](const HttpTestRequest &r) {
        HttpTestResponse resp;
        // The Basic credentials are the token as user name with an empty password, hence the colon
        // before the Base64 encoding. A wrong token gives 401 whatever statusGeracao holds.
        if (r.method == "HEAD")
            resp.status = existe && r.path == kArquivoDoLogin ? 200 : 404;
        else if (r.method == "POST")
            resp.status = r.headers.value("authorization") == "Basic " + (kToken.toUtf8() + ':').toBase64() ? statusGeracao : 401;
        else {
            // The body is set even with an error status, so a failed download is told by its
            // status and not by missing content.
            resp.status = statusDownload;
            resp.body = kCsv;
        }
        return resp;
    }};
    QTemporaryDir dir;
    QString pasta = dir.path();
    int pastasPedidas = 0;
    MessageRecorder msgs;
    std::unique_ptr<TfrmGerarArquivoIntegracaoDrogasil> janela;
};

TEST_F(DrogasilTela, ListaDeEmpresasESemEmpresaEscolhida)
{
    auto &f = *janela;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Gerar Arquivo CSV - Importação Manual"));
    ASSERT_EQ(f.cbbEmpresa->count(), 2);
    EXPECT_EQ(f.cbbEmpresa->itemText(0), QStringLiteral("-- SELECIONE UMA EMPRESA"));
    EXPECT_EQ(f.cbbEmpresa->itemText(1), QStringLiteral("Empresa Exemplo | 12.345.678/0001-90"));
    EXPECT_EQ(f.cbbEmpresa->currentIndex(), 0);

    // With the prompt still selected the click must stop at the message, before any request and
    // before the folder dialog.
    f.btnGerar->click();
    ASSERT_EQ(msgs.messages.size(), 1);
    EXPECT_EQ(msgs.messages[0].kind, MessageSink::Kind::Info);
    EXPECT_EQ(msgs.last(), QStringLiteral("Selecione a Empresa que deseja Baixr o Arquivo"));
    EXPECT_TRUE(srv.requests().isEmpty());
    EXPECT_EQ(pastasPedidas, 0);
}

// existe stays false, so HEAD gets 404 and the window goes on to generate. GET succeeds all the
// same, since the server does not consult existe for it.
TEST_F(DrogasilTela, GeraComCorpoLiteralEBaixaComODiaDoLogin)
{
    auto &f = *janela;
    escolheExemplo();
    f.btnGerar->click();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Download Concluído!")});
    EXPECT_EQ(msgs.loadingTexts, QStringList{QStringLiteral("Gerando Arquivo!\rAguarde...")});
    EXPECT_FALSE(msgs.loadingOpen);
    // Fatal on a mismatch, because the lines below index the three requests directly.
    ASSERT_EQ(metodos(), (QList<QByteArray>{"HEAD", "POST", "GET"}));
    const QList<HttpTestRequest> r = srv.requests();
    EXPECT_EQ(r[0].path, kArquivoDoLogin);
    EXPECT_EQ(r[1].path, kServico);
    // The CNPJ is sent as digits only: 12.345.678/0001-90 becomes 12345678000190.
    EXPECT_EQ(r[1].body, QByteArrayLiteral("CNPJ=12345678000190&GerarCSV=true"));
    EXPECT_EQ(r[2].path, kArquivoDoLogin);
    EXPECT_EQ(pastasPedidas, 1);
    EXPECT_EQ(f.ArquivoGerado, salvo());
    QFile arq(salvo());
    ASSERT_TRUE(arq.open(QIODevice::ReadOnly));
    EXPECT_EQ(arq.readAll(), kCsv);
}

TEST_F(DrogasilTela, ArquivoJaGeradoSoOfereceODownload)
{
    auto &f = *janela;
    existe = true;
    escolheExemplo();
    // The reply the recorder gives to the question. With No, the click ends after HEAD.
    msgs.answers = {mrNo};
    f.btnGerar->click();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Já foi Gerado um Arquivo Hoje, deseja Baixar Novamente?")});
    EXPECT_EQ(metodos(), QList<QByteArray>{"HEAD"});
    EXPECT_EQ(pastasPedidas, 0);

    msgs.clear();
    msgs.answers = {mrYes};
    f.btnGerar->click();
    EXPECT_EQ(msgs.texts(), (QStringList{QStringLiteral("Já foi Gerado um Arquivo Hoje, deseja Baixar Novamente?"),
                                         QStringLiteral("Download Concluído!")}));
    // The server's request list is not reset between the clicks: the first HEAD is from the
    // refused click, the second HEAD and the GET from the accepted one.
    EXPECT_EQ(metodos(), (QList<QByteArray>{"HEAD", "HEAD", "GET"}));
    EXPECT_TRUE(msgs.loadingTexts.isEmpty());
    EXPECT_TRUE(QFile::exists(salvo()));
}

TEST_F(DrogasilTela, GeracaoRecusadaOuSemResposta)
{
    auto &f = *janela;
    // A server that does not answer at all: a port nobody listens on any more.
    QTcpServer livre;
    ASSERT_TRUE(livre.listen(QHostAddress::LocalHost));
    // The port is read before close(), since a closed QTcpServer reports port 0.
    const QString semResposta = QStringLiteral("http://127.0.0.1:%1").arg(livre.serverPort());
    livre.close();

    struct Caso {
        const char *nome;
        int status;
        QString servidor;
        QString token;
    };
    // The second case keeps status 200 but is answered 401 because of its token. In the third,
    // HEAD gets no answer either, and the window still goes on to the generation, which then
    // reports the error.
    const Caso casos[] = {
        {"500", 500, srv.baseUrl(), kToken},
        {"token recusado", 200, srv.baseUrl(), QStringLiteral("outro")},
        {"sem resposta", 200, semResposta, kToken},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        statusGeracao = c.status;
        local.Ini->WriteString(kSecao, QStringLiteral("Servidor"), c.servidor);
        testsupport::DefineSegredoDeTeste(kSecao, QStringLiteral("Token"), c.token);
        releConfiguracao();
        escolheExemplo();
        msgs.clear();
        // Emptied separately because clear() leaves the loading texts alone, which the count in
        // the next test depends on.
        msgs.loadingTexts.clear();
        f.btnGerar->click();
        ASSERT_EQ(msgs.messages.size(), 1);
        EXPECT_EQ(msgs.messages[0].kind, MessageSink::Kind::Error);
        EXPECT_EQ(msgs.last(), QStringLiteral("Erro Ao gerar o Arquivo"));
        EXPECT_EQ(msgs.loadingTexts, QStringList{QStringLiteral("Gerando Arquivo!\rAguarde...")});
        EXPECT_FALSE(msgs.loadingOpen);
    }
    // The folder is asked for only after a successful generation, so none of the three cases
    // reaches the dialog.
    EXPECT_EQ(pastasPedidas, 0);
    EXPECT_FALSE(QFile::exists(salvo()));
}

TEST_F(DrogasilTela, FalhasDoDownloadEConfiguracaoIncompleta)
{
    auto &f = *janela;
    escolheExemplo();
    // Cancelled folder dialog: the file was built, nothing is asked or saved.
    pasta.clear();
    f.btnGerar->click();
    EXPECT_TRUE(msgs.texts().isEmpty());
    // POST comes before the dialog, so cancelling the folder prevents the GET but not the
    // generation.
    EXPECT_EQ(metodos(), (QList<QByteArray>{"HEAD", "POST"}));

    struct Caso {
        const char *nome;
        int statusDownload;
        QString pasta;
        QString mensagem;
    };
    const QString inexistente = dir.filePath(QStringLiteral("nao/existe"));
    // The first case fails on the server with a usable folder, the second on the disk with a good
    // reply.
    const Caso casos[] = {
        {"HTTP 404", 404, dir.path(), QStringLiteral("Erro: EDownload | Mensagem: HTTP 404.")},
        {"pasta inexistente", 200, inexistente,
         QStringLiteral("Erro: EArquivo | Mensagem: Não foi possível gravar ")
             + QDir::toNativeSeparators(inexistente + QStringLiteral("/EmpresaExemplo_05032026.csv"))},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        statusDownload = c.statusDownload;
        pasta = c.pasta;
        msgs.clear();
        f.btnGerar->click();
        ASSERT_EQ(msgs.messages.size(), 1);
        EXPECT_EQ(msgs.messages[0].kind, MessageSink::Kind::Error);
        // Only the beginning is compared, so the message may carry further detail after it.
        EXPECT_TRUE(msgs.last().startsWith(c.mensagem)) << msgs.last().toStdString();
        EXPECT_FALSE(QFile::exists(salvo()));
    }

    // Without the server or the token the window says which setting is missing and asks nothing.
    const int antes = srv.requests().size();
    // Both counts are taken here so that the two clicks below can be measured against them.
    const int carregamentos = msgs.loadingTexts.size();
    local.Ini->WriteString(kSecao, QStringLiteral("Servidor"), QString());
    releConfiguracao();
    escolheExemplo();
    msgs.clear();
    f.btnGerar->click();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("O servidor web da integração DrogaSil não está configurado: "
                                                       "preencha Servidor em [IntegracaoDrogaSil] no Config.ini.")});
    // The server is restored so that the token is the one setting missing in this second half.
    local.Ini->WriteString(kSecao, QStringLiteral("Servidor"), srv.baseUrl());
    testsupport::DefineSegredoDeTeste(kSecao, QStringLiteral("Token"), QString());
    releConfiguracao();
    escolheExemplo();
    msgs.clear();
    f.btnGerar->click();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("O serviço da integração DrogaSil não está configurado: grave o "
                                                       "parâmetro \"INTEGRACAO DROGASIL - TOKEN\" no cadastro de parâmetros.")});
    EXPECT_EQ(msgs.loadingTexts.size(), carregamentos);
    // The click without a server sends nothing. The one without a token still sends HEAD, which
    // needs no token, and stops before the loading notice.
    EXPECT_EQ(srv.requests().size(), antes + 1);   // the existence test, no generation
}

TEST(ConfigDrogasil, EmpresasEServidorDasConfiguracoes)
{
    QTemporaryDir dir;
    TIniFile ini(dir.filePath(QStringLiteral("Config.ini")));
    // No company configured: the demo's example.
    ConfigDrogasil c = ConfigDrogasil::lerIni(&ini);
    ASSERT_EQ(c.empresas.size(), 1);
    EXPECT_EQ(c.empresas[0].Entrada(), QStringLiteral("Empresa Exemplo | 12.345.678/0001-90"));

    // Entries in the order of their numbers; those that do not read as name, CNPJ and folder are left out.
    ini.WriteString(kSecao, QStringLiteral("Empresa10"), QStringLiteral("Décima Empresa | 11.222.333/0001-81 | decima"));
    // A repeated space in the name is reduced to one, and a CNPJ given as bare digits is shown
    // with its punctuation.
    ini.WriteString(kSecao, QStringLiteral("Empresa2"), QStringLiteral("Grupo  Dois Ltda | 11222333000181 | dois"));
    ini.WriteString(kSecao, QStringLiteral("Empresa3"), QStringLiteral("Sem Pasta | 11.222.333/0001-81"));
    // Twelve digits instead of the fourteen a CNPJ has.
    ini.WriteString(kSecao, QStringLiteral("Empresa4"), QStringLiteral("CNPJ Curto | 11.222.333/0001 | curto"));
    // A folder or a name that climbs out of its directory is rejected, since both form part of the
    // file's path.
    ini.WriteString(kSecao, QStringLiteral("Empresa5"), QStringLiteral("Fora | 11.222.333/0001-81 | .."));
    ini.WriteString(kSecao, QStringLiteral("Empresa6"), QStringLiteral("../Fora | 11.222.333/0001-81 | fora"));
    // Dropping the X would leave fourteen digits, so this entry proves that letters are refused
    // and not stripped.
    ini.WriteString(kSecao, QStringLiteral("Empresa7"), QStringLiteral("Letras | 11.222.333/0001-8X1 | letras"));
    c = ConfigDrogasil::lerIni(&ini);
    // Two of the seven entries remain, and the built-in example is no longer added once companies
    // are configured.
    ASSERT_EQ(c.empresas.size(), 2);
    EXPECT_EQ(c.empresas[0].Entrada(), QStringLiteral("Grupo Dois Ltda | 11.222.333/0001-81"));
    EXPECT_EQ(RadicalArquivoDrogasil(c.empresas[0].Entrada()), QStringLiteral("GrupoDoisLtda"));
    EXPECT_EQ(c.empresas[1].pasta, QStringLiteral("decima"));
    EXPECT_EQ(CorpoGeracaoDrogasil(c.empresas[1].Entrada()), QByteArrayLiteral("CNPJ=11222333000181&GerarCSV=true"));

    // The server: a host name is reached over HTTPS; plain HTTP only on this machine.
    const struct {
        // An empty endereco means the server is refused. Accepted addresses lose their trailing
        // slash, while a query string, another scheme or a blank value is turned down.
        QString servidor, endereco;
    } casos[] = {
        {QStringLiteral("web.grupo.com.br"), QStringLiteral("https://web.grupo.com.br")},
        {QStringLiteral("https://web.grupo.com.br/"), QStringLiteral("https://web.grupo.com.br")},
        {QStringLiteral("http://127.0.0.1:8080"), QStringLiteral("http://127.0.0.1:8080")},
        {QStringLiteral("http://web.grupo.com.br"), QString()},
        {QStringLiteral("ftp://web.grupo.com.br"), QString()},
        {QStringLiteral("https://web.grupo.com.br/?x=1"), QString()},
        {QStringLiteral("  "), QString()},
    };
    for (const auto &k : casos) {
        ConfigDrogasil s;
        s.servidor = k.servidor;
        QString erro;
        EXPECT_EQ(s.Endereco(&erro), k.endereco) << k.servidor.toStdString();
        // Exactly one of the two is filled: an accepted server leaves erro empty, and a refused
        // one must explain itself.
        EXPECT_EQ(erro.isEmpty(), !k.endereco.isEmpty()) << k.servidor.toStdString();
    }
}

} // namespace
