// Print-shop PDF batch of plan booklets: the real batch query of a print-shop file and the "Carnê"
// template (4 stubs a page, logo, barcode, messages) exported to one PDF, beside a bare QPdfWriter
// painting the same stubs with the same content (every text, the barcode, the logo); and the time of the
// batch query on a large file. Each side runs three times in turn and the medians are compared.
//   bench_carnes_pdf                 short run: 120 and 480 pages, query on a 500-contract file
//   bench_carnes_pdf --completo      1,000 and 4,000 pages, query on a 10,000-contract file
// Each batch runs in a fresh process; the peak memory (VmHWM) of the larger batch must stay within 10%
// of the smaller one's in the full run.
#include "tests/support/BenchEnv.h"
#include "tests/support/BenchPdf.h"
#include "booklets/lotepdf/LotePDF.h"
#include "core/DM.h"
#include "core/Local.h"
#include "core/db/Query.h"
#include "core/report/Render.h"
#include "core/report/Report.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace booklets::lotepdf;

using testsupport::logoDaEmpresa;
using testsupport::peakKb;

namespace {

// A print-shop file of `contratos` plan contracts with twelve monthly invoices each (file id 1).
void montaArquivo(testsupport::BenchEnv &env, int contratos)
{
    // The logo is stored as PNG bytes and bound as a parameter, since binary data cannot be put
    // into the text script below. Its id, 900, is the one the company row refers to as its logo,
    // so the two must change together.
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    logoDaEmpresa().save(&buf, "PNG");
    db::Query q(&env.owner);
    q.setSQL(QStringLiteral("insert into tbgImagem (idImagem, dsImagem, imagem2) overriding system value values (900, 'Logo', :logo)"));
    q.bind(QStringLiteral("logo"), png);
    q.execSQL();
    // Contract g belongs to person g and has twelve invoices of 59.90 + g % 7, due on the 10th of
    // each month because nine days are added to the first. Contract 8, for instance, has number
    // 100008 and pays 60.90. The arg call applies to this literal alone, not to the address script
    // in front of it.
    const QString s = QString::fromUtf8(testsupport::kEnderecoDeBench) + QStringLiteral(
        "insert into tbgRamoDeAtividade (idRamoDeAtividade, nmRamoDeAtividade) overriding system value values (1, 'PLANOS')"
        " on conflict do nothing;"
        "insert into tbgEmpresa (idEmpresa, nmEmpresa, nmRazaoSocial, nmPlano, idImagemLogomarca) overriding system value"
        " values (1, 'EMPRESA', 'EMPRESA DE PLANOS LTDA', 'PLANO FAMÍLIA', 900);"
        "insert into tbgFilial (idFilial, nmFilial, idEmpresa, dsAbreviacao, idRamoDeAtividade, cdTelefones, cdCNPJ, idLogradouro)"
        " overriding system value values (1, 'FILIAL CENTRO', 1, 'PCEN', 1, '(11) 1111-1111', '11222333000181', 1);"
        "insert into cntParametro (nmParametro, vlInteger, vlTexto) values"
        " ('CARNÊ - Mensagem 1', 1, 'Pague em dia e mantenha seus benefícios.'),"
        " ('CARNÊ - Mensagem 2', 1, 'Após o vencimento, multa de 2%.'),"
        " ('CARNÊ - Mensagem 3', 1, 'Central de atendimento: 0800 000 0000');"
        "insert into tbgPessoa (idPessoa, nmPessoa, dtCadastro, flPessoaFisica) overriding system value"
        " select g, 'Associado número ' || g, now(), true from generate_series(1, %1) g;"
        "insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, dtAdesao, idLogradouroReside, nnEnderecoReside)"
        " overriding system value select g, 100000 + g, g, 1, '2025-11-05', 1, (g % 900)::text from generate_series(1, %1) g;"
        "insert into cntArquivoCarne (idArquivo, nmArquivo, nnAnoCompetencia, nnRemessa, dtGeracao) overriding system value"
        " values (1, 'CAPCEN12_01.C01', 2026, 1, '2026-01-02');"
        "insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, flPlano, idTipoFatura, idArquivo)"
        " select g, to_char(d, 'MM/YYYY'), cast(d as date) + 9, 59.90 + g % 7, true, 2, 1"
        "   from generate_series(1, %1) g cross join generate_series(date '2026-01-01', date '2026-12-01', interval '1 month') d;"
        "analyze cntFatura; analyze cntContrato;").arg(contratos);
    // One statement is sent per query, cut at each semicolon, so no text value in the script may
    // contain one. The address script must also end with a semicolon, or its last statement would
    // run into the first one here.
    for (const QString &c : s.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        db::Query x(&env.owner);
        x.setSQL(c);
        x.execSQL();
    }
}

PedidoLote pedido(int contratos)
{
    PedidoLote p;
    p.variante = Variante::CarnePlano;
    p.idArquivo = 1;
    p.qtdContratos = contratos;
    p.K = 4;
    p.copyright = QStringLiteral("Quorvane - Versão: 1.0");
    return p;
}

// The contracts of a batch of about n pages: 3 pages a contract, whole pages of 4 stubs.
int contratosDe(int n) { return n / 3 / 4 * 4; }

// Runs in a child process started by main, which reads the RESULT line by position: pages, stubs,
// seconds, megabytes, peak in kilobytes. Asking for 120 pages gives 40 contracts and 480 stubs;
// asking for 1000 gives 332 contracts and 996 pages. A template that fails to load ends the run
// with 1.
int runOne(int argc, char **argv, int n, const QString &pdf)
{
    testsupport::BenchEnv env(argc, argv);
    const int contratos = contratosDe(n);
    montaArquivo(env, contratos);
    QElapsedTimer t;
    // The data is ready before the clock starts, so the time covers the batch query, loading the
    // template and writing the PDF.
    t.start();
    // The report receives the address of this row source and reads from it during the export, so
    // it must outlive that call. Declared before the report, it is also destroyed after it.
    LinhasDoLote linhas(pedido(contratos));
    report::Report rpt;
    QString erro;
    if (!CarregaModeloDoLote(rpt, QStringLiteral("Carnê"), 4, erro)) {
        std::fprintf(stderr, "%s\n", qPrintable(erro));
        return 1;
    }
    rpt.setDataset(QStringLiteral("frxDBDataset1"), &linhas);
    report::PdfOptions opt;   // as the batch screen exports
    opt.title = QStringLiteral("CAPCEN12_01.C01");
    opt.jpegQuality = kQualidadeImagens;
    const int paginas = rpt.exportPdf(pdf, opt);
    const double s = t.nsecsElapsed() / 1e9;
    // The count of rows read is final just after the export, which is why it is taken here.
    std::printf("RESULT %d %d %.3f %.2f %ld\n", paginas, linhas.linhasLidas(), s, QFileInfo(pdf).size() / 1048576.0, peakKb());
    return 0;
}

// The same stubs painted straight on a QPdfWriter: the template's page (4 stubs of 86 mm under a 6 mm
// margin, 720 dots an inch), every text of a stub with its font, box and alignment as its own drawText,
// the rule, the logo and the interleaved 2 of 5 barcode bar by bar, with the values the batch prints.
int runRaw(int argc, char **argv, int n, const QString &pdf)
{
    // Nothing below queries the database, but the process starts with the same environment as the
    // template's run, which keeps that share of memory on both sides of the comparison.
    testsupport::BenchEnv env(argc, argv);
    const int contratos = contratosDe(n);
    // Twelve stubs a contract at four a page make three pages. The contract count is a multiple of
    // 4, so the page count is a multiple of 12 and each group of four contracts fills its twelve
    // pages.
    const int paginas = contratos * 3;
    const QImage logo = logoDaEmpresa();
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    QElapsedTimer t;
    t.start();
    QPdfWriter w(pdf);
    w.setPdfVersion(QPagedPaintDevice::PdfVersion_1_6);
    w.setResolution(720);
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    w.setPageSize(QPageSize(QSizeF(210, 2 * 6 + 4 * 86 + 1), QPageSize::Millimeter));
    QPainter p(&w);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // Dots per millimetre, about 28.35. It has to follow the resolution set on the writer, since
    // the drawing below is laid out in millimetres and multiplied by it.
    const double k = 720 / 25.4;
    QFont normal(QStringLiteral("Arial"), 8), negrito(QStringLiteral("Arial"), 8, QFont::Bold);
    QFont valor(QStringLiteral("Arial"), 11, QFont::Bold), pequeno(QStringLiteral("Arial"), 6);
    enum { Esq = Qt::AlignLeft, Dir = Qt::AlignRight };
    // Positions and sizes are in millimetres from the stub's top left corner. The font is held by
    // pointer, so it must refer to one of the four fonts above, which last for the whole run.
    struct Texto { double x, y, w, h; const QFont *fonte; int alinha; QString texto; };
    for (int pagina = 0; pagina < paginas; ++pagina) {
        if (pagina > 0)
            w.newPage();
        const int mes = pagina % 12 + 1;
        const QString mm = QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'));
        for (int c = 0; c < 4; ++c) {
            // Four contracts share twelve consecutive pages, one page a month. Page index 13 is
            // month 2 of the second group, so its third stub (c = 2) belongs to contract 1 * 4 + 2
            // + 1 = 7. The highest value equals the contract count.
            const int g = pagina / 12 * 4 + c + 1;   // the contract of the stub
            const QString contrato = QString::number(100000 + g);
            // Interleaved 2 of 5 encodes digits in pairs, so the length must be even. Here it is 2
            // + 8 + 2 + 4 = 16: contract 7 in February gives 0100100007022026.
            const QString barras = QStringLiteral("01") + contrato.rightJustified(8, QLatin1Char('0')) + mm + QStringLiteral("2026");
            const Texto textos[] = {
                {24, 0, 110, 5, &negrito, Esq, QStringLiteral("EMPRESA DE PLANOS LTDA")},
                {24, 5, 110, 4, &normal, Esq, QStringLiteral("PLANO FAMÍLIA - CNPJ: 11222333000181")},
                {24, 9, 110, 4, &normal, Esq, QStringLiteral("Filial: FILIAL CENTRO - CE - Fones: (11) 1111-1111 - Plantão:")},
                {140, 0, 58, 5, &negrito, Dir, QStringLiteral("Contrato: ") + contrato},
                {140, 5, 58, 5, &negrito, Dir, QStringLiteral("Referência: %1/2026").arg(mm)},
                {140, 10, 58, 5, &negrito, Dir, QStringLiteral("Vencimento: 10/%1/2026").arg(mm)},
                {0, 17, 130, 4, &normal, Esq, QStringLiteral("Associado: Associado número %1").arg(g)},
                {0, 21, 130, 4, &normal, Esq, QStringLiteral("Rua Principal %1 - Centro -").arg(g % 900)},
                {0, 25, 130, 4, &normal, Esq, QStringLiteral("Russas - CE - 62900-000")},
                {0, 29, 130, 4, &normal, Esq, QStringLiteral("Serviços:")},
                {140, 17, 58, 6, &valor, Dir, QStringLiteral("Valor: R$ ") + br.toString(59.90 + g % 7, 'f', 2)},
                {140, 24, 58, 4, &normal, Dir, QStringLiteral("Nosso número: ") + contrato.rightJustified(8, QLatin1Char('0')) + mm + QStringLiteral("20269")},
                {140, 28, 58, 4, &normal, Dir, QStringLiteral("Adicionais: 0")},
                {0, 35, 198, 4, &normal, Esq, QStringLiteral("Pague em dia e mantenha seus benefícios.")},
                {0, 39, 198, 4, &normal, Esq, QStringLiteral("Após o vencimento, multa de 2%.")},
                {0, 43, 198, 4, &normal, Esq, QStringLiteral("Central de atendimento: 0800 000 0000")},
                {0, 78, 110, 4, &normal, Esq, barras},
                {120, 80, 78, 4, &pequeno, Dir, QStringLiteral("Quorvane - Versão: 1.0")},
            };
            // The stub tops lie at 6, 92, 178 and 264 mm, and the last stub ends at 350 of the
            // page's 357 mm.
            const double y0 = 6 + c * 86;
            p.drawImage(QRectF(6 * k, y0 * k, 22 * k, 12 * k), logo);
            // The barcode of the previous stub left the painter without a pen, and text drawn that
            // way would not appear.
            p.setPen(Qt::black);
            for (const Texto &x : textos) {
                p.setFont(*x.fonte);
                // Each box is narrowed by half a millimetre on both sides. Text longer than its
                // box is still drawn whole, because clipping is turned off.
                p.drawText(QRectF((6 + x.x + 0.5) * k, (y0 + x.y) * k, (x.w - 1) * k, x.h * k),
                           Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine | x.alinha, x.texto);
            }
            p.drawLine(QPointF(6 * k, (y0 + 15) * k), QPointF(204 * k, (y0 + 15) * k));
            const report::BarcodeShape barra = report::encodeBarcode(QStringLiteral("i25"), barras);
            const QRectF area(6 * k, (y0 + 61) * k, 110 * k, 16 * k);
            // Without a pen the bars keep their exact width; an outline would thicken them and eat
            // into the gaps.
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            // The bars come as fractions of the barcode area, so each is scaled to the 110 by 16
            // mm rectangle.
            for (const QRectF &b : barra.bars)
                p.drawRect(QRectF(area.x() + b.x() * area.width(), area.y() + b.y() * area.height(),
                                  b.width() * area.width(), b.height() * area.height()));
            p.setBrush(Qt::NoBrush);
        }
    }
    // Ending the painter completes the PDF. It must come before the clock is read and before the
    // file size is taken, or both would miss the closing part of the file.
    p.end();
    const double s = t.nsecsElapsed() / 1e9;
    std::printf("RESULT %d %d %.3f %.2f %ld\n", paginas, paginas * 4, s, QFileInfo(pdf).size() / 1048576.0, peakKb());
    return 0;
}

// The batch query of the largest batch (4,004 pages' worth) on a file of `contratos` contracts.
int runConsulta(int argc, char **argv, int contratos)
{
    testsupport::BenchEnv env(argc, argv);
    montaArquivo(env, contratos);
    // A limit of 4004 pages allows 4004 / 3 / 4 * 4 = 1332 contracts. A file of 500 is then taken
    // whole, while one of 10,000 leaves the query to pick out a part of it.
    const int lote = std::min(contratos, contratosDe(kMaxPaginas));
    QElapsedTimer t;
    t.start();
    LinhasDoLote linhas(pedido(lote));
    // Asking for the first row makes the source run its query, so this time is the wait before any
    // page could be drawn.
    linhas.seek(0);
    const double primeira = t.nsecsElapsed() / 1e6;
    int n = 0;
    // Walks forward from row 0 until seek refuses a position, which leaves n equal to the number
    // of rows. The total time includes the wait for the first rows.
    while (linhas.seek(n))
        ++n;
    const double total = t.nsecsElapsed() / 1e6;
    std::printf("batch query on a file of %d contracts: batch of %d contracts, %d rows; first rows %.0f ms, all rows %.0f ms"
                " (%.0f rows/s)\n", contratos, lote, n, primeira, total, n / (total / 1000));
    return 0;
}

} // namespace

// The program restarts itself with --one, --raw or --consulta, so each measurement has its own
// process and its own peak memory. Without those words it is the parent that launches the children
// and compares them. It returns 0 on success, 1 if a child fails and 2 if the full run exceeds the
// memory limit.
int main(int argc, char **argv)
{
    if (argc > 3 && QByteArray(argv[1]) == "--one")
        return runOne(argc, argv, atoi(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc > 3 && QByteArray(argv[1]) == "--raw")
        return runRaw(argc, argv, atoi(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc > 2 && QByteArray(argv[1]) == "--consulta")
        return runConsulta(argc, argv, atoi(argv[2]));
    const bool completo = argc > 1 && QByteArray(argv[1]) == "--completo";
    // Exactly two sizes, the smaller first: the memory ratio at the end divides the second result
    // by the first.
    const QList<int> tamanhos = completo ? QList<int>{1000, 4000} : QList<int>{120, 480};
    QTemporaryDir tmp;
    struct Run { int pages = 0, stubs = 0; double seconds = 0, mb = 0; long peak = 0; };
    // The file name carries the mode and the size, so repeated runs of the same kind overwrite one
    // PDF instead of filling the temporary folder.
    const auto run = [&](const char *mode, int n, Run &r) {
        QProcess child;
        // Error output goes straight to the console, while standard output is kept for the result
        // line.
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QString::fromLocal8Bit(argv[0]),
                    {QString::fromLatin1(mode), QString::number(n),
                     tmp.filePath(QStringLiteral("carnes_%1_%2.pdf").arg(QString::fromLatin1(mode).mid(2)).arg(n))});
        child.waitForFinished(-1);
        // Just the last line is parsed, so a child may print other lines before its result.
        const QList<QByteArray> f = child.readAllStandardOutput().trimmed().split('\n').last().split(' ');
        // The exit code is not enough: a child that could not be started may still show 0. The
        // missing RESULT word catches that case, and it is tested before the other fields are read
        // by index.
        if (child.exitCode() != 0 || f.value(0) != "RESULT") {
            std::fprintf(stderr, "%s run of %d pages failed\n", mode, n);
            return false;
        }
        r = Run{f[1].toInt(), f[2].toInt(), f[3].toDouble(), f[4].toDouble(), f[5].toLong()};
        return true;
    };
    // Three runs of each, taken in turn; the medians are compared.
    const auto mediana = [](QList<Run> v) {
        // Sorts its own copy by time and keeps the middle run whole, so pages, size and seconds
        // come from the same execution. The peak alone is replaced by the highest of the three.
        std::sort(v.begin(), v.end(), [](const Run &a, const Run &b) { return a.seconds < b.seconds; });
        Run m = v[v.size() / 2];
        for (const Run &x : v)
            m.peak = std::max(m.peak, x.peak);   // memory: the highest of the runs
        return m;
    };
    QList<Run> runs;
    for (const int n : tamanhos) {
        QList<Run> tpl, bare;
        for (int i = 0; i < 3; ++i) {
            Run r, raw;
            // Template and bare writer alternate, so a slow spell of the machine weighs on both.
            // Any failure ends the benchmark at once.
            if (!run("--one", n, r) || !run("--raw", n, raw))
                return 1;
            tpl << r;
            bare << raw;
        }
        const Run r = mediana(tpl), raw = mediana(bare);
        std::printf("%d pages (%d stubs) in %.2f s = %.1f pages/s; PDF %.1f MB; peak memory %.1f MB\n", r.pages, r.stubs,
                    r.seconds, r.pages / r.seconds, r.mb, r.peak / 1024.0);
        // The speed figure is the bare writer's time over the template's: 9 s against 10 s prints
        // 0.90, the goal, and higher is better. In the memory ratio, by contrast, lower is better.
        std::printf("    bare QPdfWriter, same content: %.2f s = %.1f pages/s, PDF %.1f MB, peak memory %.1f MB\n"
                    "    template at %.2f of the bare writer's speed (goal 0.90); memory ratio %.2f\n",
                    raw.seconds, raw.pages / raw.seconds, raw.mb, raw.peak / 1024.0, raw.seconds / r.seconds,
                    double(r.peak) / raw.peak);
        runs << r;
    }
    // Compares the template's own peaks: 60 MB growing to 66 MB gives 1.10, the highest ratio
    // still accepted.
    const double ratio = double(runs[1].peak) / runs[0].peak;
    std::printf("peak memory: %d pages %.1f MB, %d pages %.1f MB, ratio %.3f (%s 10%%)\n", runs[0].pages,
                runs[0].peak / 1024.0, runs[1].pages, runs[1].peak / 1024.0, ratio, ratio <= 1.10 ? "within" : "OVER");
    QProcess consulta;
    // This child prints its own sentence directly to the console, so the parent has nothing to
    // parse and checks the exit code alone.
    consulta.setProcessChannelMode(QProcess::ForwardedChannels);
    consulta.start(QString::fromLocal8Bit(argv[0]), {QStringLiteral("--consulta"), QString::number(completo ? 10000 : 500)});
    consulta.waitForFinished(-1);
    if (consulta.exitCode() != 0)
        return 1;
    // In the short run the memory ratio is printed but does not affect the exit code; with
    // --completo, a ratio above 1.10 returns 2.
    return !completo || ratio <= 1.10 ? 0 : 2;
}
