#pragma once
#include "core/db/DbError.h"

#include <exception>
#include <QString>

namespace db {

// The reason a message box shows for a failure: what the server said of a refused procedure (else the
// refusal's own text), a database failure's message, or the exception's text.
inline QString MotivoDoErro(const std::exception &e)
{
    if (const auto *r = dynamic_cast<const ProcedimentoRecusado *>(&e))
        return r->mensagemServidor().isEmpty() ? r->message() : r->mensagemServidor();
    if (const auto *d = dynamic_cast<const DbError *>(&e))
        return d->message();
    return QString::fromUtf8(e.what());
}

} // namespace db
