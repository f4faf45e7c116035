// Pictures of a finished PDF stored again as JPEG of a chosen quality (qpdf).
#include "core/report/Report.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <set>

#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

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

} // namespace

// Writes `in` again into `out` with each picture that the PDF writer kept without loss stored as a JPEG
// of `quality` (1-100); soft masks stay as they are. Throws ReportError.
void recompressPictures(const QString &in, const QString &out, int quality)
{
    try {
        QPDF pdf;
        pdf.processFile(QFile::encodeName(in).constData());
        std::vector<QPDFObjectHandle> streams;
        std::set<QPDFObjGen> masks;
        for (QPDFObjectHandle o : pdf.getAllObjects()) {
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
            s.replaceStreamData(jpeg.toStdString(), QPDFObjectHandle::newName("/DCTDecode"), QPDFObjectHandle::newNull());
        }
        const QByteArray tmpOut = QFile::encodeName(out);
        QPDFWriter w(pdf, tmpOut.constData());
        w.setMinimumPDFVersion("1.7");
        // The pages' streams are copied as they are: only the pictures change.
        w.setDecodeLevel(qpdf_dl_none);
        w.write();
    } catch (const ReportError &) {
        QFile::remove(out);
        throw;
    } catch (const std::exception &e) {
        QFile::remove(out);
        throw ReportError(QStringLiteral("Não foi possível gravar as imagens do PDF: %1").arg(QString::fromLocal8Bit(e.what())));
    }
}

} // namespace report
