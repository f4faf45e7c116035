#pragma once
// Work on finished PDF files: joining several into one, and the archival copy (PDF/A-3b).
#include <QString>
#include <QStringList>

#include "core/report/Report.h"

namespace report {

// Writes the pages of `entradas`, in order, into `saida` (qpdf). Throws ReportError.
void juntaPdfs(const QStringList &entradas, const QString &saida);

// Writes `entrada` again as PDF/A-3b (Ghostscript's pdfwrite, sRGB output intent), with the document
// information of `info` (title, author, creator) and "FastReport PDF export"-like subject `assunto`;
// `comprimir` false keeps the page streams uncompressed. Throws ReportError.
void converteParaPdfA(const QString &entrada, const QString &saida, const PdfOptions &info,
                      const QString &assunto = QString(), bool comprimir = true);

// Number of pages of a PDF file (0 when it cannot be read).
int paginasDoPdf(const QString &arquivo);

} // namespace report
