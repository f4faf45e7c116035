// The user's list of requests for one month of one regional among a large base of requests of every kind:
// the time to fill the screen's list (the union statement with its joins, visibility and filters, rows
// read into the list's values) beside the raw reference of the same run: a bare index scan of the same
// month's requests.
//   bench_solicitacoes_usuario [requests=20000] [runs=20]     (the full run: 200000)
#include "tests/support/BenchEnv.h"
#include "backoffice/solicitacao/SolicitacoesUsuario.h"
#include "core/db/Query.h"

#include <cstdio>

using testsupport::Medida;
using testsupport::mede;

// Loads a year of synthetic requests, then times two callables that each take a run index and
// return a row count. Both turn the index into a month through the same helper, so equal indexes
// ask for the same period of the same regional. Each is called once before mede samples it, and
// the results go out as a small table. The filter object is shared state: the screen callable
// rewrites its dates on each call.
int main(int argc, char **argv)
{
    testsupport::BenchEnv env(argc, argv);
    const int pedidos = env.arg(1, 20000);
    const int vezes = env.arg(2, 20);

    // This clock spans both data batches and the logon between them, while the rate printed from
    // it counts requests alone.
    QElapsedTimer carga;
    carga.start();
    // 20 branches in 4 regionals, 2,000 contracts, 12 months of requests of the ten kinds, a sale per
    // fifth request, add-on rows for the add-on kind.
    env.owner.exec(QStringLiteral(
        "insert into tbgRegional (idRegional, nmRegional) overriding system value select g, 'REGIONAL ' || g from generate_series(1, 4) g;"
        "insert into tbgFilial (idFilial, nmFilial, idRegional) overriding system value"
        "  select g, 'FILIAL ' || g, 1 + g % 4 from generate_series(1, 20) g;"
        "insert into cntStatus (idStatus, nmStatus) values (1, 'ATIVO') on conflict do nothing;"
        "insert into comStatusAdimplencia (idStatusAdimplencia, nmStatusAdimplencia) values (1, 'ADIMPLENTE') on conflict do nothing;"
        "insert into cntTipoContrato (idTipo, dsTipo) values (1, 'FAMILIAR') on conflict do nothing;"
        "insert into comTipoVenda (idTipoVenda, nmTipoVenda, idTipoContrato) overriding system value values (114, 'VENDA NOVA', 1);"
        "insert into cntServico (idServico, dsServico, vlServico, vlAdesao, fltaxaDoFunerario, flAtivo) overriding system value"
        "  values (801, 'TAXA FUNERAL', 10, 25, true, true);"
        "insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) select 100000 + g, 'CLIENTE ' || g, true from generate_series(1, 2000) g;"
        "insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, idStatus, idTipo, dtAdesao, idStatusAdimplenciaComercial)"
        "  overriding system value select g, 500000 + g, 100000 + g, 1 + g % 20, 1, 1, date '2020-01-01', 1 from generate_series(1, 2000) g;"));
    testsupport::entraComo(env.owner, 9001, QStringLiteral("bench"), {106060018, 105010001});
    // Request g is spread evenly over 2024: with 20,000 requests, g = 10000 lands 15,768,000
    // seconds in, at noon on 1 July. The bigint cast is needed because g times the seconds of a
    // year overflows a 32-bit integer from g = 69 on. Multiples of 5 become kind 5 without a
    // contract; the others pick from the array, so g = 4 takes element 5, kind 10. The sale,
    // add-on and cpdCarne inserts select from the requests by kind, so they must follow them.
    env.owner.exec(QStringLiteral(
        "insert into segVisibilidadeFilial (idUsuario, idFilial) select 9001, idFilial from tbgFilial on conflict do nothing;"
        "insert into cpdSolicitacao (idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao, dtAtendida)"
        "  select case when g % 5 = 0 then null else 1 + g % 2000 end, 1 + (g % 2000) % 20, 9001,"
        "         case when g % 5 = 0 then 5 else (array[1, 2, 3, 4, 10, 12])[1 + g % 6] end, 1,"
        "         timestamp '2024-01-01' + (g::bigint * 365 * 86400 / %1) * interval '1 second',"
        "         case when g % 3 = 0 then timestamp '2024-01-01' + (g::bigint * 365 * 86400 / %1) * interval '1 second' + interval '1 day' end"
        "    from generate_series(1, %1) g;"
        "insert into comVenda (cdContrato, idTipoVenda, idFilial, nmCliente, idUsuarioCadastro, dtRegistro, dtVenda, idSolicitacao)"
        "  select 500000 + 1 + S.idSolicitacao % 2000, 114, S.idFilial, 'CLIENTE ' || S.idSolicitacao, 9001, S.dtSolicitacao,"
        "         S.dtSolicitacao, S.idSolicitacao from cpdSolicitacao S where S.idOperacao = 5;"
        "insert into cpdAditivo (idContrato, idSolicitacao, idServico, dtAdesao, dtCarencia, flInclusao)"
        "  select S.idContrato, S.idSolicitacao, 801, S.dtSolicitacao::date, S.dtSolicitacao::date + 90, true"
        "    from cpdSolicitacao S where S.idOperacao = 10;"
        "insert into cpdCarne (idSolicitacao, cdRefInicial, cdRefFinal, flCarne)"
        "  select S.idSolicitacao, '01/2024', '12/2024', true from cpdSolicitacao S where S.idOperacao = 1;").arg(pedidos));
    const double s = carga.nsecsElapsed() / 1e9;
    std::printf("load: %d requests in %.1f s = %.0f rows/s\n", pedidos, s, pedidos / s);
    // Runs after the load time has been taken, so it does not weigh on the load rate.
    testsupport::analisa(env.owner, {"cpdSolicitacao", "comVenda", "cpdAditivo", "cpdCarne"});

    backoffice::FiltroSolicitacoesUsuario f;
    f.idUsuario = 9001;
    f.opcao = backoffice::fuTodas;
    // Branch g belongs to regional 1 + g % 4, so regional 2 owns branches 1, 5, 9, 13 and 17, a
    // quarter of the 20. The raw query repeats this 2 as a literal, and the two have to change
    // together.
    f.idRegional = 2;
    // The index wraps after twelve months: 0 is January, 11 December and 14 March again.
    auto mes = [](int i) { return QDate(2024, 1 + i % 12, 1); };
    // Captures f by reference and changes just its two dates. The end is the last day of the
    // month, so index 1 gives 2024-02-01 to 2024-02-29.
    auto tela = [&](int i) {
        f.inicio = mes(i);
        f.fim = mes(i).addMonths(1).addDays(-1);
        return int(backoffice::LeSolicitacoesUsuario(&env.dm.ADOConnection1, f).size());
    };
    db::Query r;
    // Reuses one query object, closing it and dropping the old parameters before binding the new
    // month. The upper bound is the first day of the next month, exclusive, so requests made
    // during the last day still count.
    auto cru = [&](int i) {
        r.close();
        r.clearParams();
        r.setSQL(QStringLiteral("select S.idSolicitacao from cpdSolicitacao S join tbgFilial F on F.idFilial = S.idFilial"
                                " where S.dtSolicitacao >= :a and S.dtSolicitacao < :b and F.idRegional = 2"));
        r.bind(QStringLiteral("a"), mes(i));
        r.bind(QStringLiteral("b"), mes(i).addMonths(1));
        r.open();
        return r.recordCount();
    };
    // One unmeasured call of each keeps first-run costs, such as cold caches, out of the samples.
    tela(0);
    cru(0);
    const Medida md = mede(vezes, tela);
    const Medida cr = mede(vezes, cru);
    std::printf("%-28s %9s %9s %9s\n", "one month of a regional", "median", "p95", "rows");
    // Six digits plus " ms" fill the nine characters of the heading columns, which keeps the table
    // aligned.
    std::printf("%-28s %6.2f ms %6.2f ms %9.1f\n", "list (screen)", md.mediana, md.p95, md.linhas);
    std::printf("%-28s %6.2f ms %6.2f ms %9.1f\n", "raw index scan", cr.mediana, cr.p95, cr.linhas);
    return 0;
}
