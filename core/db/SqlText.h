#pragma once
#include <QString>
#include <QList>
#include <QStringList>

namespace db {

// SQL text with its ":name" placeholders turned into positional "$1", "$2" ... marks.
struct SqlText {
    QString sql;
    QStringList names;   // placeholder names in order of appearance (repeats included)
};

// Finds ":name" placeholders outside quotes, comments and dollar-quoted bodies;
// PostgreSQL casts ("::date") are left alone.
SqlText parsePlaceholders(const QString &sql);

// Typed text made safe for a LIKE/ILIKE pattern: '%', '_' and the escape character '\' match
// themselves (PostgreSQL's default escape). Wildcards the search adds go around the result.
QString EscapaLike(const QString &texto);
// Pattern that finds the typed text anywhere: "%" + EscapaLike(texto) + "%".
QString LikeContem(const QString &texto);

// Keys as a PostgreSQL array literal ("{1,2,3}"), bound as one value for "= any(:chaves)" and for
// procedures that take a whole list in one call.
QString ArrayDeChaves(const QList<int> &ids);
// Texts as a PostgreSQL array literal ({"a","b\"c"}): each element quoted, its quotes and backslashes
// escaped by a backslash, so any text travels intact as one bound value.
QString ArrayDeTextos(const QStringList &textos);
// One element of such a literal, quoted and escaped, appended to `literal`.
void AcrescentaTextoDeArray(QString &literal, QStringView texto);

} // namespace db
