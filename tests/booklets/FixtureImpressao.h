#pragma once
// Fixtures of the booklet and boleto printing tests: the shared booklet rows and the PDF readers.
#include "tests/support/FixtureImpressaoCarnes.h"
#include "tests/support/Pdf.h"

namespace testimpressao {

class BaseImpressao : public testsupport::BaseImpressaoCarnes {};
using testsupport::barrasDasPaginas;
using testsupport::temFerramentasPdf;

} // namespace testimpressao
