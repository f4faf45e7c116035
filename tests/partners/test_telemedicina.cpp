#include "tests/support/PgFixture.h"

#include "partners/convenios/ResumoTelemedicina.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

class Telemedicina : public DbTest {};

// flVenda follows the position shown in idCargo: the login career's position first, the payroll
// career's otherwise; an employee without any career does not sell.
TEST_F(Telemedicina, VendedorSegueOCargoDaUltimaCarreira)
{
    sql("insert into dbFolha.folCargo (idCargo, nmCargo, flVenda) values (9901, 'Vendedor', true), "
        "(9902, 'Gerente', false);"
        "insert into dbFolha.folFuncionario (idFuncionario, nmFuncionario) values "
        "(9901, 'Só folha vendedor'), (9902, 'Login gerente sobre folha vendedor'), (9903, 'Sem carreira'),"
        "(9904, 'Carreira mais nova gerente');"
        "insert into dbFolha.folCarreira (idFuncionario, idCargo, dtInicio) values "
        "(9901, 9901, '2024-01-01'), (9902, 9901, '2024-01-01'),"
        "(9904, 9901, '2023-01-01'), (9904, 9902, '2024-01-01');"
        "insert into dbFolha.folFuncionarioCarreira (idFuncionario, idCargo, dtInicio) values "
        "(9902, 9902, '2024-02-01');");
    const struct { int id; bool venda; } casos[] = {{9901, true}, {9902, false}, {9903, false}, {9904, false}};
    for (const auto &c : casos) {
        EXPECT_EQ(ownerValue("select flVenda from dbFolha.vwUltimaCarreiraFuncionario where idFuncionario = :id",
                             {{"id", c.id}}).toBool(), c.venda) << c.id;
    }
    // The new column closes the view, after the ones existing readers select by position.
    EXPECT_EQ(ownerValue("select attname::text from pg_attribute where attrelid = 'dbfolha.vwultimacarreirafuncionario'::regclass "
                         "and attnum > 0 order by attnum desc limit 1").toString(), "flvenda");
}

// Each hierarchy view shows only its own kind of record.
TEST_F(Telemedicina, ViewsDeHierarquiaSeparamVendaEAditivo)
{
    EXPECT_EQ(ownerValue("select pg_get_viewdef('comVendaNivelHierarquia'::regclass) like '%idvenda IS NOT NULL%'").toBool(), true);
    EXPECT_EQ(ownerValue("select pg_get_viewdef('cpdAditivoNivelHierarquia'::regclass) like '%idcpdaditivo IS NOT NULL%'").toBool(), true);
    EXPECT_EQ(ownerValue("select count(*) from comVendaNivelHierarquia V join cpdAditivoNivelHierarquia A "
                         "on A.idHistoricoHierarquia = V.idHistoricoHierarquia").toInt(), 0);
}

// Equal counts share a rank and the next count takes the next rank, without a gap.
TEST(ResumoTelemedicina, RankingDensoSemLacuna)
{
    const QList<QPair<QString, double>> linhas = {{"B", 1}, {"A", 1}, {"C", 1}, {"A", 1}, {"B", 1}, {"D", 1},
                                                  {"A", 1}};
    const auto r = conveniados::RankingDenso(linhas);
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(r[0].nome, "A"); EXPECT_EQ(r[0].valor, 3); EXPECT_EQ(r[0].rank, 1);
    EXPECT_EQ(r[1].nome, "B"); EXPECT_EQ(r[1].rank, 2);
    EXPECT_EQ(r[2].valor, 1); EXPECT_EQ(r[2].rank, 3);
    EXPECT_EQ(r[3].valor, 1); EXPECT_EQ(r[3].rank, 3);

    // Sums of money equal to the cent tie.
    const auto m = conveniados::RankingDenso({{"X", 0.1}, {"X", 0.2}, {"Y", 0.3}, {"Z", 0.29}});
    ASSERT_EQ(m.size(), 3);
    EXPECT_EQ(m[0].rank, 1);
    EXPECT_EQ(m[1].rank, 1);
    EXPECT_EQ(m[2].nome, "Z");
    EXPECT_EQ(m[2].rank, 2);
}

// 6 + 4 rows, 3 delinquent in the first branch: 10, 6, 30, 60; the rates of the branches add up to the
// synthetic ones, and an empty selection gives zeros.
TEST(ResumoTelemedicina, AdimplenciaSobreATotalDaSelecao)
{
    QList<conveniados::LinhaStatus> linhas;
    for (int s : {3, 4, 5, 1, 21, 6})
        linhas.append({"Filial A", s});
    for (int s : {2, 11, 99, 18})
        linhas.append({"Filial B", s});
    const auto r = conveniados::ResumoAdimplenciaPorGrupo(linhas);
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].nome, "Filial A");
    EXPECT_EQ(r[0].qtdTotal, 10);
    EXPECT_EQ(r[0].qtdGrupo, 6);
    EXPECT_DOUBLE_EQ(r[0].percInadimplencia, 30);
    EXPECT_DOUBLE_EQ(r[0].percCarteira, 60);
    EXPECT_EQ(r[0].qtdNaoEfetivado, 1);
    EXPECT_EQ(r[0].qtdEmDias, 1);
    EXPECT_EQ(r[0].qtdPerdido, 1);
    EXPECT_EQ(r[1].qtdEmDias, 1);
    EXPECT_EQ(r[1].qtdPerdido, 2);
    EXPECT_DOUBLE_EQ(r[1].percCarteira, 40);

    const auto s = conveniados::ResumoAdimplenciaSintetico(linhas);
    EXPECT_EQ(s.qtdTotal, 10);
    EXPECT_EQ(s.qtdGrupo, 5); // codes 1 to 5
    EXPECT_DOUBLE_EQ(s.percInadimplencia, r[0].percInadimplencia + r[1].percInadimplencia);
    EXPECT_DOUBLE_EQ(s.percCarteira, 50);

    const auto vazio = conveniados::ResumoAdimplenciaSintetico({});
    EXPECT_EQ(vazio.qtdTotal, 0);
    EXPECT_DOUBLE_EQ(vazio.percInadimplencia, 0);
    EXPECT_DOUBLE_EQ(vazio.percCarteira, 0);
    EXPECT_TRUE(conveniados::ResumoAdimplenciaPorGrupo({}).isEmpty());
}

} // namespace
