/*
 * Counts the requests filed in a period by request kind and lists the kinds with their counts,
 * highest first. It reuses FamiliasSolicitacao with the request itself as the anchor, counts the
 * visible and filtered rows in a second common table expression, and joins that count to the table
 * of kinds.
 */
#include "backoffice/relatorios/RelatorioSolicitacoesCPD.h"

#include "backoffice/relatorios/RelatorioRejeicoesCPD.h"
#include "core/db/ConsultaMontada.h"
#include "core/db/Query.h"

namespace backoffice {

void AbreSolicitacoesCPD(db::Query &q, const FiltroSolicitacoesCPD &f)
{
    AncoraFamilias a;
    // The leading columns are left empty, so each family row starts at idSolicitacao.
    a.origem = QStringLiteral("cpdSolicitacao S");
    a.condicao = QStringLiteral("S.dtSolicitacao >= :ini and S.dtSolicitacao < :fim");
    a.filialDaSolicitacao = true;
    a.vendedorOpcionalNoContrato = true;
    // The left join from cpdOperacao to the count is what gives kinds without requests a 0. For
    // that reason the kind filter is applied to O outside the count, where it chooses the kinds
    // listed.
    db::ConsultaMontada(QStringLiteral("with familias as (") + FamiliasSolicitacao(a) + QStringLiteral("),"
                        " contagem as (select X.idOperacao, count(*) as Qtd from familias X"
                        " join tbgFilial F on F.idFilial = X.idFilial"
                        " join segVisibilidadeFilial VF on VF.idFilial = F.idFilial and VF.idUsuario = :usuario"
                        " where true"))
        .periodo(f.inicio, f.fim)
        .valor(QStringLiteral("usuario"), f.idUsuario)
        .locais(f.idRegional, f.idFilialAdm, f.idFilial)
        .chave(QStringLiteral("X.idGecom"), QStringLiteral("gecom"), f.idGecom)
        .chave(QStringLiteral("X.idSucre"), QStringLiteral("sucre"), f.idSucre)
        .chave(QStringLiteral("X.idTecnico"), QStringLiteral("tecnico"), f.idTecnico)
        .texto(QStringLiteral(" group by X.idOperacao)"
                              " select trim(O.nmOperacao) as nmOperacao, coalesce(C.Qtd, 0)::integer as Qtd"
                              " from cpdOperacao O left join contagem C on C.idOperacao = O.idOperacao where true"))
        .lista(QStringLiteral("O.idOperacao"), QStringLiteral("ops"), f.operacoes)
        .abre(q, QStringLiteral(" order by Qtd desc, nmOperacao"));
}

} // namespace backoffice
