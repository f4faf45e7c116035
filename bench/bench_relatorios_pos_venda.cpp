// The analytic after-sales report over twelve months of audit calls, against a plain read of the rows it
// returns (the same rows stored in a table of their own). Data made set-wise in a cloned database.
//   bench_relatorios_pos_venda [sales=120000]
#include "tests/support/BenchEnv.h"
#include "aftersales/relatorios/RelatoriosPosVenda.h"
#include "core/db/ConsultaMontada.h"
#include "core/db/Query.h"

#include <QElapsedTimer>
#include <cstdio>

namespace {

// Loads a year of sales with audit calls and their answers, then logs in as one of the attendants,
// who may see all 40 branches. It opens the analytic report through AbreAtendimentos and times it,
// then asks ConsultaAtendimentos for the statement of the same filter to store the rows in a
// table. An ordered read of that table gives the second time, and the exit code is 0 only when
// both reads have the same number of rows.
double segundos(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e9; }

} // namespace

int main(int argc, char **argv)
{
    testsupport::BenchEnv env(argc, argv);
    const int vendas = env.arg(1, 120000);

    QElapsedTimer t;
    t.start();
    // Nine sales in ten get a call, so 120000 sales make 108000 calls. A call has one answer for
    // each n from 1 to 7, without n = 6 when its id is divisible by 5, and the answer is false
    // where id + n is divisible by 7. Call 1 is false at n = 6; call 15 would be too, but that
    // answer is left out, so its six answers are all true.
    env.owner.exec(QStringLiteral(
        "insert into tbgRegional (idRegional, nmRegional) values (1, 'NORTE'), (2, 'SUL');"
        "insert into tbgFilialAdministrativa (idFilialAdministrativa, nmFilialAdministrativa, idRegional)"
        " values (1, 'ADM NORTE', 1), (2, 'ADM SUL', 2);"
        "insert into tbgFilial (idFilial, nmFilial, idRegional, idFilialAdministrativa)"
        " select g, 'LOJA ' || g, 1 + g % 2, 1 + g % 2 from generate_series(1, 40) g;"
        "insert into dbFolha.folFuncionario (idFuncionario, nmFuncionario) select g, 'VENDEDOR ' || g"
        " from generate_series(1, 200) g;"
        "insert into tbgPessoa (idPessoa, nmPessoa) select 900000 + g, 'ATENDENTE ' || g from generate_series(1, 20) g;"
        "insert into segUsuario (idPessoa, nmLogin) select 900000 + g, 'atend' || g from generate_series(1, 20) g;"
        "insert into comVenda (idVenda, cdContrato, idFilial, dtVenda, flExcluida, idFuncionario)"
        " select g, 100000 + g, 1 + g % 40, timestamp '2025-01-01' + (g % 365) * interval '1 day' + (g % 600) * interval '1 minute',"
        " false, 1 + g % 200 from generate_series(1, %1) g;"
        "insert into comPosVenda (idPosVenda, idVenda, idUsuario, idPosVendaStatus, dtIniciado, dtFinalizado, dsObsAuditoria)"
        " select g, g, 900001 + g % 20, 1 + g % 3, V.dtVenda + interval '1 day', V.dtVenda + interval '1 day',"
        " 'AUDITORIA ' || g from generate_series(1, %1) g join comVenda V on V.idVenda = g where g % 10 <> 0;"
        "insert into comRespostaPosVenda (idPosVenda, idPerguntaPosVenda, flResposta, dsObservacao)"
        " select P.idPosVenda, n, (P.idPosVenda + n) % 7 <> 0,"
        " case when (P.idPosVenda + n) % 7 = 0 then 'DIVERGENTE' end"
        " from comPosVenda P cross join generate_series(1, 7) n where not (n = 6 and P.idPosVenda % 5 = 0);"
        "insert into segVisibilidadeFilial (idUsuario, idFilial) select 900001, g from generate_series(1, 40) g;"
        "analyze")
                       .arg(vendas));
    std::printf("data: %d sales, their calls and answers in %.1f s\n", vendas, segundos(t));
    testsupport::entraComo(env.owner, 900001, QStringLiteral("atend1"));

    aftersales::FiltroPosVenda f;
    f.idUsuario = 900001;
    // Sale dates run from 2025-01-01 to 2025-12-31, so this range takes in every sale; calls are
    // dated a day after the sale, the last of them on 2026-01-01.
    f.vendaDe = QDate(2025, 1, 1);
    f.vendaAte = QDate(2025, 12, 31);
    db::Query q;
    // The timer that measured the load is reused, restarted after the login so that neither counts
    // in the report's time.
    t.restart();
    aftersales::AbreAtendimentos(q, f);
    const double sDetalhe = segundos(t);
    const int linhas = q.recordCount();

    // The same rows, read plainly from a table of their own.
    {
        db::Query c(&env.owner);
        const db::ConsultaMontada m = aftersales::ConsultaAtendimentos(f);
        c.setSQL(QStringLiteral("create table benchLinhasPosVenda as ") + m.sql());
        c.bind(m.valores());
        // This runs on the owner's connection, so the new table needs the grant below before
        // another user can read it.
        c.execSQL();
        env.owner.exec(QStringLiteral("analyze benchLinhasPosVenda; grant select on benchLinhasPosVenda to public"));
    }
    db::Query p;
    p.setSQL(QStringLiteral("select * from benchLinhasPosVenda order by nmLocal, cdContrato, idPosVenda"));
    t.restart();
    // Only the opening is timed; creating and analyzing the table is already done.
    p.open();
    const double sPlano = segundos(t);
    std::printf("analytic detail, 12 months: %d rows in %.3f s = %.0f rows/s\n", linhas, sDetalhe, linhas / sDetalhe);
    std::printf("plain read of the same rows: %d rows in %.3f s\n", p.recordCount(), sPlano);
    std::printf("ratio detail / plain read: %.2f\n", sDetalhe / sPlano);
    return p.recordCount() == linhas ? 0 : 1;
}
