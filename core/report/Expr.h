#pragma once
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace report {

// Thrown for a template or expression that cannot be read; the text says where.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString &msg) : std::runtime_error(msg.toStdString()), m_msg(msg) {}
    const QString &message() const { return m_msg; }
private:
    QString m_msg;
};

// Marks the place of [TotalPages#] in laid-out text; replaced when the page count is known.
inline constexpr char16_t TotalPagesMark = 0xE000;

struct Aggregate;

// What an expression reads while it is evaluated: fields, variables, page numbers, aggregates.
class EvalContext {
public:
    virtual ~EvalContext() = default;
    virtual QVariant field(const QString &dataset, const QString &name) const = 0;
    virtual QVariant variable(const QString &name) const = 0;   // invalid when unknown
    virtual int pageNumber() const = 0;
    virtual int lineNumber() const = 0;
    virtual QVariant aggregateValue(const Aggregate &a) const = 0;
};

struct Node;
using NodePtr = std::shared_ptr<Node>;

// A compiled expression: "ds.campo * 2", "IIF(ds.vl > 0, 'sim', 'não')", "SUM(ds.vl)".
class Expr {
public:
    Expr() = default;
    static Expr compile(const QString &text);     // throws ReportError
    QVariant eval(const EvalContext &ctx) const;
    bool isNull() const { return !m_root; }
    const QString &text() const { return m_text; }
    NodePtr root() const { return m_root; }
private:
    NodePtr m_root;
    QString m_text;
};

// Aggregate function found in a template; the layout engine feeds and resets it.
struct Aggregate {
    enum Kind { Sum, Count, Avg, Min, Max } kind = Sum;
    NodePtr arg;            // null for COUNT without argument
    QString dataName;       // data band that feeds it (empty: the nearest one)
    // run state
    double sum = 0;
    qint64 count = 0;
    QVariant min, max;
    void reset() { sum = 0; count = 0; min = max = QVariant(); }
    void feed(const EvalContext &ctx);
    QVariant value() const;
};

// Collects the aggregates of compiled expressions (in compile order).
std::vector<Aggregate *> aggregatesOf(const Expr &e);

// A text with embedded [expressions]: "Total: [SUM(ds.vl)|money]".
class TextTemplate {
public:
    static TextTemplate compile(const QString &text, const QString &defaultFormat);
    // Evaluates every segment; `single` receives the raw value when the text is one expression alone
    // (else the whole text); `lone` the raw value of the text's only expression, literals around it
    // allowed (else nothing).
    QString eval(const EvalContext &ctx, QVariant *single = nullptr, QVariant *lone = nullptr) const;
    // The text's only expression with the literals before and after it and its display format:
    // "Total: [SUM(ds.vl)|money]" gives "Total: ", "" and "money". False with none or several.
    bool loneExpression(QString *prefix, QString *suffix, QString *format) const;
    bool isConstant() const { return m_segments.size() <= 1 && (m_segments.empty() || m_segments[0].expr.isNull()); }
    bool usesTotalPages() const { return m_totalPages; }
    std::vector<Aggregate *> aggregates() const;
private:
    struct Segment { QString literal; Expr expr; QString format; };
    std::vector<Segment> m_segments;
    bool m_totalPages = false;
};

// Display formats, Brazilian style: "money" ("R$ 1.234,56"), "#,##0.00", "0000", "dd/mm/yyyy",
// "dd/mm/yyyy hh:nn:ss"; an empty format gives the plain text of the value.
QString formatValue(const QVariant &v, const QString &format);
QString plainText(const QVariant &v);

bool truthy(const QVariant &v);

} // namespace report
