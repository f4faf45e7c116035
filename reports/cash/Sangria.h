#pragma once
// The cash withdrawals of a period per cashier, administrative branch and branch where they were made.
#include "core/db/ConsultaMontada.h"

#include <QDate>
#include <QList>

namespace caixa {

struct FiltroSangria {
    QDate inicio, fim;        // whole days, both included
    int idFilialAdm = 0;      // where the withdrawal was made (0: all)
    int idFilial = 0;
    QList<int> usuarios;      // the cashiers (always a list)
    QList<int> visiveis;      // the branches the logged user sees
};

// Columns nmPessoa, nmFilial, dtEfetivacao, vlSangria, dsSangria, nmFilialAdministrativa; by cashier,
// administrative branch and branch, the latest first.
db::ConsultaMontada ConsultaSangria(const FiltroSangria &f);

} // namespace caixa
