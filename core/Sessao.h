#pragma once
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Login arguments of an unattended start: "Login=", "Senha=", "Servidor=", "Database=", "Filial=".
struct ParametrosLogin {
    QString Login, Senha, Servidor, Database, Filial;
};

// Reads the arguments in order (prefixes case-sensitive; a later one replaces an earlier one).
ParametrosLogin LeArgumentosLogin(const QStringList &args);

// A session handed over by the program's own restart or installer travels in the child's
// environment, never on its command line; it is taken (and removed) here.
void TomaSessaoHerdada(ParametrosLogin &p);

// Environment for a child that logs the same user in.
QProcessEnvironment AmbienteComSessao(const QString &login, const QString &senha, int idFilial);

// Starts a program without waiting for it; false when it could not start.
bool ExecutaPrograma(const QString &programa, const QStringList &argumentos, const QProcessEnvironment &ambiente);

extern const char *const kVariavelSessao;
