// The optical shop at the cash desk: the amount due of an instalment, its settlement as the linked
// optical-shop user, the agreement notice, the barcode's reference, the locate dialog, the user and
// branch link screens and the attendance calendar, all through their widgets.
#include "cashdesk/telas/frameBaixaExterna.h"
#include "cashdesk/telas/frameBaixaOSLentavia.h"
#include "cashdesk/telas/frmBaixaUnificada.h"
#include "cashdesk/telas/frmCadUsuarioLentaviaQuorvane.h"
#include "cashdesk/telas/frmCalendarioOtica.h"
#include "cashdesk/telas/frmLocalizaExterno.h"
#include "core/Local.h"
#include "core/ui/FloatEdt.h"
#include "tests/support/FrameDeBaixaTeste.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/Modal.h"
#include "tests/support/PgFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

using cashdesk::TframeBaixaOSLentavia;
using cashdesk::TfrmBaixaUnificada;
using testsupport::DbTest;
using testsupport::MessageRecorder;

namespace {

// The test for the unlinked cashier compares this with the last recorded message as a whole, so
// any change to the wording, accents included, has to be made here too.
const QString kSemUsuario = QStringLiteral("Para efetuar a Baixa da Lentavia é preciso associar seu Usuário ao Usuário da Lentavia!");

// Fixture shared by all the tests below. It logs a cashier in and seeds two agencies, two optical
// users and one client. Tests add orders with os() and instalments with parcela(), open them with
// abre() and settle with baixa(). The cashier has no optical user until vincula() is called, so a
// test that expects a settlement must call it first.
class BaixaOtica : public DbTest {
protected:
    void SetUp() override
    {
        // The base goes first because the login and the inserts below need the database it
        // prepares.
        DbTest::SetUp();
        idCaixa = entraComo(920, QStringLiteral("OTICA1"), {103010000, 102031500, 102031600});
        // The ids are fixed through "overriding system value" so the tests can name rows by
        // literal: os() uses client 1 and agency 1, and vincula(2) means BRUNO. The CPF is stored
        // as bare digits; the locate test expects it shown with its punctuation.
        sql(QStringLiteral("insert into dbOS.Agencia (idAgencia, nmAgencia) overriding system value values (1, 'CENTRO'), (2, 'NORTE');"
                           "insert into dbOS.segUsuario (idUsuario, nmUsuario, cdNick) overriding system value"
                           " values (1, 'ANA', 'ANA1'), (2, 'BRUNO', 'BRU');"
                           "insert into dbOS.Cliente (idCliente, nmCliente, cdCPF) overriding system value"
                           " values (1, 'CLIENTE UM', '52998224725')"));
        // The factory is global, so the previous one is kept for TearDown. The replacement only
        // records what it is given, which lets the tests check the authentication lines.
        antiga = cashdesk::FabricaDeAutenticacaoExterna();
        cashdesk::FabricaDeAutenticacaoExterna() = [this](QWidget *, const cashdesk::DadosDaAutenticacao &d) { autenticadas << d; };
    }
    // The order matters: the lambda holds a pointer to this fixture, so the old factory is put
    // back before the fixture goes away, and the screen is destroyed while the base fixture is
    // still up.
    void TearDown() override
    {
        cashdesk::FabricaDeAutenticacaoExterna() = antiga;
        tela.reset();
        DbTest::TearDown();
    }

    // An order of agency 1; returns its id.
    int os(const QString &cdOS, bool semDesconto = false)
    {
        // Returns the generated idOS, which abre() and parcela() take. cdOS is the separate code
        // that the screen shows and the authentication line starts with.
        return ownerValue(QStringLiteral("insert into dbOS.OS (cdOS, dtOS, idCliente, idAgencia, flsemDesconto)"
                                         " values (:c, localtimestamp, 1, 1, :s) returning idOS"),
                          {{QStringLiteral("c"), cdOS}, {QStringLiteral("s"), semDesconto}})
            .toInt();
    }
    // An instalment due `dias` days from today.
    int parcela(int idOS, const QString &ref, int dias, const QString &valor, const QString &desconto = QStringLiteral("0"))
    {
        // Amounts travel as text and are cast to numeric, so cents never pass through a double.
        // The due date counts from the database's current_date: -1 is yesterday, 1 is tomorrow.
        return ownerValue(QStringLiteral("insert into dbOS.Fatura (idOS, cdReferencia, vlFatura, vlDesconto, dtVencimento)"
                                         " values (:os, :r, cast(:v as numeric), cast(:d as numeric), current_date + cast(:dias as integer))"
                                         " returning idFatura"),
                          {{QStringLiteral("os"), idOS}, {QStringLiteral("r"), ref}, {QStringLiteral("v"), valor},
                           {QStringLiteral("d"), desconto}, {QStringLiteral("dias"), dias}})
            .toInt();
    }
    void vincula(int idUsuarioLentavia)
    {
        // Writes the link straight into the cashier's row, bypassing the link screen. A second
        // call replaces the earlier link.
        sql(QStringLiteral("update segUsuario set idUsuarioLentavia = %1 where idPessoa = %2").arg(idUsuarioLentavia).arg(idCaixa));
    }
    // The screen is created on the first call and reused afterwards, so one test can open several
    // orders in it. The cast below depends on the page switch having made the optical frame
    // current. The frame belongs to the screen, so callers don't delete it.
    TframeBaixaOSLentavia *abre(int idOS, const QString &ref = {}, bool leitor = false)
    {
        if (!tela) {
            tela = std::make_unique<TfrmBaixaUnificada>();
            tela->show();
        }
        EXPECT_TRUE(tela->MostraPagina(TfrmBaixaUnificada::pgOSLentavia));
        auto *f = static_cast<TframeBaixaOSLentavia *>(tela->FrameAtual());
        f->ExibeInformacoes(idOS, ref, leitor);
        QApplication::processEvents();
        return f;
    }
    // Needs an order already open through abre(). The 100000 received is far above any total in
    // these tests, so the settlement is never held back by too little money.
    void baixa()
    {
        tela->edtRecebido()->setValor(100000);
        tela->btnBaixar()->click();
    }

    int idCaixa = 0;
    std::unique_ptr<TfrmBaixaUnificada> tela;
    // One entry for each call of the factory; an empty list means nothing was authenticated.
    QList<cashdesk::DadosDaAutenticacao> autenticadas;
    cashdesk::AutenticacaoDeFrame antiga;
};

TEST_F(BaixaOtica, AmountDueAndSettlementAsTheLinkedUser)
{
    // lista is the amount as the list shows it, pago the same amount as SQL text, used for both
    // the total and the paid value.
    struct Caso { const char *nome; bool semDesconto; int dias; const char *lista; const char *pago; };
    // Each instalment is 100.00 with a 10.00 discount. The discount counts only when the order
    // allows it and the due date has not passed: 100 - 10 = 90 in the first case, and the full 100
    // in the other two.
    const Caso casos[] = {
        {"due tomorrow with discount", false, 1, "R$ 90,00", "90.00"},
        {"order without discount", true, 1, "R$ 100,00", "100.00"},
        {"due yesterday", false, -1, "R$ 100,00", "100.00"},
    };
    // Linked to user 2 rather than 1, so the "/2/" checked below can only come from the link.
    vincula(2);
    MessageRecorder rec;
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // A new order for each case, OS1 to OS3, keeps the open list at one row whatever the
        // earlier cases settled.
        const int idOS = os(QStringLiteral("OS%1").arg(++n), c.semDesconto);
        const int id = parcela(idOS, QStringLiteral("01/2030"), c.dias, QStringLiteral("100.00"), QStringLiteral("10.00"));
        TframeBaixaOSLentavia *f = abre(idOS);
        ASSERT_EQ(f->lsvFaturasAbertas->topLevelItemCount(), 1);
        EXPECT_EQ(f->lsvFaturasAbertas->topLevelItem(0)->text(1), QString::fromUtf8(c.lista));
        // Opened without a reference: the oldest open instalment is ticked and is the total.
        EXPECT_EQ(f->lsvFaturasAbertas->topLevelItem(0)->checkState(0), Qt::Checked);
        // Going through Dinheiro gives two fixed decimals, so 90 compares as "90.00" without
        // rounding noise.
        EXPECT_EQ(util::Dinheiro::deDouble(tela->edtValor()->Valor()).paraSql(), QString::fromUtf8(c.pago));
        baixa();
        // Joins amount, user and paid flag into one text, such as "90.00/2/true". In SQL a null
        // part makes the whole result null, so an instalment left unpaid fails here as well.
        EXPECT_EQ(ownerValue(QStringLiteral("select vlPago::text || '/' || idUsuario || '/' || (dtPagamento is not null)"
                                            " from dbOS.Fatura where idFatura = %1").arg(id)).toString(),
                  QStringLiteral("%1/2/true").arg(QString::fromUtf8(c.pago)));
        // Back to the search page after the settlement; the line starts with the order's code.
        EXPECT_EQ(tela->PaginaAtual(), TfrmBaixaUnificada::pgLocaliza);
        // Stops the test here if nothing was recorded, because last() must not be called on an
        // empty list.
        ASSERT_FALSE(autenticadas.isEmpty());
        EXPECT_EQ(autenticadas.last().campos.value(0), QStringLiteral("OS%1").arg(n));
        EXPECT_EQ(autenticadas.last().rcContrato, QStringLiteral("da OS: OS%1").arg(n));
    }
}

TEST_F(BaixaOtica, UnlinkedCashierSettlesNothing)
{
    const int idOS = os(QStringLiteral("OS9"));
    const int a = parcela(idOS, QStringLiteral("01/2030"), 5, QStringLiteral("50.00"));
    parcela(idOS, QStringLiteral("02/2030"), 35, QStringLiteral("50.00"));
    MessageRecorder rec;
    TframeBaixaOSLentavia *f = abre(idOS);
    // Opening already ticked the oldest instalment; this clicks the mark of the second row before
    // trying to settle.
    testsupport::ClicaNaMarca(f->lsvFaturasAbertas, 1);
    baixa();
    EXPECT_EQ(rec.last(), kSemUsuario);
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from dbOS.Fatura where dtPagamento is not null")).toInt(), 0);
    EXPECT_TRUE(autenticadas.isEmpty());
    // The procedure refuses as well when called for an unlinked user.
    sql(QStringLiteral("update dbOS.Fatura set vlDesconto = 0"));
    // Optical user 1 exists and 50.00 is the full amount, so the missing link is the only thing
    // left to cause the refusal.
    EXPECT_ANY_THROW(db::executaProc(QStringLiteral("SPBaixaFaturaOSLentavia"),
                                     {{QStringLiteral("idFatura"), a}, {QStringLiteral("vlFatura"), QStringLiteral("50.00")},
                                      {QStringLiteral("idUsuarioLentavia"), 1}, {QStringLiteral("idAgenciaBaixa"), QVariant()},
                                      {QStringLiteral("Retorno"), QVariant(), db::ParamDir::InOut}}));
    // Too little is refused even for a linked user.
    vincula(1);
    // The link now matches the user passed in, so the one cent short of 50.00 is what gets
    // refused.
    EXPECT_ANY_THROW(db::executaProc(QStringLiteral("SPBaixaFaturaOSLentavia"),
                                     {{QStringLiteral("idFatura"), a}, {QStringLiteral("vlFatura"), QStringLiteral("49.99")},
                                      {QStringLiteral("idUsuarioLentavia"), 1}, {QStringLiteral("idAgenciaBaixa"), QVariant()},
                                      {QStringLiteral("Retorno"), QVariant(), db::ParamDir::InOut}}));
    // Neither refused call may leave a payment behind.
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from dbOS.Fatura where dtPagamento is not null")).toInt(), 0);
}

TEST_F(BaixaOtica, AgreementNoticeOnlyWhileAnAgreementInstalmentIsUnpaid)
{
    const int comAcordo = os(QStringLiteral("OS-A"));
    const int p1 = parcela(comAcordo, QStringLiteral("01/2030"), 5, QStringLiteral("40.00"));
    const int semAcordo = os(QStringLiteral("OS-B"));
    // This instalment is the one covered by the agreement and is paid below. The order's other
    // instalment stays open but outside the agreement, which shows that an open instalment alone
    // does not bring up the notice.
    const int p2 = parcela(semAcordo, QStringLiteral("01/2030"), -40, QStringLiteral("40.00"));
    parcela(semAcordo, QStringLiteral("02/2030"), 5, QStringLiteral("40.00"));
    sql(QStringLiteral("update dbOS.Fatura set dtPagamento = localtimestamp, vlPago = 40 where idFatura = %1").arg(p2));
    // The description is stored with a space at each end, and the expected notice has none, so the
    // trimming is tested too.
    sql(QStringLiteral("insert into dbOS.Acordo (idAcordo, idOS, dtAcordo, dsAcordo) overriding system value"
                       " values (1, %1, '2029-11-05', ' ACORDO EM 2X '), (2, %2, '2029-11-06', 'QUITADO');"
                       "insert into dbOS.FaturaAcordo values (1, %3), (2, %4)").arg(comAcordo).arg(semAcordo).arg(p1).arg(p2));
    MessageRecorder rec;
    abre(comAcordo);
    EXPECT_TRUE(rec.texts().contains(QStringLiteral("CLIENTE COM ACORDO ATIVO!\nData do Acordo: 05/11/2029\nDescrição: ACORDO EM 2X")));
    // Drops the first order's notice, which would otherwise make the loop below fail.
    rec.clear();
    abre(semAcordo);
    for (const QString &t : rec.texts())
        EXPECT_FALSE(t.startsWith(QStringLiteral("CLIENTE COM ACORDO"))) << t.toStdString();
}

TEST_F(BaixaOtica, BarcodeReferenceTicksItOrFindsItPaid)
{
    const int idOS = os(QStringLiteral("OS-L"));
    const int paga = parcela(idOS, QStringLiteral("12/2029"), -60, QStringLiteral("30.00"));
    parcela(idOS, QStringLiteral("01/2030"), 5, QStringLiteral("30.00"));
    parcela(idOS, QStringLiteral("02/2030"), 35, QStringLiteral("30.00"));
    sql(QStringLiteral("update dbOS.Fatura set dtPagamento = localtimestamp, vlPago = 30 where idFatura = %1").arg(paga));
    MessageRecorder rec;
    // The paid 12/2029 is not in the open list, so row 0 is 01/2030 and row 1 is 02/2030. The
    // reference read replaces the usual ticking of the oldest, and the warning about the earlier
    // open month appears as well.
    TframeBaixaOSLentavia *f = abre(idOS, QStringLiteral("02/2030"), true);
    EXPECT_EQ(f->lsvFaturasAbertas->topLevelItem(0)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(f->lsvFaturasAbertas->topLevelItem(1)->checkState(0), Qt::Checked);
    EXPECT_TRUE(rec.last().startsWith(QStringLiteral("Não é permitido baixar o mês 02/2030.\nExistem faturas anteriores em aberto.")));
    rec.clear();
    // A paid reference switches to the paid tab and selects its row there.
    f = abre(idOS, QStringLiteral("12/2029"), true);
    EXPECT_EQ(f->pgcFaturas->currentWidget(), f->tbsFaturasPagas);
    // value(0) yields an empty string when there is no message, so a missing one fails the
    // comparison instead of crashing.
    EXPECT_EQ(rec.texts().value(0), QStringLiteral("A referência '12/2029' já está paga!"));
    ASSERT_TRUE(f->lsvFaturasPagas->currentItem());
    EXPECT_EQ(f->lsvFaturasPagas->currentItem()->text(0), QStringLiteral("12/2029"));
    rec.clear();
    abre(idOS, QStringLiteral("07/2031"), true);
    EXPECT_EQ(rec.texts().value(0), QStringLiteral("A referência '07/2031' não foi encontrada!"));
}

TEST_F(BaixaOtica, LocateDialogOpensTheOrderWithTheOldestTicked)
{
    const int idOS = os(QStringLiteral("7788"));
    // The later instalment is inserted first, so finding 01/2030 in row 0 proves the list is
    // sorted and not in insertion order.
    parcela(idOS, QStringLiteral("03/2030"), 65, QStringLiteral("70.00"));
    parcela(idOS, QStringLiteral("01/2030"), 5, QStringLiteral("20.00"), QStringLiteral("2.50"));
    MessageRecorder rec;
    tela = std::make_unique<TfrmBaixaUnificada>();
    tela->show();
    // Must be set up before the key is sent, since the modal dialog holds control until it closes.
    // Any other window is closed, so the test fails at the page check instead of hanging.
    testsupport::QuandoModal([](QWidget *w) {
        auto *dlg = qobject_cast<cashdesk::TfrmLocalizaOSLentavia *>(w);
        if (!dlg) {
            w->close();
            return;
        }
        dlg->EdtTextoLocaliza->setText(QStringLiteral("7788"));
        dlg->btnLocaliza->click();
        dlg->btnOK->click();
    });
    QKeyEvent k(QEvent::KeyPress, Qt::Key_9, Qt::ControlModifier);
    QApplication::sendEvent(tela->edtCdBarras, &k);
    ASSERT_EQ(tela->PaginaAtual(), TfrmBaixaUnificada::pgOSLentavia);
    auto *f = static_cast<TframeBaixaOSLentavia *>(tela->FrameAtual());
    EXPECT_EQ(f->lblCdOS->text(), QStringLiteral("7788"));
    EXPECT_EQ(f->lblCdCPF->text(), QStringLiteral("529.982.247-25"));
    EXPECT_EQ(f->lsvFaturasAbertas->topLevelItem(0)->text(0), QStringLiteral("01/2030"));
    EXPECT_EQ(f->lsvFaturasAbertas->topLevelItem(0)->checkState(0), Qt::Checked);
    // 20.00 less the 2.50 discount; the 70.00 instalment is not ticked and adds nothing.
    EXPECT_DOUBLE_EQ(tela->edtValor()->Valor(), 17.5);
}

TEST_F(BaixaOtica, LinkingAgainReplacesTheRow)
{
    MessageRecorder rec;
    auto *usuarios = new cashdesk::TfrmCadUsuarioLentaviaQuorvane;
    usuarios->show();
    QApplication::processEvents();
    EXPECT_EQ(usuarios->lstUsuarios->topLevelItemCount(), 0);
    ASSERT_EQ(usuarios->cmbLentavia->count(), 2);
    EXPECT_EQ(usuarios->cmbLentavia->itemText(0), QStringLiteral("ANA - ANA1"));
    // findData gives -1 when the cashier is not offered, which the next check catches.
    const int caixa = usuarios->cmbQuorvane->findData(idCaixa);
    ASSERT_GE(caixa, 0);
    usuarios->cmbQuorvane->setCurrentIndex(caixa);
    usuarios->btnAssociar->click();
    ASSERT_EQ(usuarios->lstUsuarios->topLevelItemCount(), 1);
    EXPECT_EQ(usuarios->lstUsuarios->topLevelItem(0)->text(0), QStringLiteral("ANA - ANA1"));
    usuarios->cmbLentavia->setCurrentIndex(1);
    // F5 on the combo does the same as the link button. The cashier is still selected, so the list
    // must stay at one row, changed from ANA to BRUNO.
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(usuarios->cmbLentavia, &f5);
    ASSERT_EQ(usuarios->lstUsuarios->topLevelItemCount(), 1);
    EXPECT_EQ(usuarios->lstUsuarios->topLevelItem(0)->text(0), QStringLiteral("BRUNO - BRU"));
    EXPECT_EQ(ownerValue(QStringLiteral("select idUsuarioLentavia from segUsuario where idPessoa = %1").arg(idCaixa)).toInt(), 2);
    usuarios->close();

    // Branches the same way; "No" to the question writes nothing.
    const int idFilial = ownerValue(QStringLiteral("insert into tbgFilial (nmFilial, dsAbreviacao) values ('FILIAL OTICA', 'FO')"
                                                   " returning idFilial")).toInt();
    ASSERT_GT(idFilial, 0);
    auto *filiais = new cashdesk::TfrmCadFilialLentaviaQuorvane;
    filiais->show();
    QApplication::processEvents();
    filiais->cmbQuorvane->setCurrentIndex(filiais->cmbQuorvane->findData(idFilial));
    rec.answers = {mrNo};
    filiais->btnAssociar->click();
    EXPECT_EQ(filiais->lvFiliais->topLevelItemCount(), 0);
    // Links the same branch to CENTRO and then to NORTE; a single NORTE row at the end shows that
    // the second link replaced the first.
    for (int agencia : {0, 1}) {
        filiais->cmbLentavia->setCurrentIndex(agencia);
        filiais->btnAssociar->click();
    }
    ASSERT_EQ(filiais->lvFiliais->topLevelItemCount(), 1);
    EXPECT_EQ(filiais->lvFiliais->topLevelItem(0)->text(0), QStringLiteral("NORTE"));
    filiais->close();
}

TEST_F(BaixaOtica, CalendarRefusesMonth13AndFiltersAgencyAndStatus)
{
    // Three rows fall on the 3rd, 4th and 5th of the current month, days every month has, and one
    // falls in the month before. The unfiltered list therefore shows 3.
    sql(QStringLiteral("insert into dbOS.Calendario (idAgencia, idStatusCalendario, dtAtendimento) values"
                       " (1, 2, date_trunc('month', localtimestamp) + interval '2 days'),"
                       " (1, 3, date_trunc('month', localtimestamp) + interval '3 days'),"
                       " (2, 2, date_trunc('month', localtimestamp) + interval '4 days'),"
                       " (1, 2, date_trunc('month', localtimestamp) - interval '3 days')"));
    MessageRecorder rec;
    auto *cal = new cashdesk::TfrmCalendarioOtica;
    cal->show();
    QApplication::processEvents();
    // The login month, every agency and status.
    EXPECT_EQ(cal->edtFiltro->text(), Local->DataServidor().toString(QStringLiteral("MM/yyyy")));
    EXPECT_EQ(cal->cbbAgencia->currentText(), QStringLiteral("--TODAS AS AGÊNCIAS--"));
    EXPECT_EQ(cal->cbbStatus->currentText(), QStringLiteral("--TODOS OS STATUS--"));
    EXPECT_EQ(cal->LSV->topLevelItemCount(), 3);
    // An invalid month is refused with a message and the list keeps the rows it had.
    cal->edtFiltro->setText(QStringLiteral("13/2030"));
    cal->btnAtualizar->click();
    EXPECT_EQ(rec.last(), QStringLiteral("A Referência Informada é inválida!"));
    EXPECT_EQ(cal->LSV->topLevelItemCount(), 3);
    cal->edtFiltro->setText(Local->DataServidor().toString(QStringLiteral("MM/yyyy")));
    cal->cbbAgencia->setCurrentIndex(cal->cbbAgencia->findText(QStringLiteral("CENTRO")));
    cal->cbbStatus->setCurrentIndex(cal->cbbStatus->findData(2));
    cal->btnAtualizar->click();
    // Of the three rows this month, one drops out for its status 3 and one for its agency NORTE,
    // leaving the CENTRO row with status 2.
    ASSERT_EQ(cal->LSV->topLevelItemCount(), 1);
    EXPECT_EQ(cal->LSV->topLevelItem(0)->text(1), QStringLiteral("CENTRO"));
    EXPECT_EQ(cal->LSV->topLevelItem(0)->data(0, cashdesk::TfrmCalendarioOtica::PapelImagem).toInt(), 1);
    EXPECT_FALSE(cal->LSV->topLevelItem(0)->icon(0).isNull());
    cal->close();
}

} // namespace
