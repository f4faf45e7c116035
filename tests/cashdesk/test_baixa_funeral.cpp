// The funeral debts at the cash desk: a service order's instalments (payment form 15 first, boletos
// handed in left out), the reference asked for, the person block, the settlement and its authentication
// line; a component sale; the locate dialogs behind Ctrl+7 and Ctrl+8, all through the screen's widgets.
#include "cashdesk/telas/frameBaixaOS.h"
#include "cashdesk/telas/frmBaixaUnificada.h"
#include "cashdesk/telas/frmLocalizaDebitos.h"
#include "cashdesk/telas/frmNotificacaoAtrasos.h"
#include "core/ui/FloatEdt.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/Modal.h"
#include "tests/support/PgFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

using cashdesk::TframeBaixaDebito;
using cashdesk::TframeBaixaOS;
using cashdesk::TframeBaixaVendaComponentes;
using cashdesk::TfrmBaixaUnificada;
using testsupport::DbTest;
using testsupport::MessageRecorder;

namespace {

// Sets up an operator session, four people and one contract in the database, then lets each test
// insert its own orders, sales and invoices and read the result from the screen's widgets. Helpers
// write rows straight to the tables, abre loads a debt into its frame, and refs turns a list into
// text that can be compared. The screen is built on first use and shared by the whole test, so
// debts are inserted before they are opened. Settlements end in a replaced authentication callback
// that collects its data in autenticadas.
class BaixaFuneral : public DbTest {
protected:
    // The base set-up runs first because the login and the inserts below need its database. The
    // ids are given explicitly, hence "overriding system value", so tests can name people by
    // number: 1 is a natural person with CPF and phone, 2 a legal person, 3 has an apostrophe and
    // an accent in the name, 4 is the deceased of the orders made by os(). Contract 70, numbered
    // 7070, belongs to person 1.
    void SetUp() override
    {
        DbTest::SetUp();
        idCaixa = entraComo(930, QStringLiteral("FUNERAL1"), {103010000});
        sql(QStringLiteral(
            "insert into tbgFilial (idFilial, nmFilial) overriding system value values (1, 'MATRIZ');"
            "insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica, cdCPF, cdFoneSMS) overriding system value values"
            " (1, 'JOSE DA SILVA', true, '52998224725', '62999887766'), (2, 'FUNERARIA LTDA', false, null, null),"
            " (3, 'MARIA D''ÁVILA', true, '11144477735', null), (4, 'FALECIDO UM', true, null, null);"
            "insert into tbgPessoaFisica (idPessoa, cdCPF, cdRG, dtNascimento) values"
            " (1, '52998224725', '1234567', '1950-02-03'), (3, '11144477735', null, null);"
            "insert into tbgPessoaJuridica (idPessoa, nmRazaoSocial, cdCNPJ) values (2, 'FUNERARIA LTDA ME', '11222333000181');"
            "insert into cntContrato (idContrato, cdContrato, idPessoa) overriding system value values (70, 7070, 1);"));
        // The factory is reached by reference and outlives the test, so the previous one is kept
        // for TearDown. The replacement captures this and must not stay installed once the fixture
        // is gone.
        antiga = TframeBaixaDebito::FabricaAutenticacao();
        TframeBaixaDebito::FabricaAutenticacao() = [this](QWidget *, const cashdesk::DadosDaAutenticacao &d) { autenticadas << d; };
    }
    // Undoes SetUp in reverse: the callback pointing at this fixture is replaced first, then the
    // screen is destroyed while the base fixture is still up.
    void TearDown() override
    {
        TframeBaixaDebito::FabricaAutenticacao() = antiga;
        tela.reset();
        DbTest::TearDown();
    }

    // Returns the generated idOS, which opens the frame, and not cdOS, which the labels and the
    // authentication show. The deceased is person 4 in all orders, and the default contract is an
    // invalid QVariant, bound as null, which makes an order without a contract.
    int os(int cdOS, int solicitante, const QVariant &contrato = QVariant())
    {
        return ownerValue(QStringLiteral("insert into funOS (cdOS, dtOS, idFilialCadastro, idSolicitante, idFalecido, idContrato)"
                                         " values (:c, '2024-04-02', 1, :s, 4, :ct) returning idOS"),
                          {{QStringLiteral("c"), cdOS}, {QStringLiteral("s"), solicitante}, {QStringLiteral("ct"), contrato}})
            .toInt();
    }
    // Value and due date travel as text and are cast by the database, so no binary rounding
    // touches the amount. Both discount columns are 10 in every invoice made here, so a settlement
    // that took them would pay less than the face value. The kind is null unless a test gives one.
    int fatura(const QString &ref, const QString &valor, const QString &vencimento, const QVariant &tipo = QVariant())
    {
        return ownerValue(QStringLiteral("insert into cntFatura (cdReferencia, vlFatura, dtVencimento, flPlano, idTipoFatura,"
                                         " vlDescontoAutomatico, vlDesconto) values (:r, cast(:v as numeric),"
                                         " cast(:d as timestamp), false, :t, 10, 10) returning idFatura"),
                          {{QStringLiteral("r"), ref}, {QStringLiteral("v"), valor}, {QStringLiteral("d"), vencimento},
                           {QStringLiteral("t"), tipo}})
            .toInt();
    }
    // Writes the invoice and then the row that ties it to the order. The payment form lives in
    // that second row, not in the invoice. The idFatura returned lets a test mark the invoice
    // later as paid or handed in.
    int parcelaOS(int idOS, const QString &ref, const QString &valor, const QString &vencimento, int forma = 1,
                  const QVariant &tipo = QVariant())
    {
        const int f = fatura(ref, valor, vencimento, tipo);
        sql(QStringLiteral("insert into funFaturaOS (idOS, idFatura, idFormaPagamento) values (%1, %2, %3)").arg(idOS).arg(f).arg(forma));
        return f;
    }
    // Builds the screen at the first call and returns the same one afterwards. Tests that open
    // several debts in a loop therefore also check that each load replaces what the previous one
    // left.
    TfrmBaixaUnificada &screen()
    {
        if (!tela) {
            tela = std::make_unique<TfrmBaixaUnificada>();
            tela->show();
        }
        return *tela;
    }
    // F has to be the frame class of the page asked for, since the cast result is used at once.
    // EXPECT is used because the ASSERT macros need a function returning void. Pending events are
    // run before returning, so the caller reads the widgets after any queued work. The leitor flag
    // is passed on to the frame, where it changes how a reference with earlier open ones is
    // received.
    template <class F> F *abre(int pagina, int id, const QString &ref = QString(), bool leitor = false)
    {
        EXPECT_TRUE(screen().MostraPagina(pagina));
        auto *f = qobject_cast<F *>(tela->FrameAtual());
        f->ExibeInformacoes(id, ref, leitor);
        QApplication::processEvents();
        return f;
    }
    // Puts order and ticks into one value: a ticked row gets a star, so "02/2030*" followed by
    // "01/2030" means two rows with the first ticked. A row without a check box reads as unticked.
    static QStringList refs(QTreeWidget *l)
    {
        QStringList r;
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            r << l->topLevelItem(i)->text(0) + (l->topLevelItem(i)->checkState(0) == Qt::Checked ? QStringLiteral("*") : QString());
        return r;
    }
    // sendEvent delivers the key before returning, so when the key opens a modal dialog this call
    // comes back only after that dialog has closed. It also leaves the event with the caller,
    // which is why one on the stack will do.
    static void tecla(QWidget *w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent k(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(w, &k);
    }

    // The logged-in operator, expected as idPessoaBaixa in what the screen settles.
    int idCaixa = 0;
    std::unique_ptr<TfrmBaixaUnificada> tela;
    // Filled by the callback installed in SetUp, one entry per call; a settlement that was refused
    // leaves it empty.
    QList<cashdesk::DadosDaAutenticacao> autenticadas;
    TframeBaixaDebito::Autenticacao antiga;
};

// Payment form 15 first whatever its due date, then by due date; a boleto handed in at the desk is neither
// open nor paid; the first row is ticked with its value in the total.
TEST_F(BaixaFuneral, OrderInstalmentsFormFifteenFirstAndHandedInBoletosLeftOut)
{
    const int id = os(501, 1);
    // Inserted first and due first, so neither insertion order nor due date alone would put the
    // form 15 row on top.
    parcelaOS(id, QStringLiteral("01/2030"), QStringLiteral("100.00"), QStringLiteral("2030-01-10"));
    parcelaOS(id, QStringLiteral("02/2030"), QStringLiteral("250.00"), QStringLiteral("2030-02-10"), 15);
    // Due before both others: if it were not left out, it would show up in the list ahead of
    // 01/2030.
    const int recebida = parcelaOS(id, QStringLiteral("03/2030"), QStringLiteral("100.00"), QStringLiteral("2029-12-10"));
    sql(QStringLiteral("insert into cntBoletosRecebidos (idFatura, idBoleto, idBancoBoleto, idUsuario) values (%1, 1, 1, %2)")
            .arg(recebida).arg(idCaixa));
    MessageRecorder rec;
    auto *f = abre<TframeBaixaOS>(TfrmBaixaUnificada::pgOS, id);
    EXPECT_EQ(refs(f->lsvFaturasAbertas), (QStringList{QStringLiteral("02/2030*"), QStringLiteral("01/2030")}));
    // The total is that of the ticked row alone, 250 and not 350.
    EXPECT_DOUBLE_EQ(tela->edtValor()->Valor(), 250.0);
    EXPECT_TRUE(tela->btnBaixar()->isEnabled());
    EXPECT_EQ(f->lblTipoDeFatura->text(), QStringLiteral("Parcelas de OS"));
    EXPECT_EQ(f->lblCdOS->text(), QStringLiteral("501"));
    EXPECT_EQ(f->lblDtOS->text(), QStringLiteral("02/04/2024"));
    f->pgcFaturas->setCurrentWidget(f->tbsFaturasPagas);
    EXPECT_EQ(f->lsvFaturasPagas->topLevelItemCount(), 0);
    // No contract: no notice.
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(QStringLiteral(" | ")).toStdString();
}

// An order on a contract: the contract's overdue notice (here a late material rental) names the contract
// and its holder, not the applicant; the first instalment is still ticked.
TEST_F(BaixaFuneral, OrderOnAContractWarnsOfTheContractsArrears)
{
    // The validity is counted from the database's current date, so the rental is three days late
    // whenever the test runs.
    sql(QStringLiteral("insert into cnvLocacao (cdLocacao, idContrato, dtLocacao, dtValidade)"
                       " values (88, 70, '2024-01-05', current_date - 3)"));
    // The applicant is person 3 while the contract belongs to person 1, so the notice and the
    // person block must show different names.
    const int id = os(502, 3, 70);
    parcelaOS(id, QStringLiteral("01/2030"), QStringLiteral("100.00"), QStringLiteral("2030-01-10"));
    MessageRecorder rec;
    QStringList avisos;
    // Has to be registered before the order is opened, because the notice is modal and holds up
    // the load until it closes. Every modal window is closed, so an unexpected one cannot block
    // the test, but only the arrears notice is recorded.
    testsupport::QuandoModal([&](QWidget *w) {
        if (auto *n = qobject_cast<TfrmNotificacaoAtrasos *>(w))
            avisos << n->lblContrato->text() + QStringLiteral(" | ") + n->lblTitular->text();
        w->close();
    });
    auto *f = abre<TframeBaixaOS>(TfrmBaixaUnificada::pgOS, id);
    // Comparing the whole list also checks that the notice came up exactly once.
    EXPECT_EQ(avisos, QStringList{QStringLiteral("Contrato TAVORO : 7070 | Titular : JOSE DA SILVA")});
    EXPECT_EQ(f->lblNmPessoa->text(), QStringLiteral("MARIA D'ÁVILA"));
    EXPECT_EQ(f->lsvFaturasAbertas->topLevelItem(0)->checkState(0), Qt::Checked);
}

// The applicant as a natural or a legal person.
TEST_F(BaixaFuneral, PersonBlockOfTheApplicant)
{
    // The captions are part of the expectation because the same labels change meaning: for a legal
    // person the RG pair carries the company name and the birth pair is blank.
    struct Caso { int pessoa; const char *tipo, *doc, *docValor, *rg, *rgValor, *nasc, *nascValor, *sms; };
    // The CPF and the phone are stored as bare digits and shown formatted, 62999887766 as (62)
    // 99988-7766, while the CNPJ is expected as stored.
    const Caso casos[] = {
        {1, "Pessoa Física", "CPF:", "529.982.247-25", "RG:", "1234567", "Nascimento:", "03/02/1950", "(62) 99988-7766"},
        {2, "Pessoa Jurídica", "CNPJ:", "11222333000181", "Razão Social:", "FUNERARIA LTDA ME", "", "", ""},
    };
    MessageRecorder rec;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.pessoa);
        // Gives orders 601 and 602, so the two cases do not share a number.
        const int id = os(600 + c.pessoa, c.pessoa);
        parcelaOS(id, QStringLiteral("01/2030"), QStringLiteral("10.00"), QStringLiteral("2030-01-10"));
        auto *f = abre<TframeBaixaOS>(TfrmBaixaUnificada::pgOS, id);
        EXPECT_EQ(f->lblFlPessoaFisica->text(), QString::fromUtf8(c.tipo));
        EXPECT_EQ(f->lblCPF->text(), QString::fromUtf8(c.doc));
        EXPECT_EQ(f->lblCdCPF->text(), QString::fromUtf8(c.docValor));
        EXPECT_EQ(f->lblRG->text(), QString::fromUtf8(c.rg));
        EXPECT_EQ(f->lblCdRG->text(), QString::fromUtf8(c.rgValor));
        EXPECT_EQ(f->lblNascimento->text(), QString::fromUtf8(c.nasc));
        EXPECT_EQ(f->lblDtNascimento->text(), QString::fromUtf8(c.nascValor));
        EXPECT_EQ(f->lblFoneSMS->text(), QString::fromUtf8(c.sms));
        // The branch row holds nothing but its name, so the text ends at the separator.
        EXPECT_EQ(f->lblNmFilial->text(), QStringLiteral("MATRIZ - "));
        EXPECT_TRUE(f->lblCdTelefones->text().isEmpty());
    }
    // Clearing puts the captions back.
    tela->LimpaTela();
    // The frame is fetched by page and not as the current one, since clearing may leave another
    // page in front. The last case loaded was the legal person, so finding "CPF:" again shows that
    // the caption was really reset.
    auto *f = qobject_cast<TframeBaixaOS *>(tela->FrameDaPagina(TfrmBaixaUnificada::pgOS));
    EXPECT_EQ(f->IDPrincipal, 0);
    EXPECT_EQ(f->lblCPF->text(), QStringLiteral("CPF:"));
    EXPECT_TRUE(f->lblCdOS->text().isEmpty());
}

// The reference asked for: ticked when open, told when paid or absent (then the paid list is shown).
TEST_F(BaixaFuneral, ReferenceAskedForOpenPaidOrAbsent)
{
    const int id = os(700, 1);
    parcelaOS(id, QStringLiteral("01/2030"), QStringLiteral("10.00"), QStringLiteral("2030-01-10"));
    parcelaOS(id, QStringLiteral("02/2030"), QStringLiteral("20.00"), QStringLiteral("2030-02-10"));
    const int paga = parcelaOS(id, QStringLiteral("12/2029"), QStringLiteral("30.00"), QStringLiteral("2029-12-10"));
    // A paid instalment without a settling user is listed with empty user columns.
    sql(QStringLiteral("update cntFatura set dtPago = '2029-12-09 10:30', vlPago = 30 where idFatura = %1").arg(paga));
    // The marcadas text is the open list joined with bars, pagina the tab index (0 open, 1 paid),
    // and an empty mensagem means nothing was said. The first two cases differ only in leitor: the
    // tick is the same, but with the flag set the older open 01/2030 brings the refusal. In the
    // last two no row stays ticked, although the same screen had 02/2030 ticked just before.
    const struct { const char *ref; bool leitor; const char *marcadas; int pagina; const char *mensagem; } casos[] = {
        {"02/2030", false, "01/2030|02/2030*", 0, ""},
        {"02/2030", true, "01/2030|02/2030*", 0,
         "Não é permitido baixar o mês 02/2030.\nExistem faturas anteriores em aberto.\n\nApós fechar esta mensagem, "
         "selecione outra fatura ou pressione F12 para voltar ao início."},
        {"12/2029", false, "01/2030|02/2030", 1, "A referência '12/2029' já está paga!"},
        {"05/2031", false, "01/2030|02/2030", 1, "A referência '05/2031' não foi encontrada!"},
    };
    MessageRecorder rec;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.ref);
        // Without this the silent first case could not be told apart, and a message of one case
        // could satisfy the next.
        rec.clear();
        auto *f = abre<TframeBaixaOS>(TfrmBaixaUnificada::pgOS, id, QString::fromLatin1(c.ref), c.leitor);
        EXPECT_EQ(refs(f->lsvFaturasAbertas).join(QLatin1Char('|')), QString::fromLatin1(c.marcadas));
        EXPECT_EQ(f->pgcFaturas->currentIndex(), c.pagina);
        EXPECT_EQ(rec.last(), QString::fromUtf8(c.mensagem));
        if (c.pagina == 1) {
            // ASSERT stops here if the row is missing, since the lines below use it directly.
            ASSERT_EQ(f->lsvFaturasPagas->topLevelItemCount(), 1);
            EXPECT_EQ(f->lsvFaturasPagas->topLevelItem(0)->text(3), QStringLiteral("09/12/2029 10:30"));
            // Column 5 stays empty because the update above set no settling user; the row is
            // listed all the same, unlike in the component sale.
            EXPECT_TRUE(f->lsvFaturasPagas->topLevelItem(0)->text(5).isEmpty());
        }
    }
}

// "&Baixar": the instalment (a kind-2 invoice: no discount columns here, so none) is settled at its row's
// value and authenticated with the order number, the reference and the amount as digits.
TEST_F(BaixaFuneral, SettlementAuthenticatesTheOrderInstalment)
{
    const int id = os(9876, 1);
    // Kind 2 with the usual 10 in both discount columns: the full 1234.50 is expected to be paid.
    const int f1 = parcelaOS(id, QStringLiteral("05/2024"), QStringLiteral("1234.50"), QStringLiteral("2024-05-10"), 1, 2);
    MessageRecorder rec;
    abre<TframeBaixaOS>(TfrmBaixaUnificada::pgOS, id);
    // More than is owed, so the check below also shows that vlPago takes the instalment's value
    // and not the amount received.
    tela->edtRecebido()->setValor(2000);
    tela->btnBaixar()->click();
    // Joining in SQL keeps the two decimals of the numeric. If either column were null the whole
    // text would be null, so this also proves that both were written.
    EXPECT_EQ(ownerValue(QStringLiteral("select vlPago || '/' || idPessoaBaixa from cntFatura where idFatura = %1").arg(f1)).toString(),
              QStringLiteral("1234.50/%1").arg(idCaixa));
    // The recorded messages are printed on failure, because a refused settlement explains itself
    // there. The entry is indexed next, hence ASSERT.
    ASSERT_EQ(autenticadas.size(), 1) << rec.texts().join(QStringLiteral(" | ")).toStdString();
    const cashdesk::DadosDaAutenticacao &a = autenticadas[0];
    // The reference loses its slash, 05/2024 to 052024, and the amount its separator, 1234.50 to
    // 123450.
    EXPECT_EQ(a.campos.mid(0, 4), (QStringList{QStringLiteral("02"), QStringLiteral("9876"), QStringLiteral("052024"),
                                               QStringLiteral("123450")}));
    EXPECT_EQ(a.rcContrato, QStringLiteral("da OS: 9876"));
    EXPECT_EQ(a.rcNome, QStringLiteral("JOSE DA SILVA"));
}

// A component sale: due-date order only, the "OS:" label always empty, a paid instalment without a
// settling user left out of the paid list, and the receipt's "da Venda:".
TEST_F(BaixaFuneral, ComponentSale)
{
    const int idOS = os(800, 1);
    // The buyer is person 3 although the linked order was applied for by person 1, so the name
    // shown must come from the sale. The order is linked and the "OS:" label is still expected
    // empty.
    const int venda = ownerValue(QStringLiteral("insert into funVenda (cdVenda, dtVenda, idFilialVende, idPessoa, idOS,"
                                                " dsPontoRefReside) values (4321, '2024-06-01', 1, 3, %1, 'PERTO DA PRAÇA')"
                                                " returning idVenda").arg(idOS)).toInt();
    QList<int> ids;
    // Inserted from the latest due date to the earliest, so the order expected in the open list
    // cannot come from insertion order.
    for (auto [ref, venc] : {std::pair{"02/2030", "2030-02-10"}, std::pair{"01/2030", "2030-01-10"},
                             std::pair{"11/2029", "2029-11-10"}, std::pair{"10/2029", "2029-10-10"}}) {
        ids << fatura(QString::fromLatin1(ref), QStringLiteral("40.00"), QString::fromLatin1(venc));
        sql(QStringLiteral("insert into funFaturaVenda (idVenda, idFatura) values (%1, %2)").arg(venda).arg(ids.last()));
    }
    // Indexes follow the insertion above: ids[2] is 11/2029, paid by the operator, and ids[3] is
    // 10/2029, paid with no user, which is why the paid list below has one row.
    sql(QStringLiteral("update cntFatura set dtPago = localtimestamp, vlPago = 40, idPessoaBaixa = %1 where idFatura = %2;"
                       "update cntFatura set dtPago = localtimestamp, vlPago = 40 where idFatura = %3")
            .arg(idCaixa).arg(ids[2]).arg(ids[3]));
    MessageRecorder rec;
    auto *f = abre<TframeBaixaVendaComponentes>(TfrmBaixaUnificada::pgVendaComponentes, venda);
    EXPECT_EQ(refs(f->lsvFaturasAbertas), (QStringList{QStringLiteral("01/2030*"), QStringLiteral("02/2030")}));
    EXPECT_EQ(f->lblCdVenda->text(), QStringLiteral("4321"));
    EXPECT_TRUE(f->lblCdOS->text().isEmpty());
    EXPECT_EQ(f->lblNmPessoa->text(), QStringLiteral("MARIA D'ÁVILA"));
    EXPECT_EQ(f->lblPontoReferencia->text(), QStringLiteral("PERTO DA PRAÇA"));
    f->pgcFaturas->setCurrentWidget(f->tbsFaturasPagas);
    EXPECT_EQ(refs(f->lsvFaturasPagas), QStringList{QStringLiteral("11/2029")});
    f->pgcFaturas->setCurrentWidget(f->tbsFaturasAbertas);
    // Ticks the row again after the tab changes, so the settlement does not depend on the first
    // tick lasting through them.
    f->lsvFaturasAbertas->topLevelItem(0)->setCheckState(0, Qt::Checked);
    tela->edtRecebido()->setValor(40);
    tela->btnBaixar()->click();
    ASSERT_EQ(autenticadas.size(), 1) << rec.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(autenticadas[0].rcContrato, QStringLiteral("da Venda: 4321"));
    EXPECT_EQ(autenticadas[0].campos.value(1), QStringLiteral("4321"));
}

// Ctrl+7: orders or, in "Venda" mode, sales; numbers compared as numbers (other text finds nothing),
// names containing the text (an apostrophe included); a sale chosen opens on the component-sale page.
TEST_F(BaixaFuneral, LocateOrdersAndSalesFromCtrlSeven)
{
    // Order 901 has applicant 3 and a contract held by person 1; order 902 has neither. Searches
    // by applicant name and by holder would therefore give different results.
    const int idOS = os(901, 3, 70);
    os(902, 1);
    const int venda = ownerValue(QStringLiteral("insert into funVenda (cdVenda, idPessoa, idOS) values (55, 3, %1)"
                                                " returning idVenda").arg(idOS)).toInt();
    // The opcao value is the index in the search combo. "90X" must not match 901 by its digits,
    // and "d'ávila" in lower case must find "D'ÁVILA". "FALECIDO" finds two because both orders
    // share person 4. In sale mode 7070 finds nothing, even though sale 55 hangs on an order of
    // that contract.
    const struct { bool venda; int opcao; const char *texto; int linhas; } casos[] = {
        {false, 1, "901", 1}, {false, 1, "90X", 0}, {false, 0, "7070", 1}, {false, 4, "d'ávila", 1},
        {false, 5, "FALECIDO", 2}, {false, 2, "11144477735", 1},
        {true, 1, "55", 1}, {true, 0, "7070", 0}, {true, 4, "'", 1}, {true, 1, "abc", 0},
    };
    MessageRecorder rec;
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.texto) + (c.venda ? " venda" : " os"));
        // A new dialog for each case, so no mode, option or result is carried over.
        cashdesk::TfrmLocalizaOS dlg;
        (c.venda ? dlg.rdbVenda : dlg.rdbOS)->setChecked(true);
        dlg.cmbLocalizaPor->setCurrentIndex(c.opcao);
        dlg.EdtTextoLocaliza->setText(QString::fromUtf8(c.texto));
        rec.clear();
        tecla(dlg.EdtTextoLocaliza, Qt::Key_Return);
        EXPECT_EQ(dlg.lista->topLevelItemCount(), c.linhas);
        if (c.linhas == 0)
            EXPECT_EQ(rec.last(), c.venda ? QStringLiteral("Não foi localizada nenhuma Venda.") : QStringLiteral("Não foi localizada nenhuma OS."));
    }
    // The whole way: Ctrl+7 on the screen, "Venda", the number, Enter twice.
    screen();
    // Installed before the key is sent, as Ctrl+7 does not return until the dialog closes. Any
    // other modal window is just closed.
    testsupport::QuandoModal([](QWidget *w) {
        auto *dlg = qobject_cast<cashdesk::TfrmLocalizaOS *>(w);
        if (!dlg) {
            w->close();
            return;
        }
        dlg->rdbVenda->setChecked(true);
        // No search option is picked here, so the dialog's initial one has to find the sale by its
        // number.
        dlg->EdtTextoLocaliza->setText(QStringLiteral("55"));
        // The first Enter, in the text field, runs the search; the second, on the list, chooses
        // the row and closes the dialog.
        tecla(dlg->EdtTextoLocaliza, Qt::Key_Return);
        tecla(dlg->lista, Qt::Key_Return);
    });
    tecla(tela->edtCdBarras, Qt::Key_7, Qt::ControlModifier);
    EXPECT_EQ(tela->PaginaAtual(), TfrmBaixaUnificada::pgVendaComponentes);
    EXPECT_EQ(tela->FrameAtual()->IDPrincipal, venda);
    // The sale was inserted without invoices, so opening it gives this message and leaves nothing
    // to settle.
    EXPECT_EQ(rec.last(), QStringLiteral("Não existem Faturas Abertas nesta Venda!"));
    EXPECT_FALSE(tela->btnBaixar()->isEnabled());
}

// Ctrl+8: sales by number, order or person; none found says so.
TEST_F(BaixaFuneral, LocateSalesFromCtrlEight)
{
    // Sale 61 was bought by person 3 on an order of JOSE DA SILVA, and sale 62 by JOSE DA SILVA
    // himself with no order. "SILVA" finding only 62 shows that the buyer is searched and not the
    // order's applicant.
    const int idOS = os(950, 1);
    ownerValue(QStringLiteral("insert into funVenda (cdVenda, idPessoa, idOS) values (61, 3, %1) returning idVenda").arg(idOS));
    ownerValue(QStringLiteral("insert into funVenda (cdVenda, idPessoa) values (62, 1) returning idVenda"));
    const struct { int opcao; const char *texto; const char *achadas; } casos[] = {
        {0, "62", "62"}, {1, "950", "61"}, {2, "SILVA", "62"}, {2, "ávila", "61"}, {1, "x", ""},
    };
    MessageRecorder rec;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        cashdesk::TfrmLocalizaVenda dlg;
        dlg.cmbLocalizaPor->setCurrentIndex(c.opcao);
        dlg.EdtTextoLocaliza->setText(QString::fromUtf8(c.texto));
        rec.clear();
        // Searches through the button, where the Ctrl+7 test uses Enter.
        dlg.btnLocaliza->click();
        QStringList achadas;
        for (int i = 0; i < dlg.lista->topLevelItemCount(); ++i)
            achadas << dlg.lista->topLevelItem(i)->text(0);
        EXPECT_EQ(achadas.join(QLatin1Char(',')), QString::fromLatin1(c.achadas));
        if (achadas.isEmpty())
            EXPECT_EQ(rec.last(), QStringLiteral("Não foi localizada nenhuma OS."));
    }
}

} // namespace
