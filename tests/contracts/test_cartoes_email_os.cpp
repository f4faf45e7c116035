/*
 * Runs the card, e-mail and service-order screens against a test database, clicking their real
 * buttons and then checking the messages shown, the rows left behind and the text that comes out.
 * A base fixture seeds the database and gives the screens a settings file in a temporary folder;
 * one derived fixture adds a local mail server with TLS and login, another a printing screen whose
 * printer is swapped for a PDF reader. Modal dialogs block their caller, so the handler that
 * answers a dialog has to be registered before the click or call that opens it. Two plain tests
 * check pure functions without any fixture.
 */
#include "tests/support/PgFixture.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/Modal.h"
#include "tests/support/Peers.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/Pdf.h"

#include "contracts/cartoes/frmConsultaCartao.h"
#include "contracts/cartoes/frmImpCartao.h"
#include "contracts/cartoes/frmLimiteCartoesGratuitos.h"
#include "contracts/cartoes/RelatoriosCartao.h"
#include "contracts/email/frmEnvioEmail.h"
#include "contracts/email/frmEnvioEmailLinks.h"
#include "contracts/busca/frmLocalizaContrato.h"
#include "contracts/os/frmImpOS.h"
#include "core/db/Migrator.h"
#include "core/db/Query.h"
#include "core/report/Report.h"
#include "core/ui/DataGrid.h"
#include "core/util/IniFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>

using testsupport::DbTest;
using testsupport::MessageRecorder;
using testsupport::QuandoModal;

namespace {

// Subject, sender and the body's lines of the one message of a Maildir, read with Python's mail parser.
QStringList lerMensagem(const QString &caixa)
{
    // A folder that does not exist yet also lists as empty, so a mailbox nobody wrote to counts as
    // zero messages.
    const QStringList msgs = QDir(caixa + QStringLiteral("/new")).entryList(QDir::Files);
    // With zero or several messages the result is a single line such as "mensagens: 0". It cannot
    // equal an expected mail, so the comparison fails and shows the count instead of an arbitrary
    // message.
    if (msgs.size() != 1)
        return {QStringLiteral("mensagens: %1").arg(msgs.size())};
    QProcess p;
    // The file path travels as its own argument and is read from sys.argv[1], so it needs no
    // quoting inside the script. Four header lines come out first (Subject, From, To, Reply-To),
    // then the HTML body, so index 4 of the result is the first body line.
    p.start(testsupport::systemPython(),
            {QStringLiteral("-c"),
             QStringLiteral("import email, email.policy, sys\n"
                            "m = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=email.policy.default)\n"
                            "print(m['Subject']); print(m['From']); print(m['To']); print(m['Reply-To'])\n"
                            "print(m.get_body(('html',)).get_content().rstrip('\\n'))\n"),
             caixa + QStringLiteral("/new/") + msgs.first()});
    // If Python does not finish within 20 seconds or fails, the output is short or empty, and the
    // caller's comparison of lines reports it.
    p.waitForFinished(20000);
    // Carriage returns are dropped so that line ends compare equal on every platform. The output
    // ends with a line break, so the split leaves one empty element at the end, which an expected
    // list must include.
    return QString::fromUtf8(p.readAllStandardOutput()).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
}

} // namespace

// Common ground of the database tests here: a seeded database, a settings file of its own for the
// screens, and a short way to read a number back. The derived fixtures call its SetUp first,
// because they write to Local->Ini and to seeded rows.
class CartoesEmailOS : public DbTest {
protected:
    void SetUp() override
    {
        // The base class goes first because the seeding on the next line already uses its owner
        // connection.
        DbTest::SetUp();
        db::Migrator(ownerConnection()).seed({{QStringLiteral("ADMIN_SENHA_MD5"), QStringLiteral("0")}});
        // The settings file lies in this fixture's temporary folder. GoogleTest builds a new
        // fixture object for each test, so values one test writes are not found by the next.
        Local->Ini = std::make_unique<TIniFile>(config.filePath(QStringLiteral("Config.ini")));
    }
    // Reads one value through the owner's connection as a whole number. A null turns into 0, so a
    // min() over no rows gives 0 rather than an error.
    int n(const QString &text, const QVariantMap &p = {}) { return ownerValue(text, p).toInt(); }
    // Holds Config.ini and the PDFs the tests export, and is deleted together with the fixture
    // object.
    QTemporaryDir config;
};

// ---------------------------------------------------------------- e-mail

class EmailLinks : public CartoesEmailOS {
protected:
    // The steps depend on each other: the certificates must exist before the server starts with
    // them, and the server must run before caixaDaEmpresa can store its port.
    void SetUp() override
    {
        CartoesEmailOS::SetUp();
        // This must be the same key that the SQL of these tests hands to fnCifraSegredo; with
        // another one the stored mailbox password could not be turned back into the login
        // password.
        qputenv("QUORVANE_CHAVE_SEGREDOS", "chave-de-teste");
        ASSERT_TRUE(testsupport::makeTestCertificates(tmp.path() + QStringLiteral("/tls"), cert));
        caixa = tmp.path() + QStringLiteral("/caixa");
        smtp = testsupport::startSmtpComLogin(caixa, cert.serverCert, cert.serverKey, QStringLiteral("pagamentos@grupo.exemplo"),
                                              QStringLiteral("segredo"));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on without
        // a server. The message tests the pointer again because the assertion also fails when it
        // is null.
        ASSERT_TRUE(smtp && smtp->started()) << (smtp ? smtp->log().toStdString() : std::string());
        // The address ends in a slash, and the expected links have exactly one slash before "adm"
        // or "Pagamentos".
        Local->Ini->WriteString(QStringLiteral("E-mail"), QStringLiteral("Site"), QStringLiteral("https://grupo.exemplo/"));
        // The server's certificate comes from a CA made for this test, which no system store
        // knows, so the client has to be told where to find it.
        Local->Ini->WriteString(QStringLiteral("E-mail"), QStringLiteral("CertificadoCA"), cert.caCert);
        // Contract 10001 is at branch 1 of company 1: its mailbox is the local peer, without a trade name.
        caixaDaEmpresa(QStringLiteral("segredo"));
        // The mailbox password is given to a user who may send the links screen's mail.
        entraComo(702, QStringLiteral("CORREIO"), {192500001});
    }
    void TearDown() override
    {
        // An environment variable belongs to the whole process and would otherwise still be set
        // for the tests that run afterwards.
        qunsetenv("QUORVANE_CHAVE_SEGREDOS");
        CartoesEmailOS::TearDown();
    }
    // Points company 1's mailbox at the local server and stores the given password encrypted. It
    // can be called again within a test to change the password, while the server goes on expecting
    // the one it was started with.
    void caixaDaEmpresa(const QString &senha)
    {
        // The "returning 1" gives the update a result row, so it can go through ownerValue, which
        // reads a value and accepts bound parameters.
        ownerValue(QStringLiteral("update tbgEmpresa set dsPorta = :porta, dsHost = '127.0.0.1',"
                                  " dsEmail = 'pagamentos@grupo.exemplo', nmFantasia = '',"
                                  " dsSenha = fnCifraSegredo(:senha, 'chave-de-teste', null) where idEmpresa = 1 returning 1"),
                   {{QStringLiteral("porta"), QString::number(smtp->port())}, {QStringLiteral("senha"), senha}});
    }
    // Members are destroyed in reverse order of declaration, so the server process declared below
    // goes before the folder that holds its mailbox and certificates. Keep this one above it.
    QTemporaryDir tmp;
    testsupport::TestCertificates cert;
    QString caixa;
    std::unique_ptr<testsupport::PeerProcess> smtp;
};

// The invoice link of three invoices goes out through the company's mailbox (TLS and login), with the
// exact lines of the body; an empty trade name leaves the subject's two blanks.
TEST_F(EmailLinks, BoletosDeTresFaturasChegamAoCliente)
{
    MessageRecorder msgs;
    // The value -1 differs from both results these tests expect of Abre: 1 after sending and 2
    // when nothing was sent.
    int resultado = -1;
    // Registered before Abre, which returns only once the dialog has closed. The ASSERT inside
    // leaves just this lambda, not the test.
    QuandoModal([](QWidget *w) {
        auto *f = qobject_cast<TfrmEnvioEmail *>(w);
        ASSERT_TRUE(f);
        f->btnEnviar->click();
    });
    // The invoice numbers 1, 2 and 3 end up in the link of the body, joined by "@" as
    // "faturas=1@2@3".
    resultado = TfrmEnvioEmail::Abre(nullptr, QStringLiteral("10001"), {1, 2, 3}, QStringLiteral("cliente@exemplo.com"));
    EXPECT_EQ(resultado, 1);
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Email Enviado com Sucesso!")});

    const QStringList m = lerMensagem(caixa);
    // The first four entries are the headers in the order lerMensagem prints them, the rest is the
    // body line by line. The closing empty string stands for the final line break.
    const QStringList esperado{
        QStringLiteral("Mantenha seu plano  em dia!"),
        QStringLiteral("Pagamento ! <pagamentos@grupo.exemplo>"),
        QStringLiteral("cliente@exemplo.com"),
        QStringLiteral("pagamentos@grupo.exemplo"),
        QStringLiteral("Senhor(a) cliente, <br />"),
        QStringLiteral("Pensando em sua comodidade, estamos disponibilizando seu boleto para pagamento bancário no link abaixo: <br />"),
        QStringLiteral("<a href=\"https://grupo.exemplo/adm/Boletos.aspx?faturas=1@2@3\">Clique Aqui Para Visualizar os Boletos</a> <br />"),
        QStringLiteral("<br />"),
        QStringLiteral("Você poderá ainda baixar nosso APP e realizar seus pagamentos através de débito automático em Cartão de "
                       "Crédito ou débito automático em Conta Corrente."),
        QStringLiteral("<br />"),
        QStringLiteral("Acesse do seu celular sua loja de aplicativos e baixe o App TAVORO."),
        QString()};
    // The whole list is compared at once, so an added, missing or reordered line also fails; on
    // failure the lines are printed joined by "|".
    EXPECT_EQ(m, esperado) << m.join(QLatin1Char('|')).toStdString();
}

// A refused login is an error and the dialog stays open for another try; nothing reaches the box.
TEST_F(EmailLinks, LoginRecusadoMantemODialogo)
{
    // Just the password in the database changes. The server still wants "segredo", so the
    // connection works and the login is what fails.
    caixaDaEmpresa(QStringLiteral("senha-errada"));
    MessageRecorder msgs;
    bool aberto = false;
    QuandoModal([&](QWidget *w) {
        auto *f = qobject_cast<TfrmEnvioEmail *>(w);
        ASSERT_TRUE(f);
        f->btnEnviar->click();
        // Visibility is read between the two clicks: after the refused attempt and before the
        // cancel that closes the dialog and lets Abre return.
        aberto = f->isVisible();
        f->btnCancel->click();
    });
    // The 2 comes from the cancel click; the failed attempt before it did not end the dialog with
    // a result.
    EXPECT_EQ(TfrmEnvioEmail::Abre(nullptr, QStringLiteral("10001"), {7}, QStringLiteral("cliente@exemplo.com")), 2);
    EXPECT_TRUE(aberto);
    // Fatal, because the next line reads the first message by index.
    ASSERT_EQ(msgs.messages.size(), 1);
    EXPECT_EQ(msgs.messages[0].kind, MessageSink::Kind::Error);
    // Only the fixed beginning is compared; the detail after the colon is left open and printed if
    // the check fails.
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("Erro na conexão ou autenticação: "))) << msgs.last().toStdString();
    EXPECT_TRUE(QDir(caixa + QStringLiteral("/new")).entryList(QDir::Files).isEmpty());
}

// The address check: empty, no "@", no "." stop before any connection.
TEST_F(EmailLinks, EnderecoInvalidoNaoEnvia)
{
    // One address per rule: "cliente@exemplo" has an "@" but no dot, "cliente.exemplo.com" has
    // dots but no "@". The empty address has a message of its own.
    const struct { const char *email, *mensagem; } casos[] = {
        {"", "Informe o Email"}, {"cliente@exemplo", "E-mail Inválido!"}, {"cliente.exemplo.com", "E-mail Inválido!"}};
    for (const auto &c : casos) {
        // A new recorder in each round, so the exact comparison below sees the messages of one
        // address only.
        MessageRecorder msgs;
        // Send is expected to be refused and leave the dialog open, so the cancel click is needed
        // for Abre to return and the loop to go on.
        QuandoModal([](QWidget *w) {
            auto *f = qobject_cast<TfrmEnvioEmail *>(w);
            f->btnEnviar->click();
            f->btnCancel->click();
        });
        TfrmEnvioEmail::Abre(nullptr, QStringLiteral("10001"), {}, QString::fromUtf8(c.email));
        EXPECT_EQ(msgs.texts(), QStringList{QString::fromUtf8(c.mensagem)}) << c.email;
    }
    // One look after the loop covers all three addresses, since any mail sent along the way would
    // still be in the box.
    EXPECT_TRUE(QDir(caixa + QStringLiteral("/new")).entryList(QDir::Files).isEmpty());
}

// The copied texts of both dialogs, with their links: the contract's boleto link and the payment link of
// a pre-contract (its trimmed CPF and code, the logged user).
TEST_F(EmailLinks, TextosCopiadosComOsLinks)
{
    // This replaces the user that SetUp logged in. The returned id is kept because the payment
    // link ends with it.
    const int usuario = entraComo(700, QStringLiteral("ATENDENTE"));
    MessageRecorder msgs;
    QuandoModal([](QWidget *w) { qobject_cast<TfrmEnvioEmail *>(w)->btnCopia->click(); });
    // Copying sends nothing, so the result is 2, the same as after a cancel.
    EXPECT_EQ(TfrmEnvioEmail::Abre(nullptr, QStringLiteral("10001"), {}), 2);
    // The copied lines are separated by a lone carriage return, without a line feed. The link
    // names the contract, whereas the mail's link lists the invoices.
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("Olá, sua mensalidade está disponível para pagamento em Boleto bancário\r"
                             "Acesse: https://grupo.exemplo/adm/boletosContrato.aspx?contrato=10001\r"
                             "baixe seu boleto atualizado e pague onde quiser!"));
    // One recorder serves both dialogs, so only the latest message is compared. The two dialogs
    // word it differently, down to the capitals.
    EXPECT_EQ(msgs.last(), QStringLiteral("Texto Copiado Para Área de Transferência"));

    QuandoModal([](QWidget *w) { qobject_cast<TfrmEnvioEmailContrato *>(w)->btnCopia->click(); });
    // The CPF is passed with a blank on either side, and the expected link has it without them.
    EXPECT_EQ(TfrmEnvioEmailContrato::Abre(nullptr, QStringLiteral("10007"), true, QStringLiteral(" 12345678909 "), true), 2);
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("Olá, sua mensalidade está disponível para pagamento\r"
                             "Acesse: https://grupo.exemplo/Pagamentos/BuscaBoleto.aspx?CPF=12345678909&ContratoPre=10007&Usuario=%1\r"
                             "Pague através de Boleto, Cartão de Crédito à vista, Débito Automático em Conta Corrente ou "
                             "Cartão de Crédito!")
                  .arg(usuario));
    EXPECT_EQ(msgs.last(), QStringLiteral("Texto copiado para a Área de Transferência"));
}

// Contract mode: the contract's own stored document is produced first and linked through a time-limited
// address; the annex is the general-terms document of the settings, never the clipboard.
TEST_F(EmailLinks, ContratoComLinksTemporarios)
{
    // Contract mode has its own sender columns, filled here with the same account the server
    // knows. Host and port stay as caixaDaEmpresa stored them, and the trade name now shows up in
    // the subject and in the sender.
    ownerValue(QStringLiteral("update tbgEmpresa set dsEmailPosVenda = 'pagamentos@grupo.exemplo',"
                              " dsSenhaPosVenda = fnCifraSegredo('segredo', 'chave-de-teste', null), nmFantasia = 'TAVORO'"
                              " where idEmpresa = 1 returning 1"));
    testsupport::HttpTestServer links([](const testsupport::HttpTestRequest &r) {
        testsupport::HttpTestResponse a;
        // Keeps what follows the last slash, up to the first comma: a path ending in
        // "/Termos.pdf,60" gives "Termos.pdf". Without a comma the whole last part stays.
        const QByteArray nome = r.path.mid(r.path.lastIndexOf('/') + 1).split(',').first();
        // The answer is a quoted string, as in JSON. The links expected in the mail have no quotes
        // of this kind, so the caller has to strip them.
        a.body = "\"https://s3.exemplo/" + nome + "?assinatura=1\"";
        return a;
    });
    Local->Ini->WriteString(QStringLiteral("ServidorWeb"), QStringLiteral("UrlServicos"), links.baseUrl());
    Local->Ini->WriteString(QStringLiteral("Armazenamento"), QStringLiteral("Bucket"), QStringLiteral("grupo"));
    // A folder and a file name; the file name is the part found again in the annex link.
    Local->Ini->WriteString(QStringLiteral("E-mail"), QStringLiteral("AnexoContrato"), QStringLiteral("contrato-anexo-pdf/Termos.pdf"));
    QStringList gerados;
    // The generator is shared by the whole process, so the current one is kept to be put back.
    const contratos::GeradorContratoPDF antes = contratos::GeradorDoContratoPDF();
    // Stands in for the real document generator: it notes which contract was asked for and returns
    // a storage path, for 10001 one ending in "-Contrato_10001.pdf".
    contratos::DefineGeradorContratoPDF([&](const QString &cd) {
        gerados << cd;
        return QStringLiteral("contrato-anexo-pdf/2612141000000-Contrato_%1.pdf").arg(cd);
    });
    // A decoy: if the dialog took its annex from the clipboard, this address would appear in the
    // mail, which the last check rules out.
    QApplication::clipboard()->setText(QStringLiteral("https://nao-use.exemplo"));
    MessageRecorder msgs;
    QuandoModal([](QWidget *w) { qobject_cast<TfrmEnvioEmailContrato *>(w)->btnEnviar->click(); });
    EXPECT_EQ(TfrmEnvioEmailContrato::Abre(nullptr, QStringLiteral("10001"), false, {}, false, QStringLiteral("cliente@exemplo.com")), 1);
    // Put back before the first ASSERT that could leave the test early. The lambda holds a
    // reference to the local list, which would dangle if it stayed registered.
    contratos::DefineGeradorContratoPDF(antes);
    // Exactly one entry: the document is produced once, and for the contract on screen.
    EXPECT_EQ(gerados, QStringList{QStringLiteral("10001")});
    const QStringList m = lerMensagem(caixa);
    // The highest index read below is 12, so at least 13 lines are needed.
    ASSERT_GE(m.size(), 13) << m.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(m[0], QStringLiteral("Contrato e Anexo plano TAVORO"));
    EXPECT_EQ(m[1], QStringLiteral("Contrato TAVORO <pagamentos@grupo.exemplo>"));
    // Indices 0 to 3 are the headers, so index 8 is the fifth line of the body.
    EXPECT_EQ(m[8], QStringLiteral("PARA A SUA SEGURANÇA INFORMAMOS AINDA QUE, O CONTRATO TAVORO É REGISTRADO EM CARTÓRIO. <br />"));
    // The file name is the end of the path the test's generator returned, so the link leads to the
    // document just produced and not to one found elsewhere.
    EXPECT_EQ(m[10], QStringLiteral("<a href=\"https://s3.exemplo/2612141000000-Contrato_10001.pdf?assinatura=1\">Clique aqui para "
                                    "visualizar o Contrato</a> <br />"));
    EXPECT_EQ(m[12], QStringLiteral("<a href=\"https://s3.exemplo/Termos.pdf?assinatura=1\">Clique aqui para visualizar o Anexo</a> <br />"));
    EXPECT_FALSE(m.join(QLatin1Char(' ')).contains(QStringLiteral("nao-use")));
}

// ---------------------------------------------------------------- card printing

class ImpressaoDeCartao : public CartoesEmailOS {
protected:
    // User and branch are set before the screen is built, because its list is already filled when
    // a test starts and depends on who is logged in and where.
    void SetUp() override
    {
        CartoesEmailOS::SetUp();
        usuario = entraComo(700, QStringLiteral("CARTOES"), {105080000});
        // The printing desk works at branch 1, whose central store holds the blank cards it writes off.
        sql(QStringLiteral("update segUsuario set idFilial = 1 where idPessoa = 700"));
        // Catches whatever the screen reports while it is built and shown. It goes out of scope
        // with SetUp, so a test's own recorder starts empty.
        MessageRecorder inicio;
        tela = std::make_unique<TfrmImpCartao>();
        // Takes the place of the printer: the report is exported to a PDF and its text kept.
        // Without this, clicking print would need a real printer on the test machine.
        tela->Impressora.imprime = [this](report::Report &r) {
            impressos << testsupport::pdfText(pdf(r));
        };
        tela->show();
        EXPECT_TRUE(inicio.messages.isEmpty()) << inicio.last().toStdString();
    }
    void TearDown() override
    {
        // The screen goes before the base class is torn down, so it does not outlive the
        // environment it was built in.
        tela.reset();
        CartoesEmailOS::TearDown();
    }
    // The file number is the count of prints kept so far. The text is appended after the export,
    // so the first print is cartao0.pdf and the next cartao1.pdf.
    QString pdf(report::Report &r)
    {
        const QString arquivo = config.filePath(QStringLiteral("cartao%1.pdf").arg(impressos.size()));
        r.exportPdf(arquivo);
        return arquivo;
    }
    // Returns the first row whose first column is the contract number, or null if there is none,
    // which the tests use as "not in the list". A contract can have several cards, so a particular
    // card has to be found by its id.
    QTreeWidgetItem *itemDoContrato(QTreeWidget *l, const QString &cd)
    {
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            if (l->topLevelItem(i)->text(0) == cd)
                return l->topLevelItem(i);
        return nullptr;
    }
    // Finds a card by contract number and the reference of its invoice, such as 10001 and CRT001.
    // No match gives 0, which the later counts by id would show as a failure.
    int cartao(const char *cd, const char *ref)
    {
        return n(QStringLiteral("select CA.idCartao from cntCartao CA join cntFatura F on F.idFatura = CA.idFatura"
                                " join cntContrato C on C.idContrato = CA.idContrato where C.cdContrato = %1 and F.cdReferencia = '%2'")
                     .arg(QString::fromLatin1(cd), QString::fromLatin1(ref)));
    }
    int usuario = 0;
    std::unique_ptr<TfrmImpCartao> tela;
    QStringList impressos;
};

// Paid and free cards wait to print (the free one has no settling user); an unpaid one does not. The
// print records the card, writes off one blank (movement 12 of the contract) and prints before the commit.
TEST_F(ImpressaoDeCartao, ImprimeGravaEBaixaOEstoque)
{
    QTreeWidget *lista = tela->LsvCartoes;
    EXPECT_TRUE(itemDoContrato(lista, QStringLiteral("10001")));
    EXPECT_TRUE(itemDoContrato(lista, QStringLiteral("10002")));
    EXPECT_FALSE(itemDoContrato(lista, QStringLiteral("10003")));

    // The contract has more than one card, so the id is taken through the invoice reference for
    // the checks on this very card.
    const int id = cartao("10001", "CRT001");
    lista->setCurrentItem(itemDoContrato(lista, QStringLiteral("10001")));
    MessageRecorder msgs;
    QuandoModal([](QWidget *w) {
        auto *d = qobject_cast<TfrmEscolherDependentes *>(w);
        ASSERT_TRUE(d) << "the branch question is not asked for a card of the contract's own branch";
        d->btnImprimir->click();
    });
    tela->btnImprimir->click();

    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Item Baixo com Sucesso!")});
    // Printing at the desk also counts as delivery, with the same moment in both columns.
    EXPECT_EQ(n(QStringLiteral("select count(*) from cntCartao where idCartao = :c and dtImpresso is not null"
                               " and dtEntregue = dtImpresso and not flExpedicao"),
                {{QStringLiteral("c"), id}}),
              1);
    // Type, quantity, both texts and the user are all part of the condition, so one wrong column
    // brings the count to 0.
    EXPECT_EQ(n(QStringLiteral("select count(*) from estMovimento where idTipoMovimento = 12 and qtMovimento = 1"
                               " and dsMovimento = 'Cartão do Contrato Nº 10001' and cdDocumento = 'Impressão De Cartão'"
                               " and idUsuario = :u"),
                {{QStringLiteral("u"), usuario}}),
              1);
    // The seeded stock is 500 blanks; one card printed leaves 499.
    EXPECT_EQ(n(QStringLiteral("select qtEstoque from estItemLocal IL join estItem I on I.idItem = IL.idItem where I.flCartao")), 499);
    // Fatal, because the text of the first print is read below.
    ASSERT_EQ(impressos.size(), 1);
    // The holder's name is read from the database, so the check does not depend on which name the
    // seed gives.
    const QString titular = ownerValue(QStringLiteral("select P.nmPessoa from cntContrato C join tbgPessoa P on P.idPessoa = C.idPessoa"
                                                      " where C.cdContrato = 10001"))
                                .toString();
    EXPECT_TRUE(impressos[0].contains(titular)) << impressos[0].toStdString();
    EXPECT_TRUE(impressos[0].contains(QStringLiteral("Contrato: 10001")));
    EXPECT_FALSE(itemDoContrato(lista, QStringLiteral("10001"))) << "the printed card leaves the list";
}

// A print that fails (no default printer) takes everything back: the card is neither printed nor delivered,
// no blank is written off, and it stays in the list to print again.
TEST_F(ImpressaoDeCartao, ImpressaoQueFalhaDeixaOCartaoNaFila)
{
    // Replaces the fixture's printer with one that throws. The card and stock rows are written
    // before printing, so this shows that they are rolled back.
    tela->Impressora.imprime = [](report::Report &) {
        throw report::ReportError(QStringLiteral("Nenhuma impressora padrão configurada."));
    };
    QTreeWidget *lista = tela->LsvCartoes;
    const int id = cartao("10001", "CRT001");
    // The stock before the attempt is kept, so the check below asks for "unchanged" and not for a
    // fixed number.
    const int estoque = n(QStringLiteral("select qtEstoque from estItemLocal IL join estItem I on I.idItem = IL.idItem where I.flCartao"));
    lista->setCurrentItem(itemDoContrato(lista, QStringLiteral("10001")));
    MessageRecorder msgs;
    QuandoModal([](QWidget *w) { qobject_cast<TfrmEscolherDependentes *>(w)->btnImprimir->click(); });
    tela->btnImprimir->click();

    // The exception's own text reaches the user behind the fixed "Houve um erro: ". The success
    // message must not appear as well, so the whole list is compared.
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Houve um erro: Nenhuma impressora padrão configurada.")});
    EXPECT_EQ(n(QStringLiteral("select count(*) from cntCartao where idCartao = :c and dtImpresso is null and dtEntregue is null"),
                {{QStringLiteral("c"), id}}),
              1);
    EXPECT_EQ(n(QStringLiteral("select count(*) from estMovimento where idTipoMovimento = 12")), 0);
    EXPECT_EQ(n(QStringLiteral("select qtEstoque from estItemLocal IL join estItem I on I.idItem = IL.idItem where I.flCartao")),
              estoque);
    EXPECT_TRUE(itemDoContrato(tela->LsvCartoes, QStringLiteral("10001"))) << "the card waits to print again";
}

// A stock error takes everything back: nothing is printed, the card waits in the list and is printable.
TEST_F(ImpressaoDeCartao, ErroDeEstoqueDesfazTudo)
{
    // An ordinary function, despite a name that resembles PostgreSQL's temporary schema. Raising
    // an exception makes the statement that fired the trigger fail.
    sql("create function pg_temp_bloqueia() returns trigger language plpgsql as $$ begin"
        " raise exception 'estoque bloqueado'; end $$");
    // From here on, any insert into the movement table fails, and with it the write-off of the
    // blank.
    sql("create trigger bloqueia before insert on estMovimento for each row execute function pg_temp_bloqueia()");
    // All movements are counted, not only those of one type, so a leftover of any kind would show.
    const int movimentos = n(QStringLiteral("select count(*) from estMovimento"));
    tela->MontaListaCartoes();
    tela->LsvCartoes->setCurrentItem(itemDoContrato(tela->LsvCartoes, QStringLiteral("10001")));
    MessageRecorder msgs;
    QuandoModal([](QWidget *w) { qobject_cast<TfrmEscolherDependentes *>(w)->btnImprimir->click(); });
    tela->btnImprimir->click();

    ASSERT_EQ(msgs.messages.size(), 1);
    // Only the beginning is fixed; what follows it is left open.
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("Houve um erro: Não Foi Possivel Baixar o Item!"))) << msgs.last().toStdString();
    // The write-off comes before the printing, so an error there means that no sheet has left the
    // printer.
    EXPECT_TRUE(impressos.isEmpty());
    EXPECT_EQ(n(QStringLiteral("select count(*) from cntCartao where idCartao = :c and dtImpresso is null"),
                {{QStringLiteral("c"), cartao("10001", "CRT001")}}),
              1);
    EXPECT_EQ(n(QStringLiteral("select count(*) from estMovimento")), movimentos);   // none of the print's stays
    EXPECT_TRUE(itemDoContrato(tela->LsvCartoes, QStringLiteral("10001")));

    // With the trigger gone the same click succeeds. No row is selected again, so this also shows
    // that the failed attempt left the card selected.
    sql("drop trigger bloqueia on estMovimento");
    msgs.clear();
    QuandoModal([](QWidget *w) { qobject_cast<TfrmEscolherDependentes *>(w)->btnImprimir->click(); });
    tela->btnImprimir->click();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Item Baixo com Sucesso!")});
    EXPECT_EQ(impressos.size(), 1);
}

// A card of another branch asks which branch to print; cancelling prints and writes nothing. The typed
// messages replace the type's on the card.
TEST_F(ImpressaoDeCartao, FilialEscolhidaEMensagensPersonalizadas)
{
    // contract 10002 is at branch 1, its card was requested at branch 2
    tela->LsvCartoes->setCurrentItem(itemDoContrato(tela->LsvCartoes, QStringLiteral("10002")));
    MessageRecorder msgs;
    // Cancelling the branch question ends the print without the next dialog and without a message.
    QuandoModal([](QWidget *w) { qobject_cast<TfrmEscolherFilialCartao *>(w)->btnCancelar->click(); });
    tela->btnImprimir->click();
    EXPECT_TRUE(impressos.isEmpty());
    EXPECT_TRUE(msgs.messages.isEmpty());

    tela->rbMensagensPersonalizadas->setChecked(true);
    tela->EdtSlogan->setText(QStringLiteral("SLOGAN DIGITADO"));
    // The message fields count from zero, so index 3 is the fourth one.
    tela->EdtMsg[3]->setText(QStringLiteral("MENSAGEM QUATRO"));
    QuandoModal([](QWidget *w) {
        auto *f = qobject_cast<TfrmEscolherFilialCartao *>(w);
        ASSERT_TRUE(f);
        f->btnImprimir->click();
        // Registered after the branch dialog was answered, so that it meets the dialog that
        // follows and not the one just closing.
        QuandoModal([](QWidget *d) { qobject_cast<TfrmEscolherDependentes *>(d)->btnImprimir->click(); });
    });
    tela->btnImprimir->click();
    ASSERT_EQ(impressos.size(), 1);
    EXPECT_TRUE(impressos[0].contains(QStringLiteral("SLOGAN DIGITADO")));
    EXPECT_TRUE(impressos[0].contains(QStringLiteral("MENSAGEM QUATRO")));
    EXPECT_TRUE(impressos[0].contains(QStringLiteral("MATRIZ - CENTRO"))) << "the contract's branch is the default";
}

// Releasing a printed card needs its own right; released, the card waits to print again.
TEST_F(ImpressaoDeCartao, LiberaCartaoImpresso)
{
    // CRT002 is the card of this contract that has already been printed, unlike CRT001, which
    // waits in the print list.
    const int id = cartao("10001", "CRT002");
    tela->pgc->setCurrentWidget(tela->tbsLibera);
    // The search goes back 60 days from today, far enough to reach the card's print date. The
    // field takes text in day/month/year form, such as 14/12/2026.
    tela->EdtImpressao->setText(QDate::currentDate().addDays(-60).toString(QStringLiteral("dd/MM/yyyy")));
    // A real click, because setChecked would not emit the clicked signal.
    tela->rbJaImpresso->click();
    // Fatal, because this row is selected on the next line.
    ASSERT_TRUE(itemDoContrato(tela->LsvLiberaCartao, QStringLiteral("10001")));
    tela->LsvLiberaCartao->setCurrentItem(itemDoContrato(tela->LsvLiberaCartao, QStringLiteral("10001")));
    MessageRecorder msgs;
    // User 700 has 105080000 but not 105080001, so the release is refused and the print date
    // stays.
    tela->btnLiberaCartao->click();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Usuário sem permissão para liberar cartão impresso.")});
    EXPECT_EQ(n(QStringLiteral("select count(*) from cntCartao where idCartao = :c and dtImpresso is not null"),
                {{QStringLiteral("c"), id}}),
              1);

    // The user changes while the screen stays open, and the next click succeeds. The right is
    // therefore checked at the click for whoever is logged in then, not once when the screen is
    // built.
    entraComo(701, QStringLiteral("LIBERADOR"), {105080000, 105080001});
    msgs.clear();
    tela->btnLiberaCartao->click();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Cartão Liberado!")});
    // A release clears both dates and both flags, which puts the card back in the state of one
    // that was never printed.
    EXPECT_EQ(n(QStringLiteral("select count(*) from cntCartao where idCartao = :c and dtImpresso is null and dtEntregue is null"
                               " and not flRecadastro and not flExpedicao"),
                {{QStringLiteral("c"), id}}),
              1);
    // After a release the screen switches to the list of cards to print.
    EXPECT_EQ(tela->pgc->currentWidget(), tela->tbsCartoes);
    // Searched by the card id in the row's user data. CRT001 of the same contract is in this list
    // too, so the contract number alone would not prove that the released card is back.
    bool listado = false;
    for (int i = 0; i < tela->LsvCartoes->topLevelItemCount(); ++i)
        listado |= tela->LsvCartoes->topLevelItem(i)->data(0, Qt::UserRole).toInt() == id;
    EXPECT_TRUE(listado);
}

// The margin fields move the card on the sheet: they add to the template's own margins.
TEST(MargensDoCartao, SomamAsDoModelo)
{
    // The order in the template is left, top, then the other two: "3,3,3,3" with 1.5 more at the
    // top and 1 less at the left gives "2,4.5,3,3". A single number applies to all four sides, a
    // missing attribute counts as 10 on each, and zero changes leave the values as they are.
    const struct { const char *xml; double topo, esquerda; const char *esperado; } casos[] = {
        {"<report font=\"Arial\" margins=\"3,3,3,3\" width=\"86\">", 1.5, -1, "margins=\"2,4.5,3,3\""},
        {"<report margins=\"10\">", 0, 2, "margins=\"12,10,10,10\""},
        {"<report width=\"86\">", 2, 0, "margins=\"10,12,10,10\""},
        {"<report margins=\"3,3,3,3\">", 0, 0, "margins=\"3,3,3,3\""},
    };
    for (const auto &c : casos)
        EXPECT_TRUE(QString::fromUtf8(cartoes::AjustaMargens(c.xml, c.topo, c.esquerda)).contains(QString::fromUtf8(c.esperado)))
            << c.xml << " -> " << cartoes::AjustaMargens(c.xml, c.topo, c.esquerda).constData();
}

// ---------------------------------------------------------------- card use

// The use of a clinic card: two overdue instalments refuse it, one does not; the deadline's own day still
// counts, the day before does not; a second use is refused.
TEST(UtilizacaoCartao, PrazoEParcelasVencidas)
{
    // A fixed moment keeps the cases independent of the day the test runs. The time of 15:30
    // matters: a deadline on the same date must still be accepted in the afternoon.
    const QDateTime agora(QDate(2026, 12, 14), QTime(15, 30));
    // An empty text means the use is accepted. With today at 14 December, a deadline on the 14th
    // passes with one overdue instalment, the 13th is refused, and a card without a deadline is
    // treated like one whose deadline has passed.
    const struct { int vencidas; QDate prazo; QVariant usado; const char *recusa; } casos[] = {
        {2, QDate(2026, 12, 20), QVariant(), "Cliente com Faturas em Aberto."},
        {1, QDate(2026, 12, 14), QVariant(), ""},
        {0, QDate(2026, 12, 13), QVariant(), "Prazo de Utilização do Cartão Encerrado."},
        {0, QDate(), QVariant(), "Prazo de Utilização do Cartão Encerrado."},
        {0, QDate(2026, 12, 20), QVariant(agora), "Cartão Já Utilizado"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(cartoes::RecusaUtilizacao(c.vencidas, c.prazo, c.usado, agora), QString::fromUtf8(c.recusa)) << c.vencidas;
}

// Follows the use through the screen: the search fills the query, and the button either writes the
// use or shows the refusal. The first half ends in an accepted use, the second in a refusal for
// overdue invoices.
TEST_F(CartoesEmailOS, ConsultaRegistraUtilizacao)
{
    entraComo(700, QStringLiteral("CLINICA"), {104271000});
    const int id = n(QStringLiteral("select min(idCartao) from vwCartaoCliniTavoro where cdContrato = '10002'"));
    // Today is the last day that is still accepted, so the boundary is also tested against the
    // database's own date.
    sql(QStringLiteral("update cntCartao set dtPrazo = current_date where idCartao = %1").arg(id));
    TfrmConsultaCartao tela;
    tela.show();
    tela.edtLocaliza->setText(QString::number(id));
    tela.btnLocalizar->click();
    ASSERT_EQ(tela.qry.recordCount(), 1);
    MessageRecorder msgs;
    tela.btnRegistra->click();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Cartão Utilizado com Sucesso!!!")});
    // The message alone would not prove the use, so the column it writes is read back.
    EXPECT_EQ(n(QStringLiteral("select count(*) from cntCartao where idCartao = %1 and dtUtilizacaoPrazo is not null").arg(id)), 1);

    // two overdue open invoices of the contract
    sql("insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura)"
        " select idContrato, 'X' || g, current_date - 10 * g, 10, 2 from cntContrato, generate_series(1, 2) g"
        " where cdContrato = 10003");
    // Index 1 searches by contract number. The first search kept the default choice, which took
    // the typed text as the card's id.
    tela.cmbLocalizaPor->setCurrentIndex(1);
    tela.edtLocaliza->setText(QStringLiteral("10003"));
    tela.btnLocalizar->click();
    ASSERT_EQ(tela.qry.recordCount(), 1);
    // The insert gives due dates 10 and 20 days ago. The contract may already have overdue
    // invoices of its own, hence "at least 2" and not "exactly 2".
    EXPECT_GE(tela.qry.fieldByName(QStringLiteral("qtVencidas")).asInteger(), 2);
    msgs.clear();
    tela.btnRegistra->click();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Cliente com Faturas em Aberto.")});
}

// ---------------------------------------------------------------- free-card limits

TEST_F(CartoesEmailOS, LimitesDeCartoesGratuitos)
{
    entraComo(700, QStringLiteral("PARAMETROS"), {109000042});
    TfrmLimiteCartoesGratuitos tela;
    tela.show();
    // The number of seeded bands is read, not assumed, so the checks below count relative to it.
    const int antes = tela.lsvLimites->topLevelItemCount();
    MessageRecorder msgs;
    // From 10 to 5 is an inverted range and must be refused. From 10 to 10, tried next, is a valid
    // band holding a single number.
    tela.edtQtAtivosDe->setValue(10);
    tela.edtQtAtivosAte->setValue(5);
    tela.btnAdicionarLimite->click();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("A quantidade inicial não pode ser maior que a final.")});
    tela.edtQtAtivosAte->setValue(10);
    tela.btnAdicionarLimite->click();
    // One row more also shows that the refused attempt added nothing.
    ASSERT_EQ(tela.lsvLimites->topLevelItemCount(), antes + 1);

    // the demo band has every branch; removing it removes its links first
    tela.lsvLimites->setCurrentItem(tela.lsvLimites->topLevelItem(0));
    // Selecting a band fills the second list with its branches, so there are links to remove in
    // the next step.
    EXPECT_GT(tela.lsvFiliais->topLevelItemCount(), 0);
    msgs.clear();
    tela.btnRemoverLimite->click();
    // The question is recorded like any other message and the removal goes ahead, so the recorder
    // answers it with yes.
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Deseja realmente remover o parâmetro selecionado?")});
    // One band added and one removed brings the count back to the start.
    EXPECT_EQ(tela.lsvLimites->topLevelItemCount(), antes);
    // Counts the branch links whose band no longer exists; there must be none left.
    EXPECT_EQ(n(QStringLiteral("select count(*) from tbgFilial_LimiteCartao L where not exists"
                               " (select 1 from cntLimiteCartaoGratuito C where C.idLimiteCartao = L.idLimiteCartao)")),
              0);
}

// ---------------------------------------------------------------- card reports

// The protocol's end date takes its whole last day; the printed-cards report lists a card reached by
// both routes once and the free card whose fee nobody settled.
TEST_F(CartoesEmailOS, RelatoriosDeCartoes)
{
    // The two moments are one minute apart, on either side of midnight. A period ending on 10
    // March must take the first and leave out the second.
    const char *impressoEm[][2] = {{"CRT001", "2026-03-10 23:59"}, {"CRT002", "2026-03-11 00:00"}};
    // Both cards are set to the same requesting branch, so that only the print time tells them
    // apart.
    for (const auto &c : impressoEm)
        ownerValue(QStringLiteral("update cntCartao CA set dtImpresso = :em, idFilialSolicita = 1 from cntFatura F, cntContrato C"
                                  " where F.idFatura = CA.idFatura and C.idContrato = CA.idContrato and C.cdContrato = 10001"
                                  " and F.cdReferencia = :ref returning 1"),
                   {{QStringLiteral("em"), QDateTime::fromString(QString::fromLatin1(c[1]), QStringLiteral("yyyy-MM-dd hh:mm"))}, {QStringLiteral("ref"), QString::fromLatin1(c[0])}});
    QVariantMap p;
    db::Query q;
    // The function returns the SQL and fills p with its parameters, so it has to run before p is
    // bound.
    q.setSQL(cartoes::SqlProtocolo(QDate(2026, 3, 1), QDate(2026, 3, 10), {}, 0, p));
    q.bind(p);
    q.open();
    // Only the card printed at 23:59 on the 10th is counted; the one at 00:00 on the 11th belongs
    // to the next day.
    EXPECT_EQ(q.recordCount(), 1);

    // card of contract 10002 is free and settled by nobody; make it printed and also reached by a request
    sql("update cntCartao CA set dtImpresso = '2026-03-05 10:00', dtSolicitado = '2026-03-04 10:00'"
        " from cntContrato C where C.idContrato = CA.idContrato and C.cdContrato = 10002");
    cartoes::FiltroCartoesImpressos f;
    f.ini = QDate(2026, 3, 1);
    f.fim = QDate(2026, 3, 31);
    f.porAtendimento = true;
    // Runs the report with the filter as it stands at the call, because f is captured by
    // reference, and gives each row as contract and attending user, such as "10001/SEM
    // INFORMAÇÃO". The sort makes the comparison independent of the order of the rows.
    auto linhas = [&] {
        // A new map for each run, so no parameter of an earlier filter stays bound.
        QVariantMap pp;
        db::Query r;
        r.setSQL(cartoes::SqlCartoesImpressos(f, pp));
        r.bind(pp);
        r.open();
        QStringList l;
        for (r.first(); !r.eof(); r.next())
            l << r.fieldByName(QStringLiteral("cdContrato")).asString() + QLatin1Char('/') +
                     r.fieldByName(QStringLiteral("nmUsuarioAtende")).asString();
        l.sort();
        return l;
    };
    // Contract 10001 appears twice because CRT001 and CRT002 are separate cards, both printed in
    // March. The parentheses around the list keep the macro from splitting it at its commas.
    EXPECT_EQ(linhas(), (QStringList{QStringLiteral("10001/SEM INFORMAÇÃO"), QStringLiteral("10001/SEM INFORMAÇÃO"),
                                     QStringLiteral("10002/SEM INFORMAÇÃO")}));
    // Creates an attended request and ties it to the invoice of the card, which gives the card its
    // second route into the report. The fixed id 9001 lets the second insert refer to the first.
    sql("insert into cpdSolicitacao (idSolicitacao, dtSolicitacao, dtAtendida, idContrato, idOperacao, idUsuarioAtende)"
        " overriding system value select 9001, '2026-03-04 09:00', '2026-03-05 09:00', C.idContrato, 2, 1"
        " from cntContrato C where C.cdContrato = 10002;"
        "insert into cpdCartao (idSolicitacao, idFatura) select 9001, CA.idFatura from cntCartao CA"
        " join cntContrato C on C.idContrato = CA.idContrato where C.cdContrato = 10002");
    // The same query again, now that the card can be reached through its own dates and through the
    // request.
    const QStringList l = linhas();
    EXPECT_EQ(l.filter(QStringLiteral("10002/")).size(), 1) << l.join(QLatin1Char(',')).toStdString();
    // The single row left now carries the name of the user who attended the request, in place of
    // the text for no information.
    EXPECT_FALSE(l.contains(QStringLiteral("10002/SEM INFORMAÇÃO")));
    // Takes effect in the next call of the lambda. Contract 10001's cards are paid ones, so none
    // of them may remain.
    f.somenteGratuitos = true;
    EXPECT_EQ(linhas().filter(QStringLiteral("10001/")).size(), 0);
}

// ---------------------------------------------------------------- service order

// The chapel checks read the catalogue components: the chapel Amberlo sets both flags, a chapel of a
// partner outside the area of operation none.
TEST_F(CartoesEmailOS, SalasDeVelorioDaOS)
{
    // The uppercase name without an accent and with a "2" behind it still counts as a chapel, so
    // the check ignores case and accents and accepts more text after the words.
    const struct { const char *servico; bool foraAtuacao, cafe, amberlo; } casos[] = {
        {"Sala de Velório", false, true, false},     {"Sala de Velório Amberlo", false, true, true},
        {"SALA DE VELORIO 2", false, true, false},   {"Urna Padrão", false, false, false},
        {"Sala de Velório Amberlo", true, false, false},
    };
    // Numbers the orders 8001 to 8005, so each case has one of its own.
    int k = 0;
    for (const auto &c : casos) {
        ++k;
        const QString ds = QString::fromUtf8(c.servico);
        // The "not exists" conditions matter because "Sala de Velório Amberlo" occurs in two
        // cases: the second time its service and component are reused, and only the order is new.
        sql(QStringLiteral("insert into cntServico (dsServico) select '%1' where not exists (select 1 from cntServico where dsServico = '%1');"
                           "insert into funComponente (nmComponente, idServico) select '%1', idServico from cntServico where dsServico = '%1'"
                           " and not exists (select 1 from funComponente C where C.nmComponente = '%1');"
                           "insert into funOS (idOS, cdOS, flOsForaAtuacao) overriding system value values (%2, %2, %3)")
                .arg(ds)
                .arg(8000 + k)
                .arg(c.foraAtuacao ? QStringLiteral("true") : QStringLiteral("false")));
        // An order outside the area keeps the component's name in its own table, while a normal
        // one points to the catalogue by id. The min() picks one entry if a name occurs more than
        // once.
        if (c.foraAtuacao)
            sql(QStringLiteral("insert into funComponenteOSForaAtuacao (idOS, nmComponente, vlComponente) values (%1, '%2', 100)")
                    .arg(8000 + k)
                    .arg(ds));
        else
            sql(QStringLiteral("insert into funComponenteOS (idOS, idComponente, vlComponente)"
                               " select %1, min(idComponente), 100 from funComponente where nmComponente = '%2'")
                    .arg(8000 + k)
                    .arg(ds));
        // A new screen for each case, so that flags set by the previous order cannot carry over.
        TfrmImpOS tela;
        tela.Prepara(8000 + k);
        EXPECT_EQ(tela.MensagemCafe, c.cafe) << c.servico;
        EXPECT_EQ(tela.MensagemCafeAmberlo, c.amberlo) << c.servico;
        // The component is loaded in every case, so flags that stay false come from the rule and
        // not from an empty list.
        EXPECT_EQ(tela.qryComponentes.recordCount(), 1) << c.servico;
    }
}

// An order for a body part prints its own labels and the part's name; a requester without a house
// number keeps the street, a blank and the district; sub-components repeat their component.
TEST_F(CartoesEmailOS, ImpressaoDaOSDeMembro)
{
    sql("insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values (9100, 'JOANA PEREIRA')");
    // An address with a district is needed, because in SQL joining text with a null gives null and
    // there would be nothing to compare.
    const int logradouro = n(QStringLiteral("select min(idLogradouro) from vwEndereco where nmBairro is not null"));
    // Person 9100 is both the deceased and the requester, and the order has one component with
    // three sub-components.
    sql(QStringLiteral("insert into funOS (idOS, cdOS, flOSDeMembro, nmMembroCorpo, idFalecido, idSolicitante, idLogradouroSolicitante)"
                       " overriding system value values (8100, 8100, true, 'MEMBRO INFERIOR ESQUERDO', 9100, 9100, %1);"
                       "insert into funComponente (idComponente, nmComponente) overriding system value values (8100, 'KIT CONSERVAÇÃO');"
                       "insert into funComponenteOS (idComponenteOS, idOS, idComponente, vlComponente) overriding system value"
                       " values (8100, 8100, 8100, 50);"
                       "insert into funSubComponenteOs (idComponenteOS, nmSubComponente) values (8100, 'LUVAS'), (8100, 'MANTA'),"
                       " (8100, 'SACO')")
            .arg(logradouro));
    TfrmImpOS tela;
    tela.Prepara(8100);
    // One row for each sub-component, three in all, with the one component repeated on each.
    EXPECT_EQ(tela.qryComponentes.recordCount(), 3);
    // The blank that would come before the house number stays: street "RUA A" and district
    // "CENTRO" give "RUA A  - CENTRO", with two blanks before the dash.
    const QString rua = ownerValue(QStringLiteral("select trim(nmLogradouro) || ' ' || ' - ' || trim(nmBairro) from vwEndereco"
                                                  " where idLogradouro = :l"),
                                   {{QStringLiteral("l"), logradouro}})
                            .toString();
    EXPECT_EQ(tela.qryPrincipal.fieldByName(QStringLiteral("dsEnderecoSolicitante")).asString(), rua);
    // Set before the report is built, because the last loop expects no "R$" anywhere in the text.
    tela.chbNaoExibirValores->setChecked(true);
    report::Report rpt;
    tela.MontaRelatorio(rpt);
    const QString arquivo = config.filePath(QStringLiteral("os.pdf"));
    rpt.exportPdf(arquivo);
    const QString texto = testsupport::pdfText(arquivo);
    for (const char *t : {"Dados do Membro:", "Pessoa: JOANA PEREIRA", "Membro: MEMBRO INFERIOR ESQUERDO", "LUVAS", "MANTA"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
    // The first three labels belong to an order for a whole person and must not appear on one for
    // a body part; "R$" is missing because the values are hidden.
    for (const char *t : {"Óbito:", "Médico Legista:", "Religião:", "R$"})
        EXPECT_FALSE(texto.contains(QString::fromUtf8(t))) << t;
}

// The menu screen finds its contract through the system's contract picker, searched by what was typed.
TEST_F(CartoesEmailOS, EmailLinksEscolheOContratoPeloSeletor)
{
    MessageRecorder msgs;
    TfrmEnvioEmailLinks f;
    f.show();
    f.edtLocaliza->setText(QStringLiteral("10001"));
    // Starts at -1, which is no valid choice of the picker, so a picker that never opened would
    // fail the check below.
    int tipo = -1;
    // Registered before the click, because the picker runs inside it and the click returns only
    // after the picker has closed.
    testsupport::NoSeletor<TfrmLocalizaContrato>([&tipo](TfrmLocalizaContrato *p) {
        tipo = p->cmbLocalizaPor->currentIndex();
        p->dbg->setCurrentIndex(p->dbg->model()->index(0, 0));
        emit p->dbg->doubleClicked(p->dbg->currentIndex());
    });
    f.btnLocaliza->click();
    // Digits make the picker search by its first option.
    EXPECT_EQ(tipo, 0);
    EXPECT_EQ(f.cdContrato, QStringLiteral("10001")) << msgs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(f.lblContrato->text().startsWith(QStringLiteral("Contrato: 10001 - Titular: ")));
    // With a contract chosen, all three ways of sending become available.
    for (QPushButton *b : {f.btnBoletos, f.btnPagamentos, f.btnContrato})
        EXPECT_TRUE(b->isEnabled());

    // A cancelled picker keeps the contract chosen before.
    f.edtLocaliza->setText(QStringLiteral("MARIA"));
    testsupport::NoSeletor<TfrmLocalizaContrato>([&tipo](TfrmLocalizaContrato *p) {
        // A name selects the second option, so the kind of search follows from what was typed.
        tipo = p->cmbLocalizaPor->currentIndex();
        p->close();
    });
    f.btnLocaliza->click();
    EXPECT_EQ(tipo, 1);
    EXPECT_EQ(f.cdContrato, QStringLiteral("10001"));
}
