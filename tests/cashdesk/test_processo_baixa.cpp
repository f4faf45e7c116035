// The settlement run against the database, driven by a small participant instead of a frame: the
// payment lines and their allocation, each invoice in its own transaction with its share of the header,
// documents and lines, a failure halfway and the run going on; and the documents dialog through its widgets.
#include "cashdesk/baixa/DocumentosDaBaixa.h"
#include "cashdesk/baixa/ProcessoDeBaixa.h"
#include "cashdesk/telas/frmDocumentosDaBaixa.h"
#include "billing/debito/DebitoAutomatico.h"
#include "core/Local.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/ui/FloatEdt.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/PgFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace cashdesk;
using testsupport::DbTest;
using util::Dinheiro;

namespace {

// The parse result is dereferenced without a check, so the text must be a valid amount with a
// decimal point, such as "79.90".
Dinheiro R(const char *texto) { return *Dinheiro::deTexto(QString::fromLatin1(texto)); }

// Records the steps it is called for; may refuse an invoice in PreBaixa or PosBaixa.
class Participante : public ParticipanteDaBaixa {
public:
    void InicioDoProcessoDeBaixa() override { passos << QStringLiteral("inicio"); }
    // Notes the step before deciding, so a refused invoice still leaves its "pre" in passos. A
    // refusal is the return of false with the reason in Erro; on success Erro is emptied.
    bool PreBaixa(int id, const QDateTime &, QString &Erro) override
    {
        passos << QStringLiteral("pre %1").arg(id);
        Erro = id == recusaPre ? QStringLiteral("recusada antes") : QString();
        return id != recusaPre;
    }
    // Same contract as PreBaixa, but called after the invoice was settled and before its commit,
    // so a refusal here has to undo rows already written.
    bool PosBaixa(int id, const QDateTime &, QString &Erro) override
    {
        passos << QStringLiteral("pos %1").arg(id);
        Erro = id == recusaPos ? QStringLiteral("recusada depois") : QString();
        return id != recusaPos;
    }
    void PosCommit(int id) override
    {
        passos << QStringLiteral("commit %1").arg(id);
        if (aoConfirmar)
            aoConfirmar(id);
    }
    // Keeps the amount as formatted for the user, with a decimal comma, so the expected steps read
    // like "autentica 11 50,00 03/2027". The dates are left out of the record.
    void Autenticar(int id, Dinheiro vl, const QString &ref, const QDate &, const QDateTime &) override
    {
        passos << QStringLiteral("autentica %1 %2 %3").arg(id).arg(vl.formatado(), ref);
    }
    void FinalDoProcessoDeBaixa() override { passos << QStringLiteral("final"); }
    // The steps in the order of the calls. The list grows over several runs of the same test
    // unless it is cleared.
    QStringList passos;
    // Zero refuses nothing, since no test uses an invoice with that id.
    int recusaPre = 0, recusaPos = 0;
    std::function<void(int)> aoConfirmar;
};

// Builds the smallest database a settlement needs and gives the tests short helpers: fatura() and
// documento() prepare the input, alocacoes() and linhas() turn the written rows into one
// comparable text, and frame records the callbacks. The dialog tests and the cancellation tests
// derive from it.
class ProcessoBaixa : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        sql("insert into tbgFilial (idFilial, nmFilial) overriding system value values (1, 'Matriz')");
        // Bank 3 lacks the flag that shows it at the settlement; the dialog's test relies on its
        // absence from the list.
        sql("insert into tbgBanco (idBanco, nmBanco, flExibeNaTelaDeBaixa) overriding system value values"
            " (1, 'CAIXA', true), (2, 'BRADESCO', true), (3, 'OCULTO', false)");
        // Types 2, 3 and 4 are the ones the tests use. 'ANTIGO' has the display flag but form 0,
        // and 'ESCONDIDO' has a form but no flag; neither is expected in the dialog. documento()
        // repeats the pairs of type and form from here.
        sql("insert into finTipoPagamento (idTipoPagamento, nmTipoPagamento, idFormaPagamentoAntiga,"
            " flExigeDadosDeposito, flExigeDadosCartao, flExibeNaTelaDeBaixa) overriding system value values"
            " (2, 'CARTÃO DE CRÉDITO', 3, false, true, true), (3, 'PIX', 5, true, false, true),"
            " (4, 'CHEQUE', 2, false, false, true), (5, 'ANTIGO', 0, false, false, true),"
            " (6, 'ESCONDIDO', 7, false, false, false)");
        sql("insert into cntTipoFatura (idTipoFatura, nmTipoFatura) overriding system value values"
            " (1, 'MENSALIDADE'), (5, 'OUTRA'), (11, 'COM DESCONTO') on conflict do nothing");
        entraComo(7, QStringLiteral("CAIXA1"), {103010000});
        // The branch is set on both sides, in the session here and in the user's row next. Logging
        // in as another user needs both again, as the later tests do.
        Local->idFilialUsuario = 1;
        sql("update segUsuario set idFilial = 1 where idPessoa = 7");   // the cashier's desk
    }

    // Inserts the invoice and returns the marked invoice with the same values, as if the user had
    // just ticked it. The two are independent afterwards: tests change the row by SQL to imitate a
    // change made after the marking. Interest and fine are not filled in here.
    FaturaMarcada fatura(int id, const char *valor, int tipo = 1, const char *descAuto = "0", const char *desc = "0")
    {
        sql(QStringLiteral("insert into cntFatura (idFatura, cdReferencia, dtVencimento, vlFatura, idTipoFatura,"
                           " vlDescontoAutomatico, vlDesconto) overriding system value values"
                           " (%1, '03/2027', '2027-03-10', %2, %3, %4, %5)")
                .arg(id).arg(QLatin1String(valor)).arg(tipo).arg(QLatin1String(descAuto), QLatin1String(desc)));
        FaturaMarcada f;
        f.idFatura = id;
        f.cdReferencia = QStringLiteral("03/2027");
        f.dtVencimento = QDate(2027, 3, 10);
        f.vlFatura = R(valor);
        f.idTipoFatura = tipo;
        f.vlDescontoAutomatico = R(descAuto);
        f.vlDesconto = R(desc);
        return f;
    }
    // Long overdue, with interest of 1% a month and a fine of 2%: the desk charges interest and fine on it.
    void atrasada(int id)
    {
        // Needs the invoice's row to exist, so it comes after fatura(). Only the row becomes
        // overdue; the marked invoice in the test keeps its due date of 2027.
        sql(QStringLiteral("update cntFatura set dtVencimento = '2020-03-10' where idFatura = %1;"
                           "insert into cmtParametroJurosMulta (flManutencao, prJuros, prMulta) values (false, 1, 2)"
                           " on conflict do nothing").arg(id));
    }
    // Both ids are copied as given and not looked up, so the pair must match SetUp: 4 with 2 for
    // the cheque, 2 with 3 for the card, 3 with 5 for PIX.
    static DocumentoDaBaixa documento(int idTipo, int idForma, const char *valor, const QString &obs = {})
    {
        DocumentoDaBaixa d;
        d.tipo.idTipoPagamento = idTipo;
        d.tipo.idFormaPagamentoAntiga = idForma;
        d.vlPagamento = R(valor);
        d.dsObservacoes = obs;
        return d;
    }
    // "fatura:valor" of every allocation row, by key.
    QString alocacoes()
    {
        // The cast fixes two decimals, so 30 reads "30.00", and the order by key is the order of
        // writing. With no rows string_agg gives null, which reads here as an empty text.
        return ownerValue("select string_agg(idFatura || ':' || vlPago::numeric(15,2), ' ' order by idFaturaPagamento)"
                          " from finFaturaPagamento").toString();
    }
    QString linhas()
    {
        // The payment lines in the same form, as "type:amount". These are the ids of
        // finTipoPagamento and not the older forms found in tbgPagamentoDoc.
        return ownerValue("select string_agg(idTipoPagamento || ':' || vlPagamento::numeric(15,2), ' ' order by idPagamento)"
                          " from finPagamento").toString();
    }
    int conta(const QString &texto) { return ownerValue(texto).toInt(); }
    QString texto(const QString &t) { return ownerValue(t).toString(); }

    testsupport::MessageRecorder msgs;
    // The run keeps calling this object, so refusals set on it between two calls of Baixa take
    // effect in the second.
    Participante frame;
};

// Runs the action and returns the text of the exception, or an empty text when nothing was thrown,
// so comparing with QString() asserts success. It lets a test go on to inspect the database after
// a failure.
QString erroDe(const std::function<void()> &f)
{
    try {
        f();
    } catch (const std::exception &e) {
        return QString::fromStdString(e.what());
    }
    return QString();
}

} // namespace

// The documents are used up in the order they were given. Invoice 11 takes the cheque's 30.00 and
// 20.00 of the card; the card's remaining 50.00 pay invoice 12.
TEST_F(ProcessoBaixa, DocumentosRepartidosNaOrdemDasFaturas)
{
    const QList<FaturaMarcada> faturas = {fatura(11, "50"), fatura(12, "50")};
    TProcessoDeBaixa p(Local->Sessao(), frame, {documento(4, 2, "30", QStringLiteral("cheque 1")), documento(2, 3, "70")},
                       R("100"));
    ASSERT_EQ(p.Pagamentos().size(), 2);   // the documents cover the total: no cash line
    p.Baixa(faturas, false);

    EXPECT_EQ(p.Baixadas(), QList<int>({11, 12}));
    EXPECT_EQ(alocacoes(), QStringLiteral("11:30.00 11:20.00 12:50.00"));
    EXPECT_EQ(linhas(), QStringLiteral("4:30.00 2:70.00"));
    EXPECT_EQ(texto("select dsPagamento from finPagamento where idTipoPagamento = 4"), QStringLiteral("cheque 1"));
    // One header for the whole run, with the sum of both invoices.
    EXPECT_EQ(texto("select vlPagamento::text from tbgPagamento"), QStringLiteral("100.00"));
    // The documents are recorded with the older form ids, 2 and 3, where the lines above carry the
    // types 4 and 2.
    EXPECT_EQ(texto("select string_agg(idFormaPagamento || ':' || vlPagamento, ' ' order by idPagamentoDoc) from tbgPagamentoDoc"),
              QStringLiteral("2:30.00 3:70.00"));
    // The header is linked once to each invoice, although invoice 11 was paid from two lines and
    // so has two allocations.
    EXPECT_EQ(conta("select count(*) from tbgFaturaPagamento"), 2);
    EXPECT_EQ(conta("select count(*) from cntFatura where dtPago is not null and idPessoaBaixa = 7 and idFilialBaixa = 1"), 2);
    // "commit 11" comes before "pre 12": each invoice is finished, and its receipt authenticated,
    // before the next one starts. The opening and closing steps happen once for the run.
    EXPECT_EQ(frame.passos, QStringList({"inicio", "pre 11", "pos 11", "commit 11", "autentica 11 50,00 03/2027",
                                         "pre 12", "pos 12", "commit 12", "autentica 12 50,00 03/2027", "final"}));
    EXPECT_EQ(msgs.loadingTexts, QStringList({QStringLiteral("Baixando Fatura...\nAguarde...")}));   // one window
    EXPECT_FALSE(msgs.loadingOpen);
}

// With no documents the whole total becomes a single line of type 1, from which both invoices
// draw: 50.00 and 29.90 out of 79.90.
TEST_F(ProcessoBaixa, SemDocumentosUmaLinhaEmEspecie)
{
    const QList<FaturaMarcada> faturas = {fatura(11, "50"), fatura(12, "29.90")};
    TProcessoDeBaixa p(Local->Sessao(), frame, {}, R("79.90"));
    ASSERT_EQ(p.Pagamentos().size(), 1);
    EXPECT_EQ(p.Pagamentos()[0].idTipoPagamento, 1);
    EXPECT_EQ(p.Pagamentos()[0].vlPagamento, R("79.90"));
    p.Baixa(faturas, false);
    EXPECT_EQ(linhas(), QStringLiteral("1:79.90"));
    EXPECT_EQ(alocacoes(), QStringLiteral("11:50.00 12:29.90"));
    // The header, like its links to the invoices, is written for a run with documents; a run in
    // cash alone leaves these tables empty.
    EXPECT_EQ(conta("select count(*) from tbgPagamento"), 0);
    EXPECT_EQ(conta("select count(*) from tbgFaturaPagamento"), 0);
}

// The documents add up to 100 for a total of 40. The cheque is used in full and the card gives
// only the 10.00 still needed, so the lines match what was owed and not what was handed over.
TEST_F(ProcessoBaixa, DocumentosAlemDoTotalNaoViramLinha)
{
    // The constructor receives the total and the documents but no invoices, so the run can be
    // built before the invoice is inserted.
    TProcessoDeBaixa p(Local->Sessao(), frame, {documento(4, 2, "30"), documento(2, 3, "70")}, R("40"));
    p.Baixa({fatura(11, "40")}, false);
    EXPECT_EQ(linhas(), QStringLiteral("4:30.00 2:10.00"));
    EXPECT_EQ(texto("select vlPagamento::text from tbgPagamento"), QStringLiteral("40.00"));
    EXPECT_EQ(conta("select count(*) from tbgPagamentoDoc"), 2);   // the documents as typed
}

TEST_F(ProcessoBaixa, DocumentoDeValorZeroGravadoSemLinha)
{
    // The documents dialog accepts a document of R$ 0,00: the settlement records it and draws nothing on it.
    TProcessoDeBaixa p(Local->Sessao(), frame, {documento(4, 2, "50"), documento(2, 3, "0")}, R("50"));
    p.Baixa({fatura(11, "50")}, false);
    EXPECT_EQ(p.Baixadas(), QList<int>({11})) << msgs.last().toStdString();
    EXPECT_EQ(linhas(), QStringLiteral("4:50.00"));
    // The zero document has its row with form 3, beside a finPagamento that holds only the
    // cheque's line.
    EXPECT_EQ(texto("select string_agg(idFormaPagamento || ':' || vlPagamento, ' ' order by idPagamentoDoc) from tbgPagamentoDoc"),
              QStringLiteral("2:50.00 3:0.00"));
}

// Each case gives a discount that the invoice's kind decides whether to use. Kind 11 takes its own
// 4.25 and ignores the automatic 9.00, and kind 5 ignores the same 9.00 altogether.
TEST_F(ProcessoBaixa, DescontoPeloTipoDaFatura)
{
    const struct { int id; int tipo; const char *auto_; const char *desc; const char *esperado; } casos[] = {
        {21, 2, "7.50", "0", "7.50"},     // automatic discount
        {22, 11, "9.00", "4.25", "4.25"}, // its own discount
        {23, 5, "9.00", "0", "0.00"},     // no discount for other kinds
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.id);
        const FaturaMarcada f = fatura(c.id, "80", c.tipo, c.auto_, c.desc);
        // The rule is checked alone first and then through the value stored in the invoice, so a
        // failure shows whether the calculation or the writing is wrong.
        EXPECT_EQ(TProcessoDeBaixa::DescontoDaBaixa(f), R(c.esperado));
        // A new run for each invoice, because a run carries its lines and its list of settled
        // invoices from one call to the next.
        TProcessoDeBaixa p(Local->Sessao(), frame, {}, R("80"));
        p.Baixa({f}, false);
        EXPECT_EQ(texto(QStringLiteral("select vlDesconto::text from cntFatura where idFatura = %1").arg(c.id)),
                  QLatin1String(c.esperado));
    }
}

// The amount to distribute is the invoice plus its charges: 100.00 + 3.00 + 2.06 = 105.06. The
// fine is 2% of the 103.00 already including interest.
TEST_F(ProcessoBaixa, MultaEJurosEntramNoValorRepartido)
{
    FaturaMarcada f = fatura(31, "100");
    atrasada(31);
    f.vlJuros = R("3.00");
    f.vlMulta = R("2.06");
    TProcessoDeBaixa p(Local->Sessao(), frame, {}, R("105.06"));
    // The second argument is true in the two tests whose invoices carry interest or fine, and
    // false in the others.
    p.Baixa({f}, true);
    EXPECT_EQ(alocacoes(), QStringLiteral("31:105.06"));
    EXPECT_EQ(linhas(), QStringLiteral("1:105.06"));
    // The invoice keeps the total paid and, separately, the interest and the fine that came with
    // the marked invoice.
    EXPECT_EQ(texto("select vlPago || ' ' || vlJuros || ' ' || vlMulta from cntFatura where idFatura = 31"),
              QStringLiteral("105.06 3.00 2.06"));
    EXPECT_TRUE(frame.passos.contains(QStringLiteral("autentica 31 105,06 03/2027")));
}

TEST_F(ProcessoBaixa, TotalMenorQueOCobradoCompletaEmEspecie)
{
    FaturaMarcada f = fatura(31, "100");
    atrasada(31);
    f.vlJuros = R("3.00");
    TProcessoDeBaixa p(Local->Sessao(), frame, {documento(2, 3, "60")}, R("100"));
    p.Baixa({f}, true);
    EXPECT_EQ(linhas(), QStringLiteral("2:60.00 1:43.00"));
    // The header follows the amount charged and not the total given to the constructor.
    EXPECT_EQ(texto("select vlPagamento::text from tbgPagamento"), QStringLiteral("103.00"));
}

// The total of 180 is held as card 40, PIX 100 and cash 40. Invoice 41 uses the card and 10.00 of
// PIX. When the run goes on, invoice 42 takes 60.00 of PIX, and invoice 43 takes the last 30.00 of
// it and the 40.00 in cash.
TEST_F(ProcessoBaixa, FalhaNaSegundaEContinuacao)
{
    const QList<FaturaMarcada> faturas = {fatura(41, "50"), fatura(42, "60"), fatura(43, "70")};
    // Excluding the invoice after it was marked makes the server refuse it in the middle of the
    // run.
    sql("update cntFatura set flExcluida = true where idFatura = 42");
    TProcessoDeBaixa p(Local->Sessao(), frame, {documento(2, 3, "40"), documento(3, 5, "100")}, R("180"));
    ASSERT_EQ(p.Pagamentos().size(), 3);   // card, PIX and the cash rest

    // The text is a prefix for the phase that failed, followed by the server's own reason.
    const QString erro = erroDe([&] { p.Baixa(faturas, false); });
    EXPECT_EQ(erro, QStringLiteral("ERRO ao baixar a fatura: \n\nA fatura foi excluída."));
    // Invoice 41 was committed in its own transaction, so the failure of 42 does not undo it.
    EXPECT_EQ(p.Baixadas(), QList<int>({41}));
    // A run that stops does not reach its closing step and does not try the invoices after the
    // failed one.
    EXPECT_FALSE(frame.passos.contains(QStringLiteral("final")));
    EXPECT_FALSE(frame.passos.contains(QStringLiteral("pre 43")));
    // The first invoice keeps its rows only.
    EXPECT_EQ(alocacoes(), QStringLiteral("41:40.00 41:10.00"));
    // The PIX line holds only the 10.00 used so far and the unused cash line is not written. The
    // lines grow with the invoices, so after a stop they still equal what was received.
    EXPECT_EQ(linhas(), QStringLiteral("2:40.00 3:10.00"));
    EXPECT_EQ(texto("select vlPagamento::text from tbgPagamento"), QStringLiteral("50.00"));
    EXPECT_EQ(conta("select count(*) from tbgFaturaPagamento where idFatura <> 41"), 0);
    EXPECT_EQ(conta("select count(*) from cntFatura where dtPago is not null"), 1);

    // The same run goes on with what is left, without a second header or set of documents.
    sql("update cntFatura set flExcluida = false where idFatura = 42");
    // Emptied so that the "final" checked below can only come from the second call.
    frame.passos.clear();
    // The same object must be used: it still knows the header, the documents and what is left on
    // each line. Only the invoices not yet settled are passed.
    p.Baixa({faturas[1], faturas[2]}, false);
    // The list adds up over both calls.
    EXPECT_EQ(p.Baixadas(), QList<int>({41, 42, 43}));
    EXPECT_EQ(frame.passos.last(), QStringLiteral("final"));
    EXPECT_EQ(conta("select count(*) from tbgPagamento"), 1);
    EXPECT_EQ(conta("select count(*) from tbgPagamentoDoc"), 2);
    EXPECT_EQ(conta("select count(*) from tbgFaturaPagamento"), 3);
    // Invoice 42 gets its full 60.00 from PIX, so the failed attempt used up none of it: 100 less
    // the 10 of invoice 41 leaves 90.
    EXPECT_EQ(alocacoes(), QStringLiteral("41:40.00 41:10.00 42:60.00 43:30.00 43:40.00"));
    // The PIX line has grown from 10.00 to its full 100.00 in the same row, and the cash line
    // appears now that invoice 43 needed it.
    EXPECT_EQ(linhas(), QStringLiteral("2:40.00 3:100.00 1:40.00"));
    EXPECT_EQ(texto("select sum(vlPagamento)::numeric(15,2)::text from finPagamento"), QStringLiteral("180.00"));
    EXPECT_EQ(texto("select vlPagamento::text from tbgPagamento"), QStringLiteral("180.00"));
}

// The header and the documents are written in the first invoice's transaction. When that invoice
// goes back they go with it, and the next attempt has to write them again.
TEST_F(ProcessoBaixa, FalhaDaPrimeiraNaoDeixaCabecalho)
{
    const QList<FaturaMarcada> faturas = {fatura(51, "50"), fatura(52, "50")};
    // Refuses after the settlement of the invoice, when its rows were already written but not
    // committed.
    frame.recusaPos = 51;
    TProcessoDeBaixa p(Local->Sessao(), frame, {documento(2, 3, "100")}, R("100"));
    EXPECT_EQ(erroDe([&] { p.Baixa(faturas, false); }),
              QStringLiteral("ERRO ao finalizar a baixa da fatura: \n\nrecusada depois"));
    EXPECT_TRUE(p.Baixadas().isEmpty());
    // Covers the header, the documents, the links, the lines and the allocations, so no
    // half-written settlement can remain unnoticed.
    for (const char *t : {"tbgPagamento", "tbgPagamentoDoc", "tbgFaturaPagamento", "finPagamento", "finFaturaPagamento"})
        EXPECT_EQ(conta(QStringLiteral("select count(*) from %1").arg(QLatin1String(t))), 0) << t;
    EXPECT_EQ(conta("select count(*) from cntFatura where dtPago is not null"), 0);

    // The same run is tried again: invoice 51 now passes and 52 is refused before it begins. The
    // message starts with "ao iniciar" in place of "ao finalizar", according to the step that
    // refused.
    frame.recusaPos = 0;
    frame.recusaPre = 52;
    EXPECT_EQ(erroDe([&] { p.Baixa(faturas, false); }),
              QStringLiteral("ERRO ao iniciar a baixa da fatura: \n\nrecusada antes"));
    EXPECT_EQ(p.Baixadas(), QList<int>({51}));
    // The retry wrote the header that the first attempt lost, and wrote it once.
    EXPECT_EQ(conta("select count(*) from tbgPagamento"), 1);
    EXPECT_EQ(alocacoes(), QStringLiteral("51:50.00"));
}

TEST_F(ProcessoBaixa, FaturaQueOSettleNaoDeixaPagaParaSemAutenticar)
{
    // Something on the server keeps invoice 56 open: the settle procedure says so and the invoice goes back.
    sql("create function fn_teste_mantem_aberta() returns trigger language plpgsql as"
        " $$ begin new.dtPago := null; return new; end $$;"
        "create trigger tg_teste_mantem_aberta before update on cntFatura for each row"
        " when (new.idFatura = 56) execute function fn_teste_mantem_aberta()");
    // The trigger fires only for invoice 56, so invoice 55 shows that what came before the stop
    // stands.
    const QList<FaturaMarcada> faturas = {fatura(55, "50"), fatura(56, "50")};
    TProcessoDeBaixa p(Local->Sessao(), frame, {}, R("100"));
    EXPECT_EQ(erroDe([&] { p.Baixa(faturas, false); }),
              QStringLiteral("ERRO ao baixar a fatura: \n\nA fatura não foi baixada."));
    // Invoice 56 stops right after its "pre": no closing step, no commit and, above all, no
    // authentication of a receipt for an invoice that is still open.
    EXPECT_EQ(frame.passos, QStringList({"inicio", "pre 55", "pos 55", "commit 55", "autentica 55 50,00 03/2027", "pre 56"}));
    EXPECT_EQ(alocacoes(), QStringLiteral("55:50.00"));   // nothing of 56 stays
    EXPECT_EQ(p.Baixadas(), QList<int>({55}));
    // One loading window for the run, closed when it stopped.
    EXPECT_EQ(msgs.loadingTexts, QStringList({QStringLiteral("Baixando Fatura...\nAguarde...")}));
    EXPECT_FALSE(msgs.loadingOpen);
}

// The invoice is marked while open and paid before the run reaches it, as when another desk is
// quicker. The server's state decides, not the marked copy.
TEST_F(ProcessoBaixa, FaturaPagaRecusada)
{
    const FaturaMarcada f = fatura(61, "50");
    sql("update cntFatura set dtPago = '2027-01-05', vlPago = 50 where idFatura = 61");
    // A document is given on purpose: a run in cash writes no tbgPagamento at all, and the check
    // that no header remains would then prove nothing.
    TProcessoDeBaixa p(Local->Sessao(), frame, {documento(2, 3, "50")}, R("50"));
    EXPECT_EQ(erroDe([&] { p.Baixa({f}, false); }), QStringLiteral("ERRO ao baixar a fatura: \n\nA fatura já está paga."));
    EXPECT_EQ(conta("select count(*) from finPagamento"), 0);
    EXPECT_EQ(conta("select count(*) from tbgPagamento"), 0);
    // The earlier payment date is kept and not overwritten by the refused settlement.
    EXPECT_EQ(texto("select dtPago::date::text from cntFatura where idFatura = 61"), QStringLiteral("2027-01-05"));
}

TEST_F(ProcessoBaixa, SemPermissaoNadaEGravado)
{
    const FaturaMarcada f = fatura(62, "50");
    // The login changes after the invoice was created, so the run itself takes place under a user
    // without codes.
    entraComo(8, QStringLiteral("OUTRO"), {});
    TProcessoDeBaixa p(Local->Sessao(), frame, {}, R("50"));
    const QString erro = erroDe([&] { p.Baixa({f}, false); });
    // Only the beginning is compared, so the rest of the server's wording may change.
    EXPECT_TRUE(erro.startsWith(QStringLiteral("ERRO ao baixar a fatura: \n\nSem permissão"))) << erro.toStdString();
    EXPECT_EQ(conta("select count(*) from finPagamento"), 0);
    EXPECT_EQ(conta("select count(*) from cntFatura where dtPago is not null"), 0);
}

TEST_F(ProcessoBaixa, ObservacoesGuardam150Caracteres)
{
    // The last of the 150 characters takes two bytes in UTF-8, so the text is 151 bytes long. A
    // limit counted in bytes anywhere on the way would cut it or refuse it.
    const QString obs = QString(149, QLatin1Char('x')) + QStringLiteral("é");
    TProcessoDeBaixa p(Local->Sessao(), frame, {documento(2, 3, "50", obs)}, R("50"));
    p.Baixa({fatura(71, "50")}, false);
    EXPECT_EQ(texto("select dsPagamento from finPagamento"), obs);
    EXPECT_EQ(texto("select dsObservacoes from tbgPagamentoDoc"), obs);
}

TEST_F(ProcessoBaixa, BoletoRecebidoEFilialRestrita)
{
    fatura(81, "50");
    // The boleto and its bank are passed in; the user 7 and the branch 1 found in the row come
    // from the session.
    MarcaBoletoComoRecebido(Local->Sessao(), 81, 900, 3);
    EXPECT_EQ(texto("select idBoleto || ' ' || idBancoBoleto || ' ' || idUsuario || ' ' || idFilial from cntBoletosRecebidos"),
              QStringLiteral("900 3 7 1"));

    // A copy, so taking the code away and giving it back does not change the session of the
    // logged-in user.
    TSessaoUsuario s = Local->Sessao();
    s.Permissoes.removeAll(QStringLiteral("120460001"));
    EXPECT_FALSE(PermiteCorbanFilialRestrita(s));   // no parameter row
    // The answers are walked through in order: a parameter that is missing or false denies; a true
    // one allows; a restricted branch denies again; and the code 120460001 lifts that restriction.
    sql("insert into cntParametro (idParametro, nmParametro, vlBoolean) overriding system value"
        " values (9333, 'BOLETO EM TELA NA BAIXA', false)");
    EXPECT_FALSE(PermiteCorbanFilialRestrita(s));
    sql("update cntParametro set vlBoolean = true where idParametro = 9333");
    EXPECT_TRUE(PermiteCorbanFilialRestrita(s));
    sql("update tbgFilial set flBoletoEmTelaRestrito = true where idFilial = 1");
    EXPECT_FALSE(PermiteCorbanFilialRestrita(s));
    s.Permissoes << QStringLiteral("120460001");
    EXPECT_TRUE(PermiteCorbanFilialRestrita(s));
}

TEST_F(ProcessoBaixa, FaturaAnualDoCarne)
{
    fatura(91, "120");
    fatura(92, "130");
    // Gives invoice 92 a due date different from the other's, so the result shows which of the two
    // it was taken from.
    sql("update cntFatura set dtVencimento = '2027-01-31' where idFatura = 92");
    sql("insert into cmtCarne (idCarne, flParcelaUnicaRetroativa) overriding system value values (1, false), (2, true)");
    sql("insert into cmtFaturaCarne (idCarne, idFatura) values (1, 91), (2, 92)");
    EXPECT_FALSE(VerificaFaturaAnual({}).FaturaAnual);
    // Both the retroactive permission and the date of 31/01/2027 come from invoice 92, the last in
    // the list. Asked about 91 alone, the permission is false.
    const FaturaAnualMarcada a = VerificaFaturaAnual({91, 92});   // the last one wins
    EXPECT_TRUE(a.FaturaAnual);
    EXPECT_TRUE(a.PermitePagarAnualRetroativo);
    EXPECT_EQ(a.dtVencimento, QDate(2027, 1, 31));
    EXPECT_FALSE(VerificaFaturaAnual({91}).PermitePagarAnualRetroativo);
}

// ---------------------------------------------------------------- the documents dialog

class DialogoDocumentos : public ProcessoBaixa {
protected:
    // The base SetUp comes first, because the dialog lists types and banks that it inserts. The
    // total is set before show(), and the tests expect it in the labels once the dialog is
    // visible.
    void SetUp() override
    {
        ProcessoBaixa::SetUp();
        dlg = std::make_unique<TfrmDocumentosDaBaixa>();
        dlg->vlTotal = R("100");
        dlg->show();
    }
    // The dialog is destroyed before the base takes down the fixture, so it does not outlive the
    // database it was filled from.
    void TearDown() override
    {
        dlg.reset();
        ProcessoBaixa::TearDown();
    }
    // findText gives -1 for an unknown name and the combo is then left without a selection, so a
    // misspelt type shows up in the checks that follow.
    void escolhe(const QString &tipo) { dlg->CmbFormaPagamento->setCurrentIndex(dlg->CmbFormaPagamento->findText(tipo)); }
    // Fills in no card or deposit details, so it can add only a type that asks for neither, such
    // as the cheque. For the others the button would answer with a message.
    void adiciona(const QString &tipo, double valor)
    {
        escolhe(tipo);
        dlg->EdtValor->setValor(valor);
        dlg->btnAdicionar->click();
    }
    std::unique_ptr<TfrmDocumentosDaBaixa> dlg;
};

TEST_F(DialogoDocumentos, MostraTiposEBancosDaBaixa)
{
    QStringList tipos;
    for (int i = 0; i < dlg->CmbFormaPagamento->count(); ++i)
        tipos << dlg->CmbFormaPagamento->itemText(i);
    // The types are in alphabetical order and not by id. 'ANTIGO' and 'ESCONDIDO' from SetUp are
    // both left out.
    EXPECT_EQ(tipos, QStringList({"CARTÃO DE CRÉDITO", "CHEQUE", "PIX"}));
    QStringList bancos;
    for (int i = 0; i < dlg->CmbBancoDeposito->count(); ++i)
        bancos << dlg->CmbBancoDeposito->itemText(i);
    // The first entry stands for no bank chosen. 'OCULTO' is missing because its display flag is
    // false.
    EXPECT_EQ(bancos, QStringList({"-- Selecione", "BRADESCO", "CAIXA"}));
    EXPECT_EQ(dlg->LblValorTotal->text(), QStringLiteral("100,00"));
    EXPECT_EQ(dlg->LblValorRestante->text(), QStringLiteral("100,00"));
    EXPECT_FALSE(dlg->btnOK->isEnabled());
    // Visibility is asked relative to the dialog, so the answer depends on the panel being shown
    // or hidden and not on the state of the window.
    EXPECT_TRUE(dlg->pnlCartao->isVisibleTo(dlg.get()));   // the first type is the card
    escolhe(QStringLiteral("CHEQUE"));
    EXPECT_FALSE(dlg->pnlCartao->isVisibleTo(dlg.get()));
    EXPECT_FALSE(dlg->pnlDadosDepositante->isVisibleTo(dlg.get()));
}

TEST_F(DialogoDocumentos, AdicionaAteORestanteERemove)
{
    dlg->EdtObservacoes->setText(QStringLiteral("cheque 1"));
    adiciona(QStringLiteral("CHEQUE"), 60);
    EXPECT_EQ(dlg->LblValorRestante->text(), QStringLiteral("40,00"));
    // OK needs one document, not full cover: 40,00 are still open here, and the settlement would
    // take them in cash.
    EXPECT_TRUE(dlg->btnOK->isEnabled());
    // The next document starts blank.
    EXPECT_EQ(dlg->EdtValor->Valor(), 0.0);
    EXPECT_TRUE(dlg->EdtObservacoes->text().isEmpty());
    // One cent above the 40,00 left. It is refused and the list stays as it was, so the next line
    // can add exactly the rest.
    adiciona(QStringLiteral("CHEQUE"), 40.01);
    EXPECT_EQ(msgs.last(), QStringLiteral("O valor digitado não pode ser maior que o restante."));
    EXPECT_EQ(dlg->LSV->topLevelItemCount(), 1);
    adiciona(QStringLiteral("CHEQUE"), 40);   // exactly the rest
    adiciona(QStringLiteral("CHEQUE"), 0);    // a document of 0 is accepted
    EXPECT_EQ(dlg->LSV->topLevelItemCount(), 3);
    EXPECT_EQ(dlg->LblValorRestante->text(), QStringLiteral("0,00"));

    msgs.clear();
    // Without a current line the button has nothing to remove and must say so.
    dlg->LSV->setCurrentItem(nullptr);
    dlg->btnRemover->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Você deve selecionar uma linha antes de clicar em 'Remover'"));
    for (int i = 0; i < 3; ++i) {
        // The first line is removed each time, as the remaining ones move up.
        dlg->LSV->setCurrentItem(dlg->LSV->topLevelItem(0));
        dlg->btnRemover->click();
    }
    EXPECT_EQ(dlg->LSV->topLevelItemCount(), 0);
    // Removing gives the amounts back to the rest, and with no document left OK is disabled again.
    EXPECT_EQ(dlg->LblValorRestante->text(), QStringLiteral("100,00"));
    EXPECT_FALSE(dlg->btnOK->isEnabled());
    EXPECT_TRUE(dlg->Documentos().isEmpty());
}

TEST_F(DialogoDocumentos, CartaoExigeAutenticacaoEDigitos)
{
    // One case per rule, in the order of the checks: code missing, code with 5 characters instead
    // of 6, card with 3 digits, and card with a letter among the four.
    const struct { const char *aut; const char *cartao; const char *erro; } casos[] = {
        {"", "1234", "Informe o Código de Autenticação."},
        {"12345", "1234", "Informe o Código de Autenticação deve contér 6 digitos."},
        {"123456", "123", "Informe os 4 últimos número do cartão."},
        {"123456", "12a4", "Informe os 4 últimos número do cartão."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.erro);
        escolhe(QStringLiteral("CARTÃO DE CRÉDITO"));
        dlg->edtAutenticacao->setText(QString::fromUtf8(c.aut));
        dlg->edtCartao->setText(QString::fromUtf8(c.cartao));
        dlg->EdtValor->setValor(10);
        dlg->btnAdicionar->click();
        EXPECT_EQ(msgs.last(), QString::fromUtf8(c.erro));
        EXPECT_EQ(dlg->LSV->topLevelItemCount(), 0);
    }
    // Letters are accepted in the authentication code, whose length is what counts, while the
    // card's four characters must be digits. The value is not typed again: the refused click
    // before this left the 10 in its field.
    dlg->edtAutenticacao->setText(QStringLiteral("A1B2C3"));
    dlg->edtCartao->setText(QStringLiteral("4321"));
    dlg->EdtObservacoes->setText(QStringLiteral("aut 77"));
    dlg->btnAdicionar->click();
    ASSERT_EQ(dlg->Documentos().size(), 1);
    const DocumentoDaBaixa d = dlg->Documentos()[0];
    // Type 2 and form 3 are the pair of the credit card in SetUp, so the document carries both ids
    // from the combo's selection.
    EXPECT_EQ(d.tipo.idTipoPagamento, 2);
    EXPECT_EQ(d.tipo.idFormaPagamentoAntiga, 3);
    EXPECT_EQ(d.cdAUT, QStringLiteral("A1B2C3"));
    EXPECT_EQ(d.cd4DigitosCartao, QStringLiteral("4321"));
    EXPECT_EQ(d.dsObservacoes, QStringLiteral("aut 77"));
    EXPECT_EQ(dlg->LSV->topLevelItem(0)->text(1), QStringLiteral("10,00"));
    // Changing the type clears what was typed for the card.
    dlg->edtAutenticacao->setText(QStringLiteral("999999"));
    // Goes through another type and back, because choosing the type already selected is no change
    // and would clear nothing.
    escolhe(QStringLiteral("PIX"));
    escolhe(QStringLiteral("CARTÃO DE CRÉDITO"));
    EXPECT_TRUE(dlg->edtAutenticacao->text().isEmpty());
}

// The requirements are met one at a time, and each click must complain about the next: bank, date,
// then name. This pins the order of the checks as well as their messages.
TEST_F(DialogoDocumentos, DepositoExigeBancoDataENome)
{
    escolhe(QStringLiteral("PIX"));
    EXPECT_TRUE(dlg->pnlDadosDepositante->isVisibleTo(dlg.get()));
    dlg->EdtValor->setValor(25.5);
    dlg->btnAdicionar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Informe o Banco do Déposito."));
    dlg->CmbBancoDeposito->setCurrentIndex(dlg->CmbBancoDeposito->findText(QStringLiteral("CAIXA")));
    dlg->btnAdicionar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("A data do Déposito é Obrigatória."));
    // A date typed in full that does not exist, 31/02/2027, gets the same message as an empty one.
    dlg->edtDtDeposito->setText(QStringLiteral("31022027"));
    dlg->btnAdicionar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("A data do Déposito é Obrigatória."));
    dlg->edtDtDeposito->setText(QStringLiteral("14122026"));
    // Spaces alone do not count as a name.
    dlg->edtNmDepositante->setText(QStringLiteral("   "));
    dlg->btnAdicionar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("O nome do depositante é obrigatório ."));
    EXPECT_EQ(dlg->LSV->topLevelItemCount(), 0);
    // The spaces around the name are removed before it is stored in the document.
    dlg->edtNmDepositante->setText(QStringLiteral(" Maria Souza "));
    dlg->btnAdicionar->click();
    ASSERT_EQ(dlg->Documentos().size(), 1);
    const DocumentoDaBaixa d = dlg->Documentos()[0];
    EXPECT_EQ(d.idBancoDeposito, 1);
    EXPECT_EQ(d.dtDeposito, QDate(2026, 12, 14));
    EXPECT_EQ(d.nmDepositante, QStringLiteral("Maria Souza"));
    // The edit works with a floating-point value; the document must hold exactly 25.50.
    EXPECT_EQ(d.vlPagamento, R("25.50"));
    EXPECT_EQ(dlg->LblValorRestante->text(), QStringLiteral("74,50"));

    // The dialog writes nothing; the settlement records its documents.
    EXPECT_EQ(conta("select count(*) from tbgPagamento"), 0);
    // Hands the dialog's list and total straight to a run, as a check that the documents have the
    // form the settlement expects.
    TProcessoDeBaixa p(Local->Sessao(), frame, dlg->Documentos(), dlg->vlTotal);
    p.Baixa({fatura(96, "100")}, false);
    EXPECT_EQ(texto("select idFormaPagamento || ' ' || idBancoDeposito || ' ' || dtDeposito::date || ' ' || nmDepositante"
                    " from tbgPagamentoDoc"),
              QStringLiteral("5 1 2026-12-14 Maria Souza"));
    // PIX covers 25.50 of the 100 and the remaining 74.50 become the cash line.
    EXPECT_EQ(linhas(), QStringLiteral("3:25.50 1:74.50"));
}

TEST_F(DialogoDocumentos, CancelarOuEscFechamSemOK)
{
    adiciona(QStringLiteral("CHEQUE"), 10);
    dlg->btnCancelar->click();
    // The dialog answers 2 for a cancel, which differs from both its 1 for OK and Qt's usual 0 for
    // a rejected dialog.
    EXPECT_EQ(dlg->result(), 2);

    // Resets the earlier 2, so the second check can only pass through the Esc key.
    dlg->setResult(0);
    dlg->show();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The key is sent to the combo and not to the dialog, since the focus is normally on a child
    // and Esc has to work from there. sendEvent delivers at once and does not take ownership, so
    // the event may live on the stack.
    QApplication::sendEvent(dlg->CmbFormaPagamento, &esc);
    EXPECT_EQ(dlg->result(), 2);
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(DialogoDocumentos, OKDevolveOsDocumentosNaOrdem)
{
    adiciona(QStringLiteral("CHEQUE"), 30);
    // Fifty characters too many: a line edit cuts text set by code to its maximum length, so 150
    // reach the document.
    dlg->EdtObservacoes->setText(QString(200, QLatin1Char('o')));
    adiciona(QStringLiteral("CHEQUE"), 20);
    EXPECT_EQ(dlg->EdtObservacoes->maxLength(), 150);
    dlg->btnOK->click();
    EXPECT_EQ(dlg->result(), 1);
    ASSERT_EQ(dlg->Documentos().size(), 2);
    EXPECT_EQ(dlg->Documentos()[0].vlPagamento, R("30"));
    EXPECT_EQ(dlg->Documentos()[1].dsObservacoes.size(), 150);
    // 30 and 20 out of 100 leave 50, and OK accepted the list with that amount still open.
    EXPECT_EQ(dlg->vlRestanteAtual(), R("50"));
}

// ---------------------------------------------------------------- boleto and debit of a settled invoice

namespace {

// Cancels the invoice's boleto and debit after the settle, as the frame base does.
class ParticipanteQueCancela : public Participante {
public:
    // Turns an exception of the cancellation into a refusal with its text, so the run undoes the
    // invoice and reports the reason in the same way as for any refusal. Unlike the base class it
    // does not note a "pos" step.
    bool PosBaixa(int id, const QDateTime &, QString &Erro) override
    {
        Erro.clear();
        try {
            CancelaBoletoDebito(Local->Sessao(), id, flRecebeuBoleto);
        } catch (const std::exception &e) {
            Erro = QString::fromStdString(e.what());
            return false;
        }
        return true;
    }
    // True when the client handed the boleto in; the cancellation tests expect no cancellation to
    // be queued then.
    bool flRecebeuBoleto = false;
};

} // namespace

// Adds a printed boleto and a count of queued cancellations to the settlement fixture. Its tests
// pass cancela to the run instead of frame, so the cancellation happens inside the invoice's
// transaction.
class CancelamentoNaBaixa : public ProcessoBaixa {
protected:
    // The boleto's number is the same as its key: %1 appears twice in the statement and both
    // places receive idBoleto.
    void boletoImpresso(int idFatura, int idBoleto)
    {
        sql(QStringLiteral("insert into braBoleto (idBoleto, idFatura, vlDocumento, dtVencimento, nnNossoNumero, flImpresso,"
                           " dtEmissao) values (%1, %2, 50, '2027-03-10', '%1', true, now())")
                .arg(idBoleto).arg(idFatura));
    }
    // Counts the queue rows with movement '02', the cancellation. Other movements of the boleto
    // are not included.
    int cancelamentos(int idBoleto)
    {
        return conta(QStringLiteral("select count(*) from braBoletoArquivoRemessa where idBoleto = %1 and cdMovimento = '02'")
                         .arg(idBoleto));
    }
    ParticipanteQueCancela cancela;
};

TEST_F(CancelamentoNaBaixa, CancelamentoQueFalhaDesfazABaixaSemCaixaDeMensagem)
{
    // The bank's queue takes no cancellation: the settle of the invoice goes back with it.
    sql("alter table braBoletoArquivoRemessa add constraint ck_teste_sem_cancelamento check (cdMovimento <> '02')");
    const FaturaMarcada f = fatura(101, "50");
    boletoImpresso(101, 7001);
    // Makes sure that the boleto is found as the invoice's latest before the run, otherwise there
    // would be nothing to cancel and the failure could not happen.
    EXPECT_EQ(UltimoBoletoDaFatura(101).idBoleto, 7001);
    EXPECT_EQ(UltimoBoletoDaFatura(101).idBancoBoleto, 2);
    TProcessoDeBaixa p(Local->Sessao(), cancela, {documento(2, 3, "50")}, R("50"));
    const QString erro = erroDe([&] { p.Baixa({f}, false); });
    // The outer prefix is the run's, for a refusal after the settlement, and the inner "ERRO: "
    // opens the text that came from the cancellation.
    EXPECT_TRUE(erro.startsWith(QStringLiteral("ERRO ao finalizar a baixa da fatura: \n\nERRO: "))) << erro.toStdString();
    // The reason travels only in the exception. A message box opened here would hold the
    // transaction while waiting for the user.
    EXPECT_TRUE(msgs.messages.isEmpty());
    EXPECT_EQ(cancelamentos(7001), 0);
    EXPECT_EQ(conta("select count(*) from cntFatura where dtPago is not null"), 0);
    for (const char *t : {"tbgPagamento", "finPagamento", "finFaturaPagamento"})
        EXPECT_EQ(conta(QStringLiteral("select count(*) from %1").arg(QLatin1String(t))), 0) << t;
}

TEST_F(CancelamentoNaBaixa, UltimoBoletoPorFaturaEntreOsBancos)
{
    // 151: the newer of two banks; 152: the newest has its cancellation queued; 153: a collection account's
    // boleto named by the bank's row, beside an undated one; 154: same emission, the higher key; 155: none.
    for (int id = 151; id <= 155; ++id)
        fatura(id, "50");
    // Each invoice isolates one rule. The boleto 1512 wins by one day and its number is written
    // with spaces that must be trimmed; 1521 is newer than 1522 but cancelled; 1531 is old but
    // beats 1532, which has no date; 1542 beats 1541 by its key alone.
    sql("insert into tbgBanco (idBanco, nmBanco) overriding system value values (41, 'Banrisul');"
        "insert into finContaBancaria (idContaBancaria, idBanco) overriding system value values (1, 41);"
        "insert into braBoleto (idBoleto, idFatura, nnNossoNumero, dtEmissao) values"
        " (1511, 151, '1511', now() - interval '2 days'), (1521, 152, '1521', now()),"
        " (1541, 154, '1541', '2027-01-05'), (1542, 154, '1542', '2027-01-05'), (1532, 153, '1532', null);"
        "insert into itauBoleto (idBoleto, idFatura, nnNossoNumero, dtEmissao) values (1512, 151, ' 1512 ', now() - interval '1 day');"
        "insert into sanBoleto (idBoleto, idFatura, nnNossoNumero, dtEmissao) values (1522, 152, '1522', now() - interval '3 days');"
        "insert into braBoletoArquivoRemessa (idBoleto, cdMovimento, dtMovimento) values (1521, '02', now());"
        "insert into finBoleto (idBoleto, idFatura, idContaBancaria, idBanco, nnNossoNumero, dtEmissao)"
        " values (1531, 153, 1, 41, '1531', '2026-01-01')");
    const QString daVisao = texto("select string_agg(concat_ws(':', idFatura, idBancoBoleto, nmBancoBoleto, idBoleto,"
                                  " nnNossoNumero), ' ' order by idFatura)"
                                  " from vwUltimoBoletoUnificado where idFatura between 151 and 155");
    // Invoice 155 has no boleto and so no entry. The name for 153 is the bank's 'Banrisul' in
    // capitals, with the bank's id 41.
    EXPECT_EQ(daVisao, QStringLiteral("151:3:ITAU:1512:1512 152:5:SANTANDER:1522:1522 153:41:BANRISUL:1531:1531"
                                      " 154:2:BRADESCO:1542:1542"));
    // The view and the function give the same answer by different ways in, so they must be changed
    // together.
    EXPECT_EQ(daVisao, texto("select string_agg(concat_ws(':', idFatura, idBancoBoleto, nmBancoBoleto, idBoleto,"
                             " nnNossoNumero), ' ' order by idFatura)"
                             " from fnUltimoBoletoDasFaturas(array[151, 152, 153, 154, 155])"));
    EXPECT_EQ(UltimoBoletoDaFatura(152).idBoleto, 1522);
    // An invoice without a boleto gives id 0, not an error.
    EXPECT_EQ(UltimoBoletoDaFatura(155).idBoleto, 0);
}

TEST_F(CancelamentoNaBaixa, CaixaSoComOCodigoDaBaixaCancelaBoletoEDebito)
{
    // Invoice 131: printed boleto; 132: boleto whose registration was never sent; 133: automatic debit.
    const FaturaMarcada impresso = fatura(131, "50");
    boletoImpresso(131, 9131);
    const FaturaMarcada naoEnviado = fatura(132, "50");
    sql("insert into braBoleto (idBoleto, idFatura, vlDocumento, dtVencimento, nnNossoNumero, flImpresso, dtEmissao)"
        " values (9132, 132, 50, '2027-03-10', '9132', false, now())");
    // The registration is queued but has no remittance file, which is what makes this boleto one
    // the bank has not heard of.
    sql("insert into braBoletoArquivoRemessa (idBoleto, idArquivoRemessa, cdMovimento, dtMovimento)"
        " values (9132, null, '01', now())");
    const FaturaMarcada debito = fatura(133, "50");
    // The debit is created by another user, because the cashier who settles the invoices later is
    // not the one who issues debits.
    entraComo(10, QStringLiteral("EMISSOR"), {193000001});
    sql("insert into cntParametro (nmParametro, vlTexto) values ('DEBITO ADM BB - Cedente', 'Plano BB'),"
        " ('DEBITO ADM BB - Conta do Cedente', '00BB')");
    QString msg;
    // If the debit were not created, the counts of zero at the end would pass without having
    // tested a cancellation, so the test stops here.
    ASSERT_TRUE(billing::GeraDebitoAutomatico(4, 133, true, QStringLiteral("52998224725"), QStringLiteral("1234"),
                                              QStringLiteral("98765"), QStringLiteral("013"), 1,
                                              QStringLiteral("DEBITO ADM BB"), msg))
        << msg.toStdString();
    // Back to the cashier. The login was changed, so the branch is set again in the session and in
    // the user's row.
    entraComo(7, QStringLiteral("CAIXA1"));
    Local->idFilialUsuario = 1;
    sql("update segUsuario set idFilial = 1 where idPessoa = 7");   // the cashier's desk

    for (const FaturaMarcada &f : {impresso, naoEnviado, debito}) {
        SCOPED_TRACE(f.idFatura);
        TProcessoDeBaixa p(Local->Sessao(), cancela, {}, R("50"));
        EXPECT_EQ(erroDe([&] { p.Baixa({f}, false); }), QString());
        EXPECT_EQ(conta(QStringLiteral("select count(*) from cntFatura where idFatura = %1 and dtPago is not null")
                            .arg(f.idFatura)), 1);
    }
    EXPECT_TRUE(msgs.messages.isEmpty());
    // The printed boleto stays and a cancellation is queued for the bank, in the name of the
    // cashier, user 7.
    EXPECT_EQ(texto("select string_agg(cdMovimento || ':' || idUsuarioMovimento, ' ') from braBoletoArquivoRemessa"
                    " where idBoleto = 9131"), QStringLiteral("02:7"));
    // The boleto never sent needs no cancellation at the bank: it is deleted together with its
    // waiting registration.
    EXPECT_EQ(conta("select count(*) from braBoleto where idBoleto = 9132"), 0);
    EXPECT_EQ(conta("select count(*) from braBoletoArquivoRemessa where idBoleto = 9132"), 0);
    // The debit was not sent either, and it disappears from its own table as well as from the view
    // of latest debits.
    EXPECT_EQ(conta("select count(*) from bbDebito where idFatura = 133"), 0);
    EXPECT_EQ(conta("select count(*) from vwUltimoDebitoUnificado where idFatura = 133"), 0);
}

TEST_F(CancelamentoNaBaixa, SoOCodigoDaBaixaNaoCancelaNemRegistraForaDela)
{
    // Invoice 141 is open, 142 is paid; the cashier holds only the desk's code.
    fatura(141, "50");
    boletoImpresso(141, 9141);
    sql("insert into braBoleto (idBoleto, idFatura, vlDocumento, dtVencimento, nnNossoNumero, flImpresso, dtEmissao)"
        " values (9143, 141, 50, '2027-03-10', '9143', false, now())");
    // The key 99143 is given explicitly because one of the calls below has to name this very row.
    sql("insert into braBoletoArquivoRemessa (idBoletoArquivoRemessa, idBoleto, idArquivoRemessa, cdMovimento, dtMovimento)"
        " overriding system value values (99143, 9143, null, '01', now())");
    sql("insert into bbDebito (idDebito, idFatura, vlDocumento, dtVencimento, dtEmissao) overriding system value"
        " values (9144, 141, 50, '2027-03-10', now())");
    sql("insert into bbDebitoArquivoRemessa (idDebito, idArquivoRemessa, cdMovimento, dtMovimento)"
        " values (9144, null, '0', now())");
    fatura(142, "50");
    boletoImpresso(142, 9142);
    sql("update cntFatura set dtPago = '2027-01-05', vlPago = 50 where idFatura = 142");

    using A = db::ArgProc;
    // Builds the arguments for queueing a movement on a boleto of bank 2, with no remittance file
    // yet. Only the boleto and the movement vary between the cases.
    const auto fila = [](int idBoleto, const char *movimento) {
        return QList<A>{{QStringLiteral("idBanco"), 2}, {QStringLiteral("idContaBancaria"), 0},
                        {QStringLiteral("idBoleto"), idBoleto}, {QStringLiteral("idArquivoRemessa"), QVariant()},
                        {QStringLiteral("cdMovimento"), QString::fromLatin1(movimento)}};
    };
    // The calls go straight to the procedures, outside any settlement: cancelling for an open
    // invoice, registering again for a paid one, deleting a waiting row, deleting a boleto and
    // deleting a debit. What the settlement may do on the cashier's behalf, the cashier may not do
    // directly.
    const struct { const char *proc; QList<A> args; const char *erro; } casos[] = {
        {"SPI_BoletoArquivoRemessa", fila(9141, "02"), "Sem permissão para movimentar boletos."},
        {"SPI_BoletoArquivoRemessa", fila(9142, "01"), "Sem permissão para movimentar boletos."},
        {"SPD_BoletoArquivoRemessa",
         {{QStringLiteral("idBanco"), 2}, {QStringLiteral("idContaBancaria"), QVariant()},
          {QStringLiteral("idBoletoArquivoRemessa"), 99143}},
         "Sem permissão para cancelar boletos."},
        {"SPD_Boleto",
         {{QStringLiteral("idBanco"), 2}, {QStringLiteral("idContaBancaria"), QVariant()},
          {QStringLiteral("idBoleto"), 9143}},
         "Sem permissão para cancelar boletos."},
        {"SPD_Debito",
         {{QStringLiteral("idBanco"), 4}, {QStringLiteral("idDebito"), 9144},
          {QStringLiteral("flFeito"), QVariant(), db::ParamDir::Out}},
         "Sem permissão para cancelar débito automático."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.proc);
        const QString erro = erroDe([&] { db::executaProc(QString::fromLatin1(c.proc), c.args); });
        // Looks for the server's sentence anywhere in the text, as other text may surround it.
        EXPECT_TRUE(erro.contains(QString::fromUtf8(c.erro))) << erro.toStdString();
    }
    // After the refusals the tables are as they were: nothing was queued for the two printed
    // boletos, and the rows the deletions aimed at are still there.
    EXPECT_EQ(conta("select count(*) from braBoletoArquivoRemessa where idBoleto in (9141, 9142)"), 0);
    EXPECT_EQ(conta("select count(*) from braBoletoArquivoRemessa where idBoleto = 9143"), 1);
    EXPECT_EQ(conta("select count(*) from braBoleto where idBoleto = 9143"), 1);
    EXPECT_EQ(conta("select count(*) from bbDebito where idDebito = 9144"), 1);
    EXPECT_EQ(conta("select count(*) from bbDebitoArquivoRemessa where idDebito = 9144"), 1);
}

TEST_F(CancelamentoNaBaixa, BoletoCanceladoSalvoRecebidoOuUsuarioQueNaoCancela)
{
    entraComo(9, QStringLiteral("CAIXA2"), {103010000, 192800001});
    Local->idFilialUsuario = 1;
    sql("update segUsuario set idFilial = 1 where idPessoa = 9");   // the cashier's desk
    // Only the first case queues a cancellation. Each of the other two changes a single condition,
    // so each condition is seen to be enough by itself.
    const struct { int idFatura; bool recebeu; bool naoCancela; int esperado; } casos[] = {
        {111, false, false, 1},
        {112, true, false, 0},    // the client handed the boleto in
        {113, false, true, 0},    // the user may not cancel boletos
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.idFatura);
        const FaturaMarcada f = fatura(c.idFatura, "50");
        boletoImpresso(c.idFatura, 8000 + c.idFatura);
        // Written in every round, so the flag of one case does not carry over to the next; the
        // same goes for flRecebeuBoleto below.
        sql(QStringLiteral("update segUsuario set flNaoCancelaBoleto = %1 where idPessoa = 9").arg(c.naoCancela ? "true" : "false"));
        cancela.flRecebeuBoleto = c.recebeu;
        TProcessoDeBaixa p(Local->Sessao(), cancela, {}, R("50"));
        p.Baixa({f}, false);
        EXPECT_EQ(cancelamentos(8000 + c.idFatura), c.esperado);
        // Leaving the boleto alone is not a refusal: the invoice is settled in all three cases.
        EXPECT_EQ(conta(QStringLiteral("select count(*) from cntFatura where idFatura = %1 and dtPago is not null")
                            .arg(c.idFatura)), 1);
    }
}

TEST_F(CancelamentoNaBaixa, DebitoAutomaticoCanceladoComABaixa)
{
    entraComo(10, QStringLiteral("CAIXA3"), {103010000, 193000001, 193000002});
    Local->idFilialUsuario = 1;
    sql("update segUsuario set idFilial = 1 where idPessoa = 10");   // the cashier's desk
    sql("insert into cntParametro (nmParametro, vlTexto) values ('DEBITO ADM BB - Cedente', 'Plano BB'),"
        " ('DEBITO ADM BB - Conta do Cedente', '00BB')");
    const FaturaMarcada f = fatura(121, "50");
    QString msg;
    ASSERT_TRUE(billing::GeraDebitoAutomatico(4, 121, true, QStringLiteral("52998224725"), QStringLiteral("1234"),
                                              QStringLiteral("98765"), QStringLiteral("013"), 1,
                                              QStringLiteral("DEBITO ADM BB"), msg))
        << msg.toStdString();
    // The debit is there, as the latest of bank 4, before the run; the zero after it is therefore
    // the settlement's doing.
    ASSERT_EQ(conta("select count(*) from vwUltimoDebitoUnificado where idFatura = 121 and idBancoDebito = 4"), 1);
    TProcessoDeBaixa p(Local->Sessao(), cancela, {}, R("50"));
    p.Baixa({f}, false);
    EXPECT_EQ(conta("select count(*) from vwUltimoDebitoUnificado where idFatura = 121"), 0);
    EXPECT_EQ(conta("select count(*) from cntFatura where idFatura = 121 and dtPago is not null"), 1);
}
