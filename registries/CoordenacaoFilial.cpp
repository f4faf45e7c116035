/*
 * Lists the active branches with a flag for their link to a coordination, and saves the ticks of
 * such a list as inserts and deletes in one transaction.
 */
#include "registries/CoordenacaoFilial.h"
#include "registries/Rotinas.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"

void CoordenacaoFilial::AbreFiliais(db::Query &q, int idCoordenacao, bool somenteVinculadas)
{
    q.close();
    // The inner select exists so that the outer where can filter by the computed flVinculada; with
    // somente false the condition holds for every row.
    q.setSQL(QStringLiteral("select * from (select F.idFilial, trim(F.nmFilial) as nmFilial,"
                            " exists (select 1 from comCoordenacaoFilial CF where CF.idCoordenacao = :coord"
                            " and CF.idFilial = F.idFilial) as flVinculada"
                            " from tbgFilial F where F.flDesativada = false) x"
                            " where not :somente or flVinculada order by nmFilial"));
    q.clearParams();
    q.bind(QStringLiteral("coord"), idCoordenacao);
    q.bind(QStringLiteral("somente"), somenteVinculadas);
    q.open();
}

// Touches only the branches passed in listadas, so links of branches that were not listed survive.
void CoordenacaoFilial::Grava(int idCoordenacao, const QList<QPair<int, bool>> &listadas)
{
    QList<int> marcadas, desmarcadas;
    for (const auto &p : listadas)
        (p.second ? marcadas : desmarcadas) << p.first;
    db::Transaction tr(*db::mainConnection());
    db::Query q;
    // The not exists test skips branches already linked, so saving the same ticks twice adds no
    // duplicates.
    q.setSQL(QStringLiteral("insert into comCoordenacaoFilial (idCoordenacao, idFilial)"
                            " select :coord, f from unnest(cast(:ids as integer[])) f"
                            " where not exists (select 1 from comCoordenacaoFilial c where c.idCoordenacao = :coord"
                            " and c.idFilial = f)"));
    q.bind(QStringLiteral("coord"), idCoordenacao);
    q.bind(QStringLiteral("ids"), registros::idsParaArray(marcadas));
    q.execSQL();
    q.setSQL(QStringLiteral("delete from comCoordenacaoFilial where idCoordenacao = :coord"
                            " and idFilial = any (cast(:ids as integer[]))"));
    // Only ids is bound again; coord is expected to remain bound from the insert.
    q.bind(QStringLiteral("ids"), registros::idsParaArray(desmarcadas));
    q.execSQL();
    tr.commit();
}
