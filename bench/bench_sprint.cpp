// Sprint batches: protocols added to a sprint and carried over to the next one (with their activities),
// each batch in one transaction; prints protocols per second.
//   bench_sprint [protocols=2000]
#include "tests/support/BenchEnv.h"
#include "admin/Sprint.h"
#include "core/DM.h"
#include "core/Local.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char **argv)
{
    testsupport::BenchEnv env(argc, argv);
    const int n = argc > 1 ? atoi(argv[1]) : 2000;

    env.owner.exec(QStringLiteral(
        "insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values (5, 'Ana');"
        "insert into segUsuario (idPessoa, nmLogin) values (5, 'ana');"
        "insert into proSprint (idSprint, dtInicio, dtFim, idProductOwner, idUnidadeFilial) overriding system value values"
        " (1, '2026-11-01', '2026-11-14', 5, 1), (2, '2026-11-15', '2026-11-28', 5, 1);"
        "insert into proProtocolo (nnProtocolo, dsTitulo, idSolicitante, idStatusSolicitacao, idStatusProducao)"
        " select g, 'Protocolo ' || g, 5, 1, 1 from generate_series(1, %1) g")
                               .arg(n));
    Local->idUsuario = 5;

    QList<TproProtocolo> protocolos;
    for (int i = 1; i <= n; ++i) {
        TproProtocolo p;
        p.idProtocolo = i;
        p.idStatusSolicitacao = 1;
        p.idStatusProducao = 1;
        p.nmStatusProducao = QStringLiteral("Não Produzido");
        protocolos << p;
    }
    QElapsedTimer t;
    t.start();
    TSprint::AdicionaProtocolos(1, protocolos, 5, 1);
    double s = t.nsecsElapsed() / 1e9;
    std::printf("add to sprint: %d protocols in %.3f s = %.0f protocols/s\n", n, s, n / s);

    env.owner.exec(QStringLiteral(
        "insert into proAtividade (idProtocoloSprint, dsAtividade, nrOrdem, flConcluida, nrPeso)"
        " select idProtocoloSprint, 'Atividade ' || o, o, o = 1, 1 from proProtocoloSprint, generate_series(1, 3) o"));
    QList<int> ids;
    for (int i = 1; i <= n; ++i)
        ids << i;
    t.restart();
    TSprint::ImportaDoAnterior(2, ids);
    s = t.nsecsElapsed() / 1e9;
    std::printf("carry-over: %d protocols (%d activities) in %.3f s = %.0f protocols/s\n", n, 3 * n, s, n / s);
    return 0;
}
