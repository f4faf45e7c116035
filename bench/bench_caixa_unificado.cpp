// The unified cash report over one day and thirty days of receipts: every section of the full mode in one
// snapshot, then the report written to PDF, beside a raw read of the same invoices, and the process's peak
// memory. Data made set-wise in a cloned database: invoices over March 2024 at 20 branches, payment
// documents, desk-received boletos. Ten times the data: 2000000 500000 200000 (its peak memory must stay
// near the one at the default volume: the long sections reach the report a batch at a time).
//   bench_caixa_unificado [invoices=200000] [documents=50000] [corban=20000] [runs=3]
// With QV_BENCH_SECOES set, each section is first timed on its own (reading the invoices themselves, as a
// section built outside a run does; a run reads them once into its tables); QV_BENCH_SEM_PDF=1 skips the PDF;
// QV_BENCH_ESPERA=1 loads the data and waits, for trying statements on it by hand.
#include "bench/DadosCaixaBench.h"
#include "tests/support/BenchPdf.h"
#include "core/db/Query.h"
#include "core/report/Report.h"
#include "reports/cash/SecoesCaixa.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

namespace {

using benchcaixa::segundos;

using testsupport::mediana;
using testsupport::recomecaPico;

void mede(const QString &ini, const QString &fim, int vezes)
{
    recomecaPico();
    caixa::TSecoesCaixa s;
    s.Filtros.filiaisVisiveis = caixa::TSecoesCaixa::FiliaisVisiveis(900001);
    caixa::AplicaPeriodo(s.Filtros, ini, fim, false);
    s.Filtros.resumoBanco = true;
    // As the screen runs it: the long sections left to the report in batches.
    s.secoesEmLotes = true;
    QElapsedTimer t;
    if (qEnvironmentVariableIsSet("QV_BENCH_SECOES")) {
        const std::pair<const char *, std::function<void()>> secoes[] = {
            {"Analitico", [&] { s.MontaAnalitico(); }},
            {"ResumoUsuario_TipoFatura", [&] { s.MontaResumoUsuario_TipoFatura(); }},
            {"ResumoUsuario_ValorPago", [&] { s.MontaResumoUsuario_ValorPago(); }},
            {"Documentos", [&] { s.MontaDocumentos(); }},
            {"ResumoGeral_TipoFatura", [&] { s.MontaResumoGeral_TipoFatura(); }},
            {"ResumoGeral_ValorPago", [&] { s.MontaResumoGeral_ValorPago(); }},
            {"ResumoGeral_ValorPago_Tipo", [&] { s.MontaResumoGeral_ValorPago_Tipo(true); }},
            {"DocumentosGeral", [&] { s.MontaDocumentosGeral(); }},
            {"ResumoGeral_Servicos", [&] { s.MontaResumoGeral_Servicos(); }},
            {"ResumoBanco", [&] { s.MontaResumoBanco(); }},
            {"BoletosRecebidos", [&] { s.MontaBoletosRecebidosAnalitico(); s.MontaBoletosRecebidosProcessados(); s.MontaBoletosRecebidosResumo(); }},
        };
        for (const auto &[nome, monta] : secoes) {
            t.start();
            monta();
            std::printf("  %s %.2f s\n", nome, segundos(t));
        }
    }
    // Medians of the runs. The report first (sections and PDF), so the peak memory printed is the report's; the
    // raw reads of the same invoices after it, which hold their rows.
    std::vector<double> tSecoes, tBruto;
    int brutas = 0;
    for (int i = 0; i < vezes; ++i) {
        t.start();
        s.Executa();
        tSecoes.push_back(segundos(t));
    }
    const double sSecoes = mediana(tSecoes);
    long linhas = 0;
    for (const auto &d : s.Datasets())
        linhas += d.second->recordCount();

    int paginas = 0;
    double sPdf = 0;
    if (qEnvironmentVariableIntValue("QV_BENCH_SEM_PDF") == 0) {
        QTemporaryDir pasta;
        report::Report r;
        r.load(QStringLiteral("CaixaAnaliticoUnificado"));
        r.hidePage(QStringLiteral("pgResumoFatura"));
        for (const auto &d : s.Datasets())
            if (report::RowSource *lotes = s.Lotes(d.first))
                r.setDataset(d.first, lotes);
            else
                r.setDataset(d.first, d.second);
        t.restart();
        paginas = r.exportPdf(pasta.filePath(QStringLiteral("caixa.pdf")));
        sPdf = segundos(t);
    }
    const long pico = testsupport::peakKb() / 1024;
    for (int i = 0; i < vezes; ++i)
        tBruto.push_back(benchcaixa::LeituraBruta(s.Filtros.inicio, s.Filtros.fim, &brutas));
    const double sBruto = mediana(tBruto);

    std::printf("%s a %s: sections %.2f s (%ld rows held, the long lists in batches); raw read of the %d invoices"
                " %.3f s; ratio %.1f; PDF %d pages %.2f s; peak memory of the report %ld MB\n",
                qPrintable(ini), qPrintable(fim), sSecoes, linhas, brutas, sBruto, sBruto > 0 ? sSecoes / sBruto : 0.0,
                paginas, sPdf, pico);
}

} // namespace

int main(int argc, char **argv)
{
    testsupport::BenchEnv env(argc, argv);
    const int faturas = env.arg(1, 200000);
    const int documentos = env.arg(2, 50000);
    const int corban = env.arg(3, 20000);

    const int vezes = env.arg(4, 3);

    benchcaixa::MontaDadosCaixa(env, faturas, documentos, corban);
    testsupport::entraComo(env.owner, 900001, QStringLiteral("caixa1"), {105115000});
    std::printf("peak memory after the data: %ld MB\n", testsupport::peakKb() / 1024);
    testsupport::esperaSePedido(db::mainConnection());

    mede(QStringLiteral("15/03/2024"), QStringLiteral("15/03/2024"), vezes);
    mede(QStringLiteral("01/03/2024"), QStringLiteral("30/03/2024"), vezes);
    return 0;
}
