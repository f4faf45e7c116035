#pragma once
#include <QString>

namespace util {

// The digits of a text in their order, every other character dropped ("(11) 98765-4321" gives
// "11987654321"); empty when it has none.
QString SoDigitos(QStringView texto);

} // namespace util
