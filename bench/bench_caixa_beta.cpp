// The BETA run of the unified cash report over thirty days: both temporary tables and the thirteen
// sections in one transaction, beside a raw read of the same invoices and the normal report's sections on
// the same data. Data made set-wise in a cloned database as for the normal report's benchmark.
//   bench_caixa_beta [invoices=200000] [documents=50000] [corban=20000]
// With QV_BENCH_SECOES set, each step is first timed on its own.
#include "bench/DadosCaixaBench.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "reports/cash/BetaCaixa.h"
#include "reports/cash/SecoesCaixa.h"

#include <QElapsedTimer>
#include <cstdio>
#include <functional>
#include <utility>

namespace {

using benchcaixa::segundos;

void mede(const QString &ini, const QString &fim)
{
    caixa::TBetaCaixa b;
    b.Filtros.filiaisVisiveis = caixa::TSecoesCaixa::FiliaisVisiveis(900001);
    caixa::AplicaPeriodo(b.Filtros, ini, fim, false);
    b.Filtros.resumoBanco = true;
    QElapsedTimer t;
    if (qEnvironmentVariableIsSet("QV_BENCH_SECOES")) {
        // Each step timed on its own, in one transaction as the run does.
        db::Connection &c = *db::mainConnection();
        c.begin();
        const std::pair<const char *, std::function<void()>> passos[] = {
            {"CaixaAnalitico", [&] { b.Beta_MontaTabelaTemporaria(); }},
            {"CaixaAnalitico_Documentos", [&] { b.Beta_MontaTabelaTemporaria_Documentos(); }},
            {"Analitico", [&] { b.Beta_MontaAnalitico(); }},
            {"CORBAN", [&] { b.Beta_MontaCORBAN_Analitico(); b.Beta_MontaCORBAN_Processados(); b.Beta_MontaResumoGeral_CORBAN(); }},
            {"ResumosUsuario", [&] { b.Beta_MontaResumoUsuario_TipoFatura(); b.Beta_MontaResumoUsuario_ValorPagoPorServico(); b.Beta_MontaResumoUsuario_Documentos(); }},
            {"ResumosGerais", [&] { b.Beta_MontaResumoGeral_ValorPago(); b.Beta_MontaResumoGeral_Servicos(); b.Beta_MontaResumoGeral_TipoFatura(); b.Beta_MontaResumoGeral_Documentos(); }},
            {"TipoDePagamento", [&] { b.Beta_MontaResumoGeral_TipoDePagamento(); }},
            {"Banco", [&] { b.Beta_MontaResumoGeral_Banco(); }},
        };
        for (const auto &[nome, passo] : passos) {
            t.start();
            passo();
            std::printf("  %s %.2f s\n", nome, segundos(t));
        }
        c.rollback();
    }
    t.start();
    b.Executa();
    const double sBeta = segundos(t);
    long linhas = 0;
    for (const auto &d : b.Datasets())
        linhas += d.second->recordCount();

    caixa::TSecoesCaixa s;
    s.Filtros = b.Filtros;
    t.restart();
    s.Executa();
    const double sNormal = segundos(t);

    int brutas = 0;
    const double sBruto = benchcaixa::LeituraBruta(b.Filtros.inicio, b.Filtros.fim, &brutas);

    std::printf("%s a %s: BETA tables and sections %.2f s (%ld rows, %d detail rows); raw read of the %d invoices %.2f s,"
                " ratio %.1f; normal report %.2f s, ratio %.2f\n",
                qPrintable(ini), qPrintable(fim), sBeta, linhas, b.qryAnaliticoBETA.recordCount(), brutas, sBruto,
                sBruto > 0 ? sBeta / sBruto : 0.0, sNormal, sNormal > 0 ? sBeta / sNormal : 0.0);
}

} // namespace

int main(int argc, char **argv)
{
    testsupport::BenchEnv env(argc, argv);
    const int faturas = env.arg(1, 200000);
    const int documentos = env.arg(2, 50000);
    const int corban = env.arg(3, 20000);

    benchcaixa::MontaDadosCaixa(env, faturas, documentos, corban);
    testsupport::entraComo(env.owner, 900001, QStringLiteral("caixa1"), {105115000, 105115004});

    mede(QStringLiteral("01/03/2024"), QStringLiteral("30/03/2024"));
    return 0;
}
