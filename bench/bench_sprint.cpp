// Sprint batches at two sizes: protocols added to a sprint, then carried over to the next one with
// their activities, each batch one call in one transaction. Beside the carry-over, a plain set-based
// copy of the same rows and activities in the same run (the floor the server sets) and their ratio;
// last, how the carry-over grows from the first size to the second (linear: near the sizes' ratio).
//   bench_sprint [protocols=1000] [larger=4000]
#include "tests/support/BenchEnv.h"
#include "admin/sprints/Sprint.h"
#include "core/DM.h"
#include "core/Local.h"
#include "core/db/Query.h"

#include <QElapsedTimer>
#include <cstdio>

namespace {

// Measures sprint batches at two sizes and keeps the timings of each size in one record. For a
// given size, mede creates three sprints and the protocols, fills the source sprint, gives its
// rows activities, then copies them twice: through TSprint into one sprint and through a single
// SQL statement into another. Each step reads rows left by the one before, so their order is
// fixed. main then compares the two records to show growth.
struct Medida {
    // Protocols in the batch; the activities are three times this number.
    int n = 0;
    double adiciona = 0, importa = 0, bruto = 0;   // ms
};

// Sprints 3k+1 (source), 3k+2 (carry-over target) and 3k+3 (raw copy target) hold protocols base+1 .. base+n.
Medida mede(testsupport::BenchEnv &env, int k, int base, int n)
{
    // k = 0 gives sprints 1, 2 and 3, and k = 1 gives 4, 5 and 6, so runs with different k do not
    // share a sprint.
    const int origem = 3 * k + 1, destino = 3 * k + 2, copia = 3 * k + 3;
    // The arg calls fill %1 to %5 in order. With base 1000 and n 4000 the protocols are numbered
    // 1001 to 5000. Person 5 and unit 1 come from main.
    env.owner.exec(QStringLiteral(
        "insert into proSprint (idSprint, dtInicio, dtFim, idProductOwner, idUnidadeFilial) overriding system value"
        "  values (%1, '2026-11-01', '2026-11-14', 5, 1), (%2, '2026-11-15', '2026-11-28', 5, 1),"
        "         (%3, '2026-11-15', '2026-11-28', 5, 1);"
        "insert into proProtocolo (nnProtocolo, dsTitulo, idSolicitante, idStatusSolicitacao, idStatusProducao)"
        "  select g, 'Protocolo ' || g, 5, 1, 1 from generate_series(%4 + 1, %4 + %5) g")
                       .arg(origem).arg(destino).arg(copia).arg(base).arg(n));
    QList<TproProtocolo> protocolos;
    {
        db::Query q;
        // The insert does not choose idProtocolo, so the ids are read back through the number
        // range, open at base and closed at base + n.
        q.setSQL(QStringLiteral("select idProtocolo from proProtocolo where nnProtocolo > :b and nnProtocolo <= :e"
                                " order by nnProtocolo"));
        q.bind(QStringLiteral("b"), base).bind(QStringLiteral("e"), base + n);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            TproProtocolo p;
            p.idProtocolo = q.field(0).asInteger();
            // Both statuses repeat the values inserted above, since the query reads just the id.
            p.idStatusSolicitacao = 1;
            p.idStatusProducao = 1;
            p.nmStatusProducao = QStringLiteral("Não Produzido");
            protocolos << p;
        }
    }
    Medida m;
    m.n = n;
    QElapsedTimer t;
    // Started after the list is built, so reading the ids back is not charged to the add.
    t.start();
    TSprint::AdicionaProtocolos(*Local, origem, protocolos, 5, 1);
    m.adiciona = t.nsecsElapsed() / 1e6;

    // Gives each row of the source sprint three activities, the first one done. It selects from
    // the rows written by AdicionaProtocolos, so it finds nothing if run earlier. It falls between
    // two timed steps and is not measured.
    env.owner.exec(QStringLiteral(
        "insert into proAtividade (idProtocoloSprint, dsAtividade, nrOrdem, flConcluida, nrPeso)"
        " select idProtocoloSprint, 'Atividade ' || o, o, o = 1, 1"
        "   from proProtocoloSprint, generate_series(1, 3) o where idSprint = %1;"
        "analyze proProtocolo, proProtocoloSprint, proAtividade")
                       .arg(origem));
    QList<int> ids;
    {
        db::Query q;
        // Priority order here sets the order in which the ids are handed to the carry-over.
        q.setSQL(QStringLiteral("select idProtocoloSprint from proProtocoloSprint where idSprint = :s order by nrPrioridade"));
        q.bind(QStringLiteral("s"), origem);
        q.open();
        for (q.first(); !q.eof(); q.next())
            ids << q.field(0).asInteger();
    }
    t.restart();
    TSprint::ImportaDoAnterior(*Local, destino, ids);
    m.importa = t.nsecsElapsed() / 1e6;

    t.restart();
    // The insert returns each new row id with its protocol, and the protocol leads back to the
    // source row whose activities are copied. That match is one to one as long as a protocol
    // appears once in the source sprint. Being one statement, it copies rows and activities
    // together or not at all.
    env.owner.exec(QStringLiteral(
        "with origem as (select * from proProtocoloSprint where idSprint = %1),"
        " novos as (insert into proProtocoloSprint (idProtocolo, idSprint, idUsuarioResponsavel, nrPrioridade,"
        "             nrProgresso, dtPrevisao, dtEntrega, dsObservacoes, idDepartamento, idUsuarioInseriu)"
        "  select idProtocolo, %2, idUsuarioResponsavel, nrPrioridade, nrProgresso, dtPrevisao, dtEntrega,"
        "         coalesce(dsObservacoes, ''), idDepartamento, idUsuarioInseriu from origem order by nrPrioridade"
        "  returning idProtocoloSprint, idProtocolo)"
        "insert into proAtividade (idProtocoloSprint, dsAtividade, nrOrdem, flConcluida, nrPeso, dtPrevisao)"
        " select N.idProtocoloSprint, A.dsAtividade, A.nrOrdem, A.flConcluida, A.nrPeso, A.dtPrevisao"
        "   from novos N join origem O on O.idProtocolo = N.idProtocolo"
        "   join proAtividade A on A.idProtocoloSprint = O.idProtocoloSprint")
                       .arg(origem).arg(copia));
    m.bruto = t.nsecsElapsed() / 1e6;
    return m;
}

} // namespace

int main(int argc, char **argv)
{
    testsupport::BenchEnv env(argc, argv);
    const int menor = env.arg(1, 1000);
    const int maior = env.arg(2, 4000);

    // mede refers to this person and unit by the fixed ids 5 and 1, so they must exist before it
    // runs.
    env.owner.exec(QStringLiteral("insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values (5, 'Ana');"
                                  "insert into segUsuario (idPessoa, nmLogin) values (5, 'ana');"
                                  "insert into dbFolha.folUnidadeFilial (idUnidadeFilial, dsUnidade) overriding system value"
                                  "  values (1, 'TI')"));
    testsupport::entraComo(env.owner, 5, QStringLiteral("ana"));

    const Medida a = mede(env, 0, 0, menor);
    // Starting at menor continues the numbering, 1001 to 5000 after 1 to 1000. Overlapping ranges
    // would make the read-back by number pick up protocols of the first run.
    const Medida b = mede(env, 1, menor, maior);
    for (const Medida &m : {a, b}) {
        // The time is in milliseconds, so it is divided by 1e3 first: 1000 protocols in 50 ms are
        // 20,000 per second.
        std::printf("%5d protocols: add %.1f ms = %.0f protocols/s\n", m.n, m.adiciona, m.n / (m.adiciona / 1e3));
        std::printf("%5d protocols: carry-over (%d activities) %.1f ms = %.3f ms/protocol | raw set copy %.1f ms | ratio %.2f\n",
                    m.n, 3 * m.n, m.importa, m.importa / m.n, m.bruto, m.importa / m.bruto);
    }
    // From 1000 to 4000 protocols, a value near 4 means linear cost, while quadratic cost would
    // approach 16.
    const double crescimento = b.importa / a.importa;
    // The cast keeps the fraction: sizes 1000 and 1500 give 1.50 where integer division would give
    // 1.
    std::printf("carry-over growth %d -> %d protocols: %.2f (sizes' ratio %.2f; raw copy %.2f)\n", a.n, b.n, crescimento,
                double(b.n) / a.n, b.bruto / a.bruto);
    return 0;
}
