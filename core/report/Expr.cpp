/*
 * Compiles report formulas and text with bracketed formulas into syntax trees, then evaluates them
 * against an EvalContext that supplies fields, variables and counters. Parser reads a string token
 * by token and builds Node trees; evalNode walks them, and TextTemplate strings literal pieces and
 * formatted results together. Aggregates are the one mutable part of a tree: collectAggs hands out
 * pointers to them, feed accumulates values, and evaluating an aggregate node only asks the
 * context for its value. Syntax errors throw ReportError at compile time, while an unknown
 * variable throws it only on evaluation. Conversion, comparison and output share the helpers num,
 * compare, plainText and formatValue, which write numbers and dates in Brazilian style.
 */
#include "core/report/Expr.h"
#include "core/db/Query.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <cmath>

namespace report {

// ------------------------------------------------------------------ syntax tree

struct Node {
    // Const is the default, so the parser only has to set value for a literal; a Const with an
    // untouched value is null.
    enum Type { Const, Field, Var, Unary, Binary, Call, Agg } type = Const;
    QVariant value;          // Const
    QString a, b;            // Field: dataset, field; Var: name; Unary/Binary/Call: operator or function
    // One entry for Unary, two for Binary, as many as were written for Call. It stays empty for
    // Agg, whose argument lives in agg->arg, so a tree walk must look there separately.
    std::vector<NodePtr> args;
    std::unique_ptr<Aggregate> agg;
};

namespace {

// Bool counts as a number, so true + 1 gives 2 and summing a boolean field counts its true rows.
bool isNumeric(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool isDate(const QVariant &v)
{
    return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
}

// Text that is no number yields 0 instead of an error. The point form is tried first and the
// Brazilian form only if that fails: "1.234,56" becomes 1234.56, but "1.234" is already valid and
// stays 1.234.
double num(const QVariant &v)
{
    if (v.typeId() == QMetaType::QString) {
        QString s = v.toString().trimmed();
        bool ok = false;
        double d = s.toDouble(&ok);
        if (!ok)
            d = QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(s, &ok);
        return ok ? d : 0.0;
    }
    return v.toDouble();
}

// Whole results become qint64, so 2.0 is shown and compared as 2. The 9e15 limit lies below 2^53,
// where a double still holds each integer exactly; larger values stay double, which also keeps the
// cast in range.
QVariant numResult(double d)
{
    if (std::abs(d) < 9e15 && d == std::floor(d))
        return QVariant(qint64(d));
    return QVariant(d);
}

// Orders two values of possibly different types, returning negative, zero or positive. Used by the
// comparison operators and by Min and Max, so a change here alters both.
int compare(const QVariant &l, const QVariant &r)
{
    const bool ln = l.isNull() || !l.isValid(), rn = r.isNull() || !r.isValid();
    // Null sorts before anything else and equals another null, which makes "x = null" a working
    // test.
    if (ln || rn)
        return ln == rn ? 0 : (ln ? -1 : 1);
    if (isNumeric(l) && isNumeric(r)) {
        const double a = l.toDouble(), b = r.toDouble();
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    // Both sides are widened to QDateTime, so a plain date compares as midnight of that day.
    if (isDate(l) && isDate(r)) {
        const QDateTime a = l.toDateTime(), b = r.toDateTime();
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    // A number against text compares by value if the text reads as a number: 10 is greater than
    // '9'. Otherwise both go through plainText, so 1.5 still equals '1,5', because it is printed
    // with a comma.
    if (isNumeric(l) || isNumeric(r)) {
        bool okA = false, okB = false;
        const double a = l.toString().toDouble(&okA), b = r.toString().toDouble(&okB);
        if (okA && okB)
            return a < b ? -1 : (a > b ? 1 : 0);
    }
    return QString::compare(plainText(l), plainText(r));
}

// ------------------------------------------------------------------ tokenizer and parser

struct Tok {
    // Quoted names have a kind of their own so that isWord does not match them: "or" in double
    // quotes is a variable, not the operator.
    enum Kind { End, Num, Str, Ident, QuotedIdent, Op } kind = End;
    QString text;
    double n = 0;
};

// Recursive descent with one token of lookahead in m_tok. Each level calls the next tighter one:
// or, and, not, comparison, + and -, * and / with div and mod, unary minus, primary. Every parse
// method expects m_tok to be its first token and leaves it on the first token it did not use.
class Parser {
public:
    // Loads the first token, so an illegal first character already throws here.
    explicit Parser(const QString &s) : m_s(s) { advance(); }

    NodePtr parseAll()
    {
        NodePtr n = parseOr();
        // A complete expression followed by more tokens, as in "a b", is an error rather than
        // silently cut short.
        if (m_tok.kind != Tok::End)
            fail(QStringLiteral("símbolo inesperado '%1'").arg(m_tok.text));
        return n;
    }

private:
    [[noreturn]] void fail(const QString &why) const
    {
        throw ReportError(QStringLiteral("Expressão inválida [%1]: %2").arg(m_s, why));
    }

    // '#' belongs to names such as Page#. The point does not, so that dataset.field splits into
    // three tokens.
    static bool identChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'#'; }

    // Replaces m_tok with the next token. At the end of the text it leaves the kind at End and can
    // be called again without harm.
    void advance()
    {
        while (m_pos < m_s.size() && m_s[m_pos].isSpace())
            ++m_pos;
        m_tok = Tok();
        if (m_pos >= m_s.size())
            return;
        const QChar c = m_s[m_pos];
        // Digits are tested before identChar, which accepts them too; a name may therefore contain
        // digits but not start with one. The decimal separator is the point, since a comma
        // separates arguments: ROUND(1,5) has two.
        if (c.isDigit()) {
            int start = m_pos;
            while (m_pos < m_s.size() && (m_s[m_pos].isDigit() || m_s[m_pos] == u'.'))
                ++m_pos;
            m_tok.kind = Tok::Num;
            m_tok.text = m_s.mid(start, m_pos - start);
            m_tok.n = m_tok.text.toDouble();
            return;
        }
        if (c == u'\'' || c == u'"') {
            QString out;
            ++m_pos;
            for (;;) {
                if (m_pos >= m_s.size())
                    fail(QStringLiteral("texto sem aspas de fecho"));
                // A doubled quote stands for one quote character, so 'd''água' yields d'água. The
                // lookahead is bounded because the closing quote may be the last character.
                if (m_s[m_pos] == c) {
                    if (m_pos + 1 < m_s.size() && m_s[m_pos + 1] == c) {
                        out += c;
                        m_pos += 2;
                        continue;
                    }
                    ++m_pos;
                    break;
                }
                out += m_s[m_pos++];
            }
            m_tok.kind = c == u'"' ? Tok::QuotedIdent : Tok::Str;
            m_tok.text = out;
            return;
        }
        if (identChar(c)) {
            int start = m_pos;
            while (m_pos < m_s.size() && identChar(m_s[m_pos]))
                ++m_pos;
            m_tok.kind = Tok::Ident;
            m_tok.text = m_s.mid(start, m_pos - start);
            return;
        }
        // Two-character operators must be tried before single ones, or "<=" would be read as "<"
        // followed by "=".
        static const char *two[] = {"<=", ">=", "<>", "!=", "==", "&&", "||"};
        for (const char *t : two) {
            if (m_s.mid(m_pos, 2) == QLatin1String(t)) {
                m_tok.kind = Tok::Op;
                m_tok.text = QLatin1String(t);
                m_pos += 2;
                return;
            }
        }
        if (QStringLiteral("+-*/()<>=,.!%&").contains(c)) {
            m_tok.kind = Tok::Op;
            m_tok.text = c;
            ++m_pos;
            return;
        }
        fail(QStringLiteral("caractere inesperado '%1'").arg(c));
    }

    bool isOp(const char *op) const { return m_tok.kind == Tok::Op && m_tok.text == QLatin1String(op); }
    bool isWord(const char *w) const
    {
        return m_tok.kind == Tok::Ident && m_tok.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }
    void expect(const char *op)
    {
        if (!isOp(op))
            fail(QStringLiteral("esperava '%1'").arg(QLatin1String(op)));
        advance();
    }

    // Builds the node for a two-operand operator. The callers have already reduced spellings such
    // as "||", "==" and "mod" to the one name evalNode tests for.
    static NodePtr binary(const QString &op, NodePtr l, NodePtr r)
    {
        auto n = std::make_shared<Node>();
        n->type = Node::Binary;
        n->a = op;
        n->args = {std::move(l), std::move(r)};
        return n;
    }

    NodePtr parseOr()
    {
        NodePtr l = parseAnd();
        // Looping and wrapping the previous result as the left operand makes equal operators group
        // from the left. The other binary levels do the same, so 10 - 4 - 3 is (10 - 4) - 3 = 3.
        while (isWord("or") || isOp("||")) {
            advance();
            l = binary(QStringLiteral("or"), l, parseAnd());
        }
        return l;
    }
    NodePtr parseAnd()
    {
        NodePtr l = parseNot();
        while (isWord("and") || isOp("&&")) {
            advance();
            l = binary(QStringLiteral("and"), l, parseNot());
        }
        return l;
    }
    // Sits above comparison, so "not a = b" means not (a = b). The recursion accepts repeated
    // "not".
    NodePtr parseNot()
    {
        if (isWord("not") || isOp("!")) {
            advance();
            auto n = std::make_shared<Node>();
            n->type = Node::Unary;
            n->a = QStringLiteral("not");
            n->args = {parseNot()};
            return n;
        }
        return parseCmp();
    }
    // Comparisons can be chained, but each one works on the previous result: "a < b < c" compares
    // the boolean of a < b with c.
    NodePtr parseCmp()
    {
        NodePtr l = parseAdd();
        for (;;) {
            QString op;
            if (isOp("=") || isOp("==")) op = QStringLiteral("=");
            else if (isOp("<>") || isOp("!=")) op = QStringLiteral("<>");
            else if (isOp("<") || isOp(">") || isOp("<=") || isOp(">=")) op = m_tok.text;
            else return l;
            advance();
            l = binary(op, l, parseAdd());
        }
    }
    NodePtr parseAdd()
    {
        NodePtr l = parseMul();
        while (isOp("+") || isOp("-")) {
            const QString op = m_tok.text;
            advance();
            l = binary(op, l, parseMul());
        }
        return l;
    }
    NodePtr parseMul()
    {
        NodePtr l = parseUnary();
        for (;;) {
            QString op;
            if (isOp("*") || isOp("/") || isOp("%")) op = m_tok.text;
            else if (isWord("div")) op = QStringLiteral("div");
            else if (isWord("mod")) op = QStringLiteral("%");
            else return l;
            advance();
            l = binary(op, l, parseUnary());
        }
    }
    // Binds tighter than multiplication, so -2 * 3 is (-2) * 3. There is no unary plus; a leading
    // "+" reaches parsePrimary and fails.
    NodePtr parseUnary()
    {
        if (isOp("-")) {
            advance();
            auto n = std::make_shared<Node>();
            n->type = Node::Unary;
            n->a = QStringLiteral("-");
            n->args = {parseUnary()};
            return n;
        }
        return parsePrimary();
    }
    NodePtr parsePrimary()
    {
        auto n = std::make_shared<Node>();
        if (m_tok.kind == Tok::Num) {
            n->value = numResult(m_tok.n);
            advance();
            return n;
        }
        if (m_tok.kind == Tok::Str) {
            n->value = m_tok.text;
            advance();
            return n;
        }
        if (isOp("(")) {
            advance();
            // Parentheses restart at the loosest level, and so do function arguments, so any
            // operator may appear inside them.
            NodePtr e = parseOr();
            expect(")");
            return e;
        }
        if (m_tok.kind == Tok::QuotedIdent) {   // a variable written "Nome com espaço"
            n->type = Node::Var;
            n->a = m_tok.text;
            advance();
            return n;
        }
        if (m_tok.kind != Tok::Ident)
            fail(QStringLiteral("esperava um valor"));
        const QString name = m_tok.text;
        advance();
        // What follows a name decides its meaning: a point makes it a dataset, a parenthesis a
        // function, anything else a constant or variable. A word such as Sum without parentheses
        // is therefore an ordinary variable.
        if (isOp(".")) {
            advance();
            if (m_tok.kind != Tok::Ident && m_tok.kind != Tok::QuotedIdent)
                fail(QStringLiteral("esperava o nome do campo depois de '%1.'").arg(name));
            n->type = Node::Field;
            n->a = name;
            n->b = m_tok.text;
            advance();
            return n;
        }
        if (isOp("(")) {
            advance();
            const QString fn = name.toUpper();
            std::vector<NodePtr> args;
            if (!isOp(")")) {
                args.push_back(parseOr());
                while (isOp(",")) {
                    advance();
                    args.push_back(parseOr());
                }
            }
            expect(")");
            // The position in this list is cast to Aggregate::Kind, so its order must stay the
            // same as that of the enum.
            static const QStringList aggs = {QStringLiteral("SUM"), QStringLiteral("COUNT"), QStringLiteral("AVG"),
                                             QStringLiteral("MIN"), QStringLiteral("MAX")};
            const int ai = aggs.indexOf(fn);
            if (ai >= 0) {
                n->type = Node::Agg;
                n->agg = std::make_unique<Aggregate>();
                n->agg->kind = Aggregate::Kind(ai);
                size_t next = 0;
                // Count takes no value, so its first argument is already the data name, while the
                // others take the value first. COUNT(Itens) sets dataName to "Itens";
                // SUM(DS.Valor, Itens) sets arg to the field and dataName to "Itens".
                if (ai != Aggregate::Count) {
                    if (args.empty())
                        fail(fn + QStringLiteral(" precisa de um valor"));
                    n->agg->arg = args[0];
                    next = 1;
                }
                if (args.size() > next) {
                    // The data name may be quoted text or a bare name. The bare name was parsed as
                    // a variable but is only read here, never evaluated.
                    if (args[next]->type == Node::Const) n->agg->dataName = args[next]->value.toString();
                    else if (args[next]->type == Node::Var) n->agg->dataName = args[next]->a;
                    else fail(fn + QStringLiteral(": o segundo argumento é o nome da banda de dados"));
                }
                return n;
            }
            // Must match the branches in callFn: a name listed here without a branch there would
            // compile and evaluate to null. The number of arguments is not checked.
            static const QStringList known = {
                QStringLiteral("IIF"), QStringLiteral("FORMAT"), QStringLiteral("UPPER"), QStringLiteral("LOWER"),
                QStringLiteral("TRIM"), QStringLiteral("COPY"), QStringLiteral("LEN"), QStringLiteral("ROUND"),
                QStringLiteral("ABS"), QStringLiteral("ISNULL"), QStringLiteral("STR"), QStringLiteral("MONEY")};
            if (!known.contains(fn))
                fail(QStringLiteral("função desconhecida %1").arg(name));
            n->type = Node::Call;
            n->a = fn;
            n->args = std::move(args);
            return n;
        }
        if (name.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) { n->value = true; return n; }
        if (name.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) { n->value = false; return n; }
        if (name.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0) { n->value = QVariant(); return n; }
        n->type = Node::Var;
        n->a = name;
        return n;
    }

    QString m_s;
    int m_pos = 0;
    Tok m_tok;
};

QVariant evalNode(const Node &n, const EvalContext &ctx);

// Runs a built-in function; the name is already in upper case and known from the parser.
QVariant callFn(const Node &n, const EvalContext &ctx)
{
    // Arguments are evaluated on demand and missing ones are null. IIF thus runs only the branch
    // it picks, so an unknown variable in the other branch raises no error.
    auto arg = [&](size_t i) { return i < n.args.size() ? evalNode(*n.args[i], ctx) : QVariant(); };
    const QString &f = n.a;
    if (f == QLatin1String("IIF"))
        return truthy(arg(0)) ? arg(1) : arg(2);
    if (f == QLatin1String("FORMAT"))
        return formatValue(arg(0), arg(1).toString());
    if (f == QLatin1String("MONEY"))
        return formatValue(arg(0), QStringLiteral("money"));
    if (f == QLatin1String("UPPER"))
        return plainText(arg(0)).toUpper();
    if (f == QLatin1String("LOWER"))
        return plainText(arg(0)).toLower();
    if (f == QLatin1String("TRIM"))
        return plainText(arg(0)).trimmed();
    if (f == QLatin1String("STR"))
        return plainText(arg(0));
    // Positions count from 1 and a missing length means the rest: COPY('abcdef', 2, 3) becomes
    // mid(1, 3) and gives "bcd".
    if (f == QLatin1String("COPY"))
        return plainText(arg(0)).mid(int(num(arg(1))) - 1, n.args.size() > 2 ? int(num(arg(2))) : -1);
    if (f == QLatin1String("LEN"))
        return qint64(plainText(arg(0)).size());
    if (f == QLatin1String("ABS"))
        return numResult(std::abs(num(arg(0))));
    // Scales, rounds half away from zero and scales back: ROUND(3.14159, 2) goes 314.159, 314,
    // 3.14. Without a second argument it rounds to a whole number.
    if (f == QLatin1String("ROUND")) {
        const double p = std::pow(10.0, n.args.size() > 1 ? num(arg(1)) : 0.0);
        return numResult(std::round(num(arg(0)) * p) / p);
    }
    // Returns a replacement for null, not a boolean. The value is kept in v so that the first
    // argument is evaluated once.
    if (f == QLatin1String("ISNULL")) {
        const QVariant v = arg(0);
        return (!v.isValid() || v.isNull()) ? arg(1) : v;
    }
    return QVariant();
}

// Computes a node by recursion. The context is only read here; an aggregate node fetches its value
// from the context and does not feed itself.
QVariant evalNode(const Node &n, const EvalContext &ctx)
{
    switch (n.type) {
    case Node::Const:
        return n.value;
    case Node::Field:
        return ctx.field(n.a, n.b);
    case Node::Var: {
        // Page#, TotalPages# and Line# are tested before the context's variables and cannot be
        // overridden. Date, Time and Now come after them, so a variable of the same name wins.
        const QString u = n.a.toUpper();
        if (u == QLatin1String("PAGE#")) return ctx.pageNumber();
        // This is a marker character, not a number, so "TotalPages# + 1" joins text instead of
        // adding.
        if (u == QLatin1String("TOTALPAGES#")) return QString(QChar(TotalPagesMark));
        if (u == QLatin1String("LINE#")) return ctx.lineNumber();
        const QVariant v = ctx.variable(n.a);
        if (v.isValid())
            return v;
        if (u == QLatin1String("DATE")) return QDate::currentDate();
        if (u == QLatin1String("TIME")) return QTime::currentTime();
        if (u == QLatin1String("NOW")) return QDateTime::currentDateTime();
        throw ReportError(QStringLiteral("Variável desconhecida no relatório: %1").arg(n.a));
    }
    case Node::Unary: {
        const QVariant v = evalNode(*n.args[0], ctx);
        if (n.a == QLatin1String("not"))
            return !truthy(v);
        return numResult(-num(v));
    }
    case Node::Binary: {
        const QString &op = n.a;
        // "and" and "or" are handled before both operands are evaluated, so the right side is
        // skipped once the left side settles the result.
        if (op == QLatin1String("and"))
            return truthy(evalNode(*n.args[0], ctx)) && truthy(evalNode(*n.args[1], ctx));
        if (op == QLatin1String("or"))
            return truthy(evalNode(*n.args[0], ctx)) || truthy(evalNode(*n.args[1], ctx));
        const QVariant l = evalNode(*n.args[0], ctx), r = evalNode(*n.args[1], ctx);
        if (op == QLatin1String("+")) {
            // The time of day is dropped, since the sum is made on the date part.
            if (isDate(l) && isNumeric(r))
                return l.toDate().addDays(qint64(num(r)));
            // Null counts as 0 when the other side is a number or null too, so 5 + null is 5. If
            // either side is text the operator joins: '5' + 3 gives "53".
            if ((isNumeric(l) || l.isNull()) && (isNumeric(r) || r.isNull()))
                return numResult(num(l) + num(r));
            return plainText(l) + plainText(r);
        }
        if (op == QLatin1String("-")) {
            // daysTo counts from left to right, hence the sign change: 10 March minus 7 March
            // gives -3 and returns 3. Times of day are ignored.
            if (isDate(l) && isDate(r))
                return qint64(l.toDate().daysTo(r.toDate()) * -1);
            if (isDate(l) && isNumeric(r))
                return l.toDate().addDays(qint64(num(r)));
            // Unlike "+", this converts text to numbers, so '5' - '3' is 2.
            return numResult(num(l) - num(r));
        }
        if (op == QLatin1String("*")) return numResult(num(l) * num(r));
        if (op == QLatin1String("/")) {
            // Division by zero gives null, which prints as empty text, rather than an error or
            // infinity.
            const double d = num(r);
            return d == 0 ? QVariant() : numResult(num(l) / d);
        }
        if (op == QLatin1String("div")) {
            // Both operands lose their fraction before the division, so 7.9 div 2 is 3. The
            // divisor is tested after that, so 0.5 counts as zero and gives null.
            const qint64 d = qint64(num(r));
            return d == 0 ? QVariant() : QVariant(qint64(num(l)) / d);
        }
        if (op == QLatin1String("%")) {
            const qint64 d = qint64(num(r));
            return d == 0 ? QVariant() : QVariant(qint64(num(l)) % d);
        }
        const int c = compare(l, r);
        if (op == QLatin1String("=")) return c == 0;
        if (op == QLatin1String("<>")) return c != 0;
        if (op == QLatin1String("<")) return c < 0;
        if (op == QLatin1String(">")) return c > 0;
        if (op == QLatin1String("<=")) return c <= 0;
        if (op == QLatin1String(">=")) return c >= 0;
        return QVariant();
    }
    case Node::Call:
        return callFn(n, ctx);
    case Node::Agg:
        return ctx.aggregateValue(*n.agg);
    }
    return QVariant();
}

// Gathers the aggregates in tree order, an outer one before those in its argument. It walks both
// branches of an IIF, so an aggregate is found even if evaluation would skip it. The pointers
// belong to the nodes and are valid only while the tree lives.
void collectAggs(const NodePtr &n, std::vector<Aggregate *> &out)
{
    if (!n)
        return;
    if (n->type == Node::Agg) {
        out.push_back(n->agg.get());
        collectAggs(n->agg->arg, out);
    }
    for (const auto &a : n->args)
        collectAggs(a, out);
}

bool usesTotal(const NodePtr &n)
{
    if (!n)
        return false;
    if (n->type == Node::Var && n->a.compare(QLatin1String("TotalPages#"), Qt::CaseInsensitive) == 0)
        return true;
    for (const auto &a : n->args)
        if (usesTotal(a))
            return true;
    return false;
}

// Lays out a number by a pattern, with "." for thousands and "," for decimals in the output, the
// reverse of the pattern. With "R$ #,##0.00", -1234.5 gives prefix "R$ ", two decimals and digits
// "1234.50", and ends as "-R$ 1.234,50". A "%" is copied as suffix without scaling the value.
QString formatNumber(double d, const QString &pattern)
{
    // "#,##0.00", "0000", "R$ #,##0.00", "0.0%": prefix and suffix are copied as they are.
    int first = -1, last = -1;
    // Comma and point count only after the first digit place, so the point in "No. 000" stays in
    // the prefix.
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'0' || c == u'#' || ((c == u',' || c == u'.') && first >= 0)) {
            if (first < 0) first = i;
            last = i;
        }
    }
    if (first < 0)
        return pattern;
    const QString prefix = pattern.left(first), suffix = pattern.mid(last + 1);
    const QString core = pattern.mid(first, last - first + 1);
    const int dot = core.indexOf(u'.');
    const QString intPart = dot >= 0 ? core.left(dot) : core;
    const int decimals = dot >= 0 ? int(core.size() - dot - 1) : 0;
    const bool grouping = intPart.contains(u',');
    const int minInt = int(intPart.count(u'0'));
    // The sign is dropped when the rounded value is zero: -0.001 with two decimals prints "0,00",
    // not "-0,00".
    const bool neg = d < 0 && std::round(std::abs(d) * std::pow(10, decimals)) != 0;
    QString digits = QString::number(std::abs(d), 'f', decimals);
    QString ip = digits, fp;
    if (decimals > 0) {
        ip = digits.section(u'.', 0, 0);
        fp = digits.section(u'.', 1);
    }
    // Zeros are added before grouping so that they are grouped too: 5 with "0,000" becomes "0005",
    // then "0.005".
    while (ip.size() < minInt)
        ip.prepend(u'0');
    // Without a "0" before the point a zero integer part disappears: 0.5 with "#.00" prints ",50".
    if (minInt == 0 && ip == QLatin1String("0"))
        ip.clear();
    if (grouping)
        for (int i = int(ip.size()) - 3; i > 0; i -= 3)
            ip.insert(i, u'.');
    QString out = ip;
    if (decimals > 0)
        out += u',' + fp;
    return (neg ? QStringLiteral("-") : QString()) + prefix + out + suffix;
}

} // namespace

// ------------------------------------------------------------------ public

Expr Expr::compile(const QString &text)
{
    Expr e;
    e.m_text = text;
    e.m_root = Parser(text).parseAll();
    return e;
}

// An Expr that was never compiled gives an invalid value instead of failing; TextTemplate uses
// such an Expr to mark literal segments.
QVariant Expr::eval(const EvalContext &ctx) const
{
    return m_root ? evalNode(*m_root, ctx) : QVariant();
}

std::vector<Aggregate *> aggregatesOf(const Expr &e)
{
    std::vector<Aggregate *> out;
    collectAggs(e.root(), out);
    return out;
}

// Adds one row, evaluating the argument in the given context. Nulls are skipped and not counted,
// so the average of 10, null and 20 is 15. Kinds other than Count need arg to be set, which the
// parser enforces.
void Aggregate::feed(const EvalContext &ctx)
{
    if (kind == Count) {
        if (!arg || truthy(evalNode(*arg, ctx)))
            ++count;
        return;
    }
    const QVariant v = evalNode(*arg, ctx);
    if (!v.isValid() || v.isNull())
        return;
    ++count;
    // Values are kept as they are and ordered by compare, so dates and text work as well as
    // numbers.
    if (kind == Min || kind == Max) {
        if (!min.isValid() || compare(v, min) < 0) min = v;
        if (!max.isValid() || compare(v, max) > 0) max = v;
        return;
    }
    sum += num(v);
}

QVariant Aggregate::value() const
{
    switch (kind) {
    // Rounding to six decimals hides binary residue: 0.1 + 0.2 accumulates as 0.30000000000000004
    // and is returned as 0.3.
    case Sum: return numResult(std::round(sum * 1e6) / 1e6);
    case Count: return count;
    // An average over no values is 0, which also avoids dividing by zero.
    case Avg: return count ? QVariant(sum / double(count)) : QVariant(0);
    case Min: return min;
    case Max: return max;
    }
    return QVariant();
}

// Splits text into literal and expression segments. "Total: [SUM(DS.V)|0.00] ok" gives the literal
// "Total: ", the expression with format "0.00", and the literal " ok". Throws ReportError if a
// bracket stays open or an expression is invalid.
TextTemplate TextTemplate::compile(const QString &text, const QString &defaultFormat)
{
    TextTemplate t;
    QString lit;
    int i = 0;
    const int n = int(text.size());
    while (i < n) {
        const QChar c = text[i];
        // "[[" is an escaped bracket and must be tested before a single one. A "]" outside an
        // expression is plain text, so "[[x]" prints "[x]".
        if (c == u'[' && i + 1 < n && text[i + 1] == u'[') {
            lit += u'[';
            i += 2;
            continue;
        }
        if (c != u'[') {
            lit += c;
            ++i;
            continue;
        }
        // Find the closing bracket outside quotes.
        int j = i + 1;
        QChar quote;
        int depth = 0;
        for (; j < n; ++j) {
            const QChar d = text[j];
            // Brackets inside quotes are skipped. A doubled quote closes and at once reopens the
            // quoted part, so it needs no special case.
            if (!quote.isNull()) {
                if (d == quote) quote = QChar();
                continue;
            }
            if (d == u'\'' || d == u'"') quote = d;
            else if (d == u'[') ++depth;
            else if (d == u']') {
                if (depth == 0) break;
                --depth;
            }
        }
        if (j >= n)
            throw ReportError(QStringLiteral("Falta ']' no texto: %1").arg(text));
        QString body = text.mid(i + 1, j - i - 1);
        QString fmt = defaultFormat;
        // "expr|format": the last '|' outside quotes separates the display format.
        quote = QChar();
        int bar = -1;
        for (int k = 0; k < body.size(); ++k) {
            const QChar d = body[k];
            if (!quote.isNull()) { if (d == quote) quote = QChar(); continue; }
            if (d == u'\'' || d == u'"') quote = d;
            else if (d == u'|') bar = k;
        }
        // A written format replaces the default even when it is empty, so "[x|]" asks for plain
        // text.
        if (bar >= 0) {
            fmt = body.mid(bar + 1).trimmed();
            body = body.left(bar);
        }
        if (!lit.isEmpty()) {
            t.m_segments.push_back({lit, Expr(), QString()});
            lit.clear();
        }
        Segment p;
        p.expr = Expr::compile(body.trimmed());
        p.format = fmt;
        // Recorded at compile time so that the template is known to contain the page total marker
        // without evaluating it.
        if (usesTotal(p.expr.root()))
            t.m_totalPages = true;
        t.m_segments.push_back(std::move(p));
        i = j + 1;
    }
    // Empty text still gets one empty literal, so m_segments is never empty after compiling.
    if (!lit.isEmpty() || t.m_segments.empty())
        t.m_segments.push_back({lit, Expr(), QString()});
    return t;
}

// Returns the finished text. single receives the typed value if the template is just one
// expression, otherwise the text; lone receives the value of the only expression even with
// literals around it, and null if there are none or several. For "R$ [x]" with x = 5, single is
// "R$ 5" and lone is 5.
QString TextTemplate::eval(const EvalContext &ctx, QVariant *single, QVariant *lone) const
{
    if (m_segments.size() == 1 && !m_segments[0].expr.isNull()) {
        const QVariant v = m_segments[0].expr.eval(ctx);
        if (single)
            *single = v;
        if (lone)
            *lone = v;
        return formatValue(v, m_segments[0].format);
    }
    QString out;
    int expressions = 0;
    QVariant last;
    for (const Segment &p : m_segments) {
        if (p.expr.isNull()) {
            out += p.literal;
            continue;
        }
        last = p.expr.eval(ctx);
        ++expressions;
        out += formatValue(last, p.format);
    }
    if (single)
        *single = out;
    if (lone)
        *lone = expressions == 1 ? last : QVariant();
    return out;
}

// Succeeds only with exactly one expression and then returns the literals on each side and its
// format. On false the output parameters are left untouched.
bool TextTemplate::loneExpression(QString *prefix, QString *suffix, QString *format) const
{
    int at = -1;
    for (int i = 0; i < int(m_segments.size()); ++i) {
        if (m_segments[i].expr.isNull())
            continue;
        if (at >= 0)
            return false;
        at = i;
    }
    if (at < 0)
        return false;
    QString before, after;
    for (int i = 0; i < int(m_segments.size()); ++i)
        (i < at ? before : after) += m_segments[i].literal;
    if (prefix) *prefix = before;
    if (suffix) *suffix = after;
    if (format) *format = m_segments[at].format;
    return true;
}

std::vector<Aggregate *> TextTemplate::aggregates() const
{
    std::vector<Aggregate *> out;
    for (const Segment &p : m_segments)
        collectAggs(p.expr.root(), out);
    return out;
}

// Null, zero, blank text, "0" and "false" are false; other text and dates are true.
bool truthy(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return false;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toLower();
        return !s.isEmpty() && s != QLatin1String("0") && s != QLatin1String("false");
    }
    if (isNumeric(v))
        return v.toDouble() != 0;
    return true;
}

// Default text form, used for joining, text functions and values without a format. Null becomes
// empty text.
QString plainText(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // Fixed notation with six decimals avoids exponents and guarantees a point, so trimming
        // zeros cannot eat into the integer part: 100.0 goes "100.000000", "100.", "100".
        QString s = QString::number(d, 'f', 6);
        while (s.endsWith(u'0')) s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
        return s.replace(u'.', u',');
    }
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("Sim") : QStringLiteral("Não");
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // Midnight is taken as a date without time, so the time is not printed.
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd/MM/yyyy"))
                                        : dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    default:
        return v.toString();
    }
}

// Picks the layout from the format: none, money, date or number. Values that do not suit the
// format fall back to plainText, except with "money", which converts through num and so also
// accepts text like "1.234,56".
QString formatValue(const QVariant &v, const QString &format)
{
    if (format.isEmpty() || !v.isValid() || v.isNull())
        return plainText(v);
    const QString f = format.trimmed();
    if (f.compare(QLatin1String("money"), Qt::CaseInsensitive) == 0)
        return formatNumber(num(v), QStringLiteral("R$ #,##0.00"));
    // The test is case-sensitive and looks for a doubled letter anywhere in the format, so literal
    // text in a number format that contains one of these pairs makes it a date format.
    const bool dateLike = f.contains(QLatin1String("dd")) || f.contains(QLatin1String("yy")) ||
                          f.contains(QLatin1String("hh")) || f.contains(QLatin1String("nn"));
    if (dateLike) {
        QDateTime dt;
        if (isDate(v))
            dt = v.toDateTime();
        else if (v.typeId() == QMetaType::QTime)
            dt = QDateTime(QDate(1899, 12, 30), v.toTime());
        else
            dt = QDateTime::fromString(v.toString(), Qt::ISODate);
        return dt.isValid() ? dt.toString(db::formatoDeDataQt(f)) : plainText(v);
    }
    // Text is formatted as a number only if it reads as one in point form: "12.5" with "0.00"
    // gives "12,50", while "abc" is printed unchanged.
    if (!isNumeric(v)) {
        bool ok = false;
        v.toString().trimmed().toDouble(&ok);
        if (!ok)
            return plainText(v);
    }
    return formatNumber(num(v), f);
}

} // namespace report
