/*
 * Builds, without running it, the SQL and bound values that give one row per cashier who settled
 * contract invoices in the period. The settled invoices are gathered in B, which feeds the totals
 * and the late counts, while the overdue figures go back to cntFatura through the contracts listed
 * in A.
 */
#include "reports/cash/PerformanceCaixa.h"

namespace caixa {

db::ConsultaMontada ConsultaPerformance(const FiltroPerformance &f)
{
    // The end bound is exclusive, so :fim has to be the day after the last one wanted. An empty
    // array in usu or vis matches no invoice.
    QString base = QStringLiteral(
        "with B as (select V.* from vwFaturaComAcordoPerformance V where V.idContrato is not null"
        " and V.dtPago >= cast(:ini as date) and V.dtPago < cast(:fim as date)"
        " and V.idPessoaBaixa = any (cast(:usu as integer[])) and V.idFilialBaixa = any (cast(:vis as integer[]))");
    if (f.idFilialAdm > 0)
        base += QStringLiteral(" and V.idFilialAdmBaixa = :fa");
    if (f.idFilial > 0)
        base += QStringLiteral(" and V.idFilialBaixa = :fil");
    // Late: paid after the due day (a payment on the due day is on time). Open: overdue as of today.
    const QString atraso = QStringLiteral("B.dtPago::date > B.dtVencimento::date");
    // The overdue subqueries ignore the period and branch filters: a contract served by two
    // cashiers puts its 3 open invoices in both rows, so these columns do not add up across
    // cashiers. A filtered sum over no rows is null, hence the coalesce. FU is the cashier's own
    // branch, not the settling one.
    db::ConsultaMontada c(base + QStringLiteral(
        "), A as (select distinct B.idPessoaBaixa, B.idContrato from B)"
        " select trim(P.nmPessoa)::text as nmPessoa, trim(U.nmLogin)::text as nmLogin, U.idPessoa, trim(FU.nmFilial)::text as nmFilial,"
        " count(B.idFatura) as qtFaturas, sum(B.vlFatura)::numeric as somaFaturas, count(distinct B.idContrato) as qtContratos,"
        " count(*) filter (where %1 and B.idAcordo is null) as qtSemAcordo,"
        " coalesce(sum(B.vlFatura) filter (where %1 and B.idAcordo is null), 0)::numeric as somaSemAcordo,"
        " count(*) filter (where %1 and B.idAcordo is not null) as qtComAcordo,"
        " coalesce(sum(B.vlFatura) filter (where %1 and B.idAcordo is not null), 0)::numeric as somaComAcordo,"
        " (select count(*) from cntFatura F where F.dtVencimento < current_date and F.dtPago is null and not F.flExcluida"
        "   and F.idContrato in (select A.idContrato from A where A.idPessoaBaixa = U.idPessoa)) as qtEmAberto,"
        " (select coalesce(sum(F.vlFatura), 0) from cntFatura F where F.dtVencimento < current_date and F.dtPago is null"
        "   and not F.flExcluida and F.idContrato in (select A.idContrato from A where A.idPessoaBaixa = U.idPessoa))::numeric as somaEmAberto"
        " from B join segUsuario U on U.idPessoa = B.idPessoaBaixa join tbgPessoa P on P.idPessoa = U.idPessoa"
        " left join tbgFilial FU on FU.idFilial = U.idFilial"
        " group by P.nmPessoa, U.nmLogin, U.idPessoa, FU.nmFilial order by nmPessoa, U.idPessoa").arg(atraso));
    c.periodo(f.inicio, f.fim)
        .valor(QStringLiteral("usu"), db::ArrayDeChaves(f.usuarios))
        .valor(QStringLiteral("vis"), db::ArrayDeChaves(f.visiveis))
        .valor(QStringLiteral("fa"), f.idFilialAdm)
        .valor(QStringLiteral("fil"), f.idFilial);
    return c;
}

} // namespace caixa
