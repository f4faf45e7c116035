#pragma once
// The partner's data sheet: the five datasets of the template "DadosConvenio", all for one partner.
#include "core/db/Query.h"

namespace convenios {

struct TDadosDoRelatorio {
    db::Query qryDadosPrincipais, EnderecosRel, EspecialidadesRel, ServicosRel, ConveniosRel;
    // Opens the five datasets of partner `idConveniado`.
    void Monta(int idConveniado);
};

} // namespace convenios
