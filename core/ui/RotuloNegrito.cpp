/*
 * Creates a label under the given parent and changes only the weight and size of its font.
 */
#include "core/ui/RotuloNegrito.h"

#include <QLabel>

namespace ui {

QLabel *RotuloNegrito(QWidget *pai, const QString &texto, int aumento)
{
    auto *l = new QLabel(texto, pai);
    QFont f = l->font();
    f.setBold(true);
    if (aumento != 0)
        f.setPointSize(f.pointSize() + aumento);
    l->setFont(f);
    return l;
}

} // namespace ui
