// The settlement screen and the frame base through their widgets: the total of the ticked invoices,
// the drawing of the open list, the refusals of "&Baixar", the change, the keys, the page change and the
// annual-invoice rule of the cemetery maintenance.
#include "cashdesk/telas/frmBaixaUnificada.h"
#include "core/Local.h"
#include "core/ui/FloatEdt.h"
#include "tests/support/FrameDeBaixaTeste.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/PgFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

using cashdesk::DocumentoDaBaixa;
using cashdesk::TframeBaixaPAI;
using cashdesk::TfrmBaixaUnificada;
using testsupport::ClicaNaMarca;
using testsupport::DbTest;
using testsupport::EspacoNaLinha;
using testsupport::MessageRecorder;
using testsupport::TFrameDeBaixaTeste;

namespace {

// Both texts are compared whole with the recorder's last message, so a change of wording in the
// screen has to be made here too. The second is expected for F9 both on a cemetery page and on the
// search page.
const QString kIndisponivel = QStringLiteral("Esta opção ainda não está disponível.");
const QString kSoQuorvane = QStringLiteral("Esta opção está disponível somente para faturas de planos do Quorvane");

// Each test inserts its invoices first and then calls abre(), which loads contract 10 into the
// frame. Input goes in through clicks, keys and focus events. Results are read back from the
// widgets, from the steps gathered in frame->passos and, for settlements, from the database.
class TelaBaixa : public DbTest {
protected:
    // The base set-up runs first because the login and the insert need its database. Contract 10
    // has to exist before fatura() can attach invoices to it. The column is an identity, so
    // "overriding system value" is what lets the test fix its id.
    void SetUp() override
    {
        DbTest::SetUp();
        entraComo(910, QStringLiteral("CAIXA1"), {103010000, 103010001});
        sql(QStringLiteral("insert into cntContrato (idContrato, cdContrato) overriding system value values (10, 1000)"));
    }

    // An open invoice of contract 10; returns its id.
    int fatura(const QString &ref, const QString &vencimento, const QString &valor, const QString &extra = {},
               const QString &valoresExtra = {})
    {
        // The extra columns and values go into the SQL text as they are, so both lists need the
        // same number of items in the same order: "vlJuros, vlMulta" goes with "2.06, 3.00". The
        // comma is put in front only when there is something to add. Reference, due date and
        // amount are bound as parameters.
        return ownerValue(QStringLiteral("insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura%1) "
                                         "values (10, :ref, :venc, :valor%2) returning idFatura")
                              .arg(extra.isEmpty() ? QString() : QStringLiteral(", ") + extra,
                                   valoresExtra.isEmpty() ? QString() : QStringLiteral(", ") + valoresExtra),
                          {{QStringLiteral("ref"), ref}, {QStringLiteral("venc"), vencimento},
                           {QStringLiteral("valor"), valor}})
            .toInt();
    }

    // The screen with the test frame on a page, shown and on that page with contract 10 loaded.
    void abre(int pagina = TfrmBaixaUnificada::pgQuorvane)
    {
        // The frame is registered before MostraPagina so that the page has it when it opens, and
        // the contract is loaded once the page is up. processEvents then lets queued events run
        // before the test looks at the widgets. A failed ASSERT here returns from this helper
        // only, not from the calling test.
        tela = std::make_unique<TfrmBaixaUnificada>();
        frame = new TFrameDeBaixaTeste;
        tela->RegistraFrame(pagina, frame);
        tela->show();
        ASSERT_TRUE(tela->MostraPagina(pagina));
        frame->ExibeInformacoes(10, QString(), false);
        QApplication::processEvents();
    }

    // The key press is delivered straight to the widget and handled before sendEvent returns, so
    // no real keyboard focus is needed and the result can be checked on the next line. The event
    // may live on the stack because sendEvent does not take ownership of it.
    static void tecla(QWidget *w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent k(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(w, &k);
    }

    // Setting a value in code does not move the focus. The tests that expect the change to be
    // worked out from a newly set amount call this afterwards, to stand for the user leaving the
    // field.
    static void sai(QWidget *w)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w, &out);
    }

    std::unique_ptr<TfrmBaixaUnificada> tela;
    // A plain pointer that the tests go on using after F12 or a finished settlement has taken the
    // screen back to search. Leaving a page must therefore clear the frame, not delete it.
    TFrameDeBaixaTeste *frame = nullptr;
};

TEST_F(TelaBaixa, TotalFollowsMouseAndSpaceTicks)
{
    fatura("01/2030", "2030-01-10", "1234.56");
    fatura("02/2030", "2030-02-10", "100.00");
    abre();
    QTreeWidget *l = frame->lsvFaturasAbertas;
    // Fatal on purpose: the rows are dereferenced below, and topLevelItem gives null for a row
    // that is not there.
    ASSERT_EQ(l->topLevelItemCount(), 2);
    EXPECT_EQ(l->topLevelItem(0)->text(1), QStringLiteral("1.234,56"));
    EXPECT_FALSE(tela->btnBaixar()->isEnabled());

    // The total goes 0, 1234.56, 1334.56, 100 and back to 0 as the rows are ticked and unticked,
    // and the button is enabled only while something is ticked. The first amount has a thousands
    // point and a decimal comma, so it also proves that the text shown is read back correctly.
    ClicaNaMarca(l, 0);
    EXPECT_EQ(l->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_DOUBLE_EQ(tela->edtValor()->Valor(), 1234.56);
    EXPECT_TRUE(tela->btnBaixar()->isEnabled());

    EspacoNaLinha(l, 1);
    EXPECT_EQ(l->topLevelItem(1)->checkState(0), Qt::Checked);
    EXPECT_DOUBLE_EQ(tela->edtValor()->Valor(), 1334.56);

    ClicaNaMarca(l, 0);
    EXPECT_DOUBLE_EQ(tela->edtValor()->Valor(), 100.0);
    EspacoNaLinha(l, 1);
    EXPECT_DOUBLE_EQ(tela->edtValor()->Valor(), 0.0);
    EXPECT_FALSE(tela->btnBaixar()->isEnabled());
}

TEST_F(TelaBaixa, FrameOnABareHost)
{
    fatura("01/2030", "2030-01-10", "10.00");
    fatura("02/2030", "2030-02-10", "15.50");
    testsupport::THostDeBaixaTeste host;
    auto *f = new TFrameDeBaixaTeste(&host);
    host.layout()->addWidget(f);
    // The host is set before the load because the load itself already ticks 02/2030, and that tick
    // has to reach the host's total and button.
    f->FormBaixa = &host;
    host.show();
    f->ExibeInformacoes(10, QStringLiteral("02/2030"), false);
    QApplication::processEvents();
    // The reference given is ticked and counted.
    EXPECT_EQ(f->QtdFaturasMarcadas(), 1);
    EXPECT_DOUBLE_EQ(host.edtValor()->Valor(), 15.5);
    EXPECT_TRUE(host.btnBaixar()->isEnabled());
    // Only the second row is ticked, so 01/2030 above it is still open. Once that one is ticked
    // too the total is 15.50 + 10.00 = 25.50 and no earlier invoice remains.
    EXPECT_TRUE(f->TemAnteriorAberta());
    ClicaNaMarca(f->lsvFaturasAbertas, 0);
    EXPECT_DOUBLE_EQ(host.edtValor()->Valor(), 25.5);
    EXPECT_FALSE(f->TemAnteriorAberta());
    const QList<cashdesk::FaturaMarcada> marcadas = f->FaturasMarcadas();
    ASSERT_EQ(marcadas.size(), 2);
    EXPECT_EQ(marcadas[1].cdReferencia, QStringLiteral("02/2030"));
    EXPECT_EQ(marcadas[1].vlFatura, util::Dinheiro::centavos(1550));
    EXPECT_EQ(marcadas[1].dtVencimento, QDate(2030, 2, 10));
    // Clearing empties the lists; the paid list fills when its page is shown.
    f->pgcFaturas->setCurrentWidget(f->tbsFaturasPagas);
    EXPECT_EQ(f->lsvFaturasPagas->topLevelItemCount(), 0);
    f->LimpaTela();
    EXPECT_EQ(f->lsvFaturasAbertas->topLevelItemCount(), 0);
    EXPECT_EQ(f->pgcFaturas->currentWidget(), f->tbsFaturasAbertas);
    EXPECT_EQ(host.limpezas, 0);
}

TEST_F(TelaBaixa, CemeteryPagesAddInterestAndFine)
{
    fatura("03/2030", "2030-03-10", "100.00", "vlJuros, vlMulta", "2.06, 3.00");
    abre(TfrmBaixaUnificada::pgCemiterioManutencao);
    // On this page the ticked row counts with its interest and fine: 100.00 + 2.06 + 3.00 =
    // 105.06.
    EXPECT_TRUE(frame->flAplicaMulta);
    ClicaNaMarca(frame->lsvFaturasAbertas, 0);
    EXPECT_DOUBLE_EQ(tela->edtValor()->Valor(), 105.06);
}

// An amount that cannot be read stops the sum where it is, is reported, and leaves nothing to settle.
TEST_F(TelaBaixa, UnreadableAmountStopsTheSumWhereItIs)
{
    fatura("01/2030", "2030-01-10", "10.00");
    fatura("02/2030", "2030-02-10", "20.00");
    abre();
    MessageRecorder rec;
    // The sum is taken from the text of the amount column, so overwriting the cell is enough to
    // spoil it. Ticking row 0 alone stays silent because only ticked rows are read. With row 1
    // ticked the total stays at 10.00, yet the button is disabled: a total above zero is not
    // enough to allow a settlement.
    frame->lsvFaturasAbertas->topLevelItem(1)->setText(1, QStringLiteral("vinte"));
    ClicaNaMarca(frame->lsvFaturasAbertas, 0);
    EXPECT_TRUE(rec.texts().isEmpty());
    ClicaNaMarca(frame->lsvFaturasAbertas, 1);
    EXPECT_DOUBLE_EQ(tela->edtValor()->Valor(), 10.0);
    EXPECT_FALSE(tela->btnBaixar()->isEnabled());
    ASSERT_FALSE(rec.texts().isEmpty());
    EXPECT_TRUE(rec.last().startsWith(QStringLiteral("O valor da fatura 02/2030 não pôde ser lido"))) << rec.last().toStdString();
    // Unticked, the sum is whole again.
    ClicaNaMarca(frame->lsvFaturasAbertas, 1);
    EXPECT_TRUE(tela->btnBaixar()->isEnabled());
}

TEST_F(TelaBaixa, OverdueRowsAreRedAndAgreementRowsBold)
{
    const QDate hoje = QDate::currentDate();
    QTreeWidgetItem item;
    // A fixed 10:00 instead of the current time keeps the case of an invoice due today independent
    // of when the test runs.
    const QDateTime agora(hoje, QTime(10, 0));
    const struct { QString vencimento; bool vermelha; } casos[] = {
        {hoje.addDays(-1).toString(QStringLiteral("dd/MM/yyyy")), true},
        {hoje.toString(QStringLiteral("dd/MM/yyyy")), true},       // the day has begun
        {hoje.addDays(1).toString(QStringLiteral("dd/MM/yyyy")), false},
        {QString(), false},                                        // no due date: due now
    };
    for (const auto &c : casos) {
        item.setText(2, c.vencimento);
        EXPECT_EQ(cashdesk::TframeBaixaPAI::VencidaEm(&item, agora), c.vermelha) << c.vencimento.toStdString();
    }
    item.setText(2, hoje.toString(QStringLiteral("dd/MM/yyyy")));
    // At exactly midnight of the due date the invoice is not yet overdue. The due date counts from
    // 00:00 and has to be strictly before the moment given.
    EXPECT_FALSE(cashdesk::TframeBaixaPAI::VencidaEm(&item, QDateTime(hoje, QTime(0, 0))));

    sql(QStringLiteral("insert into cntTipoAcordo (idTipoAcordo, dsTipoAcordo) overriding system value values (7, 'ACORDO');"
                       "insert into cntAcordo (idAcordo, idContrato, idTipoAcordo) overriding system value values (77, 10, 7)"));
    // The years 2000 and 2099 lie far on either side of today, so one row is overdue and the other
    // is not whatever the date of the run. Only the first carries the agreement id.
    const int acordo = fatura("01/2000", "2000-01-10", "10.00", "idAcordo", "77");
    fatura("01/2099", "2099-01-10", "10.00");
    abre();
    QTreeWidget *l = frame->lsvFaturasAbertas;
    // Column 0 keeps the invoice id under Qt::UserRole. Checking it first makes sure that row 0
    // really is the agreement invoice before its colour and weight are tested.
    ASSERT_EQ(l->topLevelItem(0)->data(0, Qt::UserRole).toInt(), acordo);
    EXPECT_TRUE(frame->DeAcordo(l->topLevelItem(0)));
    EXPECT_FALSE(frame->DeAcordo(l->topLevelItem(1)));
    EXPECT_EQ(frame->CorDaLinha(l->topLevelItem(0)), QColor(Qt::red));
    EXPECT_NE(frame->CorDaLinha(l->topLevelItem(1)), QColor(Qt::red));
    // Without the open query no row is bold.
    frame->qryFaturasAbertas->close();
    EXPECT_FALSE(frame->DeAcordo(l->topLevelItem(0)));
}

TEST_F(TelaBaixa, EarlierOpenInvoice)
{
    for (int m = 1; m <= 3; ++m)
        fatura(QStringLiteral("0%1/2030").arg(m), QStringLiteral("2030-0%1-10").arg(m), "10.00");
    abre();
    QTreeWidget *l = frame->lsvFaturasAbertas;
    // The answer is true when an unticked row stands above a ticked one, so the ticked rows must
    // form an unbroken run from the top. {0, 1} passes, {0, 2} leaves row 1 open before row 2, and
    // with nothing ticked there is nothing to be earlier than.
    const struct { QList<int> marcadas; bool anterior; } casos[] = {
        {{}, false}, {{0}, false}, {{0, 1}, false}, {{0, 1, 2}, false},
        {{1}, true}, {{0, 2}, true}, {{2}, true}, {{1, 2}, true},
    };
    for (const auto &c : casos) {
        // Every row is set in each round, ticked or not, so that no tick is left over from the
        // case before.
        for (int i = 0; i < 3; ++i)
            l->topLevelItem(i)->setCheckState(0, c.marcadas.contains(i) ? Qt::Checked : Qt::Unchecked);
        EXPECT_EQ(frame->TemAnteriorAberta(), c.anterior) << c.marcadas.size();
        EXPECT_EQ(frame->QtdFaturasMarcadas(), c.marcadas.size());
    }
}

TEST_F(TelaBaixa, BaixarRefusalsAndChange)
{
    fatura("01/2030", "2030-01-10", "40.00");
    fatura("02/2030", "2030-02-10", "80.00");
    abre();
    MessageRecorder rec;
    QTreeWidget *l = frame->lsvFaturasAbertas;

    // The second ticked alone: an earlier invoice stays open.
    ClicaNaMarca(l, 1);
    // 100 covers the 80 due, so the refusal can only come from 01/2030 being open.
    tela->edtRecebido()->setValor(100);
    tela->btnBaixar()->click();
    EXPECT_EQ(rec.last(), QStringLiteral("Não é possível registrar o pagamento porque existem faturas anteriores abertas!"));
    // A settlement records "Inicio" as its first step. An empty list therefore shows that the
    // refusal came before anything was begun.
    EXPECT_TRUE(frame->passos.isEmpty());

    // Allowed by the kind: the amounts are checked next. 100 received for 80: change 20 when left.
    frame->PermiteFaturaAnteriorAberta = true;
    sai(tela->edtRecebido());
    EXPECT_DOUBLE_EQ(tela->edtTroco->Valor(), 20.0);
    // 50 for 80: no change, and "&Baixar" refuses leaving every value as it was.
    tela->edtRecebido()->setValor(50);
    sai(tela->edtRecebido());
    EXPECT_DOUBLE_EQ(tela->edtTroco->Valor(), 0.0);
    rec.clear();
    tela->btnBaixar()->click();
    EXPECT_EQ(rec.last(), QStringLiteral("O valor recebido não pode ser menor que o valor total."));
    EXPECT_DOUBLE_EQ(tela->edtValor()->Valor(), 80.0);
    EXPECT_DOUBLE_EQ(tela->edtRecebido()->Valor(), 50.0);
    EXPECT_EQ(l->topLevelItem(1)->checkState(0), Qt::Checked);
    EXPECT_TRUE(frame->passos.isEmpty());
}

// The amount received typed before the months are ticked: the change follows every tick.
TEST_F(TelaBaixa, ChangeFollowsTheTicksAfterTheAmountReceived)
{
    fatura("01/2030", "2030-01-10", "40.00");
    fatura("02/2030", "2030-02-10", "80.00");
    abre();
    tela->edtRecebido()->setValor(100);
    sai(tela->edtRecebido());
    // With nothing ticked the total is 0, so the whole 100 is change. The ticks then give 100 - 40
    // = 60 and 100 - 120, which is shown as 0 and not as a negative amount. Unticking the second
    // brings 60 back without the received field being touched again.
    EXPECT_DOUBLE_EQ(tela->edtTroco->Valor(), 100.0);
    ClicaNaMarca(frame->lsvFaturasAbertas, 0);
    EXPECT_DOUBLE_EQ(tela->edtTroco->Valor(), 60.0);
    ClicaNaMarca(frame->lsvFaturasAbertas, 1);
    EXPECT_DOUBLE_EQ(tela->edtValor()->Valor(), 120.0);
    EXPECT_DOUBLE_EQ(tela->edtTroco->Valor(), 0.0);
    ClicaNaMarca(frame->lsvFaturasAbertas, 1);
    EXPECT_DOUBLE_EQ(tela->edtTroco->Valor(), 60.0);
}

TEST_F(TelaBaixa, DocumentsTickedWithoutDocumentsSettlesNothing)
{
    const int id = fatura("01/2030", "2030-01-10", "40.00");
    abre();
    MessageRecorder rec;
    // The factory is static and so shared by all frames, which is why it is set to nullptr right
    // after the click. This one stands for a dialog left without any document: it checks that the
    // total passed is 40.00 and returns false.
    cashdesk::TframeBaixaPAI::FabricaDeDocumentos() = [](QWidget *, util::Dinheiro vlTotal, QList<cashdesk::DocumentoDaBaixa> &) {
        EXPECT_EQ(vlTotal, util::Dinheiro::reais(40));
        return false;
    };
    ClicaNaMarca(frame->lsvFaturasAbertas, 0);
    tela->edtRecebido()->setValor(40);
    tela->chbRegistrarDocumentos()->setChecked(true);
    tela->btnBaixar()->click();
    cashdesk::TframeBaixaPAI::FabricaDeDocumentos() = nullptr;
    EXPECT_EQ(rec.last(), QStringLiteral("A opção 'Registrar Documentos' está marcada, mas não foi registrado nenhum "
                                         "documento.\nNENHUMA FATURA FOI BAIXADA!"));
    EXPECT_EQ(rec.messages.last().kind, MessageSink::Kind::Error);
    EXPECT_TRUE(frame->passos.isEmpty());
    // No run may stay pending after this refusal, and the invoice must still be unpaid in the
    // database.
    EXPECT_FALSE(frame->TemBaixaEmAndamento());
    EXPECT_TRUE(ownerValue("select dtPago from cntFatura where idFatura = :id", {{"id", id}}).isNull());
}

TEST_F(TelaBaixa, F9OnThePlanPageOffersTheDeliveryOfADocument)
{
    fatura("01/2030", "2030-01-10", "40.00");
    abre(TfrmBaixaUnificada::pgQuorvane);
    MessageRecorder rec;
    // The answer is queued before the key press, because the question is asked and answered while
    // tecla() is still running. With "No" nothing may be written to cntDocumentosEntregues.
    rec.answers << mrNo;
    tecla(frame->lsvFaturasAbertas, Qt::Key_F9);
    EXPECT_EQ(rec.last(), QStringLiteral("Deseja registrar a entrega de um documento?"));
    EXPECT_EQ(ownerValue("select count(*) from cntDocumentosEntregues", {}).toInt(), 0);
}

TEST_F(TelaBaixa, FunctionKeys)
{
    fatura("01/2030", "2030-01-10", "40.00");
    abre(TfrmBaixaUnificada::pgCemiterioManutencao);
    MessageRecorder rec;
    ClicaNaMarca(frame->lsvFaturasAbertas, 0);

    // F9 on a cemetery page and on the search page.
    tecla(frame->lsvFaturasAbertas, Qt::Key_F9);
    EXPECT_EQ(rec.last(), kSoQuorvane);
    // F12 off the search page clears the frame and goes back to search.
    tecla(frame->lsvFaturasAbertas, Qt::Key_F12);
    EXPECT_EQ(tela->PaginaAtual(), TfrmBaixaUnificada::pgLocaliza);
    // The search page has no frame of its own, so the current frame is null there. From here on
    // the keys go to the barcode field until a page is opened again.
    EXPECT_EQ(tela->FrameAtual(), nullptr);
    EXPECT_EQ(frame->lsvFaturasAbertas->topLevelItemCount(), 0);
    EXPECT_DOUBLE_EQ(tela->edtValor()->Valor(), 0.0);
    EXPECT_FALSE(tela->btnBaixar()->isEnabled());
    EXPECT_EQ(tela->lbl6->text(), QStringLiteral("Baixa de Parcelas"));
    rec.clear();
    tecla(tela->edtCdBarras, Qt::Key_F9);
    EXPECT_EQ(rec.last(), kSoQuorvane);
    tecla(tela->edtCdBarras, Qt::Key_F12);
    EXPECT_EQ(rec.last(), QStringLiteral("Para localizar manualmente pressione a combinação de teclas referente ao tipo "
                                         "de informação que você quer localizar.\n\nConfira os tipode de fatura na "
                                         "lista em azul."));
    // The option whose dialog is not there yet says so: F7.
    for (auto [key, mods] : {std::pair{int(Qt::Key_F7), Qt::KeyboardModifiers(Qt::NoModifier)}}) {
        rec.clear();
        tecla(tela->edtCdBarras, key, mods);
        EXPECT_EQ(rec.last(), kIndisponivel) << key;
    }
    // The locate labels name their keys (a click opens the same dialog as the key: the frame tests drive them).
    auto *rotulo = tela->findChild<QLabel *>(QStringLiteral("lblLocaliza5"));
    ASSERT_TRUE(rotulo);
    EXPECT_EQ(rotulo->text(), QStringLiteral("(CTRL 2) Venda de Jazigo"));
    // F8 on the test frame: its kind records no messages.
    ASSERT_TRUE(tela->MostraPagina(TfrmBaixaUnificada::pgCemiterioManutencao));
    rec.clear();
    tecla(frame->lsvFaturasAbertas, Qt::Key_F8);
    EXPECT_EQ(rec.last(), QStringLiteral("Este tipo de fatura não permite gravar mensagens."));
    // Esc closes the screen.
    tecla(frame->lsvFaturasAbertas, Qt::Key_Escape);
    // Closing only hides the screen. The unique_ptr still owns it, so it can be asked for its
    // state afterwards and must not delete itself on close.
    EXPECT_FALSE(tela->isVisible());
}

TEST_F(TelaBaixa, PageChangeResetsTheDiscount)
{
    abre(TfrmBaixaUnificada::pgLoteamento);
    EXPECT_EQ(tela->lblNmUsuario->text(), QStringLiteral("CAIXA1"));
    EXPECT_EQ(tela->lblData->text().size(), 10);
    EXPECT_FALSE(tela->lblHora->text().isEmpty());
    EXPECT_EQ(frame->nnColIGPM, 5);
    EXPECT_EQ(tela->lbl6->text(), QStringLiteral("Baixa de Parcelas - Loteamento Pradelva"));
    EXPECT_EQ(tela->pnl1->palette().color(QPalette::Window), QColor(139, 125, 96));
    tela->edtDesconto->show();
    tela->edtDesconto->setValor(5);
    // The page asked for is the one already open. The discount is cleared and hidden all the same,
    // so the reset belongs to showing a page and not to moving to a different one.
    ASSERT_TRUE(tela->MostraPagina(TfrmBaixaUnificada::pgLoteamento));
    EXPECT_DOUBLE_EQ(tela->edtDesconto->Valor(), 0.0);
    EXPECT_TRUE(tela->edtDesconto->isHidden());
    EXPECT_TRUE(tela->lblDesconto->isHidden());
    EXPECT_FALSE(tela->chbRegistrarDocumentos()->isHidden());
    EXPECT_EQ(tela->FrameAtual(), frame);
}

TEST_F(TelaBaixa, BarcodeField)
{
    abre();
    tela->LimpaTela();
    MessageRecorder rec;
    // Digits are checked before length: the first text is refused for its letter, and a leading
    // space is not trimmed but refused too. The empty text has no wrong character and so fails on
    // length. In the 16-digit code the contract is the eight digits after the first two: 01 |
    // 00012345 | 032024. The text stays in the field after a digit error and is cleared when the
    // contract is not found.
    const struct { QString texto; QString mensagem; QString resta; } casos[] = {
        {QStringLiteral("0100012345a"), QStringLiteral("ERRO: O código de barras deve conter somente números!"),
         QStringLiteral("0100012345a")},
        {QStringLiteral(" 12"), QStringLiteral("ERRO: O código de barras deve conter somente números!"),
         QStringLiteral(" 12")},
        {QString(), QStringLiteral("ERRO: O tamanho do código de barras é inválido!"), QString()},
        {QStringLiteral("0100012345032024"), QStringLiteral("ERRO: O contrato 00012345 não foi localizado!"), QString()},
    };
    for (const auto &c : casos) {
        rec.clear();
        tela->edtCdBarras->setText(c.texto);
        tecla(tela->edtCdBarras, Qt::Key_Return);
        EXPECT_EQ(rec.last(), c.mensagem) << c.texto.toStdString();
        EXPECT_EQ(tela->edtCdBarras->text(), c.resta);
    }
}

TEST(RegraFaturaAnual, OrderAndLimit)
{
    const QDateTime jan(QDate(2030, 1, 20), QTime(9, 0));
    // One second into 1 February, just past the last day allowed for the annual invoice.
    const QDateTime fev(QDate(2030, 2, 1), QTime(0, 0, 1));
    // The rule takes the due date as a number of days counted from 30/12/1899, the day zero of
    // Delphi dates. 31/01/2030 gives 47514.
    const int venc2030 = int(QDate(1899, 12, 30).daysTo(QDate(2030, 1, 31)));
    const QStringList lista{QStringLiteral("00/2030"), QStringLiteral("01/2030"), QStringLiteral("02/2030")};
    const QString ordem = QStringLiteral("Não é possível baixar a fatura atual pois há faturas abertas!");
    const QString limite = QStringLiteral("Não é possível baixar a Fatura Anual Depois da Data 31/01!");
    // An empty text means accepted. Row 1 may be settled with row 0 still open only when row 0 is
    // the "00/" invoice of the same year and that year is still the current one. The last three
    // cases each break one part of this: the year of the moment, the year of the reference and the
    // "00/" itself.
    const struct { QStringList refs; int primeira; bool anual; bool retro; QDateTime agora; QString erro; } casos[] = {
        {lista, 0, true, false, jan, QString()},            // the annual invoice before 1 February
        {lista, 0, true, false, fev, limite},               // after it, not allowed late
        {lista, 0, true, true, fev, QString()},             // allowed late by its booklet
        {lista, 0, false, false, fev, QString()},           // no annual invoice ticked
        {lista, 1, false, false, jan, QString()},           // the second row after the annual one
        {lista, 2, false, false, jan, ordem},               // the third alone
        {lista, 1, false, false, QDateTime(QDate(2031, 1, 5), QTime(8, 0)), ordem},   // an earlier year
        {{QStringLiteral("00/2029"), QStringLiteral("01/2030")}, 1, false, false, jan, ordem},   // other years
        {{QStringLiteral("12/2029"), QStringLiteral("01/2030")}, 1, false, false, jan, ordem},   // not annual
    };
    for (const auto &c : casos)
        EXPECT_EQ(cashdesk::RegraDaFaturaAnual(c.refs, c.primeira, c.anual, c.retro, venc2030, c.agora), c.erro)
            << c.refs.join(',').toStdString() << " " << c.primeira;
}

TEST_F(TelaBaixa, CemeteryMaintenanceRefusesTheThirdRowAlone)
{
    fatura("00/2030", "2030-01-31", "120.00");
    fatura("01/2030", "2030-01-10", "10.00");
    fatura("02/2030", "2030-02-10", "10.00");
    abre(TfrmBaixaUnificada::pgCemiterioManutencao);
    // This switches off the general refusal over earlier invoices, so the click gets as far as the
    // annual-invoice rule. The 10 received equals the amount of 02/2030, so the amounts cannot be
    // the cause either.
    frame->PermiteFaturaAnteriorAberta = true;
    MessageRecorder rec;
    ClicaNaMarca(frame->lsvFaturasAbertas, 2);
    tela->edtRecebido()->setValor(10);
    tela->btnBaixar()->click();
    EXPECT_EQ(rec.last(), QStringLiteral("Não é possível baixar a fatura atual pois há faturas abertas!"));
    EXPECT_TRUE(frame->passos.isEmpty());
}

// The whole settlement through the screen.
using TelaBaixaCompleta = TelaBaixa;

// The alias keeps the fixture but gives these tests a suite name of their own, so they can be run
// or filtered apart from the rest.
TEST_F(TelaBaixaCompleta, SettlesEveryTickedInvoiceAndReturnsToSearch)
{
    const int a = fatura("01/2030", "2030-01-10", "50.00");
    const int b = fatura("02/2030", "2030-02-10", "30.00");
    abre();
    MessageRecorder rec;
    ClicaNaMarca(frame->lsvFaturasAbertas, 0);
    ClicaNaMarca(frame->lsvFaturasAbertas, 1);
    tela->edtRecebido()->setValor(100);
    tela->btnBaixar()->click();
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.last().toStdString();
    EXPECT_DOUBLE_EQ(tela->edtTroco->Valor(), 0.0);   // cleared with the screen
    // Each invoice goes through all its steps, commit included, before the next one starts, while
    // "Inicio" and "Final" come once for the whole run. This order is what lets a failure halfway
    // keep the invoices already settled.
    EXPECT_EQ(frame->passos,
              QStringList({QStringLiteral("Inicio"), QStringLiteral("PreBaixa %1").arg(a),
                           QStringLiteral("PosBaixa %1").arg(a), QStringLiteral("PosCommit %1").arg(a),
                           QStringLiteral("Autenticar %1 50,00").arg(a), QStringLiteral("PreBaixa %1").arg(b),
                           QStringLiteral("PosBaixa %1").arg(b), QStringLiteral("PosCommit %1").arg(b),
                           QStringLiteral("Autenticar %1 30,00").arg(b), QStringLiteral("Final")}));
    EXPECT_EQ(ownerValue("select count(*) from cntFatura where idContrato = 10 and dtPago is null").toInt(), 0);
    EXPECT_EQ(tela->PaginaAtual(), TfrmBaixaUnificada::pgLocaliza);
    EXPECT_FALSE(tela->btnBaixar()->isEnabled());
}

TEST_F(TelaBaixaCompleta, FailureHalfwayThenTheSameRunGoesOn)
{
    const int a = fatura("01/2030", "2030-01-10", "50.00");
    const int b = fatura("02/2030", "2030-02-10", "50.00");
    const int c = fatura("03/2030", "2030-03-10", "20.00");
    abre();
    MessageRecorder rec;
    QTreeWidget *l = frame->lsvFaturasAbertas;
    for (int i = 0; i < 3; ++i)
        ClicaNaMarca(l, i);
    EXPECT_DOUBLE_EQ(tela->edtValor()->Valor(), 120.0);
    bool falha = true;
    // The hook refuses only the second invoice, and only while falha is true. falha is captured by
    // reference, so turning it off later lets the same hook pass that invoice on the second click.
    frame->preBaixa = [&](int id, QString &erro) {
        if (id == b && falha) {
            erro = QStringLiteral("falha simulada");
            return false;
        }
        return true;
    };
    // One document of 30 by card; the rest in cash. The dialog is asked once for the whole run.
    sql(QStringLiteral("insert into finTipoPagamento (idTipoPagamento, nmTipoPagamento, idFormaPagamentoAntiga,"
                       " flExigeDadosCartao, flExibeNaTelaDeBaixa) overriding system value values"
                       " (2, 'CARTÃO DE CRÉDITO', 3, true, true)"));
    int dialogos = 0;
    // The factory in place is kept and put back after the second click, because the static
    // outlives this test.
    auto dialogoAntes = TframeBaixaPAI::FabricaDeDocumentos();
    TframeBaixaPAI::FabricaDeDocumentos() = [&](QWidget *, util::Dinheiro, QList<DocumentoDaBaixa> &docs) {
        ++dialogos;
        DocumentoDaBaixa d;
        // The first two numbers are the idTipoPagamento and idFormaPagamentoAntiga of the row just
        // inserted, which also demands card data. That is why the authorisation and the last four
        // digits are filled in.
        d.tipo = {2, 3, false, true};
        d.vlPagamento = util::Dinheiro::reais(30);
        d.cdAUT = QStringLiteral("123456");
        d.cd4DigitosCartao = QStringLiteral("4321");
        docs = {d};
        return true;
    };
    tela->chbRegistrarDocumentos()->setChecked(true);
    tela->edtRecebido()->setValor(120);
    tela->btnBaixar()->click();
    EXPECT_TRUE(rec.last().contains(QStringLiteral("falha simulada")));
    // The message names the invoice already settled as well as the failure, so the operator knows
    // what was paid.
    EXPECT_TRUE(rec.last().contains(QStringLiteral("01/2030")));
    EXPECT_FALSE(ownerValue("select dtPago from cntFatura where idFatura = :id", {{"id", a}}).isNull());
    EXPECT_TRUE(ownerValue("select dtPago from cntFatura where idFatura = :id", {{"id", b}}).isNull());
    // The frame reloaded: the settled invoice left, the others stay ticked; the screen kept its page.
    ASSERT_EQ(l->topLevelItemCount(), 2);
    EXPECT_EQ(frame->QtdFaturasMarcadas(), 2);
    // 50.00 + 20.00 remain of the 120.00. The ticks survive the reload, so the next click goes on
    // with exactly these two.
    EXPECT_DOUBLE_EQ(tela->edtValor()->Valor(), 70.0);
    EXPECT_EQ(tela->PaginaAtual(), TfrmBaixaUnificada::pgQuorvane);
    EXPECT_TRUE(frame->TemBaixaEmAndamento());

    falha = false;
    // Only what is still open has to be received now; the 50 of the first invoice is already
    // settled.
    tela->edtRecebido()->setValor(70);
    tela->btnBaixar()->click();
    EXPECT_TRUE(ownerValue("select count(*) from cntFatura where idFatura in (:b, :c) and dtPago is null",
                           {{"b", b}, {"c", c}}).toInt() == 0);
    EXPECT_EQ(tela->PaginaAtual(), TfrmBaixaUnificada::pgLocaliza);
    EXPECT_FALSE(frame->TemBaixaEmAndamento());
    TframeBaixaPAI::FabricaDeDocumentos() = dialogoAntes;
    // The second click continued the pending run with the documents already given, so the dialog
    // did not open again.
    EXPECT_EQ(dialogos, 1);
    EXPECT_EQ(ownerValue("select count(*) from tbgPagamento").toInt(), 1);
    EXPECT_EQ(ownerValue("select count(*) from tbgPagamentoDoc").toInt(), 1);
    EXPECT_EQ(ownerValue("select sum(vlPagamento) from finPagamento").toDouble(), 120.0);
    // The run ends with one payment row for each type and not for each invoice: 30 by card and the
    // remaining 120 - 30 = 90 as type 1, although it took two clicks. The cast to numeric(15, 2)
    // fixes the two decimals in the text compared.
    EXPECT_EQ(ownerValue("select string_agg(idTipoPagamento || ':' || vlPagamento::numeric(15, 2), ' ' order by idPagamento)"
                         " from finPagamento").toString(), QStringLiteral("2:30.00 1:90.00"));
}

} // namespace
