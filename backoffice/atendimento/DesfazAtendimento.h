#pragma once
// Undoing an attendance: the request goes back to not attended (SPUcpdNaoAtendida, which checks the
// user's right 103071000 on the server) and the commissions its attendance wrote (the rows carrying the
// request's id) are removed, in one transaction. The success box comes after the commit.
#include "backoffice/atendimento/SolicitacaoAtual.h"

#include <QString>
#include <functional>

class TSessaoUsuario;
class TAvisos;
namespace db { class Connection; }

namespace atendimento {

constexpr int kOperacaoNaoAtendida = 103071000;

class TDesfazAtendimento {
public:
    TDesfazAtendimento(db::Connection &conn, const TSessaoUsuario &sessao, TAvisos &avisos);

    // The six-line question shown before undoing ("A solicitação: …" … "Deseja continuar?").
    static QString TextoConfirmacao(const TSolicitacaoAtual &atual, const QString &nmFilial);

    // Asks the question of TextoConfirmacao through `avisos`; on "Sim" undoes the attendance of
    // `atual.idSolicitacao_Qry`, commits, runs `recarrega` (the queue's list reload) and shows
    // "A solicitação foi marcada com sucesso.". A failure rolls back and shows "Erro Ao Finalizar a
    // Solicitação!" with the cause. Answers whether the undo was committed. Never throws.
    bool Executa(const TSolicitacaoAtual &atual, const QString &nmFilial,
                 const std::function<void()> &recarrega = {});

private:
    db::Connection &m_conn;
    const TSessaoUsuario &m_sessao;
    TAvisos &m_avisos;
};

} // namespace atendimento
