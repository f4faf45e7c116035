#pragma once
// Due dates of monthly invoices: the due day in a month, the month of a reference "mm/yyyy", the
// temporary-fee period test, the first due date of a launch and the walk over a contract's months that
// both invoice engines make. Plain functions, no database.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>
#include <functional>

namespace billing {

// The date in the year and month of Data on day Dia, corrected for short months (31 in April gives
// 30, above 28 in February gives the month's last day).
QDate CorrigirData(int Dia, const QDate &Data);

// First day of the month of a date.
QDate MesDe(const QDate &Data);

// First day of the month of a reference "mm/yyyy"; throws std::runtime_error when it is not one.
QDate MesDaReferencia(const QString &Referencia);

// "mm/yyyy" of a date.
QString ReferenciaDe(const QDate &Data);

// Whether the month of Vencimento lies inside the period Inicio..Fim ("mm/yyyy", both included);
// throws std::runtime_error when a bound is not a month.
bool DentroDoPeriodo(const QDate &Vencimento, const QString &Inicio, const QString &Fim);

// Less than one average month (30.4375 days) apart.
bool DatasProximas(const QDateTime &A, const QDateTime &B);

// What the first due date of a launch depends on.
struct EntradaDataInicial {
    QDateTime dtInicial;             // first month asked for
    QDateTime dtAdesao;              // adhesion (or DataIni for a user who may launch before it)
    QDate menorDataPossivel;         // no due date before this one
    int ddVencimento = 0;            // the contract's due day
    bool temPermissaoAntesAdesao = false;   // holds the right that lifts the adhesion limit
    bool aposUltimaPaga = false;     // start after the last paid month
    // Active sales of the kinds that bill the adhesion month (asked only when the two dates are near).
    std::function<int()> vendasQueFaturamNaAdesao;
    // Reference "mm/yyyy" of the last paid invoice, empty when none (asked only with aposUltimaPaga).
    std::function<QString()> ultimaReferenciaPaga;
};

// The first due date to write (throws std::runtime_error for a due day of 0).
QDate DataInicialParaLancamento(const EntradaDataInicial &e);

// What the month walk of one contract depends on.
struct PeriodoDeFaturas {
    QDate dataIni, dataFim;          // the months asked for (any day of them)
    QDateTime dtAdesao;              // the contract's adhesion, or what the engine takes for it
    int ddVencimento = 0;            // the contract's due day; above 31 counts as 31
    bool temPermissaoAntesAdesao = false;
    bool aposUltimaPaga = false;
    std::function<int()> vendasQueFaturamNaAdesao;   // as in EntradaDataInicial, asked only when needed
    std::function<QString()> ultimaReferenciaPaga;
};

// A plan invoice the contract already has, as the walk sees it.
struct FaturaDoPlano {
    QString cdReferencia;            // "mm/yyyy", trimmed
    bool paga = false;
};

// One month to write: its due date, its reference and the contract's unpaid invoice of that reference
// (its position in the list the walk was given; -1 when the month has none yet).
struct MesAFaturar {
    QDate vencimento;
    QString referencia;
    int existente = -1;
};

struct MesesAFaturar {
    QDate primeiroVencimento;
    QVector<MesAFaturar> meses;      // in order of due date
};

// The months a launch writes for one contract: the first due date as DataInicialParaLancamento gives it
// (none before 01/01/2005), then one a month on the due day, short months clamped, while the due date is
// not after the last day of dataFim's month. A month whose reference has a paid invoice is left out; of
// several invoices of one reference the first in the list counts. Throws std::runtime_error for a due
// day of 0 or an invalid dataFim.
MesesAFaturar MesesDoContrato(const PeriodoDeFaturas &p, const QVector<FaturaDoPlano> &faturas);

// The same over an engine's own invoice rows (anything with cdReferencia and paga).
template <class Fatura>
MesesAFaturar MesesDoContrato(const PeriodoDeFaturas &p, const QVector<Fatura> &faturas)
{
    QVector<FaturaDoPlano> plano;
    plano.reserve(faturas.size());
    for (const Fatura &f : faturas)
        plano << FaturaDoPlano{f.cdReferencia, f.paga};
    return MesesDoContrato(p, plano);
}

} // namespace billing
