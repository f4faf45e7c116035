// Pictures of a finished PDF stored again as JPEG of a chosen quality (read with qpdf, written as an update).
#include "core/report/Report.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QRegularExpression>
#include <algorithm>
#include <set>

#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

namespace report {

namespace {

// The picture of an image stream kept without loss (8 bits, gray or RGB, deflated), or a null image
// for any other stream: masks, one-bit pictures, JPEGs already, other colour spaces.
QImage losslessPicture(QPDFObjectHandle stream, const std::set<QPDFObjGen> &masks)
{
    QPDFObjectHandle d = stream.getDict();
    if (!d.getKey("/Subtype").isNameAndEquals("/Image") || masks.count(stream.getObjGen()) ||
        d.getKey("/ImageMask").isBool() || !d.getKey("/Filter").isNameAndEquals("/FlateDecode") ||
        !d.getKey("/DecodeParms").isNull() || !d.getKey("/BitsPerComponent").isInteger() ||
        d.getKey("/BitsPerComponent").getIntValue() != 8 || !d.getKey("/Width").isInteger() ||
        !d.getKey("/Height").isInteger())
        return QImage();
    QPDFObjectHandle cs = d.getKey("/ColorSpace");
    int components = 0;
    if (cs.isNameAndEquals("/DeviceRGB"))
        components = 3;
    else if (cs.isNameAndEquals("/DeviceGray"))
        components = 1;
    const long long w = d.getKey("/Width").getIntValue(), h = d.getKey("/Height").getIntValue();
    if (components == 0 || w <= 0 || h <= 0 || w > 30000 || h > 30000)
        return QImage();
    const auto data = stream.getStreamData(qpdf_dl_generalized);
    const size_t line = size_t(w) * size_t(components);
    if (data->getSize() != line * size_t(h))
        return QImage();
    QImage img(int(w), int(h), components == 3 ? QImage::Format_RGB888 : QImage::Format_Grayscale8);
    if (img.isNull())
        return QImage();
    const unsigned char *src = data->getBuffer();
    for (int y = 0; y < img.height(); ++y)
        memcpy(img.scanLine(y), src + size_t(y) * line, line);
    return img;
}

// The numbers of the objects of a PDF whose dictionary says "/Subtype /Image", read a piece at a time.
std::set<int> imageObjects(QFile &f)
{
    std::set<int> out;
    static const QByteArray marca = "/Subtype /Image";
    static const QRegularExpression cabeca(QStringLiteral("(?:^|[\\r\\n])(\\d+) 0 obj\\b"));
    const qint64 pedaco = 4 << 20, volta = 1024;
    for (qint64 pos = 0; pos < f.size(); pos += pedaco) {
        const qint64 inicio = qMax<qint64>(0, pos - volta);
        if (!f.seek(inicio))
            break;
        const QByteArray bloco = f.read(pos + pedaco - inicio + qint64(marca.size()));
        for (qsizetype i = bloco.indexOf(marca, pos - inicio); i >= 0 && inicio + i < pos + pedaco; i = bloco.indexOf(marca, i + 1)) {
            // The object's header is the last one before the mark.
            const QString antes = QString::fromLatin1(bloco.mid(qMax<qsizetype>(0, i - volta), qMin<qsizetype>(i, volta)));
            int numero = -1;
            for (auto it = cabeca.globalMatch(antes); it.hasNext();)
                numero = it.next().captured(1).toInt();
            if (numero > 0)
                out.insert(numero);
        }
    }
    return out;
}

// What a finished PDF's last trailer says: its size, root and info, and where its cross-reference is.
struct Trailer {
    QByteArray size, root, info, startxref;
};

Trailer lastTrailer(QFile &f)
{
    f.seek(qMax<qint64>(0, f.size() - 4096));
    const QString tail = QString::fromLatin1(f.read(4096));
    const auto grab = [&](const char *re) {
        QRegularExpressionMatchIterator it = QRegularExpression(QLatin1String(re)).globalMatch(tail);
        QString last;
        while (it.hasNext())
            last = it.next().captured(1);
        return last.toLatin1();
    };
    return {grab("/Size\\s+(\\d+)"), grab("/Root\\s+(\\d+\\s+\\d+\\s+R)"), grab("/Info\\s+(\\d+\\s+\\d+\\s+R)"),
            grab("startxref\\s+(\\d+)")};
}

} // namespace

// Stores again each picture of the PDF `path` that its writer kept without loss (8 bits, gray or RGB,
// deflated) as a JPEG of `quality` (1-100), as an update appended to the file: nothing else of it is read
// or written again, so it takes the same memory for one page or ten thousand. Masks stay as they are.
// Throws ReportError.
void recompressPictures(const QString &path, int quality)
{
    QByteArray update;
    std::vector<std::pair<int, qint64>> offsets;   // object -> its offset in the update
    Trailer t;
    qint64 size = 0;
    try {
        std::set<int> candidates;
        {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                throw ReportError(QStringLiteral("Não foi possível ler o PDF %1: %2").arg(path, f.errorString()));
            candidates = imageObjects(f);
            t = lastTrailer(f);
            size = f.size();
        }
        if (candidates.empty())
            return;
        if (t.size.isEmpty() || t.root.isEmpty() || t.startxref.isEmpty())
            throw ReportError(QStringLiteral("PDF sem trailer legível: %1").arg(path));
        QPDF pdf;
        pdf.processFile(QFile::encodeName(path).constData());
        std::vector<QPDFObjectHandle> streams;
        std::set<QPDFObjGen> masks;
        for (int n : candidates) {
            QPDFObjectHandle o = pdf.getObjectByID(n, 0);
            if (!o.isStream() || !o.getDict().getKey("/Subtype").isNameAndEquals("/Image"))
                continue;
            streams.push_back(o);
            for (const char *k : {"/SMask", "/Mask"}) {
                QPDFObjectHandle m = o.getDict().getKey(k);
                if (m.isIndirect())
                    masks.insert(m.getObjGen());
            }
        }
        for (QPDFObjectHandle &s : streams) {
            const QImage img = losslessPicture(s, masks);
            if (img.isNull())
                continue;
            QByteArray jpeg;
            QBuffer buf(&jpeg);
            buf.open(QIODevice::WriteOnly);
            QImageWriter writer(&buf, "jpeg");
            writer.setQuality(qBound(1, quality, 100));
            if (!writer.write(img))
                throw ReportError(QStringLiteral("Não foi possível comprimir uma imagem do PDF: %1").arg(writer.errorString()));
            QByteArray dict = "<<";
            QPDFObjectHandle d = s.getDict();
            for (const std::string &k : d.getKeys()) {
                if (k == "/Filter" || k == "/DecodeParms" || k == "/Length")
                    continue;
                dict += '\n' + QByteArray::fromStdString(k) + ' ' + QByteArray::fromStdString(d.getKey(k).unparse());
            }
            dict += "\n/Filter /DCTDecode\n/Length " + QByteArray::number(jpeg.size()) + "\n>>";
            offsets.emplace_back(s.getObjectID(), size + update.size() + 1);
            update += '\n' + QByteArray::number(s.getObjectID()) + " 0 obj\n" + dict + "\nstream\n" + jpeg +
                      "\nendstream\nendobj\n";
        }
    } catch (const ReportError &) {
        throw;
    } catch (const std::exception &e) {
        throw ReportError(QStringLiteral("Não foi possível gravar as imagens do PDF: %1").arg(QString::fromLocal8Bit(e.what())));
    }
    if (offsets.empty())
        return;
    std::sort(offsets.begin(), offsets.end());
    const qint64 xref = size + update.size();
    update += "xref\n";
    for (const auto &[obj, off] : offsets)
        update += QByteArray::number(obj) + " 1\n" + QByteArray::number(off).rightJustified(10, '0') + " 00000 n \n";
    update += "trailer\n<<\n/Size " + t.size + "\n/Root " + t.root + (t.info.isEmpty() ? QByteArray() : "\n/Info " + t.info) +
              "\n/Prev " + t.startxref + "\n>>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite) || !f.seek(size) || f.write(update) != update.size())
        throw ReportError(QStringLiteral("Não foi possível gravar o PDF %1: %2").arg(path, f.errorString()));
}

} // namespace report
