/*
 * Drives the program's windows in code against the test database: login, main, about and welcome
 * windows, the workstation's branch dialog and the login pictures. The tests call the windows' own
 * handlers, such as Ativa, Entrar and AposLogin, instead of clicking, then check the widgets, the
 * session in Local, the ini file, the stored rows and the last message caught in msgs.
 * JanelaLoginTest adds a second connection to the ini file, so the login window has to choose; the
 * LoginTest cases need no such choice. Ini keys, the registered branch and the environment are
 * shared state, so a test sets the ones it depends on before it makes the window.
 */
#include "tests/login/LoginFixture.h"
#include "tests/support/Modal.h"
#include "admin/sistemas/frmCadImagemSistemas.h"
#include "core/db/Query.h"
#include "core/Aplicacao.h"
#include "core/frmAlteraSenha.h"
#include "core/frmBoasVindas.h"
#include "core/frmLogin.h"
#include "core/frmPrincipal.h"
#include "core/frmSobre.h"
#include "core/frmUnidadeNegocioAtivacao.h"
#include "core/frmSolicitarTempoExtra.h"
#include "core/frmVisualizaProcedimentosEmpresa.h"

#include <QAction>
#include <QColorDialog>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTranslator>
#include <functional>
#include <memory>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QTemporaryDir>

namespace {
// Writes a 40x30 PNG of one plain colour and returns its path. One pixel is then enough to tell
// which picture a window shows. The folder must already exist.
QString salvaImagem(const QString &pasta, const QString &nome, const QColor &cor)
{
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(cor);
    const QString caminho = pasta + "/" + nome;
    img.save(caminho, "PNG");
    return caminho;
}
} // namespace

// The login window against the test database, chosen through "Servidor=" and "Database=".
class JanelaLoginTest : public LoginTest {
protected:
    // The base SetUp runs first because the database and Local, used right after it, belong to
    // LoginTest.
    void SetUp() override
    {
        LoginTest::SetUp();
        const db::ConnectionParams p = database->ownerParams();
        servidor = p.host + ":" + QString::number(p.port);
        Local->Ini->EraseSection("Conexao.Teste");
        Local->Ini->WriteString("Conexao.Teste", "Servidor", servidor);
        Local->Ini->WriteString("Conexao.Teste", "Database", p.database);
        Local->Ini->WriteString("Conexao.Teste", "Usuario", p.user);
        // The workstation belongs to branch 1 while the tests mostly ask for branch 2, so a mix-up
        // of the computer's branch and the user's branch shows.
        TfrmUnidadeNegocioAtivacao::RegistraFilial(1);
        // Set on the class and not on a window, so it must come before the tests make their
        // windows.
        TfrmLogin::EsperaConexaoMs = 0;
    }
    // Fills in what an unattended start would bring. Nothing happens until the test calls Ativa,
    // which reads these values and tries the login.
    void prepara(TfrmLogin &frm, const char *login, const char *senha, int filial)
    {
        frm.ParametroLogin = login;
        frm.ParametroSenha = senha;
        frm.ParametroFilial = filial;
        frm.ParametroServidor = servidor;
        frm.ParametroDatabase = database->params().database;
    }
    QString servidor;
};

// A complete unattended login through the second connection: the server and database given pick
// "Teste", and the login, password and branch go in without anyone typing.
TEST_F(JanelaLoginTest, UnattendedLogin)
{
    TfrmLogin frm;
    prepara(frm, "maria", "Segredo1", 2);
    EXPECT_TRUE(frm.cmbConexao->isVisibleTo(&frm)) << "two connections: the choice shows";
    frm.Ativa();
    EXPECT_TRUE(frm.FecharComOK) << msgs.last().toStdString();
    EXPECT_TRUE(Local->Logado);
    EXPECT_EQ(Local->Conexao->NomeDaConexao, "Teste");
    // Two branches are kept apart: 2 is the one asked for at the login, 1 the one registered for
    // this computer.
    EXPECT_EQ(Local->idFilialUsuario, 2);
    EXPECT_EQ(Local->idFilialComputador, 1);
    EXPECT_EQ(Local->nmFilialComputador, "MATRIZ");
    // A successful login stores the chosen branch with the user; the row held 1 before.
    EXPECT_EQ(valor("select idFilial from segUsuario where idPessoa = 7").toInt(), 2);
    // Logging in through "Teste" leaves the main connection's section of the ini file as it was.
    EXPECT_EQ(Local->Ini->ReadString("Conexao.Principal", "Database"), "dbTessar");
}

// A password never comes on the command line: with "Senha=" the login window still asks for it. An
// unattended start takes it from QUORVANE_SENHA, which leaves the environment at once.
TEST_F(JanelaLoginTest, PasswordFromTheEnvironmentNeverFromTheCommandLine)
{
    const QStringList login{"/opt/quorvane", "Login=maria", "Filial=2", "Servidor=" + servidor,
                            "Database=" + database->params().database};
    // A value inherited from the shell that runs the tests would answer for the user, and the
    // window would have no reason to ask.
    qunsetenv("QUORVANE_SENHA");
    {
        bool perguntou = false;
        // Must be set up before Inicia, which does not return while the login window is open. The
        // reject() in here closes the window and lets Inicia return false.
        testsupport::QuandoModal([&](QWidget *w) {
            auto *janela = qobject_cast<TfrmLogin *>(w);
            // A failed ASSERT leaves just this lambda, not the test. As perguntou is set after it,
            // a different modal window does not count as the login window and the check below
            // fails.
            ASSERT_NE(janela, nullptr);
            perguntou = true;
            EXPECT_TRUE(janela->edtSenha->text().isEmpty());
            janela->reject();
        });
        TfrmPrincipal principal;
        EXPECT_FALSE(principal.Inicia(login + QStringList{"Senha=Segredo1"}));
        EXPECT_TRUE(perguntou) << "the login window was shown and waited for the password";
        EXPECT_FALSE(Local->Logado);
    }
    // Lets the events left over from the first main window run before a second one is made.
    QCoreApplication::processEvents();

    // Marks this version's notes as already seen, so the welcome window does not come up during
    // the start and wait for someone to close it.
    Local->Ini->WriteString(Local->nmSistema, "MensagemUltimaVersao", Local->Versao);
    qputenv("QUORVANE_SENHA", "Segredo1");
    TfrmPrincipal principal;
    EXPECT_TRUE(principal.Inicia(login)) << msgs.last().toStdString();
    EXPECT_TRUE(Local->Logado);
    EXPECT_EQ(Local->idFilialUsuario, 2);
    EXPECT_FALSE(qEnvironmentVariableIsSet("QUORVANE_SENHA")) << "nothing started from here inherits it";
}

// Without the added section one connection remains, so there is nothing to choose and both the
// list and its label hide.
TEST_F(JanelaLoginTest, OneConnectionHidesTheChoice)
{
    Local->Ini->EraseSection("Conexao.Teste");
    TfrmLogin frm;
    EXPECT_EQ(frm.cmbConexao->count(), 1);
    // isVisibleTo tells whether the widget would show if the window did. The window is never shown
    // here, so isVisible() would be false in either case and prove nothing.
    EXPECT_FALSE(frm.cmbConexao->isVisibleTo(&frm));
    EXPECT_FALSE(frm.lblConexao->isVisibleTo(&frm));
}

// Branch 3 is not one this user can pick. The login goes on with the first branch in name order,
// CENTRO (id 2), and not with the user's stored branch, MATRIZ (id 1).
TEST_F(JanelaLoginTest, UnattendedBranchNotVisibleTakesTheFirstByName)
{
    TfrmLogin frm;
    prepara(frm, "maria", "Segredo1", 3);
    frm.Ativa();
    ASSERT_TRUE(frm.FecharComOK) << msgs.last().toStdString();
    EXPECT_EQ(frm.cmbFilial->currentText(), "CENTRO");
    EXPECT_EQ(Local->idFilialUsuario, 2);
}

// A refused login must change nothing: branch 2 was asked for, but the user's row keeps 1. The
// second half fills the fields one at a time, since Entrar stops at the first check that fails:
// login, password, branch, then the look-up of the login.
TEST_F(JanelaLoginTest, WrongPasswordKeepsTheWindowAndTheBranch)
{
    TfrmLogin frm;
    prepara(frm, "maria", "errada", 2);
    frm.Ativa();
    EXPECT_FALSE(frm.FecharComOK);
    EXPECT_EQ(msgs.last().toStdString(), "Login ou senha inválido!");
    EXPECT_FALSE(frm.Campos->isHidden()) << "the fields show for another try";
    EXPECT_EQ(valor("select idFilial from segUsuario where idPessoa = 7").toInt(), 1);

    // Interactive entry: checks before the login look-up.
    frm.ParametroLogin.clear();
    frm.ParametroSenha.clear();
    frm.edtLogin->clear();
    frm.edtSenha->clear();
    frm.Entrar();
    EXPECT_EQ(msgs.last().toStdString(), "Digite o login do usuário.");
    frm.edtLogin->setText("maria");
    frm.Entrar();
    EXPECT_EQ(msgs.last().toStdString(), "Digite a senha do usuário.");
    frm.edtSenha->setText("Segredo1");
    // With 0 no branch is asked for, so the list falls back on the one stored with the user.
    frm.MontaFiliaisDoLogin("maria", 0);
    EXPECT_EQ(frm.cmbFilial->currentText(), "MATRIZ") << "the user's current branch is preselected";
    // Index 0 is the entry that stands for no branch; the real ones start at 1.
    frm.cmbFilial->setCurrentIndex(0);
    frm.Entrar();
    EXPECT_EQ(msgs.last().toStdString(), "Selecione uma filial.");
    // The branch list still holds maria's branches, so with index 1 chosen the entry checks pass
    // and the message comes from the look-up of the unknown login.
    frm.edtLogin->setText("ninguem");
    frm.cmbFilial->setCurrentIndex(1);
    frm.Entrar();
    EXPECT_EQ(msgs.last().toStdString(), "Login ínválido!");
}

// Nothing is expected to listen on port 1, so the connection is refused at once. The ini file and
// the parameter change together, or the window would no longer match the connection "Teste".
TEST_F(JanelaLoginTest, UnreachableServerEndsTheLogin)
{
    Local->Ini->WriteString("Conexao.Teste", "Servidor", "127.0.0.1:1");
    TfrmLogin frm;
    prepara(frm, "maria", "Segredo1", 2);
    frm.ParametroServidor = "127.0.0.1:1";
    frm.Ativa();
    EXPECT_FALSE(frm.FecharComOK);
    // Two messages are expected, the error's own text and then the general one. The size is
    // asserted first because the next line indexes from the end.
    ASSERT_GE(msgs.messages.size(), 2);
    EXPECT_TRUE(msgs.messages[msgs.messages.size() - 2].text.startsWith("Erro: "));
    EXPECT_EQ(msgs.last().toStdString(), "ERRO: Não foi possível conectar ao banco de dados.");
    EXPECT_EQ(frm.result(), int(mrCancel));
}

// First the checks on saving a pair of pictures with its period, then which picture the login
// window shows for a branch.
TEST_F(JanelaLoginTest, LoginPicturesByCompany)
{
    entraComo(990, QStringLiteral("admin"), {109000147});
    QTemporaryDir pasta;
    const QString login = salvaImagem(pasta.path(), "login.png", Qt::red);
    const QString principal = salvaImagem(pasta.path(), "principal.png", Qt::green);
    const QString texto = pasta.path() + "/nao-e-imagem.png";
    // Creates an empty file and closes it at once: the path exists, but its content cannot be read
    // as an image.
    QFile(texto).open(QIODevice::WriteOnly);
    EXPECT_FALSE(ImagensDosSistemas::Inclui(texto, principal, "01/01/2020", "31/12/2099", true, "Tessar"));
    EXPECT_EQ(msgs.last().toStdString(), "Erro ao salvar as imagens!");
    // Both pictures are good here, so the refusal comes from the date alone: well formed, but
    // February has no day 31.
    EXPECT_FALSE(ImagensDosSistemas::Inclui(login, principal, "31/02/2020", "31/12/2099", true, "Tessar"));
    EXPECT_EQ(msgs.last().toStdString(), "A data inicial é inválida!");
    ASSERT_TRUE(ImagensDosSistemas::Inclui(login, principal, "01/01/2020", "31/12/2099", true, "Tessar"));
    // The colours are swapped for the entry of all companies: its login picture is green and the
    // one of "Tessar" is red. The pixel checks below rely on this.
    ASSERT_TRUE(ImagensDosSistemas::Inclui(principal, login, "01/01/2020", "31/12/2099", false, "-- TODAS AS EMPRESAS --"));
    const auto lista = ImagensDosSistemas::Lista();
    ASSERT_EQ(lista.size(), 2);
    EXPECT_EQ(lista[1].empresa, "Tessar");
    EXPECT_EQ(lista[1].cor, "Preta");
    EXPECT_EQ(lista[0].cor, "Branca");
    // The proposed period is the whole month of the given date: 17 May 2026 gives 1 to 31 May.
    const auto periodo = ImagensDosSistemas::PeriodoProposto(QDate(2026, 5, 17));
    EXPECT_EQ(periodo.first, QDate(2026, 5, 1));
    EXPECT_EQ(periodo.second, QDate(2026, 5, 31));

    TfrmLogin frm;
    frm.MontaFiliaisDoLogin("maria", 2);
    EXPECT_EQ(frm.imgPrincipal->pixmap().toImage().pixelColor(5, 5), QColor(Qt::red)) << "the company's picture";
    // With no branch chosen there is no company to go by, so the picture for all companies takes
    // over.
    frm.cmbFilial->setCurrentIndex(0);
    frm.ExibeImagemDaFilial();
    EXPECT_EQ(frm.imgPrincipal->pixmap().toImage().pixelColor(5, 5), QColor(Qt::green)) << "all companies' picture";
}

// AposLogin is called directly on a window that is not shown. It must clear what an earlier
// session left, fill the status bar and apply the permissions.
TEST_F(LoginTest, MainWindowAfterLogin)
{
    // Ties user 7 to row 44 of qjxUsuario; the id is expected in Local after the login.
    sql("insert into qjxUsuario (idUsuario, idUsuarioTessar) overriding system value values (44, 7)");
    ASSERT_TRUE(Local->Fazer_Login("maria", "Segredo1"));
    Local->Ini->WriteString(Local->nmSistema, "MensagemUltimaVersao", Local->Versao);
    TfrmPrincipal frm;
    // A usage limit left by an earlier session must not follow the new login.
    frm.guarda.DataHoraFinalBloqueio = QDateTime::currentDateTime().addSecs(600);
    frm.guarda.AvisouTempo = true;
    frm.AposLogin();
    EXPECT_TRUE(Local->ContinuaAposLogin);
    EXPECT_FALSE(frm.guarda.DataHoraFinalBloqueio.isValid());
    EXPECT_FALSE(frm.guarda.AvisouTempo);
    EXPECT_EQ(frm.StatusBar1[5]->text(), frm.guarda.Painel) << "the working-hours guard ran after the login";
    EXPECT_EQ(Local->idUsuarioQJX, 44);
    EXPECT_EQ(frm.StatusBar1[3]->text(), "MARIA");
    EXPECT_EQ(frm.StatusBar1[4]->text(), "Maria Souza");
    EXPECT_EQ(frm.StatusBar1[1]->text().toStdString(), ("Versão: " + Local->Versao).toStdString());
    EXPECT_EQ(frm.Area->Filial, "MATRIZ");
    // Permissions applied: nothing granted, so the coded item is greyed; the frame's commands are free.
    QAction *imagens = nullptr, *login = nullptr;
    // The menu items are found by their text, so renaming one in the window breaks this search.
    // The ASSERT below stops the test before a null pointer is used.
    for (QAction *a : frm.findChildren<QAction *>()) {
        if (a->text() == "Imagem dos Sistemas") imagens = a;
        if (a->text() == "Fazer Login") login = a;
    }
    ASSERT_TRUE(imagens && login);
    // An item without permission stays in the menu, greyed, instead of disappearing.
    EXPECT_TRUE(imagens->isVisible());
    EXPECT_FALSE(imagens->isEnabled());
    EXPECT_TRUE(login->isEnabled());
}

TEST_F(LoginTest, WelcomeNotesAndAboutWindow)
{
    Local->nnVersao1 = "2"; Local->nnVersao2 = "0"; Local->nnVersao3 = "0"; Local->nnVersao4 = "7";
    Local->Versao = "2.0.0.7";
    sql("insert into segSistema (idSistema, nmSistema) overriding system value values (1, 'Quorvane')");
    sql("insert into segVersaoSistema (nnVersao1, nnVersao2, nnVersao3, nnVersao4, flAtiva, dsVersao, idSistema) values"
        " (2, 0, 0, 7, false, '- primeira nota', 1), (2, 0, 0, 7, true, '- segunda nota', 1), (1, 9, 0, 0, true, '- antiga', 1)");
    EXPECT_EQ(TfrmBoasVindas::NotasDaVersaoAtual(), (QStringList{"- primeira nota", " ", "- segunda nota", " "}));
    Local->Ini->DeleteKey(Local->nmSistema, "MensagemUltimaVersao");
    {
        TfrmBoasVindas frm;
        frm.show();
        frm.reject();   // Esc or "Fechar": the version counts as seen
    }
    EXPECT_EQ(Local->Ini->ReadString(Local->nmSistema, "MensagemUltimaVersao"), "2.0.0.7");

    const auto historico = TfrmSobre::HistoricoDeVersoes();
    ASSERT_EQ(historico.size(), 2) << "inactive versions are not listed";
    EXPECT_EQ(historico[0].first, "2.0.0.7");
    EXPECT_EQ(historico[1].first, "1.9.0.0");

    TfrmSobre sobre;
    // Digitado remembers the letters between calls and compares them case by case. "t", "a", "g"
    // succeeds on the third call; after "T" the rest does not help. The second try needs a fresh
    // window, as the first has already taken letters.
    EXPECT_FALSE(sobre.Digitado("T"));
    EXPECT_FALSE(sobre.Digitado("ag")) << "a capital T never triggers the export";
    TfrmSobre sobre2;
    EXPECT_FALSE(sobre2.Digitado("t"));
    EXPECT_FALSE(sobre2.Digitado("a"));
    EXPECT_TRUE(sobre2.Digitado("g"));

    TfrmPrincipal principal;
    const QStringList tags = TfrmSobre::ListaDeTags(&principal);
    EXPECT_EQ(tags[0], "LISTA DE TAGS DA JANELA PRINCIPAL");
    EXPECT_TRUE(tags.contains(" - \t109000147")) << "an item without a hint";
    // Every item of the window's menus: the menu bar's own items too, each menu's items once.
    int itens = principal.menuBar()->actions().size();
    // findChildren also goes down into submenus, so their items are counted by their own menu. An
    // entry that opens a submenu counts once, in the menu that holds it.
    for (QMenu *m : principal.findChildren<QMenu *>())
        itens += m->actions().size();
    // Two lines more than there are items; the title checked above is one of them.
    EXPECT_EQ(tags.size(), 2 + itens);

    Local->DiretorioAnexos = "https://arquivos.exemplo/ArquivosAnexados/";
    // The blanks around the file name are trimmed and the one inside is kept. toString() shows it
    // as a blank, not as %20.
    EXPECT_EQ(TfrmVisualizaProcedimentosEmpresa::EnderecoDoProcedimento(" Manual de Caixa.pdf ").toString(),
              "https://arquivos.exemplo/ArquivosAnexados/ProcedimentosEmpresa/Manual de Caixa.pdf");
}

// Starts with 0, meaning no branch registered. The list holds the prompt and three branches; OK on
// the prompt gives a message and registers nothing.
TEST_F(LoginTest, WorkstationBranchDialog)
{
    TfrmUnidadeNegocioAtivacao::RegistraFilial(0);
    TfrmUnidadeNegocioAtivacao dlg;
    ASSERT_EQ(dlg.cmbFilial->count(), 4);
    EXPECT_EQ(dlg.cmbFilial->itemText(0), " -- SELECIONE A FILIAL DESTE COMPUTADOR -- ");
    EXPECT_EQ(dlg.cmbFilial->itemText(1), "CENTRO") << "in name order";
    // One line says what is asked and why.
    EXPECT_TRUE(dlg.lblExplicacao->text().contains("este computador"));
    EXPECT_FALSE(dlg.lblExplicacao->text().contains('\n'));
    EXPECT_FALSE(dlg.lblExplicacao->wordWrap());
    EXPECT_FALSE(dlg.lblExplicacao->isHidden());
    dlg.btnOKClick();
    EXPECT_EQ(msgs.last().toStdString(), "Selecione a Filial deste computador.");
    EXPECT_EQ(TfrmUnidadeNegocioAtivacao::FilialRegistrada(), 0);
    // The position in the list is not the branch's id: index 1 is CENTRO, and 2 is what gets
    // registered.
    dlg.cmbFilial->setCurrentIndex(1);
    dlg.btnOKClick();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(TfrmUnidadeNegocioAtivacao::FilialRegistrada(), 2);
}

// Windows carry the program's icon, which the about window shows; Qt's own dialogs speak Portuguese.
TEST_F(LoginTest, ProgramIconAndQtDialogsInPortuguese)
{
    // Set on the application before the window is made, since the about window takes its icon and
    // its picture from there.
    QApplication::setWindowIcon(TAplicacao::IconeDoPrograma());
    TfrmSobre sobre;
    sobre.show();
    ASSERT_FALSE(QApplication::windowIcon().isNull());
    // Equal cache keys mean the very same icon, not one that merely looks alike.
    EXPECT_EQ(sobre.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    ASSERT_FALSE(sobre.img1->pixmap().isNull());
    EXPECT_EQ(sobre.img1->pixmap().toImage(), QApplication::windowIcon().pixmap(48, 48).toImage());
    sobre.close();

    // The test owns the translator and must keep it until the end: destroying a QTranslator
    // removes it from the application. The dialogs are made after it because their buttons get
    // their texts when they are built.
    std::unique_ptr<QTranslator> traducao(TAplicacao::CarregaTraducoesQt());
    ASSERT_TRUE(traducao) << "Qt's Brazilian Portuguese translation (qt6-translations-l10n)";
    QFileDialog arquivo(nullptr, "Salvar");
    // A native dialog would be drawn by the platform and have no QPushButton children to read.
    arquivo.setOption(QFileDialog::DontUseNativeDialog);
    arquivo.setAcceptMode(QFileDialog::AcceptSave);
    QStringList botoes;
    // The '&' that marks a shortcut letter is removed, or "&Salvar" would not equal "Salvar".
    for (QPushButton *b : arquivo.findChildren<QPushButton *>())
        botoes << b->text().remove('&');
    EXPECT_TRUE(botoes.contains("Cancelar")) << botoes.join(", ").toStdString();
    EXPECT_TRUE(botoes.contains("Salvar")) << botoes.join(", ").toStdString();
    QColorDialog cor;
    cor.setOption(QColorDialog::DontUseNativeDialog);
    QStringList rotulos;
    for (QPushButton *b : cor.findChildren<QPushButton *>())
        rotulos << b->text().remove('&');
    EXPECT_TRUE(rotulos.contains("Cancelar")) << rotulos.join(", ").toStdString();
}

// Esc closes the core dialogs whose keys say so, with Cancel; the welcome notes count as seen.
TEST_F(LoginTest, EscClosesTheCoreDialogs)
{
    Local->Versao = "2.0.0.7";
    Local->Ini->DeleteKey(Local->nmSistema, "MensagemUltimaVersao");
    // Functions that make the dialogs, not the dialogs themselves, so that one is created, closed
    // and destroyed before the next exists.
    const std::vector<std::function<QDialog *()>> janelas = {
        [] { return new TfrmAlteraSenha; }, [] { return new TfrmBoasVindas; },
        [] { return new TfrmVisualizaProcedimentosEmpresa; }, [] { return new TfrmSolicitarTempoExtra; }};
    for (const auto &cria : janelas) {
        std::unique_ptr<QDialog> dlg(cria());
        SCOPED_TRACE(dlg->metaObject()->className());
        dlg->show();
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // The key goes where a real one would, to the widget with the focus, and climbs to the
        // dialog if that widget ignores it. Without a focus widget the dialog gets it directly.
        // sendEvent returns after the key is handled, so the result can be checked at once.
        QApplication::sendEvent(dlg->focusWidget() ? dlg->focusWidget() : dlg.get(), &esc);
        EXPECT_FALSE(dlg->isVisible());
        // QDialog's own reject() would leave 0, so 2 shows that the dialog closed with its Cancel
        // result.
        EXPECT_EQ(dlg->result(), 2);
    }
    // The key was deleted at the start, so this value was written when Esc closed the welcome
    // window.
    EXPECT_EQ(Local->Ini->ReadString(Local->nmSistema, "MensagemUltimaVersao"), "2.0.0.7");
}
