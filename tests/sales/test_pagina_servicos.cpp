// The services page of a sale through its widgets: a service chosen, its waiting period proposed, added,
// listed, a second single plan refused, and removed.
#include "tests/sales/FixtureMembros.h"
#include "core/ui/Listas.h"
#include "sales/telas/PaginaServicosVenda.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using testsupport::MessageRecorder;

class PaginaServicos : public testsupport::FixtureMembros {};

TEST_F(PaginaServicos, AdicionaListaRecusaEExclui)
{
    MessageRecorder msgs;
    TPaginaServicosVenda p;
    p.idVenda = idVenda;
    bool cobertura = false;
    p.ServicosListados = [&](bool c) { cobertura = c; };
    p.show();
    p.ts4Show();
    ASSERT_GT(p.cbbServico->count(), 1);
    EXPECT_EQ(p.cbbServico->itemText(0), QStringLiteral("-- SELECIONE UM SERVIÇO --"));

    // Nothing chosen.
    p.btnAddServico->click();
    EXPECT_EQ(msgs.messages.back().text, QStringLiteral("Escolha um Serviço pra adicionar!"));

    ui::PosicionaCbb(p.cbbServico, 1469);
    p.cbbServicoChange();
    const QDate dtVenda = ownerValue(QStringLiteral("select dtVenda::date from comVenda where idVenda = %1").arg(idVenda)).toDate();
    EXPECT_EQ(p.medtCarenciaServico->text(), dtVenda.addDays(90).toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_TRUE(p.chkAbreMaoSeguro->isEnabled());   // insured single plan, the holder within its age limit
    EXPECT_FALSE(p.chkTitularPlanoIndividual->isEnabled());
    p.btnAddServico->click();
    EXPECT_EQ(msgs.messages.back().text, QStringLiteral("Serviços Incluído Com Sucesso!"));
    ASSERT_EQ(p.lsvServicos->topLevelItemCount(), 1);
    EXPECT_EQ(p.lsvServicos->topLevelItem(0)->text(0), QStringLiteral("PLANO FAMILIAR"));
    EXPECT_EQ(p.lsvServicos->topLevelItem(0)->text(7), QStringLiteral("NÃO"));
    EXPECT_TRUE(cobertura);
    EXPECT_EQ(p.qtServicoUnico, 1);

    // A second single plan.
    ui::PosicionaCbb(p.cbbServico, 1474);
    p.cbbServicoChange();
    p.btnAddServico->click();
    EXPECT_EQ(msgs.messages.back().text, QStringLiteral("Só é permitido adicionar um Serviço Único!"));
    EXPECT_EQ(p.lsvServicos->topLevelItemCount(), 1);

    // The holder joins the telemedicine individually: it shows in the holder's own list.
    ui::PosicionaCbb(p.cbbServico, 2001);
    p.cbbServicoChange();
    ASSERT_TRUE(p.chkTitularPlanoIndividual->isEnabled());
    p.chkTitularPlanoIndividual->click();
    p.btnAddServico->click();
    EXPECT_EQ(p.lvServicoIndividualTitular->topLevelItemCount(), 1);

    // Removing needs a selection, then removes the plan with its insured mark.
    p.lsvServicos->setCurrentItem(nullptr);
    p.btnExcluiServico->click();
    EXPECT_EQ(msgs.messages.back().text, QStringLiteral("Selecione o serviço que deseja excluir!"));
    p.lsvServicos->setCurrentItem(p.lsvServicos->topLevelItem(0));
    p.btnExcluiServico->click();
    EXPECT_EQ(p.lsvServicos->topLevelItemCount(), 1);
    EXPECT_FALSE(ownerValue(QStringLiteral("select flAsseguradoG36 from comVenda where idVenda = %1").arg(idVenda)).toBool());
}
