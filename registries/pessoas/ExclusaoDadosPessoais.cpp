/*
 * Words the confirmation question for erasing a person's data, then runs the erasure through one
 * stored procedure and turns its outcome into a message. ApagarDados reports database errors
 * through its result and Mensagem.
 */
#include "registries/pessoas/ExclusaoDadosPessoais.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"

QString TExclusaoDadosPessoais::Confirmacao(const QString &nmPessoa)
{
    return QStringLiteral("Deseja realmente apagar os dados pessoais de %1?\rEsta operação não pode ser desfeita.")
        .arg(nmPessoa.trimmed());
}

bool TExclusaoDadosPessoais::ApagarDados(int idPessoa, const QString &nmPessoa, QString &Mensagem)
{
    try {
        db::Transaction tr(*db::mainConnection());
        db::StoredProc sp(QStringLiteral("spApagarDados"));
        sp.addParam(QStringLiteral("@idPessoa"), db::ParamDir::In, idPessoa);
        sp.addParam(QStringLiteral("@Retorno"), db::ParamDir::InOut);
        sp.execProc();
        // Reached only when execProc did not throw; otherwise tr is destroyed uncommitted before a
        // handler runs.
        tr.commit();
    } catch (const db::ProcedimentoRecusado &e) {
        Mensagem = QStringLiteral("Não foi possível apagar os dados pessoais de %1.").arg(nmPessoa.trimmed());
        if (!e.mensagemServidor().isEmpty())
            Mensagem += QStringLiteral("\r\r") + e.mensagemServidor();
        return false;
    } catch (const db::DbError &e) {
        // The two-argument arg fills both places in one pass, so a "%2" inside the name stays as
        // text.
        Mensagem = QStringLiteral("Não foi possível apagar os dados pessoais de %1:\r\r%2").arg(nmPessoa.trimmed(), e.message());
        return false;
    }
    Mensagem = QStringLiteral("Dados pessoais de %1 apagados com sucesso.").arg(nmPessoa.trimmed());
    return true;
}
