/*
 * Rewrites named SQL parameters as numbered ones and writes texts and keys as LIKE patterns or
 * PostgreSQL array literals. parsePlaceholders() walks the text once and copies quoted strings,
 * comments and dollar-quoted bodies unchanged, so a colon inside them is not taken for a
 * parameter. The remaining functions do not depend on it, and nothing here keeps state between
 * calls.
 */
#include "core/db/SqlText.h"

namespace db {

static bool isIdentStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
static bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

SqlText parsePlaceholders(const QString &sql)
{
    SqlText out;
    out.sql.reserve(sql.size());
    const int n = sql.size();
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const int start = i++;
            while (i < n) {
                if (sql[i] == c) {
                    // A doubled quote is part of the literal, so 'a'':b' is copied whole. A
                    // literal left open runs to the end of the text.
                    if (i + 1 < n && sql[i + 1] == c) { i += 2; continue; }
                    ++i;
                    break;
                }
                ++i;
            }
            out.sql += QStringView(sql).mid(start, i - start);
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            const int start = i;
            while (i < n && sql[i] != QLatin1Char('\n')) ++i;
            out.sql += QStringView(sql).mid(start, i - start);
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const int end = sql.indexOf(QLatin1String("*/"), i + 2);
            const int stop = end < 0 ? n : end + 2;
            out.sql += QStringView(sql).mid(i, stop - i);
            i = stop;
            continue;
        }
        if (c == QLatin1Char('$')) {
            // dollar quoting: $tag$ ... $tag$
            int j = i + 1;
            while (j < n && isIdentChar(sql[j])) ++j;
            // The tag may be empty, as in $$, but cannot start with a digit, so "$1" is not taken
            // for an opening quote and is copied as plain text.
            if (j < n && sql[j] == QLatin1Char('$') && (j == i + 1 || isIdentStart(sql[i + 1]))) {
                const QString tag = sql.mid(i, j - i + 1);
                // Only the same tag closes the body: a $$ inside $f$ ... $f$ is ordinary content.
                const int end = sql.indexOf(tag, j + 1);
                const int stop = end < 0 ? n : end + tag.size();
                out.sql += QStringView(sql).mid(i, stop - i);
                i = stop;
                continue;
            }
        }
        if (c == QLatin1Char(':')) {
            // The cast operator is copied as a pair; otherwise the "int" of "x::int" could be read
            // as a parameter.
            if (i + 1 < n && sql[i + 1] == QLatin1Char(':')) {
                out.sql += QLatin1String("::");
                i += 2;
                continue;
            }
            const bool prevColon = i > 0 && sql[i - 1] == QLatin1Char(':');
            if (!prevColon && i + 1 < n && isIdentStart(sql[i + 1])) {
                int j = i + 1;
                while (j < n && isIdentChar(sql[j])) ++j;
                out.names << sql.mid(i + 1, j - i - 1);
                // The number is the position in names, counted from 1: "between :de and :ate"
                // becomes "between $1 and $2".
                out.sql += QLatin1Char('$') + QString::number(out.names.size());
                i = j;
                continue;
            }
        }
        out.sql += c;
        ++i;
    }
    return out;
}

QString EscapaLike(const QString &texto)
{
    QString out;
    out.reserve(texto.size() + 4);
    for (const QChar c : texto) {
        // The backslash is LIKE's default escape character, so it needs escaping as well: 50%_a
        // becomes 50\%\_a and matches only itself.
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QString LikeContem(const QString &texto) { return QLatin1Char('%') + EscapaLike(texto) + QLatin1Char('%'); }

QString ArrayDeChaves(const QList<int> &ids)
{
    QStringList s;
    for (int id : ids)
        s << QString::number(id);
    // Keys 3 and 7 give {3,7}; an empty list gives {}, an empty array.
    return QLatin1Char('{') + s.join(QLatin1Char(',')) + QLatin1Char('}');
}

// Every element is quoted, so commas, braces, an empty text or the word NULL remain ordinary text
// to the array parser.
void AcrescentaTextoDeArray(QString &literal, QStringView texto)
{
    literal += QLatin1Char('"');
    // Plain runs are copied whole; a quote or a backslash gets its backslash.
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto[i].unicode();
        if (c == u'"' || c == u'\\') {
            literal.append(texto.mid(inicio, i - inicio));
            literal += QLatin1Char('\\');
            // The next run starts at the special character itself, which is thus copied after its
            // backslash: a"b becomes "a\"b".
            inicio = i;
        }
    }
    literal.append(texto.mid(inicio));
    literal += QLatin1Char('"');
}

QString ArrayDeTextos(const QStringList &textos)
{
    // Room for the two braces, plus two quotes and a comma per text. Backslashes added by escaping
    // are not counted; the string grows if they need more.
    qsizetype tamanho = 2;
    for (const QString &t : textos)
        tamanho += t.size() + 3;
    QString s;
    s.reserve(tamanho);
    s += QLatin1Char('{');
    for (qsizetype k = 0; k < textos.size(); ++k) {
        if (k > 0)
            s += QLatin1Char(',');
        AcrescentaTextoDeArray(s, textos.at(k));
    }
    s += QLatin1Char('}');
    return s;
}

} // namespace db
