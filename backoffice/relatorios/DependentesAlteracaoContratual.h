#pragma once
// The dependants' and beneficiaries' changes of a contractual change report, in four datasets: "DependenteIE"
// (included or excluded dependants), "DependenteA" (corrected dependants), "DependenteIECobertura" and
// "DependenteACobertura" (the same for beneficiaries of a coverage). Each row has its "Operacao" text.
#include <memory>
#include <vector>

namespace db { class Connection; class Query; }
namespace report { class Report; }

namespace backoffice {

// Opens the four datasets of request `idSolicitacao` and gives them to the report; the queries returned feed
// it: keep them while the report is rendered.
std::vector<std::unique_ptr<db::Query>> PreparaDependentesAlteracaoContratual(report::Report &r, db::Connection *conn,
                                                                              int idSolicitacao);

} // namespace backoffice
