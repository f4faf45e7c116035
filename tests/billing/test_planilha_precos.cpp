/*
 * Feeds sheets built in memory to LePlanilhaDePrecos and checks that each is accepted or refused
 * as a whole, without touching a database or a file. Two builders make a valid header and a valid
 * row, and the bad cases come from spoiling these. The return value, the message and the number of
 * rows read are compared case by case, then a last sheet checks how prices become cents.
 */
#include <gtest/gtest.h>

#include "billing/precos/PrecosServicos.h"
#include "core/office/LeitorXlsx.h"

using namespace billing;

namespace {

QVector<QVariant> cabecalho()
{
    QVector<QVariant> l;
    for (const QString &c : ColunasPlanilhaDePrecos())
        l << c;
    return l;
}

// Three leading cells and nine copies of one price make the twelve columns, so indexes 3 to 11 are
// prices and a case can spoil one by position.
QVector<QVariant> linha(const QVariant &id, const QVariant &preco = 10.5)
{
    QVector<QVariant> l{id, QStringLiteral("Plano"), 3};
    for (int k = 0; k < 9; ++k)
        l << preco;
    return l;
}

} // namespace

TEST(PlanilhaDePrecos, ConfereCabecalhoETodasAsLinhasAntesDeGravar)
{
    struct Caso {
        const char *nome;
        QVector<QVector<QVariant>> linhas;
        const char *erro;     // empty: accepted
        // Compared for accepted sheets alone; the 0 of a refused case is filler.
        int lidas;
    };
    QVector<QVariant> contratos = cabecalho();
    contratos[2] = QStringLiteral("Contratos");
    QVector<QVariant> vazio = linha(7);
    // Index 10 is the vlAdesao column. The row comes third in its sheet, after the header and a
    // valid row, hence "Linha 3" in the message.
    vazio[10] = QVariant();
    QVector<QVariant> texto = linha(7);
    texto[4] = QStringLiteral("12,345");
    // All nine prices are negative, yet the message names vlServicoAntigo, the first of them.
    QVector<QVariant> negativo = linha(7, -1.0);
    const Caso casos[] = {
        {"terceira coluna errada", {contratos, linha(1)}, "Formato de planilha inválido! Coluna 'qtContratos' ausente.", 0},
        {"só o cabeçalho", {cabecalho()}, "", 0},
        {"duas linhas e uma em branco", {cabecalho(), linha(1), QVector<QVariant>(12), linha(2, QStringLiteral("1.234,56"))}, "", 2},
        {"célula vazia", {cabecalho(), linha(1), vazio}, "Linha 3: a coluna 'vlAdesao' está vazia.", 0},
        {"três decimais", {cabecalho(), texto}, "Linha 2: o valor '12,345' da coluna 'vlServico' é inválido.", 0},
        {"negativo", {cabecalho(), negativo}, "Linha 2: o valor '-1' da coluna 'vlServicoAntigo' é inválido.", 0},
        {"sem código", {cabecalho(), linha(QStringLiteral("x"))}, "Linha 2: o código do serviço (coluna 'idServico') é inválido.", 0},
    };
    for (const Caso &c : casos) {
        office::PlanilhaLida p;
        p.linhas = c.linhas;
        QVector<PrecosDoServico> lidos;
        QString erro;
        const bool ok = LePlanilhaDePrecos(p, lidos, erro);
        EXPECT_EQ(ok, QString::fromUtf8(c.erro).isEmpty()) << c.nome;
        EXPECT_EQ(erro, QString::fromUtf8(c.erro)) << c.nome;
        if (ok)
            EXPECT_EQ(lidos.size(), c.lidas) << c.nome;
    }

    office::PlanilhaLida p;
    p.linhas = {cabecalho(), linha(2, QStringLiteral("1.234,56")), linha(5, 89.9)};
    QVector<PrecosDoServico> lidos;
    QString erro;
    ASSERT_TRUE(LePlanilhaDePrecos(p, lidos, erro));
    EXPECT_EQ(lidos[0].idServico, 2);
    // Index 8 is the last price: the text "1.234,56" gives 123456 cents, with the point read as
    // thousands separator, and the number 89.9 below gives 8990.
    EXPECT_EQ(lidos[0].valores[8], util::Dinheiro::centavos(123456));
    EXPECT_EQ(lidos[1].valores[0], util::Dinheiro::centavos(8990));
}
