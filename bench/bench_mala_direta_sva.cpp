// The value-added-service additive mail merge of one branch: its query beside a plain read of the same
// rows (stored in a table of their own), and the writing of its PDF files (two pages a contract, files of
// Q contracts, for large files and for small ones) beside a bare QPdfWriter writing as many files and pages
// of simple text. Data made set-wise in a cloned database: the branch's contracts hold one or two services
// carrying two SVAs each, one in ten with its SVAs switched off, one in twenty of an inactive status, and
// another branch as large besides.
//   bench_mala_direta_sva [contracts=20000] [Q=500] [small Q=10]      (PLANO=1: the query's plan too)
#include "tests/support/BenchEnv.h"
#include "core/db/Query.h"
#include "partners/convenios/MalaDiretaSVA.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Compares the additive mail merge with plainer work of the same size, first its query and then
// its PDF files, and prints times, rates and ratios. main loads the data through the owner
// connection, enters a user session, times the query, and stores the rows of the same SQL in a
// table to time a plain read of them. For each file size it then opens the query again, times the
// file writing, counts the pages and has the bare writer produce as many. The exit code depends on
// row and page counts alone, not on the times.
double segundos(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e9; }

// Median of three runs of `fn`, in seconds.
double mediana3(const std::function<void()> &fn)
{
    std::vector<double> s;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        fn();
        s.push_back(segundos(t));
    }
    std::sort(s.begin(), s.end());
    // With the times sorted, the middle one leaves out a single outlier: 0.9, 0.4 and 0.5 s give
    // 0.5.
    return s[1];
}

// Asks the external pdfinfo program, which has to be on the PATH. Answers -1 when it does not
// finish or prints no page count; main adds the answers up, so an unreadable file makes the total
// too low and the page check fails.
int paginasDoPdf(const QString &arquivo)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {arquivo});
    if (!p.waitForFinished())
        return -1;
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// `arquivos` files holding `paginas` pages in all, each page a heading and ten lines of text.
void escreveCru(const QString &pasta, int arquivos, int paginas)
{
    const QFont titulo(QStringLiteral("Arial"), 13, QFont::Bold), texto(QStringLiteral("Arial"), 10);
    // Dots per millimetre at 720 dpi, about 28.3, so that the rectangles below can be given in
    // millimetres: 15 mm are about 425 dots. It has to change together with setResolution.
    const double k = 720 / 25.4;
    // Counts pages across all the files, so the contract numbers run on from one file to the next.
    // Two pages share a number: pages 0 and 1 print 100000, pages 2 and 3 print 100001.
    int feitas = 0;
    for (int a = 0; a < arquivos; ++a) {
        // The first files take one page more when the division leaves a remainder: 11 pages in 3
        // files give 4, 4 and 3, so the sum is exactly `paginas`.
        const int nesta = paginas / arquivos + (a < paginas % arquivos ? 1 : 0);
        QPdfWriter w(QDir(pasta).filePath(QStringLiteral("cru-%1.pdf").arg(a + 1)));
        w.setPdfVersion(QPagedPaintDevice::PdfVersion_1_6);
        w.setResolution(720);
        w.setPageMargins(QMarginsF(0, 0, 0, 0));
        w.setPageSize(QPageSize(QPageSize::A4));
        w.setCreator(QStringLiteral("Comercial"));
        QPainter p(&w);
        for (int i = 0; i < nesta; ++i, ++feitas) {
            // Beginning the painter has already opened the first page; asking for a new one there
            // would leave a blank page at the head of the file.
            if (i > 0)
                w.newPage();
            p.setFont(titulo);
            p.drawText(QRectF(15 * k, 15 * k, 180 * k, 8 * k), Qt::AlignCenter,
                       QStringLiteral("ADITIVO CONTRATUAL - SERVIÇOS DE VALOR AGREGADO"));
            p.setFont(texto);
            for (int l = 0; l < 10; ++l)
                p.drawText(QRectF(15 * k, (27 + 7 * l) * k, 180 * k, 6 * k), Qt::AlignLeft | Qt::AlignTop,
                           QStringLiteral("Contrato nº %1 - linha %2 do aditivo, R$ %3").arg(100000 + feitas / 2).arg(l + 1).arg(85.0 + l, 0, 'f', 2));
        }
        p.end();
    }
}

} // namespace

int main(int argc, char **argv)
{
    testsupport::BenchEnv env(argc, argv);
    const int contratos = env.arg(1, 20000);
    const int porArquivo = env.arg(2, 500);
    const int poucos = env.arg(3, 10);

    QElapsedTimer t;
    t.start();
    // Contracts 1 to N go to branch 1 and N+1 to 2N to branch 2. An inactive contract (g % 20 = 0)
    // also has its SVAs switched off (g % 10 = 0), so the two groups overlap. Service 62 has no
    // SVA linked to it and is not among the services asked for below. The space after each modulo
    // sign keeps arg() from taking it for a place marker.
    env.owner.exec(QString::fromUtf8(testsupport::kEnderecoDeBench) + QStringLiteral(
        "insert into tbgFilial (idFilial, nmFilial, idLogradouro) overriding system value values (1, 'FILIAL CENTRO', 1), (2, 'FILIAL NORTE', 1);"
        "insert into cntStatus (idStatus, nmStatus, flAtivo) values (1, 'ATIVO', true), (2, 'CANCELADO', false)"
        " on conflict (idStatus) do update set flAtivo = excluded.flAtivo;"
        "insert into cntTipoContrato (idTipo, dsTipo) values (1, 'FAMILIAR') on conflict do nothing;"
        "insert into cntVevevServico (idVevevServico, nmVevevServico) overriding system value values (6, 'PLANOS');"
        "insert into cntServico (idServico, dsServico, idVevevServico, vlServico, flQuorvane) overriding system value"
        " values (60, 'PLANO A', 6, 100, true), (61, 'PLANO B', 6, 50, true), (62, 'PLANO C', 6, 40, true);"
        "insert into fisSVA (idSVA, dsSVA, vlCustoAtual, vlVendaAtual) overriding system value"
        " values (1, 'TELEMEDICINA', 4, 10), (2, 'DESCONTO FARMÁCIA', 2, 5), (3, 'SEGURO ACIDENTE', 1, 3), (4, 'ASSISTÊNCIA PET', 1, 2);"
        "insert into fisSVAServico (idSVA, idServico) values (1, 60), (2, 60), (3, 61), (4, 61);"
        "insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica, cdCPF, dtNascimento, cdTelefones) overriding system value"
        " select g, 'TITULAR ' || g, true, lpad(g::text, 11, '0'), date '1950-01-01' + g % 20000, '(88) 3411-' || lpad((g % 10000)::text, 4, '0')"
        "   from generate_series(1, 2 * %1) g;"
        "insert into cntContrato (idContrato, cdContrato, idPessoa, idStatus, idTipo, idFilial, idLogradouroReside, nnEnderecoReside,"
        " dsComplementoReside) overriding system value"
        " select g, 100000 + g, g, case when g % 20 = 0 then 2 else 1 end, 1, case when g <= %1 then 1 else 2 end, 1,"
        "        (g % 900)::text, 'CASA' from generate_series(1, 2 * %1) g;"
        "insert into cntServicoContrato (idContrato, idServico) select g, 60 from generate_series(1, 2 * %1) g;"
        "insert into cntServicoContrato (idContrato, idServico) select g, 61 from generate_series(1, 2 * %1) g where g % 2 = 0;"
        "insert into cntServicoContrato (idContrato, idServico) select g, 62 from generate_series(1, 2 * %1) g where g % 3 = 0;"
        "insert into cntContratoSVACancelado (idContrato) select g from generate_series(1, 2 * %1) g where g % 10 = 0;")
                       .arg(contratos));
    testsupport::analisa(env.owner, {"tbgPessoa", "cntContrato", "cntServicoContrato", "cntContratoSVACancelado",
                                     "fisSVA", "fisSVAServico", "cntServico"});
    std::printf("data: %d contracts in the branch (and as many in another) in %.1f s\n", contratos, segundos(t));
    testsupport::entraComo(env.owner, 900001, QStringLiteral("mala"), {106050200});

    // ---- the query, beside a plain read of its rows
    db::Query q;
    // `q` stays open after the third run, and the row count and contract total below are read from
    // that last result.
    const double sConsulta = mediana3([&] { conveniados::AbreMalaDiretaSVA(q, 1, {60, 61}, porArquivo); });
    const int linhas = q.recordCount();
    // Only the presence of the variable counts, so PLANO=0 prints the plan as well.
    if (qEnvironmentVariableIsSet("PLANO"))
        testsupport::imprimePlano(nullptr, QStringLiteral("analyze, buffers"), q.sql(),
                                  {{QStringLiteral("servicos"), QStringLiteral("{60,61}")}, {QStringLiteral("idFilial"), 1}, {QStringLiteral("q"), porArquivo}}, true);
    // The contract total comes as a column of the rows, so the first row is enough to read it.
    q.first();
    const int qtContratos = q.value(QStringLiteral("qtContratosTotal")).toInt();
    {
        // The same SQL with the same three parameters fills the table, so the plain read returns
        // the query's rows without its joins and calculations. These values must stay equal to
        // those given to AbreMalaDiretaSVA above.
        db::Query c(&env.owner);
        c.setSQL(QStringLiteral("create table benchMalaDireta as ") + q.sql());
        c.bind(QStringLiteral("servicos"), QStringLiteral("{60,61}"));
        c.bind(QStringLiteral("idFilial"), 1);
        c.bind(QStringLiteral("q"), porArquivo);
        c.execSQL();
        // The table belongs to the owner connection while `plana` reads it over the default one,
        // hence the grant.
        env.owner.exec(QStringLiteral("analyze benchMalaDireta; grant select on benchMalaDireta to public"));
    }
    db::Query plana;
    plana.setSQL(QStringLiteral("select * from benchMalaDireta order by GroupNumber, cdContrato, idContrato, FiltrarAntes desc, numero"));
    // Closing first makes each run execute the statement again.
    const double sPlana = mediana3([&] {
        plana.close();
        plana.open();
    });
    std::printf("query: %d contracts, %d rows in %.3f s = %.0f rows/s\n", qtContratos, linhas, sConsulta, linhas / sConsulta);
    std::printf("plain read of the same rows: %d rows in %.3f s\n", plana.recordCount(), sPlana);
    std::printf("ratio query / plain read: %.2f\n", sConsulta / sPlana);

    // ---- the PDF files, beside a bare QPdfWriter writing as many files and pages
    bool ok = plana.recordCount() == linhas;
    for (const int qt : {porArquivo, poucos}) {
        // The number of contracts a file is a parameter of the query, so it is opened again for
        // each size. This happens before the timer restarts, which keeps the query out of the PDF
        // time.
        conveniados::AbreMalaDiretaSVA(q, 1, {60, 61}, qt);
        QTemporaryDir pasta;
        t.restart();
        const QStringList arquivos = conveniados::GravaArquivosMalaDireta(q, QStringLiteral("MalaDiretaSVA"), pasta.path(),
                                                                         QStringLiteral("FILIAL CENTRO"));
        const double sPdf = segundos(t);
        // The pages are counted from the finished files, outside the timed part, and the count
        // then sets the size of the bare writer's work.
        int paginas = 0;
        for (const QString &a : arquivos)
            paginas += paginasDoPdf(a);
        QTemporaryDir cru;
        t.restart();
        escreveCru(cru.path(), int(arquivos.size()), paginas);
        const double sCru = segundos(t);
        std::printf("PDF: %d files of %d contracts, %d pages in %.2f s = %.0f pages/s\n", int(arquivos.size()), qt,
                    paginas, sPdf, paginas / sPdf);
        std::printf("bare QPdfWriter, %d files of simple text, %d pages in %.2f s = %.0f pages/s\n", int(arquivos.size()),
                    paginas, sCru, paginas / sCru);
        std::printf("ratio mail merge / bare writer (time): %.2f\n", sPdf / sCru);
        std::printf("whole run (query + PDF): %.2f s\n", sConsulta + sPdf);
        // Each contract must give two pages, so 9 contracts need 18. A failure at one size is kept
        // through the next.
        ok = ok && paginas == 2 * qtContratos;
    }
    return ok ? 0 : 1;
}
