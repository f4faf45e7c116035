#pragma once
// The boleto pre-generation report: active contracts of the chosen regionals, administrative branches
// and branches none of whose invoices has a boleto that still stands at a bank (never made, or every
// one of them sent for cancellation), with at most a given number of invoices.
#include <QList>
#include <QStringList>

namespace db { class Query; }

namespace billing {

// The boleto tables examined, by the index of their count columns (qtBoletos0 .. qtBoletos11).
const QStringList &TabelasBoletoPreGeracao();

struct FiltroPreGeracao {
    QList<int> Regionais, FiliaisAdm, Filiais;     // empty: no condition
    int QtFaturas = 12;
};

// Builds and opens the report query on qry (dataset "Relatorio" of the template).
void MontaQryPreGeracao(db::Query &qry, const FiltroPreGeracao &f);

} // namespace billing
