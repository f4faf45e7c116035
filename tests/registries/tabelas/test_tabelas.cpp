/*
 * Checks the rules that keep duplicate names out of four lookup tables. ValidaGravacao takes an
 * include flag, the typed name, the name before the change and the row id, and returns empty text
 * when the save may go on or the refusal message when not. The names are looked up in the
 * database, so SetUp stores them before each test.
 */
#include "tests/support/PgFixture.h"
#include "registries/tabelas/TabelaAuxiliar.h"
#include "core/Local.h"

using testsupport::DbTest;

class TabelasAuxiliares : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        sql("insert into TbgEstadoCivil (idEstadoCivil, dsEstadoCivil) overriding system value values (1, 'Viúvo'), (2, 'Casado')");
        sql("insert into TbgProfissao (idProfissao, nmProfissao) overriding system value values (1, 'Técnico'), (2, 'Médico')");
        // The stored name ends in blanks on purpose: "catolica" still has to be found equal to it.
        sql("insert into TbgReligiao (idReligiao, nmReligiao) overriding system value values (1, 'Católica  ')");
        sql("insert into TbgParentesco (idParentesco, dsParentesco) overriding system value values (1, 'CÔNJUGE'), (2, 'FILHO')");
    }
};

// Include refuses names that differ only in case, accents or trailing blanks.
TEST_F(TabelasAuxiliares, IncludeRefusesNamesEqualWithoutCaseOrAccent)
{
    struct Caso { const TTabelaAuxiliar *t; const char *nome; };
    const QList<Caso> recusados = {
        {&TTabelaAuxiliar::EstadoCivil(), "VIUVO"},
        {&TTabelaAuxiliar::Profissao(), "  tecnico "},
        {&TTabelaAuxiliar::Religiao(), "catolica"},
        {&TTabelaAuxiliar::Parentesco(), "conjuge"},
    };
    // An include has no earlier name and no row yet, hence the empty text and id 0.
    for (const auto &c : recusados)
        EXPECT_EQ(c.t->ValidaGravacao(true, QString::fromUtf8(c.nome), QString(), 0), c.t->MsgInclui) << c.nome;
    EXPECT_EQ(TTabelaAuxiliar::EstadoCivil().MsgInclui,
              QStringLiteral("Não é permitido incluir este Estado Cívil pois já existe um Estado Cívil com este nome.\r\r"
                             "Clique no botão 'Cancelar' e depois localize o Estado Cívil desejada ao invés de incluir."));
    EXPECT_TRUE(TTabelaAuxiliar::Religiao().ValidaGravacao(true, "Budista", QString(), 0).isEmpty());
    EXPECT_EQ(TTabelaAuxiliar::Religiao().ValidaGravacao(true, "  ", QString(), 0),
              QStringLiteral("O nome da religião Não pode ser Nulo!"));
}

TEST_F(TabelasAuxiliares, AlterRules)
{
    const auto &prof = TTabelaAuxiliar::Profissao();
    EXPECT_TRUE(prof.ValidaGravacao(false, "Técnico", "Técnico", 1).isEmpty()) << "unchanged name";
    // Row 1 is left out of the search, so dropping its own accent is allowed, while "medico" meets
    // row 2 and is refused.
    EXPECT_TRUE(prof.ValidaGravacao(false, "Tecnico", "Técnico", 1).isEmpty()) << "own row excluded";
    EXPECT_EQ(prof.ValidaGravacao(false, "medico", "Técnico", 1), prof.MsgAltera) << "another row's name";
    const auto &par = TTabelaAuxiliar::Parentesco();
    EXPECT_EQ(par.ValidaGravacao(false, "Filho", "CÔNJUGE", 1), par.MsgAltera);
    EXPECT_TRUE(par.ValidaGravacao(false, "Cônjuge", "CÔNJUGE", 1).isEmpty()) << "case change only";
    // Marital status and religion count the row itself: an accent change alone is refused.
    const auto &ec = TTabelaAuxiliar::EstadoCivil();
    EXPECT_EQ(ec.ValidaGravacao(false, "Viuvo", "Viúvo", 1), ec.MsgAltera);
    // A change of case that keeps the accent passes here, although "Viuvo" for the same row does
    // not.
    EXPECT_TRUE(ec.ValidaGravacao(false, "VIÚVO", "Viúvo", 1).isEmpty());
}
