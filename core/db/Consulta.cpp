/*
 * Helpers that build, bind and open a query in one call, either to read one value from its first
 * row or to hand the open query over.
 */
#include "core/db/Consulta.h"
#include "core/db/Query.h"

namespace db {

QVariant Volte(const QString &Comando, const QString &Campo, const QVariantMap &Params, const QVariant &Default,
               Connection *Conexao)
{
    Query q(Conexao);
    q.setSQL(Comando);
    q.bind(Params);
    q.open();
    QVariant v;
    if (!q.isEmpty())
        v = q.fieldByName(Campo).value();
    else
        (void)q.fieldByName(Campo); // a wrong column name still raises
    if (!v.isValid() || v.isNull())
        return Default;
    return v;
}

std::unique_ptr<Query> NovaQuery(const QString &Comando, Connection *Conexao, const QVariantMap &Params)
{
    // Owned from the start, so a bind or open that throws still frees it.
    auto q = std::make_unique<Query>(Conexao);
    q->setSQL(Comando);
    q->bind(Params);
    q->open();
    return q;
}

} // namespace db
