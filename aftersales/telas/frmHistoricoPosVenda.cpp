/*
 * Read-only list of a sale's status changes, one row per record from LeHistoricoPosVenda. The
 * caller sets idVenda and cdContrato between creating and showing the dialog, as FormShow uses
 * them for the query and the heading. The dialog deletes itself on close, so a pointer to it must
 * not be kept afterwards.
 */
#include "aftersales/telas/frmHistoricoPosVenda.h"

#include "aftersales/posvenda/ListaPosVenda.h"
#include "core/DM.h"

#include <QEvent>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Entering the list with rows and none selected selects the first.
class hpv_PrimeiraLinhaAoEntrar : public QObject {
public:
    using QObject::QObject;
    // Acts on focus arriving at a tree that has rows but no current item, so the arrow keys have a
    // starting point. An existing choice is left alone, and the event still goes on to the list
    // for its normal focus handling.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::FocusIn)
            if (auto *l = qobject_cast<QTreeWidget *>(o))
                if (!l->currentItem() && l->topLevelItemCount() > 0)
                    l->setCurrentItem(l->topLevelItem(0));
        return QObject::eventFilter(o, e);
    }
};
} // namespace

TfrmHistoricoPosVenda::TfrmHistoricoPosVenda(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmHistoricoPosVenda"), QStringLiteral("Histórico Pós-Venda"), QSize(640, 320));
    setAttribute(Qt::WA_DeleteOnClose);
    lblContrato = new QLabel(this);
    lblContrato->setObjectName(QStringLiteral("lblContrato"));
    v->addWidget(lblContrato);
    LSV = new QTreeWidget(this);
    LSV->setObjectName(QStringLiteral("LSV"));
    LSV->setRootIsDecorated(false);
    LSV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LSV->setSelectionBehavior(QAbstractItemView::SelectRows);
    LSV->setHeaderLabels({QStringLiteral("Data"), QStringLiteral(" Usuário"), QStringLiteral("Status Anterior"), QStringLiteral("Novo Status")});
    // The list is the filter's parent, so the filter lives as long as the list and needs no
    // delete.
    LSV->installEventFilter(new hpv_PrimeiraLinhaAoEntrar(LSV));
    v->addWidget(LSV, 1);
}

TfrmHistoricoPosVenda::~TfrmHistoricoPosVenda() = default;

void TfrmHistoricoPosVenda::FormShow()
{
    TfrmSimples::FormShow();
    lblContrato->setText(QStringLiteral("Histórico Pós Venda do Contrato ") + cdContrato.trimmed());
    // Clearing first keeps a second show from adding the rows twice.
    LSV->clear();
    for (const aftersales::LinhaHistoricoPosVenda &h : aftersales::LeHistoricoPosVenda(&DM->ADOConnection1, idVenda))
        LSV->addTopLevelItem(new QTreeWidgetItem(
            QStringList{h.dtRegistro.toString(QStringLiteral("dd/MM/yyyy HH:mm")), h.Usuario, h.StatusAnterior, h.NovoStatus}));
}
