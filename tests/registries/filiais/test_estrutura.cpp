/*
 * Tests the branch structure services directly, without forms: managers, linked branches,
 * coordination links, commercial cards, the address book dataset and the employee search. The
 * Estrutura fixture holds five branches that differ in the attributes the queries filter on, and
 * the tests infer from names and counts which of them were left out. Writers are mostly checked by
 * counting rows afterwards, and several are run again to show that repeating them adds nothing.
 */
#include "tests/support/PgFixture.h"
#include "registries/filiais/AgendaFiliais.h"
#include "registries/filiais/CartaoComercial.h"
#include "registries/filiais/CoordenacaoFilial.h"
#include "registries/filiais/GestoresFilial.h"
#include "registries/filiais/SelecaoFiliais.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"

using testsupport::DbTest;

class Estrutura : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        entraComo(990, QStringLiteral("CADASTRO"), {102015000, 106060007, 107051039});   // 107051039: "Adicionar" linked branch
        // Each branch covers one case: 10 and 12 are ordinary, 11 is deactivated, 13 belongs to a
        // deactivated company and 14 has no branch type. Changing one of these flags shifts the
        // expected counts in several tests.
        sql("insert into tbgRegional (idRegional, nmRegional) values (1, 'NORTE'), (2, 'SUL');"
            "insert into tbgRegional (idRegional, nmRegional, flDesativada) values (3, 'ANTIGA', true);"
            "insert into tbgEmpresa (idEmpresa, nmEmpresa, cdCNPJBasico) values (1, 'ALFA', '11.111.111'),"
            " (2, 'BETA', '22.222.222');"
            "insert into tbgEmpresa (idEmpresa, nmEmpresa, flDesativado) values (3, 'GAMA', true);"
            "insert into TbgTipoFilial (idTipoFilial, nmTipoFilial) values (1, 'LOJA');"
            "insert into tbgEstado (idEstado, nmEstado, sgEstado) values (1, 'CEARÁ', 'CE');"
            "insert into tbgCidade (idCidade, nmCidade, idEstado) values (1, 'FORTALEZA', 1);"
            "insert into tbgBairro (idBairro, nmBairro, idCidade) values (1, 'CENTRO', 1);"
            "insert into tbgLogradouro (idLogradouro, nmLogradouro, cdCEP, idBairro) values (1, 'RUA A', '60000-000', 1);"
            "insert into tbgFilial (idFilial, nmFilial, idEmpresa, idRegional, idLogradouro, nnEndereco, idTipoFilial,"
            " cdCNPJ, cdTelefones, flDesativada) values"
            " (10, 'ALFA NORTE', 1, 1, 1, '10', 1, '11111111000191', '85 1111', false),"
            " (11, 'ALFA SUL', 1, 2, 1, '20', 1, '11111111000272', '85 2222', true),"
            " (12, 'BETA NORTE', 2, 1, 1, '30', 1, '22222222000191', '85 3333', false),"
            " (13, 'GAMA NORTE', 3, 1, 1, '40', 1, null, null, false),"
            " (14, 'SEM TIPO', 2, 2, 1, '50', null, null, null, false)");
    }
    int n(const QString &s) { return Local->Volte(s, "n", 0).toInt(); }
};

// Managers page: nothing written without a change; a replacement writes one history with every role.
TEST_F(Estrutura, ManagersHistory)
{
    // Only role types flagged flListarNoCadastroDeFilial reach the list, so AUXILIAR is left out
    // and two roles remain. ANA holds role 1 but has no career row; BRUNO has one.
    sql("insert into dbFolha.folTipoCargo (idTipoCargo, nmTipoCargo, flListarNoCadastroDeFilial) values"
        " (1, 'GERENTE', true), (2, 'SUPERVISOR', true), (3, 'AUXILIAR', false);"
        "insert into dbFolha.folFuncionario (idFuncionario, nmFuncionario) values (1, 'ANA'), (2, 'BRUNO'), (3, 'CARLA');"
        // the user who records the history
        "insert into tbgPessoa (idPessoa, nmPessoa) values (1, 'ADMINISTRADOR');"
        "insert into segUsuario (idPessoa, nmLogin) values (1, 'ADMIN');"
        "insert into dbFolha.folCargo (idCargo, nmCargo, idTipoCargo) values (1, 'GERENTE DE LOJA', 1);"
        "insert into dbFolha.folCarreira (idFuncionario, idCargo, idFilial) values (2, 1, 10);"
        "insert into dbFolha.folTipoCargoFilial (idTipoCargoFilial, idTipoCargo, idFilial, idFuncionario)"
        " overriding system value values (50, 1, 10, 1)");
    QList<TTipoCargoFilial> lista = GestoresFilial::Carrega(10);
    ASSERT_EQ(lista.size(), 2);
    EXPECT_EQ(lista[0].nmTipoCargo, "GERENTE");
    EXPECT_EQ(lista[0].idFuncionario, 1);

    // the holder who left the active careers is still offered
    db::Query q;
    // Asks for role type 1 with employee 1 as the current holder: BRUNO comes from his career and
    // ANA because she is the holder.
    GestoresFilial::AbreFuncionarios(q, 1, 1);
    EXPECT_EQ(q.recordCount(), 2);

    // A freshly loaded list has each new holder equal to the saved one, so Salva returns false and
    // writes no history.
    EXPECT_FALSE(GestoresFilial::Salva(10, lista, 1, QDateTime::currentDateTime()));
    EXPECT_EQ(n("select count(*) as n from folHistoricoGestores"), 0);

    lista[0].idFuncionarioNovo = 2;   // replace the manager
    lista[1].idFuncionarioNovo = 3;   // new supervisor
    EXPECT_TRUE(GestoresFilial::Salva(10, lista, 1, QDateTime::currentDateTime()));
    // A replacement removes row 50 and creates another row for BRUNO; the old row is not updated.
    EXPECT_EQ(n("select count(*) as n from dbFolha.folTipoCargoFilial where idTipoCargoFilial = 50"), 0);
    EXPECT_EQ(n("select idFuncionario as n from dbFolha.folTipoCargoFilial where idFilial = 10 and idTipoCargo = 1"), 2);
    EXPECT_EQ(n("select count(*) as n from folTipoCargoFilialHistorico"), 2);
    // The branch points to its latest history, and both role rows hang from that one.
    const int hist = n("select idHistoricoGestores as n from tbgFilial where idFilial = 10");
    EXPECT_EQ(n(QString("select count(*) as n from folTipoCargoFilialHistorico where idHistoricoGestores = %1").arg(hist)), 2);

    // clearing a holder deletes its row and records the role without holder
    lista = GestoresFilial::Carrega(10);
    // Zero means "no holder". The list was loaded again just before, so it is compared with what
    // the last save stored.
    lista[1].idFuncionarioNovo = 0;
    EXPECT_TRUE(GestoresFilial::Salva(10, lista, 1, QDateTime::currentDateTime()));
    EXPECT_EQ(n("select count(*) as n from dbFolha.folTipoCargoFilial where idFilial = 10"), 1);
    EXPECT_EQ(n("select count(*) as n from folTipoCargoFilialHistorico where idFuncionario is null"), 1);
}

// Linked branches: never the branch itself, never twice; the picker leaves out existing ones.
TEST_F(Estrutura, LinkedBranchesAndPicker)
{
    db::StoredProc sp("SPItbgFilialVinculo");
    // Mestre and vinculada both start as 10, the refused self-link.
    sp.addParam("idVinculo", db::ParamDir::Out).addParam("idFilialMestre", db::ParamDir::In, 10)
        .addParam("idFilialVinculada", db::ParamDir::In, 10).addParam("Retorno", db::ParamDir::Out);
    // A refusal by the procedure reaches the caller as ProcedimentoRecusado, so callers need not
    // inspect Retorno.
    EXPECT_THROW(sp.execProc(), db::ProcedimentoRecusado) << "a branch is not linked to itself";
    // Only this parameter changes; the others keep their values, and the same object runs again.
    sp.setParam("idFilialVinculada", 12);
    sp.execProc();
    EXPECT_THROW(sp.execProc(), db::ProcedimentoRecusado) << "nor twice to the same one";
    EXPECT_EQ(n("select count(*) as n from tbgFilialVinculo"), 1);

    db::Query q;
    // The ids to leave out come as text: the "x" is skipped and the blank before 14 does no harm.
    // The last argument is the branch being edited, left out as well.
    SelecaoFiliais::AbreFiliais(q, 0, 0, "12,x, 14", 10);
    QStringList nomes;
    for (q.first(); !q.eof(); q.next())
        nomes << q.fieldByName("nmFilial").asString();
    EXPECT_EQ(nomes, QStringList({"GAMA NORTE"}));   // 11 deactivated; 10 itself, 12 and 14 left out
    // Filters by regional 2. Of its two branches 11 is deactivated, which leaves only 14.
    SelecaoFiliais::AbreFiliais(q, 2, 0, "", 0);
    EXPECT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName("nmRegional").asString(), "SUL");
}

// Sales coordination links: only listed branches are touched, and saving twice adds nothing.
TEST_F(Estrutura, CoordinationBranches)
{
    sql("insert into comCoordenacao (idCoordenacao, nmCoordenacao) values (1, 'COORD A');"
        "insert into comCoordenacaoFilial values (1, 10), (1, 13)");
    db::Query q;
    // With true the query lists the branches already linked, here 10 and 13.
    CoordenacaoFilial::AbreFiliais(q, 1, true);
    EXPECT_EQ(q.recordCount(), 2);
    // Each pair is a branch and whether it should be linked. 10 is unlinked, 12 is linked, and 13
    // stays because it is not in the list.
    CoordenacaoFilial::Grava(1, {{10, false}, {12, true}});
    CoordenacaoFilial::Grava(1, {{10, false}, {12, true}});
    EXPECT_EQ(n("select count(*) as n from comCoordenacaoFilial where idCoordenacao = 1"), 2);   // 12 and 13
    EXPECT_EQ(n("select count(*) as n from comCoordenacaoFilial where idFilial = 13"), 1);
}

TEST_F(Estrutura, CommercialCardRelease)
{
    QDateTime d;
    // An untouched date mask is accepted as "no limit": the result is true but the date stays
    // invalid, so callers must check both.
    EXPECT_TRUE(CartaoComercial::LeData("  /  /    ", d));
    EXPECT_FALSE(d.isValid());
    // November has 30 days, so a complete but impossible date is refused.
    EXPECT_FALSE(CartaoComercial::LeData("31/11/2025", d));
    ASSERT_TRUE(CartaoComercial::LeData("31/12/2025", d));
    CartaoComercial::Adiciona({10, 12, 14}, d);
    EXPECT_EQ(n("select count(*) as n from tbgFilialCrtComercial where dtLimitePermissao = '2025-12-31'"), 3);
    CartaoComercial::Remove({12});
    // An invalid date is stored as null, a release without a limit.
    CartaoComercial::Adiciona({11}, QDateTime());
    EXPECT_EQ(n("select count(*) as n from tbgFilialCrtComercial where dtLimitePermissao is null"), 1);
    // Three added, one removed and one added again leave three.
    EXPECT_EQ(n("select count(*) as n from tbgFilialCrtComercial"), 3);
}

// The address book lists branches of active companies, grouped by regional, with the chosen filters.
TEST_F(Estrutura, AddressBookDataset)
{
    db::Query q;
    TAgendaFiltro f;
    AgendaFiliais::AbreRelatorio(q, f);
    QStringList linhas;
    for (q.first(); !q.eof(); q.next())
        linhas << q.fieldByName("nmRegional").asString() + "/" + q.fieldByName("nmFilial").asString();
    // GAMA is deactivated; SEM TIPO has no branch type; the deactivated branch ALFA SUL is listed
    EXPECT_EQ(linhas, QStringList({"NORTE/ALFA NORTE", "NORTE/BETA NORTE", "SUL/ALFA SUL"}));
    q.first();
    // The address is put together by the query, with the number after the street and the CEP at
    // the end.
    EXPECT_EQ(q.fieldByName("Endereco").asString(), "RUA A, 10  -  CENTRO, FORTALEZA - CE, 60000-000");
    EXPECT_EQ(q.fieldByName("cdCNPJ").asString(), "11.111.111/0001-91");

    // Keeps only SUL, where ALFA SUL is the one branch the report accepts.
    f.regionais = {2};
    AgendaFiliais::AbreRelatorio(q, f);
    EXPECT_EQ(q.recordCount(), 1);
    AgendaFiliais::AbreEmpresas(q, {2});
    // BETA's only SUL branch is SEM TIPO, which the report leaves out; the company list still
    // counts it.
    EXPECT_EQ(q.recordCount(), 2);   // ALFA and BETA have branches in SUL
    AgendaFiliais::AbreFiliais(q, {1}, {2});
    EXPECT_EQ(q.recordCount(), 1);

    f.exibe[3] = true;
    const auto flags = AgendaFiliais::Flags(f);
    // The flags are texts, "1" or "0", and hidden blocks get an entry too, so there are always
    // six.
    EXPECT_EQ(flags.value("exibeTelefones"), "1");
    EXPECT_EQ(flags.value("exibeEmpresa"), "0");
    EXPECT_EQ(flags.size(), 6);
}

TEST_F(Estrutura, ActiveEmployeeSearch)
{
    // Both employees have job 7, which is linked to sale type 3. The release dates are relative to
    // current_date so that the test gives the same result on any day.
    sql("insert into dbFolha.folFuncionario (idFuncionario, nmFuncionario, cpf, cdMatriculaDp) values"
        " (1, 'ANA O''HARA', '52998224725', 'M1'), (2, 'BRUNO', '11144477735', 'M2');"
        "insert into dbFolha.folCargo (idCargo, nmCargo, idTipoCargo) values (7, 'VENDEDOR', null);"
        "insert into dbFolha.folCarreira (idFuncionario, idCargo, idFilial) values (1, 7, 10), (2, 7, 12);"
        "insert into comTipoVenda (idTipoVenda, nmTipoVenda) values (3, 'PRÉ-CONTRATO');"
        "insert into comTipoVendaCargo values (3, 7);"
        "insert into comLiberacaoFuncionarioPreContrato (idFuncionario, dtInicio, dtFim) values"
        " (1, current_date - 10, current_date), (2, current_date - 10, current_date - 1)");
    db::Query q;
    // The search ignores case: "o'hara" finds ANA O'HARA. The CPF is stored as digits and comes
    // back punctuated.
    SelecaoFiliais::AbreFuncionarios(q, 0, "o'hara", false, 0);   // a quote in the text is just a letter
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName("CPF").asString(), "529.982.247-25");
    // The number before the text chooses what is searched: 0 looked at the employee's name, while
    // 2 finds BRUNO through "BETA", where he works.
    SelecaoFiliais::AbreFuncionarios(q, 2, "BETA", false, 0);
    EXPECT_EQ(q.recordCount(), 1);
    // pre-contract sellers: a release ending today still counts, yesterday's does not
    SelecaoFiliais::AbreFuncionarios(q, 0, "", true, 3);
    // ANA's release ends today and counts; BRUNO's ended yesterday.
    EXPECT_EQ(q.recordCount(), 1);
    // No job is linked to sale type 4, so even a valid release gives nobody.
    SelecaoFiliais::AbreFuncionarios(q, 0, "", true, 4);
    EXPECT_EQ(q.recordCount(), 0);
}
