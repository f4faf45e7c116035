#pragma once
// Finding the main window's MDI children by caption, in the main window's child order.
#include <QList>
#include <QObject>
#include <QStringList>

class QWidget;

namespace mdi {

// The windows (the forms inside the MDI frames) whose caption is one of the given ones.
QList<QWidget *> JanelasComTitulo(const QStringList &titulos);
// The last of them in the child order (nullptr when none).
QWidget *UltimaJanelaComTitulo(const QStringList &titulos);
// The same, only windows of class T.
template <class T> T *UltimaJanela(const QStringList &titulos)
{
    T *achada = nullptr;
    for (QWidget *w : JanelasComTitulo(titulos))
        if (auto *t = qobject_cast<T *>(w))
            achada = t;
    return achada;
}

} // namespace mdi
