#pragma once
#include <QHash>
#include <QImage>
#include <QRectF>
#include <QSet>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "core/report/Template.h"

namespace db { class Query; }

namespace report {

// Space left on each side of a text, in mm: measured by the layout and kept by the renderer.
constexpr double TextPadding = 0.5;

// Points of a chart, read from its dataset while the page is laid out.
struct ChartData {
    QStringList labels;
    QList<double> values;
};

// One placed object of a laid-out page; rectangles in millimetres from the page's top left.
struct Item {
    enum Kind { Text, Picture, Line, Rect, Ellipse, Barcode, Chart, Shade } kind = Text;
    const Object *obj = nullptr;   // style (null for a band's row shading)
    QRectF r;
    QString text;                  // Text: the content; Barcode: the data
    QVariant value;                // Text made of one expression: its value (spreadsheet export)
    QImage image;
    QColor fill;
    std::shared_ptr<ChartData> chart;
};

// A laid-out page: what preview, printer and every export draw.
struct RenderedPage {
    QSizeF size;                   // mm
    int number = 0;                // 1-based, across appended runs
    std::vector<Item> items;
    std::shared_ptr<const Template> tpl;   // keeps the styles alive
};

using Datasets = QHash<QString, db::Query *>;   // keys in lower case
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

} // namespace report
