// Lines of text shaped once and drawn as glyphs (the PDF export's cache) sit where drawText puts them,
// and the exported PDF reads the same.
#include "core/report/Render.h"
#include "core/report/Report.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Rows held in memory: column "n" numbers 1..count.
class Numeros : public report::RowSource {
public:
    explicit Numeros(int count) : m_count(count) {}
    int fieldIndex(const QString &name) override { return name.compare(QLatin1String("n"), Qt::CaseInsensitive) ? -1 : 0; }
    bool seek(int row) override
    {
        m_row = row;
        return row >= 0 && row < m_count;
    }
    int current() const override { return m_row; }
    QVariant value(int) const override { return m_row + 1; }
private:
    int m_count;
    int m_row = 0;
};

struct Palavra {
    QString texto;
    double xMin, yMin, xMax, yMax;
};

// The words of a PDF with their boxes, in reading order, as pdftotext -bbox gives them.
QList<Palavra> palavras(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression re(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<Palavra> out;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        out << Palavra{m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                       m.captured(4).toDouble()};
    }
    return out;
}

QString texto(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The prepared pages painted on a PDF writer as the export does (720 dots an inch), with or without the cache.
void pinta(const report::Report &rpt, const QString &pdf, report::ShapedTextCache *cache)
{
    QPdfWriter w(pdf);
    w.setResolution(720);
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p;
    const auto &pages = rpt.preparedPages();
    for (size_t i = 0; i < pages.size(); ++i) {
        w.setPageSize(QPageSize(pages[i].size, QPageSize::Millimeter));
        if (i == 0)
            ASSERT_TRUE(p.begin(&w));
        else
            w.newPage();
        report::paintPage(p, pages[i], 720 / 25.4, int(pages.size()), cache);
    }
    p.end();
}

} // namespace

TEST(TextoMoldado, GlyphsFromTheCacheSitWhereDrawnTextSits)
{
    // Every alignment, bold and a larger size, accents, a line cut by its box, leading blanks, a justified
    // paragraph and the page count; the rows repeat the fixed texts, so most lines come from the cache.
    const QByteArray xml =
        "<report margins='10' height='120'><page><data dataset='ds' h='24'>"
        "<text x='0' y='0' w='60' h='5'>Fixo à esquerda: ação, opção</text>"
        "<text x='60' y='0' w='60' h='5' bold='1' align='right'>Contrato: [ds.\"n\"]</text>"
        "<text x='120' y='0' w='60' h='6' size='11' align='center'>Centro Ç [ds.\"n\"]</text>"
        "<text x='0' y='6' w='30' h='5' wrap='0'>Texto longo demais que não cabe na caixa</text>"
        "<text x='40' y='6' w='60' h='5' align='right'>   à frente</text>"
        "<text x='110' y='6' w='70' h='5' align='right'>Página [Page#] de [TotalPages#]</text>"
        "<text x='0' y='12' w='80' h='12' align='justify'>Parágrafo justificado que ocupa mais de uma linha"
        " para que a primeira se estique até a margem direita.</text>"
        "</data></page></report>";
    report::Report rpt;
    ASSERT_TRUE(rpt.loadFromData(xml, QStringLiteral("Moldado"))) << rpt.errorString().toStdString();
    Numeros ds(12);
    rpt.setDataset(QStringLiteral("ds"), &ds);
    rpt.prepare();
    ASSERT_GE(rpt.preparedPages().size(), 2u);

    QTemporaryDir dir;
    const QString simples = dir.filePath(QStringLiteral("simples.pdf"));
    const QString moldado = dir.filePath(QStringLiteral("moldado.pdf"));
    pinta(rpt, simples, nullptr);
    report::ShapedTextCache cache;
    pinta(rpt, moldado, &cache);

    const QList<Palavra> a = palavras(simples), b = palavras(moldado);
    ASSERT_GT(a.size(), 100);
    ASSERT_EQ(a.size(), b.size());
    for (qsizetype i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].texto, b[i].texto) << i;
        EXPECT_NEAR(a[i].xMin, b[i].xMin, 0.3) << a[i].texto.toStdString();
        EXPECT_NEAR(a[i].xMax, b[i].xMax, 0.3) << a[i].texto.toStdString();
        EXPECT_NEAR(a[i].yMin, b[i].yMin, 0.3) << a[i].texto.toStdString();
        EXPECT_NEAR(a[i].yMax, b[i].yMax, 0.3) << a[i].texto.toStdString();
    }

    // The export (which keeps its own cache) reads as the plain drawing does.
    const QString exportado = dir.filePath(QStringLiteral("exportado.pdf"));
    rpt.exportPdf(exportado);
    const QString t = texto(exportado);
    EXPECT_EQ(t, texto(simples));
    EXPECT_TRUE(t.contains(QStringLiteral("Contrato: 12"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Página 1 de %1").arg(rpt.preparedPages().size()))) << t.toStdString();
}
