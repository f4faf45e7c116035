/*
 * Takes an attended request back to not attended after the user confirms. Executa validates the
 * id, asks, then runs the stored procedure and the commission removal in one transaction on the
 * shared connection. The list reload and the success box wait for the commit. The connection,
 * session and message service are held by reference, so they must outlive the object.
 */
#include "backoffice/atendimento/DesfazAtendimento.h"

#include "backoffice/atendimento/ComissoesAtendimento.h"
#include "core/SessaoUsuario.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/MotivoDoErro.h"
#include "core/db/StoredProc.h"
#include "core/ui/Avisos.h"

#include <QStringList>
#include <stdexcept>

namespace atendimento {

TDesfazAtendimento::TDesfazAtendimento(db::Connection &conn, const TSessaoUsuario &sessao, TAvisos &avisos)
    : m_conn(conn), m_sessao(sessao), m_avisos(avisos) {}

QString TDesfazAtendimento::TextoConfirmacao(const TSolicitacaoAtual &atual, const QString &nmFilial)
{
    return QStringList{QStringLiteral("A solicitação: ") + atual.idSolicitacao_Qry,
                       QStringLiteral("    Data solicitação: ") + atual.dtSolicitacao_Qry,
                       QStringLiteral("    Contrato: ") + atual.cdContrato_Qry,
                       QStringLiteral("    Filial: ") + nmFilial,
                       QStringLiteral("será marcada como não atendida."),
                       QStringLiteral("Deseja continuar?")}.join(QLatin1Char('\n'));
}

bool TDesfazAtendimento::Executa(const TSolicitacaoAtual &atual, const QString &nmFilial,
                                 const std::function<void()> &recarrega)
{
    bool ok = false;
    const int idSolicitacao = atual.idSolicitacao_Qry.trimmed().toInt(&ok);
    // Blank or non-numeric text leaves ok false, and zero or negative ids are refused too, so the
    // question is not asked without a usable request.
    if (!ok || idSolicitacao <= 0) {
        m_avisos.Aviso(QStringLiteral("Nenhuma solicitação selecionada."));
        return false;
    }
    if (!m_avisos.SimNao(TextoConfirmacao(atual, nmFilial)))
        return false;
    try {
        // Opened before the procedure, and both steps receive this same connection; an exception
        // from either skips the commit.
        db::Transaction t(m_conn);
        db::StoredProc sp(QStringLiteral("SPUcpdNaoAtendida"), &m_conn);
        sp.executa({{QStringLiteral("idSolicitacao"), idSolicitacao},
                    {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
        // The commissions this attendance wrote carry the request's id; the audit's stay.
        RemoveComissoesAtendimento(m_conn, m_sessao, idSolicitacao);
        t.commit();
    } catch (const std::exception &e) {
        m_avisos.Erro(QStringLiteral("Erro Ao Finalizar a Solicitação!\n") + db::MotivoDoErro(e));
        return false;
    }
    // Placed after the commit so that the reloaded list shows the new state; an empty function is
    // simply skipped.
    if (recarrega)
        recarrega();
    m_avisos.Aviso(QStringLiteral("A solicitação foi marcada com sucesso."));
    return true;
}

} // namespace atendimento
