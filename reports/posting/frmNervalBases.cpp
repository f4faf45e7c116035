/*
 * Gives the accounting system's maintenance screens their shared behaviour in layers: closing on
 * Escape, a toolbar that follows the current mode, a list page paired with a data page, and a
 * screen that moves options between two lists. Toolbar clicks reach virtual handlers: the base
 * version sets the buttons through Operacao, and the list-and-data version also loads the row,
 * switches page and locks or unlocks the fields. Descendants supply the queries and the writes
 * through hooks such as MontaQry, Grava, SetInsert and SetDelete. A move between the two lists
 * writes first and then rereads both of them.
 */
#include "reports/posting/frmNervalBases.h"

#include "core/db/Query.h"
#include "core/ui/Avisos.h"
#include "core/ui/LinhaDeBotoes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// ---------------------------------------------------------------- TfrmSimplesNerval
TfrmSimplesNerval::TfrmSimplesNerval(QWidget *parent) : TfrmSimples(parent) {}

// The choice is made at the moment of the call, so a caller or a test can set Avisos after
// construction and still receive the messages.
TAvisos &TfrmSimplesNerval::avisos() { return Avisos ? *Avisos : TAvisos::Programa(); }

// The base class sees the key first and may change it, since Key is passed by reference. Escape is
// then zeroed so that code reading Key afterwards does not act on it again.
void TfrmSimplesNerval::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    TfrmSimples::FormKeyDown(Key, Shift);
    if (Key == Qt::Key_Escape) {
        Key = 0;
        Fecha(2);
    }
}

// ---------------------------------------------------------------- TfrmCad_Nerval
TfrmCad_Nerval::TfrmCad_Nerval(QWidget *parent) : TfrmSimplesNerval(parent)
{
    auto *barra = tbrNerval = new QToolBar(this);
    barra->setObjectName(QStringLiteral("tbrNerval"));
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The handlers are pointers to virtual members, so a click runs the descendant's override. The
    // inner lambda copies acao because it goes on living after this constructor has returned.
    auto botao = [barra, this](const char *nome, const QString &texto, const QString &dica, void (TfrmCad_Nerval::*acao)()) {
        auto *b = new QToolButton;
        b->setObjectName(QString::fromLatin1(nome));
        b->setText(texto);
        b->setToolTip(dica);
        barra->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, acao] { (this->*acao)(); });
        return b;
    };
    tbtInclui = botao("tbtInclui", QStringLiteral("&Inclui"), QStringLiteral("Inclui um Novo Cadastro"), &TfrmCad_Nerval::tbtIncluiClick);
    tbtAltera = botao("tbtAltera", QStringLiteral("&Altera"), QStringLiteral("Altera o Cadastro Selecionado"), &TfrmCad_Nerval::tbtAlteraClick);
    tbtCancela = botao("tbtCancela", QStringLiteral("&Cancela"), QStringLiteral("Cancela a Alteração/Digitação Atual"),
                       &TfrmCad_Nerval::tbtCancelaClick);
    tbtGrava = botao("tbtGrava", QStringLiteral("&Grava"), QStringLiteral("Grava a Alteração/Digitação Atual"), &TfrmCad_Nerval::tbtGravaClick);
    tbtExclui = botao("tbtExclui", QStringLiteral("E&xclui"), QStringLiteral("Exclui o Cadastro Selecionado"), &TfrmCad_Nerval::tbtExcluiClick);
    tbtRetorna = botao("tbtRetorna", QStringLiteral("&Retorna"), QStringLiteral("Retorna os Dados para a Janela Anterior"),
                       &TfrmCad_Nerval::tbtRetornaClick);
    // Localiza shares its handler with the hidden Retorna button, so an override of
    // tbtRetornaClick changes both.
    tbtLocaliza = botao("tbtLocaliza", QStringLiteral("&Localiza"), QString(), &TfrmCad_Nerval::tbtRetornaClick);
    tbtRetorna->setVisible(false);
}

// Disables the buttons first, then enables one of two groups: Cancela and Grava for i, u and l,
// the other four for b, d, s and c. tbtLocaliza belongs to neither group and stays usable during
// an edit, which is why its handler has to ask before leaving. The member Op is not changed here.
void TfrmCad_Nerval::Operacao(TOperacao op)
{
    for (QToolButton *b : {tbtInclui, tbtAltera, tbtExclui, tbtCancela, tbtGrava, tbtRetorna})
        b->setEnabled(false);
    const bool edita = op == TOperacao::i || op == TOperacao::u || op == TOperacao::l;
    for (QToolButton *b : {tbtCancela, tbtGrava})
        b->setEnabled(edita);
    for (QToolButton *b : {tbtInclui, tbtExclui, tbtAltera, tbtRetorna})
        b->setEnabled(!edita);
}

void TfrmCad_Nerval::FormShow()
{
    TfrmSimplesNerval::FormShow();
    Operacao(TOperacao::b);
}

// These versions only switch the buttons. An override must call them too, or the toolbar stops
// matching the mode.
void TfrmCad_Nerval::tbtIncluiClick() { Operacao(TOperacao::i); }
void TfrmCad_Nerval::tbtAlteraClick() { Operacao(TOperacao::u); }
void TfrmCad_Nerval::tbtCancelaClick() { Operacao(TOperacao::c); }
void TfrmCad_Nerval::tbtGravaClick() { Operacao(TOperacao::s); }
void TfrmCad_Nerval::tbtExcluiClick() { Operacao(TOperacao::d); }

// ---------------------------------------------------------------- TfrmCad_CacheNerval
TfrmCad_CacheNerval::TfrmCad_CacheNerval(QWidget *parent) : TfrmCad_Nerval(parent)
{
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(6, 0, 6, 6);
    // The toolbar above the pages, as wide as the window: every button in view, none in an overflow menu.
    raiz->addWidget(tbrNerval);
    // The handlers address the pages by position, 0 for the list and 1 for the data, so the order
    // in which they are added to PGC must stay.
    PGC = new QStackedWidget;
    PGC->setObjectName(QStringLiteral("PGC"));
    raiz->addWidget(PGC);

    tbsLista = new QWidget;
    tbsLista->setObjectName(QStringLiteral("tbsLista"));
    auto *lista = new QVBoxLayout(tbsLista);
    auto *busca = new QHBoxLayout;
    busca->addWidget(new QLabel(QStringLiteral("Localizar por:")));
    cmbLocalizaPor = new QComboBox;
    cmbLocalizaPor->setObjectName(QStringLiteral("cmbLocalizaPor"));
    busca->addWidget(cmbLocalizaPor);
    busca->addWidget(new QLabel(QStringLiteral("Informação a ser localizada:")));
    EdtTextoLocaliza = new QLineEdit;
    EdtTextoLocaliza->setObjectName(QStringLiteral("EdtTextoLocaliza"));
    busca->addWidget(EdtTextoLocaliza, 1);
    BtnLocaliza = new QPushButton(QStringLiteral("Localiza"));
    BtnLocaliza->setObjectName(QStringLiteral("BtnLocaliza"));
    busca->addWidget(BtnLocaliza);
    lista->addLayout(busca);
    dbg = new QTreeWidget;
    dbg->setObjectName(QStringLiteral("dbg"));
    dbg->setRootIsDecorated(false);
    dbg->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista->addWidget(dbg);
    PGC->addWidget(tbsLista);

    tbsDados = new QWidget;
    tbsDados->setObjectName(QStringLiteral("tbsDados"));
    PGC->addWidget(tbsDados);

    connect(BtnLocaliza, &QPushButton::clicked, this, [this] { BtnLocalizaClick(); });
    connect(EdtTextoLocaliza, &QLineEdit::returnPressed, this, [this] { BtnLocalizaClick(); });
    connect(dbg, &QTreeWidget::itemDoubleClicked, this, [this] { dbgDblClick(); });
}

// The inherited FormShow enables Retorna through Operacao, so disabling it has to come afterwards.
// The closing search fills the list as soon as the window appears.
void TfrmCad_CacheNerval::FormShow()
{
    TfrmCad_Nerval::FormShow();
    PGC->setCurrentIndex(0);
    tbsDados->setEnabled(false);
    tbtRetorna->setEnabled(false);
    EdtTextoLocaliza->setFocus();
    BtnLocalizaClick();
}

// Op is set before MontaQry so that an override can tell a search (l) from the reload after a save
// (s). AjustaColunas follows MontaQry here as in the other handlers, so it can count on the query
// having been built.
void TfrmCad_CacheNerval::BtnLocalizaClick()
{
    Op = TOperacao::l;
    MontaQry();
    AjustaColunas();
}

// Opens the row for reading: the data page is shown but disabled, and mode b leaves Altera and
// Exclui available from there.
void TfrmCad_CacheNerval::dbgDblClick()
{
    if (!dbg->currentItem())
        return;
    CarregaDados(false);
    PGC->setCurrentIndex(1);
    tbsDados->setEnabled(false);
    tbtRetorna->setEnabled(true);
    Operacao(TOperacao::b);
}

// The base handler goes first because Operacao disables Retorna, which is enabled again below.
// Editando is what later lets tbtGravaClick save and makes tbtRetornaClick ask.
void TfrmCad_CacheNerval::tbtIncluiClick()
{
    TfrmCad_Nerval::tbtIncluiClick();
    CarregaDados(true);
    Editando = true;
    PGC->setCurrentIndex(1);
    tbsDados->setEnabled(true);
    tbtRetorna->setEnabled(true);
    // Foco comes last because a disabled widget cannot take the keyboard focus, and tbsDados has
    // only just been enabled.
    Foco();
}

// Without a current row it leaves before touching the toolbar, so the mode stays as it was.
// Passing false to CarregaDados loads that row instead of clearing the page.
void TfrmCad_CacheNerval::tbtAlteraClick()
{
    if (!dbg->currentItem())
        return;
    TfrmCad_Nerval::tbtAlteraClick();
    CarregaDados(false);
    Editando = true;
    PGC->setCurrentIndex(1);
    tbsDados->setEnabled(true);
    tbtRetorna->setEnabled(true);
    Foco();
}

// The common way back to the list, used also by a failed save and by Localiza. Nothing is written;
// the query is built again so the list shows the stored rows.
void TfrmCad_CacheNerval::tbtCancelaClick()
{
    TfrmCad_Nerval::tbtCancelaClick();
    Editando = false;
    PGC->setCurrentIndex(0);
    tbsDados->setEnabled(false);
    tbtRetorna->setEnabled(false);
    MontaQry();
    AjustaColunas();
}

// The result of Grava decides the path: false goes through the cancel handler, which ends the edit
// and returns to the list, and true refreshes the list in mode s. The test of Editando makes a
// call outside an insertion or alteration do nothing.
void TfrmCad_CacheNerval::tbtGravaClick()
{
    if (!Editando)
        return;
    if (!Grava()) {
        tbtCancelaClick();
        return;
    }
    Editando = false;
    TfrmCad_Nerval::tbtGravaClick();
    Op = TOperacao::s;
    MontaQry();
    AjustaColunas();
    PGC->setCurrentIndex(0);
    tbsDados->setEnabled(false);
}

// The row is loaded into the locked data page while the question is open, so the user sees what is
// about to be deleted. The page that was in front is remembered and put back on both outcomes.
void TfrmCad_CacheNerval::tbtExcluiClick()
{
    if (!dbg->currentItem())
        return;
    TfrmCad_Nerval::tbtExcluiClick();
    const int pagina = PGC->currentIndex();
    CarregaDados(false);
    PGC->setCurrentIndex(1);
    tbsDados->setEnabled(false);
    // The order of the two conditions matters: Exclui runs only after a yes. A no, or an Exclui
    // that returns false, restores the page without a reload.
    if (avisos().SimNao(QStringLiteral("Deseja realmente excluir este cadastro?")) && Exclui()) {
        PGC->setCurrentIndex(pagina);
        MontaQry();
        AjustaColunas();
        return;
    }
    PGC->setCurrentIndex(pagina);
}

// Outside an edit there is no question and it goes straight back to the list; during one, a no
// leaves the edit as it was. The focus is set last because the search field is on the page that
// tbtCancelaClick brings to the front.
void TfrmCad_CacheNerval::tbtRetornaClick()
{
    if (Editando && !avisos().SimNao(QStringLiteral("Para poder localizar é necessário antes cancelar esta operação. Deseja cancelar?")))
        return;
    tbtCancelaClick();
    EdtTextoLocaliza->setFocus();
}

// ---------------------------------------------------------------- TfrmCad2GridsNerval
TfrmCad2GridsNerval::TfrmCad2GridsNerval(QWidget *parent) : TfrmSimplesNerval(parent)
{
    auto *raiz = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Selecione um item")));
    CMB = new QComboBox;
    CMB->setObjectName(QStringLiteral("CMB"));
    topo->addWidget(CMB, 1);
    raiz->addLayout(topo);
    auto *g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Opções Adicionadas")), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Opções Removidas")), 0, 2);
    auto grade = [](const char *nome) {
        auto *t = new QTreeWidget;
        t->setObjectName(QString::fromLatin1(nome));
        t->setRootIsDecorated(false);
        t->setSelectionBehavior(QAbstractItemView::SelectRows);
        t->setSelectionMode(QAbstractItemView::ExtendedSelection);
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        t->setHeaderLabels({QStringLiteral("Operação")});
        return t;
    };
    dbgAdicionadas = grade("dbgAdicionadas");
    dbgRemovidas = grade("dbgRemovidas");
    dbgRemovidas->setBackgroundRole(QPalette::Button);
    g->addWidget(dbgAdicionadas, 1, 0);
    g->addWidget(dbgRemovidas, 1, 2);
    auto *meio = new TLinhaDeBotoes(this, {
        {QStringLiteral("btnAdd1"), QStringLiteral("< Adicionar"), 0, &btnAdd1, [this] { btnAdd1Click(); }},
        {QStringLiteral("btnAddAll"), QStringLiteral("<< Adicionar Tudo"), 0, &btnAddAll, [this] { btnAddAllClick(); }},
        {QStringLiteral("btnDel1"), QStringLiteral("Remover >"), 0, &btnDel1, [this] { btnDel1Click(); }},
        {QStringLiteral("btnDelAll"), QStringLiteral("Remover tudo >>"), 0, &btnDelAll, [this] { btnDelAllClick(); }},
    }, QBoxLayout::TopToBottom);
    // A stretch at both ends keeps the buttons vertically centred between the two lists.
    meio->insertStretch(0);
    meio->addStretch();
    g->addLayout(meio, 1, 1);
    raiz->addLayout(g);

    // The activated signal comes from a user's choice and not from setCurrentIndex, so code that
    // changes the item must reload the lists itself, as FormShow does.
    connect(CMB, qOverload<int>(&QComboBox::activated), this, [this] { CMBChange(); });
    connect(dbgRemovidas, &QTreeWidget::itemDoubleClicked, this, [this] { btnAdd1Click(); });
    connect(dbgAdicionadas, &QTreeWidget::itemDoubleClicked, this, [this] { btnDel1Click(); });
}

// The combo is filled first because the lists belong to its chosen item, and HabilitaBotoes runs
// last because it counts the rows of both lists.
void TfrmCad2GridsNerval::FormShow()
{
    TfrmSimplesNerval::FormShow();
    MontaCombo();
    if (CMB->count() > 0)
        CMB->setCurrentIndex(0);
    Removidas();
    Adicionadas();
    HabilitaBotoes();
}

void TfrmCad2GridsNerval::PreencheCombo(const QString &sql)
{
    CMB->clear();
    db::Query q;
    q.setSQL(sql);
    q.open();
    for (q.first(); !q.eof(); q.next())
        CMB->addItem(q.field(1).asString(), q.field(0).asInteger());
}

// The query must give the option's key in column 0 and its text in column 1. The key is stored
// under Qt::UserRole, where Ids looks for it.
void TfrmCad2GridsNerval::PreencheLista(QTreeWidget *t, const QString &sql, const QVariantMap &valores)
{
    t->clear();
    db::Query q;
    q.setSQL(sql);
    q.bind(valores);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QTreeWidgetItem(t, {q.field(1).asString()});
        it->setData(0, Qt::UserRole, q.field(0).asInteger());
    }
    t->setColumnWidth(0, 249);
    // NoUpdate makes the first row current without selecting it. Ids therefore returns nothing for
    // a single move until the user selects a row.
    if (t->topLevelItemCount() > 0)
        t->setCurrentItem(t->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
}

// With keys 4, 7 and 9 in the list and 7 current and selected, todas false gives 7 and todas true
// gives 4, 7 and 9. The lists accept a multiple selection, but a single move takes just the
// current row.
QList<int> TfrmCad2GridsNerval::Ids(QTreeWidget *t, bool todas)
{
    QList<int> r;
    if (todas) {
        for (int i = 0; i < t->topLevelItemCount(); ++i)
            r << t->topLevelItem(i)->data(0, Qt::UserRole).toInt();
    } else if (t->currentItem() && t->currentItem()->isSelected()) {
        r << t->currentItem()->data(0, Qt::UserRole).toInt();
    }
    return r;
}

int TfrmCad2GridsNerval::Chave() const { return CMB->currentIndex() < 0 ? 0 : CMB->currentData().toInt(); }

void TfrmCad2GridsNerval::CMBChange()
{
    Removidas();
    Adicionadas();
    HabilitaBotoes();
}

// The tree item itself is not moved: SetInsert writes the option, and CMBChange rereads both lists
// so that it appears on the other side.
void TfrmCad2GridsNerval::btnAdd1Click()
{
    const QList<int> ids = Ids(dbgRemovidas, false);
    if (ids.isEmpty()) {
        avisos().Erro(QStringLiteral("Você deve primeiro selecionar uma linha!"));
        return;
    }
    SetInsert(ids);
    CMBChange();
}

// An empty list skips the write, so SetInsert gets at least one key from here; the lists are
// reread either way.
void TfrmCad2GridsNerval::btnAddAllClick()
{
    const QList<int> ids = Ids(dbgRemovidas, true);
    if (!ids.isEmpty())
        SetInsert(ids);
    CMBChange();
}

void TfrmCad2GridsNerval::btnDel1Click()
{
    const QList<int> ids = Ids(dbgAdicionadas, false);
    if (ids.isEmpty()) {
        avisos().Erro(QStringLiteral("Você deve primeiro selecionar uma linha!"));
        return;
    }
    SetDelete(ids);
    CMBChange();
}

void TfrmCad2GridsNerval::btnDelAllClick()
{
    const QList<int> ids = Ids(dbgAdicionadas, true);
    if (!ids.isEmpty())
        SetDelete(ids);
    CMBChange();
}

// A button depends on the list it takes from. With 3 removed options and none added, the two add
// buttons are enabled and the two remove buttons disabled.
void TfrmCad2GridsNerval::HabilitaBotoes()
{
    const bool removidas = dbgRemovidas->topLevelItemCount() > 0, adicionadas = dbgAdicionadas->topLevelItemCount() > 0;
    btnAdd1->setEnabled(removidas);
    btnAddAll->setEnabled(removidas);
    btnDel1->setEnabled(adicionadas);
    btnDelAll->setEnabled(adicionadas);
}
