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

} // namespace mdi
