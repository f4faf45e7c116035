#pragma once
#include <QDate>
#include <QString>

// The refusal of a period whose end comes before its start, worded as the report screens word it.
namespace util {

inline QString MensagemPeriodoInvertido() { return QStringLiteral("A data Inicial Não Pode Ser maior que a Data Final!"); }

// True when both ends are valid and the end comes before the start.
inline bool PeriodoInvertido(const QDate &inicio, const QDate &fim) { return inicio.isValid() && fim.isValid() && fim < inicio; }

} // namespace util
