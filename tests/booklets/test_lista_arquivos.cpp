// The shared launch-line list: extension, file names, page limits, the automatic adjustment of the
// options after each added line, the sort order, and the cutting of a selection into booklet files.
#include "billing/lancamento/ListaDeArquivos.h"
#include "booklets/arquivos/LancamentoCarnesCemiterio.h"

#include <gtest/gtest.h>

#include <QTreeWidget>

using namespace billing;

TEST(ListaDeArquivos, ExtensionAndNames)
{
    struct Caso {
        int cobranca;
        QString remessa;
        QString extensao;
    } casos[] = {{kCobrancaCom, QStringLiteral("3"), QStringLiteral("C03")},
                 {kCobrancaCom, QStringLiteral("2"), QStringLiteral("C02")},
                 {kCobrancaAmbos, QStringLiteral("2"), QStringLiteral("002")},
                 {kCobrancaSem, QStringLiteral("123"), QStringLiteral("S12")}};
    for (const Caso &c : casos)
        EXPECT_EQ(ExtensaoDoArquivo(c.cobranca, c.remessa), c.extensao) << c.remessa.toStdString();
    EXPECT_TRUE(CabeEmDoisDigitos(QStringLiteral("99")));
    EXPECT_FALSE(CabeEmDoisDigitos(QStringLiteral("100")));
    EXPECT_FALSE(CabeEmDoisDigitos(QStringLiteral("x")));

    EXPECT_EQ(NomeDoArquivoCarne(QStringLiteral("BM"), QStringLiteral("ABCD"), 12, 0, QStringLiteral("C01")),
              QStringLiteral("BMABCD12_01.C01"));
    QString erro;
    EXPECT_TRUE(NomeDoArquivoCarne(QStringLiteral("BO"), QStringLiteral("ABCD"), 123, 0, QStringLiteral("C01"), &erro).isEmpty());
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_TRUE(NomeDoArquivoCarne(QStringLiteral("BO"), QStringLiteral("ABCD"), 12, 99, QStringLiteral("C01"), &erro).isEmpty());
}

TEST(ListaDeArquivos, PageLimits)
{
    EXPECT_EQ(PaginasDaGraficaPublico(100), 96);
    EXPECT_EQ(PaginasDaGraficaPublico(5), 12);
    EXPECT_EQ(PaginasDaGraficaPublico(3996), 3996);
    EXPECT_EQ(booklets::ContratosPorParteCemiterio(4004), 858);
    EXPECT_EQ(booklets::ContratosPorParteCemiterio(28), 6);
    EXPECT_FALSE(booklets::RecusaDoLancamentoCemiterio(QStringLiteral("09/2025"), false, 13).isEmpty());
    EXPECT_FALSE(booklets::RecusaDoLancamentoCemiterio(QStringLiteral("00/2025"), false, 4004).isEmpty());
    EXPECT_TRUE(booklets::RecusaDoLancamentoCemiterio(QStringLiteral("00/2025"), true, 14).isEmpty());
}

namespace {
// Walks the adjustment from a start and returns each line's (home collection, payment, branch).
std::vector<std::array<int, 3>> passeio(OpcoesDaLinha o, int vezes, const std::function<OpcoesDaLinha(OpcoesDaLinha)> &f)
{
    std::vector<std::array<int, 3>> r;
    for (int i = 0; i < vezes; ++i) {
        o = f(o);
        r.push_back({o.cobranca, o.pagamento, o.filial});
    }
    return r;
}
} // namespace

TEST(ListaDeArquivos, AutomaticAdjustmentWalksTheOptions)
{
    using V = std::vector<std::array<int, 3>>;
    const OpcoesDaLinha inicio{0, 0, 0, 3};
    // Plan screen, "Todos": COM/boleto, COM/booklet, SEM/boleto, SEM/booklet, then the next branch.
    EXPECT_EQ(passeio(inicio, 4, [](OpcoesDaLinha o) { return AjustaOpcoesAdm(o, AjusteAutomatico::Todos); }),
              (V{{0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 1}}));
    // "Filial" on the last branch stays there.
    EXPECT_EQ(AjustaOpcoesAdm(OpcoesDaLinha{0, 0, 2, 3}, AjusteAutomatico::Filial).filial, 2);
    // Public screen, "Todos": six from COM/BOLETO give COM with the four kinds, then SEM with BOLETO and DÉBITO.
    EXPECT_EQ(passeio(inicio, 6, [](OpcoesDaLinha o) { return AjustaOpcoesPublico(o, AjusteAutomatico::Todos); }),
              (V{{0, 1, 0}, {0, 2, 0}, {0, 3, 0}, {1, 0, 0}, {1, 1, 0}, {1, 2, 0}}));
    EXPECT_EQ(passeio(OpcoesDaLinha{1, 3, 0, 3}, 1, [](OpcoesDaLinha o) { return AjustaOpcoesPublico(o, AjusteAutomatico::Todos); }),
              (V{{0, 0, 1}}));
    EXPECT_EQ(passeio(inicio, 3, [](OpcoesDaLinha o) { return AjustaOpcoesPublico(o, AjusteAutomatico::TipoDePagamento); }),
              (V{{0, 1, 0}, {0, 2, 0}, {0, 0, 1}}));
    EXPECT_EQ(passeio(inicio, 2, [](OpcoesDaLinha o) { return AjustaOpcoesPublico(o, AjusteAutomatico::CobrancaEmDomicilio); }),
              (V{{1, 0, 0}, {0, 0, 1}}));
    // Cemetery: COM goes to SEM, SEM to COM on the next branch, "Ambos" only moves the branch.
    EXPECT_EQ(passeio(inicio, 3, AjustaOpcoesCemiterio), (V{{1, 0, 0}, {0, 0, 1}, {1, 0, 1}}));
    EXPECT_EQ(AjustaOpcoesCemiterio(OpcoesDaLinha{2, 0, 0, 3}).cobranca, 2);
    EXPECT_EQ(AjustaOpcoesCemiterio(OpcoesDaLinha{2, 0, 0, 3}).filial, 1);
}

TEST(ListaDeArquivos, SortingComparesDatesAsDatesAndRemembersTheOrder)
{
    EXPECT_LT(ComparaCelulas(QStringLiteral("Gerar de..."), QStringLiteral("02/01/2025"), QStringLiteral("01/02/2025")), 0);
    EXPECT_LT(ComparaCelulas(QStringLiteral("Adesão até"), QStringLiteral("xx"), QStringLiteral("01/01/1990")), 0);
    EXPECT_EQ(ComparaCelulas(QStringLiteral("Arquivo"), QStringLiteral("abcd"), QStringLiteral("ABCD")), 0);

    QTreeWidget lsv;
    lsv.setHeaderLabels({QStringLiteral("Filial"), QStringLiteral("Gerar de...")});
    {
        TListaDeArquivos l(&lsv, QStringLiteral("teste-ordem"), true);
        l.Adiciona(QStringLiteral("b"), TObjetoArquivo{1, {}}, {QStringLiteral("01/02/2025")});
        l.Adiciona(QStringLiteral("A"), TObjetoArquivo{2, {}}, {QStringLiteral("02/01/2025")});
        l.Adiciona(QStringLiteral("c"), TObjetoArquivo{3, {}}, {QStringLiteral("15/01/2025")});
        // The caption column counts as sorted ascending: a first click on it sorts descending.
        l.OrdenaPor(0);
        EXPECT_EQ(lsv.topLevelItem(0)->text(0), QStringLiteral("c"));
        l.OrdenaPor(1);   // another column keeps the direction (descending)
        EXPECT_EQ(lsv.topLevelItem(0)->text(0), QStringLiteral("b"));
        l.OrdenaPor(1);
        EXPECT_EQ(lsv.topLevelItem(0)->text(0), QStringLiteral("A"));
        EXPECT_EQ(TListaDeArquivos::Objeto(lsv.topLevelItem(0)).idFilial, 2);

        // Removing selects the line now at its place, or the last.
        lsv.setCurrentItem(lsv.topLevelItem(2));
        EXPECT_TRUE(l.ExcluiSelecionada());
        EXPECT_EQ(lsv.currentItem(), lsv.topLevelItem(1));
    }
    QTreeWidget outra;
    outra.setHeaderLabels({QStringLiteral("Filial"), QStringLiteral("Gerar de...")});
    TListaDeArquivos l2(&outra, QStringLiteral("teste-ordem"), true);
    EXPECT_EQ(l2.colunaOrdem(), 1);
    EXPECT_TRUE(l2.ordemCrescente());
}

TEST(ListaDeArquivos, SelectionIsCutIntoFilesWithoutSplittingAContract)
{
    // Two contracts of 12 invoices and one of 6: the 06 file comes first.
    QList<FaturaSelecionada> linhas;
    int id = 1;
    for (int i = 0; i < 6; ++i)
        linhas.append({QStringLiteral("30"), id++, 6, 0});
    for (const char *c : {"10", "20"})
        for (int i = 0; i < 12; ++i)
            linhas.append({QString::fromLatin1(c), id++, 12, 0});
    NumeraPartes(linhas, booklets::ContratosPorParteCemiterio(4004));
    auto arquivos = AgrupaEmArquivos(linhas, QStringLiteral("BM"), QStringLiteral("ABCD"), QStringLiteral("C01"));
    ASSERT_EQ(arquivos.size(), 2);
    EXPECT_EQ(arquivos[0].nmArquivo, QStringLiteral("BMABCD06_01.C01"));
    EXPECT_EQ(arquivos[1].nmArquivo, QStringLiteral("BMABCD12_01.C01"));
    EXPECT_EQ(arquivos[1].faturas.size(), 24);

    // A page limit of 28 holds six contracts: the seventh starts part 02.
    QList<FaturaSelecionada> sete;
    for (int c = 1; c <= 7; ++c)
        for (int i = 0; i < 2; ++i)
            sete.append({QString::number(c), c * 10 + i, 2, 0});
    NumeraPartes(sete, booklets::ContratosPorParteCemiterio(28));
    arquivos = AgrupaEmArquivos(sete, QStringLiteral("CM"), QStringLiteral("ABCD"), QStringLiteral("S01"));
    ASSERT_EQ(arquivos.size(), 2);
    EXPECT_EQ(arquivos[0].contratos.size(), 6);
    EXPECT_EQ(arquivos[1].nmArquivo, QStringLiteral("CMABCD02_02.S01"));
    EXPECT_EQ(arquivos[1].contratos, QList<QString>{QStringLiteral("7")});

    // A contract straddling a part boundary stays whole in the earlier file.
    QList<FaturaSelecionada> torto = {{QStringLiteral("1"), 1, 2, 0}, {QStringLiteral("1"), 2, 2, 1},
                                      {QStringLiteral("2"), 3, 2, 1}, {QStringLiteral("2"), 4, 2, 1}};
    arquivos = AgrupaEmArquivos(torto, QStringLiteral("BO"), QStringLiteral("ABCD"), QStringLiteral("C01"));
    ASSERT_EQ(arquivos.size(), 2);
    EXPECT_EQ(arquivos[0].faturas, (QList<int>{1, 2}));
    EXPECT_EQ(arquivos[1].faturas, (QList<int>{3, 4}));

    // 4004 pages: 858 contracts of one invoice in the first part, the 859th in the second.
    QList<FaturaSelecionada> muitos;
    for (int c = 1; c <= 859; ++c)
        muitos.append({QString::number(c), c, 1, 0});
    NumeraPartes(muitos, booklets::ContratosPorParteCemiterio(4004));
    EXPECT_EQ(muitos[857].AuxPaginaAtual, 0);
    EXPECT_EQ(muitos[858].AuxPaginaAtual, 1);

    // A count over 99 cannot be named: that file carries the reason.
    QList<FaturaSelecionada> cem;
    for (int i = 0; i < 100; ++i)
        cem.append({QStringLiteral("9"), i + 1, 100, 0});
    arquivos = AgrupaEmArquivos(cem, QStringLiteral("BO"), QStringLiteral("ABCD"), QStringLiteral("C01"));
    ASSERT_EQ(arquivos.size(), 1);
    EXPECT_TRUE(arquivos[0].nmArquivo.isEmpty());
    EXPECT_FALSE(arquivos[0].erro.isEmpty());
}
