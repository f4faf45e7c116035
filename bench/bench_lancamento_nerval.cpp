// The posting preview to Nerval over thirty days of receipts (the general summary by payment type and the
// received boletos joined to the parameters, numerary codes drawn), beside a raw read of the same invoices.
// Data made set-wise in a cloned database as the unified cash bench makes it.
//   bench_lancamento_nerval [invoices=200000] [documents=50000] [corban=20000]
#include "bench/DadosCaixaBench.h"
#include "core/db/Query.h"
#include "reports/cash/SecoesCaixa.h"
#include "reports/posting/LancamentoNerval.h"

#include <QElapsedTimer>
#include <cstdio>

namespace {

using benchcaixa::segundos;

void mede(testsupport::BenchEnv &env, const QString &ini, const QString &fim)
{
    caixa::TSecoesCaixa s;
    s.Filtros.filiaisVisiveis = caixa::TSecoesCaixa::FiliaisVisiveis(900001);
    caixa::AplicaPeriodo(s.Filtros, ini, fim, false);
    QElapsedTimer t;
    t.start();
    lancamento::TLancamentoCaixaNerval p;
    p.Visualiza(s);
    const double sPrevia = segundos(t);

    int brutas = 0;
    const double sBruto = benchcaixa::LeituraBruta(s.Filtros.inicio, s.Filtros.fim, &brutas);
    std::printf("%s a %s: preview %.2f s (%lld lines, R$ %s + R$ %s); raw read of the %d invoices %.2f s; ratio %.1f\n",
                qPrintable(ini), qPrintable(fim), sPrevia, (long long)p.Linhas.size(), qPrintable(p.TotalEspecie.formatado()),
                qPrintable(p.TotalOutros.formatado()), brutas, sBruto, sBruto > 0 ? sPrevia / sBruto : 0.0);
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
    // The accounting system: every bench branch, accounts generating numerary codes, parameters of the
    // plan fees, adhesions and cards by every payment type of the cash report.
    env.owner.exec(QStringLiteral(
        "insert into dbNERVAL.vkdFilial (idFilial, nmFilial, dsAbreviacao) select idFilial, nmFilial, 'F' || idFilial from tbgFilial;"
        "insert into dbNERVAL.vkdCONTAANALITICA (idCLASSIFICACAO, cdCLASSIFICACAO, nmCLASSIFICACAO, flGeraCodNumerario)"
        " values (11, '1.1', 'CAIXA', true), (31, '3.1', 'RECEITA', false);"
        "insert into dbNERVAL.vkdEVENTO (idEVENTO, cdEVENTO, nmEVENTO, idCONTACREDITO, idCONTADEBITO) values (1, 'E1', 'RECEITA', 31, 11);"
        "insert into vkdParametrosLancamentoReceita (idTipoFatura, idTipoPagamento, idEvento, idContaDebita, idContaCredita, dsHistorico,"
        "  idContaBancaria, idCartao, idBoleto, idFilialDestino)"
        " select t, p, 1, 11, 31, 'RECEITA', 0, 0, 0, null from unnest(array[2, 3, 14]) t, unnest(array[1, 6, 7, 8, 9, 10, 11, 18]) p;"));
    testsupport::entraComo(env.owner, 900001, QStringLiteral("caixa1"), {105115000, 105115001});

    mede(env, QStringLiteral("01/03/2024"), QStringLiteral("30/03/2024"));
    return 0;
}
