#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace db { class Connection; }

// The database roles of the program and what a cluster superuser does for them.
namespace papeis {

// Owns the database and every object in it; runs the migrations and the demo data.
inline const QString Dono = QStringLiteral("quorvane_dono");
// The role the program connects with: reads tables and views, executes the program's functions.
inline const QString Estacao = QStringLiteral("quorvane_estacao");

// Creates the two roles when missing (login, not superuser, no CREATEROLE/CREATEDB) and makes the owner
// a member of the workstation role, so that its functions see and end the workstation's sessions (the
// session monitor). Needs a superuser connection; returns the roles created now.
QStringList CriaPapeis(db::Connection &superusuario);

// Sets a role's password as a SCRAM-SHA-256 verifier computed here, so the password itself never
// reaches the server or its log.
void DefineSenha(db::Connection &superusuario, const QString &papel, const QString &senha);
// The verifier PostgreSQL stores for a password (4096 iterations), for the given salt.
QString VerificadorScram(const QString &senha, const QByteArray &sal);

// Creates the database owned by the owner role when missing; true when created now, and an error when
// it exists with another owner. The name must be a plain identifier. The connection is a superuser's to
// another database of the cluster.
bool CriaBanco(db::Connection &superusuario, const QString &nome);

// Creates, in the database the superuser connection points at, the extensions the migrations use
// (an untrusted extension needs a superuser; the migration's own "if not exists" then does nothing).
void CriaExtensoes(db::Connection &superusuarioNoBanco, const QString &pastaDb = QString());

// Random password of letters and digits that are not easily confused.
QString SenhaAleatoria(int tamanho);

} // namespace papeis
