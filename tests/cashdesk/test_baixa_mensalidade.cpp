// The plan monthly-fee page of the settlement screen through its widgets: the value each open invoice is
// listed and charged at (referral discounts and discount-generating services), the referrals marked with
// the settled invoice, a negotiation invoice and the invoices it covers, the wanted reference, the status
// refusal, and the two dialogs it opens (the holder's contacts and the pet survey).
#include "cashdesk/baixa/BaixaMensalidade.h"
#include "cashdesk/telas/frameBaixaQuorvane.h"
#include "cashdesk/telas/frmAtualizaContrato.h"
#include "cashdesk/telas/frmBaixaUnificada.h"
#include "cashdesk/telas/frmPesquisaPet.h"
#include "contracts/busca/frmLocalizaContrato.h"
#include "core/ui/DataGrid.h"
#include "core/Local.h"
#include "core/ui/FloatEdt.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/Modal.h"
#include "tests/support/PgFixture.h"

#include <QApplication>
#include <QGroupBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

using cashdesk::TframeBaixaQuorvane;
using cashdesk::TfrmBaixaUnificada;
using testsupport::DbTest;
using testsupport::MessageRecorder;

namespace {

// All three pass the CPF check digits, which the contacts dialog verifies. They differ in
// standing: the holder's own number, one that is also put in the payroll table, and one that
// belongs to nobody registered here.
const QString kCpfTitular = QStringLiteral("52998224725");
const QString kCpfFuncionario = QStringLiteral("39053344705");
const QString kCpfOutro = QStringLiteral("11144477735");

// Seeds one contract, id 10 and code 1000, with everything its invoices need, and leaves invoices
// and referrals to the helpers. Tests usually add rows first, then call `carrega` to load the page
// and `baixa` to settle what it ticked, and read the outcome from the widgets or straight from the
// tables.
class BaixaMensalidade : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Branch 4 and its administrative branch matter only to the pet survey test, which moves
        // the contract there.
        sql("insert into tbgFilialAdministrativa (idFilialAdministrativa, nmFilialAdministrativa) overriding system value"
            " values (1, 'ADM'), (4, 'ADM PET') on conflict do nothing");
        sql("insert into tbgFilial (idFilial, nmFilial, idFilialAdministrativa) overriding system value values"
            " (1, 'Matriz', 1), (4, 'Pet', 4)");
        // An upsert rather than `do nothing`: the refusal test needs status 2 to be inactive and
        // named CANCELADO even when a row with that id already exists.
        sql("insert into cntStatus (idStatus, nmStatus, flAtivo) overriding system value values"
            " (1, 'ATIVO', true), (2, 'CANCELADO', false) on conflict (idStatus) do update set flAtivo = excluded.flAtivo,"
            " nmStatus = excluded.nmStatus");
        sql("insert into cntTipoFatura (idTipoFatura, nmTipoFatura) overriding system value values"
            " (2, 'MENSALIDADE'), (14, 'ADESÃO'), (18, 'NEGOCIAÇÃO') on conflict do nothing");
        sql("insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) overriding system value values"
            " (500, 'Maria Titular', true)");
        sql(QStringLiteral("insert into tbgPessoaFisica (idPessoa, cdCPF) values (500, '%1')").arg(kCpfTitular));
        // The last column starts null because user 910 is created only by the log-in further down;
        // it is filled in once that user exists.
        sql("insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, idStatus, dtAssinaturaContrato,"
            " idUsuarioAtualizaCadastro) overriding system value values (10, 1000, 500, 1, 1, '2020-01-01', null)");
        // Service 2 is the discount-generating one. Its line on an invoice is taken off the value
        // charged, so a 100,00 invoice with a 10,00 line is listed at 90,00.
        sql("insert into cntServico (idServico, dsServico, vlServico, flGeraDesconto) overriding system value values"
            " (1, 'PLANO', 90.00, false), (2, 'DESCONTO EM FOLHA', 10.00, true)");
        sql("insert into comPromocaoIndicouGanhou (idPromocaoGanhou, nmPromocao, vlPorcentagem) overriding system value"
            " values (1, 'CINCO', 5), (2, 'DEZ', 10)");
        entraComo(910, QStringLiteral("CAIXA1"), {103010000});
        Local->idFilialUsuario = 1;
        sql("update segUsuario set idFilial = 1 where idPessoa = 910");   // the cashier's desk
        // With this column filled, loading the contract goes straight to the invoices. While it is
        // null the contacts dialog opens first and would block the tests that do not answer it;
        // the contacts fixture sets it back to null for that reason.
        sql("update cntContrato set idUsuarioAtualizaCadastro = 910 where idContrato = 10");
        // Replaces the authentication step with a recorder, so settling opens no window and the
        // tests can see which invoices were offered for authentication. The factory is static and
        // the lambda holds `this`, hence the reset in TearDown.
        TframeBaixaQuorvane::FabricaAutenticacao() = [this](QWidget *, const cashdesk::DadosDaAutenticacao &d) {
            autenticadas << d.idFatura;
        };
    }

    void TearDown() override
    {
        // The screen goes first, while the factory and the database set up for it are still there.
        // The factory is then cleared, since its lambda points to this fixture object and would
        // outlive it.
        tela.reset();
        TframeBaixaQuorvane::FabricaAutenticacao() = nullptr;
        DbTest::TearDown();
    }

    // An open invoice of contract 10 with its two service lines (90,00 plan, `desconto` discount-generating).
    int fatura(const QString &ref, const QString &venc, const QString &valor, int tipo = 2, bool plano = true,
               const QString &desconto = QStringLiteral("10.00"))
    {
        const int id = ownerValue("insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, flPlano,"
                                  " idTipoFatura) values (10, :r, :v, :vl, :p, :t) returning idFatura",
                                  {{"r", ref}, {"v", venc}, {"vl", valor}, {"p", plano}, {"t", tipo}})
                           .toInt();
        // %1 appears twice and one `arg` fills both places. With the default discount the two
        // lines add up to the 100,00 that most tests give the invoice.
        sql(QStringLiteral("insert into cntServicoFatura (idFatura, idServico, vlServico) values (%1, 1, 90.00), (%1, 2, %2)")
                .arg(id)
                .arg(desconto));
        return id;
    }

    // A pending referral of contract 10 on a reference.
    int indicacao(const QString &ref, int promocao)
    {
        // A referral hangs from a sale and the sale from a request, so the three rows are created
        // in that order, each using the id before it. The request is marked as attended.
        const int sol = ownerValue("insert into cpdSolicitacao (dtAtendida) values (localtimestamp) returning idSolicitacao").toInt();
        const int venda = ownerValue("insert into comVenda (cdContrato, idSolicitacao) values (2000, :s) returning idVenda",
                                     {{"s", sol}})
                              .toInt();
        // Tied to an invoice by the reference text, not by an id: it counts for the invoice of
        // contract 10 whose cdReferencia equals `ref`. The applied flag is left alone, which keeps
        // the referral pending.
        return ownerValue("insert into comVendaIndicacao (idVenda, idPromocaoGanhou, idContratoIndicado,"
                          " cdReferenciaDesconto, flAdesaoBaixa) values (:v, :p, 10, :r, true) returning idVendaIndicacao",
                          {{"v", venda}, {"p", promocao}, {"r", ref}})
            .toInt();
    }

    // The screen shown on the plan page with contract 10 loaded.
    TframeBaixaQuorvane *carrega(const QString &ref = QString(), bool leitor = false, bool adesao = false)
    {
        // An open screen is reused, so a second call in the same test reloads the same frame.
        // Tests that need a fresh one reset `tela` beforehand.
        if (!tela) {
            tela = std::make_unique<TfrmBaixaUnificada>();
            tela->show();
        }
        auto *f = qobject_cast<TframeBaixaQuorvane *>(tela->FrameDaPagina(TfrmBaixaUnificada::pgQuorvane));
        EXPECT_TRUE(f);
        // The mode is set before loading, because it affects how the invoices are valued when they
        // are listed.
        f->flAdesao = adesao;
        EXPECT_TRUE(tela->MostraPagina(TfrmBaixaUnificada::pgQuorvane));
        f->ExibeInformacoes(10, ref, leitor);
        // Delivers events queued during the load before the caller looks at the widgets.
        QApplication::processEvents();
        return f;
    }

    // Settles the ticked invoices with exactly their total received.
    void baixa()
    {
        // Receiving the exact total leaves no change or shortfall to deal with, so the click goes
        // directly to the settlement.
        tela->edtRecebido()->setValor(tela->edtValor()->Valor());
        tela->btnBaixar()->click();
    }

    std::unique_ptr<TfrmBaixaUnificada> tela;
    // Invoice ids in the order they were offered for authentication; still empty after a
    // settlement that failed.
    QList<int> autenticadas;
};

TEST_F(BaixaMensalidade, ListedValueTakesReferralsAndDiscountServices)
{
    struct Caso {
        const char *nome;
        QList<int> promocoes;   // pending referrals on the month
        bool adesao;
        const char *desconto;   // the discount-generating service line
        QString esperado;
    };
    // Percentages are taken from the invoice's full value and added up, and the service line is
    // subtracted as well. Two referrals of 5 % give 100 - 10 - 10 = 80; 5 % with 10 % gives 100 -
    // 15 - 10 = 75. The last case would reach 100 - 10 - 150 = -60 and is held at zero.
    const QList<Caso> casos = {
        {"two referrals of 5 %", {1, 1}, false, "10.00", QStringLiteral("R$ 80,00")},
        {"no referral", {}, false, "10.00", QStringLiteral("R$ 90,00")},
        {"5 % and 10 %: one row", {1, 2}, false, "10.00", QStringLiteral("R$ 75,00")},
        {"adhesion mode ignores referrals", {1, 1}, true, "10.00", QStringLiteral("R$ 90,00")},
        {"discount above the value", {2}, false, "150.00", QStringLiteral("R$ 0,00")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The screen is kept between cases, but the rows are not: an invoice left from the
        // previous case would be listed too. Referrals and service lines go before the invoices
        // they depend on.
        sql("delete from comVendaIndicacao; delete from cntServicoFatura; delete from cntFatura");
        // Adhesion mode is tried with its own kind of invoice: reference 001, type 14 and not
        // flagged as plan. The referrals are still created on that same reference, so the 90,00
        // expected there shows they were ignored and not merely absent.
        const QString ref = c.adesao ? QStringLiteral("001") : QStringLiteral("03/2030");
        fatura(ref, "2030-03-10", "100.00", c.adesao ? 14 : 2, !c.adesao, QString::fromLatin1(c.desconto));
        for (int p : c.promocoes)
            indicacao(ref, p);
        MessageRecorder rec;
        TframeBaixaQuorvane *f = carrega(QString(), false, c.adesao);
        // Also guards against a row being repeated for each referral, which matters most in the
        // case that mixes two promotions.
        ASSERT_EQ(f->lsvFaturasAbertas->topLevelItemCount(), 1);
        EXPECT_EQ(f->lsvFaturasAbertas->topLevelItem(0)->text(1), c.esperado);
        // The first month is ticked and its value is what the host charges.
        EXPECT_EQ(f->lsvFaturasAbertas->topLevelItem(0)->checkState(0), Qt::Checked);
        // Both sides are converted to the money type, so the comparison does not depend on how the
        // doubles round. The currency prefix is removed before the text is parsed.
        EXPECT_EQ(util::Dinheiro::deDouble(tela->edtValor()->Valor()),
                  *util::Dinheiro::deTexto(QString(c.esperado).remove(QStringLiteral("R$ "))));
    }
}

TEST_F(BaixaMensalidade, SettlingChargesTheDiscountedValueAndAppliesTheReferrals)
{
    const int id = fatura("03/2030", "2030-03-10", "100.00");
    const int i1 = indicacao("03/2030", 1), i2 = indicacao("03/2030", 1);
    // A referral for the following month, which settling March must leave pending.
    const int outra = indicacao("04/2030", 1);
    MessageRecorder rec;
    carrega();
    baixa();
    // Compared inside the database, where the column keeps exact decimals: 100 less two referrals
    // of 5 % and the 10,00 service line.
    EXPECT_TRUE(ownerValue("select vlPago = 80.00 from cntFatura where idFatura = :id", {{"id", id}}).toBool());
    // Lists every applied referral in the table, so it fails both when one of the two is missed
    // and when a third is marked.
    EXPECT_EQ(ownerValue("select string_agg(idVendaIndicacao::text, ',' order by idVendaIndicacao) from comVendaIndicacao"
                         " where flDescontoAplicado")
                  .toString(),
              QStringLiteral("%1,%2").arg(i1).arg(i2));
    EXPECT_FALSE(ownerValue("select flDescontoAplicado from comVendaIndicacao where idVendaIndicacao = :i", {{"i", outra}})
                     .toBool());
    // Every service of the invoice is paid in full, and the slip was offered once.
    EXPECT_EQ(ownerValue("select count(*) from cntServicoFatura where idFatura = :id and vlPago = vlServico", {{"id", id}})
                  .toInt(),
              2);
    EXPECT_EQ(autenticadas, QList<int>{id});
    // After a settlement the screen goes back to the search page, ready for the next customer.
    EXPECT_EQ(tela->PaginaAtual(), TfrmBaixaUnificada::pgLocaliza);
}

// Adds a negotiation on top of the base data, keeping the ids of its invoice and of the two months
// it covers for the checks.
class Negociacao : public BaixaMensalidade {
protected:
    // A negotiation invoice of 80,00 covering two old months listed at 49,90 but negotiated at 40,00 each.
    void SetUp() override
    {
        BaixaMensalidade::SetUp();
        f1 = fatura("01/2021", "2021-01-10", "49.90");
        f2 = fatura("02/2021", "2021-02-10", "49.90");
        // The zero discount line leaves the negotiation invoice at its full value, so no deduction
        // mixes with what these tests measure.
        neg = fatura("05/2030", "2030-05-10", "90.00", 18, true, "0.00");
        const int n = ownerValue("insert into cntNegociacao (idFatura, idContrato) values (:f, 10) returning idNegociacao",
                                 {{"f", neg}})
                          .toInt();
        // The 40,00 recorded here differs from the 49,90 on each covered invoice on purpose;
        // otherwise the test could not tell which of the two values was used to settle them.
        sql(QStringLiteral("insert into cntFaturaNegociacao (idNegociacao, idFatura, vlFaturaOriginal) values"
                           " (%1, %2, 40.00), (%1, %3, 40.00)")
                .arg(n)
                .arg(f1)
                .arg(f2));
    }
    int f1 = 0, f2 = 0, neg = 0;
};

TEST_F(Negociacao, SettlesItsInvoicesAtTheNegotiatedValue)
{
    MessageRecorder rec;
    TframeBaixaQuorvane *f = carrega();
    // The covered months are not listed: only the negotiation invoice.
    ASSERT_EQ(f->lsvFaturasAbertas->topLevelItemCount(), 1);
    EXPECT_EQ(f->lsvFaturasAbertas->topLevelItem(0)->text(0), QStringLiteral("05/2030"));
    baixa();
    // The payment date must equal the negotiation's own. If that invoice were unpaid its date
    // would be null, the comparison would match no row and the count would be 0, so this one query
    // covers all three invoices.
    EXPECT_EQ(ownerValue("select count(*) from cntFatura where idFatura in (:a, :b) and vlPago = 40.00"
                         " and dtPago = (select dtPago from cntFatura where idFatura = :n)",
                         {{"a", f1}, {"b", f2}, {"n", neg}})
                  .toInt(),
              2);
    // Two invoices with two service lines each. The lines are paid at their own value, even though
    // the invoices themselves close at the negotiated 40,00.
    EXPECT_EQ(ownerValue("select count(*) from cntServicoFatura where idFatura in (:a, :b) and vlPago = vlServico",
                         {{"a", f1}, {"b", f2}})
                  .toInt(),
              4);
}

TEST_F(Negociacao, AFailingWriteTakesEverythingBack)
{
    struct Caso {
        const char *nome;
        QString estraga;        // owner SQL that makes one write fail
        QString mensagem;       // part of the error shown
        QString conserta;       // owner SQL that undoes `estraga`
    };
    // Each case breaks a different write of the same settlement. The first gives a covered invoice
    // the impossible month 13 and restores it afterwards. The second replaces the service
    // procedure with one that reports an error and returns -1; it has no undo, so it has to stay
    // last in the list.
    const QList<Caso> casos = {
        {"a covered invoice refused", QStringLiteral("update cntFatura set cdReferencia = '13/2021' where cdReferencia = '02/2021'"),
         QStringLiteral("ERRO ao finalizar a baixa da fatura: "),
         QStringLiteral("update cntFatura set cdReferencia = '02/2021' where cdReferencia = '13/2021'")},
        {"the services refused",
         QStringLiteral("create or replace function SPUcntServicoFatura_Baixa(p_idFatura integer,"
                        " out p_Retorno integer) language plpgsql as $$"
                        " begin perform fnAvisa('Serviço travado.'); p_Retorno := -1; end $$"),
         QStringLiteral("ERRO ao finalizar a baixa da fatura: \n\nErro ao baixar os serviços da fatura."), QString()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        sql(c.estraga);
        MessageRecorder rec;
        carrega();
        baixa();
        ASSERT_FALSE(rec.messages.isEmpty());
        // Only a part is matched, as the first case expects no more than the fixed beginning of
        // the message.
        EXPECT_TRUE(rec.last().contains(c.mensagem)) << rec.last().toStdString();
        EXPECT_EQ(rec.messages.last().kind, MessageSink::Kind::Error);
        // Counted over the whole table: neither the negotiation invoice nor the covered month that
        // was not tampered with may stay paid when another write fails.
        EXPECT_EQ(ownerValue("select count(*) from cntFatura where dtPago is not null").toInt(), 0);
        EXPECT_EQ(ownerValue("select count(*) from cntServicoFatura where vlPago is not null").toInt(), 0);
        EXPECT_TRUE(autenticadas.isEmpty());
        // Drops the screen so that the next case loads its data into a new one, without anything
        // left from the failed settlement.
        tela.reset();
        if (!c.conserta.isEmpty())
            sql(c.conserta);
    }
}

TEST_F(BaixaMensalidade, WantedReferencePaidOrMissing)
{
    fatura("01/2030", "2030-01-10", "100.00");
    const int paga = fatura("12/2029", "2029-12-10", "100.00");
    // Paid by user 910 at a known minute, which lets the paid list be checked for its date and for
    // the cashier's name.
    sql(QStringLiteral("update cntFatura set dtPago = '2029-12-09 10:30', vlPago = 90, idPessoaBaixa = 910 where idFatura = %1")
            .arg(paga));
    MessageRecorder rec;
    TframeBaixaQuorvane *f = carrega(QStringLiteral("12/2029"), true);
    EXPECT_EQ(rec.last(), QStringLiteral("A referência '12/2029' já está paga!"));
    EXPECT_EQ(rec.messages.last().kind, MessageSink::Kind::Info);
    // A wanted month that is already paid moves the user to the paid tab with that row selected,
    // besides the message.
    EXPECT_EQ(f->pgcFaturas->currentWidget(), f->tbsFaturasPagas);
    ASSERT_TRUE(f->lsvFaturasPagas->currentItem());
    EXPECT_EQ(f->lsvFaturasPagas->currentItem()->text(0), QStringLiteral("12/2029"));
    EXPECT_EQ(f->lsvFaturasPagas->currentItem()->text(3), QStringLiteral("09/12/2029 10:30"));
    EXPECT_EQ(f->lsvFaturasPagas->currentItem()->text(5), QStringLiteral("CAIXA1"));

    rec.clear();
    carrega(QStringLiteral("07/2031"), true);
    EXPECT_EQ(rec.last(), QStringLiteral("A referência '07/2031' não foi encontrada!"));
    // A missing reference counts as an error, whereas one already paid is only information.
    EXPECT_EQ(rec.messages.last().kind, MessageSink::Kind::Error);
}

TEST_F(BaixaMensalidade, ReaderWithAnEarlierOpenMonthTicksAndWarns)
{
    // Both months stay open, so February has an earlier unpaid one in front of it; the refusal
    // rests on that.
    fatura("01/2030", "2030-01-10", "100.00");
    fatura("02/2030", "2030-02-10", "100.00");
    MessageRecorder rec;
    TframeBaixaQuorvane *f = carrega(QStringLiteral("02/2030"), true);
    EXPECT_EQ(f->lsvFaturasAbertas->topLevelItem(0)->checkState(0), Qt::Unchecked);
    // The month that was read is ticked even though it cannot be settled yet, and January is not
    // ticked in its place.
    EXPECT_EQ(f->lsvFaturasAbertas->topLevelItem(1)->checkState(0), Qt::Checked);
    EXPECT_EQ(rec.last(), QStringLiteral("Não é permitido baixar o mês 02/2030.\nExistem faturas anteriores em aberto.\n\n"
                                         "Após fechar esta mensagem, selecione outra fatura ou pressione F12 para voltar "
                                         "ao início."));
    EXPECT_EQ(rec.messages.last().kind, MessageSink::Kind::Error);
    // Typed by hand (no reader) the same month raises nothing.
    rec.clear();
    carrega(QStringLiteral("02/2030"), false);
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join('|').toStdString();
}

TEST_F(BaixaMensalidade, InactiveStatusAndEmployeePlanClearThePage)
{
    fatura("01/2030", "2030-01-10", "100.00");
    sql("update cntContrato set idStatus = 2 where idContrato = 10");
    MessageRecorder rec;
    TframeBaixaQuorvane *f = carrega();
    EXPECT_EQ(rec.last(), QStringLiteral("Não é possível baixar faturas deste contrato, pois ele está com o status CANCELADO"));
    // A refused contract leaves nothing loaded: the id returns to 0 and the list and labels are
    // emptied, so no invoice remains on the page to be settled.
    EXPECT_EQ(f->IDPrincipal, 0);
    EXPECT_EQ(f->lsvFaturasAbertas->topLevelItemCount(), 0);
    EXPECT_TRUE(f->lblContrato->text().isEmpty());

    // An employee plan for a holder without an active career, then allowed for non-employees.
    sql("update cntContrato set idStatus = 1 where idContrato = 10");
    sql("insert into cntVevevServico (idVevevServico, nmVevevServico) overriding system value values (6, 'FUNCIONÁRIO')"
        " on conflict do nothing");
    // The check needs two things together: the service marked as kind 6 and that service attached
    // to the contract. The holder has no payroll record, so the plan is refused.
    sql("update cntServico set idVevevServico = 6 where idServico = 1");
    sql("insert into cntServicoContrato (idContrato, idServico) values (10, 1)");
    rec.clear();
    f = carrega();
    EXPECT_EQ(rec.last(), QStringLiteral("O titular NÃO é funcionário. Providenciar a mudança de plano."));
    EXPECT_EQ(f->IDPrincipal, 0);
    // Only this permission changes; plan and holder stay the same. The load that was refused a
    // moment ago must now bring contract 10 and its invoice.
    sql("update cntContrato set flPermitePlanoFuncionarioParaNaoFuncionario = true where idContrato = 10");
    rec.clear();
    f = carrega();
    EXPECT_EQ(f->IDPrincipal, 10);
    EXPECT_EQ(f->lblContrato->text(), QStringLiteral("1000"));
    EXPECT_EQ(f->lsvFaturasAbertas->topLevelItemCount(), 1);
}

// The search page's two plan links open the contract picker; closed without a choice, nothing loads and
// the mode stays as it was.
TEST_F(BaixaMensalidade, PlanLinksOpenTheContractPicker)
{
    MessageRecorder rec;
    tela = std::make_unique<TfrmBaixaUnificada>();
    tela->show();
    auto *f = qobject_cast<TframeBaixaQuorvane *>(tela->FrameDaPagina(TfrmBaixaUnificada::pgQuorvane));
    ASSERT_TRUE(f);
    // Set to a value other than the one normally used, so that a link changing the mode before a
    // contract is chosen would be noticed.
    f->flAdesao = true;
    int abertos = 0;
    // Prepared before the shortcut, since the picker blocks until it is closed; it is set up again
    // for the second opening. The counter proves that both ways in reached the picker, as closing
    // it leaves no other trace.
    testsupport::NoSeletor<TfrmLocalizaContrato>([&](TfrmLocalizaContrato *p) { ++abertos; p->close(); });
    QKeyEvent ctrl1(QEvent::KeyPress, Qt::Key_1, Qt::ControlModifier);
    QApplication::sendEvent(tela->edtCdBarras, &ctrl1);
    auto *rotulo = tela->findChild<QLabel *>(QStringLiteral("lblLocaliza1"));
    ASSERT_TRUE(rotulo);
    EXPECT_EQ(rotulo->text(), QStringLiteral("Contratos de planos - Adesão"));
    testsupport::NoSeletor<TfrmLocalizaContrato>([&](TfrmLocalizaContrato *p) { ++abertos; p->close(); });
    // The label acts on the release of the button, so no press is sent. The event carries the same
    // point in the label's own coordinates and in the screen's.
    QMouseEvent solta(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(rotulo->mapToGlobal(QPoint(2, 2))),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(rotulo, &solta);
    EXPECT_EQ(abertos, 2);
    EXPECT_EQ(tela->PaginaAtual(), TfrmBaixaUnificada::pgLocaliza);
    EXPECT_TRUE(f->flAdesao);
    EXPECT_EQ(f->IDPrincipal, 0);
    EXPECT_FALSE(rec.texts().contains(QStringLiteral("Esta opção ainda não está disponível.")));
}

TEST_F(BaixaMensalidade, MessagesWithoutAContract)
{
    MessageRecorder rec;
    tela = std::make_unique<TfrmBaixaUnificada>();
    tela->show();
    ASSERT_TRUE(tela->MostraPagina(TfrmBaixaUnificada::pgQuorvane));
    QKeyEvent k(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier);
    // Sent to the list of open invoices, where the key is expected, while no contract is loaded.
    QApplication::sendEvent(tela->FrameDaPagina(TfrmBaixaUnificada::pgQuorvane)->lsvFaturasAbertas, &k);
    EXPECT_EQ(rec.last(), QStringLiteral("Não é possível abrir a tela de mensagens porque não há contrato aberto!"));
}

TEST_F(BaixaMensalidade, BoletoOfAnotherBankClearsTheHost)
{
    MessageRecorder rec;
    carrega();
    auto *f = qobject_cast<TframeBaixaQuorvane *>(tela->FrameDaPagina(TfrmBaixaUnificada::pgQuorvane));
    QString cdContrato, nosso, ref;
    int idContrato = -1, idBoleto = -1;
    // The output arguments start empty or at -1. An unrecognised boleto must return false and
    // leave the contract code empty.
    EXPECT_FALSE(f->LeCodBarras(QStringLiteral("10499999999999999999999999999999999999999999"), cdContrato, idContrato,
                                idBoleto, nosso, ref));
    EXPECT_EQ(rec.last(), QStringLiteral("O boleto não foi identificado! Pesquise a fatura manualmente."));
    // The contract loaded just before does not stay on view: the screen returns to the search page
    // so the invoice can be looked up by hand.
    EXPECT_EQ(tela->PaginaAtual(), TfrmBaixaUnificada::pgLocaliza);
    EXPECT_TRUE(cdContrato.isEmpty());
}

// ---------------------------------------------------------------- holder's contacts

class Contatos : public BaixaMensalidade {
protected:
    void SetUp() override
    {
        BaixaMensalidade::SetUp();
        // Undoes what the base set-up did, so each load stops at the contacts dialog.
        sql("update cntContrato set idUsuarioAtualizaCadastro = null where idContrato = 10");
        // No phones, but an 11-digit mobile, which is enough by itself to confirm the dialog
        // without touching it.
        sql("update tbgPessoa set cdTelefones = null, cdFoneSMS = '62991110001' where idPessoa = 500");
        // Makes the second CPF that of an employee, so the dialog has someone to recognise when it
        // is typed for a customer.
        sql(QStringLiteral("insert into dbFolha.folFuncionario (idFuncionario, nmFuncionario, cpf) overriding system value"
                           " values (77, 'Funcionário', '%1')")
                .arg(kCpfFuncionario));
        fatura("01/2030", "2030-01-10", "100.00");
    }

    // Loads the contract; the contacts dialog comes first and `f` answers it.
    void abreCom(const std::function<void(TfrmAtualizaContrato *)> &f)
    {
        bool visto = false;
        // Registered before loading, because the dialog runs inside `carrega` and that call
        // returns only after it is closed. The captured locals are still alive then, as this
        // function is waiting on the load.
        testsupport::QuandoModal([&](QWidget *w) {
            auto *d = qobject_cast<TfrmAtualizaContrato *>(w);
            visto = d != nullptr;
            if (!d) {
                w->close();
                return;
            }
            f(d);
            // Whatever the test leaves open is closed by a valid reason.
            if (d->isVisible()) {
                // Supplies the reason without opening the prompt. "cliente sem tempo" has 15
                // characters besides blanks, above the minimum of 10, so the cancel is accepted
                // and the load can go on.
                d->PedeMotivo = [](QString &m) { m = QStringLiteral("cliente sem tempo"); return true; };
                d->btnCancelar->click();
            }
        });
        carrega();
        // Without this, a load that skipped the dialog would run none of the checks in the
        // callback and the test would pass unnoticed.
        EXPECT_TRUE(visto);
    }

    int eventos() { return ownerValue("select count(*) from cntEventoContrato where idContrato = 10").toInt(); }
};

TEST_F(Contatos, ConfirmChecksPhonesCpfAndEmployees)
{
    struct Caso {
        const char *nome;
        QString telefones, celular, cpf;
        QString recusa;   // empty: saved
    };
    // The first and fourth rows share a 10-digit mobile: refused alone, accepted beside a phone.
    // An 11-digit mobile needs no phone. The invalid CPF is the holder's number with its check
    // digits altered, and the employee's number is valid but refused because the holder did not
    // have it before.
    const QList<Caso> casos = {
        {"10-digit mobile without phones", {}, "6299111000", kCpfTitular, "Informe pelo Menos um Telefone Válido!"},
        {"invalid CPF", {}, "62991110001", "52998224700", "O CPF é Obrigatório E/OU foi Informado Errado!"},
        {"an employee's new CPF", {}, "62991110001", kCpfFuncionario,
         "O CPF Informado é de um Funcionário, Informe o CPF Do Cliente!"},
        {"10-digit mobile with a phone", "(62) 3212-0001", "6299111000", kCpfTitular, {}},
        {"11-digit mobile alone, new CPF", {}, "62991110002", kCpfOutro, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // A case that saved fills this column, and the dialog would not open for the next one. The
        // CPF is restored as well, since the employee rule depends on which number was on record.
        sql("update cntContrato set idUsuarioAtualizaCadastro = null where idContrato = 10");
        sql(QStringLiteral("update tbgPessoaFisica set cdCPF = '%1' where idPessoa = 500").arg(kCpfTitular));
        MessageRecorder rec;
        const int antes = eventos();
        QString recusa;
        abreCom([&](TfrmAtualizaContrato *d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Atualização Cadastral - Dados Cliente"));
            // Filled even when empty, because an earlier case may have stored a phone that would
            // now be shown.
            d->EdtCdTelefones->setText(c.telefones);
            d->medtFoneSMS->setText(c.celular);
            d->EdtCdCPF->setText(c.cpf);
            d->btnConfirmar->click();
            // Still being open means the confirmation was refused. The message is taken here
            // because `abreCom` closes the dialog afterwards and may cause others; for a saved
            // case it stays empty, as the table expects.
            if (d->isVisible())
                recusa = rec.last();
        });
        EXPECT_EQ(recusa, c.recusa);
        if (c.recusa.isEmpty()) {
            EXPECT_EQ(ownerValue("select cdFoneSMS from tbgPessoa where idPessoa = 500").toString(), c.celular);
            EXPECT_EQ(ownerValue("select cdCPF from tbgPessoaFisica where idPessoa = 500").toString(), c.cpf);
            EXPECT_EQ(ownerValue("select idUsuarioAtualizaCadastro from cntContrato where idContrato = 10").toInt(), 910);
            EXPECT_TRUE(ownerValue("select dsSuma from cntEventoContrato where idContrato = 10 order by idEventoContrato"
                                   " desc limit 1")
                            .toString()
                            .startsWith(QStringLiteral("ATUALIZAÇÃO DE CONTRATO BAIXA DE FATURA: ")));
            // Checked only for saved cases: a refused one is closed by cancelling, and that writes
            // an event of its own with the reason.
            EXPECT_EQ(eventos(), antes + 1);
        }
        tela.reset();
    }
    // An employee's CPF that was already there stays.
    sql("update cntContrato set idUsuarioAtualizaCadastro = null where idContrato = 10");
    // The employee rule applies to a CPF being entered now. One that was already on record is
    // accepted unchanged.
    sql(QStringLiteral("update tbgPessoaFisica set cdCPF = '%1' where idPessoa = 500").arg(kCpfFuncionario));
    MessageRecorder rec;
    abreCom([&](TfrmAtualizaContrato *d) {
        // The field may show the number with punctuation, so only its digits are compared.
        EXPECT_EQ(d->EdtCdCPF->text().remove(QRegularExpression(QStringLiteral("\\D"))), kCpfFuncionario);
        d->btnConfirmar->click();
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(ownerValue("select idUsuarioAtualizaCadastro from cntContrato where idContrato = 10").toInt(), 910);
}

TEST_F(Contatos, SaveAndEventAreOneTransaction)
{
    // Makes the history step fail after valid contacts were entered: the replaced procedure
    // reports a message and returns -1.
    sql("create or replace function SPIcntEventoContrato2(p_dtEvento timestamp, p_dsSuma text, p_flAvisar boolean,"
        " p_idTipoEvento integer, p_idContrato integer, p_idPessoa integer, p_idMotivoCancelamento integer,"
        " out p_idEventoContrato integer, out p_Retorno integer) language plpgsql as $$"
        " begin perform fnAvisa('Histórico recusado.'); p_Retorno := -1; end $$");
    MessageRecorder rec;
    abreCom([&](TfrmAtualizaContrato *d) {
        d->EdtCdTelefones->setText(QStringLiteral("3212-0001"));
        d->btnConfirmar->click();
        // The dialog closes even though saving failed, so the error message is what tells the
        // user.
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_TRUE(rec.texts().contains(QStringLiteral("Erro ao Atualizar Contatos!")));
    // Both columns still null show that the new phone and the mark of the updated registration
    // were undone together with the refused event.
    EXPECT_TRUE(ownerValue("select cdTelefones from tbgPessoa where idPessoa = 500").isNull());
    EXPECT_TRUE(ownerValue("select idUsuarioAtualizaCadastro from cntContrato where idContrato = 10").isNull());
}

TEST_F(Contatos, CancelNeedsTenCharactersBesidesBlanks)
{
    MessageRecorder rec;
    abreCom([&](TfrmAtualizaContrato *d) {
        // Nine letters with blanks between them: 17 characters in all, yet only 9 count. Adding
        // the tenth letter below is enough for the reason to be accepted.
        d->PedeMotivo = [](QString &m) { m = QStringLiteral("a b c d e f g h i"); return true; };
        d->btnCancelar->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(rec.last(), QStringLiteral("O motivo é Obrigatório e Deve conter no Mímino 10 caracteres!"));
        d->PedeMotivo = [](QString &m) { m = QStringLiteral("a b c d e f g h i j"); return true; };
        d->btnCancelar->click();
        EXPECT_FALSE(d->isVisible());
        // Neither of Qt's usual results, 0 for rejected and 1 for accepted, so a cancel with a
        // reason can be told from both.
        EXPECT_EQ(d->result(), 2);
    });
    // The reason is stored as typed, blanks included; they are left out only when counting.
    EXPECT_EQ(ownerValue("select dsSuma from cntEventoContrato where idContrato = 10").toString(),
              QStringLiteral("a b c d e f g h i j"));
    // Nothing else is written: the dialog comes back next time.
    EXPECT_TRUE(ownerValue("select idUsuarioAtualizaCadastro from cntContrato where idContrato = 10").isNull());
    // Without a CPF on record it cannot be cancelled.
    sql("update tbgPessoaFisica set cdCPF = null where idPessoa = 500");
    tela.reset();
    rec.clear();
    bool recusou = false;
    // Set directly instead of through `abreCom`, whose closing step is a cancel, the very thing
    // that is blocked here. The dialog is left by entering a valid CPF and confirming.
    testsupport::QuandoModal([&](QWidget *w) {
        auto *d = qobject_cast<TfrmAtualizaContrato *>(w);
        ASSERT_TRUE(d);
        EXPECT_TRUE(d->flBoqueiaSemCPF);
        d->btnCancelar->click();
        // Both parts are needed: the dialog stayed open, and it was the missing CPF that kept it
        // open rather than the reason.
        recusou = d->isVisible() && rec.last() == QStringLiteral("O CPF é Obrigatório!");
        d->EdtCdCPF->setText(kCpfTitular);
        d->btnConfirmar->click();
    });
    // The CPF dialog of the holder is not reached: the contacts dialog saved a valid CPF first.
    carrega();
    EXPECT_TRUE(recusou);
    EXPECT_TRUE(rec.texts().contains(QStringLiteral("IMPRIMIR BOLETOS E ENTREGAR AO CLIENTE!")));
}

// ---------------------------------------------------------------- pet survey

TEST_F(BaixaMensalidade, PetSurveyNoSendsNullKind)
{
    fatura("01/2030", "2030-01-10", "100.00");
    // Moving the contract to the pet branch is what makes the survey appear on loading; the other
    // tests keep it in branch 1 and never meet it.
    sql("update cntContrato set idFilial = 4 where idContrato = 10");
    MessageRecorder rec;
    int vezes = 0;
    testsupport::QuandoModal([&](QWidget *w) {
        auto *d = qobject_cast<TfrmPesquisaPet *>(w);
        ASSERT_TRUE(d);
        ++vezes;
        // Answering with nothing chosen is refused first; after "yes", it is refused again until
        // the kind of pet is given.
        d->btnResponder->click();
        EXPECT_EQ(rec.last(), QStringLiteral("Informe se o Clinete Possui Ou No PET!"));
        d->rbSim->click();
        EXPECT_TRUE(d->rgQual->isEnabled());
        d->btnResponder->click();
        EXPECT_EQ(rec.last(), QStringLiteral("Informe Qual PET Possui!"));
        // A kind and a name are filled in before changing to "no", so the test can show that these
        // leftovers are discarded instead of saved.
        d->rbGato->click();
        d->mmoNomes->setPlainText(QStringLiteral("Mimi"));
        d->rbNao->click();
        EXPECT_FALSE(d->rgQual->isEnabled());
        // -1 stands for no kind chosen, although the cat was selected a moment ago; it reaches the
        // table as null.
        EXPECT_EQ(d->TipoEscolhido(), -1);
        d->btnResponder->click();
        EXPECT_FALSE(d->isVisible());
    });
    carrega();
    EXPECT_EQ(vezes, 1);
    EXPECT_EQ(rec.last(), QStringLiteral("Pesquisa Registrada com Sucesso!"));
    // The single row must hold a "no" with neither kind nor names, under the cashier who was
    // logged in.
    EXPECT_EQ(ownerValue("select count(*) from pqsPET where idContrato = 10 and not flPet and nnTipoPet is null"
                         " and dsNomes is null and idUsuario = 910")
                  .toInt(),
              1);
    // Answered: not asked again.
    EXPECT_TRUE(cashdesk::TemPesquisaPet(10));
}

} // namespace
