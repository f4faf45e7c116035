/*
 * Checks on a live database that the registry screens can tell when a row changed between loading
 * and saving. One test builds each listed screen through a factory and compares the key it
 * declares with the primary key the database reports for its table. The other plays the conflict
 * out on a single screen, with a second connection changing the row in the middle of an edit. Both
 * read the outcome from the fixture's message recorder, so rights are granted before a screen is
 * shown, and the recorder is cleared between screens.
 */
#include "tests/support/MessageRecorder.h"
#include "tests/support/PgFixture.h"
#include "core/ui/DataGrid.h"
#include "core/frmCad_SP.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "admin/grupos/frmCadOperacao.h"
#include "admin/parametros/frmCadParametro.h"
#include "admin/protocolos/frmCadProtocolo.h"
#include "admin/parametros/frmCadRegraNegocio.h"
#include "admin/sistemas/frmCadSistema.h"
#include "admin/sprints/frmCadSprint.h"
#include "admin/usuarios/frmCadUsuario.h"
#include "admin/grupos/frmCadVevev.h"
#include "registries/enderecos/frmCadBairro.h"
#include "registries/empresas/frmCadCedente.h"
#include "registries/enderecos/frmCadCidade.h"
#include "registries/filiais/frmCadCoordenacao.h"
#include "registries/filiais/frmCadCoordenador.h"
#include "registries/empresas/frmCadDepartamento.h"
#include "registries/enderecos/frmCadDistrito.h"
#include "registries/empresas/frmCadEmpresa.h"
#include "registries/enderecos/frmCadEstado.h"
#include "registries/tabelas/frmCadEstadoCivil.h"
#include "registries/filiais/frmCadFilial.h"
#include "registries/filiais/frmCadFilialAdministrativa.h"
#include "registries/tabelas/frmCadGenero.h"
#include "registries/empresas/frmCadImagem.h"
#include "registries/enderecos/frmCadLogradouro.h"
#include "registries/tabelas/frmCadMotivoCompra.h"
#include "registries/filiais/frmCadNivelRegional.h"
#include "registries/tabelas/frmCadParentesco.h"
#include "registries/pessoas/frmCadPessoaFisica.h"
#include "registries/pessoas/frmCadPessoaJuridica.h"
#include "registries/tabelas/frmCadProfissao.h"
#include "registries/tabelas/frmCadRamoDeAtividade.h"
#include "registries/filiais/frmCadRegiao.h"
#include "registries/filiais/frmCadRegional.h"
#include "registries/tabelas/frmCadReligiao.h"
#include "registries/tabelas/frmCadStatus.h"
#include "registries/tabelas/frmCadTipoAposentadoria.h"
#include "registries/tabelas/frmCadUltimaPublicidade.h"

#include <QLineEdit>
#include <QToolButton>

using testsupport::DbTest;

// Returning the base pointer lets screens of different types share one array. The array holds
// functions, not objects, so a screen is built only when the loop reaches its entry.
template <class T> static std::unique_ptr<TfrmCad_SP> cria() { return std::make_unique<T>(); }
// The stringized type name labels the failures, so the label cannot drift from the class it stands
// for.
#define TELA(T) {#T, &cria<T>}

class VersaoTelas : public DbTest {
protected:
    testsupport::MessageRecorder msgs;
};

// Every registry screen names a table of the program whose one-column primary key is the key its list
// carries, so its saves are checked against the row as it was loaded.
TEST_F(VersaoTelas, EveryRegistryScreenDeclaresItsTable)
{
    // A screen missing from this list is not checked at all: a new registry screen needs both its
    // include and an entry here.
    const struct {
        const char *nome;
        std::unique_ptr<TfrmCad_SP> (*cria)();
    } telas[] = {
        TELA(TfrmCadOperacao), TELA(TfrmCadParametro), TELA(TfrmCadProtocolo), TELA(TfrmCadRegraNegocio),
        TELA(TfrmCadSistema), TELA(TfrmCadSprint), TELA(TfrmCadUsuario), TELA(TfrmCadVevev), TELA(TfrmCadBairro),
        TELA(TfrmCadCedente), TELA(TfrmCadCidade), TELA(TfrmCadCoordenacao), TELA(TfrmCadCoordenador),
        TELA(TfrmCadDepartamento), TELA(TfrmCadDistrito), TELA(TfrmCadEmpresa), TELA(TfrmCadEstado),
        TELA(TfrmCadEstadoCivil), TELA(TfrmCadFilial), TELA(TfrmCadFilialAdministrativa), TELA(TfrmCadGenero),
        TELA(TfrmCadImagem), TELA(TfrmCadLogradouro), TELA(TfrmCadMotivoCompra), TELA(TfrmCadNivelRegional),
        TELA(TfrmCadParentesco), TELA(TfrmCadPessoaFisica), TELA(TfrmCadPessoaJuridica), TELA(TfrmCadProfissao),
        TELA(TfrmCadRamoDeAtividade), TELA(TfrmCadRegiao), TELA(TfrmCadRegional), TELA(TfrmCadReligiao),
        TELA(TfrmCadStatus), TELA(TfrmCadTipoAposentadoria), TELA(TfrmCadUltimaPublicidade),
    };
    liberaRotina("fnChaveDoRegistro");
    // Inside the loop cria is the entry's function pointer and hides the template of the same
    // name.
    for (const auto &[t, cria] : telas) {
        const std::unique_ptr<TfrmCad_SP> frm = cria();
        // Stops at the first screen without a table, since the lookup below would have nothing to
        // ask about.
        ASSERT_FALSE(frm->TabelaPrincipal().isEmpty()) << t;
        db::Query q;
        q.setSQL("select p_coluna::text as coluna from fnChaveDoRegistro(:t)");
        q.bind("t", frm->TabelaPrincipal());
        ASSERT_NO_THROW(q.open()) << t;
        // PostgreSQL folds unquoted names to lower case, so a mixed-case key such as idEstadoCivil
        // is lowered before the comparison.
        EXPECT_EQ(q.fieldByName("coluna").asString(), frm->ChavePrincipal().toLower()) << t;
        // The list carries the key: showing the screen reads the versions without a message.
        frm->show();
        frm->close();
        EXPECT_TRUE(msgs.messages.isEmpty()) << t << ": " << msgs.last().toStdString();
        // Without this, a message left by one screen would be blamed on the next ones.
        msgs.clear();
    }
}

// On a real registry screen: a row changed by another user after it was loaded is not overwritten.
TEST_F(VersaoTelas, ChangedRowIsNotOverwritten)
{
    sql("insert into TbgEstadoCivil (idEstadoCivil, dsEstadoCivil) values (7, 'CASADO')");
    Local->Permissoes << "102025002";
    // The check answers only a user who may save the table.
    entraComo(970, QStringLiteral("estadocivil"), {102025002}, db::mainConnection());
    TfrmCadEstadoCivil f;
    f.show();
    ASSERT_TRUE(f.QRY.locate("idEstadoCivil", 7));
    f.dbg->selectRow(f.QRY.recNo());
    // The edit starts with CASADO on the form; the update made through the other connection below
    // therefore counts as a later change.
    f.tbtAltera->click();
    ASSERT_EQ(f.EdtNome->text(), "CASADO");
    db::Connection outra("qv_test_outro_usuario");
    outra.setParams(database->ownerParams());
    outra.open();
    outra.exec("update TbgEstadoCivil set dsEstadoCivil = 'CASADA' where idEstadoCivil = 7");
    f.EdtNome->setText("CASADO(A)");
    f.tbtGrava->click();
    EXPECT_EQ(msgs.last(), "O registro foi alterado por outro usuário. Carregue-o novamente.");
    EXPECT_EQ(Local->Volte("select dsEstadoCivil from TbgEstadoCivil where idEstadoCivil = 7", "dsEstadoCivil", "").toString(),
              "CASADA");
    // The refused save leaves the form in update mode with the typed text, so the user's work is
    // not thrown away.
    EXPECT_EQ(f.GetOp(), TOperacao::u);
    EXPECT_EQ(f.EdtNome->text(), "CASADO(A)");
}
