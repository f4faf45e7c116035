#pragma once
// The requests the branches filed to the back office ("Solicitações Ao CPD"): one line per request kind
// with the number filed in a period, 0 when none. Requests are read by family (sale, contract, add-on) as
// the rejection report reads them (RelatorioRejeicoesCPD), with the branch that filed each request.
#include <QDate>
#include <QList>

namespace db { class Query; }

namespace backoffice {

struct FiltroSolicitacoesCPD {
    int idUsuario = 0;                 // whose visible branches are counted
    QDate inicio, fim;                 // filing days, both included
    QList<int> operacoes;              // empty: every kind
    int idRegional = 0, idFilialAdm = 0, idFilial = 0;   // of the branch that filed the request
    int idGecom = 0, idSucre = 0, idTecnico = 0;
};

// "Listagem": nmOperacao, Qtd; every kind (only the chosen ones when some are), most requests first.
void AbreSolicitacoesCPD(db::Query &q, const FiltroSolicitacoesCPD &f);

} // namespace backoffice
