// The demo's pre-contract review walked to its end through the queue's widgets: the new contract's sale is
// attended, the contract window opens with the sale's contract type, waiting period and address, saving it
// brings the sale's invoices to the contract, and closing the review marks the request attended; the
// renewal's review (the door of the fee waiver) is reached too; and the whole walk of a sale whose adhesion
// is open: the cash desk, the queue, the new contract and the after-sales call.
#include "tests/support/FixtureDemoNaJanela.h"
#include "backoffice/cpd/frmVisualizaPreContrato.h"
#include "booklets/telas/frmCadDispensa.h"
#include "contracts/form/CamposContrato.h"
#include "contracts/form/frmCadastroDeContrato.h"
#include "contracts/form/paginas/PaginaFaturas.h"
#include "core/JanelasMdi.h"
#include "core/ui/Listas.h"

#include <QComboBox>
#include <QFrame>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

using testsupport::MessageRecorder;

namespace {

class DemoVendaContrato : public testsupport::FixtureDemoNaJanela {
protected:
    void SetUp() override
    {
        FixtureDemoNaJanela::SetUp();
        if (HasFatalFailure())
            return;
        // The demo's back office, which attends the requests the branch attendant filed.
        entra(QStringLiteral("RITA.CAMPOS"));
    }

    int solicitacaoDe(const QString &cliente)
    {
        return ownerValue(QStringLiteral("select min(idSolicitacao) from comVenda where nmCliente = :c"), {{QStringLiteral("c"), cliente}})
            .toInt();
    }
};

TEST_F(DemoVendaContrato, NovoContratoDaVendaAteOAtendimento)
{
    const int s = solicitacaoDe(QStringLiteral("CLIENTE REVISÃO NOVO CONTRATO"));
    ASSERT_GT(s, 0);
    const int idVenda = ownerValue(QStringLiteral("select idVenda from comVenda where idSolicitacao = %1").arg(s)).toInt();
    const QString cd = ownerValue(QStringLiteral("select cdContrato from comVenda where idVenda = %1").arg(idVenda)).toString();
    ASSERT_FALSE(cd.isEmpty()) << "the sale carries its contract number";

    MessageRecorder msgs;
    TfrmVisualizaPreContrato *v = nullptr;
    TfrmCadastroDeContrato *c = nullptr;
    ASSERT_NO_FATAL_FAILURE(atendeAteOContrato(s, msgs, v, c));
    // Nothing refused: the adhesion is paid, the type's rules give the holder's waiting period.
    for (const QString &m : msgs.texts())
        EXPECT_FALSE(m.contains(QStringLiteral("carência")) || m.contains(QStringLiteral("Não é Possivel"))
                     || m.contains(QStringLiteral("endereço da venda")))
            << m.toStdString();
    EXPECT_EQ(c->OP, TfrmCadastroDeContrato::TOperacao::i);
    EXPECT_EQ(c->Campos->CmbTipo->currentText(), QStringLiteral("PESSOA FÍSICA"));
    EXPECT_EQ(c->idCarencia, ownerValue("select min(idCarencia) from cntCarencia where idTipoContrato = 1 and idServico = 1"
                                        " and nrIdadeAte = 59").toInt());
    EXPECT_EQ(c->EdtCdContrato->text(), cd);
    // The address typed in the sale, on its registered street.
    const int rua = ownerValue(QStringLiteral("select fnLogradouroDaVenda(%1)").arg(idVenda)).toInt();
    ASSERT_GT(rua, 0);
    EXPECT_EQ(c->idLogradouroReside, rua);
    EXPECT_EQ(c->idLogradouroCobra, rua);
    EXPECT_EQ(ui::CbbChave(c->Campos->cmbLogradouroReside), rua);
    EXPECT_EQ(c->Campos->EdtNnReside->text(), QStringLiteral("100"));
    EXPECT_EQ(c->Campos->EdtDsComplementoReside->text(), QStringLiteral("CASA 2"));
    EXPECT_EQ(c->Campos->edtPontoRefReside->text(), QStringLiteral("PRÓXIMO À PRAÇA"));
    EXPECT_EQ(c->Campos->EdtNnCobra->text(), QStringLiteral("100"));

    // Saving the contract carries the sale into it.
    msgs.clear();
    msgs.answers = {mrYes, mrYes, mrYes};
    c->tbtGrava->click();
    QApplication::processEvents();
    const int idContrato = ownerValue(QStringLiteral("select idContrato from cntContrato where cdContrato = %1").arg(cd)).toInt();
    ASSERT_GT(idContrato, 0) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(ownerValue(QStringLiteral("select idTipo || '|' || idLogradouroReside || '|' || trim(nnEnderecoReside) || '|'"
                                        " || trim(dsComplementoReside) || '|' || idLogradouroCobra from cntContrato where idContrato = %1")
                             .arg(idContrato))
                  .toString(),
              QStringLiteral("1|%1|100|CASA 2|%1").arg(rua));
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from cntServicoContrato where idContrato = %1").arg(idContrato)).toInt(), 1);
    // The paid first month now belongs to the contract; the paid adhesion stays the sale's and is listed
    // with the contract by its number.
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from comFaturaVenda FV join cntFatura F on F.idFatura = FV.idFatura"
                                        " where FV.idVenda = %1 and F.idTipoFatura = 2 and F.idContrato = %2 and not F.flExcluida")
                             .arg(idVenda)
                             .arg(idContrato))
                  .toInt(),
              1);
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from vwFaturaAdesao where cdContrato = %1 and dtPago is not null").arg(cd)).toInt(), 1);
    c->TbsFaturas->ChbSomenteMensalidades->setChecked(false);
    c->TbsFaturas->MontaFaturas(idContrato);
    QStringList tipos;
    for (int i = 0; i < c->TbsFaturas->lsvFaturas->topLevelItemCount(); ++i)
        tipos << c->TbsFaturas->lsvFaturas->topLevelItem(i)->text(TPaginaFaturas::cReferencia).trimmed();
    EXPECT_TRUE(tipos.contains(QStringLiteral("001"))) << tipos.join(',').toStdString();
    EXPECT_EQ(tipos.size(), 2) << tipos.join(',').toStdString();

    // Closing the review: "Sim" marks the request attended.
    msgs.clear();
    msgs.answers = {mrYes};
    v->close();
    QApplication::processEvents();
    EXPECT_TRUE(msgs.texts().contains(QStringLiteral("Deseja gravar a solicitação como atendida?")))
        << msgs.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(ownerValue(QStringLiteral("select dtAtendida from cpdSolicitacao where idSolicitacao = %1").arg(s)).isNull())
        << msgs.texts().join(QStringLiteral(" | ")).toStdString();
}

// The renewal's review opens from the queue (its adhesion is paid) with the fee-waiver link, which opens
// the waiver of the holder's contract; the contract window alters that contract, its save takes the
// sale's plan, and closing the review attends the request.
TEST_F(DemoVendaContrato, RenovacaoDaRevisaoADispensaEAoAtendimento)
{
    const int s = ownerValue("select min(S.idSolicitacao) from cpdSolicitacao S join comVenda V on V.idSolicitacao = S.idSolicitacao"
                             " where S.idOperacao = 7 and S.dtAtendida is null and V.cdContrato is not null"
                             " and exists (select 1 from comFaturaVenda FV where FV.idVenda = V.idVenda)")
                      .toInt();
    ASSERT_GT(s, 0) << "the demo renewal has its adhesion";
    MessageRecorder msgs;
    atende(s);
    auto *v = janela<TfrmVisualizaPreContrato>();
    ASSERT_NE(v, nullptr) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(v->lblNovaDispensa->isVisibleTo(v));
    auto *c = janela<TfrmCadastroDeContrato>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->OP, TfrmCadastroDeContrato::TOperacao::a) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
    for (const QString &m : msgs.texts())
        EXPECT_FALSE(m.contains(QStringLiteral("carência")) || m.contains(QStringLiteral("não encontrado"))) << m.toStdString();
    // The contract's messages open with it, as for any contract loaded in the window.
    modais.removeIf([](const QString &m) { return m.startsWith(QStringLiteral("TfrmMensagensNOVO")); });
    const int idContrato = ownerValue(QStringLiteral("select C.idContrato from cntContrato C join comVenda V on V.cdContrato = C.cdContrato"
                                                     " where V.idSolicitacao = %1").arg(s)).toInt();
    EXPECT_EQ(c->ChaveID, idContrato);

    // The fee waiver opens from the review, in include mode, for the holder's contract.
    QMouseEvent solta(QEvent::MouseButtonRelease, QPointF(2, 2), v->lblNovaDispensa->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(v->lblNovaDispensa, &solta);
    QApplication::processEvents();
    auto *d = janela<TfrmCadDispensa>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->idContrato, idContrato);

    // Saving the renewal replaces the contract's plan with the sale's; closing the review attends it.
    msgs.clear();
    msgs.answers = {mrYes, mrYes, mrYes, mrYes};
    c->tbtGrava->click();
    QApplication::processEvents();
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from comServicoVenda SV join cntServicoContrato SC"
                                        " on SC.idServicoContrato = SV.idServicoContrato join comVenda V on V.idVenda = SV.idVenda"
                                        " where V.idSolicitacao = %1 and SC.idContrato = %2").arg(s).arg(idContrato)).toInt(),
              1)
        << msgs.texts().join(QStringLiteral(" | ")).toStdString();
    modais.removeIf([](const QString &m) { return m.startsWith(QStringLiteral("TfrmMensagensNOVO")); });
    msgs.clear();
    msgs.answers = {mrYes};
    v->close();
    QApplication::processEvents();
    EXPECT_FALSE(ownerValue(QStringLiteral("select dtAtendida from cpdSolicitacao where idSolicitacao = %1").arg(s)).isNull())
        << msgs.texts().join(QStringLiteral(" | ")).toStdString();
    modais.removeIf([](const QString &m) { return m.startsWith(QStringLiteral("TfrmMensagensNOVO")); });
}

// The demo's sale whose adhesion and first month are open, walked by the demo administrator through the
// program alone: the queue refuses it while the adhesion is open; at the cash desk it is found by its
// contract number ("(CTRL 0) Adesão Pré-Contrato") and both invoices are paid; the queue converts it and
// attends it; the after-sales audit list shows the sale and opens its call.
TEST_F(DemoVendaContrato, DaVendaAoCaixaAoContratoEAChamadaDePosVenda)
{
    const int s = solicitacaoDe(QStringLiteral("CLIENTE CAIXA NOVO CONTRATO"));
    ASSERT_GT(s, 0);
    const int idVenda = ownerValue(QStringLiteral("select idVenda from comVenda where idSolicitacao = %1").arg(s)).toInt();
    const QString cd = ownerValue(QStringLiteral("select cdContrato from comVenda where idVenda = %1").arg(idVenda)).toString();
    ASSERT_FALSE(cd.isEmpty());
    // The demo administrator walks it; the branch attendant registered the sale.
    entraComo(1, QStringLiteral("admin"));
    EXPECT_NE(ownerValue(QStringLiteral("select idUsuarioCadastro from comVenda where idVenda = %1").arg(idVenda)).toInt(), 1);

    // The back office cannot attend it yet.
    MessageRecorder msgs;
    atende(s);
    EXPECT_TRUE(msgs.texts().contains(
        QStringLiteral("Não é Possivel Atender um Pré-Contrato caso a Fatura de Adesão Não Tenha Sido Paga!")))
        << msgs.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(janela<TfrmCadastroDeContrato>(), nullptr);

    // The cash desk: the sale found by its contract number, its two invoices paid.
    EXPECT_EQ(pagaAdesaoNoCaixa(msgs, cd, 109.90), 2) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from comFaturaVenda FV join cntFatura F on F.idFatura = FV.idFatura"
                                        " where FV.idVenda = %1 and F.dtPago is not null and F.idPessoaBaixa = 1")
                             .arg(idVenda))
                  .toInt(),
              2);

    // The back office converts the sale through the queue and attends it.
    msgs.clear();
    TfrmVisualizaPreContrato *v = nullptr;
    TfrmCadastroDeContrato *c = nullptr;
    ASSERT_NO_FATAL_FAILURE(atendeAteOContrato(s, msgs, v, c));
    EXPECT_EQ(c->EdtCdContrato->text(), cd);
    msgs.clear();
    msgs.answers = {mrYes, mrYes, mrYes};
    c->tbtGrava->click();
    QApplication::processEvents();
    const int idContrato = ownerValue(QStringLiteral("select idContrato from cntContrato where cdContrato = %1").arg(cd)).toInt();
    ASSERT_GT(idContrato, 0) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
    msgs.clear();
    msgs.answers = {mrYes};
    v->close();
    QApplication::processEvents();
    ASSERT_FALSE(ownerValue(QStringLiteral("select dtAtendida from cpdSolicitacao where idSolicitacao = %1").arg(s)).isNull())
        << msgs.texts().join(QStringLiteral(" | ")).toStdString();

    // After-sales: the new contract's sale in the audit list, its call opened after the greeting.
    QString saudacao;
    auto *chamada = abreChamadaPosVenda(idVenda, &saudacao);
    EXPECT_FALSE(saudacao.isEmpty());
    ASSERT_NE(chamada, nullptr) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(chamada->idVenda, idVenda);
    EXPECT_EQ(chamada->cdContrato, cd);
}

} // namespace
