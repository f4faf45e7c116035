// The described list fields that follow something else: a list of another registry's rows with the
// button that opens that registry as a picker, and a list whose query takes another field's value.
#include "tests/support/MessageRecorder.h"
#include "tests/support/Modal.h"
#include "tests/support/PgFixture.h"
#include "core/Local.h"
#include "core/frmCad_SP.h"
#include "core/ui/DataGrid.h"
#include "registries/filiais/frmCadRegiao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

using testsupport::DbTest;
using testsupport::NoSeletor;

namespace {

// Cities declared with the state's region as a picker-backed list (read through the state, not
// written) and the state as a list filtered by that region.
class TfrmCidadePorRegiao : public TfrmCad_SP {
public:
    TfrmCidadePorRegiao()
    {
        DescreveTabela(QStringLiteral("tbgCidade"), QStringLiteral("idCidade"), QStringLiteral("dbo.SPItbgCidade2"),
                       QStringLiteral("dbo.SPUtbgCidade2"), QStringLiteral("dbo.SPDtbgCidade"));
        SelectDescrito = QStringLiteral("select C.idCidade, C.nmCidade, E.idRegiao, C.idEstado, C.flHomologado"
                                        " from tbgCidade C join tbgEstado E on E.idEstado = C.idEstado where 1 = 1");
        OrdemDescrita = QStringLiteral("C.nmCidade");
        edtNome = CampoTexto(QStringLiteral("nmCidade"), QStringLiteral("Nome"));
        cmbRegiao = CampoListaCadastro(QStringLiteral("idRegiao"), QStringLiteral("Região"),
                                       QStringLiteral("select idRegiao as chave, nmRegiao as texto from tbgRegiao order by nmRegiao"),
                                       QStringLiteral("TfrmCadRegiao"), QStringLiteral("-- Selecione --"), QString());
        cmbEstado = CampoListaDependente(QStringLiteral("idEstado"), QStringLiteral("Estado"),
                                         QStringLiteral("select idEstado as chave, nmEstado as texto from tbgEstado"
                                                        " where idRegiao = :idRegiao order by nmEstado"),
                                         QStringLiteral("idRegiao"), QStringLiteral("-- Selecione --"));
        CampoDescrito(QStringLiteral("idEstado")).obrigatorio = QStringLiteral("Informe o estado.");
        CampoMarca(QStringLiteral("flHomologado"), QStringLiteral("Homologado"));
        btnRegiao = CampoDescrito(QStringLiteral("idRegiao")).botao;
    }
    QLineEdit *edtNome;
    QComboBox *cmbRegiao;
    QComboBox *cmbEstado;
    QToolButton *btnRegiao;
};

QStringList textos(const QComboBox *c)
{
    QStringList t;
    for (int i = 0; i < c->count(); ++i)
        t << c->itemText(i);
    return t;
}

// Puts the picker's grid on the row showing `texto` in its first column (the regions all list at once).
bool NaLinha(TfrmCad_SP *p, const QString &texto)
{
    const QAbstractItemModel *m = p->dbg->model();
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, 0).data().toString().trimmed() == texto) {
            p->dbg->setCurrentIndex(m->index(r, 0));
            return true;
        }
    return false;
}

class CamposDeLista : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        entraComo(990, QStringLiteral("LISTAS"), {102012002});
        sql("insert into tbgRegiao (idRegiao, nmRegiao) overriding system value values (1, 'NORTE'), (2, 'SUL');"
            "insert into tbgEstado (idEstado, nmEstado, sgEstado, idRegiao) overriding system value values"
            " (11, 'AMAZONAS', 'AM', 1), (12, 'PARA', 'PA', 1), (21, 'PARANA', 'PR', 2), (22, 'SANTA CATARINA', 'SC', 2);"
            "insert into tbgCidade (idCidade, nmCidade, idEstado) overriding system value values (100, 'MANAUS', 11)");
    }
    testsupport::MessageRecorder msgs;
};

} // namespace

// The picker's answer rebuilds the list (a region made after the list was filled is there) and sets it
// on the chosen key; a cancel leaves list and choice alone; the state list follows the region.
TEST_F(CamposDeLista, PickerRebuildsItsListAndCancelChangesNothing)
{
    TfrmCidadePorRegiao f;
    f.show();
    f.tbtInclui->click();
    ASSERT_EQ(f.GetOp(), TOperacao::i);
    EXPECT_EQ(textos(f.cmbRegiao), (QStringList{"-- Selecione --", "NORTE", "SUL"}));
    f.cmbRegiao->setCurrentIndex(f.cmbRegiao->findData(2));
    EXPECT_EQ(textos(f.cmbEstado), (QStringList{"-- Selecione --", "PARANA", "SANTA CATARINA"}));
    f.cmbEstado->setCurrentIndex(f.cmbEstado->findData(22));

    sql("insert into tbgRegiao (idRegiao, nmRegiao) overriding system value values (3, 'CENTRO-OESTE');"
        "insert into tbgEstado (idEstado, nmEstado, sgEstado, idRegiao) overriding system value values (31, 'GOIAS', 'GO', 3)");
    NoSeletor<TfrmCadRegiao>([](TfrmCadRegiao *p) {
        ASSERT_TRUE(NaLinha(p, QStringLiteral("CENTRO-OESTE")));   // found, then the window is closed without OK
    });
    f.btnRegiao->click();
    EXPECT_EQ(textos(f.cmbRegiao), (QStringList{"-- Selecione --", "NORTE", "SUL"})) << "cancel: the list stays";
    EXPECT_EQ(f.cmbRegiao->currentData().toInt(), 2);
    EXPECT_EQ(f.cmbEstado->currentData().toInt(), 22) << "cancel: the dependent choice stays";

    NoSeletor<TfrmCadRegiao>([](TfrmCadRegiao *p) {
        ASSERT_TRUE(NaLinha(p, QStringLiteral("CENTRO-OESTE")));
        p->btnOK->click();
    });
    f.btnRegiao->click();
    EXPECT_EQ(textos(f.cmbRegiao), (QStringList{"-- Selecione --", "CENTRO-OESTE", "NORTE", "SUL"}));
    EXPECT_EQ(f.cmbRegiao->currentData().toInt(), 3);
    EXPECT_EQ(textos(f.cmbEstado), (QStringList{"-- Selecione --", "GOIAS"})) << "the state list follows the picked region";
    EXPECT_EQ(f.cmbEstado->currentIndex(), 0) << "the old state is not in the new list";

    f.tbtCancela->click();
    EXPECT_FALSE(f.btnRegiao->isEnabled()) << "the button is read-only with the data page";
}

// The dependent list loads a saved row on its key, keeps a key the new list still has, empties when
// the source is emptied, and is what the save writes; an empty one is refused with its message.
TEST_F(CamposDeLista, DependentListLoadsKeepsAndSaves)
{
    TfrmCidadePorRegiao f;
    f.show();
    ASSERT_EQ(f.QRY.recordCount(), 1);
    f.tbtAltera->click();
    ASSERT_EQ(f.GetOp(), TOperacao::u);
    EXPECT_EQ(f.cmbRegiao->currentData().toInt(), 1);
    EXPECT_EQ(textos(f.cmbEstado), (QStringList{"-- Selecione --", "AMAZONAS", "PARA"}));
    EXPECT_EQ(f.cmbEstado->currentData().toInt(), 11) << "the saved state, in the list of its region";

    f.cmbRegiao->setCurrentIndex(f.cmbRegiao->findData(2));
    f.cmbEstado->setCurrentIndex(f.cmbEstado->findData(21));
    sql("update tbgEstado set idRegiao = 1 where idEstado = 21");
    f.cmbRegiao->setCurrentIndex(f.cmbRegiao->findData(1));
    EXPECT_EQ(textos(f.cmbEstado), (QStringList{"-- Selecione --", "AMAZONAS", "PARA", "PARANA"}));
    EXPECT_EQ(f.cmbEstado->currentData().toInt(), 21) << "a key the rebuilt list still has is kept";

    f.cmbRegiao->setCurrentIndex(0);
    EXPECT_EQ(textos(f.cmbEstado), (QStringList{"-- Selecione --"})) << "no region: no state to choose";
    msgs.clear();
    f.tbtGrava->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Informe o estado."));
    EXPECT_EQ(f.GetOp(), TOperacao::u);

    f.cmbRegiao->setCurrentIndex(f.cmbRegiao->findData(2));
    f.cmbEstado->setCurrentIndex(f.cmbEstado->findData(22));
    f.tbtGrava->click();
    EXPECT_EQ(ownerValue(QStringLiteral("select idEstado from tbgCidade where idCidade = 100")).toInt(), 22)
        << msgs.texts().join('|').toStdString();
}
