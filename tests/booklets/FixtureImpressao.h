#pragma once
// Fixtures of the booklet and boleto printing tests: the shared booklet rows and the PDF readers.
#include "tests/support/FixtureCarnes.h"
#include "tests/support/Pdf.h"

namespace testimpressao {

using BaseImpressao = testsupport::BaseCarnes;
using testsupport::barrasDasPaginas;
using testsupport::temFerramentasPdf;

} // namespace testimpressao
