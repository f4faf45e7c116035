/*
 * Sends both key lists of an assignment to SPAtribuicao_Lote as arrays, in a single call.
 */
#include "admin/grupos/ChamadaProc.h"
#include "core/db/SqlText.h"

#include <QStringList>

void GravaAtribuicao(const QString &lista, int idDono, const QList<int> &inclui, const QList<int> &exclui)
{
    // With nothing to add or remove the database is not called, so callers may pass an empty
    // difference.
    if (inclui.isEmpty() && exclui.isEmpty())
        return;
    db::executaProc(QStringLiteral("SPAtribuicao_Lote"),
                    {{QStringLiteral("nmLista"), lista}, {QStringLiteral("idDono"), idDono},
                     {QStringLiteral("idsInclui"), db::ArrayDeChaves(inclui)},
                     {QStringLiteral("idsExclui"), db::ArrayDeChaves(exclui)},
                     {QStringLiteral("qtIncluidos"), QVariant(), db::ParamDir::Out},
                     {QStringLiteral("qtExcluidos"), QVariant(), db::ParamDir::Out}});
}
