// Filing invoices into booklet files: N invoices cut into files of 12-invoice contracts and filed, one
// statement and one transaction per file, beside a raw update of idArquivo over the same number of
// invoices. Prints invoices per second of both and the ratio (raw time over filing time).
//   bench_arquivamento [faturas=100000]
#include "tests/support/BenchEnv.h"
#include "billing/lancamento/ListaDeArquivos.h"
#include "core/db/Query.h"

#include <QElapsedTimer>
#include <cstdio>

// Seeds a database with contracts of twelve invoices each, files one half of the invoices through
// the billing code and updates the other half with a single SQL statement, timing both. The halves
// are told apart by due date alone: 2026 is read, numbered, grouped and filed, 2027 is left for
// the raw update. Reading and grouping happen before the clock starts, so the filing time covers
// only GravaArquivos.
int main(int argc, char **argv)
{
    testsupport::BenchEnv env(argc, argv);
    const int n = qMax(12, env.arg(1, 100000));
    // Integer division drops a partial contract: 100000 gives 8333 contracts, so 99996 invoices
    // are filed.
    const int contratos = n / 12;
    // Order matters here: the second cntFatura insert reads the table it writes to, sees only the
    // rows already there, and so doubles them exactly. The closing analyze gives the planner
    // statistics for the new rows before anything is timed.
    env.owner.exec(QStringLiteral(
        "insert into tbgRamoDeAtividade (idRamoDeAtividade, nmRamoDeAtividade) overriding system value"
        " values (1, 'PLANOS') on conflict do nothing;"
        "insert into tbgEmpresa (idEmpresa, nmEmpresa, nmRazaoSocial) overriding system value values (1, 'E', 'E');"
        "insert into tbgFilial (idFilial, nmFilial, idEmpresa, idRamoDeAtividade) overriding system value"
        " values (1, 'Filial 1', 1, 1);"
        "insert into tbgPessoa (nmPessoa, flPessoaFisica) select 'Cliente ' || g, true from generate_series(1, %1) g;"
        "insert into cntContrato (cdContrato, idPessoa, idFilial) select 100000 + P.idPessoa, P.idPessoa, 1 from tbgPessoa P;"
        "insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura)"
        " select C.idContrato, to_char(m, 'MM/YYYY'), m, 59.90 from cntContrato C"
        " cross join generate_series(date '2026-01-10', date '2026-12-10', interval '1 month') m;"
        // The same number of invoices for the raw update.
        "insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura)"
        " select idContrato, cdReferencia, dtVencimento + interval '1 year', vlFatura from cntFatura;"
        "insert into cntArquivoCarne (idArquivo, nmArquivo) overriding system value values (1000000, 'CRU');"
        "analyze;")
                       .arg(contratos));
    testsupport::entraComo(env.owner, contratos + 1, QStringLiteral("BENCH"), {106031000});

    db::Query q;
    // The date bound keeps the 2027 copies out, and the order puts each contract's invoices next
    // to each other, by due date.
    q.setSQL(QStringLiteral("select cast(C.cdContrato as varchar) as cdContrato, F.idFatura from cntFatura F"
                            " join cntContrato C on C.idContrato = F.idContrato where F.dtVencimento < '2027-01-01'"
                            " order by C.cdContrato, F.dtVencimento"));
    q.open();
    QList<billing::FaturaSelecionada> linhas;
    for (q.first(); !q.eof(); q.next())
        linhas.append({q.field(0).asString(), q.field(1).asInteger(), 12, 0});
    billing::NumeraPartes(linhas, 999);
    const auto arquivos = billing::AgrupaEmArquivos(linhas, QStringLiteral("BO"), QStringLiteral("FIL1"), QStringLiteral("C01"));

    QElapsedTimer t;
    t.start();
    const billing::ResultadoDaLinha r = billing::GravaArquivos(arquivos, 2026, 1, 1);
    const double arquivamento = t.nsecsElapsed() / 1e9;
    if (r.erro)
        std::printf("erro: %s\n", qPrintable(r.Mensagem));

    t.restart();
    // Touches only the copies, so no row written by the filing is updated again.
    env.owner.exec(QStringLiteral("update cntFatura set idArquivo = 1000000 where dtVencimento >= '2027-01-01'"));
    const double cru = t.nsecsElapsed() / 1e9;

    std::printf("bench_arquivamento: %d faturas em %d arquivos\n", r.faturas, r.arquivos);
    // The ratio divides times, so higher favours filing: raw 2 s against filing 4 s prints 0.50.
    // linhas.size() serves as the raw count because there is one copy per invoice read.
    std::printf("arquivamento: %.3f s, %.0f faturas/s; update cru %.3f s, %.0f faturas/s; razão %.2f\n", arquivamento,
                r.faturas / arquivamento, cru, linhas.size() / cru, cru / arquivamento);
    return 0;
}
