// The coverage page through its widgets: beneficiaries of the insured holder up to the coverage's limit,
// a share changed inside the full coverage, and the insured list.
#include "tests/sales/FixtureMembros.h"
#include "core/ui/Listas.h"
#include "sales/telas/PaginaCoberturaVenda.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using testsupport::MessageRecorder;

class PaginaCobertura : public testsupport::FixtureMembros {};

TEST_F(PaginaCobertura, BeneficiariosAteOLimite)
{
    sql("insert into cntServicoCobertura (idServico, idCobertura) values (1469, 1)");
    adicionaServico(1469);   // the holder, within the age limit, becomes the insured person
    MessageRecorder msgs;
    TPaginaCoberturaVenda p;
    p.idVenda = idVenda;
    p.show();
    p.tsDepenCoberturaShow();
    ASSERT_EQ(p.cbbBeneficiarioResponsavel->count(), 2);
    EXPECT_EQ(p.cbbBeneficiarioResponsavel->itemText(1), QStringLiteral("JOSE PEREIRA (PLANO)"));
    ASSERT_EQ(p.LvAssegurado->topLevelItemCount(), 1);
    EXPECT_EQ(p.LvAssegurado->topLevelItem(0)->text(0), QStringLiteral("T"));

    auto preenche = [&](const QString &nome) {
        p.cbbBeneficiarioResponsavel->setCurrentIndex(1);
        p.cbbBeneficiarioResponsavelChange();
        ui::PosicionaCbb(p.cbbCobertura, 1);
        p.cbbCoberturaChange();
        p.edtPorcentagem->setText(QStringLiteral("50"));
        p.edtNomeC->setText(nome);
        p.edtCPFC->setText(QStringLiteral("52998224725"));
        p.medtNascimentoC->setText(QStringLiteral("01/01/1990"));
        p.btnAddC->click();
    };
    // No CPF: refused before anything else.
    p.btnAddC->click();
    EXPECT_EQ(msgs.messages.back().text, QStringLiteral("ATENÇÃO! O número do CPF é inválido!"));
    preenche(QStringLiteral("FILHA UM"));
    preenche(QStringLiteral("FILHA DOIS"));
    EXPECT_EQ(msgs.messages.back().text, QStringLiteral("Dependente Incluído com Sucesso!"));
    preenche(QStringLiteral("FILHA TRES"));
    EXPECT_EQ(msgs.messages.back().text,
              QStringLiteral("Limite de Beneficiário Atingida Para Cobertura Escolhida pro Responsável!\nEscolha outra Cobertura."));
    ASSERT_EQ(p.lvDependenteC->topLevelItemCount(), 2);

    // A share changed inside the full coverage.
    p.lvDependenteC->setCurrentItem(p.lvDependenteC->topLevelItem(0));
    p.lvDependenteCDblClick();
    EXPECT_EQ(p.btnAddC->text(), QStringLiteral("Alterar"));
    p.edtPorcentagem->setText(QStringLiteral("60"));
    p.btnAddC->click();
    EXPECT_EQ(msgs.messages.back().text, QStringLiteral("Dependente Alterado com Sucesso!"));
    EXPECT_EQ(p.lvDependenteC->topLevelItem(0)->text(3), QStringLiteral("60"));
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comDependenteCobertura where idDependenteVenda is null and idServicoSeguro = 1469")), 2);
}
