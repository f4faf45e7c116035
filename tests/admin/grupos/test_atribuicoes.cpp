/*
 * Exercises the assignment of users, types and operations to groups, and of access lists to a
 * single user, against the database of AdminTest. Most tests prepare rows with plain SQL, call the
 * class under test, then check both what it lists and what the tables and history hold. Rows
 * inserted by plain SQL leave no history in segUsuarioVevevBAK, so the counts there measure the
 * calls alone.
 */
#include "tests/admin/AdminFixture.h"
#include "admin/usuarios/AcessosUsuario.h"
#include "admin/grupos/OperacoesDosGrupos.h"
#include "admin/grupos/SubDetalheAtribuicao.h"
#include "core/db/DbError.h"

#include <QSet>

namespace {

// Keeps the order of the items, so a comparison with a literal list also checks the sorting.
QList<int> chaves(const QVector<ItemAcesso> &itens)
{
    QList<int> r;
    for (const auto &i : itens) r << i.chave;
    return r;
}

} // namespace

class Atribuicoes : public AdminTest {};

TEST_F(Atribuicoes, UsersOfAGroupWriteOnlyTheDifference)
{
    sql("insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values (4, 'Davi Lopes')");
    sql("insert into segUsuario (idPessoa, nmLogin, idFilial) values (4, 'DAVI', 1)");
    // Group 1 starts with ADMIN and BRUNA; DAVI, user 4, stays outside.
    sql("insert into segUsuarioVevev values (1, 1), (2, 1)");
    SubDetalheAtribuicao a(SubDetalheAtribuicao::Usuarios);

    auto itens = a.SubDetalhes(1, false);
    // ASSERT stops the test here if the size is wrong, before the indexes below could run past the
    // end.
    ASSERT_EQ(itens.size(), 3);
    EXPECT_EQ(itens[0].texto, QStringLiteral("ADMIN - Administrador"));
    EXPECT_TRUE(itens[0].presente);
    EXPECT_FALSE(itens[2].presente);
    EXPECT_EQ(a.SubDetalhes(1, true).size(), 2) << "only the assigned ones";

    QSet<int> antes;
    for (const auto &i : itens)
        if (i.presente) antes.insert(i.chave);
    // ADMIN stays, BRUNA is unchecked, DAVI checked; a check undone before saving counts as unchanged.
    const auto dif = SubDetalheAtribuicao::Calcula(antes, {{1, true}, {2, false}, {4, true}});
    EXPECT_EQ(dif.inserir, QList<int>{4});
    EXPECT_EQ(dif.excluir, QList<int>{2});
    // The final marks equal the starting set {1, 2}, so there is nothing to insert or delete.
    EXPECT_TRUE(SubDetalheAtribuicao::Calcula(antes, {{1, true}, {2, true}, {4, false}}).vazia());

    a.Grava(1, dif);
    EXPECT_EQ(a.Selecionados(1), (QList<int>{1, 4}));
    // The history holds exactly the two changes, under the administrator's login.
    EXPECT_EQ(conta("select count(*) as v from dbSeguranca.segUsuarioVevevBAK"), 2);
    EXPECT_EQ(conta("select count(*) as v from dbSeguranca.segUsuarioVevevBAK"
                    " where idPessoa = 4 and idVevev = 1 and cdOPeracao = 'I' and nmUsuario = 'ADMIN'"
                    "   and dtSeguranca is not null"), 1);
    EXPECT_EQ(conta("select count(*) as v from dbSeguranca.segUsuarioVevevBAK"
                    " where idPessoa = 2 and cdOPeracao = 'D'"), 1);
    // Seen from the user's side, too.
    EXPECT_EQ(chaves(AcessosUsuario(4).Itens(AcessosUsuario::Grupos)), QList<int>{1});
}

TEST_F(Atribuicoes, AFailedWriteLeavesNothingBehind)
{
    sql("insert into segUsuarioVevev values (2, 1)");
    SubDetalheAtribuicao a(SubDetalheAtribuicao::Usuarios);
    SubDetalheAtribuicao::Diferenca dif;
    dif.inserir = {1, 777};   // 777 is no user: its membership row breaks the key
    // Removing user 2 would succeed on its own, so finding him still a member shows that the whole
    // call was undone.
    dif.excluir = {2};
    EXPECT_ANY_THROW(a.Grava(1, dif));
    EXPECT_EQ(a.Selecionados(1), QList<int>{2});
    // The history rows must be undone together with the memberships.
    EXPECT_EQ(conta("select count(*) as v from dbSeguranca.segUsuarioVevevBAK"), 0);
}

// Each access list of a user adds and removes through the one call: repeated keys and pairs already
// stored are written once, and only what was written leaves an audit row.
TEST_F(Atribuicoes, EveryListOfAUserAddsAndRemovesItsPairs)
{
    // The base fixture has no companies or payroll items, so this test supplies its own.
    sql("insert into tbgEmpresa (idEmpresa, nmEmpresa) overriding system value values (1, 'Empresa A'), (2, 'Empresa B')");
    sql("insert into dbFolha.folRubrica (idRubrica, nmRubrica) overriding system value values (1, 'Horas extras'), (2, 'Adicional')");
    sql("insert into segUsuarioVevev values (2, 1)");
    // Each case reads as keys to add, expected list, keys to remove, expected list. For the
    // branches the user starts with 1, 2 and 3: adding {4, 1, 4} gives 1 to 4, and removing 4
    // restores the start.
    const struct {
        AcessosUsuario::Lista lista;
        QList<int> adiciona, depois, remove, fim;
    } casos[] = {
        {AcessosUsuario::Filiais, {4, 1, 4}, {1, 2, 3, 4}, {4}, {1, 2, 3}},
        {AcessosUsuario::Grupos, {3, 1, 3}, {1, 3}, {1}, {3}},
        {AcessosUsuario::Locais, {1, 2, 1}, {1, 2}, {1}, {2}},
        {AcessosUsuario::TiposItem, {2, 1, 2}, {1, 2}, {2}, {1}},
        {AcessosUsuario::TiposMovimento, {3, 1}, {1, 3}, {3}, {1}},
        {AcessosUsuario::Empresas, {2, 1}, {1, 2}, {1}, {2}},
        {AcessosUsuario::Rubricas, {1, 2}, {1, 2}, {1}, {2}},
    };
    AcessosUsuario a(2);
    // The lists come in their own display order; sorting the keys lets the cases ignore it.
    const auto ordenadas = [&a](AcessosUsuario::Lista l) {
        QList<int> r = chaves(a.Itens(l));
        std::sort(r.begin(), r.end());
        return r;
    };
    for (const auto &c : casos) {
        a.Adiciona(c.lista, c.adiciona);
        EXPECT_EQ(ordenadas(c.lista), c.depois) << c.lista;
        // Remove reports a refusal as text, so an empty string means it went through.
        EXPECT_EQ(a.Remove(c.lista, c.remove), QString()) << c.lista;
        EXPECT_EQ(ordenadas(c.lista), c.fim) << c.lista;
    }
    EXPECT_EQ(conta("select count(*) as v from dbSeguranca.segUsuarioVevevBAK where idPessoa = 2 and idVevev = 3"
                    " and cdOPeracao = 'I'"), 1);
    // The two rows are the insertion of group 3 and the deletion of group 1.
    EXPECT_EQ(conta("select count(*) as v from dbSeguranca.segUsuarioVevevBAK"), 2) << "group 1 was stored already";
}

// A call the server refuses writes none of its pairs, whatever came before the refused part.
TEST_F(Atribuicoes, ARefusedCallWritesNothing)
{
    sql("insert into segUsuarioVevev values (2, 1)");
    // This login holds a single code, so the same difference has one permitted and one refused
    // half.
    entraComo(3, QStringLiteral("CAIO"), {107051038});   // may add members, not remove them
    SubDetalheAtribuicao a(SubDetalheAtribuicao::Usuarios);
    SubDetalheAtribuicao::Diferenca dif;
    dif.inserir = {1};
    dif.excluir = {2};
    // The refused part differs by case: the first mixes a permitted insertion with a refused
    // deletion, the other two are refused insertions into a group's and a user's item types.
    const struct {
        std::function<void()> grava;
        const char *recusa;
    } casos[] = {
        {[&] { a.Grava(1, dif); }, "Sem permissão para Excluir nesta janela!"},
        {[] { SubDetalheAtribuicao(SubDetalheAtribuicao::TiposItem).Grava(1, {{1, 2}, {}}); },
         "Sem permissão para Incluir nesta janela!"},
        {[] { AcessosUsuario(2).Adiciona(AcessosUsuario::TiposItem, {1}); }, "Sem permissão para Incluir nesta janela!"},
    };
    for (const auto &c : casos) {
        try {
            c.grava();
            // Reached when the call did not throw. An exception of another type is not caught here
            // and fails the test as well.
            ADD_FAILURE() << c.recusa;
        } catch (const db::ProcedimentoRecusado &e) {
            EXPECT_EQ(e.mensagemServidor(), QString::fromUtf8(c.recusa));
        }
    }
    EXPECT_EQ(a.Selecionados(1), QList<int>{2});
    // Counts cannot be negative, so a sum of 0 proves that both tables are empty for these cases.
    EXPECT_EQ(conta("select count(*) as v from estVevevTipoItem")
                  + conta("select count(*) as v from estUsuarioTipoItem where idUsuario = 2"), 0);
    EXPECT_EQ(conta("select count(*) as v from dbSeguranca.segUsuarioVevevBAK"), 0);

    // With the deletion gone, the same difference passes under the same login, so the refusal came
    // from that half.
    dif.excluir.clear();
    a.Grava(1, dif);
    EXPECT_EQ(a.Selecionados(1), (QList<int>{1, 2})) << "what he may do goes through";
}

TEST_F(Atribuicoes, TypesOfAGroupAndTheGroupFilter)
{
    SubDetalheAtribuicao mov(SubDetalheAtribuicao::TiposMovimento);
    // Starting from an empty set, a checked type 2 becomes one insertion.
    mov.Grava(3, SubDetalheAtribuicao::Calcula({}, {{2, true}}));
    // A user row of the same type is not the group's.
    sql("insert into segVisibilidadeTipoMovimento (idUsuario, idTipoMovimento) values (2, 1)");
    EXPECT_EQ(mov.Selecionados(3), QList<int>{2});
    EXPECT_EQ(mov.SubDetalhes(3, false).size(), 3);
    EXPECT_EQ(mov.SubDetalhes(3, false, 1).size(), 1) << "a chosen type lists only that type";
    ASSERT_EQ(mov.Grupos(2).size(), 1);
    EXPECT_EQ(mov.Grupos(2)[0].nmVevev, QStringLiteral("GERENTES"));
    // Type 1 was given to a user and to no group, so it must not bring up a group.
    EXPECT_TRUE(mov.Grupos(1).isEmpty());
    // Compared with the table's count instead of a fixed number, so the check holds even if the
    // login setup adds groups.
    EXPECT_EQ(mov.Grupos().size(), conta("select count(*) as v from segVevev")) << "every group";

    SubDetalheAtribuicao itens(SubDetalheAtribuicao::TiposItem);
    EXPECT_EQ(itens.SubDetalhes(1, false).size(), 3) << "inactive item types are listed too";
    itens.Grava(1, SubDetalheAtribuicao::Calcula({}, {{3, true}, {1, true}}));
    // From {1, 3} with 3 unchecked, the difference is a single deletion and type 1 is left alone.
    itens.Grava(1, SubDetalheAtribuicao::Calcula({1, 3}, {{1, true}, {3, false}}));
    EXPECT_EQ(itens.Selecionados(1), QList<int>{1});
}

TEST_F(Atribuicoes, LastVisibleBranchStays)
{
    // One stock location in each of the user's three branches, so that the cascade below can be
    // counted.
    sql("insert into estUsuarioLocal values (2, 1), (2, 2), (2, 3)");
    AcessosUsuario a(2);
    ASSERT_EQ(chaves(a.Itens(AcessosUsuario::Filiais)), (QList<int>{1, 2, 3}));
    EXPECT_EQ(a.Itens(AcessosUsuario::Filiais)[0].colunas, (QStringList{"ALFA", "ADM NORTE"}));

    // The refusal comes back as a message and not as an exception, and it covers the whole call:
    // none of the three branches is removed.
    EXPECT_EQ(a.Remove(AcessosUsuario::Filiais, {1, 2, 3}), QStringLiteral("Não é permitido remover todas as filiais."));
    EXPECT_EQ(a.Itens(AcessosUsuario::Filiais).size(), 3);
    // A list that shows fewer rows than he has still cannot empty his branches.
    sql("delete from segVisibilidadeFilial where idUsuario = 2 and idFilial = 3");
    // Branches 1 and 2 are all he has left now, so removing both is refused even though the call
    // names just two.
    EXPECT_FALSE(a.Remove(AcessosUsuario::Filiais, {1, 2}).isEmpty());

    // All but one: the removed branches take the user's stock locations in them along.
    sql("insert into segVisibilidadeFilial (idUsuario, idFilial) values (2, 3)");
    EXPECT_EQ(a.Remove(AcessosUsuario::Filiais, {1, 2}), QString());
    EXPECT_EQ(chaves(a.Itens(AcessosUsuario::Filiais)), QList<int>{3});
    EXPECT_EQ(conta("select count(*) as v from estUsuarioLocal where idUsuario = 2"), 1);
    // The count above has shown a single row, so this reads its id: location 3, in the branch that
    // stayed.
    EXPECT_EQ(conta("select idLocal as v from estUsuarioLocal where idUsuario = 2"), 3);
}

TEST_F(Atribuicoes, CandidatesNeverRepeatAndFollowFilters)
{
    AcessosUsuario a(2);
    EXPECT_EQ(chaves(a.Candidatos(AcessosUsuario::Filiais)), QList<int>{4});
    // Leaves the user with branch 2 alone, so branches 1 and 3 become candidates again beside 4.
    sql("delete from segVisibilidadeFilial where idUsuario = 2 and idFilial in (1, 3)");
    EXPECT_EQ(chaves(a.Candidatos(AcessosUsuario::Filiais, 1)), QList<int>{1});
    // The expected order {4, 3} is by name, DELTA before GAMA, not by id.
    EXPECT_EQ(chaves(a.Candidatos(AcessosUsuario::Filiais, 2, 2)), (QList<int>{4, 3}));

    sql("insert into estUsuarioLocal values (2, 1)");
    EXPECT_EQ(chaves(a.Candidatos(AcessosUsuario::Locais, 1)), QList<int>{2});
    // Location 3 is offered although the user no longer has its branch, so location candidates do
    // not depend on branch visibility.
    ASSERT_EQ(a.Candidatos(AcessosUsuario::Locais, 2).size(), 1);
    EXPECT_EQ(a.Candidatos(AcessosUsuario::Locais, 2)[0].colunas[0], QStringLiteral("GAMA | Depósito Gama"));
    EXPECT_EQ(chaves(a.Candidatos(AcessosUsuario::TiposItem)), (QList<int>{2, 1})) << "active item types only";

    a.Adiciona(AcessosUsuario::Locais, {2, 3});
    EXPECT_EQ(a.Itens(AcessosUsuario::Locais).size(), 3);
    // Of the three locations he now holds, the second is the one flagged flTombamento.
    EXPECT_EQ(chaves(a.Itens(AcessosUsuario::Locais, true)), QList<int>{2}) << "asset locations only";
    a.Adiciona(AcessosUsuario::TiposMovimento, {3, 1});
    // An empty list must be accepted without an exception.
    a.Adiciona(AcessosUsuario::Rubricas, {});
    EXPECT_EQ(chaves(a.Itens(AcessosUsuario::TiposMovimento)), (QList<int>{1, 3}));
    EXPECT_EQ(chaves(a.Candidatos(AcessosUsuario::TiposMovimento)), QList<int>{2});
}

TEST_F(Atribuicoes, DiscountRowIsInsertedOnceThenUpdated)
{
    AcessosUsuario a(2);
    // No row exists yet, and a missing limit reads as zero.
    EXPECT_EQ(a.LeDesconto(), 0.0);
    a.AplicaDesconto(7.5);
    a.AplicaDesconto(12.25);
    // 12.25 has an exact binary form, so comparing doubles for equality works; a value such as
    // 12.1 might need a tolerance.
    EXPECT_EQ(a.LeDesconto(), 12.25);
    EXPECT_EQ(conta("select count(*) as v from cntParametro where idUsuario = 2"), 1);
    EXPECT_EQ(AcessosUsuario(1).LeDesconto(), 0.0) << "each user has his own limit";
}

TEST_F(Atribuicoes, OperationsOfGroupsLeaveTheirHistory)
{
    // Operation 3 belongs to system 2 and is left out when system 1 is asked for.
    EXPECT_EQ(chaves(OperacoesDosGrupos::Candidatas(1, 1)), (QList<int>{1, 2}));
    // Without a system every operation is offered (the administrator's own among them).
    EXPECT_EQ(OperacoesDosGrupos::Candidatas(1, 0).size(), conta("select count(*) as v from segOperacao"));
    OperacoesDosGrupos::Adiciona(1, {1, 2, 3});
    // Checks the three keys one by one because the full list also holds operations outside this
    // test's numbers.
    const QList<int> resto = chaves(OperacoesDosGrupos::Candidatas(1, 0));
    EXPECT_FALSE(resto.contains(1) || resto.contains(2) || resto.contains(3)) << "a linked operation is not offered again";
    EXPECT_EQ(OperacoesDosGrupos::Operacoes(1, 2).size(), 1);
    OperacoesDosGrupos::Remove(1, {3});
    EXPECT_EQ(conta("select count(*) as v from dbSeguranca.segOperacaoVevevBak where idVevev = 1 and cdOPeracao = 'I'"
                    " and nmUsuario = 'ADMIN'"), 3);
    // Reads the operation id of the one deletion so far. It has to come before the next Remove,
    // which deletes two more operations.
    EXPECT_EQ(conta("select idOperacao as v from dbSeguranca.segOperacaoVevevBak where cdOPeracao = 'D'"), 3);
    // Removing every operation leaves the group and its members.
    sql("insert into segUsuarioVevev values (2, 1)");
    OperacoesDosGrupos::Remove(1, {1, 2});
    EXPECT_EQ(conta("select count(*) as v from segUsuarioVevev where idVevev = 1"), 1);

    int cd = 0;
    // Surrounding blanks are accepted and the number is returned through the second argument; a
    // text with a letter in it is refused below.
    EXPECT_TRUE(OperacoesDosGrupos::CodigoDaBusca(" 105013000 ", cd));
    EXPECT_EQ(cd, 105013000);
    EXPECT_FALSE(OperacoesDosGrupos::CodigoDaBusca("1050a", cd));
}
