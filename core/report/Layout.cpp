/*
 * Turns a report template and its datasets into finished pages, passed one at a time to a sink.
 * Layout::run builds one Engine and runs each printable page of the template as a section, so page
 * numbers and caches carry over between sections. Within a section, data blocks walk their rows,
 * groups open and close as keys change, and bands go down at a shared vertical position in
 * millimetres, with page breaks on the way. Expressions read the engine itself as their context,
 * so the datasets must stand on the right row whenever a band is measured, fed or placed.
 */
#include "core/report/Layout.h"

#include "core/util/CorRegional.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QTextLayout>
#include <QDir>
#include <QHash>
#include <QLocale>
#include <algorithm>
#include <optional>


namespace report {

namespace {

// At 720 dpi a pixel is a tenth of a point, about 28.35 pixels per millimetre, so font metrics
// lose little to rounding.
constexpr double MeasureDpi = 720.0;

QPaintDevice *measureDevice()
{
    // Built once and never painted on here: the 8 x 8 image only carries the resolution the fonts
    // are measured at.
    static QImage img = [] {
        QImage i(8, 8, QImage::Format_ARGB32);
        i.setDotsPerMeterX(qRound(MeasureDpi / 0.0254));
        i.setDotsPerMeterY(qRound(MeasureDpi / 0.0254));
        return i;
    }();
    return &img;
}

} // namespace

namespace {

struct BrokenText {
    std::vector<TextLine> lines;   // y from the top of the text block, no alignment yet
    double height = 0;             // mm
};

// Lines of a text at the measuring resolution. The page-count mark stands for one digit, so the
// indexes of the measured text are those of the item's own text.
BrokenText breakText(const Object &o, const QString &text, double widthMm)
{
    constexpr double pxPerMm = MeasureDpi / 25.4;
    // Characters are swapped one for one in a copy, so line starts and lengths stay valid for the
    // original text.
    QString s = text;
    for (QChar &c : s) {
        if (c == u'\n')
            c = QChar::LineSeparator;
        else if (c == QChar(TotalPagesMark))
            c = u'0';
    }
    // A blank stands in for empty text, so that it still yields one line with the height of the
    // font.
    QTextLayout tl(s.isEmpty() ? QStringLiteral(" ") : s, o.font, measureDevice());
    QTextOption opt(o.align & Qt::AlignHorizontal_Mask);
    opt.setWrapMode(o.wrap ? QTextOption::WordWrap : QTextOption::ManualWrap);
    tl.setTextOption(opt);
    // The padding comes off both sides; the floor of one pixel keeps a very narrow box from giving
    // a zero or negative width.
    const double w = qMax(1.0, (widthMm - 2 * TextPadding) * pxPerMm);
    BrokenText out;
    double y = 0;
    tl.beginLayout();
    for (QTextLine line = tl.createLine(); line.isValid(); line = tl.createLine()) {
        // Without wrapping the width is practically endless, so lines end only at the separators
        // put in above.
        line.setLineWidth(o.wrap ? w : 1e7);
        line.setPosition(QPointF(0, y));
        TextLine l;
        l.start = line.textStart();
        l.length = line.textLength();
        l.y = y / pxPerMm;
        l.height = line.height() / pxPerMm;
        l.width = line.naturalTextWidth() / pxPerMm;
        const int end = l.start + l.length;
        // The size test must come first: it covers the last line and also empty text, where s has
        // no character to index.
        l.paragraphEnd = end >= s.size() || s[end - 1] == QChar::LineSeparator;
        out.lines.push_back(l);
        y += line.height();
    }
    tl.endLayout();
    out.height = y / pxPerMm;
    return out;
}

} // namespace

// Height in millimetres the text needs at this width, with 0.3 mm added to the sum of its lines.
// bandHeight uses it to grow bands with stretching text.
double measureTextHeight(const Object &o, const QString &text, double widthMm)
{
    return breakText(o, text, widthMm).height + 0.3;
}

// Breaks the text, then shifts its lines for vertical alignment and drops those mostly outside the
// box. The shift is negative when centred or bottom-aligned text is taller than its box.
std::vector<TextLine> layoutText(const Object &o, const QString &text, const QSizeF &boxMm)
{
    BrokenText b = breakText(o, text, boxMm.width());
    double off = 0;
    if (o.align & Qt::AlignVCenter)
        off = (boxMm.height() - b.height) / 2;
    else if (o.align & Qt::AlignBottom)
        off = boxMm.height() - b.height;
    // Half a line of tolerance: what the text box cuts is a line that would not show whole.
    std::vector<TextLine> out;
    out.reserve(b.lines.size());
    for (TextLine l : b.lines) {
        l.y += off;
        // With 4 mm lines in a 10 mm box the limits are -2 and 12: a top-aligned third line ending
        // at 12 stays, a fourth ending at 16 is dropped.
        if (l.y < -l.height / 2 || l.y + l.height > boxMm.height() + l.height / 2)
            continue;
        out.push_back(l);
    }
    // A box much lower than one line would lose everything: a 4 mm line in a 1 mm box ends past
    // the limit of 3. The first line is then kept, never above the top edge.
    if (out.empty() && !b.lines.empty()) {
        TextLine l = b.lines.front();
        l.y = qMax(0.0, l.y + off);
        out.push_back(l);
    }
    return out;
}

// Holds the state of one run: the page being filled, the position on it, the open groups and the
// totals. It is also the context of every expression it evaluates, so bands see the current row,
// line and page number.
class Layout::Engine : public EvalContext {
public:
    // The page number starts one below firstNumber because startPage raises it before placing
    // anything. Totals are registered for all template pages, subreports included, so one without
    // a data band throws before the first page is produced.
    Engine(Template &t, const Datasets &ds, const Variables &vars, const PageSink &sink, int firstNumber)
        : m_t(t), m_ds(ds), m_vars(vars), m_sink(sink), m_pageNo(firstNumber - 1)
    {
        for (const auto &p : m_t.pages)
            registerAggregates(*p);
    }

    int produced() const { return m_produced; }

    // Runs one template page as a section starting on a fresh page. All totals are cleared first,
    // so nothing carries over from the section before; the summary comes after the last block,
    // once its rows have been fed.
    void runSection(const Page &p)
    {
        m_page = &p;
        m_firstPageOfSection = true;
        m_openGroups.clear();
        for (AggInfo &a : m_aggs)
            a.a->reset();
        startPage();
        for (const auto &b : p.blocks)
            runBlock(*b, nullptr);
        flushColumns();
        if (p.summary)
            placeBand(*p.summary);
        finishPage();
        m_page = nullptr;
    }

    // ---- EvalContext
    QVariant field(const QString &dataset, const QString &name) const override
    {
        // The columns found once: every row asks for the same fields by the same names.
        const FieldKey key{dataset, name};
        // The source and column index are kept for the whole run, so a dataset's columns must not
        // change order while the report is laid out.
        auto found = m_fields.constFind(key);
        if (found == m_fields.constEnd()) {
            RowSource *q = query(dataset);
            const int col = q->fieldIndex(name);
            if (col < 0)
                throw ReportError(QStringLiteral("Campo desconhecido no relatório: %1.\"%2\"").arg(dataset, name));
            found = m_fields.insert(key, {q, col});
        }
        return found->source->value(found->col);
    }

    // Looks among the caller's variables first, by lower-case key, then evaluates the template's
    // own variable of that name. A template variable is worked out again at each read, so it
    // follows the current row; an unknown name gives an invalid value.
    QVariant variable(const QString &name) const override
    {
        const QString key = name.toLower();
        auto it = m_vars.constFind(key);
        if (it != m_vars.constEnd())
            return *it;
        for (const Variable &v : m_t.variables) {
            if (v.name.compare(name, Qt::CaseInsensitive) == 0) {
                // The set holds the names now being evaluated. If A reads B and B reads A, the
                // second request for A finds its key here and throws instead of recursing without
                // end.
                if (m_evalVars.contains(key))
                    throw ReportError(QStringLiteral("Variável %1 depende de si mesma").arg(name));
                m_evalVars.insert(key);
                QVariant single;
                v.value.eval(*this, &single);
                m_evalVars.remove(key);
                return single;
            }
        }
        return QVariant();
    }

    int pageNumber() const override { return m_pageNo; }
    int lineNumber() const override { return m_line; }
    QVariant aggregateValue(const Aggregate &a) const override { return a.value(); }

private:
    // Ties a total to the block whose rows feed it and to the moment it restarts: Report at the
    // start of a section, PageScope on each new page, GroupScope when its group opens, Running
    // when its block starts.
    struct AggInfo {
        Aggregate *a;
        const DataBlock *feed;
        enum Scope { Report, PageScope, GroupScope, Running } scope;
        const Group *group = nullptr;
    };

    // Dataset keys are expected in lower case, since only the requested name is lowered here.
    RowSource *query(const QString &name) const
    {
        RowSource *q = m_ds.value(name.toLower());
        if (!q)
            throw ReportError(QStringLiteral("Conjunto de dados não informado ao relatório: %1").arg(name));
        return q;
    }

    // ------------------------------------------------------------ aggregates
    const DataBlock *blockNamed(const Page &p, const QString &name) const
    {
        // Only the page's top-level blocks are searched, by band name or dataset name without
        // regard to case; the first match wins.
        for (const auto &b : p.blocks)
            if (b->band && (b->band->name.compare(name, Qt::CaseInsensitive) == 0 ||
                            b->dataset.compare(name, Qt::CaseInsensitive) == 0))
                return b.get();
        throw ReportError(QStringLiteral("Banda de dados desconhecida no total: %1").arg(name));
    }

    // Registers the totals in a band's texts and, by recursion, in its child bands. A total that
    // names a data band is fed by that one, any other by defFeed. The stored pointers lead into
    // the template, whose objects must stay in place during the run.
    void addBandAggs(const Page &p, const Band *band, const DataBlock *defFeed, AggInfo::Scope scope, const Group *g)
    {
        if (!band)
            return;
        for (const Object &o : band->objects) {
            for (Aggregate *a : o.text.aggregates()) {
                const DataBlock *feed = a->dataName.isEmpty() ? defFeed : blockNamed(p, a->dataName);
                if (!feed)
                    throw ReportError(QStringLiteral("Total sem banda de dados na página %1").arg(p.name));
                m_aggs.push_back({a, feed, scope, g});
            }
        }
        for (const auto &c : band->children)
            addBandAggs(p, c.get(), defFeed, scope, g);
    }

    void registerBlockAggs(const Page &p, const DataBlock &b)
    {
        // Totals inside a data band are running ones. As the row is fed before its band is
        // evaluated, they include the row they are printed on.
        addBandAggs(p, b.band.get(), &b, AggInfo::Running, nullptr);
        for (const auto &s : b.subs)
            if (s.detail)
                registerBlockAggs(p, *s.detail);
    }

    void registerAggregates(const Page &p)
    {
        // Title, summary, headers and footer belong to no block, so their unnamed totals count the
        // rows of the first block that has a band.
        const DataBlock *first = nullptr;
        for (const auto &b : p.blocks)
            if (b->band) { first = b.get(); break; }
        addBandAggs(p, p.title.get(), first, AggInfo::Report, nullptr);
        addBandAggs(p, p.summary.get(), first, AggInfo::Report, nullptr);
        addBandAggs(p, p.pageHeader.get(), first, AggInfo::PageScope, nullptr);
        addBandAggs(p, p.pageFooter.get(), first, AggInfo::PageScope, nullptr);
        addBandAggs(p, p.columnHeader.get(), first, AggInfo::PageScope, nullptr);
        for (const auto &b : p.blocks) {
            if (!b->band)
                continue;
            registerBlockAggs(p, *b);
            for (const Group *g : b->groups) {
                addBandAggs(p, g->header.get(), b.get(), AggInfo::GroupScope, g);
                addBandAggs(p, g->footer.get(), b.get(), AggInfo::GroupScope, g);
            }
        }
    }

    // The totals evaluate their arguments against the current row, so the dataset must stand on
    // the row to be counted.
    void feed(const DataBlock &b)
    {
        for (AggInfo &a : m_aggs)
            if (a.feed == &b)
                a.a->feed(*this);
    }

    // The key is the Group for GroupScope and the DataBlock for Running; PageScope ignores it.
    // Report totals are not cleared here but in runSection.
    void resetAggs(AggInfo::Scope scope, const void *key)
    {
        for (AggInfo &a : m_aggs) {
            if (a.scope != scope)
                continue;
            if ((scope == AggInfo::GroupScope && a.group == key) || (scope == AggInfo::Running && a.feed == key) ||
                scope == AggInfo::PageScope)
                a.a->reset();
        }
    }

    // ------------------------------------------------------------ pages
    double limit() const
    {
        // Lowest position body bands may reach. A 297 mm page with a 10 mm bottom margin and a 12
        // mm footer gives 275.
        return m_page->size.height() - m_page->marginBottom - (m_page->pageFooter ? m_page->pageFooter->height : 0);
    }

    // Opens a page and places its top bands: title on the section's first page, page header,
    // column header, then headers of open groups that repeat. The number is raised and the page
    // totals cleared before that, since these bands may print them.
    void startPage()
    {
        ++m_pageNo;
        m_cur.emplace();
        m_cur->size = m_page->size;
        m_cur->margins = QMarginsF(m_page->marginLeft, m_page->marginTop, m_page->marginRight, m_page->marginBottom);
        m_cur->number = m_pageNo;
        m_y = m_page->marginTop;
        // While this is false, ensureRoom does not break the page, so the top bands cannot start
        // another page from within this one.
        m_hasBody = false;
        resetAggs(AggInfo::PageScope, nullptr);
        const bool first = m_firstPageOfSection;
        if (first && m_page->title)
            placeBand(*m_page->title);
        m_firstPageOfSection = false;
        m_role = Item::PageHeader;
        if (m_page->pageHeader)
            placeBand(*m_page->pageHeader);
        // Column headers count as body on the first page and as repeats afterwards; items carry
        // the role along.
        m_role = first ? Item::Body : Item::Repeat;
        if (m_page->columnHeader)
            placeBand(*m_page->columnHeader);
        m_role = Item::Repeat;
        for (const Group *g : m_openGroups)
            if (g->repeatHeader && g->header)
                placeBand(*g->header);
        m_role = Item::Body;
        // Repeated group headers have set the flag, but a page with nothing else on it still
        // counts as empty. Otherwise a row too tall for the space left would be pushed from page
        // to page.
        m_hasBody = false;
    }

    void finishPage()
    {
        if (!m_cur)
            return;
        // The footer goes to its fixed place at the bottom through emitBand, not placeBand, so it
        // can cause no page break. It is evaluated last, when the page totals include the rows
        // placed on this page.
        if (m_page->pageFooter) {
            m_y = m_page->size.height() - m_page->marginBottom - m_page->pageFooter->height;
            m_role = Item::PageFooter;
            emitBand(*m_page->pageFooter, 0, m_page->pageFooter->height, QColor());
            m_role = Item::Body;
        }
        m_sink(*m_cur);
        ++m_produced;
        m_cur.reset();
    }

    void newPage()
    {
        // An unfinished row of columns must be closed while its page is current, or its column
        // position would carry over to the next page.
        flushColumns();
        finishPage();
        startPage();
    }

    void ensureRoom(double h)
    {
        // The small tolerance absorbs rounding in sums of heights. A band higher than the whole
        // page is placed on an empty page anyway, since breaking again would gain no room.
        if (m_y + h > limit() + 1e-6 && m_hasBody)
            newPage();
    }

    // ------------------------------------------------------------ bands
    bool bandVisible(const Band &b) const { return b.visible.isNull() || truthy(b.visible.eval(*this)); }

    // Design height, raised where stretching text needs more: in a 5 mm band, text at y = 1 that
    // measures 8 mm gives 9. Hidden texts do not count. The texts are evaluated, so the result
    // depends on the current row.
    double bandHeight(const Band &b, double width) const
    {
        double h = b.height;
        for (const Object &o : b.objects) {
            if (o.kind != Object::Text || !o.stretch)
                continue;
            if (!o.visible.isNull() && !truthy(o.visible.eval(*this)))
                continue;
            // A width of zero means up to the right edge of the band.
            const double w = o.w > 0 ? o.w : width - o.x;
            h = qMax(h, o.y + qMax(o.h, measureTextHeight(o, o.text.eval(*this), w)));
        }
        return h;
    }

    // Height of the band with its visible child bands.
    double totalHeight(const Band &b, double width) const
    {
        if (!bandVisible(b))
            return 0;
        double h = bandHeight(b, width);
        for (const auto &c : b.children)
            h += totalHeight(*c, width);
        return h;
    }

    // Body width less the gaps, shared equally: 190 mm with three columns and a 5 mm gap gives 60,
    // with columns at 0, 65 and 130. The column count must be at least 1.
    double columnWidth(const Band &b) const
    {
        return (m_page->bodyWidth() - b.columnGap * (b.columns - 1)) / b.columns;
    }

    // Places a band (and its children) at the current position, breaking the page first when it
    // does not fit; `onPlaced` runs once the page is settled, before the objects are evaluated.
    void placeBand(const Band &b, const QColor &shade = QColor(), const std::function<void()> &onPlaced = {})
    {
        if (!bandVisible(b))
            return;
        // Titles, headers and footers of the page do not make it count as filled; other band types
        // do.
        const bool body = b.type != Band::PageHeader && b.type != Band::ColumnHeader && b.type != Band::Title &&
                          b.type != Band::PageFooter;
        if (b.startNewPage && m_hasBody)
            newPage();
        if (b.type == Band::Data && b.columns > 1) {
            const double w = columnWidth(b);
            const double h = totalHeight(b, w);
            // Room is checked only for the first cell of a row; the cells after it must stay
            // beside it on the same page.
            if (m_col == 0)
                ensureRoom(h);
            // Feeding waits until here because a page break prints the old page's footer and
            // clears the page totals. Fed earlier, the row would be counted on the page it has
            // just left.
            if (onPlaced)
                onPlaced();
            const double x = m_col * (w + b.columnGap);
            const double saveY = m_y;
            emitBand(b, x, bandHeight(b, w), shade, w);
            m_y += bandHeight(b, w);
            for (const auto &c : b.children)
                placeInline(*c, x, w);
            // Each cell starts at the same top, so the position goes back and only the tallest
            // height is remembered. flushColumns moves down by it when the row is full or another
            // kind of band follows.
            m_lineH = qMax(m_lineH, m_y - saveY);
            m_y = saveY;
            if (++m_col >= b.columns)
                flushColumns();
            m_hasBody = true;
            return;
        }
        flushColumns();
        const double width = m_page->bodyWidth();
        ensureRoom(totalHeight(b, width));
        if (onPlaced)
            onPlaced();
        // Measured again, because feeding may have changed a running total inside a stretching
        // text.
        const double h = bandHeight(b, width);
        emitBand(b, 0, h, shade);
        m_y += h;
        if (body)
            m_hasBody = true;
        for (const auto &c : b.children)
            placeInline(*c, 0, width);
    }

    // Places a child band without checking for room: placeBand has already reserved the height of
    // the parent together with its visible children.
    void placeInline(const Band &c, double x, double w)
    {
        if (!bandVisible(c))
            return;
        const double h = bandHeight(c, w);
        emitBand(c, x, h, QColor(), w);
        m_y += h;
        for (const auto &cc : c.children)
            placeInline(*cc, x, w);
    }

    // Ends a partly filled row of columns by moving below its tallest cell. With no row open it
    // leaves the position alone, so callers may use it freely.
    void flushColumns()
    {
        if (m_col > 0) {
            m_y += m_lineH;
            m_col = 0;
        }
        m_lineH = 0;
    }

    // Turns a band's visible objects into page items at the current position without moving it;
    // callers advance m_y themselves. A negative width stands for the full body width.
    void emitBand(const Band &b, double xOff, double h, const QColor &shade, double width = -1)
    {
        if (width < 0)
            width = m_page->bodyWidth();
        const double left = m_page->marginLeft + xOff;
        // The shade is added ahead of the objects, so that drawing the items in order leaves it
        // behind them.
        if (shade.isValid()) {
            Item it;
            it.kind = Item::Shade;
            it.role = m_role;
            it.r = QRectF(left, m_y, width, h);
            it.fill = shade;
            m_cur->items.push_back(std::move(it));
        }
        for (const Object &o : b.objects) {
            if (!o.visible.isNull() && !truthy(o.visible.eval(*this)))
                continue;
            Item it;
            it.obj = &o;
            it.role = m_role;
            double oh = o.h;
            // Stretching objects follow the band: when it grows from 5 to 9 mm, an object at y = 1
            // becomes 8 mm high.
            if (o.stretch && h > b.height)
                oh = qMax(o.h, h - o.y);
            // A line keeps a width of zero, which makes it vertical; other objects with no width
            // run to the right edge.
            it.r = QRectF(left + o.x, m_y + o.y, o.w > 0 || o.kind == Object::Line ? o.w : width - o.x, oh);
            switch (o.kind) {
            case Object::Text:
                it.kind = Item::Text;
                it.text = o.text.eval(*this, nullptr, &it.value);
                it.lines = linesOf(o, it.text, it.r.size());
                break;
            case Object::Barcode:
                it.kind = Item::Barcode;
                it.text = o.text.eval(*this).trimmed();
                break;
            case Object::Picture:
                it.kind = Item::Picture;
                it.image = picture(o);
                if (it.image.isNull())
                    continue;
                break;
            case Object::Line: it.kind = Item::Line; break;
            case Object::Rect: it.kind = Item::Rect; break;
            case Object::Ellipse: it.kind = Item::Ellipse; break;
            case Object::Chart:
                it.kind = Item::Chart;
                it.chart = chart(o);
                break;
            }
            m_cur->items.push_back(std::move(it));
        }
    }

    // Gives the image from a field's blob or from a file path, or a null image, which makes
    // emitBand skip the object. Blobs are cached by hash and files by path.
    QImage picture(const Object &o)
    {
        QByteArray bytes;
        QString key;
        if (!o.field.isNull()) {
            const QVariant v = o.field.eval(*this);
            if (v.isNull())
                return QImage();
            bytes = v.toByteArray();
            if (bytes.isEmpty())
                return QImage();
            // Rows of a batch usually repeat the same logo: decode it once and draw the same image,
            // which the PDF writer then stores once.
            if (bytes.constData() == m_lastPictureBytes.constData() && bytes.size() == m_lastPictureBytes.size()) {
                key = m_lastPictureKey;   // the very blob of the row before (a batch shares one copy)
            } else {
                key = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
                // Holding the bytes keeps their memory from being freed and reused. Otherwise
                // another blob of equal size at the same address would be taken for this picture.
                m_lastPictureBytes = bytes;
                m_lastPictureKey = key;
            }
        } else {
            QString path = o.text.eval(*this).trimmed();
            if (path.isEmpty())
                return QImage();
            // Relative paths start from the template's folder, not from the working directory.
            if (QFileInfo(path).isRelative())
                path = QDir(m_t.folder).filePath(path);
            key = path;
        }
        auto it = m_images.constFind(key);
        if (it != m_images.constEnd())
            return *it;
        QImage img;
        if (!bytes.isEmpty())
            img.loadFromData(bytes);
        else
            img.load(key);
        if (m_images.size() > 64)
            m_images.clear();
        // A failed load is stored as well, so a missing file is not tried again for each row while
        // the entry lasts.
        m_images.insert(key, img);
        return img;
    }

    std::shared_ptr<ChartData> chart(const Object &o)
    {
        auto data = std::make_shared<ChartData>();
        RowSource *q = query(o.dataset);
        // Reading the data moves the dataset, which may be the very one whose row is being
        // printed, so its position is restored before returning.
        const int save = q->current();
        if (o.chartType == QLatin1String("crosstab")) {
            QStringList linhas, colunas;
            QHash<QString, QStringList> celulas;   // row + '\n' + column -> values
            for (int r = 0; q->seek(r); ++r) {
                const QString l = field(o.dataset, o.crossRow).toString().trimmed();
                const QString c = field(o.dataset, o.crossCol).toString().trimmed();
                // A row whose column equals crossHide keeps its line in the grid but adds no
                // column or cell.
                if (!o.crossHide.isEmpty() && c.compare(o.crossHide, Qt::CaseInsensitive) == 0) {
                    if (!linhas.contains(l))
                        linhas << l;
                    continue;
                }
                if (!linhas.contains(l))
                    linhas << l;
                if (!colunas.contains(c))
                    colunas << c;
                QStringList v;
                for (const QString &f : o.crossValues) {
                    const QVariant x = field(o.dataset, f);
                    v << (x.typeId() == QMetaType::Double ? QLocale(QLocale::Portuguese, QLocale::Brazil).toString(x.toDouble(), 'f', 2)
                                                          : x.toString());
                }
                // Rows that share line and column overwrite one another, so the last one read
                // shows.
                celulas.insert(l + QLatin1Char('\n') + c, v);
            }
            // Lines are sorted as text, while columns keep the order in which they first appear.
            std::sort(linhas.begin(), linhas.end());
            QStringList h1{QString()}, h2{QString()};
            for (const QString &c : colunas)
                for (int i = 0; i < o.crossValues.size(); ++i) {
                    // The column name stands over its first value only: columns Jan and Fev with
                    // values Qtd and Valor give "", Jan, "", Fev, "" above "", Qtd, Valor, Qtd,
                    // Valor.
                    h1 << (i == 0 ? c : QString());
                    h2 << o.crossValues[i];
                }
            data->grid << h1 << h2;
            for (const QString &l : linhas) {
                QStringList row{l};
                for (const QString &c : colunas) {
                    const QStringList v = celulas.value(l + QLatin1Char('\n') + c);
                    // A combination without data has an empty list, and value(i) then yields empty
                    // text, which keeps the columns aligned.
                    for (int i = 0; i < o.crossValues.size(); ++i)
                        row << v.value(i);
                }
                data->grid << row;
            }
            q->seek(save);
            return data;
        }
        for (int r = 0; q->seek(r); ++r) {
            data->labels << o.chartLabel.eval(*this);
            QVariant v;
            o.chartValue.eval(*this, &v);
            data->values << v.toDouble();
        }
        q->seek(save);
        return data;
    }

    // ------------------------------------------------------------ data
    QVariantList groupKeys(const DataBlock &b) const
    {
        QVariantList keys;
        for (const Group *g : b.groups)
            keys << g->condition.eval(*this);
        return keys;
    }

    // Prints footers from the innermost group out to level `from`. A group stays open until its
    // footer is placed, so a page break caused by that footer still repeats the group's header.
    void closeGroups(const DataBlock &b, int from)
    {
        for (int gi = int(b.groups.size()) - 1; gi >= from; --gi) {
            const Group *g = b.groups[gi];
            if (g->footer)
                placeBand(*g->footer);
            m_openGroups.removeAll(g);
        }
    }

    // Rows of a data block: the subset of a detail, or every row of the dataset, read as they come.
    struct Rows {
        RowSource *q;
        const QVector<int> *subset;
        // Past the end of a subset this gives -1, which makes seek fail and ends the loops just as
        // the end of a dataset does.
        int at(int i) const { return subset ? (i < subset->size() ? (*subset)[i] : -1) : i; }
        bool seek(int i) const
        {
            const int r = at(i);
            return r >= 0 && q->seek(r);
        }
    };

    // Height the rest of the group at level `gi` takes, from the current row on.
    double groupHeight(const DataBlock &b, const Rows &rows, int pos, int gi)
    {
        const double w = columnWidth(*b.band);
        double h = 0;
        const QVariantList start = groupKeys(b);
        int n = 0;
        for (int i = pos; rows.seek(i); ++i) {
            const QVariantList k = groupKeys(b);
            if (k.mid(0, gi + 1) != start.mid(0, gi + 1))
                break;
            // Only the first cell of each row of columns adds height: five records in two columns
            // count as three rows.
            if (n++ % b.band->columns == 0)
                h += totalHeight(*b.band, w);
        }
        // The scan has moved the dataset, so it returns to the row about to be printed.
        rows.seek(pos);
        for (int j = gi; j < int(b.groups.size()); ++j) {
            if (b.groups[j]->header) h += totalHeight(*b.groups[j]->header, m_page->bodyWidth());
            if (b.groups[j]->footer) h += totalHeight(*b.groups[j]->footer, m_page->bodyWidth());
        }
        return h;
    }

    // Prints a block row by row. When a key changes, footers of the ended groups come first, then
    // the new headers, then the row, then its details and subreports. Running totals restart at
    // each call, so a detail counts anew for each master row.
    void runBlock(const DataBlock &b, const QVector<int> *subset)
    {
        if (!b.subreport.isEmpty()) {
            runSubreport(b.subreport);
            return;
        }
        const Rows rows{query(b.dataset), subset};
        resetAggs(AggInfo::Running, &b);
        QVariantList prev;
        int shadeRow = 0;
        int i = 0;
        for (; rows.seek(i); ++i) {
            int changed = -1;
            QVariantList keys = groupKeys(b);
            if (i == 0) {
                changed = 0;
            } else {
                // The outermost changed level decides: going from (SP, Centro) to (RJ, Centro)
                // gives 0, so both groups close and reopen although the inner value is the same.
                for (int gi = 0; gi < keys.size(); ++gi)
                    if (keys[gi] != prev[gi]) { changed = gi; break; }
                if (changed >= 0) {
                    rows.seek(i - 1);   // footers show the group that ends
                    closeGroups(b, changed);
                    rows.seek(i);
                }
            }
            prev = keys;
            if (changed >= 0 && !b.groups.empty()) {
                flushColumns();
                for (int gi = changed; gi < int(b.groups.size()); ++gi) {
                    const Group *g = b.groups[gi];
                    resetAggs(AggInfo::GroupScope, g);
                    if (g->startNewPage && m_hasBody)
                        newPage();
                    else if (g->keepTogether && m_hasBody) {
                        const double gh = groupHeight(b, rows, i, gi);
                        const double room = limit() - m_page->marginTop;
                        // The group moves to a new page only if it would fit there; one taller
                        // than a page starts where it is.
                        if (m_y + gh > limit() && gh <= room)
                            newPage();
                    }
                    if (g->header) {
                        // A header never ends a page: it goes with the first row after it.
                        const double first = totalHeight(*b.band, columnWidth(*b.band));
                        ensureRoom(totalHeight(*g->header, m_page->bodyWidth()) + first);
                        placeBand(*g->header);
                    }
                    // Opened only after its header is placed. Otherwise a page break in ensureRoom
                    // would repeat the header at the top of the page and it would then be printed
                    // a second time.
                    m_openGroups.push_back(g);
                }
                shadeRow = 0;
            }
            m_line = i + 1;
            // Every second row is shaded, starting with the second after a group change.
            QColor shade = (b.band->shade.isValid() && shadeRow++ % 2 == 1) ? b.band->shade : QColor();
            if (!b.band->tint.isNull()) {
                const QString nome = b.band->tint.eval(*this).toString().trimmed();
                if (!nome.isEmpty()) {
                    // A pale shade of the colour, so the row's dark text reads on it.
                    const QColor cor = CorRegional::ParaQColor(CorRegional::TextoParaCor(nome));
                    // Keeps a quarter of each channel's distance from white: 0 becomes 192 and 200
                    // becomes 242.
                    const auto clara = [](int c) { return 255 - (255 - c) / 4; };
                    shade = QColor(clara(cor.red()), clara(cor.green()), clara(cor.blue()));
                }
            }
            bool fed = false;
            placeBand(*b.band, shade, [&] { feed(b); fed = true; });
            if (!fed)
                feed(b);   // a hidden row still counts in the totals
            for (const auto &s : b.subs) {
                if (s.detail) {
                    flushColumns();
                    runDetail(s, rows.q);
                    // The detail may have moved this same dataset, so the row is restored for the
                    // next sub and for page footers.
                    rows.seek(i);
                } else if (!s.page.isEmpty()) {
                    flushColumns();
                    runSubreport(s.page);
                    rows.seek(i);
                }
            }
        }
        // The loop ends one past the last row, so footers need the step back. With no rows no
        // group was opened and nothing is closed.
        if (i > 0) {
            rows.seek(i - 1);
            closeGroups(b, 0);
        }
        flushColumns();
    }

    // Prints the detail rows that belong to the current master row, or all rows when no link field
    // is given. With no match nothing is printed.
    void runDetail(const DataBlock::Sub &s, RowSource *master)
    {
        RowSource *dq = query(s.detail->dataset);
        if (s.linkDetail.isEmpty()) {
            runBlock(*s.detail, nullptr);
            return;
        }
        // The first use scans the whole detail dataset once and lists its row numbers by key;
        // later master rows only look theirs up. Keys are compared as plain text on both sides.
        if (!m_detailIndex.contains(s.detail.get())) {
            auto &index = m_detailIndex[s.detail.get()];
            const int col = dq->fieldIndex(s.linkDetail);
            if (col < 0)
                throw ReportError(QStringLiteral("Campo de ligação desconhecido: %1.%2").arg(s.detail->dataset, s.linkDetail));
            for (int r = 0; dq->seek(r); ++r)
                index[plainText(dq->value(col))].push_back(r);
        }
        const QString key = plainText(field(masterName(master), s.linkMaster));
        // Kept as a local list because nested details may add to m_detailIndex while runBlock
        // still reads these rows.
        const QVector<int> rows = m_detailIndex[s.detail.get()].value(key);
        if (!rows.isEmpty())
            runBlock(*s.detail, &rows);
    }

    QString masterName(RowSource *q) const
    {
        for (auto it = m_ds.constBegin(); it != m_ds.constEnd(); ++it)
            if (it.value() == q)
                return it.key();
        return QString();
    }

    // Prints another template page's title, blocks and summary within the current page. m_page
    // does not change, so size, margins, header and footer stay those of the running section.
    void runSubreport(const QString &name)
    {
        const Page *p = m_t.page(name);
        if (!p)
            throw ReportError(QStringLiteral("Sub-relatório desconhecido: página %1").arg(name));
        // Nine nested levels are allowed (depth 0 to 8); the tenth throws, which stops a subreport
        // that calls itself.
        if (m_subDepth > 8)
            throw ReportError(QStringLiteral("Sub-relatório %1 chama a si mesmo").arg(name));
        ++m_subDepth;
        flushColumns();
        if (p->title)
            placeBand(*p->title);
        for (const auto &b : p->blocks)
            runBlock(*b, nullptr);
        if (p->summary)
            placeBand(*p->summary);
        --m_subDepth;
    }

    Template &m_t;
    const Datasets &m_ds;
    const Variables &m_vars;
    const PageSink &m_sink;
    int m_pageNo;
    int m_produced = 0;
    const Page *m_page = nullptr;
    std::optional<RenderedPage> m_cur;
    double m_y = 0;
    Item::Role m_role = Item::Body;
    bool m_hasBody = false;
    bool m_firstPageOfSection = true;
    int m_col = 0;
    double m_lineH = 0;
    int m_line = 0;
    int m_subDepth = 0;
    std::vector<AggInfo> m_aggs;
    QList<const Group *> m_openGroups;
    QHash<QString, QImage> m_images;
    QByteArray m_lastPictureBytes;   // the blob last decoded, kept so that its data cannot move
    QString m_lastPictureKey;
    struct FieldKey {
        QString dataset, name;
        bool operator==(const FieldKey &o) const { return name == o.name && dataset == o.dataset; }
        friend size_t qHash(const FieldKey &k, size_t seed) { return qHashMulti(seed, k.dataset, k.name); }
    };
    struct FieldPlace {
        RowSource *source;
        int col;
    };
    mutable QHash<FieldKey, FieldPlace> m_fields;
    // Lines of the texts laid out so far, by object, text and box: stubs repeat most of their texts.
    struct LinesKey {
        const Object *obj;
        QString text;
        QSizeF box;
        bool operator==(const LinesKey &o) const { return obj == o.obj && box == o.box && text == o.text; }
        friend size_t qHash(const LinesKey &k, size_t seed)
        {
            return qHashMulti(seed, k.obj, k.text, k.box.width(), k.box.height());
        }
    };
    QHash<LinesKey, std::vector<TextLine>> m_lines;

    std::vector<TextLine> linesOf(const Object &o, const QString &text, const QSizeF &box)
    {
        // Font, wrapping and alignment are not in the key because the object's address stands for
        // them; they must not change during a run.
        LinesKey key{&o, text, box};
        const auto found = m_lines.constFind(key);
        if (found != m_lines.constEnd())
            return *found;
        if (m_lines.size() >= 4096)
            m_lines.clear();   // bounded; the texts every page repeats come back at once
        std::vector<TextLine> l = layoutText(o, text, box);
        m_lines.insert(std::move(key), l);
        return l;
    }
    QHash<const DataBlock *, QHash<QString, QVector<int>>> m_detailIndex;
    mutable QSet<QString> m_evalVars;
};

Layout::Layout(std::shared_ptr<Template> tpl, const Datasets &datasets, const Variables &variables,
               const QSet<int> &hiddenIndexes, const QSet<QString> &hiddenNames)
    : m_tpl(std::move(tpl)), m_datasets(datasets), m_variables(variables),
      m_hiddenIndexes(hiddenIndexes), m_hiddenNames(hiddenNames)
{
}

Layout::~Layout() = default;

// Lays out the pages in template order, numbering from firstNumber, and returns how many were
// produced. Hidden names must be in lower case. A page skipped here can still be printed as a
// subreport.
int Layout::run(int firstNumber, const PageSink &sink)
{
    PageSink wrap = [&](RenderedPage &p) {
        // Items point to objects inside the template, so each page is given the template it
        // belongs to before it reaches the caller.
        p.tpl = m_tpl;
        sink(p);
    };
    Engine e(*m_tpl, m_datasets, m_variables, wrap, firstNumber);
    for (int i = 0; i < int(m_tpl->pages.size()); ++i) {
        const Page &p = *m_tpl->pages[i];
        if (p.subreportOnly || m_hiddenIndexes.contains(i) || m_hiddenNames.contains(p.name.toLower()))
            continue;
        e.runSection(p);
    }
    return e.produced();
}

} // namespace report
