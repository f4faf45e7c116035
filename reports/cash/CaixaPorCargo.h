#pragma once
// The analytic cash report by role: the invoices settled in a period by staff whose current career and
// role are flagged for it, per employee, and the per-employee summary.
#include "core/db/ConsultaMontada.h"

#include <QDate>
#include <QList>

namespace caixa {

struct FiltroPorCargo {
    QDate inicio, fim;   // whole days, both included
    QList<int> regionais, filiaisAdm, filiais, cargos, funcionarios;   // empty: all
    QList<int> visiveis; // the branches the logged user sees
};

// The period check of the screen: empty when valid, else the message.
QString ValidaPeriodoPorCargo(const QDate &inicio, const QDate &fim);
// Detail: cdReferencia, vlPago, dtVencimento, dtPago (payment date), Cargo, idFuncionario, nmFuncionario,
// nmFilial, nmTipoFatura, cdContrato; by employee and payment date.
db::ConsultaMontada ConsultaCargoAnalitico(const FiltroPorCargo &f);
// Summary: nmFuncionario, Cargo, Qtd, vlRecebido; by employee name.
db::ConsultaMontada ConsultaCargoResumo(const FiltroPorCargo &f);

} // namespace caixa
