#pragma once
// Fixtures of the print-shop batch tests: the shared booklet rows and the PDF readers.
#include "tests/support/FixtureCarnes.h"
#include "tests/support/Pdf.h"

namespace testlotepdf {

using BaseLotePdf = testsupport::BaseCarnes;
using testsupport::barrasDasPaginas;
using testsupport::temFerramentasPdf;

} // namespace testlotepdf
