/*
 * Answers permission questions from the code lists in memory and asks the database for the time.
 */
#include "core/SessaoUsuario.h"
#include "core/db/Consulta.h"

bool TSessaoUsuario::TemPermissao(int cdOperacao, bool honraNegacoes) const
{
    // The lists hold codes as decimal text, so the number is converted before the lookup.
    const QString t = QString::number(cdOperacao);
    if (honraNegacoes && Negacoes.contains(t))
        return false;
    return Permissoes.contains(t);
}

QDateTime TSessaoUsuario::DataServidor(db::Connection *Conexao) const
{
    return db::Volte(QStringLiteral("Select localtimestamp Data "), QStringLiteral("Data"), {}, QVariant(), Conexao)
        .toDateTime();
}
