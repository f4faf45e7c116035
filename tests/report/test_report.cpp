// Report engine: templates rendered to PDF, PNG and the other outputs, checked by what they hold.
#include "tests/support/Pdf.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/PgFixture.h"
#include "tests/support/Peers.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QTabBar>

#include "admin/alteracoes/RelAlteracoes.h"
#include "admin/alteracoes/frmRelAlteracaoUsuario.h"
#include "admin/alteracoes/frmRelAlteracoesVevev.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/report/Preview.h"
#include "core/report/Report.h"
#include "core/office/LeitorXlsx.h"
#include "core/frmImpPAI.h"

using testsupport::DbTest;

namespace {

struct ToolRun {
    // Stays -1 unless the program ended normally, so a crash cannot be taken for success.
    int code = -1;
    QString out;
};

// Runs an external tool and waits up to a minute for it. Arguments go as a list with no shell
// between, so spaces and symbols in file names or passwords need no quoting. Only standard output
// is returned.
ToolRun run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput())};
}

// Text of a PDF (or of one page of it) as pdftotext extracts it.
QString pdfText(const QString &pdf, int page = 0)
{
    int code = 0;
    const QString text = testsupport::pdfText(pdf, page, &code);
    // EXPECT and not ASSERT, because an ASSERT can return only from a void function; the caller
    // still gets whatever text was extracted.
    EXPECT_EQ(code, 0) << "pdftotext failed on " << pdf.toStdString();
    return text;
}

// Lists what a text lacks of the expected pieces (empty when it holds them all).
QStringList missing(const QString &text, const QStringList &expected)
{
    // Callers compare the result with an empty list, so a failure prints exactly the pieces that
    // were not found instead of a bare false.
    QStringList out;
    for (const QString &e : expected)
        if (!text.contains(e))
            out << e;
    return out;
}

int pdfPages(const QString &pdf)
{
    const QString info = run(QStringLiteral("pdfinfo"), {pdf}).out;
    // Without a page count in the output the result is -1, which equals no real number of pages,
    // so a failed pdfinfo shows up as a mismatch in the caller.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Words of a PDF with their boxes in points, as pdftotext -bbox finds them; pages count from 1.
struct PdfWord {
    int page = 0;
    QString text;
    QRectF box;
};

// Reads the tool's HTML with a single pattern that matches either a page tag or a word tag, in
// document order. Groups 1 and 2 hold a page's size, 3 to 6 a word's box and 7 its text. Since
// pageSize is overwritten at each page tag, it ends with the size of the last page.
std::vector<PdfWord> pdfWords(const QString &pdf, QSizeF *pageSize = nullptr)
{
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}).out;
    std::vector<PdfWord> words;
    int page = 0;
    static const QRegularExpression tag(QStringLiteral(
        "<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">|<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
        "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Group 1 is filled only by a page tag. Counting there, before its words are met, gives
        // each word the number of the page it stands on.
        if (!m.captured(1).isEmpty()) {
            ++page;
            if (pageSize)
                *pageSize = QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
            continue;
        }
        const double x0 = m.captured(3).toDouble(), y0 = m.captured(4).toDouble();
        words.push_back({page, m.captured(7).replace(QStringLiteral("&amp;"), QStringLiteral("&")),
                         QRectF(QPointF(x0, y0), QPointF(m.captured(5).toDouble(), m.captured(6).toDouble()))});
    }
    return words;
}

// A point is 1/72 inch and an inch is 25.4 mm, so 115 mm come to about 326 points.
constexpr double PtPerMm = 72 / 25.4;

// A plain-coloured logo as the logo table keeps it (PNG bytes).
QByteArray logoPng(int w, int h, const QColor &color)
{
    // One flat colour without transparency, so the tests can recognise the logo by looking at
    // pixels after it was scaled.
    QImage logo(w, h, QImage::Format_RGB32);
    logo.fill(color);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    logo.save(&buf, "PNG");
    return png;
}

// Grouped listing with totals per group, a summary, page numbers and a second page to hide.
const char *GroupedTemplate = R"(<?xml version="1.0" encoding="UTF-8"?>
<report margins="10" size="9">
  <page name="Principal">
    <pageheader h="8"><text x="0" y="0" h="6" bold="1">Produção por filial</text></pageheader>
    <group expr='ds."filial"' repeatheader="1">
      <header h="7"><text x="0" y="1" h="5" bold="1">Filial: [ds.filial]</text></header>
      <data dataset="ds" h="6" shade="#EEEEEE">
        <text x="5" y="0" w="100" h="6">[ds.item]</text>
        <text x="105" y="0" w="40" h="6" align="right" format="money">[ds.valor]</text>
        <text x="150" y="0" w="40" h="6" align="right">Acum. [SUM(ds.valor)|money]</text>
      </data>
      <footer h="7"><text x="0" y="1" h="5">Total da filial [ds.filial]: [SUM(ds.valor)|money] em [COUNT()] itens</text></footer>
    </group>
    <summary h="8"><text x="0" y="1" h="6" bold="1">Total geral: [SUM(ds.valor)|money] - maior [MAX(ds.valor)|money]</text></summary>
    <pagefooter h="6">
      <text x="0" y="0" w="90" h="5">Soma da página: [SUM(ds.valor)|money]</text>
      <text x="100" y="0" w="90" h="5" align="right">Página [Page#] de [TotalPages#]</text>
    </pagefooter>
  </page>
  <page name="Resumo">
    <title h="10"><text x="0" y="0" h="8">Resumo da produção: [Resumo]</text></title>
  </page>
</report>)";

} // namespace

// Gives each report test its own temporary folder, a message recorder and helpers to open queries.
// The reports receive raw pointers to their datasets, so the production query lives in the
// fixture, which outlasts the reports declared inside the test bodies.
class ReportTest : public DbTest {
protected:
    void SetUp() override
    {
        // The base class prepares the database first; the check on the folder follows, as the
        // exports write into it.
        DbTest::SetUp();
        ASSERT_TRUE(dir.isValid());
    }

    // Binds after the SQL is set and before the query is opened. The caller owns the result and
    // has to keep it as long as a report reads from it.
    std::unique_ptr<db::Query> query(const QString &sqlText, const QVariantMap &params = {})
    {
        auto q = std::make_unique<db::Query>();
        q->setSQL(sqlText);
        for (auto it = params.begin(); it != params.end(); ++it)
            q->bind(it.key(), it.value());
        q->open();
        return q;
    }

    std::unique_ptr<db::Query> production()
    {
        // 65 rows: A sums 10.50 + 20.25 + 1000.00 = 1030.75, B 10.00 and C 60.00, in all 1100.75.
        // The order keeps each group's rows together, which the group bands rely on, and zero
        // padding puts Linha 002 before Linha 010.
        return query(QStringLiteral(
            "select * from (values ('A', 'Item 1', 10.50::numeric(15,2)), ('A', 'Item 2', 20.25), ('A', 'Item 3', 1000.00),"
            " ('B', 'Item 4', 5.00), ('B', 'Item 5', 5.00)) v(filial, item, valor)"
            " union all select 'C', 'Linha ' || lpad(g::text, 3, '0'), 1.00 from generate_series(1, 60) g"
            " order by 1, 2"));
    }

    // The grouped template bound to the production rows.
    void loadGrouped(report::Report &rpt, const QString &resumo = QStringLiteral("x"))
    {
        // A second call in the same test reuses the rows already opened.
        if (!prod)
            prod = production();
        // An ASSERT here leaves only this helper, not the test that called it. The template is
        // loaded first, then the dataset and the variable are attached.
        ASSERT_TRUE(rpt.loadFromData(GroupedTemplate, QStringLiteral("Producao"))) << rpt.errorString().toStdString();
        rpt.setDataset(QStringLiteral("ds"), prod.get());
        rpt.setVariable(QStringLiteral("Resumo"), resumo);
    }

    QString path(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    testsupport::MessageRecorder messages;
    std::unique_ptr<db::Query> prod;
};

TEST_F(ReportTest, GroupedReportRepeatsHeadersAndSumsPerGroup)
{
    report::Report rpt;
    loadGrouped(rpt, QStringLiteral("65 itens"));
    const QString pdf = path(QStringLiteral("grupos.pdf"));
    // The count returned by the export is compared with the one pdfinfo reads from the file, so
    // the two are independent of each other.
    const int pages = rpt.exportPdf(pdf);
    EXPECT_EQ(pdfPages(pdf), pages);
    ASSERT_GE(pages, 3) << "60 rows of C cross a page, and the summary page follows";

    const QString all = pdfText(pdf);
    EXPECT_EQ(missing(all, {QStringLiteral("Total da filial A: R$ 1.030,75 em 3 itens"),
                            QStringLiteral("Total da filial B: R$ 10,00 em 2 itens"),
                            QStringLiteral("Total da filial C: R$ 60,00 em 60 itens"),
                            QStringLiteral("Total geral: R$ 1.100,75 - maior R$ 1.000,00"),
                            QStringLiteral("Acum. R$ 1.030,75"), QStringLiteral("Linha 060")}),
              QStringList()) << "sums per group, grand total, running sum in the data band";
    // Three rows of A fit on the first sheet, so its header has no page break to be repeated
    // after.
    EXPECT_EQ(all.count(QStringLiteral("Filial: A")), 1);
    EXPECT_TRUE(pdfText(pdf, pages).contains(QStringLiteral("Resumo da produção: 65 itens")));
    double pageSums = 0;
    // Stops before the last page: Resumo is a page of its own without a footer, so it has no page
    // sum to read.
    for (int p = 1; p < pages; ++p) {   // the last page is the summary page, without a footer
        const QString text = pdfText(pdf, p);
        EXPECT_TRUE(text.contains(QStringLiteral("Página %1 de %2").arg(p).arg(pages))) << p;
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Soma da página: R\\$ ([\\d.,]+)")).match(text);
        ASSERT_TRUE(m.hasMatch()) << p;
        // The order matters: the thousands dots go first, then the comma becomes the decimal
        // point. 1.100,75 turns into 1100,75 and then 1100.75; the other way round, the new
        // decimal point would be removed as well.
        pageSums += m.captured(1).remove(u'.').replace(u',', u'.').toDouble();
    }
    EXPECT_DOUBLE_EQ(pageSums, 1100.75) << "each page footer sums the rows of its own page";
    // The group that crosses the page break shows its header again on the next page.
    const QString page2 = pdfText(pdf, 2);
    // C's rows start on the first sheet and run over its end, so its header has to come back here,
    // while A's, already finished, must not.
    EXPECT_TRUE(page2.contains(QStringLiteral("Filial: C")));
    EXPECT_FALSE(page2.contains(QStringLiteral("Filial: A")));
}

TEST_F(ReportTest, HiddenPagesAreAbsentAndComeBackOnLoad)
{
    report::Report rpt;
    loadGrouped(rpt);
    const int full = rpt.exportPdf(path(QStringLiteral("todas.pdf")));

    // Indices count from 0, so this hides Resumo, the second page of the template, which fills one
    // sheet.
    rpt.hidePage(1);
    const QString byIndex = path(QStringLiteral("indice.pdf"));
    EXPECT_EQ(rpt.exportPdf(byIndex), full - 1);
    EXPECT_FALSE(pdfText(byIndex).contains(QStringLiteral("Resumo da produção")));

    // Loading again undoes the hiding above; otherwise both pages would be hidden in the next
    // export.
    ASSERT_TRUE(rpt.loadFromData(GroupedTemplate, QStringLiteral("Producao")));
    // The name is given in lower case while the template says Principal, so the lookup has to
    // disregard case.
    rpt.hidePage(QStringLiteral("principal"));
    const QString byName = path(QStringLiteral("nome.pdf"));
    EXPECT_EQ(rpt.exportPdf(byName), 1);
    const QString text = pdfText(byName);
    EXPECT_TRUE(text.contains(QStringLiteral("Resumo da produção")));
    EXPECT_FALSE(text.contains(QStringLiteral("Filial:")));

    ASSERT_TRUE(rpt.loadFromData(GroupedTemplate, QStringLiteral("Producao")));
    EXPECT_EQ(rpt.exportPdf(path(QStringLiteral("de-novo.pdf"))), full) << "a new load shows every page again";
}

TEST_F(ReportTest, BarcodesInPngDecodeToTheirData)
{
    // Interleaved 2 of 5 encodes digits in pairs, so the code needs an even number of them; this
    // one has 44.
    const QString barras44 = QStringLiteral("23797552000003700003381260007827139500006330");
    auto ds = query(QStringLiteral("select :b as cdBarras, :c as cdCarne"),
                    {{QStringLiteral("b"), barras44}, {QStringLiteral("c"), QStringLiteral("0100001234052026")}});
    // The first EAN-13 gets 12 digits and the drawing adds the check digit: the digits in odd
    // places sum 36, those in even places 33 times 3 = 99, together 135, and 5 more reach a
    // multiple of ten. The last one, 12A, is no EAN-13 at all; the page must still come out with
    // the other codes on it.
    const QByteArray xml = R"(<report margins="10">
      <page><data dataset="ds" h="200">
        <barcode x="10" y="0" w="140" h="18" type="i25">[ds.cdBarras]</barcode>
        <barcode x="10" y="30" w="110" h="18" type="code128" showtext="1">[ds.cdCarne]</barcode>
        <barcode x="10" y="60" w="50" h="25" type="ean13">789123456789</barcode>
        <qrcode x="10" y="95" w="45" h="45">https://quorvane.local/pix?id=[ds.cdCarne]</qrcode>
        <barcode x="100" y="95" w="60" h="20" type="ean13">12A</barcode>
      </data></page></report>)";
    report::Report rpt;
    ASSERT_TRUE(rpt.loadFromData(xml, QStringLiteral("Barras"))) << rpt.errorString().toStdString();
    rpt.setDataset(QStringLiteral("ds"), ds.get());
    // At 300 dpi the narrow bars are several pixels wide, enough for a scanner to tell them apart.
    const QStringList files = rpt.exportPng(dir.path(), QStringLiteral("barras"), 300);
    ASSERT_EQ(files.size(), 1);
    // The option switches on Interleaved 2 of 5 for the scanner explicitly, as the first code
    // depends on it.
    const ToolRun z = run(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("-Si25.enable"), files[0]});
    EXPECT_TRUE(z.out.contains(QStringLiteral("I2/5:") + barras44)) << z.out.toStdString();
    EXPECT_TRUE(z.out.contains(QStringLiteral("CODE-128:0100001234052026"))) << z.out.toStdString();
    EXPECT_TRUE(z.out.contains(QStringLiteral("EAN-13:7891234567895"))) << z.out.toStdString();
    EXPECT_TRUE(z.out.contains(QStringLiteral("QR-Code:https://quorvane.local/pix?id=0100001234052026"))) << z.out.toStdString();
}

TEST_F(ReportTest, ChangeReportOfAGroupListsItsChangesWithinThePeriod)
{
    Local->Nome = QStringLiteral("Ana Auditora");
    sql("insert into segOperacao (idOperacao, cdOperacao, nmOperacao) overriding system value values"
        " (1, 102011000, 'Cadastro de Contratos'), (2, 102011001, 'Incluir Contrato')");
    sql("insert into segVevev (idVevev, nmVevev) overriding system value values (7, 'Financeiro'), (8, 'Outros')");
    sql("insert into dbSeguranca.segOperacaoVevevBak (dtSeguranca, idOperacao, idVevev, nmUsuario, cdOPeracao) values"
        " ('2026-02-28 23:59:59', 1, 7, 'antes', 'I'),"
        " ('2026-03-01 00:00:00', 1, 7, 'carlos', 'I'),"
        " ('2026-03-15 10:00:00', 2, 7, 'beatriz', 'D'),"
        " ('2026-03-31 23:59:00', 2, 7, 'daniel', 'X'),"
        " ('2026-04-01 00:00:00', 1, 7, 'depois', 'D'),"
        " ('2026-03-10 00:00:00', 1, 8, 'outrogrupo', 'I')");
    db::Query qry;
    report::Report rpt;
    TPeriodoAlteracao periodo{true, QDate(2026, 3, 1), QDate(2026, 3, 31)};
    // This step puts the query together and the next one attaches it to the report along with the
    // headings, so both get the same period; otherwise the heading would not describe the rows
    // listed.
    MontaRelatorioAlteracoesVevev(qry, 7, periodo);
    ASSERT_TRUE(CarregaRelatorioAlteracoesVevev(*Local, rpt, qry, QStringLiteral("Financeiro"), periodo));
    const QString pdf = path(QStringLiteral("vevev.pdf"));
    rpt.exportPdf(pdf);
    const QString t = pdfText(pdf);
    EXPECT_EQ(missing(t, {QStringLiteral("Alterações nos Grupos"), QStringLiteral("Vevev: Financeiro"),
                           QStringLiteral("Período: De 01/03/2026 a 31/03/2026"), QStringLiteral("01/03/2026 00:00"),
                           QStringLiteral("31/03/2026 23:59"), QStringLiteral("Inclusão"), QStringLiteral("Exclusão"),
                           QStringLiteral("NÃO FOI INFORMADO"), QStringLiteral("Total de alterações: 3"),
                           QStringLiteral("Impresso por Ana Auditora"), QStringLiteral("Página 1 de 1"),
                           QStringLiteral("Quorvane - Versão ") + Local->Versao}),
              QStringList()) << "the whole end day counts; an unknown code reads NÃO FOI INFORMADO";
    // antes and depois fall just outside the limits and outrogrupo belongs to group 8, so finding
    // one would mean that a filter was lost.
    EXPECT_FALSE(t.contains(QStringLiteral("depois")));
    EXPECT_FALSE(t.contains(QStringLiteral("antes")));
    EXPECT_FALSE(t.contains(QStringLiteral("outrogrupo")));
    // Order by date: carlos (01/03) before beatriz (15/03) before daniel (31/03).
    EXPECT_LT(t.indexOf(QStringLiteral("carlos")), t.indexOf(QStringLiteral("beatriz")));
    EXPECT_LT(t.indexOf(QStringLiteral("beatriz")), t.indexOf(QStringLiteral("daniel")));

    // Without the period every change of the group is listed.
    TPeriodoAlteracao semPeriodo;
    // The same query and report objects are used again, so nothing of the first period may stay
    // behind. Five of the six rows belong to group 7, which gives the total of 5 checked below.
    MontaRelatorioAlteracoesVevev(qry, 7, semPeriodo);
    ASSERT_TRUE(CarregaRelatorioAlteracoesVevev(*Local, rpt, qry, QStringLiteral("Financeiro"), semPeriodo));
    rpt.exportPdf(pdf);
    const QString t2 = pdfText(pdf);
    EXPECT_TRUE(t2.contains(QStringLiteral("Período: Não Foi Informado!")));
    EXPECT_TRUE(t2.contains(QStringLiteral("Total de alterações: 5")));
}

TEST_F(ReportTest, ChangeReportOfAUserListsItsGroups)
{
    sql("insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values (5, 'Maria Souza'), (6, 'Outro')");
    sql("insert into segUsuario (idPessoa, nmLogin) values (5, 'MARIA'), (6, 'OUTRO')");
    sql("insert into segVevev (idVevev, nmVevev) overriding system value values (7, 'Financeiro'), (8, 'Caixa')");
    // Two changes of person 5 and one of person 6; the last one must stay out of the report, which
    // leaves a total of 2.
    sql("insert into dbSeguranca.segUsuarioVevevBAK (dtSeguranca, idPessoa, idVevev, nmUsuario, cdOPeracao) values"
        " ('2026-03-02 08:00', 5, 7, 'admin', 'I'), ('2026-03-03 09:00', 5, 8, 'admin', 'D'),"
        " ('2026-03-04 09:00', 6, 8, 'naoaparece', 'I')");
    db::Query qry;
    report::Report rpt;
    // A default period means no filter by date, which is why these rows need no dates chosen
    // around limits.
    const TPeriodoAlteracao periodo;
    MontaRelatorioAlteracaoUsuario(qry, 5, periodo);
    ASSERT_TRUE(CarregaRelatorioAlteracaoUsuario(*Local, rpt, qry, QStringLiteral("MARIA - Maria Souza"), periodo));
    const QString pdf = path(QStringLiteral("usuario.pdf"));
    rpt.exportPdf(pdf);
    const QString t = pdfText(pdf);
    EXPECT_EQ(missing(t, {QStringLiteral("Alterações nos Usuários"), QStringLiteral("Usuário: MARIA - Maria Souza"),
                           QStringLiteral("Financeiro"), QStringLiteral("Caixa"), QStringLiteral("Total de alterações: 2")}),
              QStringList());
    EXPECT_FALSE(t.contains(QStringLiteral("naoaparece")));
}

// A change-report screen whose preview is replaced by a PDF file, so "Visualizar" runs to the end.
template <class Tela>
class TelaEmPdf : public Tela {
public:
    explicit TelaEmPdf(QString pdf) : m_pdf(std::move(pdf)) {}
    // Counts the reports that got as far as being shown, so a test can tell a click stopped by a
    // message from one that went through.
    int exibidos = 0;

protected:
    // Takes the place of the step that shows the prepared report, so everything before it, such as
    // checks, query and template, runs as on the real screen. Each call overwrites the same file.
    void ExibeRelatorio(report::Report &rpt) override
    {
        ++exibidos;
        rpt.exportPdf(m_pdf);
    }

private:
    QString m_pdf;
};

TEST_F(ReportTest, GroupChangeScreenChecksItsChoicesAndShowsTheReport)
{
    // Screens are also opened by their class name given as text, so both names must be known to
    // that lookup.
    EXPECT_TRUE(Telas::existe(QStringLiteral("TfrmRelAlteracoesVevev")));
    EXPECT_TRUE(Telas::existe(QStringLiteral("TfrmRelAlteracaoUsuario")));
    sql("insert into segOperacao (idOperacao, cdOperacao, nmOperacao) overriding system value values"
        " (1, 102011000, 'Cadastro de Contratos')");
    sql("insert into segVevev (idVevev, nmVevev) overriding system value values (7, 'Financeiro'), (8, 'Caixa')");
    sql("insert into dbSeguranca.segOperacaoVevevBak (dtSeguranca, idOperacao, idVevev, nmUsuario, cdOPeracao) values"
        " ('2026-03-31 23:59:00', 1, 7, 'dentro', 'I'), ('2026-04-01 00:00:00', 1, 7, 'depois', 'D')");
    const QString pdf = path(QStringLiteral("tela-vevev.pdf"));
    TelaEmPdf<TfrmRelAlteracoesVevev> frm(pdf);
    frm.show();
    EXPECT_EQ(frm.windowTitle(), QStringLiteral("Alterações nos Grupos"));
    // Three entries: the prompt and the two groups. They come sorted by name, so Caixa, with id 8,
    // is entry 1, and Financeiro, with id 7, is entry 2, the one chosen further down.
    ASSERT_EQ(frm.cmbVevev->count(), 3);
    EXPECT_EQ(frm.cmbVevev->itemText(0), QStringLiteral("-- ESCOLHA UM VEVEV --"));
    EXPECT_EQ(frm.cmbVevev->itemText(1), QStringLiteral("Caixa"));
    EXPECT_TRUE(frm.chbFiltrarPorData->isChecked());

    // Each step spoils one choice and names the message it must give: no group, an empty first
    // date, then a last date that does not exist, 31 February.
    struct Passo { int item; const char *ini, *fim, *mensagem; };
    for (const Passo &p : {Passo{0, "01/03/2026", "31/03/2026", "Deve se Escolher um Vevev!"},
                           Passo{2, "", "31/03/2026", "A Data Inicial digitada é inválida!"},
                           Passo{2, "01/03/2026", "31/02/2026", "A Data Final digitada é inválida!"}}) {
        frm.cmbVevev->setCurrentIndex(p.item);
        frm.EdtDtIni->setText(QString::fromUtf8(p.ini));
        frm.EdtDtFim->setText(QString::fromUtf8(p.fim));
        // Cleared just before the click, so the list compared below holds the messages of this
        // click alone.
        messages.clear();
        frm.btnVisualizar->click();
        EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(p.mensagem)});
    }
    // None of the three faulty steps may have reached the report.
    EXPECT_EQ(frm.exibidos, 0);

    // The last step left Financeiro and a valid first date on the screen, so only the last date
    // has to be corrected.
    frm.EdtDtFim->setText(QStringLiteral("31/03/2026"));
    messages.clear();
    frm.btnVisualizar->click();
    EXPECT_EQ(messages.texts(), QStringList());
    ASSERT_EQ(frm.exibidos, 1);
    // The waiting message must have been shown exactly once and be closed again when the report is
    // ready.
    EXPECT_EQ(messages.loadingTexts, QStringList{QStringLiteral("Gerando visualização...\rAguarde...")});
    EXPECT_FALSE(messages.loadingOpen);
    QString t = pdfText(pdf);
    EXPECT_EQ(missing(t, {QStringLiteral("Vevev: Financeiro"), QStringLiteral("Período: De 01/03/2026 a 31/03/2026"),
                           QStringLiteral("dentro")}),
              QStringList());
    EXPECT_FALSE(t.contains(QStringLiteral("depois")));

    // Without the period the dates are neither asked for nor checked.
    frm.chbFiltrarPorData->click();
    // The box started out checked, so the click above unchecked it and its date fields are
    // switched off.
    EXPECT_FALSE(frm.EdtDtIni->isEnabled());
    EXPECT_FALSE(frm.lblDtFinal->isEnabled());
    // An empty first date was refused earlier in this test; with the filter off the same value
    // must let the report through.
    frm.EdtDtIni->clear();
    frm.btnVisualizar->click();
    ASSERT_EQ(frm.exibidos, 2);
    t = pdfText(pdf);
    EXPECT_TRUE(t.contains(QStringLiteral("Período: Não Foi Informado!")));
    EXPECT_TRUE(t.contains(QStringLiteral("depois")));
    frm.close();
}

TEST_F(ReportTest, UserChangeScreenOffersActiveUsersOnly)
{
    sql("insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values (5, 'Maria Souza'), (6, 'Inativo')");
    // Only the second user has a date of inactivity, and that date is what keeps him out of the
    // list.
    sql("insert into segUsuario (idPessoa, nmLogin, dtInativo) values (5, 'MARIA', null), (6, 'SAIU', '2026-01-01')");
    sql("insert into segVevev (idVevev, nmVevev) overriding system value values (7, 'Financeiro')");
    sql("insert into dbSeguranca.segUsuarioVevevBAK (dtSeguranca, idPessoa, idVevev, nmUsuario, cdOPeracao) values"
        " ('2026-03-02 08:00', 5, 7, 'admin', 'I')");
    const QString pdf = path(QStringLiteral("tela-usuario.pdf"));
    TelaEmPdf<TfrmRelAlteracaoUsuario> frm(pdf);
    frm.show();
    ASSERT_EQ(frm.cmbUsuario->count(), 2) << "the inactive user is not offered";
    EXPECT_EQ(frm.cmbUsuario->itemText(0), QStringLiteral("-- ESCOLHA UM USUÁRIO --"));
    // The prompt is still selected, so this click has to end in a message and not in a report.
    frm.btnVisualizar->click();
    EXPECT_EQ(messages.last(), QStringLiteral("Deve se Escolher um Usuário!"));
    frm.cmbUsuario->setCurrentIndex(1);
    // The filter starts switched on and no dates were typed, so it is switched off before asking
    // for the report.
    frm.chbFiltrarPorData->click();
    frm.btnVisualizar->click();
    ASSERT_EQ(frm.exibidos, 1);
    EXPECT_EQ(missing(pdfText(pdf), {QStringLiteral("Usuário: MARIA - Maria Souza"), QStringLiteral("Financeiro"),
                                     QStringLiteral("Inclusão"), QStringLiteral("Período: Não Foi Informado!")}),
              QStringList());
    frm.close();
}

TEST_F(ReportTest, MissingTemplateIsShownAndStandardVariablesAreSet)
{
    report::Report rpt;
    EXPECT_FALSE(Local->CarregaRelatorio(QStringLiteral("NaoExiste"), rpt));
    EXPECT_EQ(messages.last(), QStringLiteral("Modelo de relatório não encontrado: NaoExiste"));
    // The failed load leaves nothing to render, and preparing must say so with an error.
    EXPECT_THROW(rpt.prepare(), report::ReportError) << "no empty report from a missing template";
    EXPECT_FALSE(Local->CarregaRelatorio(QStringLiteral("../CMakeLists"), rpt)) << "names stay inside the folder";

    Local->Nome = QStringLiteral("José");
    Local->Copyright = QStringLiteral("Copyright © Quorvane");
    // A name in the form of a Windows path with an extension is reduced to its base name, so
    // Relatorios\AlteracaoVevev.fr3 finds the template AlteracaoVevev.
    ASSERT_TRUE(Local->CarregaRelatorio(QStringLiteral("Relatorios\\AlteracaoVevev.fr3"), rpt));
    EXPECT_EQ(rpt.templateName(), QStringLiteral("AlteracaoVevev"));
    EXPECT_EQ(rpt.variable(QStringLiteral("Aplicacao")).toString(), QStringLiteral("Quorvane - Versão ") + Local->Versao);
    EXPECT_EQ(rpt.variable(QStringLiteral("Copyright")).toString(), Local->Copyright);
    EXPECT_EQ(rpt.variable(QStringLiteral("Usuario")).toString(), QStringLiteral("José"));

    // Loading answers a bad template with false and keeps the reason in errorString instead of
    // throwing. Three kinds are tried: a data band without a dataset, XML that is cut short and an
    // expression that does not compile.
    EXPECT_FALSE(rpt.loadFromData("<report><page><data h='5'/></page></report>", QStringLiteral("Ruim")));
    EXPECT_TRUE(rpt.errorString().contains(QStringLiteral("dataset"))) << rpt.errorString().toStdString();
    EXPECT_FALSE(rpt.loadFromData("<report><page>", QStringLiteral("Ruim")));
    EXPECT_FALSE(rpt.loadFromData("<report><page><text>[1 +]</text></page></report>", QStringLiteral("Ruim")));
}

TEST_F(ReportTest, PasswordProtectedPdfRefusesToOpenWithoutIt)
{
    report::Report rpt;
    loadGrouped(rpt);
    const QString open = path(QStringLiteral("aberto.pdf"));
    rpt.exportPdf(open);
    // The document's properties are read by another program, so the check does not depend on the
    // code that wrote them.
    const QString info = run(QStringLiteral("pdfinfo"), {open}).out;
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Author:\\s+Qor")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Creator:\\s+Quorvane")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("PDF version:\\s+1.7")))) << info.toStdString();
    EXPECT_EQ(run(QStringLiteral("qpdf"), {QStringLiteral("--check"), open}).code, 0) << "the stamped file stays valid";

    report::PdfOptions opt;
    // The password mixes letters with a space and symbols, so it also shows that such characters
    // reach the encryption unchanged.
    opt.userPassword = QStringLiteral("s3nh@ 05/2024");
    const QString locked = path(QStringLiteral("Boleto_05_2024.pdf"));
    rpt.exportPdf(locked, opt);
    // Calls the tool directly, since the pdfText helper would count the expected refusal as a
    // failure. First no password is given, then a wrong one.
    EXPECT_NE(run(QStringLiteral("pdftotext"), {locked, QStringLiteral("-")}).code, 0);
    EXPECT_NE(run(QStringLiteral("pdftotext"), {QStringLiteral("-upw"), QStringLiteral("errada"), locked, QStringLiteral("-")}).code, 0);
    const ToolRun ok = run(QStringLiteral("pdftotext"), {QStringLiteral("-upw"), opt.userPassword, locked, QStringLiteral("-")});
    EXPECT_EQ(ok.code, 0);
    EXPECT_TRUE(ok.out.contains(QStringLiteral("Total geral: R$ 1.100,75")));
    // Encryption must not lose the properties: the same author is expected as in the open file.
    const QString lockedInfo = run(QStringLiteral("pdfinfo"), {QStringLiteral("-upw"), opt.userPassword, locked}).out;
    EXPECT_TRUE(lockedInfo.contains(QRegularExpression(QStringLiteral("Author:\\s+Qor")))) << lockedInfo.toStdString();
    EXPECT_TRUE(lockedInfo.contains(QRegularExpression(QStringLiteral("PDF version:\\s+1.7")))) << lockedInfo.toStdString();
}

TEST_F(ReportTest, SeveralTemplatesAppendIntoOneRun)
{
    db::Query audit;
    // Only the layout of this report matters here; the test adds no changes for it to list.
    MontaRelatorioAlteracoesVevev(audit, 1, TPeriodoAlteracao());
    report::Report rpt;
    loadGrouped(rpt, QStringLiteral("primeira"));
    rpt.prepare();
    // Taken before anything is appended, as the base for the page numbers computed below.
    const int first = int(rpt.preparedPages().size());
    // The same template once more with another variable, then a template of the folder.
    rpt.setVariable(QStringLiteral("Resumo"), QStringLiteral("segunda"));
    // Leaves only Resumo to render, so the second run adds a single page that shows the new value
    // of the variable.
    rpt.hidePage(0);
    // The argument true adds pages to those already prepared; without it the run would start over
    // and drop the first ones.
    rpt.prepare(true);
    ASSERT_TRUE(Local->CarregaRelatorio(QStringLiteral("AlteracaoVevev"), rpt));
    // The query has to be attached under the name that the template's bands use for it.
    rpt.setDataset(QStringLiteral("frxDBDataset1"), &audit);
    rpt.setVariable(QStringLiteral("Vevev"), QStringLiteral("Vevev: Nenhum"));
    rpt.setVariable(QStringLiteral("Período"), QStringLiteral("Período: Não Foi Informado!"));
    rpt.prepare(true);
    const int total = int(rpt.preparedPages().size());
    // One page from Resumo and one from AlteracaoVevev follow the pages of the first run.
    ASSERT_EQ(total, first + 2);
    const QString pdf = path(QStringLiteral("junto.pdf"));
    EXPECT_EQ(rpt.exportPdf(pdf), total);
    EXPECT_TRUE(pdfText(pdf, first).contains(QStringLiteral("Resumo da produção: primeira")));
    // The page before still reads primeira: variables are read while a page is prepared, so
    // changing one later does not touch finished pages.
    EXPECT_TRUE(pdfText(pdf, first + 1).contains(QStringLiteral("Resumo da produção: segunda")));
    const QString last = pdfText(pdf, total);
    EXPECT_TRUE(last.contains(QStringLiteral("Alterações nos Grupos")));
    EXPECT_TRUE(last.contains(QStringLiteral("Página %1 de %1").arg(total))) << "numbers run across the whole run";
    // The first page was prepared before the others were added, yet it shows the final total, so
    // that number is filled in only when the run is written out.
    EXPECT_TRUE(pdfText(pdf, 1).contains(QStringLiteral("Página 1 de %1").arg(total)));
}

TEST_F(ReportTest, MasterDetailColumnsChildBandsPicturesAndCharts)
{
    const QByteArray png = logoPng(40, 20, QColor(200, 0, 0));
    // The cross join puts the same logo in each master row, bound as bytes. The third order has no
    // items, to try a master without details.
    auto master = query(QStringLiteral("select * from (values (1, 'Pedido um'), (2, 'Pedido dois'), (3, 'Sem itens')) v(id, nome)"
                                       " cross join (select :logo::bytea as logo) l order by id"),
                        {{QStringLiteral("logo"), png}});
    // The rows of order 1 are not next to each other: porca, of order 2, stands between them. The
    // details must therefore be picked by their link and not by taking consecutive rows.
    auto itens = query(QStringLiteral("select * from (values (1, 'parafuso', 3), (2, 'porca', 5), (1, 'arruela', 7)) v(idPedido, item, qtd)"));
    // The link names the detail's column first and the master's second. The child band follows its
    // row only when its condition holds, here for order 3 alone. The details run in two columns,
    // and the summary holds a text that may grow, two charts and an ellipse.
    const QByteArray xml = R"(<report margins="10">
      <page>
        <data dataset="m" h="12">
          <picture x="0" y="0" w="20" h="10" field="m.logo"/>
          <text x="25" y="0" w="100" h="6" bold="1">[m.id] - [m.nome]</text>
          <child h="5" visible="m.id = 3"><text x="25" y="0" w="100" h="5">(pedido vazio)</text></child>
          <detail dataset="i" link="idPedido=id" h="5" columns="2">
            <text x="30" y="0" w="60" h="5">[i.item] x [i.qtd]</text>
          </detail>
        </data>
        <summary h="70">
          <text x="0" y="0" w="190" h="12" stretch="1">Um texto longo que precisa de várias linhas para caber na largura estreita reservada a ele no resumo do relatório.</text>
          <chart x="0" y="15" w="90" h="50" type="bar" dataset="i" label="[i.item]" value="[i.qtd]" title="Itens"/>
          <chart x="95" y="15" w="90" h="50" type="pie" dataset="i" label="[i.item]" value="[i.qtd]"/>
          <ellipse x="186" y="60" w="4" h="4" fill="#0000FF"/>
        </summary>
      </page></report>)";
    report::Report rpt;
    ASSERT_TRUE(rpt.loadFromData(xml, QStringLiteral("Pedidos"))) << rpt.errorString().toStdString();
    rpt.setDataset(QStringLiteral("m"), master.get());
    rpt.setDataset(QStringLiteral("i"), itens.get());
    rpt.prepare();
    ASSERT_EQ(rpt.preparedPages().size(), 1u);
    const QString text = rpt.toText();
    // Positions in the plain text stand for the order on the page: each detail has to fall between
    // its own master row and the next one.
    const int um = int(text.indexOf(QStringLiteral("1 - Pedido um"))), dois = int(text.indexOf(QStringLiteral("2 - Pedido dois")));
    ASSERT_GE(um, 0);
    EXPECT_LT(um, int(text.indexOf(QStringLiteral("parafuso x 3"))));
    EXPECT_LT(int(text.indexOf(QStringLiteral("arruela x 7"))), dois) << "details follow their own master row";
    EXPECT_GT(int(text.indexOf(QStringLiteral("porca x 5"))), dois);
    EXPECT_EQ(text.count(QStringLiteral("(pedido vazio)")), 1);
    // Two detail columns: "parafuso" and "arruela" share a line.
    const QString line = text.mid(text.lastIndexOf(u'\n', int(text.indexOf(QStringLiteral("parafuso")))) + 1).section(u'\n', 0, 0);
    // The line was cut out between the line break before parafuso and the one after it, so finding
    // arruela there proves that the two stand side by side.
    EXPECT_TRUE(line.contains(QStringLiteral("arruela"))) << line.toStdString();

    const report::RenderedPage &page = rpt.preparedPages()[0];
    // These point into the page's own items, which stay unchanged while they are used. The picture
    // kept is the first one, the logo of the first master row.
    const report::Item *longText = nullptr, *picture = nullptr;
    for (const auto &it : page.items) {
        if (it.kind == report::Item::Text && it.text.startsWith(QStringLiteral("Um texto longo"))) longText = &it;
        if (it.kind == report::Item::Picture && !picture) picture = &it;
    }
    ASSERT_TRUE(longText && picture);
    // The declared 12 mm is a minimum for a text that may stretch; the 0.01 absorbs rounding.
    EXPECT_GT(longText->r.height(), 12.0 - 0.01);
    const QImage img = report::Report::renderPage(page, 1, 100);
    // Items are placed in millimetres and the image has 100 dots to the inch of 25.4 mm, hence the
    // factor.
    const QPointF c = picture->r.center() * (100 / 25.4);
    EXPECT_EQ(img.pixelColor(c.toPoint()), QColor(200, 0, 0)) << "logo from the blob field";
    // The bar chart drew something coloured inside its area.
    int coloured = 0;
    // Looks at every third pixel of both charts and counts the strongly saturated ones, which
    // leaves out white, black and grey, so labels and axes do not pass for bars or slices.
    for (const auto &it : page.items)
        if (it.kind == report::Item::Chart)
            for (int x = int(it.r.left() * 100 / 25.4); x < int(it.r.right() * 100 / 25.4); x += 3)
                for (int y = int(it.r.top() * 100 / 25.4); y < int(it.r.bottom() * 100 / 25.4); y += 3)
                    if (img.pixelColor(x, y).saturation() > 100) ++coloured;
    EXPECT_GT(coloured, 50);
}

TEST_F(ReportTest, SpreadsheetRtfAndMatrixPrinterOutputs)
{
    report::Report rpt;
    loadGrouped(rpt);
    rpt.prepare();

    const QString xlsx = path(QStringLiteral("producao.xlsx"));
    rpt.exportXlsx(xlsx);
    office::PlanilhaLida lida;
    QString erro;
    ASSERT_TRUE(office::LeitorXlsx::ler(xlsx, lida, QString(), &erro)) << erro.toStdString();
    QStringList textos;
    // Set only by a cell that is not text and equals 1000, the value of Item 3. The same amount
    // written as R$ 1.000,00 would be text and would not count.
    bool numero = false;
    // Rows and columns of the sheet count from 1, so the limits are included.
    for (int l = 1; l <= lida.quantidadeDeLinhas(); ++l)
        for (int c = 1; c <= lida.quantidadeDeColunas(); ++c) {
            const QVariant v = lida.valor(l, c);
            textos << v.toString();
            if (v.typeId() != QMetaType::QString && v.toDouble() == 1000)
                numero = true;
        }
    EXPECT_TRUE(textos.contains(QStringLiteral("Total da filial B: R$ 10,00 em 2 itens")));
    EXPECT_TRUE(numero) << "a value stays a number";

    const QString rtf = path(QStringLiteral("producao.rtf"));
    rpt.exportRtf(rtf);
    QFile f(rtf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray r = f.readAll();
    EXPECT_TRUE(r.startsWith("{\\rtf1"));
    EXPECT_TRUE(r.contains("Filial: C"));
    EXPECT_TRUE(r.contains("\\sect\\sectd\\sbkpage")) << "a section per page";
    // In RTF a character outside ASCII is written by its code with a substitute after it: ç is 231
    // and ã 227, each followed by a question mark for readers that cannot show them.
    EXPECT_TRUE(r.contains("Produ\\u231?\\u227?o")) << "accents as unicode escapes";

    const QString port = path(QStringLiteral("lpt1.txt"));
    {
        // Old content goes in beforehand, so the test can see whether printing replaces it or
        // writes over part of it.
        QFile porta(port);   // a file stands for the port only when it is there
        ASSERT_TRUE(porta.open(QIODevice::WriteOnly));
        porta.write("restos de outra impressão");
    }
    // The port comes from the settings, so this entry has to be written before printText is called
    // without arguments.
    Local->Ini->WriteString(QStringLiteral("Quorvane"), QStringLiteral("PortaDeImpressao"), port);
    rpt.printText();
    QFile out(port);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    // Latin-1 maps each byte to the character of the same number, so a printer byte such as A0 can
    // be looked for as a character below.
    const QString printed = QString::fromLatin1(out.readAll());
    EXPECT_FALSE(printed.contains(QStringLiteral("restos"))) << "the port is written from its start";
    EXPECT_TRUE(printed.contains(QStringLiteral("Total da filial A: R$ 1.030,75 em 3 itens")));
    EXPECT_TRUE(rpt.toText().contains(QStringLiteral("Produção por filial")));
    // Each page ends with a form feed between line breaks, so their number must equal the number
    // of prepared pages.
    EXPECT_EQ(printed.count(QStringLiteral("\r\n\f\r\n")), int(rpt.preparedPages().size()));
    // The read above left the file at its end; without going back the next one would return
    // nothing.
    EXPECT_TRUE(out.seek(0));
    // The printer builds ã from three bytes: the letter a, a backspace and a tilde struck over it.
    // In the literal that a is written as a hex escape too, because a plain a after \x87 would be
    // read as one more hex digit.
    EXPECT_TRUE(out.readAll().contains("Produ\x87\x61\x08~o por filial")) << "accents in the printer's code bytes";
    EXPECT_EQ(report::ConverteAcentos(QStringLiteral("Ação nº 1 – É ü €")), QByteArray("A\x87\x61\x08~o n\xF8 1 \x96 \x90 \x81 \x80"));
    EXPECT_TRUE(printed.contains(QStringLiteral("P\u00A0gina 1 de %1").arg(rpt.preparedPages().size())));

    // An empty setting means that no port is chosen, so printing has to fail instead of writing
    // somewhere. The two calls after it name a port in a folder that does not exist and one in an
    // existing folder that was never created.
    Local->Ini->WriteString(QStringLiteral("Quorvane"), QStringLiteral("PortaDeImpressao"), QString());
    EXPECT_THROW(rpt.printText(), report::ReportError);
    EXPECT_THROW(rpt.printText(path(QStringLiteral("nao/existe/lpt1"))), report::ReportError);
    EXPECT_THROW(rpt.printText(path(QStringLiteral("lpt2.txt"))), report::ReportError);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("lpt2.txt")))) << "a port naming nothing leaves no file";
}

TEST_F(ReportTest, UnknownDatasetOrFieldStopsTheRunWithItsName)
{
    auto ds = production();
    report::Report rpt;
    // Loading succeeds without the dataset: a template only names it, and the name is looked up
    // when the report is prepared.
    ASSERT_TRUE(rpt.loadFromData(GroupedTemplate, QStringLiteral("Producao")));
    try {
        rpt.prepare();
        FAIL() << "ran without its dataset";
    } catch (const report::ReportError &e) {
        // The message has to carry the dataset's name, so whoever maintains the template knows
        // what to supply.
        EXPECT_TRUE(e.message().contains(QStringLiteral("ds"))) << e.message().toStdString();
    }
    ASSERT_TRUE(rpt.loadFromData("<report><page><data dataset='ds' h='5'><text>[ds.naoha]</text></data></page></report>",
                                 QStringLiteral("Campo")));
    // This time the dataset is there and only the field is unknown, so the error has to come from
    // reading the row.
    rpt.setDataset(QStringLiteral("ds"), ds.get());
    EXPECT_THROW(rpt.prepare(), report::ReportError);
}

TEST_F(ReportTest, PreviewNavigatesFindsAndHidesTheEditButtonOfScreens)
{
    // The form owns the report as its Qt parent. It is declared before the previews, so these are
    // destroyed first and never outlive the report they refer to.
    QWidget form;
    auto *rpt = new report::Report(&form);
    loadGrouped(*rpt);
    rpt->prepare();
    {
        // The block ends this preview before the report below it is loaded with another template.
        report::ReportPreview preview(*rpt);
        EXPECT_EQ(preview.pageCount(), int(rpt->preparedPages().size()));
        // Pages count from 0, and a number beyond the end stops at the last page instead of being
        // refused.
        preview.goToPage(99);
        EXPECT_EQ(preview.currentPage(), preview.pageCount() - 1);
        preview.goToPage(0);
        // The search starts from the first page and moves to the page of the match; Linha 060 is
        // the last data row, so that page is a later one. A text that is not found only returns
        // false.
        EXPECT_TRUE(preview.find(QStringLiteral("Linha 060")));
        EXPECT_GT(preview.currentPage(), 0);
        EXPECT_FALSE(preview.find(QStringLiteral("texto que não existe")));
        preview.setZoom(2.0);
        EXPECT_DOUBLE_EQ(preview.zoom(), 2.0);
    }
    // Editing is allowed by default on a loaded report, which gives the change below something to
    // switch off.
    ASSERT_TRUE(rpt->load(QStringLiteral("AlteracaoVevev")));
    EXPECT_TRUE(rpt->previewOptions().allowEdit);
    {
        report::ReportPreview preview(*rpt);
        EXPECT_TRUE(preview.editAction()->isVisible());
    }
    // Works on the reports that belong to the form. The preview is built afterwards, so that it
    // takes up the changed option.
    report::DesabilitaEdicaoDeRelatorios(&form);
    EXPECT_FALSE(rpt->previewOptions().allowEdit);
    report::ReportPreview preview(*rpt);
    EXPECT_FALSE(preview.editAction()->isVisible());
}

TEST_F(ReportTest, ReportDialogBaseSwitchesPagesAndClosesOnEscape)
{
    // The dialog deletes itself on closing, so it is made with new and has no owner here. The
    // QPointer turns null when that happens, which makes the deletion visible at the end of the
    // test.
    QPointer<TfrmImpPAI> dlg = new TfrmImpPAI;
    // Created as a child before the dialog is shown, because it is the show step that forbids
    // editing in the reports it finds.
    auto *rpt = new report::Report(dlg);
    dlg->show();
    EXPECT_FALSE(rpt->previewOptions().allowEdit) << "the show step forbids editing reports";
    EXPECT_EQ(dlg->pgcPrincipal->currentIndex(), 0);
    // Without visible tabs the user changes pages only through the two buttons tried below.
    EXPECT_FALSE(dlg->pgcPrincipal->tabBar()->isVisible());
    dlg->btnVisualizar->click();
    EXPECT_EQ(dlg->pgcPrincipal->currentIndex(), 1);
    dlg->btnVoltar->click();
    EXPECT_EQ(dlg->pgcPrincipal->currentIndex(), 0);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(dlg, &esc);
    // A deletion asked for with deleteLater waits for the event loop, which does not run in a
    // test. This call carries it out at once, so the pointer below can be checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dlg.isNull()) << "freed when closed";
}

TEST_F(ReportTest, KeepTogetherMovesAWholeGroupAndTheReadmeExampleRuns)
{
    auto ds = production();
    // Rows of 60 mm: group A (3 rows, 190 mm with its header and footer) fits the first sheet;
    // group B (2 rows) would split and moves to the next sheet whole.
    const QByteArray xml = R"(<report margins="10">
      <page>
        <group expr="ds.filial" keeptogether="1">
          <header h="5"><text h="5">Filial: [ds.filial]</text></header>
          <data dataset="ds" h="60" visible="ds.filial &lt;&gt; 'C'"><text h="5">[ds.item]</text></data>
          <footer h="5" visible="ds.filial &lt;&gt; 'C'"><text h="5">Fim [ds.filial]</text></footer>
        </group>
      </page></report>)";
    report::Report rpt;
    ASSERT_TRUE(rpt.loadFromData(xml, QStringLiteral("Junto"))) << rpt.errorString().toStdString();
    rpt.setDataset(QStringLiteral("ds"), ds.get());
    const QString pdf = path(QStringLiteral("junto.pdf"));
    rpt.exportPdf(pdf);
    // B needs 5 + 2 x 60 + 5 = 130 mm. After the 190 mm of A only about 87 mm of the 277 mm
    // between the margins of an A4 sheet are left, so the group would split if it were not kept
    // together.
    const QString p1 = pdfText(pdf, 1), p2 = pdfText(pdf, 2);
    EXPECT_TRUE(p1.contains(QStringLiteral("Fim A")));
    EXPECT_FALSE(p1.contains(QStringLiteral("Filial: B")));
    EXPECT_TRUE(p2.contains(QStringLiteral("Filial: B")));
    EXPECT_TRUE(p2.contains(QStringLiteral("Item 5")));

    // The example of the template documentation is a working template.
    QFile readme(report::Report::templatesFolder() + QStringLiteral("/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString doc = QString::fromUtf8(readme.readAll());
    // The 6 skips the opening fence with its language name; the example then runs to the next
    // fence.
    const int from = int(doc.indexOf(QStringLiteral("```xml"))) + 6;
    const QString example = doc.mid(from, doc.indexOf(QStringLiteral("```"), from) - from);
    // The rows of Centro sum 10 + 20 = 30 over two invoices, and 5.50 from Norte brings the total
    // to 35.50. Invoice 2 has no services, so the example also runs with a row that has no
    // details.
    auto vendas = query(QStringLiteral("select * from (values (1, 'Centro', 'Ana', 10.00), (2, 'Centro', 'Bia', 20.00),"
                                       " (3, 'Norte', 'Caio', 5.50)) v(idFatura, nmFilial, nmPessoa, vlFatura)"));
    auto itens = query(QStringLiteral("select * from (values (1, 'Plano'), (1, 'Seguro'), (3, 'Plano')) v(idFatura, dsServico)"));
    ASSERT_TRUE(rpt.loadFromData(example.toUtf8(), QStringLiteral("Exemplo"))) << rpt.errorString().toStdString();
    rpt.setDataset(QStringLiteral("ds"), vendas.get());
    rpt.setDataset(QStringLiteral("itens"), itens.get());
    rpt.setVariable(QStringLiteral("Periodo"), QStringLiteral("03/2026"));
    rpt.setVariable(QStringLiteral("Aplicacao"), QStringLiteral("Quorvane"));
    // Printing goes through the same pages; a PDF printer stands in for the default printer.
    QPrinter printer(QPrinter::HighResolution);
    // With a file as its output the printer needs no device, and the result can be read back like
    // an export.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path(QStringLiteral("impresso.pdf")));
    rpt.print(&printer);
    const QString t = pdfText(path(QStringLiteral("impresso.pdf")));
    EXPECT_EQ(missing(t, {QStringLiteral("Vendas - 03/2026"), QStringLiteral("Total da filial: R$ 30,00 (2 faturas)"),
                           QStringLiteral("Seguro"), QStringLiteral("Total geral: R$ 35,50"), QStringLiteral("Página 1 de 1")}),
              QStringList());
}

TEST_F(ReportTest, StretchedTextShowsTheSameLinesInPdfAndImagesOfAnyResolution)
{
    // Texts that wrap into several lines, the last ones with accents; the band stretches to hold them.
    const QString longo = QStringLiteral(
        "Conciliação bancária do período: lançamentos conferidos, divergências apontadas e ajustes "
        "aprovados pela gerência financeira. Observação final: saldo líquido após correção monetária, "
        "juros e encargos, válido até a próxima revisão. Última linha: ação, opção, endereço, ênfase.");
    const QByteArray xml = "<report margins='10'><page><title h='5' stretch='1'>"
                           "<text x='0' y='0' w='58' h='5' size='10'>" + longo.toUtf8() + "</text>"
                           "</title></page></report>";
    report::Report rpt;
    ASSERT_TRUE(rpt.loadFromData(xml, QStringLiteral("Linhas"))) << rpt.errorString().toStdString();
    rpt.prepare();
    ASSERT_EQ(rpt.preparedPages().size(), 1u);
    const report::RenderedPage &page = rpt.preparedPages()[0];
    ASSERT_EQ(page.items.size(), 1u);
    const report::Item &it = page.items[0];
    // The box starts with room for 5 mm only, so this many lines also prove that it was stretched.
    ASSERT_GE(it.lines.size(), 6u);
    // Lines are kept as a start and a length within the full text. The blank at a break is trimmed
    // here, so joining the lines with single blanks must give back the original text.
    QStringList lines;
    for (const report::TextLine &l : it.lines)
        lines << it.text.mid(l.start, l.length).trimmed();
    EXPECT_EQ(lines.join(u' '), longo) << "every word in one line or the next, none lost";
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral("ênfase."))) << lines.last().toStdString();
    // A line's position is measured from the top of its box, so it is compared with the height and
    // not with the place on the page; the tiny margin absorbs rounding.
    EXPECT_LE(it.lines.back().y + it.lines.back().height, it.r.height() + 1e-6) << "the box holds its last line";

    // The PDF holds exactly those lines.
    const QString pdf = path(QStringLiteral("linhas.pdf"));
    rpt.exportPdf(pdf);
    QStringList inPdf;
    for (const QString &l : pdfText(pdf).split(u'\n'))
        if (!l.trimmed().isEmpty())
            inPdf << l.trimmed();
    EXPECT_EQ(inPdf, lines);

    // Images of every resolution draw the same lines: ink in each line's slot, as wide as the line, and
    // nothing below the last one.
    for (const int dpi : {72, 96, 150, 300}) {
        const QImage img = report::Report::renderPage(page, 1, dpi);
        // Pixels to the millimetre at this resolution.
        const double k = dpi / 25.4;
        // Returns the rightmost dark pixel column within a horizontal strip of the page, or -1
        // when the strip is blank. One function therefore serves both to measure a line and to
        // show that nothing was drawn.
        const auto inkRight = [&](double topMm, double bottomMm) {
            int right = -1;
            for (int y = qRound(topMm * k); y < qRound(bottomMm * k); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (qGray(img.pixel(x, y)) < 128)
                        right = qMax(right, x);
            return right;
        };
        // Text starts inside its box by the padding, so a line's expected right end is this
        // position plus its stored width.
        const double left = it.r.x() + report::TextPadding;
        for (size_t i = 0; i < it.lines.size(); ++i) {
            const report::TextLine &l = it.lines[i];
            // Only the middle 70% of the line's height is searched, so that descenders and accents
            // of the neighbouring lines do not count as ink of this one.
            const int right = inkRight(it.r.y() + l.y + l.height * 0.15, it.r.y() + l.y + l.height * 0.85);
            ASSERT_GE(right, 0) << dpi << " dpi: line " << i << " not drawn";
            // Glyphs may come out a little narrower or wider at a given resolution; a line broken
            // elsewhere would differ by a whole word.
            EXPECT_NEAR(right / k, left + l.width, 0.04 * l.width + 0.5)
                << dpi << " dpi, line " << i << ": " << lines[int(i)].toStdString();
        }
        // Starts a little below the last line, to leave out its edge, and goes down to 100 mm from
        // the top of the page.
        EXPECT_EQ(inkRight(it.r.y() + it.lines.back().y + it.lines.back().height + 0.3, 100), -1)
            << dpi << " dpi: text below the last line";
    }
}

namespace {

// A listing over two sheets: title with a logo, page header and footer, column header, groups with
// totals, money, dates, zero-padded codes, shaded rows, a summary with a barcode and a QR code.
const char *ListingTemplate = R"(<?xml version="1.0" encoding="UTF-8"?>
<report margins="10" size="9">
  <page name="Listagem">
    <title h="18">
      <picture x="0" y="0" w="30" h="15" field="emp.logo"/>
      <text x="35" y="0" w="120" h="15" size="14" bold="1" align="center" valign="center">Produção do mês</text>
    </title>
    <pageheader h="7"><text x="0" y="0" w="190" h="6">Cabeçalho de página</text></pageheader>
    <columnheader h="6">
      <text x="5" y="0" w="60" h="5" bold="1">Item</text>
      <text x="70" y="0" w="35" h="5" bold="1" align="right">Valor</text>
      <text x="110" y="0" w="25" h="5" bold="1">Data</text>
      <text x="140" y="0" w="20" h="5" bold="1">Código</text>
    </columnheader>
    <group expr="ds.filial">
      <header h="7"><text x="0" y="1" w="100" h="5" bold="1">Filial [ds.filial]</text></header>
      <data dataset="ds" h="6" shade="#DDDDDD">
        <text x="5" y="0" w="60" h="6">[ds.item]</text>
        <text x="70" y="0" w="35" h="6" align="right" format="money">[ds.valor]</text>
        <text x="110" y="0" w="25" h="6">[ds.dia|dd/mm/yyyy]</text>
        <text x="140" y="0" w="20" h="6">[ds.codigo|0000]</text>
      </data>
      <footer h="7">
        <text x="5" y="1" w="60" h="5">Total da filial [ds.filial]</text>
        <text x="70" y="1" w="35" h="5" align="right">[SUM(ds.valor)|money]</text>
      </footer>
    </group>
    <summary h="60">
      <text x="5" y="1" w="100" h="5" bold="1">Total geral: [SUM(ds.valor)|money]</text>
      <barcode x="5" y="10" w="120" h="16" type="i25">[emp.barras]</barcode>
      <qrcode x="140" y="10" w="40" h="40">[emp.pix]</qrcode>
    </summary>
    <pagefooter h="6"><text x="100" y="0" w="90" h="5" align="right">Página [Page#] de [TotalPages#]</text></pagefooter>
  </page>
</report>)";

// The query binds these two values and the scans compare with them, so what is read back from the
// outputs is what went in.
const QString Barras44 = QStringLiteral("23797552000003700003381260007827139500006330");
const QString Pix = QStringLiteral("https://quorvane.local/pix?id=0042");

} // namespace

// Adds a listing that several outputs are tried on. Its two queries are members for the same
// reason as the production rows: the report only points to them. One holds the rows of the
// listing, the other a single row with the logo and the codes.
class ListingTest : public ReportTest {
protected:
    void loadListing(report::Report &rpt)
    {
        // The logo is twice as wide as high, like its 30 x 15 mm box, so it fills the box without
        // being fitted in.
        const QByteArray png = logoPng(60, 30, QColor(0, 90, 160));
        emp = query(QStringLiteral("select :logo::bytea as logo, :b as barras, :p as pix"),
                    {{QStringLiteral("logo"), png}, {QStringLiteral("b"), Barras44}, {QStringLiteral("p"), Pix}});
        // 70 rows: A has 3 (1.000,00 among them), B the rest, over two sheets.
        ds = query(QStringLiteral(
            "select case when g <= 3 then 'A' else 'B' end as filial, 'Item ' || g as item,"
            " (case when g = 2 then 1000 else g + 0.5 end)::numeric(15,2) as valor,"
            " date '2026-03-01' + g as dia, g as codigo from generate_series(1, 70) g order by g"));
        ASSERT_TRUE(rpt.loadFromData(ListingTemplate, QStringLiteral("Listagem"))) << rpt.errorString().toStdString();
        rpt.setDataset(QStringLiteral("ds"), ds.get());
        rpt.setDataset(QStringLiteral("emp"), emp.get());
    }
    // A call to loadListing replaces both queries, so a report loaded by an earlier call must no
    // longer be used after it.
    std::unique_ptr<db::Query> ds, emp;
};

TEST_F(ListingTest, SpreadsheetHoldsTypedCellsFormatsTheHeaderOnceAndPictures)
{
    report::Report rpt;
    loadListing(rpt);
    rpt.prepare();
    // With a single sheet the header would appear once anyway, and the count below would prove
    // nothing.
    ASSERT_GE(rpt.preparedPages().size(), 2u) << "the header repeats on a second sheet";
    const QString xlsx = path(QStringLiteral("listagem.xlsx"));
    rpt.exportXlsx(xlsx);

    // Another program's reader: each row as "ref=repr(value)|format", then the pictures' anchors.
    QProcess py;
    // The Python program prints one line for each row that has values and one for each picture;
    // rows and columns are raised by 1, since the library's anchors count from 0.
    py.start(testsupport::systemPython(),
             {QStringLiteral("-c"),
              QStringLiteral("import openpyxl, sys\n"
                             "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                             "for row in ws.iter_rows():\n"
                             "    cells = [c for c in row if c.value is not None]\n"
                             "    if cells: print(' '.join('%s=%r|%s' % (c.coordinate, c.value, c.number_format) for c in cells))\n"
                             "for im in ws._images:\n"
                             "    print('IMG', im.anchor._from.row + 1, im.anchor._from.col + 1, im.width, im.height)\n"),
              xlsx});
    ASSERT_TRUE(py.waitForFinished(60000));
    const QString seen = QString::fromUtf8(py.readAllStandardOutput());
    // No output means that the script itself failed; its error text then explains why.
    ASSERT_FALSE(seen.isEmpty()) << QString::fromUtf8(py.readAllStandardError()).toStdString();
    const QStringList rows = seen.split(u'\n', Qt::SkipEmptyParts);
    // Gives the first printed row that holds the piece, or an empty text, on which the checks
    // below fail with a readable message.
    const auto rowWith = [&](const QString &piece) {
        for (const QString &r : rows)
            if (r.contains(piece))
                return r;
        return QString();
    };
    // The quotes belong to the search: they match the heading Item alone and not Item 1, Item 2
    // and the others.
    EXPECT_EQ(seen.count(QStringLiteral("'Item'")), 1) << "the column header once";
    EXPECT_FALSE(seen.contains(QStringLiteral("Cabeçalho de página"))) << seen.toStdString();
    EXPECT_FALSE(seen.contains(QStringLiteral("Página"))) << "no page footers among the data";
    EXPECT_TRUE(rows.value(0).contains(QRegularExpression(QStringLiteral("^[A-Z]1='Produção do mês'"))))
        << "on the logo's row: " << rows.value(0).toStdString();
    EXPECT_TRUE(rows.value(1).contains(QStringLiteral("'Item'"))) << rows.value(1).toStdString();
    // The format is stored apart from the number, with the currency sign as quoted text inside it,
    // so the cell remains usable in sums.
    const QString money = QStringLiteral("|\"R$ \"#,##0.00");
    const QString item2 = rowWith(QStringLiteral("'Item 2'"));
    // Item 2 comes from g = 2: the value 1000, the date 1 March plus 2 days, that is 3 March, and
    // the code 2, which only its format pads to 0002.
    EXPECT_TRUE(item2.contains(QStringLiteral("=1000") + money)) << item2.toStdString();
    EXPECT_TRUE(item2.contains(QStringLiteral("=datetime.datetime(2026, 3, 3, 0, 0)|dd/mm/yyyy"))) << item2.toStdString();
    EXPECT_TRUE(item2.contains(QStringLiteral("=2|0000"))) << item2.toStdString();
    const QString totalA = rowWith(QStringLiteral("'Total da filial A'"));
    // Group A adds 1.5 + 1000 + 3.5 = 1005.
    EXPECT_TRUE(totalA.contains(QStringLiteral("=1005") + money)) << totalA.toStdString();
    const QString grand = rowWith(QStringLiteral("Total geral"));
    // The numbers 1 to 70 sum 2485, plus 70 times 0.5 gives 2520; row 2 holds 1000 instead of 2.5,
    // which adds 997.5 and makes 3517.5. The format repeats the label in a second part, which
    // serves negative totals.
    EXPECT_TRUE(grand.contains(QStringLiteral("=3517.5|\"Total geral: \"\"R$ \"#,##0.00;\"Total geral: \"-\"R$ \"#,##0.00")))
        << "the total is a number; its label lives in the format: " << grand.toStdString();
    const QStringList images = rows.filter(QRegularExpression(QStringLiteral("^IMG ")));
    // The logo, the barcode and the QR code, in this order from top to bottom.
    ASSERT_EQ(images.size(), 3) << seen.toStdString();
    EXPECT_TRUE(images[0].startsWith(QStringLiteral("IMG 1 1 "))) << "the logo on the title's row: " << images[0].toStdString();
    // Takes the row number out of the first cell reference of the line, the digits that follow the
    // column's letters.
    const int summaryRow = QRegularExpression(QStringLiteral("^[A-Z]+(\\d+)=")).match(grand).captured(1).toInt();
    // The second word of a picture's line is its row.
    for (const QString &code : {images[1], images[2]})
        EXPECT_GT(code.section(u' ', 1, 1).toInt(), summaryRow) << "barcode and QR code below the total: " << code.toStdString();

    // LibreOffice opens it and shows the cells through their formats (UTF-8 text of the cells as shown).
    QString erroConversao;
    const QString csv = testsupport::convertWithLibreOffice(
        xlsx, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,false,true,true"), dir.path(), &erroConversao);
    ASSERT_FALSE(csv.isEmpty()) << erroConversao.toStdString();
    QFile csvFile(csv);
    ASSERT_TRUE(csvFile.open(QIODevice::ReadOnly));
    const QString shown = QString::fromUtf8(csvFile.readAll());
    // Two commas in a row stand for an empty cell between the item and its value. The amount is
    // quoted because this output writes a comma for the thousands, and the date and the code
    // appear as their formats show them.
    EXPECT_TRUE(shown.contains(QRegularExpression(QStringLiteral("Item 2,,\"R\\$ 1,000\\.00\",03/03/2026,0002"))))
        << shown.left(600).toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Total geral: R$ 3"))) << shown.right(300).toStdString();

    // Our reader gives the same types.
    office::PlanilhaLida lida;
    QString erro;
    ASSERT_TRUE(office::LeitorXlsx::ler(xlsx, lida, QString(), &erro)) << erro.toStdString();
    int dataRow = 0;
    // The outer loop ends as soon as a row was found, so dataRow is the first row that holds the
    // text, or 0 when there is none.
    for (int l = 1; l <= lida.quantidadeDeLinhas() && !dataRow; ++l)
        for (int c = 1; c <= lida.quantidadeDeColunas(); ++c)
            if (lida.valor(l, c) == QVariant(QStringLiteral("Item 2")))
                dataRow = l;
    ASSERT_GT(dataRow, 0);
    // Empty cells between the columns are left out, so the comparison depends on the order of the
    // values and not on the columns they landed in.
    QVariantList values;
    for (int c = 1; c <= lida.quantidadeDeColunas(); ++c)
        if (!lida.valor(dataRow, c).isNull())
            values << lida.valor(dataRow, c);
    EXPECT_EQ(values, (QVariantList{QStringLiteral("Item 2"), 1000.0, QDate(2026, 3, 3), qlonglong(2)}));
}

TEST_F(ListingTest, RtfKeepsAlignmentColumnsShadingFooterPlaceAndBarcodes)
{
    report::Report rpt;
    loadListing(rpt);
    rpt.prepare();
    const int pages = int(rpt.preparedPages().size());
    ASSERT_GE(pages, 2);
    const QString rtf = path(QStringLiteral("listagem.rtf"));
    rpt.exportRtf(rtf);
    QFile f(rtf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // RTF places cell edges in twips, 1440 to the inch, so 105 mm is 105 / 25.4 x 1440 = 5952.8,
    // rounded to the 5953 looked for below.
    const QByteArray code = f.readAll();
    // The money column ends 105 mm from the left margin; data rows are shaded every second row.
    EXPECT_TRUE(code.contains("\\cellx5953")) << "column widths as cell edges";
    EXPECT_TRUE(code.contains("\\clcbpat")) << "row shading";
    // A footer for each page lets each section carry its own page number.
    EXPECT_EQ(code.count("{\\footer "), pages) << "each page its own footer";

    // LibreOffice lays the document out as a word processor would.
    QString erro;
    const QString pdf = testsupport::convertWithLibreOffice(rtf, QStringLiteral("pdf"), dir.path(), &erro);
    ASSERT_FALSE(pdf.isEmpty()) << erro.toStdString();
    QSizeF pageSize;
    const std::vector<PdfWord> words = pdfWords(pdf, &pageSize);
    ASSERT_FALSE(words.empty());
    // The converted document must break where the report broke, or the checks of each page below
    // would look at other rows.
    EXPECT_EQ(pdfPages(pdf), pages);
    // Right alignment: the amounts of the first sheet end on the column's edge (10 + 105 mm).
    int amounts = 0;
    for (const PdfWord &w : words) {
        // Picks amounts by their shape: digits with dots, then a comma and two decimals. Dates and
        // codes do not match, and the currency sign is a word of its own.
        if (w.page != 1 || !QRegularExpression(QStringLiteral("^\\d[\\d.]*,\\d\\d$")).match(w.text).hasMatch())
            continue;
        ++amounts;
        // Three points are about 1 mm, room for the difference between one layout and another.
        EXPECT_NEAR(w.box.right(), 115 * PtPerMm, 3) << w.text.toStdString();
    }
    // Shows that the loop found amounts to check; with none it would have passed without testing
    // anything.
    EXPECT_GE(amounts, 20);
    // Centring: the title's middle is the page's middle.
    double titleLeft = 1e9, titleRight = 0;
    // Limited to the top of the first page, where the title stands. If neither word is found, the
    // starting values give a middle far off the page and the check below fails.
    for (const PdfWord &w : words)
        if (w.page == 1 && w.box.top() < 40 * PtPerMm && (w.text == QStringLiteral("Produção") || w.text == QStringLiteral("mês"))) {
            titleLeft = qMin(titleLeft, w.box.left());
            titleRight = qMax(titleRight, w.box.right());
        }
    EXPECT_NEAR((titleLeft + titleRight) / 2, pageSize.width() / 2, 4);
    // The page footer sits at the bottom of every page, below the data, with that page's number.
    for (int p = 1; p <= pages; ++p) {
        // The starting -1 makes a page without a footer fail the first check below.
        double footerTop = -1, lowestData = 0;
        for (const PdfWord &w : words) {
            if (w.page != p)
                continue;
            if (w.text == QStringLiteral("Página"))
                footerTop = w.box.top();
            else if (w.text.startsWith(QStringLiteral("Item")) || w.text == QStringLiteral("Total"))
                lowestData = qMax(lowestData, w.box.bottom());
        }
        // The footer is 6 mm high above a margin of 10 mm, so its text starts within the last 22
        // mm of the sheet.
        EXPECT_GT(footerTop, pageSize.height() - 22 * PtPerMm) << "page " << p;
        EXPECT_LT(lowestData, footerTop) << "page " << p;
        EXPECT_TRUE(pdfText(pdf, p).contains(QStringLiteral("Página %1 de %2").arg(p).arg(pages))) << p;
    }
    // Barcodes came in as pictures that still scan.
    const QString png = path(QStringLiteral("rtf-ultima"));
    // Only the last page is turned into a picture, as the summary with the codes stands there. The
    // single-file option writes the name without a page number, so adding .png finds it.
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-f"), QString::number(pages),
                                     QStringLiteral("-l"), QString::number(pages), QStringLiteral("-png"),
                                     QStringLiteral("-singlefile"), pdf, png});
    const ToolRun z = run(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("-Si25.enable"), png + QStringLiteral(".png")});
    EXPECT_TRUE(z.out.contains(QStringLiteral("I2/5:") + Barras44)) << z.out.toStdString();
    EXPECT_TRUE(z.out.contains(QStringLiteral("QR-Code:") + Pix)) << z.out.toStdString();
}

TEST_F(ReportTest, RowsReadInBatchesGiveTheSameReportAsAnOpenedQuery)
{
    // The grouped listing (groups, running sums, page totals, page count) from an opened query and
    // from the same query read four rows at a time: the pages are the same.
    report::Report whole;
    loadGrouped(whole, QStringLiteral("lotes"));
    const QString a = path(QStringLiteral("inteiro.pdf"));
    const int pages = whole.exportPdf(a);

    // The rows are those of production() without its order by: the key columns given to the
    // batches set the order.
    const QString sql = QStringLiteral(
        "select * from (values ('A', 'Item 1', 10.50::numeric(15,2)), ('A', 'Item 2', 20.25), ('A', 'Item 3', 1000.00),"
        " ('B', 'Item 4', 5.00), ('B', 'Item 5', 5.00)) v(filial, item, valor)"
        " union all select 'C', 'Linha ' || lpad(g::text, 3, '0'), 1.00 from generate_series(1, 60) g");
    // Filial and item together identify a row, so they put the rows in the same order as the
    // opened query has.
    report::QueryBatches rows(sql, {}, {QStringLiteral("filial"), QStringLiteral("item")}, 4);
    report::Report batched;
    ASSERT_TRUE(batched.loadFromData(GroupedTemplate, QStringLiteral("Producao")));
    // The batches stand where an opened query would, so the report code does not know which of the
    // two it reads from.
    batched.setDataset(QStringLiteral("ds"), &rows);
    batched.setVariable(QStringLiteral("Resumo"), QStringLiteral("lotes"));
    const QString b = path(QStringLiteral("lotes.pdf"));
    EXPECT_EQ(batched.exportPdf(b), pages);
    EXPECT_EQ(pdfText(b), pdfText(a));
    // 65 rows in fours make 16 full batches and one of a single row, 17 in all. The pages can
    // number themselves against the total only after a first pass, so the rows are read a second
    // time.
    EXPECT_GE(rows.batchesRead(), 2 * 17) << "65 rows in batches of 4, read twice for the page count";

    // Going back past what is kept reads from the start again; past the end there is no row.
    ASSERT_TRUE(rows.seek(64));
    // Rows count from 0: five of A and B come first, so row 64 is the sixtieth of C.
    EXPECT_EQ(rows.value(rows.fieldIndex(QStringLiteral("item"))), QVariant(QStringLiteral("Linha 060")));
    ASSERT_TRUE(rows.seek(1));
    EXPECT_EQ(rows.value(rows.fieldIndex(QStringLiteral("item"))), QVariant(QStringLiteral("Item 2")));
    // Row 65 is one past the last. The seek answers false, and the values then read as null
    // instead of keeping those of an earlier row.
    EXPECT_FALSE(rows.seek(65));
    EXPECT_TRUE(rows.value(0).isNull());

    // Identical blobs of different rows are one copy in memory.
    QByteArray logo(4096, 'x');
    report::QueryBatches blobs(QStringLiteral("select g, :logo::bytea as logo from generate_series(1, 3) g"),
                               {{QStringLiteral("logo"), logo}}, {QStringLiteral("g")});
    ASSERT_TRUE(blobs.seek(0));
    // Holding this copy keeps its memory in use, so the same address found later cannot be a freed
    // block that was given out again.
    const QByteArray first = blobs.value(1).toByteArray();
    ASSERT_TRUE(blobs.seek(2));
    // Compares addresses, not contents: QByteArray shares its data between copies, so equal
    // addresses mean that rows 1 and 3 hold one buffer.
    EXPECT_EQ(blobs.value(1).toByteArray().constData(), first.constData());
    EXPECT_EQ(first, logo);
}

namespace {

// A square logo in a wide box, a line, a filled frame and a page footer with a text on the left margin,
// one in the middle and one on the right.
const char *DrawingTemplate = R"(<?xml version="1.0" encoding="UTF-8"?>
<report margins="10" size="9">
  <page name="Desenhos">
    <title h="80">
      <picture x="0" y="0" w="40" h="20" field="img.logo"/>
      <line x="0" y="30" w="120" h="0" linewidth="0.8"/>
      <rect x="0" y="40" w="60" h="30" linewidth="0.8" fill="#00C000"/>
      <text x="70" y="45" w="60" h="6">Texto ao lado</text>
    </title>
    <pagefooter h="6">
      <text x="0" y="0" w="60" h="5">Esquerda</text>
      <text x="65" y="0" w="60" h="5" align="center">Centro</text>
      <text x="130" y="0" w="60" h="5" align="right">Direita</text>
    </pagefooter>
  </page>
</report>)";

// Permissions of the entries of an archive as another program's reader gives them: "name system mode".
} // namespace

TEST_F(ReportTest, RtfAndSpreadsheetKeepPictureProportionsDrawingsFooterPlacesAndReadableEntries)
{
    // The logo is square and its box 40 x 20 mm, so stretching it to the box would show at once in
    // its width.
    const auto img = query(QStringLiteral("select :logo::bytea as logo"), {{QStringLiteral("logo"), logoPng(60, 60, QColor(0, 0, 255))}});
    report::Report rpt;
    ASSERT_TRUE(rpt.loadFromData(DrawingTemplate, QStringLiteral("Desenhos"))) << rpt.errorString().toStdString();
    rpt.setDataset(QStringLiteral("img"), img.get());
    rpt.prepare();

    // RTF, laid out by LibreOffice and looked at as a picture of the page.
    const QString rtf = path(QStringLiteral("desenhos.rtf"));
    rpt.exportRtf(rtf);
    QString erro;
    const QString pdf = testsupport::convertWithLibreOffice(rtf, QStringLiteral("pdf"), dir.path(), &erro);
    ASSERT_FALSE(pdf.isEmpty()) << erro.toStdString();
    const QString png = path(QStringLiteral("desenhos"));
    // The page is drawn at 100 dots to the inch, and all positions below are converted with that
    // number.
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-f"), QStringLiteral("1"),
                                     QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                     pdf, png});
    QImage page(png + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    const double k = 100 / 25.4;
    // Takes a position in millimetres from the corner of the sheet, so the report's margin of 10
    // mm has to be added to the places given in the template.
    const auto at = [&](double xMm, double yMm) { return page.pixelColor(qRound(xMm * k), qRound(yMm * k)); };
    // The square logo stays square: 20 x 20 mm in the middle of its 40 x 20 mm box.
    QRect blue;
    // Unites the blue pixels of the top 60 mm into one rectangle, the area the logo really covers.
    // The colour limits leave some room for blending at its edges.
    for (int y = 0; y < qRound(60 * k); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (c.blue() > 200 && c.red() < 80 && c.green() < 80)
                blue |= QRect(x, y, 1, 1);
        }
    ASSERT_FALSE(blue.isEmpty()) << "the logo is missing";
    EXPECT_NEAR(blue.width() / k, 20, 1.5);
    EXPECT_NEAR(blue.height() / k, 20, 1.5);
    EXPECT_NEAR(blue.center().x() / k, 30, 2);
    // The line (10 + 30 mm from the top) runs its 120 mm; the frame is filled and outlined.
    int inked = 0;
    // Goes along the line's middle part, 116 places one millimetre apart, and looks for ink from
    // 1.5 mm above to 1.5 mm below the expected height. The limit of 110 lets a few places fail.
    for (double x = 12; x < 128; x += 1) {
        bool dark = false;
        for (double y = 38.5; y <= 41.5 && !dark; y += 0.25)
            dark = qGray(at(x, y).rgb()) < 100;
        inked += dark;
    }
    EXPECT_GE(inked, 110) << "the line";
    // This point lies in the middle of the frame, which covers 10 to 70 mm across and 50 to 80 mm
    // down.
    const QColor inside = at(40, 65);
    EXPECT_TRUE(inside.green() > 150 && inside.red() < 80) << "the frame's fill: " << inside.name().toStdString();
    // The frame's left side is expected at 10 mm; the search takes in a millimetre on either side
    // of it.
    bool edge = false;
    for (double x = 9; x <= 11 && !edge; x += 0.25)
        edge = qGray(at(x, 65).rgb()) < 100;
    EXPECT_TRUE(edge) << "the frame's outline";
    // The footer's texts on the left margin, in the middle and on the right margin of the text area.
    QSizeF pageSize;
    const std::vector<PdfWord> words = pdfWords(pdf, &pageSize);
    // Gives the box of the first word with this text, or an empty one at the origin, which fails
    // the checks on positions.
    const auto word = [&](const QString &t) {
        for (const PdfWord &w : words)
            if (w.text == t)
                return w.box;
        return QRectF();
    };
    // The expected places add the margin to the template's numbers: the left text starts at 10,
    // the centre one has its middle at 10 + 65 + 30 = 105, and the right one ends at 10 + 130 + 60
    // = 200 mm.
    EXPECT_NEAR(word(QStringLiteral("Esquerda")).left(), 10 * PtPerMm, 2);
    EXPECT_NEAR(word(QStringLiteral("Centro")).center().x(), 105 * PtPerMm, 3);
    EXPECT_NEAR(word(QStringLiteral("Direita")).right(), 200 * PtPerMm, 3);
    EXPECT_GT(word(QStringLiteral("Esquerda")).top(), pageSize.height() - 20 * PtPerMm);

    // The spreadsheet: the logo square; every entry of the archive a regular file readable by all.
    const QString xlsx = path(QStringLiteral("desenhos.xlsx"));
    rpt.exportXlsx(xlsx);
    QProcess py;
    py.start(testsupport::systemPython(),
             {QStringLiteral("-c"),
              QStringLiteral("import openpyxl, sys\n"
                             "for im in openpyxl.load_workbook(sys.argv[1]).active._images:\n"
                             "    print(im.anchor.ext.width, im.anchor.ext.height)\n"),
              xlsx});
    ASSERT_TRUE(py.waitForFinished(60000));
    const QStringList ext = QString::fromUtf8(py.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(ext.size(), 1) << QString::fromUtf8(py.readAllStandardError()).toStdString();
    // Only the ratio of the two sides is compared, so the unit the library gives them in does not
    // matter.
    EXPECT_NEAR(ext[0].section(u' ', 0, 0).toDouble() / ext[0].section(u' ', 1, 1).toDouble(), 1.0, 0.02) << ext[0].toStdString();
    const QStringList modes = testsupport::zipEntryModes(xlsx);
    ASSERT_GE(modes.size(), 5);
    // The ending names the Unix system, 3, and the mode of a regular file that its owner may write
    // and everyone may read.
    for (const QString &m : modes)
        EXPECT_TRUE(m.endsWith(QStringLiteral(" 3 0o100644"))) << m.toStdString();
    const QString unzipped = path(QStringLiteral("xlsx"));
    // Unpacking for real shows what a user gets: the tool takes the permissions from the entries.
    ASSERT_EQ(run(QStringLiteral("unzip"), {QStringLiteral("-q"), xlsx, QStringLiteral("-d"), unzipped}).code, 0);
    const QFileInfo sheet(unzipped + QStringLiteral("/xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(sheet.permissions().testFlag(QFileDevice::ReadOwner) && sheet.permissions().testFlag(QFileDevice::ReadOther));
}

// A text object with `columns` is drawn once per column of its dataset whose name matches, side by side,
// with the column's name in its text; copies follow the dataset bound at each run.
TEST_F(ReportTest, TextRepeatedPerMatchingColumn)
{
    // The pattern accepts a month and year or the word Total, so g and outra get no copy. The name
    // in braces is replaced in plain text and inside the expression alike, while the braces around
    // the brackets are ordinary characters and stay: column 01/2024 with the value 1 prints
    // 01/2024={1}.
    const QByteArray xml =
        "<report size='8'><page name='p'>"
        "<pageheader h='6'><text x='0' w='30' h='5'>Grupo</text>"
        "<text columns='ds' match='\\d\\d/\\d{4}|Total' x='30' w='25' h='5'>({coluna})</text></pageheader>"
        "<data dataset='ds' h='5'><text x='0' w='30' h='5'>[ds.\"g\"]</text>"
        "<text columns='ds' match='\\d\\d/\\d{4}|Total' x='30' w='25' h='5'>{coluna}={[ds.\"{coluna}\"]}</text></data>"
        "</page></report>";
    report::Report rpt;
    ASSERT_TRUE(rpt.loadFromData(xml, QStringLiteral("Colunas"))) << rpt.errorString().toStdString();
    // The quotes keep the slashes and the capital letter in the column names, which the pattern is
    // matched against.
    auto q = query(QStringLiteral("select 'X' as g, 1 as \"01/2024\", 2 as \"02/2024\", 3 as \"Total\", 9 as outra"));
    rpt.setDataset(QStringLiteral("ds"), q.get());
    const QString pdf = path(QStringLiteral("colunas.pdf"));
    rpt.exportPdf(pdf);
    QString all = pdfText(pdf);
    EXPECT_EQ(missing(all, {QStringLiteral("(01/2024)"), QStringLiteral("(02/2024)"), QStringLiteral("(Total)"),
                            QStringLiteral("01/2024={1}"), QStringLiteral("02/2024={2}"), QStringLiteral("Total={3}")}),
              QStringList());
    EXPECT_FALSE(all.contains(QStringLiteral("outra")));
    // The placeholder must be gone from the copies of the header and of the data band.
    EXPECT_FALSE(all.contains(QStringLiteral("{coluna}")));
    // another dataset with fewer columns: the copies follow it
    auto q2 = query(QStringLiteral("select 'Y' as g, 5 as \"03/2024\""));
    // Only the dataset changes and the template is not loaded again, so the copies have to be
    // worked out anew on each run; leftovers of the first run would still show 01/2024.
    rpt.setDataset(QStringLiteral("ds"), q2.get());
    rpt.exportPdf(pdf);
    all = pdfText(pdf);
    EXPECT_TRUE(all.contains(QStringLiteral("03/2024={5}")));
    EXPECT_FALSE(all.contains(QStringLiteral("01/2024")));
}
