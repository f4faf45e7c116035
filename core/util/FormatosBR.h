#pragma once
// Brazilian date, time and number texts (day/month/year, decimal comma, thousands point) and the
// date-time and float format strings the program's screens use ("dd/mm/yyyy hh:nn", "%.2f").
#include <QDateTime>
#include <QString>

namespace formatos {

// Reads "dd/mm/yyyy", "dd/mm/yy", "dd/mm" (this year), each optionally followed by a time, or a time
// alone ("hh:nn", "hh:nn:ss", "hh:nn:ss.zzz"). A time alone gives the date 30/12/1899.
// Returns false for anything else (including impossible dates such as 31/02/2024).
bool lerDataHora(const QString &texto, QDateTime &resultado, bool *soHora = nullptr, bool *temHora = nullptr);

// The date of a text lerDataHora reads with a date (its time ignored); a null date for anything else.
QDate lerData(const QString &texto);

// Formats with the program's date-time codes: d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn s ss z zzz,
// "m"/"mm" right after an hour code meaning minutes, and text between quotes kept as written.
QString formataDataHora(const QDateTime &valor, const QString &formato);

// Formats one number with a format string holding one specifier %[-][width][.precision]{d,f,n,m,e,g}
// (decimal comma; n and m with thousands points; m with "R$ "). Text around the specifier is kept.
QString formataNumero(const QString &formato, double valor);

// A number with up to `casas` decimals, decimal comma, no trailing zeros ("#.##" style).
QString numeroCurto(double valor, int casas);

// CPF as 999.999.999-99 and CNPJ as 99.999.999/9999-99 when the text holds 11 (or 14) digits; any
// other text comes back trimmed.
QString CPF(const QString &texto);
QString CNPJ(const QString &texto);

} // namespace formatos
