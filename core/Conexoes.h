#pragma once
#include <QList>
#include "core/Geral.h"
#include "core/db/Connection.h"

class TIniFile;

// The connections configured in Config.ini: one per "Conexao." section.
QList<TConexao> ConexoesDoIni(const TIniFile &ini);

// Parameters for a "Conexao." section: "Servidor" (host[:port] or a socket folder), "Database",
// and optionally "Usuario", "Senha" and "CertificadoCA" (the authority that signed the server's certificate).
// Without user and password libpq takes PGUSER/PGPASSWORD or the password file.
db::ConnectionParams ParametrosDaConexao(const TIniFile &ini, const QString &nomeDaConexao);

// Opens a connection of the program with parameters read from the settings' section `secao`. A role that
// is a superuser is refused (the connection is closed again): the program works only as the workstation
// role. Throws db::DbError.
void AbreConexaoDoPrograma(db::Connection &c, const db::ConnectionParams &p, const QString &secao);

// The health plan's connection (DM's AdoConecctionTavoroSaude): server and database from the section
// "Conexao.TavoroSaude" when the settings have one, else those of `principal`; always as the user and
// password `principal` is logged in with, so the health plan's procedures take the author from the
// session. A connection already open as that user to that place is kept. Throws db::DbError.
void AbreConexaoTavoroSaude(db::Connection &c, const db::Connection &principal, const TIniFile *ini);
