/*
 * Turns a database value into display text according to its runtime type, so that the viewers
 * share one date and number format; Texto reads a column of the query's current row and passes it
 * through TextoValor.
 */
#include "backoffice/cpd/TextosVisores.h"

#include "core/db/Query.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

namespace cpd::visores {

QString TextoValor(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return QString();
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        // The time is dropped: 05/03/2024 14:30 shows as 05/03/2024.
        return v.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::Double:
    case QMetaType::Float:
        // 1234.50 becomes "1.234,5".
        return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v.toDouble(), 'f', QLocale::FloatingPointShortest);
    default:
        return v.toString().trimmed();
    }
}

QString Texto(const db::Query &q, const char *coluna)
{
    return TextoValor(q.fieldByName(QString::fromLatin1(coluna)).value());
}

} // namespace cpd::visores
