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

// Brings a window of the main window's area (the form or its frame) back inside the area's visible part:
// larger than the area, it shrinks as far as its layout allows; then it moves in. A maximised window, or
// one outside the area, is left as it is.
void DentroDaArea(QWidget *janela);
// Places a window of the area at (x, y) with the given height (0: its own), restored first when maximised,
// then brought inside the area.
void Posiciona(QWidget *janela, int x, int y, int altura = 0);
// Places a window of the area at the left edge from `topo` down, restored first when maximised, no taller
// than the room left below `topo` (as far as its layout allows), inside the area.
void PosicionaAbaixo(QWidget *janela, int topo);

} // namespace mdi
