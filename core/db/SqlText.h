#pragma once
#include <QString>
#include <QStringList>

namespace db {

// SQL text with its ":name" placeholders turned into positional '?' marks.
struct SqlText {
    QString sql;
    QStringList names;   // placeholder names in order of appearance (repeats included)
};

// Finds ":name" placeholders outside quotes, comments and dollar-quoted bodies;
// PostgreSQL casts ("::date") are left alone.
SqlText parsePlaceholders(const QString &sql);

} // namespace db
