#pragma once
// Reading and clicking list widgets the way a user does.
#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStringList>
#include <QTreeWidget>

namespace testsupport {

// The texts of column `c`, top to bottom.
inline QStringList coluna(const QTreeWidget *l, int c)
{
    QStringList r;
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        r << l->topLevelItem(i)->text(c);
    return r;
}

// A mouse click (press and release) on the title of column `c`.
inline void clicaTitulo(QTreeWidget *l, int c)
{
    QHeaderView *h = l->header();
    const QPointF pos(h->sectionViewportPosition(c) + 5, h->height() / 2);
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(t, pos, h->viewport()->mapToGlobal(pos), Qt::LeftButton,
                      t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(h->viewport(), &e);
    }
}

} // namespace testsupport
