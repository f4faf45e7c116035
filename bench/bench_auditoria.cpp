// The fee audit's scan: `scans` barcodes read one after another on the audit screen over `listed`
// settled invoices of one cashier, each finding its rows and writing its audit, beside one bare update
// round trip (the floor the server sets); then the memorial plot-fee sheet of `rows` rows.
//   bench_auditoria [scans=2000] [listed=5000] [rows=20000]
#include "tests/support/BenchEnv.h"
#include "booklets/relatorios/TaxaMemorial.h"
#include "booklets/telas/frmAuditoriaDeMensalidades.h"
#include "core/Local.h"
#include "core/db/Query.h"
#include "core/office/Planilha.h"
#include "tests/support/MessageRecorder.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

// Times two audit paths in one process. It seeds contracts and settled invoices as the database
// owner, signs in the auditor, and drives the real form, so a scan costs what the screen costs.
// The same number of bare updates follows as the floor. The memorial sheet comes last, over the
// second batch of invoices.
int main(int argc, char **argv)
{
    testsupport::BenchEnv env(argc, argv);
    const int scans = env.arg(1, 2000);
    // Scan i looks up contract code 100001 + i and the bare update takes key listadas - i, so
    // there must be at least as many listed invoices as scans. With 2000 scans and 5000 listed,
    // the codes run from 100001 to 102000 and the keys from 5000 down to 3001.
    const int listadas = std::max(env.arg(2, 5000), scans);
    const int linhas = env.arg(3, 20000);

    env.owner.exec(QStringLiteral(
        "insert into tbgFilial (idFilial, nmFilial) overriding system value values (1, 'Matriz');"
        "insert into tbgPessoa (idPessoa, nmPessoa) overriding system value"
        "  select 1000 + g, 'Titular ' || g from generate_series(1, %1) g;"
        "insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, dtAdesao) overriding system value"
        "  select g, 100000 + g, 1000 + g, 1, '2020-01-01' from generate_series(1, %1) g;"
        "insert into cntServico (idServico, dsServico) overriding system value values (1410, 'TAXA JAZIGO')"
        "  on conflict do nothing;")
                       .arg(listadas));
    // The cashier's session is opened first, because the invoices below carry 50 in idPessoaBaixa
    // and the form filters on that user.
    testsupport::entraComo(env.owner, 50, QStringLiteral("CAIXA1"), {});
    // Order matters here: the first service-line insert takes every invoice present, so it must
    // run before the 06/2024 batch exists. The later one filters on the reference, or the 05/2024
    // invoices would get a second line. The 06/2024 payments fall from 10 June to 7 July 2024,
    // inside the memorial filter's dates.
    env.owner.exec(QStringLiteral(
        "insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, vlPago, dtPago, idPessoaBaixa,"
        "  idFilialBaixa, idTipoFatura, flPlano)"
        "  select g, '05/2024', current_date, 30, 30, localtimestamp, 50, 1, 2, true from generate_series(1, %1) g;"
        "insert into cntServicoFatura (idFatura, idServico, vlServico, vlPago)"
        "  select idFatura, 1410, 30, 30 from cntFatura;"
        "insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, vlPago, dtPago, idPessoaBaixa,"
        "  idFilialBaixa, idTipoFatura, flPlano)"
        "  select 1 + g % %1, '06/2024', '2024-06-05', 30, 30, timestamp '2024-06-10' + (g % 28) * interval '1 day', 50,"
        "  1, 2, true from generate_series(1, %2) g;"
        "insert into cntServicoFatura (idFatura, idServico, vlServico, vlPago)"
        "  select idFatura, 1410, 30, 30 from cntFatura where cdReferencia = '06/2024';"
        "analyze")
                       .arg(listadas)
                       .arg(linhas));
    testsupport::entraComo(env.owner, 60, QStringLiteral("AUDITOR"), {104270000, 107051034});
    testsupport::MessageRecorder rec;

    TfrmAuditoriaDeMensalidades f;
    // The 05/2024 invoices were paid at localtimestamp, so today's date on both ends lists them
    // and leaves the 2024 payments out.
    f.Filtro.dtIni = f.Filtro.dtFim = QDate::currentDate();
    f.Filtro.idUsuario = 50;
    QElapsedTimer t;
    t.start();
    f.show();
    const double abertura = t.nsecsElapsed() / 1e6;
    // Returning 1 or 0 turns the average row count into a hit rate: 1.00 in the printout means
    // each scan found its invoice.
    const auto scan = testsupport::mede(scans, [&](int i) {
        return f.ProcuraEAuditaFatura(QString::number(100001 + i), QStringLiteral("05/2024")) ? 1 : 0;
    });
    db::Query u(&env.owner);   // the users write no table directly: the floor is measured as the owner
    u.setSQL(QStringLiteral("update cntFatura set vlFatura = vlFatura where idFatura = :f"));
    // The statement is set once outside, so a turn costs one bind and one execution. Setting
    // vlFatura to itself still writes a row version.
    const auto bare = testsupport::mede(scans, [&](int i) {
        u.bind(QStringLiteral("f"), listadas - i);
        return u.execSQL();
    });
    std::printf("audit list of %d invoices opened in %.1f ms; messages: %d\n", listadas, abertura, int(rec.messages.size()));
    std::printf("scan: median %.3f ms, p95 %.3f ms over %d scans (%.2f rows each)\n", scan.mediana, scan.p95, scans,
                scan.linhas);
    std::printf("bare update round trip: median %.3f ms, p95 %.3f ms\n", bare.mediana, bare.p95);

    memorial::FiltroTaxaMemorial fm;
    fm.dtInicio = QDate(2024, 6, 1);
    fm.dtFim = QDate(2024, 7, 31);
    t.restart();
    auto q = memorial::ConsultaTaxaMemorial(fm);
    const double consulta = t.nsecsElapsed() / 1e6;
    t.restart();
    office::PastaDeTrabalho pasta;
    // The sheet is filled from the open query, and its time includes saving the file; the time of
    // the query itself was taken before.
    memorial::MontaPlanilhaTaxaMemorial(*q, {QStringLiteral("TAXA JAZIGO MEMORIAL SOLVINA")}, pasta);
    QTemporaryDir dir;
    pasta.salvar(dir.filePath(QStringLiteral("taxa.xlsx")));
    const double planilha = t.nsecsElapsed() / 1e6;
    std::printf("memorial sheet: %d rows read in %.1f ms, written in %.1f ms (%.0f rows/s)\n", q->recordCount(), consulta,
                planilha, q->recordCount() / (planilha / 1000.0));
    return 0;
}
