#include <gtest/gtest.h>

#include "billing/faturas/Vencimentos.h"

using namespace billing;

namespace {

QDate d(const char *s) { return QDate::fromString(QString::fromLatin1(s), QStringLiteral("dd/MM/yyyy")); }
QDateTime dt(const char *s) { return QDateTime(d(s), QTime(0, 0)); }

// Due dates of a run: the first one corrected, each next one from the first plus k months.
QList<QDate> vencimentosDoMes(int dia, const QDate &primeiro, int meses)
{
    QList<QDate> out;
    for (int k = 0; k < meses; ++k)
        out << CorrigirData(dia, primeiro.addMonths(k));
    return out;
}

} // namespace

TEST(Vencimentos, DiaCorrigidoNosMesesCurtos)
{
    // Due day 31 over January..April of a leap year, due day 30 from February of a common year.
    EXPECT_EQ(vencimentosDoMes(31, CorrigirData(31, d("01/01/2024")), 4),
              (QList<QDate>{d("31/01/2024"), d("29/02/2024"), d("31/03/2024"), d("30/04/2024")}));
    EXPECT_EQ(vencimentosDoMes(30, CorrigirData(30, d("01/02/2023")), 2), (QList<QDate>{d("28/02/2023"), d("30/03/2023")}));
    EXPECT_EQ(CorrigirData(29, d("10/02/2023")), d("28/02/2023"));
    EXPECT_EQ(CorrigirData(29, d("10/06/2023")), d("29/06/2023"));
    EXPECT_THROW(CorrigirData(0, d("10/06/2023")), std::runtime_error);
}

TEST(Vencimentos, PeriodoDaTaxaTemporaria)
{
    const struct { const char *venc; bool dentro; } casos[] = {
        {"29/02/2024", false}, {"01/03/2024", true}, {"15/04/2024", true}, {"31/05/2024", true}, {"01/06/2024", false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(DentroDoPeriodo(d(c.venc), QStringLiteral("03/2024"), QStringLiteral("05/2024")), c.dentro) << c.venc;
    EXPECT_THROW(DentroDoPeriodo(d("01/03/2024"), QString(), QStringLiteral("05/2024")), std::runtime_error);
    EXPECT_THROW(DentroDoPeriodo(d("01/03/2024"), QStringLiteral("13/2024"), QStringLiteral("05/2024")), std::runtime_error);
}

TEST(Vencimentos, PrimeiroVencimento)
{
    struct Caso {
        const char *nome, *inicial, *adesao;
        bool permissao;
        int vendas;
        bool aposPaga;
        const char *ultimaPaga;
        const char *esperado;
    };
    const Caso casos[] = {
        // DataIni two months before the adhesion: the month after adhesion, or DataIni's month with the right.
        {"antes da adesão", "01/01/2024", "15/03/2024", false, 0, false, "", "10/04/2024"},
        {"antes da adesão com permissão", "01/01/2024", "15/03/2024", true, 0, false, "", "10/01/2024"},
        // Within one average month of the adhesion: a sale of the kinds that bill that month moves it back.
        {"perto com venda", "01/03/2024", "15/03/2024", false, 1, false, "", "10/03/2024"},
        {"perto sem venda", "01/03/2024", "15/03/2024", false, 0, false, "", "10/04/2024"},
        {"depois da adesão", "01/06/2024", "15/03/2024", false, 0, false, "", "10/06/2024"},
        // After the last paid month.
        {"após a última paga", "01/03/2024", "15/01/2024", false, 0, true, "05/2024", "10/06/2024"},
        {"nada pago: após a adesão", "01/01/2024", "15/03/2024", true, 0, true, "", "10/04/2024"},
        {"menor data possível", "01/01/2000", "01/01/2000", true, 0, false, "", "10/01/2005"},
    };
    for (const Caso &c : casos) {
        EntradaDataInicial e;
        e.dtInicial = dt(c.inicial);
        e.dtAdesao = dt(c.adesao);
        e.menorDataPossivel = d("01/01/2005");
        e.ddVencimento = 10;
        e.temPermissaoAntesAdesao = c.permissao;
        e.aposUltimaPaga = c.aposPaga;
        e.vendasQueFaturamNaAdesao = [&] { return c.vendas; };
        e.ultimaReferenciaPaga = [&] { return QString::fromLatin1(c.ultimaPaga); };
        EXPECT_EQ(DataInicialParaLancamento(e), d(c.esperado)) << c.nome;
    }
}

// The month walk both engines make: due dates clamped to short months and coming back, the year's turn,
// one month, an empty range, and existing invoices (a paid month is left out, the first invoice of a
// reference is the one matched).
TEST(Vencimentos, MesesDoContrato)
{
    struct Mes {
        const char *venc;
        int existente;
    };
    struct Caso {
        const char *nome;
        int dia;
        const char *ini, *fim;
        QVector<FaturaDoPlano> faturas;
        QVector<Mes> esperado;
    };
    const QVector<FaturaDoPlano> existentes{{"02/2024", true}, {"03/2024", false}, {"03/2024", true}, {"05/2024", false}};
    const Caso casos[] = {
        {"dia 31, ano comum", 31, "01/01/2023", "01/04/2023", {},
         {{"31/01/2023", -1}, {"28/02/2023", -1}, {"31/03/2023", -1}, {"30/04/2023", -1}}},
        {"dia 31, ano bissexto", 31, "15/01/2024", "10/03/2024", {},
         {{"31/01/2024", -1}, {"29/02/2024", -1}, {"31/03/2024", -1}}},
        {"dia 30 a partir de fevereiro", 30, "01/02/2023", "01/03/2023", {}, {{"28/02/2023", -1}, {"30/03/2023", -1}}},
        {"dia acima de 31", 35, "01/04/2024", "30/04/2024", {}, {{"30/04/2024", -1}}},
        {"virada do ano", 15, "01/11/2024", "01/02/2025", {},
         {{"15/11/2024", -1}, {"15/12/2024", -1}, {"15/01/2025", -1}, {"15/02/2025", -1}}},
        {"um mês", 10, "01/03/2024", "01/03/2024", {}, {{"10/03/2024", -1}}},
        {"fim antes do início", 10, "01/03/2024", "28/02/2024", {}, {}},
        {"faturas existentes", 20, "01/01/2024", "01/05/2024", existentes,
         {{"20/01/2024", -1}, {"20/03/2024", 1}, {"20/04/2024", -1}, {"20/05/2024", 3}}},
        {"todas pagas", 20, "01/02/2024", "01/02/2024", existentes, {}},
    };
    for (const Caso &c : casos) {
        PeriodoDeFaturas p;
        p.dataIni = d(c.ini);
        p.dataFim = d(c.fim);
        p.dtAdesao = dt("10/05/2020");
        p.ddVencimento = c.dia;
        const MesesAFaturar r = MesesDoContrato(p, c.faturas);
        QStringList refs, esperadas;
        for (const MesAFaturar &m : r.meses) {
            EXPECT_EQ(m.referencia, ReferenciaDe(m.vencimento)) << c.nome;
            refs << m.vencimento.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(':') + QString::number(m.existente);
        }
        for (const Mes &m : c.esperado)
            esperadas << QString::fromLatin1(m.venc) + QLatin1Char(':') + QString::number(m.existente);
        EXPECT_EQ(refs, esperadas) << c.nome;
    }
}

// The walk starts where the first due date says (here the month after the adhesion) and refuses a due day
// of 0 and an end that is no date.
TEST(Vencimentos, MesesDoContratoInicioEErros)
{
    PeriodoDeFaturas p;
    p.dataIni = d("01/01/2024");
    p.dataFim = d("01/06/2024");
    p.dtAdesao = dt("15/03/2024");
    p.ddVencimento = 10;
    const MesesAFaturar r = MesesDoContrato(p, QVector<FaturaDoPlano>{});
    EXPECT_EQ(r.primeiroVencimento, d("10/04/2024"));
    ASSERT_EQ(r.meses.size(), 3);
    EXPECT_EQ(r.meses.last().vencimento, d("10/06/2024"));

    p.ddVencimento = 0;
    EXPECT_THROW(MesesDoContrato(p, QVector<FaturaDoPlano>{}), std::runtime_error);
    p.ddVencimento = 10;
    p.dataFim = QDate();
    EXPECT_THROW(MesesDoContrato(p, QVector<FaturaDoPlano>{}), std::runtime_error);
}
