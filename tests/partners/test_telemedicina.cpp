#include "tests/support/PgFixture.h"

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

} // namespace
