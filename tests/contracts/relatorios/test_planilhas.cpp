/*
 * Checks the contract workbooks cell by cell without a database: rows made by hand go to the
 * function that fills a workbook, salvaELe() writes it to a temporary folder and reads it back,
 * and the test looks at fixed positions. Rows and columns count from 1 when read. The positions
 * depend on how many lines come before them, so a changed blank line or heading moves everything
 * below it. The text check for the month of a report is tested here too.
 */
#include <gtest/gtest.h>

#include "contracts/relatorios/PlanilhasContratos.h"
#include "core/office/LeitorXlsx.h"
#include "core/office/Planilha.h"

#include <QTemporaryDir>

using namespace contratos;

namespace {

// Uses EXPECT because gtest's ASSERT macros need a function returning void. After a failed save it
// still tries to read, so one cause can be reported twice. The folder belongs to the caller, and a
// second call with it would overwrite the file.
office::PlanilhaLida salvaELe(office::PastaDeTrabalho &pasta, const QTemporaryDir &dir, const QString &sheet)
{
    const QString arquivo = dir.filePath(QStringLiteral("p.xlsx"));
    QString erro;
    EXPECT_TRUE(pasta.salvar(arquivo, &erro)) << erro.toStdString();
    office::PlanilhaLida lida;
    EXPECT_TRUE(office::LeitorXlsx::ler(arquivo, lida, sheet, &erro)) << erro.toStdString();
    return lida;
}

} // namespace

TEST(CompetenciaDoRelatorio, OnlyRealMonthsPass)
{
    struct Caso { const char *texto; bool valida; };
    // 00 and 13 are the nearest values outside the twelve months. The blank pattern with the slash
    // is what an unfilled input mask leaves, and "5/2026" fails because the month needs two
    // digits.
    for (const Caso &c : {Caso{"05/2026", true}, Caso{"12/2025", true}, Caso{"13/2026", false}, Caso{"00/2026", false},
                          Caso{"  /    ", false}, Caso{"", false}, Caso{"5/2026", false}})
        EXPECT_EQ(CompetenciaValida(QString::fromLatin1(c.texto)), c.valida) << c.texto;
}

// 37 contracts: data on rows 6 to 42, totals on row 43 counting F5:F42; the adhesion date stays a text.
TEST(PlanilhaDaCompetencia, RowsAndCountFormula)
{
    QVector<LinhaCompetencia> linhas;
    // Contract i lands on row 5 + i with the number 1000 + i: the first on row 6 as 1001, the last
    // on row 42 as 1037.
    for (int i = 1; i <= 37; ++i) {
        LinhaCompetencia l;
        l.empresa = QStringLiteral("ALFA");
        l.regional = QStringLiteral("NORTE");
        l.filialAdm = QStringLiteral("ADM CENTRO");
        l.filial = QStringLiteral("LOJA %1").arg(i);
        l.area = QStringLiteral("ÁREA 1");
        l.cdContrato = 1000 + i;
        l.dtAdesao = QStringLiteral("05/01/2024");
        l.ddVencimento = 10;
        l.titular = QStringLiteral("TITULAR %1").arg(i);
        l.documento = QStringLiteral("123.456.789-09");
        l.contatos = QStringLiteral("(85) 3222-1111 | (85) 99999-0000");
        l.servicos = QStringLiteral("PLANO OURO");
        linhas << l;
    }
    office::PastaDeTrabalho pasta;
    PlanilhaCompetencia(pasta, QStringLiteral("05/2026"), linhas, QColor(9, 102, 169));
    QTemporaryDir dir;
    const office::PlanilhaLida p = salvaELe(pasta, dir, QStringLiteral("Contratos"));
    EXPECT_EQ(p.valor(1, 1).toString(), QStringLiteral("LISTA CONTRATOS COMPETÊNCIA/ MÊS ADESÃO"));
    EXPECT_EQ(p.valor(2, 1).toString(), QStringLiteral("Competência: 05/2026"));
    const QStringList cab{"Empresa", "Regional", "Filial Administrativa", "Filial", "Área", "Contrato", "Adesão",
                          "Dia Vencimento", "Titular", "CPF/CNPJ", "Contatos", "Serviços"};
    for (int c = 0; c < cab.size(); ++c)
        EXPECT_EQ(p.valor(5, c + 1).toString(), cab[c]);
    EXPECT_EQ(p.valor(6, 4).toString(), QStringLiteral("LOJA 1"));
    EXPECT_EQ(p.valor(6, 6).toLongLong(), 1001);
    EXPECT_EQ(p.valor(6, 7), QVariant(QStringLiteral("05/01/2024")));   // text, not a date serial
    EXPECT_EQ(p.valor(42, 6).toLongLong(), 1037);
    EXPECT_EQ(p.valor(42, 12).toString(), QStringLiteral("PLANO OURO"));
    EXPECT_EQ(p.valor(43, 1).toString(), QStringLiteral("TOTAIS"));
    // COUNT takes numeric cells alone. F5:F42 spans 38 cells, but F5 holds the heading "Contrato",
    // so the result is 37. Contract numbers written as text would not be counted.
    EXPECT_EQ(p.formula(43, 10), QStringLiteral("=COUNT(F5:F42)"));
    EXPECT_EQ(p.valor(43, 2).toString(), QStringLiteral(" "));
    // Nothing may follow the totals row.
    EXPECT_TRUE(p.valor(44, 1).isNull());
}

// Two companies share a service: it is in the third section once under each of them, listing both companies
// from column F on; a service without a company fills the second section; the company header says "Todas".
TEST(PlanilhaDeServicosFunerarios, ThreeSectionsWithBlocksAndTotals)
{
    // Builds one line from UTF-8 literals, since the names carry accents. The company list stays
    // empty unless given; just the repeated services need it.
    auto s = [](const char *empresa, const char *servico, double a, double b, double c, QStringList emp = {}) {
        return ServicoFunerario{QString::fromUtf8(empresa), QString::fromUtf8(servico), a, b, c, emp};
    };
    // The space after "PLANO BRONZE" is deliberate: the cell read further down must come back
    // without it.
    const QVector<ServicoFunerario> unicos{s("ALFA", "PLANO BRONZE ", 10, 20.5, 30),
                                           s("ALFA", "PLANO PRATA", 11, 21, 31),
                                           s("BETA", "PLANO OURO", 12, 22, 32)};
    const QVector<ServicoFunerario> sem{s("", "PLANO AVULSO", 1, 2, 3)};
    const QStringList ambas{QStringLiteral("ALFA"), QStringLiteral("BETA")};
    const QVector<ServicoFunerario> repetidos{s("ALFA", "PLANO FAMÍLIA", 5, 6, 7, ambas),
                                              s("BETA", "PLANO FAMÍLIA", 5, 6, 7, ambas)};
    office::PastaDeTrabalho pasta;
    // The empty list in second place is the company filter; empty means no restriction and gives
    // "Todas as Empresas" in the header.
    PlanilhaServicosFunerarios(pasta, {}, unicos, sem, repetidos);
    QTemporaryDir dir;
    const office::PlanilhaLida p = salvaELe(pasta, dir, QStringLiteral("Serviços Funerários Ativos"));

    EXPECT_EQ(p.valor(1, 1).toString(), QStringLiteral("Relatório de Serviços Funerários Ativos"));
    EXPECT_EQ(p.valor(2, 4).toString(), QStringLiteral("Empresas:  Todas as Empresas"));
    // Block ALFA: rows 4 (name), 5 (headers), 6-7 services, 8 total; BETA from row 10.
    EXPECT_EQ(p.valor(4, 1).toString(), QStringLiteral("Empresa: ALFA"));
    EXPECT_EQ(p.valor(5, 3).toString(), QStringLiteral("Valor Antigo (R$)"));
    EXPECT_EQ(p.valor(6, 2).toString(), QStringLiteral("PLANO BRONZE"));
    EXPECT_DOUBLE_EQ(p.valor(6, 4).toDouble(), 20.5);
    EXPECT_EQ(p.valor(8, 2).toString(), QStringLiteral("Total da Empresa:"));
    // The total is a number of services, not a sum of their values: ALFA has two, and BETA one on
    // row 13.
    EXPECT_EQ(p.valor(8, 3).toInt(), 2);
    EXPECT_EQ(p.valor(10, 1).toString(), QStringLiteral("Empresa: BETA"));
    EXPECT_EQ(p.valor(12, 2).toString(), QStringLiteral("PLANO OURO"));
    EXPECT_EQ(p.valor(13, 3).toInt(), 1);
    // BETA's block ends on row 13 and two blank rows follow, so the general total is on row 16.
    // The next section starts two rows after it, on row 18.
    EXPECT_EQ(p.valor(16, 1).toString(), QStringLiteral("Total Geral:"));
    EXPECT_EQ(p.valor(16, 3).toInt(), 3);
    // Section 2 at row 18, headers at 20, the service at 21, its total at 23.
    EXPECT_EQ(p.valor(18, 1).toString(), QStringLiteral("Serviços Sem Empresas"));
    EXPECT_EQ(p.valor(20, 2).toString(), QStringLiteral("Serviço"));
    EXPECT_EQ(p.valor(21, 2).toString(), QStringLiteral("PLANO AVULSO"));
    EXPECT_EQ(p.valor(23, 3).toInt(), 1);
    // Section 3 at row 25, headers at 27 with "Empresas", the service twice.
    EXPECT_EQ(p.valor(25, 1).toString(), QStringLiteral("Serviços Repetido por Empresas"));
    EXPECT_EQ(p.valor(27, 6).toString(), QStringLiteral("Empresas"));
    for (int l : {28, 29}) {
        EXPECT_EQ(p.valor(l, 2).toString(), QStringLiteral("PLANO FAMÍLIA"));
        EXPECT_EQ(p.valor(l, 6).toString(), QStringLiteral("ALFA"));
        EXPECT_EQ(p.valor(l, 7).toString(), QStringLiteral("BETA"));
    }
    EXPECT_EQ(p.valor(31, 1).toString(), QStringLiteral("Total Geral:"));
    // Lines are counted, not distinct services, so one service shared by two companies gives 2.
    EXPECT_EQ(p.valor(31, 3).toInt(), 2);
}

// Empty result: the three sections with a total of 0 and no company block.
TEST(PlanilhaDeServicosFunerarios, EmptyGivesZeroTotals)
{
    office::PastaDeTrabalho pasta;
    PlanilhaServicosFunerarios(pasta, {QStringLiteral("ALFA"), QStringLiteral("BETA")}, {}, {}, {});
    QTemporaryDir dir;
    const office::PlanilhaLida p = salvaELe(pasta, dir, QString());
    EXPECT_EQ(p.valor(2, 4).toString(), QStringLiteral("Empresas:  ALFA, BETA"));
    // Row 4 is where the first company block would start.
    EXPECT_TRUE(p.valor(4, 1).isNull());
    EXPECT_EQ(p.valor(5, 1).toString(), QStringLiteral("Total Geral:"));
    EXPECT_EQ(p.valor(5, 3).toInt(), 0);
    // Without blocks the total moves up to row 5 and the next title comes two rows later. Section
    // two has no service line, so its total falls on row 11, four rows below its title, and
    // section three begins on row 13.
    EXPECT_EQ(p.valor(7, 1).toString(), QStringLiteral("Serviços Sem Empresas"));
    EXPECT_EQ(p.valor(13, 1).toString(), QStringLiteral("Serviços Repetido por Empresas"));
}
