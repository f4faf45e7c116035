// The invoices page of the contract window: time to fill the list for a contract with 400 invoices,
// each with boletos in the thirteen bank columns' tables (median and 95th percentile over the runs,
// rows shown), with the default filter and with the adhesion invoices and a year chosen.
//   bench_pagina_faturas [invoices=400] [runs=30]
#include "tests/support/BenchEnv.h"
#include "contracts/form/paginas/PaginaFaturas.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <vector>

// Times how long the invoices page takes to fill its list for one contract under three filter
// settings. The data is loaded and analyzed first, then a single page object serves all the runs.
// The settings add up: the second measurement lets in the other invoice types, and the third keeps
// them while narrowing to one year. Changes of filter are made between the measurements, so their
// own cost stays out of the figures.
int main(int argc, char **argv)
{
    testsupport::BenchEnv env(argc, argv);
    const int faturas = env.arg(1, 400);
    const int vezes = env.arg(2, 30);

    env.owner.exec(QStringLiteral(
        "insert into tbgEstado (idEstado, nmEstado, sgEstado) values (1, 'Goiás', 'GO');"
        "insert into tbgCidade (idCidade, nmCidade, idEstado) values (1, 'GOIÂNIA', 1);"
        "insert into tbgBairro (idBairro, nmBairro, idCidade) values (1, 'CENTRO', 1);"
        "insert into tbgLogradouro (idLogradouro, nmLogradouro, cdCEP, idBairro) values (1, 'RUA 1', '74000-001', 1);"
        "insert into tbgFilial (idFilial, nmFilial) values (1, 'FILIAL 1');"
        "insert into cntStatus (idStatus, nmStatus, flAtivo) values (1, 'ATIVO', true) on conflict do nothing;"
        "insert into cntTipoContrato (idTipo, dsTipo) values (1, 'FAMILIAR') on conflict do nothing;"
        "insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) overriding system value values (1, 'TITULAR', true);"
        "insert into cntContrato (idContrato, cdContrato, idPessoa, idStatus, idTipo, idFilial, idLogradouroReside,"
        "                         idLogradouroCobra, nnEnderecoReside, nnEnderecoCobra, dtAdesao, ddVencimento)"
        " overriding system value values (1, 1, 1, 1, 1, 1, 1, 1, '1', '1', '1990-01-01', 5);"));
    // Invoice g falls due g months after 5 January 1995, so 400 invoices run from February 1995 to
    // May 2028. Every third is unpaid and every tenth is of type 14 instead of 2; number 30 is
    // both. The year 2010 measured below holds numbers 180 to 191, so a run with fewer than 180
    // invoices has none in it.
    env.owner.exec(QStringLiteral(
        "insert into cntFatura (idContrato, cdReferencia, dtVencimento, dtPago, vlFatura, vlPago, flPlano, idTipoFatura, idFilialBaixa)"
        " select 1, to_char(d, 'MM/YYYY'), d, case when g % 3 = 0 then null else d end, 89.90,"
        "        case when g % 3 = 0 then null else 89.90 end, g % 10 <> 0, case when g % 10 = 0 then 14 else 2 end, 1"
        "   from generate_series(1, %1) g, lateral (select (date '1995-01-05' + make_interval(months => g))::date as d) x")
                       .arg(faturas));
    // Two boletos per invoice, spread over the banks' tables.
    const QStringList tabelas = {QStringLiteral("itauBoleto"), QStringLiteral("braBoleto"), QStringLiteral("bbBoleto"),
                                 QStringLiteral("sanBoleto"), QStringLiteral("graBoleto"), QStringLiteral("safraBoleto"),
                                 QStringLiteral("sofisaBoleto"), QStringLiteral("c6Boleto"), QStringLiteral("itauBoletoQuietara"),
                                 QStringLiteral("sanBoletoQuietara"), QStringLiteral("caixaBoletoVelmora")};
    // The remainder of the invoice id picks the table, so both boletos of an invoice land in the
    // same one and each table gets about 36 of 400 invoices. Adding 1,000,000 keeps the two
    // numbers apart: invoice 7 gets 00000007 and 01000007.
    for (int i = 0; i < tabelas.size(); ++i)
        env.owner.exec(QStringLiteral("insert into %1 (idFatura, nnNossoNumero, dtEmissao)"
                                      " select idFatura, lpad(idFatura::text, 8, '0'), dtVencimento - interval '10 days' from cntFatura"
                                      "  where idContrato = 1 and idFatura % %2 = %3;"
                                      "insert into %1 (idFatura, nnNossoNumero, dtEmissao)"
                                      " select idFatura, lpad((idFatura + 1000000)::text, 8, '0'), dtVencimento - interval '5 days' from cntFatura"
                                      "  where idContrato = 1 and idFatura % %2 = %3")
                           .arg(tabelas[i])
                           .arg(tabelas.size())
                           .arg(i));
    env.owner.exec(QStringLiteral("analyze"));

    TPaginaFaturas pagina;
    pagina.resize(1400, 700);
    // The page is captured by reference, so each call measures it with the filters set at that
    // moment. The row count is taken after the time is stored and comes from the last run.
    auto mede = [&](const char *nome) {
        std::vector<double> ms;
        int linhas = 0;
        for (int i = 0; i < vezes; ++i) {
            QElapsedTimer t;
            t.start();
            pagina.MontaFaturas(1, true);
            ms.push_back(t.nsecsElapsed() / 1e6);
            linhas = pagina.lsvFaturas->topLevelItemCount();
        }
        std::sort(ms.begin(), ms.end());
        // The times are sorted, so positions stand for percentiles: with 30 runs the median is
        // index 15, the upper of the two middle values, and the 95th percentile is index 28, the
        // second slowest.
        std::printf("%-34s mediana %8.2f ms  p95 %8.2f ms  linhas %d\n", nome, ms[ms.size() / 2],
                    ms[std::min(ms.size() - 1, static_cast<size_t>(ms.size() * 0.95))], linhas);
    };
    // Showing the contract once before measuring keeps the page's first display out of the timed
    // runs.
    pagina.Mostra(1);
    mede("mensalidades, todos os anos");
    // Unticking the box widens the list from monthly fees to the adhesion invoices too, and it
    // stays unticked for the year 2010 below.
    pagina.ChbSomenteMensalidades->setChecked(false);
    mede("com adesões, todos os anos");
    pagina.escolheAno(QStringLiteral("2010"));
    mede("com adesões, ano 2010");
    return 0;
}
