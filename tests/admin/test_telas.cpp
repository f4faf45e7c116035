/*
 * Drives the administration screens by filling fields, choosing tabs and clicking buttons, then
 * compares the messages and the database rows left behind. A MessageRecorder, declared first where
 * messages are expected, collects the texts and supplies queued answers, so no box waits for a
 * person. Screens come from the Telas registry, from CriaForm inside an MDI area, or directly as
 * local objects. Permission codes are put into the shared Local before the buttons they govern are
 * used, and the handler for a modal dialog is armed before the call that opens it.
 */
#include "tests/admin/AdminFixture.h"
#include "tests/support/MessageRecorder.h"
#include "admin/grupos/ListaMarcavel.h"
#include "admin/grupos/frmCadOperacao.h"
#include "core/ui/IntegerEdt.h"
#include "admin/parametros/frmCadParametro.h"
#include "admin/usuarios/frmCadUsuario.h"
#include "admin/usuarios/frmIncluirFilialUsuario.h"
#include "core/frmEscolherItens.h"
#include "admin/grupos/frmCadUsuarioVevev.h"
#include "admin/parametros/frmParametrosGerais.h"
#include "core/ui/Tag.h"
#include "registries/pessoas/frmCadPessoaFisica.h"
#include "core/frmCad_SP.h"
#include "core/Telas.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

// Fixture of the screen tests. It adds a way to reach a window that a screen opens by itself,
// since such a window is not handed back to the caller.
class Telas_ : public AdminTest {
protected:
    // The natural-person window the user screen opened (not modal).
    static TfrmCadPessoaFisica *JanelaDePessoa()
    {
        // Qt also lists hidden top-level windows here, so the visibility test is what keeps a
        // closed window that still exists from being taken for an open one.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *p = qobject_cast<TfrmCadPessoaFisica *>(w); p && p->isVisible())
                return p;
        // Null is a useful answer too: one test expects it as proof that the window closed itself
        // after a save.
        return nullptr;
    }
};

// Menus and permissions depend on the class names and tags checked here. A renamed button fails as
// well, because findChild looks the buttons up by object name.
TEST_F(Telas_, ScreensAreRegisteredWithTheirCodes)
{
    for (const char *c : {"TfrmParametrosGerais", "TfrmCadParametro", "TfrmCadUsuario", "TfrmCadVevev", "TfrmCadOperacao",
                          "TfrmOperacoesDosGrupos", "TfrmCadUsuarioVevev", "TfrmCadTipoMovimentoVevev",
                          "TfrmCadTipoItemVevev"})
        EXPECT_TRUE(Telas::existe(QString::fromLatin1(c))) << c;
    // The caller owns the widget that cria returns, hence the unique_ptr.
    std::unique_ptr<QWidget> p(Telas::cria("TfrmCadParametro"));
    EXPECT_EQ(Tag(p.get()), 106010000);
    EXPECT_EQ(Tag(p->findChild<QWidget *>("tbtInclui")), 104030001);
    std::unique_ptr<QWidget> u(Telas::cria("TfrmCadUsuario"));
    // The user screen itself carries tag 0, while its remove-branch button has a code of its own.
    // The same code is granted in the branch test below before that button is clicked.
    EXPECT_EQ(Tag(u.get()), 0);
    EXPECT_EQ(Tag(u->findChild<QWidget *>("btnRemoverFilial")), 109000229);
}

// Esc closes the administration screens the menu opens inside the main window, frame and all: the
// menu then opens a fresh window instead of bringing an empty frame forward.
TEST_F(Telas_, EscClosesTheScreenWithItsFrame)
{
    // Declared before the windows, so it is destroyed after them and still catches a message shown
    // while they go away.
    testsupport::MessageRecorder msgs;
    QMainWindow principal;
    auto *area = new QMdiArea(&principal);
    principal.setCentralWidget(area);
    // The registry keeps this area beyond the call, so it is set back to null at the end, before
    // the local main window destroys the area.
    Telas::setAreaMdi(area);
    for (const char *classe : {"TfrmOperacoesDosGrupos", "TfrmCadTipoMovimentoVevev", "TfrmCadTipoItemVevev",
                               "TfrmCadUsuarioVevev", "TfrmRelAlteracoesVevev", "TfrmRelAlteracaoUsuario",
                               "TfrmCadImagemSistemas", "TfrmParametrosGerais", "TfrmCadVevev"}) {
        // Adds the class name to a failure inside the loop, which would otherwise not tell which
        // of the nine screens broke.
        SCOPED_TRACE(classe);
        Local->CriaForm(QString::fromLatin1(classe), false);
        ASSERT_EQ(area->subWindowList().size(), 1);
        // A QPointer turns null when its widget is destroyed. That lets the check after Esc tell a
        // deleted screen from one that is only hidden.
        QPointer<QWidget> tela = area->subWindowList().first()->widget();
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // A real key press goes to the widget with the focus, so the event is sent there and has
        // to travel up to the screen. The screen itself gets it when nothing inside has the focus.
        QApplication::sendEvent(tela->focusWidget() ? tela->focusWidget() : tela.data(), &esc);
        // No event loop runs in this test, so deletions asked for with deleteLater would stay
        // pending. Delivering them by hand is what makes the frame and the screen really disappear
        // before the checks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(area->subWindowList().isEmpty()) << "no empty frame left behind";
        EXPECT_TRUE(tela.isNull());

        // The second opening is the point of the test: had a frame been left behind, the area
        // would hold the old frame, or two, instead of one window with a visible screen.
        Local->CriaForm(QString::fromLatin1(classe), false);
        ASSERT_EQ(area->subWindowList().size(), 1);
        EXPECT_FALSE(area->subWindowList().first()->widget()->isHidden()) << "the menu opens it anew";
        // Empties the area for the next class, whose first check expects exactly one window.
        area->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Telas::setAreaMdi(nullptr);
}

// Follows one save that is refused, one that succeeds and one that is refused on another tab,
// counting the parameter rows after each to show that a refusal leaves the table as it was.
TEST_F(Telas_, SavedMessageOnlyAfterEveryWrite)
{
    testsupport::MessageRecorder msgs;
    TfrmParametrosGerais frm;
    frm.show();
    frm.PGC->setCurrentIndex(2);
    EXPECT_EQ(frm.CmbEspecieDocCAIXA->currentText(), QStringLiteral("DS  - Duplicata de Serviço"));
    EXPECT_EQ(frm.CmbCarteira->currentText(), QStringLiteral("RG"));
    // Index -1 means nothing is chosen. The two fields before it come with a default, so the
    // missing Aceite is the one reason left for the refusal.
    EXPECT_EQ(frm.CmbAceite->currentIndex(), -1);
    frm.btnSalvarClick();
    EXPECT_EQ(msgs.texts(), QStringList{"Selecione o Aceite."});
    // The table starts empty, so zero rows shows that the check runs ahead of the first write and
    // not between two of them.
    EXPECT_EQ(conta("select count(*) as v from cntParametro"), 0);

    msgs.clear();
    frm.CmbAceite->setCurrentIndex(1);
    frm.btnSalvarClick();
    EXPECT_EQ(msgs.texts(), QStringList{"Parâmetros gravados."});
    // One save of this tab writes thirteen parameter rows. The message list holds a single text,
    // so success is announced once for the whole set.
    EXPECT_EQ(conta("select count(*) as v from cntParametro"), 13);

    // Fees: the protest days are checked before anything is written.
    msgs.clear();
    frm.PGCBoleto->setCurrentIndex(1);
    EXPECT_EQ(frm.EdtQtdDiasProtesto->value(), 2);
    // One above the limit of 90. The field itself must accept 91, otherwise the save would have
    // nothing to refuse.
    frm.EdtQtdDiasProtesto->setValue(91);
    frm.btnSalvarClick();
    EXPECT_EQ(msgs.texts(), QStringList{"A quantidade de dias para Protesto deve ser de 2 a 90 dias"});
    EXPECT_EQ(conta("select count(*) as v from cntParametro"), 13);
    frm.close();
}

TEST_F(Telas_, UsersOfAGroupSaveAndReapplyPermissionsOnClose)
{
    testsupport::MessageRecorder msgs;
    // The pair is operation then group: operation 1, the code 105013000, is given to group 1,
    // CAIXAS. Nobody gets the right until a user joins that group.
    sql("insert into segOperacaoVevev values (1, 1)");
    QMainWindow principal;
    auto *area = new QMdiArea(&principal);
    principal.setCentralWidget(area);
    Telas::setAreaMdi(area);
    auto *menu = new QPushButton(&principal);
    // The tag ties the button to its operation code. DesabilitaOperacoes compares it with the
    // loaded permissions, and the button must start disabled for the later change to mean
    // anything.
    SetTag(menu, 105013000);
    Local->SelecionaOperacoes();
    Local->DesabilitaOperacoes(&principal);
    ASSERT_FALSE(menu->isEnabled());

    // The test owns this window and deletes it at the end, after close() has been called on it and
    // the permissions have been checked.
    auto *frm = new TfrmCadUsuarioVevev;
    frm->show();
    ASSERT_GT(frm->LsvVevev->Linhas(), 0);
    // The list opens on BLOQUEIO, the first group by position, so the test has to move to the
    // second row before it marks anyone.
    EXPECT_EQ(frm->LsvVevev->currentItem()->text(0), QStringLiteral("BLOQUEIO"));
    frm->LsvVevev->setCurrentItem(frm->LsvVevev->topLevelItem(1));   // CAIXAS
    frm->ChbSomenteSelecionados->setChecked(false);
    // With the box unchecked the list also shows users outside the group. Without that, a user who
    // is not yet a member could not be marked.
    frm->MontaSubDetalhes(false);
    ASSERT_EQ(frm->lsvDetalhe->Linhas(), 2);
    frm->lsvDetalhe->Marca(0, true);    // ADMIN joins CAIXAS
    // Marking, unmarking and marking again must count as one change: the save is expected to leave
    // one membership and one history row, not three.
    frm->lsvDetalhe->Marca(0, false);
    frm->lsvDetalhe->Marca(0, true);
    frm->BtnGravarClick();
    EXPECT_EQ(conta("select count(*) as v from segUsuarioVevev where idVevev = 1"), 1);
    EXPECT_EQ(conta("select count(*) as v from dbSeguranca.segUsuarioVevevBAK"), 1);
    frm->close();
    // The test does not reload the permissions itself after the save. The new right and the
    // enabled button must therefore come from the screen's own work, finished by the time it is
    // closed.
    EXPECT_TRUE(Local->TemPermissao(105013000));
    EXPECT_TRUE(menu->isEnabled()) << "the main window got the new grants";
    Telas::setAreaMdi(nullptr);
    delete frm;
}

// Removing a branch takes the user's stock locations in it along, in one transaction: when a
// location's removal is refused the branch stays too and the reason is shown. The last branch stays.
TEST_F(Telas_, UserScreenKeepsTheLastBranch)
{
    testsupport::MessageRecorder msgs;
    sql("insert into estUsuarioLocal (idUsuario, idLocal) values (2, 1)");
    // Replaces the removal procedure with one that refuses location 1, by a notice with its own
    // error code and a return of -1, and deletes other locations as usual. This gives a refusal at
    // a known point inside the branch removal.
    sql(R"(create or replace function SPDestUsuarioLocal(p_idUsuario integer, p_idLocal integer, out p_Retorno integer)
           language plpgsql as $$ begin
             if p_idLocal = 1 then
               raise notice 'Local com itens sob a guarda do usuário.' using errcode = 'QV001';
               p_Retorno := -1; return;
             end if;
             delete from estUsuarioLocal where idUsuario = p_idUsuario and idLocal = p_idLocal;
           end $$)");
    // The same code as the tag of the remove-branch button. QAbstractButton::click() does nothing
    // on a disabled button, so the right has to be there before the click.
    Local->Permissoes << "109000229";
    TfrmCadUsuario frm;
    frm.show();
    // Sets the user directly instead of searching for him. The key has to be in place before the
    // branch tab is chosen, because the three rows are expected right after that.
    frm.ChaveID = 2;
    frm.pgcDados->setCurrentIndex(1);
    auto &filiais = frm.Paginas[0];
    ASSERT_EQ(filiais.lsv->Linhas(), 3);
    filiais.lsv->Marca(0, true);   // ALFA, where location 1 lies
    // The answer is queued before the click, since the confirmation is asked while click() is
    // still running.
    msgs.answers = {mrYes};
    filiais.btnRemover->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Local com itens sob a guarda do usuário."));
    EXPECT_EQ(msgs.messages.last().kind, MessageSink::Kind::Error);
    // Three branches and one location are still there, so the refusal undid the branch removal too
    // and did not leave it half done.
    EXPECT_EQ(conta("select count(*) as v from segVisibilidadeFilial where idUsuario = 2"), 3);
    EXPECT_EQ(conta("select count(*) as v from estUsuarioLocal where idUsuario = 2"), 1);

    filiais.lsv->MarcaTodos(true);
    filiais.btnRemover->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Não é permitido remover todas as filiais."));
    EXPECT_EQ(conta("select count(*) as v from segVisibilidadeFilial where idUsuario = 2"), 3);
    // Unmarking ALFA leaves two of the three branches marked, so one remains, which is allowed.
    // Location 1 lies in ALFA, so the refusing procedure is not in the way this time.
    filiais.lsv->Marca(0, false);
    msgs.answers = {mrYes};
    filiais.btnRemover->click();
    EXPECT_EQ(conta("select count(*) as v from segVisibilidadeFilial where idUsuario = 2"), 1);
    EXPECT_EQ(filiais.lsv->Linhas(), 1);

    msgs.clear();
    // The argument 2 addresses the groups. With nothing marked there, the screen must ask for a
    // choice and not remove anything.
    frm.Remover(2);
    EXPECT_EQ(msgs.last(), QStringLiteral("Marque na lista os grupos a serem removidos."));
    frm.close();
}

TEST_F(Telas_, OperationCodeSearchIsExact)
{
    testsupport::MessageRecorder msgs;
    // A code that shares its leading digits with 105013000, so the search has a near miss to leave
    // out. The overriding clause allows an explicit value in a generated identity column.
    sql("insert into segOperacao (idOperacao, cdOperacao, nmOperacao, idSistema) overriding system value"
        " values (10, 105013, 'Parcial', 1)");
    // The registry returns a plain QWidget and static_cast checks nothing at run time, so this
    // holds only while the registered class derives from TfrmCad_SP.
    std::unique_ptr<TfrmCad_SP> frm(static_cast<TfrmCad_SP *>(Telas::cria("TfrmCadOperacao")));
    frm->show();
    frm->cmbLocalizaPor->setCurrentIndex(2);
    frm->EdtTextoLocaliza->setText("105013000");
    frm->btnLocalizaClick();
    EXPECT_EQ(frm->QRY.recordCount(), 1);
    // The letter makes the text unusable as a code. The search then reports it and shows the full
    // list, whose size is compared with a count of the table.
    frm->EdtTextoLocaliza->setText("1050a");
    frm->btnLocalizaClick();
    EXPECT_EQ(msgs.last(), QStringLiteral("O valor digitado não é válido!"));
    EXPECT_EQ(frm->QRY.recordCount(), conta("select count(*) as v from segOperacao")) << "the unfiltered list";
    // A quote in a search text is only text.
    frm->cmbLocalizaPor->setCurrentIndex(0);
    // Pasted into the statement, this text would make the condition true for every row. Zero rows
    // shows that it was compared as a plain value.
    frm->EdtTextoLocaliza->setText("x' or '1'='1");
    frm->btnLocalizaClick();
    EXPECT_EQ(frm->QRY.recordCount(), 0);
    frm->close();
}

// The operation code is a whole number of any size (codes run past a spin box's range): shown and
// written exactly.
TEST_F(Telas_, OperationCodeIsWrittenWhole)
{
    testsupport::MessageRecorder msgs;
    // Without this right the alter button would stay disabled and its click would do nothing,
    // which the check of the screen's state after the click would catch.
    Local->Permissoes << "105012002";
    TfrmCadOperacao frm;
    frm.show();
    frm.cmbLocalizaPor->setCurrentIndex(2);
    frm.EdtTextoLocaliza->setText("900000000");
    frm.btnLocalizaClick();
    ASSERT_EQ(frm.QRY.recordCount(), 1);
    frm.PGC->setCurrentIndex(1);
    frm.tbtAltera->click();
    ASSERT_EQ(frm.GetOp(), TOperacao::u);
    EXPECT_EQ(frm.EdtCdOperacao->text(), QStringLiteral("900000000"));
    frm.EdtCdOperacao->setText("109000230");
    frm.tbtGrava->click();
    // The state changes back only when the save went through; on failure the last message is
    // printed to show the reason.
    ASSERT_EQ(frm.GetOp(), TOperacao::b) << msgs.last().toStdString();
    EXPECT_EQ(conta("select cdOperacao as v from segOperacao where idOperacao = 3"), 109000230);
    // Only the code was edited, so the name has to come back from the save unchanged.
    EXPECT_EQ(valor("select nmOperacao as v from segOperacao where idOperacao = 3").toString(), QStringLiteral("Externa"));
    frm.close();
}

TEST_F(Telas_, UserListShowsThirtyAndAlterRefusesAnotherLogin)
{
    testsupport::MessageRecorder msgs;
    // Makes persons 101 to 135 and, below, their users U1 to U35. That is more than one page of
    // the list, which must stop at 30.
    sql("insert into tbgPessoa (idPessoa, nmPessoa) overriding system value"
        " select 100 + g, 'Pessoa ' || g from generate_series(1, 35) g");
    sql("insert into segUsuario (idPessoa, nmLogin, idFilial) select 100 + g, 'U' || g, 1 from generate_series(1, 35) g");
    TfrmCadUsuario frm;
    frm.show();
    EXPECT_EQ(frm.QRY.recordCount(), 30);
    frm.cmbLocalizaPor->setCurrentIndex(2);   // "Conta do Talvex" searches the login
    // Part of the login in lower case is enough to find BRUNA, unlike the search by operation
    // code, which needs the whole number.
    frm.EdtTextoLocaliza->setText("bru");
    frm.btnLocalizaClick();
    ASSERT_EQ(frm.QRY.recordCount(), 1);

    Local->Permissoes << "107051036";
    frm.PGC->setCurrentIndex(1);
    frm.tbtAlteraClick();
    ASSERT_EQ(frm.GetOp(), TOperacao::u);
    EXPECT_EQ(frm.EdtNmLogin->text(), QStringLiteral("BRUNA"));
    // U7 belongs to person 107, so the login is already taken by someone else.
    frm.EdtNmLogin->setText("U7");
    frm.tbtGravaClick();
    EXPECT_EQ(msgs.last(), QStringLiteral("Já existe um usuário com o login 'U7'. Não é possível gravar."));
    EXPECT_EQ(frm.GetOp(), TOperacao::u) << "nothing saved, still altering";

    // The refused save left the screen altering, so the correction is saved without choosing the
    // user again. The login is stored in capitals however it was typed.
    frm.EdtNmLogin->setText("bruna.t");
    frm.tbtGravaClick();
    EXPECT_EQ(valor("select nmLogin as v from segUsuario where idPessoa = 2").toString(), QStringLiteral("BRUNA.T"));
    EXPECT_EQ(ownerValue("select dsSenha as v from segUsuario where idPessoa = 2").toString(), QStringLiteral("Y"))
        << "an untouched password keeps its digest";
    frm.close();
}

TEST_F(Telas_, RawParameterRegistryKeepsWhatWasNotEdited)
{
    testsupport::MessageRecorder msgs;
    // A second user as author of the parameter. Were the author replaced by whoever saves, the
    // last check would no longer find 7.
    sql("insert into tbgPessoa (idPessoa, nmPessoa) values (7, 'Autor do parâmetro');"
        "insert into segUsuario (idPessoa, nmLogin) values (7, 'AUTOR')");
    // Each value tests something different: 0.0125 has more decimals than the screen shows, the
    // date is to be cleared, and the Null boolean must not turn into false.
    sql("insert into cntParametro (idParametro, nmParametro, vlReal, vlData, vlBoolean, idUsuario) overriding system value"
        " values (50, 'TESTE - Taxa', 0.0125, '2026-03-10', null, 7)");
    Local->Permissoes << "104030002";
    TfrmCadParametro frm;
    frm.show();
    frm.cmbLocalizaPor->setCurrentIndex(0);
    frm.EdtTextoLocaliza->setText("taxa");
    frm.btnLocalizaClick();
    ASSERT_EQ(frm.QRY.recordCount(), 1);
    EXPECT_TRUE(frm.QRY.fieldByName("ValorBoolean").isNull());
    frm.PGC->setCurrentIndex(1);
    frm.tbtAlteraClick();
    ASSERT_EQ(frm.GetOp(), TOperacao::u);
    EXPECT_EQ(frm.EdtVlData->text(), QStringLiteral("10/03/2026"));
    frm.EdtVlTexto->setText("novo");
    // February has no day 31, so the save is refused as a whole. The new text stays in its field
    // and is written by the next save, once the date is cleared.
    frm.EdtVlData->setText("31/02/2026");
    frm.tbtGravaClick();
    EXPECT_EQ(msgs.last(), QStringLiteral("A data digitada no campo 'Valor Data' é inválida!"));
    frm.EdtVlData->clear();
    frm.tbtGravaClick();
    EXPECT_EQ(valor("select vlTexto as v from cntParametro where idParametro = 50").toString(), QStringLiteral("novo"));
    EXPECT_DOUBLE_EQ(valor("select vlReal as v from cntParametro where idParametro = 50").toDouble(), 0.0125)
        << "a value shown rounded is written back exactly";
    // A cleared date is stored as Null, not kept at its former value.
    EXPECT_TRUE(valor("select vlData as v from cntParametro where idParametro = 50").isNull());
    EXPECT_EQ(conta("select idUsuario as v from cntParametro where idParametro = 50"), 7);
    frm.close();
}

TEST_F(Telas_, NewUserThroughTheScreen)
{
    testsupport::MessageRecorder msgs;
    // Sets the password rule before the screen is used: at least 6 characters and complexity level
    // 2.
    sql("insert into cntParametro (nmParametro, vlInteger) values ('SENHA - Tamanho Minimo', 6),"
        " ('SENHA - Nivel de Complexidade', 2)");
    Local->Permissoes << "107051035" << "107051039";
    TfrmCadUsuario frm;
    frm.show();
    frm.tbtIncluiClick();
    ASSERT_EQ(frm.GetOp(), TOperacao::i);
    // The person window is not modal, so click() returns at once and the window can be looked up
    // and operated like the screen itself.
    frm.BtnPessoa->click();
    TfrmCadPessoaFisica *p = JanelaDePessoa();
    ASSERT_NE(p, nullptr);
    p->EdtTextoLocaliza->setText("Caio");
    p->BtnLocaliza->click();
    ASSERT_EQ(p->QRY.recordCount(), 1);
    p->btnOK->click();
    EXPECT_EQ(frm.EdtNmPessoa->text(), QStringLiteral("Caio Ramos"));
    frm.EdtNmLogin->setText("caio");
    // Three characters against a minimum of six. The password is checked before the branches are
    // asked for, so no dialog handler is needed yet.
    frm.EdtDsSenha->setText("abc");
    frm.tbtGravaClick();
    EXPECT_EQ(msgs.last(), QStringLiteral("ERRO: A senha deve conter no mínimo 6 caracteres."));
    frm.EdtDsSenha->setText("abc123");

    // The branch chooser: cancelled first, then three branches.
    QuandoModal([](QWidget *w) { qobject_cast<TfrmEscolherItens *>(w)->reject(); });
    frm.tbtGravaClick();
    EXPECT_TRUE(msgs.last().startsWith("ATENÇÃO! É necessário definir uma ou mais filiais"));
    EXPECT_EQ(conta("select count(*) as v from segUsuario where idPessoa = 3"), 0);
    QuandoModal([](QWidget *w) {
        auto *f = qobject_cast<TfrmEscolherItens *>(w);
        // The rows are sorted by name, ALFA, BETA, DELTA, GAMA, so row 3 is GAMA and row 2 is
        // skipped. The stored branches are then 1, 2 and 3, which shows that the screen maps rows
        // to ids and does not use the row number.
        for (int i : {0, 1, 3})   // ALFA, BETA, GAMA by name
            f->lsvItens->topLevelItem(i)->setCheckState(0, Qt::Checked);
        f->btnOKClick();
    });
    frm.tbtGravaClick();
    EXPECT_EQ(conta("select idFilial as v from segUsuario where idPessoa = 3"), 1);
    EXPECT_EQ(valor("select nmLogin as v from segUsuario where idPessoa = 3").toString(), QStringLiteral("CAIO"));
    EXPECT_EQ(valor("select string_agg(idFilial::text, ',' order by idFilial) as v from segVisibilidadeFilial"
                    " where idUsuario = 3").toString(), QStringLiteral("1,2,3")) << "the chosen branches, no other";
    // The user's key is the id of his person, so after the save the screen stands on 3, the person
    // chosen above.
    EXPECT_EQ(frm.ChaveID, 3);

    // Adding a branch through the dialog offers only the missing ones.
    frm.pgcDados->setCurrentIndex(1);
    ASSERT_EQ(frm.Paginas[0].lsv->Linhas(), 3);
    QuandoModal([](QWidget *w) {
        auto *d = qobject_cast<TfrmIncluirFilialUsuario *>(w);
        ASSERT_NE(d, nullptr);
        // Four branches less the three already given leave one row, DELTA.
        ASSERT_EQ(d->clbFilial->count(), 1);
        EXPECT_EQ(d->clbFilial->item(0)->text(), QStringLiteral("DELTA"));
        d->btnIncluirClick();
        EXPECT_TRUE(d->isVisible()) << "nothing checked: the dialog stays";
        d->clbFilial->item(0)->setCheckState(Qt::Checked);
        // This second click closes the dialog, which lets the waiting Adicionar call return.
        d->btnIncluirClick();
    });
    // Adicionar takes the tab number, while Paginas counts from zero without the first tab: tab 1
    // is Paginas[0].
    frm.Adicionar(1);
    EXPECT_EQ(frm.Paginas[0].lsv->Linhas(), 4);
    frm.close();
}

// The person button opens the natural-person window in user-registration mode: companies are not
// offered, closing it without a choice changes nothing, a person registered there becomes the new
// user's, and a saved user's window opens on his own person, who cannot be swapped for another.
TEST_F(Telas_, UserPersonComesFromTheNaturalPersonWindow)
{
    testsupport::MessageRecorder msgs;
    // A company whose name also begins with Caio, so the search has something to leave out.
    sql("insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) overriding system value"
        " values (50, 'Caio Comércio Ltda', false)");
    // Explicit ids do not advance the sequence behind the column. After this call the next
    // generated id is 101, clear of the rows inserted by hand.
    sql("select setval(pg_get_serial_sequence('tbgpessoa', 'idpessoa'), 100)");
    sql("insert into TbgGenero (idGenero, dsGenero, flSistema) overriding system value values (1, 'Masculino', true)");
    Local->Permissoes << "107051035" << "107051036" << "102022000" << "102022001" << "102022002";
    TfrmCadUsuario frm;
    frm.show();
    frm.tbtInclui->click();
    ASSERT_EQ(frm.GetOp(), TOperacao::i);
    frm.BtnPessoa->click();
    TfrmCadPessoaFisica *p = JanelaDePessoa();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->Secundaria);
    EXPECT_TRUE(p->flCadastroUsuario);
    p->EdtTextoLocaliza->setText("Caio");
    p->BtnLocaliza->click();
    EXPECT_EQ(p->QRY.recordCount(), 1) << "only the natural person";
    // Closing is not choosing: the screen keeps key 0 and an empty name, as it was before the
    // window opened.
    p->close();
    EXPECT_EQ(frm.ChaveID, 0);
    EXPECT_TRUE(frm.EdtNmPessoa->text().isEmpty()) << "closed without a choice";

    frm.BtnPessoa->click();
    // The window is looked up again, because the pointer to the closed one must not be used any
    // more.
    p = JanelaDePessoa();
    ASSERT_NE(p, nullptr);
    p->tbtInclui->click();
    p->EdtNmPessoa->setText("Dora Nunes");
    // The check digits are right: the first nine digits weighted 10 down to 2 give 295, and 2950
    // mod 11 is 2, the tenth digit. The eleventh, 5, follows the same way.
    p->EdtCdCPF->setText("52998224725");
    p->tbtGrava->click();
    EXPECT_EQ(JanelaDePessoa(), nullptr) << "the save confirms and closes: " << msgs.texts().join('|').toStdString();
    const int dora = valor("select idPessoa as v from tbgPessoa where nmPessoa = 'Dora Nunes'").toInt();
    // A row that was not found converts to 0, so this stops the test before 0 could be compared as
    // if it were a person.
    ASSERT_GT(dora, 0);
    EXPECT_EQ(frm.ChaveID, dora);
    EXPECT_EQ(frm.EdtNmPessoa->text(), QStringLiteral("Dora Nunes"));
    EXPECT_EQ(frm.cdCPF, QStringLiteral("52998224725"));

    // Gives up the new user, so Dora stays registered as a person only, and the screen is free to
    // search for an existing user.
    frm.tbtCancela->click();
    frm.cmbLocalizaPor->setCurrentIndex(1);
    frm.EdtTextoLocaliza->setText("bruna");
    frm.btnLocalizaClick();
    ASSERT_EQ(frm.QRY.recordCount(), 1);
    frm.PGC->setCurrentIndex(1);
    frm.tbtAltera->click();
    ASSERT_EQ(frm.GetOp(), TOperacao::u);
    frm.BtnPessoa->click();
    p = JanelaDePessoa();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->QRY.recordCount(), 1);
    EXPECT_EQ(p->QRY.fieldByName("idPessoa").asInteger(), 2) << "opened on the user's person";
    // Looks for another person in the same window and confirms him, to show that the refusal comes
    // with OK and leaves both key and name as they were.
    p->EdtTextoLocaliza->setText("Caio");
    p->BtnLocaliza->click();
    p->btnOK->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("A pessoa de um usuário já cadastrado não pode ser trocada."));
    EXPECT_EQ(frm.ChaveID, 2);
    EXPECT_EQ(frm.EdtNmPessoa->text(), QStringLiteral("Bruna Teixeira"));
    frm.close();
}
