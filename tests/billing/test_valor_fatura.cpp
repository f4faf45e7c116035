/*
 * Checks how a monthly amount is built from services and head counts, then turned into an invoice
 * with discount and lines. CalculaValorDoMes produces the total and its parts, and
 * MontaValoresDaFatura takes that result and applies half price and the percentage. The helpers
 * build services and counts from short literals, so the expected sums can be redone by hand. The
 * last tests cover which additional dependants count in a cycle and how card references are
 * written and read.
 */
#include <gtest/gtest.h>

#include "billing/faturas/ValorFatura.h"
#include "billing/faturas/TaxasCartao.h"

using namespace billing;
using util::Dinheiro;

namespace {

// The text must be a valid amount, because the result of deTexto is dereferenced at once.
Dinheiro R(const char *t) { return *Dinheiro::deTexto(QString::fromLatin1(t)); }
QDate data(const char *s) { return QDate::fromString(QString::fromLatin1(s), QStringLiteral("dd/MM/yyyy")); }

// A service with the same price in the three generations unless given.
ServicoValor servico(int id, const char *preco, const char *adicional = "0", bool porDependente = false)
{
    ServicoValor s;
    s.idServico = id;
    s.flPorDependente = porDependente;
    // The index is the price generation, the same one that tvValorAntigo, tvValorAtual and
    // tvValorNovo select.
    for (int t = 0; t < 3; ++t) {
        s.vlServico[t] = R(preco);
        s.vlDependenteAdicional[t] = R(adicional);
    }
    return s;
}

Contagens contagens(int dependentes, int adicionais, int pessoas = 0)
{
    Contagens c;
    c.qtDependentes = dependentes;
    c.qtDepAdicionais = adicionais;
    // Returns the same number whatever service is asked for. The count is captured by value
    // because the function outlives this call.
    c.qtPessoasDoServico = [pessoas](int) { return pessoas; };
    return c;
}

Dinheiro somaDasLinhas(const QVector<ParcelaServico> &l)
{
    Dinheiro s;
    for (const ParcelaServico &p : l)
        s += p.valor;
    return s;
}

} // namespace

TEST(ValorFatura, TaxaTemporariaSoDentroDoPeriodo)
{
    ServicoValor taxa = servico(2, "15.00");
    taxa.flTaxaTemporaria = true;
    taxa.cdRefInicio = QStringLiteral("03/2024");
    taxa.cdRefFim = QStringLiteral("05/2024");
    const QVector<ServicoValor> s{servico(1, "50.00"), taxa};
    // Both end months are included: from March to May the fee applies, 50 + 15 = 65, and in
    // February and June only the 50 remains.
    const struct { const char *venc, *total; } casos[] = {
        {"10/02/2024", "50.00"}, {"10/03/2024", "65.00"}, {"10/04/2024", "65.00"},
        {"10/05/2024", "65.00"}, {"10/06/2024", "50.00"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(CalculaValorDoMes(s, d(c.venc), tvValorAtual, contagens(0, 0)).total, R(c.total)) << c.venc;

    // A reference with month 13 must raise an error, not be taken as a period without end.
    taxa.cdRefFim = QStringLiteral("13/2024");
    EXPECT_THROW(CalculaValorDoMes({taxa}, data("10/03/2024"), tvValorAtual, contagens(0, 0)), std::runtime_error);
}

TEST(ValorFatura, ModoDePrecoECabecas)
{
    ServicoValor plano = servico(1, "50.00", "12.00");
    plano.vlServico[tvValorAntigo] = R("45.00");
    plano.vlServico[tvValorNovo] = R("55.00");
    ServicoValor porDep = servico(2, "10.00", "0", true);
    ServicoValor individual = servico(3, "7.50", "8.00");
    individual.flCobrancaIndividual = true;
    const QVector<ServicoValor> s{plano, porDep, individual};
    // 3 living dependants, 2 additional, 4 persons on the individual plan.
    const Contagens c = contagens(3, 2, 4);
    // The first flag wins when both are set.
    EXPECT_EQ(TipoValorDe(true, true), tvValorAntigo);
    EXPECT_EQ(TipoValorDe(false, true), tvValorNovo);
    EXPECT_EQ(TipoValorDe(false, false), tvValorAtual);
    // 50 + 10 x 3 + 7.50 x 4 + 12 x 2 (the additional price once, the highest of the services)
    const ValorDoMes atual = CalculaValorDoMes(s, data("10/03/2024"), tvValorAtual, c);
    EXPECT_EQ(atual.total, R("134.00"));
    // Only the plan has other prices in the old and new generations, so the total moves by 5 each
    // way: 134 - 5 = 129 and 134 + 5 = 139.
    EXPECT_EQ(CalculaValorDoMes(s, data("10/03/2024"), tvValorAntigo, c).total, R("129.00"));
    EXPECT_EQ(CalculaValorDoMes(s, data("10/03/2024"), tvValorNovo, c).total, R("139.00"));
    ASSERT_EQ(atual.parcelas.size(), 3);
    // 50 + 12 x 2 = 74. The individual service's additional price of 8 is lower and is not charged
    // as well.
    EXPECT_EQ(atual.parcelas[0].valor, R("74.00"));     // the plan carries the additional dependants
    EXPECT_EQ(atual.parcelas[1].valor, R("30.00"));
    EXPECT_EQ(atual.parcelas[2].valor, R("30.00"));
    // With every dependant dead the per-dependant service adds nothing; the additional price stays.
    EXPECT_EQ(CalculaValorDoMes(s, data("10/03/2024"), tvValorAtual, contagens(0, 2, 0)).total, R("74.00"));
    // Without services there is no additional price to apply, so the two additional dependants in
    // c add nothing.
    EXPECT_EQ(CalculaValorDoMes({}, data("10/03/2024"), tvValorAtual, c).total, Dinheiro());
}

TEST(ValorFatura, DescontoMeiaMensalidadeELinhasSomamAFatura)
{
    const ValorDoMes mes = CalculaValorDoMes({servico(1, "89.90")}, data("10/03/2024"), tvValorAtual, contagens(0, 0));
    const ValoresDaFatura dez = MontaValoresDaFatura(mes, false, QStringLiteral("10"));
    // 10% of 89.90 is 8.99, which leaves 80.91.
    EXPECT_EQ(dez.vlDesconto, R("8.99"));
    EXPECT_EQ(dez.vlFatura, R("80.91"));
    EXPECT_EQ(MontaValoresDaFatura(mes, false, QString()).vlDesconto, Dinheiro());
    // An empty discount means none, but a text that is no number is an error.
    EXPECT_THROW(MontaValoresDaFatura(mes, false, QStringLiteral("dez")), std::runtime_error);

    // Three services and two additional dependants, at half price and with a discount: the lines
    // still add up to what is due.
    const QVector<ServicoValor> tres{servico(1, "63.37", "11.11"), servico(2, "10.01", "0", true), servico(3, "4.99")};
    // 63.37 + 30.03 + 4.99 + 22.22 = 120.61. Half of it and 7.5% of it both fall between cents, so
    // lines rounded one by one could miss the total.
    const ValorDoMes m3 = CalculaValorDoMes(tres, data("10/03/2024"), tvValorAtual, contagens(3, 2));
    EXPECT_EQ(m3.total, R("63.37") + R("10.01") * 3 + R("4.99") + R("11.11") * 2);
    for (bool meia : {false, true}) {
        const ValoresDaFatura v = MontaValoresDaFatura(m3, meia, QStringLiteral("7.5"));
        EXPECT_EQ(v.vlBruto, meia ? m3.total.vezes(1, 2) : m3.total);
        EXPECT_EQ(v.vlFatura, v.vlBruto - v.vlDesconto);
        EXPECT_EQ(somaDasLinhas(v.linhas), v.vlFatura) << meia;
        // The unit price stays the full one even at half price; the reduction shows in the line's
        // value.
        EXPECT_EQ(v.linhas[0].vlUnitario, R("63.37"));
    }
}

TEST(ValorFatura, AdicionaisDoCiclo)
{
    // An invalid date stands for a living dependant; the other died on 10/02/2024.
    const QVector<DependenteAdicional> dois{{QDate()}, {data("10/02/2024")}};
    const QDate ini = data("15/01/2024"), fim = data("14/01/2025");
    EXPECT_EQ(ContaAdicionaisDoCiclo(dois, ini, fim, data("10/03/2024")), 2);    // died in this cycle: still counted
    EXPECT_EQ(ContaAdicionaisDoCiclo(dois, ini, fim, data("10/02/2025")), 1);    // the cycle ended before the due date
    EXPECT_EQ(ContaAdicionaisDoCiclo({{data("10/12/2023")}}, ini, fim, data("10/03/2024")), 0);   // died before the cycle
    EXPECT_EQ(ContaAdicionaisDoCiclo(dois, QDate(), QDate(), data("10/03/2024")), 0);          // no cycle
}

TEST(TaxasCartao, Referencias)
{
    // The number is padded to three digits. Reading gives 0 for anything that is no card
    // reference, such as 01/2024, and blanks around the text are ignored.
    EXPECT_EQ(ReferenciaCartao(1), QStringLiteral("CRT001"));
    EXPECT_EQ(ReferenciaCartao(4), QStringLiteral("CRT004"));
    const struct { const char *ref; int n; } casos[] = {
        {"CRT003", 3}, {"CRT999", 999}, {"CRT000", 0}, {"01/2024", 0}, {" CRT012 ", 12},
    };
    for (const auto &c : casos)
        EXPECT_EQ(NumeroDaReferenciaCartao(QString::fromLatin1(c.ref)), c.n) << c.ref;
}
