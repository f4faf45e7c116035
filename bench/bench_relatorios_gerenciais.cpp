// The cancellations report over a year of cancellation events and the birthdays report over the holders
// of every contract, each against a plain read of the rows it returns (the same rows stored in a table of
// their own). Data made set-wise in a cloned database.
//   bench_relatorios_gerenciais [events=200000] [holders=500000]
#include "tests/support/BenchEnv.h"
#include "core/db/ConsultaMontada.h"
#include "core/db/Query.h"
#include "reports/relatorios/RelatoriosGerenciais.h"

#include <QElapsedTimer>
#include <cstdio>

namespace {

// Loads a year of cancellation events and a set of holders with one contract each, logs in as a
// user who sees all 40 branches, and runs two report statements. Each goes through compara, which
// times the report, stores its rows in a new table and times an ordered read of that table. The
// login comes after the load because the load creates the user. The exit code tells whether both
// pairs of reads gave equal row counts.
double segundos(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e9; }

// Runs the report's statement, then the plain read of its rows from a table of their own; prints both.
bool compara(testsupport::BenchEnv &env, const char *nome, const db::ConsultaMontada &m, const QString &tabela,
             const QString &ordem)
{
    // Built without a connection argument, this query and `p` below do not name the owner's
    // connection; only the table creation does.
    db::Query q;
    QElapsedTimer t;
    t.start();
    m.abre(q);
    const double sRelatorio = segundos(t);
    const int linhas = q.recordCount();
    {
        db::Query c(&env.owner);
        // The report's SQL is joined on after arg() has run, so a percent sign followed by a digit
        // inside it is not taken for a placeholder.
        c.setSQL(QStringLiteral("create table %1 as ").arg(tabela) + m.sql());
        // The stored table gets the same parameter values as the timed run, so both hold the rows
        // of the same filter.
        c.bind(m.valores());
        c.execSQL();
        // The owner creates the table, so the grant is what lets other users select from it;
        // analyze gives the planner statistics before the plain read.
        env.owner.exec(QStringLiteral("analyze %1; grant select on %1 to public").arg(tabela));
    }
    db::Query p;
    p.setSQL(QStringLiteral("select * from %1 order by %2").arg(tabela, ordem));
    // Restarted only now, so that creating and analyzing the table stays out of the plain read's
    // time.
    t.restart();
    p.open();
    const double sPlano = segundos(t);
    std::printf("%s: %d rows in %.3f s = %.0f rows/s\n", nome, linhas, sRelatorio, linhas / sRelatorio);
    std::printf("plain read of the same rows: %d rows in %.3f s\n", p.recordCount(), sPlano);
    std::printf("ratio report / plain read: %.2f\n", sRelatorio / sPlano);
    // Only the number of rows is compared, not their contents.
    return p.recordCount() == linhas;
}

} // namespace

int main(int argc, char **argv)
{
    testsupport::BenchEnv env(argc, argv);
    const int eventos = env.arg(1, 200000);
    const int titulares = env.arg(2, 500000);

    QElapsedTimer t;
    t.start();
    // Contracts with g divisible by 5 get status 3, the other multiples of 7 get 2 and the rest 1:
    // contract 35 has 3, 14 has 2, 8 has 1. Events go to contract 5 * (1 + g % (holders / 5)), so
    // only to contracts with status 3. That modulus needs at least 5 holders, and the holder count
    // must stay below 900001, the idPessoa of the manager added near the end.
    env.owner.exec(QStringLiteral(
        "insert into tbgRegional (idRegional, nmRegional) values (1, 'NORTE'), (2, 'SUL');"
        "insert into tbgFilialAdministrativa (idFilialAdministrativa, nmFilialAdministrativa, idRegional)"
        " values (1, 'ADM NORTE', 1), (2, 'ADM SUL', 2);"
        "insert into tbgFilial (idFilial, nmFilial, idRegional, idFilialAdministrativa)"
        " select g, 'LOJA ' || g, 1 + g % 2, 1 + g % 2 from generate_series(1, 40) g;"
        "insert into cntStatus (idStatus, nmStatus) values (1, 'ATIVO'), (2, 'SUSPENSO'), (3, 'CANCELADO') on conflict do nothing;"
        "insert into cntTipoContrato (idTipo, dsTipo) values (1, 'FAMILIAR') on conflict do nothing;"
        "insert into comStatusAdimplencia (idStatusAdimplencia, nmStatusAdimplencia) values (1, 'ADIMPLENTE') on conflict do nothing;"
        "insert into tbgMotivoCancelamento (nmMotivoCancelamento) select 'MOTIVO ' || g from generate_series(1, 12) g;"
        "insert into tbgEstado (idEstado, nmEstado, sgEstado) values (1, 'CEARÁ', 'CE');"
        "insert into tbgCidade (idCidade, nmCidade, idEstado) select g, 'CIDADE ' || g, 1 from generate_series(1, 20) g;"
        "insert into tbgBairro (idBairro, nmBairro, idCidade) select g, 'BAIRRO ' || g, 1 + g % 20 from generate_series(1, 400) g;"
        "insert into tbgLogradouro (idLogradouro, nmLogradouro, idBairro) select g, 'RUA ' || g, 1 + g % 400"
        " from generate_series(1, 5000) g;"
        "insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica, cdTelefones)"
        " select g, 'TITULAR ' || g, true, '(85) 3333-' || lpad((g % 10000)::text, 4, '0') from generate_series(1, %2) g;"
        "insert into tbgPessoaFisica (idPessoa, dtNascimento)"
        " select g, date '1940-01-01' + (g * 37 % 25000) from generate_series(1, %2) g;"
        "insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, idStatus, idTipo, dtAdesao,"
        " idStatusAdimplenciaComercial, idLogradouroReside, idLogradouroCobra, nnEnderecoReside, nnEnderecoCobra)"
        " select g, g, g, 1 + g % 40, case when g % 5 = 0 then 3 when g % 7 = 0 then 2 else 1 end, 1,"
        " date '2015-01-01' + g % 3000, 1, 1 + g % 5000, 1 + g % 5000, (g % 900)::text, (g % 900)::text"
        " from generate_series(1, %2) g;"
        "insert into cntEventoContrato (dtEvento, dsSuma, flAvisar, idTipoEvento, idContrato, idMotivoCancelamento)"
        " select timestamp '2025-01-01' + (g % 365) * interval '1 day' + (g % 600) * interval '1 minute',"
        " 'CANCELAMENTO ' || g, false, case when g % 3 = 0 then 17 when g % 3 = 1 then 13 else 22 end,"
        " 5 * (1 + g % (%2 / 5)), case when g % 4 = 0 then null else 1 + g % 12 end from generate_series(1, %1) g;"
        "insert into tbgPessoa (idPessoa, nmPessoa) values (900001, 'GERENTE');"
        "insert into segUsuario (idPessoa, nmLogin) values (900001, 'gerente');"
        "insert into segVisibilidadeFilial (idUsuario, idFilial) select 900001, g from generate_series(1, 40) g")
                       .arg(eventos)
                       .arg(titulares));
    testsupport::analisa(env.owner, {"tbgPessoa", "tbgPessoaFisica", "cntContrato", "cntEventoContrato", "tbgLogradouro"});
    std::printf("data: %d cancellation events in a year, %d holders and contracts in %.1f s\n", eventos, titulares,
                segundos(t));
    testsupport::entraComo(env.owner, 900001, QStringLiteral("gerente"));

    gerenciais::FiltroCancelamentos c;
    c.idUsuario = 900001;
    // Every generated event belongs to a contract with status 3, so this list excludes none of
    // them.
    c.status = {2, 3};
    c.porCompetencia = false;
    // Event dates run from 2025-01-01 to 364 days later, 2025-12-31, with a time before 10:00, so
    // the whole load falls inside this period.
    c.inicio = QDate(2025, 1, 1);
    c.fim = QDate(2025, 12, 31);
    bool ok = compara(env, "cancellations, a year", gerenciais::ConsultaCancelamentos(c), QStringLiteral("benchCancelados"),
                      QStringLiteral("nmFilial, nmMotivoCancelamento, dtEventoHora"));

    gerenciais::FiltroAniversariantes a;
    a.idUsuario = 900001;
    a.diaIni = 1, a.mesIni = 3, a.diaFim = 31, a.mesFim = 5;
    // A fixed date instead of the clock keeps the report's input equal from one run to the next.
    a.hoje = QDate(2025, 3, 1);
    // compara stands before `&& ok`, so the birthdays are still measured when the cancellations
    // gave a mismatch.
    ok = compara(env, "birthdays, March to May", gerenciais::ConsultaAniversariantes(a),
                 QStringLiteral("benchAniversariantes"), QStringLiteral("Endereco, cdContrato")) && ok;
    return ok ? 0 : 1;
}
