#pragma once
#include <QString>

#include "core/report/Layout.h"

class QPainter;

namespace report {

// Draws a laid-out page on any paint device (PDF writer, printer, image) in device units:
// pxPerMm converts the page's millimetres; totalPages fills [TotalPages#].
void paintPage(QPainter &p, const RenderedPage &page, double pxPerMm, int totalPages);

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
