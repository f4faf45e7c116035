/*
 * Moves branches between two checkable lists, those available and those already defined for
 * launching any operator. Showing the form fills both lists, and each button collects the ticked
 * ids from its own list and hands them to DefineLancamento with true to add or false to remove.
 * Both lists are then read again, so the screen follows the stored state rather than being edited
 * in place.
 */
#include "counterline/telas/frmDefineLancamentoRecarga.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/ui/PecasDialogo.h"
#include "core/ui/Tag.h"
#include "counterline/recargas/FiliaisRV.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace recargas;

namespace {

void preencheLista(QListWidget *l, const QList<FilialNome> &filiais)
{
    // clear() deletes the items, so no item pointer may be kept across a refill.
    l->clear();
    for (const FilialNome &f : filiais) {
        // Passing the list as parent already appends the item and gives the list its ownership; an
        // extra addItem is not needed.
        auto *it = new QListWidgetItem(f.second, l);
        it->setData(Qt::UserRole, f.first);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        // The checkbox is drawn only once a check state is set; the flag alone does not show it.
        it->setCheckState(Qt::Unchecked);
    }
}

// Returns ids in list order: with 3 ticked, 5 unticked and 8 ticked, the result is 3, 8. No ticks
// give an empty list.
QList<int> marcadas(const QListWidget *l)
{
    QList<int> out;
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->checkState() == Qt::Checked)
            out << l->item(i)->data(Qt::UserRole).toInt();
    return out;
}

} // namespace

TfrmDefineLancamentoRecarga::TfrmDefineLancamentoRecarga(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmDefineLancamentoRecarga"), QStringLiteral("Definir Filiais lançamento"),
                                   QSize(760, 440));
    SetTag(this, 109000023);
    v->addWidget(new QLabel(QStringLiteral("Definição de Filiais que Podem Lançar Qualquer Operadora na tela de Lançamento"), this));
    auto *g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Filiais Disponíveis"), this), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Filiais Definidas"), this), 0, 2);
    lstDisponivel = Nomeado<QListWidget>(this, "lstDisponivel");
    lstDefinidas = Nomeado<QListWidget>(this, "lstDefinidas");
    g->addWidget(lstDisponivel, 1, 0);
    g->addWidget(lstDefinidas, 1, 2);
    auto *botoes = new QVBoxLayout;
    btnAdiciona = Nomeado<QPushButton>(this, "btnAdiciona", QStringLiteral("Adicionar"));
    btnRemove = Nomeado<QPushButton>(this, "btnRemove", QStringLiteral("Remover"));
    botoes->addStretch();
    botoes->addWidget(btnAdiciona);
    botoes->addWidget(btnRemove);
    botoes->addStretch();
    g->addLayout(botoes, 1, 1);
    v->addLayout(g, 1);
    connect(btnAdiciona, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnAdicionaClick(); }); });
    connect(btnRemove, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnRemoveClick(); }); });
}

void TfrmDefineLancamentoRecarga::FormShow()
{
    TfrmSimples::FormShow();
    ExecutaAcao([this] { MontaListas(); });
}

void TfrmDefineLancamentoRecarga::MontaListas()
{
    preencheLista(lstDisponivel, FiliaisLancamento(false));
    preencheLista(lstDefinidas, FiliaisLancamento(true));
}

void TfrmDefineLancamentoRecarga::btnAdicionaClick()
{
    DefineLancamento(marcadas(lstDisponivel), true);
    MontaListas();
}

void TfrmDefineLancamentoRecarga::btnRemoveClick()
{
    // Ticks in the other list are ignored here, and the refill below clears them too.
    DefineLancamento(marcadas(lstDefinidas), false);
    MontaListas();
}

QV_REGISTRA_TELA(TfrmDefineLancamentoRecarga);
