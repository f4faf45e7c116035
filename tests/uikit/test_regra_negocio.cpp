/*
 * Drives two forms against the test database, calling their click handlers directly and checking
 * the result in the form, in the recorded messages and in the tables. The rule form goes through
 * one long scenario of search, include, refused duplicate, rename and delete, where each step
 * works on the rows, search text and key left by the one before, so its blocks can't be reordered.
 * The parameter form is checked for its opening tab and for a parameter's write, read, count and
 * removal.
 */
#include "tests/uikit/Fixture.h"
#include "admin/parametros/frmCadRegraNegocio.h"
#include "admin/parametros/frmParametrosPai.h"
#include "core/ui/DataGrid.h"
#include "core/ui/Tag.h"
#include "core/Telas.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

class RegraNegocio : public FormTest {
protected:
    // Reads a single value; the SQL must name its column "v", since the value is fetched by that
    // name.
    QVariant volte(const QString &sql) { return Local->Volte(sql, QStringLiteral("v")); }
};

TEST_F(RegraNegocio, CadastroDePontaAPonta)
{
    EXPECT_TRUE(Telas::existe(QStringLiteral("TfrmCadRegraNegocio")));
    // Fixed keys are forced into the identity columns because later statements refer to branches 1
    // and 2 by number.
    sql("insert into tbgEmpresa (idEmpresa, nmEmpresa) overriding system value values (1, 'E')");
    sql("insert into tbgFilial (idFilial, nmFilial, idEmpresa) overriding system value values (1, 'F1', 1), (2, 'F2', 1)");
    sql("insert into tbgRegraNegocio (nmRegraNegocio, dsRegraNegocio) values"
        " ('UsarEmpresaSolvina', 'Usa a empresa Solvina'), ('CicloContrato4Anos', 'Ciclo de quatro anos')");
    // Links both rules to branch 2 and none to branch 1, which gives two link rows; the checks on
    // RegraNegocioAtiva and the final count depend on this.
    sql("insert into tbgFilialRegra (idFilial, idRegraNegocio) select 2, idRegraNegocio from tbgRegraNegocio");

    TfrmCadRegraNegocio f;
    EXPECT_EQ(Tag(&f), 102011000);
    EXPECT_EQ(Tag(f.tbtExclui), 102011005);
    f.show();
    EXPECT_EQ(f.QRY.recordCount(), 2);
    // This rule was inserted second yet comes first, so the list is ordered by name and not by
    // insertion.
    EXPECT_EQ(f.QRY.fieldByName(QStringLiteral("nmRegraNegocio")).asString(), QStringLiteral("CicloContrato4Anos"));
    EXPECT_EQ(f.dbg->queryModel()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nome da Regra de Negócio"));
    EXPECT_EQ(f.dbg->columnWidth(1), 500);

    // Search by description, anywhere in the text; a typed "%" or "_" is a plain character.
    f.cmbLocalizaPor->setCurrentIndex(1);
    // Neither description contains these characters, so 0 rows is right; taken as a LIKE wildcard,
    // either one would match both rules.
    for (const char *curinga : {"%", "_"}) {
        f.EdtTextoLocaliza->setText(QString::fromLatin1(curinga));
        f.btnLocalizaClick();
        EXPECT_EQ(f.QRY.recordCount(), 0) << curinga;
    }
    f.EdtTextoLocaliza->setText(QStringLiteral("quatro"));
    f.btnLocalizaClick();
    ASSERT_EQ(f.QRY.recordCount(), 1);
    EXPECT_EQ(f.QRY.fieldByName(QStringLiteral("nmRegraNegocio")).asString(), QStringLiteral("CicloContrato4Anos"));

    // Include (nobody logged in: the buttons' codes are not granted, so a login grants them).
    entraComo(990, QStringLiteral("admin"), {102011001, 102011002, 102011005});
    f.tbtIncluiClick();
    f.EdtNmRegraNegocio->setText(QStringLiteral("UsarLogoSolvina"));
    f.edtDsRegraNegocio->setText(QStringLiteral("Logomarca nos extratos"));
    f.tbtGravaClick();
    EXPECT_TRUE(msgs.messages.isEmpty()) << msgs.last().toStdString();
    // Kept for the delete step, because ChaveID is overwritten before then.
    const int nova = f.ChaveID;
    EXPECT_EQ(volte(QStringLiteral("select dsRegraNegocio as v from tbgRegraNegocio where nmRegraNegocio = 'UsarLogoSolvina'")),
              QVariant(QStringLiteral("Logomarca nos extratos")));

    // A second rule with the same name is refused by the database.
    f.tbtIncluiClick();
    // Differs from the saved name only in case, so the refusal also shows that uniqueness ignores
    // case.
    f.EdtNmRegraNegocio->setText(QStringLiteral("usarlogosolvina"));
    f.tbtGravaClick();
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("Tentativa de Inserir falhou!"))) << msgs.last().toStdString();
    EXPECT_EQ(f.GetOp(), TOperacao::i) << "the typed rule stays for a correction";
    // Leaves insert mode, and the clear below drops the expected error so that the later isEmpty
    // check sees only new messages.
    f.tbtCancelaClick();
    msgs.clear();

    // Alter: renaming turns the rule off for tests by the old name, the branch links remain.
    f.ChaveID = 0;
    // Searching names for "Solvina" finds both UsarEmpresaSolvina and UsarLogoSolvina, hence the
    // locate and the row selection before altering.
    f.EdtTextoLocaliza->setText(QStringLiteral("Solvina"));
    f.cmbLocalizaPor->setCurrentIndex(0);
    f.btnLocalizaClick();
    ASSERT_TRUE(f.QRY.locate(QStringLiteral("nmRegraNegocio"), QStringLiteral("UsarEmpresaSolvina")));
    f.dbg->selectRow(f.QRY.recNo());
    liberaRotina("RegraNegocioAtiva");
    EXPECT_TRUE(volte(QStringLiteral("select RegraNegocioAtiva(2, 'UsarEmpresaSolvina') as v")).toBool());
    f.tbtAlteraClick();
    EXPECT_EQ(f.EdtNmRegraNegocio->text(), QStringLiteral("UsarEmpresaSolvina"));
    f.EdtNmRegraNegocio->setText(QStringLiteral("UsarEmpresaSolvina2"));
    f.tbtGravaClick();
    EXPECT_TRUE(msgs.messages.isEmpty());
    EXPECT_FALSE(volte(QStringLiteral("select RegraNegocioAtiva(2, 'UsarEmpresaSolvina') as v")).toBool());
    EXPECT_TRUE(volte(QStringLiteral("select RegraNegocioAtiva(2, 'UsarEmpresaSolvina2') as v")).toBool());
    // Branch 1 was never linked, so the rule is off there even under its current name.
    EXPECT_FALSE(volte(QStringLiteral("select RegraNegocioAtiva(1, 'UsarEmpresaSolvina2') as v")).toBool());

    // Delete the new rule (and, with a linked one, its branch links).
    f.ChaveID = nova;
    // The text "Solvina" is still in the search box, and it matches the new rule as well as the
    // renamed one.
    f.btnLocalizaClick();
    ASSERT_TRUE(f.QRY.locate(QStringLiteral("idRegraNegocio"), nova));
    f.dbg->selectRow(f.QRY.recNo());
    // The answer is queued before the click, as the delete asks for confirmation while it runs.
    msgs.answers = {mrYes};
    f.tbtExcluiClick();
    // Three rules less the new one; that rule had no branch link, so both link rows are still
    // there.
    EXPECT_EQ(volte(QStringLiteral("select count(*) as v from tbgRegraNegocio")).toInt(), 2);
    f.EdtTextoLocaliza->setText(QStringLiteral("Ciclo"));
    f.btnLocalizaClick();
    msgs.answers = {mrYes};
    f.tbtExcluiClick();
    // Deleting CicloContrato4Anos takes its link along: of the two link rows only that of
    // UsarEmpresaSolvina2 is left.
    EXPECT_EQ(volte(QStringLiteral("select count(*) as v from tbgFilialRegra")).toInt(), 1);
    EXPECT_EQ(msgs.texts().count(QStringLiteral("Tentativa de Excluir falhou!")), 0);
}

TEST_F(RegraNegocio, FormularioDeParametros)
{
    entraComo(990, QStringLiteral("TI"), {101020000});
    TfrmParametrosPai f;
    f.PGC->addTab(new QWidget, QStringLiteral("Um"));
    f.PGC->addTab(new QWidget, QStringLiteral("Dois"));
    // Leaves the second tab current, so that index 0 after show proves the form goes back to the
    // first.
    f.PGC->setCurrentIndex(1);
    f.show();
    EXPECT_EQ(f.PGC->currentIndex(), 0);
    // The padding must be gone when the value is read back, and the default "padrão" differs from
    // it, so a read that missed the row would be noticed.
    f.GravaParametro(QStringLiteral("TESTE - Texto"), QString(), QVariant(), QStringLiteral("  valor  "), tpString);
    EXPECT_EQ(f.LeParametro(QStringLiteral("TESTE - Texto"), QVariant(), QStringLiteral("padrão"), tpString),
              QVariant(QStringLiteral("valor")));
    EXPECT_EQ(f.MontaQry(QStringLiteral("TESTE - Texto"), QVariant()), 1);
    f.btnSalvarClick();
    EXPECT_EQ(msgs.last(), QStringLiteral("Parâmetros gravados."));
    // The key comes from the row that MontaQry loaded above, so that call must come before this
    // one.
    f.ExcluiParametro(f.Parametros.QRYParametros.fieldByName(QStringLiteral("idParametro")).asInteger());
    EXPECT_EQ(f.MontaQry(QStringLiteral("TESTE - Texto"), QVariant()), 0);
}
