/*
 * Drives registration forms through their toolbar, grid and search against a test database. A
 * button puts the form in a mode, the mode decides which buttons and pages are enabled, and a save
 * or delete runs a stored procedure whose outcome either ends the mode or leaves a message in
 * msgs. The tests compare form state, message text and stored rows, so a form that looks right but
 * wrote nothing still fails. Answers to confirmations go into msgs.answers before the button is
 * pressed. Later groups run the same forms under permissions, as pickers, as master-detail and as
 * descendants with their own procedures.
 */
#include "tests/uikit/Fixture.h"
#include "core/ui/DataGrid.h"
#include "core/frmCad_SP2.h"
#include "core/frmCAD_SPMestreDetalhe2.h"
#include "core/ui/Tag.h"
#include "core/Local.h"
#include "core/db/StoredProc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QCoreApplication>

using testsupport::MessageRecorder;
using Kind = MessageSink::Kind;

// Folds the enabled state of five toolbar buttons into one string, a digit per button, so that a
// failed comparison prints the whole bar. "00011" means that only cancel and save can be pressed.
static QString barra(TfrmCad &f)
{
    QString s;
    for (QToolButton *b : {f.tbtInclui, f.tbtAltera, f.tbtExclui, f.tbtCancela, f.tbtGrava})
        s += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

TEST(Barra, ModosEBotoes)
{
    // include, alter, delete, cancel, save
    const struct { TOperacao op; const char *botoes; } casos[] = {
        {TOperacao::b, "11100"}, {TOperacao::s, "11100"}, {TOperacao::d, "00000"}, {TOperacao::i, "00011"},
        {TOperacao::u, "00011"}, {TOperacao::c, "00011"}, {TOperacao::l, "00011"}};
    TfrmCad f;
    for (const auto &c : casos) {
        // Starting each case from u tells a stored mode from an ignored one: Operacao(b) must
        // replace u, while Operacao(s) changes the buttons and leaves u in place.
        f.SetOp(TOperacao::u);
        f.Operacao(c.op);
        EXPECT_EQ(barra(f), QString::fromLatin1(c.botoes)) << int(c.op);
        // Relies on b, i, u and d having enum values below 4 and on s, c and l coming after them;
        // reordering TOperacao breaks this test.
        const bool guarda = int(c.op) < 4;
        EXPECT_EQ(f.GetOp(), guarda ? c.op : TOperacao::u) << "s, c and l are not stored";
    }
}

TEST(Barra, LimpaControles)
{
    QWidget w;
    auto *e = new QLineEdit(QStringLiteral("x"), &w);
    // A combo without items has no index 0 to go back to, so its blank state is -1, while a filled
    // one returns to its first item.
    auto *vazio = new QComboBox(&w);
    auto *cheio = new QComboBox(&w);
    cheio->addItems({QStringLiteral("a"), QStringLiteral("b")});
    cheio->setCurrentIndex(1);
    auto *editavel = new QComboBox(&w);
    editavel->setEditable(true);
    editavel->addItems({QStringLiteral("primeiro"), QStringLiteral("segundo")});
    // Starts on the second item, so the check below proves that the edit text follows the index
    // back to "primeiro" and is not just emptied.
    editavel->setCurrentIndex(1);
    auto *grupo = new QGroupBox(&w);
    auto *r1 = new QRadioButton(QStringLiteral("um"), grupo);
    auto *r2 = new QRadioButton(QStringLiteral("dois"), grupo);
    // The second button starts checked. Radio buttons under one parent exclude each other, so
    // finding r1 checked afterwards also means r2 was released.
    r2->setChecked(true);
    auto *k = new QCheckBox(&w);
    k->setChecked(true);
    LimpaControles(&w);
    EXPECT_TRUE(e->text().isEmpty());
    EXPECT_EQ(vazio->currentIndex(), -1);
    EXPECT_EQ(cheio->currentIndex(), 0);
    EXPECT_EQ(editavel->currentText(), QStringLiteral("primeiro"));
    EXPECT_TRUE(r1->isChecked());
    EXPECT_FALSE(k->isChecked());
}

// Gives each test a new form, already shown. The form is held by a QPointer because a test may
// close it, and a closed form deletes itself; the pointer is then null.
class FormSP : public FormTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because showing the form already runs its list query on
        // tstItem.
        FormTest::SetUp();
        frm = new TfrmCadItem;
        frm->show();
    }
    void TearDown() override
    {
        // Deleting null does nothing, so this also works after a test in which the form released
        // itself. The form goes before the base tears down.
        delete frm.data();
        FormTest::TearDown();
    }
    // Puts both the query and the grid on the named row, so that the next button acts on it. A
    // failed ASSERT leaves only this helper; the calling test goes on.
    void seleciona(const QString &nome)
    {
        ASSERT_TRUE(frm->QRY.locate(QStringLiteral("nmItem"), nome));
        frm->dbg->selectRow(frm->QRY.recNo());
    }
    QPointer<TfrmCadItem> frm;
};

TEST_F(FormSP, MostraListaNoModoNavegacao)
{
    EXPECT_EQ(frm->GetOp(), TOperacao::b);
    EXPECT_EQ(barra(*frm), QStringLiteral("11100"));
    EXPECT_EQ(frm->QRY.recordCount(), 3);
    EXPECT_EQ(frm->PGC->currentIndex(), 0);
    // The count stays blank on the first listing and is filled by a search or a save.
    EXPECT_TRUE(frm->lblQtdResultado->text().isEmpty());
    EXPECT_FALSE(frm->pnlBaixo->isVisible());
    // The query also brings idItem, but the grid shows only the name.
    EXPECT_EQ(frm->dbg->queryModel()->columnCount(), 1);
}

TEST_F(FormSP, IncluiAlteraExclui)
{
    // Include: data page enabled and blank, save writes through SPI and shows the new record.
    frm->tbtIncluiClick();
    EXPECT_EQ(frm->GetOp(), TOperacao::i);
    EXPECT_EQ(frm->PGC->currentIndex(), 1);
    EXPECT_TRUE(frm->tbsDados->isEnabled());
    EXPECT_TRUE(frm->edtNome->text().isEmpty());
    EXPECT_EQ(barra(*frm), QStringLiteral("00011"));
    frm->edtNome->setText(QStringLiteral("DELTA"));
    frm->tbtGravaClick();
    EXPECT_TRUE(msgs.messages.isEmpty()) << msgs.last().toStdString();
    // conta takes a where clause for tstItem; without one it counts the whole table.
    EXPECT_EQ(conta("where nmItem = 'DELTA'"), 1);
    // The existing rows use keys 1 to 3, so a larger key must have come back from the insert.
    EXPECT_GT(frm->ChaveID, 3);
    // One row and not four: after a save the list is narrowed to the record just written, which is
    // why the alteration below needs no selection.
    EXPECT_EQ(frm->QRY.recordCount(), 1) << "the list shows the saved record";
    EXPECT_EQ(frm->lblQtdResultado->text(), QStringLiteral("Qtd.: 1"));
    EXPECT_EQ(frm->GetOp(), TOperacao::b);
    EXPECT_FALSE(frm->tbsDados->isEnabled());
    EXPECT_EQ(barra(*frm), QStringLiteral("11100"));

    // Alter the saved record.
    frm->tbtAlteraClick();
    EXPECT_EQ(frm->GetOp(), TOperacao::u);
    EXPECT_TRUE(frm->tbsDados->isEnabled());
    EXPECT_EQ(frm->edtNome->text(), QStringLiteral("DELTA"));
    frm->edtNome->setText(QStringLiteral("EPSILON"));
    frm->tbtGravaClick();
    EXPECT_EQ(conta("where nmItem = 'EPSILON'"), 1);
    // Three original rows plus the included one: the alteration renamed it and added nothing.
    EXPECT_EQ(conta(), 4);

    // Delete: answered No changes nothing, Yes deletes; both end on the list page in mode b.
    msgs.answers = {mrNo};
    frm->tbtExcluiClick();
    EXPECT_EQ(msgs.last(), QStringLiteral("Deseja realmente excluir este cadastro?"));
    EXPECT_EQ(conta(), 4);
    EXPECT_EQ(frm->PGC->currentIndex(), 0);
    EXPECT_EQ(frm->GetOp(), TOperacao::b);
    msgs.answers = {mrYes};
    frm->tbtExcluiClick();
    EXPECT_EQ(conta("where nmItem = 'EPSILON'"), 0);
    EXPECT_EQ(frm->GetOp(), TOperacao::b);
    EXPECT_EQ(frm->PGC->currentIndex(), 0);
    EXPECT_FALSE(frm->tbsDados->isEnabled());
}

TEST_F(FormSP, CancelaMantemValoresSomenteLeitura)
{
    // Without this the form would alter the first row, ALFA, and the BETA check at the end would
    // prove nothing.
    seleciona(QStringLiteral("BETA"));
    frm->tbtAlteraClick();
    frm->edtNome->setText(QStringLiteral("digitado"));
    frm->tbtCancelaClick();
    EXPECT_EQ(frm->GetOp(), TOperacao::b);
    EXPECT_FALSE(frm->tbsDados->isEnabled());
    EXPECT_EQ(frm->PGC->currentIndex(), 1);
    // Cancel does not reload the record. The typed text stays on the disabled data page, while the
    // table still holds BETA.
    EXPECT_EQ(frm->edtNome->text(), QStringLiteral("digitado"));
    EXPECT_EQ(conta("where nmItem = 'BETA'"), 1);
}

TEST_F(FormSP, Pesquisa)
{
    frm->btnLocalizaClick();
    EXPECT_EQ(msgs.last(), QStringLiteral("Informe o que se desejar Pesquisar."));
    EXPECT_EQ(msgs.messages.last().kind, Kind::Info);
    // Lower-case "et" finds BETA, so the search ignores case and matches inside the name.
    frm->EdtTextoLocaliza->setText(QStringLiteral("et"));
    frm->btnLocalizaClick();
    EXPECT_EQ(frm->QRY.recordCount(), 1);
    EXPECT_EQ(frm->lblQtdResultado->text(), QStringLiteral("Qtd.: 1"));
    EXPECT_EQ(frm->GetOp(), TOperacao::b);
    frm->EdtTextoLocaliza->setText(QStringLiteral("zzz"));
    frm->btnLocalizaClick();
    EXPECT_EQ(frm->lblQtdResultado->text(), QStringLiteral("Qtd.: 0"));
    frm->dbgDblClick();
    EXPECT_EQ(frm->PGC->currentIndex(), 0) << "double-click on an empty list does nothing";
}

TEST_F(FormSP, ProcedimentosQueFalham)
{
    // "-1" from the procedure: the error box, nothing written, and the mode and typed data stay.
    frm->tbtInclui->click();
    frm->edtNome->setText(QStringLiteral("FALHA"));
    // click() goes through the button, and a disabled button ignores it, so this also depends on
    // the mode having enabled save.
    frm->tbtGrava->click();
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("Tentativa de Inserir falhou!\r\r"))) << msgs.last().toStdString();
    EXPECT_TRUE(msgs.last().contains(QLatin1String("recusada sem um motivo informado"))) << msgs.last().toStdString();
    EXPECT_FALSE(msgs.last().contains(QLatin1String("SPItstItem"))) << "no reason from the server: the user never sees a procedure's name";
    EXPECT_EQ(msgs.messages.last().kind, Kind::Error);
    EXPECT_EQ(frm->GetOp(), TOperacao::i);
    EXPECT_TRUE(frm->tbsDados->isEnabled());
    EXPECT_EQ(frm->edtNome->text(), QStringLiteral("FALHA"));
    EXPECT_EQ(conta(), 3);
    frm->tbtCancela->click();

    // GAMA is renamed behind the form's back, so the old list is dropped and the search below
    // fetches the row under its new name.
    frm->QRY.close();
    sql("update tstItem set nmItem = 'FALHA' where nmItem = 'GAMA'");
    frm->EdtTextoLocaliza->setText(QStringLiteral("FALHA"));
    frm->BtnLocaliza->click();
    frm->tbtAltera->click();
    // Saved without a change: the name FALHA alone makes the procedure refuse. The form stays in u
    // until it is cancelled.
    frm->tbtGrava->click();
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("Tentativa de Alterar falhou!")));
    EXPECT_EQ(frm->GetOp(), TOperacao::u);
    frm->tbtCancela->click();

    msgs.answers = {mrYes};
    frm->tbtExclui->click();
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("Tentativa de Excluir falhou!")));
    EXPECT_EQ(conta(), 3);
    // A refused delete ends in mode b on the list page, unlike a refused include or alter, because
    // there is no typed data to keep.
    EXPECT_EQ(frm->GetOp(), TOperacao::b);
    EXPECT_EQ(frm->PGC->currentIndex(), 0);
}

// A save whose follow-up write (a history line after the record) is refused: one transaction, so
// the record is not written either; the server's reason is shown and the user can save again.
template <class Base>
class ItemComHistorico : public Base {
public:
    // Text for the history line. "RECUSA" makes the second write fail after the first one
    // succeeded, which is the case these tests need.
    QString historico = QStringLiteral("ok");
protected:
    // The base runs first because the history line needs the record's key, and an include has none
    // before its insert. A refusal of the second procedure must then undo the base's write as
    // well.
    void ExecutaGravacao(TOperacao op) override
    {
        Base::ExecutaGravacao(op);
        db::executaProc(QStringLiteral("SPItstHistorico"),
                        {{QStringLiteral("idItem"), this->ChaveID}, {QStringLiteral("dsHistorico"), historico}});
    }
};

class GravacaoUnica : public FormTest {
protected:
    // Takes one form through a refused include, a corrected include and a refused alter. Form must
    // have a historico text besides the usual toolbar and edtNome. The history count has to go 0,
    // 1, 1 over those steps, in line with what happens to the item.
    template <class Form> void tudoOuNada()
    {
        // Reads the table itself instead of asking the form, so a line that survived a refused
        // save would be seen.
        auto historicos = [] {
            return Local->Volte(QStringLiteral("select count(*) as n from tstHistorico"), QStringLiteral("n")).toInt();
        };
        Form f;
        f.show();
        // Include refused by the history: no item, no line.
        f.historico = QStringLiteral("RECUSA");
        f.tbtInclui->click();
        f.edtNome->setText(QStringLiteral("DELTA"));
        f.tbtGrava->click();
        // The operation's heading, two carriage returns, then the reason given by the server.
        EXPECT_EQ(msgs.last(), QStringLiteral("Tentativa de Inserir falhou!\r\rHistórico recusado."));
        EXPECT_EQ(conta("where nmItem = 'DELTA'"), 0);
        EXPECT_EQ(historicos(), 0);
        EXPECT_EQ(f.GetOp(), TOperacao::i);
        EXPECT_EQ(f.edtNome->text(), QStringLiteral("DELTA"));
        EXPECT_TRUE(f.edtNome->isEnabled());
        // Corrected, the same typing saves both.
        f.historico = QStringLiteral("incluído");
        // Only historico changed since the refusal. The name is not typed again, so this save
        // works only if the form kept its mode and its data.
        f.tbtGrava->click();
        EXPECT_EQ(conta("where nmItem = 'DELTA'"), 1);
        EXPECT_EQ(historicos(), 1);
        // Alter refused by the history: the stored name stays.
        f.historico = QStringLiteral("RECUSA");
        f.tbtAltera->click();
        f.edtNome->setText(QStringLiteral("EPSILON"));
        f.tbtGrava->click();
        EXPECT_EQ(msgs.last(), QStringLiteral("Tentativa de Alterar falhou!\r\rHistórico recusado."));
        // DELTA is still the stored name although the edit shows EPSILON: the update had run
        // before the history refused and was taken back with it.
        EXPECT_EQ(conta("where nmItem = 'DELTA'"), 1);
        EXPECT_EQ(historicos(), 1);
        EXPECT_EQ(f.GetOp(), TOperacao::u);
        EXPECT_EQ(f.edtNome->text(), QStringLiteral("EPSILON"));
    }
};

TEST_F(GravacaoUnica, ListaEDados) { tudoOuNada<ItemComHistorico<TfrmCadItem>>(); }
TEST_F(GravacaoUnica, MestreDetalhe) { tudoOuNada<ItemComHistorico<TfrmCadItemMD>>(); }

TEST_F(FormSP, RetornoNuloEhSucesso)
{
    frm->tbtIncluiClick();
    frm->edtNome->setText(QStringLiteral("NULO"));
    frm->tbtGravaClick();
    // A null return from the procedure counts as success, where "-1" is a refusal: no message
    // appears, the row exists and the list stands on it.
    EXPECT_TRUE(msgs.messages.isEmpty());
    EXPECT_EQ(conta("where nmItem = 'NULO'"), 1);
    EXPECT_EQ(frm->QRY.fieldByName(QStringLiteral("nmItem")).asString(), QStringLiteral("NULO"));
}

TEST_F(FormSP, ExcecaoAoGravarMantemModo)
{
    frm->tbtIncluiClick();
    frm->edtNome->setText(QStringLiteral("ERRO"));
    frm->tbtGravaClick();
    // Exactly one message: an exception gets its own heading and must not also raise the
    // "Tentativa de Inserir falhou!" one. The handler keeps the exception to itself, otherwise the
    // test would end here.
    ASSERT_EQ(msgs.messages.size(), 1);
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("Aconteceu um erro ao tentar gravar: \r\r")));
    EXPECT_TRUE(msgs.last().contains(QStringLiteral("falha simulada")));
    EXPECT_EQ(msgs.messages.last().kind, Kind::Error);
    EXPECT_EQ(frm->GetOp(), TOperacao::i);
    EXPECT_TRUE(frm->tbsDados->isEnabled());
    // Cancel and save stay enabled, so the user can either correct the name or give up.
    EXPECT_EQ(barra(*frm), QStringLiteral("00011"));
    // The user corrects and saves again.
    frm->edtNome->setText(QStringLiteral("CORRIGIDO"));
    frm->tbtGravaClick();
    EXPECT_EQ(conta("where nmItem = 'CORRIGIDO'"), 1);
}

TEST_F(FormSP, ExcecaoAoExcluirCancelaERepassa)
{
    // The name is set directly in the table because the delete procedure raises an error for a row
    // called so.
    sql("update tstItem set nmItem = 'ERRO2' where nmItem = 'ALFA'");
    frm->QRY.close();
    frm->EdtTextoLocaliza->setText(QStringLiteral("ERRO2"));
    frm->btnLocalizaClick();
    msgs.answers = {mrYes};
    // Unlike a save, a delete lets the exception reach its caller. The form must be back in mode b
    // with its data page disabled before that, as checked below.
    EXPECT_THROW(frm->tbtExcluiClick(), std::exception);
    EXPECT_EQ(frm->GetOp(), TOperacao::b);
    EXPECT_FALSE(frm->tbsDados->isEnabled());
}

TEST_F(FormSP, EscFecha)
{
    QPointer<TfrmCadItem> janela = frm.data();
    frm->EdtTextoLocaliza->setText(QStringLiteral("digitando"));
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Sent to the search edit, which holds typed text, so the key must close the window from
    // inside a child widget too.
    QCoreApplication::sendEvent(frm->EdtTextoLocaliza, &esc);
    EXPECT_FALSE(frm->isVisible());
    // The window is hidden at once but freed only when the deferred deletion is delivered; without
    // this line the pointer would still be set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(janela.isNull()) << "a closed registration window is released";
}

TEST_F(FormSP, EnterNaGradeAbreDados)
{
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(frm->dbg, &enter);
    EXPECT_EQ(frm->PGC->currentIndex(), 1);
    // Opened for reading only: the page shows the current row, ALFA, in mode b and stays disabled.
    EXPECT_FALSE(frm->tbsDados->isEnabled());
    EXPECT_EQ(frm->edtNome->text(), QStringLiteral("ALFA"));
}

// ---- permissions on the toolbar

class FormPermissoes : public FormTest {
protected:
    // Sets up user 5 as a member of four groups, one for each way a permission can turn out.
    // Operation 1 carries the form's own code, 2 the include, 3 the alter and 4 the delete code.
    void SetUp() override
    {
        FormTest::SetUp();
        sql("insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values (5, 'Usuária')");
        sql("insert into segUsuario (idPessoa, nmLogin) values (5, 'u5')");
        // "overriding system value" lets fixed keys into identity columns, so the link rows below
        // can name them.
        sql("insert into segOperacao (idOperacao, cdOperacao) overriding system value values"
            " (1, 700100000), (2, 700100001), (3, 700100002), (4, 700100005)");
        // The column normally refuses null; the rule is lifted first so that group 4 can be stored
        // without a kind.
        sql("alter table segVevev alter column flExclusao drop not null");
        sql("insert into segVevev (idVevev, nmVevev, flExclusao) overriding system value values"
            " (1, 'Concede', 0), (2, 'Nega', 1), (3, 'Outro tipo', 2), (4, 'Nulo', null)");
        // include granted by a Null group; alter granted by one group and denied by another;
        // delete only in a kind-2 group.
        sql("insert into segOperacaoVevev values (1, 1), (2, 4), (3, 1), (3, 2), (4, 3)");
        sql("insert into segUsuarioVevev values (5, 1), (5, 2), (5, 3), (5, 4)");
    }
};

TEST_F(FormPermissoes, BotoesPeloCodigo)
{
    // The user is set before SelecionaOperacoes, which loads that user's permissions; the buttons
    // are later checked against what was loaded.
    Local->idUsuario = 5;
    Local->SelecionaOperacoes();
    TfrmCadItem f;
    // Gives the buttons their codes from the form's: 700100001 for include, 700100002 for alter
    // and 700100005 for delete.
    f.DefineOperacoes(700100000);
    f.show();
    f.tbtIncluiClick();
    EXPECT_FALSE(f.NaoInclui) << "a Null group kind grants";
    EXPECT_EQ(f.GetOp(), TOperacao::i);
    f.tbtCancelaClick();
    f.tbtAlteraClick();
    EXPECT_TRUE(f.NaoAltera) << "a denial wins over a grant";
    EXPECT_EQ(msgs.last(), QStringLiteral("Sem permissão para Alterar nesta janela!"));
    EXPECT_EQ(msgs.messages.last().kind, Kind::Info);
    EXPECT_EQ(f.GetOp(), TOperacao::b) << "a refused button leaves the mode";
    // The refused button stays enabled; it answers with a message instead of being greyed out.
    EXPECT_EQ(barra(f), QStringLiteral("11100"));
    f.tbtExcluiClick();
    EXPECT_TRUE(f.NaoExclui) << "a kind-2 group grants nothing";
    EXPECT_EQ(msgs.last(), QStringLiteral("Sem permissão para Excluir nesta janela!"));
    EXPECT_EQ(conta(), 3);
}

TEST_F(FormPermissoes, SemUsuarioESemCodigo)
{
    // Nobody logged in: the show-time flags are false, but pressing still checks each button's code.
    TfrmCadItem f;
    f.DefineOperacoes(700100000);
    f.TagInclui = 700100001;
    f.show();
    EXPECT_FALSE(f.NaoInclui);
    f.tbtIncluiClick();
    // False after show, true after the press: the flag is worked out again each time the button is
    // used.
    EXPECT_TRUE(f.NaoInclui);
    EXPECT_EQ(msgs.last(), QStringLiteral("Sem permissão para Incluir nesta janela!"));
    // A button without a code is never refused, even with no permissions at all.
    SetTag(f.tbtInclui, 0);
    // The button's tag was just set to 0 while TagInclui still holds a code, so the press goes by
    // the tag.
    f.tbtIncluiClick();
    EXPECT_FALSE(f.NaoInclui);
    EXPECT_EQ(f.GetOp(), TOperacao::i);
}

TEST_F(FormPermissoes, FormSemCodigoAplicaAsPermissoesAosControles)
{
    Local->idUsuario = 5;
    Local->SelecionaOperacoes();
    TfrmCadItem f;
    // Both buttons are added before show, when permissions are applied to tagged controls. User 5
    // is denied 700100002 by one group and granted 700100000 by another.
    auto *negado = new QToolButton(f.tbsLista);
    SetTag(negado, 700100002);
    auto *liberado = new QToolButton(f.tbsLista);
    SetTag(liberado, 700100000);
    f.show();
    EXPECT_FALSE(negado->isEnabled());
    EXPECT_TRUE(liberado->isEnabled());
    EXPECT_EQ(barra(f), QStringLiteral("11100")) << "the toolbar follows the mode after the pass";
}

// ---- picker

TEST_F(FormPermissoes, SeletorSomenteConsulta)
{
    TfrmCadItem *p = nullptr;
    // With false as second argument the picker is not modal: the call returns -1 at once, p points
    // to the open form and the test drives it. The last two numbers become its position.
    EXPECT_EQ(Local->CriaFormSP(p, false, true, 40, 50), -1);
    ASSERT_NE(p, nullptr);
    QPointer<TfrmCadItem> guarda(p);
    EXPECT_TRUE(p->Secundaria);
    EXPECT_EQ(p->windowTitle(), QStringLiteral("Localizar Itens"));
    EXPECT_FALSE(p->ToolBar1->isVisible());
    EXPECT_FALSE(p->PGC->tabBar()->isVisible());
    EXPECT_TRUE(p->pnlBaixo->isVisible());
    EXPECT_EQ(p->pos(), QPoint(40, 50));
    ASSERT_TRUE(p->QRY.locate(QStringLiteral("nmItem"), QStringLiteral("BETA")));
    p->dbg->selectRow(p->QRY.recNo());
    // Read before the double-click, which closes the picker.
    const int beta = p->QRY.fieldByName(QStringLiteral("idItem")).asInteger();
    p->dbgDblClick();
    // Coringa hands the chosen key to the caller as text.
    EXPECT_EQ(Local->Coringa, QString::number(beta));
    EXPECT_EQ(p->result(), int(mrOk));
    EXPECT_FALSE(p->isVisible());
    // Until this line the closed picker still exists, which is why its result could be read above.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guarda.isNull());
}

TEST_F(FormPermissoes, SeletorPeloCodigoDaTela)
{
    Local->idUsuario = 5;
    Local->SelecionaOperacoes();
    // User 5 is granted the first code, denied the second, and the third is not among the
    // operations. Only the granted code turns a consulting picker into one that can edit.
    struct { int tag; bool consulta; } casos[] = {{700100000, false}, {700100002, true}, {700100009, true}};
    for (const auto &c : casos) {
        auto *p = new TfrmCadItem;
        SetTag(p, c.tag);
        p->Secundaria = true;
        // Starts as true in each case, so a false afterwards can only come from the check made by
        // show.
        p->Consulta = true;
        p->show();
        EXPECT_EQ(p->Consulta, c.consulta) << c.tag;
        EXPECT_EQ(p->ToolBar1->isVisible(), !c.consulta) << c.tag;
        EXPECT_EQ(p->windowTitle().startsWith(QStringLiteral("Localizar")), c.consulta) << c.tag;
        delete p;
    }
}

TEST_F(FormTest, SeletorModalGravaEResponde)
{
    // Saving in a picker answers at once with the saved record.
    QuandoModal([](QWidget *w) {
        auto *p = qobject_cast<TfrmCadItem *>(w);
        ASSERT_NE(p, nullptr);
        p->tbtIncluiClick();
        p->edtNome->setText(QStringLiteral("NOVO"));
        p->tbtGravaClick();
    });
    TfrmCadItem *p = nullptr;
    // The save alone ends the modal call with mrOk; btnOK is never pressed.
    EXPECT_EQ(Local->CriaFormSP(p, true, false, 0, 0), int(mrOk));
    EXPECT_EQ(Local->Coringa.toInt(), p->ChaveID) << "the picker is still readable right after the call";
    // Name and key are checked together, so a key belonging to another row would count 0.
    EXPECT_EQ(conta("where nmItem = 'NOVO' and idItem = " + Local->Coringa), 1);

    // Esc leaves the caller's data alone: the result is not OK.
    Local->Coringa.clear();
    QuandoModal([](QWidget *w) {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &esc);
    });
    EXPECT_NE(Local->CriaFormSP(p, true, false, 0, 0), int(mrOk));
    // Coringa still held NOVO's key and was emptied before the second picker, so any text here
    // would come from the cancelled one.
    EXPECT_TRUE(Local->Coringa.isEmpty());
}

TEST_F(FormTest, SeletorComListaVaziaNaoResponde)
{
    sql("delete from tstItem");
    TfrmCadItem *p = nullptr;
    // An earlier value is planted so that a write by the OK button would show, even an empty one.
    Local->Coringa = QStringLiteral("antigo");
    Local->CriaFormSP(p, false, false, 0, 0);
    p->btnOKClick();
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(Local->Coringa, QStringLiteral("antigo"));
    // The picker never closed, so it did not release itself.
    delete p;
}

// ---- master-detail

class FormMD : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        frm = std::make_unique<TfrmCadItemMD>();
        frm->show();
    }
    void TearDown() override
    {
        // The form is destroyed before the base tears down what it works on.
        frm.reset();
        FormTest::TearDown();
    }
    // Page 2 is the first detail page; pages 0 and 1 are the fixed ones that hold the master's own
    // fields.
    bool detalhesVisiveis() const { return frm->pgcDados->isTabVisible(2); }
    bool fixasEditaveis() const
    {
        return frm->pgcDados->widget(0)->isEnabled() && frm->pgcDados->widget(1)->isEnabled();
    }
    // No test here closes the form, so it never deletes itself and can have a plain owner, unlike
    // the one in FormSP.
    std::unique_ptr<TfrmCadItemMD> frm;
};

TEST_F(FormMD, IncluirCancelarGravar)
{
    frm->dbgDblClick();
    EXPECT_EQ(frm->PGC->currentIndex(), 1);
    EXPECT_EQ(frm->pgcDados->currentIndex(), 0);
    EXPECT_TRUE(detalhesVisiveis());
    EXPECT_FALSE(fixasEditaveis());

    frm->tbtIncluiClick();
    EXPECT_FALSE(detalhesVisiveis()) << "including hides every detail page";
    EXPECT_TRUE(fixasEditaveis());
    EXPECT_TRUE(frm->edtNome->text().isEmpty());

    frm->tbtCancelaClick();
    EXPECT_EQ(frm->PGC->currentIndex(), 1) << "cancel stays on the data page";
    EXPECT_TRUE(detalhesVisiveis());
    EXPECT_FALSE(fixasEditaveis());
    // In this form the data page stays enabled while reading, so the user can still move between
    // tabs; only the fixed pages are locked.
    EXPECT_TRUE(frm->tbsDados->isEnabled());

    frm->tbtIncluiClick();
    frm->edtNome->setText(QStringLiteral("MESTRE"));
    frm->tbtGravaClick();
    EXPECT_EQ(conta("where nmItem = 'MESTRE'"), 1);
    EXPECT_EQ(frm->PGC->currentIndex(), 1);
    EXPECT_TRUE(detalhesVisiveis()) << "the saved master shows its (empty) details";
    EXPECT_FALSE(fixasEditaveis());
    EXPECT_EQ(frm->GetOp(), TOperacao::b);
}

TEST_F(FormMD, AlterarGuardaAbaFixa)
{
    frm->dbgDblClick();
    frm->pgcDados->setCurrentIndex(1);
    frm->tbtAlteraClick();
    EXPECT_EQ(frm->pgcDados->currentIndex(), 1) << "a fixed page is kept";
    // Ends the first alteration, so the second one starts from mode b on a detail page.
    frm->tbtCancelaClick();
    frm->pgcDados->setCurrentIndex(2);
    frm->tbtAlteraClick();
    EXPECT_EQ(frm->pgcDados->currentIndex(), 0) << "from a detail page back to the first";
    EXPECT_TRUE(fixasEditaveis());
}

TEST_F(FormMD, ExcluirVoltaParaLista)
{
    msgs.answers = {mrNo};
    frm->tbtExcluiClick();
    // Even with No as the answer, the form goes back to the list and to the first inner page, with
    // nothing deleted.
    EXPECT_EQ(frm->PGC->currentIndex(), 0);
    EXPECT_EQ(frm->GetOp(), TOperacao::b);
    EXPECT_EQ(frm->pgcDados->currentIndex(), 0);
    EXPECT_FALSE(fixasEditaveis());
    EXPECT_EQ(conta(), 3);
}

// ---- variants: the descendant runs the list query and the procedures

template <class Base>
class VarianteItem : public Base {
public:
    // Describes the insert by hand: the new key and Retorno come out, the name goes in. Members
    // are reached through this-> because Base depends on the template parameter.
    VarianteItem()
    {
        this->SPI.setProcName(QStringLiteral("SPItstItem"));
        this->SPI.addParam(QStringLiteral("idItem"), db::ParamDir::Out).addParam(QStringLiteral("nmItem"))
            .addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    }
    // Takes the place of an edit: SetInsert sends this text, so a test sets it before saving.
    QString nome;
    // Ignores its argument and always lists the whole table, last key first.
    void MontaQry(bool) override
    {
        this->QRY.close();
        this->QRY.setSQL(QStringLiteral("select idItem, nmItem from tstItem order by idItem desc"));
        this->QRY.open();
    }
    void SetInsert() override
    {
        this->SPI.setParam(QStringLiteral("nmItem"), nome);
        this->SPI.execProc();
    }
};

TEST_F(FormTest, VariantesExecutamSeusProcedimentos)
{
    VarianteItem<TfrmCad_SP2> sp2;
    sp2.show();
    // Three rows right after show, so showing the form has already called the descendant's
    // MontaQry.
    EXPECT_EQ(sp2.QRY.recordCount(), 3);
    EXPECT_EQ(sp2.tbtInclui->text(), QStringLiteral("&Incluir"));
    EXPECT_EQ(sp2.btnLocaliza->text(), QStringLiteral("Localizar"));
    sp2.tbtIncluiClick();
    sp2.nome = QStringLiteral("VARIANTE");
    sp2.tbtGravaClick();
    EXPECT_EQ(conta("where nmItem = 'VARIANTE'"), 1);
    EXPECT_EQ(sp2.GetOp(), TOperacao::b);
    EXPECT_TRUE(sp2.lblQtdResultado->isHidden());
    sp2.Operacao(TOperacao::l);
    // The plain TfrmCad above ignores l and keeps its earlier mode; these variants store it.
    EXPECT_EQ(sp2.GetOp(), TOperacao::l) << "the variants keep every mode";

    VarianteItem<TfrmCAD_SPMestreDetalhe2> md2;
    md2.show();
    md2.tbtIncluiClick();
    md2.nome = QStringLiteral("FALHA");
    md2.tbtGravaClick();
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("Tentativa de Inserir falhou!")));
    EXPECT_EQ(md2.GetOp(), TOperacao::i) << "a refusal keeps the mode for a correction";
    md2.nome = QStringLiteral("CORRIGIDA");
    md2.tbtGravaClick();
    EXPECT_EQ(conta("where nmItem = 'CORRIGIDA'"), 1);
    EXPECT_EQ(md2.GetOp(), TOperacao::s) << "the master-detail variant stays in s after a save";
    // Mode s enables the same buttons as b, so the user can go straight on to another include,
    // alter or delete.
    EXPECT_EQ(barra(md2), QStringLiteral("11100"));
}
