#include "backoffice/atendimento/MarcaAtendida.h"

#include "core/SessaoUsuario.h"
#include "core/ui/Avisos.h"

namespace atendimento {

TMarcaAtendida::TMarcaAtendida(db::Connection &conn, const TSessaoUsuario &sessao, TAvisos &avisos)
    : m_conn(conn), m_sessao(sessao), m_avisos(avisos) {}

int TMarcaAtendida::StatusPosVendaInicial(const QDate &dtVenda, const QDate &hoje)
{
    const QDate prazo = QDate(dtVenda.year(), dtVenda.month(), 7).addMonths(1);
    return hoje > prazo ? kPosVendaAtrasada : kPosVendaNoPrazo;
}

TResultadoMarcacao TMarcaAtendida::Executa(const TSolicitacaoAtual &)
{
    TResultadoMarcacao r;
    r.erro = QStringLiteral("Erro ao finalizar atendimento!\nEm construção.");
    m_avisos.Erro(r.erro);
    return r;
}

} // namespace atendimento
