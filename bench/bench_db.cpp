// Data layer: rows fetched into a grid model, and procedure calls, per second.
//   bench_db [rows=100000] [calls=10000]
#include "tests/support/BenchEnv.h"
#include "core/DM.h"
#include "core/Local.h"
#include "core/db/Query.h"
#include "core/db/QueryModel.h"
#include "core/db/StoredProc.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

// Times two separate jobs with one timer: opening a query and reading it through a grid model,
// then repeated procedure calls inside one transaction. The login comes between them, outside both
// timings.
int main(int argc, char **argv)
{
    testsupport::BenchEnv env(argc, argv);
    const int rows = argc > 1 ? atoi(argv[1]) : 100000;
    const int calls = argc > 2 ? atoi(argv[2]) : 10000;

    TDM &dm = env.dm;
    // The security function runs last, when the bench table already exists. Row g holds the value
    // g * 1.5.
    env.owner.exec(QStringLiteral(
        "create table bench (id int, nome varchar(60), valor numeric(15,2), dia date);"
        "insert into bench select g, 'Pessoa ' || g, g * 1.5, date '2024-01-01' + (g % 365) from generate_series(1, %1) g;"
        "select fnAplicaSeguranca()")
                               .arg(rows));

    QElapsedTimer t;
    t.start();
    db::Query q;
    q.setSQL(QStringLiteral("select id, nome, valor, dia from bench order by id"));
    q.open();
    // The model works on q, so q is declared before it and outlives it.
    db::QueryModel model(&q);
    model.addColumn({QStringLiteral("nome"), QStringLiteral("Nome"), 100});
    model.addColumn({QStringLiteral("valor"), QStringLiteral("Valor"), 60});
    qint64 chars = 0;
    // Column 1 is valor, the second column added; id is in the query but not in the grid. Asking
    // for each cell's text makes the formatting part of the cost, and the printed total puts the
    // result to use.
    for (int r = 0; r < model.rowCount(); ++r)
        chars += model.data(model.index(r, 1)).toString().size();
    const double s1 = t.nsecsElapsed() / 1e9;
    std::printf("grid model: %d rows in %.3f s = %.0f rows/s (%lld chars)\n", q.recordCount(), s1, q.recordCount() / s1,
                static_cast<long long>(chars));

    // The procedure runs for a logged user holding the general parameters screen's code, as in the program.
    testsupport::entraComo(env.owner, 1, QStringLiteral("BENCH"), {101020000});
    db::StoredProc sp(QStringLiteral("SPIcntParametro2"));
    sp.addParam(QStringLiteral("idParametro"), db::ParamDir::Out);
    // The loop below sets just nmParametro and vlInteger; the other inputs are declared but given
    // no value here.
    for (const char *n : {"nmParametro", "dsParametro", "vlTexto", "vlReal", "vlInteger", "vlData", "vlBoolean",
                          "vlMemo", "idUsuario"})
        sp.addParam(QString::fromLatin1(n));
    sp.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    t.restart();
    // One transaction spans all the calls, and its commit falls inside the timing, so its cost is
    // shared among them instead of being paid per call.
    dm.ADOConnection1.begin();
    for (int i = 0; i < calls; ++i) {
        // The counter gives each call its own name, from "Bench - 0" to "Bench - 9999" by default.
        sp.setParam(QStringLiteral("nmParametro"), QStringLiteral("Bench - %1").arg(i));
        sp.setParam(QStringLiteral("vlInteger"), i);
        sp.execProc();
    }
    dm.ADOConnection1.commit();
    const double s2 = t.nsecsElapsed() / 1e9;
    std::printf("procedure calls: %d in %.3f s = %.0f calls/s\n", calls, s2, calls / s2);
    Local = nullptr;
    return 0;
}
