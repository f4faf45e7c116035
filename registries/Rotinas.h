#pragma once
#include <QList>
#include <QString>
#include <QVariant>

namespace db { class StoredProc; }

// Small helpers shared by the registries' logic classes.
namespace registros {

// Runs the procedure and throws db::DbError with `falha` when it answers -1 in "Retorno".
void executaOuFalha(db::StoredProc &sp, const QString &falha);

// Ids joined by ", " (the form the procedures and filters take).
QString idsParaTexto(const QList<int> &ids);
// Ids as a PostgreSQL array literal "{1,2,3}", bound as text and cast with ::integer[].
QString idsParaArray(const QList<int> &ids);
// Whole numbers of a text such as "12,15,40" or "1, 2"; pieces that are not numbers are skipped.
QList<int> textoParaIds(const QString &texto);

// Null for 0 (an optional key).
QVariant nuloSeZero(int id);
// Null for a text that is empty after trimming, else the trimmed text.
QVariant nuloSeVazio(const QString &texto);
// Digits only.
QString soNumeros(const QString &texto);

} // namespace registros
