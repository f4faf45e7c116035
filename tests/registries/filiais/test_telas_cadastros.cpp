/*
 * Drives five registry screens by calling their click methods directly and judges them by the last
 * recorded message and by the rows found in the database afterwards. Rows and the user's operation
 * codes are set up before the form is constructed. Most tests first provoke a refusal and read its
 * text, then complete the entry and save. Where a test clears the recorder before the final save,
 * an empty recorder means that this save went through silently.
 */
#include "tests/support/MessageRecorder.h"
#include "tests/support/PgFixture.h"
#include "registries/filiais/frmCadCoordenacao.h"
#include "registries/filiais/frmCadCoordenador.h"
#include "registries/empresas/frmCadDepartamento.h"
#include "registries/filiais/frmCadFilialAdministrativa.h"
#include "registries/filiais/frmLiberarCartaoComercial.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

using testsupport::DbTest;

class TelasCadastros : public DbTest {
protected:
    testsupport::MessageRecorder msgs;
    // The value is read by column name, so a query passed here must alias its count as n.
    int n(const QString &s) { return Local->Volte(s, "n", 0).toInt(); }
};

// A coordination saved with a blank coordinator stores Null; the name is required.
TEST_F(TelasCadastros, Coordination)
{
    entraComo(990, QStringLiteral("CADASTRO"), {109000192});
    TfrmCadCoordenacao f;
    f.show();
    f.tbtIncluiClick();
    f.tbtGravaClick();
    EXPECT_EQ(msgs.last(), "O Nome da Coordenação é Obrigatório!");
    f.edtNmCoordenacao->setText("COORD NORTE");
    // Blanks rather than an empty field: the query below accepts only Null, so storing them as
    // typed would fail.
    f.edtNmCoordenador->setText("   ");
    f.tbtGravaClick();
    EXPECT_EQ(n("select count(*) as n from tbgCoordenacao where nmCoordenacao = 'COORD NORTE' and nmCoordenador is null"), 1);
}

// A new coordinator starts active and needs a person and an employee.
TEST_F(TelasCadastros, Coordinator)
{
    // The two names differ in letter case, so the last two checks can tell which table filled
    // which field.
    sql("insert into tbgPessoa (idPessoa, nmPessoa, cdCPF) values (50, 'Pessoa Coord', '52998224725');"
        "insert into dbFolha.folFuncionario (idFuncionario, nmFuncionario) values (60, 'PESSOA COORD')");
    entraComo(990, QStringLiteral("CADASTRO"), {102028001, 102028002});
    TfrmCadCoordenador f;
    f.show();
    f.tbtIncluiClick();
    EXPECT_TRUE(f.chkAtivo->isChecked());
    f.tbtGravaClick();
    EXPECT_EQ(msgs.last(), "Selecione a Pessoa");
    f.idPessoaFisica = 50;
    f.tbtGravaClick();
    EXPECT_EQ(msgs.last(), "Selecione o Funcionário");
    f.idFuncionario = 60;
    // The two refusals above are still recorded; without this the empty check after the save would
    // fail.
    msgs.clear();
    f.tbtGravaClick();
    EXPECT_TRUE(msgs.messages.isEmpty()) << msgs.last().toStdString();
    EXPECT_EQ(n("select count(*) as n from TbgCoordenador where idPessoaFisica = 50 and flAtivo"), 1);
    f.SetFields();
    EXPECT_EQ(f.edtNome->text(), "Pessoa Coord");
    EXPECT_EQ(f.edtFuncionario->text(), "PESSOA COORD");
}

// A department whose responsible became inactive opens with none chosen and is saved with Null;
// a new name is stored trimmed.
TEST_F(TelasCadastros, Department)
{
    sql("insert into tbgPessoa (idPessoa, nmPessoa) values (70, 'Inativo');"
        "insert into segUsuario (idPessoa, nmLogin, flAtivo) values (70, 'inativo', false);"
        "insert into tbgDepartamento (idDepartamento, nmDepartamento, idResponsavel) values (900, 'TI', 70)");
    entraComo(990, QStringLiteral("CADASTRO"), {102032101, 102032102});
    TfrmCadDepartamento f;
    f.show();
    ASSERT_EQ(f.QRY.recordCount(), 1);
    f.tbtAlteraClick();
    // Entry 0 stands for nobody, so saving without touching the list replaces 70 with Null.
    EXPECT_EQ(f.cmbResponsavel->currentIndex(), 0);
    f.tbtGravaClick();
    EXPECT_EQ(n("select count(*) as n from tbgDepartamento where idDepartamento = 900 and idResponsavel is null"), 1);
    f.tbtIncluiClick();
    f.edtNome->setText("  FINANCEIRO  ");
    f.tbtGravaClick();
    EXPECT_EQ(n("select count(*) as n from tbgDepartamento where nmDepartamento = 'FINANCEIRO'"), 1) << msgs.last().toStdString();
}

// A new administrative branch proposes no coordinator, regional or company: each must be chosen.
TEST_F(TelasCadastros, AdministrativeBranch)
{
    // Person and employee go in before the coordinator that refers to them. With one coordinator,
    // one regional and one company, entry 0 of each list is the record with id 1.
    sql("insert into tbgPessoa (idPessoa, nmPessoa) values (50, 'Coord');"
        "insert into dbFolha.folFuncionario (idFuncionario, nmFuncionario) values (1, 'COORD');"
        "insert into TbgCoordenador (idCoordenador, idPessoaFisica, idFuncionario) values (1, 50, 1);"
        "insert into tbgRegional (idRegional, nmRegional) values (1, 'NORTE');"
        "insert into tbgEmpresa (idEmpresa, nmEmpresa) values (1, 'ALFA')");
    entraComo(990, QStringLiteral("CADASTRO"), {102025000, 102015101});
    TfrmCadFilialAdministrativa f;
    f.show();
    f.tbtIncluiClick();
    EXPECT_EQ(f.cmbCoordenador->currentIndex(), -1);
    f.edtNome->setText("ADM NORTE");
    f.tbtGravaClick();
    EXPECT_EQ(msgs.last(), "Selecione o Coordenador da Filial Administrativa.");
    f.cmbCoordenador->setCurrentIndex(0);
    f.cmbRegional->setCurrentIndex(0);
    f.cmbEmpresa->setCurrentIndex(0);
    msgs.clear();
    f.tbtGravaClick();
    EXPECT_TRUE(msgs.messages.isEmpty()) << msgs.last().toStdString();
    // Entry 0 was chosen in each list and 1 must be stored: ids are saved, not positions.
    EXPECT_EQ(n("select count(*) as n from tbgFilialAdministrativa where idCoordenador = 1 and idRegional = 1"
                " and idEmpresa = 1"), 1);
    EXPECT_EQ(f.QRY.recordCount(), 1);
}

// Releasing branches for the commercial card: the date is checked before anything is written.
TEST_F(TelasCadastros, CommercialCardScreen)
{
    entraComo(990, QStringLiteral("CADASTRO"), {106060007});
    sql("insert into tbgFilial (idFilial, nmFilial) values (1, 'A'), (2, 'B'), (3, 'C')");
    TfrmLiberarCartaoComercial f;
    f.show();
    // Stops here when the list is short, since item(0) and item(1) are dereferenced below.
    ASSERT_EQ(f.lstSemPermissao->count(), 3);
    f.btnAdicionarClick();
    EXPECT_EQ(msgs.last(), "Selecione uma Filial para incluir a Permissão");
    f.lstSemPermissao->item(0)->setSelected(true);
    f.lstSemPermissao->item(1)->setSelected(true);
    // November has no day 31, so the click must write nothing although two branches are selected.
    f.edtDtLimite->setText("31112025");
    f.btnAdicionarClick();
    EXPECT_EQ(n("select count(*) as n from tbgFilialCrtComercial"), 0);
    // Selected again, so the second attempt does not depend on whether the refused click kept the
    // selection.
    f.lstSemPermissao->item(0)->setSelected(true);
    f.lstSemPermissao->item(1)->setSelected(true);
    f.edtDtLimite->setText("31122025");
    f.btnAdicionarClick();
    EXPECT_EQ(n("select count(*) as n from tbgFilialCrtComercial where dtLimitePermissao = '2025-12-31'"), 2);
    EXPECT_EQ(f.lstComPermissao->count(), 2);
    EXPECT_EQ(f.lstSemPermissao->count(), 1);
}
