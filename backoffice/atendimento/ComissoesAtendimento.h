#pragma once
// The commissions and upgrade pre-rewards an attended request earns, and their removal when the
// attendance is undone. Every function runs on the caller's connection, inside the transaction the
// caller has open, and raises (db::DbError or ProcedimentoRecusado) on any failure: the caller rolls
// its whole operation back.
class TSessaoUsuario;
namespace db { class Connection; }

namespace atendimento {

// Add-on inclusion (sale type 127): one commission per contract service of the add-on's service whose
// seller has a career row. Each row carries the request's id; a row already written for the request,
// contract service and sale type is not written again. Answers the rows written.
int InsereComissoesAditivo(db::Connection &conexao, const TSessaoUsuario &sessao, int idSolicitacao);

// Plan migration (sale type 126): one commission per single-plan service of the contract whose seller
// has a career row, valued from the migration invoice. Same rules as above. Answers the rows written.
int InsereComissoesMigracao(db::Connection &conexao, const TSessaoUsuario &sessao, int idSolicitacao);

// Plan upgrade: one pre-reward for the new plan's seller when the plan goes up to a plan of another
// related service. The new plan is the highest service id with the new plan's name; a seller name that
// matches several employees (or none) writes nothing; one pre-reward per contract and reference month.
// Answers the rows written (0 or 1).
int InserePrePremiacaoUpgrade(db::Connection &conexao, const TSessaoUsuario &sessao, int idSolicitacao);

// Undo: removes exactly the commission rows that carry the request's id (the after-sales audit's
// commissions and the pre-rewards stay). Answers the rows removed.
int RemoveComissoesAtendimento(db::Connection &conexao, const TSessaoUsuario &sessao, int idSolicitacao);

} // namespace atendimento
