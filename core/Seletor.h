#pragma once
#include <QString>
#include <functional>

class QWidget;

// Opens a registered registration screen by class name as a modal picker (Secundaria, editing allowed
// unless `consulta`), 25 pixels right of and below the origin window's client area; returns the
// chosen key, or 0 when cancelled. A screen not built in this program is reported and gives 0.
// `prepara`, when given, sets the screen's own options before it is shown.
int AbreSeletor(const QString &classe, QWidget *origem, bool consulta = false,
                const std::function<void(QWidget *)> &prepara = {});
