#pragma once
// Fixtures of the print-shop batch tests: the shared booklet rows and the PDF readers.
#include "tests/support/FixtureImpressaoCarnes.h"
#include "tests/support/Pdf.h"

namespace testlotepdf {

class BaseLotePdf : public testsupport::BaseImpressaoCarnes {};
using testsupport::barrasDasPaginas;
using testsupport::temFerramentasPdf;

} // namespace testlotepdf
