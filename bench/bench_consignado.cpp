// The margin import of 50,000 CPFs (checked, then written in one call) beside a COPY of the same rows,
// and the open values per branch (billable launches only, of the branches the user sees) over
// `linhas` launches beside a plain aggregate of the same unbilled rows.
//   bench_consignado [cpfs=50000] [linhas=5000000] [vezes=20]
#include "tests/support/BenchEnv.h"
#include "core/AcaoDetalhe.h"
#include "core/db/Query.h"
#include "core/office/LeitorXlsx.h"
#include "counterline/consignado/ImportacaoConsignado.h"
#include "counterline/recargas/RelatorioRecargas.h"

#include <libpq-fe.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

// Lets the unique_ptr in main close the connection on each way out, the failed-connect return
// included: libpq wants PQfinish even for a connection that never opened.
struct FechaPg {
    void operator()(PGconn *c) const { PQfinish(c); }
};

// Runs one COPY FROM STDIN through libpq: the command must put the connection in the copy-in
// state, then the whole buffer goes out, the end is marked and the server's verdict is read. A
// failure at one of these steps throws with the connection's message.
void copia(PGconn *pg, const char *comando, const QByteArray &dados)
{
    PGresult *r = PQexec(pg, comando);
    const bool pronto = PQresultStatus(r) == PGRES_COPY_IN;
    PQclear(r);
    // The short circuit keeps data from being sent when the server refused the command. libpq
    // takes the length as an int, so the buffer must stay under 2 GiB. The null in PQputCopyEnd
    // ends the copy normally; a text there would make the server abort it.
    if (!pronto || PQputCopyData(pg, dados.constData(), int(dados.size())) != 1 || PQputCopyEnd(pg, nullptr) != 1)
        throw std::runtime_error(PQerrorMessage(pg));
    // A successful PQputCopyEnd means only that the end was sent. A bad row or a broken constraint
    // shows up in this result.
    r = PQgetResult(pg);
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
    // libpq accepts no new command until PQgetResult has returned null, so the rest is drained
    // before the outcome is judged.
    while ((r = PQgetResult(pg)))
        PQclear(r);
    if (!ok)
        throw std::runtime_error(PQerrorMessage(pg));
}

} // namespace

int main(int argc, char **argv)
{
    // Declared first, so it is destroyed last, after the queries and the libpq connection below.
    testsupport::BenchEnv env(argc, argv);
    const int cpfs = env.arg(1, 50000);
    const int linhas = env.arg(2, 5000000);
    const int vezes = env.arg(3, 20);
    const int filiais = 50;

    env.owner.exec(QStringLiteral("insert into tbgFilial (idFilial, nmFilial) overriding system value"
                                  "  select g, 'Filial ' || g from generate_series(1, %1) g").arg(filiais));
    const int usuario = testsupport::entraComo(env.owner, 900, QStringLiteral("BENCH"), {107051010, 107051005},
                                               &env.dm.ADOConnection1);
    // The visibility rows cover branches 1 to 50, the same range the launches below are spread
    // over. The single arg(usuario) fills both %1 marks.
    env.owner.exec(QStringLiteral("update segUsuario set idFilial = 1 where idPessoa = %1;"
                                  "insert into segVisibilidadeFilial (idUsuario, idFilial)"
                                  "  select %1, g from generate_series(1, %2) g").arg(usuario).arg(filiais));

    // ---- the margin import: the sheet as read, checked, then written in one call
    office::PlanilhaLida planilha;
    // Row 0 is the heading; the CPFs start at row 1.
    planilha.linhas << QVector<QVariant>{QStringLiteral("CPF")};
    QByteArray dados;
    for (int i = 0; i < cpfs; ++i) {
        // The base keeps the number at 11 digits, so no zero padding is needed, and the step makes
        // each CPF different. The LL suffixes keep the arithmetic in 64 bits. For i = 1 the number
        // is 10000007919, and the sheet gets 100.000.079-19.
        const QString cpf = QString::number(10000000000LL + i * 7919LL);
        planilha.linhas << QVector<QVariant>{cpf.left(3) + QLatin1Char('.') + cpf.mid(3, 3) + QLatin1Char('.') + cpf.mid(6, 3) +
                                             QLatin1Char('-') + cpf.mid(9)};
        // One line of COPY's text format: tabs between values, a newline at the end. The order
        // must match the column list of the copy command below: user, today, limit 60 days on,
        // CPF. Here the CPF goes as bare digits, without the sheet's punctuation.
        dados += QStringLiteral("%1\t%2\t%3\t%4\n").arg(usuario).arg(QDate::currentDate().toString(Qt::ISODate))
                     .arg(QDate::currentDate().addDays(60).toString(Qt::ISODate), cpf).toUtf8();
    }
    QElapsedTimer t;
    t.start();
    const consignado::LoteConsignado lote = consignado::PreparaMargens(consignado::LeMargens(planilha));
    // The timer is not restarted after this reading, so the import time below includes reading and
    // checking as well as writing.
    const double confere = t.nsecsElapsed() / 1e6;
    int gravados = 0;
    TAcao::Executa([&](TAcao &a) { gravados = consignado::GravaMargens(a, lote); });
    const double importa = t.nsecsElapsed() / 1e6;

    const db::ConnectionParams dono = env.database.ownerParams();
    const QByteArray conninfo = QStringLiteral("host='%1' port=%2 dbname='%3' user='%4'")
                                    .arg(dono.host).arg(dono.port).arg(dono.database, dono.user).toUtf8();
    // Connection time stays out of the COPY figure, because the timer restarts after the status
    // check.
    std::unique_ptr<PGconn, FechaPg> pg(PQconnectdb(conninfo.constData()));
    if (PQstatus(pg.get()) != CONNECTION_OK) {
        std::fprintf(stderr, "%s", PQerrorMessage(pg.get()));
        return 1;
    }
    t.restart();
    copia(pg.get(), "copy anMargemConsignado (idUsuarioRegistra, dtRegistro, dtLimite, cdCPF) from stdin", dados);
    const double copy = t.nsecsElapsed() / 1e6;
    std::printf("margin import: rows read and checked in %.1f ms\n", confere);
    // A ratio of 1 means the import is as fast as the raw COPY; 0.5 means it takes twice as long.
    std::printf("margin import of %d CPFs (%d written): %.1f ms; COPY of the same rows: %.1f ms; ratio COPY / import: %.2f\n",
                cpfs, gravados, importa, copy, importa > 0 ? copy / importa : 0.0);

    // ---- open values over the launches
    t.restart();
    // Each column derives from g, so every run has the same mix. For g = 12345: 345 hours ago,
    // value 35, branch 46, TIM, idBoleto 13, not awaiting confirmation. idBoleto is null for one
    // block of 1000 in ten, so about 500,000 of 5,000,000 launches are unbilled. The space after
    // each SQL % keeps arg() from reading it as a place mark. The closing analyze gives the
    // planner fresh statistics before the timed queries.
    env.owner.exec(QStringLiteral(
        "insert into cardLancamento (dtLancamento, vlLancamento, idUsuarioLancamento, idFilialLancamento, nmOperadora,"
        "  flPIN, idBoleto, flAguardaConfirmacao)"
        " select localtimestamp - (g % 1000) * interval '1 hour', 10 + g % 40, %1, 1 + g % %2,"
        "        (array['OI','TIM','CLARO','VIVO'])[1 + g % 4], false,"
        "        case when (g / 1000) % 10 = 0 then null else 1 + g / 1000 end, (g / 7) % 50 = 0"
        "   from generate_series(1, %3) g;"
        "analyze cardLancamento")
                       .arg(usuario).arg(filiais).arg(linhas));
    std::printf("%d launches loaded in %.1f s\n", linhas, t.nsecsElapsed() / 1e9);

    recargas::FiltroValoresEmAberto f;
    f.idUsuarioSessao = usuario;
    f.acimaLimite = true;
    f.vlMinimo = util::Dinheiro::reais(100);
    // The query object is built anew inside each run, so preparing it counts in the time.
    const auto abertos = testsupport::mede(vezes, [&](int) {
        db::Query q;
        recargas::ConsultaValoresEmAberto(f).abre(q);
        return q.recordCount();
    });
    db::Query q;
    q.setSQL(QStringLiteral("select idFilialLancamento, sum(vlLancamento) from cardLancamento where idBoleto is null"
                            " group by idFilialLancamento"));
    const auto bruto = testsupport::mede(vezes, [&](int) {
        // The same object serves all the runs, so it is closed before each opening, the first
        // included.
        q.close();
        q.open();
        return q.recordCount();
    });
    std::printf("open values per branch: median %.1f ms, p95 %.1f ms\n", abertos.mediana, abertos.p95);
    std::printf("plain aggregate of the unbilled rows: median %.1f ms, p95 %.1f ms\n", bruto.mediana, bruto.p95);
    // Above 1, the open values come back faster than the plain aggregate; the test avoids dividing
    // by a zero median.
    std::printf("ratio plain aggregate / open values: %.2f\n", abertos.mediana > 0 ? bruto.mediana / abertos.mediana : 0.0);
    return 0;
}
