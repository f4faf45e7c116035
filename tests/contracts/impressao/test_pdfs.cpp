/*
 * Exercises PDF merging and PDF/A-3b conversion on real files in a temporary directory. Small
 * one-page reports are exported, merged, converted, and then read back through page counts, page
 * text, raw bytes and the pdfinfo tool. The converted file is built from the merged one, so an
 * early failure carries into the later expectations.
 */
#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/report/Pdfs.h"
#include "core/report/Report.h"
#include "tests/support/Pdf.h"

namespace {

// texto is spliced into the XML unescaped, so it must not hold characters such as & or <. The
// returned path is valid only while tmp exists.
QString pdfDeUmaPagina(const QTemporaryDir &tmp, const QString &nome, const QString &texto)
{
    report::Report r;
    const QByteArray xml = "<report><page name=\"P\"><title h=\"10\"><text h=\"8\">" + texto.toUtf8() +
                           "</text></title></page></report>";
    EXPECT_TRUE(r.loadFromData(xml, nome)) << r.errorString().toStdString();
    const QString arq = tmp.filePath(nome + QStringLiteral(".pdf"));
    r.exportPdf(arq);
    return arq;
}

} // namespace

TEST(Pdfs, JuntaNaOrdemEConverteParaPdfA3b)
{
    QTemporaryDir tmp;
    const QString a = pdfDeUmaPagina(tmp, QStringLiteral("A"), QStringLiteral("PRIMEIRO"));
    const QString b = pdfDeUmaPagina(tmp, QStringLiteral("B"), QStringLiteral("SEGUNDO"));
    const QString junto = tmp.filePath(QStringLiteral("junto.pdf"));
    // Passing b on both sides of a catches a merge that sorts its inputs or drops duplicates.
    report::juntaPdfs({b, a, b}, junto);
    EXPECT_EQ(report::paginasDoPdf(junto), 3);
    EXPECT_TRUE(testsupport::pdfText(junto, 1).contains(QStringLiteral("SEGUNDO")));
    EXPECT_TRUE(testsupport::pdfText(junto, 2).contains(QStringLiteral("PRIMEIRO")));

    report::PdfOptions info;
    info.title = QStringLiteral("Contrato Ação");
    const QString pdfa = tmp.filePath(QStringLiteral("pdfa.pdf"));
    report::converteParaPdfA(junto, pdfa, info, QStringLiteral("FastReport PDF export"), false);
    QFile f(pdfa);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The searches run on raw bytes, so the metadata must be uncompressed; it may be written as
    // elements or as attributes with either quote.
    const QByteArray bytes = f.readAll();
    // The identification schema of PDF/A: part 3, conformance B.
    EXPECT_TRUE(bytes.contains("<pdfaid:part>3</pdfaid:part>") || bytes.contains("pdfaid:part='3'") ||
                bytes.contains("pdfaid:part=\"3\""));
    EXPECT_TRUE(bytes.contains("<pdfaid:conformance>B</pdfaid:conformance>") || bytes.contains("pdfaid:conformance='B'") ||
                bytes.contains("pdfaid:conformance=\"B\""));
    EXPECT_TRUE(bytes.contains("/GTS_PDFA1"));
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {pdfa});
    pdfinfo.waitForFinished(30000);
    const QString campos = QString::fromUtf8(pdfinfo.readAllStandardOutput());
    EXPECT_TRUE(campos.contains(QRegularExpression(QStringLiteral("Author:\\s+Qor\\n")))) << campos.toStdString();
    // The title went in as "Contrato Ação" and is expected back without its accents.
    EXPECT_TRUE(campos.contains(QRegularExpression(QStringLiteral("Title:\\s+Contrato Acao\\n")))) << campos.toStdString();
    EXPECT_EQ(report::paginasDoPdf(pdfa), 3);
    EXPECT_TRUE(testsupport::pdfText(pdfa, 3).contains(QStringLiteral("SEGUNDO")));

    // A missing input must raise ReportError rather than be skipped.
    EXPECT_THROW(report::juntaPdfs({tmp.filePath(QStringLiteral("falta.pdf"))}, junto), report::ReportError);
}
