/*
 * Classifies a status id by comparing it with the fixed enum values.
 */
#include "aftersales/posvenda/StatusPosVenda.h"

namespace aftersales {

bool ContatoSemSucesso(int idPosVendaStatus)
{
    // The range test relies on the three unsuccessful statuses keeping consecutive values.
    return idPosVendaStatus >= psNaoAtende && idPosVendaStatus <= psCaixaPostal;
}

bool AuditoriaConcluida(int idPosVendaStatus)
{
    return idPosVendaStatus == psAuditado || idPosVendaStatus == psConcluidoSemAuditoria
        || idPosVendaStatus == psConcluidoSemAuditoriaImpressao;
}

} // namespace aftersales
