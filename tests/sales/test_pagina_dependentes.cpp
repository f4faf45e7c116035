// The dependants page and the dependant dialog through their widgets.
#include "tests/sales/FixtureMembros.h"
#include "core/ui/ExibicaoModal.h"
#include "core/ui/Listas.h"
#include "sales/telas/PaginaDependentesVenda.h"
#include "sales/telas/frmEditaDependentePre.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

using testsupport::MessageRecorder;

class PaginaDependentes : public testsupport::FixtureMembros {
protected:
    void TearDown() override
    {
        DefineExibidorModal({});
        FixtureMembros::TearDown();
    }
};

TEST_F(PaginaDependentes, AdicionaPeloDialogoEExclui)
{
    MessageRecorder msgs;
    TPaginaDependentesVenda p;
    p.idVenda = idVenda;
    bool mostrouServicos = false;
    p.MostraServicos = [&] { mostrouServicos = true; };
    p.show();
    p.tbsDependentesShow();
    EXPECT_FALSE(p.ImportarDependentesExcel1->isEnabled());   // a natural-person holder

    // No service yet.
    p.btnAdcionarDependente->click();
    EXPECT_EQ(msgs.messages.back().text, QStringLiteral("Adicione pelo menos um Serviço ao Pré-Contrato!"));
    EXPECT_TRUE(mostrouServicos);

    adicionaServico(1474);
    const QDate venda = ownerValue(QStringLiteral("select dtVenda::date from comVenda where idVenda = %1").arg(idVenda)).toDate();
    bool segurado = false, habilitado = false, abasVisiveis = false;
    DefineExibidorModal([&](QDialog *d) {
        auto *dlg = static_cast<TfrmEditaDependentePre *>(d);
        dlg->edtNomeDependente->setText(QStringLiteral("PEDRO NETO"));
        dlg->medtNascDepende->setText(venda.addYears(-20).addMonths(-11).toString(QStringLiteral("dd/MM/yyyy")));
        ui::PosicionaCbb(dlg->cbbParentesco, 34);
        dlg->cbbParentescoClick();
        segurado = dlg->chbFlSegurado->isChecked();
        habilitado = dlg->chbFlSegurado->isEnabled();
        dlg->edtCPFDepende->setText(QStringLiteral("00000000000"));
        EXPECT_FALSE(dlg->edtCPFDependeExit());
        dlg->edtCPFDepende->setText(QStringLiteral("52998224725"));
        dlg->btnSalvar->click();
        abasVisiveis = dlg->pgc->isTabVisible(dlg->pgc->indexOf(dlg->tsAdesoes));
        return int(QDialog::Rejected);
    });
    p.btnAdcionarDependente->click();
    EXPECT_TRUE(segurado);
    EXPECT_TRUE(habilitado);
    EXPECT_TRUE(abasVisiveis);
    EXPECT_EQ(msgs.messages.back().text, QStringLiteral("Esse dependente será considerado o possível substituto do titular em caso de falecimento.\n"
                                                        "O mesmo ficará sublinhado"));
    ASSERT_EQ(p.LsvDependentes->topLevelItemCount(), 1);
    EXPECT_EQ(p.LsvDependentes->topLevelItem(0)->text(0), QStringLiteral("1*"));
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comDependenteVenda where flSegurado and cdCPF = '52998224725'")), 1);

    p.LsvDependentes->setCurrentItem(p.LsvDependentes->topLevelItem(0));
    p.btnExcluiDepedente->click();
    EXPECT_EQ(p.LsvDependentes->topLevelItemCount(), 0);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntHistoricoContrato where dsHistorico = 'EXCLUSÃO DEPENDENTE: PEDRO NETO'")), 1);
}
