/*
 * Gives the four commission functions bodies that answer 0 rows for whatever request id they get,
 * without using the connection or the session passed in.
 */
#include "backoffice/atendimento/ComissoesAtendimento.h"

#include "core/SessaoUsuario.h"
#include "core/db/Connection.h"

namespace atendimento {

int InsereComissoesAditivo(db::Connection &, const TSessaoUsuario &, int) { return 0; }
int InsereComissoesMigracao(db::Connection &, const TSessaoUsuario &, int) { return 0; }
int InserePrePremiacaoUpgrade(db::Connection &, const TSessaoUsuario &, int) { return 0; }
int RemoveComissoesAtendimento(db::Connection &, const TSessaoUsuario &, int) { return 0; }

} // namespace atendimento
