// The active telemedicine clients of a month over generated contracts (a telemedicine service each, a
// plan service on half of them, twelve monthly fees, their persons and registrations), beside a plain read
// of the rows it returns and a plain read of the fees its overdue count goes through.
//   bench_clientes_telemedicina [contracts=40000]
#include "tests/support/BenchEnv.h"
#include "core/db/Query.h"
#include "partners/convenios/ClientesAtivosTelemedicina.h"

#include <cstdio>

namespace {

double segundos(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e9; }

} // namespace

int main(int argc, char **argv)
{
    testsupport::BenchEnv env(argc, argv);
    const int contratos = env.arg(1, 40000);

    QElapsedTimer t;
    t.start();
    env.owner.exec(QString::fromLatin1(testsupport::kFiliaisDeBench));
    // Contract g: fees of 2026 due on the 10th; the first g % 4 months unpaid, the 5th of every seventh
    // contract paid in July with value 0, the rest paid on the due day. Persons 1 to 3 a service; a
    // registration per person, every fifth cancelled in May.
    env.owner.exec(QStringLiteral(
        "insert into cntServico (idServico, dsServico, flAcessoTeleMedicina) overriding system value"
        "  values (1, 'TELEMEDICINA', true), (2, 'PLANO', false);"
        "insert into tbgPessoa (idPessoa, nmPessoa) select 1000000 + g, 'TITULAR ' || g from generate_series(1, %1) g;"
        "insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, idStatus, idTipo, dtAdesao)"
        " overriding system value select g, 100000 + g, 1000000 + g, 1 + g % 20, 1, 1, date '2020-01-01'"
        " from generate_series(1, %1) g;"
        "insert into cntServicoContrato (idContrato, idServico, dtAdesao)"
        " select g, 1, date '2025-01-01' + (g % 600) from generate_series(1, %1) g"
        " union all select g, 2, date '2020-01-01' from generate_series(1, %1) g where g % 2 = 0;"
        "insert into cntServicoCliente (idContrato, idServico, idPessoa)"
        " select g, 1, 1000000 + g from generate_series(1, %1) g, generate_series(1, 3) n where n <= 1 + g % 3;"
        "insert into tbgAssinaturaTopMed (idContrato, idPessoa, idServico, dtCancelamento)"
        " select g, 1000000 + g, 1, case when (g + n) % 5 = 0 then timestamp '2026-05-15' end"
        " from generate_series(1, %1) g, generate_series(1, 3) n where n <= 1 + g % 3;"
        "insert into cntFatura (idContrato, cdReferencia, idTipoFatura, dtVencimento, dtPago, vlFatura, vlPago, flPlano)"
        " select g, lpad(m::text, 2, '0') || '/2026', 2, make_date(2026, m, 10),"
        "        case when m <= g % 4 then null when m = 5 and g % 7 = 0 then timestamp '2026-07-20'"
        "             else make_date(2026, m, 10) end,"
        "        50, case when m <= g % 4 then null when m = 5 and g % 7 = 0 then 0 else 50 end, false"
        " from generate_series(1, %1) g, generate_series(1, 12) m;")
                       .arg(contratos));
    testsupport::entraComo(env.owner, 7, QStringLiteral("relatorio"));
    env.owner.exec(QStringLiteral("insert into segVisibilidadeFilial (idUsuario, idFilial) select 7, g from generate_series(1, 20) g"));
    testsupport::analisa(env.owner, {"cntContrato", "cntServicoContrato", "cntServicoCliente", "tbgAssinaturaTopMed",
                                     "cntFatura", "segVisibilidadeFilial"});
    const int faturas = env.owner.run(QStringLiteral("select count(*) from cntFatura"), {}).rows[0][0].toInt();
    std::printf("data: %d contracts, %d contract services, %d fees in %.1f s\n", contratos,
                contratos + contratos / 2, faturas, segundos(t));

    conveniados::FiltroClientesAtivosTeleMedicina f;
    f.competencia = QDate(2026, 6, 1);
    f.idUsuarioLogado = 7;
    db::Query q;
    conveniados::AbreClientesAtivosTeleMedicina(q, f);   // warm-up
    t.restart();
    conveniados::AbreClientesAtivosTeleMedicina(q, f);
    const int linhas = q.recordCount();
    const double sRelatorio = segundos(t);

    const QVariantMap valores{{QStringLiteral("d1"), QStringLiteral("2026-06-01")}, {QStringLiteral("d2"), QStringLiteral("2026-07-01")},
                              {QStringLiteral("logado"), 7}, {QStringLiteral("regionais"), QStringLiteral("{}")},
                              {QStringLiteral("filiaisAdm"), QStringLiteral("{}")}, {QStringLiteral("filiais"), QStringLiteral("{}")}};
    if (qEnvironmentVariableIsSet("QV_PLANO"))
        testsupport::imprimePlano(db::mainConnection(), QStringLiteral("analyze, buffers"), q.sql(), valores, true);

    // The same rows stored in a table of their own (the report's text over the owner's connection), and the
    // fees the overdue count reads.
    {
        db::Query copia(&env.owner);
        copia.setSQL(QStringLiteral("create table bench_linhas as ") + q.sql());
        copia.bind(valores);
        copia.execSQL();
        env.owner.exec(QStringLiteral("grant select on bench_linhas to quorvane_usuarios; analyze bench_linhas"));
    }
    db::Query cru;
    cru.setSQL(QStringLiteral("select * from bench_linhas"));
    cru.open();   // warm-up
    cru.close();
    t.restart();
    cru.open();
    const int linhasCruas = cru.recordCount();
    const double sCru = segundos(t);

    db::Query taxas;
    taxas.setSQL(QStringLiteral("select idContrato, dtVencimento, dtPago, vlPago from cntFatura"
                                " where not flExcluida and idTipoFatura = 2 and dtVencimento < '2026-07-01'"));
    taxas.open();   // warm-up
    taxas.close();
    t.restart();
    taxas.open();
    const int linhasTaxas = taxas.recordCount();
    const double sTaxas = segundos(t);

    std::printf("report: %d rows in %.3f s; raw read of the same %d rows: %.3f s (ratio %.1f); raw read of the %d fees"
                " due before the next month: %.3f s (ratio %.2f)\n",
                linhas, sRelatorio, linhasCruas, sCru, sRelatorio / sCru, linhasTaxas, sTaxas, sRelatorio / sTaxas);
    return 0;
}
