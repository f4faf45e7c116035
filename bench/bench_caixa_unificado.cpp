// The unified cash report over one day and thirty days of receipts: every section of the full mode in one
// snapshot, then the report written to PDF, beside a raw read of the same invoices. Data made set-wise in a
// cloned database: invoices over March 2024 at 20 branches, payment documents, desk-received boletos.
//   bench_caixa_unificado [invoices=200000] [documents=50000] [corban=20000]
// With QV_BENCH_SECOES set, each section is first timed on its own.
#include "bench/DadosCaixaBench.h"
#include "core/db/Query.h"
#include "core/report/Report.h"
#include "reports/cash/SecoesCaixa.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <utility>

namespace {

using benchcaixa::segundos;

void mede(testsupport::BenchEnv &env, const QString &ini, const QString &fim)
{
    caixa::TSecoesCaixa s;
    s.Filtros.filiaisVisiveis = caixa::TSecoesCaixa::FiliaisVisiveis(900001);
    caixa::AplicaPeriodo(s.Filtros, ini, fim, false);
    s.Filtros.resumoBanco = true;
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
    t.start();
    s.Executa();
    const double sSecoes = segundos(t);
    long linhas = 0;
    for (const auto &d : s.Datasets())
        linhas += d.second->recordCount();
    const int analitico = s.qryAnalitico.recordCount();

    int brutas = 0;
    const double sBruto = benchcaixa::LeituraBruta(s.Filtros.inicio, s.Filtros.fim, &brutas);

    QTemporaryDir pasta;
    report::Report r;
    r.load(QStringLiteral("CaixaAnaliticoUnificado"));
    r.hidePage(QStringLiteral("pgResumoFatura"));
    for (const auto &d : s.Datasets())
        r.setDataset(d.first, d.second);
    t.restart();
    const int paginas = r.exportPdf(pasta.filePath(QStringLiteral("caixa.pdf")));
    const double sPdf = segundos(t);

    std::printf("%s a %s: sections %.2f s (%ld rows, %d detail rows); raw read of the %d invoices %.2f s;"
                " ratio %.1f; PDF %d pages %.2f s\n",
                qPrintable(ini), qPrintable(fim), sSecoes, linhas, analitico, brutas, sBruto,
                sBruto > 0 ? sSecoes / sBruto : 0.0, paginas, sPdf);
    (void)env;
}

} // namespace

int main(int argc, char **argv)
{
    testsupport::BenchEnv env(argc, argv);
    const int faturas = env.arg(1, 200000);
    const int documentos = env.arg(2, 50000);
    const int corban = env.arg(3, 20000);

    benchcaixa::MontaDadosCaixa(env, faturas, documentos, corban);
    testsupport::entraComo(env.owner, 900001, QStringLiteral("caixa1"), {105115000});

    mede(env, QStringLiteral("15/03/2024"), QStringLiteral("15/03/2024"));
    mede(env, QStringLiteral("01/03/2024"), QStringLiteral("30/03/2024"));
    return 0;
}
