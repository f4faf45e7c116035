/*
 * Builds, without running it, a select that lists withdrawals one by one with the cashier and
 * branch names joined in; the optional branch filters and the sort are chained after the base
 * text.
 */
#include "reports/cash/Sangria.h"

namespace caixa {

db::ConsultaMontada ConsultaSangria(const FiltroSangria &f)
{
    // The left join keeps withdrawals of branches without an administrative branch, whose name
    // then comes back null.
    db::ConsultaMontada c(QStringLiteral(
        "select trim(P.nmPessoa)::text as nmPessoa, trim(F.nmFilial)::text as nmFilial, S.dtEfetivacao, S.vlSangria,"
        " S.dsSangria::text as dsSangria, trim(FA.nmFilialAdministrativa)::text as nmFilialAdministrativa"
        " from cntSangria S join segUsuario U on U.idPessoa = S.idUsuario join tbgPessoa P on P.idPessoa = U.idPessoa"
        " join tbgFilial F on F.idFilial = S.idFilialSangria"
        " left join tbgFilialAdministrativa FA on FA.idFilialAdministrativa = F.idFilialAdministrativa"
        " where S.dtEfetivacao >= cast(:ini as date) and S.dtEfetivacao < cast(:fim as date)"
        " and S.idUsuario = any (cast(:usu as integer[])) and S.idFilialSangria = any (cast(:vis as integer[]))"));
    // The order by goes in last because a condition appended after it would break the SQL;
    // idSangria fixes the order of withdrawals with equal dtEfetivacao.
    c.periodo(f.inicio, f.fim)
        .valor(QStringLiteral("usu"), db::ArrayDeChaves(f.usuarios))
        .valor(QStringLiteral("vis"), db::ArrayDeChaves(f.visiveis))
        .chave(QStringLiteral("F.idFilialAdministrativa"), QStringLiteral("fa"), f.idFilialAdm)
        .chave(QStringLiteral("F.idFilial"), QStringLiteral("fil"), f.idFilial)
        .texto(QStringLiteral(" order by nmPessoa, nmFilialAdministrativa, nmFilial, S.dtEfetivacao desc, S.idSangria desc"));
    return c;
}

} // namespace caixa
