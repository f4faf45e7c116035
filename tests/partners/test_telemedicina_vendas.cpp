/*
 * Tests the telemedicine sales report at three levels: the queries that read sales and fees, the
 * tables and workbook tabs built from them, and the window that drives both. The fixture enters
 * one company with its branches, services and staff; small helpers then add sales, add-ons and
 * role records, and the tests compare contract numbers and column values. The workbook test needs
 * no database and reads the saved file back through Python. Tests that replace a shared hook, for
 * the preview or for opening files, reset it afterwards because the hook outlives their local
 * variables.
 */
#include "tests/support/MessageRecorder.h"
#include "tests/support/Peers.h"
#include "tests/support/PgFixture.h"

#include "core/Local.h"
#include "core/db/Migrator.h"
#include "core/office/Planilha.h"
#include "core/report/Report.h"
#include "partners/convenios/VendasTelemedicina.h"
#include "partners/telas/frmImpVendaTelemedicina.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace testsupport;
using conveniados::FiltroTelemedicina;

namespace {

// Company 1 with branches 1 "FILIAL A" (regional 1), 2 "FILIAL B" (regional 2), 3 without regional and
// 4 "FILIAL OCULTA" (regional 1, not seen by the user); service 1 billed per person (10,00, adhesion
// 5,00), service 2 not; sellers 1 and 2, regional managers 10 and 11, commercial manager 20, supervisor
// 30; every payment status code. The user 9700 sees branches 1 to 3.
class VendasTelemedicina : public DbTest {
protected:
    // The base rows come first, since the sales, contracts and role records that the helpers add
    // refer to these keys.
    void SetUp() override
    {
        DbTest::SetUp();
        // The role of an employee comes from the idCargo in folCargo: 67 Geare, 74 Gecom, 72
        // Sucre. Position 500 is the one with flVenda true, which makes employees 1 and 2 the
        // sellers.
        sql(QString::fromUtf8(R"(
insert into tbgRamoDeAtividade (idRamoDeAtividade, nmRamoDeAtividade) overriding system value values (1, 'PLANOS') on conflict do nothing;
insert into tbgEmpresa (idEmpresa, nmEmpresa, nmRazaoSocial) overriding system value values (1, 'EMPRESA', 'EMPRESA UM');
insert into tbgRegional (idRegional, nmRegional) overriding system value values (1, 'REGIONAL NORTE'), (2, 'REGIONAL SUL');
insert into tbgFilial (idFilial, nmFilial, idEmpresa, idRegional, idRamoDeAtividade) overriding system value
values (1, 'FILIAL A', 1, 1, 1), (2, 'FILIAL B', 1, 2, 1), (3, 'FILIAL SEM REGIONAL', 1, null, 1), (4, 'FILIAL OCULTA', 1, 1, 1);
insert into cntServico (idServico, dsServico, vlServico, vlAdesao, flCobrancaIndividual) overriding system value
values (1, 'TELEMEDICINA', 10, 5, true), (2, 'FUNERAL', 50, 20, false);
insert into comStatusAdimplencia (idStatusAdimplencia, nmStatusAdimplencia)
select s, 'STATUS ' || s from unnest(array[1, 2, 3, 4, 5, 6, 11, 18, 21, 22, 99]) s;
insert into dbFolha.folCargo (idCargo, nmCargo, flVenda) values (67, 'GEARE', false), (74, 'GECOM', false),
    (72, 'SUCRE', false), (500, 'VENDEDOR', true);
insert into dbFolha.folFuncionario (idFuncionario, nmFuncionario) overriding system value
values (1, 'VENDEDOR UM'), (2, 'VENDEDOR DOIS'), (10, 'GEARE DEZ'), (11, 'GEARE ONZE'), (20, 'GECOM VINTE'),
       (30, 'SUCRE TRINTA');
insert into dbFolha.folCarreira (idFuncionario, idCargo, dtInicio)
values (1, 500, '2020-01-01'), (2, 500, '2020-01-01'), (10, 67, '2020-01-01'), (11, 67, '2020-01-01'),
       (20, 74, '2020-01-01'), (30, 72, '2020-01-01');
)"));
        entraComo(9700, QStringLiteral("tele"), {109000188});
        // Branch 4 is left out on purpose: it has a regional and a company like the others, so
        // visibility alone can keep its sales out of a result.
        sql(QStringLiteral("insert into segVisibilidadeFilial (idUsuario, idFilial) values (9700, 1), (9700, 2), (9700, 3)"));
    }

    // A contract with its payment status (0: none) and a new sale of the service on it.
    void venda(int id, int filial, int vendedor, int servico, const char *dtVenda, bool excluida = false, int status = 1)
    {
        // The contract takes the number 1000 + id, so sale 1 shows up as "1001" in the expected
        // lists. A status of 0 becomes null through nullif. Chained arg() calls fill the lowest
        // marker still open, so their order must follow the numbers %1 to %8 and not the order of
        // the markers in the SQL.
        sql(QStringLiteral("insert into cntContrato (idContrato, cdContrato, idFilial, idStatusAdimplenciaComercial)"
                           " values (%1, %2, %3, nullif(%4, 0));"
                           "insert into comVenda (idVenda, cdContrato, dtVenda, idFilial, idFuncionario, flExcluida)"
                           " overriding system value values (%1, %2, '%5', %3, %6, %7);"
                           "insert into comServicoVenda (idVenda, idServico) values (%1, %8)")
                .arg(id).arg(1000 + id).arg(filial).arg(status).arg(QLatin1String(dtVenda)).arg(vendedor)
                .arg(excluida ? QStringLiteral("true") : QStringLiteral("false")).arg(servico));
    }
    // A hierarchy record of a sale.
    void hierarquia(int idVenda, int funcionario, int cargo)
    {
        // Adds one record per call, so calling it twice with the same sale and position gives that
        // role two holders.
        sql(QStringLiteral("insert into folHistoricoHierarquiaFuncionario (idVenda, idFuncionario, idCargo) values (%1, %2, %3)")
                .arg(idVenda).arg(funcionario).arg(cargo));
    }
    // An add-on of the service on a contract of branch 2.
    void aditivo(int id, int servico, const char *dtAdesao, bool inclusao)
    {
        // One id serves the contract, the request and the add-on. Contracts of venda() use the
        // same numbering, so a test must not give an add-on the id of one of its sales. The
        // employee is fixed to seller 2, and no payment status is set on the contract.
        sql(QStringLiteral("insert into cntContrato (idContrato, cdContrato, idFilial) values (%1, %2, 2);"
                           "insert into cpdSolicitacao (idSolicitacao, idContrato) overriding system value values (%1, %1);"
                           "insert into cpdAditivo (idCpdAditivo, idContrato, idSolicitacao, idServico, idFuncionario, dtAdesao, flInclusao)"
                           " overriding system value values (%1, %1, %1, %3, 2, '%4', %5)")
                .arg(id).arg(1000 + id).arg(servico).arg(QLatin1String(dtAdesao))
                .arg(inclusao ? QStringLiteral("true") : QStringLiteral("false")));
    }
    // Builds a filter for user 9700 with no list filled by this helper; the tests set the lists
    // they need. The dates are ISO text such as "2024-03-10", and both ends belong to the period.
    static FiltroTelemedicina periodo(const char *ini, const char *fim)
    {
        FiltroTelemedicina f;
        f.idUsuario = 9700;
        f.inicio = QDate::fromString(QLatin1String(ini), Qt::ISODate);
        f.fim = QDate::fromString(QLatin1String(fim), Qt::ISODate);
        return f;
    }
    // Keeps the order of the rows, so a comparison with its result checks the sorting as well as
    // the selection.
    static QStringList contratos(const QList<conveniados::LinhaVendaTelemedicina> &l)
    {
        QStringList r;
        for (const auto &v : l)
            r << v.cdContrato;
        return r;
    }
    // Accepts a null table and then gives an empty list, so a dataset that is absent shows up as a
    // failed comparison and not as a crash. Values are compared as text, numbers included.
    static QStringList coluna(const conveniados::TabelaTelemedicina *t, const QString &campo)
    {
        QStringList r;
        for (int i = 0; t && i < t->linhas.size(); ++i)
            r << t->valor(i, campo).toString();
        return r;
    }
};

// Only sales of a service billed per person count, not deleted, of a seen branch with a regional, and
// add-ons only when they include; the end day counts whole and the next day does not.
TEST_F(VendasTelemedicina, SoContamVendasEInclusoesDoServicoIndividual)
{
    // Sales 1 and 2 sit on the first and last second of the day and must both count; 7 and 8 lie
    // one second outside it on either side. Each of the remaining sales breaks a single condition,
    // so a rule that stops working shows up as one extra contract number.
    venda(1, 1, 1, 1, "2024-03-10 00:00");
    venda(2, 1, 1, 1, "2024-03-10 23:59:59");
    venda(3, 1, 1, 2, "2024-03-10 10:00");          // service not billed per person
    venda(4, 1, 1, 1, "2024-03-10 10:00", true);    // deleted sale
    venda(5, 3, 1, 1, "2024-03-10 10:00");          // branch without regional
    venda(6, 4, 1, 1, "2024-03-10 10:00");          // branch the user does not see
    venda(7, 2, 2, 1, "2024-03-11 00:00");          // the day after
    venda(8, 2, 2, 1, "2024-03-09 23:59:59");       // the day before
    // Of the three add-ons this one alone meets both conditions, an inclusion and a service billed
    // per person. It appears as contract 1009.
    aditivo(9, 1, "2024-03-10", true);
    aditivo(10, 1, "2024-03-10", false);            // not an inclusion
    aditivo(11, 2, "2024-03-10", true);             // service not billed per person

    // The period is a single day, which makes the time of day decide: taking the end date as
    // midnight would lose sale 2.
    const auto vendas = conveniados::LeVendasTelemedicina(periodo("2024-03-10", "2024-03-10"), false);
    EXPECT_EQ(contratos(vendas), (QStringList{"1001", "1002", "1009"}));
    ASSERT_EQ(vendas.size(), 3);
    // The third row is the add-on: its branch comes from its contract, the regional from that
    // branch, and the seller is the employee stored on the add-on.
    EXPECT_EQ(vendas[2].nmFilial, "FILIAL B");
    EXPECT_EQ(vendas[2].nmRegional, "REGIONAL SUL");
    EXPECT_EQ(vendas[2].nmFuncionarioVenda, "VENDEDOR DOIS");
    EXPECT_EQ(vendas[2].dtAdesao, QDate(2024, 3, 10));

    // A start after the end gives no rows.
    EXPECT_TRUE(conveniados::LeVendasTelemedicina(periodo("2024-03-11", "2024-03-10"), false).isEmpty());
}

// Each role takes the lowest employee key among the sale's records; a missing role is "N/D" in the sales
// and empty in the fees. Choosing regional managers keeps only the sales whose Geare is among them; the
// seller lists narrow the seller.
TEST_F(VendasTelemedicina, HierarquiaEFiltrosDePessoas)
{
    // The sales differ in their role records: sale 1 has all three roles, sale 2 only a Geare, and
    // sale 3 none.
    venda(1, 1, 1, 1, "2024-03-05 10:00");
    venda(2, 1, 2, 1, "2024-03-06 10:00");
    venda(3, 2, 1, 1, "2024-03-07 10:00");
    // Key 11 is entered before 10, so taking the first record entered would give the wrong Geare.
    hierarquia(1, 11, 67);
    hierarquia(1, 10, 67);    // held twice: the lowest key wins
    hierarquia(1, 20, 74);
    hierarquia(1, 30, 72);
    hierarquia(2, 11, 67);
    // The invoice belongs to contract 3, whose sale has no role records, so the fee row shows what
    // a missing role looks like there.
    sql("insert into cntFatura (idFatura, idContrato, cdReferencia, dtPago, vlFatura, flPlano) overriding system value"
        " values (1, 3, '03/2024', '2024-03-20', 10, false);"
        "insert into cntServicoFatura (idFatura, idServico, vlServico) values (1, 1, 10)");

    const auto d = conveniados::DadosVendasTelemedicina(periodo("2024-03-01", "2024-03-31"), false);
    const auto *venda = d.tabela(QStringLiteral("AnaliticoVenda"));
    ASSERT_NE(venda, nullptr);
    // One entry per sale in contract order: the lowest key for sale 1, the single holder for sale
    // 2 and the placeholder for sale 3.
    EXPECT_EQ(coluna(venda, "nmFuncionarioGeare"), (QStringList{"GEARE DEZ", "GEARE ONZE", "N/D"}));
    EXPECT_EQ(coluna(venda, "nmFuncionarioGecom"), (QStringList{"GECOM VINTE", "N/D", "N/D"}));
    EXPECT_EQ(coluna(venda, "nmFuncionarioSucre"), (QStringList{"SUCRE TRINTA", "N/D", "N/D"}));
    const auto *mensalidade = d.tabela(QStringLiteral("AnaliticoMensalidade"));
    ASSERT_NE(mensalidade, nullptr);
    EXPECT_EQ(coluna(mensalidade, "nmFuncionarioGeare"), (QStringList{""}));
    // "N/D" groups the sales without the role.
    EXPECT_EQ(coluna(d.tabela(QStringLiteral("ResumoVendaGecom")), "nmFuncionarioGecom"),
              (QStringList{"N/D", "GECOM VINTE"}));

    // A pointer to member lets the table name which list of the filter a case fills, so the same
    // loop covers the seven cases.
    struct Caso { const char *nome; QList<int> FiltroTelemedicina::*lista; QList<int> chaves; QStringList esperado; };
    // With Geares {10, 11} sale 3 drops out because it has no Geare at all. Employee 1 made sales
    // 1 and 3, and regional 1 covers branch 1 with sales 1 and 2.
    const Caso casos[] = {
        {"geare", &FiltroTelemedicina::geares, {10}, {"1001"}},
        {"geares", &FiltroTelemedicina::geares, {10, 11}, {"1001", "1002"}},
        {"gecom", &FiltroTelemedicina::gecoms, {20}, {"1001"}},
        {"vendedor", &FiltroTelemedicina::vendedores, {1}, {"1001", "1003"}},
        {"funcionario", &FiltroTelemedicina::funcionarios, {2}, {"1002"}},
        {"filial", &FiltroTelemedicina::filiais, {2}, {"1003"}},
        {"regional", &FiltroTelemedicina::regionais, {1}, {"1001", "1002"}},
    };
    for (const Caso &c : casos) {
        // A new filter for each case keeps the list of the previous one from narrowing the result
        // too.
        FiltroTelemedicina f = periodo("2024-03-01", "2024-03-31");
        f.*(c.lista) = c.chaves;
        EXPECT_EQ(contratos(conveniados::LeVendasTelemedicina(f, false)), c.esperado) << c.nome;
    }
    // Both seller lists apply to the same seller.
    FiltroTelemedicina f = periodo("2024-03-01", "2024-03-31");
    // No sale has employees 1 and 2 as its seller at once, so the two lists together must leave
    // nothing; joining them as alternatives would give three rows.
    f.vendedores = {1};
    f.funcionarios = {2};
    EXPECT_TRUE(conveniados::LeVendasTelemedicina(f, false).isEmpty());
}

// 6 + 4 status rows, 3 delinquent in the first branch: 10, 6, 30, 60, and the branches' rates add up to
// the synthetic one. Equal counts share a rank and the next follows; a sale without contract counts in
// the sales but not in the statuses.
TEST_F(VendasTelemedicina, ResumosRankingEAdimplencia)
{
    // The first six codes go to branch 1 and the last four to branch 2, one sale for each code.
    const int status[] = {3, 4, 5, 1, 21, 6, 2, 11, 99, 18};
    for (int i = 0; i < 10; ++i)
        venda(i + 1, i < 6 ? 1 : 2, 1, 1, "2024-03-05 10:00", false, status[i]);
    // The user sees branch 3, so it is the absent regional that keeps this sale out of the totals.
    venda(11, 3, 1, 1, "2024-03-05 10:00");   // no regional: out
    // Branch 5 belongs to regional 2 and gets four sales with a null contract. That ties it with
    // FILIAL B at 4 sales and brings regional 2 to 8 against 6 for regional 1.
    sql("insert into tbgFilial (idFilial, nmFilial, idEmpresa, idRegional) overriding system value values (5, 'FILIAL C', 1, 2);"
        "insert into segVisibilidadeFilial (idUsuario, idFilial) values (9700, 5);"
        "insert into comVenda (idVenda, cdContrato, dtVenda, idFilial, idFuncionario) overriding system value"
        " values (12, null, '2024-03-05', 5, 1), (13, null, '2024-03-05', 5, 1), (14, null, '2024-03-05', 5, 1),"
        " (15, null, '2024-03-05', 5, 1);"
        "insert into comServicoVenda (idVenda, idServico) select g, 1 from generate_series(12, 15) g");

    const auto d = conveniados::DadosVendasTelemedicina(periodo("2024-03-01", "2024-03-31"), false);
    const auto *filial = d.tabela(QStringLiteral("ResumoVendaFilial"));
    EXPECT_EQ(coluna(filial, "nmFilial"), (QStringList{"FILIAL A", "FILIAL B", "FILIAL C"}));
    EXPECT_EQ(coluna(filial, "Qtd"), (QStringList{"6", "4", "4"}));
    // After 6 sales with rank 1, the two branches with 4 sales share rank 2.
    EXPECT_EQ(coluna(filial, "Rank"), (QStringList{"1", "2", "2"}));
    EXPECT_EQ(coluna(d.tabela(QStringLiteral("ResumoVendaRegional")), "Rank"), (QStringList{"1", "2"}));

    const auto *adimplencia = d.tabela(QStringLiteral("ResumoAdimplenciaFilial"));
    ASSERT_NE(adimplencia, nullptr);
    // FILIAL C is absent here: its sales have no contract and therefore no payment status to
    // count.
    ASSERT_EQ(adimplencia->linhas.size(), 2);
    // The rates divide by the 10 rows of the whole selection, not by those of the branch. FILIAL A
    // has 3 delinquent, 3 / 10 = 30 percent, where 3 of its own 6 would give 50. Its share is 6 /
    // 10 = 60 percent.
    const struct { const char *campo; double a, b; } esperado[] = {
        {"QtdTotal", 10, 10}, {"QtdFilial", 6, 4}, {"QtdNaoEfetivado", 1, 0}, {"QtdEmDias", 1, 1},
        {"QtdInadimplente", 3, 0}, {"QtdPerdido", 1, 2}, {"PercInadimplencia", 30, 0}, {"PercCarteira", 60, 40}};
    for (const auto &e : esperado) {
        EXPECT_DOUBLE_EQ(adimplencia->valor(0, QString::fromLatin1(e.campo)).toDouble(), e.a) << e.campo;
        EXPECT_DOUBLE_EQ(adimplencia->valor(1, QString::fromLatin1(e.campo)).toDouble(), e.b) << e.campo;
    }
    const auto *regional = d.tabela(QStringLiteral("ResumoAdimplenciaRegional"));
    ASSERT_NE(regional, nullptr);
    // The regional table has its own order: REGIONAL NORTE comes first with 6 statuses, although
    // REGIONAL SUL leads in sales.
    EXPECT_EQ(regional->valor(0, "nmRegional").toString(), "REGIONAL NORTE");
    EXPECT_EQ(regional->valor(0, "QtdRegional").toInt(), 6);

    // The second argument selects the synthetic form, which replaces the detail tables with totals
    // over the same sales.
    const auto s = conveniados::DadosVendasTelemedicina(periodo("2024-03-01", "2024-03-31"), true);
    const auto *sa = s.tabela(QStringLiteral("SinteticoAdimplencia"));
    ASSERT_NE(sa, nullptr);
    EXPECT_EQ(sa->valor(0, "QtdTotal").toInt(), 10);
    // Five of the ten statuses count as active, which gives the share of 5 / 10 = 50 percent
    // checked below.
    EXPECT_EQ(sa->valor(0, "QtdAtivo").toInt(), 5);
    EXPECT_DOUBLE_EQ(sa->valor(0, "PercInadimplencia").toDouble(), 30);
    EXPECT_DOUBLE_EQ(sa->valor(0, "PercCarteira").toDouble(), 50);
    // Ten sales with a contract plus the four without one give 14; sale 11 stays out here too.
    EXPECT_EQ(s.tabela(QStringLiteral("SinteticoVendas"))->valor(0, "QtdVenda").toInt(), 14);
}

// Fees: each paid line of the sold service in the period, not a deleted invoice nor another service's
// line; the synthetic values multiply the catalogue prices by the covered persons (holder and living
// dependants of a sale, the add-on's listed persons).
TEST_F(VendasTelemedicina, MensalidadesEPessoasCobertas)
{
    // Its fees count by the day they were paid, so a March period must find them although the sale
    // itself lies outside it.
    venda(1, 1, 1, 1, "2024-01-05 10:00");    // sold before the period: its fees in the period count
    aditivo(2, 1, "2024-03-02", true);
    // Invoice 1 is paid at 23:00 on the last day and must count, but only its line of 10, since
    // the line of 50 is for service 2. Invoice 2 was paid in February, invoice 3 is marked as
    // deleted, and invoice 4 belongs to the add-on's contract.
    sql("insert into cntFatura (idFatura, idContrato, cdReferencia, dtPago, vlFatura, flPlano, flExcluida) overriding system value"
        " values (1, 1, '03/2024', '2024-03-31 23:00', 60, false, false), (2, 1, '02/2024', '2024-02-29 23:00', 10, false, false),"
        "        (3, 1, '04/2024', '2024-03-15', 10, false, true), (4, 2, '03/2024', '2024-03-10', 20, false, false);"
        "insert into cntServicoFatura (idFatura, idServico, vlServico) values (1, 1, 10), (1, 2, 50), (2, 1, 10), (3, 1, 10),"
        " (4, 1, 20);"
        // holder and two dependants on sale 1, one of them excluded
        "insert into comDependenteVenda (idDependenteVenda, idVenda, nmDependente, flExcluido) overriding system value"
        " values (1, 1, 'DEP UM', false), (2, 1, 'DEP DOIS', true);"
        "insert into comServicoCliente (idVenda, idServico, idDependenteVenda) values (1, 1, null), (1, 1, 1), (1, 1, 2);"
        "insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values (1, 'P1'), (2, 'P2'), (3, 'P3');"
        "insert into cpdAditivoDependenteCobrancaIndividual (idPessoa, idSolicitacao, idServico) values (1, 2, 1), (2, 2, 1), (3, 2, 1)");

    // Two lines remain out of five: 10 from invoice 1 and 20 from invoice 4.
    const auto m = conveniados::LeMensalidadesTelemedicina(periodo("2024-03-01", "2024-03-31"));
    ASSERT_EQ(m.size(), 2);
    EXPECT_EQ(m[0].cdContrato, "1001");
    // The value is that of the service line, not the 60 of the whole invoice.
    EXPECT_DOUBLE_EQ(m[0].vlServico, 10);
    EXPECT_EQ(m[0].cdReferencia, "03/2024");
    EXPECT_EQ(m[0].dtPago, QDate(2024, 3, 31));
    EXPECT_EQ(m[1].cdContrato, "1002");
    EXPECT_DOUBLE_EQ(m[1].vlServico, 20);

    // The period now starts in January, because the synthetic sales count by sale date and sale 1
    // was made on 5 January. It also brings in invoice 2, paid on 29 February.
    FiltroTelemedicina f = periodo("2024-01-01", "2024-03-31");
    const auto s = conveniados::DadosVendasTelemedicina(f, true);
    const auto *v = s.tabela(QStringLiteral("SinteticoVendas"));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->valor(0, "QtdVenda").toInt(), 2);
    // Sale 1 covers two persons, the holder and the dependant not excluded, and the add-on covers
    // its three listed ones. Five persons at 10,00 give 50, and at an adhesion of 5,00 give 25.
    EXPECT_DOUBLE_EQ(v->valor(0, "vlTotalServico").toDouble(), (2 + 3) * 10.0);
    EXPECT_DOUBLE_EQ(v->valor(0, "vlTotalAdesao").toDouble(), (2 + 3) * 5.0);
    const auto *sm = s.tabela(QStringLiteral("SinteticoMensalidade"));
    // Invoices 1, 2 and 4 count, with service lines of 10 + 10 + 20 = 40.
    EXPECT_EQ(sm->valor(0, "QtdFatura").toInt(), 3);
    EXPECT_DOUBLE_EQ(sm->valor(0, "VlTotal").toDouble(), 40);
}

// Opens a saved workbook with openpyxl in a separate Python process, runs the given script on it
// as wb, and returns the printed lines. Reading with another library checks the file itself and
// not the object that wrote it.
QStringList LePasta(const QString &arquivo, const QString &script)
{
    QProcess py;
    // After -c, the first extra argument is sys.argv[1], which is how the file name reaches the
    // script without being quoted into it.
    py.start(systemPython(), {QStringLiteral("-c"), QStringLiteral("import openpyxl, sys\nwb = openpyxl.load_workbook(sys.argv[1])\n") + script, arquivo});
    // An empty list after 30 seconds makes the size checks of the callers fail before they index
    // into it.
    if (!py.waitForFinished(30000))
        return {};
    const QString err = QString::fromUtf8(py.readAllStandardError());
    // Text on standard error counts as a failure of the test, warnings included, but it does not
    // stop the function: what was printed is still returned.
    if (!err.isEmpty())
        ADD_FAILURE() << err.toStdString();
    // Trimming takes off the final line break, which would otherwise add an empty last entry and
    // upset the expected number of lines.
    return QString::fromUtf8(py.readAllStandardOutput()).trimmed().split(QLatin1Char('\n'));
}

// The analytic workbook: tabs from "Adimplencia Regional" to "Vendas", title, period, headings on row 5,
// rows from 6 grey then white, money on the fee value with the reference kept beside it; a dataset without
// rows keeps its frame; the synthetic tabs read "Adimplencia", "Mensalidade", "Vendas".
TEST(PlanilhaTelemedicina, OrdemMolduraECores)
{
    using conveniados::LinhaMensalidadeTelemedicina;
    using conveniados::LinhaVendaTelemedicina;
    // Three sales fill rows 6 to 8, enough to see the fill colour go from grey to white and back
    // to grey. No payment status is given, so the payment tabs have no rows.
    QList<LinhaVendaTelemedicina> vendas;
    for (int i = 0; i < 3; ++i) {
        LinhaVendaTelemedicina v;
        v.cdContrato = QString::number(100 + i);
        v.nmFilial = i == 2 ? QStringLiteral("FILIAL B") : QStringLiteral("FILIAL A");
        v.nmRegional = QStringLiteral("REGIONAL");
        v.nmFuncionarioVenda = QStringLiteral("VENDEDOR");
        v.dtAdesao = QDate(2024, 3, 5 + i);
        vendas << v;
    }
    LinhaMensalidadeTelemedicina m;
    m.cdContrato = QStringLiteral("100");
    m.nmFilial = QStringLiteral("FILIAL A");
    m.nmRegional = QStringLiteral("REGIONAL");
    m.vlServico = 1234.5;
    m.cdReferencia = QStringLiteral("03/2024");
    m.dtPago = QDate(2024, 3, 20);
    // The same fee is passed twice.
    const auto analitico = conveniados::MontaAnaliticoTelemedicina(vendas, {m, m});
    QTemporaryDir dir;
    office::PastaDeTrabalho pasta;
    conveniados::MontaPlanilhasTelemedicina(pasta, analitico, QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"),
                                            QColor(0, 64, 128));
    const QString arquivo = dir.filePath(QStringLiteral("a.xlsx"));
    ASSERT_TRUE(pasta.salvar(arquivo));
    // The script prints eight lines, and the checks below read them by position; a new print has
    // to go at the end or the indexes must move with it.
    const QStringList visto = LePasta(arquivo, QStringLiteral(
        "print('|'.join(wb.sheetnames))\n"
        "v = wb['Vendas']\n"
        "print(v['A1'].value, v['A1'].font.b, v['A1'].font.sz, v['A1'].font.name)\n"
        "print(v['A2'].value, v['A2'].font.i, v['A2'].font.sz)\n"
        "print('|'.join(str(c.value) for c in v[5][:4]), v['A5'].font.color.rgb, v['A5'].fill.fgColor.rgb)\n"
        "print('|'.join(str(c.value) for c in v[6][:4]), v['A6'].fill.fgColor.rgb, v['A7'].fill.fgColor.rgb, v['A8'].fill.fgColor.rgb)\n"
        "m = wb['Mensalidade']\n"
        "print(m['D6'].value, m['E6'].value, m['E6'].number_format, m['B6'].value)\n"
        "print(wb['Adimplencia Filial']['G5'].value, wb['Adimplencia Regional']['G5'].value, wb['Adimplencia Filial'].max_row)\n"
        "print(wb['Vendas'].page_setup.paperSize)\n"));
    ASSERT_EQ(visto.size(), 8) << visto.join('\n').toStdString();
    EXPECT_EQ(visto[0], "Adimplencia Regional|Adimplencia Filial|Res. Mensa. Fil.|Res. Mensa. Reg.|Res. Venda Sucre|"
                        "Res. Venda Gecom|Res. Venda Geare|Res. Venda Fil.|Res. Venda Reg.|Mensalidade|Vendas");
    EXPECT_EQ(visto[1], "ANALÍTICO VENDA True 14.0 Tahoma");
    EXPECT_EQ(visto[2], "Periodo: 01/03/2024 Até 31/03/2024 True 8.0");
    // The heading fill is the colour passed in, QColor(0, 64, 128), written as opaque hexadecimal:
    // 0, 64 and 128 are 00, 40 and 80.
    EXPECT_EQ(visto[3], "Contrato|Data|Filial|Funcionário FFFFFFFF FF004080");
    EXPECT_EQ(visto[4], "100|05/03/2024|FILIAL A|VENDEDOR FFD7D9DB FFFFFFFF FFD7D9DB");
    // The reference stands in column D and the amount in E. The amount is stored as the number
    // 1234.5, and its currency look comes from the cell format alone.
    EXPECT_EQ(visto[5].toStdString(), "03/2024 1234.5 \"R$ \"###,##0.00 20/03/2024");
    EXPECT_EQ(visto[6], "Carteira(%0 Carteira(%) 5");   // no status rows: the frame only
    EXPECT_EQ(visto[7], "9");

    const auto sintetico = conveniados::MontaSinteticoTelemedicina(vendas, {m});
    office::PastaDeTrabalho ps;
    conveniados::MontaPlanilhasTelemedicina(ps, sintetico, QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"),
                                            QColor(0, 64, 128));
    const QString arquivoS = dir.filePath(QStringLiteral("s.xlsx"));
    ASSERT_TRUE(ps.salvar(arquivoS));
    const QStringList s = LePasta(arquivoS, QStringLiteral(
        "print('|'.join(wb.sheetnames))\n"
        "print(wb['Vendas']['A6'].value, wb['Mensalidade']['B6'].value, wb['Mensalidade']['B6'].number_format, wb['Adimplencia']['A1'].value)\n"));
    ASSERT_EQ(s.size(), 2);
    EXPECT_EQ(s[0], "Adimplencia|Mensalidade|Vendas");
    // Three sales are counted in the first value; the second is the total of the single fee passed
    // this time.
    EXPECT_EQ(s[1].toStdString(), "3 1234.5 \"R$ \"###,##0.00 SINTÉTICO ADIMPLÊNCIA");
}

// The window: the month of the server date, the lists of the seen places and of each role, the company
// cascade and the boxes, the date messages, the preview with its template and datasets and the workbook.
TEST_F(VendasTelemedicina, JanelaPelosWidgets)
{
    // Only sale 1 gets a Geare, so choosing that manager later must cut the workbook down to one
    // row.
    venda(1, 1, 1, 1, "2024-03-05 10:00");
    venda(2, 2, 2, 1, "2024-03-06 10:00");
    hierarquia(1, 10, 67);
    // A second company with its own regional and branch gives the cascade something to separate.
    // The branch is made visible to user 9700, otherwise it would not be listed.
    sql("insert into tbgEmpresa (idEmpresa, nmEmpresa, nmRazaoSocial) overriding system value values (2, 'E2', 'EMPRESA DOIS');"
        "insert into tbgRegional (idRegional, nmRegional) overriding system value values (3, 'REGIONAL LESTE');"
        "insert into tbgFilial (idFilial, nmFilial, idEmpresa, idRegional, idRamoDeAtividade) overriding system value"
        " values (6, 'FILIAL D', 2, 3, 1);"
        "insert into segVisibilidadeFilial (idUsuario, idFilial) values (9700, 6)");
    // Set before the window is created, because the window takes its first period from this date:
    // 14 February 2024 gives 1 to 29 February, the end of a leap-year month.
    Local->dtServidor = QDateTime(QDate(2024, 2, 14), QTime(9, 0));
    // Records messages and loading texts so that they can be checked after each click.
    MessageRecorder msgs;
    auto *tela = new TfrmImpVendaTelemedicina;
    tela->show();
    EXPECT_EQ(tela->windowTitle(), "Relatório Vendas TeleMedicina");
    EXPECT_EQ(tela->edtIni->text(), "01/02/2024");
    EXPECT_EQ(tela->edtFim->text(), "29/02/2024");
    auto textos = [](QListWidget *l) {
        QStringList r;
        for (int i = 0; i < l->count(); ++i)
            r << l->item(i)->text();
        return r;
    };
    EXPECT_EQ(textos(tela->clbEmpresa), (QStringList{"EMPRESA DOIS", "EMPRESA UM"}));
    // FILIAL OCULTA is absent because the user does not see it, while the branch without a
    // regional is listed although its sales do not count.
    EXPECT_EQ(textos(tela->clbFilial), (QStringList{"FILIAL A", "FILIAL B", "FILIAL D", "FILIAL SEM REGIONAL"}));
    EXPECT_EQ(textos(tela->clbGerenteRegional), (QStringList{"GEARE DEZ", "GEARE ONZE"}));
    EXPECT_EQ(textos(tela->clbGerenteComercial), (QStringList{"GECOM VINTE"}));
    EXPECT_EQ(textos(tela->clbVendedores), (QStringList{"VENDEDOR DOIS", "VENDEDOR UM"}));
    // Holds the employees whose position does not sell; the two sellers appear in their own list.
    EXPECT_EQ(textos(tela->clbFuncionario), (QStringList{"GEARE DEZ", "GEARE ONZE", "GECOM VINTE", "SUCRE TRINTA"}));

    // Checking a company refills the regionals and branches with nothing checked.
    tela->chkFilial->click();
    // The branches are checked first so that the next step can show that the refill drops the
    // marks.
    EXPECT_EQ(tela->clbFilial->item(0)->checkState(), Qt::Checked);
    // The names are sorted, which puts EMPRESA DOIS at index 0 although its key is the higher one.
    tela->clbEmpresa->item(0)->setCheckState(Qt::Checked);   // EMPRESA DOIS
    EXPECT_EQ(textos(tela->clbRegional), (QStringList{"REGIONAL LESTE"}));
    EXPECT_EQ(textos(tela->clbFilial), (QStringList{"FILIAL D"}));
    EXPECT_EQ(tela->clbFilial->item(0)->checkState(), Qt::Unchecked);
    // One company was checked by hand, so the first click on the box completes the selection and
    // the second clears it.
    tela->chkEmpresa->click();   // both companies
    EXPECT_EQ(tela->clbFilial->count(), 4);
    tela->chkEmpresa->click();   // none
    EXPECT_EQ(tela->clbEmpresa->item(1)->checkState(), Qt::Unchecked);

    struct Caso { QLineEdit *campo; const char *mensagem; };
    for (const Caso &c : {Caso{tela->edtIni, "Informe a Data Inicial"}, Caso{tela->edtFim, "Informe a Data Final"}}) {
        // Both dates are set to valid ones on each pass, so only the field under test can cause
        // the message.
        tela->edtIni->setText(QStringLiteral("01/03/2024"));
        tela->edtFim->setText(QStringLiteral("31/03/2024"));
        // 31 February does not exist; an impossible date gets the same message as a date that was
        // not filled in.
        c.campo->setText(QStringLiteral("31/02/2024"));
        msgs.clear();
        tela->btnVisualizar->click();
        EXPECT_EQ(msgs.last(), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(msgs.messages.last().kind, MessageSink::Kind::Error);
    }
    tela->edtIni->setText(QStringLiteral("01/03/2024"));
    tela->edtFim->setText(QStringLiteral("31/03/2024"));
    // Index 0 is GEARE DEZ, the manager of sale 1. The mark stays set for the previews and the
    // first workbook below.
    tela->clbGerenteRegional->item(0)->setCheckState(Qt::Checked);
    QStringList vistos;
    // Stands in for the preview window and records three entries per report: the template name,
    // the period text and whether preparing it gave at least one page.
    TfrmImpVendaTelemedicina::Visualizador() = [&](report::Report &r) {
        vistos << r.templateName() << r.variable(QStringLiteral("Periodo")).toString();
        r.prepare();
        vistos << QString::number(r.preparedPages().size() > 0);
    };
    msgs.clear();
    tela->btnVisualizar->click();
    EXPECT_TRUE(msgs.messages.isEmpty()) << msgs.last().toStdString();
    // The key of the checked manager is kept as text and is filled by the time the preview has
    // run.
    EXPECT_EQ(tela->idGeare, "10");
    tela->rbSintetico->click();
    tela->btnVisualizar->click();
    EXPECT_EQ(vistos, (QStringList{"VendasTelemedicinaAnalitico", "Perído: 01/03/2024 Até 31/03/2024", "1",
                                   "VendasTelemedicinaSintetico", "Perído: 01/03/2024 Até 31/03/2024", "1"}));
    // Removes the hook, which holds references to local variables of this test.
    TfrmImpVendaTelemedicina::Visualizador() = {};

    QStringList abertos;
    // Takes the place of the program that would open the workbook: it notes the path and reports
    // success.
    office::definirAbridor([&](const QString &a) { abertos << a; return true; });
    tela->rbAnalitico->click();
    tela->btnExcel->click();
    office::definirAbridor({});
    ASSERT_EQ(abertos.size(), 1);
    EXPECT_EQ(msgs.loadingTexts.last(), "Gerando Excel. Aguarde...");
    // The loading window must be closed again once the file is ready.
    EXPECT_FALSE(msgs.loadingOpen);
    // The last used row is 6, the first one after the headings, so the sheet holds a single sale.
    const QStringList visto = LePasta(abertos[0], QStringLiteral("v = wb['Vendas']\nprint(v.max_row, v['A6'].value, v['C6'].value)\n"));
    EXPECT_EQ(visto, (QStringList{"6 1001 FILIAL A"}));   // only the sale of regional manager 10

    // A workbook that cannot be written: each form's message, the loading window closed, nothing opened.
    QTemporaryDir dir;
    // An ordinary file is used as if it were a folder: no folder can be created below it, so
    // saving the workbook must fail.
    QFile arquivo(dir.filePath(QStringLiteral("arquivo")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    Local->PastaTemporaria = arquivo.fileName() + QStringLiteral("/sub");
    office::definirAbridor([&](const QString &a) { abertos << a; return true; });
    // The failure is tried in both forms because each has its own message text.
    for (QRadioButton *tipo : {tela->rbAnalitico, tela->rbSintetico}) {
        tipo->click();
        msgs.clear();
        tela->btnExcel->click();
        ASSERT_FALSE(msgs.messages.isEmpty());
        EXPECT_EQ(msgs.last(), tipo == tela->rbAnalitico ? "erro Ao Gerar O excel" : "Erro Ao Gerar Excel");
        EXPECT_EQ(msgs.messages.last().kind, MessageSink::Kind::Error);
        EXPECT_FALSE(msgs.loadingOpen);
    }
    office::definirAbridor({});
    // Still the single path from the successful export, so neither failed attempt opened anything.
    EXPECT_EQ(abertos.size(), 1);
    tela->close();
}

// The demo rows show both forms for the current month.
class DemoTelemedicina : public DbTest {};

TEST_F(DemoTelemedicina, MostraAsDuasFormas)
{
    // The demo rows are loaded through the owner's connection before the user is given sight of
    // branches 1 and 2.
    db::Migrator(ownerConnection()).seed({{QStringLiteral("ADMIN_SENHA_MD5"), QStringLiteral("0")}});
    entraComo(9701, QStringLiteral("demo.tele"), {109000188});
    sql("insert into segVisibilidadeFilial (idUsuario, idFilial) values (9701, 1), (9701, 2)");
    const QDate hoje = QDate::currentDate();
    FiltroTelemedicina f;
    f.idUsuario = 9701;
    f.inicio = QDate(hoje.year(), hoje.month(), 1);
    // Goes to the first day of the next month and one day back, which fits months of any length:
    // from 1 February 2024 to 1 March, then to 29 February.
    f.fim = f.inicio.addMonths(1).addDays(-1);
    // Other demos sell services billed per person this month too: the telemedicine demo's rows are among them.
    const auto a = conveniados::DadosVendasTelemedicina(f, false);
    // Asks only that the given contracts are among the rows, in whatever order, and ignores extra
    // ones. It uses the table without a null check, so the dataset must exist.
    const auto contem = [](const conveniados::TabelaTelemedicina *t, const QStringList &contratos) {
        QStringList vistos;
        for (int i = 0; i < t->linhas.size(); ++i)
            vistos << t->valor(i, QStringLiteral("cdContrato")).toString();
        for (const QString &c : contratos)
            if (!vistos.contains(c))
                return false;
        return true;
    };
    EXPECT_TRUE(contem(a.tabela(QStringLiteral("AnaliticoVenda")), {"257001", "257002", "257003", "257004"}));
    EXPECT_TRUE(contem(a.tabela(QStringLiteral("AnaliticoMensalidade")), {"257001", "257002", "257004"}));
    // An exact number is possible here, unlike for the contracts, because the user sees only two
    // branches and other demo rows cannot add a third.
    EXPECT_EQ(a.tabela(QStringLiteral("ResumoAdimplenciaFilial"))->linhas.size(), 2);
    const auto s = conveniados::DadosVendasTelemedicina(f, true);
    // A lower limit of four, the number of demo contracts looked for above, leaves room for sales
    // from other demos.
    EXPECT_GE(s.tabela(QStringLiteral("SinteticoVendas"))->valor(0, "QtdVenda").toInt(), 4);
    EXPECT_GE(s.tabela(QStringLiteral("SinteticoAdimplencia"))->valor(0, "QtdTotal").toInt(), 4);
}

} // namespace
