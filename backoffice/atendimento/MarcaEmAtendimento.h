#pragma once
// The attendance-in-progress mark of a request: set while the back office works it in a viewer or
// prints it, cleared when that ends. The branch cannot delete a request while it is set.
namespace db { class Connection; }

namespace atendimento {

// Sets (true) or clears (false) the mark; throws on a refusal or a database error.
void MarcaEmAtendimento(db::Connection *conn, int idSolicitacao, bool flAtendendo, int idUsuario);

} // namespace atendimento
