#pragma once
// How the request viewers write a column's value: texts trimmed, dates "dd/mm/yyyy" (empty when Null),
// numbers in the Brazilian way without trailing zeros.
#include <QString>
#include <QVariant>

namespace db { class Query; }

namespace cpd::visores {

QString TextoValor(const QVariant &v);
inline QString TextoData(const QVariant &v) { return TextoValor(v); }
// The column `coluna` of the query's current row.
QString Texto(const db::Query &q, const char *coluna);

} // namespace cpd::visores
