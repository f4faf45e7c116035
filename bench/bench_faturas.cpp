// Invoice writing of many contracts: each contract's monthly invoices with their three service lines
// written through the set form of TFaturas::GeraFaturas (its reads, value and procedure calls, a block of
// contracts per transaction), beside an INSERT ... SELECT of the same invoices and lines in the same
// database (the floor the server sets); the ratio is the INSERT ... SELECT's time over the writer's.
//   bench_faturas [contracts=10000] [months=12]
#include "tests/support/BenchEnv.h"
#include "billing/faturas/Faturas.h"
#include "core/Local.h"
#include "core/db/Query.h"

#include <QElapsedTimer>
#include <cstdio>

// Seeds one branch, three services and the contracts, times GeraFaturas over all contract ids in
// one call, then times a single SQL statement that adds a second set of invoices and lines to the
// same tables. Both times are in milliseconds.
int main(int argc, char **argv)
{
    testsupport::BenchEnv env(argc, argv);
    const int contratos = env.arg(1, 10000);
    const int meses = env.arg(2, 12);

    // The due day is 1 + g % 28, so it stays within 1 to 28 and exists in every month: contract 27
    // gets day 28, contract 28 gets day 1. The space after each modulo sign matters, since
    // QString::arg would read %28 as a place marker.
    env.owner.exec(QStringLiteral(
        "insert into tbgEmpresa (idEmpresa, nmEmpresa) overriding system value values (1, 'Empresa');"
        "insert into tbgFilial (idFilial, nmFilial, idEmpresa) overriding system value values (1, 'Matriz', 1);"
        "insert into cntServico (idServico, dsServico, vlServico, vlDependenteAdicional, flPorDependente, flQuorvane)"
        "  overriding system value values (1, 'PLANO', 59.90, 9.90, false, true), (2, 'SAÚDE', 29.90, 0, false, true),"
        "  (3, 'POR DEPENDENTE', 4.99, 0, true, true);"
        "insert into cntContrato (idContrato, cdContrato, dtAdesao, ddVencimento, idFilial) overriding system value"
        "  select g, 100000 + g, '2023-01-10', 1 + g % 28, 1 from generate_series(1, %1) g;"
        "insert into tbgPessoa (idPessoa, nmPessoa) overriding system value"
        "  select 1000 + g, 'Dependente ' || g from generate_series(1, %1) g;"
        "insert into tbgPessoaFisica (idPessoa) select 1000 + g from generate_series(1, %1) g;"
        "insert into cntDependente (idContrato, idPessoa, flAdicional) select g, 1000 + g, g % 2 = 0"
        "  from generate_series(1, %1) g;"
        "analyze")
                       .arg(contratos));
    testsupport::entraComo(env.owner, 5, QStringLiteral("ana"), {102031010});

    QList<billing::TServico> servicos;
    for (int id : {1, 2, 3}) {
        billing::TServico s;
        // Only the id is filled in; the other fields keep the defaults of TServico.
        s.idServico = id;
        servicos << s;
    }
    const QDate ini(2024, 1, 1);
    billing::TFaturas faturas(*Local);
    QList<int> ids;
    for (int c = 1; c <= contratos; ++c)
        ids << c;
    // The clock starts after the id list is built, so only the call and the count of its failed
    // results are timed.
    QElapsedTimer t;
    t.start();
    int falhas = 0;
    for (const billing::ResultadoGeracao &r :
         faturas.GeraFaturas(ids, billing::tfMensalidade, ini, ini.addMonths(meses - 1), false, servicos, false, false, false))
        if (!r.ok)
            ++falhas;
    const double geracao = t.nsecsElapsed() / 1e6;
    // Counted before the reference statement, which inserts into the same table, and outside both
    // timed stretches.
    const int escritas = env.owner.run(QStringLiteral("select count(*) from cntFatura"), {}).rows[0][0].toInt();

    t.restart();
    // The months run from ini through meses - 1 later, the same range as the call above. The cross
    // join gives each returned invoice one line per service: 10000 contracts over 12 months make
    // 120000 invoices and 360000 lines.
    env.owner.exec(QStringLiteral(
        "with f as (insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, vlDesconto, flPlano, idTipoFatura)"
        "           select C.idContrato, to_char(m, 'MM/YYYY'), cast(m as date) + (C.ddVencimento - 1), 99.78, 0, true, 2"
        "             from cntContrato C, generate_series(date '%1', date '%1' + interval '1 month' * (%2 - 1),"
        "                                                 interval '1 month') m"
        "           returning idFatura)"
        "insert into cntServicoFatura (idFatura, idServico, vlServico)"
        " select f.idFatura, S.idServico, S.vlServico from f cross join cntServico S")
                       .arg(ini.toString(Qt::ISODate))
                       .arg(meses));
    const double bruto = t.nsecsElapsed() / 1e6;

    std::printf("%d contracts x %d months x %d services: %d invoices written, %d runs failed\n", contratos, meses,
                int(servicos.size()), escritas, falhas);
    std::printf("GeraFaturas (set form): %.1f ms = %.1f contracts/s (%.3f ms/contract)\n", geracao,
                contratos / (geracao / 1e3), geracao / contratos);
    std::printf("INSERT ... SELECT of the same rows: %.1f ms = %.1f contracts/s\n", bruto, contratos / (bruto / 1e3));
    // A writer taking 20 s against 10 s for the statement gives 0.50. The goal is only printed;
    // the exit code depends on failed runs alone.
    std::printf("ratio INSERT ... SELECT / GeraFaturas: %.2f (goal >= 0.5)\n", bruto / geracao);
    return falhas == 0 ? 0 : 1;
}
