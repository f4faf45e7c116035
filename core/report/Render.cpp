/*
 * Draws laid-out pages on a QPainter, whatever its device. paintPage walks a page's items in list
 * order, so later ones cover earlier ones, and paintItem turns each rectangle from millimetres
 * into device units with the factor k before it picks the drawing by kind. Line breaks come from
 * the layout and are not worked out again here, which keeps printer, PDF and screen alike.
 * itemImage uses the same paintItem for one item alone. The one state kept between calls is
 * ShapedTextCache, which the caller supplies for a single device.
 */
#include "core/report/Render.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QtMath>
#include <zint.h>

namespace report {

namespace {


QRectF toPx(const QRectF &r, double k) { return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k); }

void drawBorder(QPainter &p, const Item &it, const QRectF &r, double k)
{
    const Object &o = *it.obj;
    if (o.border.isEmpty() || o.border == QLatin1String("none"))
        return;
    QPen pen(o.color);
    pen.setWidthF(o.lineWidth * k);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Tested before the letters: "all" holds an l, so the test below would draw just the left
    // side.
    if (o.border == QLatin1String("all")) {
        p.drawRect(r);
        return;
    }
    if (o.border.contains(u'l')) p.drawLine(r.topLeft(), r.bottomLeft());
    if (o.border.contains(u'r')) p.drawLine(r.topRight(), r.bottomRight());
    if (o.border.contains(u't')) p.drawLine(r.topLeft(), r.topRight());
    if (o.border.contains(u'b')) p.drawLine(r.bottomLeft(), r.bottomRight());
}

// A line drawn from shaped glyphs looks as drawText draws it: no tab stops, line breaks or leading blanks
// (which drawText places apart when it aligns right or centres).
bool drawnAsShaped(const QString &line, int hAlign)
{
    for (const QChar c : line)
        if (c == u'\t' || c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return false;
    // front() needs a non-empty line; drawTextLines skips empty ones before it asks. Left-aligned
    // text keeps its leading blanks in place, so they matter for the other alignments alone.
    return hAlign == Qt::AlignLeft || hAlign == 0 || !line.front().isSpace();
}

// Draws the lines the layout broke, each at its place: the device's own metrics never re-wrap them.
void drawTextLines(QPainter &p, const Item &it, const QRectF &r, double k, int totalPages, ShapedTextCache *cache)
{
    const Object &o = *it.obj;
    p.setPen(o.color);
    p.setFont(o.font);
    const QRectF inner = r.adjusted(TextPadding * k, 0, -TextPadding * k, 0);
    const int hAlign = int(o.align & Qt::AlignHorizontal_Mask);
    bool clipped = false;
    for (const TextLine &l : it.lines) {
        // The half unit absorbs rounding between the layout's widths and this device. The clip is
        // set once, at the first line too wide, and lifted after the loop.
        if (!clipped && l.width * k > inner.width() + 0.5) {
            // Only text that may not wrap runs wider than its box: the box cuts it, as on screen.
            p.save();
            p.setClipRect(r, Qt::IntersectClip);
            clipped = true;
        }
        // start and length count the page-count mark as one character, so the line is cut out
        // first and the mark replaced after.
        QString line = it.text.mid(l.start, l.length);
        // Blanks left at the end of a broken line would push right-aligned or centred text to the
        // left.
        while (!line.isEmpty() && (line.back().isSpace() || line.back() == QChar::LineSeparator))
            line.chop(1);
        if (line.contains(QChar(TotalPagesMark)))
            line.replace(QChar(TotalPagesMark), QString::number(totalPages));
        if (line.isEmpty())
            continue;   // nothing to draw
        const QRectF box(inner.x(), inner.y() + l.y * k, inner.width(), l.height * k);
        if (cache && hAlign != Qt::AlignJustify && drawnAsShaped(line, hAlign)) {
            // One line, from the top of its box: what drawText would lay out, shaped once.
            if (const ShapedTextCache::Line *s = cache->shape(p, &o, line)) {
                // Same result as the alignment flags: with a box 100 wide and an advance of 60,
                // right adds 40 and centre adds 20.
                double x = box.x();
                if (hAlign & Qt::AlignRight)
                    x += box.width() - s->advance;
                else if (hAlign & Qt::AlignHCenter)
                    x += (box.width() - s->advance) / 2;
                for (const QGlyphRun &g : s->runs)
                    p.drawGlyphRun(QPointF(x, box.y()), g);
                continue;
            }
        }
        int flags = Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine;
        // The last line of a paragraph keeps its natural spacing. The others need the forced flag
        // because drawText gets each as a single line, which plain justification would treat as a
        // last line and leave alone.
        if (hAlign == Qt::AlignJustify)
            flags |= l.paragraphEnd ? Qt::AlignLeft : int(Qt::AlignJustify | Qt::TextJustificationForced);
        else
            flags |= hAlign;
        p.drawText(box, flags, line);
    }
    if (clipped)
        p.restore();
}

void drawBarcode(QPainter &p, const Item &it, const QRectF &r, double k)
{
    if (it.text.isEmpty())
        return;
    const Object &o = *it.obj;
    const BarcodeShape shape = encodeBarcode(o.symbology, it.text);
    QRectF area = r;
    if (!shape.error.isEmpty()) {
        p.setPen(Qt::red);
        p.setFont(o.font);
        p.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, shape.error);
        return;
    }
    double textH = 0;
    // The text under the bars takes its font's height but at most a third of the box. A 10-point
    // font asks for 4.59 mm, so in a 12 mm box the limit of 4 mm wins.
    if (o.showText && o.symbology != QLatin1String("qr")) {
        textH = qMin(area.height() / 3, o.font.pointSizeF() * 0.3528 * 1.3 * k);
        area.setHeight(area.height() - textH);
    }
    if (o.symbology == QLatin1String("qr")) {
        // Square symbol, centred in the object.
        const double side = qMin(area.width(), area.height());
        area = QRectF(area.x() + (area.width() - side) / 2, area.y() + (area.height() - side) / 2, side, side);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (const QRectF &b : shape.bars)
        p.drawRect(QRectF(area.x() + b.x() * area.width(), area.y() + b.y() * area.height(),
                          b.width() * area.width(), b.height() * area.height()));
    if (textH > 0) {
        p.setPen(o.color);
        p.setFont(o.font);
        p.drawText(QRectF(r.x(), area.bottom(), r.width(), textH), Qt::AlignCenter, it.text);
    }
}

void drawChart(QPainter &p, const Item &it, const QRectF &r, double k)
{
    const Object &o = *it.obj;
    const ChartData &d = *it.chart;
    static const QColor palette[] = {QColor(9, 102, 169), QColor(230, 126, 34), QColor(39, 174, 96),
                                     QColor(192, 57, 43), QColor(142, 68, 173), QColor(241, 196, 15),
                                     QColor(22, 160, 133), QColor(127, 140, 141)};
    p.setFont(o.font);
    const double lineH = o.font.pointSizeF() * 0.3528 * 1.4 * k;
    QRectF area = r;
    if (!o.title.isEmpty()) {
        p.setPen(o.color);
        p.drawText(QRectF(r.x(), r.y(), r.width(), lineH), Qt::AlignCenter, o.title);
        area.setTop(area.top() + lineH);
    }
    if (o.chartType == QLatin1String("crosstab")) {
        // A grid filling the object's box: the row values down, each column's values across.
        const int nl = d.grid.size(), nc = nl ? d.grid[0].size() : 0;
        if (nl == 0 || nc == 0)
            return;
        const double cw = area.width() / nc, ch = area.height() / nl;
        QFont f = o.font;
        // The font shrinks to fit the row. A row 3 mm high allows 3 / 0.3528 / 1.3 = 6.5 points,
        // so an 8-point font is reduced and a 6-point one is kept.
        f.setPointSizeF(qMin(o.font.pointSizeF(), ch / k / 0.3528 / 1.3));
        p.setFont(f);
        p.setPen(QPen(o.color, 0.1 * k));
        for (int l = 0; l < nl; ++l)
            for (int c = 0; c < nc && c < d.grid[l].size(); ++c) {
                const QRectF cell(area.x() + c * cw, area.y() + l * ch, cw, ch);
                p.drawRect(cell);
                p.drawText(cell.adjusted(0.5 * k, 0, -0.5 * k, 0), (c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter,
                           d.grid[l][c]);
            }
        return;
    }
    if (d.values.isEmpty())
        return;
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    if (o.chartType == QLatin1String("pie")) {
        double total = 0;
        // Negative values count as nothing, and a total of zero leaves before the division below.
        for (double v : d.values) total += qMax(0.0, v);
        if (total <= 0) return;
        const double side = qMin(area.width() * 0.55, area.height());
        const QRectF pie(area.x(), area.y() + (area.height() - side) / 2, side, side);
        // drawPie counts in sixteenths of a degree, anticlockwise from three o'clock, so 90 * 16
        // starts at the top and negative spans run clockwise. Values 1 and 3 give spans of -1440
        // and -4320. start stays a double, so the fractions dropped in the calls do not add up to
        // a gap.
        double start = 90 * 16;
        for (int i = 0; i < d.values.size(); ++i) {
            const double span = -qMax(0.0, d.values[i]) / total * 360 * 16;
            p.setPen(Qt::white);
            p.setBrush(palette[i % 8]);
            p.drawPie(pie, int(start), int(span));
            start += span;
            const QRectF key(pie.right() + 2 * k, area.y() + i * lineH, area.right() - pie.right() - 2 * k, lineH);
            p.fillRect(QRectF(key.x(), key.y() + lineH * 0.2, lineH * 0.6, lineH * 0.6), palette[i % 8]);
            p.setPen(o.color);
            p.drawText(key.adjusted(lineH, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                       QStringLiteral("%1 (%2)").arg(d.labels.value(i), br.toString(d.values[i], 'g', 12)));
        }
        return;
    }
    double maxV = 0;
    for (double v : d.values) maxV = qMax(maxV, v);
    if (maxV <= 0) maxV = 1;
    const QRectF plot = area.adjusted(2 * k, 0, -2 * k, -lineH * 1.2);
    p.setPen(QPen(o.color, 0.2 * k));
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    const double step = plot.width() / d.values.size();
    QPolygonF line;
    for (int i = 0; i < d.values.size(); ++i) {
        // The tallest point stops one text line short of the top, which leaves room for its value:
        // with a plot 100 high and lines of 10, the maximum reaches 90 and half of it 45.
        const double h = d.values[i] / maxV * (plot.height() - lineH);
        const QPointF top(plot.x() + step * (i + 0.5), plot.bottom() - h);
        if (o.chartType == QLatin1String("line")) {
            line << top;
        } else {
            p.fillRect(QRectF(plot.x() + step * i + step * 0.15, top.y(), step * 0.7, h), palette[i % 8]);
        }
        p.setPen(o.color);
        p.drawText(QRectF(plot.x() + step * i, top.y() - lineH, step, lineH), Qt::AlignCenter,
                   br.toString(d.values[i], 'g', 12));
        p.drawText(QRectF(plot.x() + step * i, plot.bottom(), step, lineH * 1.2), Qt::AlignCenter, d.labels.value(i));
    }
    if (!line.isEmpty()) {
        p.setPen(QPen(palette[0], 0.6 * k));
        p.drawPolyline(line);
    }
}

} // namespace

QString itemText(const Item &it, int totalPages)
{
    if (!it.text.contains(QChar(TotalPagesMark)))
        return it.text;
    QString t = it.text;
    return t.replace(QChar(TotalPagesMark), QString::number(totalPages));
}

// An unknown symbology falls back to Code 128. A failure comes back in error with no bars, and
// once created the zint symbol is freed on both ways out.
BarcodeShape encodeBarcode(const QString &symbology, const QString &data)
{
    BarcodeShape out;
    zint_symbol *s = ZBarcode_Create();
    if (!s) {
        out.error = QStringLiteral("sem memória para o código de barras");
        return out;
    }
    if (symbology == QLatin1String("i25")) s->symbology = BARCODE_C25INTER;
    else if (symbology == QLatin1String("ean13")) s->symbology = BARCODE_EANX;
    else if (symbology == QLatin1String("qr")) s->symbology = BARCODE_QRCODE;
    else s->symbology = BARCODE_CODE128;
    s->show_hrt = 0;
    const QByteArray bytes = data.toUtf8();
    const int rc = ZBarcode_Encode(s, reinterpret_cast<const unsigned char *>(bytes.constData()), int(bytes.size()));
    // Codes below ZINT_ERROR are warnings, and the symbol is still usable.
    if (rc >= ZINT_ERROR || ZBarcode_Buffer_Vector(s, 0) >= ZINT_ERROR || !s->vector) {
        out.error = QStringLiteral("Código de barras inválido: %1").arg(QString::fromLatin1(s->errtxt));
        ZBarcode_Delete(s);
        return out;
    }
    const double w = s->vector->width, h = s->vector->height;
    out.aspect = h > 0 ? w / h : 1;
    for (zint_vector_rect *r = s->vector->rectangles; r; r = r->next) {
        if (r->colour > 0 && r->colour != 7)
            continue;   // only the dark modules
        // Sizes become fractions of the symbol, so the caller can stretch it to its box: x 20 in a
        // width of 200 is 0.1.
        out.bars << QRectF(r->x / w, r->y / h, r->width / w, r->height / h);
    }
    ZBarcode_Delete(s);
    return out;
}

namespace {

void paintItem(QPainter &p, const Item &it, double k, int totalPages, ShapedTextCache *cache = nullptr)
{
    const QRectF r = toPx(it.r, k);
    // A shade draws from its own fill and leaves before obj is dereferenced, so it needs no
    // object.
    if (it.kind == Item::Shade) {
        p.fillRect(r, it.fill);
        return;
    }
    const Object &o = *it.obj;
    switch (it.kind) {
    case Item::Text: {
        if (o.fill.isValid())
            p.fillRect(r, o.fill);
        drawTextLines(p, it, r, k, totalPages, cache);
        drawBorder(p, it, r, k);
        break;
    }
    case Item::Line: {
        QPen pen(o.color);
        pen.setWidthF(o.lineWidth * k);
        p.setPen(pen);
        p.drawLine(r.topLeft(), r.bottomRight());
        break;
    }
    case Item::Rect:
    case Item::Ellipse: {
        QPen pen(o.color);
        pen.setWidthF(o.lineWidth * k);
        // Here just "none" drops the outline; an empty border still draws it, unlike in
        // drawBorder.
        p.setPen(o.border == QLatin1String("none") ? QPen(Qt::NoPen) : pen);
        p.setBrush(o.fill.isValid() ? QBrush(o.fill) : QBrush(Qt::NoBrush));
        if (it.kind == Item::Rect) p.drawRect(r);
        else p.drawEllipse(r);
        break;
    }
    case Item::Picture:
        p.drawImage(pictureArea(it, r), it.image);
        break;
    case Item::Barcode:
        if (o.fill.isValid())
            p.fillRect(r, o.fill);
        drawBarcode(p, it, r, k);
        break;
    case Item::Chart:
        drawChart(p, it, r, k);
        break;
    case Item::Shade:
        break;
    }
}

} // namespace

// Saves and restores the painter because one painter runs through all pages of a print or PDF, and
// the pen, font or brush of one page must not reach the next.
void paintPage(QPainter &p, const RenderedPage &page, double k, int totalPages, ShapedTextCache *cache)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    for (const Item &it : page.items)
        paintItem(p, it, k, totalPages, cache);
    p.restore();
}

// The first request for a line is recorded in m_seen and returns null; the second shapes it into
// m_lines. The font must be set on p before the call, since the key holds just the object and the
// text. The result points into m_lines, so it has to be used before the next call, which may
// insert or clear. Objects must outlive the cache, or a new one at the same address would match
// old glyphs.
const ShapedTextCache::Line *ShapedTextCache::shape(QPainter &p, const Object *obj, const QString &text)
{
    Key key{obj, text};
    auto found = m_lines.constFind(key);
    if (found != m_lines.constEnd())
        return &*found;
    // Bounded: the texts that come back on every page are seen and shaped again at once.
    if (m_seen.size() >= 8192)
        m_seen.clear();
    if (m_lines.size() >= 4096)
        m_lines.clear();
    if (!m_seen.contains(key)) {
        m_seen.insert(std::move(key));
        return nullptr;
    }
    m_seen.remove(key);
    QTextLayout tl(text, p.font(), p.device());
    tl.setCacheEnabled(true);   // the glyphs shaped for the line serve its glyph runs
    QTextOption opt(Qt::AlignLeft);
    opt.setWrapMode(QTextOption::ManualWrap);
    opt.setTextDirection(p.layoutDirection());
    tl.setTextOption(opt);
    tl.beginLayout();
    QTextLine l = tl.createLine();
    Line out;
    if (l.isValid()) {
        // Wide enough that the width does not break the line; the advance then gives what the text
        // really takes.
        l.setLineWidth(0x01000000);
        l.setPosition(QPointF(0, 0));
        out.advance = l.horizontalAdvance();
    }
    tl.endLayout();
    out.runs = tl.glyphRuns();
    return &*m_lines.insert(std::move(key), std::move(out));
}

QRectF pictureArea(const Item &it, const QRectF &r)
{
    if (it.kind != Item::Picture || !it.obj || !it.obj->keepAspect || it.image.isNull())
        return r;
    // An image of 400 by 200 in a box of 50 by 50 scales to 50 by 25 and starts 12.5 below the
    // top.
    const QSizeF s = QSizeF(it.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
    return QRectF(r.x() + (r.width() - s.width()) / 2, r.y() + (r.height() - s.height()) / 2, s.width(), s.height());
}

QImage itemImage(const Item &it, double dpi)
{
    if (it.kind == Item::Picture)
        return it.image;
    const double k = dpi / 25.4;
    // At least one pixel each way, since an item thinner than that would give a null image, which
    // cannot be painted on.
    QImage img(qMax(1, qRound(it.r.width() * k)), qMax(1, qRound(it.r.height() * k)), QImage::Format_RGB32);
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    img.fill(Qt::white);
    // The copy moves to the origin, as the image covers the item alone and not its place on the
    // page.
    Item at = it;
    at.r.moveTopLeft(QPointF(0, 0));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    paintItem(p, at, k, 0);
    return img;
}

} // namespace report
