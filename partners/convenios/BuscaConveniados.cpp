/*
 * Runs one query for active partners and returns their keys and names. The three filter groups are
 * combined with "and", while inside a group a single matching key is enough.
 */
#include "partners/convenios/BuscaConveniados.h"

#include "core/db/Query.h"
#include "core/db/SqlText.h"

namespace convenios {

QList<QPair<int, QString>> BuscaConveniados(const TFiltroBusca &f)
{
    db::Query q;
    // Using exists instead of joins keeps one row per partner: someone holding both specialities 1
    // and 2 comes back once when both are chosen, so no grouping is needed.
    q.setSQL(QStringLiteral(
        "select C.idConveniado, trim(C.nmConveniado) as nmConveniado from conConveniado C"
        " where fnConveniadoAtivo(C.idConveniado, current_date)"
        "   and (cardinality(:esp::integer[]) = 0 or exists (select 1 from conEspecialidadeConveniado E"
        "        where E.idConveniado = C.idConveniado and E.idEspecialidade = any(:esp::integer[])))"
        "   and (cardinality(:serv::integer[]) = 0 or exists (select 1 from conServicoConveniado S"
        "        where S.idConveniado = C.idConveniado and not S.flDesativado and S.idServico = any(:serv::integer[])))"
        "   and (cardinality(:cid::integer[]) = 0 or exists (select 1 from conLocalConveniado LC"
        "        join conLocal L on L.idLocal = LC.idLocal"
        "        where LC.idConveniado = C.idConveniado and L.idCidade = any(:cid::integer[])))"
        " order by C.nmConveniado, C.idConveniado"));
    q.bind(QStringLiteral("esp"), db::ArrayDeChaves(f.especialidades));
    q.bind(QStringLiteral("serv"), db::ArrayDeChaves(f.servicos));
    q.bind(QStringLiteral("cid"), db::ArrayDeChaves(f.cidades));
    q.open();
    QList<QPair<int, QString>> r;
    // Columns are read by position, so the select must keep the key first and the name second.
    for (q.first(); !q.eof(); q.next())
        r.append({q.field(0).asInteger(), q.field(1).asString()});
    return r;
}

} // namespace convenios
