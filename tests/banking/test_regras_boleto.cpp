/*
 * Checks the boleto rules: due factor, amount field, check digits, padding, each bank's nosso
 * número and free field, and the PIX payload. The small rules are pinned first with literal
 * values, because the bank calculations are then partly judged through those same functions. The
 * bank examples run through one table whose rows pair a calculation function with its input and
 * expected output. Each row's barcode and typed line then go through a shared structural check.
 * Refusals are expected as ErroBoleto. The tests share no state, and the one rule that depends on
 * the current time receives it as an argument.
 */
#include <gtest/gtest.h>

#include "banking/regras/Bancos.h"
#include "banking/regras/PixSafra.h"
#include "core/util/Validadores.h"
#include "tests/banking/LinhaDigitavel.h"

#include <QRegularExpression>

using namespace banking;

namespace {

// Checks what holds for any bank's barcode: bank code, currency digit 9, general digit, factor,
// value and 25-digit free field. It returns void because ASSERT_EQ needs that. A wrong length ends
// only this helper, not the calling test, so the caller's later checks still run.
void confereBarrasELinha(const BoletoCalculado &b, const QString &codigoBanco)
{
    ASSERT_EQ(b.cdCodBarras.size(), 44) << b.cdCodBarras.toStdString();
    EXPECT_TRUE(b.cdCodBarras.startsWith(codigoBanco + QLatin1Char('9')));
    // The free field starts at offset 19, after 3 digits of bank, 1 of currency, 1 check digit, 4
    // of factor and 10 of value. Taking everything to the end leaves 25 of the 44 digits.
    EXPECT_EQ(b.cdCodBarras.mid(19), b.campoLivre);
    // The general digit sits at index 4 and does not take part in its own calculation, so the
    // remaining 43 digits are joined before it is computed again.
    EXPECT_EQ(CalculaDVCodigoBarras(b.cdCodBarras.left(4) + b.cdCodBarras.mid(5)), b.cdCodBarras[4]);
    // Rebuilding the barcode from the typed line proves that both forms carry the same content,
    // without repeating each bank's line as a literal.
    EXPECT_EQ(testsupport::barrasDaLinha(b.dsLinhaDigitavel), b.cdCodBarras) << b.dsLinhaDigitavel.toStdString();
}

// Builds an input where only the bank parameters vary. Invoice 1234, due date 2026-03-10 and
// 123.45 are fixed, and the table test relies on them for the expected document numbers and the
// value field 0000012345.
EntradaBoleto entrada(const QString &agencia, const QString &conta, const QString &carteira, qint64 sequencia,
                      const QString &convenio = QString())
{
    EntradaBoleto e;
    e.agencia = agencia;
    e.conta = conta;
    e.carteira = carteira;
    e.convenio = convenio;
    e.sequencia = sequencia;
    e.idFatura = 1234;
    e.vencimento = QDate(2026, 3, 10);
    e.valor = util::Dinheiro::centavos(12345);
    return e;
}

} // namespace

TEST(RegrasBoleto, DueFactorAndValueField)
{
    // The base date 1997-10-07 is day 0. The days on both sides of each restart are listed, since
    // an error of one day shows there: 2025-02-21 is still 9999 and the next day is 1000. Values
    // 1000 to 9999 make 9000 days, which leads to the next restart on 2049-10-14.
    const struct { QDate d; const char *fator; } fatores[] = {
        {QDate(2025, 2, 21), "9999"}, {QDate(2025, 2, 22), "1000"}, {QDate(1997, 10, 7), "0000"},
        {QDate(1997, 10, 8), "0001"}, {QDate(2025, 2, 20), "9998"}, {QDate(2049, 10, 13), "9999"},
        // After 9999 the factor starts again at 1000, every 9000 days.
        {QDate(2049, 10, 14), "1000"}, {QDate(2049, 10, 15), "1001"}, {QDate(2074, 6, 4), "9999"},
        {QDate(2074, 6, 5), "1000"},
    };
    for (const auto &c : fatores)
        EXPECT_EQ(FatorVencimento(c.d), QLatin1String(c.fator)) << c.d.toString().toStdString();
    // Dates before the base and no date are refused.
    EXPECT_THROW(FatorVencimento(QDate(1997, 10, 6)), ErroBoleto);
    EXPECT_THROW(FatorVencimento(QDate()), ErroBoleto);

    // The field holds centavos in ten digits without a separator. The texts cover a dot as decimal
    // mark (123.45) and as thousands mark (1.234,5, which is 123450 centavos). 99.999.999,99 fills
    // the field completely.
    const struct { const char *valor; const char *campo; } valores[] = {
        {"123.45", "0000012345"}, {"0,00", "0000000000"}, {"99.999.999,99", "9999999999"}, {"1.234,5", "0000123450"}};
    for (const auto &c : valores)
        EXPECT_EQ(CampoValor(*util::Dinheiro::deTexto(QString::fromUtf8(c.valor))), QLatin1String(c.campo)) << c.valor;
    // One centavo above the largest amount that fits needs eleven digits. It must be refused,
    // because a longer field would shift the free field.
    EXPECT_THROW(CampoValor(util::Dinheiro::centavos(10000000000LL)), ErroBoleto);
    EXPECT_THROW(CampoValor(util::Dinheiro::centavos(-1)), ErroBoleto);
}

TEST(RegrasBoleto, CheckDigits)
{
    // Module 10: a weighted sum that is a multiple of ten (zero included) gives 0.
    const struct { const char *d; char dv; } mod10s[] = {{"0000", '0'}, {"19", '0'}, {"123412345", '1'},
                                                         {"1234121" "0000000001", '8'}};
    // Weights alternate 2 and 1 from the right, and a two-digit product counts as the sum of its
    // digits. For 19 that is 9 + 1 = 10, so the digit is 0. For 123412345 the sum is 29, so the
    // digit is 1.
    for (const auto &c : mod10s)
        EXPECT_EQ(CalculaModulo10(QLatin1String(c.d)), QLatin1Char(c.dv)) << c.d;

    // General digit of the barcode: remainder 0, 1 or 10 gives 1.
    const QString zeros42(42, QLatin1Char('0'));
    // Only the last digit, with weight 2, can be nonzero here, so the sum is twice that digit. 6
    // gives 12 and remainder 1, 5 gives 10, and 1 gives 2, hence 11 - 2 = 9.
    EXPECT_EQ(CalculaDVCodigoBarras(zeros42 + QLatin1Char('0')), QLatin1Char('1'));   // remainder 0
    EXPECT_EQ(CalculaDVCodigoBarras(zeros42 + QLatin1Char('6')), QLatin1Char('1'));   // remainder 1
    EXPECT_EQ(CalculaDVCodigoBarras(zeros42 + QLatin1Char('5')), QLatin1Char('1'));   // remainder 10
    EXPECT_EQ(CalculaDVCodigoBarras(zeros42 + QLatin1Char('1')), QLatin1Char('9'));   // remainder 2

    // Module 11 of the nosso número: each bank's answer for remainders 0 and 1.
    const struct { QChar (*f)(const QString &); const char *d; char dv; } mod11s[] = {
        {CalculaDVNossoNumeroBradesco, "0900000012345", '8'},
        {CalculaDVNossoNumeroBradesco, "0900000000002", 'P'},   // remainder 1
        {CalculaDVNossoNumeroBradesco, "0900000000007", '0'},   // remainder 0
        {CalculaDVNossoNumeroC6, "0100000000008", 'P'},
        {CalculaDVNossoNumeroSantander, "1234", '3'},
        {CalculaDVNossoNumeroSantander, "6", '0'},               // remainder 1
        {CalculaDVNossoNumeroSantander, "14", '0'},              // remainder 0
        {CalculaDVNossoNumeroSantander, "5", '1'},               // remainder 10
        {CalculaDVNossoNumeroGrafeno, "0900000000002", '0'},     // remainder 1
    };
    // Weights grow from 2 at the right. In the 13-digit inputs they return to 2 after 7, so
    // 0900000000002 sums 2*2 + 9*7 = 67, remainder 1. That same number gives P under one rule and
    // 0 under another, so the functions are not interchangeable.
    for (const auto &c : mod11s)
        EXPECT_EQ(c.f(QLatin1String(c.d)), QLatin1Char(c.dv)) << c.d;
    EXPECT_THROW(CalculaModulo10(QStringLiteral("12a4")), ErroBoleto);
}

TEST(RegrasBoleto, PaddingAndDocumentNumbers)
{
    // The hyphen counts towards the width: 12345-6 has seven characters and receives two zeros.
    EXPECT_EQ(ZerosEsquerda(QStringLiteral("12345-6"), 9), QStringLiteral("0012345-6"));
    EXPECT_EQ(ZerosEsquerda(QStringLiteral("1234567"), 5), QStringLiteral("12345"));   // cut to its first n
    // The document number keeps the invoice id's last digits.
    EXPECT_EQ(NumeroDocumento(1234, 9), QStringLiteral("000001234"));
    EXPECT_EQ(NumeroDocumento(4711, 9), QStringLiteral("000004711"));
    // Here the cut is on the left, unlike ZerosEsquerda, which keeps the first characters. Two ids
    // that share their last ten digits therefore get the same number.
    EXPECT_EQ(NumeroDocumento(12345678901LL, 10), QStringLiteral("2345678901"));
    EXPECT_EQ(NumeroDocumento(1234567890, 9), QStringLiteral("234567890"));
    // A sequence that outgrows the bank's width is refused with a message.
    EXPECT_EQ(NumeroComZeros(99999999, 8), QStringLiteral("99999999"));
    // The try block is used instead of EXPECT_THROW because the message is checked too: it must
    // name the refused number. ADD_FAILURE reports the case where nothing is thrown.
    try {
        NumeroComZeros(100000000, 8);
        ADD_FAILURE() << "a number wider than its field was accepted";
    } catch (const ErroBoleto &e) {
        EXPECT_TRUE(e.mensagem().contains(QStringLiteral("100000000"))) << e.what();
    }
}

// One row per example of the banks: what is printed, the free field and the document number.
TEST(RegrasBoleto, EachBanksExamples)
{
    // A row holds a function pointer, so all the banks share one loop and a new example needs only
    // a new row. An empty campoLivre or agenciaConta switches off that comparison, while the other
    // columns are always compared.
    struct Caso {
        const char *nome;
        BoletoCalculado (*calcula)(const EntradaBoleto &);
        EntradaBoleto e;
        const char *codigoBanco;
        const char *nossoNumero;
        const char *campoLivre;      // empty: not given by the example
        const char *agenciaConta;    // empty: not given
        const char *documento;
    };
    // Split literals mark the parts of some free fields. In the bb row they are six zeros,
    // agreement 1234567, sequence 0000000089 and carteira 17, which makes 6 + 7 + 10 + 2 = 25
    // digits.
    const Caso casos[] = {
        {"itau", CalculaBoletoItau, entrada("1234", "12345-6", "109", 123), "341", "109/00000123-2",
         "109000001232123412345" "1000", "1234/12345-6", "0000001234"},
        {"bradesco 1", CalculaBoletoBradesco, entrada("1234-5", "12345-6", "09", 1), "237", "0900000000001-1",
         "1234090000000000100123450", "1234-5 / 0012345-6", "000001234"},
        {"bradesco P", CalculaBoletoBradesco, entrada("1234-5", "12345-6", "09", 2), "237", "0900000000002-P", "", "",
         "000001234"},
        {"bradesco 0", CalculaBoletoBradesco, entrada("1234-5", "12345-6", "09", 7), "237", "0900000000007-0", "", "",
         "000001234"},
        {"bb", CalculaBoletoBB, entrada("1234-5", "12345-6", "17", 89, "1234567"), "001", "12345670000000089",
         "000000123456700000000" "8917", "1234-5/12345-6", "0000001234"},
        {"bb zero", CalculaBoletoBB, entrada("1234-5", "12345-6", "17", 0, "1234567"), "001", "12345670000000000",
         "", "", "0000001234"},
        {"santander", CalculaBoletoSantander, entrada("1234", "99999-9", "", 1234, "7654321"), "033", "00012343",
         "97654321" "00000" "00012343" "0101", "001234/7654321", "0000001234"},
        {"grafeno 1", CalculaBoletoGrafeno, entrada("1234-5", "12345-6", "09", 1), "310", "00000000001-1",
         "1234" "0000123456" "00000000001", "1234-5 / 0012345-6", "000001234"},
        {"grafeno 2", CalculaBoletoGrafeno, entrada("1234", "123456", "09", 2), "310", "00000000002-0",
         "1234" "0000123456" "00000000002", "", "000001234"},
        {"grafeno 4711", CalculaBoletoGrafeno, entrada("1234-5", "12345-6", "09", 4711), "310", "00000004711-5", "",
         "", "000001234"},
        {"safra", CalculaBoletoSafra, entrada("12345", "123456789", "02", 123), "422", "000000123",
         "7123451234567890000001232", "012345 / 123456789", "000001234"},
        {"sofisa 1", CalculaBoletoSofisa, entrada("1234-5", "1234567", "", 1), "637", "00000000018",
         "1234121123456700000000018", "1234-5/1234567", "1"},
        {"sofisa 123456", CalculaBoletoSofisa, entrada("1234-5", "1234567", "", 123456), "637", "00001234566", "", "",
         "123456"},
        {"c6 1", CalculaBoletoC6, entrada("0001", "1234567", "10", 1), "336", "12", "0000012345670000000001104",
         "000001/1234567", "1"},
        {"c6 2", CalculaBoletoC6, entrada("0001", "1234567", "10", 2), "336", "20", "", "", "2"},
        {"c6 8", CalculaBoletoC6, entrada("0001", "1234567", "10", 8), "336", "8P", "", "", "8"},
        {"cemiterio", CalculaBoletoBradescoCemiterio, entrada("1234-5", "12345-6", "09", 12345), "237",
         "09/00000012345-8", "1234090000001234500123450", "1234-5 / 0012345-6", "000001234"},
        // Without "-" the part before it is empty: zeros in the free field.
        {"cemiterio sem traco", CalculaBoletoBradescoCemiterio, entrada("1234", "12345", "09", 12345), "237",
         "09/00000012345-8", "0000090000001234500000000", "", "000001234"},
    };
    for (const Caso &c : casos) {
        // Names the row in every failure, including those raised inside confereBarrasELinha.
        SCOPED_TRACE(c.nome);
        const BoletoCalculado b = c.calcula(c.e);
        EXPECT_EQ(b.dsNossoNumero, QLatin1String(c.nossoNumero));
        // nnNossoNumero is the bare sequence, without padding, agreement or check digit: the bb
        // row expects 89 here but prints 12345670000000089.
        EXPECT_EQ(b.nnNossoNumero, QString::number(c.e.sequencia));
        if (*c.campoLivre)
            EXPECT_EQ(b.campoLivre, QLatin1String(c.campoLivre));
        if (*c.agenciaConta)
            EXPECT_EQ(b.dsAgenciaCodCedente, QLatin1String(c.agenciaConta));
        EXPECT_EQ(b.nnDocumento, QLatin1String(c.documento));
        confereBarrasELinha(b, QLatin1String(c.codigoBanco));
        // The factor takes offsets 5 to 8 and the value offsets 9 to 18. The due date 2026-03-10
        // is 381 days after the restart at 1000, so the factor is 1381.
        EXPECT_EQ(b.cdCodBarras.mid(5, 4), FatorVencimento(c.e.vencimento));
        EXPECT_EQ(b.cdCodBarras.mid(9, 10), QStringLiteral("0000012345"));
    }
}

TEST(RegrasBoleto, BankFixedChoices)
{
    // The input asks for carteira 77, yet the result must carry the bank's own fixed one.
    EXPECT_EQ(CalculaBoletoSantander(entrada("1", "2", "77", 1, "7654321")).cdCarteira, QStringLiteral("101"));
    EXPECT_EQ(CalculaBoletoSofisa(entrada("1234-5", "1234567", "77", 1)).cdCarteira, QStringLiteral("121"));
    // The Itaú account digit in the free field is the module 10 of agency and account.
    const BoletoCalculado itau = CalculaBoletoItau(entrada("1234", "12345-6", "109", 123));
    // The module 10 of 123412345 is 1, so the free field must end in 1234123451000.
    EXPECT_TRUE(itau.campoLivre.endsWith(QStringLiteral("1234") + QStringLiteral("12345") + CalculaModulo10(QStringLiteral("123412345")) + QStringLiteral("000")));

    // Parameters of the wrong form and exhausted sequences are refused, never cut into a barcode.
    EXPECT_THROW(CalculaBoletoSofisa(entrada("12345", "1234567", "", 1)), ErroBoleto);    // agency without "-"
    EXPECT_THROW(CalculaBoletoSofisa(entrada("1234-5", "123456", "", 1)), ErroBoleto);    // account of 6
    EXPECT_THROW(CalculaBoletoSantander(entrada("1", "2", "", 1, "123456")), ErroBoleto); // code of 6
    // Each sequence from here on is the first with one digit too many for its bank. Here 100000000
    // has nine digits and the field holds eight.
    EXPECT_THROW(CalculaBoletoItau(entrada("1234", "12345-6", "109", 100000000)), ErroBoleto);
    EXPECT_THROW(CalculaBoletoSafra(entrada("12345", "123456789", "", 1000000000)), ErroBoleto);
    EXPECT_THROW(CalculaBoletoSantander(entrada("1", "2", "", 10000000, "7654321")), ErroBoleto);
    EXPECT_THROW(CalculaBoletoBB(entrada("1", "2", "17", 10000000000LL, "1234567")), ErroBoleto);
    EXPECT_THROW(CalculaBoletoC6(entrada("1", "2", "10", 10000000000LL)), ErroBoleto);
    EXPECT_THROW(CalculaBoletoBradesco(entrada("1234-5", "1-2", "09", 100000000000LL)), ErroBoleto);
    // The same agency and account with the largest eleven-digit sequence are accepted, which shows
    // that the refusal just before comes from the sequence alone.
    EXPECT_NO_THROW(CalculaBoletoBradesco(entrada("1234-5", "1-2", "09", 99999999999LL)));
}

// A due date more than five days ahead is kept, at midnight. At five days or fewer, past dates
// included, it becomes the given moment plus five days and keeps the time: 2026-03-10 14:30 gives
// 2026-03-15 14:30. The five-day row fixes the limit as inclusive, since only the time of day
// differs there.
TEST(RegrasBoleto, GrafenoDueDateMovesWhenNear)
{
    const QDateTime agora(QDate(2026, 3, 10), QTime(14, 30));
    const struct { int dias; QDateTime esperado; } casos[] = {
        {6, QDateTime(QDate(2026, 3, 16), QTime(0, 0))},
        {5, agora.addDays(5)},
        {3, agora.addDays(5)},
        {-10, agora.addDays(5)},
    };
    for (const auto &c : casos)
        EXPECT_EQ(VencimentoGrafeno(agora.date().addDays(c.dias), agora), c.esperado) << c.dias;
}

TEST(RegrasBoleto, SafraPixPayload)
{
    // 29B1 is the well-known check value of this CRC variant (initial value FFFF) for the text
    // 123456789, so the algorithm is settled before the payload relies on it.
    EXPECT_EQ(util::CRC16CCITT(QStringLiteral("123456789")), QStringLiteral("29B1"));
    const QString host = QStringLiteral("pix.bancosafra.x");   // 16 characters
    const QString campoLivre = QStringLiteral("7123451234567890000001232");
    const QString p = MontaPayloadPixSafra(host, campoLivre);
    EXPECT_EQ(p.size(), 155);
    // Each field is a two-digit id, a two-digit length and the content. Field 26 has 75
    // characters: 18 for the sub-field br.gov.bcb.pix, 4 for the header 2553 and 53 for the
    // location.
    EXPECT_TRUE(p.startsWith(QStringLiteral("00020101021226750014br.gov.bcb.pix2553") + host)) << p.toStdString();
    EXPECT_TRUE(p.contains(QStringLiteral("52040000" "5303986" "5802BR" "5910BRENDAL SA" "6006RUSSAS" "62070503***6304")));
    EXPECT_EQ(p.mid(p.size() - 8, 4), QStringLiteral("6304"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{4}$")).match(p.right(4)).hasMatch());
    // The CRC covers everything before its own four digits, including its header 6304. Leaving
    // that header out would give a different value.
    EXPECT_EQ(util::CRC16CCITT(p.left(p.size() - 4)), p.right(4));
    // The location is sub-field 26/25 of the payload.
    const QString loc = LocalizacaoPixSafra(host, campoLivre);
    EXPECT_EQ(loc.size(), 53);
    // The location begins at offset 38, after 6 + 6 characters of fields 00 and 01, 4 of header
    // 26, 18 of the first sub-field and 4 of header 25.
    EXPECT_EQ(p.mid(38, 53), loc);

    // Another host gives the actual lengths.
    const QString p2 = MontaPayloadPixSafra(QStringLiteral("qr.exemplo.com.br"), campoLivre);
    // This host has 17 characters, one more than the first, so the inner length becomes 54, the
    // outer 76 and the total 156. Fixed lengths would fail here.
    EXPECT_EQ(p2.size(), 156);
    EXPECT_TRUE(p2.startsWith(QStringLiteral("00020101021226760014br.gov.bcb.pix2554qr.exemplo.com.br/qr/c/cobv/0")));
    EXPECT_THROW(MontaPayloadPixSafra(QString(), campoLivre), ErroBoleto);
}
