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
