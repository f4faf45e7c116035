// The BETA run of the unified cash report over thirty days: both temporary tables and the thirteen
// sections in one transaction, beside a raw read of the same invoices and the normal report's sections on
// the same data. Data made set-wise in a cloned database as for the normal report's benchmark.
//   bench_caixa_beta [invoices=200000] [documents=50000] [corban=20000]
// With QV_BENCH_SECOES set, each step is first timed on its own.
#include "tests/support/BenchEnv.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "reports/cash/BetaCaixa.h"
#include "reports/cash/SecoesCaixa.h"

#include <QElapsedTimer>
#include <cstdio>
#include <functional>
#include <utility>

namespace {

double segundos(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e9; }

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

    // The raw read: the invoices of the period, every column, as the server sends them.
    db::Query bruto;
    bruto.setSQL(QStringLiteral("select * from cntFatura where dtPago >= cast(:i as timestamp) and dtPago < cast(:f as timestamp)"));
    bruto.bind(QStringLiteral("i"), b.Filtros.inicio.toString(Qt::ISODate));
    bruto.bind(QStringLiteral("f"), b.Filtros.fim.toString(Qt::ISODate));
    t.restart();
    bruto.open();
    const double sBruto = segundos(t);

    std::printf("%s a %s: BETA tables and sections %.2f s (%ld rows, %d detail rows); raw read of the %d invoices %.2f s,"
                " ratio %.1f; normal report %.2f s, ratio %.2f\n",
                qPrintable(ini), qPrintable(fim), sBeta, linhas, b.qryAnaliticoBETA.recordCount(), bruto.recordCount(), sBruto,
                sBruto > 0 ? sBeta / sBruto : 0.0, sNormal, sNormal > 0 ? sBeta / sNormal : 0.0);
}

} // namespace

int main(int argc, char **argv)
{
    testsupport::BenchEnv env(argc, argv);
    const int faturas = env.arg(1, 200000);
    const int documentos = env.arg(2, 50000);
    const int corban = env.arg(3, 20000);

    QElapsedTimer t;
    t.start();
    env.owner.exec(QString::fromLatin1(testsupport::kFiliaisDeBench));
    env.owner.exec(QStringLiteral(
        "insert into tbgPessoa (idPessoa, nmPessoa) overriding system value"
        " select 900000 + g, 'CAIXA ' || g from generate_series(1, 50) g;"
        "insert into segUsuario (idPessoa, nmLogin, idFilial) select 900000 + g, 'caixa' || g, 1 + g % 20 from generate_series(1, 50) g;"
        "insert into tbgPessoa (idPessoa, nmPessoa) overriding system value"
        " select 100000 + g, 'TITULAR ' || g from generate_series(1, 20000) g;"
        "insert into cntServico (idServico, dsServico, vlServico) overriding system value"
        " select g, 'PLANO ' || g, 50 + 10 * g from generate_series(1, 5) g;"
        "insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial) overriding system value"
        " select g, 10000 + g, 100000 + g, 1 + g % 20 from generate_series(1, 20000) g;"
        "insert into cntFatura (idFatura, idContrato, idTipoFatura, cdReferencia, dtVencimento, vlFatura, vlPago, dtPago,"
        "                       idPessoaBaixa, idFilialBaixa) overriding system value"
        " select g, 1 + g % 20000, case when g % 10 < 8 then 2 when g % 10 = 8 then 14 else 3 end, '03/2024',"
        "        timestamp '2024-03-10', 60 + g % 5 * 10, 60 + g % 5 * 10,"
        "        timestamp '2024-03-01' + (g % 31) * interval '1 day' + (g % 600) * interval '1 minute',"
        "        900001 + g % 50, 1 + g % 20"
        "   from generate_series(1, %1) g;"
        "insert into cntServicoFatura (idFatura, idServico, vlServico, vlPago)"
        " select idFatura, 1 + idFatura % 5, vlFatura, vlPago from cntFatura where idTipoFatura = 2;"
        // Payments with one document each; a fifth of them pay two invoices.
        "insert into tbgPagamento (idPagamento, dtPagamento, vlPagamento, idUsuario) overriding system value"
        " select g, F.dtPago, F.vlPago, F.idPessoaBaixa from generate_series(1, %2) g join cntFatura F on F.idFatura = g;"
        "insert into tbgPagamentoDoc (idPagamento, idFormaPagamento, vlPagamento)"
        " select g, 1 + g % 3, 30 from generate_series(1, %2) g;"
        "insert into tbgFaturaPagamento (idFatura, idPagamento) select g, g from generate_series(1, %2) g;"
        "insert into tbgFaturaPagamento (idFatura, idPagamento) select %2 + g, g from generate_series(1, %2 / 5) g;"
        // Boletos received at the desks, half of them paid by the bank, with their return rows.
        "insert into itauBoleto (idBoleto, idFatura, vlDocumento, dtVencimento, dtPago, vlLiquido) overriding system value"
        " select g, %1 - g, F.vlPago, F.dtVencimento, case when g % 2 = 0 then F.dtPago end, F.vlPago - 1.5"
        "   from generate_series(1, %3) g join cntFatura F on F.idFatura = %1 - g;"
        "insert into cntBoletosRecebidos (idFatura, idBoleto, idBancoBoleto, idUsuario, idFilial, dtInclusao)"
        " select B.idFatura, B.idBoleto, 3, F.idPessoaBaixa, F.idFilialBaixa, F.dtPago - interval '1 hour'"
        "   from itauBoleto B join cntFatura F on F.idFatura = B.idFatura;"
        "insert into itauBoletoArquivoRetorno (idBoleto, flBoletoPago, vlTarifa) select idBoleto, true, 1.5 from itauBoleto where dtPago is not null;"
        "insert into segVisibilidadeFilial (idUsuario, idFilial) select 900001, g from generate_series(1, 20) g;")
                       .arg(faturas)
                       .arg(documentos)
                       .arg(corban));
    testsupport::analisa(env.owner, {"cntFatura", "cntServicoFatura", "tbgPagamento", "tbgPagamentoDoc", "tbgFaturaPagamento",
                                     "itauBoleto", "cntBoletosRecebidos", "itauBoletoArquivoRetorno", "cntContrato", "tbgPessoa"});
    std::printf("data: %d invoices, %d documents, %d desk-received boletos in %.1f s\n", faturas, documentos, corban, segundos(t));
    testsupport::entraComo(env.owner, 900001, QStringLiteral("caixa1"), {105115000, 105115004});

    mede(QStringLiteral("01/03/2024"), QStringLiteral("30/03/2024"));
    return 0;
}
