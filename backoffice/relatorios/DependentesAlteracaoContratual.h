#pragma once
// The dependants' and beneficiaries' changes of a contractual change report, in four datasets: "DependenteIE"
// (included or excluded dependants), "DependenteA" (corrected dependants), "DependenteIECobertura" and
// "DependenteACobertura" (the same for beneficiaries of a coverage). Each row has its "Operacao" text.
#include <vector>

namespace db { class Connection; class Query; }
namespace report { class Report; }

namespace backoffice {

// Opens the four datasets of request `idSolicitacao` and gives them to the report, which keeps them as long
// as it lives; the number of rows of each, in the order above.
std::vector<int> PreparaDependentesAlteracaoContratual(report::Report &r, db::Connection *conn, int idSolicitacao);

} // namespace backoffice
