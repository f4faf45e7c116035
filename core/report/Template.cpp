/*
 * Turns the XML text of a report into a tree of pages, groups, data blocks, bands and objects,
 * compiling its expressions and texts on the way so that mistakes in them surface at load time.
 * Template::parse checks the root, takes the default font from it and hands each page to one
 * Reader, which descends from page to group to data block to band to object. The Reader remembers
 * the page being filled, because groups and the blocks inside them are stored on that page however
 * deeply they are nested. Problems found on the way end the whole parse with a ReportError, so a
 * half-read template is not returned.
 */
#include "core/report/Template.h"

#include <QDomDocument>
#include <QDomElement>

namespace report {

namespace {

struct Defaults {
    QString family = QStringLiteral("Arial");
    double size = 9;
};

// Being [[noreturn]], it lets exprAttr and textOf end in a catch block without returning a value.
// The tag name and reason go through one two-argument arg() call, so a percent sign inside either
// is not taken for a placeholder.
[[noreturn]] void fail(const QString &tpl, const QDomElement &e, const QString &why)
{
    throw ReportError(QStringLiteral("Modelo de relatório %1, linha %2 (<%3>): %4")
                          .arg(tpl).arg(e.lineNumber()).arg(e.tagName(), why));
}

// Accepts a decimal comma or point: "2,5" and "2.5" both give 2.5. Text that is still no number,
// such as "1.234,5" (which becomes "1.234.5"), quietly gives the default instead of an error.
double numAtributo(const QDomElement &e, const QString &attr, double def)
{
    if (!e.hasAttribute(attr))
        return def;
    bool ok = false;
    const double d = e.attribute(attr).trimmed().replace(u',', u'.').toDouble(&ok);
    return ok ? d : def;
}

// The default counts only when the attribute is absent. When present, anything but the four
// accepted words means false, even an empty value, so wrap="" turns wrapping off although its
// default is true.
bool flag(const QDomElement &e, const QString &attr, bool def = false)
{
    if (!e.hasAttribute(attr))
        return def;
    const QString v = e.attribute(attr).trimmed().toLower();
    return v == QLatin1String("1") || v == QLatin1String("true") || v == QLatin1String("sim") || v == QLatin1String("yes");
}

// A missing attribute gives a default-constructed Expr, which readGroup detects with isNull(). An
// error from the compiler is raised again through fail(), which adds the template name, line and
// tag that the compiler does not receive.
Expr exprAttr(const QString &tpl, const QDomElement &e, const QString &attr)
{
    if (!e.hasAttribute(attr))
        return Expr();
    try {
        return Expr::compile(e.attribute(attr));
    } catch (const ReportError &err) {
        fail(tpl, e, err.message());
    }
}

TextTemplate textOf(const QString &tpl, const QDomElement &e, const QString &text, const QString &format)
{
    try {
        return TextTemplate::compile(text, format);
    } catch (const ReportError &err) {
        fail(tpl, e, err.message());
    }
}

// Sizes are upright, in millimetres. A name not matched above falls through to 210 x 297, so an
// unknown paper is not reported as an error.
QSizeF paperSize(const QString &name)
{
    const QString n = name.trimmed().toUpper();
    if (n == QLatin1String("A5")) return {148, 210};
    if (n == QLatin1String("LETTER") || n == QLatin1String("CARTA")) return {215.9, 279.4};
    if (n == QLatin1String("LEGAL") || n == QLatin1String("OFICIO")) return {215.9, 355.6};
    return {210, 297};
}

class Reader {
public:
    Reader(Template &t, const Defaults &d) : m_t(t), m_def(d) {}

    // Settings are resolved page first, then root, then a built-in value. m_page must be set
    // before the children are read, since readGroup and readData depend on it.
    void readPage(const QDomElement &pe, const QDomElement &root)
    {
        auto page = std::make_unique<Page>();
        // The page is added to the template only at the end of this method, so size() counts the
        // earlier pages and the first unnamed one becomes "Page1".
        page->name = pe.attribute(QStringLiteral("name"), QStringLiteral("Page%1").arg(m_t.pages.size() + 1));
        // Paper, width and height are all taken from one element: the page if it has paper or
        // width, otherwise the root. The two are not mixed.
        const QDomElement &src = pe.hasAttribute(QStringLiteral("paper")) || pe.hasAttribute(QStringLiteral("width")) ? pe : root;
        QSizeF size = paperSize(src.attribute(QStringLiteral("paper"), QStringLiteral("A4")));
        // An explicit width or height replaces just that side of the named paper: A4 with
        // height="100" gives 210 x 100.
        size.setWidth(numAtributo(src, QStringLiteral("width"), size.width()));
        size.setHeight(numAtributo(src, QStringLiteral("height"), size.height()));
        const QString orient = pe.attribute(QStringLiteral("orientation"), root.attribute(QStringLiteral("orientation")));
        // The swap comes after width and height are applied and does not look at which side is
        // longer: 210 x 297 becomes 297 x 210, so explicit sizes are read as those of the upright
        // sheet.
        if (orient.startsWith(QLatin1String("land"), Qt::CaseInsensitive) || orient.startsWith(QLatin1String("paisagem"), Qt::CaseInsensitive))
            size.transpose();
        page->size = size;
        // The comma separates values here, so decimals need a point: "10,15" is two margins,
        // giving left 10, top 15, right 10, bottom 15. A single "10" applies to all four sides,
        // and a piece that is no number counts as 0.
        const QString margins = pe.attribute(QStringLiteral("margins"), root.attribute(QStringLiteral("margins"), QStringLiteral("10")));
        QList<double> m;
        for (const QString &p : margins.split(u',', Qt::SkipEmptyParts))
            m << p.trimmed().toDouble();
        if (m.size() == 1) m = {m[0], m[0], m[0], m[0]};
        if (m.size() == 2) m = {m[0], m[1], m[0], m[1]};
        if (m.size() != 4) fail(m_t.name, pe, QStringLiteral("margins deve ter 1, 2 ou 4 números (esquerda, topo, direita, base)"));
        page->marginLeft = m[0]; page->marginTop = m[1]; page->marginRight = m[2]; page->marginBottom = m[3];
        page->subreportOnly = flag(pe, QStringLiteral("subreport"));
        // A borrowed pointer; it stays good when the unique_ptr is moved into the template below,
        // because the Page itself does not move.
        m_page = page.get();

        // Tags are compared in lower case. A band given twice replaces the earlier one, whereas
        // data, group and subreport elements add up in document order.
        for (QDomElement e = pe.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            const QString tag = e.tagName().toLower();
            if (tag == QLatin1String("title")) page->title = readBand(e, Band::Title);
            else if (tag == QLatin1String("pageheader")) page->pageHeader = readBand(e, Band::PageHeader);
            else if (tag == QLatin1String("columnheader")) page->columnHeader = readBand(e, Band::ColumnHeader);
            else if (tag == QLatin1String("pagefooter")) page->pageFooter = readBand(e, Band::PageFooter);
            else if (tag == QLatin1String("summary")) page->summary = readBand(e, Band::Summary);
            else if (tag == QLatin1String("data")) page->blocks.push_back(readData(e, {}));
            else if (tag == QLatin1String("group")) readGroup(e, {});
            else if (tag == QLatin1String("subreport")) {
                // A block with neither dataset nor band, told apart by its subreport name. The
                // name is not looked up here, so it may refer to a page that comes later.
                auto b = std::make_unique<DataBlock>();
                b->subreport = e.attribute(QStringLiteral("page"));
                page->blocks.push_back(std::move(b));
            } else fail(m_t.name, e, QStringLiteral("elemento desconhecido numa página"));
        }
        m_t.pages.push_back(std::move(page));
    }

private:
    // `outer` is passed by value so that each level extends its own copy of the path. With group B
    // inside group A, data in B gets {A, B}, while data that follows B directly in A still gets
    // {A}.
    void readGroup(const QDomElement &ge, std::vector<Group *> outer)
    {
        auto g = std::make_unique<Group>();
        g->condition = exprAttr(m_t.name, ge, QStringLiteral("expr"));
        if (g->condition.isNull())
            fail(m_t.name, ge, QStringLiteral("o grupo precisa de expr"));
        g->keepTogether = flag(ge, QStringLiteral("keeptogether"));
        g->startNewPage = flag(ge, QStringLiteral("newpage"));
        g->repeatHeader = flag(ge, QStringLiteral("repeatheader"));
        // The path holds plain pointers; the page owns the groups. They stay valid as the page's
        // vector grows, since only the unique_ptrs are moved.
        outer.push_back(g.get());
        // Kept because g is empty after the move on the next line, while the header and footer are
        // still to be filled in.
        Group *gp = g.get();
        m_page->groups.push_back(std::move(g));
        // A nested group counts as content too: the recursive call has already failed if that
        // group had no data of its own.
        bool inner = false;
        for (QDomElement e = ge.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            const QString tag = e.tagName().toLower();
            if (tag == QLatin1String("header")) gp->header = readBand(e, Band::GroupHeader);
            else if (tag == QLatin1String("footer")) gp->footer = readBand(e, Band::GroupFooter);
            else if (tag == QLatin1String("group")) { readGroup(e, outer); inner = true; }
            else if (tag == QLatin1String("data")) { m_page->blocks.push_back(readData(e, outer)); inner = true; }
            else fail(m_t.name, e, QStringLiteral("um grupo contém header, footer, group ou data"));
        }
        if (!inner)
            fail(m_t.name, ge, QStringLiteral("o grupo não tem banda de dados"));
    }

    // One element serves as both block and band: readBand takes its attributes, objects and child
    // bands, and the loop here takes the detail and subreport elements that readBand passes over.
    // Other tags need no check here because readBand has already read or refused them.
    std::unique_ptr<DataBlock> readData(const QDomElement &de, const std::vector<Group *> &groups)
    {
        auto b = std::make_unique<DataBlock>();
        b->dataset = de.attribute(QStringLiteral("dataset"));
        if (b->dataset.isEmpty())
            fail(m_t.name, de, QStringLiteral("a banda de dados precisa de dataset"));
        b->groups = groups;
        b->band = readBand(de, Band::Data);
        for (QDomElement e = de.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            const QString tag = e.tagName().toLower();
            if (tag == QLatin1String("detail")) {
                DataBlock::Sub s;
                // Details start with an empty group path, so they do not inherit the groups around
                // the master. The call recurses, so a detail may hold further details.
                s.detail = readData(e, {});
                const QString link = e.attribute(QStringLiteral("link"));
                // The detail field stands left of the first "=" and the master field right of it:
                // "idPedido=id" links detail idPedido to master id. A bare "id" uses that name on
                // both sides, and without a link both names stay empty.
                if (!link.isEmpty()) {
                    s.linkDetail = link.section(u'=', 0, 0).trimmed();
                    s.linkMaster = link.section(u'=', 1).trimmed();
                    if (s.linkMaster.isEmpty()) s.linkMaster = s.linkDetail;
                }
                b->subs.push_back(std::move(s));
            } else if (tag == QLatin1String("subreport")) {
                DataBlock::Sub s;
                s.page = e.attribute(QStringLiteral("page"));
                b->subs.push_back(std::move(s));
            }
        }
        return b;
    }

    // Shared by all band types, including child bands, for which it calls itself. Child elements
    // other than child, detail and subreport are handed to readObject, which refuses unknown tags.
    std::unique_ptr<Band> readBand(const QDomElement &be, Band::Type type)
    {
        auto band = std::make_unique<Band>();
        band->type = type;
        band->name = be.attribute(QStringLiteral("name"));
        // "h" wins over "height", which is also used when "h" is not a number; with neither the
        // band has height 0.
        band->height = numAtributo(be, QStringLiteral("h"), numAtributo(be, QStringLiteral("height"), 0));
        band->visible = exprAttr(m_t.name, be, QStringLiteral("visible"));
        band->startNewPage = flag(be, QStringLiteral("newpage"));
        if (be.hasAttribute(QStringLiteral("shade"))) band->shade = QColor(be.attribute(QStringLiteral("shade")));
        band->tint = exprAttr(m_t.name, be, QStringLiteral("tint"));
        // The count is cut to a whole number and kept at 1 or more, so "2.9" gives 2 and "0" gives
        // 1.
        band->columns = qMax(1, int(numAtributo(be, QStringLiteral("columns"), 1)));
        band->columnGap = numAtributo(be, QStringLiteral("columngap"), 0);
        // Serves as the default for the band's own objects, each of which may override it. Child
        // bands do not inherit it; they read their own attribute.
        const bool bandStretch = flag(be, QStringLiteral("stretch"));
        for (QDomElement e = be.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            const QString tag = e.tagName().toLower();
            if (tag == QLatin1String("child")) {
                band->children.push_back(readBand(e, Band::Child));
                continue;
            }
            if (tag == QLatin1String("detail") || tag == QLatin1String("subreport"))
                continue;   // read by readData
            band->objects.push_back(readObject(e, bandStretch));
        }
        return band;
    }

    // Reads what all kinds share first, then lets the tag choose the kind and its extra
    // attributes. The order matters, because some branches change values already read, such as
    // visible for repeated texts and border for rectangles.
    Object readObject(const QDomElement &e, bool bandStretch)
    {
        Object o;
        const QString tag = e.tagName().toLower();
        o.x = numAtributo(e, QStringLiteral("x"), 0);
        o.y = numAtributo(e, QStringLiteral("y"), 0);
        o.w = numAtributo(e, QStringLiteral("w"), 0);
        o.h = numAtributo(e, QStringLiteral("h"), 0);
        o.name = e.attribute(QStringLiteral("name"));
        o.visible = exprAttr(m_t.name, e, QStringLiteral("visible"));
        o.font = QFont(e.attribute(QStringLiteral("font"), m_def.family));
        o.font.setPointSizeF(numAtributo(e, QStringLiteral("size"), m_def.size));
        o.font.setBold(flag(e, QStringLiteral("bold")));
        o.font.setItalic(flag(e, QStringLiteral("italic")));
        o.font.setUnderline(flag(e, QStringLiteral("underline")));
        // Unhinted glyphs are not fitted to a device's pixel grid, so text widths vary less
        // between resolutions.
        o.font.setHintingPreference(QFont::PreferNoHinting);
        // Set only when given, so the struct's own defaults remain: black for color and an invalid
        // colour, meaning none, for fill.
        if (e.hasAttribute(QStringLiteral("color"))) o.color = QColor(e.attribute(QStringLiteral("color")));
        if (e.hasAttribute(QStringLiteral("fill"))) o.fill = QColor(e.attribute(QStringLiteral("fill")));
        o.border = e.attribute(QStringLiteral("border")).toLower();
        o.lineWidth = numAtributo(e, QStringLiteral("linewidth"), 0.2);
        Qt::Alignment h = Qt::AlignLeft, v = Qt::AlignTop;
        const QString a = e.attribute(QStringLiteral("align")).toLower();
        if (a == QLatin1String("center")) h = Qt::AlignHCenter;
        else if (a == QLatin1String("right")) h = Qt::AlignRight;
        else if (a == QLatin1String("justify")) h = Qt::AlignJustify;
        const QString va = e.attribute(QStringLiteral("valign")).toLower();
        if (va == QLatin1String("center")) v = Qt::AlignVCenter;
        else if (va == QLatin1String("bottom")) v = Qt::AlignBottom;
        o.align = h | v;
        o.wrap = flag(e, QStringLiteral("wrap"), true);
        o.stretch = flag(e, QStringLiteral("stretch"), bandStretch);
        const QString format = e.attribute(QStringLiteral("format"));

        // On a text, "columns" names the dataset whose columns are repeated, not a number as it is
        // on a band. The pattern defaults to ".*", which takes every column.
        if (tag == QLatin1String("text") && e.hasAttribute(QStringLiteral("columns"))) {
            o.kind = Object::Text;
            o.repeatDataset = e.attribute(QStringLiteral("columns"));
            o.repeatMatch = e.attribute(QStringLiteral("match"), QStringLiteral(".*"));
            o.repeatText = e.text();
            o.repeatFormat = format;
            // Overrides any visible expression read above, so that the pattern object itself is
            // not drawn.
            o.visible = Expr::compile(QStringLiteral("false"));
            // each copy's text must compile
            textOf(m_t.name, e, o.repeatText.replace(QStringLiteral("{coluna}"), QStringLiteral("x")), format);
            // The replace() call in the trial compile changed repeatText in place; reading the
            // element again brings back "{coluna}" for the real copies.
            o.repeatText = e.text();
        } else if (tag == QLatin1String("text")) {
            o.kind = Object::Text;
            o.text = textOf(m_t.name, e, e.text(), format);
        } else if (tag == QLatin1String("picture")) {
            o.kind = Object::Picture;
            o.keepAspect = flag(e, QStringLiteral("keepaspect"), true);
            // "field" takes precedence; "src" is read only without it, and a picture with neither
            // gets an empty text.
            if (e.hasAttribute(QStringLiteral("field"))) o.field = exprAttr(m_t.name, e, QStringLiteral("field"));
            else o.text = textOf(m_t.name, e, e.attribute(QStringLiteral("src")), QString());
        } else if (tag == QLatin1String("line")) {
            o.kind = Object::Line;
        } else if (tag == QLatin1String("rect")) {
            o.kind = Object::Rect;
            if (o.border.isEmpty()) o.border = QStringLiteral("all");
        } else if (tag == QLatin1String("ellipse")) {
            o.kind = Object::Ellipse;
        } else if (tag == QLatin1String("barcode") || tag == QLatin1String("qrcode")) {
            o.kind = Object::Barcode;
            // A qrcode element is always "qr", whatever its type attribute says. For barcode the
            // type is lowered first, so "EAN13" passes the check below.
            o.symbology = tag == QLatin1String("qrcode") ? QStringLiteral("qr")
                                                          : e.attribute(QStringLiteral("type"), QStringLiteral("code128")).toLower();
            static const QStringList known = {QStringLiteral("i25"), QStringLiteral("code128"),
                                              QStringLiteral("ean13"), QStringLiteral("qr")};
            if (!known.contains(o.symbology))
                fail(m_t.name, e, QStringLiteral("tipo de código de barras desconhecido (i25, code128, ean13, qr)"));
            o.showText = flag(e, QStringLiteral("showtext"));
            // Trimmed so that line breaks and indentation around the value in the XML do not
            // become part of the code. Plain texts keep theirs.
            o.text = textOf(m_t.name, e, e.text().trimmed(), QString());
        } else if (tag == QLatin1String("chart")) {
            o.kind = Object::Chart;
            o.chartType = e.attribute(QStringLiteral("type"), QStringLiteral("bar")).toLower();
            o.dataset = e.attribute(QStringLiteral("dataset"));
            o.chartLabel = textOf(m_t.name, e, e.attribute(QStringLiteral("label")), QString());
            o.chartValue = textOf(m_t.name, e, e.attribute(QStringLiteral("value")), QString());
            o.title = e.attribute(QStringLiteral("title"));
            o.crossRow = e.attribute(QStringLiteral("rowfield"));
            o.crossCol = e.attribute(QStringLiteral("colfield"));
            o.crossHide = e.attribute(QStringLiteral("hidecol"));
            // "a, b" splits into "a" and " b"; the loop below removes the space so that the names
            // can match fields.
            o.crossValues = e.attribute(QStringLiteral("valuefields")).split(QLatin1Char(','), Qt::SkipEmptyParts);
            for (QString &v : o.crossValues)
                v = v.trimmed();
            // A crosstab needs its three field settings as well as the dataset that every chart
            // needs. Other chart types are not checked here.
            if (o.chartType == QLatin1String("crosstab") && (o.crossRow.isEmpty() || o.crossCol.isEmpty() || o.crossValues.isEmpty()))
                fail(m_t.name, e, QStringLiteral("a tabela cruzada precisa de rowfield, colfield e valuefields"));
            if (o.dataset.isEmpty())
                fail(m_t.name, e, QStringLiteral("o gráfico precisa de dataset"));
        } else {
            fail(m_t.name, e, QStringLiteral("objeto desconhecido"));
        }
        // The flag is raised and not lowered again, so one such object on any page marks the whole
        // template.
        if (o.text.usesTotalPages())
            m_t.usesTotalPages = true;
        return o;
    }

    // A reference to the template that parse() owns, so a Reader must not outlive it.
    Template &m_t;
    Defaults m_def;
    Page *m_page = nullptr;
};

} // namespace

// Throws ReportError for malformed XML, a wrong root, an unknown element or a template without
// pages; otherwise the result holds pages and variables in document order.
std::shared_ptr<Template> Template::parse(const QByteArray &xml, const QString &name, const QString &folder)
{
    QDomDocument doc;
    QString error;
    int line = 0;
    if (!doc.setContent(xml, &error, &line))
        throw ReportError(QStringLiteral("Modelo de relatório %1 inválido, linha %2: %3").arg(name).arg(line).arg(error));
    const QDomElement root = doc.documentElement();
    // The root name must match exactly, in lower case, unlike the tags below it, which are lowered
    // before comparison.
    if (root.tagName() != QLatin1String("report"))
        throw ReportError(QStringLiteral("Modelo de relatório %1: o elemento raiz deve ser <report>").arg(name));
    auto t = std::make_shared<Template>();
    t->name = name;
    t->folder = folder;
    // Must be complete before the Reader is built, since the Reader keeps its own copy. A root
    // with size="11" and no font gives Arial 11 to objects that set neither.
    Defaults d;
    d.family = root.attribute(QStringLiteral("font"), d.family);
    d.size = numAtributo(root, QStringLiteral("size"), d.size);
    Reader reader(*t, d);
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString tag = e.tagName().toLower();
        if (tag == QLatin1String("page")) {
            reader.readPage(e, root);
        } else if (tag == QLatin1String("variable")) {
            Variable v;
            v.name = e.attribute(QStringLiteral("name"));
            v.value = textOf(name, e, e.text(), QString());
            t->variables.push_back(std::move(v));
        } else {
            fail(name, e, QStringLiteral("esperava <page> ou <variable>"));
        }
    }
    if (t->pages.empty())
        throw ReportError(QStringLiteral("Modelo de relatório %1 sem páginas").arg(name));
    return t;
}

// Ignores case and returns the first match, so a later page with the same name cannot be reached
// this way. Returns null when nothing matches; otherwise the page belongs to the template and
// lives as long as it does.
const Page *Template::page(const QString &n) const
{
    for (const auto &p : pages)
        if (p->name.compare(n, Qt::CaseInsensitive) == 0)
            return p.get();
    return nullptr;
}

} // namespace report
