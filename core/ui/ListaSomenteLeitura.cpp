#include "core/ui/ListaSomenteLeitura.h"

#include <QTreeWidget>

namespace ui {

QTreeWidget *ListaSomenteLeitura(QWidget *pai, const char *nome, const QStringList &colunas)
{
    auto *l = new QTreeWidget(pai);
    l->setObjectName(QString::fromLatin1(nome));
    l->setRootIsDecorated(false);
    l->setSelectionBehavior(QAbstractItemView::SelectRows);
    l->setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (!colunas.isEmpty())
        l->setHeaderLabels(colunas);
    return l;
}

} // namespace ui
