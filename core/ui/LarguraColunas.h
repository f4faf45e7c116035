#pragma once
#include <functional>

class QAbstractItemView;
class QHeaderView;

// Sets every column of a grid or list as wide as the most of: its declared width, its title and the
// widest of its cells (the rows shown and a bounded sample of the others), so dates, codes and
// phone numbers are never cut.
void AjustaLarguraDasColunas(QAbstractItemView *view, QHeaderView *titulos, const std::function<int(int)> &declarada);
