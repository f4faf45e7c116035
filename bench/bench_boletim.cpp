// The management bulletin's sections over a year of back-office requests and service orders, for a month and
// for the year, each beside a plain read of the requests (or orders) of the same period and the ratio (medians
// of three runs), the after-sales bulletin's whole time (its base set made once, then its six sections) against
// the same read, and the process's peak memory.
// Data made set-wise in a cloned database. Ten times the data: 3000000 500000. With QV_BENCH_PLANO set, the
// plan of each section as it ran is printed first.
//   bench_boletim [requests=300000] [orders=50000] [runs=3]
#include "tests/support/BenchEnv.h"
#include "tests/support/BenchPdf.h"
#include "core/db/ConsultaMontada.h"
#include "core/db/Query.h"
#include "core/report/RowSource.h"
#include "reports/boletim/Boletim.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

namespace {

// Reads the clock without stopping it, so one timer can give a partial time first and the total
// later.
double segundos(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e9; }

// Times opening the query and counting its rows, and hands the count back in linhas. The clock is
// read before the query object is destroyed, so freeing the rows is not measured.
double abre(const db::ConsultaMontada &m, int &linhas)
{
    db::Query q;
    QElapsedTimer t;
    t.start();
    m.abre(q);
    linhas = q.recordCount();
    return segundos(t);
}

// A list read as its report reads it: a batch at a time, in the order of its keys.
double abreEmLotes(const db::ConsultaMontada &m, const QStringList &chaves, int &linhas)
{
    QElapsedTimer t;
    t.start();
    // The keys give the batches their order. Building the reader is timed too, since the clock
    // already runs.
    report::QueryBatches lotes(m.sql(), m.valores(), chaves);
    // The loop ends when seek finds no row at that position, which leaves linhas equal to the
    // number of rows. Reading column 0 makes each row be touched, as a report would.
    for (linhas = 0; lotes.seek(linhas); ++linhas)
        lotes.value(0);
    return segundos(t);
}

// The median of `vezes` runs.
double mediana(int vezes, const db::ConsultaMontada &m, int &linhas)
{
    // Each run opens the query again from the start; linhas keeps the count of the last run. vezes
    // must be at least 1, or there would be no value to take a median of.
    std::vector<double> v;
    for (int i = 0; i < vezes; ++i)
        v.push_back(abre(m, linhas));
    return testsupport::mediana(std::move(v));
}

} // namespace

// Fills one year of data, measures the after-sales sections and then the after-service ones for a
// month and for a year, and keeps the results per period. Printing waits for a second loop, which
// also runs the plain reads the ratios are taken against.
int main(int argc, char **argv)
{
    testsupport::BenchEnv env(argc, argv);
    const int pedidos = env.arg(1, 300000);
    const int ordens = env.arg(2, 50000);
    // At least one run, because the medians need a value.
    const int vezes = std::max(1, env.arg(3, 3));

    QElapsedTimer t;
    t.start();
    // The remainders of g set the mix. Of 300000 requests, 240000 are sales, 30000 additives and
    // 30000 alterations; 60000 have a rejection, and a quarter have no dtAtendida. Each order gets
    // two calls, so 50000 orders make 100000. Rejection types start from the lowest generated key.
    // User 900001 is given sight of the 40 stores, so no branch is left out of his sections.
    env.owner.exec(QStringLiteral(
        "insert into tbgRegional (idRegional, nmRegional, cdCor) values (1, 'NORTE', 'clRed'), (2, 'SUL', 'clBlue');"
        "insert into tbgFilialAdministrativa (idFilialAdministrativa, nmFilialAdministrativa, idRegional)"
        " values (1, 'ADM NORTE', 1), (2, 'ADM SUL', 2);"
        "insert into tbgRamoDeAtividade (idRamoDeAtividade, nmRamoDeAtividade) overriding system value values (1, 'FUNERÁRIO')"
        " on conflict do nothing;"
        "insert into tbgFilial (idFilial, nmFilial, idRegional, idFilialAdministrativa, idRamoDeAtividade)"
        " select g, 'LOJA ' || g, 1 + g % 2, 1 + g % 2, 1 from generate_series(1, 40) g;"
        "insert into cpdOperacao (idOperacao, nmOperacao, flSolicitacao) values (1, 'VENDA', false), (3, 'ALTERAÇÃO', true),"
        " (10, 'ADITIVO', true) on conflict (idOperacao) do update set flSolicitacao = excluded.flSolicitacao;"
        "insert into comTipoVenda (idTipoVenda, nmTipoVenda, flBoletimAdmPosVenda) overriding system value"
        " values (901, 'NOVA', true), (902, 'OUTRA', false);"
        "insert into cpdTipoRejeicao (nmTipoRejeicao) select 'REJEIÇÃO ' || g from generate_series(1, 8) g;"
        "insert into cntServico (idServico, dsServico, flUnico) overriding system value values (9001, 'PLANO', true);"
        "insert into cntContrato (idContrato, cdContrato, dtAdesao, idFilial) overriding system value"
        " select g, g, date '2024-06-01' + g % 500, 1 + g % 40 from generate_series(1, 30000) g;"
        "insert into cntServicoContrato (idContrato, idServico) select g, 9001 from generate_series(1, 30000) g;"
        "insert into cpdSolicitacao (idSolicitacao, idOperacao, idFilial, idContrato, dtSolicitacao, dtAtendida) overriding system value"
        " select g, case when g % 10 = 0 then 3 when g % 10 = 1 then 10 else 1 end, 1 + g % 40,"
        " case when g % 10 in (0, 1) then 1 + g % 30000 end,"
        " timestamp '2025-01-01' + (g % 365) * interval '1 day' + (g % 600) * interval '1 minute',"
        " case when g % 4 <> 0 then timestamp '2025-01-02' + (g % 365) * interval '1 day' end"
        " from generate_series(1, %1) g;"
        "insert into comVenda (idSolicitacao, idTipoVenda, dtVenda, idFilial, flExcluida, cdContrato)"
        " select g, case when g % 7 = 0 then 902 else 901 end,"
        " timestamp '2025-01-01' + (g % 365) * interval '1 day' - (g % 40) * interval '1 day', 1 + g % 40, false,"
        " case when g % 4 <> 0 then 1 + g % 30000 end"
        " from generate_series(1, %1) g where g % 10 not in (0, 1);"
        "insert into cpdAditivo (idSolicitacao, idContrato, idServico, dtAdesao, flInclusao)"
        " select g, 1 + g % 30000, 9001, date '2025-01-01' + (g % 365) - g % 20, true from generate_series(1, %1) g where g % 10 = 1;"
        "insert into cpdRejeicao (idSolicitacao, idTipoRejeicao, dtRejeitada, dtRetificada)"
        " select g, (select min(idTipoRejeicao) from cpdTipoRejeicao) + g % 8, timestamp '2025-01-01' + (g % 365) * interval '1 day',"
        " case when g % 3 = 0 then timestamp '2025-01-03' + (g % 365) * interval '1 day' end"
        " from generate_series(1, %1) g where g % 5 = 0;"
        "insert into comPosVenda (idVenda, idPosVendaStatus) select idVenda, (select min(idPosVendaStatus) from comPosVendaStatus)"
        " from comVenda where idVenda % 3 = 0;"
        "insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) values (800001, 'FALECIDO', true), (800002, 'SOLICITANTE', true);"
        "insert into tbgPessoaFisica (idPessoa) values (800001), (800002);"
        "insert into funPerguntaPosOS (idPerguntaPosOS, dsPergunta, flNota) overriding system value values (1, 'NOTA', true);"
        "insert into funTipoAssunto (idTipoAssunto, nmTipoAssunto) overriding system value"
        " select g, 'ASSUNTO ' || g from generate_series(1, 6) g;"
        "insert into funOS (idOS, cdOS, dtOS, idFilialCadastro, idFilialDestino, idFalecido, idSolicitante, flOSDeMembro, flOsForaAtuacao)"
        " overriding system value select g, g, timestamp '2025-01-01' + (g % 365) * interval '1 day', 1 + g % 40, 1 + g % 40,"
        " 800001, 800002, false, false from generate_series(1, %2) g;"
        "insert into funPOSOS (idOS, idPosOSStatus, dtFinalizado) select 1 + g % %2, 1,"
        " timestamp '2025-01-03' + (g % 365) * interval '1 day' from generate_series(1, 2 * %2) g;"
        "insert into funRespostaPosOS (idPosOS, idPerguntaPosOS, vlNota) select idPosOS, 1, idPosOS % 11 from funPOSOS;"
        "insert into funInformacaoExtra (idOS, idTipoInclusao, idTipoAssunto, nmCliente, dtRegistro)"
        " select g, 1 + g % 3, 1 + g % 6, 'CLIENTE ' || g, timestamp '2025-01-02' + (g % 365) * interval '1 day'"
        " from generate_series(1, %2) g where g % 4 = 0;"
        "insert into tbgPessoa (idPessoa, nmPessoa) values (900001, 'GERENTE');"
        "insert into segUsuario (idPessoa, nmLogin) values (900001, 'gerente');"
        "insert into segVisibilidadeFilial (idUsuario, idFilial) select 900001, g from generate_series(1, 40) g")
                       .arg(pedidos)
                       .arg(ordens));
    // After loading this much in bulk, the statistics are refreshed so that plans are chosen for
    // the real sizes.
    testsupport::analisa(env.owner, {"cpdSolicitacao", "comVenda", "cpdRejeicao", "cpdAditivo", "comPosVenda", "cntContrato",
                                     "cntServicoContrato", "funOS", "funPOSOS", "funRespostaPosOS", "funInformacaoExtra", "tbgFilial",
                                     "tbgRegional", "tbgFilialAdministrativa", "segVisibilidadeFilial"});
    std::printf("data: %d requests and %d service orders in a year in %.1f s\n", pedidos, ordens, segundos(t));
    // Signed in under the same key that the visibility rows and the filter's idUsuario use.
    testsupport::entraComo(env.owner, 900001, QStringLiteral("gerente"));

    struct Periodo { const char *nome; QDate ini, fim; };
    // Attended dates are 2 January 2025 plus g % 365 days, so offsets 58 to 88 fall in March:
    // about a twelfth of the year's rows. Offset 364 lands on 1 January 2026, past the end of the
    // year's period.
    const Periodo periodos[] = {{"a month", QDate(2025, 3, 1), QDate(2025, 3, 31)}, {"a year", QDate(2025, 1, 1), QDate(2025, 12, 31)}};
    using Secao = std::function<db::ConsultaMontada(const boletim::Filtro &, const boletim::BaseDoBoletim *)>;
    // The after-sales bulletin as the screen makes it: its base set once, then the six sections.
    const struct { const char *nome; Secao s; } posVenda[] = {
        {"PosVendaTipo", boletim::PosVendaTipo},
        {"PosVendaTipoSolicitacao", boletim::PosVendaTipoSolicitacao},
        {"PosVendaTipoRejeicao", boletim::PosVendaTipoRejeicao},
        {"PosVendaMapaSolicitacoes", boletim::PosVendaMapaSolicitacoes},
        {"PosVendaIntervaloEnvio", boletim::PosVendaIntervaloEnvio},
        {"PosVendaAuditoriaMotivo", [](const boletim::Filtro &f, const boletim::BaseDoBoletim *) {
             // This section takes no base set, so the lambda drops that argument to fit the common
             // signature of the table.
             return boletim::PosVendaAuditoriaMotivo(f);
         }},
    };
    // The after-service sections; the detailed complaints a batch at a time, as the screen's report reads them.
    const struct { const char *nome; std::function<db::ConsultaMontada(const boletim::Filtro &)> s; bool lotes; } posServico[] = {
        {"PosServicoResumo", boletim::PosServicoResumo, false},
        {"PosServicoResumoIndiceInsatisfacao", boletim::PosServicoResumoIndiceInsatisfacao, false},
        {"PosServicoResumoReclamacaoPorTipo", boletim::PosServicoResumoReclamacaoPorTipo, false},
        {"PosServicoResumoPorNota", boletim::PosServicoResumoPorNota, false},
        {"PosServicoReclamacaoDetalhada", boletim::PosServicoReclamacaoDetalhada, true},
    };
    // The bulletins first (their peak memory is the program's), then the plain reads, which hold their rows.
    const auto filtro = [](const Periodo &p) {
        // Both families of sections get the same filter, so a period means the same dates and the
        // same user for all of them.
        boletim::Filtro f;
        f.idUsuario = 900001;
        f.iniAtendimento = p.ini;
        f.fimAtendimento = p.fim;
        return f;
    };
    // The variable only has to exist; its value is not looked at, so an empty one turns the plans
    // on too.
    const bool plano = qEnvironmentVariableIsSet("QV_BENCH_PLANO");
    // Results of one period: base and total have a value per run, secoes a list of runs per
    // section, and linhas the row count per section. The last two follow the order of posVenda.
    struct Medida { std::vector<double> base, total; std::vector<std::vector<double>> secoes; std::vector<int> linhas; };
    std::vector<Medida> medidas;
    std::vector<std::vector<std::pair<double, int>>> tempos;
    for (const Periodo &p : periodos) {
        const boletim::Filtro f = filtro(p);
        // The reference stays good for this turn only: the next emplace_back may move the vector's
        // elements, and m is then taken anew.
        Medida &m = medidas.emplace_back();
        // Sized beforehand because the runs below write by section index.
        m.secoes.resize(std::size(posVenda));
        m.linhas.resize(std::size(posVenda));
        if (plano) {
            const db::ConsultaMontada c = boletim::BasePosVenda(f);
            testsupport::imprimePlano(nullptr, QStringLiteral("analyze, buffers"), c.sql(), c.valores(), true);
        }
        for (int i = 0; i < vezes; ++i) {
            // One clock covers the whole run. The base time is read from it while it goes on, so
            // the total already contains the base set and must not be added to it.
            QElapsedTimer total;
            total.start();
            // The sections get the address of this object, so it has to live until the last one is
            // read. It is made again in each run, which gives the base set as many measurements as
            // the sections.
            const boletim::BaseDoBoletim base(f);
            m.base.push_back(segundos(total));
            for (size_t k = 0; k < std::size(posVenda); ++k) {
                const db::ConsultaMontada c = posVenda[k].s(f, &base);
                // A section's plan needs the base set, so it is printed here inside the first run,
                // and not up front like the plan of the base. The section's own time starts later,
                // in abre.
                if (plano && i == 0)
                    testsupport::imprimePlano(nullptr, QStringLiteral("analyze, buffers"), c.sql(), c.valores(), true);
                // Building the section's query happened above and is left out of this time, though
                // the total includes it. The row count is overwritten by each run.
                m.secoes[k].push_back(abre(c, m.linhas[k]));
            }
            m.total.push_back(segundos(total));
        }
        // A peak never goes down, so the year's figure also covers the month that ran before it.
        // The month comes first for its own figure to mean something.
        std::printf("peak memory after the after-sales bulletin of %s: %ld MB\n", p.nome, testsupport::peakKb() / 1024);
        // One list per period, in the order of posServico; the printing loop relies on both
        // orders.
        auto &t = tempos.emplace_back();
        for (const auto &s : posServico) {
            if (plano) {
                const db::ConsultaMontada c = s.s(f);
                testsupport::imprimePlano(nullptr, QStringLiteral("analyze, buffers"), c.sql(), c.valores(), true);
            }
            int linhas = 0;
            std::vector<double> v;
            // The flag picks the reader: the detailed complaints go through batches ordered by
            // their keys, the others are opened whole. The query is built anew in each run, but
            // before the clock starts, since it is an argument of the timed function.
            for (int i = 0; i < vezes; ++i)
                v.push_back(s.lotes ? abreEmLotes(s.s(f), boletim::ChavesReclamacaoDetalhada(), linhas) : abre(s.s(f), linhas));
            t.push_back({testsupport::mediana(std::move(v)), linhas});
        }
    }
    // Must stay ahead of the plain reads, which hold whole result sets and would raise the peak.
    std::printf("peak memory after the bulletins: %ld MB\n", testsupport::peakKb() / 1024);
    // The same index reaches the period, its medidas and its tempos, because the first loop added
    // one of each per period.
    for (size_t i = 0; i < std::size(periodos); ++i) {
        const Periodo &p = periodos[i];
        // The plain reads: the period's attended requests with their sales, and the period's orders with their calls.
        db::ConsultaMontada pedidosLidos(QStringLiteral(
            "select S.*, V.dtVenda, V.idTipoVenda from cpdSolicitacao S left join comVenda V on V.idSolicitacao = S.idSolicitacao"
            " where S.dtAtendida >= :ini and S.dtAtendida < :fim"));
        // The left join keeps requests that have no sale, such as additives and alterations. The
        // quarter without dtAtendida falls out, since a null date meets neither bound.
        pedidosLidos.periodo(p.ini, p.fim);
        // The join gives a row per call, not per order, so an order with two calls in the period
        // is counted twice in nOrdens.
        db::ConsultaMontada ordensLidas(QStringLiteral(
            "select O.*, P.idPosOS, P.dtFinalizado from funOS O join funPOSOS P on P.idOS = O.idOS"
            " where P.dtFinalizado >= :ini and P.dtFinalizado < :fim"));
        ordensLidas.periodo(p.ini, p.fim);
        int nPedidos = 0, nOrdens = 0;
        // Run once per period and shared by all ratios below: requests are the yardstick for the
        // after-sales sections, orders for the after-service ones.
        const double sPedidos = mediana(vezes, pedidosLidos, nPedidos), sOrdens = mediana(vezes, ordensLidas, nOrdens);
        std::printf("-- %s: plain read of %d requests in %.3f s, of %d orders with calls in %.3f s\n", p.nome, nPedidos,
                    sPedidos, nOrdens, sOrdens);
        Medida &m = medidas[i];
        std::printf("after-sales base set, %s: %.3f s\n", p.nome, testsupport::mediana(m.base));
        for (size_t k = 0; k < std::size(posVenda); ++k) {
            // A section's time leaves out the base set, so its ratio shows the section alone; the
            // cost with the base is in the total line.
            const double seg = testsupport::mediana(m.secoes[k]);
            std::printf("%s, %s: %d rows in %.3f s; plain read %.3f s; ratio %.2f\n", posVenda[k].nome, p.nome, m.linhas[k],
                        seg, sPedidos, seg / sPedidos);
        }
        for (size_t k = 0; k < std::size(posServico); ++k) {
            // Already a median: the first loop stored one time and one row count per section.
            const auto [seg, linhas] = tempos[i][k];
            std::printf("%s, %s: %d rows in %.3f s; plain read %.3f s; ratio %.2f\n", posServico[k].nome, p.nome, linhas, seg,
                        sOrdens, seg / sOrdens);
        }
        // The median of whole runs, not the sum of the sections' medians: totals of 2.1, 2.4 and
        // 2.2 s give 2.2 s. Against a plain read of 1.1 s that prints a ratio of 2.00.
        const double posVendaTotal = testsupport::mediana(m.total);
        std::printf("== after-sales bulletin, %s: base set and six sections in %.3f s; plain read %.3f s; ratio %.2f\n", p.nome,
                    posVendaTotal, sPedidos, posVendaTotal / sPedidos);
    }
    // The ratios are for reading only; a slow section does not change the exit code.
    return 0;
}
