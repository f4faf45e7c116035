#pragma once
// The synthetic cash report per branch: the plan invoices (fees, cards, adhesions) settled in a period per
// settling branch and services, and the summaries per administrative branch, branch, service, day and
// coordinator per day.
#include "core/db/ConsultaMontada.h"

#include <QDate>
#include <QList>

namespace caixa {

struct FiltroSinteticoFilial {
    QDate inicio, fim;              // whole days, both included
    bool dispensadas = false;       // invoices paid with zero counted
    int tipo = 0;                   // 0 fees, cards and adhesions (2, 3, 14); else that type
    QList<int> filiaisAdministrativas, filiais, usuarios;
    QList<int> filiaisContratoFora; // contracts of these branches left out
    int idEmpresa = 0, idCoordenador = 0, idFuncionario = 0;
    QList<int> visiveis;            // the branches the logged user sees
};

// Main: nmFilial, dsServicos, QtdContratos, QtdFaturas, vlFaturas, qtContratosFilial.
db::ConsultaMontada ConsultaSinteticoFilial(const FiltroSinteticoFilial &f);
// nmFilialAdministrativa, QtdFaturas, vlFaturas.
db::ConsultaMontada ConsultaResumoFilialAdm(const FiltroSinteticoFilial &f);
// idFilialAdministrativa, nmFilialAdministrativa, idFilial, nmFilial, QtdFaturas, vlFaturas.
db::ConsultaMontada ConsultaResumoFilial(const FiltroSinteticoFilial &f);
// dsServico, vlServicos, QtdContratos, QtdFaturas, vlFaturas (the lines' paid parts), qtContratos.
db::ConsultaMontada ConsultaResumoServicos(const FiltroSinteticoFilial &f);
// Every day of the period: dtPagoDia, QtdFatura, TotalPago (0 on a day without receipts).
db::ConsultaMontada ConsultaResumoPorDia(const FiltroSinteticoFilial &f);
// nmPessoa (coordinator), dtPagoDia, QtdFatura, TotalPago.
db::ConsultaMontada ConsultaResumoPorDiaCoordenador(const FiltroSinteticoFilial &f);

} // namespace caixa
