/*
 * Holds the program's one shared opener, empty until one is assigned.
 */
#include "backoffice/solicitacao/AssinaturaEletronica.h"

namespace backoffice {

AbridorAssinatura &AbreAssinaturaEletronica()
{
    static AbridorAssinatura f;
    return f;
}

} // namespace backoffice
