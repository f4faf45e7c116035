#pragma once
// The back office queue's list as the tests read it: a request's row, the listed requests in order, and
// choosing a row as a click does (current and selected).
#include <QAbstractItemModel>
#include <QList>
#include <QTreeView>

namespace testsupport {

// The row (its first column) of request `id` among the rows the list shows; invalid when not there.
inline QModelIndex linhaDaFila(const QTreeView *lista, int id)
{
    const QAbstractItemModel *m = lista->model();
    for (int i = 0; i < m->rowCount(); ++i)
        if (m->index(i, 0).data(Qt::UserRole).toInt() == id)
            return m->index(i, 0);
    return {};
}

// The requests the list shows, in its order.
inline QList<int> idsDaFila(const QTreeView *lista)
{
    QList<int> r;
    const QAbstractItemModel *m = lista->model();
    for (int i = 0; i < m->rowCount(); ++i)
        r << m->index(i, 0).data(Qt::UserRole).toInt();
    return r;
}

// Makes request `id`'s row the current and selected one; false when the list does not show it.
inline bool selecionaNaFila(QTreeView *lista, int id)
{
    const QModelIndex i = linhaDaFila(lista, id);
    if (i.isValid())
        lista->setCurrentIndex(i);
    return i.isValid();
}

} // namespace testsupport
