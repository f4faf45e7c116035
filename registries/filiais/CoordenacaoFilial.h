#pragma once
#include <QList>
#include <QPair>

namespace db { class Query; }

// Branches of a sales coordination (comCoordenacaoFilial).
class CoordenacaoFilial {
public:
    // Active branches by name with "flVinculada"; with `somenteVinculadas` only the linked ones.
    static void AbreFiliais(db::Query &q, int idCoordenacao, bool somenteVinculadas);
    // For each listed branch (idFilial, ticked): links the ticked ones that are not linked and unlinks
    // the unticked ones that are; branches not listed keep their links. One transaction.
    static void Grava(int idCoordenacao, const QList<QPair<int, bool>> &listadas);
};
