// Revenue by regional over paid invoices of 2023 and 2024 at 20 branches: a year by month, two years by
// year and a month by day (the three kinds in one pass each) and the 2021 coupon list of a month, each beside
// a raw read of the same invoices, with the ratio; then the process's peak memory, to compare runs of
// different sizes (run it at 100000, 1000000 and 10000000). Data made set-wise: invoices settled at the desk
// and by the branches' boleto, debit and recurrence users, payments with one document each (a fifth paying
// two invoices), paid Itaú boletos.
//   bench_receita_regional [invoices=1000000]
#include "tests/support/BenchEnv.h"
#include "tests/support/BenchPdf.h"
#include "core/db/Query.h"
#include "reports/relatorios/ReceitaRegional.h"

#include <QElapsedTimer>
#include <cstdio>

namespace {

double segundos(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e9; }

double bruto(const QDate &ini, const QDate &fim, int &linhas)
{
    db::Query q;
    q.setSQL(QStringLiteral("select * from cntFatura where dtPago >= cast(:i as date) and dtPago < cast(:f as date)"));
    q.bind(QStringLiteral("i"), ini);
    q.bind(QStringLiteral("f"), fim.addDays(1));
    QElapsedTimer t;
    t.start();
    q.open();
    linhas = q.recordCount();
    return segundos(t);
}

void mede(const char *nome, receita::Fluxo fluxo, const QDate &ini, const QDate &fim)
{
    receita::Filtro f;
    f.fluxo = fluxo;
    f.inicio = ini;
    f.fim = fim;
    QElapsedTimer t;
    t.start();
    long linhas = 0;
    {
        db::Query q;
        receita::ConsultaReceitas(f).abre(q);
        const std::array<QVector<receita::LinhaLonga>, 3> porTipo = receita::LeLinhasPorTipo(q);
        const QStringList rotulos = receita::MontaColunas(ini, fim, fluxo).principal;
        for (receita::Tipo tipo : {receita::Tipo::Regional, receita::Tipo::TipoFatura, receita::Tipo::TipoFaturaTipoPagamento}) {
            receita::TabelaPivot p(receita::ColunasDoGrupo(tipo), rotulos, porTipo[static_cast<int>(tipo) - 1], true);
            linhas += p.linhas();
        }
    }
    const double s = segundos(t);
    int n = 0;
    const double b = bruto(ini, fim, n);
    std::printf("%s: the three kinds %.2f s (%ld pivot rows); raw read of the %d invoices %.2f s; ratio %.1f\n", nome, s,
                linhas, n, b, b > 0 ? s / b : 0.0);
}

void medeCupom(const QDate &ini, const QDate &fim)
{
    receita::FiltroCupom f;
    f.inicio = ini;
    f.fim = fim;
    QElapsedTimer t;
    t.start();
    db::Query q;
    receita::ConsultaCupom(f).abre(q);
    const double s = segundos(t);
    int n = 0;
    const double b = bruto(ini, fim, n);
    std::printf("coupons of a month: %.2f s (%d rows); raw read of the %d invoices %.2f s; ratio %.1f\n", s,
                q.recordCount(), n, b, b > 0 ? s / b : 0.0);
}

} // namespace

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    testsupport::BenchEnv env(argc, argv);
    const int faturas = env.arg(1, 1000000);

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
        "insert into tbgPessoa (idPessoa, nmPessoa) overriding system value"
        " select 100000 + g, 'TITULAR ' || g from generate_series(1, 50000) g;"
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

    mede("2024 by month", receita::Fluxo::Mensal, QDate(2024, 1, 1), QDate(2024, 12, 31));
    mede("2023 and 2024 by year", receita::Fluxo::Anual, QDate(2023, 1, 1), QDate(2024, 12, 31));
    mede("03/2024 by day", receita::Fluxo::Diario, QDate(2024, 3, 1), QDate(2024, 3, 31));
    medeCupom(QDate(2024, 3, 1), QDate(2024, 3, 31));
    std::printf("peak memory of the program: %.1f MB (%d invoices)\n", testsupport::peakKb() / 1024.0, faturas);
    return 0;
}
