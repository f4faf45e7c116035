#pragma once
// The back office's rejection report ("Rejeições CPD"): the detail grouped by branch, the summary per
// rejection type and branch, the ranking of the sellers of rejected sales, and the workbook of the three.
// The request families (sale, contract, add-on), each with its contract, branch, seller and sales
// hierarchy, and the filter lists (visible places, commercial managers, supervisors, technicians) are
// shared with the request report (RelatorioSolicitacoesCPD).
#include "backoffice/relatorios/ListasRelatoriosCPD.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace db { class Query; }
namespace office { class PastaDeTrabalho; }

namespace backoffice {

// ---------------------------------------------------------------- request families
// What each family row is anchored on and how its branch and seller are read.
struct AncoraFamilias {
    QString colunas;        // leading columns of the anchor ("R.idRejeicao, ..., ")
    QString origem;         // the anchor's tables, ending with the request S ("cpdRejeicao R join cpdSolicitacao S ...")
    QString condicao;       // the anchor's own condition (its period), bound by the caller
    bool filialDaSolicitacao = false;    // the branch is the request's own (else the sale's or the contract's)
    bool vendedorOpcionalNoContrato = false;   // contract requests count without a payroll row for the seller
};

// The three families joined by "union all": the anchor's columns, then idSolicitacao, idOperacao, nnFamilia
// (1 sale, 2 contract, 3 add-on), cdContrato, idFilial, idFuncionario, nmFuncionario (the payroll name; in the
// contract and add-on families "OUTRAS SOLICITAÇÕES" when it is null), idGecom, idSucre, idTecnico (the first
// commercial manager, sales supervisor and sales technician of the family's hierarchy; null when missing).
// A contract request takes only its contract's main-plan row (the lowest single-service row) and an add-on
// request only its first added service, so no request appears twice.
QString FamiliasSolicitacao(const AncoraFamilias &a);

// ---------------------------------------------------------------- filter lists
// Each gives columns "id" and "nome" (the places and the sales hierarchy: ListasRelatoriosCPD.h).
QString SqlTiposRejeicao();
QString SqlTiposSolicitacao();

// ---------------------------------------------------------------- the report
struct FiltroRejeicoesCPD {
    int idUsuario = 0;                 // whose visible branches are reported
    QDate inicio, fim;                 // rejection days, both included
    bool somentePendentes = false;     // only rejections not corrected yet
    int idRegional = 0, idFilialAdm = 0, idFilial = 0;
    QList<int> tiposRejeicao;          // empty: every type
    QList<int> operacoes;              // empty: every request kind
    int idGecom = 0, idSucre = 0, idTecnico = 0;
};

// "Relatorio": dtRejeitada, cdContrato, nmFuncionario, nmOperacao, dsTipoRejeicao, dsRejeicao, nmFilial,
// dtRetificada ("dd/mm/yyyy" or null); ordered by branch and rejection time.
void AbreDetalheRejeicoes(db::Query &q, const FiltroRejeicoesCPD &f);
// "Resumo": dsTipoRejeicao, nmFilial, Quantidade, QtdAtendida (corrected), QtdPendente.
void AbreResumoRejeicoes(db::Query &q, const FiltroRejeicoesCPD &f);
// "Ranking": the sellers of rejected sale requests: nmFuncionario, Qtd, qtdAtendida, qtdPendente, most first.
void AbreRankingRejeicoes(db::Query &q, const FiltroRejeicoesCPD &f);

// The workbook: sheets "Rejeições CPD" (the detail grouped by branch: title row 8, header 9, data from 10),
// "Ranking" and "Resumo Sintético". `linhasFiltro` are the four lines under each sheet's title (period,
// regional, administrative branch, branch). The queries are read from their first row.
void MontaPlanilhaRejeicoesCPD(db::Query &detalhe, db::Query &resumo, db::Query &ranking,
                               const QStringList &linhasFiltro, office::PastaDeTrabalho &pasta);

} // namespace backoffice
