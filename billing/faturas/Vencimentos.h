#pragma once
// Due dates of monthly invoices: the due day in a month, the month of a reference "mm/yyyy", the
// temporary-fee period test and the first due date of a launch. Plain functions, no database.
#include <QDate>
#include <QDateTime>
#include <QString>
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

} // namespace billing
