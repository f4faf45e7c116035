#include "tests/support/MessageRecorder.h"
#include "tests/support/PgFixture.h"
#include "registries/empresas/frmCadEmpresa.h"
#include "registries/filiais/frmCadFilial.h"
#include "core/ui/DataGrid.h"
#include "core/ui/Tag.h"
#include "core/Telas.h"

#include <QComboBox>
#include <QRegularExpression>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

using testsupport::DbTest;

class Telas2 : public DbTest {
protected:
    testsupport::MessageRecorder msgs;
    int n(const QString &s) { return Local->Volte(s, "n", 0).toInt(); }
};

// The branch screen: its operation codes, the CNPJ rule before saving, and what a save stores.
TEST_F(Telas2, BranchScreenSaves)
{
    EXPECT_TRUE(Telas::existe("TfrmCadFilial"));
    sql("insert into tbgEmpresa (idEmpresa, nmEmpresa, cdCNPJBasico) values (1, 'ALFA', '12.345.678');"
        "insert into tbgRamoDeAtividade (idRamoDeAtividade, nmRamoDeAtividade) values (1, 'FUNERÁRIA');"
        "insert into tbgCoordenacao (idCoordenacao, nmCoordenacao) values (1, 'ADM A'), (2, 'COM B')");
    TfrmCadFilial f;
    EXPECT_EQ(Tag(&f), 102015000);
    EXPECT_EQ(Tag(f.tbtInclui), 102015001);
    f.show();

    f.tbtIncluiClick();
    EXPECT_EQ(msgs.last(), "Sem permissão para Incluir nesta janela!");
    entraComo(990, "cadastro", {102015000, 102015001, 102015002, 102015005});
    msgs.clear();
    f.tbtIncluiClick();
    ASSERT_EQ(f.GetOp(), TOperacao::i);
    // a list without a "none" entry proposes nothing
    EXPECT_EQ(f.CmbCoordenacaoCOM->currentIndex(), -1);
    EXPECT_EQ(f.CmbEmpresa->currentIndex(), -1);
    f.CmbEmpresa->setCurrentIndex(0);
    f.CmbEmpresaClick();
    EXPECT_EQ(f.EdtCdCNPJ->text().remove(QRegularExpression("\\D")), "12345678");
    f.EdtNmFilial->setText("LOJA CENTRO");
    f.EdtCdCNPJ->setText("12345679000199");
    f.tbtGravaClick();
    EXPECT_EQ(msgs.last(), "O CNPJ da filial deve conter o mesmo CNPJ Básico da Empresa!");
    f.EdtCdCNPJ->setText("12345678000299");
    f.tbtGravaClick();
    EXPECT_EQ(msgs.last(), "Selecione um Ramo de Atividade apropriado para esta filial.");
    f.CmbRamoDeAtividade->setCurrentIndex(1);
    msgs.clear();
    f.tbtGravaClick();
    EXPECT_TRUE(msgs.messages.isEmpty()) << msgs.last().toStdString();
    ASSERT_GT(f.ChaveID, 0);
    EXPECT_EQ(n(QString("select count(*) as n from tbgFilial where idFilial = %1 and cdCNPJ = '12345678000299'"
                        " and idCoordenacaoCOM is null and idRamoDeAtividade = 1").arg(f.ChaveID)), 1);
    // the saved branch is listed and shown again with its company
    EXPECT_EQ(f.QRY.recordCount(), 1);
    f.SetFields();
    EXPECT_EQ(f.CmbEmpresa->currentText(), "ALFA / 12.345.678");
}

// The branch screen has a code of its own; the codes on its detail pages' buttons still apply when it
// is shown: granted enabled, not granted or denied disabled (a click on those does nothing).
TEST_F(Telas2, BranchDetailButtonsFollowTheirCodes)
{
    sql("insert into tbgEmpresa (idEmpresa, nmEmpresa) values (1, 'ALFA');"
        "insert into tbgFilial (idFilial, nmFilial, idEmpresa) values (10, 'CENTRO', 1), (11, 'NORTE', 1);"
        "insert into tbgFilialVinculo (idFilialMestre, idFilialVinculada) values (10, 11)");
    Local->idUsuario = 1;
    Local->Permissoes << "102015000" << "107051039" << "109000229";
    Local->Negacoes << "109000229";   // granted by one group, denied by another
    TfrmCadFilial f;
    f.show();
    ASSERT_TRUE(f.QRY.locate("idFilial", 10));
    f.DBG->selectRow(f.QRY.recNo());
    f.dbgDblClick();
    f.pgcDados->setCurrentWidget(f.tbsFiliaisVinculadas);
    ASSERT_TRUE(f.tbsFiliaisVinculadas->isVisible());
    struct Caso { QPushButton *botao; bool habilitado; };
    for (const Caso &c : {Caso{f.btnAdicionarFilial, true}, Caso{f.btnRemoverFilial, false},
                          Caso{f.btnAdicionarRegra, true}, Caso{f.btnRemoverRegra, false}})
        EXPECT_EQ(c.botao->isEnabled(), c.habilitado) << c.botao->text().toStdString() << " " << Tag(c.botao);

    ASSERT_EQ(f.lsvFiliaisVinculadas->topLevelItemCount(), 1);
    f.lsvFiliaisVinculadas->topLevelItem(0)->setCheckState(0, Qt::Checked);
    f.btnRemoverFilial->click();
    EXPECT_TRUE(msgs.messages.isEmpty()) << "a disabled button asks nothing";
    EXPECT_EQ(n("select count(*) as n from tbgFilialVinculo"), 1);

    // Not granted at all: disabled too.
    Local->Negacoes.clear();
    Local->Permissoes.removeAll("109000229");
    TfrmCadFilial g;
    g.show();
    EXPECT_FALSE(g.btnRemoverRegra->isEnabled());
    EXPECT_TRUE(g.btnAdicionarRegra->isEnabled());
}

// The company screen never shows a stored password and needs its codes to edit.
TEST_F(Telas2, CompanyScreenHidesPasswords)
{
    qputenv("QUORVANE_CHAVE_SEGREDOS", "k");
    sql("insert into tbgEmpresa (idEmpresa, nmEmpresa, dsSenha) values (1, 'ALFA', armor(pgp_sym_encrypt('segredo', 'k')))");
    TfrmCadEmpresa f;
    EXPECT_EQ(Tag(&f), 102017000);
    EXPECT_EQ(Tag(f.tbtAltera), 102017002);
    f.show();
    ASSERT_EQ(f.QRY.recordCount(), 1);
    f.SetFields();
    EXPECT_TRUE(f.edtSenha->text().isEmpty());
    EXPECT_EQ(f.edtSenha->placeholderText(), "(senha gravada)");
    EXPECT_EQ(f.edtSenha->echoMode(), QLineEdit::Password);
    f.tbtAlteraClick();
    EXPECT_EQ(msgs.last(), "Sem permissão para Alterar nesta janela!");
    entraComo(990, "cadastro", {102017000, 102017002});
    f.tbtAlteraClick();
    f.edtNomeFantasia->setText("Alfa");
    f.tbtGravaClick();
    // the password kept its stored value
    entraComo(801, "carteiro", {192500001});   // a user who may send the company's mail
    EXPECT_EQ(Local->Volte("select fnSenhaEmpresa(1, 'PAGAMENTOS', 'k') as v", "v").toString(), "segredo");
    EXPECT_EQ(Local->Volte("select nmFantasia as v from tbgEmpresa where idEmpresa = 1", "v").toString(), "Alfa");
    qunsetenv("QUORVANE_CHAVE_SEGREDOS");
}
