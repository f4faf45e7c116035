#pragma once
// The guide's printout: the dataset "Guia" (one row per service line, a guide without lines still one row)
// with the guide's own professional, and the template "Guia".
#include <QString>

namespace db { class Query; }

namespace convenios {

// Sets the dataset's SQL and key on `q` (not opened).
void MontaImpressaoGuia(db::Query &q, int idGuia);
// Writes the printout of a guide to a PDF file; the pages written.
int ExportaGuiaPdf(int idGuia, const QString &pdf);

} // namespace convenios
