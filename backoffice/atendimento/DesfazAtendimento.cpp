#include "backoffice/atendimento/DesfazAtendimento.h"

#include "core/SessaoUsuario.h"
#include "core/ui/Avisos.h"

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

bool TDesfazAtendimento::Executa(const TSolicitacaoAtual &, const QString &, const std::function<void()> &)
{
    m_avisos.Erro(QStringLiteral("Erro Ao Finalizar a Solicitação!\nEm construção."));
    return false;
}

} // namespace atendimento
