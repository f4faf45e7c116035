/*
 * Answers two questions from the database for one person or one branch; the permission check also
 * deletes an expired row, so it is not a pure read.
 */
#include "contracts/contrato/RegrasContrato.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"

namespace contrato {

int OSDoDependente(int idPessoa)
{
    // An aggregate without grouping returns one row even when nothing matches, and coalesce turns
    // its null into 0.
    return db::Volte(QStringLiteral("select coalesce(max(idOS), 0) as idOS from funOS"
                                    " where not flOSDeMembro and idFalecido = :id"),
                     QStringLiteral("idOS"), {{QStringLiteral("id"), idPessoa}})
        .toInt();
}

bool FilialPermiteCartaoComercial(int idFilial)
{
    // An empty limit becomes today, and today > today is false, so it has not expired. A limit of
    // 10 May still allows the 10th and expires on the 11th.
    auto q = db::NovaQuery(QStringLiteral("select idFilial,"
                                          " current_date > cast(coalesce(dtLimitePermissao, localtimestamp) as date) as vencida"
                                          " from tbgFilialCrtComercial where idFilial = :id"),
                           nullptr, {{QStringLiteral("id"), idFilial}});
    if (q->isEmpty())
        return false;
    if (q->fieldByName(QStringLiteral("vencida")).asBoolean()) {
        db::executaProc(QStringLiteral("SPDtbgFilialCrtComercial"),
                        {{QStringLiteral("idFilial"), idFilial}, {QStringLiteral("Retorno"), QVariant(), db::ParamDir::InOut}});
        return false;
    }
    return true;
}

} // namespace contrato
