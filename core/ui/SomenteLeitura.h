#pragma once
#include <QLineEdit>
#include <QPalette>

namespace ui {

// A line edit the operator cannot type in shows the window's colour instead of the typing white.
inline void MarcaSomenteLeitura(QLineEdit *e, bool somenteLeitura)
{
    e->setReadOnly(somenteLeitura);
    QPalette p = e->palette();
    const QWidget *pai = e->parentWidget() ? e->parentWidget() : e;
    p.setColor(QPalette::Base, pai->palette().color(somenteLeitura ? QPalette::Window : QPalette::Base));
    e->setPalette(p);
}

} // namespace ui
