// The land lots at the cash desk: the charges of an instalment, the open list, the charge removals, the
// settlement with and without documents, a failure halfway and the barcode route, through the widgets.
#include "cashdesk/baixa/BaixaLoteamento.h"
#include "cashdesk/telas/frameBaixaExterna.h"
#include "cashdesk/telas/frameBaixaLoteamento.h"
#include "cashdesk/telas/frmBaixaDocumentoLoteamento.h"
#include "cashdesk/telas/frmBaixaUnificada.h"
#include "core/Local.h"
#include "core/ui/FloatEdt.h"
#include "tests/support/FrameDeBaixaTeste.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/Modal.h"
#include "tests/support/PgFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using cashdesk::TframeBaixaLoteamento;
using cashdesk::TfrmBaixaUnificada;
using testsupport::DbTest;
using testsupport::MessageRecorder;
using util::Dinheiro;

namespace {

// Prepares one lot contract with its charging rules and drives the cash desk over the instalments
// each test adds. Instalments are dated relative to today, the screen is opened on the contract,
// rows are ticked as an operator would, and the outcome is read back from the widgets and the
// payment tables. A handler for the documents dialog has to be set before the settlement that
// opens it. Authentications are collected in autenticadas through a replaced factory, which is put
// back afterwards.
class BaixaLoteamento : public DbTest {
protected:
    // Rule 1 charges a 2% fine, 1% interest, 0.5% IGPM and 10% expenses; rule 2 has the same rates
    // but its IGPM switched off and its expenses null. Contract 50 uses rule 1, so every
    // instalment seen on the screen follows it. Payment type 7 exists for the documents dialog to
    // offer.
    void SetUp() override
    {
        DbTest::SetUp();
        idCaixa = entraComo(930, QStringLiteral("LOTE1"), {103010000});
        sql(QStringLiteral(
            "insert into dbLoteamento.TipoCobranca (idTipoCobranca, prMulta, prJuros, prIGPM, flUtilizarIGPM,"
            " vlDespesaAdministrativa, vlDespesaExtraJudicial, vlDespesaJudicial) overriding system value"
            " values (1, 2, 1, 0.5, true, 10, 0, null), (2, 2, 1, 0.5, false, null, null, null);"
            "insert into dbLoteamento.logradouro (idLogradouro, dsLogradouro) overriding system value values (1, 'RUA A');"
            "insert into dbLoteamento.quadra (idQuadra) overriding system value values (1);"
            "insert into dbLoteamento.lote (idLote, idQuadra) overriding system value values (1, 1);"
            "insert into dbLoteamento.contrato (idContrato, nmCliente, cdCPF, idLote, idLogradouro, nnResidencia, idTipoCobranca)"
            " overriding system value values (50, 'COMPRADOR', '11144477735', 1, 1, '12', 1);"
            "insert into dbLoteamento.finTipoPagamento (idTipoPagamento, nmTipoPagamento) overriding system value"
            " values (7, 'PIX')"));
        // The factory is shared by reference beyond this test, so the old one is kept; the new one
        // captures this and is removed in TearDown.
        antiga = cashdesk::FabricaDeAutenticacaoExterna();
        cashdesk::FabricaDeAutenticacaoExterna() = [this](QWidget *, const cashdesk::DadosDaAutenticacao &d) { autenticadas << d; };
    }
    // The factory goes back first and the screen is destroyed before the base tear-down, while
    // what it was opened on still exists.
    void TearDown() override
    {
        cashdesk::FabricaDeAutenticacaoExterna() = antiga;
        tela.reset();
        DbTest::TearDown();
    }

    // The due date is today plus dias, so a negative number makes a late instalment and zero one
    // due today. The reference doubles as the instalment code, and entrada marks a down payment,
    // which is listed ahead of the others.
    int parcela(const QString &ref, int dias, const QString &valor, bool entrada = false)
    {
        return ownerValue(QStringLiteral("insert into dbLoteamento.fatura (idContrato, cdReferencia, vlFatura, dtVencimento,"
                                         " cdParcela, flEntrada) values (50, :r, cast(:v as numeric),"
                                         " current_date + cast(:d as integer), :r, :e) returning idFatura"),
                          {{QStringLiteral("r"), ref}, {QStringLiteral("v"), valor}, {QStringLiteral("d"), dias},
                           {QStringLiteral("e"), entrada}})
            .toInt();
    }
    // Each call builds a new screen, so instalments must be inserted beforehand. The frame is cast
    // without a check, which relies on pgLoteamento holding this frame class. No reference is
    // passed, and the tests tick the rows themselves.
    TframeBaixaLoteamento *abre()
    {
        tela = std::make_unique<TfrmBaixaUnificada>();
        tela->show();
        EXPECT_TRUE(tela->MostraPagina(TfrmBaixaUnificada::pgLoteamento));
        auto *f = static_cast<TframeBaixaLoteamento *>(tela->FrameAtual());
        f->ExibeInformacoes(50, QString(), false);
        QApplication::processEvents();
        return f;
    }
    // The amount received is far above any total in these tests. The click returns only when the
    // settlement is over, including the documents dialog, so documentos must have been called
    // earlier if that dialog is expected.
    void baixa()
    {
        tela->edtRecebido()->setValor(1000000);
        tela->btnBaixar()->click();
    }
    // Fills the documents dialog with one document of the whole total, or cancels it.
    static void documentos(bool grava)
    {
        // Only sets the handler; it acts later, when the settlement opens a modal window. Closing
        // the dialog without saving is what stands for a cancel.
        testsupport::QuandoModal([grava](QWidget *w) {
            auto *dlg = qobject_cast<cashdesk::TfrmBaixaDocumentoLoteamento *>(w);
            if (!dlg || !grava) {
                w->close();
                return;
            }
            // The form is found by its payment type id, so its position in the combo does not
            // matter.
            dlg->cbbFormaPagamento->setCurrentIndex(dlg->cbbFormaPagamento->findData(7));
            dlg->EdtValor->setValor(dlg->vlTotal.paraDouble());
            dlg->EdtObservacoes->setText(QStringLiteral("PIX 123"));
            // Adding puts the document in the dialog's list, and saving then hands the list over;
            // both are needed.
            dlg->btnAdicionar->click();
            dlg->btnGravar->click();
        });
    }

    int idCaixa = 0;
    std::unique_ptr<TfrmBaixaUnificada> tela;
    // One entry for each instalment authenticated, even when several share a payment.
    QList<cashdesk::DadosDaAutenticacao> autenticadas;
    cashdesk::AutenticacaoDeFrame antiga;
};

// Checks the charge calculation alone, with the current time passed in, so the results do not
// depend on the day of the run. The rules still come from the database rows of SetUp.
TEST_F(BaixaLoteamento, ChargesOfAnInstalment)
{
    struct Caso {
        const char *nome;
        QDate venc;
        QDateTime agora;
        // The idTipoCobranca to apply; 0 matches no row and gives no charges at all.
        int regra;
        const char *multa, *juros, *igpm, *despesas;
    };
    const QDateTime hoje(QDate(2030, 6, 15), QTime(10, 0));
    // Interest counts calendar months crossed and not days: 31 January to 1 February is one day
    // late but already pays a month. The monthly amount is rounded before it is multiplied, so
    // three months give 3 x 10.03 = 30.09, where 3% taken at once would give 30.08. Expenses leave
    // the IGPM out of their base: 20.05 + 30.09 + 1002.50 = 1052.64, and 10% of that is 105.26.
    const Caso casos[] = {
        {"due today", QDate(2030, 6, 15), hoje, 1, "0.00", "0.00", "0.00", "0.00"},
        {"due later", QDate(2030, 7, 1), hoje, 1, "0.00", "0.00", "0.00", "0.00"},
        // 20 days, one month boundary: fine, interest of one month, IGPM, no expenses.
        {"20 days late", QDate(2030, 5, 26), hoje, 1, "20.05", "10.03", "5.01", "0.00"},
        // 31 days: expenses 10% of fine + interest + value, 10% of 1032.58.
        {"31 days late", QDate(2030, 5, 15), hoje, 1, "20.05", "10.03", "5.01", "103.26"},
        {"due the 31st paid the 1st", QDate(2030, 1, 31), QDateTime(QDate(2030, 2, 1), QTime(9, 0)), 1, "20.05", "10.03", "5.01", "0.00"},
        {"three boundaries", QDate(2030, 3, 20), hoje, 1, "20.05", "30.09", "5.01", "105.26"},
        {"rule without IGPM nor expenses", QDate(2030, 5, 15), hoje, 2, "20.05", "10.03", "0.00", "0.00"},
        {"no rule", QDate(2030, 5, 15), hoje, 0, "0.00", "0.00", "0.00", "0.00"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // 1002.50: 2% is 20.05, 1% is 10.025 -> 10.03 (half away from zero), 0.5% is 5.0125 -> 5.01.
        const cashdesk::EncargosLoteamento e =
            cashdesk::CalculaEncargosLoteamento(Dinheiro::centavos(100250), c.venc, c.agora, c.regra);
        // Compared as text, so the two decimals are checked too and a failure prints a readable
        // amount.
        EXPECT_EQ(e.vlMulta.paraSql(), QString::fromUtf8(c.multa));
        EXPECT_EQ(e.vlJuros.paraSql(), QString::fromUtf8(c.juros));
        EXPECT_EQ(e.vlIGPM.paraSql(), QString::fromUtf8(c.igpm));
        EXPECT_EQ(e.vlDespesas.paraSql(), QString::fromUtf8(c.despesas));
    }
}

// Checks the order of the open list, the charge columns of each row, and that removing a charge
// changes both the row and the total already ticked.
TEST_F(BaixaLoteamento, EntryInstalmentsFirstAndChargeRemovals)
{
    parcela(QStringLiteral("02/2030"), -20, QStringLiteral("1500.00"));
    parcela(QStringLiteral("01/2030"), 0, QStringLiteral("300.00"));
    // Inserted last and due last, so only its down payment mark can bring it to the top.
    parcela(QStringLiteral("E1"), 10, QStringLiteral("5000.00"), true);
    MessageRecorder rec;
    TframeBaixaLoteamento *f = abre();
    QTreeWidget *l = f->lsvFaturasAbertas;
    ASSERT_EQ(l->topLevelItemCount(), 3);
    EXPECT_EQ(l->topLevelItem(0)->text(0), QStringLiteral("E1"));
    EXPECT_EQ(l->topLevelItem(1)->text(0), QStringLiteral("02/2030"));
    EXPECT_EQ(l->topLevelItem(1)->text(1), QStringLiteral("1.500,00"));
    // Due today: no charges.
    for (int c = 4; c <= 8; ++c)
        EXPECT_EQ(l->topLevelItem(2)->text(c), QStringLiteral("0,00")) << c;
    EXPECT_EQ(f->lblNmCliente->text(), QStringLiteral("COMPRADOR"));
    EXPECT_EQ(f->lblCdCPF->text(), QStringLiteral("111.444.777-35"));

    // The late one: fine 30,00 and IGPM 7,50 (20 days), interest by the month boundaries crossed.
    const Dinheiro juros = cashdesk::CalculaEncargosLoteamento(Dinheiro::reais(1500), Local->DataServidor().date().addDays(-20),
                                                               Local->DataServidor(), 1).vlJuros;
    // 2% of 1500.00 is 30.00 and 0.5% is 7.50. Expenses stay at zero because 20 days is not late
    // enough for them.
    EXPECT_EQ(l->topLevelItem(1)->text(4), QStringLiteral("30,00"));
    EXPECT_EQ(l->topLevelItem(1)->text(6), QStringLiteral("7,50"));
    EXPECT_EQ(l->topLevelItem(1)->text(7), QStringLiteral("0,00"));
    // 3750 cents are the fine and the IGPM. Interest is added from the calculation itself, since
    // 20 days back may or may not cross into another month depending on today's date.
    const Dinheiro encargos = Dinheiro::centavos(3750) + juros;
    EXPECT_EQ(l->topLevelItem(1)->text(8), encargos.formatado());
    testsupport::ClicaNaMarca(l, 0);
    testsupport::ClicaNaMarca(l, 1);
    // 5000 for the down payment plus 1500 for the late one, and only the latter brings charges.
    // The field's double is turned into money first, so the comparison is exact to the cent.
    EXPECT_EQ(Dinheiro::deDouble(tela->edtValor()->Valor()), Dinheiro::reais(6500) + encargos);

    struct Caso { QAction *acao; int coluna; };
    // Each action clears its own column; after both, the interest is all that remains in the
    // charge sum and in the total.
    for (const Caso &c : {Caso{f->actRemoverMulta, 4}, Caso{f->actRemoverIGPM, 6}}) {
        c.acao->trigger();
        EXPECT_EQ(l->topLevelItem(1)->text(c.coluna), QStringLiteral("0,00"));
    }
    EXPECT_EQ(l->topLevelItem(1)->text(8), juros.formatado());
    EXPECT_EQ(Dinheiro::deDouble(tela->edtValor()->Valor()), Dinheiro::reais(6500) + juros);
    // Takes the interest away as well, leaving the face values.
    f->actRemoverTudo->trigger();
    EXPECT_EQ(l->topLevelItem(1)->text(8), QStringLiteral("0,00"));
    EXPECT_EQ(Dinheiro::deDouble(tela->edtValor()->Valor()), Dinheiro::reais(6500));
}

TEST_F(BaixaLoteamento, DocumentsGiveOnePaymentForAllTheInstalments)
{
    // Forty days late, enough for the expenses to apply; the other instalment is not due yet and
    // carries no charge.
    const int a = parcela(QStringLiteral("01/2030"), -40, QStringLiteral("1000.00"));
    const int b = parcela(QStringLiteral("02/2030"), 5, QStringLiteral("250.00"));
    MessageRecorder rec;
    TframeBaixaLoteamento *f = abre();
    testsupport::ClicaNaMarca(f->lsvFaturasAbertas, 0);
    testsupport::ClicaNaMarca(f->lsvFaturasAbertas, 1);
    // Read before settling, because a successful settlement leaves this page and the total is
    // needed for the checks below.
    const Dinheiro total = Dinheiro::deDouble(tela->edtValor()->Valor());
    tela->chbRegistrarDocumentos()->setChecked(true);
    documentos(true);
    baixa();
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from dbLoteamento.fatura where dtPago is not null")).toInt(), 2);
    // One payment row for both instalments, carrying the full total and the operator.
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) || '/' || sum(vlPagamento) || '/' || min(idUsuario)"
                                        " from dbLoteamento.finPagamento")).toString(),
              QStringLiteral("1/%1/%2").arg(total.paraSql()).arg(idCaixa));
    EXPECT_EQ(ownerValue(QStringLiteral("select string_agg(idTipoPagamento || ':' || vlPagamento || ':' || dsObservacao, ',')"
                                        " from dbLoteamento.finPagamentoDoc")).toString(),
              QStringLiteral("7:%1:PIX 123").arg(total.paraSql()));
    // Both instalments hang on the same payment. The inner select would fail if there were more
    // than one payment, and the ordering makes the text predictable, as a was inserted before b.
    EXPECT_EQ(ownerValue(QStringLiteral("select string_agg(idFatura::text, ',' order by idFatura) from dbLoteamento.finFaturaPagamento"
                                        " where idPagamento = (select idPagamento from dbLoteamento.finPagamento)")).toString(),
              QStringLiteral("%1,%2").arg(a).arg(b));
    // Each instalment keeps what it paid with its charges.
    EXPECT_EQ(ownerValue(QStringLiteral("select vlPago = vlFatura + vlMulta + vlJuros + vlIGPM + vlDespesas and vlDespesas > 0"
                                        " from dbLoteamento.fatura where idFatura = %1").arg(a)).toBool(), true);
    // There is a single payment, but each instalment is authenticated on its own.
    ASSERT_EQ(autenticadas.size(), 2);
    EXPECT_TRUE(autenticadas[0].rcLoteamento);
    EXPECT_EQ(autenticadas[0].campos.value(0), QStringLiteral("50"));
    EXPECT_EQ(tela->PaginaAtual(), TfrmBaixaUnificada::pgLocaliza);
}

TEST_F(BaixaLoteamento, WithoutDocumentsEachInstalmentHasItsOwnCashPayment)
{
    // Neither instalment is due yet, so the amounts paid are exactly the face values.
    parcela(QStringLiteral("01/2030"), 3, QStringLiteral("1234.56"));
    parcela(QStringLiteral("02/2030"), 33, QStringLiteral("100.00"));
    MessageRecorder rec;
    TframeBaixaLoteamento *f = abre();
    testsupport::ClicaNaMarca(f->lsvFaturasAbertas, 0);
    testsupport::ClicaNaMarca(f->lsvFaturasAbertas, 1);
    baixa();
    // Each group reads amount, payment type, whether the note is null, and the number of
    // instalments linked. Two groups ending in 1 mean two payments with one instalment each, and
    // type 1 is what is recorded when no document is asked for.
    EXPECT_EQ(ownerValue(QStringLiteral("select string_agg(P.vlPagamento || ':' || D.idTipoPagamento || ':' || (D.dsObservacao is null)"
                                        "       || ':' || (select count(*) from dbLoteamento.finFaturaPagamento L"
                                        "                   where L.idPagamento = P.idPagamento), ',' order by P.idPagamento)"
                                        " from dbLoteamento.finPagamento P join dbLoteamento.finPagamentoDoc D on D.idPagamento = P.idPagamento"))
                  .toString(),
              QStringLiteral("1234.56:1:true:1,100.00:1:true:1"));
}

TEST_F(BaixaLoteamento, CancelledDocumentsDialogSettlesNothing)
{
    parcela(QStringLiteral("01/2030"), 3, QStringLiteral("100.00"));
    MessageRecorder rec;
    TframeBaixaLoteamento *f = abre();
    testsupport::ClicaNaMarca(f->lsvFaturasAbertas, 0);
    tela->chbRegistrarDocumentos()->setChecked(true);
    // The dialog will be closed without saving, although the box asks for documents.
    documentos(false);
    baixa();
    EXPECT_EQ(rec.last(), QStringLiteral("Marcado como Incluir Documento Porém não foram informado os registros."));
    // No instalment is marked paid and no payment row is left, so cancelling leaves nothing half
    // done.
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from dbLoteamento.fatura where dtPago is not null")).toInt(), 0);
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from dbLoteamento.finPagamento")).toInt(), 0);
}

TEST_F(BaixaLoteamento, FailureOnTheSecondInstalmentKeepsTheFirstWithItsPayment)
{
    const int a = parcela(QStringLiteral("01/2030"), 3, QStringLiteral("100.00"));
    const int b = parcela(QStringLiteral("02/2030"), 33, QStringLiteral("80.00"));
    MessageRecorder rec;
    TframeBaixaLoteamento *f = abre();
    testsupport::ClicaNaMarca(f->lsvFaturasAbertas, 0);
    // Both rows are ticked while still open; the list is not reloaded before the update below, so
    // the screen goes on offering the second one.
    testsupport::ClicaNaMarca(f->lsvFaturasAbertas, 1);
    // Someone else settles the second one meanwhile.
    sql(QStringLiteral("update dbLoteamento.fatura set dtPago = localtimestamp, vlPago = 80 where idFatura = %1").arg(b));
    tela->chbRegistrarDocumentos()->setChecked(true);
    // The document is entered for the total of both rows, 180.00.
    documentos(true);
    baixa();
    // Only the heading and the reason are checked, since the message may carry more text around
    // them.
    EXPECT_TRUE(rec.last().startsWith(QStringLiteral("ERRO ao baixar a fatura: \n\n"))) << rec.last().toStdString();
    EXPECT_TRUE(rec.last().contains(QStringLiteral("A parcela já está paga."))) << rec.last().toStdString();
    // The payment kept is for the 100.00 really settled and not for the 180.00 entered, and it is
    // linked to the first instalment alone.
    EXPECT_EQ(ownerValue(QStringLiteral("select P.vlPagamento || '/' || string_agg(L.idFatura::text, ',')"
                                        " from dbLoteamento.finPagamento P join dbLoteamento.finFaturaPagamento L on L.idPagamento = P.idPagamento"
                                        " group by P.vlPagamento")).toString(),
              QStringLiteral("100.00/%1").arg(a));
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from dbLoteamento.finPagamentoDoc")).toInt(), 1);
    // The settled one left the list; the screen stays on the contract.
    EXPECT_EQ(f->lsvFaturasAbertas->topLevelItemCount(), 0);
    // A complete settlement goes back to the locate page; after this failure it does not.
    EXPECT_EQ(tela->PaginaAtual(), TfrmBaixaUnificada::pgLoteamento);
}

TEST_F(BaixaLoteamento, BarcodeRouteTicksTheFirstRowWithItsCharges)
{
    parcela(QStringLiteral("01/2030"), -40, QStringLiteral("1000.00"));
    parcela(QStringLiteral("02/2030"), 5, QStringLiteral("250.00"));
    MessageRecorder rec;
    // The screen is built here and not by abre, because AbreLoteamento has to choose the page and
    // load the contract by itself.
    tela = std::make_unique<TfrmBaixaUnificada>();
    tela->show();
    tela->edtDesconto->show();
    // A visible discount of 3 is left behind on purpose, so the last checks can show that the
    // route hides and zeroes it.
    tela->edtDesconto->setValor(3);
    tela->AbreLoteamento(50, QStringLiteral("01/2030"));
    ASSERT_EQ(tela->PaginaAtual(), TfrmBaixaUnificada::pgLoteamento);
    auto *f = static_cast<TframeBaixaLoteamento *>(tela->FrameAtual());
    EXPECT_EQ(f->lsvFaturasAbertas->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(f->lsvFaturasAbertas->topLevelItem(1)->checkState(0), Qt::Unchecked);
    // Column 8 holds the sum of the charges. It is read from the row because the interest part
    // varies with today's date.
    const Dinheiro encargos = cashdesk::TframeBaixaPAI::LeValor(f->lsvFaturasAbertas->topLevelItem(0)->text(8)).value();
    EXPECT_GT(encargos, Dinheiro());
    // The value plus the charges, with the earlier 3 not taken off.
    EXPECT_EQ(Dinheiro::deDouble(tela->edtValor()->Valor()), Dinheiro::reais(1000) + encargos);
    // Tests the field's own hidden state, which does not depend on whether its parents are shown.
    EXPECT_TRUE(tela->edtDesconto->isHidden());
    EXPECT_DOUBLE_EQ(tela->edtDesconto->Valor(), 0.0);
}

} // namespace
