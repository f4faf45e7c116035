#pragma once
// Repricing of an existing contract's oldest overdue monthly invoices at the sale's current services,
// run inside the adhesion's transaction: a failure throws and takes everything back.
#include "core/SessaoUsuario.h"

namespace db { class Connection; }

namespace venda {

struct ResultadoAtualizacao {
    int faturasAtualizadas = 0;
    bool contratoReativado = false;
};

// Only for sale types that demand a contract and ask for it (flAtualizaFaturaVencidas); otherwise nothing.
// The first QtdFaturaAtualizar unpaid monthly invoices due before the sale's date and hour get one line per
// service of the sale (its current value) and the value of the lines plus the additional dependants'
// value, less the agreement's discount; a contract in status 2 or 6 is reactivated (status 1).
ResultadoAtualizacao AtualizarFaturasVencidas(const TSessaoUsuario &sessao, int idVenda, db::Connection *c = nullptr);

} // namespace venda
