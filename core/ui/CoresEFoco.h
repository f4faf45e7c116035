#pragma once
#include <QColor>

class QTreeWidget;
class QWidget;

namespace ui {

// When the list gets the focus its selected row becomes the current one; with no row selected, its
// first row is selected and made current.
void SelecionaAoFocar(QTreeWidget *lista);

// The background of an edit that is switched off by a tick box (the inactive-border colour) and of one
// that is on (the window colour of edits).
QColor CorDeCampoInativo();
QColor CorDeCampoAtivo();
// Switches the edit on or off and paints its background to match.
void HabilitaComCor(QWidget *w, bool habilitado);

} // namespace ui
