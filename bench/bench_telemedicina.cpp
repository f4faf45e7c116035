// Telemedicine sales report over twelve months at 20 branches: the analytic and the synthetic datasets
// (the sale rows with their hierarchy and status, the paid fee lines, the summaries in memory), each
// beside a raw read of the same sales, add-ons and paid invoice lines. Data made set-wise: new sales with a
// service billed per person, their contracts, hierarchy records and covered persons, add-ons on a tenth of
// the contracts, and every contract's monthly fees paid from its sale month on.
//   bench_telemedicina [sales=24000]
#include "tests/support/BenchEnv.h"
#include "core/db/Query.h"
#include "partners/convenios/VendasTelemedicina.h"

#include <QElapsedTimer>
#include <cstdio>

namespace {

// Builds a year of sales with their contracts, add-ons and paid invoices, then times the report
// for three cases against plain reads of the same period. One filter object carries user and
// dates; mede runs the report with it, counts the rows of the returned tables, and passes the same
// dates to bruto for the reference. Each side runs once per case, so the figures are single
// samples. The data has to be loaded before the first case.
double segundos(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e9; }

// The rows the report reads, without joins, rules or summaries.
double bruto(const QDate &ini, const QDate &fim, long &linhas)
{
    // The three statements share the parameter names :i and :f, so the loop below can bind them
    // alike. A statement added here must use both names.
    const QStringList consultas{
        QStringLiteral("select V.*, SV.* from comVenda V join comServicoVenda SV on SV.idVenda = V.idVenda"
                       " where V.dtVenda >= cast(:i as date) and V.dtVenda < cast(:f as date)"),
        QStringLiteral("select * from cpdAditivo where dtAdesao >= cast(:i as date) and dtAdesao < cast(:f as date)"),
        QStringLiteral("select F.*, L.* from cntFatura F join cntServicoFatura L on L.idFatura = F.idFatura"
                       " where F.dtPago >= cast(:i as date) and F.dtPago < cast(:f as date)")};
    QElapsedTimer t;
    t.start();
    // The row total goes out through the reference parameter. It is reset here, so a value left by
    // the caller does not add to it.
    linhas = 0;
    for (const QString &sql : consultas) {
        db::Query q;
        q.setSQL(sql);
        q.bind(QStringLiteral("i"), ini);
        // The end date is inclusive for the caller, while the SQL uses an exclusive bound. With
        // 2024-12-31 the limit becomes 2025-01-01, so a sale made during the morning of the 31st
        // is still read.
        q.bind(QStringLiteral("f"), fim.addDays(1));
        q.open();
        linhas += q.recordCount();
    }
    return segundos(t);
}

// The report runs before the raw read, and its clock is read before its rows are counted, so the
// counting is not charged to it.
void mede(const char *nome, bool sintetico, const conveniados::FiltroTelemedicina &f)
{
    QElapsedTimer t;
    t.start();
    const auto dados = conveniados::DadosVendasTelemedicina(f, sintetico);
    const double s = segundos(t);
    long linhas = 0;
    for (const auto &tab : dados.tabelas)
        linhas += tab.linhas.size();
    long n = 0;
    // Kept as a statement of its own because bruto also sets n. Called inside the printf
    // arguments, whose evaluation order is unspecified, n could be read before it is set.
    const double b = bruto(f.inicio, f.fim, n);
    // The guard prints 0.0 as the ratio when the raw time is not positive, instead of dividing by
    // zero.
    std::printf("%s: %.2f s (%d datasets, %ld rows); raw read of the %ld sale, add-on and fee rows %.2f s; ratio %.1f\n",
                nome, s, int(dados.tabelas.size()), linhas, n, b, b > 0 ? s / b : 0.0);
}

} // namespace

int main(int argc, char **argv)
{
    // Line buffering lets each result appear as soon as its line ends, even when the output goes
    // to a file or pipe. It has to be set before anything is written to stdout.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    testsupport::BenchEnv env(argc, argv);
    const int vendas = env.arg(1, 24000);

    QElapsedTimer t;
    t.start();
    // Comes first because the contracts, sales and visibility rows below refer to branches 1 to
    // 20.
    env.owner.exec(QString::fromLatin1(testsupport::kFiliaisDeBench));
    // Sale g and contract g share their id, and the invoices rely on it by storing idVenda as
    // idContrato. A sale made in March gets ten invoices, March to December, due on the 10th and
    // paid 0 to 9 days later, thus within the same month. Sellers are employees 41 to 200; the
    // hierarchy rows use 1 to 4, 5 to 12 and 13 to 40, matching the jobs given in folCarreira.
    // Changing one of these ranges means changing the other.
    env.owner.exec(QStringLiteral(
        "insert into comStatusAdimplencia (idStatusAdimplencia, nmStatusAdimplencia)"
        " select s, 'STATUS ' || s from unnest(array[2, 3, 4, 5, 6, 11, 18, 21, 22, 99]) s on conflict do nothing;"
        "insert into cntTipoFatura (idTipoFatura, nmTipoFatura) overriding system value values (2, 'MENSALIDADE')"
        " on conflict do nothing;"
        "insert into cntServico (idServico, dsServico, vlServico, vlAdesao, flCobrancaIndividual) overriding system value"
        " values (1, 'TELEMEDICINA', 19.90, 10, true), (2, 'FUNERAL', 59.90, 50, false);"
        "insert into dbFolha.folCargo (idCargo, nmCargo, flVenda) values (67, 'GEARE', false), (74, 'GECOM', false),"
        " (72, 'SUCRE', false), (500, 'VENDEDOR', true);"
        "insert into dbFolha.folFuncionario (idFuncionario, nmFuncionario) overriding system value"
        " select g, 'FUNCIONARIO ' || g from generate_series(1, 200) g;"
        "insert into dbFolha.folCarreira (idFuncionario, idCargo, dtInicio)"
        " select g, case when g <= 4 then 67 when g <= 12 then 74 when g <= 40 then 72 else 500 end, date '2020-01-01'"
        "   from generate_series(1, 200) g;"
        "insert into tbgPessoa (idPessoa, nmPessoa) overriding system value"
        " select 100000 + g, 'TITULAR ' || g from generate_series(1, %1) g;"
        "insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, idStatusAdimplenciaComercial) overriding system value"
        " select g, 10000 + g, 100000 + g, 1 + g % 20, (array[1, 2, 3, 4, 5, 6, 11, 21, 22, 99])[1 + g % 10]"
        "   from generate_series(1, %1) g;"
        "insert into comVenda (idVenda, cdContrato, dtVenda, idFilial, idFuncionario, flExcluida) overriding system value"
        " select g, 10000 + g, timestamp '2024-01-01' + (g % 366) * interval '1 day' + (g % 600) * interval '1 minute',"
        "        1 + g % 20, 41 + g % 160, g % 50 = 0"
        "   from generate_series(1, %1) g;"
        "insert into comServicoVenda (idVenda, idServico) select g, 1 + (g % 8 = 0)::int from generate_series(1, %1) g;"
        "insert into comServicoCliente (idVenda, idServico) select g, 1 from generate_series(1, %1) g;"
        "insert into folHistoricoHierarquiaFuncionario (idVenda, idFuncionario, idCargo)"
        " select g, 1 + g % 4, 67 from generate_series(1, %1) g union all"
        " select g, 5 + g % 8, 74 from generate_series(1, %1) g where g % 3 <> 0 union all"
        " select g, 13 + g % 28, 72 from generate_series(1, %1) g where g % 5 <> 0;"
        "insert into cpdSolicitacao (idSolicitacao, idContrato) overriding system value"
        " select g, g * 10 from generate_series(1, %1 / 10) g;"
        "insert into cpdAditivo (idCpdAditivo, idContrato, idSolicitacao, idServico, idFuncionario, dtAdesao, flInclusao)"
        " overriding system value"
        " select g, g * 10, g, 1, 41 + g % 160, date '2024-01-01' + (g * 7) % 366, g % 9 <> 0 from generate_series(1, %1 / 10) g;"
        "insert into folHistoricoHierarquiaFuncionario (idCpdAditivo, idFuncionario, idCargo)"
        " select g, 1 + g % 4, 67 from generate_series(1, %1 / 10) g;"
        "insert into cntFatura (idFatura, idContrato, idTipoFatura, cdReferencia, dtVencimento, vlFatura, vlPago, dtPago, flPlano)"
        " overriding system value"
        " select row_number() over (), V.idVenda, 2, to_char(m, 'MM/YYYY'), m + interval '9 days', 19.90, 19.90,"
        "        m + interval '9 days' + (V.idVenda % 10) * interval '1 day', false"
        "   from comVenda V cross join lateral generate_series(date_trunc('month', V.dtVenda), timestamp '2024-12-01',"
        "                                                      interval '1 month') m;"
        "insert into cntServicoFatura (idFatura, idServico, vlServico, vlPago)"
        " select F.idFatura, 1, F.vlFatura, F.vlPago from cntFatura F;"
        "insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values (900001, 'USUARIO BENCH');"
        "insert into segUsuario (idPessoa, nmLogin, idFilial) values (900001, 'bench', 1);"
        "insert into segVisibilidadeFilial (idUsuario, idFilial) select 900001, g from generate_series(1, 20) g;")
                       .arg(vendas));
    // Placed after the load, since figures gathered on empty tables would not describe the rows
    // the report reads.
    testsupport::analisa(env.owner, {"comVenda", "comServicoVenda", "comServicoCliente", "folHistoricoHierarquiaFuncionario",
                                     "cpdAditivo", "cpdSolicitacao", "cntFatura", "cntServicoFatura", "cntContrato"});
    // Uses the owner connection explicitly, as the bench user logs on only further down.
    db::Query conta(&env.owner);
    conta.setSQL(QStringLiteral("select count(*) as n from cntFatura"));
    conta.open();
    const long faturas = conta.cell(0, 0).toLongLong();
    // The clock is read here, so the time shown covers the load, the call to analisa and the
    // count. At the default 24,000 sales, about 6.5 invoices each make roughly 156,000.
    std::printf("data: %d sales, %d add-ons, %ld paid invoices in %.1f s\n", vendas, vendas / 10, faturas, segundos(t));
    // The same id 900001 goes into the filter and owns the visibility rows for the 20 branches. It
    // stays clear of the contract holders, numbered from 100001, up to 800,000 sales.
    testsupport::entraComo(env.owner, 900001, QStringLiteral("bench"), {109000188});

    conveniados::FiltroTelemedicina f;
    f.idUsuario = 900001;
    f.inicio = QDate(2024, 1, 1);
    // Both dates are inclusive, so the period takes in the 366 days over which the sales are
    // spread.
    f.fim = QDate(2024, 12, 31);
    mede("twelve months, analytic", false, f);
    mede("twelve months, synthetic", true, f);
    // Only the dates change; the user stays as set. June holds about 30/366 of the sales, some
    // 1,970 of 24,000, but its fee lines come from contracts sold in any month up to June, close
    // to 12,000.
    f.inicio = QDate(2024, 6, 1);
    f.fim = QDate(2024, 6, 30);
    mede("one month, analytic", false, f);
    return 0;
}
