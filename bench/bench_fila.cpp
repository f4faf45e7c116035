// The back office's queue with "TODAS" over a whole year of requests of every kind: the queue's load as the
// screen makes it (the union over the request view with its joins and set reads, sorted in the queue's order
// into a held cursor on the server; the first page's texts and the last row read) beside a plain read of the
// same year's request rows, and their ratio; apart, what reading every row and making its texts would add
// (the list makes only those it shows). The program's peak memory is printed after the loads and after every
// row read, both taken before the plain read (which holds its rows).
// The invoice table can be made `invoiceFactor` times larger with other contracts' invoices (same requests):
// the queue reads only the invoices of its requests' contracts, so its time must not follow the table.
//   bench_fila [requests=50000] [runs=5] [invoiceFactor=1]
#include "tests/support/BenchEnv.h"
#include "tests/support/BenchPdf.h"
#include "backoffice/cpd/FilaSolicitacoes.h"
#include "core/db/Query.h"

#include <algorithm>
#include <cstdio>

using testsupport::Medida;
using testsupport::mede;

int main(int argc, char **argv)
{
    testsupport::BenchEnv env(argc, argv);
    const int pedidos = env.arg(1, 50000);
    const int vezes = env.arg(2, 5);
    const int fatorFaturas = std::max(1, env.arg(3, 1));

    QElapsedTimer carga;
    carga.start();
    // 20 branches in 4 regionals, 2,000 contracts with their invoices, a year of requests of every kind: a
    // sale per fifth request (with its adhesion invoice), add-on, change, booklet and card rows, rejections.
    env.owner.exec(QString::fromUtf8(testsupport::kFiliaisDeBench));
    env.owner.exec(QStringLiteral(
        "insert into cntTipoFatura (idTipoFatura, nmTipoFatura) overriding system value values (2, 'MENSALIDADE'), (14, 'ADESÃO')"
        "  on conflict do nothing;"
        "insert into comTipoVenda (idTipoVenda, nmTipoVenda, idTipoContrato, flAtualizaFaturaVencidas, qtdFaturaAtualizar)"
        "  overriding system value values (114, 'VENDA NOVA', 1, false, 0), (115, 'ATUALIZAÇÃO', 1, true, 2);"
        "insert into cntServico (idServico, dsServico, vlServico, vlAdesao, fltaxaDoFunerario, flAtivo) overriding system value"
        "  values (801, 'TAXA FUNERAL', 10, 25, true, true);"
        "insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) select 100000 + g, 'CLIENTE ' || g, true from generate_series(1, 2000) g;"
        "insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, idStatus, idTipo, dtAdesao, idStatusAdimplenciaComercial)"
        "  overriding system value select g, 500000 + g, 100000 + g, 1 + g % 20, 1, 1, date '2020-01-01', 1 from generate_series(1, 2000) g;"
        "insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura, dtPago, vlPago)"
        "  select 1 + g % 2000, to_char(date '2023-01-01' + (g / 2000) * interval '1 month', 'MM/YYYY'),"
        "         date '2023-01-10' + (g / 2000) * interval '1 month', 50, 2,"
        "         case when g % 4 <> 0 then date '2023-01-10' + (g / 2000) * interval '1 month' end, 50"
        "    from generate_series(0, 47999) g;"));
    testsupport::entraComo(env.owner, 9001, QStringLiteral("bench"), {104240000});
    env.owner.exec(QStringLiteral(
        "insert into cpdSolicitacao (idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao, dtAtendida, dtRetorno)"
        "  select case when g % 5 = 0 then null else 1 + g % 2000 end, 1 + (g % 2000) % 20, 9001,"
        "         case when g % 5 = 0 then 5 + (g / 5) % 2 * 4 else (array[1, 2, 3, 4, 10, 12])[1 + g % 6] end, 1,"
        "         timestamp '2024-01-01' + (g::bigint * 365 * 86400 / %1) * interval '1 second',"
        "         case when g % 3 = 0 then timestamp '2024-01-01' + (g::bigint * 365 * 86400 / %1) * interval '1 second' + interval '1 day' end,"
        "         case when g % 97 = 0 then timestamp '2024-12-31' end"
        "    from generate_series(1, %1) g;"
        "insert into comVenda (cdContrato, idTipoVenda, idFilial, nmCliente, idUsuarioCadastro, dtRegistro, dtVenda, idSolicitacao)"
        "  select 500000 + 1 + S.idSolicitacao % 2000, case when S.idOperacao = 9 then 115 else 114 end, S.idFilial,"
        "         'CLIENTE ' || S.idSolicitacao, 9001, S.dtSolicitacao, S.dtSolicitacao, S.idSolicitacao"
        "    from cpdSolicitacao S where S.idOperacao in (5, 9);"
        "insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura, dtPago, vlPago)"
        "  select 1 + V.idVenda % 2000, 'ADESAO', V.dtVenda::date, 30, 14, case when V.idVenda % 2 = 0 then V.dtVenda::date end, 30"
        "    from comVenda V;"
        "insert into comFaturaVenda (idFatura, idVenda)"
        "  select F.idFatura, V.idVenda from comVenda V"
        "    join cntFatura F on F.idTipoFatura = 14 and F.idContrato = 1 + V.idVenda % 2000 and F.dtVencimento = V.dtVenda::date;"
        "insert into cpdAditivo (idContrato, idSolicitacao, idServico, dtAdesao, dtCarencia, flInclusao)"
        "  select S.idContrato, S.idSolicitacao, 801, S.dtSolicitacao::date, S.dtSolicitacao::date + 90, true"
        "    from cpdSolicitacao S where S.idOperacao = 10;"
        "insert into cpdAlteracaoContratual (idSolicitacao, flMigracao, nmTitularDe)"
        "  select S.idSolicitacao, S.idSolicitacao % 7 = 0, 'TITULAR ' || S.idSolicitacao from cpdSolicitacao S where S.idOperacao = 3;"
        "insert into cpdCarne (idSolicitacao, cdRefInicial, cdRefFinal, flCarne)"
        "  select S.idSolicitacao, '01/2024', '12/2024', true from cpdSolicitacao S where S.idOperacao = 1;"
        "insert into cpdRejeicao (idSolicitacao, dtRejeitada) select S.idSolicitacao, S.dtSolicitacao from cpdSolicitacao S"
        "  where S.idSolicitacao % 11 = 0;").arg(pedidos));
    if (fatorFaturas > 1)
        env.owner.exec(QStringLiteral(
            "insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) select 200000 + g, 'OUTRO ' || g, true from generate_series(1, %1) g;"
            "insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, idStatus, idTipo, dtAdesao, idStatusAdimplenciaComercial)"
            "  overriding system value select 2000 + g, 600000 + g, 200000 + g, 1 + g % 20, 1, 1, date '2020-01-01', 1"
            "    from generate_series(1, %1) g;"
            "insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura, dtPago, vlPago)"
            "  select 2001 + g % %1, to_char(date '2023-01-01' + (g / %1) * interval '1 month', 'MM/YYYY'),"
            "         date '2023-01-10' + (g / %1) * interval '1 month', 50, 2, date '2023-01-10' + (g / %1) * interval '1 month', 50"
            "    from generate_series(0, 24 * %1 - 1) g;")
                           .arg(2000 * (fatorFaturas - 1)));
    const double s = carga.nsecsElapsed() / 1e9;
    std::printf("load: %d requests, invoice table x%d, in %.1f s\n", pedidos, fatorFaturas, s);
    testsupport::analisa(env.owner, {"cpdSolicitacao", "comVenda", "cpdAditivo", "cpdCarne", "cpdAlteracaoContratual", "cntFatura",
                                     "comFaturaVenda", "cpdRejeicao"});

    cpd::TFiltroFila f;
    f.status = 3;   // "TODAS"
    f.inicio = QDate(2024, 1, 1);
    f.fim = QDate(2024, 12, 31);
    // The queue's load as the screen makes it: the rows computed on the server, their count, the first page's
    // texts and the last row's values (the current request).
    auto fila = [&](int) {
        const cpd::TLinhasFila linhas = cpd::LeFila(&env.dm.ADOConnection1, f);
        for (int i = 0; i < std::min(200, linhas.size()); ++i)
            linhas.at(i);
        if (!linhas.isEmpty())
            linhas.at(linhas.size() - 1);
        return linhas.size();
    };
    db::Query r(&env.dm.ADOConnection1);
    auto cru = [&](int) {
        r.close();
        r.clearParams();
        r.setSQL(QStringLiteral("select S.* from cpdSolicitacao S where S.dtSolicitacao >= :a and S.dtSolicitacao < :b"));
        r.bind(QStringLiteral("a"), f.inicio);
        r.bind(QStringLiteral("b"), f.fim.addDays(1));
        r.open();
        return r.recordCount();
    };
    fila(0);
    // QV_BENCH_EXPLAIN=1: the queue statement's plan with its times (diagnostic only).
    if (qEnvironmentVariableIntValue("QV_BENCH_EXPLAIN") > 0)
        cpd::LeFila(&env.dm.ADOConnection1, f, [](db::Query &q) {
            const QString texto = q.sql();
            q.setSQL(QStringLiteral("explain (analyze) ") + texto);
            q.open();
            for (q.first(); !q.eof(); q.next())
                std::printf("%s\n", qPrintable(q.field(0).asString()));
            q.close();
            // The statement's run alone on the server (its rows counted there, none sent).
            q.setSQL(QStringLiteral("select count(*) from (") + texto + QStringLiteral(") x"));
            for (int i = 0; i < 3; ++i) {
                QElapsedTimer t;
                t.start();
                q.open();
                std::printf("statement counted on the server: %.1f ms\n", t.nsecsElapsed() / 1e6);
                q.close();
            }
            q.setSQL(texto);
        });
    // The program's peaks come before the plain read, which holds all its rows.
    const Medida md = mede(vezes, fila);
    const long picoCarga = testsupport::peakKb() / 1024;
    auto todas = [&](int) {
        const cpd::TLinhasFila linhas = cpd::LeFila(&env.dm.ADOConnection1, f);
        int n = 0;
        for (const cpd::TLinhaFila &l : linhas)
            n += l.Caption.isEmpty() ? 0 : 1;
        return n;
    };
    const Medida tt = mede(vezes, todas);
    const long picoTodas = testsupport::peakKb() / 1024;
    cru(0);
    const Medida cr = mede(vezes, cru);
    std::printf("%-30s %10s %10s %9s\n", "\"TODAS\" over a year", "median", "p95", "rows");
    std::printf("%-30s %7.1f ms %7.1f ms %9.0f\n", "queue load", md.mediana, md.p95, md.linhas);
    std::printf("%-30s %7.1f ms %7.1f ms %9.0f\n", "plain read of the rows", cr.mediana, cr.p95, cr.linhas);
    std::printf("%-30s %7.1f ms %7.1f ms %9.0f\n", "load + texts of every row", tt.mediana, tt.p95, tt.linhas);
    // The peak after the loads alone, then after every row read (the rows stay on the server; only the blocks
    // last read are held).
    std::printf("ratio queue / plain read: %.1f; peak memory %ld MB after the loads, %ld MB after every row read\n",
                cr.mediana > 0 ? md.mediana / cr.mediana : 0.0, picoCarga, picoTodas);
    return 0;
}
