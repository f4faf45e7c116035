#pragma once
#include <QString>

class QLabel;
class QWidget;

namespace ui {

// A bold caption on `pai`, its font `aumento` points larger than the usual (a dialog's title: 4).
QLabel *RotuloNegrito(QWidget *pai, const QString &texto = QString(), int aumento = 0);

} // namespace ui
