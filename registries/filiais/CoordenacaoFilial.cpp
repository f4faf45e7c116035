/*
 * Lists the active branches with a flag for their link to one coordination, and saves the ticks
 * made on such a list. The save splits the list into two key arrays and hands both to a single
 * procedure call.
 */
#include "registries/filiais/CoordenacaoFilial.h"
#include "core/db/SqlText.h"
#include "registries/comum/Rotinas.h"
#include "core/db/Query.h"

void CoordenacaoFilial::AbreFiliais(db::Query &q, int idCoordenacao, bool somenteVinculadas)
{
    q.close();
    // The inner select computes flVinculada so that the outer where can use it. With somente
    // false, "not :somente" already lets each row through.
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

void CoordenacaoFilial::Grava(int idCoordenacao, const QList<QPair<int, bool>> &listadas)
{
    QList<int> marcadas, desmarcadas;
    // (3, true), (5, false), (8, true) gives marcadas 3, 8 and desmarcadas 5.
    for (const auto &p : listadas)
        (p.second ? marcadas : desmarcadas) << p.first;
    db::Query q;
    q.setSQL(QStringLiteral("select p_Retorno from SPUcomCoordenacaoFilial(:coord, cast(:marcadas as integer[]),"
                            " cast(:desmarcadas as integer[]))"));
    q.bind(QStringLiteral("coord"), idCoordenacao);
    q.bind(QStringLiteral("marcadas"), db::ArrayDeChaves(marcadas));
    q.bind(QStringLiteral("desmarcadas"), db::ArrayDeChaves(desmarcadas));
    q.open();
}
