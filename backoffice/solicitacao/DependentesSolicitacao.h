#pragma once
// The dependants' and beneficiaries' changes of a contract-change request: the contract's lists, the row
// actions of the two tabs over the row model, the additional-dependant figures, the checks, the rows written
// under the request's change record, and a stored request's rows read back.
#include "backoffice/solicitacao/TiposCPD.h"

namespace backoffice {

class GravadorSolicitacao;

// Figures the dependant dialog's additional-dependant rules read.
struct ContadoresDependentes {
    int QtdDepF = 0;                        // dependants that are not additional
    int QtdAdicF = 0;                       // additional dependants
    int qtDependentesSemDataF = 0;          // living dependants without a birth date
    int qtdDependestesAcimaIdadeF = 0;      // living dependants older than 75
};

// The contract's living dependants (in their order) and its living beneficiaries (by name), as list rows.
QList<LinhaDependente> DependentesDoContrato(db::Connection *conn, int idContrato);
QList<LinhaDependente> BeneficiariosDoContrato(db::Connection *conn, int idContrato);

// A new request: the contract's rows, nothing marked.
void CarregaDependentes(DadosDependentes &d, const ContextoSolicitacao &c);
// A stored request: its stored change rows in the two lists, and the contract's dependants for the figures.
void RecarregaDependentes(DadosDependentes &d, const ContextoSolicitacao &c);

// The figures from the contract's dependants and the changes in the list, at the server's date.
ContadoresDependentes ContaDependentes(const DadosDependentes &d, const QDate &hoje);

// The tab's actions on a list of rows.
void IncluiLinha(QList<LinhaDependente> &linhas, const ValoresDependente &v);
// An unchanged row becomes a correction; an inclusion or exclusion keeps its mark.
void CorrigeLinha(LinhaDependente &l, const ValoresDependente &v);
// An inclusion of this request leaves the list; any other row is marked for exclusion. True when removed.
bool ExcluiLinha(QList<LinhaDependente> &linhas, int i);
// A row of a stored request or an inclusion leaves the list; a contract row gets its values back and no
// mark. True when removed.
bool LimpaLinha(QList<LinhaDependente> &linhas, int i, bool solicitacaoGravada);

// The kind's checks: some change on either list, and every beneficiary with a responsible insured person.
Resultado VerificaDependentes(const DadosDependentes &d);

// Writes the marked rows of both lists under the change record of request `idSolicitacao`; a stored request
// first loses all its rows, so they are written again with new keys.
void GravaDependentes(GravadorSolicitacao &g, int idSolicitacao, bool solicitacaoGravada);

// The texts a list shows.
QString TextoData(const QDate &d);
QString TextoCPF(const QString &digitos);

} // namespace backoffice

namespace backoffice {
// The contract's main plan (its service flagged as single), 0 when it has none.
int ServicoUnicoContrato(db::Connection *conn, int idContrato);
} // namespace backoffice
