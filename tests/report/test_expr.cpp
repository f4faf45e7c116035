// Expressions and display formats of the report engine (no database needed).
#include <gtest/gtest.h>
#include <QDate>

#include "core/report/Expr.h"

using namespace report;

namespace {

// Answers with fixed values, so expressions can be evaluated without a dataset or a laid-out page.
class Ctx : public EvalContext {
public:
    QVariant field(const QString &ds, const QString &name) const override
    {
        // Only this field is found whatever the case of its name; the two below need the exact
        // spelling.
        if (ds == QLatin1String("ds") && name.compare(QLatin1String("vlFatura"), Qt::CaseInsensitive) == 0)
            return 1234.5;
        if (ds == QLatin1String("ds") && name == QLatin1String("nmPessoa"))
            return QStringLiteral("  Maria  ");
        if (ds == QLatin1String("ds") && name == QLatin1String("dtVencimento"))
            return QDate(2026, 3, 5);
        // An unknown field throws here, while an unknown variable comes back as an invalid
        // QVariant, which the evaluation itself has to report.
        throw ReportError(QStringLiteral("campo ") + name);
    }
    QVariant variable(const QString &name) const override
    {
        if (name == QStringLiteral("Período")) return QStringLiteral("Período: Não Foi Informado!");
        if (name == QLatin1String("Qtd")) return 3;
        return QVariant();
    }
    int pageNumber() const override { return 2; }
    int lineNumber() const override { return 7; }
    QVariant aggregateValue(const Aggregate &a) const override { return a.value(); }
};

QString avalia(const QString &text)
{
    return TextTemplate::compile(text, QString()).eval(Ctx());
}

} // namespace

TEST(ReportExpr, TextsWithExpressionsAndFormats)
{
    // Some results worth tracing: 5 March plus 30 is day 35, and March has 31 days, hence 4 April.
    // COPY counts from 1, so three characters from position 2 of abcdef are bcd. A doubled opening
    // bracket gives a literal one, and a closing bracket inside quotes does not end the
    // expression.
    const struct { const char *in; const char *out; } cases[] = {
        {"Valor: [ds.\"vlFatura\"|money]", "Valor: R$ 1.234,50"},
        {"[ds.vlFatura|#,##0.00]", "1.234,50"},
        {"[ds.vlFatura * 1000|#,##0.00]", "1.234.500,00"},
        {"[-ds.vlFatura|money]", "-R$ 1.234,50"},
        {"[0.004|money]", "R$ 0,00"},
        {"[7|0000]", "0007"},
        {"[ds.vlFatura]", "1234,5"},
        {"[ds.dtVencimento]", "05/03/2026"},
        {"[ds.dtVencimento|dd/mm/yyyy]", "05/03/2026"},
        {"[ds.dtVencimento + 30|dd/mm/yyyy]", "04/04/2026"},
        {"[TRIM(ds.nmPessoa)] ([UPPER(TRIM(ds.nmPessoa))])", "Maria (MARIA)"},
        {"[IIF(ds.vlFatura > 1000, 'alto', 'baixo')]", "alto"},
        {"[IIF(Qtd = 3 and not (Qtd <> 3), 'sim', 'não')]", "sim"},
        {"[Qtd * 2 + 1] [Qtd / 2] [Qtd mod 2] [Qtd div 2]", "7 1,5 1 1"},
        {"['a' + 'b' + Qtd]", "ab3"},
        {"[Período]", "Período: Não Foi Informado!"},
        {"Página [Page#], linha [Line#]", "Página 2, linha 7"},
        {"[[literal] e [COPY('abcdef', 2, 3)]", "[literal] e bcd"},
        {"[IIF(ds.vlFatura >= 1234.5, 'x]y', '')]", "x]y"},
        {"[ISNULL(null, 'vazio')] [LEN('abc')] [ROUND(2.456, 2)]", "vazio 3 2,46"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(avalia(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(ReportExpr, TotalPagesIsMarkedForLater)
{
    // The total is unknown while pages are still being laid out, so evaluation leaves a mark
    // character in its place.
    const TextTemplate t = TextTemplate::compile(QStringLiteral("Página [Page#] de [TotalPages#]"), QString());
    EXPECT_TRUE(t.usesTotalPages());
    EXPECT_EQ(t.eval(Ctx()), QStringLiteral("Página 2 de ") + QChar(TotalPagesMark));
}

TEST(ReportExpr, ErrorsNameTheProblem)
{
    // Each of these fails on compiling, before a context exists: a missing operand, an unknown
    // function, an unclosed bracket, an unclosed string and an aggregate without its argument.
    const char *bad[] = {"[1 +]", "[FOO(1)]", "[ds.vlFatura", "['sem fim]", "[SUM()]"};
    for (const char *b : bad)
        EXPECT_THROW(TextTemplate::compile(QString::fromUtf8(b), QString()), ReportError) << b;
    // Compiling has no context to look names up in, so an unknown variable shows only on
    // evaluation.
    try {
        avalia(QStringLiteral("[Desconhecida]"));
        FAIL() << "unknown variable accepted";
    } catch (const ReportError &e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("Desconhecida")));
    }
}
