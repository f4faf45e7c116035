/*
 * Builds a tree widget owned by `pai`; the ban on editing covers the user's edit triggers only, so
 * code can still change the items' texts.
 */
#include "core/ui/ListaSomenteLeitura.h"

#include <QTreeWidget>

namespace ui {

QTreeWidget *ListaSomenteLeitura(QWidget *pai, const QString &nome, const QStringList &colunas)
{
    auto *l = new QTreeWidget(pai);
    if (!nome.isEmpty())
        l->setObjectName(nome);
    l->setRootIsDecorated(false);
    l->setSelectionBehavior(QAbstractItemView::SelectRows);
    l->setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (!colunas.isEmpty())
        l->setHeaderLabels(colunas);
    return l;
}

} // namespace ui
