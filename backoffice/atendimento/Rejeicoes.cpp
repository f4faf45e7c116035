/*
 * Writes rejections through one server procedure per action, each call inside its own transaction
 * scope. Values the queue or page may lack are turned into nulls before the call, and the session
 * supplies the branch or user. Errors are not caught, so leaving before the commit drops the write
 * and the caller gets the exception.
 */
#include "backoffice/atendimento/Rejeicoes.h"

#include "core/SessaoUsuario.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/SqlText.h"
#include "core/db/StoredProc.h"

#include <QDateTime>

namespace atendimento {

void TRejeicoes::Registra(const TNovaRejeicao &r)
{
    // Checked before the transaction opens, so an empty choice never reaches the server.
    if (r.idsTipoRejeicao.isEmpty())
        throw db::DbError(QStringLiteral("Adicione Pelo Menos um tipo de rejeição"));
    // Stays null unless the whole trimmed text is a number: " 123 " sends 123, while "" or "12a"
    // sends null instead of failing.
    QVariant contrato;
    bool ok = false;
    const int cd = r.cdContrato.trimmed().toInt(&ok);
    if (ok)
        contrato = cd;
    db::Transaction t(m_conn);
    // The chosen types travel together as one array, so a single call records them all.
    db::StoredProc sp(QStringLiteral("SPIcpdRejeicoes"), &m_conn);
    sp.executa({{QStringLiteral("idSolicitacao"), r.idSolicitacao},
                {QStringLiteral("idsTipoRejeicao"), db::ArrayDeChaves(r.idsTipoRejeicao)},
                {QStringLiteral("dsRejeicao"), r.dsRejeicao},
                {QStringLiteral("flRetorno"), r.flRetorno},
                {QStringLiteral("flPermiteAlteracaoVendedor"), r.flPermiteAlteracaoVendedor},
                {QStringLiteral("flSolicitacao"), r.flSolicitacao},
                {QStringLiteral("cdContrato"), contrato},
                {QStringLiteral("idFilial"), m_sessao.idFilialUsuario},
                {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    t.commit();
}

// Sends the whole edited row, not just the changed fields, so the caller must fill in the
// unchanged ones too. A type id of 0 or below goes as null, and the session user is sent as the
// one rejecting.
void TRejeicoes::Altera(const TAlteracaoRejeicao &r)
{
    db::Transaction t(m_conn);
    db::StoredProc sp(QStringLiteral("SPUcpdRejeicao2"), &m_conn);
    // The server keeps the stored rejection date and stamps the correction with its own clock; a
    // non-null correction date only says "corrected now".
    sp.executa({{QStringLiteral("idRejeicao"), r.idRejeicao},
                {QStringLiteral("idSolicitacao"), r.idSolicitacao},
                {QStringLiteral("dsRejeicao"), r.dsRejeicao},
                {QStringLiteral("dtRejeitada"), QVariant()},
                {QStringLiteral("dtRetificada"),
                 r.flCorrigida ? QVariant(QDateTime::currentDateTime()) : QVariant()},
                {QStringLiteral("flRetorno"), r.flRetorno},
                {QStringLiteral("idUsuarioRejeita"), m_sessao.idUsuario},
                {QStringLiteral("idTipoRejeicao"), r.idTipoRejeicao > 0 ? QVariant(r.idTipoRejeicao) : QVariant()},
                {QStringLiteral("flPermiteAlteracaoVendedor"), r.flPermiteAlteracaoVendedor},
                {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    t.commit();
}

// Takes only the rejection's own id; the Retorno value is not read, so a refusal shows only as an
// exception.
void TRejeicoes::Exclui(int idRejeicao)
{
    db::Transaction t(m_conn);
    db::StoredProc sp(QStringLiteral("SPDcpdRejeicao"), &m_conn);
    sp.executa({{QStringLiteral("idRejeicao"), idRejeicao}, {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    t.commit();
}

} // namespace atendimento
