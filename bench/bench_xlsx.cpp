// Query export to a spreadsheet: rows written per second by QueryToExcel, and rows read back per second.
//   bench_xlsx [rows=100000]
#include "tests/support/BenchEnv.h"
#include "core/DM.h"
#include "core/Local.h"
#include "core/db/Query.h"
#include "core/office/LeitorXlsx.h"
#include "core/office/Planilha.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

// Exports one generated query to a temporary workbook and reads the same file back, timing each
// half separately.
int main(int argc, char **argv)
{
    testsupport::BenchEnv env(argc, argv);
    const int rows = argc > 1 ? atoi(argv[1]) : 100000;

    TLocal &local = env.local;
    // Stands in for the program that would open the finished file, and reports success.
    office::definirAbridor([](const QString &) { return true; });   // no spreadsheet program here

    db::Query q;
    // Six columns of different types: integer, text, numeric, date, timestamp and boolean. Row 3
    // has valor 4.50.
    q.setSQL(QStringLiteral(
        "select g as id, 'Pessoa ' || g as nome, (g * 1.5)::numeric(15,2) as valor, date '2024-01-01' + (g % 365) as dia,"
        " timestamp '2024-01-01 08:00' + g * interval '1 minute' as quando, g % 2 = 0 as ativo"
        " from generate_series(1, :n) g order by g"));
    q.bind(QStringLiteral("n"), rows);
    // Opened before the clock starts, so running the query is not part of the export time.
    q.open();

    // The folder and the workbook are deleted when pasta goes out of scope, on the failure return
    // too.
    QTemporaryDir pasta;
    const QString arquivo = pasta.path() + QStringLiteral("/bench.xlsx");
    QElapsedTimer t;
    t.start();
    local.QueryToExcel(&q, arquivo);
    const double s1 = t.nsecsElapsed() / 1e9;
    std::printf("QueryToExcel: %d rows x %d columns in %.3f s = %.0f rows/s (%lld bytes)\n", rows, q.fieldCount(), s1,
                rows / s1, static_cast<long long>(QFileInfo(arquivo).size()));

    t.restart();
    office::PlanilhaLida lida;
    QString erro;
    if (!office::LeitorXlsx::ler(arquivo, lida, QString(), &erro)) {
        std::printf("read failed: %s\n", qPrintable(erro));
        return 1;
    }
    // The row count includes the heading, hence the - 1 below.
    const double s2 = t.nsecsElapsed() / 1e9;
    std::printf("LeitorXlsx: %d rows in %.3f s = %.0f rows/s\n", lida.quantidadeDeLinhas() - 1, s2,
                (lida.quantidadeDeLinhas() - 1) / s2);
    // Cleared while env still exists, so the global pointer does not outlive env.local.
    Local = nullptr;
    return 0;
}
