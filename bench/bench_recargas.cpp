// The sale window's open totals (MontaTotais) over `linhas` top-up launches (most of them billed), for
// many users of many branches, beside a plain sum of the same open rows (the user's and the branch's).
//   bench_recargas [linhas=5000000] [vezes=200]
#include "tests/support/BenchEnv.h"
#include "core/db/Query.h"
#include "counterline/recargas/LancamentosRV.h"

#include <cstdio>

// Loads branches, users, operators and generated launches, then times two readings of the open
// rows, those with no idBoleto, over the same series of users. Both timed lambdas work out the
// user and branch with the arithmetic that placed the launches, so they ask about pairs the data
// uses. The two medians feed the printed ratio, and the plan of the branch sum is printed last,
// where it cannot disturb the timings.
int main(int argc, char **argv)
{
    testsupport::BenchEnv env(argc, argv);
    const int linhas = env.arg(1, 5000000);
    const int vezes = env.arg(2, 200);
    // 50 divides 1000, so the launches of one branch are those of exactly 20 users, and its total
    // covers about 20 times the rows of one user.
    const int filiais = 50, usuarios = 1000;

    QElapsedTimer t;
    t.start();
    env.owner.exec(QStringLiteral(
        "insert into tbgFilial (idFilial, nmFilial) overriding system value"
        "  select g, 'Filial ' || g from generate_series(1, %1) g;"
        "insert into tbgPessoa (idPessoa, nmPessoa) overriding system value"
        "  select 1000 + g, 'Atendente ' || g from generate_series(1, %2) g;"
        "insert into segUsuario (idPessoa, nmLogin, idFilial) select 1000 + g, 'at' || g, 1 + g % %1 from generate_series(1, %2) g;"
        "insert into cardOperadora (nmOperadora, flRecarga, flPIN) values ('OI', true, false), ('TIM', true, false),"
        "  ('CLARO', true, false), ('VIVO', true, false), ('GOOGLE', false, true), ('SKY', false, false);")
                       .arg(filiais)
                       .arg(usuarios));
    // Nine launches in ten billed; the open ones spread over every user and operator.
    env.owner.exec(QStringLiteral(
        "insert into cardLancamento (dtLancamento, vlLancamento, idUsuarioLancamento, idFilialLancamento, nmOperadora,"
        "  flPIN, idBoleto, flAguardaConfirmacao)"
        " select localtimestamp - (g % 1000) * interval '1 hour', 10 + g % 40, 1001 + g % %2, 1 + (g % %2) % %1,"
        "        (array['OI','TIM','CLARO','VIVO','GOOGLE','SKY'])[1 + g % 6],"
        "        case when g % 6 = 4 then true when g % 97 = 0 then null else false end,"
        "        case when (g / 1000) % 10 = 0 then null else 1 + g / 1000 end, (g / 7) % 50 = 0"
        "   from generate_series(1, %3) g;"
        "analyze cardLancamento; analyze cardOperadora")
                       .arg(filiais)
                       .arg(usuarios)
                       .arg(linhas));
    std::printf("%d launches loaded in %.1f s\n", linhas, t.nsecsElapsed() / 1e9);

    const auto totais = testsupport::mede(vezes, [&](int i) {
        // 7 and 1000 share no factor, so consecutive values of i repeat no user within 1000 runs:
        // i = 1 gives user 1008, i = 143 gives 1002. User 1008 then asks for branch 1 + 7 % 50 =
        // 8, the branch its launches were given.
        const int u = 1001 + (i * 7) % usuarios;
        const auto r = recargas::MontaTotais(u, 1 + (u - 1001) % filiais);
        return r.totRecarga.zero() ? 0 : 1;
    });
    db::Query q;
    q.setSQL(QStringLiteral("select (select sum(vlLancamento) from cardLancamento where idBoleto is null and idUsuarioLancamento = :u),"
                            "       (select sum(vlLancamento) from cardLancamento where idBoleto is null and idFilialLancamento = :f)"));
    const auto bruto = testsupport::mede(vezes, [&](int i) {
        const int u = 1001 + (i * 7) % usuarios;
        // The query has to be closed before the next user is bound, since an open one is not run
        // again.
        q.close();
        q.bind(QStringLiteral("u"), u).bind(QStringLiteral("f"), 1 + (u - 1001) % filiais);
        q.open();
        return q.recordCount();
    });
    // An estimate by integer division, not a count: 5000000 rows leave about 500000 open, 500 for
    // each user and 10000 for each branch.
    const int abertasUsuario = linhas / 10 / usuarios;
    std::printf("MontaTotais: median %.3f ms, p95 %.3f ms (about %d open launches of the user, %d of the branch)\n",
                totais.mediana, totais.p95, abertasUsuario, linhas / 10 / filiais);
    std::printf("plain sum of the same open rows: median %.3f ms, p95 %.3f ms\n", bruto.mediana, bruto.p95);
    std::printf("ratio MontaTotais / plain sum: %.2f\n", bruto.mediana > 0 ? totais.mediana / bruto.mediana : 0.0);
    testsupport::imprimePlano(&env.dm.ADOConnection1, QStringLiteral("analyze, buffers"),
                              QStringLiteral("select sum(vlLancamento) from cardLancamento where idBoleto is null and idFilialLancamento = :f"),
                              {{QStringLiteral("f"), 7}});
    return 0;
}
