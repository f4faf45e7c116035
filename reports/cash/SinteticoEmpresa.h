#pragma once
// The synthetic cash report per company: per settling branch and cashier, and per company, the contracts,
// invoices and amount paid in a period.
#include "core/db/ConsultaMontada.h"

#include <QDate>
#include <QList>

namespace caixa {

struct FiltroSinteticoEmpresa {
    QDate inicio, fim;                 // whole days, both included
    bool dispensadas = false;          // invoices paid with zero counted
    int idEmpresa = 0;                 // settling company (0: all)
    int idTipoFatura = 0;              // 0 all, 1 the plan types 2, 3 and 14, else that type
    QList<int> filiaisAdministrativas; // empty: all
    QList<int> filiais;                // settling branches (always a list)
    QList<int> visiveis;               // the branches the logged user sees
};

// Per branch and cashier: nmFilial, nmLogin, nmPessoa, QtdContratos, QtdFaturas, vlSoma.
db::ConsultaMontada ConsultaSinteticoUsuarios(const FiltroSinteticoEmpresa &f);
// Per company (active companies only): nmEmpresa, QtdContratos, QtdFaturas, vlSoma.
db::ConsultaMontada ConsultaSinteticoEmpresas(const FiltroSinteticoEmpresa &f);

} // namespace caixa
