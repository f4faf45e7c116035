// The send dialogs and the follow-up list through their widgets: validation in order, one generation per
// opening reused by the deliveries, the e-mail on a local SMTP peer (and its refusal), ClickSign or ForSign
// by the user, the clipboard and WhatsApp texts; the list's filters, sorting, send and download; the
// opener the library installs.
#include "tests/documents/FixtureAssinatura.h"
#include "tests/support/SegredosDeTeste.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ContratoDeTeste.h"
#include "tests/support/Peers.h"

#include "backoffice/solicitacao/AssinaturaEletronica.h"
#include "core/ui/IntegerEdt.h"
#include "core/ui/RadioGrupo.h"
#include "core/util/IniFile.h"
#include "documents/signature/AberturaAssinatura.h"
#include "documents/signature/frmEnvioAssinaturaEletronica.h"
#include "documents/signature/frmEnvioEmailContratoAssinatura.h"
#include "documents/signature/frmSolicitacaoAssinaturaEletronica.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>
#include <QUrlQuery>

using assinaturateste::resposta;
using testsupport::MessageRecorder;

namespace {

// Drives the dialogs by clicks and judges them by what comes out: messages shown, requests
// received by a scripted HTTP peer, mail in a folder, table rows and files. The fixture points the
// program's settings at those peers and swaps the static hooks for PDF creation and browser
// opening. A test scripts the answers and changes the data first, then opens the dialog, clicks,
// and reads the results. That order matters because the dialog takes settings and customer data
// when it opens. Settings, hooks and clipboard are process-wide, so SetUp writes the settings and
// hooks again before a test body runs.
QJsonObject obj(const char *json) { return QJsonDocument::fromJson(json).object(); }

// The program's own PDF production (the contract printing), kept before the tests replace it.
const TfrmEnvioAssinaturaPai::GeradorPdf kGeradorDoPrograma = TfrmEnvioAssinaturaPai::GeraArquivoContrato();

} // namespace

// Adds to the base fixture an Ini file of its own, a mail server started on request, and two
// records of hook use: pdfs counts contract generations and navegador keeps the addresses sent to
// the browser.
class AssinaturaTelas : public testsupport::FixtureAssinatura {
protected:
    void SetUp() override
    {
        FixtureAssinatura::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // check the lines below would run on a half-built environment.
        if (HasFatalFailure())
            return;
        // The file lives in a temporary folder of this fixture object. GoogleTest builds a new
        // object per test, so a key written by one test, such as UsuariosPlataforma, is absent in
        // the next.
        Local->Ini = std::make_unique<TIniFile>(ini.filePath(QStringLiteral("Config.ini")));
        const assinatura::ConfigAssinatura c = config();
        auto escreve = [](const char *chave, const QString &v) {
            Local->Ini->WriteString(QStringLiteral("AssinaturaEletronica"), QString::fromLatin1(chave), v);
        };
        // Tokens, the ForSign key and the mailbox password go to the test secret store instead of
        // the Ini. SemChaveNoServidorNadaSai relies on this split: it empties the store while the
        // service addresses stay configured.
        auto segredo = [](const char *chave, const QString &v) {
            testsupport::DefineSegredoDeTeste(QStringLiteral("AssinaturaEletronica"), QString::fromLatin1(chave), v);
        };
        escreve("UrlClickSign", c.urlClickSign);
        segredo("TokenClickSign", c.tokenClickSign);
        escreve("UrlForSign", c.urlForSign);
        segredo("ChaveForSign", c.chaveForSign);
        escreve("UrlWhatsapp", c.urlWhatsapp);
        escreve("CaixaPostal", c.caixaPostal);
        segredo("SenhaCaixaPostal", c.senhaCaixaPostal);
        escreve("CertificadoCA", c.certificadoCA);
        // The same CA is written under a second section, used for mail. smtp() later replaces this
        // copy with its own certificate and leaves the one for the signature services as it is.
        Local->Ini->WriteString(QStringLiteral("E-mail"), QStringLiteral("CertificadoCA"), c.certificadoCA);
        // The contract printing's part: the PDF in the work folder under the usual names.
        TfrmEnvioAssinaturaPai::GeraArquivoContrato() = [this](TfrmEnvioAssinaturaPai &d) {
            const QString arq = pasta.filePath(QStringLiteral("AnexoPDF.pdf"));
            // The QFile is local, so its destructor closes the file on return and the content is
            // on disk before the dialog goes on to upload it.
            QFile f(arq);
            f.open(QIODevice::WriteOnly);
            f.write("%PDF-1.4 contrato\n");
            d.Envio.nmArquivoNoDisco = arq;
            // The disk name and the document names differ on purpose: the file stays AnexoPDF.pdf,
            // while the recorded names start with the contract code and the customer's CPF.
            d.Envio.nmCONTRATO = d.cdContrato + QStringLiteral("-") + d.Envio.cdCPFCliente + QStringLiteral("-CONTRATO.pdf");
            d.Envio.nmANEXO = d.cdContrato + QStringLiteral("-") + d.Envio.cdCPFCliente + QStringLiteral("-ANEXO.pdf");
            // Lets a test prove how often generation ran: 0 after a failed validation, 1 when a
            // second delivery reuses the link.
            ++pdfs;
            return true;
        };
        // Keeps the address so that the WhatsApp test can take it apart without starting a
        // browser.
        TfrmEnvioAssinaturaPai::AbreNavegador() = [this](const QString &u) { navegador << u; };
    }
    void TearDown() override
    {
        // The hook is static and its lambda captures this fixture, so the program's own generator
        // goes back before the object is destroyed.
        TfrmEnvioAssinaturaPai::GeraArquivoContrato() = kGeradorDoPrograma;
        FixtureAssinatura::TearDown();
    }

    // Opens the two-service dialog as a caller would: settings first, then the contract fields,
    // then show(). With clickSign false no user list is written, so the platform choice stays
    // hidden and ForSign applies.
    std::unique_ptr<TfrmEnvioEmailContratoAssinatura> dialogo(const QString &cd, const QString &canal, bool clickSign)
    {
        // The signed-in user is put second, after a comma and a space, so the list has to be split
        // and trimmed for the choice to appear. It is written before the dialog is built.
        if (clickSign)
            Local->Ini->WriteString(QStringLiteral("AssinaturaEletronica"), QStringLiteral("UsuariosPlataforma"),
                                    QStringLiteral("7, %1").arg(usuario));
        auto d = std::make_unique<TfrmEnvioEmailContratoAssinatura>();
        // The unique_ptr owns the dialog. With delete-on-close a successful send would destroy it
        // first, and the tests still read result() and isVisible() afterwards.
        d->setAttribute(Qt::WA_DeleteOnClose, false);
        // The constructor receives no contract, so these fields must be filled before show(),
        // after which the labels already hold the customer's data.
        d->cdContrato = cd;
        d->nnAssinatura = canal;
        d->idVenda = QStringLiteral("0");
        d->idFilialContrato = QStringLiteral("1");
        d->show();
        // Runs the events queued by show() so that visibility and loaded values are settled before
        // a test looks at them.
        QApplication::processEvents();
        // Item 0 is ClickSign and item 1 is ForSign; the saved idPlataforma is one higher, 1 and
        // 2.
        if (clickSign)
            d->rgPlataforma->setItemIndex(0);
        return d;
    }
    // Scripts one good answer for each of the three calls of a ClickSign generation: document,
    // signer, and the list that joins them and returns the link. Hence the tests expect exactly 3
    // requests, and a fourth would reveal a second generation.
    void clickSignOk()
    {
        peer->roteiro(QJsonObject{
            {QStringLiteral("/api/v1/documents"), QJsonArray{resposta(201, obj(R"({"document":{"key":"doc-1"}})"))}},
            {QStringLiteral("/api/v1/signers"), QJsonArray{resposta(201, obj(R"({"signer":{"key":"sig-1"}})"))}},
            {QStringLiteral("/api/v1/lists"), QJsonArray{resposta(201, obj(R"({"list":{"url":"https://cs.exemplo/sign/1"}})"))}}});
    }
    // Starts a mail server that accepts the given password, while the dialog logs in with the one
    // SetUp stored. Passing another value therefore produces a refused login. Call it before
    // dialogo(), since the dialog loads the company's mail settings on opening.
    void smtp(const QString &senha)
    {
        ASSERT_TRUE(testsupport::makeTestCertificates(tmp.path() + QStringLiteral("/tls"), cert));
        caixa = tmp.path() + QStringLiteral("/caixa");
        servidor = testsupport::startSmtpComLogin(caixa, cert.serverCert, cert.serverKey, QStringLiteral("assinatura@tres.exemplo"), senha);
        ASSERT_TRUE(servidor && servidor->started());
        // The port is known only once the server has started, so the company row is updated here
        // and not in SetUp.
        sql(QStringLiteral("update tbgEmpresa set dsHost = '127.0.0.1', dsPorta = '%1' where idEmpresa = 3").arg(servidor->port()));
        Local->Ini->WriteString(QStringLiteral("E-mail"), QStringLiteral("CertificadoCA"), cert.caCert);
    }
    // Counts the files in the mailbox's "new" folder, one per delivered message; a folder that
    // does not exist counts as 0.
    int mensagensNaCaixa() { return QDir(caixa + QStringLiteral("/new")).entryList(QDir::Files).size(); }

    QTemporaryDir ini, tmp;
    testsupport::TestCertificates cert;
    QString caixa;
    std::unique_ptr<testsupport::PeerProcess> servidor;
    QStringList navegador;
    int pdfs = 0;
};

TEST_F(AssinaturaTelas, AbreComOTitularEValidaEmOrdem)
{
    MessageRecorder msgs;
    // Both contacts are made invalid at once, an e-mail without @ and a phone of 7 digits, so the
    // message shown tells which check runs first.
    sql(QStringLiteral("update tbgPessoa set dsEmail = 'sem-arroba', cdFoneSMS = '8512345' where idPessoa = 701"));
    auto d = dialogo(QStringLiteral("7001"), QStringLiteral("2"), false);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Enviar E-mail - Contrato"));
    EXPECT_EQ(d->lblClienteCPF->text(), QStringLiteral("CPF: 529.982.247-25"));
    EXPECT_EQ(d->lblClienteDtNasc->text(), QStringLiteral("Dt. Nascimento: 31/01/1970"));
    // Channel "2" opens on item 1, the phone token. Item 0, chosen further down, is the token by
    // e-mail.
    EXPECT_EQ(d->rgAutenticacao->itemIndex(), 1);
    EXPECT_FALSE(d->rgPlataforma->isVisible()) << "a user outside the list gets no choice";
    EXPECT_EQ(d->rgPlataforma->itemIndex(), 1) << "ForSign by default";
    EXPECT_EQ(d->nmFantasia, QStringLiteral("PLANO TRES"));
    EXPECT_EQ(d->dsPorta, 587);

    // Sending by e-mail needs a valid address even when the token goes by phone, so this check
    // comes before the phone check.
    d->btnEnviar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("ATENÇÃO! E-mail Cliente inválido!\rPara enviar link da assinatura eletrônica por e-mail é "
                                          "necessário um E-mail válido!"));
    d->edtClienteEmail->setText(QStringLiteral("maria@cliente.exemplo"));
    d->btnEnviar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("ATENÇÃO! Celular do Cliente inválido!\rToken via SMS ou Whatsapp é necessário um telefone "
                                          "válido!"));
    // Copying the link sends no mail, yet the phone is still checked because the token depends on
    // it.
    d->btnCopia->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("ATENÇÃO! Celular do Cliente inválido!\rToken via SMS ou Whatsapp é necessário um telefone "
                                          "válido!"));
    // With the token by e-mail the phone, still invalid, no longer blocks; the address "x" is what
    // stops the delivery.
    d->rgAutenticacao->setItemIndex(0);
    d->edtClienteEmail->setText(QStringLiteral("x"));
    d->btnWhatsapp->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("ATENÇÃO! E-mail do Cliente inválido!\rToken via E-mail é necessário um E-mail válido!"));
    // Validation comes before generation: after four refused clicks there is no PDF and no
    // request.
    EXPECT_EQ(pdfs, 0);
    EXPECT_TRUE(peer->pedidos().isEmpty());
    EXPECT_TRUE(d->isVisible());

    // A legal person: "CNPJ: " and no birth date.
    auto j = dialogo(QStringLiteral("7003"), QStringLiteral("1"), false);
    EXPECT_EQ(j->lblClienteCPF->text(), QStringLiteral("CNPJ: 11.222.333/0001-81"));
    EXPECT_FALSE(j->lblClienteDtNasc->isVisible());
}

// The real contract printing produces the signature PDF, which goes to ForSign and is removed after the send.
TEST_F(AssinaturaTelas, PdfDaImpressaoDoContratoEnviado)
{
    MessageRecorder msgs;
    // Undoes the hook set by SetUp, so the PDF comes from the real printing code and pdfs is not
    // counted here.
    TfrmEnvioAssinaturaPai::GeraArquivoContrato() = kGeradorDoPrograma;
    // The sender prints the contract: the printing's code too.
    sql(testsupport::sqlContratoDeTeste());
    // The user also needs the printing code, and the sign-in has to come before the dialog opens.
    entraComo(52, QStringLiteral("imprime"), {kAssinatura, 105020000});
    Local->idFilialUsuario = 501;
    // Marks the contract for signature, gives the customer contacts that pass validation, and lets
    // user 52 see branch 501.
    sql(QStringLiteral("update cntContrato set nnAssinaturaEletronica = 1 where idContrato = 9001;"
                       "update tbgPessoa set dsEmail = 'maria@cliente.exemplo', cdFoneSMS = '62991234567' where idPessoa = 7001;"
                       "insert into segVisibilidadeFilial (idUsuario, idFilial) values (52, 501);"));
    peer->roteiro(QJsonObject{
        {QStringLiteral("/forsign/api/v2/document/upload"),
         QJsonArray{resposta(201, obj(R"({"data":{"id":"arq-5","fileName":"f.pdf","token":"t-5"}})"))}},
        {QStringLiteral("/forsign/api/v1/operation"),
         QJsonArray{resposta(200, obj(R"({"data":{"data":{"id":"op-5","members":[{"shortenedSignatureUrl":"https://fs.exemplo/5"}]}}})"))}}});
    auto d = dialogo(QStringLiteral("123456"), QStringLiteral("1"), false);
    // The helper sets branch 1, but this contract belongs to 501, so the value is replaced before
    // the click that prints.
    d->idFilialContrato = QStringLiteral("501");
    d->btnCopia->click();
    EXPECT_EQ(msgs.texts(), (QStringList{QStringLiteral("Texto copiado para a Área de Transferência"),
                                        QStringLiteral("Link para Assinatura gerada com sucesso!")}))
        << msgs.texts().join('|').toStdString();
    const QList<QJsonObject> p = peer->pedidos();
    ASSERT_GE(p.size(), 1);
    // The first request is the upload. It carries the disk name AnexoPDF.pdf, while the table row
    // below keeps the name built from contract and CPF.
    EXPECT_TRUE(p[0].value("body").toString().contains(QStringLiteral("filename=\"AnexoPDF.pdf\"")));
    EXPECT_TRUE(p[0].value("body").toString().contains(QStringLiteral("%PDF")));
    // Two identifiers meet in this row: 9001 is the internal idContrato, and 123456, at the start
    // of the path, is the contract code the dialog was opened with.
    EXPECT_EQ(valor(QStringLiteral("select concat_ws('|', idContrato, dsPATH) from cntContratoAssinatura")).toString(),
              QStringLiteral("9001|123456-52601815906-CONTRATO.pdf"));
    EXPECT_FALSE(QFile::exists(d->Diretorio + QStringLiteral("AnexoPDF.pdf")));
}

TEST_F(AssinaturaTelas, ClickSignEmailEnviadoFechaComOk)
{
    MessageRecorder msgs;
    clickSignOk();
    smtp(QStringLiteral("senha-caixa-assinatura"));
    auto d = dialogo(QStringLiteral("7001"), QStringLiteral("1"), true);
    EXPECT_TRUE(d->rgPlataforma->isVisible());
    d->btnEnviar->click();
    EXPECT_EQ(msgs.texts(), (QStringList{QStringLiteral("Email Cliente Enviado com Sucesso!"),
                                        QStringLiteral("Link para Assinatura gerada com sucesso!")}));
    // A send by e-mail ends with result 1; the clipboard and WhatsApp deliveries in the other
    // tests end with 2.
    EXPECT_EQ(d->result(), 1);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(peer->pedidos().size(), 3);
    EXPECT_EQ(mensagensNaCaixa(), 1);
    EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("AnexoPDF.pdf")))) << "the PDF stays after the send";
    // The recorder keeps the waiting texts, so the last step can be checked after the window has
    // closed.
    EXPECT_TRUE(msgs.loadingTexts.contains(QStringLiteral(
        "Gerando links para assinatura...\r\rAdicionando assinante...\r\rAguarde...\r\rPasso 4 de 4")));
    EXPECT_FALSE(msgs.loadingOpen);
    EXPECT_EQ(valor(QStringLiteral("select concat_ws('|', keyDocumento1, keyCliente, dsLinkCliente, idPlataforma) from cntContratoAssinatura"))
                  .toString(),
              QStringLiteral("doc-1|sig-1|https://cs.exemplo/sign/1|1"));
}

TEST_F(AssinaturaTelas, SmtpRecusadoSemSucessoEOLinkReusado)
{
    MessageRecorder msgs;
    clickSignOk();
    // The server expects a password other than the stored one, so the link is generated and then
    // the login fails.
    smtp(QStringLiteral("outra-senha"));
    auto d = dialogo(QStringLiteral("7001"), QStringLiteral("1"), true);
    d->btnEnviar->click();
    // Exactly one message means that the failure is reported and neither success text follows it.
    ASSERT_EQ(msgs.messages.size(), 1) << msgs.texts().join('|').toStdString();
    // Only the prefix is compared, because the rest depends on the mail error. The password must
    // not appear in it.
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("Erro na conexão ou autenticação: "))) << msgs.last().toStdString();
    EXPECT_FALSE(msgs.last().contains(QStringLiteral("senha-caixa-assinatura")));
    EXPECT_TRUE(d->isVisible()) << "the dialog closed after a failed mail";
    EXPECT_EQ(mensagensNaCaixa(), 0);

    // The clipboard reuses the link: no second generation.
    msgs.clear();
    d->btnCopia->click();
    // The count is still the 3 requests of the first click. Together with one PDF and one table
    // row, it shows that the failed mail did not discard the link.
    EXPECT_EQ(peer->pedidos().size(), 3);
    EXPECT_EQ(pdfs, 1);
    // The clipboard text breaks lines with \r\n; the WhatsApp text uses a bare \r, so the two are
    // separate texts.
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("Senhor(a) Cliente,\r\npara efetuar a assinatura dos documentos\r\nacesse: https://cs.exemplo/sign/1\r\n\r\n"));
    EXPECT_EQ(msgs.texts(), (QStringList{QStringLiteral("Texto copiado para a Área de Transferência"),
                                        QStringLiteral("Link para Assinatura gerada com sucesso!")}));
    EXPECT_EQ(d->result(), 2);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from cntContratoAssinatura")).toInt(), 1);
}

TEST_F(AssinaturaTelas, ForSignPadraoPeloWhatsapp)
{
    MessageRecorder msgs;
    peer->roteiro(QJsonObject{
        {QStringLiteral("/forsign/api/v2/document/upload"),
         QJsonArray{resposta(200, obj(R"({"data":{"id":"arq-1","fileName":"a.pdf","token":"t-1"}})"))}},
        {QStringLiteral("/forsign/api/v1/operation"),
         QJsonArray{resposta(200, obj(R"({"data":{"data":{"id":"op-1","members":[{"shortenedSignatureUrl":"https://fs.exemplo/1"}]}}})"))}}});
    auto d = dialogo(QStringLiteral("7001"), QStringLiteral("3"), false);
    d->btnWhatsapp->click();
    // Fatal on purpose: first() on an empty list would crash instead of reporting the messages.
    ASSERT_EQ(navegador.size(), 1) << msgs.texts().join('|').toStdString();
    const QUrl u(navegador.first());
    EXPECT_EQ(u.host(), QStringLiteral("web.whatsapp.exemplo"));
    EXPECT_EQ(u.path(), QStringLiteral("/send"));
    const QUrlQuery q(u);
    // The country code 55 is put before the customer's 11 digits, which gives 13.
    EXPECT_EQ(q.queryItemValue(QStringLiteral("phone")), QStringLiteral("5585991234567"));
    // Full decoding is needed because QUrlQuery by default leaves characters such as the carriage
    // return percent-encoded.
    EXPECT_EQ(q.queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded),
              QStringLiteral("Senhor(a) Cliente, \rpara efetuar a assinatura dos documentos \racesse: https://fs.exemplo/1\r"));
    EXPECT_EQ(QApplication::clipboard()->text(), q.queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded));
    EXPECT_EQ(d->result(), 2);
    // The operation id goes to keyDocumento1 and the upload id to keyDocumento2, the reverse of
    // the order in which they arrive. The list's download later builds its address from
    // keyDocumento1.
    EXPECT_EQ(valor(QStringLiteral("select concat_ws('|', idPlataforma, keyDocumento1, keyDocumento2) from cntContratoAssinatura")).toString(),
              QStringLiteral("2|op-1|arq-1"));
}

TEST_F(AssinaturaTelas, ForSignUploadFalhoSemEmail)
{
    MessageRecorder msgs;
    smtp(QStringLiteral("senha-caixa-assinatura"));
    // No answer is scripted for the operation call, because a failed upload must end the
    // generation there.
    peer->roteiro(QJsonObject{{QStringLiteral("/forsign/api/v2/document/upload"), QJsonArray{resposta(500, QStringLiteral("falhou"))}}});
    auto d = dialogo(QStringLiteral("7001"), QStringLiteral("1"), false);
    d->btnEnviar->click();
    // The service's own text comes first, then the general failure message.
    EXPECT_EQ(msgs.texts(), (QStringList{QStringLiteral("Erro: falhou"), QStringLiteral("Erro ao gerar Link para Assinatura!")}));
    EXPECT_EQ(peer->pedidos().size(), 1);
    // The mail server is up and would accept the login, so an empty mailbox shows that no mail
    // goes out without a link.
    EXPECT_EQ(mensagensNaCaixa(), 0);
    EXPECT_TRUE(d->isVisible());
    // The button is enabled again, so the user can retry in the same dialog.
    EXPECT_TRUE(d->btnEnviar->isEnabled());
}

// Without the service's key on the server, the send stops before any request and the message names the
// server parameter; ClickSign the same with its token.
TEST_F(AssinaturaTelas, SemChaveNoServidorNadaSai)
{
    MessageRecorder msgs;
    // Runs after SetUp stored the secrets, so the addresses remain valid and just the keys are
    // absent.
    testsupport::LimpaSegredosDeTeste();
    // ForSign goes first because the ClickSign case writes the user into UsuariosPlataforma, and
    // that entry would still be there for a later dialog.
    const struct { bool clickSign; const char *parametro; } casos[] = {
        {false, "ASSINATURA ELETRONICA - CHAVE FORSIGN"}, {true, "ASSINATURA ELETRONICA - TOKEN CLICKSIGN"}};
    for (const auto &c : casos) {
        msgs.clear();
        auto d = dialogo(QStringLiteral("7001"), QStringLiteral("3"), c.clickSign);
        d->btnWhatsapp->click();
        EXPECT_TRUE(msgs.texts().join('|').contains(QStringLiteral("não está configurado: grave o parâmetro \"%1\" no cadastro "
                                                                   "de parâmetros.").arg(QLatin1String(c.parametro))))
            << msgs.texts().join('|').toStdString();
        EXPECT_TRUE(navegador.isEmpty());
    }
    EXPECT_TRUE(peer->pedidos().isEmpty());
}

TEST_F(AssinaturaTelas, DialogoDeUmServicoSempreClickSign)
{
    MessageRecorder msgs;
    clickSignOk();
    // The user is put on the list that shows the platform choice in the other dialog, so its
    // absence here comes from this dialog itself.
    Local->Ini->WriteString(QStringLiteral("AssinaturaEletronica"), QStringLiteral("UsuariosPlataforma"), QString::number(usuario));
    TfrmEnvioAssinaturaEletronica d;
    // The dialog is on the stack, and deleting it on close would free memory that was not
    // allocated with new.
    d.setAttribute(Qt::WA_DeleteOnClose, false);
    d.cdContrato = QStringLiteral("7100");
    d.nnAssinatura = QStringLiteral("1");
    d.idVenda = QStringLiteral("900");
    d.idTipoDocumento = 2;
    d.show();
    QApplication::processEvents();
    EXPECT_FALSE(d.rgPlataforma->isVisible());
    EXPECT_EQ(d.lblClienteCPF->text(), QStringLiteral("CPF: 381.920.374-52"));
    d.btnCopia->click();
    EXPECT_EQ(peer->pedidos().size(), 3) << msgs.texts().join('|').toStdString();
    // Index 1 is the signer request, the second of the three.
    EXPECT_TRUE(peer->pedidos().at(1).value("body").toString().contains(QStringLiteral("\"has_documentation\":true")));
    // concat_ws skips nulls, so without coalesce a missing idContrato would vanish from the text.
    // Here the row has no contract id and is tied to sale 900 as a pre-contract.
    EXPECT_EQ(valor(QStringLiteral("select concat_ws('|', coalesce(idContrato::text, 'nulo'), idVenda, flPreContrato, idPlataforma)"
                                   " from cntContratoAssinatura")).toString(),
              QStringLiteral("nulo|900|t|1"));
}

TEST_F(AssinaturaTelas, ListaFiltraOrdenaEnviaEBaixa)
{
    MessageRecorder msgs;
    sql(QStringLiteral(R"(
update cntContrato set nnAssinaturaEletronica = 0 where idContrato = 503;
insert into cntContratoAssinatura (idContrato, cdContrato, flPreContrato, keyDocumento1, dsStatus, dtStatus, dtCadastro,
                                   dtAguardaAssinatura, idPlataforma) values
    (501, '7001', false, 'op-9', 'ASSINADO', '2024-03-02', '2024-03-01', '2024-04-01', 2);
)"));
    QTemporaryDir sqls;
    // Set before show(), because the first load of the list already saves its SQL; exactly one
    // file is expected at this point.
    Local->Ini->WriteString(QStringLiteral("Qor"), QStringLiteral("CaminhoSalvarTextoSQL"), sqls.path());
    TfrmSolicitacaoAssinaturaEletronica t;
    t.setAttribute(Qt::WA_DeleteOnClose, false);
    t.show();
    QApplication::processEvents();
    EXPECT_EQ(t.windowTitle(), QStringLiteral("Solicitação Assinatura Eletrônica"));
    // The list's SQL is saved for diagnosis, without any key or token of the settings.
    const QStringList salvos = QDir(sqls.path()).entryList({QStringLiteral("*SolicitacaoAssinaturaEletronica_MontaQry.sql")});
    ASSERT_EQ(salvos.size(), 1);
    const QByteArray texto = assinaturateste::lerArquivo(QDir(sqls.path()).filePath(salvos.first()));
    EXPECT_TRUE(texto.contains("cntContratoAssinatura"));
    for (const QString &s : {kToken, kChaveForSign, QStringLiteral("senha-caixa-assinatura")})
        EXPECT_FALSE(texto.contains(s.toUtf8()));
    EXPECT_EQ(t.cbbRegional->count(), 2);
    EXPECT_EQ(t.LSV->topLevelItemCount(), 0) << "7003 is not marked";
    // The click on the checkbox reloads the list by itself, so 7003 appears without the refresh
    // button.
    t.chbFlagAssinatura->click();
    ASSERT_EQ(t.LSV->topLevelItemCount(), 1);
    EXPECT_EQ(t.LSV->topLevelItem(0)->text(0), QStringLiteral("7003"));
    EXPECT_FALSE(t.btnDownloadDoc->isEnabled()) << "a line never sent";
    // Contract 7003 has signature type 0, so the button answers with a message and opens no
    // dialog.
    t.btnAssinatura->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Este contrato não está marcado para Assinatura Eletrônica!"));

    // The enum value serves directly as the combo index, so the order of the combo's items must
    // match the enum.
    t.cbbStatusAssinatura->setCurrentIndex(assinatura::sfTodosEnviados);
    t.btnAtualizar->click();
    ASSERT_EQ(t.LSV->topLevelItemCount(), 1);
    EXPECT_EQ(t.lblQuantidade->text(), QStringLiteral("Quantidade: 1"));
    // The tree owns this item; the pointer is good until the list is loaded again.
    QTreeWidgetItem *l = t.LSV->topLevelItem(0);
    EXPECT_EQ(l->text(5), QStringLiteral("ASSINADO"));
    // Column 7 shows dtCadastro, 2024-03-01 in the table, as day/month/year.
    EXPECT_EQ(l->text(7), QStringLiteral("01/03/2024"));
    EXPECT_TRUE(t.btnDownloadDoc->isEnabled());

    QTemporaryDir destino;
    // Answers the folder question without a window. The lambda refers to a local variable, so the
    // hook is cleared right after the click.
    TfrmSolicitacaoAssinaturaEletronica::EscolhePasta() = [&](QWidget *) { return destino.path(); };
    peer->roteiro(QJsonObject{{QStringLiteral("/forsign/api/v1/operation/op-9/zip"),
                               QJsonArray{resposta(200, obj(R"({"success":true,"statusCode":200,"data":{"name":"c","base64File":"UEs="}})"))}}});
    msgs.clear();
    t.btnDownloadDoc->click();
    TfrmSolicitacaoAssinaturaEletronica::EscolhePasta() = nullptr;
    // A successful download shows no message; the proof is the file, named from contract, document
    // key and the name in the answer: 7001, op-9 and c.
    EXPECT_TRUE(msgs.messages.isEmpty()) << msgs.texts().join('|').toStdString();
    EXPECT_TRUE(QFile::exists(QDir(destino.path()).filePath(QStringLiteral("7001_op-9_c.zip"))));
    EXPECT_TRUE(msgs.loadingTexts.contains(QStringLiteral("Tentando baixar o arquivo...\rAguarde...")));

    // The send opens the two-service dialog with the line's values.
    assinatura::LinhaAcompanhamento aberta;
    // Starts as true so that the false expected below can come only from the hook having been
    // called.
    bool pre = true;
    TfrmSolicitacaoAssinaturaEletronica::AbreEnvio() = [&](QWidget *, const assinatura::LinhaAcompanhamento &x, bool p) {
        // The line arrives by reference, so it is copied to be examined after the click.
        aberta = x;
        pre = p;
    };
    t.btnAssinatura->click();
    TfrmSolicitacaoAssinaturaEletronica::AbreEnvio() = nullptr;
    EXPECT_EQ(aberta.cdContrato, QStringLiteral("7001"));
    EXPECT_EQ(aberta.nnAssinatura, 1);
    EXPECT_EQ(aberta.idFilial, 1);
    EXPECT_FALSE(pre);

    // "CONTRATO" enables the contract edit, reset on every change of status.
    t.cbbStatusAssinatura->setCurrentIndex(assinatura::sfContrato);
    EXPECT_TRUE(t.edtContrato->isEnabled());
    // Gives the edit a value, so the 0 read after the status change proves a reset and not an edit
    // that was empty all along.
    t.edtContrato->setValor(7001);
    t.cbbStatusAssinatura->setCurrentIndex(assinatura::sfAberto);
    EXPECT_EQ(t.edtContrato->Valor(), 0);
    EXPECT_FALSE(t.edtContrato->isEnabled());
}

TEST_F(AssinaturaTelas, OrdenacaoDasColunas)
{
    // The dates are picked so that text and date order disagree: descending by date gives
    // 01/12/2024, 15/02/2024, 20/11/2023, while descending as text would give exactly the reverse.
    sql(QStringLiteral(R"(
insert into cntContratoAssinatura (idContrato, cdContrato, flPreContrato, keyDocumento1, dsStatus, dtCadastro, dtAguardaAssinatura,
                                   idPlataforma) values
    (501, '7001', false, 'a', 'ABERTO', '2024-12-01', '2025-01-01', 1),
    (501, '7001', false, 'b', 'outro', '2024-02-15', '2024-03-15', 1),
    (503, '7003', false, 'c', 'ASSINADO', '2023-11-20', '2023-12-20', 1);
)"));
    TfrmSolicitacaoAssinaturaEletronica t;
    t.setAttribute(Qt::WA_DeleteOnClose, false);
    t.show();
    QApplication::processEvents();
    t.cbbStatusAssinatura->setCurrentIndex(assinatura::sfTodosEnviados);
    t.btnAtualizar->click();
    ASSERT_EQ(t.LSV->topLevelItemCount(), 3);
    // Reads one column from top to bottom, so a comparison with a single string checks the order
    // of all rows.
    auto coluna = [&t](int c) {
        QStringList r;
        for (int i = 0; i < t.LSV->topLevelItemCount(); ++i)
            r << t.LSV->topLevelItem(i)->text(c);
        return r.join(QLatin1Char(' '));
    };
    // A first click on "Contrato" sorts descending; another column keeps the direction; the same reverses.
    t.LSV->header()->sectionClicked(0);
    EXPECT_EQ(coluna(0), QStringLiteral("7003 7001 7001"));
    // Column 7 is new but the direction stays descending from the first click, so the latest date
    // comes first.
    t.LSV->header()->sectionClicked(7);
    EXPECT_EQ(coluna(7), QStringLiteral("01/12/2024 15/02/2024 20/11/2023")) << "dates, not text";
    t.LSV->header()->sectionClicked(7);
    EXPECT_EQ(coluna(7), QStringLiteral("20/11/2023 15/02/2024 01/12/2024"));
    // The second click on column 7 left the direction ascending, and column 5 inherits it.
    t.LSV->header()->sectionClicked(5);
    EXPECT_EQ(coluna(5), QStringLiteral("ABERTO ASSINADO outro")) << "text without case";
}

TEST_F(AssinaturaTelas, AberturaInstaladaParaOsOutros)
{
    MessageRecorder msgs;
    // Registers the opener through which other modules reach the dialogs without including them;
    // it has to run before the opener is fetched below.
    assinatura::InstalaAbertura();
    ASSERT_TRUE(backoffice::TemAssinaturaEletronica());
    backoffice::PedidoAssinatura p;
    p.cdContrato = QStringLiteral("7001");
    // Type "0" means not marked for signature, the same refusal the list gives for 7003.
    p.nnAssinatura = QStringLiteral("0");
    // Called with no parent window. The refusal has to come before a modal dialog opens, as one
    // would wait here for a user.
    backoffice::AbreAssinaturaEletronica()(nullptr, p);
    EXPECT_EQ(msgs.last(), QStringLiteral("Este contrato não está marcado para Assinatura Eletrônica!"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
