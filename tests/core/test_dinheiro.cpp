/*
 * Pins down how money text and database values become a whole number of cents, how cents are
 * written for SQL and for the screen, and how arithmetic rounds. Expected amounts are compared as
 * integer cents, so no check needs a tolerance. Text that cannot be read gives an empty result,
 * which keeps it apart from a real zero.
 */
#include "core/util/Dinheiro.h"

#include <gtest/gtest.h>

using util::Arredondamento;
using util::Dinheiro;

TEST(Dinheiro, LeTextoEmTodasAsFormasQueOsUsuariosDigitam)
{
    // With both separators present the last one is the decimal mark; one kind repeated groups
    // thousands, so "1.234.567" gives 123456700 cents.
    const struct { const char *texto; qint64 centavos; } validos[] = {
        {"1234.56", 123456}, {"1234,56", 123456}, {"1.234,56", 123456}, {"1,234.56", 123456},
        {"R$ 1.234,56", 123456}, {"-0,5", -50}, {"10", 1000}, {"89.9", 8990}, {" 0,01 ", 1},
        {"1.234.567", 123456700}, {",5", 50},
    };
    for (const auto &c : validos) {
        const auto d = Dinheiro::deTexto(QString::fromUtf8(c.texto));
        ASSERT_TRUE(d) << c.texto;
        EXPECT_EQ(d->emCentavos(), c.centavos) << c.texto;
    }
    // "1,234" is refused because it could mean 1234 or 1.234. The last sample is a digit outside
    // ASCII.
    for (const char *t : {"", "abc", "1,234", "12.3456", "1.23.4,00", "1..2", "--1", "1e3", "12,5x", "٣"})
        EXPECT_FALSE(Dinheiro::deTexto(QString::fromUtf8(t))) << t;
}

TEST(Dinheiro, EscreveParaOBancoEParaATela)
{
    EXPECT_EQ(Dinheiro::centavos(-123456789).paraSql(), "-1234567.89");
    EXPECT_EQ(Dinheiro::centavos(5).paraSql(), "0.05");
    EXPECT_EQ(Dinheiro::centavos(-123456789).formatado(), "-1.234.567,89");
    EXPECT_EQ(Dinheiro::centavos(99).formatado(), "0,99");
    EXPECT_EQ(Dinheiro::deVariant(QVariant(89.9)).emCentavos(), 8990);
    // In binary this sum lies slightly above 0.3, so the conversion has to round to reach 30.
    EXPECT_EQ(Dinheiro::deVariant(QVariant(0.1 + 0.2)).emCentavos(), 30);
    EXPECT_EQ(Dinheiro::deVariant(QVariant()).emCentavos(), 0);
    EXPECT_EQ(Dinheiro::deVariant(QVariant(qlonglong(7))).emCentavos(), 700);
    EXPECT_EQ(Dinheiro::deVariant(QVariant(QStringLiteral("12.34"))).emCentavos(), 1234);
}

TEST(Dinheiro, ArredondaComoPedido)
{
    const Dinheiro v = Dinheiro::centavos(8990);
    EXPECT_EQ(v.percentual(u"10")->emCentavos(), 899);
    EXPECT_EQ((v - *v.percentual(u"10")).emCentavos(), 8091);
    // 0.5 cent cases: 1.25 * 0.5 = 0.625; 1.35 * 0.5 = 0.675
    EXPECT_EQ(Dinheiro::centavos(125).vezes(1, 2).emCentavos(), 63);
    // 62.5 goes to the even 62 and, below, 67.5 to 68; the default mode moves halves away from
    // zero, giving 63 and -63.
    EXPECT_EQ(Dinheiro::centavos(125).vezes(1, 2, Arredondamento::MeioParaPar).emCentavos(), 62);
    EXPECT_EQ(Dinheiro::centavos(135).vezes(1, 2, Arredondamento::MeioParaPar).emCentavos(), 68);
    EXPECT_EQ(Dinheiro::centavos(-125).vezes(1, 2).emCentavos(), -63);
    EXPECT_EQ(Dinheiro::centavos(129).vezes(1, 2, Arredondamento::ParaBaixo).emCentavos(), 64);
    EXPECT_EQ(Dinheiro::centavos(10000).vezesTaxa(u"1,075")->emCentavos(), 10750);
    EXPECT_FALSE(v.percentual(u"dez"));
    // Large amounts do not overflow in the intermediate product.
    EXPECT_EQ(Dinheiro::centavos(9'000'000'000'000'000).vezes(3, 3).emCentavos(), 9'000'000'000'000'000);
}

TEST(Dinheiro, RepartesSomamOTotal)
{
    // 10000 cents over 3 is 3333 each, and the last part also takes the spare cent; with 2 cents
    // the last gets both.
    const auto p = Dinheiro::reais(100).reparte(3);
    ASSERT_EQ(p.size(), 3);
    EXPECT_EQ(p[0].emCentavos(), 3333);
    EXPECT_EQ(p[1].emCentavos(), 3333);
    EXPECT_EQ(p[2].emCentavos(), 3334);
    EXPECT_EQ(Dinheiro::centavos(2).reparte(3)[2].emCentavos(), 2);
    EXPECT_TRUE(Dinheiro::reais(1).reparte(0).isEmpty());
}
