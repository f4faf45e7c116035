// Outputs that leave the painter: encrypted PDF (qpdf), spreadsheet (core/office) and RTF.
#include "core/report/Report.h"

#include <QDateTime>
#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <map>

#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include "core/office/Planilha.h"

#include "core/report/Render.h"

namespace report {

void encryptPdf(const QString &in, const QString &out, const PdfOptions &opt)
{
    QString owner = opt.ownerPassword;
    if (owner.isEmpty()) {
        // Without an owner password anybody holding the user password could lift the restrictions.
        QByteArray rnd(24, Qt::Uninitialized);
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(rnd.data()), rnd.size() / 4);
        owner = QString::fromLatin1(rnd.toBase64());
    }
    try {
        QPDF pdf;
        pdf.processFile(QFile::encodeName(in).constData());
        QPDFObjectHandle info = QPDFObjectHandle::newDictionary();
        info.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(opt.title.toStdString()));
        info.replaceKey("/Author", QPDFObjectHandle::newUnicodeString(opt.author.toStdString()));
        info.replaceKey("/Creator", QPDFObjectHandle::newUnicodeString(opt.creator.toStdString()));
        info.replaceKey("/Producer", QPDFObjectHandle::newUnicodeString("Quorvane"));
        pdf.getTrailer().replaceKey("/Info", pdf.makeIndirectObject(info));
        const QByteArray tmpOut = QFile::encodeName(out + QStringLiteral(".parcial"));
        QPDFWriter w(pdf, tmpOut.constData());
        w.setMinimumPDFVersion("1.7");
        const QByteArray user = opt.userPassword.toUtf8(), own = owner.toUtf8();
        w.setR6EncryptionParameters(user.constData(), own.constData(), true, opt.allowCopy, opt.allowModify,
                                    opt.allowAnnotate, opt.allowAnnotate, opt.allowModify,
                                    opt.allowPrint ? qpdf_r3p_full : qpdf_r3p_none, true);
        w.write();
    } catch (const std::exception &e) {
        QFile::remove(out + QStringLiteral(".parcial"));
        throw ReportError(QStringLiteral("Não foi possível proteger o PDF: %1").arg(QString::fromLocal8Bit(e.what())));
    }
    QFile::remove(out);
    if (!QFile::rename(out + QStringLiteral(".parcial"), out))
        throw ReportError(QStringLiteral("Não foi possível gravar o PDF %1").arg(out));
}

namespace {

// Texts, pictures and barcodes of a page that `pick` keeps, in rows by their top (to the half
// millimetre), each row ordered by x: the cells of the outputs that are tables rather than pages.
std::map<int, std::vector<const Item *>> contentRows(const RenderedPage &page, const std::function<bool(const Item &)> &pick)
{
    std::map<int, std::vector<const Item *>> rows;
    for (const Item &it : page.items) {
        const bool content = (it.kind == Item::Text && !it.text.trimmed().isEmpty()) || it.kind == Item::Picture ||
                             (it.kind == Item::Barcode && !it.text.isEmpty());
        if (content && pick(it))
            rows[qRound(it.r.y() * 2)].push_back(&it);
    }
    for (auto &r : rows)
        std::sort(r.second.begin(), r.second.end(), [](const Item *a, const Item *b) { return a->r.x() < b->r.x(); });
    return rows;
}

// What a spreadsheet holds of a page: the body. Page headers and footers and headers repeated on
// later sheets stay out: the sheet is one long table.
std::map<int, std::vector<const Item *>> sheetRowsOf(const RenderedPage &page)
{
    return contentRows(page, [](const Item &it) { return it.role == Item::Body; });
}

bool numericValue(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Double: case QMetaType::UInt:
    case QMetaType::ULongLong: case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

struct SheetCell {
    QVariant value;
    QString format;              // xlsx number format; empty: general
};

QString quotedLiteral(const QString &s) { return s.isEmpty() ? QString() : QLatin1Char('"') + s + QLatin1Char('"'); }

// A text item as a cell: the value of its only expression, typed, under the number format that shows
// it as the report does (literals around the value included); any other text as printed.
SheetCell cellOf(const Item &it, int totalPages)
{
    const SheetCell asText{itemText(it, totalPages), QString()};
    QString prefix, suffix, format;
    if (it.value.isNull() || !it.obj->text.loneExpression(&prefix, &suffix, &format))
        return asText;
    if ((prefix + suffix).contains(u'"') || (prefix + suffix).contains(QChar(TotalPagesMark)))
        return asText;
    const QString f = format.trimmed();
    const bool dateFormat = f.contains(QLatin1String("dd")) || f.contains(QLatin1String("yy")) ||
                            f.contains(QLatin1String("hh")) || f.contains(QLatin1String("nn"));
    QVariant v = it.value;
    QString code;
    const int type = v.typeId();
    if (type == QMetaType::QDate || type == QMetaType::QDateTime || (dateFormat && type == QMetaType::QString)) {
        if (type == QMetaType::QString) {
            v = QDateTime::fromString(v.toString().trimmed(), Qt::ISODate);
            if (!v.toDateTime().isValid())
                return asText;
        }
        if (dateFormat)
            code = QString(f).replace(QLatin1String("nn"), QLatin1String("mm"));
        else if (!f.isEmpty())
            return asText;
        else if (v.typeId() == QMetaType::QDate || v.toDateTime().time() == QTime(0, 0))
            code = QStringLiteral("dd/mm/yyyy");
        else
            code = QStringLiteral("dd/mm/yyyy hh:mm:ss");
    } else if (dateFormat || type == QMetaType::Bool) {
        return asText;
    } else {
        if (!numericValue(v)) {
            bool ok = false;
            const double d = v.toString().trimmed().toDouble(&ok);
            if (!ok || f.isEmpty())
                return asText;   // a text that happens to hold digits stays text ("00123")
            v = d;
        }
        if (f.compare(QLatin1String("money"), Qt::CaseInsensitive) == 0)
            code = office::formatoXlsx(QStringLiteral("R$ #.##0,00"));
        else if (f.isEmpty() || QRegularExpression(QStringLiteral("^[#0]*[#0,]*(\\.0+)?%?$")).match(f).hasMatch())
            code = f;
        else
            return asText;
    }
    if (!prefix.isEmpty() || !suffix.isEmpty()) {
        // The literals join the format; negative numbers keep their sign after the leading text.
        const QString c = code.isEmpty() ? QStringLiteral("General") : code;
        code = quotedLiteral(prefix) + c + quotedLiteral(suffix);
        if (numericValue(v))
            code += QLatin1Char(';') + quotedLiteral(prefix) + QLatin1Char('-') + c + quotedLiteral(suffix);
    }
    return {v, code};
}

QByteArray pngOf(const QImage &img)
{
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return png;
}

// PNG bytes of pictures and barcodes, each encoded once however many times it prints.
class PictureCache {
public:
    const QByteArray &png(const Item &it)
    {
        const QString key = it.kind == Item::Picture
                                ? QString::number(it.image.cacheKey())
                                : it.obj->symbology + QLatin1Char('\x1f') + it.text + QLatin1Char('\x1f') +
                                      QString::number(it.r.width()) + QLatin1Char('x') + QString::number(it.r.height());
        auto found = m_png.constFind(key);
        if (found != m_png.constEnd())
            return *found;
        if (m_png.size() > 256)
            m_png.clear();
        // Barcodes at 300 dpi: bars sharp enough for a scanner at the printed size.
        return *m_png.insert(key, pngOf(itemImage(it, 300)));
    }
private:
    QHash<QString, QByteArray> m_png;
};

} // namespace

void Report::exportXlsx(const QString &path)
{
    // Pass 1 finds the columns (left edges of what the sheet holds); pass 2 writes the cells.
    std::vector<int> edges;
    forEachPage([&](const RenderedPage &page, int) {
        for (const auto &[y, items] : sheetRowsOf(page)) {
            (void)y;
            for (const Item *it : items) {
                const int x = qRound(it->r.x());
                if (std::find(edges.begin(), edges.end(), x) == edges.end())
                    edges.push_back(x);
            }
        }
    });
    std::sort(edges.begin(), edges.end());
    office::PastaDeTrabalho wb;
    QString sheet = templateName();
    sheet.replace(QRegularExpression(QStringLiteral("[\\[\\]:*?/\\\\]")), QStringLiteral("_"));
    office::Planilha *ws = wb.adicionaPlanilha(sheet.left(31));
    std::vector<double> widths(edges.size(), 8);
    PictureCache pictures;
    int row = 1;
    forEachPage([&](const RenderedPage &page, int total) {
        for (const auto &[y, items] : sheetRowsOf(page)) {
            (void)y;
            double pictureHeight = 0;
            for (const Item *it : items) {
                const auto pos = std::lower_bound(edges.begin(), edges.end(), qRound(it->r.x()));
                const int col = int(pos - edges.begin()) + 1;
                if (it->kind != Item::Text) {
                    const QRectF box = pictureArea(*it, it->r);
                    ws->insereImagem(row, col, pictures.png(*it), box.width(), box.height());
                    pictureHeight = qMax(pictureHeight, box.height());
                    continue;
                }
                const SheetCell cell = cellOf(*it, total);
                ws->escreve(row, col, cell.value);
                const bool bold = it->obj->font.bold();
                if (bold || !cell.format.isEmpty())
                    ws->alteraEstilo(row, col, [&](office::EstiloCelula &e) {
                        e.negrito = bold;
                        e.formato = cell.format;
                    });
                widths[col - 1] = qMax(widths[col - 1], qMin(80.0, it->r.width() / 2.0));
            }
            if (pictureHeight > 0)
                ws->setAlturaLinha(row, pictureHeight * 72 / 25.4);
            ++row;
        }
    });
    for (size_t c = 0; c < widths.size(); ++c)
        ws->setLarguraColuna(int(c) + 1, widths[c]);
    QString erro;
    if (!wb.salvar(path, &erro))
        throw ReportError(QStringLiteral("Não foi possível gravar a planilha %1: %2").arg(path, erro));
}

namespace {

QByteArray rtfText(const QString &s)
{
    QByteArray out;
    for (QChar c : s) {
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') { out += '\\'; out += char(u); }
        else if (u == '\n') out += "\\line ";
        else if (u < 128) out += char(u);
        else out += "\\u" + QByteArray::number(qint16(u)) + '?';
    }
    return out;
}

int twips(double mm) { return qRound(mm * 1440 / 25.4); }
QByteArray rtfNum(int n) { return QByteArray::number(n); }

// An RTF document built page by page: every page is a section with its own page footer, so that
// "Página N de M" sits at the bottom of its own page; the body's rows are table rows whose cells
// keep the columns' places and widths, their alignment and the band's shading.
class RtfWriter {
    static constexpr double BreakMm = 25.4 / 72;   // the 1 pt paragraph that ends a table
public:
    void page(const RenderedPage &page, int total)
    {
        m_total = total;
        const QMarginsF &m = page.margins;
        if (m_pages++ > 0)
            m_body += "\\sect\\sectd\\sbkpage";
        else
            m_body += "\\sectd";
        m_body += "\\pgwsxn" + rtfNum(twips(page.size.width())) + "\\pghsxn" + rtfNum(twips(page.size.height())) +
                  "\\marglsxn" + rtfNum(twips(m.left())) + "\\margrsxn" + rtfNum(twips(m.right())) + "\\margtsxn" +
                  rtfNum(twips(m.top())) + "\\margbsxn" + rtfNum(twips(m.bottom())) + "\\footery" +
                  rtfNum(twips(m.bottom())) + "\n";
        if (m_pages == 1)
            m_first = page.size;
        std::vector<const Item *> shades;
        for (const Item &it : page.items)
            if (it.kind == Item::Shade && it.role != Item::PageFooter)
                shades.push_back(&it);
        // The page footer goes into the section's footer, as far from the bottom as the page's margin;
        // the rest flows in the body.
        std::vector<std::pair<double, std::vector<const Item *>>> body, footer;
        rowsOf(page, false, body);
        rowsOf(page, true, footer);
        if (!footer.empty()) {
            m_body += "{\\footer ";
            for (const Row &row : footer)
                tabbedRow(page, row);
            m_body += "}\n";
        }
        // A section that opened on a table would lose its break and footer in some word processors:
        // a 1 pt paragraph comes first. It carries the page's lines and frames, placed on the page.
        m_body += "\\pard\\plain\\fs2\\sl-20\\slmult0 ";
        for (const Item &it : page.items)
            if (it.kind == Item::Line || it.kind == Item::Rect || it.kind == Item::Ellipse)
                m_body += shape(it);
        m_body += "\\par\n";
        m_cells.clear();
        writeRows(page, body, shades, m.top() + BreakMm);
        endTable();
    }

    QByteArray document() const
    {
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
        for (int i = 0; i < m_fonts.size(); ++i)
            out += "{\\f" + rtfNum(i) + "\\fswiss " + rtfText(m_fonts[i]) + ";}";
        out += "}{\\colortbl;";
        for (const QColor &c : m_colors)
            out += "\\red" + rtfNum(c.red()) + "\\green" + rtfNum(c.green()) + "\\blue" + rtfNum(c.blue()) + ';';
        out += "}{\\*\\generator Quorvane;}\n";
        if (m_pages > 0)
            out += "\\paperw" + rtfNum(twips(m_first.width())) + "\\paperh" + rtfNum(twips(m_first.height())) + "\n";
        return out + m_body + "}\n";
    }

private:
    using Row = std::pair<double, std::vector<const Item *>>;

    // Rows of the body or of the page footer, with the top of each.
    static void rowsOf(const RenderedPage &page, bool footer, std::vector<Row> &rows)
    {
        for (auto &[y, items] : contentRows(page, [footer](const Item &it) { return (it.role == Item::PageFooter) == footer; })) {
            (void)y;
            double top = items.front()->r.y();
            for (const Item *it : items)
                top = qMin(top, it->r.y());
            rows.push_back({top, items});
        }
    }

    int color(const QColor &c)
    {
        const QColor rgb = c.toRgb();
        int i = int(m_colors.indexOf(rgb));
        if (i < 0) {
            m_colors << rgb;
            i = int(m_colors.size()) - 1;
        }
        return i + 1;
    }

    int font(const QString &family)
    {
        int i = int(m_fonts.indexOf(family));
        if (i < 0) {
            m_fonts << family;
            i = int(m_fonts.size()) - 1;
        }
        return i;
    }

    struct Cell { const Item *item; double to; };
    struct PlannedRow {
        double top = 0, height = 0;
        std::vector<Cell> cells;
        QByteArray grid;         // the cells' right edges
        QByteArray defs;         // cell definitions: shading, vertical alignment, edges
    };

    // Cells of a row: a blank one for every gap, one per item, a blank one to the right margin.
    PlannedRow plan(const RenderedPage &page, const Row &row, const std::vector<const Item *> &shades)
    {
        const double left = page.margins.left(), right = page.size.width() - page.margins.right();
        PlannedRow p;
        p.top = row.first;
        for (const Item *it : row.second)
            p.height = qMax(p.height, it->r.bottom() - p.top);
        QColor shade;
        for (const Item *s : shades)
            if (p.top >= s->r.top() - 0.01 && p.top < s->r.bottom() - 0.01)
                shade = s->fill;
        double x = left;
        for (const Item *it : row.second) {
            if (it->r.x() > x + 0.1)
                p.cells.push_back({nullptr, it->r.x()});
            const double to = qMin(right, qMax(it->r.right(), qMax(x, it->r.x()) + 1));
            if (to <= x + 0.05)
                continue;   // covered by the item before
            p.cells.push_back({it, to});
            x = to;
        }
        if (x < right - 0.1)
            p.cells.push_back({nullptr, right});
        for (const Cell &c : p.cells) {
            const QColor fill = c.item && c.item->kind == Item::Text && c.item->obj->fill.isValid() ? c.item->obj->fill : shade;
            if (fill.isValid())
                p.defs += "\\clcbpat" + rtfNum(color(fill));
            if (c.item && (c.item->obj->align & Qt::AlignVCenter))
                p.defs += "\\clvertalc";
            else if (c.item && (c.item->obj->align & Qt::AlignBottom))
                p.defs += "\\clvertalb";
            const QByteArray edge = "\\cellx" + rtfNum(twips(c.to - left));
            p.defs += edge;
            p.grid += edge;
        }
        return p;
    }

    void writeRows(const RenderedPage &page, const std::vector<Row> &rows, const std::vector<const Item *> &shades,
                   double top)
    {
        std::vector<PlannedRow> plans;
        plans.reserve(rows.size());
        for (const Row &row : rows)
            plans.push_back(plan(page, row, shades));
        double y = top;
        for (size_t r = 0; r < plans.size(); ++r) {
            const PlannedRow &p = plans[r];
            if (p.top > y + 0.5) {
                // An empty stretch before the row keeps the row in its place.
                endTable();
                m_body += "\\pard\\plain\\fs2\\sl-" + rtfNum(twips(p.top - y)) + "\\slmult0\\par\n";
            }
            // A row of other columns starts a table of its own (word processors widen the cells of
            // rows that differ from the table's first); the row before gives up the room of the break.
            if (p.grid != m_cells)
                endTable();
            m_cells = p.grid;
            double h = p.height;
            if (r + 1 < plans.size()) {
                double next = plans[r + 1].top - p.top;
                if (plans[r + 1].grid != p.grid)
                    next -= BreakMm;
                h = qMax(h, next);
            }
            // Exact heights: the rows keep the layout's places (its texts fit them).
            m_body += "\\trowd\\trgaph0\\trleft0\\trrh-" +
                      rtfNum(twips(h)) + p.defs + '\n';
            for (const Cell &c : p.cells) {
                m_body += "\\pard\\plain\\intbl";
                if (c.item)
                    cell(*c.item);
                m_body += "\\cell\n";
            }
            m_body += "\\row\n";
            y = p.top + h + (r + 1 < plans.size() && plans[r + 1].grid != p.grid ? BreakMm : 0);
        }
    }

    void endTable()
    {
        if (!m_cells.isEmpty())
            m_body += "\\pard\\plain\\fs2\\sl-20\\slmult0\\par\n";
        m_cells.clear();
    }

    // A row of the page footer as one paragraph: each item at a tab stop of its own alignment; a
    // left-aligned item on the left margin starts the line itself (a tab there would jump to the next stop).
    void tabbedRow(const RenderedPage &page, const Row &row)
    {
        const double left = page.margins.left();
        QByteArray stops, text;
        bool first = true;
        for (const Item *it : row.second) {
            const Qt::Alignment h = it->obj->align & Qt::AlignHorizontal_Mask;
            const bool atMargin = first && !(h & (Qt::AlignRight | Qt::AlignHCenter)) && it->r.x() - left < 0.5;
            first = false;
            if (atMargin) {
                // no stop: the text starts the line
            } else if (h & Qt::AlignRight)
                stops += "\\tqr\\tx" + rtfNum(twips(it->r.right() - left));
            else if (h & Qt::AlignHCenter)
                stops += "\\tqc\\tx" + rtfNum(twips(it->r.center().x() - left));
            else
                stops += "\\tx" + rtfNum(twips(it->r.x() - left));
            if (!atMargin)
                text += "\\tab ";
            if (it->kind == Item::Text)
                text += "{" + style(*it->obj) + ' ' + rtfText(itemText(*it, m_total)) + '}';
            else
                text += picture(*it);
        }
        m_body += "\\pard\\plain" + stops + "\\fs2 " + text + "\\par\n";
    }

    QByteArray style(const Object &o)
    {
        QByteArray out = "\\f" + rtfNum(font(o.font.family())) + "\\fs" + rtfNum(qRound(o.font.pointSizeF() * 2));
        if (o.font.bold()) out += "\\b";
        if (o.font.italic()) out += "\\i";
        if (o.font.underline()) out += "\\ul";
        if (o.color.isValid() && o.color != QColor(Qt::black))
            out += "\\cf" + rtfNum(color(o.color));
        return out;
    }

    QByteArray picture(const Item &it)
    {
        const QRectF box = pictureArea(it, it.r);
        return "{\\pict\\pngblip\\picwgoal" + rtfNum(twips(box.width())) + "\\pichgoal" + rtfNum(twips(box.height())) +
               "\n" + m_pictures.png(it).toHex() + "}";
    }

    // A line, rectangle or ellipse as a drawing shape placed on the page, behind the text.
    static QByteArray shape(const Item &it)
    {
        const Object &o = *it.obj;
        const auto prop = [](const char *name, const QByteArray &value) {
            return QByteArray("{\\sp{\\sn ") + name + "}{\\sv " + value + "}}";
        };
        // Colours as the shape properties read them: red in the low byte.
        const auto bgr = [](const QColor &c) {
            const QColor rgb = c.toRgb();
            return QByteArray::number(rgb.red() + rgb.green() * 256 + rgb.blue() * 65536);
        };
        const int type = it.kind == Item::Line ? 20 : it.kind == Item::Ellipse ? 3 : 1;
        QByteArray out = "{\\shp{\\*\\shpinst\\shpleft" + rtfNum(twips(it.r.left())) + "\\shptop" + rtfNum(twips(it.r.top())) +
                         "\\shpright" + rtfNum(twips(it.r.right())) + "\\shpbottom" + rtfNum(twips(it.r.bottom())) +
                         "\\shpfhdr0\\shpbxpage\\shpbypage\\shpwr3\\shpwrk0\\shpfblwtxt1\\shpz0";
        out += prop("shapeType", rtfNum(type)) + prop("posrelh", "1") + prop("posrelv", "1") + prop("fBehindDocument", "1");
        const bool noPen = it.kind != Item::Line && o.border == QLatin1String("none");
        out += prop("fLine", noPen ? "0" : "1");
        if (!noPen) {
            out += prop("lineColor", bgr(o.color.isValid() ? o.color : QColor(Qt::black)));
            out += prop("lineWidth", QByteArray::number(qMax(1, qRound(o.lineWidth * 36000))));   // EMU
        }
        const bool filled = it.kind != Item::Line && o.fill.isValid();
        out += prop("fFilled", filled ? "1" : "0");
        if (filled)
            out += prop("fillColor", bgr(o.fill));
        return out + "}}";
    }

    void cell(const Item &it)
    {
        const Object &o = *it.obj;
        if (it.kind != Item::Text) {
            m_body += "\\qc" + picture(it);
            return;
        }
        const Qt::Alignment h = o.align & Qt::AlignHorizontal_Mask;
        m_body += h & Qt::AlignRight ? "\\qr" : h & Qt::AlignHCenter ? "\\qc" : h & Qt::AlignJustify ? "\\qj" : "\\ql";
        m_body += style(o) + ' ' + rtfText(itemText(it, m_total));
    }

    QByteArray m_body;
    QByteArray m_cells;          // cell edges of the table being written
    QList<QString> m_fonts;
    QList<QColor> m_colors;
    PictureCache m_pictures;
    QSizeF m_first;
    int m_pages = 0;
    int m_total = 0;
};

} // namespace

void Report::exportRtf(const QString &path)
{
    RtfWriter rtf;
    forEachPage([&](const RenderedPage &page, int total) { rtf.page(page, total); });
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw ReportError(QStringLiteral("Não foi possível gravar %1: %2").arg(path, f.errorString()));
    f.write(rtf.document());
    if (!f.commit())
        throw ReportError(QStringLiteral("Não foi possível gravar %1: %2").arg(path, f.errorString()));
}

} // namespace report
