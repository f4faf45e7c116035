// The back office's follow-up report over a year of requests: its listing and its two per-branch
// summaries beside a plain read of the request rows they cover, and their ratios, in consecutive runs
// on one connection.
//   bench_acompanhamento [requests=50000] [runs=10]   (ten times the volume: 500000)
#include "tests/support/BenchEnv.h"
#include "backoffice/relatorios/AcompanhamentoSolicitacoes.h"
#include "core/db/Query.h"
#include "core/report/RowSource.h"

#include <algorithm>
#include <memory>
#include <cstdio>
#include <sys/resource.h>

using testsupport::Medida;
using testsupport::mede;

int main(int argc, char **argv)
{
    testsupport::BenchEnv env(argc, argv);
    const int pedidos = env.arg(1, 50000);
    const int vezes = env.arg(2, 10);

    QElapsedTimer carga;
    carga.start();
    // 20 branches in 4 regionals, all seen by the user; 2,000 contracts; 40 sellers under one commercial
    // manager; a year of requests: three of five sales (with their service, after-sales record, printing
    // events and booklet deliveries), one add-on including a service, one plan migration.
    env.owner.exec(QString::fromUtf8(testsupport::kFiliaisDeBench));
    env.owner.exec(QStringLiteral(
        "insert into comTipoVenda (idTipoVenda, nmTipoVenda, idTipoContrato, flAtualizaFaturaVencidas, qtdFaturaAtualizar)"
        "  overriding system value values (114, 'VENDA NOVA', 1, false, 0);"
        "insert into cntServico (idServico, dsServico, vlServico, flUnico) overriding system value"
        "  values (801, 'PLANO OURO', 100, true), (802, 'TAXA EXTRA', 20, false);"
        "insert into cntTipoDocumentoEntregue (idTipo, nmDocumento) overriding system value values (1, 'Carnê');"
        "insert into dbFolha.folTipoCargo (idTipoCargo, nmTipoCargo) overriding system value values (5, 'GECOM') on conflict do nothing;"
        "insert into dbFolha.folCargo (idCargo, nmCargo, idTipoCargo) overriding system value"
        "  values (10, 'CONSULTOR DE VENDAS', null), (11, 'GERENTE COMERCIAL', 5);"
        "insert into dbFolha.folFuncionario (idFuncionario, nmFuncionario) overriding system value"
        "  select g, 'FUNCIONARIO ' || g from generate_series(1, 41) g;"
        "insert into dbFolha.folCarreira (idFuncionario, idCargo, dtInicio, idFuncionarioGecom)"
        "  select g, case when g = 41 then 11 else 10 end, date '2020-01-01', case when g < 41 then 41 end from generate_series(1, 41) g;"
        "insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) select 100000 + g, 'CLIENTE ' || g, true from generate_series(1, 2000) g;"
        "insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, idStatus, idTipo, dtAdesao, idStatusAdimplenciaComercial)"
        "  overriding system value select g, 500000 + g, 100000 + g, 1 + g % 20, 1, 1, date '2024-01-01' + g % 365, 1"
        "    from generate_series(1, 2000) g;"
        "insert into cntServicoContrato (idContrato, idServico, idFuncionario) select g, 801, 1 + g % 40 from generate_series(1, 2000) g;"));
    testsupport::entraComo(env.owner, 9001, QStringLiteral("bench"), {109000027});
    env.owner.exec(QStringLiteral(
        "insert into segVisibilidadeFilial (idUsuario, idFilial) select 9001, g from generate_series(1, 20) g;"
        "insert into cpdSolicitacao (idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao, dtAtendida)"
        "  select case when g % 5 < 3 then null else 1 + g % 2000 end, 1 + (g % 2000) % 20, 9001,"
        "         case when g % 5 < 3 then 5 when g % 5 = 3 then 10 else 3 end, 1,"
        "         timestamp '2024-01-01' + (g::bigint * 365 * 86400 / %1) * interval '1 second',"
        "         case when g % 3 = 0 then timestamp '2024-01-01' + (g::bigint * 365 * 86400 / %1) * interval '1 second' + interval '1 day' end"
        "    from generate_series(1, %1) g;"
        "insert into comVenda (cdContrato, idTipoVenda, idFilial, nmCliente, idUsuarioCadastro, dtRegistro, dtVenda, idSolicitacao, idFuncionario)"
        "  select 500000 + 1 + S.idSolicitacao % 2000, 114, S.idFilial, 'CLIENTE ' || S.idSolicitacao, 9001, S.dtSolicitacao,"
        "         S.dtSolicitacao, S.idSolicitacao, 1 + S.idSolicitacao % 40"
        "    from cpdSolicitacao S where S.idOperacao = 5;"
        "insert into comServicoVenda (idVenda, idServico) select V.idVenda, 801 from comVenda V;"
        "insert into comPosVenda (idVenda, idUsuario, idPosVendaStatus)"
        "  select V.idVenda, 9001, (array[1, 6, 7, 8, 9])[1 + V.idVenda % 5] from comVenda V join cpdSolicitacao S"
        "    on S.idSolicitacao = V.idSolicitacao where S.dtAtendida is not null;"
        "insert into cntHistoricoContrato (idTipoHistorico, dsHistorico, dtHistorico, cdContrato)"
        "  select 8, 'CARNÊ', V.dtVenda + interval '3 days', V.cdContrato from comVenda V where V.idVenda % 4 = 0;"
        "insert into cntDocumentosEntregues (idContrato, idTipo, dtEntregue, idUsuarioEntregou, idPessoaRecebeu)"
        "  select C.idContrato, 1, C.dtAdesao + m * interval '30 days', 9001, C.idPessoa from cntContrato C, generate_series(0, 11) m;"
        "insert into cpdAditivo (idContrato, idSolicitacao, idServico, idFuncionario, dtAdesao, flInclusao)"
        "  select S.idContrato, S.idSolicitacao, 802, 1 + S.idSolicitacao % 40, S.dtSolicitacao::date, true"
        "    from cpdSolicitacao S where S.idOperacao = 10;"
        "insert into cpdAlteracaoContratual (idSolicitacao, flMigracao, dsPlanoPara)"
        "  select S.idSolicitacao, true, 'PLANO OURO' from cpdSolicitacao S where S.idOperacao = 3;"
        "insert into cpdRejeicao (idSolicitacao, dtRejeitada) select S.idSolicitacao, S.dtSolicitacao from cpdSolicitacao S"
        "  where S.idSolicitacao % 11 = 0;").arg(pedidos));
    const double s = carga.nsecsElapsed() / 1e9;
    std::printf("load: %d requests in %.1f s\n", pedidos, s);
    testsupport::analisa(env.owner, {"cpdSolicitacao", "comVenda", "comServicoVenda", "comPosVenda", "cpdAditivo",
                                     "cpdAlteracaoContratual", "cntHistoricoContrato", "cntDocumentosEntregues", "cpdRejeicao",
                                     "cntContrato", "cntServicoContrato", "tbgPessoa", "segVisibilidadeFilial", "tbgFilial",
                                     "tbgRegional", "tbgFilialAdministrativa", "cntServico", "cntTipoDocumentoEntregue",
                                     "dbFolha.folFuncionario", "dbFolha.folCarreira", "dbFolha.folCargo"});

    testsupport::esperaSePedido(&env.dm.ADOConnection1);
    cpdrel::FiltroAcompanhamento f;
    f.idUsuario = 9001;
    f.porSolicitacao = true;
    f.inicio = QDate(2024, 1, 1);
    f.fim = QDate(2024, 12, 31);
    // The summaries each on its own query, as the screen keeps them (counts, values); the listing (qs[0], not
    // opened) is read a batch at a time over its keys, as the screen hands it to the report and the workbook.
    db::Query listagem(&env.dm.ADOConnection1), contagens(&env.dm.ADOConnection1), valores(&env.dm.ADOConnection1);
    db::Query *qs[3] = {&listagem, &contagens, &valores};
    std::unique_ptr<report::QueryBatches> lotes;
    // One run of a report query: its time in milliseconds; the rows it read in `linhas`.
    // QV_BENCH_FECHA=1: the time abre() spends first freeing the rows the query held (those of its run
    // before), printed apart; it stays inside each figure.
    const bool fecha = !qEnvironmentVariableIsEmpty("QV_BENCH_FECHA");
    auto corre = [&](db::Query &q, const db::ConsultaMontada &c, int &linhas) {
        QElapsedTimer t;
        t.start();
        if (fecha) {
            q.close();
            std::printf(" [freeing %.1f ms]", t.nsecsElapsed() / 1e6);
        }
        if (&q == &listagem) {
            lotes.reset();
            lotes = std::make_unique<report::QueryBatches>(c.sql(), c.valores(), cpdrel::ChavesAcompanhamento(), 2000,
                                                           &env.dm.ADOConnection1);
            for (linhas = 0; lotes->seek(linhas); ++linhas)
                lotes->value(0);
            return t.nsecsElapsed() / 1e6;
        }
        c.abre(q);
        linhas = q.recordCount();
        return t.nsecsElapsed() / 1e6;
    };
    db::Query r(&env.dm.ADOConnection1);
    auto cru = [&](int) {
        r.close();
        r.clearParams();
        r.setSQL(QStringLiteral("select S.* from cpdSolicitacao S where S.dtSolicitacao >= :a and S.dtSolicitacao < :b"
                                " and S.idOperacao in (3, 5, 10)"));
        r.bind(QStringLiteral("a"), f.inicio);
        r.bind(QStringLiteral("b"), f.fim.addDays(1));
        r.open();
        return r.recordCount();
    };
    const struct {
        const char *nome;
        db::ConsultaMontada consulta;
    } consultas[] = {{"listing", cpdrel::ConsultaAcompanhamento(f)},
                     {"counts", cpdrel::ConsultaResumoAcompanhamento(f, false)},
                     {"values", cpdrel::ConsultaResumoAcompanhamento(f, true)}};
    // Diagnostics: QV_BENCH_SQL=1 prints the statements' texts and stops; QV_BENCH_EXPLAIN=1 prints each
    // statement's plan as it ran (analyze, buffers).
    if (!qEnvironmentVariableIsEmpty("QV_BENCH_SQL")) {
        for (const auto &c : consultas)
            std::printf("---- %s\n%s;\n", c.nome, qPrintable(c.consulta.sql()));
        return 0;
    }
    // QV_BENCH_CLIENTE=1: the listing's rows kept in a temporary table and read back as they are, the
    // part of its time that is transfer and conversion on the client.
    if (!qEnvironmentVariableIsEmpty("QV_BENCH_CLIENTE")) {
        db::Query t(&env.dm.ADOConnection1);
        t.setSQL(QStringLiteral("create temp table qv_bench_listagem as ") + consultas[0].consulta.sql());
        t.bind(consultas[0].consulta.valores());
        t.execSQL();
        for (int i = 0; i < 5; ++i) {
            QElapsedTimer c;
            c.start();
            t.close();
            t.clearParams();
            t.setSQL(QStringLiteral("select * from qv_bench_listagem"));
            t.open();
            std::printf("listing rows read back as they are: %d rows, %.1f ms\n", t.recordCount(), c.nsecsElapsed() / 1e6);
        }
    }
    // QV_BENCH_SERVIDOR=1: each statement's time in the server alone (planning and execution, rows not sent),
    // five times, for comparison with the runs below (the rest is transfer and conversion on the client).
    if (!qEnvironmentVariableIsEmpty("QV_BENCH_SERVIDOR")) {
        db::Query e(&env.dm.ADOConnection1);
        for (const auto &c : consultas) {
            std::printf("server %s:", c.nome);
            for (int i = 0; i < 5; ++i) {
                e.close();
                e.setSQL(QStringLiteral("explain (analyze, timing off, summary) ") + c.consulta.sql());
                e.clearParams();
                e.bind(c.consulta.valores());
                e.setModoRelatorio(true);
                e.open();
                double plano = 0, execucao = 0;
                for (e.first(); !e.eof(); e.next()) {
                    const QString l = e.field(0).asString().trimmed();
                    if (l.startsWith(QLatin1String("Planning Time:")))
                        plano = l.section(QLatin1Char(' '), 2, 2).toDouble();
                    else if (l.startsWith(QLatin1String("Execution Time:")))
                        execucao = l.section(QLatin1Char(' '), 2, 2).toDouble();
                }
                std::printf(" %.1f+%.1f", plano, execucao);
            }
            std::printf(" ms (planning+execution)\n");
        }
    }
    if (!qEnvironmentVariableIsEmpty("QV_BENCH_EXPLAIN")) {
        for (const auto &c : consultas) {
            std::printf("---- %s\n", c.nome);
            testsupport::imprimePlano(&env.dm.ADOConnection1, QStringLiteral("analyze, buffers"), c.consulta.sql(),
                                      c.consulta.valores(), true);
        }
    }
    // The report's three statements once before any plain read: the process's peak memory then is the
    // program's own (the plain reads below hold their rows whole).
    {
        int n = 0;
        for (int i = 0; i < 3; ++i)
            corre(*qs[i], consultas[i].consulta, n);
        rusage uso{};
        getrusage(RUSAGE_SELF, &uso);
        std::printf("peak memory of the report's statements: %ld MB\n", uso.ru_maxrss / 1024);
    }
    // Ten consecutive runs on the one connection, each query's figure beside the plain read of the same
    // run (median of 3): PostgreSQL may plan a prepared statement for any value from its sixth run on.
    cru(0);
    std::printf("a year, by request date; ms, and the ratio to the plain read of the run\n");
    std::printf("%4s %12s", "run", "plain read");
    for (const auto &c : consultas)
        std::printf(" %12s %6s", c.nome, "ratio");
    std::printf("\n");
    double pior[3] = {0, 0, 0};
    int linhasCru = 0, linhas[3] = {0, 0, 0};
    for (int run = 1; run <= vezes; ++run) {
        const Medida cr = mede(3, cru);
        linhasCru = int(cr.linhas);
        std::printf("%4d %9.1f ms", run, cr.mediana);
        for (int i = 0; i < 3; ++i) {
            const double ms = corre(*qs[i], consultas[i].consulta, linhas[i]);
            const double razao = cr.mediana > 0 ? ms / cr.mediana : 0.0;
            pior[i] = std::max(pior[i], razao);
            std::printf(" %9.1f ms %6.2f", ms, razao);
        }
        std::printf("\n");
    }
    std::printf("rows: plain read %d, listing %d, counts %d, values %d\n", linhasCru, linhas[0], linhas[1], linhas[2]);
    std::printf("worst ratio: listing %.2f, counts %.2f, values %.2f\n", pior[0], pior[1], pior[2]);
    // The process's peak memory: the loaded rows of the three statements and the plain read, held as the
    // screen holds them (compare between volumes).
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    std::printf("peak memory: %ld MB\n", uso.ru_maxrss / 1024);
    // How PostgreSQL planned the report statements it kept prepared on the connection.
    db::Query p(&env.dm.ADOConnection1);
    p.setSQL(QStringLiteral("select coalesce(sum(generic_plans), 0) as genericos, coalesce(sum(custom_plans), 0) as proprios"
                            " from pg_prepared_statements where statement like :t"));
    p.bind(QStringLiteral("t"), QStringLiteral("%vwVisibilidadeFilialUsuario%"));
    p.open();
    std::printf("report statements planned for their values: %lld runs, for any value: %lld runs\n",
                p.value(QStringLiteral("proprios")).toLongLong(), p.value(QStringLiteral("genericos")).toLongLong());
    return 0;
}
