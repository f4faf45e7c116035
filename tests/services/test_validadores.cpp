// Validators, value conversions and the amount in words.
#include "tests/services/ContextoSimples.h"

using Validadores = ContextoSimples;

TEST_F(Validadores, DocumentosContatosECodigos)
{
    struct Caso { const char *valor; bool esperado; };
    // The last two digits are checks modulo 11. For 529982247 the weights 10 down to 2 give 295,
    // and 2950 mod 11 = 2; with that digit added, the weights 11 down to 2 give 347, and 3470 mod
    // 11 = 5. Hence 25 passes and 26 does not. Repeated digits satisfy this sum too, so they need
    // a rule of their own.
    for (const Caso &c : std::initializer_list<Caso>{
             {"52998224725", true}, {"52998224726", false}, {"52601815906", true}, {"52601815907", false},
             {"11111111111", false}, {"00000000000", false},
             {"529.982.247-25", false}, {"5299822472", false}, {"", false}})
        EXPECT_EQ(util::ValidaCPF(QString::fromLatin1(c.valor)), c.esperado) << c.valor;
    // ValidaCPF takes bare digits only, so a caller holding a formatted number must pass it
    // through RetornaNumeros first.
    EXPECT_TRUE(util::ValidaCPF(util::RetornaNumeros(QStringLiteral("529.982.247-25"))));

    // The same contract as for CPF: exactly 14 bare digits with two check digits modulo 11.
    // Fourteen zeros would pass the arithmetic and are refused separately.
    for (const Caso &c : std::initializer_list<Caso>{
             {"11222333000181", true}, {"11222333000182", false}, {"75749118000116", true},
             {"75749118000117", false}, {"00000000000000", false},
             {"11.222.333/0001-81", false}, {"1122233300018", false}})
        EXPECT_EQ(util::ValidaCNPJ(QString::fromLatin1(c.valor)), c.esperado) << c.valor;

    // Case does not matter and "+" is allowed before the "@". The domain needs a dot and a last
    // part longer than one letter, and none of its parts may end in a hyphen. The input is not
    // trimmed, so a trailing space makes it invalid.
    for (const Caso &c : std::initializer_list<Caso>{
             {"fulano@empresa.com.br", true}, {"Fulano.Tal+x@Empresa.COM", true}, {"a@b", false},
             {"a@b.c", false}, {"fulano@@x.com", false}, {"ful ano@x.com", false}, {"fulano@x-.com", false},
             {".fulano@x.com", false}, {"fulano@x.com ", false}})
        EXPECT_EQ(util::ValidaEmail(QString::fromLatin1(c.valor)), c.esperado) << c.valor;

    // Exactly 11 digits are needed: two for the area code, neither of them zero, then a 9, then a
    // digit that is not zero. That is why "10..." fails on the area code and "119076..." on the
    // digit after the 9.
    for (const Caso &c : std::initializer_list<Caso>{
             {"11987654321", true}, {"1187654321", false}, {"01987654321", false}, {"10987654321", false},
             {"11907654321", false}, {"(11)987654321", false}, {"119876543210", false}})
        EXPECT_EQ(util::ValidaCelular(QString::fromLatin1(c.valor)), c.esperado) << c.valor;

    // This is the EAN-13 check digit, with weights 1 and 3 alternating from the left. For
    // 400638133393 the sum is 20 + 3 * 23 = 89, and 1 completes it to 90. A sum that is already a
    // multiple of ten gives 0, not 10.
    EXPECT_EQ(util::Digito(QStringLiteral("400638133393")), QStringLiteral("1"));
    EXPECT_EQ(util::Digito(QStringLiteral("789100031550")), QStringLiteral("7"));
    EXPECT_EQ(util::Digito(QStringLiteral("0000000000000")), QStringLiteral("0"));

    // "29B1" is the published check value for this text with the CRC register starting at FFFF.
    // Empty text returns that starting value untouched.
    EXPECT_EQ(util::CRC16CCITT(QStringLiteral("123456789")), QStringLiteral("29B1"));
    EXPECT_EQ(util::CRC16CCITT(QString()), QStringLiteral("FFFF"));
}

TEST_F(Validadores, DatasEHoras)
{
    // The second argument says whether a value is required. An input mask with nothing typed, "  /
    // /    ", counts as empty just like an empty string.
    EXPECT_TRUE(util::ValidaData(QString(), false));
    EXPECT_FALSE(util::ValidaData(QString(), true));
    EXPECT_TRUE(util::ValidaData(QStringLiteral("  /  /    "), false));
    EXPECT_FALSE(util::ValidaData(QStringLiteral("  /  /    "), true));
    EXPECT_TRUE(util::ValidaData(QStringLiteral("29/02/2024"), true));
    EXPECT_FALSE(util::ValidaData(QStringLiteral("29/02/2023"), true));
    // A half-filled mask is not empty, so it is refused even when the date is optional.
    EXPECT_FALSE(util::ValidaData(QStringLiteral("12/  /    "), false));
    EXPECT_TRUE(util::ValidaData(QStringLiteral("01/02/2024 10:30"), true));
    // A time alone passes as a date, but ValidaHora below does not accept a date as a time. The
    // two are therefore not interchangeable.
    EXPECT_TRUE(util::ValidaData(QStringLiteral("10:30"), true));
    EXPECT_FALSE(util::ValidaData(QStringLiteral("2024-02-01"), true));

    EXPECT_TRUE(util::ValidaHora(QStringLiteral("  :  "), false));
    EXPECT_FALSE(util::ValidaHora(QStringLiteral("  :  "), true));
    EXPECT_TRUE(util::ValidaHora(QStringLiteral("23:59"), true));
    EXPECT_FALSE(util::ValidaHora(QStringLiteral("24:00"), true));
    EXPECT_FALSE(util::ValidaHora(QStringLiteral("01/02/2024"), true));

    // The second argument adds days, and the result is in ISO form without the time. February 2024
    // has 29 days, so 30 days after the 1st is 2 March.
    EXPECT_EQ(util::FormataData(QStringLiteral("01/02/2024"), 30), QStringLiteral("2024-03-02"));
    EXPECT_EQ(util::FormataData(QStringLiteral("31/12/2024 23:10"), 0), QStringLiteral("2024-12-31"));
    EXPECT_THROW(util::FormataData(QStringLiteral("31/02/2024"), 0), std::runtime_error);

    // Ages are counted up to dtServidor, not up to the machine's clock. Fixing it here keeps the
    // expected ages valid on whatever day the test runs.
    local.dtServidor = QDateTime(QDate(2024, 5, 10), QTime(9, 0));
    EXPECT_EQ(local.CalcularIdade(QDateTime(QDate(1990, 5, 10), QTime(0, 0))), 34);   // birthday counts
    EXPECT_EQ(local.CalcularIdade(QDateTime(QDate(1990, 5, 11), QTime(0, 0))), 33);
    // The month must be compared before the day: the 1st is less than the 10th, yet the June
    // birthday has not come in May.
    EXPECT_EQ(local.CalcularIdade(QDateTime(QDate(1990, 6, 1), QTime(0, 0))), 33);
}

TEST_F(Validadores, NulosEConversoes)
{
    // Zero and blank text mean "no value" and become Null. Other values keep their type, and text
    // is also trimmed.
    EXPECT_TRUE(util::RetornaNulo(0).isNull());
    EXPECT_TRUE(util::RetornaNulo(0.0).isNull());
    EXPECT_TRUE(util::RetornaNulo(QStringLiteral("   ")).isNull());
    EXPECT_EQ(util::RetornaNulo(QStringLiteral("  x  ")), QVariant(QStringLiteral("x")));
    EXPECT_EQ(util::RetornaNulo(7), QVariant(7));
    EXPECT_EQ(util::RetornaNulo(2.5), QVariant(2.5));
    // The same rule for zero, applied to a value that is already inside a QVariant; the 64-bit
    // type is kept.
    EXPECT_TRUE(util::ValidaValor(QVariant(qlonglong(0))).isNull());
    EXPECT_EQ(util::ValidaValor(QVariant(qlonglong(3))), QVariant(qlonglong(3)));
    // A Null handed out by RetornaNulo is a Null for ISNULL; an unassigned value is not.
    EXPECT_EQ(util::ISNULL(util::RetornaNulo(0), 5), QVariant(5));
    EXPECT_FALSE(util::ISNULL(QVariant(), 5).isValid());
    EXPECT_EQ(util::IIF(true, 1, 2), QVariant(1));

    // A null that still has a type, unlike QVariant(), which has none. The date function answers
    // it with the fallback given as its last argument.
    const QVariant nuloData(QMetaType::fromType<QDateTime>());
    // In these formats "nn" stands for minutes and "mm" for the month, so the two cannot be
    // mistaken for each other.
    EXPECT_EQ(util::ISNULL_DateTime_ToStr(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)),
                                          QStringLiteral("dd/mm/yyyy hh:nn:ss"), QString()),
              QVariant(QStringLiteral("05/03/2024 14:07:09")));
    // Text holding a date is read as day/month/year before it is formatted again.
    EXPECT_EQ(util::ISNULL_DateTime_ToStr(QStringLiteral("05/03/2024"), QStringLiteral("yyyy-mm-dd"), QString()),
              QVariant(QStringLiteral("2024-03-05")));
    EXPECT_EQ(util::ISNULL_DateTime_ToStr(nuloData, QStringLiteral("dd/mm/yyyy"), QStringLiteral("-")),
              QVariant(QStringLiteral("-")));
    // 30/12/1899 is day zero in date serial numbers, so it is treated as an absent date and gives
    // the fallback.
    EXPECT_EQ(util::ISNULL_DateTime_ToStr(QDateTime(QDate(1899, 12, 30), QTime(0, 0)), QStringLiteral("dd/mm/yyyy"),
                                          QStringLiteral("-")),
              QVariant(QStringLiteral("-")));
    // Both formats use a decimal comma, but only "%n" groups the thousands. The fallback for Null
    // comes back with its own type: the number 0, not a text.
    EXPECT_EQ(util::ISNULL_Float_ToStr(1234.5, QStringLiteral("%.2f"), QString()), QVariant(QStringLiteral("1234,50")));
    EXPECT_EQ(util::ISNULL_Float_ToStr(1234.5, QStringLiteral("%n"), QString()), QVariant(QStringLiteral("1.234,50")));
    EXPECT_EQ(util::ISNULL_Float_ToStr(QVariant(QMetaType::fromType<double>()), QStringLiteral("%.2f"), 0), QVariant(0));
    EXPECT_EQ(util::ISNULL_Integer_ToStr(42, QString()), QVariant(QStringLiteral("42")));

    // The currency sign and the thousands dots are dropped, and the comma becomes the decimal
    // point. A percent sign is only removed, so "12,5%" is 12.5 and not 0.125. Empty text counts
    // as zero, while text without a number throws.
    EXPECT_DOUBLE_EQ(util::ConverteStrToFloat(QStringLiteral("R$ 1.234,56")), 1234.56);
    EXPECT_DOUBLE_EQ(util::ConverteStrToFloat(QStringLiteral("12,5%")), 12.5);
    EXPECT_DOUBLE_EQ(util::ConverteStrToFloat(QString()), 0.0);
    EXPECT_DOUBLE_EQ(util::ConverteStrToFloat(QStringLiteral("-3")), -3.0);
    EXPECT_THROW(util::ConverteStrToFloat(QStringLiteral("abc")), std::runtime_error);

    // Columns count from 1 and enclosing quotes are removed. An index past the end gives the last
    // column, so 5 returns "c"; callers cannot detect a short line this way. The separator may
    // have more than one character.
    EXPECT_EQ(util::RetornaColunaCSV(QStringLiteral("a;\"b\";c"), QStringLiteral(";"), 2), QStringLiteral("b"));
    EXPECT_EQ(util::RetornaColunaCSV(QStringLiteral("a;\"b\";c"), QStringLiteral(";"), 1), QStringLiteral("a"));
    EXPECT_EQ(util::RetornaColunaCSV(QStringLiteral("a;\"b\";c"), QStringLiteral(";"), 5), QStringLiteral("c"));
    EXPECT_EQ(util::RetornaColunaCSV(QStringLiteral("a||b||c"), QStringLiteral("||"), 3), QStringLiteral("c"));
    // Only the leading run is removed; the zero at the end of "120" stays.
    EXPECT_EQ(util::RemoveCaractereEsquerda(QStringLiteral("000120"), QLatin1Char('0')), QStringLiteral("120"));
    EXPECT_EQ(util::RetornaNumeros(QStringLiteral("(11) 98765-4321")), QStringLiteral("11987654321"));
}

TEST_F(Validadores, CompletaStringCortaEVerificadaRecusa)
{
    // The last argument picks the side: true pads on the right, false on the left. Text that is
    // too long loses its end in both modes, so "ABCDEFG" in 4 is "ABCD" even when padding goes on
    // the left.
    EXPECT_EQ(util::CompletaString(QStringLiteral("123"), 6, QLatin1Char('0'), false), QStringLiteral("000123"));
    EXPECT_EQ(util::CompletaString(QStringLiteral("AB"), 4, QLatin1Char(' '), true), QStringLiteral("AB  "));
    EXPECT_EQ(util::CompletaString(QStringLiteral("ABCDEFG"), 4, QLatin1Char(' '), true), QStringLiteral("ABCD"));
    EXPECT_EQ(util::CompletaString(QStringLiteral("ABCDEFG"), 4, QLatin1Char('0'), false), QStringLiteral("ABCD"));
    // CompletaStringVerificada pads in the same way, and a text of exactly the full length still
    // passes. It differs only beyond that: 7 characters in 6 throw.
    EXPECT_EQ(util::CompletaStringVerificada(QStringLiteral("123"), 6, QLatin1Char('0'), false), QStringLiteral("000123"));
    EXPECT_EQ(util::CompletaStringVerificada(QStringLiteral("123456"), 6, QLatin1Char('0'), false),
              QStringLiteral("123456"));
    // A number that does not fit is an error, never a silently cut value.
    EXPECT_THROW(util::CompletaStringVerificada(QStringLiteral("1234567"), 6, QLatin1Char('0'), false),
                 std::runtime_error);
}

TEST_F(Validadores, ValorPorExtenso)
{
    struct Caso { double valor; const char *texto; };
    // Zero has no currency name. Groups of three digits are joined by commas, and "de" comes
    // before "reais" only when nothing follows the millions or billions: 2000000 has it, 1500000
    // does not. Cents must be rounded, because 0.29 * 100 is slightly below 29 in a double and
    // would be cut to 28. Fifteen digits is the limit; above it an error text is returned, not
    // thrown.
    for (const Caso &c : std::initializer_list<Caso>{
             {0, "zero"},
             {1, "um real"},
             {21, "vinte e um reais"},
             {100, "cem reais"},
             {101, "cento e um reais"},
             {1000, "um mil reais"},
             {1001, "um mil, um real"},
             {1100, "um mil, cem reais"},
             {2015, "dois mil, quinze reais"},
             {1500000, "um milhão, quinhentos mil reais"},
             {2000000, "dois milhões de reais"},
             {1000001, "um milhão, um real"},
             {3000000000.0, "três bilhões de reais"},
             {0.50, "cinquenta centavos"},
             {0.01, "um centavo"},
             {0.29, "vinte e nove centavos"},
             {1.01, "um real e um centavo"},
             {35.25, "trinta e cinco reais e vinte e cinco centavos"},
             {999999999999999.0, "novecentos e noventa e nove trilhões, novecentos e noventa e nove bilhões, "
                                 "novecentos e noventa e nove milhões, novecentos e noventa e nove mil, "
                                 "novecentos e noventa e nove reais"},
             {1000000000000000.0, "Erro: valor superior a 999 trilhões."}})
        EXPECT_EQ(util::valorPorExtenso(c.valor), QString::fromUtf8(c.texto)) << c.valor;
}

TEST_F(Validadores, ValorPorExtensoDeDinheiro)
{
    // Here the amount is held as whole cents, so 3050 is 30,50. The "de" after "milhão" remains
    // when cents follow, and the sign is not written out: -2000 reads as twenty reais.
    struct Caso { qint64 centavos; const char *texto; };
    for (const Caso &c : std::initializer_list<Caso>{{3050, "trinta reais e cinquenta centavos"},
                                                     {0, "zero"},
                                                     {1, "um centavo"},
                                                     {100000001, "um milhão de reais e um centavo"},
                                                     {-2000, "vinte reais"}})
        EXPECT_EQ(util::valorPorExtenso(util::Dinheiro::centavos(c.centavos)), QString::fromUtf8(c.texto)) << c.centavos;
}
