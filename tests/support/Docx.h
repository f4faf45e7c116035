/*
 * Turns a list of strings into the bytes of a .docx package, built wholly in memory. Each entry
 * becomes WordprocessingML, the paragraphs are set into one document part, and that part is zipped
 * with the content types, the relationships and a single red PNG. The parts refer to each other by
 * name and id, so a renamed part or id has to change in each place that mentions it.
 */
#pragma once
// Small Word documents made in the tests: one paragraph per entry; "|" inside an entry splits it into
// runs (a placeholder may straddle them); "@LOGO" is a picture whose alternative text is
// "<%LogoEmpresa>"; "@PAGINA" is a page break.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QStringList>
#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

namespace testsupport {

// A square picture of one colour. PNG is lossless, so a test can look for exactly this colour in
// the decoded image; RGB32 keeps no transparency.
inline QByteArray pngDeCor(const QColor &cor, int lado = 8)
{
    QImage img(lado, lado, QImage::Format_RGB32);
    img.fill(cor);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return b;
}

inline QByteArray docxDeParagrafos(const QStringList &paragrafos)
{
    // The ampersand is escaped first; done last, it would turn the "&lt;" made from "<" into
    // "&amp;lt;".
    auto esc = [](QString s) {
        return s.replace(QLatin1Char('&'), QStringLiteral("&amp;")).replace(QLatin1Char('<'), QStringLiteral("&lt;"))
            .replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    };
    QString corpo;
    int figura = 0;
    for (const QString &p : paragrafos) {
        // The markers count only when they are the whole entry; "@PAGINA" within a longer text is
        // printed as text.
        if (p == QLatin1String("@PAGINA")) {
            corpo += QStringLiteral("<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>");
        } else if (p == QLatin1String("@LOGO")) {
            // Numbers the pictures from 1, so that each drawing in the document has its own id.
            ++figura;
            // arg replaces each %1 with the number, while "%LogoEmpresa" stays as it is because no
            // digit follows "%L". The extent is in EMUs, 914400 to the inch: one inch by half an
            // inch, so the square PNG is stretched to twice its height.
            corpo += QStringLiteral(
                "<w:p><w:r><w:drawing><wp:inline><wp:extent cx=\"914400\" cy=\"457200\"/>"
                "<wp:docPr id=\"%1\" name=\"Logo %1\" descr=\"&lt;%LogoEmpresa&gt;\"/>"
                "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
                "<pic:pic><pic:nvPicPr><pic:cNvPr id=\"%1\" name=\"logo.png\"/><pic:cNvPicPr/></pic:nvPicPr>"
                "<pic:blipFill><a:blip r:embed=\"rIdImg\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
                "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"914400\" cy=\"457200\"/></a:xfrm>"
                "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData></a:graphic>"
                "</wp:inline></w:drawing></w:r></w:p>").arg(figura);
        } else {
            corpo += QStringLiteral("<w:p>");
            // "<%No|me>" gives the runs "<%No" and "me>", each escaped on its own. Empty pieces
            // are kept, so an empty entry still yields a paragraph with one empty run. The
            // preserve attribute keeps spaces at the edges of a run.
            for (const QString &r : p.split(QLatin1Char('|')))
                corpo += QStringLiteral("<w:r><w:t xml:space=\"preserve\">%1</w:t></w:r>").arg(esc(r));
            corpo += QStringLiteral("</w:p>");
        }
    }
    // The page size is in twentieths of a point, which makes it A4 portrait.
    const QString documento = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
        "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
        "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
        "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><w:body>%1"
        "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr></w:body></w:document>").arg(corpo);
    const QByteArray tipos =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Default Extension=\"png\" ContentType=\"image/png\"/>"
        "<Override PartName=\"/word/document.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>";
    const QByteArray rels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"word/document.xml\"/></Relationships>";
    // "rIdImg" is the id the drawings embed, so all "@LOGO" entries share one image file. The
    // relationship and the image are written even when no entry asks for a logo.
    const QByteArray relsDoc =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rIdImg\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
        "Target=\"media/image1.png\"/></Relationships>";

    QByteArray saida;
    QBuffer buf(&saida);
    QuaZip zip(&buf);
    zip.open(QuaZip::mdCreate);
    // Each part is closed before the next one is opened, as the archive is written one entry at a
    // time.
    auto grava = [&](const QString &nome, const QByteArray &b) {
        QuaZipFile f(&zip);
        f.open(QIODevice::WriteOnly, QuaZipNewInfo(nome));
        f.write(b);
        f.close();
    };
    grava(QStringLiteral("[Content_Types].xml"), tipos);
    grava(QStringLiteral("_rels/.rels"), rels);
    grava(QStringLiteral("word/document.xml"), documento.toUtf8());
    grava(QStringLiteral("word/_rels/document.xml.rels"), relsDoc);
    grava(QStringLiteral("word/media/image1.png"), pngDeCor(Qt::red));
    // Closing writes the zip's central directory; until then the bytes in saida are not a readable
    // archive.
    zip.close();
    return saida;
}

} // namespace testsupport
