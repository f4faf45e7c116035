/*
 * Reads connection sections of the settings file and opens database sessions from them. The flow
 * goes from section name to parameters to an open connection, and both opening routines end in the
 * same superuser check. The second connection takes its login from the main one, so the main
 * connection must have its parameters set before that call.
 */
#include "core/Conexoes.h"
#include "core/util/IniFile.h"
#include "core/db/DbError.h"
#include "core/db/Migrator.h"

#include <QDir>
#include <QFileInfo>

static const QString kPrefixo = QStringLiteral("Conexao.");

QList<TConexao> ConexoesDoIni(const TIniFile &ini)
{
    QList<TConexao> out;
    for (const QString &s : ini.ReadSections()) {
        // The prefix matches in any letter case and is cut by length: "conexao.Matriz" is listed
        // as "Matriz".
        if (!s.startsWith(kPrefixo, Qt::CaseInsensitive))
            continue;
        TConexao c;
        c.NomeDaConexao = s.mid(kPrefixo.size());
        c.Servidor = ini.ReadString(s, QStringLiteral("Servidor"));
        c.Database = ini.ReadString(s, QStringLiteral("Database"));
        out << c;
    }
    return out;
}

db::ConnectionParams ParametrosDaConexao(const TIniFile &ini, const QString &nomeDaConexao)
{
    const QString s = kPrefixo + nomeDaConexao;
    db::ConnectionParams p = db::ConnectionParams::fromServer(ini.ReadString(s, QStringLiteral("Servidor")),
                                                              ini.ReadString(s, QStringLiteral("Database")));
    p.user = ini.ReadString(s, QStringLiteral("Usuario"));
    p.password = ini.ReadString(s, QStringLiteral("Senha"));
    // Over TCP the server's certificate is checked against this authority (a path relative to the
    // settings file's folder); without it libpq's default root.crt is used.
    const QString ca = ini.ReadString(s, QStringLiteral("CertificadoCA")).trimmed();
    // An absolute path is kept as written, since absoluteFilePath changes relative ones alone.
    if (!ca.isEmpty())
        p.sslRootCert = QDir(QFileInfo(ini.fileName()).absolutePath()).absoluteFilePath(ca);
    return p;
}

void AbreConexaoDoPrograma(db::Connection &c, const db::ConnectionParams &p, const QString &secao)
{
    c.setParams(p);
    c.open();
    // The role can be examined only through an open session, so the check follows open(); closing
    // before the throw keeps a refused session from staying open in the caller's object.
    if (db::Migrator::isSuperuser(c)) {
        c.close();
        throw db::DbError(QStringLiteral("O programa não se conecta ao banco de dados como superusuário. Configure o "
                                         "usuário da estação e a sua senha na seção \"%1\" do Config.ini.")
                              .arg(secao));
    }
}

void AbreConexaoTavoroSaude(db::Connection &c, const db::Connection &principal, const TIniFile *ini)
{
    const QString nome = QStringLiteral("TavoroSaude");
    db::ConnectionParams p = principal.params();
    if (ini && ini->SectionExists(kPrefixo + nome)) {
        const db::ConnectionParams s = ParametrosDaConexao(*ini, nome);
        p.host = s.host;
        p.port = s.port;
        p.database = s.database;
        p.sslRootCert = s.sslRootCert;
    }
    // Never the section's own credentials: the second connection is the logged user's too.
    p.user = principal.params().user;
    p.password = principal.params().password;
    // Password and certificate authority take no part in the comparison, so a change in those
    // alone keeps the open session.
    if (c.isOpen() && c.params().host == p.host && c.params().port == p.port && c.params().database == p.database
        && c.params().user == p.user)
        return;
    c.close();
    AbreConexaoDoPrograma(c, p, kPrefixo + nome);
}
