#pragma once
#include <QList>
#include <QString>

namespace db { class Connection; }

// The demo database's users and their passwords: made at random when the demo data is loaded and
// printed once, together, where the run script shows the administrator's login.
namespace demo {

struct Credencial {
    QString login;
    QString senha;
};

// Gives the demo administrator ("admin") a new random password; empty when the database has no "admin".
QString NovaSenhaDoAdministrador(db::Connection &dono);
// Gives the administrator and every other active demo user that has no password yet a random one; the
// administrator comes first, the others in login order.
QList<Credencial> SenhasIniciais(db::Connection &dono);
// The block printed last: a line of "=" before and after, each login with its password.
QString BlocoDeCredenciais(const QList<Credencial> &credenciais);

} // namespace demo
