// The classic cash reports over March 2024 at 20 branches: the analytic's sections with the SIC bonus (one
// day and thirty days), the per-branch daily and service summaries (thirty days, all branches) and the daily
// sheet of a busy day, each beside a raw read of the same invoices. Data made set-wise in a cloned database.
//   bench_caixa_classico [invoices=200000]
#include "bench/DadosCaixaBench.h"
#include "core/db/Query.h"
#include "core/office/Planilha.h"
#include "reports/cash/CaixaDiario.h"
#include "reports/cash/SecoesCaixaAnalitico.h"
#include "reports/cash/SinteticoFilial.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

using benchcaixa::segundos;

// The raw read of the period's invoices, every column.
double Bruto(const QDate &ini, const QDate &fim, int *linhas)
{
    db::Query q;
    // The range is half open because dtPago carries a time of day. For 15 March alone the bounds
    // are the 15th and the 16th, which takes in a payment at 09:59; comparing with the last day
    // itself would lose everything after its midnight.
    q.setSQL(QStringLiteral("select * from cntFatura where dtPago >= cast(:i as date) and dtPago < cast(:f as date)"));
    q.bind(QStringLiteral("i"), ini.toString(Qt::ISODate));
    q.bind(QStringLiteral("f"), fim.addDays(1).toString(Qt::ISODate));
    QElapsedTimer t;
    // The clock starts once the statement is prepared and stops after the rows are counted, so it
    // measures the read and not the binding.
    t.start();
    q.open();
    *linhas = q.recordCount();
    return segundos(t);
}

// The ratio divides the report's time by the raw read's: 0.6 s against 0.2 s prints 3.0. A raw
// time of zero prints 0.0 instead of dividing by it.
void Relata(const char *nome, double s, long linhas, double bruto, int faturas)
{
    std::printf("%s: %.3f s (%ld rows); raw read of the %d invoices %.3f s; ratio %.1f\n", nome, s, linhas, faturas, bruto,
                bruto > 0 ? s / bruto : 0.0);
}

// Takes both dates as day/month/year text, the last one included. The clock covers Executa alone;
// setting the filters, counting the rows and the raw read stay outside it.
void Analitico(const QString &ini, const QString &fim)
{
    caixa::TSecoesCaixaAnalitico s;
    s.Filtros.filiaisVisiveis = caixa::TSecoesCaixa::FiliaisVisiveis(900001);
    caixa::AplicaPeriodo(s.Filtros, ini, fim, false);
    s.Filtros.resumoBanco = true;
    s.ExibeSIC = true;
    QElapsedTimer t;
    t.start();
    s.Executa();
    const double sec = segundos(t);
    long linhas = 0;
    // A section whose dataset is not open adds nothing to the total.
    for (const auto &d : s.Datasets())
        if (d.second->active())
            linhas += d.second->recordCount();
    int faturas = 0;
    // Bruto expects an inclusive last day and adds one day itself, so the filter's end is moved
    // back a day first. The two steps cancel out, and the raw read stops just before the date held
    // in Filtros.fim.
    const double bruto = Bruto(s.Filtros.inicio.date(), s.Filtros.fim.date().addDays(-1), &faturas);
    Relata(qPrintable(QStringLiteral("analytic with SIC %1 a %2").arg(ini, fim)), sec, linhas, bruto, faturas);
}

} // namespace

// Loads and analyzes the data, signs in as the cash user, then times three groups of reports. The
// timer t is restarted before each summary, so its reading must be taken before the next restart.
int main(int argc, char **argv)
{
    testsupport::BenchEnv env(argc, argv);
    const int faturas = env.arg(1, 200000);
    QElapsedTimer t;
    t.start();
    env.owner.exec(QString::fromLatin1(testsupport::kFiliaisDeBench));
    env.owner.exec(QString::fromLatin1(benchcaixa::kCaixasEContratos));
    // For g = 14 the invoice is of type 2, worth 100, paid on 15 March at 00:14 at branch 15 by
    // person 900015. Type and branch are linked through g: type 14 falls at branches 9 and 19,
    // type 3 at branches 10 and 20. The first quarter of the invoices also gets a payment each,
    // with the same number as the invoice, so the payment inserts must follow the invoices they
    // join.
    env.owner.exec(QStringLiteral(
        "insert into cntFatura (idFatura, idContrato, idTipoFatura, cdReferencia, dtVencimento, vlFatura, vlPago, dtPago,"
        "                       idPessoaBaixa, idFilialBaixa) overriding system value"
        " select g, 1 + g % 20000, case when g % 10 < 8 then 2 when g % 10 = 8 then 14 else 3 end, '03/2024',"
        "        timestamp '2024-03-10' + (g % 3) * interval '1 month', 60 + g % 5 * 10, 60 + g % 5 * 10,"
        "        timestamp '2024-03-01' + (g % 31) * interval '1 day' + (g % 600) * interval '1 minute',"
        "        900001 + g % 50, 1 + g % 20"
        "   from generate_series(1, %1) g;"
        "insert into cntServicoFatura (idFatura, idServico, vlServico, vlPago)"
        " select idFatura, 1 + idFatura % 5, vlFatura, vlPago from cntFatura;"
        "insert into tbgPagamento (idPagamento, dtPagamento, vlPagamento, idUsuario) overriding system value"
        " select g, F.dtPago, F.vlPago, F.idPessoaBaixa from generate_series(1, %1 / 4) g join cntFatura F on F.idFatura = g;"
        "insert into tbgPagamentoDoc (idPagamento, idFormaPagamento, vlPagamento) select g, 1 + g % 3, 30 from generate_series(1, %1 / 4) g;"
        "insert into tbgFaturaPagamento (idFatura, idPagamento) select g, g from generate_series(1, %1 / 4) g;"
        "insert into comBonificacaoSIC (qtdParcelas, vlBonificacao, vlBonificacaoAdiantado)"
        " select g, g * 0.5, g * 1.0 from generate_series(1, 12) g;"
        "insert into segVisibilidadeFilial (idUsuario, idFilial) select 900001, g from generate_series(1, 20) g;")
                       .arg(faturas));
    // Fresh statistics after the bulk load, taken before anything is timed; without them the
    // planner could choose plans for tables it believes nearly empty.
    testsupport::analisa(env.owner, {"cntFatura", "cntServicoFatura", "tbgPagamento", "tbgPagamentoDoc", "tbgFaturaPagamento",
                                     "cntContrato", "tbgPessoa"});
    std::printf("data: %d invoices in %.1f s\n", faturas, segundos(t));
    testsupport::entraComo(env.owner, 900001, QStringLiteral("caixa1"), {105010000, 105141000, 105340000});

    // Payments are spread over 31 days, so one day holds about 6450 of the default 200000
    // invoices. The thirty-day period leaves out those of 31 March.
    Analitico(QStringLiteral("15/03/2024"), QStringLiteral("15/03/2024"));
    Analitico(QStringLiteral("01/03/2024"), QStringLiteral("30/03/2024"));

    // Per-branch daily and service summaries, thirty days, every branch.
    caixa::FiltroSinteticoFilial sf;
    sf.inicio = QDate(2024, 3, 1);
    sf.fim = QDate(2024, 3, 30);
    sf.visiveis = caixa::TSecoesCaixa::FiliaisVisiveis(900001);
    int brutoLinhas = 0;
    // A single raw read serves as the reference for the three summaries below. Here the end date
    // is already inclusive, so it is passed without the step back that Analitico makes.
    const double bruto30 = Bruto(sf.inicio, sf.fim, &brutoLinhas);
    {
        db::Query q;
        t.restart();
        // The same query object is opened again for each summary, so the row count of one has to
        // be reported before the next replaces its result.
        caixa::ConsultaResumoPorDia(sf).abre(q);
        Relata("per-branch daily summary 30 days", segundos(t), q.recordCount(), bruto30, brutoLinhas);
        t.restart();
        caixa::ConsultaResumoServicos(sf).abre(q);
        Relata("per-branch service summary 30 days", segundos(t), q.recordCount(), bruto30, brutoLinhas);
        t.restart();
        caixa::ConsultaSinteticoFilial(sf).abre(q);
        Relata("per-branch main section 30 days", segundos(t), q.recordCount(), bruto30, brutoLinhas);
    }

    // The daily sheet of a busy day, written to a file.
    caixa::FiltroDiario fd;
    fd.inicio = fd.fim = QDate(2024, 3, 15);
    fd.escolha = 0;
    fd.visiveis = sf.visiveis;
    // Overwrites the thirty-day invoice count, which the summaries above have already printed.
    const double brutoDia = Bruto(fd.inicio, fd.fim, &brutoLinhas);
    QTemporaryDir pasta;
    // From here the clock covers the query, the filling of the sheet and the writing of the file;
    // the raw read and the temporary folder come before it.
    t.restart();
    db::Query q;
    caixa::ConsultaDiario(fd).abre(q);
    office::PastaDeTrabalho wb;
    caixa::MontaPlanilhaDiaria(*wb.adicionaPlanilha(QStringLiteral("Caixa Diário - Analítico")), q, QStringLiteral("CAIXA"),
                               QDate(2024, 3, 16));
    // The file goes into the temporary folder, which is deleted with its contents when main
    // returns.
    wb.salvar(pasta.filePath(QStringLiteral("diario.xlsx")));
    Relata("daily sheet of a busy day (query and xlsx)", segundos(t), q.recordCount(), brutoDia, brutoLinhas);
    return 0;
}
