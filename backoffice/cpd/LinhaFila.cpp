/*
 * Turns a sub-item index into the matching text field, so callers can walk a row by position
 * instead of naming each field.
 */
#include "backoffice/cpd/LinhaFila.h"

namespace cpd {

QString TLinhaFila::SubItem(int i) const
{
    // Position is the index: entry 2 is cdContrato. Leaving a field out would put a null pointer
    // at the end.
    const QString *v[QtdSubItens] = {&dtAdesao, &dtAtendida, &cdContrato, &nmFilialAdministrativa, &nmFilial, &nmOperacao, &dsDetalhes,
                                     &nmFilialUsuarioSolicita, &nmUsuarioSolicita, &UsuarioAtende, &flAte, &AdesaoPaga, &PEAPaga,
                                     &VevevTelemarketingComercial, &idPosVendaStatus, &idContrato, &idOperacao, &idEmpresa,
                                     &idContratoVenda, &QtdFaturaAtualizar, &flSolicitacao, &flMigracao, &flInclusao, &idFilial,
                                     &dtSolicitacao, &idUsuarioSolicita, &qtOperacao, &idVenda, &flExigeBaixaEfetivacao,
                                     &QtdEfetivacaoPaga, &flAlteraPlano};
    return i >= 0 && i < QtdSubItens ? *v[i] : QString();
}

} // namespace cpd
