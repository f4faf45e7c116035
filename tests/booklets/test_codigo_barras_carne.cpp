// The own booklet barcode: composing each kind for printing and reading it back as the cash desk does.
#include "booklets/codigobarras/CodigoDeBarrasCarne.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace booklets;

namespace {

// One row of a round trip: the composed code, the literal it must equal, and the fields the reader
// must give back. codigo keeps its leading zeros while numero is the same field as a number, for
// example "00012345" and 12345.
struct CasoLido {
    const char *nome;
    QString cdBarras;      // what was composed
    QString esperado;      // the barcode expected
    int prefixo;
    QString codigo;
    qint64 numero;
    QString referencia;
};

// Every composed barcode reads back to the fields it was made of.
void ConfereIdaEVolta(const std::vector<CasoLido> &casos)
{
    for (const CasoLido &c : casos) {
        // Puts the case name into the failure output, since the rows share the same assertion
        // lines.
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.cdBarras, c.esperado);
        // Composer, length table and prefix reader are checked against each other here, so
        // changing the width of a kind in one of them alone breaks the test.
        EXPECT_EQ(c.cdBarras.size(), TamanhoDoCodigoDeBarras(c.prefixo));
        EXPECT_EQ(PrefixoCodigoDeBarras(c.cdBarras), c.prefixo);
        const CodigoDeBarrasLido lido = LeCodigoDeBarras(c.cdBarras);
        // A failed assertion leaves this function, because the fields of a refused code are empty
        // and would only add noise. The remaining rows of the table are then not run.
        ASSERT_TRUE(lido.ok()) << lido.erro.toStdString();
        EXPECT_FALSE(lido.boleto);
        EXPECT_EQ(lido.PrefixoCodigoDeBarras, c.prefixo);
        EXPECT_EQ(lido.codigo, c.codigo);
        EXPECT_EQ(lido.numero, c.numero);
        EXPECT_EQ(lido.referencia, c.referencia);
    }
}

} // namespace

// Layout of 16 digits: prefix 01, contract in eight, month in two, year in four. Contract 12345 of
// 03/2024 gives 01 00012345 03 2024. Blanks around the fields are dropped before padding, and
// month 00 is accepted as a reference.
TEST(CodigoDeBarrasCarne, ContratoPlano)
{
    ConfereIdaEVolta({
        {"plain", CodigoDeBarrasContrato("12345", "03/2024"), "0100012345032024", 1, "00012345", 12345, "03/2024"},
        {"blanks around", CodigoDeBarrasContrato(" 12345 ", " 03/2024 "), "0100012345032024", 1, "00012345", 12345,
         "03/2024"},
        {"leading zeros kept", CodigoDeBarrasContrato("00000007", "12/1999"), "0100000007121999", 1, "00000007", 7,
         "12/1999"},
        {"eight digits", CodigoDeBarrasContrato("99999999", "01/9999"), "0199999999019999", 1, "99999999", 99999999,
         "01/9999"},
        {"month 00", CodigoDeBarrasContrato("1", "00/2025"), "0100000001002025", 1, "00000001", 1, "00/2025"},
    });
    // The number has no prefix and ends in a fixed-width tail: 00012345, then 032024, then a 9,
    // which makes 8 + 6 + 1 = 15 digits.
    EXPECT_EQ(NossoNumeroCarne("12345", "03/2024"), "000123450320249");
    EXPECT_EQ(NossoNumeroCarne("12345", "03/2024").size(), 15);
}

// Layout of 14 digits: prefix 10, contract in six, month and year in six. Contract 4321 of 07/2023
// gives 10 004321 072023. The optional third argument replaces the prefix and is padded to two
// digits, so 4 becomes 04.
TEST(CodigoDeBarrasCarne, ManutencaoCemiterio)
{
    ConfereIdaEVolta({
        {"plain", CodigoDeBarrasManutencaoCemiterio("4321", "07/2023"), "10004321072023", 10, "004321", 4321, "07/2023"},
        {"annual instalment", CodigoDeBarrasManutencaoCemiterio("1", "00/2026"), "10000001002026", 10, "000001", 1,
         "00/2026"},
        {"six digits", CodigoDeBarrasManutencaoCemiterio("999999", "12/2030"), "10999999122030", 10, "999999", 999999,
         "12/2030"},
    });
    // The print file writes the invoice type's code in the prefix's place.
    EXPECT_EQ(CodigoDeBarrasManutencaoCemiterio("4321", "07/2023", 4), "04004321072023");
}

// Layout of 17 digits: prefix 13, contract in seven, invoice in eight. 321 and 4567 give 13
// 0000321 00004567. The invoice comes back in referencia as padded text, and zero is valid in both
// fields.
TEST(CodigoDeBarrasCarne, Loteamento)
{
    ConfereIdaEVolta({
        {"plain", CodigoDeBarrasLoteamento(321, 4567), "13000032100004567", 13, "0000321", 321, "00004567"},
        {"longest", CodigoDeBarrasLoteamento(9999999, 99999999), "13999999999999999", 13, "9999999", 9999999,
         "99999999"},
        {"zeros", CodigoDeBarrasLoteamento(0, 0), "13000000000000000", 13, "0000000", 0, "00000000"},
    });
}

// The three kinds share a layout of 12 digits: prefix, number in seven, instalment in three.
// Rental 1234 with instalment 5 gives 05 0001234 005. Plot sales use prefix 11 unless the caller
// passes 12.
TEST(CodigoDeBarrasCarne, LocacaoEVendas)
{
    ConfereIdaEVolta({
        {"rental", CodigoDeBarrasLocacao(1234, 5), "050001234005", 5, "0001234", 1234, "005"},
        {"rental longest", CodigoDeBarrasLocacao(9999999, 999), "059999999999", 5, "9999999", 9999999, "999"},
        {"material sale", CodigoDeBarrasVendaMaterial(77, 12), "060000077012", 6, "0000077", 77, "012"},
        {"plot sale 11", CodigoDeBarrasVendaCemiterio(4242, 100), "110004242100", 11, "0004242", 4242, "100"},
        {"plot sale 12", CodigoDeBarrasVendaCemiterio(4242, 1, 12), "120004242001", 12, "0004242", 4242, "001"},
    });
}

// Layout of 16 digits: prefix 99, order in ten, then two parts of two digits. "Entrada" is written
// as 0000 and "02/3" as 0203. The reader drops the leading zero of the second part, so "02/03"
// also comes back as "02/3".
TEST(CodigoDeBarrasCarne, OrdemDeServico)
{
    ConfereIdaEVolta({
        {"down payment", CodigoDeBarrasOrdemDeServico(55, "Entrada"), "9900000000550000", 99, "0000000055", 55,
         "Entrada"},
        {"instalment", CodigoDeBarrasOrdemDeServico(55, "02/3"), "9900000000550203", 99, "0000000055", 55, "02/3"},
        {"second part padded", CodigoDeBarrasOrdemDeServico(55, "02/03"), "9900000000550203", 99, "0000000055", 55,
         "02/3"},
        {"second part zero", CodigoDeBarrasOrdemDeServico(55, "01/0"), "9900000000550100", 99, "0000000055", 55,
         "01/0"},
        {"longest", CodigoDeBarrasOrdemDeServico(9999999999LL, "99/99"), "9999999999999999", 99, "9999999999",
         9999999999LL, "99/99"},
    });
}

TEST(CodigoDeBarrasCarne, CamposQueNaoCabemNaoGeramCodigo)
{
    // The composers signal a value that does not fit by returning an empty string; they neither
    // cut nor wrap it. The calls are wrapped in lambdas so that composers with different
    // parameters fit in one table. "00/0" is refused because its digits 0000 already mean
    // "Entrada".
    const std::vector<std::pair<const char *, std::function<QString()>>> casos = {
        {"contract of nine digits", [] { return CodigoDeBarrasContrato("123456789", "03/2024"); }},
        {"contract not digits", [] { return CodigoDeBarrasContrato("12A45", "03/2024"); }},
        {"contract empty", [] { return CodigoDeBarrasContrato("  ", "03/2024"); }},
        {"contract negative", [] { return CodigoDeBarrasContrato("-12", "03/2024"); }},
        {"reference without slash", [] { return CodigoDeBarrasContrato("12345", "032024"); }},
        {"reference month 13", [] { return CodigoDeBarrasContrato("12345", "13/2024"); }},
        {"reference short year", [] { return CodigoDeBarrasContrato("12345", "03/24"); }},
        {"reference empty", [] { return CodigoDeBarrasContrato("12345", ""); }},
        {"nosso numero of nine digits", [] { return NossoNumeroCarne("123456789", "03/2024"); }},
        {"cemetery of seven digits", [] { return CodigoDeBarrasManutencaoCemiterio("1234567", "03/2024"); }},
        {"cemetery prefix of three digits", [] { return CodigoDeBarrasManutencaoCemiterio("1", "03/2024", 100); }},
        {"land-lot contract too long", [] { return CodigoDeBarrasLoteamento(10000000, 1); }},
        {"land-lot invoice too long", [] { return CodigoDeBarrasLoteamento(1, 100000000); }},
        {"land-lot negative", [] { return CodigoDeBarrasLoteamento(-1, 1); }},
        {"rental too long", [] { return CodigoDeBarrasLocacao(10000000, 1); }},
        {"rental instalment too long", [] { return CodigoDeBarrasLocacao(1, 1000); }},
        {"sale negative instalment", [] { return CodigoDeBarrasVendaMaterial(1, -1); }},
        {"plot sale with another prefix", [] { return CodigoDeBarrasVendaCemiterio(1, 1, 13); }},
        {"service order too long", [] { return CodigoDeBarrasOrdemDeServico(10000000000LL, "Entrada"); }},
        {"service order 00/0 reads as down payment", [] { return CodigoDeBarrasOrdemDeServico(1, "00/0"); }},
        {"service order second part too long", [] { return CodigoDeBarrasOrdemDeServico(1, "01/100"); }},
        {"service order one-digit first part", [] { return CodigoDeBarrasOrdemDeServico(1, "1/2"); }},
        {"service order text", [] { return CodigoDeBarrasOrdemDeServico(1, "entrada"); }},
    };
    for (const auto &[nome, compoe] : casos) {
        SCOPED_TRACE(nome);
        EXPECT_TRUE(compoe().isEmpty());
    }
}

// The expectations show how errors rank. A non-digit gives the numeric error even with 16
// characters, an unknown prefix gives the type error, and a known prefix with a wrong length gives
// the size error. In that last case the prefix is still reported: 16 digits starting with 13
// return 13, although that kind needs 17.
TEST(CodigoDeBarrasCarne, LeituraRecusada)
{
    // The constants are UTF-8 byte strings, so they are converted once here to compare with the
    // QString in erro.
    const QString tamanho = QString::fromUtf8(kErroTamanhoCodigoDeBarras);
    const QString tipo = QString::fromUtf8(kErroTipoCodigoDeBarras);
    const QString numeros = QString::fromUtf8(kErroCodigoDeBarrasNaoNumerico);
    const struct {
        const char *nome;
        QString cdBarras;
        QString erro;
        int prefixo;
    } casos[] = {
        {"empty", "", tamanho, -1},
        {"one digit", "0", tamanho, -1},
        {"six digits, no kind of that length", "010000", tamanho, 1},
        {"plan page one digit short", "010001234503202", tamanho, 1},
        {"plan page one digit long", "01000123450320241", tamanho, 1},
        {"cemetery page as long as a plan page", "1000432107202300", tamanho, 10},
        {"land-lot one short", "1300003210000456", tamanho, 13},
        {"rental of 14", "05000123400500", tamanho, 5},
        {"plot sale of 16", "1100042421000000", tamanho, 11},
        {"service order of 12", "990000000055", tamanho, 99},
        {"unknown prefix 02", "0200012345032024", tipo, -1},
        {"unknown prefix 00", "000001234005", tipo, -1},
        {"unknown prefix 98", "9800000000550000", tipo, -1},
        {"letter", "01000A2345032024", numeros, -1},
        {"blank", "01 0012345032024", numeros, -1},
        {"dots of a typed line", "01.0012345032024", numeros, -1},
        {"minus", "-100012345032024", numeros, -1},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const CodigoDeBarrasLido lido = LeCodigoDeBarras(c.cdBarras);
        EXPECT_FALSE(lido.ok());
        EXPECT_EQ(lido.erro, c.erro);
        EXPECT_EQ(lido.PrefixoCodigoDeBarras, c.prefixo);
        EXPECT_FALSE(lido.boleto);
        // A refused code must leave the fields empty, so that a caller cannot pick up half-read
        // values.
        EXPECT_TRUE(lido.codigo.isEmpty());
        EXPECT_TRUE(lido.referencia.isEmpty());
    }
}

TEST(CodigoDeBarrasCarne, BoletoDe44DigitosNaoEhNosso)
{
    // The literal has 47 digits and is cut to 44, because the length alone makes the reader treat
    // it as a bank's barcode. It is then accepted with boleto set and without fields of its own.
    const QString boleto = QStringLiteral("23793381286000782713695000063305975520000370000");
    const QString cod44 = boleto.left(44);
    const CodigoDeBarrasLido lido = LeCodigoDeBarras(cod44);
    EXPECT_TRUE(lido.ok());
    EXPECT_TRUE(lido.boleto);
    EXPECT_TRUE(lido.codigo.isEmpty());
    // One starting like a plan page is still a bank's barcode.
    EXPECT_TRUE(LeCodigoDeBarras(QStringLiteral("01") + QString(42, QLatin1Char('0'))).boleto);
}

TEST(CodigoDeBarrasCarne, PrefixoETamanho)
{
    // The prefix is the first two digits, and the rest is not looked at, so "99" alone is enough.
    // Fewer than two characters or a letter among them gives -1.
    EXPECT_EQ(PrefixoCodigoDeBarras("0100012345032024"), 1);
    EXPECT_EQ(PrefixoCodigoDeBarras("99"), 99);
    EXPECT_EQ(PrefixoCodigoDeBarras("9"), -1);
    EXPECT_EQ(PrefixoCodigoDeBarras("A1000"), -1);
    // Zero stands for "no such kind". It also answers -1, so the result of PrefixoCodigoDeBarras
    // can be passed on without a check in between.
    const struct { int prefixo, tamanho; } tamanhos[] = {
        {1, 16}, {5, 12}, {6, 12}, {10, 14}, {11, 12}, {12, 12}, {13, 17}, {99, 16}, {0, 0}, {2, 0}, {44, 0}, {-1, 0},
    };
    for (const auto &t : tamanhos)
        EXPECT_EQ(TamanhoDoCodigoDeBarras(t.prefixo), t.tamanho) << t.prefixo;
}
