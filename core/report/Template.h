#pragma once
#include <QColor>
#include <QFont>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "core/report/Expr.h"

class QDomElement;

namespace report {

// One drawable object of a band; positions and sizes in millimetres, relative to the band.
struct Object {
    enum Kind { Text, Picture, Line, Rect, Ellipse, Barcode, Chart } kind = Text;
    QString name;                // hidden by name from the program (Report::hideObject)
    double x = 0, y = 0, w = 0, h = 0;
    TextTemplate text;           // Text: the content; Barcode: the data; Picture: file name
    Expr visible;                // empty: always shown
    Expr field;                  // Picture from a blob field
    QFont font;
    QColor color = Qt::black;    // text, line and outline colour
    QColor fill;                 // background (invalid: none)
    QString border;              // "" none, "all", or letters of l t r b
    double lineWidth = 0.2;      // mm
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    bool wrap = true;
    bool stretch = false;
    bool keepAspect = true;
    QString symbology;           // Barcode: i25, code128, ean13, qr
    bool showText = false;       // Barcode: print the digits under the bars
    // Chart
    QString chartType;           // bar, pie, line
    QString dataset;
    TextTemplate chartLabel, chartValue;
    QString title;
    // Chart "crosstab": rows from one field, columns from another, the value fields in each cell; a
    // column named `crossHide` is left out.
    QString crossRow, crossCol, crossHide;
    QStringList crossValues;
    // Repeated per column: one copy for each column of `repeatDataset` whose name matches `repeatMatch`
    // (whole name), the i-th copy `w` further right, with "{coluna}" of its text replaced by the column's
    // name. The object itself is never drawn; its copies are made each time the report is laid out.
    QString repeatDataset, repeatMatch, repeatText, repeatFormat;
    bool repeatCopy = false;     // a copy made from a repeated object
};

struct Band {
    enum Type { Title, PageHeader, ColumnHeader, GroupHeader, Data, GroupFooter, Child, PageFooter, Summary } type = Data;
    QString name;
    double height = 0;
    std::vector<Object> objects;
    Expr visible;
    bool startNewPage = false;
    QColor shade;                // data bands: fill of every second row
    Expr tint;                   // data bands: fill of each row from a colour name ("clRed", "$00FF00")
    int columns = 1;
    double columnGap = 0;
    std::vector<std::unique_ptr<Band>> children;   // child bands printed right after this one
};

struct Group;

// A data band bound to a dataset, with the groups around it and the bands printed per row.
struct DataBlock {
    QString dataset;
    std::unique_ptr<Band> band;
    std::vector<Group *> groups;                    // outermost first
    // Per row: detail data blocks (linked to the master row) and sub-reports, in order.
    struct Sub {
        std::unique_ptr<DataBlock> detail;
        QString linkDetail, linkMaster;             // detail field = master field
        QString page;                               // sub-report: name of a page of the template
    };
    std::vector<Sub> subs;
    QString subreport;                              // top-level sub-report entry (no dataset)
};

struct Group {
    Expr condition;
    std::unique_ptr<Band> header, footer;
    bool keepTogether = false;
    bool startNewPage = false;
    bool repeatHeader = false;
};

struct Page {
    QString name;
    QSizeF size{210, 297};       // mm
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
    bool subreportOnly = false;  // printed only where a sub-report refers to it
    std::unique_ptr<Band> title, pageHeader, columnHeader, pageFooter, summary;
    std::vector<std::unique_ptr<DataBlock>> blocks;
    std::vector<std::unique_ptr<Group>> groups;
    double bodyWidth() const { return size.width() - marginLeft - marginRight; }
};

struct Variable {
    QString name;
    TextTemplate value;          // default when the program sets none
};

// A parsed template of the "Relatorios" folder.
class Template {
public:
    static std::shared_ptr<Template> parse(const QByteArray &xml, const QString &name, const QString &folder);
    QString name;
    QString folder;              // pictures with relative names are read from here
    std::vector<std::unique_ptr<Page>> pages;
    std::vector<Variable> variables;
    bool usesTotalPages = false;
    const Page *page(const QString &name) const;
};

} // namespace report
