// Bad amounts, references and dates sent to the invoice writers: each one refused with its reason and
// nothing written; the values at the edges still accepted.
#include "tests/support/PgFixture.h"

#include "core/Local.h"
#include "core/db/DbError.h"
#include "core/db/Migrator.h"
#include "core/db/StoredProc.h"

#include <QDateTime>
#include <limits>

using testsupport::DbTest;

namespace {

// Expected texts are compared whole, so a changed word, accent or full stop in the message breaks
// the tests. Texts shared by several writers sit here; where a writer puts the month in front, as
// in "Fatura 08/2027: ...", the case spells the text out in full.
const char *const kNaNFatura = "Valor da fatura inválido: não é um número (NaN ou infinito).";
// Both ends belong to the interval: a due date of 31/12/2100 and a payment on 01/01/1900 are
// accepted below, while 01/01/2101 and 31/12/1899 are refused.
const char *const kForaVencimento = "Data de vencimento fora do intervalo aceito (01/01/1900 a 31/12/2100).";
const char *const kForaPagamento = "Data de pagamento fora do intervalo aceito (01/01/1900 a 31/12/2100).";

// One argument replaced in a call.
struct Troca {
    // Must be spelled exactly as the argument's name, case included. A name that matches no
    // argument leaves the call as it was: a refusal case would then fail by being accepted, but an
    // acceptance case would still pass.
    const char *nome;
    // Goes into the call with its own type, and the type matters: for vlFatura, the text NaN and a
    // double NaN get different refusals.
    QVariant valor;
};

// A call's arguments with some of them replaced.
QList<db::ArgProc> com(QList<db::ArgProc> base, const QList<Troca> &trocas)
{
    // The base comes by value, so the caller can use the same list again for the next case. A
    // replacement changes the value alone and leaves the argument's position as it was; if two
    // share a name, the later one wins.
    for (const Troca &t : trocas)
        for (db::ArgProc &a : base)
            if (a.nome == QLatin1String(t.nome))
                a.valor = t.valor;
    return base;
}

} // namespace

// Both tests work on contract 60, which starts with no invoices. Refusals go through recusadas,
// which checks the text and the stored rows; acceptances call chama directly and expect an empty
// string.
class ValoresFaturas : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        liberaRotina("SPIcntFatura_ComServicos");   // the writers' shared routine, checked here directly
        db::Migrator(ownerConnection()).seed({{QStringLiteral("ADMIN_SENHA_MD5"), QStringLiteral("0")}});
        // The ids are fixed so that the tests can name them in arguments and array texts. Type 10
        // is the one that makes reference 00/2027 acceptable, and it tolerates a row already
        // there; the services and the contract do not, so a duplicate id stops the setup.
        sql("insert into cntTipoFatura (idTipoFatura, nmTipoFatura) overriding system value"
            " values (10, 'MANUTENÇÃO DE JAZIGO') on conflict do nothing;"
            "insert into cntServico (idServico, dsServico, vlServico, flQuorvane) overriding system value values"
            " (90, 'PLANO TESTE', 50, true), (92, 'EXTRA', 5, true);"
            "insert into cntContrato (idContrato, cdContrato, idPessoa, dtAdesao, ddVencimento, idStatus, idTipo, idFilial)"
            " overriding system value values (60, 50060, 600, '2023-06-10', 10, 1, 1, 1)");
        entraComo(700, QStringLiteral("faturista"), {102031010, 106020000, 109000211});
        // Comes after the sign-in, since an update touches nothing while the user has no row.
        // Branch 1 is also the branch of contract 60.
        sql("update segUsuario set idFilial = 1 where idPessoa = 700");
        sql("insert into dbFolha.folFuncionario (nmFuncionario, idUsuario, qtAlteracoesAdesao) values ('FATURISTA', 700, 5)");
    }

    // "" when the call was accepted, else what refused it.
    static QString chama(const QString &proc, const QList<db::ArgProc> &args)
    {
        // A DbError counts as a refusal and becomes text; an exception of another type goes
        // through and fails the test instead of passing for a refusal.
        try {
            db::executaProc(proc, args);
            return QString();
        } catch (const db::DbError &e) {
            return e.message();
        }
    }

    // Every invoice and line as they stand, to prove that a refusal changed nothing.
    QString retrato()
    {
        // Each row is cast whole to text, so a change in any column changes the hash. Sorting
        // makes the result independent of the order in which rows are read, and coalesce turns the
        // null that string_agg gives for no rows into an empty string.
        return ownerValue("select coalesce(md5(string_agg(x, '|' order by x)), '') from"
                          " (select F::text as x from cntFatura F union all select S::text from cntServicoFatura S) y")
            .toString();
    }

    // Each call refused with its text, the invoices untouched.
    void recusadas(const QString &proc, const QList<db::ArgProc> &base,
                   const QList<QPair<QList<Troca>, const char *>> &casos)
    {
        // Taken once, before the first case, so each later comparison is with the starting state.
        // If one case writes something, the cases after it fail too, and the first failure
        // reported is the one to look at.
        const QString antes = retrato();
        for (const auto &[trocas, mensagem] : casos) {
            // The replacements start from the untouched base each time, so cases do not add up.
            // EXPECT lets the remaining cases run after a failure, and the procedure and expected
            // text are printed to tell them apart.
            EXPECT_EQ(chama(proc, com(base, trocas)), QString::fromUtf8(mensagem)) << proc.toStdString() << ": " << mensagem;
            EXPECT_EQ(retrato(), antes) << proc.toStdString() << ": " << mensagem;
        }
    }

    // Builds a valid, unpaid invoice, so that a case's replacement is the one thing that can be
    // refused. The amounts are texts, which lets a case put NaN, 1e20 or a word in the same place;
    // the null values stand for payment and agreement not given.
    static QList<db::ArgProc> fatura(const char *ref)
    {
        return {{"idContrato", 60},
                {"cdReferencia", ref},
                {"dtVencimento", QDate(2027, 5, 10)},
                {"dtPago", QVariant()},
                {"vlFatura", "100.00"},
                {"vlDesconto", "0"},
                {"vlPago", QVariant()},
                {"flPlano", true},
                {"idAcordo", QVariant()},
                {"idPessoaBaixa", QVariant()},
                {"idFilialBaixa", QVariant()},
                {"idTipoFatura", 2},
                {"nmLoginConectado", "faturista"}};
    }
};

// The single-invoice writer and its rewrite refuse the same values, each with its reason.
TEST_F(ValoresFaturas, FaturaUnicaInclusaoEAlteracao)
{
    // One list serves the insertion and the rewrite, which must answer alike. The amount limit is
    // tested from both sides: 10000000000000 is refused here and 9999999999999.99, one cent less,
    // is accepted below. The payment date cases also give a paid amount, so the date is tested as
    // part of a payment.
    const QList<QPair<QList<Troca>, const char *>> casos{
        {{{"vlFatura", "NaN"}}, kNaNFatura},
        {{{"vlFatura", "Infinity"}}, kNaNFatura},
        {{{"vlFatura", std::numeric_limits<double>::quiet_NaN()}},
         "Valor numérico inválido (NaN ou infinito) no parâmetro vlFatura."},
        {{{"vlFatura", "1e20"}}, "Valor da fatura acima do limite aceito (9.999.999.999.999,99)."},
        {{{"vlFatura", "10000000000000"}}, "Valor da fatura acima do limite aceito (9.999.999.999.999,99)."},
        {{{"vlFatura", "cem"}}, "Valor em formato inválido no parâmetro vlFatura; nada foi gravado."},
        {{{"vlDesconto", "NaN"}}, "Desconto inválido: não é um número (NaN ou infinito)."},
        {{{"vlPago", "-1"}}, "Valor pago não pode ser negativo."},
        {{{"vlPago", "-Infinity"}}, "Valor pago inválido: não é um número (NaN ou infinito)."},
        {{{"vlPago", "NaN"}}, "Valor pago inválido: não é um número (NaN ou infinito)."},
        {{{"cdReferencia", "13/2027"}}, "Referência 13/2027 inválida: o mês deve estar entre 01 e 12."},
        {{{"cdReferencia", "00/2027"}}, "Referência 00/2027 inválida: o mês deve estar entre 01 e 12."},
        {{{"cdReferencia", "5/2027"}}, "Referência 5/2027 inválida: use o formato MM/AAAA."},
        {{{"cdReferencia", "05/2101"}}, "Referência 05/2101 inválida: o ano deve estar entre 1900 e 2100."},
        {{{"dtVencimento", "31/02/2027"}},
         "Data inexistente ou fora do intervalo aceito no parâmetro dtVencimento; nada foi gravado."},
        {{{"dtVencimento", QDate(2101, 1, 1)}}, kForaVencimento},
        {{{"dtVencimento", "infinity"}}, kForaVencimento},
        {{{"dtPago", QDate(1899, 12, 31)}, {"vlPago", "100"}}, kForaPagamento},
        {{{"dtPago", QDateTime(QDate(2101, 1, 1), QTime(0, 0))}, {"vlPago", "100"}}, kForaPagamento},
    };
    recusadas(QStringLiteral("SPIcntFatura"), fatura("05/2027"), casos);
    // An unchanged hash shows that nothing moved; this count also shows that the contract had no
    // invoice to begin with, which the exact list further down relies on.
    EXPECT_EQ(ownerValue("select count(*) from cntFatura where idContrato = 60").toInt(), 0);

    // The edges of every range, month 00 for the cemetery's annual instalment, a card reference.
    const QList<QList<Troca>> aceitas{
        {},
        {{"cdReferencia", "12/2100"}, {"vlFatura", "9999999999999.99"}},
        {{"cdReferencia", "01/1900"}, {"dtVencimento", QDate(2100, 12, 31)}, {"dtPago", QDate(1900, 1, 1)},
         {"vlPago", "0"}, {"vlDesconto", "0"}, {"vlFatura", "0"}},
        {{"cdReferencia", "00/2027"}, {"idTipoFatura", 10}},
        {{"cdReferencia", "CRT001"}, {"idTipoFatura", 3}},
    };
    // The empty replacement list sends the base call itself. Month 00 passes with type 10 although
    // the same reference was refused with type 2, and CRT001, which is not MM/AAAA, passes with
    // type 3.
    for (const auto &trocas : aceitas)
        EXPECT_EQ(chama(QStringLiteral("SPIcntFatura"), com(fatura("05/2027"), trocas)), QString());
    // Lists the five accepted invoices in id order, which is the order of the calls. The trim
    // removes blanks around the reference, and the amounts come back with two decimals, so the 0
    // sent for 01/1900 reads as 0.00.
    EXPECT_EQ(ownerValue("select string_agg(trim(cdReferencia) || '=' || vlFatura, ' ' order by idFatura)"
                         " from cntFatura where idContrato = 60")
                  .toString(),
              "05/2027=100.00 12/2100=9999999999999.99 01/1900=0.00 00/2027=100.00 CRT001=100.00");

    // The rewrite of the first one.
    const int id = ownerValue("select min(idFatura) from cntFatura where idContrato = 60").toInt();
    // The rewrite takes the insertion's arguments with the invoice's key in front and a return
    // argument at the end. The names in between are the same, so the list of refused cases applies
    // unchanged.
    QList<db::ArgProc> alteracao = fatura("05/2027");
    alteracao.prepend({"idFatura", id});
    alteracao.append({"Retorno", QVariant(), db::ParamDir::InOut});
    // Five invoices exist by now, so the unchanged hash here proves that a refused rewrite left
    // existing rows alone, not just that no row was added.
    recusadas(QStringLiteral("SPUcntFatura"), alteracao, casos);
    EXPECT_EQ(chama(QStringLiteral("SPUcntFatura"),
                    com(alteracao, {{"dtPago", QDate(2027, 5, 9)}, {"vlPago", "100.00"}, {"vlFatura", "100.00"}})),
              QString());
    // The first invoice was inserted with a null paid amount, so 100.00 can come only from the
    // accepted rewrite.
    EXPECT_EQ(ownerValue(QStringLiteral("select vlPago::text from cntFatura where idFatura = %1").arg(id)).toString(),
              "100.00");
}

// The writers of many months, of lines, of card fees and of adhesions refuse the same kinds of values.
TEST_F(ValoresFaturas, MesesLinhasTaxasEAdesoes)
{
    // The month lists run in parallel: position 1 is 07/2027, due on 10/07 for 50.00, and position
    // 2 is 08/2027, due on 10/08 for 55.00. A bad value in the second position is therefore
    // reported under 08/2027.
    const QList<db::ArgProc> meses{{"idContrato", 60},
                                   {"idTipoFatura", 2},
                                   {"cdReferencias", "{07/2027,08/2027}"},
                                   {"dtVencimentos", "{2027-07-10,2027-08-10}"},
                                   {"vlFaturas", "{50.00,55.00}"},
                                   {"vlDescontos", "{0,0}"},
                                   {"nnLinhaFatura", "{1,2}"},
                                   {"idServicos", "{90,90}"},
                                   {"vlServicos", "{50.00,55.00}"}};
    // One bad element refuses the whole call: with 50.00 and NaN, the good month 07/2027 is not
    // written either. Amounts, discounts and due dates out of range name their month; a date that
    // does not exist and a service amount do not.
    recusadas(QStringLiteral("SPIcntFatura_Meses"), meses,
              {{{{"vlFaturas", "{50.00,NaN}"}}, "Fatura 08/2027: Valor da fatura inválido: não é um número (NaN ou infinito)."},
               {{{"vlFaturas", "{1e20,55}"}}, "Fatura 07/2027: Valor da fatura acima do limite aceito (9.999.999.999.999,99)."},
               {{{"vlDescontos", "{Infinity,0}"}}, "Fatura 07/2027: Desconto inválido: não é um número (NaN ou infinito)."},
               {{{"cdReferencias", "{07/2027,13/2027}"}}, "Referência 13/2027 inválida: o mês deve estar entre 01 e 12."},
               {{{"dtVencimentos", "{2027-07-10,2027-02-31}"}}, "Data inexistente ou fora do intervalo aceito; nada foi gravado."},
               {{{"dtVencimentos", "{2027-07-10,2101-08-10}"}}, "Fatura 08/2027: Data de vencimento fora do intervalo aceito (01/01/1900 a 31/12/2100)."},
               {{{"vlServicos", "{50.00,-Infinity}"}}, "Valor do serviço inválido: não é um número (NaN ou infinito)."}});
    // The unchanged base must pass, which shows that the refusals above came from the replaced
    // values. It leaves two invoices, 07/2027 and 08/2027.
    EXPECT_EQ(chama(QStringLiteral("SPIcntFatura_Meses"), meses), QString());

    // The invoice id 0 goes with a month that has no invoice yet; the accepted call creates
    // 09/2027, which the line writers below then use.
    const QList<db::ArgProc> global{{"idTipoFatura", 2},         {"idContratos", "{60}"},   {"idFaturas", "{0}"},
                                    {"cdReferencias", "{09/2027}"}, {"dtVencimentos", "{2027-09-10}"},
                                    {"vlFaturas", "{50.00}"},    {"flAltera", "{true}"},    {"nnLinhaFatura", "{1}"},
                                    {"idServicos", "{90}"},      {"vlServicos", "{50.00}"}, {"nmLoginLancamento", ""}};
    // The reference 09/20270 has 8 characters and is refused for length, while 09/2027 fills the
    // limit of 7 exactly.
    recusadas(QStringLiteral("SPIcntFatura_LancamentoGlobal"), global,
              {{{{"vlFaturas", "{NaN}"}}, "Fatura 09/2027: Valor da fatura inválido: não é um número (NaN ou infinito)."},
               {{{"cdReferencias", "{13/2027}"}}, "Referência 13/2027 inválida: o mês deve estar entre 01 e 12."},
               {{{"cdReferencias", "{09/20270}"}}, "Referência longa demais: use no máximo 7 caracteres."},
               {{{"dtVencimentos", "{1899-12-31}"}}, "Fatura 09/2027: Data de vencimento fora do intervalo aceito (01/01/1900 a 31/12/2100)."},
               {{{"vlServicos", "{1e20}"}}, "Valor do serviço acima do limite aceito (9.999.999.999.999,99)."}});
    EXPECT_EQ(chama(QStringLiteral("SPIcntFatura_LancamentoGlobal"), global), QString());

    // Depends on the accepted call just above. Had it written nothing, the null result would
    // become 0 and the line tests would point at no invoice created here.
    const int id = ownerValue("select idFatura from cntFatura where cdReferencia = '09/2027'").toInt();
    const QList<db::ArgProc> linha{{"idFatura", id}, {"idServico", 92}, {"vlServico", "5.00"}, {"vlPago", QVariant()}};
    recusadas(QStringLiteral("SPIcntServicoFatura"), linha,
              {{{{"vlServico", "NaN"}}, "Valor do serviço inválido: não é um número (NaN ou infinito)."},
               {{{"vlPago", "-1"}}, "Valor pago do serviço não pode ser negativo."}});
    // The hash covers the line table as well as the invoices, so a line added by a refused batch
    // would show even though no invoice changed.
    recusadas(QStringLiteral("SPIcntServicoFatura_Lote"), {{"idFatura", id}, {"idServicos", "{92}"}, {"vlServicos", "{5}"}},
              {{{{"vlServicos", "{Infinity}"}}, "Valor do serviço inválido: não é um número (NaN ou infinito)."}});
    // A discount line may be negative, as before.
    EXPECT_EQ(chama(QStringLiteral("SPIcntServicoFatura"), com(linha, {{"vlServico", "-5.00"}, {"vlPago", "0"}})), QString());

    // Sent with bad values only, so 10/2027 never becomes an invoice and adds nothing to the final
    // count.
    const QList<db::ArgProc> comServicos{{"idContrato", 60},         {"cdReferencia", "10/2027"}, {"dtVencimento", QDate(2027, 10, 10)},
                                         {"vlFatura", "50.00"},      {"vlDesconto", "0"},         {"idTipoFatura", 2},
                                         {"idServicos", "{90}"},     {"vlServicos", "{50.00}"}};
    recusadas(QStringLiteral("SPIcntFatura_ComServicos"), comServicos,
              {{{{"vlServicos", "{NaN}"}}, "Valor do serviço inválido: não é um número (NaN ou infinito)."},
               {{{"vlFatura", "NaN"}}, kNaNFatura},
               {{{"cdReferencia", "13/2027"}}, "Referência 13/2027 inválida: o mês deve estar entre 01 e 12."}});

    const QList<db::ArgProc> taxa{{"idContrato", 60}, {"idTipoFatura", 3}, {"dtVencimento", QDate(2027, 5, 10)},
                                  {"vlFatura", "12.00"}, {"idFilialBaixa", 1}};
    // This writer words its messages for the card fee, so the shared invoice texts do not apply.
    // The call takes no reference argument.
    recusadas(QStringLiteral("SPIcntFatura_Cartao"), taxa,
              {{{{"vlFatura", "NaN"}}, "Valor da taxa de cartão inválido: não é um número (NaN ou infinito)."},
               {{{"vlFatura", "1e20"}}, "Valor da taxa de cartão acima do limite aceito (9.999.999.999.999,99)."},
               {{{"dtVencimento", QDate(2101, 1, 1)}}, "Data da taxa de cartão fora do intervalo aceito (01/01/1900 a 31/12/2100)."}});
    EXPECT_EQ(chama(QStringLiteral("SPIcntFatura_Cartao"), taxa), QString());

    const QList<db::ArgProc> adesao{{"idContrato", 60},          {"idTipoFatura", 14},   {"dtVencimento", QDate(2027, 5, 10)},
                                    {"vlFatura", "50.00"},       {"flQuitada", false},   {"dtPago", QVariant()},
                                    {"idFilialBaixa", QVariant()}, {"idServicos", "{90}"}, {"vlServicos", "{50.00}"}};
    // The bad amount goes into both the invoice and its service, and the expected text is the
    // invoice's, so that is the refusal that must come out. The payment date case also sets
    // flQuitada, since the base describes an unpaid adhesion.
    recusadas(QStringLiteral("SPIcntFatura_Adesao"), adesao,
              {{{{"vlFatura", "NaN"}, {"vlServicos", "{NaN}"}}, kNaNFatura},
               {{{"vlFatura", "Infinity"}, {"vlServicos", "{Infinity}"}}, kNaNFatura},
               {{{"dtVencimento", QDate(2101, 1, 1)}}, kForaVencimento},
               {{{"flQuitada", true}, {"dtPago", QDate(1899, 1, 1)}}, kForaPagamento}});
    EXPECT_EQ(chama(QStringLiteral("SPIcntFatura_Adesao"), adesao), QString());

    // A sale key beyond the demo rows' own.
    sql("insert into comVenda (idVenda, cdContrato, idFilial) overriding system value values (90041, 50060, 1);"
        "update segUsuario set idFilial = 1 where idPessoa = 700 and idFilial is null;");   // the sale's branch
    // The adhesion invoice is found by its reference 001, which the call did not send, so this
    // lookup needs the accepted adhesion above.
    const int idAdesao = ownerValue("select idFatura from cntFatura where cdReferencia = '001' and idContrato = 60").toInt();
    sql(QStringLiteral("insert into comFaturaVenda (idFatura, idVenda) values (%1, 90041)").arg(idAdesao));
    // The sale and the invoice must be linked beforehand, as the call names both. The service
    // lists are empty, leaving the invoice amount as the one value under test.
    const QList<db::ArgProc> alteraAdesao{{"idVenda", 90041}, {"idFatura", idAdesao}, {"vlFatura", "60.00"},
                                          {"idServicoVendas", "{}"}, {"vlAdesoes", "{}"}};
    recusadas(QStringLiteral("SP_AlteraAdesaoVenda"), alteraAdesao,
              {{{{"vlFatura", "NaN"}}, "Valor da adesão inválido: não é um número (NaN ou infinito)."},
               {{{"vlFatura", "1e20"}}, "Valor da adesão acima do limite aceito (9.999.999.999.999,99)."}});

    // Two invoices from the month run, one from the global launch, one card fee and one adhesion
    // make 5. The line writers and the refused calls add none.
    EXPECT_EQ(ownerValue("select count(*) from cntFatura where idContrato = 60").toInt(), 5);
}
