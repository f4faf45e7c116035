/*
 * Drives the registry forms offscreen against a PostgreSQL test database, by calling their
 * handlers or clicking their buttons, then checks the messages, the widgets and the stored rows.
 * MessageRecorder collects what would be shown to the user, so msgs.last() tells which guard
 * stopped an action. Tests log in with the rights a screen needs before creating it; the state
 * test does the reverse, since its rights come from the form's own buttons. Several tests trigger
 * the guards in the order the screen checks them and fix one condition at a time.
 */
#include "tests/support/MessageRecorder.h"
#include "tests/support/Modal.h"
#include "tests/support/PgFixture.h"
#include "registries/filiais/frmAbrangenciaPontoDeAtendimento.h"
#include "registries/filiais/frmCadRegional.h"
#include "registries/enderecos/frmCadEstado.h"
#include "registries/enderecos/frmCorrigeLogradouros.h"
#include "registries/filiais/frmCadRegiao.h"
#include "core/ui/DataGrid.h"
#include "core/ui/Tag.h"
#include "registries/enderecos/frmHomologaEndereco.h"
#include "registries/enderecos/frmMigrarEnderecoCastrelo.h"
#include "core/Telas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

using testsupport::DbTest;

class TelasEnderecos : public DbTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the login and the inserts below need the database
        // it prepares.
        DbTest::SetUp();
        // This login carries no extra rights; tests of screens that need some log in again with a
        // list of codes.
        entraComo(990, QStringLiteral("CADASTRO"));
        // Streets 1000 and 1001 are one street written two ways in the same neighbourhood, which
        // gives the merge tests a duplicate. Their CEPs differ only by the dash, and 1002 has
        // none.
        sql("insert into tbgEstado (idEstado, nmEstado, sgEstado) values (1, 'CEARÁ', 'CE');"
            "insert into tbgCidade (idCidade, nmCidade, idEstado) values (10, 'FORTALEZA', 1);"
            "insert into tbgBairro (idBairro, nmBairro, idCidade) values (100, 'CENTRO', 10), (101, 'ALDEOTA', 10);"
            "insert into tbgLogradouro (idLogradouro, nmLogradouro, cdCEP, idBairro) values"
            " (1000, 'RUA A', '60000-000', 100), (1001, 'R. A', '60000000', 100), (1002, 'RUA B', null, 101)");
    }
    // Being a fixture member, the recorder exists before a test body creates its form and outlives
    // that form.
    testsupport::MessageRecorder msgs;
    // The query must alias its value as "n", the column read here.
    int n(const QString &s) { return Local->Volte(s, "n", 0).toInt(); }
};

// Every screen of these registries opens (shown offscreen) without an error message.
TEST_F(TelasEnderecos, EveryScreenOpens)
{
    const char *telas[] = {"TfrmCadImagem", "TfrmHomologaEndereco", "TfrmCorrigeEstados", "TfrmCorrigeCidades",
                           "TfrmCorrigeBairros", "TfrmCorrigeLogradouros", "TfrmMigrarEnderecoCastrelo",
                           "TfrmAbrangenciaPontoDeAtendimento", "TfrmCadCoordenador", "TfrmCadCoordenacao",
                           "TfrmCadCoordenacaoFilial", "TfrmCadFilialAdministrativa", "TfrmCadDepartamento",
                           "TfrmCadEmpresa", "TfrmCadFilial", "TfrmCadRegional", "TfrmCadNivelRegional", "TfrmCadCedente",
                           "TfrmEscolherFiliais", "TfrmListaFuncionarioAtivo", "TfrmLiberarCartaoComercial",
                           "TfrmAgendaFiliais"};
    for (const char *t : telas) {
        // Asserted before creation, so an unregistered class name ends the test with that name
        // instead of going on to use a missing form.
        ASSERT_TRUE(Telas::existe(t)) << t;
        std::unique_ptr<QWidget> w(Telas::cria(t));
        w->show();
        w->close();
        // Messages are not cleared between screens. After one error the later screens fail too, so
        // the first name reported is the one to look at.
        EXPECT_TRUE(msgs.messages.isEmpty()) << t << ": " << msgs.last().toStdString();
    }
}

// Ticking a city ticks down to its streets; "&Definir" sets the chosen attendance point on them.
TEST_F(TelasEnderecos, CoverageScreen)
{
    sql("insert into tbgFilialAdministrativa (idFilialAdministrativa, nmFilialAdministrativa) values (1, 'ADM');"
        "insert into tbgFilial (idFilial, nmFilial, idFilialAdministrativa) values (5, 'PONTO', 1)");
    // Logs in again, before the form is created, with the right this screen needs.
    entraComo(990, QStringLiteral("CADASTRO"), {102018100});
    TfrmAbrangenciaPontoDeAtendimento f;
    f.show();
    // Nothing is ticked yet, so the first guard answers and nothing is written.
    f.btnDefinirClick();
    EXPECT_EQ(msgs.last(), "Selecione pelo menos um bairro.");
    // Set before the city is ticked, so that its neighbourhoods arrive ticked and bring their
    // streets: two neighbourhoods and three streets.
    f.chkBairros->setChecked(true);
    f.clbCidades->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(f.clbBairros->count(), 2);
    EXPECT_EQ(f.lsvLogradouros->topLevelItemCount(), 3);
    // The streets are listed but not ticked, which leads to the second guard.
    f.btnDefinirClick();
    EXPECT_EQ(msgs.last(), "Selecione pelo menos um logradouro.");
    f.lsvLogradouros->topLevelItem(0)->setCheckState(0, Qt::Checked);
    f.cmbPontoAtendimento->setCurrentIndex(1);
    f.btnDefinirClick();
    EXPECT_EQ(msgs.last(), "Os logradouros selecionados foram definidos no Ponto de Atendimento 'ADM - PONTO'");
    // Three streets were listed and one was ticked; only that one receives the attendance point.
    EXPECT_EQ(n("select count(*) as n from tbgLogradouro where idPontoAtendimento = 5"), 1);
    // unticking the last city empties the neighbourhoods and the streets
    f.clbCidades->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(f.lsvLogradouros->topLevelItemCount(), 0);
}

// The homologation screen merges the row in editing into a replacement, or homologates it in place.
TEST_F(TelasEnderecos, HomologationScreen)
{
    entraComo(990, QStringLiteral("CADASTRO"), {104272000});
    TfrmHomologaEndereco f;
    f.show();
    auto &a = f.Abas[0];
    // The order is ALDEOTA - RUA B, CENTRO - R. A, CENTRO - RUA A, which is why index 1 below is
    // the duplicate 1001.
    ASSERT_EQ(a.lista->topLevelItemCount(), 3);
    a.lista->setCurrentItem(a.lista->topLevelItem(1));   // ordered by neighbourhood: CENTRO - R. A
    f.Editar(a);
    EXPECT_EQ(a.campos[0]->text(), "R. A");
    // Editing opens the name field, while the field at index 2 stays read-only.
    EXPECT_FALSE(a.campos[0]->isReadOnly());
    EXPECT_TRUE(a.campos[2]->isReadOnly());
    // Puts street 1000 in as the replacement and shows its name in the fields. From here Salvar
    // merges instead of altering the edited row.
    f.MostraSubstituto(a, 1000);
    EXPECT_EQ(a.campos[0]->text(), "RUA A");
    f.Salvar(a);
    EXPECT_EQ(msgs.last(), "Logradouro Homologado!");
    // The edited row 1001 is the one deleted; the replacement 1000 survives, and the list drops
    // from three to two.
    EXPECT_EQ(n("select count(*) as n from tbgLogradouro where idLogradouro = 1001"), 0);
    EXPECT_EQ(a.lista->topLevelItemCount(), 2);
    // Saving ends the edit, so a second save needs a new Editar.
    EXPECT_FALSE(a.btnSalvar->isEnabled());

    a.lista->setCurrentItem(a.lista->topLevelItem(0));
    f.Editar(a);
    // No replacement is chosen this time, so Salvar alters RUA B itself. The eight typed digits
    // are stored with the dash: 60111222 becomes 60111-222.
    a.campos[1]->setText("60111222");
    f.Salvar(a);
    EXPECT_EQ(n("select count(*) as n from tbgLogradouro where flHomologado and cdCEP = '60111-222'"), 1);
}

// A merge moves the references and deletes the duplicate in one transaction: when the delete is
// refused nothing is moved, and the failure is shown instead of "Logradouro Homologado!".
TEST_F(TelasEnderecos, RefusedMergeMovesNothing)
{
    // A company whose head office points at the duplicate gives the merge a reference to move.
    sql("insert into tbgEmpresa (idEmpresa, nmEmpresa, idEnderecoMatriz) values (5, 'Empresa', 1001)");
    // Replaces the delete function with one that refuses every call. Name, argument type and out
    // parameter must stay the same, since PostgreSQL will not change the result type of an
    // existing function through "create or replace".
    sql("create or replace function SPDtbgLogradouro(p_idLogradouro integer, out p_Retorno integer)"
        " language plpgsql as $$ begin p_Retorno := -1; end $$");
    entraComo(990, QStringLiteral("CADASTRO"), {104272000});
    TfrmHomologaEndereco f;
    f.show();
    auto &a = f.Abas[0];
    a.lista->setCurrentItem(a.lista->topLevelItem(1));   // CENTRO - R. A
    // Goes through the real buttons, so the failure travels the same path as for a user and ends
    // as a message.
    a.btnEditar->click();
    f.MostraSubstituto(a, 1000);                          // what the picker answers
    a.btnSalvar->click();
    EXPECT_EQ(msgs.last(), "Não foi possível excluir o registro duplicado.");
    EXPECT_EQ(msgs.messages.last().kind, MessageSink::Kind::Error);
    // The company still points at 1001, the duplicate still exists and no history row remains: the
    // three checks together show that no half of the merge was kept.
    EXPECT_EQ(n("select idEnderecoMatriz as n from tbgEmpresa where idEmpresa = 5"), 1001);
    EXPECT_EQ(n("select count(*) as n from tbgLogradouro where idLogradouro = 1001"), 1);
    EXPECT_EQ(n("select count(*) as n from tbgHistoricoUnificacaoEndereco"), 0);
}

// The street correction screen merges the selected streets of one neighbourhood.
TEST_F(TelasEnderecos, StreetCorrectionScreen)
{
    entraComo(990, QStringLiteral("CADASTRO"), {104279000});
    TfrmCorrigeLogradouros f;
    f.show();
    // The city is checked first, before the list of selected streets.
    f.btnCorrigirClick();
    EXPECT_EQ(msgs.last(), "Selecione uma cidade.");
    f.cmbPai1->setCurrentIndex(1);
    // Chosen by id rather than by position, because the position depends on how the neighbourhoods
    // are sorted.
    f.cmbPai2->setCurrentIndex(f.cmbPai2->findData(100));
    ASSERT_EQ(f.LsbDisponiveis->count(), 2);
    f.btnCorrigirClick();
    EXPECT_EQ(msgs.last(), "Você deve Selecionar um ou mais logradouros na lista à esquerda e clicar em 'Adicionar'.");
    for (int i = 0; i < 2; ++i) {
        // Adiciona takes the current item out of the available list, so the next street moves up
        // to row 0; using i here would miss it.
        f.LsbDisponiveis->setCurrentRow(0);
        f.Adiciona();
    }
    f.edtNovoNome->setText("RUA A");
    f.edtCEP->setText("60000555");
    f.btnCorrigirClick();
    EXPECT_EQ(msgs.last(), "Operação concluída!");
    // After the merge the lists are loaded again: two streets became one, and the selection is
    // empty.
    EXPECT_EQ(f.LsbDisponiveis->count(), 1);
    EXPECT_EQ(f.LsbSelecionados->count(), 0);
    // The typed 60000555 is stored with its dash on the single remaining street.
    EXPECT_EQ(n("select count(*) as n from tbgLogradouro where idBairro = 100 and cdCEP = '60000-555'"), 1);
}

// A regional saved with red stores "$0000FF" and reopens red; a custom colour keeps eight digits.
TEST_F(TelasEnderecos, RegionalColourThroughTheScreen)
{
    entraComo(990, QStringLiteral("CADASTRO"), {102016001, 102016002});
    TfrmCadRegional f;
    f.show();
    f.tbtIncluiClick();
    // Asserted because tbtGravaClick depends on the form being in inclusion mode.
    ASSERT_EQ(f.GetOp(), TOperacao::i);
    f.edtNmRegional->setText("NORTE");
    // The low byte is red, so 0x0000FF is clRed and not blue.
    f.EscolheCor(0x0000FF);
    f.tbtGravaClick();
    EXPECT_TRUE(msgs.messages.isEmpty()) << msgs.last().toStdString();
    EXPECT_EQ(Local->Volte("select cdCor as v from tbgRegional where nmRegional = 'NORTE'", "v").toString(), "$0000FF");
    EXPECT_EQ(n("select idNivelRegional as n from tbgRegional where nmRegional = 'NORTE'"), 0);
    // Loads the form from the saved row, so the next check tests reading the text back and not the
    // combo's old state.
    f.SetFields();
    EXPECT_EQ(f.cmbCor->currentText(), "clRed");
    f.tbtAlteraClick();
    // Not one of the named colours: 0x123456 is written as "$00123456", and the last check reads
    // it back as the same number.
    f.EscolheCor(0x123456);
    f.tbtGravaClick();
    EXPECT_EQ(Local->Volte("select cdCor as v from tbgRegional where nmRegional = 'NORTE'", "v").toString(), "$00123456");
    f.SetFields();
    EXPECT_EQ(f.cmbCor->currentData().toInt(), 0x123456);
}

// The migration screen lists a town database's states and maps them to a group state.
TEST_F(TelasEnderecos, CastreloScreen)
{
    sql("insert into dbAurora.UF (cdUF, nmUF) values (1, 'CE')");
    entraComo(990, QStringLiteral("CADASTRO"), {109000040});
    TfrmMigrarEnderecoCastrelo f;
    f.show();
    // The screen starts on a database with no states waiting, hence the empty list.
    EXPECT_EQ(f.BancoDeDados, "dbDaduduro");
    EXPECT_EQ(f.Abas[0].lsvFonte->topLevelItemCount(), 0);
    // Changing the database reloads the source list, which now shows the one state inserted above.
    f.cmbBanco->setCurrentIndex(2);
    EXPECT_EQ(f.BancoDeDados, "dbAurora");
    ASSERT_EQ(f.Abas[0].lsvFonte->topLevelItemCount(), 1);
    // The source selection is checked before the destination, so the two refusals come in this
    // order.
    f.MigrarExistente(f.Abas[0]);
    EXPECT_EQ(msgs.last(), "Selecione uma ou mais estados na lista da esquerda.");
    f.Abas[0].lsvFonte->topLevelItem(0)->setCheckState(0, Qt::Checked);
    f.MigrarExistente(f.Abas[0]);
    EXPECT_EQ(msgs.last(), "Selecione o estado para a migração.");
    f.Abas[0].cmbDestino->setCurrentIndex(1);
    f.MigrarExistente(f.Abas[0]);
    EXPECT_EQ(msgs.last(), "Operação Concluída!");
    // The group state's id is written on the town's own row.
    EXPECT_EQ(n("select idEstadoTessar as n from dbAurora.UF where cdUF = 1"), 1);
    // A state that has been mapped leaves the source list, so it is not offered again.
    EXPECT_EQ(f.Abas[0].lsvFonte->topLevelItemCount(), 0);
}

// The state screen takes its region from the region picker: the answer is chosen in the list and
// saved with the typed initials and name and the user's homologation right; an alteration keeps the
// saved flag and writes "no region" as none.
TEST_F(TelasEnderecos, StateSavesTheRegionPickedAndKeepsItsHomologation)
{
    sql("insert into tbgRegiao (idRegiao, nmRegiao) overriding system value values (7, 'NORDESTE');"
        "select setval(pg_get_serial_sequence('tbgEstado', 'idestado'), 50)");   // past the fixture's state
    // Created before the login because the rights list needs the Tag of its buttons; the login
    // must still come before show().
    TfrmCadEstado f;
    entraComo(990, QStringLiteral("CADASTRO"), {102014010, Tag(f.tbtInclui), Tag(f.tbtAltera)});
    f.show();
    f.tbtInclui->click();
    ASSERT_EQ(f.GetOp(), TOperacao::i);
    EXPECT_EQ(f.cmbRegiao->currentText(), QStringLiteral("-- Selecione uma Região --"));
    f.edtSigla->setText(QStringLiteral("PI"));
    f.EdtNome->setText(QStringLiteral("PIAUÍ"));
    // Must be set up before btnPai is clicked: the picker opens inside that click, and this
    // function answers it by confirming the only region.
    testsupport::NoSeletor<TfrmCadRegiao>([](TfrmCadRegiao *p) {
        ASSERT_EQ(p->QRY.recordCount(), 1);
        p->btnOK->click();
    });
    f.btnPai->click();
    EXPECT_EQ(f.cmbRegiao->currentData().toInt(), 7);
    f.tbtGrava->click();
    EXPECT_EQ(n("select idRegiao as n from tbgEstado where sgEstado = 'PI' and nmEstado = 'PIAUÍ' and flHomologado"), 7)
        << msgs.texts().join('|').toStdString();

    // The screen stays on the state just saved, so the alteration starts without a search.
    f.tbtAltera->click();
    ASSERT_EQ(f.GetOp(), TOperacao::u);
    EXPECT_EQ(f.cmbRegiao->currentData().toInt(), 7) << "the saved region is loaded";
    // Index 0 is the "-- Selecione uma Região --" entry; saving it stores null in idRegiao.
    f.cmbRegiao->setCurrentIndex(0);
    f.tbtGrava->click();
    EXPECT_EQ(n("select count(*) as n from tbgEstado where sgEstado = 'PI' and idRegiao is null and flHomologado"), 1)
        << msgs.texts().join('|').toStdString();
}
