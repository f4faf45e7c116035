#pragma once
// The datasets of a funeral service order's print and its two chapel checks.
#include "core/db/Query.h"

namespace os {

// "Principal": the order with its requester, deceased (or body part), wake, branch and company.
void MontaQryPrincipal(db::Query &q, int idOS);
// "Componentes": the catalogue components with their sub-components, or those supplied by partner
// companies of an order outside the area of operation.
void MontaQryComponentes(db::Query &q, int idOS);
void MontaQryComponentesForaAtuacao(db::Query &q, int idOS);
void MontaQryProcedimento(db::Query &q, int idOS);
void MontaQryObsDetalhamento(db::Query &q, int idOS);
// Whether the order's catalogue components include a wake chapel, or the chapel Amberlo.
bool VerificaServicoSalaVelorio(int idOS);
bool VerificaServicoSalaVelorioAmberlo(int idOS);

} // namespace os
