#pragma once
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Login arguments of an unattended start: "Login=", "Servidor=", "Database=", "Filial=". A password
// never comes on the command line, where any user of the machine can read it: "Senha=" is ignored, and an
// unattended start takes the password from the environment variable QUORVANE_SENHA.
struct ParametrosLogin {
    QString Login, Senha, Servidor, Database, Filial;
};

// Reads the arguments in order (prefixes case-sensitive; a later one replaces an earlier one).
ParametrosLogin LeArgumentosLogin(const QStringList &args);

// The password of an unattended start from QUORVANE_SENHA, taken out of this program's environment at
// once so that nothing started from here inherits it; empty when the variable is not set.
QString TomaSenhaDoAmbiente();

// Arguments of the program's own restart (and of the installer it starts): the login and branch only.
// The new instance opens its login window with the login filled in; the password is typed again, and
// nothing secret passes through the arguments, the environment or a file.
QStringList ArgumentosDoReinicio(const QString &login, int idFilial);

// Starts a program without waiting for it, with this program's environment; false when it could not start.
bool ExecutaPrograma(const QString &programa, const QStringList &argumentos);
