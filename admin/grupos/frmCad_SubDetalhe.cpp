/*
 * Drives the screens that tie detail items to user groups. Showing the form fills the group list,
 * and the current group decides which details are loaded beside it. DetalheAntes remembers the
 * checks as loaded, and saving compares them with the checks on screen before reloading. Derived
 * forms can add a type filter with CriaFiltroPorTipo; its pointers stay null in forms that do not,
 * so code shared by both kinds tests them first.
 */
#include "admin/grupos/frmCad_SubDetalhe.h"
#include "core/ui/LinhaDeBotoes.h"
#include "admin/grupos/ListaMarcavel.h"
#include "core/Local.h"
#include "core/db/Query.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSet>

TfrmCad_SubDetalhe::TfrmCad_SubDetalhe(SubDetalheAtribuicao::Tipo tipo, QWidget *parent)
    : TfrmSimples(parent), Atribuicao(std::make_unique<SubDetalheAtribuicao>(tipo))
{
    FechaComEsc = true;
    IdentificadorSubDetalhe = Atribuicao->IdentificadorSubDetalhe();
    // Row 0 of the grid is left empty on purpose: CriaFiltroPorTipo places its filter line there.
    auto *g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Selecione um Vevev:"), this), 1, 0);
    LsvVevev = new TListaMarcavel({QStringLiteral("Descrição")}, {280}, Local->CorSistema, this);
    LsvVevev->setObjectName(QStringLiteral("LsvVevev"));
    LsvVevev->SemMarcas();
    g->addWidget(LsvVevev, 2, 0, 3, 1);
    lblDetalhe = new QLabel(QStringLiteral("Selecione um Item:"), this);
    g->addWidget(lblDetalhe, 1, 1);
    lsvDetalhe = new TListaMarcavel({QStringLiteral("Descrição")}, {600}, Local->CorSistema, this);
    lsvDetalhe->setObjectName(QStringLiteral("lsvDetalhe"));
    g->addWidget(lsvDetalhe, 2, 1);
    ChbSomenteSelecionados = new QCheckBox(QStringLiteral("Exibir &Somente Selecionados"), this);
    ChbSomenteSelecionados->setObjectName(QStringLiteral("ChbSomenteSelecionados"));
    ChbSomenteSelecionados->setChecked(true);
    ChbMarcaDesmarcaTodos = new QCheckBox(QStringLiteral("&Marca/desmarca todos"), this);
    ChbMarcaDesmarcaTodos->setObjectName(QStringLiteral("ChbMarcaDesmarcaTodos"));
    ChbMarcaDesmarcaTodos->setChecked(true);
    auto *h = new TLinhaDeBotoes(this, {{QStringLiteral("BtnGravar"), QStringLiteral("&Gravar")}});
    BtnGravar = (*h)[0];
    h->insertWidget(0, ChbSomenteSelecionados);
    h->insertWidget(1, ChbMarcaDesmarcaTodos);
    h->insertStretch(2, 1);
    g->addLayout(h, 3, 1);
    Label2 = new QLabel(QStringLiteral("OBS: As alterações feitas nesta janela só tem efeito após clicar no botão Gravar."), this);
    Label2->setStyleSheet(QStringLiteral("color: red;"));
    g->addWidget(Label2, 4, 1);
    resize(950, 520);

    connect(LsvVevev, &QTreeWidget::currentItemChanged, this, [this] { LsvVevevSelectItem(); });
    // The check boxes are wired to clicked, which only user action emits, so a setChecked from
    // code does not reload or re-mark the list.
    connect(ChbSomenteSelecionados, &QCheckBox::clicked, this,
            [this] { MontaSubDetalhes(ChbSomenteSelecionados->isChecked()); });
    connect(ChbMarcaDesmarcaTodos, &QCheckBox::clicked, this,
            [this](bool on) { lsvDetalhe->MarcaTodos(on); });
    connect(BtnGravar, &QPushButton::clicked, this, [this] { BtnGravarClick(); });
    // Header sections must be clickable, or sectionClicked is not emitted and the columns cannot
    // be sorted.
    lsvDetalhe->header()->setSectionsClickable(true);
    connect(lsvDetalhe->header(), &QHeaderView::sectionClicked, this, [this](int c) { lsvDetalheColumnClick(c); });
}

int TfrmCad_SubDetalhe::GrupoSelecionado() const { return TListaMarcavel::Chave(LsvVevev->currentItem()); }

void TfrmCad_SubDetalhe::FormShow()
{
    TfrmSimples::FormShow();
    OrdenarPelaColuna = 0;
    MontaGrupos();
}

// Rebuilds the group list and selects its first row. The chosen type narrows the groups only while
// the filter box is checked; otherwise 0 is passed, meaning no type.
void TfrmCad_SubDetalhe::MontaGrupos()
{
    // Clearing and refilling would move the current item and reload the details midway. Signals
    // stay blocked, and the direct call at the end loads them once; it also empties the details
    // when there are no groups.
    const QSignalBlocker b(LsvVevev);
    LsvVevev->clear();
    for (const GrupoSubDetalhe &g : Atribuicao->Grupos(ChbExibirGruposTipo && ChbExibirGruposTipo->isChecked()
                                                           ? TipoEscolhido() : 0))
        LsvVevev->Adiciona(g.idVevev, {g.nmVevev}, false);
    if (LsvVevev->Linhas() > 0)
        LsvVevev->setCurrentItem(LsvVevev->topLevelItem(0));
    LsvVevevSelectItem();
}

void TfrmCad_SubDetalhe::LsvVevevSelectItem() { MontaSubDetalhes(ChbSomenteSelecionados->isChecked()); }

// Unlike the group list, the details are narrowed by the chosen type whether or not the filter box
// is checked. With no group selected, both the list and DetalheAntes stay empty.
void TfrmCad_SubDetalhe::MontaSubDetalhes(bool SomenteSelecionadas)
{
    lsvDetalhe->clear();
    DetalheAntes.clear();
    const int g = GrupoSelecionado();
    if (g <= 0)
        return;
    for (const ItemSubDetalhe &it : Atribuicao->SubDetalhes(g, SomenteSelecionadas, TipoEscolhido()))
        lsvDetalhe->Adiciona(it.chave, {it.texto, it.subItem}, it.presente);
    // What the database holds, to write only the difference later.
    DetalheAntes = lsvDetalhe->Marcados();
}

// Saves the selected group's checks. If the stored details are 3 and 5 and the user unchecks 5 and
// checks 8, the difference to write is 5 removed and 8 added.
void TfrmCad_SubDetalhe::BtnGravarClick()
{
    const int g = GrupoSelecionado();
    if (g <= 0)
        return;
    // Saving is refused while groups are filtered by type. Unchecking the box from code does not
    // emit clicked, so the lists are not rebuilt and the user's pending checks remain for another
    // press of the button.
    if (ChbExibirGruposTipo && ChbExibirGruposTipo->isChecked()) {
        Local->MSG_OK(QStringLiteral("Alteração não efetuada!\r\rVocê deve desmarcar a opção de apenas grupos com o %1!")
                          .arg(m_nomeTipo), true);
        ChbExibirGruposTipo->setChecked(false);
        ChbExibirGruposTipo->setFocus();
        return;
    }
    idVevev = g;
    const QSet<int> antes(DetalheAntes.begin(), DetalheAntes.end());
    try {
        Atribuicao->Grava(g, SubDetalheAtribuicao::Calcula(antes, lsvDetalhe->Estados()));
    } catch (const std::exception &e) {
        Local->MSG_OK(QStringLiteral("Nenhuma alteração foi gravada: \r\r") + QString::fromUtf8(e.what()), true);
        // Returning before the reload keeps the checks on screen and DetalheAntes unchanged, so
        // the user can try again.
        return;
    }
    // Reloading also renews DetalheAntes, so the next save is compared with the new state.
    MontaSubDetalhes(ChbSomenteSelecionados->isChecked());
}

void TfrmCad_SubDetalhe::lsvDetalheColumnClick(int coluna)
{
    OrdenarPelaColuna = coluna;
    QList<QTreeWidgetItem *> itens;
    // Rows are taken out, not deleted, and the same item objects go back after sorting. Between
    // the two steps the tree does not own them.
    while (lsvDetalhe->topLevelItemCount() > 0)
        itens << lsvDetalhe->takeTopLevelItem(0);
    // The sort compares text without regard to case, so "10" comes before "9". Being stable, it
    // keeps the previous order among equal rows: sorting by the second column and then by the
    // first leaves ties ordered by the second.
    std::stable_sort(itens.begin(), itens.end(), [coluna](QTreeWidgetItem *a, QTreeWidgetItem *b) {
        return a->text(coluna).compare(b->text(coluna), Qt::CaseInsensitive) < 0;
    });
    lsvDetalhe->addTopLevelItems(itens);
}

// Call this before MontaTipos, which uses the combo created here. The cast relies on the grid
// layout installed by the constructor.
void TfrmCad_SubDetalhe::CriaFiltroPorTipo(const QString &rotulo, const QString &objCombo, const QString &objCheck,
                                           const QString &textoCheck, const QString &primeiroItem,
                                           const QString &nomeTipo)
{
    m_nomeTipo = nomeTipo;
    auto *g = static_cast<QGridLayout *>(layout());
    auto *h = new QHBoxLayout;
    h->addWidget(new QLabel(rotulo, this));
    CmbTipo = new QComboBox(this);
    CmbTipo->setObjectName(objCombo);
    // Entry 0 stands for "no type" and carries the key 0; TipoEscolhido and the handlers below
    // depend on that position.
    CmbTipo->addItem(primeiroItem, 0);
    h->addWidget(CmbTipo, 1);
    ChbExibirGruposTipo = new QCheckBox(textoCheck, this);
    ChbExibirGruposTipo->setObjectName(objCheck);
    h->addWidget(ChbExibirGruposTipo);
    g->addLayout(h, 0, 0, 1, 2);
    connect(CmbTipo, &QComboBox::activated, this, [this] {
        // Going back to the first entry leaves nothing to filter groups by, so the box is
        // unchecked before the lists are rebuilt.
        if (CmbTipo->currentIndex() <= 0)
            ChbExibirGruposTipo->setChecked(false);
        MontaSubDetalhes(ChbSomenteSelecionados->isChecked());
        MontaGrupos();
    });
    connect(ChbExibirGruposTipo, &QCheckBox::clicked, this, [this](bool on) {
        if (on && CmbTipo->currentIndex() <= 0) {
            Local->MSG_OK(QStringLiteral("Você deve escolher um %1 para filtrar os grupos!").arg(m_nomeTipo), true);
            ChbExibirGruposTipo->setChecked(false);
            CmbTipo->setFocus();
            return;
        }
        MontaGrupos();
    });
}

void TfrmCad_SubDetalhe::MontaTipos(const QString &sql)
{
    // Entry 0 survives each refill. The query must return the integer key in its first column and
    // the text in its second.
    while (CmbTipo->count() > 1)
        CmbTipo->removeItem(1);
    db::Query q;
    q.setSQL(sql);
    q.open();
    for (q.first(); !q.eof(); q.next())
        CmbTipo->addItem(q.field(1).asString().trimmed(), q.field(0).asInteger());
    CmbTipo->setCurrentIndex(0);
}

int TfrmCad_SubDetalhe::TipoEscolhido() const
{
    return CmbTipo && CmbTipo->currentIndex() > 0 ? CmbTipo->currentData().toInt() : 0;
}
