// quorvane-db: creates, migrates and seeds the program's database.
//   quorvane-db configure|roles|create|migrate|seed|status [--server S] [--database D] [--user U]
//                                                           [--owner-pass FILE]
// Without options the "Conexao.Principal" section of Config.ini is used.
//   roles    (as a cluster superuser) creates the program's roles when missing (owner, users' group,
//            pre-login role);
//   create   (as a cluster superuser) also gives the owner and the pre-login role passwords when they
//            have none known here (the pre-login role's goes to Config.ini, the owner's to the
//            --owner-pass file, in the libpq password-file form), creates the database owned by
//            quorvane_dono and the extensions, and keeps ending server processes to the owner;
//   seed     loads the demo data; the demo administrator and the other demo users get random passwords,
//            printed once, together;
//   admin-senha gives the demo administrator ("admin") a new random password and prints it;
//   migrate, seed, status, admin-senha connect as quorvane_dono unless --user says otherwise.
#include "core/Conexoes.h"
#include "core/util/IniFile.h"
#include "core/Local.h"
#include "core/PapeisBanco.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Migrator.h"
#include "core/Senha.h"
#include "core/UsuariosDemo.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

static QTextStream out(stdout);
static QTextStream err(stderr);

// The demo users' logins and passwords, apart from everything printed before them.
static void mostraCredenciais(const QList<demo::Credencial> &credenciais)
{
    out << "\n" << demo::BlocoDeCredenciais(credenciais) << Qt::endl;
}

// The owner's password in the libpq password-file form, readable by its owner only.
static void gravaSenhaDoDono(const QString &arquivo, const QString &senha)
{
    QFile f(arquivo);
    const QFileDevice::Permissions so = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate, so) || !f.setPermissions(so) ||
        f.write(QStringLiteral("*:*:*:%1:%2\n").arg(papeis::Dono, senha).toUtf8()) < 0 || !f.flush())
        throw db::DbError(QStringLiteral("Não foi possível gravar %1: %2").arg(arquivo, f.errorString()));
}

// Roles (with passwords when a file for the owner's is given), database and extensions.
static void criaBanco(db::Connection &su, const db::ConnectionParams &p, TIniFile &ini, const QString &arquivoDono)
{
    const QStringList criados = papeis::CriaPapeis(su);
    const QString secao = QStringLiteral("Conexao.Principal");
    // Only the pre-login role's password sits in the settings: it lists a login's branches and checks the
    // version, nothing more. Every user logs in with a role and password of their own.
    if (criados.contains(papeis::PreLogin) || ini.ReadString(secao, QStringLiteral("Usuario")) != papeis::PreLogin ||
        ini.ReadString(secao, QStringLiteral("Senha")).isEmpty()) {
        const QString senha = papeis::SenhaAleatoria(24);
        papeis::DefineSenha(su, papeis::PreLogin, senha);
        ini.WriteString(secao, QStringLiteral("Usuario"), papeis::PreLogin);
        ini.WriteString(secao, QStringLiteral("Senha"), senha);
        out << "Papel de pré-login: " << papeis::PreLogin << " (senha em " << ini.fileName() << ")" << Qt::endl;
    }
    if (!arquivoDono.isEmpty() && (criados.contains(papeis::Dono) || !QFile::exists(arquivoDono))) {
        const QString senha = papeis::SenhaAleatoria(24);
        papeis::DefineSenha(su, papeis::Dono, senha);
        gravaSenhaDoDono(arquivoDono, senha);
        out << "Dono do banco: " << papeis::Dono << " (senha em " << arquivoDono << ")" << Qt::endl;
    }
    if (papeis::CriaBanco(su, p.database))
        out << "Banco de dados criado: " << p.database << Qt::endl;
    db::ConnectionParams noBanco = su.params();
    noBanco.database = p.database;
    db::Connection c(QStringLiteral("extensoes"));
    c.setParams(noBanco);
    c.open();
    papeis::CriaExtensoes(c);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Quorvane"));
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        err << "uso: quorvane-db configure|roles|create|migrate|seed|status|admin-senha [--server S] [--database D] [--user U]"
               " [--owner-pass ARQUIVO]" << Qt::endl;
        return 2;
    }
    const QString cmd = args.takeFirst();
    QString server, database, user, arquivoDono;
    for (int i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--server")) server = args[i + 1];
        else if (args[i] == QLatin1String("--database")) database = args[i + 1];
        else if (args[i] == QLatin1String("--user")) user = args[i + 1];
        else if (args[i] == QLatin1String("--owner-pass")) arquivoDono = args[i + 1];
    }

    TLocal local;
    db::ConnectionParams p = ParametrosDaConexao(*local.Ini, QStringLiteral("Principal"));
    if (!server.isEmpty()) {
        const db::ConnectionParams s = db::ConnectionParams::fromServer(server, p.database);
        p.host = s.host;
        p.port = s.port;
    }
    if (!database.isEmpty()) p.database = database;
    // The settings' login is the workstation's: the other commands connect as the owner or a superuser,
    // whose passwords come from libpq's password file.
    if (cmd != QLatin1String("configure")) {
        p.user = !user.isEmpty() ? user
                 : (cmd == QLatin1String("create") || cmd == QLatin1String("roles")) ? QString()
                                                                                     : papeis::Dono;
        p.password.clear();
    }
    if (cmd != QLatin1String("configure") &&
        (p.host.isEmpty() || (cmd != QLatin1String("roles") && p.database.isEmpty()))) {
        err << "Conexão não configurada: informe --server e --database ou a seção Conexao.Principal de "
            << local.Ini->fileName() << Qt::endl;
        return 2;
    }
    p.applicationName = QStringLiteral("quorvane-db");

    try {
        if (cmd == QLatin1String("configure")) {
            // Points the "Principal" connection of Config.ini at the given server and database.
            const QString secao = QStringLiteral("Conexao.Principal");
            if (!server.isEmpty())
                local.Ini->WriteString(secao, QStringLiteral("Servidor"), server);
            if (!database.isEmpty())
                local.Ini->WriteString(secao, QStringLiteral("Database"), database);
            out << "Configuração: " << local.Ini->fileName() << Qt::endl;
            return 0;
        }
        if (cmd == QLatin1String("create") || cmd == QLatin1String("roles")) {
            db::ConnectionParams adm = p;
            adm.database = QStringLiteral("postgres");
            db::Connection su(QStringLiteral("adm"));
            su.setParams(adm);
            su.open();
            if (!db::Migrator::isSuperuser(su))
                throw db::DbError(QStringLiteral("\"%1\" precisa de um superusuário do cluster (--user).").arg(cmd));
            if (cmd == QLatin1String("roles"))
                papeis::CriaPapeis(su);
            else
                criaBanco(su, p, *local.Ini, arquivoDono);
            return 0;
        }
        db::Connection c(QStringLiteral("main"));
        c.setParams(p);
        c.open();
        db::Migrator m(c);
        if (cmd == QLatin1String("migrate")) {
            const QStringList done = m.migrate([](const QString &f) { out << "aplicando " << f << Qt::endl; });
            out << done.size() << " migração(ões) aplicada(s)." << Qt::endl;
        } else if (cmd == QLatin1String("status")) {
            const QStringList pend = m.pending();
            out << pend.size() << " migração(ões) pendente(s)" << Qt::endl;
            for (const auto &f : pend) out << "  " << f << Qt::endl;
        } else if (cmd == QLatin1String("seed")) {
            // The file that creates the administrator takes a digest; the role's password is set after.
            QVariantMap vars{{QStringLiteral("ADMIN_SENHA_MD5"), GeraMD5(papeis::SenhaAleatoria(24))}};
            // The passwords are made and shown only when the file that creates the administrator was loaded now.
            bool admin = false;
            const QString pasta = db::Migrator::findDbFolder() + QStringLiteral("/seed/");
            m.seed(vars, [&](const QString &f) {
                out << "carregando " << f << Qt::endl;
                QFile arq(pasta + f);
                if (arq.open(QIODevice::ReadOnly) && arq.readAll().contains("${ADMIN_SENHA_MD5}"))
                    admin = true;
            });
            if (admin) {
                const QList<demo::Credencial> credenciais = demo::SenhasIniciais(c);
                if (!credenciais.isEmpty())
                    mostraCredenciais(credenciais);
            }
        } else if (cmd == QLatin1String("admin-senha")) {
            // A lost password of the demo administrator is replaced by a new random one.
            const QString senha = demo::NovaSenhaDoAdministrador(c);
            if (senha.isEmpty()) {
                err << "O banco não tem o usuário \"admin\"." << Qt::endl;
                return 1;
            }
            mostraCredenciais({demo::Credencial{QStringLiteral("admin"), senha}});
        } else {
            err << "comando desconhecido: " << cmd << Qt::endl;
            return 2;
        }
    } catch (const std::exception &e) {
        err << "ERRO: " << QString::fromUtf8(e.what()) << Qt::endl;
        return 1;
    }
    return 0;
}
