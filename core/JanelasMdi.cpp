/*
 * Finds the main window's MDI children by caption and keeps them inside the visible area. The
 * placing functions accept either a form or its frame and work on the frame; PosicionaAbaixo()
 * works out a height, Posiciona() applies it and DentroDaArea() makes the final correction.
 */
#include "core/JanelasMdi.h"

#include "core/Telas.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace mdi {

QList<QWidget *> JanelasComTitulo(const QStringList &titulos)
{
    QList<QWidget *> achadas;
    QMdiArea *area = Telas::areaMdi();
    if (!area)
        return achadas;
    for (QMdiSubWindow *sub : area->subWindowList(QMdiArea::CreationOrder)) {
        QWidget *w = sub->widget();
        if (w && titulos.contains(w->windowTitle()))
            achadas << w;
    }
    return achadas;
}

QWidget *UltimaJanelaComTitulo(const QStringList &titulos)
{
    const QList<QWidget *> achadas = JanelasComTitulo(titulos);
    return achadas.isEmpty() ? nullptr : achadas.last();
}

namespace {
QMdiSubWindow *molduraMdi(QWidget *janela)
{
    if (auto *s = qobject_cast<QMdiSubWindow *>(janela))
        return s;
    return janela ? qobject_cast<QMdiSubWindow *>(janela->parentWidget()) : nullptr;
}
} // namespace

void DentroDaArea(QWidget *janela)
{
    QMdiSubWindow *sub = molduraMdi(janela);
    QMdiArea *area = sub ? sub->mdiArea() : nullptr;
    if (!area || sub->isMaximized() || !area->isVisible())
        return;
    const QSize visivel = area->viewport()->size();
    // The minimum is applied last and wins over the area. A 900x500 frame in an 800x600 area
    // becomes 800x500 if its minimum is smaller.
    const QSize cabe = sub->size().boundedTo(visivel).expandedTo(sub->minimumSizeHint());
    if (cabe != sub->size())
        sub->resize(cabe);
    // qMax keeps the upper bound from going negative when the frame is larger than the area; it
    // then sits at 0.
    if (!area->viewport()->rect().contains(sub->geometry()))
        sub->move(qBound(0, sub->x(), qMax(0, visivel.width() - sub->width())),
                  qBound(0, sub->y(), qMax(0, visivel.height() - sub->height())));
}

void Posiciona(QWidget *janela, int x, int y, int altura)
{
    QMdiSubWindow *sub = molduraMdi(janela);
    QWidget *w = sub ? static_cast<QWidget *>(sub) : janela;
    if (!w)
        return;
    if (w->isMaximized() || w->isMinimized())
        w->showNormal();
    w->move(x, y);
    if (altura > 0)
        w->resize(w->width(), altura);
    DentroDaArea(w);
}

void PosicionaAbaixo(QWidget *janela, int topo)
{
    QMdiSubWindow *sub = molduraMdi(janela);
    QMdiArea *area = sub ? sub->mdiArea() : nullptr;
    const int sobra = area ? area->viewport()->height() - topo : 0;
    // Zero keeps the window's own height. In an area 600 high with topo 100, a window of 650 gets
    // 500, or its minimum if that is larger.
    const int altura = sub && sobra > 0 && sub->height() > sobra ? qMax(sobra, sub->minimumSizeHint().height()) : 0;
    Posiciona(janela, 0, topo, altura);
}

} // namespace mdi
