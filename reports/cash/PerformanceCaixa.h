#pragma once
// The desk performance per cashier: invoices and contracts settled in a period, those paid after their due
// day with and without an agreement, and the overdue invoices still open today on the contracts served.
#include "core/db/ConsultaMontada.h"

#include <QDate>
#include <QList>

namespace caixa {

struct FiltroPerformance {
    QDate inicio, fim;      // whole days, both included
    int idFilialAdm = 0;    // where the invoices were settled (0: all)
    int idFilial = 0;
    QList<int> usuarios;    // the cashiers
    QList<int> visiveis;    // the branches the logged user sees
};

// Columns nmPessoa, nmLogin, idPessoa, nmFilial, qtFaturas, somaFaturas, qtContratos, qtSemAcordo,
// somaSemAcordo, qtComAcordo, somaComAcordo, qtEmAberto, somaEmAberto; by cashier name.
db::ConsultaMontada ConsultaPerformance(const FiltroPerformance &f);

} // namespace caixa
