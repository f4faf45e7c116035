#pragma once
#include "core/db/Query.h"

namespace conveniados {

// The user's unread feedback notices, one line per subject (a feedback without subjects gives no line),
// ordered by notification date; every line carries its recipient row's idDestinatarioFeedback.
void AbreListagemFeedback(db::Query &q, int idUsuario);

} // namespace conveniados
