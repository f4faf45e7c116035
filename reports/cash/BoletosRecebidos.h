#pragma once
// The boletos received at the desks in whole days (CORBAN): one row per receipt with the debtor, the
// receiving branch and user and the invoice's settlement, numbered per settling user; and the totals per
// receiving branch. The filters are the unified cash report's state (FiltrosCaixa): types, users,
// receiving branches, their administrative branch and regional, contract branches, visible branches.
#include "core/db/ConsultaMontada.h"
#include "reports/cash/FiltrosCaixa.h"

namespace caixa {

db::ConsultaMontada ConsultaBoletosRecebidos(const FiltrosCaixa &f);
db::ConsultaMontada ConsultaResumoBoletosRecebidos(const FiltrosCaixa &f);

} // namespace caixa
