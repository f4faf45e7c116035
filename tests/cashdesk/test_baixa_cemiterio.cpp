// The cemetery at the cash desk through its widgets: a sale's instalments with interest and fine, their
// edit and removal and what the settlement charges, the discount rule of the due date, paid and unknown
// references, the maintenance booklet's annual instalment and agreements, both locate dialogs, and the
// interest and fine edit of the land-lot page.
#include "cashdesk/baixa/BaixaCemiterio.h"
#include "cashdesk/telas/frameBaixaCemiterioJazigo.h"
#include "cashdesk/telas/frameBaixaCemiterioManutencao.h"
#include "cashdesk/telas/frameBaixaExterna.h"
#include "cashdesk/telas/frameBaixaLoteamento.h"
#include "cashdesk/telas/frmBaixaUnificada.h"
#include "cashdesk/telas/frmEditarMultaJuros.h"
#include "cashdesk/telas/frmLocalizaCemiterio.h"
#include "core/Local.h"
#include "core/db/Query.h"
#include "core/ui/FloatEdt.h"
#include "tests/support/FrameDeBaixaTeste.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/Modal.h"
#include "tests/support/PgFixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

using cashdesk::TframeBaixaCemiterio;
using cashdesk::TframeBaixaCemiterioJazigo;
using cashdesk::TframeBaixaCemiterioManutencao;
using cashdesk::TfrmBaixaUnificada;
using testsupport::ClicaNaMarca;
using testsupport::DbTest;
using testsupport::MessageRecorder;
using util::Dinheiro;

namespace {

// Drives the settlement window through real widgets against a database: SQL inserts the rows, a
// page is loaded, clicks and menu actions change it, and the outcome is read back from labels,
// list columns, the value box and cntFatura. Within a test the window lives in `tela`, and a
// second abre() reloads that same window unless `tela` was reset. Modal dialogs block their
// caller, so the answer is queued before the key or action that opens them. Refusals are
// recognised by the last text a MessageRecorder caught, and settled instalments by what the
// replaced authentication function gathered.
const QString kAnoAtual = QString::number(QDate::currentDate().year());

// Fixture shared by the tests below. Its seed rows are small and their ids fixed, so the tests
// name them directly: sale 60 of contract 50, sale 61 and booklet 80 of contract 51. Instalments
// are left to the tests, because their due dates decide interest, discount and order.
class BaixaCemiterio : public DbTest {
protected:
    void SetUp() override
    {
        // The base goes first: the login and the inserts below already need the database it
        // prepares.
        DbTest::SetUp();
        // User 940 is the one who settles. ReadReferencesPaidUnknownAndEarlierOpen stores this id
        // as the settling user and expects the login CEMIT1 in the list of paid rows.
        entraComo(940, QStringLiteral("CEMIT1"), {103010000});
        // Both kinds of charge get 1% interest and a 2% fine, the rates behind the 3,00 and 2,06
        // expected below. Sale 60 has a registered buyer, while sale 61 has only a typed name and
        // document. Contracts 50 and 51 share plan contract 70, code 7000, so a search by that
        // code must find both. Only contract 50 has an old code.
        sql(QStringLiteral(
            "insert into cmtParametroJurosMulta (flManutencao, prJuros, prMulta) values (false, 1, 2), (true, 1, 2);"
            "insert into tbgPessoa (idPessoa, nmPessoa, cdCPF, flPessoaFisica) overriding system value"
            " values (9401, 'MARIA D''ÁVILA', '11144477735', true), (9402, 'MARCOS LIMA', '52998224725', true);"
            "insert into cntContrato (idContrato, cdContrato) overriding system value values (70, 7000);"
            "insert into CmtContrato (idContrato, cdContrato, idPessoa, idContratoPlano, cdContratoAntigo)"
            " overriding system value values (50, 555, 9401, 70, 'A-77'), (51, 556, 9402, 70, null);"
            "insert into cmtVenda (idVenda, idContrato, cdVenda, idPessoaCompra) overriding system value"
            " values (60, 50, 1234, 9401);"
            "insert into cmtVenda (idVenda, idContrato, cdVenda, nmComprador, dsDocumentos) overriding system value"
            " values (61, 51, 8888, 'JOSÉ AVULSO', 'RG 123');"
            "insert into cmtCarne (idCarne, idContrato) overriding system value values (80, 51)"));
        // Kept so that TearDown can put it back: the factory is reached through a static function
        // and its value outlives this fixture.
        antiga = TframeBaixaCemiterio::FabricaAutenticacao();
        // Settling calls this instead of the authentication in place before, and the data is kept
        // for checking. The lambda captures the fixture itself, so it must not stay installed
        // after the test ends.
        TframeBaixaCemiterio::FabricaAutenticacao() = [this](QWidget *, const cashdesk::DadosDaAutenticacao &d) {
            autenticadas << d;
        };
    }
    void TearDown() override
    {
        // Restored before anything is destroyed, since the installed lambda points into this
        // fixture. The window then goes while the database is still set up, and the base's own
        // teardown runs last.
        TframeBaixaCemiterio::FabricaAutenticacao() = antiga;
        tela.reset();
        DbTest::TearDown();
    }

    // An instalment of sale 60 due at `venc` (SQL of the test's own); returns its id.
    int parcelaVenda(const QString &ref, const QString &venc, const QString &valor, const QString &desconto = QStringLiteral("0"))
    {
        // One statement inserts the invoice and its link to the sale, handing the new id from the
        // first insert to the second. `venc` is spliced into the text because it is an expression
        // for the server to evaluate, such as current_date - 60; a bound value would arrive as
        // data. The amounts are bound as text and cast to numeric, so no binary rounding enters.
        return ownerValue(QStringLiteral("with f as (insert into cntFatura (cdReferencia, dtVencimento, vlFatura, vlDesconto,"
                                         " flPlano, idTipoFatura) values (:r, %1, cast(:v as numeric), cast(:d as numeric),"
                                         " false, 12) returning idFatura)"
                                         " insert into cmtFaturaVenda (idVenda, idFatura) select 60, idFatura from f"
                                         " returning idFatura")
                              .arg(venc),
                          {{QStringLiteral("r"), ref}, {QStringLiteral("v"), valor}, {QStringLiteral("d"), desconto}})
            .toInt();
    }
    // A maintenance instalment of booklet 80 (contract 51); `acordo` > 0 puts it in that agreement.
    int parcelaManutencao(const QString &ref, const QString &venc, const QString &valor, int acordo = 0)
    {
        // Same shape as parcelaVenda, but linked to a booklet, with another invoice type and
        // without setting a discount. The id is kept in a variable because the agreement link
        // below needs it too.
        const int id = ownerValue(QStringLiteral("with f as (insert into cntFatura (cdReferencia, dtVencimento, vlFatura,"
                                                 " flPlano, idTipoFatura) values (:r, %1, cast(:v as numeric), false, 10)"
                                                 " returning idFatura)"
                                                 " insert into cmtFaturaCarne (idCarne, idFatura) select 80, idFatura from f"
                                                 " returning idFatura")
                                      .arg(venc),
                                  {{QStringLiteral("r"), ref}, {QStringLiteral("v"), valor}})
                           .toInt();
        // With 0 the instalment stays an ordinary one, with interest and fine when late; the
        // agreement link is what makes the page treat it differently.
        if (acordo > 0)
            ownerValue(QStringLiteral("insert into cmtFaturaAcordo (idAcordo, idFatura) values (:a, :f) returning idFatura"),
                       {{QStringLiteral("a"), acordo}, {QStringLiteral("f"), id}});
        return id;
    }

    // Opens page `pagina` on record `id` and returns its frame. `ref` is the reference to look
    // for, and `leitor` says that it came from the barcode reader. An empty `ref` with `leitor`
    // false stands for a record chosen in a locate dialog.
    template <class F> F *abre(int pagina, int id, const QString &ref = QString(), bool leitor = false)
    {
        // The window is created once per test and then reused, so a repeated call shows whether
        // loading again discards what was edited. A test that wants a fresh window resets `tela`
        // first.
        if (!tela) {
            tela = std::make_unique<TfrmBaixaUnificada>();
            tela->show();
        }
        EXPECT_TRUE(tela->MostraPagina(pagina));
        auto *f = qobject_cast<F *>(tela->FrameAtual());
        EXPECT_TRUE(f);
        f->ExibeInformacoes(id, ref, leitor);
        // Lets events queued by the load run before the caller looks at the widgets.
        QApplication::processEvents();
        return f;
    }
    // The box gives a double; turning it into Dinheiro lets the tests compare exact amounts of
    // money, such as 105,06 as 10506 centavos.
    Dinheiro valor() const { return Dinheiro::deDouble(tela->edtValor()->Valor()); }
    void baixa()
    {
        // Far above any total in these tests, so the amount received is never less than the amount
        // due and a refusal comes from the rule under test.
        tela->edtRecebido()->setValor(100000);
        tela->btnBaixar()->click();
    }
    QVariant fatura(int id, const char *coluna)
    {
        // A bind parameter cannot stand for a column name, so `coluna` goes into the text itself;
        // pass literals of the test. The id is bound as usual.
        return ownerValue(QStringLiteral("select %1 from cntFatura where idFatura = :id").arg(QString::fromLatin1(coluna)),
                          {{QStringLiteral("id"), id}});
    }
    // sendEvent delivers the key to the given widget at once, without needing focus, and returns
    // after it was handled. Being static, the function can also be called from the lambdas that
    // capture nothing.
    static void tecla(QWidget *w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent k(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(w, &k);
    }
    // Answers the edit dialog with interest and fine; a refused answer is then cancelled.
    static void edita(double juros, double multa)
    {
        // Call this before triggering the action: the dialog blocks the trigger until it closes,
        // so the answer has to be waiting. The values are captured by copy because edita() has
        // returned by the time the lambda runs.
        testsupport::QuandoModal([=](QWidget *w) {
            auto *dlg = qobject_cast<TfrmEditarMultaJuros *>(w);
            // Some other modal window is closed, so the blocked caller returns and the test fails
            // on its expectations rather than hanging.
            if (!dlg) {
                w->close();
                return;
            }
            dlg->edtJuros->setValor(juros);
            dlg->edtMulta->setValor(multa);
            dlg->Button1->click();
            // An accepted answer closes the dialog. If it is still visible the values were
            // refused, and cancelling it leaves the row as it was.
            if (dlg->isVisible())
                dlg->btnCancelar->click();
        });
    }

    std::unique_ptr<TfrmBaixaUnificada> tela;
    QList<cashdesk::DadosDaAutenticacao> autenticadas;
    // What the authentication factory held before SetUp.
    TframeBaixaCemiterio::Autenticacao antiga;
};

// Follows one late and one punctual instalment from the list to the database. The late one must be
// charged as edited on screen, not as first calculated: 101,50 rather than 105,06.
TEST_F(BaixaCemiterio, SaleInterestFineAndWhatTheSettlementCharges)
{
    // Going back whole calendar months from today keeps the count at three on whichever day the
    // test runs.
    const int tres = parcelaVenda(QStringLiteral("001"), QStringLiteral("current_date - interval '3 months'"), QStringLiteral("100.00"));
    const int hoje = parcelaVenda(QStringLiteral("002"), QStringLiteral("current_date"), QStringLiteral("100.00"), QStringLiteral("10.00"));
    MessageRecorder rec;
    auto *f = abre<TframeBaixaCemiterioJazigo>(TfrmBaixaUnificada::pgCemiterioJazigo, 60);
    QTreeWidget *l = f->lsvFaturasAbertas;
    ASSERT_EQ(l->topLevelItemCount(), 2);
    EXPECT_EQ(f->lblCdVenda->text(), QStringLiteral("1234"));
    EXPECT_EQ(f->lblCdContrato->text(), QStringLiteral("555"));
    EXPECT_EQ(f->lblNmPessoa->text(), QStringLiteral("MARIA D'ÁVILA"));
    // The CPF is stored as bare digits, and the label adds the punctuation.
    EXPECT_EQ(f->lblCdCPF->text(), QStringLiteral("111.444.777-35"));
    // Three months late at 1% a month and a 2% fine: 3,00, 2,06 and 105,06, ticked at once.
    const QStringList esperada{QStringLiteral("001"), QStringLiteral("100,00"), QString(), QStringLiteral("3,00"),
                               QStringLiteral("2,06"), QStringLiteral("105,06")};
    // Column 2 is left out of the comparison; its entry in the expected list just keeps the
    // positions aligned.
    for (int c : {0, 1, 3, 4, 5})
        EXPECT_EQ(l->topLevelItem(0)->text(c), esperada[c]) << c;
    EXPECT_EQ(l->topLevelItem(0)->checkState(0), Qt::Checked);
    // The value box counts ticked rows, so the 90,00 of the unticked second row is not in it.
    EXPECT_EQ(valor(), Dinheiro::centavos(10506));
    EXPECT_TRUE(tela->btnBaixar()->isEnabled());
    // Due today: the value less its discount, no charges.
    for (int c : {1, 3, 4, 5})
        EXPECT_EQ(l->topLevelItem(1)->text(c), (QStringList{{}, QStringLiteral("90,00"), {}, QStringLiteral("0,00"),
                                                              QStringLiteral("0,00"), QStringLiteral("100,00")})[c]) << c;
    // Both removed: the value box holds the value alone, the row's "Total" stays.
    l->setCurrentItem(l->topLevelItem(0));
    f->RemoverJurosMulta1->trigger();
    // The object name is not spelled like the member. It is compared letter by letter, so code or
    // styles that look the action up by name must use this spelling.
    EXPECT_EQ(f->RemoverJurosMulta1->objectName(), QStringLiteral("remvoerJurosMulta1"));
    EXPECT_EQ(l->topLevelItem(0)->text(3), QStringLiteral("0,00"));
    EXPECT_EQ(l->topLevelItem(0)->text(4), QStringLiteral("0,00"));
    EXPECT_EQ(l->topLevelItem(0)->text(5), QStringLiteral("105,06"));
    EXPECT_EQ(valor(), Dinheiro::reais(100));
    // Taking the charges away must not untick the row, or the value box would fall to zero.
    EXPECT_EQ(l->topLevelItem(0)->checkState(0), Qt::Checked);

    // Loaded again the charges come back; interest lowered to 1,50, the fine removed, the second row
    // ticked: the settlement charges what is shown.
    f = abre<TframeBaixaCemiterioJazigo>(TfrmBaixaUnificada::pgCemiterioJazigo, 60);
    // The removal changed the list and not the stored instalment, so loading recalculates 105,06.
    // `l` is still the list from the first call, which works because the window and its page are
    // reused.
    EXPECT_EQ(valor(), Dinheiro::centavos(10506));
    l->setCurrentItem(l->topLevelItem(0));
    // Interest falls from 3,00 to 1,50 and the fine is typed in again unchanged, giving 100,00 +
    // 1,50 + 2,06 = 103,56.
    edita(1.50, 2.06);
    f->EditarMultaJuros1->trigger();
    EXPECT_EQ(l->topLevelItem(0)->text(3), QStringLiteral("1,50")) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(valor(), Dinheiro::centavos(10356));
    f->RemoverMulta1->trigger();
    // Removing the fine after the edit must keep the lowered interest: 100,00 + 1,50 = 101,50.
    EXPECT_EQ(valor(), Dinheiro::centavos(10150));
    ClicaNaMarca(l, 1);
    // The second row adds its discounted 90,00 and not the 100,00 of its total column: 101,50 +
    // 90,00 = 191,50.
    EXPECT_EQ(valor(), Dinheiro::centavos(19150));
    baixa();
    // A completed settlement returns to the locate page. When this fails, the recorded messages
    // say what refused it.
    EXPECT_EQ(tela->PaginaAtual(), TfrmBaixaUnificada::pgLocaliza) << rec.texts().join(QLatin1Char('|')).toStdString();
    // The amount paid is split in the table: 101,50 in all, of which 1,50 is interest and nothing
    // is fine.
    EXPECT_EQ(Dinheiro::deVariant(fatura(tres, "vlPago")).paraSql(), QStringLiteral("101.50"));
    EXPECT_EQ(Dinheiro::deVariant(fatura(tres, "vlJuros")).paraSql(), QStringLiteral("1.50"));
    EXPECT_EQ(Dinheiro::deVariant(fatura(tres, "vlMulta")).paraSql(), QStringLiteral("0.00"));
    EXPECT_EQ(Dinheiro::deVariant(fatura(hoje, "vlPago")).paraSql(), QStringLiteral("90.00"));
    // One authentication for each settled instalment, in list order. The size is asserted because
    // the next lines index the list.
    ASSERT_EQ(autenticadas.size(), 2);
    // The fields carry the sale's code, the reference and the amount written in centavos without a
    // separator, so 101,50 becomes 10150.
    EXPECT_EQ(autenticadas[0].campos.mid(0, 4),
              (QStringList{QStringLiteral("12"), QStringLiteral("1234"), QStringLiteral("001"), QStringLiteral("10150")}));
    EXPECT_EQ(autenticadas[0].rcContrato, QStringLiteral("da Venda: 1234"));
    EXPECT_EQ(autenticadas[0].rcNome, QStringLiteral("MARIA D'ÁVILA"));
}

// The limits are the charges as loaded, 3,00 and 2,06, and zero. Refused cases step just outside
// one limit at a time; the two accepted ones sit exactly on the upper and lower limits, which
// shows that both are inclusive.
TEST_F(BaixaCemiterio, TheEditDialogRefusesMoreThanShownOrLessThanZero)
{
    parcelaVenda(QStringLiteral("001"), QStringLiteral("current_date - interval '3 months'"), QStringLiteral("100.00"));
    struct Caso {
        double juros, multa;
        const char *recusa;   // nullptr: accepted
    };
    const Caso casos[] = {
        {3.01, 2.06, "O Valor do Juros Não pode Ser Maior que o Valor Original dos Juros"},
        {3.00, 2.07, "O Valor da Multa Não pode Ser Maior que o Valor Original da Multa"},
        {-0.01, 2.06, "O Valor do Juros Não pode Ser Negativo"},
        {3.00, -1, "O Valor da Multa Não pode Ser Negativo"},
        {3.00, 2.06, nullptr},
        {0, 0, nullptr},
    };
    MessageRecorder rec;
    for (const Caso &c : casos) {
        // Both values are traced, since some cases share the interest or the fine and one number
        // would not tell them apart.
        SCOPED_TRACE(c.juros);
        SCOPED_TRACE(c.multa);
        // Loading again brings back 3,00 and 2,06, so a case does not start from what the one
        // before it accepted.
        auto *f = abre<TframeBaixaCemiterioJazigo>(TfrmBaixaUnificada::pgCemiterioJazigo, 60);
        QTreeWidget *l = f->lsvFaturasAbertas;
        l->setCurrentItem(l->topLevelItem(0));
        // Cleared after the load, so that messages of the loading itself do not count as an answer
        // from the dialog.
        rec.clear();
        edita(c.juros, c.multa);
        f->EditarMultaJuros1->trigger();
        if (c.recusa) {
            // The message tells which rule refused, and the list and value box must be as if the
            // dialog had never been opened.
            EXPECT_EQ(rec.last(), QString::fromUtf8(c.recusa));
            EXPECT_EQ(l->topLevelItem(0)->text(3), QStringLiteral("3,00"));
            EXPECT_EQ(valor(), Dinheiro::centavos(10506));
        } else {
            EXPECT_TRUE(rec.messages.isEmpty()) << rec.last().toStdString();
            // paraSql writes 3.00 with a point and the list shows 3,00, hence the swap.
            EXPECT_EQ(l->topLevelItem(0)->text(3), Dinheiro::deDouble(c.juros).paraSql().replace(u'.', u','));
            EXPECT_EQ(valor(), Dinheiro::reais(100) + Dinheiro::deDouble(c.juros) + Dinheiro::deDouble(c.multa));
        }
    }
    // No row chosen: the menu says so.
    auto *f = abre<TframeBaixaCemiterioJazigo>(TfrmBaixaUnificada::pgCemiterioJazigo, 60);
    // Loading may leave a row current, so the choice is taken away explicitly.
    f->lsvFaturasAbertas->setCurrentItem(nullptr);
    rec.clear();
    f->RemoverJuros1->trigger();
    EXPECT_EQ(rec.last(), QStringLiteral("Selecione a Fatura que Dejesa Editar a Multa e/ou Juros"));
}

// Runs the query of open instalments directly, because it takes the current moment as a parameter.
// Fixed dates then make the weekday and month cases the same on any day the test runs. The value
// comes back already discounted: 100,00 less 10,00 is 90,00.
TEST_F(BaixaCemiterio, DiscountAndMonthsOverdueByTheDate)
{
    // Monday 06/01/2025 at ten; Sunday the 5th, Saturday the 4th, Friday the 3rd.
    const QDateTime segunda(QDate(2025, 1, 6), QTime(10, 0));
    struct Caso {
        const char *venc;
        QDateTime agora;
        const char *valor, *juros;
    };
    // The discount holds up to the due date and one day longer when that date was a Sunday. A
    // Saturday looked at on Monday has lost it, and so has a Friday looked at on Saturday.
    // Interest counts completed months: from 06/10 to 06/01 there are three, giving 3,00, while
    // from 07/10 the third is still a day short, giving 2,00.
    const Caso casos[] = {
        {"2025-01-06", segunda, "90.00", "0.00"},                                   // due today
        {"2025-02-01", segunda, "90.00", "0.00"},                                   // due later
        {"2025-01-05", segunda, "90.00", "0.00"},                                   // yesterday, a Sunday
        {"2025-01-04", segunda, "100.00", "0.00"},                                  // two days ago, a Saturday
        {"2025-01-03", QDateTime(QDate(2025, 1, 4), QTime(9, 0)), "100.00", "0.00"}, // yesterday, a Friday
        {"2024-10-06", segunda, "100.00", "3.00"},                                  // three whole months
        {"2024-10-07", segunda, "100.00", "2.00"},                                  // a day short of three
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.venc);
        // The query must return exactly one row per case. The links go before the invoices they
        // refer to.
        sql(QStringLiteral("delete from cmtFaturaVenda; delete from cntFatura"));
        parcelaVenda(QStringLiteral("001"), QStringLiteral("date '%1'").arg(QString::fromLatin1(c.venc)), QStringLiteral("100.00"),
                     QStringLiteral("10.00"));
        db::Query q;
        q.setSQL(cashdesk::SqlParcelasAbertasVendaCemiterio());
        q.bind(QStringLiteral("venda"), 60);
        // Replaces the clock for both the discount and the count of months.
        q.bind(QStringLiteral("agora"), c.agora);
        q.open();
        ASSERT_EQ(q.recordCount(), 1);
        EXPECT_EQ(Dinheiro::deVariant(q.value(QStringLiteral("vlFatura"))).paraSql(), QString::fromLatin1(c.valor));
        EXPECT_EQ(Dinheiro::deVariant(q.value(QStringLiteral("vlJuros"))).paraSql(), QString::fromLatin1(c.juros));
    }
}

// Four instalments cover the answers to a reference that was read: 001 is paid by a user, 002 is
// paid without one, and 003 and 004 are open with 003 falling due first.
TEST_F(BaixaCemiterio, ReadReferencesPaidUnknownAndEarlierOpen)
{
    const int paga = parcelaVenda(QStringLiteral("001"), QStringLiteral("current_date - 60"), QStringLiteral("50.00"));
    const int semUsuario = parcelaVenda(QStringLiteral("002"), QStringLiteral("current_date - 30"), QStringLiteral("50.00"));
    parcelaVenda(QStringLiteral("003"), QStringLiteral("current_date + 1"), QStringLiteral("50.00"));
    parcelaVenda(QStringLiteral("004"), QStringLiteral("current_date + 30"), QStringLiteral("50.00"));
    // Both are marked paid directly in the table; the difference between them is idPessoaBaixa,
    // which decides whether the list of paid rows shows them.
    sql(QStringLiteral("update cntFatura set dtPago = localtimestamp, vlPago = 50, idPessoaBaixa = 940 where idFatura = %1;"
                       "update cntFatura set dtPago = localtimestamp, vlPago = 50 where idFatura = %2")
            .arg(paga)
            .arg(semUsuario));
    MessageRecorder rec;
    auto *f = abre<TframeBaixaCemiterioJazigo>(TfrmBaixaUnificada::pgCemiterioJazigo, 60, QStringLiteral("001"), true);
    EXPECT_EQ(rec.last(), QStringLiteral("A referência '001' já está paga!"));
    EXPECT_EQ(f->pgcFaturas->currentWidget(), f->tbsFaturasPagas);
    // The one paid without a settling user is not listed.
    ASSERT_EQ(f->lsvFaturasPagas->topLevelItemCount(), 1);
    // The reference that was read is also made the current row on the paid page.
    EXPECT_EQ(f->lsvFaturasPagas->currentItem()->text(0), QStringLiteral("001"));
    EXPECT_EQ(f->lsvFaturasPagas->topLevelItem(0)->text(5), QStringLiteral("CEMIT1"));

    rec.clear();
    // No instalment has this reference, paid or open.
    abre<TframeBaixaCemiterioJazigo>(TfrmBaixaUnificada::pgCemiterioJazigo, 60, QStringLiteral("009"), true);
    EXPECT_EQ(rec.last(), QStringLiteral("A referência '009' não foi encontrada!"));

    rec.clear();
    abre<TframeBaixaCemiterioJazigo>(TfrmBaixaUnificada::pgCemiterioJazigo, 60, QStringLiteral("004"), true);
    EXPECT_EQ(rec.last(), QStringLiteral("Não é permitido baixar o mês 004.\nExistem faturas anteriores em aberto.\n\n"
                                         "Após fechar esta mensagem, selecione outra fatura ou pressione F12 para voltar ao início."));
    // The open rows are 003 at index 0 and 004 at index 1. The warning does not untick 004, so the
    // block has to hold again at settlement.
    EXPECT_EQ(f->lsvFaturasAbertas->topLevelItem(1)->checkState(0), Qt::Checked);
    rec.clear();
    // Settling with 003 still open is refused with a different text from the one shown on reading,
    // hence the clear just before.
    baixa();
    EXPECT_EQ(rec.last(), QStringLiteral("Não é possível registrar o pagamento porque existem faturas anteriores abertas!"));
}

// Sale 61 has no registered buyer, so the name, document and address come from the sale itself,
// while the complement comes from its contract. It has no instalments either: loading gives a
// message and leaves settling disabled, yet the labels are filled in.
TEST_F(BaixaCemiterio, BuyerTypedOnTheSaleAndNoOpenInstalment)
{
    sql(QStringLiteral("update CmtContrato set dsComplementoEndereco = 'CASA B' where idContrato = 51;"
                       "update cmtVenda set dsEndereco = 'RUA DO CEMITÉRIO', nnEndereco = '10', nmBairro = 'CENTRO',"
                       " nmCidade = 'FORTALEZA' where idVenda = 61"));
    MessageRecorder rec;
    auto *f = abre<TframeBaixaCemiterioJazigo>(TfrmBaixaUnificada::pgCemiterioJazigo, 61);
    EXPECT_EQ(rec.last(), QStringLiteral("Não existem Faturas Abertas nesta Venda!"));
    EXPECT_FALSE(tela->btnBaixar()->isEnabled());
    EXPECT_EQ(f->lblNmPessoa->text(), QStringLiteral("JOSÉ AVULSO"));
    EXPECT_EQ(f->lblCdCPF->text(), QStringLiteral("RG 123"));
    EXPECT_EQ(f->lblEndereco->text(), QStringLiteral("RUA DO CEMITÉRIO 10"));
    EXPECT_EQ(f->lblDsComplemento->text(), QStringLiteral("CASA B"));
    // Shown although no registered person stands behind the sale to say so.
    EXPECT_EQ(f->lblFlPessoaFisica->text(), QStringLiteral("Pessoa Física"));
}

TEST_F(BaixaCemiterio, PlotSaleLocateDialog)
{
    // A second sale on contract 51, so that the search by contract has several sales to return.
    sql(QStringLiteral("insert into cmtVenda (idVenda, idContrato, cdVenda, idPessoaCompra) overriding system value"
                       " values (62, 51, 99, 9402)"));
    // Gives sale 60 an open row for when the shortcuts load it at the end.
    parcelaVenda(QStringLiteral("001"), QStringLiteral("current_date + 10"), QStringLiteral("80.00"));
    struct Caso {
        int opcao;
        const char *texto;
        QStringList vendas;
    };
    // The first two searches match part of a code: 23 is found inside 1234, and 55 inside
    // contracts 555 and 556, which brings three sales. The name search ignores case and must cope
    // with an apostrophe and an accent. The old code must match whole, so A-7 does not find A-77.
    const Caso casos[] = {
        {0, "23", {QStringLiteral("1234")}},
        {1, "55", {QStringLiteral("1234"), QStringLiteral("8888"), QStringLiteral("99")}},
        {2, "d'Ávila", {QStringLiteral("1234")}},
        {2, "AVULSO", {}},   // typed on the sale only: not a registered person's name
        {3, "A-77", {QStringLiteral("1234")}},
        {3, "A-7", {}},
    };
    MessageRecorder rec;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        cashdesk::TfrmLocalizaVendaJazigo dlg;
        dlg.show();
        dlg.cmbLocalizaPor->setCurrentIndex(c.opcao);
        dlg.EdtTextoLocaliza->setText(QString::fromUtf8(c.texto));
        rec.clear();
        // Enter in the text box starts the search.
        tecla(dlg.EdtTextoLocaliza, Qt::Key_Return);
        QStringList achadas;
        for (int i = 0; i < dlg.lista->topLevelItemCount(); ++i)
            achadas << dlg.lista->topLevelItem(i)->text(0);
        // The test is about which sales are found, not their order. They are sorted as text, so 99
        // comes after 8888 in the expected lists.
        achadas.sort();
        EXPECT_EQ(achadas, c.vendas);
        if (c.vendas.isEmpty()) {
            EXPECT_EQ(rec.last(), QStringLiteral("Nenhuma Venda foi localizada!"));
            // A search that finds nothing also empties the box, ready for the next text.
            EXPECT_TRUE(dlg.EdtTextoLocaliza->text().isEmpty());
        }
    }
    // Ctrl+3 opens the same dialog as Ctrl+2; Enter on a row loads the sale on page 2.
    tela = std::make_unique<TfrmBaixaUnificada>();
    tela->show();
    for (int tecla3 : {int(Qt::Key_3), int(Qt::Key_2)}) {
        // Puts the window back to its start; otherwise the second shortcut would find sale 60
        // already loaded and prove nothing.
        tela->LimpaTela();
        // Queued before the shortcut is sent, because the dialog it opens blocks until closed.
        testsupport::QuandoModal([](QWidget *w) {
            auto *dlg = qobject_cast<cashdesk::TfrmLocalizaVendaJazigo *>(w);
            if (!dlg) {
                w->close();
                return;
            }
            // The search kind is left as the dialog opens it. 1234 is a sale code, so searching by
            // sale has to be the initial choice.
            dlg->EdtTextoLocaliza->setText(QStringLiteral("1234"));
            tecla(dlg->EdtTextoLocaliza, Qt::Key_Return);
            tecla(dlg->lista, Qt::Key_Return);
        });
        // The shortcut is sent to the barcode box, from where the window must act on it.
        tecla(tela->edtCdBarras, tecla3, Qt::ControlModifier);
        EXPECT_EQ(tela->PaginaAtual(), TfrmBaixaUnificada::pgCemiterioJazigo);
        EXPECT_EQ(tela->FrameAtual()->IDPrincipal, 60);
        EXPECT_EQ(tela->lbl6->text(), QStringLiteral("Baixa de Parcelas - Cemitério Venda/Jazigo"));
    }
}

// An instalment whose reference starts with 00/ is the year's single payment. It can be settled
// until 31/01 of its year, or later when the booklet's flParcelaUnicaRetroativa is set.
TEST_F(BaixaCemiterio, AnnualInstalmentBeforeAndAfterTheEndOfJanuary)
{
    // The current year is avoided on purpose: its outcome would depend on whether the test runs
    // before or after the end of January.
    const int ano = QDate::currentDate().year();
    struct Caso {
        int anoDaAnual;
        bool retroativa;
        bool baixa;
    };
    // Next year's is still before its 1st of February; last year's is past it.
    const Caso casos[] = {{ano + 1, false, true}, {ano - 1, false, false}, {ano - 1, true, true}};
    MessageRecorder rec;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.anoDaAnual);
        SCOPED_TRACE(c.retroativa);
        // Unlinking the previous case's instalment from the booklet is enough to take it off the
        // page.
        sql(QStringLiteral("update cmtCarne set flParcelaUnicaRetroativa = %1 where idCarne = 80;"
                           "delete from cmtFaturaCarne")
                .arg(c.retroativa ? QStringLiteral("true") : QStringLiteral("false")));
        const int anual = parcelaManutencao(QStringLiteral("00/%1").arg(c.anoDaAnual), QStringLiteral("date '%1-01-10'").arg(c.anoDaAnual),
                                            QStringLiteral("240.00"));
        // Makes abre() build a new window, so nothing of the previous case stays on screen.
        tela.reset();
        rec.clear();
        auto *f = abre<TframeBaixaCemiterioManutencao>(TfrmBaixaUnificada::pgCemiterioManutencao, 51,
                                                      QStringLiteral("00/%1").arg(c.anoDaAnual), true);
        ASSERT_EQ(f->lsvFaturasAbertas->topLevelItemCount(), 1);
        // The row is ticked even when it cannot be paid; the date rule is applied by the
        // settlement.
        EXPECT_EQ(f->lsvFaturasAbertas->topLevelItem(0)->checkState(0), Qt::Checked);
        baixa();
        // The stored payment date is the proof in both directions: set when accepted, still null
        // when refused.
        EXPECT_EQ(!fatura(anual, "dtPago").isNull(), c.baixa);
        if (!c.baixa)
            EXPECT_EQ(rec.last(), QStringLiteral("Não é possível baixar a Fatura Anual Depois da Data 31/01!"));
    }
}

// Which open rows hold back a later one. This year's annual row does not stop the monthly row 1
// from being paid, but leaving row 1 open stops row 2. Last year's annual row does stop the
// monthly row after it.
TEST_F(BaixaCemiterio, OrderOfTheTickedMaintenanceRows)
{
    const int ano = QDate::currentDate().year();
    struct Caso {
        int anoDaAnual;
        int marcada;     // the only row ticked
        bool baixa;
    };
    const Caso casos[] = {{ano, 1, true}, {ano, 2, false}, {ano - 1, 1, false}};
    MessageRecorder rec;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.anoDaAnual);
        SCOPED_TRACE(c.marcada);
        sql(QStringLiteral("delete from cmtFaturaCarne"));
        const int anoMensal = c.anoDaAnual;
        // Inserted in order of due date, so that position in `ids` equals position in the list and
        // ids[c.marcada] is the invoice that was ticked.
        QList<int> ids{parcelaManutencao(QStringLiteral("00/%1").arg(c.anoDaAnual), QStringLiteral("date '%1-01-01'").arg(c.anoDaAnual),
                                         QStringLiteral("240.00")),
                       parcelaManutencao(QStringLiteral("11/%1").arg(anoMensal), QStringLiteral("date '%1-12-20'").arg(anoMensal),
                                         QStringLiteral("25.00")),
                       parcelaManutencao(QStringLiteral("12/%1").arg(anoMensal), QStringLiteral("date '%1-12-21'").arg(anoMensal),
                                         QStringLiteral("25.00"))};
        tela.reset();
        auto *f = abre<TframeBaixaCemiterioManutencao>(TfrmBaixaUnificada::pgCemiterioManutencao, 51);
        QTreeWidget *l = f->lsvFaturasAbertas;
        ASSERT_EQ(l->topLevelItemCount(), 3);
        ClicaNaMarca(l, 0);   // the first row came ticked
        ClicaNaMarca(l, c.marcada);
        // Confirms that the two clicks left a single row ticked; with the first row still ticked
        // the order rule would not be tested.
        ASSERT_EQ(f->QtdFaturasMarcadas(), 1);
        // Messages from loading are dropped, so the text checked below comes from the settlement.
        rec.clear();
        baixa();
        EXPECT_EQ(!fatura(ids[c.marcada], "dtPago").isNull(), c.baixa) << rec.last().toStdString();
        if (!c.baixa)
            EXPECT_EQ(rec.last(), QStringLiteral("Não é possível baixar a fatura atual pois há faturas abertas!"));
    }
}

// The boleto on screen belongs to the plot sale, not to the maintenance booklet, whatever the flags say.
TEST_F(BaixaCemiterio, TheMaintenanceBookletOffersNoBoletoOnScreen)
{
    // Every condition is turned in favour of the boleto: the general parameter, the branch flags
    // without restriction, and contracts, sales and user all in branch 941. A false on the booklet
    // page can then only come from the kind of page.
    sql(QStringLiteral("insert into cntParametro (idParametro, nmParametro, vlBoolean) overriding system value"
                       " values (9333, 'BOLETO EM TELA NA BAIXA', true);"
                       "insert into tbgFilial (idFilial, nmFilial) overriding system value values (941, 'CEMITÉRIO DO CAIXA')"
                       " on conflict do nothing;"
                       "update tbgFilial set flBoletoEmTela = true, flBoletoEmTelaRestrito = false;"
                       "update CmtContrato set idFilial = 941;"
                       "update cmtVenda set idFilial = 941;"
                       "update segUsuario set idFilial = 941 where idPessoa = 940"));
    // The login in SetUp happened before the user's branch was changed in the table, so the value
    // held for the session is set by hand.
    Local->idFilialUsuario = 941;
    parcelaVenda(QStringLiteral("01/2030"), QStringLiteral("date '2030-01-10'"), QStringLiteral("50.00"));
    parcelaManutencao(QStringLiteral("01/2030"), QStringLiteral("date '2030-01-10'"), QStringLiteral("25.00"));
    auto *jazigo = abre<TframeBaixaCemiterioJazigo>(TfrmBaixaUnificada::pgCemiterioJazigo, 60);
    ASSERT_TRUE(jazigo);
    // The control for the check below: were it false here too, the false of the booklet page would
    // prove nothing.
    EXPECT_TRUE(jazigo->flBoletoEmTela) << "the flags allow it on the plot sale";
    auto *manutencao = abre<TframeBaixaCemiterioManutencao>(TfrmBaixaUnificada::pgCemiterioManutencao, 51);
    ASSERT_TRUE(manutencao);
    EXPECT_FALSE(manutencao->flBoletoEmTela);
}

// Agreement instalments that fall due on the same date are ticked, shown and paid as a group. Four
// of them form two pairs, 30,00 + 30,00 in November and 40,00 + 40,00 in December, beside one
// ordinary instalment.
TEST_F(BaixaCemiterio, AgreementInstalmentsOfOneDateGoTogether)
{
    sql(QStringLiteral("insert into cmtAcordo (idAcordo, idContrato, idStatusAcordo) overriding system value values (90, 51, 1)"));
    // Last year's November and December are past on whichever day the test runs, so the agreement
    // rows are late and their lack of interest means something.
    const int ano = QDate::currentDate().year() - 1;
    // The references, 08 and 09, differ from the due month, November, so grouping by reference
    // would not give the expected pairs.
    const QList<int> nov{parcelaManutencao(QStringLiteral("08/%1").arg(ano), QStringLiteral("date '%1-11-10'").arg(ano), QStringLiteral("30.00"), 90),
                         parcelaManutencao(QStringLiteral("09/%1").arg(ano), QStringLiteral("date '%1-11-10'").arg(ano), QStringLiteral("30.00"), 90)};
    parcelaManutencao(QStringLiteral("10/%1").arg(ano), QStringLiteral("date '%1-12-10'").arg(ano), QStringLiteral("40.00"), 90);
    parcelaManutencao(QStringLiteral("11/%1").arg(ano), QStringLiteral("date '%1-12-10'").arg(ano), QStringLiteral("40.00"), 90);
    // An ordinary instalment three months late carries the maintenance rates.
    parcelaManutencao(QStringLiteral("01/%1").arg(ano + 1), QStringLiteral("current_date - interval '3 months'"), QStringLiteral("100.00"));
    MessageRecorder rec;

    // Opened by Ctrl+4: the first due date's agreement rows, list disabled, their sum in the value box.
    auto *f = abre<TframeBaixaCemiterioManutencao>(TfrmBaixaUnificada::pgCemiterioManutencao, 51);
    QTreeWidget *l = f->lsvFaturasAbertas;
    // Returns the positions of the ticked rows. It reads `l` at each call, and the list stays the
    // same one when the page is loaded again.
    auto marcadas = [&] {
        QList<int> r;
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            if (l->topLevelItem(i)->checkState(0) == Qt::Checked)
                r << i;
        return r;
    };
    ASSERT_EQ(l->topLevelItemCount(), 5);
    EXPECT_EQ(marcadas(), (QList<int>{0, 1}));
    // With the list disabled the user cannot untick one of the pair and pay the other alone.
    EXPECT_FALSE(l->isEnabled());
    EXPECT_EQ(valor(), Dinheiro::reais(60));
    EXPECT_EQ(l->topLevelItem(0)->text(3), QStringLiteral("0,00"));   // agreement rows carry no interest
    // The same sum as on a sale: 3% of 100,00, then 2% of 103,00. It shows that the zero above
    // comes from the agreement and not from missing rates.
    EXPECT_EQ(l->topLevelItem(4)->text(3), QStringLiteral("3,00"));
    EXPECT_EQ(l->topLevelItem(4)->text(4), QStringLiteral("2,06"));
    // Back from the paid page the same rows are ticked again.
    f->pgcFaturas->setCurrentWidget(f->tbsFaturasPagas);
    f->pgcFaturas->setCurrentWidget(f->tbsFaturasAbertas);
    EXPECT_EQ(marcadas(), (QList<int>{0, 1}));
    EXPECT_FALSE(l->isEnabled());

    // Read by a barcode of December: that date's rows, not the first row's.
    tela->LimpaTela();
    // No instalment has the reference 12/ of that year: the December rows are 10/ and 11/. The
    // month read is therefore matched against the due date.
    f = abre<TframeBaixaCemiterioManutencao>(TfrmBaixaUnificada::pgCemiterioManutencao, 51, QStringLiteral("12/%1").arg(ano), true);
    EXPECT_EQ(marcadas(), (QList<int>{2, 3}));
    // 40,00 + 40,00; the earlier pair stays open and is not added.
    EXPECT_EQ(valor(), Dinheiro::reais(80));

    // Settling the first date's pair.
    tela->LimpaTela();
    // Without a reference the page goes back to the earliest pair, which is then settled by a
    // single click.
    f = abre<TframeBaixaCemiterioManutencao>(TfrmBaixaUnificada::pgCemiterioManutencao, 51);
    baixa();
    for (int id : nov)
        EXPECT_FALSE(fatura(id, "dtPago").isNull()) << rec.texts().join(QLatin1Char('|')).toStdString();
    // Paid together, but still authenticated one by one.
    ASSERT_EQ(autenticadas.size(), 2);
    // For maintenance the second field is the contract's code, where a plot sale puts the sale's
    // code, and the receipt text changes in the same way.
    EXPECT_EQ(autenticadas[0].campos.value(1), QStringLiteral("556"));
    EXPECT_EQ(autenticadas[0].rcContrato, QStringLiteral("do Contrato: 556"));
}

// Unlike the plot sale dialog, a name is matched from its beginning: mar finds both MARIA and
// MARCOS, while lima does not find MARCOS LIMA. Case is ignored in both dialogs. Code 7000 belongs
// to the plan contract that 555 and 556 share.
TEST_F(BaixaCemiterio, CemeteryContractLocateDialog)
{
    // The apostrophe near the start of this name lets o'n test both the quoting and the match from
    // the beginning. The contract has no plan, so the search for 7000 must leave it out.
    sql(QStringLiteral("insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) overriding system value"
                       " values (9403, 'O''NEIL SANTOS', true);"
                       "insert into CmtContrato (idContrato, cdContrato, idPessoa) overriding system value values (52, 557, 9403)"));
    struct Caso {
        int opcao;
        const char *texto;
        QStringList contratos;
    };
    const Caso casos[] = {
        {0, "555", {QStringLiteral("555")}},
        {0, "abc", {}},   // not a number: nothing, no error
        {1, "A-77", {QStringLiteral("555")}},
        {2, "7000", {QStringLiteral("555"), QStringLiteral("556")}},
        {3, "mar", {QStringLiteral("555"), QStringLiteral("556")}},
        {3, "o'n", {QStringLiteral("557")}},
        {3, "lima", {}},   // begins with, not contains
    };
    MessageRecorder rec;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        cashdesk::TfrmLocalizaContratoCemiterio dlg;
        dlg.show();
        dlg.cmbLocalizaPor->setCurrentIndex(c.opcao);
        dlg.EdtTextoLocaliza->setText(QString::fromUtf8(c.texto));
        rec.clear();
        // The button starts this search, where the plot sale test used Enter.
        dlg.btnLocaliza->click();
        QStringList achados;
        for (int i = 0; i < dlg.lista->topLevelItemCount(); ++i)
            achados << dlg.lista->topLevelItem(i)->text(0);
        achados.sort();
        EXPECT_EQ(achados, c.contratos);
        if (c.contratos.isEmpty())
            EXPECT_EQ(rec.last(), QStringLiteral("Nenhum Contrato foi localizado!"));
    }
    // Ctrl+4 loads the chosen contract on page 3.
    parcelaManutencao(QStringLiteral("01/2099"), QStringLiteral("date '2099-01-10'"), QStringLiteral("25.00"));
    tela = std::make_unique<TfrmBaixaUnificada>();
    tela->show();
    testsupport::QuandoModal([](QWidget *w) {
        auto *dlg = qobject_cast<cashdesk::TfrmLocalizaContratoCemiterio *>(w);
        if (!dlg) {
            w->close();
            return;
        }
        // Searched with the dialog's initial choice, which must be the contract code, since 556 is
        // no other kind of code in the data.
        dlg->EdtTextoLocaliza->setText(QStringLiteral("556"));
        dlg->btnLocaliza->click();
        tecla(dlg->lista, Qt::Key_Return);
    });
    tecla(tela->edtCdBarras, Qt::Key_4, Qt::ControlModifier);
    // Asserted rather than expected, because the cast below is unchecked and right only on this
    // page.
    ASSERT_EQ(tela->PaginaAtual(), TfrmBaixaUnificada::pgCemiterioManutencao);
    auto *f = static_cast<TframeBaixaCemiterioManutencao *>(tela->FrameAtual());
    EXPECT_EQ(f->IDPrincipal, 51);
    EXPECT_EQ(f->lblCdContratoPlano->text(), QStringLiteral("7000"));
    EXPECT_EQ(f->lblNmPessoa->text(), QStringLiteral("MARCOS LIMA"));
    EXPECT_EQ(valor(), Dinheiro::reais(25));
}

// The land-lot page uses the same edit dialog with two more charges, the IGPM and the expenses,
// under the same limits: not above the loaded value and not below zero.
TEST_F(BaixaCemiterio, LandLotEditOfTheFourCharges)
{
    // The charge type switches the IGPM on and sets one expense of 10, one of 0 and one null, so
    // the total must cope with a null part. The instalment is 40 days late, which makes the
    // charges appear. Contract 50 belongs to the dbLoteamento schema and is not the cemetery's
    // contract 50.
    sql(QStringLiteral(
        "insert into dbLoteamento.TipoCobranca (idTipoCobranca, prMulta, prJuros, prIGPM, flUtilizarIGPM,"
        " vlDespesaAdministrativa, vlDespesaExtraJudicial, vlDespesaJudicial) overriding system value"
        " values (1, 2, 1, 0.5, true, 10, 0, null);"
        "insert into dbLoteamento.logradouro (idLogradouro, dsLogradouro) overriding system value values (1, 'RUA A');"
        "insert into dbLoteamento.quadra (idQuadra) overriding system value values (1);"
        "insert into dbLoteamento.lote (idLote, idQuadra) overriding system value values (1, 1);"
        "insert into dbLoteamento.contrato (idContrato, nmCliente, cdCPF, idLote, idLogradouro, nnResidencia, idTipoCobranca)"
        " overriding system value values (50, 'COMPRADOR', '11144477735', 1, 1, '12', 1);"
        "insert into dbLoteamento.fatura (idContrato, cdReferencia, vlFatura, dtVencimento, cdParcela, flEntrada)"
        " values (50, '01/2030', 1000.00, current_date - 40, '1', false)"));
    tela = std::make_unique<TfrmBaixaUnificada>();
    tela->show();
    ASSERT_TRUE(tela->MostraPagina(TfrmBaixaUnificada::pgLoteamento));
    auto *f = static_cast<cashdesk::TframeBaixaLoteamento *>(tela->FrameAtual());
    f->ExibeInformacoes(50, QString(), false);
    QTreeWidget *l = f->lsvFaturasAbertas;
    ASSERT_EQ(l->topLevelItemCount(), 1);
    // The menu: the edit first, then the removals.
    QStringList itens;
    for (QAction *a : f->popOpcoesLoteamento->actions())
        itens << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(itens, (QStringList{QStringLiteral("Editar Multa / Juros"), QStringLiteral("-"), QStringLiteral("Remover Multa"),
                                  QStringLiteral("Remover Juros"), QStringLiteral("Remover IGPM"),
                                  QStringLiteral("Remover Despesas"), QStringLiteral("-"), QStringLiteral("Remover Tudo")}));
    MessageRecorder rec;
    l->setCurrentItem(nullptr);
    f->actEditarMultaJuros->trigger();
    EXPECT_EQ(rec.last(), QStringLiteral("Selecione a Fatura que Dejesa Editar a Multa e/ou Juros"));

    // Ticked so that the value box counts the row at the end; made current because the edit works
    // on the current row.
    ClicaNaMarca(l, 0);
    l->setCurrentItem(l->topLevelItem(0));
    // Reads a charge from the list, one column to the right of `sub`: 3 is the fine in column 4, 4
    // the interest, 5 the IGPM and 6 the expenses in column 7. LeValor's result is dereferenced,
    // so the cell must hold a readable amount.
    auto leitura = [&](int sub) { return *cashdesk::TframeBaixaPAI::LeValor(l->topLevelItem(0)->text(sub + 1)); };
    // Read before any edit, because these loaded amounts are the upper limits of the dialog.
    const Dinheiro multa = leitura(3), juros = leitura(4), igpm = leitura(5), despesas = leitura(6);
    // With a charge of zero, the cases one cent above it would no longer test a real amount.
    ASSERT_GT(igpm, Dinheiro());
    ASSERT_GT(despesas, Dinheiro());
    struct Caso {
        double igpm, despesas;
        const char *recusa;
    };
    // One rule is broken at a time while the other charge is a valid 0. The accepted case is last
    // because the row is not loaded again between cases and its values stay.
    const Caso casos[] = {
        {igpm.paraDouble() + 0.01, 0, "O Valor do IGPM Não pode Ser Maior que o Valor Original do IGPM"},
        {-1, 0, "O Valor do IGPM Não pode Ser Negativo"},
        {0, despesas.paraDouble() + 0.01, "O Valor da Despesa Não pode Ser Maior que o Valor Original das Despesas"},
        {0, -1, "O Valor da Despesa Não pode Ser Negativo"},
        {1.00, 2.00, nullptr},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.igpm);
        rec.clear();
        bool visiveis = false;
        // Capturing by reference works because the trigger below returns after the dialog has
        // closed, while `visiveis` and `c` still exist.
        testsupport::QuandoModal([&](QWidget *w) {
            auto *dlg = qobject_cast<TfrmEditarMultaJuros *>(w);
            if (!dlg) {
                w->close();
                return;
            }
            // isHidden tells whether the field itself was hidden, whatever the state of its
            // parents. The two extra fields must be offered on this page.
            visiveis = !dlg->edtIGPM->isHidden() && !dlg->edtDespesas->isHidden();
            // Interest at its full value and a fine of zero are both acceptable, so a refusal can
            // only concern the IGPM or the expenses.
            dlg->edtJuros->setValor(juros.paraDouble());
            dlg->edtMulta->setValor(0);
            dlg->edtIGPM->setValor(c.igpm);
            dlg->edtDespesas->setValor(c.despesas);
            dlg->Button1->click();
            if (dlg->isVisible())
                dlg->btnCancelar->click();
        });
        f->actEditarMultaJuros->trigger();
        EXPECT_TRUE(visiveis);
        if (c.recusa) {
            EXPECT_EQ(rec.last(), QString::fromUtf8(c.recusa));
            // The refused dialog was cancelled, so the IGPM is still the loaded one and serves as
            // the limit for the next case.
            EXPECT_EQ(leitura(5), igpm);
        }
    }
    // Results of the accepted case: the fine typed as zero, the IGPM as 1,00 and the expenses as
    // 2,00.
    EXPECT_EQ(l->topLevelItem(0)->text(4), QStringLiteral("0,00"));
    EXPECT_EQ(l->topLevelItem(0)->text(6), QStringLiteral("1,00"));
    EXPECT_EQ(l->topLevelItem(0)->text(7), QStringLiteral("2,00"));
    // 1000,00 + 0,00 fine + 1,00 IGPM + 2,00 expenses makes 1003,00, plus the interest that was
    // left as loaded.
    EXPECT_EQ(valor(), Dinheiro::reais(1003) + juros);
    Q_UNUSED(multa);
}

} // namespace
