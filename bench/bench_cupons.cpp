// The twenty-year promotion's retroactive coupons over three months of paid invoices (07 to 09/2016), and
// the individual draw over a year of paid invoices, each beside a raw read of the same invoices. Prints
// candidates per second of each and the ratio to the raw read; the batch also beside a raw insert of the
// same coupon rows.
//   bench_cupons [contratos=20000]
#include "tests/support/BenchEnv.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "salesforce/promocoes/CuponsRetroativos.h"
#include "salesforce/promocoes/Sorteios.h"

#include <QElapsedTimer>
#include <cstdio>

namespace {

// Reads every row of `sql` on the owner's connection; the seconds taken and the rows read.
double leitura(db::Connection &c, const QString &sql, int &linhas)
{
    QElapsedTimer t;
    t.start();
    db::Query q(&c);
    q.setSQL(sql);
    q.open();
    linhas = 0;
    for (q.first(); !q.eof(); q.next())
        ++linhas;
    return t.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    testsupport::BenchEnv env(argc, argv);
    const int contratos = env.arg(1, 20000);
    env.owner.exec(QStringLiteral(
        "insert into tbgRegional (idRegional, nmRegional) overriding system value values (3, 'REGIONAL');"
        "insert into tbgEmpresa (idEmpresa, nmEmpresa) overriding system value values (1, 'EMPRESA') on conflict do nothing;"
        "insert into tbgFilial (idFilial, nmFilial, idRegional, idEmpresa) overriding system value values (1, 'MATRIZ', 3, 1);"
        "insert into cntStatus (idStatus, nmStatus) values (1, 'ATIVO') on conflict do nothing;"
        "insert into cntTipoFatura (idTipoFatura, nmTipoFatura) overriding system value values (2, 'MENSALIDADE')"
        "  on conflict do nothing;"
        "insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) overriding system value values (500, 'MARIA', true);"));
    db::Query q(&env.owner);
    q.setSQL(QStringLiteral(
        "with c as (insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, idStatus, dtAdesao)"
        "           overriding system value select g, 100000 + g, 500, 1, 1, date '2010-01-01' + (g % 3000)"
        "             from generate_series(1, :n) g returning idContrato)"
        " insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, vlPago, dtPago, flPlano, idTipoFatura)"
        " select c.idContrato, lpad(m::text, 2, '0') || '/' || a, make_date(a, m, 10), 50, 50,"
        "        make_date(a, m, 8) + (c.idContrato % 600) * interval '1 minute', true, 2"
        "   from c cross join (select 2016 as a, m from generate_series(7, 9) m"
        "                      union all select 2025, m from generate_series(1, 12) m) p"));
    q.bind(QStringLiteral("n"), contratos);
    q.execSQL();
    testsupport::analisa(env.owner, {"cntContrato", "cntFatura"});
    testsupport::entraComo(env.owner, 910, QStringLiteral("PROMO"), {120980041, 106060021});

    // The retroactive batch against the raw read of its candidate invoices.
    int brutoLote = 0;
    const double sBrutoLote = leitura(env.owner, QStringLiteral(
        "select F.idFatura, F.idContrato from cntFatura F"
        " where F.cdReferencia in ('07/2016', '08/2016', '09/2016') and F.dtPago is not null"
        " order by F.idContrato, F.dtVencimento"), brutoLote);
    promocoes::TCuponsRetroativos lote;
    QString erro;
    QElapsedTimer t;
    t.start();
    if (!lote.Executa(erro)) {
        std::fprintf(stderr, "lote: %s\n", qPrintable(erro));
        return 1;
    }
    const double sLote = t.nsecsElapsed() / 1e9;
    const double porSegLote = lote.Candidatos() / sLote, porSegBrutoLote = brutoLote / sBrutoLote;
    std::printf("cupons retroativos: %d candidatos, %d cupons em %.2f s: %.0f candidatos/s;"
                " leitura bruta das mesmas %d faturas: %.0f/s; razão %.1f\n",
                lote.Candidatos(), lote.Cupons(), sLote, porSegLote, brutoLote, porSegBrutoLote, porSegBrutoLote / porSegLote);
    // The floor the server sets: the same coupon rows written raw into a copy of the table with its keys.
    env.owner.exec(QStringLiteral(
        "create table cntCupomCopia (like cntCupomPromocao including all);"
        "alter table cntCupomCopia add foreign key (idFatura) references cntFatura,"
        "  add foreign key (idContrato) references cntContrato"));
    t.restart();
    env.owner.exec(QStringLiteral("insert into cntCupomCopia overriding system value select * from cntCupomPromocao order by nnCupom"));
    const double sEscrita = t.nsecsElapsed() / 1e9;
    std::printf("escrita bruta dos mesmos %d cupons: %.2f s = %.0f candidatos/s; razão escrita bruta / lote %.2f\n",
                lote.Cupons(), sEscrita, lote.Candidatos() / sEscrita, sEscrita / sLote);

    // A year's draw (ten draws) against the raw read of the year's paid invoices.
    int brutoSorteio = 0;
    const double sBrutoSorteio = leitura(env.owner, QStringLiteral(
        "select F.idFatura from cntFatura F join cntContrato C on C.idContrato = F.idContrato"
        " join tbgFilial FL on FL.idFilial = C.idFilial"
        " where F.dtPago >= date '2025-01-01' and F.dtPago < date '2026-01-01' and not F.flExcluida"), brutoSorteio);
    const int sorteios = 10;
    t.start();
    for (int i = 0; i < sorteios; ++i)
        if (!promocoes::SorteiaFatura(QDate(2025, 1, 1), QDate(2025, 12, 31))) {
            std::fprintf(stderr, "sorteio sem fatura\n");
            return 1;
        }
    const double sSorteio = t.nsecsElapsed() / 1e9 / sorteios;
    const double porSegSorteio = brutoSorteio / sSorteio, porSegBrutoSorteio = brutoSorteio / sBrutoSorteio;
    std::printf("sorteio de um ano: %d faturas candidatas, %.1f ms por sorteio: %.0f candidatos/s;"
                " leitura bruta das mesmas faturas: %.0f/s; razão %.1f\n",
                brutoSorteio, sSorteio * 1000, porSegSorteio, porSegBrutoSorteio, porSegBrutoSorteio / porSegSorteio);
    return 0;
}
