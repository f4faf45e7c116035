/*
 * Walks the system registration screen and its version dialog through one continuous scenario on
 * the test database. Instead of a modal loop, `ExecutaDialogo` receives a lambda that inspects the
 * dialog, fills it in, presses OK and returns the result to the screen. The steps build on each
 * other: the system is saved, a version is included, then altered into the active minimum, and
 * finally refuses deletion and deactivation, so reordering them breaks the later checks.
 */
#include "tests/support/PgFixture.h"
#include "tests/support/MessageRecorder.h"
#include "admin/frmCadSistema.h"
#include "admin/frmEditaVersaoSistema.h"
#include "core/IntegerEdt.h"
#include "core/Tag.h"
#include "core/Telas.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTreeWidget>

using testsupport::DbTest;

class TelaSistemas : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        entraComo(990, QStringLiteral("TI"), {105011000, 105011001, 105011002, 105011005});
    }
    testsupport::MessageRecorder msgs;
};

TEST_F(TelaSistemas, SystemAndVersionsEndToEnd)
{
    EXPECT_TRUE(Telas::existe("TfrmCadSistema"));
    TfrmCadSistema f;
    EXPECT_EQ(Tag(&f), 105011000);
    f.show();
    Local->Permissoes << "105011001" << "105011002" << "105011005";
    f.tbtIncluiClick();
    EXPECT_FALSE(f.pgcDados->isTabVisible(1)) << "versions only for a saved system";
    f.edtNmSistema->setText("Quorvane");
    f.chbFlTodasVersoesAtivas->setChecked(true);
    f.edtDsArquivoOrigem1MODELO->setText("http://a/qor/downloads/Quorvane_<v1>_<v2>_<v3>_<v4>.exe");
    f.edtDsParametrosMODELO->setText("/SILENT");
    f.tbtGravaClick();
    ASSERT_TRUE(msgs.messages.isEmpty()) << msgs.last().toStdString();
    ASSERT_GT(f.ChaveID, 0);
    EXPECT_TRUE(f.pgcDados->isTabVisible(1));

    // Include: proposal 1.0.0.0, optional and inactive, addresses from the models.
    QString notas = "- primeira\n- segunda";
    f.ExecutaDialogo = [&](TfrmEditaVersaoSistema *d) {
        d->show();
        EXPECT_EQ(d->Numero(), (TNumeroVersao{1, 0, 0, 0}));
        EXPECT_FALSE(d->chbFlAtualizacaoAtiva->isChecked());
        EXPECT_FALSE(d->chbFlVersaoMinima->isChecked());
        EXPECT_EQ(d->edtDsArquivoOrigem1->text(), "http://a/qor/downloads/Quorvane_1_0_0_0.exe");
        EXPECT_EQ(d->edtDsParametros->text(), "/SILENT");
        d->mmoDsAtualizacao->setPlainText(notas);
        d->btnOKClick();
        return d->result();
    };
    f.btnIncluirVersaoClick();
    ASSERT_EQ(f.lsvVersoes->topLevelItemCount(), 1);
    EXPECT_EQ(f.lsvVersoes->topLevelItem(0)->text(0), "Não");
    EXPECT_EQ(f.lsvVersoes->topLevelItem(0)->text(1), "1.0.0.0");

    // The next proposal is the highest plus one.
    f.ExecutaDialogo = [&](TfrmEditaVersaoSistema *d) {
        d->show();
        EXPECT_EQ(d->Numero(), (TNumeroVersao{1, 0, 0, 1}));
        // February has no day 31, so OK only shows the message. The lambda then returns 2, not an
        // accepted result, and the list stays at one version.
        d->edtDtLancamento->setText("31/02/2026");
        d->btnOKClick();
        EXPECT_EQ(msgs.last(), "Informe uma data de lançamento válida.");
        return 2;
    };
    f.btnIncluirVersaoClick();
    EXPECT_EQ(f.lsvVersoes->topLevelItemCount(), 1);

    // Altering keeps stored parameters although the system's model changed.
    f.edtDsParametrosMODELO->setText("/OUTRO");
    // Altering works on the current item, so one must be chosen first.
    f.lsvVersoes->setCurrentItem(f.lsvVersoes->topLevelItem(0));
    f.ExecutaDialogo = [&](TfrmEditaVersaoSistema *d) {
        d->show();
        EXPECT_EQ(d->edtDsParametros->text(), "/SILENT");
        EXPECT_EQ(d->mmoDsAtualizacao->toPlainText(), notas) << "whole notes";
        d->chbFlAtualizacaoAtiva->setChecked(true);
        d->chbFlVersaoMinima->setChecked(true);
        d->btnOKClick();
        return d->result();
    };
    f.btnAlterarVersaoClick();
    // The first column now reads "Sim" because the version became active; the red number in the
    // second marks it as the minimum.
    EXPECT_EQ(f.lsvVersoes->topLevelItem(0)->text(0), "Sim");
    EXPECT_EQ(f.lsvVersoes->topLevelItem(0)->foreground(1).color(), QColor(Qt::red));
    EXPECT_EQ(f.Versoes[0].dsParametros, "/SILENT");

    // The minimum version is protected.
    msgs.clear();
    f.lsvVersoes->setCurrentItem(f.lsvVersoes->topLevelItem(0));
    f.btnExcluirVersaoClick();
    EXPECT_TRUE(msgs.last().startsWith("Esta é a versão mínima exigida e não pode ser excluída."));
    // `false` asks for deactivation, which the minimum version refuses just as it does deletion.
    f.btnAtivarClick(false);
    EXPECT_TRUE(msgs.last().startsWith("Esta é a versão mínima exigida e não pode ser desativada."));
    f.lsvVersoes->clearSelection();
    // Clearing the selection leaves the current item in place in Qt, so both are reset to reach
    // the "nothing selected" message.
    f.lsvVersoes->setCurrentItem(nullptr);
    f.btnAlterarVersaoClick();
    EXPECT_EQ(msgs.last(), "Selecione uma versão para alterar.");
}
