// Address hygiene batches: attendance points set on many streets, and a street merge that moves
// the references of many contracts, per second.
//   bench_registries2 [streets=20000] [contracts=200000]
#include "tests/support/BenchEnv.h"
#include "core/DM.h"
#include "core/Local.h"
#include "registries/AbrangenciaPontoAtendimento.h"
#include "registries/HomologaEndereco.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

// Builds one small address tree with many streets under a single district, hangs contracts on the
// first two streets, and times two batch operations on it. The first gives every street the same
// attendance point; the second merges two streets that the contracts refer to. Both rates divide a
// count worked out from the arguments by the elapsed time.
int main(int argc, char **argv)
{
    testsupport::BenchEnv env(argc, argv);
    const int ruas = argc > 1 ? atoi(argv[1]) : 20000;
    const int contratos = argc > 2 ? atoi(argv[2]) : 200000;

    // Even g puts both address columns of a contract on street 1 and odd g on street 2. With
    // 200000 contracts each street gets 100000 of them, or 200000 references. At least two streets
    // are needed for the merge below, and an even number of contracts for its count to be exact.
    env.owner.exec(QStringLiteral(
        "insert into tbgEstado (idEstado, nmEstado, sgEstado) values (1, 'CE', 'CE');"
        "insert into tbgCidade (idCidade, nmCidade, idEstado) values (1, 'FORTALEZA', 1);"
        "insert into tbgBairro (idBairro, nmBairro, idCidade) values (1, 'CENTRO', 1);"
        "insert into tbgFilial (idFilial, nmFilial) values (1, 'PONTO');"
        "insert into tbgLogradouro (idLogradouro, nmLogradouro, idBairro) select g, 'RUA ' || g, 1 from generate_series(1, %1) g;"
        "alter table cntContrato add column if not exists idLogradouroReside integer;"
        "alter table cntContrato add column if not exists idLogradouroCobra integer;"
        "insert into cntContrato (cdContrato, idLogradouroReside, idLogradouroCobra)"
        " select g, 1 + g % 2, 1 + g % 2 from generate_series(1, %2) g;"
        "create index on cntContrato (idLogradouroReside); create index on cntContrato (idLogradouroCobra);"
        "analyze")
                               .arg(ruas)
                               .arg(contratos));

    // The list is filled before the timer starts, so only Define is measured.
    QList<int> ids;
    for (int i = 1; i <= ruas; ++i)
        ids << i;
    QElapsedTimer t;
    t.start();
    AbrangenciaPontoAtendimento::Define(ids, 1, QStringLiteral("bench"));
    const double s1 = t.nsecsElapsed() / 1e9;
    std::printf("attendance points: %d streets in %.3f s = %.0f rows/s\n", ruas, s1, ruas / s1);

    THomologacao h;
    h.nivel = NivelEndereco::Logradouro;
    h.idLista = 2;
    h.idNovo = 1;
    t.restart();
    HomologaEndereco::Homologa(h, QStringLiteral("bench"));
    const double s2 = t.nsecsElapsed() / 1e9;
    const int movidas = contratos;   // half the contracts, two columns each
    std::printf("street merge: %d references moved in %.3f s = %.0f rows/s\n", movidas, s2, movidas / s2);
    return 0;
}
