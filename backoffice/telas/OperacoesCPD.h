#pragma once
// The request-kind radio group of the request lists: "Todos", then one item per active operation.
#include <QList>
#include <QPair>
#include <QString>

class QButtonGroup;
class QGroupBox;

namespace backoffice {

// Fills `grupo` (a grid layout) with "Todos" (operation 0) and one radio button per active operation of
// cpdOperacao in key order, operation 1 captioned "Carnê / Boleto", `colunas` per row. Each button keeps
// its operation in the property "idOperacao"; its id in `botoes` is its position when `idPorPosicao`, else
// its operation. Former buttons are removed; "Todos" is checked. Returns the items (operation, caption).
QList<QPair<int, QString>> MontaOperacoesCPD(QGroupBox *grupo, QButtonGroup *botoes, int colunas, bool idPorPosicao);

} // namespace backoffice
