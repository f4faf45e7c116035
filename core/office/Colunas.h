#pragma once
#include <QString>

namespace office {

// The letters of a sheet column: 1 A ... 26 Z, 27 AA.
QString LetrasDaColuna(int coluna);

} // namespace office
