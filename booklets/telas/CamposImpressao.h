#pragma once
// Pieces the booklet and boleto printing screens share: the month fields and their checks.
#include "booklets/impressao/ImpressaoCarne.h"

class QLineEdit;
class QWidget;

namespace booklets {

// A month field "mm/yyyy" (mask "99/9999").
QLineEdit *NovoCampoReferencia(QWidget *pai, const QString &nome);

// Reads the two month fields; an invalid month gives the error box "A primeira data digitada está
// errada!" or "A segunda data digitada está errada!" with the focus on it, a last month before the
// first the box `msgOrdem`; false then.
bool LeReferencias(QLineEdit *ini, QLineEdit *fim, PeriodoReferencias &p, const QString &msgOrdem);

} // namespace booklets
