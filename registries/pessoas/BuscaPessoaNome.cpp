/*
 * Runs the key search and hands its result to a list query as one array, so the SQL of that query
 * must already contain ":chaves".
 */
#include "registries/pessoas/BuscaPessoaNome.h"
#include "core/db/BuscaPorChaves.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"

namespace pessoas {

QList<int> ChavesPorNome(const QString &texto, bool fisica)
{
    db::Query q;
    q.setSQL(QStringLiteral("select K.idPessoa from public.fnBuscaPessoaNome(:texto, :fisica, :limite) K(idPessoa)"));
    q.bind(QStringLiteral("texto"), texto);
    q.bind(QStringLiteral("fisica"), fisica);
    // Supplies ":limite", the one parameter the two binds above leave open.
    db::busca::bindLimite(q);
    q.open();
    QList<int> chaves;
    chaves.reserve(q.recordCount());
    for (q.first(); !q.eof(); q.next())
        chaves << q.field(0).asInteger();
    return chaves;
}

void BindChavesPorNome(db::Query &q, const QString &texto, bool fisica)
{
    q.bind(QStringLiteral("chaves"), db::ArrayDeChaves(ChavesPorNome(texto, fisica)));
}

} // namespace pessoas
