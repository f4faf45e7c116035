#pragma once
// The rejections of a branch request: recording a new rejection of one or more types, altering or marking
// corrected an open one, and deleting one. The server checks the back office's queue code on every write.
#include <QList>
#include <QString>

class TSessaoUsuario;
namespace db { class Connection; }

namespace atendimento {

// What the type dialog gives: the chosen types in their order (repeats allowed), one reason and two flags.
struct TNovaRejeicao {
    int idSolicitacao = 0;
    bool flSolicitacao = true;   // a contract request; false for a sale request, which gets a history row
    QString cdContrato;          // the contract number the queue shows for the request
    QList<int> idsTipoRejeicao;
    QString dsRejeicao;
    bool flRetorno = true;
    bool flPermiteAlteracaoVendedor = false;
};

// An open rejection as the data page leaves it.
struct TAlteracaoRejeicao {
    int idRejeicao = 0;
    int idSolicitacao = 0;
    int idTipoRejeicao = 0;
    QString dsRejeicao;
    bool flRetorno = true;
    bool flPermiteAlteracaoVendedor = false;
    bool flCorrigida = false;    // marks it corrected now (final)
};

class TRejeicoes {
public:
    TRejeicoes(db::Connection &conexao, const TSessaoUsuario &sessao) : m_conn(conexao), m_sessao(sessao) {}

    // One row per type and, for a sale request, one contract history row of type 5, in one transaction
    // (joined to the caller's when one is open). Throws the server's refusal or error; nothing stays then.
    void Registra(const TNovaRejeicao &r);
    void Altera(const TAlteracaoRejeicao &r);
    void Exclui(int idRejeicao);

private:
    db::Connection &m_conn;
    const TSessaoUsuario &m_sessao;
};

} // namespace atendimento
