// The brand goal programme's batch over every link of a group covering 20,000 active careers, beside a raw
// insert of the same goal rows; and the promotion comparison's four queries over a year of paid monthly
// fees (2017 and 2018) with their adhesions, beside a raw read of the same payments. Prints rows per second
// of each and the ratio to the raw work.
//   bench_metas [carreiras=20000] [contratos=5000]
#include "tests/support/BenchEnv.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "salesforce/metas/Metas.h"

#include <QElapsedTimer>
#include <cstdio>

namespace {

// Measures two pieces of the goal programme against raw SQL: the batch that writes goals, and the
// four queries of the promotion comparison. This helper times a query from its opening to its last
// row and counts the rows, so the comparison and its raw reference are read in the same way. main
// loads careers and payments through the owner connection and enters a user session before it
// calls the programme. The batch runs twice with the same links, first to create the goals and
// then to update them, so the order of the two calls matters.
double le(db::Query &q, int &linhas)
{
    QElapsedTimer t;
    t.start();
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
    const int carreiras = env.arg(1, 20000);
    const int contratos = env.arg(2, 5000);
    // Gives the batch its group: three positions joined to group 1 by four links, one of them with
    // no unit. Each of the twenty branches also gets goals for 2017 and 2018, the two years that
    // the payments below cover.
    env.owner.exec(QStringLiteral(
        "insert into tbgEmpresa (idEmpresa, nmEmpresa, nmRazaoSocial) overriding system value values (1, 'EMPRESA', 'EMPRESA')"
        "  on conflict do nothing;"
        "insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) overriding system value"
        "  values (500, 'COORDENADOR', true), (501, 'JOAO VENDEDOR', true), (502, 'MARIA', true);"
        "insert into TbgCoordenador (idCoordenador, idPessoaFisica, nmCoordenacao) overriding system value values (1, 500, 'COORD');"
        "insert into tbgFilial (idFilial, nmFilial, idEmpresa, idCoordenador) overriding system value"
        "  select g, 'FILIAL ' || g, 1, 1 from generate_series(1, 20) g;"
        "insert into cntTipoFatura (idTipoFatura, nmTipoFatura) overriding system value values (2, 'MENSALIDADE') on conflict do nothing;"
        "insert into cntServico (idServico, dsServico, vlServico) overriding system value values (1, 'PLANO', 50) on conflict do nothing;"
        "insert into dbFolha.folCargo (idCargo, nmCargo, nmCtps) overriding system value"
        "  values (1, 'VENDEDOR', 'VENDEDOR'), (2, 'SUPERVISOR', 'SUPERVISOR'), (3, 'GERENTE', 'GERENTE');"
        "insert into dbFolha.folUnidadeFilial (idUnidadeFilial, dsUnidade) overriding system value values (1, 'UNIDADE A'), (2, 'UNIDADE B');"
        "insert into xvdVevev (id, nmVevev) overriding system value values (1, 'GRUPO');"
        "insert into xvdCargoVevev (idVevev, idCargo, idLotacao) values (1, 1, null), (1, 2, 1), (1, 2, 2), (1, 3, 1);"
        "insert into tbgMetaFilial (idFilial, nnAno, qtMeta, vlMeta, qtMetaBalcao, vlMetaBalcao, qtMetaComercial, vlMetaComercial)"
        "  select g, a, 2, 100, 1, 40, 1, 60 from generate_series(1, 20) g, (values (2017), (2018)) y (a);"));
    // One statement writes the employees and their careers, taking the ids from the first insert.
    // Position, branch and unit follow from the id: employee 7 gets position 2, branch 8 and unit
    // 2. Every tenth career has no unit.
    db::Query q(&env.owner);
    q.setSQL(QStringLiteral(
        "with f as (insert into dbFolha.folFuncionario (idFuncionario, nmFuncionario) overriding system value"
        "           select g, 'FUNCIONARIO ' || g from generate_series(1, :n) g returning idFuncionario)"
        " insert into dbFolha.folCarreira (idFuncionario, idCargo, idFilial, idUnidadeFilial, dtInicio)"
        " select idFuncionario, 1 + idFuncionario % 3, 1 + idFuncionario % 20,"
        "        case when idFuncionario % 10 = 0 then null else 1 + idFuncionario % 2 end, date '2020-01-01' from f"));
    q.bind(QStringLiteral("n"), carreiras);
    q.execSQL();
    // Each contract gets 24 invoices, one a month over two years, so 5,000 contracts make 120,000
    // payments. The payment day is 1 to 27, which keeps it inside the invoice's month even in
    // February: contract 30 pays on the 4th, at branch 11, which is also its own branch.
    // PostgreSQL runs the insert in `s` although nothing reads from it.
    q.setSQL(QStringLiteral(
        "with c as (insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, dtAdesao, idRepresentante)"
        "           overriding system value select g, 100000 + g, 502, 1 + g % 20,"
        "                  timestamp '2018-01-01' + (g % 365) * interval '1 day', 501 + g % 2"
        "             from generate_series(1, :n) g returning idContrato),"
        "     s as (insert into cntServicoContrato (idServicoContrato, idContrato, idServico) select idContrato, idContrato, 1 from c)"
        " insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, vlPago, dtPago, flExcluida, idTipoFatura, idFilialBaixa)"
        " select c.idContrato, lpad(m::text, 2, '0') || '/' || a, make_date(a, m, 10), 50, 50,"
        "        make_date(a, m, 1) + (c.idContrato % 27) * interval '1 day', false, 2, 1 + c.idContrato % 20"
        "   from c cross join (select a, m from (values (2017), (2018)) y (a), generate_series(1, 12) m) p"));
    q.bind(QStringLiteral("n"), contratos);
    q.execSQL();
    testsupport::analisa(env.owner, {"cntContrato", "cntFatura", "cntServicoContrato", "dbFolha.folCarreira", "tbgMetaFilial"});
    testsupport::entraComo(env.owner, 910, QStringLiteral("METAS"), {109000264});

    // The batch against a raw insert of the same goal rows.
    metas::NovaMeta m{QStringLiteral("10/2018"), util::Dinheiro::reais(500), 1, {}};
    // Every link of the group goes into the batch. They are read before the timer starts, so the
    // time covers GravaMetas alone.
    db::Query links(&env.owner);
    links.setSQL(QStringLiteral("select id from xvdCargoVevev order by id"));
    links.open();
    for (links.first(); !links.eof(); links.next())
        m.links << links.fieldByName(QStringLiteral("id")).asInteger();
    QElapsedTimer t;
    t.start();
    // The variable has the name of the namespace; the later metas:: calls still compile because a
    // name before :: is looked up among namespaces and types only.
    const int metas = metas::GravaMetas(m);
    const double sLote = t.nsecsElapsed() / 1e9;
    // A bare `like` copies columns and not-null rules but no indexes, foreign keys or triggers, so
    // the raw insert shows little more than the cost of writing the rows.
    env.owner.exec(QStringLiteral("create table xvdMetaBruta (like xvdMeta)"));
    t.start();
    // The ids are numbered here because the copied table has no default for them. Careers without
    // a unit are left out, which leaves 18,000 of 20,000.
    env.owner.exec(QStringLiteral(
        "insert into xvdMetaBruta (id, competencia, idCarreira, vlMeta, idVevev)"
        " select row_number() over (), '10/2018', idCarreira, 500, 1 from dbFolha.folCarreira where idUnidadeFilial is not null"));
    const double sBruto = t.nsecsElapsed() / 1e9;
    // Both rates use the batch's own goal count, so the ratio comes down to batch time over raw
    // time: 0.6 s against 0.2 s prints 3.0.
    std::printf("lote de metas: %d metas de %d carreiras em %.3f s: %.0f metas/s; inserção bruta das mesmas linhas: %.0f/s;"
                " razão %.1f\n", metas, carreiras, sLote, metas / sLote, metas / sBruto, (metas / sBruto) / (metas / sLote));
    // The same batch again: every goal updated.
    t.start();
    // Only the value changes; month, group and links stay the same, so the second call meets the
    // goals the first one wrote.
    m.valor = util::Dinheiro::reais(650);
    metas::GravaMetas(m);
    const double sDeNovo = t.nsecsElapsed() / 1e9;
    std::printf("o mesmo lote de novo (atualiza): %.3f s: %.0f metas/s\n", sDeNovo, metas / sDeNovo);

    // The comparison's four queries against a raw read of the same payments.
    const auto periodo = metas::MontaPeriodo(QStringLiteral("01/01"), QStringLiteral("31/12"), QString(), nullptr);
    metas::FiltroComparativo filtro{{1}, {1}, {}};
    // All twenty branches are chosen, so the branch filter leaves out none of the payments loaded
    // above.
    for (int i = 1; i <= 20; ++i)
        filtro.filiais << i;
    db::Query bruto(&env.owner);
    // The half-open date range takes in both years whole, the same payments that the comparison
    // covers.
    bruto.setSQL(QStringLiteral("select F.idFatura, F.vlPago, F.idFilialBaixa from cntFatura F"
                                " where F.idTipoFatura = 2 and F.dtPago >= date '2017-01-01' and F.dtPago < date '2019-01-01'"));
    int pagamentos = 0;
    const double sLeitura = le(bruto, pagamentos);
    double sRelatorio = 0;
    int linhas = 0;
    // The four builders share one signature, which lets a single loop call them. Each fills a
    // fresh query, and only opening and reading it is timed, not the building of its SQL.
    for (auto monta : {metas::MontaRelatorio, metas::MontaMeta2, metas::MontaMeta3, metas::MontaMeta3Sub}) {
        db::Query r;
        monta(r, *periodo, filtro);
        int n = 0;
        sRelatorio += le(r, n);
        linhas += n;
    }
    // The time is the sum of the four queries set against one count of payments, so the ratio is
    // the cost of the whole comparison over one raw read: 1.2 s against 0.1 s prints 12.0.
    std::printf("comparativo (quatro consultas, %d linhas) sobre %d pagamentos em %.3f s: %.0f pagamentos/s;"
                " leitura bruta dos mesmos pagamentos: %.0f/s; razão %.1f\n",
                linhas, pagamentos, sRelatorio, pagamentos / sRelatorio, pagamentos / sLeitura,
                (pagamentos / sLeitura) / (pagamentos / sRelatorio));
    return 0;
}
