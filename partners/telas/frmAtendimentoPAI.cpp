/*
 * Builds the two-panel lookup screen and runs its filter cycle. The first FormShow restores the
 * saved geometry and has the derived class fill the tree; a double click then copies a child node
 * into lsvFiltros and rebuilds the cards. Value and field travel with the node and the filter
 * under the same two roles, Qt::UserRole and kCampo, which the derived MontaLista reads back.
 * Clearing ticked filters rebuilds the cards too, or empties them when no filter is left.
 */
#include "partners/telas/frmAtendimentoPAI.h"

#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/db/Query.h"
#include "core/ui/PecasDialogo.h"
#include "partners/telas/CartaoAtendimento.h"
#include "partners/telas/GeometriaAtendimento.h"

#include <QCheckBox>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmAtendimentoPAI::TfrmAtendimentoPAI(const TTextos &textos, QWidget *parent)
    : TfrmSimples(parent), Titulo(textos.titulo), SecaoGeometria(textos.secaoGeometria)
{
    setObjectName(QString::fromLatin1(textos.nome));
    setWindowTitle(textos.titulo);
    // Escape closes the screen through the base class's flag.
    FechaComEsc = true;
    resize(830, 547);
    auto *v = new QVBoxLayout(this);
    auto *titulo = new QLabel(textos.titulo, this);
    QFont f = titulo->font();
    f.setPointSize(16);
    titulo->setFont(f);
    v->addWidget(titulo);
    divisor = new QSplitter(Qt::Horizontal, this);
    v->addWidget(divisor, 1);

    pnlEsquerda = Nomeado<QSplitter>(divisor, "pnlEsquerda", Qt::Vertical);
    auto *topo = Nomeado<QWidget>(pnlEsquerda, "pnlEsquerdaTopo");
    auto *vt = new QVBoxLayout(topo);
    vt->setContentsMargins(0, 0, 0, 0);
    vt->addWidget(new QLabel(QStringLiteral("Filtros adicionados:"), topo));
    lsvFiltros = Nomeado<QListWidget>(topo, "lsvFiltros");
    // The filters stay sorted by their text, and since that text starts with the root's name,
    // filters of one kind stand together.
    lsvFiltros->setSortingEnabled(true);
    vt->addWidget(lsvFiltros, 1);
    auto *ht = new QHBoxLayout;
    chbSelecionaTodos = Nomeado<QCheckBox>(topo, "chbSelecionaTodos", QStringLiteral("Seleciona Todos"));
    btnLimparFiltros = Nomeado<QPushButton>(topo, "btnLimparFiltros", QStringLiteral("Limpar Filtros"));
    ht->addWidget(chbSelecionaTodos);
    ht->addStretch(1);
    ht->addWidget(btnLimparFiltros);
    vt->addLayout(ht);
    auto *baixo = new QWidget(pnlEsquerda);
    auto *vb = new QVBoxLayout(baixo);
    vb->setContentsMargins(0, 0, 0, 0);
    vb->addWidget(new QLabel(QStringLiteral("Filtros para pesquisa:"), baixo));
    vb->addWidget(new QLabel(QStringLiteral("Clique duplo para adicionar"), baixo));
    trvFiltros = Nomeado<QTreeWidget>(baixo, "trvFiltros");
    trvFiltros->setHeaderHidden(true);
    trvFiltros->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vb->addWidget(trvFiltros, 1);
    pnlEsquerda->addWidget(topo);
    pnlEsquerda->addWidget(baixo);

    pnlDireita = Nomeado<QWidget>(divisor, "pnlDireita");
    LayoutDireita = new QVBoxLayout(pnlDireita);
    LayoutDireita->setContentsMargins(0, 0, 0, 0);
    LayoutDireita->addWidget(new QLabel(textos.rotuloLista, pnlDireita));
    lsvLista = Nomeado<QListWidget>(pnlDireita, "lsvLista");
    telas::UsaCartoes(lsvLista, textos.alturaCartao);
    LayoutDireita->addWidget(lsvLista, 1);
    divisor->addWidget(pnlEsquerda);
    divisor->addWidget(pnlDireita);
    divisor->setSizes({235, 592});

    // The lambda calls the virtual AdicionaFiltro when the click happens, so a derived class's
    // override is the one that runs.
    connect(trvFiltros, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *no) { AdicionaFiltro(no); });
    // clicked answers the user's own action only; a setChecked from code would not touch the
    // filters' ticks.
    connect(chbSelecionaTodos, &QCheckBox::clicked, this, &TfrmAtendimentoPAI::chbSelecionaTodosClick);
    connect(btnLimparFiltros, &QPushButton::clicked, this, &TfrmAtendimentoPAI::btnLimparFiltrosClick);
}

void TfrmAtendimentoPAI::AplicaMetadadosDaConsulta()
{
    AplicaMetadados(this);
    // The title is set again after the metadata, so that the lookup's own title is the one that
    // stays.
    setWindowTitle(Titulo);
}

void TfrmAtendimentoPAI::FormClose(TCloseAction &Action)
{
    // The sizes are saved before the base class handles the close. As an MDI child the outer
    // subwindow is what has the position, so that one is measured instead of this widget.
    telas::GravaGeometria(Local->Ini.get(), SecaoGeometria, EhFilhaMdi() ? static_cast<QWidget *>(JanelaMdi()) : this, divisor, pnlEsquerda,
                          pnlDireita);
    TfrmSimples::FormClose(Action);
}

void TfrmAtendimentoPAI::FormShow()
{
    TfrmSimples::FormShow();
    // A form can be shown more than once; the flag keeps a later show from moving the window back
    // to the saved geometry or filling the tree again.
    if (Montado)
        return;
    Montado = true;
    telas::LeGeometria(Local->Ini.get(), SecaoGeometria, this, EhFilhaMdi() ? static_cast<QWidget *>(JanelaMdi()) : this, divisor,
                       pnlEsquerda, pnlDireita);
    MontaFiltros();
}

QTreeWidgetItem *TfrmAtendimentoPAI::RaizDeFiltro(const QString &texto)
{
    auto *r = new QTreeWidgetItem(trvFiltros, {texto});
    QFont f = r->font(0);
    f.setBold(true);
    r->setFont(0, f);
    return r;
}

void TfrmAtendimentoPAI::FilhosDaConsulta(QTreeWidgetItem *raiz, const QString &campo, const QString &sql, bool valorInteiro)
{
    db::Query q;
    q.setSQL(sql);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        auto *n = new QTreeWidgetItem(raiz, {q.field(1).asString().trimmed()});
        // Column 0 of the query is the value and column 1 the text shown. A whole number is stored
        // as such so that MontaLista can read it with toInt; codes that must keep their text ask
        // for valorInteiro false.
        n->setData(0, Qt::UserRole, valorInteiro ? QVariant(q.field(0).asInteger()) : QVariant(q.field(0).asString()));
        n->setData(0, kCampo, campo);
    }
}

void TfrmAtendimentoPAI::AdicionaFiltro(QTreeWidgetItem *no)
{
    // Roots have no parent and only group the nodes, so they stop here.
    if (!no || !no->parent())
        return;
    // The root's name goes before the node's text: a node "Centro" under the root "Cidade" becomes
    // the filter "Cidade: Centro".
    AdicionaItemDeFiltro(no->parent()->text(0) + QStringLiteral(": ") + no->text(0), no->data(0, Qt::UserRole), no->data(0, kCampo));
}

void TfrmAtendimentoPAI::AdicionaItemDeFiltro(const QString &texto, const QVariant &valor, const QVariant &campo)
{
    auto *it = new QListWidgetItem(texto);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(chbSelecionaTodos->isChecked() ? Qt::Checked : Qt::Unchecked);
    it->setData(Qt::UserRole, valor);
    it->setData(kCampo, campo);
    // The entry is complete before it joins the list, and MontaLista runs only after that, because
    // it reads the filters from lsvFiltros itself.
    lsvFiltros->addItem(it);
    MontaLista();
}

void TfrmAtendimentoPAI::chbSelecionaTodosClick()
{
    // Ticks do not change what is found, so the cards are left as they are.
    for (int i = 0; i < lsvFiltros->count(); ++i)
        lsvFiltros->item(i)->setCheckState(chbSelecionaTodos->isChecked() ? Qt::Checked : Qt::Unchecked);
}

void TfrmAtendimentoPAI::btnLimparFiltrosClick()
{
    // Walking from the end keeps the remaining indexes valid while rows are removed. takeItem
    // hands the item over to the caller, hence the delete.
    for (int i = lsvFiltros->count() - 1; i >= 0; --i)
        if (lsvFiltros->item(i)->checkState() == Qt::Checked)
            delete lsvFiltros->takeItem(i);
    // With no filter left the cards are emptied without a search; MontaLista would otherwise run
    // with empty filter lists.
    if (lsvFiltros->count() == 0)
        lsvLista->clear();
    else
        MontaLista();
}
