// Pictures of an exported PDF at a chosen JPEG quality: read back from the file's own JPEG tables.
#include "core/db/Query.h"
#include "core/report/Report.h"
#include "tests/support/Pdf.h"
#include "tests/support/PgFixture.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

const char *FotosTemplate = R"(<?xml version="1.0" encoding="UTF-8"?>
<report margins="10" size="9">
  <page name="Fotos">
    <title h="60">
      <picture x="0" y="0" w="60" h="40" field="img.foto"/>
      <picture x="70" y="0" w="40" h="40" field="img.marca"/>
      <text x="0" y="45" w="100" h="6">Fotos</text>
    </title>
  </page>
</report>)";

// PNG is lossless, so any JPEG loss found later comes from the export and not from the test's own
// pictures.
QByteArray comoPng(const QImage &img)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// A photograph-like picture (smooth colours) and a mark with a transparent background.
QByteArray foto()
{
    QImage img(240, 160, QImage::Format_RGB32);
    // The gradients stay inside a byte: at the last pixel (239, 159) red is 239, green 199 and
    // blue 96.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb(x, (x + y) / 2, 255 - y));
    return comoPng(img);
}

QByteArray marca()
{
    // The alpha channel matters here: the area around the ellipse is transparent, which is what
    // makes the PDF carry a mask for this picture.
    QImage img(120, 120, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setBrush(QColor(9, 102, 169));
    p.drawEllipse(10, 10, 100, 100);
    return comoPng(img);
}

// The lines of "pdfimages -list" after its header: one a picture or mask.
QStringList listaDeImagens(const QString &pdf, const QString &senha)
{
    QStringList args{QStringLiteral("-list")};
    if (!senha.isEmpty())
        args << QStringLiteral("-upw") << senha;
    QProcess p;
    p.start(QStringLiteral("pdfimages"), args << pdf);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
}

class QualidadeImagens : public testsupport::DbTest {};

TEST_F(QualidadeImagens, PicturesAreStoredAtTheQualityAskedAndMasksStayWhole)
{
    // Skips before any export when the tool that lists the pictures is not installed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdfimages")).isEmpty())
        GTEST_SKIP() << "pdfimages missing";
    db::Query img;
    img.setSQL(QStringLiteral("select :foto::bytea as foto, :marca::bytea as marca"));
    img.bind(QStringLiteral("foto"), foto());
    img.bind(QStringLiteral("marca"), marca());
    img.open();
    QTemporaryDir dir;
    const struct {
        int qualidade;
        const char *senha;
        int esperada;   // 0: the PDF writer's own choice, whatever it is, but not one asked for here
    } casos[] = {{95, "", 95}, {60, "", 60}, {95, "Segredo#1", 95}, {0, "", 0}};
    for (const auto &c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.qualidade).arg(QLatin1String(c.senha)).toStdString());
        report::Report r;
        ASSERT_TRUE(r.loadFromData(FotosTemplate, QStringLiteral("Fotos"))) << r.errorString().toStdString();
        r.setDataset(QStringLiteral("img"), &img);
        report::PdfOptions opt;
        opt.jpegQuality = c.qualidade;
        opt.userPassword = QString::fromLatin1(c.senha);
        // The password's length is part of the name, so the two runs at quality 95 write different
        // files: fotos_95_0.pdf and fotos_95_9.pdf.
        const QString pdf = dir.filePath(QStringLiteral("fotos_%1_%2.pdf").arg(c.qualidade).arg(qstrlen(c.senha)));
        ASSERT_EQ(r.exportPdf(pdf, opt), 1);
        // Neither work file may be left beside the finished PDF.
        EXPECT_FALSE(QFile::exists(pdf + QStringLiteral(".parcial")));
        EXPECT_FALSE(QFile::exists(pdf + QStringLiteral(".imagens.parcial")));
        // Opened without the password only when there is none.
        EXPECT_EQ(testsupport::pdfText(pdf).contains(QStringLiteral("Fotos")), opt.userPassword.isEmpty());
        const QList<int> q = testsupport::qualidadesJpegDoPdf(pdf, opt.userPassword);
        // One quality for each of the two pictures; the mask adds none, as it is not stored as
        // JPEG.
        ASSERT_EQ(q.size(), 2);
        if (c.esperada > 0) {
            EXPECT_EQ(q, (QList<int>{c.esperada, c.esperada}));
        } else {
            // Quality 0 leaves the choice to the PDF writer, so the test rules out only the two
            // values asked for in the other cases, in case a setting leaked from an earlier
            // export.
            EXPECT_NE(q[0], 95);
            EXPECT_NE(q[0], 60);
        }
        // The mark's transparency is its mask, kept without loss.
        const QStringList lista = listaDeImagens(pdf, opt.userPassword);
        // Three entries: the photograph, the mark and the mark's mask. The photograph has no alpha
        // channel and so no mask of its own.
        ASSERT_EQ(lista.size(), 3) << lista.join(QLatin1Char('\n')).toStdString();
        const QStringList mascaras = lista.filter(QRegularExpression(QStringLiteral("^\\s*\\d+\\s+\\d+\\s+s?mask\\s")));
        // The pattern reads the type column, after the page and picture numbers, and accepts both
        // mask and smask.
        ASSERT_EQ(mascaras.size(), 1) << lista.join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(mascaras[0].contains(QStringLiteral(" jpeg "))) << mascaras[0].toStdString();
    }
}

} // namespace
