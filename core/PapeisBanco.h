#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace db { class Connection; }

// The database roles of the program and what a cluster superuser does for them.
namespace papeis {

// Owns the database and every object in it; runs the migrations and the demo data. It creates, alters
// and drops the users' roles (CREATEROLE), and sees and ends their connections (session monitor).
inline const QString Dono = QStringLiteral("quorvane_dono");
// The group of every program user's role: reads tables and views, executes the program's functions.
inline const QString Usuarios = QStringLiteral("quorvane_usuarios");
// The login window's role before the password is known: runs only the few pre-login functions.
inline const QString PreLogin = QStringLiteral("quorvane_prelogin");
// The role every workstation shared before users had roles of their own; dropped when found.
inline const QString EstacaoAntiga = QStringLiteral("quorvane_estacao");

// Creates the roles when missing (the owner and the pre-login role log in; the group does not), gives
// the owner CREATEROLE, the administration of the group and the server's rights to see and signal other
// roles' connections. Needs a superuser connection; returns the roles created now.
QStringList CriaPapeis(db::Connection &superusuario);

// A SCRAM-SHA-256 verifier of the password with a random salt: what the program sends to the server in
// place of a password.
QString NovoVerificador(const QString &senha);

// Sets a role's password as a SCRAM-SHA-256 verifier computed here, so the password itself never
// reaches the server or its log.
void DefineSenha(db::Connection &superusuario, const QString &papel, const QString &senha);
// The verifier PostgreSQL stores for a password (4096 iterations), for the given salt.
QString VerificadorScram(const QString &senha, const QByteArray &sal);

// Creates the database owned by the owner role when missing; true when created now, and an error when
// it exists with another owner. Either way it gets the settings of DefineParametrosDoBanco. The name must
// be a plain identifier. The connection is a superuser's to another database of the cluster.
bool CriaBanco(db::Connection &superusuario, const QString &nome);

// The database's own settings that only a superuser makes: the server never logs bound values.
void DefineParametrosDoBanco(db::Connection &superusuario, const QString &nome);

// Creates, in the database the superuser connection points at, the extensions the migrations use
// (an untrusted extension needs a superuser; the migration's own "if not exists" then does nothing), and
// keeps ending or cancelling a server process to the owner role.
void CriaExtensoes(db::Connection &superusuarioNoBanco, const QString &pastaDb = QString());

// Random password of letters and digits that are not easily confused.
QString SenhaAleatoria(int tamanho);
// Random password for a person (at least 4 characters) holding at least one capital, one small letter,
// one digit and one symbol, each at a random place.
QString SenhaComplexa(int tamanho);

} // namespace papeis
