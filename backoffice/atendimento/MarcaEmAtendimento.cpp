/*
 * Sets or clears the in-progress mark through one server procedure, sending the flag as 1 or 0.
 */
#include "backoffice/atendimento/MarcaEmAtendimento.h"

#include "core/db/StoredProc.h"

namespace atendimento {

void MarcaEmAtendimento(db::Connection *conn, int idSolicitacao, bool flAtendendo, int idUsuario)
{
    // No transaction is opened here, and Retorno is not read: a refusal reaches the caller as an
    // exception.
    db::StoredProc sp(QStringLiteral("SPUcpdAtendeSolicitacao2"), conn);
    sp.executa({{QStringLiteral("idSolicitacao"), idSolicitacao},
                {QStringLiteral("flAtendendo"), flAtendendo ? 1 : 0},
                {QStringLiteral("idUsuario"), idUsuario},
                {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
}

} // namespace atendimento
