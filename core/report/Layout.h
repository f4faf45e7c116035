#pragma once
#include <QHash>
#include <QImage>
#include <QMarginsF>
#include <QRectF>
#include <QSet>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "core/report/RowSource.h"
#include "core/report/Template.h"

namespace report {

// Space left on each side of a text, in mm: measured by the layout and kept by the renderer.
constexpr double TextPadding = 0.5;

// Points of a chart, read from its dataset while the page is laid out.
struct ChartData {
    QStringList labels;
    QList<double> values;
    QVector<QStringList> grid;     // cross table: header rows, then one row per row value
};

// One line of a laid-out text: the characters [start, start + length) of the item's text (trailing
// blanks included) and its place in millimetres, relative to the item's rectangle less its padding.
// The layout breaks the lines once, so that every output (PDF, printer, image at any resolution,
// preview) shows the same lines.
struct TextLine {
    int start = 0;
    int length = 0;
    double y = 0;                  // top, vertical alignment applied
    double height = 0;
    double width = 0;              // natural width of the glyphs
    bool paragraphEnd = true;      // last line of its paragraph (justified text leaves it ragged)
};

// One placed object of a laid-out page; rectangles in millimetres from the page's top left.
struct Item {
    enum Kind { Text, Picture, Line, Rect, Ellipse, Barcode, Chart, Shade } kind = Text;
    const Object *obj = nullptr;   // style (null for a band's row shading)
    QRectF r;
    QString text;                  // Text: the content; Barcode: the data
    std::vector<TextLine> lines;   // Text: the lines that fit its rectangle
    QVariant value;                // Text with one expression (literals around it allowed): its raw value
    // Where the item came from: the data of the report, the page furniture (page header and footer)
    // or a header repeated on a later sheet (column header, group header). Exports that are not
    // paged keep the body only.
    enum Role { Body, PageHeader, PageFooter, Repeat } role = Body;
    QImage image;
    QColor fill;
    std::shared_ptr<ChartData> chart;
};

// A laid-out page: what preview, printer and every export draw.
struct RenderedPage {
    QSizeF size;                   // mm
    QMarginsF margins;             // mm, of the template's page
    int number = 0;                // 1-based, across appended runs
    std::vector<Item> items;
    std::shared_ptr<const Template> tpl;   // keeps the styles alive
};

using Datasets = QHash<QString, RowSource *>;   // keys in lower case
using Variables = QHash<QString, QVariant>;     // keys in lower case
using PageSink = std::function<void(RenderedPage &)>;

// Lays the pages of one template out, one at a time, and hands each to the sink as soon as it is
// complete, so that no more than one page is held however long the run.
class Layout {
public:
    Layout(std::shared_ptr<Template> tpl, const Datasets &datasets, const Variables &variables,
           const QSet<int> &hiddenIndexes, const QSet<QString> &hiddenNames);
    ~Layout();
    // Returns the number of pages produced; page numbers start at firstNumber.
    int run(int firstNumber, const PageSink &sink);
private:
    class Engine;
    std::shared_ptr<Template> m_tpl;
    const Datasets &m_datasets;
    const Variables &m_variables;
    QSet<int> m_hiddenIndexes;
    QSet<QString> m_hiddenNames;
};

// Height in mm of a text wrapped in the given width (mm) with the object's font.
double measureTextHeight(const Object &o, const QString &text, double widthMm);

// Breaks a text into lines for a rectangle of the given size (mm) with the object's font, wrapping
// and alignment, in units that do not depend on any output's resolution. Lines that fall outside
// the rectangle are left out (the first line always stays).
std::vector<TextLine> layoutText(const Object &o, const QString &text, const QSizeF &boxMm);

} // namespace report
