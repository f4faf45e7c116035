// The services page's invoice part and the payment-method dialog, through their widgets.
#include "tests/sales/FixtureFaturamento.h"
#include "tests/support/Modal.h"
#include "sales/telas/frameFaturasVenda.h"
#include "sales/telas/frmescolherFormaPagamentoAdesao.h"

#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>

using namespace venda;

namespace {

// Fixture for driving the real widgets: tests click the buttons, then check the messages, the
// list's cells and the database rows.
class FaturamentoTela : public testsupport::FixtureFaturamento {
protected:
    void SetUp() override
    {
        FixtureFaturamento::SetUp();
        // Without this return a fatal failure in the base SetUp would still be followed by the
        // login.
        if (HasFatalFailure())
            return;
        entraComo(9001, QStringLiteral("vendedora"), codigosFaturamento());
    }
    // A member, so it is in place before a test creates its widgets and stays until the test ends.
    // Tests read the texts it kept and queue answers for questions in it.
    testsupport::MessageRecorder msgs;
};

} // namespace

TEST_F(FaturamentoTela, AdesaoBoletoECancelamentoPelosBotoes)
{
    const int v = venda(1, QDate::currentDate());
    servico(v, 10);
    TframeFaturasVenda f;
    f.show();
    // Loaded after the service is added, as the buttons follow the sale's state: a service and no
    // invoice turns the adhesion on and keeps the boleto off.
    f.Carrega(v);
    EXPECT_TRUE(f.btnAdesao->isEnabled());
    EXPECT_FALSE(f.btnGerarBoleto->isEnabled());
    f.btnAdesao->click();
    // One message per invoice, adhesion first. The full list is compared, so an extra or missing
    // box fails too.
    EXPECT_EQ(msgs.texts(), (QStringList{QStringLiteral("Fatura Lançada com Sucesso!"),
                                         QStringLiteral("Fatura de efetivação lançada com sucesso!")}));
    // Fatal, because the cells of row 0 are read next and topLevelItem gives null on an empty
    // list. Row 0 is the adhesion, row 1 the effectuation.
    ASSERT_EQ(f.LsvFatura->topLevelItemCount(), 2);
    EXPECT_EQ(f.LsvFatura->topLevelItem(0)->text(0), QStringLiteral("001"));
    EXPECT_EQ(f.LsvFatura->topLevelItem(0)->text(1), QStringLiteral("50,00"));
    // The buttons have swapped without another Carrega: the frame reloads itself after billing.
    EXPECT_FALSE(f.btnAdesao->isEnabled());
    EXPECT_TRUE(f.btnGerarBoleto->isEnabled());

    msgs.clear();
    f.btnGerarBoleto->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Boleto gerado com sucesso!"));
    EXPECT_EQ(f.LsvFatura->topLevelItem(0)->text(8), QStringLiteral("ITAU"));
    // The button stays enabled after a boleto is made, and the refusal comes as a message. On a
    // disabled button click() does nothing, and the last text would still be the success one.
    f.btnGerarBoleto->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Não foi possível gerar boleto, porque o boleto já havia sido gerado!"));

    // "No" to the question changes nothing; "Yes" cancels.
    msgs.answers = {mrNo};
    // The single queued answer, No, is used up by this click. The next click finds the queue empty
    // and the recorder's default lets the cancellation through.
    f.btnCancelarBoleto->click();
    EXPECT_EQ(conta("select count(*) from itauBoleto"), 1);
    f.btnCancelarBoleto->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Operação realizada com sucesso!"));
    // The bank column shows the current boleto only, so cancelling empties it while the invoice
    // stays listed.
    EXPECT_TRUE(f.LsvFatura->topLevelItem(0)->text(8).isEmpty());
}

// A failure that is not the database's: the reason is shown and "Gerar Adesão" comes back.
TEST_F(FaturamentoTela, FalhaForaDoBancoMostradaEBotaoDeVolta)
{
    const int v = venda(1, QDate::currentDate());
    servico(v, 10);
    TframeFaturasVenda f;
    f.show();
    f.Carrega(v);
    // The frame calls billing through a replaceable member. A plain std::runtime_error is thrown
    // here, so a handler that caught only database errors would let it escape from the click.
    f.GeraAdesao = [](int, int) -> ResultadoAdesao { throw std::runtime_error("Falha ao falar com o banco."); };
    f.btnAdesao->click();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Erro: \n\nFalha ao falar com o banco.")});
    // Enabled again so that the user can retry without reloading the sale.
    EXPECT_TRUE(f.btnAdesao->isEnabled());
    EXPECT_EQ(conta("select count(*) from comFaturaVenda"), 0);
}

TEST_F(FaturamentoTela, FormaDePagamentoPerguntadaQuandoARegraNaoFatura)
{
    // "overriding system value" lets the test fix the ids of an identity column, so that 20 and 21
    // can be named below.
    sql("insert into tbgFormaPagamento (idFormaPagamento, nmFormaPagamento, flPreContrato) overriding system value"
        " values (20, 'DINHEIRO NA MÃO', true), (21, 'DESATIVADA', true)");
    sql("update tbgFormaPagamento set flDesativado = true where idFormaPagamento = 21");
    // The rule names no payment method and says not to bill, which is what makes the frame ask for
    // one.
    sql("insert into comRegraAdesaoVenda (idTipoVenda, idCargo, flGerar) values (114, 3, false)");
    const int v = venda();
    servico(v, 10);
    TframeFaturasVenda f;
    f.show();
    f.Carrega(v);
    // Cancelled: the refusal, nothing written, the button stays off.
    testsupport::QuandoModal([](QWidget *w) {
        // The handler is registered before the click, since the click does not return until the
        // modal dialog closes. The cast confirms that the expected dialog opened.
        auto *d = qobject_cast<TfrmescolherFormaPagamentoAdesao *>(w);
        ASSERT_TRUE(d);
        // The entry that stands for no choice plus method 20; the deactivated 21 is left out.
        EXPECT_EQ(d->cbbForma->count(), 2);
        d->btnCancelar->click();
    });
    f.btnAdesao->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("A Forma de Pagamento deve ser Informada!"));
    EXPECT_FALSE(f.btnAdesao->isEnabled());
    EXPECT_EQ(conta("select count(*) from comFaturaVenda"), 0);

    // Ok on the first entry keeps the dialog open; a method closes it and bills the adhesion settled.
    f.Carrega(v);
    // The Carrega above turned the button back on; without it the click below would do nothing and
    // this handler would never see a dialog.
    testsupport::QuandoModal([this](QWidget *w) {
        auto *d = qobject_cast<TfrmescolherFormaPagamentoAdesao *>(w);
        ASSERT_TRUE(d);
        d->btnOk->click();
        EXPECT_TRUE(d->isVisible());
        // Compared to the letter, so the capital V in the middle of the word is part of the
        // expected text.
        EXPECT_EQ(msgs.last(), QStringLiteral("A Forma de Pagamento deVe ser Informado!"));
        // Index 1 is the first real method, DINHEIRO NA MÃO, as index 0 is the entry just refused.
        d->cbbForma->setCurrentIndex(1);
        d->btnOk->click();
    });
    f.btnAdesao->click();
    // The chosen method is recorded on both invoices, the adhesion and the effectuation, hence 2.
    EXPECT_EQ(conta("select count(*) from comFaturaVenda where idFormaPagamento = 20"), 2);
    EXPECT_EQ(f.LsvFatura->topLevelItem(0)->text(7), QStringLiteral("DINHEIRO NA MÃO"));
}
