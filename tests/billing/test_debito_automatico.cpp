// Automatic debit against the database: the row and queue of each bank, the payer check that writes
// nothing, the cancel rule over the queue, and the contract's cancel of several debits in one step.
#include "billing/debito/DebitoAutomatico.h"
#include "core/db/Query.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/PgFixture.h"

using namespace billing;
using testsupport::DbTest;

namespace {

// Both check digits of this number work out, so a refusal in these tests comes from something
// other than the CPF, except where a test passes another payer on purpose.
const QString kCPF = QStringLiteral("52998224725");

// Starts every test with one branch, the cedente parameters of the four banks and a session that
// holds the debit rights. The helpers create an invoice or a debit and hand back its key.
class Debitos : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        sql("insert into tbgFilial (idFilial, nmFilial) overriding system value values (1, 'Matriz')");
        for (const char *b : {"CAIXA", "BRADESCO", "ITAU", "BB"}) {
            // QString::arg replaces every %1 at once, so one call names both parameters and fills
            // both values. The blanks around the Plano text are deliberate: the stored nmCedente
            // is expected without them.
            sql(QStringLiteral("insert into cntParametro (nmParametro, vlTexto) values ('DEBITO ADM %1 - Cedente',"
                               " ' Plano %1 '), ('DEBITO ADM %1 - Conta do Cedente', '00%1')")
                    .arg(QLatin1String(b)));
        }
        // The user's key is kept because each queue row must carry it in idUsuarioMovimento. With
        // an empty list of rights the same calls are refused, as the last test shows.
        idUsuario = entraComo(7, QStringLiteral("COBRANCA"), {193000001, 193000002});
    }

    int fatura(int id, const QDate &venc = QDate(2027, 3, 10), const QString &valor = QStringLiteral("89.90"))
    {
        // The caller picks the key, so tests can foresee values derived from it. The amount
        // travels as text and is cast to numeric in the server, so 89.90 never passes through a
        // binary floating-point number.
        return ownerValue(QStringLiteral("insert into cntFatura (idFatura, vlFatura, dtVencimento) overriding system value"
                                         " values (:i, :v::numeric, :d) returning idFatura"),
                          {{QStringLiteral("i"), id}, {QStringLiteral("v"), valor}, {QStringLiteral("d"), venc}})
            .toInt();
    }
    int debito(int idBanco, int idFatura)
    {
        QString msg;
        // ASSERT_TRUE cannot be used here because it returns void and this method returns int. A
        // failed creation is therefore only recorded, and the caller goes on with whatever key the
        // view gives.
        EXPECT_TRUE(GeraDebitoAutomatico(idBanco, idFatura, true, kCPF, QStringLiteral("1234"),
                                         QStringLiteral("98765"), QStringLiteral("013"), 1, prefixo(idBanco), msg))
            << msg.toStdString();
        // GeraDebitoAutomatico reports success but not the new key, so the key is read back
        // through the invoice's current debit.
        return ownerValue(QStringLiteral("select idDebito from vwUltimoDebitoUnificado where idFatura = :f"),
                          {{QStringLiteral("f"), idFatura}})
            .toInt();
    }
    static QString prefixo(int idBanco)
    {
        // Indexed by the bank's number, with an empty slot for 0, so idBanco must be 1 to 4. The
        // names must match those used for the parameters in SetUp.
        static const char *p[] = {"", "CAIXA", "BRADESCO", "ITAU", "BB"};
        return QStringLiteral("DEBITO ADM ") + QLatin1String(p[idBanco]);
    }
    int conta(const QString &texto) { return ownerValue(texto).toInt(); }
    int idUsuario = 0;
};

// The queue table's name is the debit table's plus ArquivoRemessa, so one name per bank serves
// both. DebitoCaixa must stay first: the checks after the loop of the first test look for its
// debit under invoice 4711.
const struct { int idBanco; const char *tabela; } kBancosDebito[] = {
    {DebitoCaixa, "caixaDebito"}, {DebitoBradesco, "braDebito"}, {DebitoItau, "itauDebito"}, {DebitoBB, "bbDebito"}};

} // namespace

TEST_F(Debitos, EachBankStoresItsDebitAndQueuesTheInclusion)
{
    int id = 4711;
    for (const auto &b : kBancosDebito) {
        SCOPED_TRACE(b.tabela);
        const QString t = QLatin1String(b.tabela);
        const int f = fatura(id++);
        const int d = debito(b.idBanco, f);
        // Stops here if there is no debit, since the row read below would not exist.
        ASSERT_GT(d, 0);
        db::Query q(&ownerConnection());
        // The amount is also read as text so that the comparison covers its two decimals: 89.9
        // would not match.
        q.setSQL(QStringLiteral("select *, vlDocumento::text as vlTexto from %1 where idDebito = %2").arg(t).arg(d));
        q.open();
        // Width 10, base 10, filled with zeros: invoice 4711 gives 0000004711.
        EXPECT_EQ(q.value(QStringLiteral("nnDocumento")).toString(), QStringLiteral("%1").arg(f, 10, 10, QLatin1Char('0')));
        // "DEBITO ADM " has 11 characters, so mid(11) leaves just the bank's name.
        EXPECT_EQ(q.value(QStringLiteral("nmCedente")).toString(), QStringLiteral("Plano ") + prefixo(b.idBanco).mid(11));
        EXPECT_EQ(q.value(QStringLiteral("vlTexto")).toString(), QStringLiteral("89.90"));
        EXPECT_EQ(q.fieldByName(QStringLiteral("dtDocumento")).asDate(), QDate(2027, 3, 10));
        EXPECT_EQ(q.fieldByName(QStringLiteral("dtVencimento")).asDate(), QDate(2027, 3, 10));
        EXPECT_EQ(q.fieldByName(QStringLiteral("dtEmissao")).asDate(), QDate::currentDate());
        EXPECT_FALSE(q.value(QStringLiteral("nnNossoNumero")).toString().startsWith(QLatin1Char('0')));
        // All four debits are created with 013, but only DebitoCaixa keeps it. A null QString
        // equals an empty one, so a null column passes for the others.
        EXPECT_EQ(q.value(QStringLiteral("cdContaOperacao")).toString(),
                  b.idBanco == DebitoCaixa ? QStringLiteral("013") : QString());
        // A fresh debit has exactly one inclusion waiting: movement 0, no remittance file yet, and
        // the session's user as author.
        EXPECT_EQ(conta(QStringLiteral("select count(*) from %1ArquivoRemessa where idDebito = %2 and cdMovimento = '0'"
                                       " and idArquivoRemessa is null and idUsuarioMovimento = %3")
                            .arg(t).arg(d).arg(idUsuario)),
                  1);
    }
    // Only the Caixa debit registers its payer as subscriber.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from caixaDebitoOptante O join caixaDebito D on D.idDebito = O.idDebito"
                                   " where D.idFatura = 4711 and O.cdContaOperacao = '013'")),
              1);
    // Without the filter on the invoice, this count shows that the other three debits added no
    // subscriber.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from caixaDebitoOptante")), 1);
    EXPECT_EQ(ownerValue(QStringLiteral("select nnDocumento from caixaDebito where idFatura = 4711")).toString(),
              QStringLiteral("0000004711"));
}

TEST_F(Debitos, AnInvalidPayerOrBankWritesNothing)
{
    const int f = fatura(10);
    QString msg;
    // The first nine digits call for the check digits 09, so the ending 00 is refused.
    EXPECT_FALSE(GeraDebitoAutomatico(DebitoBB, f, true, QStringLiteral("12345678900"), {}, {}, {}, 1,
                                      prefixo(DebitoBB), msg));
    EXPECT_EQ(msg, QStringLiteral("O CPF do pagador é inválido ou ausente."));
    // The false flag has the payer checked as a CNPJ, which has 14 digits, so the valid 11-digit
    // CPF fails.
    EXPECT_FALSE(GeraDebitoAutomatico(DebitoBB, f, false, kCPF, {}, {}, {}, 1, prefixo(DebitoBB), msg));
    EXPECT_EQ(msg, QStringLiteral("O CNPJ do pagador é inválido ou ausente."));
    EXPECT_FALSE(GeraDebitoAutomatico(5, f, true, kCPF, {}, {}, {}, 1, QStringLiteral("DEBITO ADM X"), msg));
    // Invoice 999 was never created; payer and bank are both good here.
    EXPECT_FALSE(GeraDebitoAutomatico(DebitoBB, 999, true, kCPF, {}, {}, {}, 1, prefixo(DebitoBB), msg));
    EXPECT_FALSE(msg.isEmpty());
    EXPECT_EQ(conta(QStringLiteral("select count(*) from vwDebitoUnificado")), 0);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from bbDebitoArquivoRemessa")), 0);
}

// The cancel rule over the debit's queue rows: "0" sent or not, "1" sent or not.
TEST_F(Debitos, CancelFollowsTheQueue)
{
    // A cancel goes through only while the queue holds more inclusions than cancellations: 2
    // against 1 passes, 1 against 1 and 0 against 0 do not. If the inclusion was never sent, the
    // debit row is deleted and no cancellation is queued; once sent, the debit stays and one more
    // movement 1 is added. cancelamentosDepois includes the rows put in by fila, hence 2 for "s0
    // s1".
    const struct {
        const char *caso;
        const char *fila;     // rows added to the inclusion queued at creation: s0 = sent inclusion, s1/u1 = cancellation
        bool inclusaoEnviada; // the inclusion made at creation has gone to the bank
        bool semFila;         // the creation's queue row removed
        bool esperado;
        int cancelamentosDepois;
        bool debitoExiste;
    } casos[] = {
        {"unsent inclusion only", "", false, false, true, 0, false},
        {"sent inclusion", "", true, false, true, 1, true},
        {"two sent inclusions, one cancellation", "s0 s1", true, false, true, 2, true},
        {"an unsent cancellation counts", "u1", true, false, false, 1, true},
        {"no queue row", "", false, true, false, 0, true},
    };
    int id = 100;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const int f = fatura(id++);
        const int d = debito(DebitoBradesco, f);
        // Any file number marks the row as sent; the cases only tell null from not null.
        if (c.inclusaoEnviada)
            sql(QStringLiteral("update braDebitoArquivoRemessa set idArquivoRemessa = 5 where idDebito = %1").arg(d));
        if (c.semFila)
            sql(QStringLiteral("delete from braDebitoArquivoRemessa where idDebito = %1").arg(d));
        // Each mark is two characters: s or u for sent or unsent, then the movement code. "s0 s1"
        // adds two sent rows, movements 0 and 1; an empty fila adds none, thanks to
        // SkipEmptyParts.
        for (const QString &r : QString::fromLatin1(c.fila).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            sql(QStringLiteral("insert into braDebitoArquivoRemessa (idDebito, idArquivoRemessa, cdMovimento, dtMovimento)"
                               " values (%1, %2, '%3', localtimestamp)")
                    .arg(d)
                    .arg(r[0] == QLatin1Char('s') ? QStringLiteral("6") : QStringLiteral("null"))
                    .arg(r[1]));
        EXPECT_EQ(CancelaDebitoAutomatico(DebitoBradesco, d), c.esperado);
        EXPECT_EQ(conta(QStringLiteral("select count(*) from braDebitoArquivoRemessa where idDebito = %1"
                                       " and cdMovimento = '1'").arg(d)),
                  c.cancelamentosDepois);
        EXPECT_EQ(conta(QStringLiteral("select count(*) from braDebito where idDebito = %1").arg(d)), c.debitoExiste ? 1 : 0);
    }
    // A second cancel of a sent debit queues nothing more.
    const int f = fatura(id++);
    // The loop used another bank, so this bank's queue holds this debit alone and the count below
    // needs no filter by debit.
    const int d = debito(DebitoItau, f);
    sql(QStringLiteral("update itauDebitoArquivoRemessa set idArquivoRemessa = 5 where idDebito = %1").arg(d));
    EXPECT_TRUE(CancelaDebitoAutomatico(DebitoItau, d));
    // The first cancel left one inclusion and one cancellation, so nothing remains to cancel.
    EXPECT_FALSE(CancelaDebitoAutomatico(DebitoItau, d));
    EXPECT_EQ(conta(QStringLiteral("select count(*) from itauDebitoArquivoRemessa where cdMovimento = '1'")), 1);
    // Once cancelled it is no longer the invoice's current debit.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from vwUltimoDebitoUnificado where idFatura = %1").arg(f)), 0);
}

TEST_F(Debitos, TheInvoicesDebitsAreCancelledTogetherOrNotAtAll)
{
    // The fourth invoice never gets a debit. It is passed along to show that such an invoice is
    // skipped and does not make the call fail.
    const int f1 = fatura(201), f2 = fatura(202), f3 = fatura(203), semDebito = fatura(204);
    const int d1 = debito(DebitoBB, f1);
    const int d2 = debito(DebitoCaixa, f2);
    const int d3 = debito(DebitoItau, f3);
    // Sent, so its cancel queues a movement 1, while the unsent d1 would be deleted. The two
    // effects let the checks below see a partial cancel of either kind.
    sql(QStringLiteral("update itauDebitoArquivoRemessa set idArquivoRemessa = 5 where idDebito = %1").arg(d3));
    // The Caixa debit lost its queue row: it cannot be cancelled, so nothing of the others is kept.
    sql(QStringLiteral("delete from caixaDebitoArquivoRemessa where idDebito = %1").arg(d2));
    QString erro;
    EXPECT_FALSE(CancelaDebitosDasFaturas({f1, f2, f3, semDebito}, erro));
    EXPECT_EQ(erro, QStringLiteral("Erro ao Cancelar Débito da fatura %1.").arg(f2));
    // Both the debit and its queue row must still be there, as cancelling an unsent debit removes
    // the debit row.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from bbDebito where idDebito = %1").arg(d1)), 1);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from bbDebitoArquivoRemessa where idDebito = %1").arg(d1)), 1);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from itauDebitoArquivoRemessa where cdMovimento = '1'")), 0);

    // The same list without the blocked invoice goes through: d1 is deleted and d3 gets its
    // cancellation.
    EXPECT_TRUE(CancelaDebitosDasFaturas({f1, f3, semDebito}, erro)) << erro.toStdString();
    EXPECT_EQ(conta(QStringLiteral("select count(*) from bbDebito where idDebito = %1").arg(d1)), 0);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from itauDebitoArquivoRemessa where cdMovimento = '1'")), 1);
    // Called again, nothing is left to cancel.
    EXPECT_TRUE(CancelaDebitosDasFaturas({f1, f3}, erro));
}

TEST_F(Debitos, WithoutTheRightNothingIsWrittenOrCancelled)
{
    const int f = fatura(301);
    // Created before the session changes, since debito expects the creation to succeed.
    const int d = debito(DebitoBB, f);
    entraComo(8, QStringLiteral("SEMDIREITO"), {});
    QString msg;
    // The invoice itself is inserted through ownerValue, not under the session's rights, so only
    // the debit is refused.
    EXPECT_FALSE(GeraDebitoAutomatico(DebitoBB, fatura(302), true, kCPF, {}, {}, {}, 1, prefixo(DebitoBB), msg));
    EXPECT_FALSE(msg.isEmpty());
    testsupport::MessageRecorder rec;
    EXPECT_FALSE(CancelaDebitoAutomatico(DebitoBB, d));
    // The one left is the debit made before the change of user: the cancel did not remove it and
    // invoice 302 got none.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from bbDebito")), 1);
    // The lookup ignores blanks around the name, and a name it does not know gives 0, which is no
    // bank's number.
    EXPECT_EQ(IdBancoDebitoDoNome(QStringLiteral(" B.BRASIL ")), DebitoBB);
    EXPECT_EQ(IdBancoDebitoDoNome(QStringLiteral("SANTANDER")), 0);
}
