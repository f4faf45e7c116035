// The Word-variable registry (saved through its procedures under its codes) and the variables browser.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>

#include "contracts/impressao/frmCadVariaveisDocumentoWord.h"
#include "core/Local.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/PgFixture.h"

using testsupport::DbTest;
using testsupport::MessageRecorder;

// Adds nothing to DbTest; it only groups the tests under their own suite name.
class VariaveisWord : public DbTest {};

TEST_F(VariaveisWord, CadastroComCodigosEBuscaPeloCampo)
{
    MessageRecorder msgs;
    sql(QStringLiteral("insert into tbgVariavelDocumentoWord (nmVariavel, nmCampoBD, flContratoPlano) values"
                       " ('#A#', 'nmTitularContrato', true), ('#B#', 'cdCPFTitular', true), ('#C#', 'dsServico', true)"));
    // These two codes are enough to search and insert. The refusal tested further down depends on
    // no other code being granted here.
    entraComo(991, QStringLiteral("cadastrador"), {192400000, 192400001});
    TfrmCadVariaveisDocumentoWord f;
    f.show();
    f.cmbLocalizaPor->setCurrentIndex(1);   // "Nome do Campo no BD": the part anywhere in the column
    f.EdtTextoLocaliza->setText(QStringLiteral("titular"));
    f.BtnLocaliza->click();
    // Lower-case "titular" has to match nmTitularContrato and cdCPFTitular, so the search ignores
    // case; dsServico stays out.
    EXPECT_EQ(f.QRY.recordCount(), 2);

    f.tbtInclui->click();
    f.findChild<QLineEdit *>(QStringLiteral("nmVariavel"))->setText(QStringLiteral("#NOVA#"));
    f.findChild<QLineEdit *>(QStringLiteral("nmCampoBD"))->setText(QStringLiteral("nmDependente"));
    f.findChild<QCheckBox *>(QStringLiteral("flDependentesPlano"))->setChecked(true);
    f.tbtGrava->click();
    // The box left unticked must be stored as false: with a null, "not flContratoPlano" would be
    // null too and the row would not be counted.
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from tbgVariavelDocumentoWord where nmVariavel = '#NOVA#'"
                                        " and flDependentesPlano and not flContratoPlano")).toInt(), 1)
        << msgs.texts().join(QLatin1Char('|')).toStdString();

    // Without the alter code the change is refused and the row stays as saved.
    msgs.clear();
    f.tbtAltera->click();
    // The refusal may come from the alter button or from the save. If the field stays disabled
    // nothing is typed, and in both cases a message must appear and #NOVA# must survive.
    if (auto *nome = f.findChild<QLineEdit *>(QStringLiteral("nmVariavel")); nome->isEnabled())
        nome->setText(QStringLiteral("#OUTRA#"));
    f.tbtGrava->click();
    EXPECT_FALSE(msgs.texts().isEmpty());
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from tbgVariavelDocumentoWord where nmVariavel = '#NOVA#'")).toInt(), 1);
}

TEST_F(VariaveisWord, NavegadorMostraOTipoDeCadaVariavel)
{
    sql(QStringLiteral("insert into tbgVariavelDocumentoWord (nmVariavel, dsVariavel, flTaxa, flCemiterio) values"
                       " ('#TAXA#', 'taxa', true, false), ('#CEMITERIO#', 'cemitério', false, true)"));
    entraComo(991, QStringLiteral("leitor"), {192400010});
    TfrmVariaveisDoWord f;
    f.show();
    // Stops the test on a wrong count, because topLevelItem returns null for a missing row and the
    // loop below dereferences rows 0 and 1.
    ASSERT_EQ(f.lsvVariaveis->topLevelItemCount(), 2);
    // Keyed by variable name, so the checks do not depend on the order of the rows.
    QHash<QString, QString> tipos;
    for (int i = 0; i < 2; ++i)
        tipos.insert(f.lsvVariaveis->topLevelItem(i)->text(0), f.lsvVariaveis->topLevelItem(i)->text(2));
    EXPECT_EQ(tipos.value(QStringLiteral("#TAXA#")), QStringLiteral("Variáveis de Taxas"));
    // flCemiterio on its own yields no type text, so the column is expected to be blank.
    EXPECT_EQ(tipos.value(QStringLiteral("#CEMITERIO#")), QString());
    // The test inserts no lists, yet four entries are expected, with the dependants' list first.
    EXPECT_EQ(f.lsvListas->topLevelItemCount(), 4);
    EXPECT_EQ(f.lsvListas->topLevelItem(0)->text(0), QStringLiteral("<%ListaDep><%FimListaDep>"));
}
