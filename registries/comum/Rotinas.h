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

} // namespace registros
