// Revenue by regional over paid invoices of 2023 and 2024 at 20 branches: a year by month, two years by
// year and a month by day (the three kinds in one pass each) and the 2021 coupon list of a month, each beside
// a raw read of the same invoices, with the ratio; the process's peak memory after the reports, to compare runs of
// different sizes (run it at 100000, 1000000 and 10000000). Data made set-wise: invoices settled at the desk
// and by the branches' boleto, debit and recurrence users, payments with one document each (a fifth paying
// two invoices), paid Itaú boletos.
// Medians of `runs` runs; the raw reads come from a cursor a batch at a time, and so does the coupon list, as its
// report reads it.
//   bench_receita_regional [invoices=1000000] [runs=3]
#include "tests/support/BenchEnv.h"
#include "tests/support/BenchPdf.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "reports/relatorios/ReceitaRegional.h"

#include <QElapsedTimer>
#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

namespace {

double segundos(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e9; }

// The raw read of the invoices paid in the period, every column, a batch of 10000 rows at a time from a
// cursor (whole, ten million rows would not fit in memory).
double bruto(const QDate &ini, const QDate &fim, long &linhas)
{
    db::Connection *c = db::mainConnection();
    QElapsedTimer t;
    t.start();
    c->begin();
    db::Query d(c);
    d.setSQL(QStringLiteral("declare bruto no scroll cursor for"
                            " select * from cntFatura where dtPago >= cast(:i as date) and dtPago < cast(:f as date)"));
    d.bind(QStringLiteral("i"), ini);
    d.bind(QStringLiteral("f"), fim.addDays(1));
    d.execSQL();
    db::Query q(c);
    q.setSQL(QStringLiteral("fetch forward 10000 from bruto"));
    linhas = 0;
    for (;;) {
        // An open query is not run again: each batch is a fetch of its own.
        q.close();
        q.open();
        if (q.isEmpty())
            break;
        linhas += q.recordCount();
    }
    q.close();
    c->exec(QStringLiteral("close bruto"));
    c->commit();
    return segundos(t);
}

using testsupport::mediana;

// The three kinds in one pass and their pivots; `linhas`: the pivot rows.
double tresTipos(receita::Fluxo fluxo, const QDate &ini, const QDate &fim, long &linhas)
{
    receita::Filtro f;
    f.fluxo = fluxo;
    f.inicio = ini;
    f.fim = fim;
    QElapsedTimer t;
    t.start();
    linhas = 0;
    db::Query q;
    receita::ConsultaReceitas(f).abre(q);
    const std::array<QVector<receita::LinhaLonga>, 3> porTipo = receita::LeLinhasPorTipo(q);
    const QStringList rotulos = receita::MontaColunas(ini, fim, fluxo).principal;
    for (receita::Tipo tipo : {receita::Tipo::Regional, receita::Tipo::TipoFatura, receita::Tipo::TipoFaturaTipoPagamento}) {
        receita::TabelaPivot p(receita::ColunasDoGrupo(tipo), rotulos, porTipo[static_cast<int>(tipo) - 1], true);
        linhas += p.linhas();
    }
    return segundos(t);
}

double cupom(const QDate &ini, const QDate &fim, long &linhas)
{
    receita::FiltroCupom f;
    f.inicio = ini;
    f.fim = fim;
    QElapsedTimer t;
    t.start();
    // As the report reads it: row after row, a batch at a time.
    const std::unique_ptr<report::QueryBatches> cupons = receita::LotesCupom(f);
    linhas = 0;
    while (cupons->seek(static_cast<int>(linhas)))
        ++linhas;
    return segundos(t);
}

} // namespace

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    testsupport::BenchEnv env(argc, argv);
    const int faturas = env.arg(1, 1000000);
    const int vezes = std::max(1, env.arg(2, 3));

    QElapsedTimer t;
    t.start();
    env.owner.exec(QString::fromLatin1(testsupport::kFiliaisDeBench));
    env.owner.exec(QStringLiteral(
        "update tbgRegional set flExibeReceitaRegional = true;"
        "insert into comStatusAdimplencia (idStatusAdimplencia, nmStatusAdimplencia) values (2, 'EM ATRASO'), (3, 'INADIMPLENTE')"
        " on conflict do nothing;"
        "insert into cntTipoFatura (idTipoFatura, nmTipoFatura) overriding system value values (2, 'MENSALIDADE'), (3, 'ADESÃO')"
        " on conflict do nothing;"
        "insert into tbgPessoa (idPessoa, nmPessoa) overriding system value"
        " select 900000 + g, 'CAIXA ' || g from generate_series(1, 50) g;"
        "insert into segUsuario (idPessoa, nmLogin, idFilial) select 900000 + g, 'caixa' || g, 1 + g % 20 from generate_series(1, 50) g;"
        "update tbgFilial set idUsuarioBaixaBoleto = 900002, idUsuarioBaixaDebito = 900003, idUsuarioBaixaRecorrencia = 900004"
        " where idFilial = 1;"
        // The holders in one set: the name-search triggers are off for the insert, and what they write
        // (word-start keys, word counts and word endings) is written after it for all of them at once.
        "alter table tbgPessoa disable trigger user;"
        "insert into tbgPessoa (idPessoa, nmPessoa) overriding system value"
        " select 100000 + g, 'TITULAR ' || g from generate_series(1, 50000) g;"
        "alter table tbgPessoa enable trigger user;"
        "insert into tbgPessoaNomeBusca (idPessoa, flPessoaFisica, dsChave)"
        " select P.idPessoa, P.flPessoaFisica, k from tbgPessoa P, unnest(fnChavesNomeInicio(P.nmPessoa)) k"
        "  where P.idPessoa between 100001 and 150000;"
        "insert into tbgPessoaNomePalavra as W (flPessoaFisica, dsPalavra, qtPessoas)"
        " select P.flPessoaFisica, N.palavra, count(*) from tbgPessoa P, unnest(fnPalavrasNome(P.nmPessoa)) N(palavra)"
        "  where P.idPessoa between 100001 and 150000 group by 1, 2"
        " on conflict (flPessoaFisica, dsPalavra) do update set qtPessoas = W.qtPessoas + excluded.qtPessoas;"
        "insert into tbgPessoaNomeSufixo (flPessoaFisica, dsSufixo, dsInicio)"
        " select distinct P.flPessoaFisica, substr(N.palavra, j), left(N.palavra, j - 1)"
        "   from tbgPessoa P, unnest(fnPalavrasNome(P.nmPessoa)) N(palavra), generate_series(2, length(N.palavra)) j"
        "  where P.idPessoa between 100001 and 150000"
        " on conflict do nothing;"
        "insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, idStatusAdimplenciaComercial) overriding system value"
        " select g, 10000 + g, 100000 + g, 1 + g % 20, 1 + g % 3 from generate_series(1, 50000) g;"
        "insert into cntFatura (idFatura, idContrato, idTipoFatura, cdReferencia, dtVencimento, vlFatura, vlPago, dtPago,"
        "                       idPessoaBaixa, idFilialBaixa) overriding system value"
        " select g, 1 + g % 50000, case when g % 10 < 8 then 2 else 3 end, '01/2024', timestamp '2024-01-10',"
        "        60 + g % 5 * 10, 60 + g % 5 * 10,"
        "        timestamp '2023-01-01' + (g % 731) * interval '1 day' + (g % 600) * interval '1 minute',"
        "        900001 + g % 10, 1 + g % 20"
        "   from generate_series(1, %1) g;"
        "insert into tbgPagamento (idPagamento, dtPagamento, vlPagamento, idUsuario) overriding system value"
        " select g, F.dtPago, F.vlPago, F.idPessoaBaixa from generate_series(1, %1 / 4) g join cntFatura F on F.idFatura = g;"
        "insert into tbgPagamentoDoc (idPagamento, idFormaPagamento, vlPagamento)"
        " select g, 1 + g % 5, 30 from generate_series(1, %1 / 4) g;"
        "insert into tbgFaturaPagamento (idFatura, idPagamento) select g, g from generate_series(1, %1 / 4) g;"
        "insert into tbgFaturaPagamento (idFatura, idPagamento) select %1 / 4 + g, g from generate_series(1, %1 / 20) g;"
        "insert into itauBoleto (idFatura, vlDocumento, dtVencimento, dtPago)"
        " select F.idFatura, F.vlPago, F.dtVencimento, F.dtPago from cntFatura F where F.idPessoaBaixa = 900002;"
        "insert into segVisibilidadeFilial (idUsuario, idFilial) select 900001, g from generate_series(1, 20) g;")
                       .arg(faturas));
    testsupport::analisa(env.owner, {"cntFatura", "tbgPagamento", "tbgPagamentoDoc", "tbgFaturaPagamento", "itauBoleto",
                                     "cntContrato", "tbgPessoa"});
    std::printf("data: %d invoices in %.1f s\n", faturas, segundos(t));
    testsupport::entraComo(env.owner, 900001, QStringLiteral("caixa1"), {109000032, 109000149});

    struct Caso { const char *nome; receita::Fluxo fluxo; QDate ini, fim; bool cupom; };
    const Caso casos[] = {
        {"2024 by month", receita::Fluxo::Mensal, QDate(2024, 1, 1), QDate(2024, 12, 31), false},
        {"2023 and 2024 by year", receita::Fluxo::Anual, QDate(2023, 1, 1), QDate(2024, 12, 31), false},
        {"03/2024 by day", receita::Fluxo::Diario, QDate(2024, 3, 1), QDate(2024, 3, 31), false},
        {"coupons of a month", receita::Fluxo::Diario, QDate(2024, 3, 1), QDate(2024, 3, 31), true},
    };
    // The reports first, so the peak memory is theirs; then the raw reads.
    std::vector<std::pair<double, long>> relatorios;
    for (const Caso &c : casos) {
        std::vector<double> v;
        long linhas = 0;
        for (int i = 0; i < vezes; ++i)
            v.push_back(c.cupom ? cupom(c.ini, c.fim, linhas) : tresTipos(c.fluxo, c.ini, c.fim, linhas));
        relatorios.push_back({mediana(v), linhas});
        if (!c.cupom && &c == &casos[2])
            std::printf("peak memory of the revenue reports: %.1f MB (%d invoices)\n", testsupport::peakKb() / 1024.0, faturas);
    }
    std::printf("peak memory with the coupon list: %.1f MB (%d invoices)\n", testsupport::peakKb() / 1024.0, faturas);
    for (size_t k = 0; k < std::size(casos); ++k) {
        const Caso &c = casos[k];
        std::vector<double> v;
        long n = 0;
        for (int i = 0; i < vezes; ++i)
            v.push_back(bruto(c.ini, c.fim, n));
        const double b = mediana(v), s = relatorios[k].first;
        std::printf("%s: %.2f s (%ld %s); raw read of the %ld invoices %.2f s; ratio %.2f\n", c.nome, s, relatorios[k].second,
                    c.cupom ? "rows" : "pivot rows", n, b, b > 0 ? s / b : 0.0);
    }
    std::printf("peak memory of the program: %.1f MB (%d invoices)\n", testsupport::peakKb() / 1024.0, faturas);
    return 0;
}
