// Contract batch jobs: the service migration over many contracts, the competence-month query and its
// workbook, and the pending-contracts query over a long history. Data made set-wise in a cloned database.
//   bench_contratos_relatorios [contracts=100000] [competence rows=1000000] [history rows=2000000]
#include "tests/support/BenchEnv.h"
#include "contracts/migracao/MigracaoServicos.h"
#include "contracts/relatorios/PlanilhasContratos.h"
#include "contracts/relatorios/RelatoriosContratos.h"
#include "core/db/Query.h"
#include "core/office/Planilha.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {

// Linux gives ru_maxrss in kilobytes, hence the division. It is the high-water mark of the whole
// process and never falls, so a later reading also covers all the earlier parts.
long picoDeMemoriaMb()
{
    // Zeroed so that a failed getrusage yields 0 rather than garbage.
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

double segundos(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e9; }

} // namespace

// Seeds the data, logs a user in, then times four parts in turn with one timer restarted before
// each: migration, competence query, workbook, pending contracts. The workbook is filled from the
// competence query's rows, so that query must still be open when it is built.
int main(int argc, char **argv)
{
    testsupport::BenchEnv env(argc, argv);
    const int contratos = env.arg(1, 100000);
    const int linhasCompetencia = env.arg(2, 1000000);
    const int linhasHistorico = env.arg(3, 2000000);
    // Whole months per contract, at least one, so the rows made can differ from the number asked.
    // With 100,000 contracts, 1,000,000 gives 10 months, 250,000 gives 2 (200,000 rows) and 50,000
    // is raised to 1. The contract count must be above zero, as it is the divisor.
    const int meses = qMax(1, linhasCompetencia / contratos);

    QElapsedTimer t;
    t.start();
    // Parent rows go in before the rows that refer to them. Every tenth contract gets status 2.
    // Competence months run back from 01/2026: m = 1 is 12/2025. History rows g = 2k and 2k + 1
    // share the contract code 1000000 + k: rows 2 and 3 give 1000001 one entry of type 6 and one
    // of type 7, while rows 200 and 201 give 1000100 two of type 6. So one code in a hundred has
    // no type 7.
    env.owner.exec(QStringLiteral(
        "insert into cntStatus (idStatus, nmStatus, flAtivo) values (1, 'ATIVO', true), (2, 'CANCELADO', false),"
        " (4, 'EM NEGOCIAÇÃO', true);"
        "insert into tbgEmpresa (idEmpresa, nmEmpresa, nmRazaoSocial) values (1, 'ALFA', 'ALFA SERVIÇOS LTDA');"
        "insert into tbgRegional (idRegional, nmRegional) values (1, 'NORTE');"
        "insert into tbgFilialAdministrativa (idFilialAdministrativa, nmFilialAdministrativa, idRegional, idEmpresa)"
        " values (1, 'ADM NORTE', 1, 1);"
        "insert into tbgFilial (idFilial, nmFilial, idEmpresa, idRegional, idFilialAdministrativa)"
        " select g, 'LOJA ' || g, 1, 1, 1 from generate_series(1, 20) g;"
        "insert into cntServico (idServico, dsServico, vlServico, flAtivo, flQuorvane, flUnico) values"
        " (1, 'PLANO ANTIGO', 39.90, true, true, true), (2, 'PLANO NOVO', 59.90, true, true, true);"
        "insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica, cdCPF, cdFoneSMS)"
        " select g, 'CLIENTE ' || g, true, '52998224725', '85999990000' from generate_series(1, %1) g;"
        "insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, idStatus, dtAdesao, ddVencimento)"
        " select g, 100000 + g, g, 1 + g % 20, case when g % 10 = 0 then 2 else 1 end, date '2020-01-01' + g % 1500,"
        " 1 + g % 28 from generate_series(1, %1) g;"
        "insert into cntServicoContrato (idContrato, idServico, dtAdesao) select g, 1, '2020-01-01' from generate_series(1, %1) g;"
        "insert into dwResultadoCompetenciaNovoStatus (idContrato, cdCompetencia, flAtivo)"
        " select c, to_char(date '2026-01-01' - m * interval '1 month', 'MM/YYYY'), true"
        " from generate_series(1, %1) c cross join generate_series(0, %2 - 1) m;"
        "insert into cntHistoricoContrato (idTipoHistorico, dsHistorico, dtHistorico, cdContrato, idFilial)"
        " select case when g % 2 = 0 or (g / 2) % 100 = 0 then 6 else 7 end, 'H', now() - g % 900 * interval '1 day',"
        " 1000000 + g / 2, 1 + g % 20 from generate_series(1, %3) g;"
        "analyze")
                       .arg(contratos)
                       .arg(meses)
                       .arg(linhasHistorico));
    // Prints contratos * meses, the rows really made, not the number asked for.
    std::printf("data: %d contracts, %d competence rows, %d history rows in %.1f s\n", contratos, contratos * meses,
                linhasHistorico, segundos(t));
    // The clients take ids 1 to contratos, so the session's user gets the next one.
    testsupport::entraComo(env.owner, contratos + 1, QStringLiteral("BENCH"), {106050000});

    // Migration: one service held by every contract (9 in 10 active).
    t.restart();
    // The pair repeats the id and name seeded for the old service; 2 is the seeded new one.
    const auto r = contratos::MigraServicos({qMakePair(1, QStringLiteral("PLANO ANTIGO"))}, 2, 0);
    const double sMig = segundos(t);
    // first() may not be called on an empty list, so a migration that moved nothing counts as 0. A
    // failure is printed with its reason, and the remaining parts still run.
    const int movidos = r.migrados.isEmpty() ? 0 : r.migrados.first().contratos;
    std::printf("migration: %d contracts moved in %.3f s = %.0f contracts/s%s\n", movidos, sMig, movidos / sMig,
                r.servicoComFalha.isEmpty() ? "" : qPrintable(QStringLiteral(" (FAILED: ") + r.motivo + ")"));

    // Competence query of one month over all the result rows, and its workbook.
    contratos::FiltroCompetencia f;
    // This is the m = 0 month of the seed, which holds one row per contract whatever the number of
    // months.
    f.competencia = QStringLiteral("01/2026");
    t.restart();
    db::Query q;
    contratos::AbreCompetencia(q, f);
    const double sConsulta = segundos(t);
    std::printf("competence query: %d of %d rows in %.3f s = %.0f rows/s; peak memory %ld MB\n", q.recordCount(),
                contratos * meses, sConsulta, q.recordCount() / sConsulta, picoDeMemoriaMb());
    // This span takes in reading the rows out of the query, filling the sheet and saving the file.
    t.restart();
    office::PastaDeTrabalho pasta;
    contratos::PlanilhaCompetencia(pasta, f.competencia, contratos::LinhasDaCompetencia(q), QColor(9, 102, 169));
    // The directory and the workbook in it are removed when this object is destroyed, so the file
    // size is read while it is still in scope.
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("competencia.xlsx"));
    pasta.salvar(arquivo);
    const double sPlanilha = segundos(t);
    std::printf("competence workbook: %d rows in %.3f s = %.0f rows/s (%lld bytes); peak memory %ld MB\n",
                q.recordCount(), sPlanilha, q.recordCount() / sPlanilha,
                static_cast<long long>(QFileInfo(arquivo).size()), picoDeMemoriaMb());

    // Pending contracts over the whole history.
    t.restart();
    db::Query p;
    contratos::AbrePendentes(p, {});
    const double sPend = segundos(t);
    // The rate is over the history rows in the table, not the entries found, so it stays
    // comparable when few are pending.
    std::printf("pending contracts: %d entries found over %d history rows in %.3f s = %.0f history rows/s\n",
                p.recordCount(), linhasHistorico, sPend, linhasHistorico / sPend);
    // This global outlives main's objects, so it is cleared before env is destroyed on return.
    Local = nullptr;
    return 0;
}
