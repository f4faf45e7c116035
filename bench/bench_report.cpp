// Report engine: a booklet batch (3 stubs a page, each with a barcode and a logo) to one PDF, its rows
// read from the database a batch at a time.
//   bench_report [pages=4000] [folder for the PDFs]
// Runs 1,000 pages and `pages` pages, each in a fresh process, and prints their speed and the peak
// memory of each process (VmHWM) side by side with the ratio: the memory must not grow with the
// page count. Beside each run, the raw reference of the same run: a fresh process with the same
// application and connection that paints the same pages (texts, logos, bars) straight on a QPdfWriter,
// and the ratios of time and memory between the two.
#include "tests/support/BenchEnv.h"
#include "tests/support/BenchPdf.h"
#include "core/DM.h"
#include "core/Local.h"
#include "core/report/Report.h"
#include "core/report/RowSource.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

using testsupport::logoDaEmpresa;
using testsupport::peakKb;

namespace {

// Measures the report engine from a parent process that starts this same program again for each
// batch. A child either fills this template from a generated query (runOne) or paints similar
// stubs by hand (runRaw), and reports back in a single RESULT line on its standard output. The
// parent parses that line, prints the comparisons and judges how the memory grew between the two
// report runs. Fresh processes are needed because a peak memory reading never goes down, so
// batches sharing one process would hide each other's figures.
const char *Booklet = R"(<?xml version="1.0" encoding="UTF-8"?>
<report margins="5" size="8">
  <page name="Carne">
    <data dataset="frxDBDataset1" h="95">
      <rect x="0" y="1" w="200" h="92"/>
      <line x="55" y="1" w="0" h="92"/>
      <picture x="2" y="3" w="30" h="14" field="frxDBDataset1.Logomarca"/>
      <text x="2" y="18" w="51" h="4" bold="1">[frxDBDataset1.nmRazaoSocial]</text>
      <text x="2" y="24" w="51" h="4">Contrato: [frxDBDataset1.cdContrato]</text>
      <text x="2" y="29" w="51" h="4">Ref.: [frxDBDataset1.cdReferencia]</text>
      <text x="2" y="34" w="51" h="4">Vencimento: [frxDBDataset1.dtVencimento|dd/mm/yyyy]</text>
      <text x="2" y="39" w="51" h="4" bold="1">Valor: [frxDBDataset1.vlFatura|money]</text>
      <text x="2" y="85" w="51" h="4" size="6">[Copyright]</text>
      <picture x="58" y="3" w="30" h="14" field="frxDBDataset1.Logomarca"/>
      <text x="90" y="3" w="108" h="5" size="10" bold="1">[frxDBDataset1.nmRazaoSocial] - [frxDBDataset1.nmPlano]</text>
      <text x="90" y="9" w="108" h="4">[frxDBDataset1.nmFilial]</text>
      <text x="58" y="19" w="90" h="4">Associado: [frxDBDataset1.nmAssociado]</text>
      <text x="58" y="24" w="90" h="4">[frxDBDataset1.Endereco] - [frxDBDataset1.Bairro]</text>
      <text x="58" y="29" w="90" h="4">[frxDBDataset1.Cidade]</text>
      <text x="150" y="19" w="48" h="4" align="right">Contrato: [frxDBDataset1.cdContrato]</text>
      <text x="150" y="24" w="48" h="4" align="right">Referência: [frxDBDataset1.cdReferencia]</text>
      <text x="150" y="29" w="48" h="4" align="right">Vencimento: [frxDBDataset1.dtVencimento|dd/mm/yyyy]</text>
      <rect x="150" y="35" w="48" h="8" fill="#EEEEEE"/>
      <text x="150" y="36" w="48" h="6" size="11" bold="1" align="center">[frxDBDataset1.vlFatura|money]</text>
      <text x="58" y="36" w="90" h="4">Nosso número: [frxDBDataset1.cdNossoNumero]</text>
      <text x="58" y="46" w="140" h="4">[frxDBDataset1.MSG1]</text>
      <text x="58" y="51" w="140" h="4">[frxDBDataset1.MSG2]</text>
      <text x="58" y="56" w="140" h="4">[frxDBDataset1.MSG3]</text>
      <text x="58" y="61" w="140" h="4">[IIF(frxDBDataset1.qtAdicionais > 0, 'Adicionais: ' + frxDBDataset1.qtAdicionais, '')]</text>
      <barcode x="58" y="70" w="100" h="15" type="i25">[frxDBDataset1.cdBarras]</barcode>
      <text x="58" y="86" w="100" h="4">[frxDBDataset1.cdBarras]</text>
    </data>
  </page>
</report>)";

// The raw reference: n pages of three stubs painted straight on a QPdfWriter, with the texts, the two
// logos and the bars of each stub; prints the same RESULT line.
int runRaw(int argc, char **argv, int n, const QString &pdf)
{
    testsupport::BenchEnv env(argc, argv);
    // The logo is made before the timer starts, as in runOne, so neither time includes it.
    const QImage logo = logoDaEmpresa();
    QElapsedTimer t;
    t.start();
    QPdfWriter w(pdf);
    w.setPageSize(QPageSize(QPageSize::A4));
    w.setResolution(254);   // 10 dots a millimetre
    QPainter p(&w);
    QFont normal(QStringLiteral("Arial"), 8), negrito(QStringLiteral("Arial"), 8, QFont::Bold);
    for (int pagina = 0; pagina < n; ++pagina) {
        // The writer already starts on its first page, so a new one is asked for only between
        // pages; n pages take n - 1 calls.
        if (pagina > 0)
            w.newPage();
        for (int c = 0; c < 3; ++c) {
            // Numbers the stubs from 1 across pages, like g in the report's query: the first stub
            // of the second page is 4.
            const int g = pagina * 3 + c + 1;
            // The step of 950 dots is 95 mm, the band height in the template, so the stubs start
            // at 10, 960 and 1910 and fit in the 2970 dots of an A4 page.
            const int y = 10 + c * 950;
            p.drawRect(0, y, 2000, 920);
            p.drawLine(550, y, 550, y + 920);
            p.drawImage(QRect(20, y + 20, 300, 140), logo);
            p.drawImage(QRect(580, y + 20, 300, 140), logo);
            p.setFont(negrito);
            p.drawText(QRect(20, y + 170, 510, 40), QStringLiteral("Empresa de Planos Ltda"));
            p.drawText(QRect(900, y + 20, 1080, 50), QStringLiteral("Empresa de Planos Ltda - Plano Família"));
            p.setFont(normal);
            // Same rule as the SQL in runOne: stub 25 belongs to contract 100000 + 25 / 12 =
            // 100002, printed as 00100002.
            const QString contrato = QString::number(100000 + g / 12).rightJustified(8, QLatin1Char('0'));
            const QString textos[] = {QStringLiteral("Contrato: ") + contrato, QStringLiteral("Ref.: %1/2026").arg(g % 12 + 1),
                                      QStringLiteral("Vencimento: 10/%1/2026").arg(g % 12 + 1),
                                      QStringLiteral("Valor: R$ %1").arg(59.9 + g % 7, 0, 'f', 2),
                                      QStringLiteral("Associado: Associado número %1").arg(g),
                                      QStringLiteral("Rua das Flores %1 - Centro - Casa").arg(g % 900),
                                      QStringLiteral("São Paulo - SP - 01000-000"),
                                      QStringLiteral("Pague em dia e mantenha seus benefícios."),
                                      QStringLiteral("Após o vencimento, multa de 2%."),
                                      QStringLiteral("Central de atendimento: 0800 000 0000")};
            // The first four texts go down the left part and the other six down the right. i % 6
            // restarts the rows at i = 6, yet nothing overlaps: on the right, 4 and 5 take the two
            // lowest rows and 6 to 9 the four above them.
            for (int i = 0; i < 10; ++i)
                p.drawText(QRect(i < 4 ? 20 : 580, y + 220 + (i % 6) * 50, 1000, 40), textos[i]);
            // The bars encode nothing: 44 rectangles 4 to 6 dots wide, 22 dots apart, stand for
            // the drawing work of a barcode.
            for (int b = 0; b < 44; ++b)   // the bars
                p.fillRect(580 + b * 22, y + 700, (b % 3) + 4, 150, Qt::black);
        }
    }
    // Ending the painter finishes the PDF, so it must come before the time and the file size are
    // read.
    p.end();
    const double s = t.nsecsElapsed() / 1e9;
    // The parent splits this line at single spaces and reads the fields by position, so their
    // order and spacing must match runOne and the parsing in main.
    std::printf("RESULT %d %d %.3f %.2f %ld\n", n, n * 3, s, QFileInfo(pdf).size() / 1048576.0, peakKb());
    return 0;
}

// One batch of n pages; prints a line "RESULT pages stubs seconds pdfMB peakKB".
int runOne(int argc, char **argv, int n, const QString &pdf)
{
    testsupport::BenchEnv env(argc, argv);
    TLocal &local = env.local;
    local.Copyright = QStringLiteral("Quorvane - Versão 1.0");

    // The logo is encoded once and bound as a parameter, and the query repeats it in every row, so
    // each stub brings its own picture data.
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    logoDaEmpresa().save(&buf, "PNG");

    const int rows = n * 3;
    // For g = 25 the row has reference 02/2026, due date 2026-02-10, value 59.9 + 4 = 63.90 and
    // one additional. Its cdBarras is 01, 00100002 and 022026, 16 digits; interleaved 2 of 5
    // encodes digits in pairs, so a change to this expression must keep the count even. idContrato
    // is g itself, so it never repeats within the result.
    report::QueryBatches q(
        QStringLiteral(
            "select g as idContrato, lpad((100000 + g / 12)::text, 8, '0') as cdContrato,"
            " 'Associado número ' || g as nmAssociado, 'Empresa de Planos Ltda' as nmRazaoSocial,"
            " 'Plano Família' as nmPlano, 'Filial Centro - SP' as nmFilial,"
            " 'Rua das Flores ' || (g % 900) as Endereco, 'Centro - Casa' as Bairro, 'São Paulo - SP - 01000-000' as Cidade,"
            " to_char(date '2026-01-01' + (g % 12) * interval '1 month', 'MM/YYYY') as cdReferencia,"
            " date '2026-01-10' + (g % 12) * interval '1 month' as dtVencimento, (59.9 + g % 7)::numeric(15,2) as vlFatura,"
            " g % 3 as qtAdicionais, lpad((100000 + g / 12)::text, 8, '0') || to_char(date '2026-01-01' + (g % 12) * interval '1 month', 'MMYYYY') || '9' as cdNossoNumero,"
            " '01' || lpad((100000 + g / 12)::text, 8, '0') || to_char(date '2026-01-01' + (g % 12) * interval '1 month', 'MMYYYY') as cdBarras,"
            " 'Pague em dia e mantenha seus benefícios.' as MSG1, 'Após o vencimento, multa de 2%.' as MSG2,"
            " 'Central de atendimento: 0800 000 0000' as MSG3, :logo::bytea as Logomarca"
            " from generate_series(1, :rows) g"),
        {{QStringLiteral("logo"), png}, {QStringLiteral("rows"), rows}}, {QStringLiteral("idContrato")});
    report::Report rpt;
    if (!rpt.loadFromData(Booklet, QStringLiteral("CarneBench"))) {
        // A template that fails to load ends the child with code 1, which the parent treats as a
        // failed run.
        std::fprintf(stderr, "%s\n", qPrintable(rpt.errorString()));
        return 1;
    }
    // The name must equal the one in the template's dataset attribute and field prefixes. The
    // report gets a pointer to `q`, which is declared first and so outlives it.
    rpt.setDataset(QStringLiteral("frxDBDataset1"), &q);
    rpt.setVariable(QStringLiteral("Copyright"), local.Copyright);
    QElapsedTimer t;
    t.start();
    // The RESULT line carries the page count returned here, not the one asked for, so the parent's
    // pages per second rest on what was exported.
    const int done = rpt.exportPdf(pdf);
    const double s = t.nsecsElapsed() / 1e9;
    std::printf("RESULT %d %d %.3f %.2f %ld\n", done, rows, s, QFileInfo(pdf).size() / 1048576.0, peakKb());
    // Clears the global before `env`, which holds `local`, is destroyed on return.
    Local = nullptr;
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Child processes enter here with the mode, the page count and the PDF path, and leave before
    // any of the parent's work; without this branch they would start children of their own.
    if (argc > 3 && QByteArray(argv[1]) == "--one")
        return runOne(argc, argv, atoi(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc > 3 && QByteArray(argv[1]) == "--raw")
        return runRaw(argc, argv, atoi(argv[2]), QString::fromLocal8Bit(argv[3]));
    const int pages = argc > 1 ? atoi(argv[1]) : 4000;
    QTemporaryDir tmp;
    // Without a folder argument the PDFs go to a temporary directory that is deleted at exit;
    // naming one keeps them.
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : tmp.path();
    struct Run { int pages = 0, stubs = 0; double seconds = 0, mb = 0; long peak = 0; };
    // Runs one batch in a fresh process ("--one" the report, "--raw" the reference).
    const auto run = [&](const char *mode, int n, Run &r) {
        QProcess child;
        // Errors of the child go straight to the console, while its standard output stays readable
        // for the RESULT line.
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // mid(2) drops the two dashes, so the report's 1000 pages go to carne_one_1000.pdf and the
        // raw ones to carne_raw_1000.pdf.
        child.start(QString::fromLocal8Bit(argv[0]),
                    {QString::fromLatin1(mode), QString::number(n),
                     QDir(folder).filePath(QStringLiteral("carne_%1_%2.pdf").arg(QString::fromLatin1(mode).mid(2)).arg(n))});
        // -1 removes the default limit of 30 seconds, which a large batch could exceed.
        child.waitForFinished(-1);
        // Only the last line counts, so anything the child printed earlier does no harm.
        const QList<QByteArray> f = child.readAllStandardOutput().trimmed().split('\n').last().split(' ');
        if (child.exitCode() != 0 || f.value(0) != "RESULT") {
            std::fprintf(stderr, "%s run of %d pages failed\n", mode, n);
            return false;
        }
        r = Run{f[1].toInt(), f[2].toInt(), f[3].toDouble(), f[4].toDouble(), f[5].toLong()};
        return true;
    };
    QList<Run> runs;
    // The order matters: runs[0] becomes the 1,000-page base and runs[1] the size asked for, as
    // the final ratio expects.
    for (const int n : {1000, pages}) {
        Run r, raw;
        if (!run("--one", n, r) || !run("--raw", n, raw))
            return 1;
        std::printf("%d pages (%d stubs) in %.2f s = %.1f pages/s; PDF %.1f MB; peak memory %.1f MB\n", r.pages, r.stubs,
                    r.seconds, r.pages / r.seconds, r.mb, r.peak / 1024.0);
        std::printf("    raw painting of the same pages: %.2f s, PDF %.1f MB, peak memory %.1f MB | ratio time %.2f, memory %.2f\n",
                    raw.seconds, raw.mb, raw.peak / 1024.0, r.seconds / raw.seconds, double(r.peak) / raw.peak);
        runs << r;
    }
    const double ratio = double(runs[1].peak) / runs[0].peak;
    std::printf("peak memory: %d pages %.1f MB, %d pages %.1f MB, ratio %.3f (%s 10%%)\n", runs[0].pages,
                runs[0].peak / 1024.0, runs[1].pages, runs[1].peak / 1024.0, ratio, ratio <= 1.10 ? "within" : "OVER");
    // Exit code 0 means the larger batch's peak is at most 10% above the base, so 100 MB against
    // 109 MB passes; 2 means more than that, and 1 is kept for a run that failed.
    return ratio <= 1.10 ? 0 : 2;
}
