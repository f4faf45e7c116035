/*
 * Replays clicks, double-clicks, Enter and Esc on registry windows and checks lists, combos and
 * results right after each gesture. Synthetic events go out with sendEvent, which returns only
 * when they have been handled, so no waiting is needed between gesture and check. A picker is
 * answered by a lambda that must be queued before the click that opens it. The last two tests
 * measure widget geometry, so they show the window before reading any rectangle.
 */
#include "tests/support/MessageRecorder.h"
#include "tests/support/Modal.h"
#include "tests/support/PgFixture.h"
#include "registries/filiais/frmAgendaFiliais.h"
#include "registries/enderecos/frmBairrosSemelhantes.h"
#include "registries/filiais/frmCadFilial.h"
#include "registries/enderecos/frmCidadesSemelhantes.h"
#include "registries/enderecos/frmCorrigeEstados.h"
#include "registries/enderecos/frmHomologaEndereco.h"
#include "registries/enderecos/frmLogradourosSemelhantes.h"
#include "core/ui/DataGrid.h"
#include "core/Telas.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include "core/Local.h"
#include <QPushButton>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

using testsupport::DbTest;
using testsupport::QuandoModal;

namespace {

// Sends only the press, directly to the widget, whether or not it has the focus. A key the widget
// doesn't accept climbs to its parents, which is how Esc sent to a child can reach the window. The
// event may live on the stack because sendEvent, unlike postEvent, takes no ownership.
void tecla(QWidget *alvo, int k)
{
    QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(alvo, &e);
}

// A user's double-click on an item: press, release, double-click, release.
void duploClique(QListWidget *l, QListWidgetItem *it)
{
    // The point is worked out once, before any event: the double-click may take the item out of
    // the list, and the release that follows must not touch it. visualItemRect answers in viewport
    // coordinates, and the viewport is also where an item view receives its mouse events.
    const QPoint p = l->visualItemRect(it).center();
    const QPointF g = l->viewport()->mapToGlobal(QPointF(p));
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                           QEvent::MouseButtonRelease}) {
        // A release still names the left button as the one that changed, but that button is no
        // longer held, so the set of pressed buttons is empty.
        QMouseEvent e(t, QPointF(p), g, Qt::LeftButton, t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(l->viewport(), &e);
    }
}

// Answers the registry picker that is up with the row whose key column holds id (0: closes it unanswered).
void EscolheNoSeletor(const char *chave, int id)
{
    // Only queues the answer; the caller then clicks the button that opens the picker. Both values
    // are captured by copy because this function has returned by the time the lambda runs.
    QuandoModal([chave, id](QWidget *w) {
        auto *p = qobject_cast<TfrmCad_SP *>(w);
        ASSERT_NE(p, nullptr);
        if (id > 0 && p->QRY.locate(QString::fromLatin1(chave), id)) {
            // The position that locate left in QRY is used directly as the grid row, so OK acts on
            // the row just found.
            p->dbg->setCurrentIndex(p->dbg->model()->index(p->QRY.recNo(), 0));
            p->btnOK->click();
        }
        // Reached with the picker still up when id is 0, when no row has that id, or when OK
        // didn't close it; closing it here lets the waiting click return.
        if (p->isVisible())
            p->close();
    });
}

class Gestos : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        entraComo(990, QStringLiteral("CADASTRO"));
    }
    testsupport::MessageRecorder msgs;
};

} // namespace

// A picker of the branch screen changes its own list, only after OK: what the user chose in the other
// lists since the row was loaded stays.
TEST_F(Gestos, BranchPickerChangesOnlyItsOwnList)
{
    // Two rows of each kind, with the branch pointing at number 1 throughout, so a combo showing 2
    // can only come from a choice made in the test.
    sql("insert into tbgEmpresa (idEmpresa, nmEmpresa, nmRazaoSocial) values (1, 'ALFA', 'ALFA'), (2, 'BETA', 'BETA');"
        "insert into tbgRamoDeAtividade (idRamoDeAtividade, nmRamoDeAtividade) values (1, 'FUNERÁRIA'), (2, 'FLORICULTURA');"
        "insert into tbgRegional (idRegional, nmRegional) overriding system value values (1, 'NORTE'), (2, 'SUL');"
        "insert into tbgFilial (idFilial, nmFilial, idEmpresa, idRamoDeAtividade, idRegional)"
        " values (10, 'CENTRO', 1, 1, 1)");
    // The sign-in of this fixture passes no codes, so the ones for this screen are added here,
    // before the window is built.
    Local->Permissoes << "102015000" << "102015001" << "102015002";
    TfrmCadFilial f;
    f.show();
    ASSERT_TRUE(f.QRY.locate("idFilial", 10));
    f.dbgDblClick();
    f.tbtAltera->click();
    ASSERT_EQ(f.GetOp(), TOperacao::u);
    // findData gives -1 for a key that isn't in the list, which would leave the combo empty and
    // fail the checks below.
    auto escolhe = [](QComboBox *c, int id) { c->setCurrentIndex(c->findData(id)); };
    escolhe(f.CmbRamoDeAtividade, 2);
    escolhe(f.CmbEmpresaContabil, 2);
    escolhe(f.CmbRegional, 2);

    // Three pickers in a row: one cancelled, one taking the company from 1 to 2, one taking the
    // regional from the user's 2 back to 1. Activity and accounting company were set to 2 by hand;
    // a reload of the stored row after any picker would put them back to 1.
    EscolheNoSeletor("idCoordenador", 0);   // cancelled
    f.BtnCoordenador->click();
    EscolheNoSeletor("idEmpresa", 2);
    f.BtnEmpresa->click();
    EscolheNoSeletor("idRegional", 1);
    f.btnRegional->click();

    EXPECT_EQ(f.CmbEmpresa->currentData().toInt(), 2) << "the picked company";
    EXPECT_EQ(f.CmbRegional->currentData().toInt(), 1) << "the picked regional";
    EXPECT_EQ(f.CmbRamoDeAtividade->currentData().toInt(), 2) << "the user's choice stays";
    EXPECT_EQ(f.CmbEmpresaContabil->currentData().toInt(), 2) << "the user's choice stays";
}

// One gesture moves one row: a double-click or Enter in either list, and each button.
TEST_F(Gestos, CorrectionListsMoveOneRowPerGesture)
{
    sql("insert into tbgEstado (nmEstado, sgEstado) values ('CEARA', 'CE'), ('CEARÁ', 'CE'), ('PIAUÍ', 'PI')");
    TfrmCorrigeEstados f;
    f.show();
    ASSERT_EQ(f.LsbDisponiveis->count(), 3);
    // Available count first, selected count second. The sum stays 3, so a gesture that moved two
    // rows, or copied one instead of moving it, shows in the pair. The steps run (3,0), (2,1),
    // (1,2), (2,1), (3,0), (2,1), (3,0).
    auto contagem = [&f] { return qMakePair(f.LsbDisponiveis->count(), f.LsbSelecionados->count()); };

    duploClique(f.LsbDisponiveis, f.LsbDisponiveis->item(0));
    EXPECT_EQ(contagem(), qMakePair(2, 1)) << "double-click in the available list";
    f.LsbDisponiveis->setFocus();
    // The current row is set again before each key or button, so the gesture doesn't depend on
    // where the previous move left it.
    f.LsbDisponiveis->setCurrentRow(0);
    tecla(f.LsbDisponiveis, Qt::Key_Return);
    EXPECT_EQ(contagem(), qMakePair(1, 2)) << "Enter in the available list";
    duploClique(f.LsbSelecionados, f.LsbSelecionados->item(0));
    EXPECT_EQ(contagem(), qMakePair(2, 1)) << "double-click in the selected list";
    f.LsbSelecionados->setFocus();
    f.LsbSelecionados->setCurrentRow(0);
    // Key_Enter is the keypad key and Key_Return the main one; each is tried in one of the lists.
    tecla(f.LsbSelecionados, Qt::Key_Enter);
    EXPECT_EQ(contagem(), qMakePair(3, 0)) << "Enter in the selected list";
    f.LsbDisponiveis->setCurrentRow(0);
    f.btnAdicionar->click();
    EXPECT_EQ(contagem(), qMakePair(2, 1));
    f.LsbSelecionados->setCurrentRow(0);
    f.btnRemover->click();
    EXPECT_EQ(contagem(), qMakePair(3, 0));
}

// Esc closes each of these windows with Cancel; a similar-name dialog closed so has chosen nothing.
TEST_F(Gestos, EscClosesTheRegistryWindows)
{
    // Holds a factory and not a window, so each window is built only when its turn comes and is
    // gone before the next.
    struct Caso { const char *nome; std::function<QWidget *()> cria; };
    auto porNome = [](const char *c) { return [c] { return Telas::cria(QString::fromLatin1(c)); }; };
    const Caso casos[] = {
        {"TfrmCorrigeEstados", porNome("TfrmCorrigeEstados")},
        {"TfrmCorrigeCidades", porNome("TfrmCorrigeCidades")},
        {"TfrmCorrigeBairros", porNome("TfrmCorrigeBairros")},
        {"TfrmCorrigeLogradouros", porNome("TfrmCorrigeLogradouros")},
        {"TfrmAgendaFiliais", porNome("TfrmAgendaFiliais")},
        {"TfrmHomologaEndereco", porNome("TfrmHomologaEndereco")},
        {"TfrmAbrangenciaPontoDeAtendimento", porNome("TfrmAbrangenciaPontoDeAtendimento")},
        {"TfrmLiberarCartaoComercial", porNome("TfrmLiberarCartaoComercial")},
        {"TfrmEscolherFiliais", porNome("TfrmEscolherFiliais")},
        {"TfrmListaFuncionarioAtivo", porNome("TfrmListaFuncionarioAtivo")},
        {"TfrmCidadesSemelhantes", [] { return new TfrmCidadesSemelhantes; }},
        {"TfrmBairrosSemelhantes", [] { return new TfrmBairrosSemelhantes; }},
        {"TfrmLogradourosSemelhantes", [] { return new TfrmLogradourosSemelhantes; }},
    };
    for (const Caso &c : casos) {
        // A window may delete itself on closing; the QPointer then turns null, and the loop goes
        // on without touching it.
        QPointer<QWidget> w = c.cria();
        ASSERT_NE(w, nullptr) << c.nome;
        w->show();
        // A window without a focus widget gets the key itself.
        QWidget *foco = w->focusWidget() ? w->focusWidget() : w.data();
        tecla(foco, Qt::Key_Escape);
        if (!w)
            continue;   // closed and released
        EXPECT_FALSE(w->isVisible()) << c.nome;
        if (auto *d = qobject_cast<QDialog *>(w.data()))
            EXPECT_EQ(d->result(), 2) << c.nome;
        if (auto *s = qobject_cast<TfrmSemelhantesPai *>(w.data()))
            EXPECT_EQ(s->idResultado, -1) << c.nome << " answers nothing chosen";
        delete w;
    }
}

// The homologation screen opened from the menu (a window of the main area) shows its four tabs and
// the street list's columns whole.
TEST_F(Gestos, HomologationOpensWideEnough)
{
    QMainWindow principal;
    principal.resize(1024, 700);
    auto *area = new QMdiArea(&principal);
    principal.setCentralWidget(area);
    // Gives Telas the area where CriaForm is to place the window; the call below passes only a
    // class name and a flag.
    Telas::setAreaMdi(area);
    principal.show();
    Local->CriaForm(QStringLiteral("TfrmHomologaEndereco"), false);
    ASSERT_EQ(area->subWindowList().size(), 1);
    auto *f = qobject_cast<TfrmHomologaEndereco *>(area->subWindowList().first()->widget());
    ASSERT_NE(f, nullptr);
    QTabBar *abas = f->pgcAbas->tabBar();
    ASSERT_EQ(abas->count(), 4);
    // Index 3 is the last of the four tabs, so if its right edge fits in the bar the ones before
    // it fit too.
    EXPECT_LE(abas->tabRect(3).right(), abas->width()) << "every tab visible";
    QTreeWidget *ruas = f->Abas[0].lista;
    int largura = 0;
    for (int c = 0; c < ruas->columnCount(); ++c)
        largura += ruas->columnWidth(c);
    // The viewport width leaves out the frame and any vertical scroll bar, so it is the room the
    // columns really have.
    EXPECT_LE(largura, ruas->viewport()->width()) << "the street columns fit";
    // Done before principal goes out of scope and destroys the area, so that Telas isn't left with
    // a pointer to it.
    Telas::setAreaMdi(nullptr);
}

// The information filter of the branch address book lays its six blocks out in two columns.
TEST_F(Gestos, AddressBookInformationInTwoColumns)
{
    TfrmAgendaFiliais f;
    f.show();
    QApplication::processEvents();   // the list lays its items out from the event loop
    ASSERT_EQ(f.clbInformacoes->count(), 6);
    // Collects the distinct left edges: items of one column share theirs, so the size of the set
    // is the number of columns.
    QSet<int> colunas;
    for (int i = 0; i < f.clbInformacoes->count(); ++i) {
        const QRect r = f.clbInformacoes->visualItemRect(f.clbInformacoes->item(i));
        colunas << r.left();
        EXPECT_LE(r.right(), f.clbInformacoes->viewport()->width()) << i;
    }
    EXPECT_EQ(colunas.size(), 2);
}
