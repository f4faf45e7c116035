#pragma once
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include "core/report/Layout.h"

class QPainter;

namespace report {

// Lines of text shaped once for one painter's device and drawn again as glyphs wherever the same object
// shows the same line: in a long run (a PDF batch) the texts every stub repeats, and those each record
// repeats over its pages, are laid out once. Holds a bounded number of lines; one cache per device.
class ShapedTextCache {
public:
    struct Line {
        QList<QGlyphRun> runs;   // from the line's top left
        double advance = 0;      // width the line takes, in device units
    };
    // The line shaped with the painter's current font on its device; null the first time a line is
    // asked for: a line that never comes back is drawn as plain text, cheaper than shaping it to keep.
    const Line *shape(QPainter &p, const Object *obj, const QString &text);
private:
    struct Key {
        const Object *obj;
        QString text;
        bool operator==(const Key &o) const { return obj == o.obj && text == o.text; }
    };
    friend size_t qHash(const Key &k, size_t seed) { return qHashMulti(seed, k.obj, k.text); }
    QHash<Key, Line> m_lines;
    QSet<Key> m_seen;            // lines drawn once, not shaped yet
};

// Draws a laid-out page on any paint device (PDF writer, printer, image) in device units:
// pxPerMm converts the page's millimetres; totalPages fills [TotalPages#]. With a cache, lines of text
// already shaped on that device are drawn from it.
void paintPage(QPainter &p, const RenderedPage &page, double pxPerMm, int totalPages,
               ShapedTextCache *cache = nullptr);

// An item alone as a picture on white, for outputs that hold no vector drawing (barcodes and QR codes
// in spreadsheets and RTF); a picture item gives its own image.
QImage itemImage(const Item &it, double dpi);

// Where a picture item's image lands inside r (the item's rectangle in any unit): centred in its own
// proportions when the picture keeps them, the whole rectangle otherwise.
QRectF pictureArea(const Item &it, const QRectF &r);

// Text of an item as printed, with the page count filled in.
QString itemText(const Item &it, int totalPages);

// Bars of a barcode or the modules of a QR code, in a unit square [0,1]x[0,1] of the symbol;
// empty with `error` set when the data cannot be encoded in that symbology.
struct BarcodeShape {
    QList<QRectF> bars;
    double aspect = 1;           // width / height of the symbol as encoded
    QString error;
};
BarcodeShape encodeBarcode(const QString &symbology, const QString &data);

} // namespace report
