#pragma once
// The cash closing per user: the users of the visible branches with their closing date, and the save of
// every tick of a list in one call (closed today, kept, or reopened).
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

namespace caixa {

struct UsuarioFechamento {
    int idPessoa = 0;
    QString nmLogin;       // upper case
    QString nmPessoa;
    QDateTime dtFechado;   // invalid: open (never closed or reopened)
};

// The users of the chosen administrative branch and branch (0: all), only of the branches the logged user
// sees (`idUsuario`); only the closed ones when asked. By login, then name.
QList<UsuarioFechamento> UsuariosDoFechamento(int idUsuario, int idFilialAdm, int idFilial, bool somenteFechados);

// Saves the ticks (user key, ticked) in one transaction; a refusal throws with the server's reason.
void GravaFechamento(const QList<QPair<int, bool>> &marcas);

} // namespace caixa
