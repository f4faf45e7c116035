#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace db { class Connection; }

// Who is logged in and what the user may do: what a rule class needs besides a connection. The
// program's context (TGeral) is one; tests and batch jobs build their own.
class TSessaoUsuario {
public:
    int idUsuario = 0;
    QString nmLogin;
    QString Nome;
    int idFilialUsuario = 0;                 // the user's current branch
    QString nmFilial;
    int idFilialAdministrativaUsuario = 0;
    int idDepartamento = 0;
    QStringList Permissoes;                  // granted operation codes
    QStringList Negacoes;                    // denied operation codes

    // A code is allowed when granted; with honraNegacoes a denial wins over a grant.
    bool TemPermissao(int cdOperacao, bool honraNegacoes = true) const;
    // The server's clock (local timestamp) through Conexao, the main connection when null.
    QDateTime DataServidor(db::Connection *Conexao = nullptr) const;
};
