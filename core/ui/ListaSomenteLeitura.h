#pragma once
#include <QStringList>

class QTreeWidget;
class QWidget;

namespace ui {

// A read-only list view of whole rows: no tree decoration, a click selects the row, no editing in
// place; named `nome` and with the given column captions (none: the caller sets them later).
QTreeWidget *ListaSomenteLeitura(QWidget *pai, const char *nome, const QStringList &colunas = {});

} // namespace ui
