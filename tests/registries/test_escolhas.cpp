/*
 * Drives the person window and the retirement-type picker it opens, on a test database, and checks
 * which key the person window's combo ends up holding. Each round queues its gestures with
 * NoSeletor before clicking BtnTipoAposentadoria, because the picker is worked while that click is
 * still running. The lambdas note what they saw in local flags, and the expectations read them
 * after the click returns. The second round starts from the choice the first one left, so their
 * order matters.
 */
#include "tests/support/MessageRecorder.h"
#include "tests/support/Modal.h"
#include "tests/support/PgFixture.h"
#include "registries/pessoas/frmCadPessoaFisica.h"
#include "registries/tabelas/frmCadTipoAposentadoria.h"
#include "core/Local.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

using testsupport::DbTest;
using testsupport::NoSeletor;

namespace {

class EscolhaTipoAposentadoria : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        entraComo(990, QStringLiteral("admin"), {102022000, 102022001, 102022002, 102030120, 102030121, 102030122});
        // Explicit keys on an identity column need "overriding system value"; the types below get
        // theirs from the database, which is why chave looks them up by name.
        sql("insert into TbgGenero (idGenero, dsGenero, flSistema) overriding system value values"
            " (1, 'Masculino', true), (2, 'Feminino', true)");
        sql("insert into tbgTipoAposentadoria (nmTipoAposentadoria) values ('Aaa Primeira'), ('Bbb Segunda')");
    }
    int chave(const QString &nome)
    {
        return Local->Volte(QStringLiteral("select idTipoAposentadoria v from tbgTipoAposentadoria"
                                           " where nmTipoAposentadoria = :n"),
                            QStringLiteral("v"), QVariantMap{{QStringLiteral("n"), nome}})
            .toInt();
    }
    testsupport::MessageRecorder msgs;
};

} // namespace

// A type included in the picker is the one the person window gets, even when the search text in the
// picker would leave it out of the list; after a refused include the list's OK answers nothing.
TEST_F(EscolhaTipoAposentadoria, PickerAnswersTheSavedTypeAndNothingAfterARefusal)
{
    QPointer<TfrmCadPessoaFisica> frm = new TfrmCadPessoaFisica;
    frm->show();
    frm->tbtInclui->click();

    bool fechouSozinho = false;
    NoSeletor<TfrmCadTipoAposentadoria>([&fechouSozinho](TfrmCadTipoAposentadoria *p) {
        p->EdtTextoLocaliza->setText(QStringLiteral("Aaa"));   // the list follows the search text
        p->tbtInclui->click();
        // The filter "Aaa" matches "Aaa Primeira" but not this name, so the saved row has to be
        // answered although the list leaves it out.
        p->EdtNome->setText(QStringLiteral("Zzz Nova"));
        p->tbtGrava->click();
        fechouSozinho = !p->isVisible();
    });
    frm->BtnTipoAposentadoria->click();
    EXPECT_TRUE(fechouSozinho) << "a save in the picker answers at once";
    // Checked first: with no saved row both sides of the next comparison could be 0 and agree for
    // nothing.
    ASSERT_GT(chave(QStringLiteral("Zzz Nova")), 0) << msgs.texts().join('|').toStdString();
    EXPECT_EQ(frm->cbbTipoAposentadoria->currentData().toInt(), chave(QStringLiteral("Zzz Nova")));

    bool aindaAberto = false;
    NoSeletor<TfrmCadTipoAposentadoria>([this, &aindaAberto](TfrmCadTipoAposentadoria *p) {
        p->tbtInclui->click();
        p->EdtNome->setText(QStringLiteral("   "));
        p->tbtGrava->click();   // refused by the procedure: nothing written
        // The include is still pending when page 0 comes forward and OK is clicked.
        p->PGC->setCurrentIndex(0);
        p->btnOK->click();
        aindaAberto = p->isVisible();
    });
    frm->BtnTipoAposentadoria->click();
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("Tentativa de Inserir falhou!"))) << msgs.last().toStdString();
    EXPECT_TRUE(aindaAberto) << "OK during the refused include answers nothing";
    EXPECT_EQ(frm->cbbTipoAposentadoria->currentData().toInt(), chave(QStringLiteral("Zzz Nova"))) << "the choice stays";
    delete frm;
}
