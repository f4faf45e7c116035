#pragma once
#include <QList>
#include <QString>
#include <QVariant>

// Small helpers shared by the registries' logic classes.
namespace registros {

// Ids joined by ", " (the form the procedures and filters take).
QString idsParaTexto(const QList<int> &ids);
// Whole numbers of a text such as "12,15,40" or "1, 2"; pieces that are not numbers are skipped.
QList<int> textoParaIds(const QString &texto);


} // namespace registros

class QWidget;

namespace registros {

// Opens a registered registration screen by class name as a modal picker (Secundaria, editing allowed
// unless `consulta`), 25 pixels right of and below the origin window's client area; returns the
// chosen key, or 0 when cancelled. A screen not built in this program is reported and gives 0.
int abrePicker(const QString &classe, QWidget *origem, bool consulta = false);

} // namespace registros
