// quorvane-db: creates, migrates and seeds the program's database.
//   quorvane-db configure|create|migrate|seed|status [--server S] [--database D] [--user U]
// Without options the "Conexao.Principal" section of Config.ini is used.
#include "core/Conexoes.h"
#include "core/Local.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Migrator.h"
#include "core/db/Query.h"
#include "core/Senha.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QRandomGenerator>
#include <QTextStream>

static QTextStream out(stdout);
static QTextStream err(stderr);

static QString senhaAleatoria()
{
    static const char alfabeto[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789";
    QString s;
    for (int i = 0; i < 12; ++i)
        s += QLatin1Char(alfabeto[QRandomGenerator::system()->bounded(int(sizeof(alfabeto) - 1))]);
    // Complexity: at least one digit, upper and lower case letter and a symbol.
    return s.left(9) + QStringLiteral("7a#");
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Quorvane"));
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        err << "uso: quorvane-db configure|create|migrate|seed|status [--server S] [--database D] [--user U]" << Qt::endl;
        return 2;
    }
    const QString cmd = args.takeFirst();
    QString server, database, user;
    for (int i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--server")) server = args[i + 1];
        else if (args[i] == QLatin1String("--database")) database = args[i + 1];
        else if (args[i] == QLatin1String("--user")) user = args[i + 1];
    }

    TLocal local;
    db::ConnectionParams p = ParametrosDaConexao(*local.Ini, QStringLiteral("Principal"));
    if (!server.isEmpty()) {
        const db::ConnectionParams s = db::ConnectionParams::fromServer(server, p.database);
        p.host = s.host;
        p.port = s.port;
    }
    if (!database.isEmpty()) p.database = database;
    if (!user.isEmpty()) p.user = user;
    if (cmd != QLatin1String("configure") && (p.host.isEmpty() || p.database.isEmpty())) {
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
        if (cmd == QLatin1String("create")) {
            db::ConnectionParams adm = p;
            adm.database = QStringLiteral("postgres");
            db::Connection c(QStringLiteral("adm"));
            c.setParams(adm);
            c.open();
            db::Query q(&c);
            q.setSQL(QStringLiteral("select 1 as existe from pg_database where datname = :nome"));
            q.bind(QStringLiteral("nome"), p.database.toLower());
            q.open();
            if (q.isEmpty()) {
                static const QRegularExpression ok(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
                if (!ok.match(p.database).hasMatch())
                    throw db::DbError(QStringLiteral("Nome de banco de dados inválido: %1").arg(p.database));
                c.exec(QStringLiteral("create database %1").arg(p.database));
                out << "Banco de dados criado: " << p.database << Qt::endl;
            }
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
            const QString senha = senhaAleatoria();
            QVariantMap vars{{QStringLiteral("ADMIN_SENHA_MD5"), GeraMD5(senha)}};
            // The password is shown only when the file that creates the administrator was loaded now.
            bool admin = false;
            const QString pasta = db::Migrator::findDbFolder() + QStringLiteral("/seed/");
            m.seed(vars, [&](const QString &f) {
                out << "carregando " << f << Qt::endl;
                QFile arq(pasta + f);
                if (arq.open(QIODevice::ReadOnly) && arq.readAll().contains("${ADMIN_SENHA_MD5}"))
                    admin = true;
            });
            if (admin)
                out << "\nAdministrador de demonstração: login \"admin\", senha \"" << senha
                    << "\" (mostrada só desta vez).\n" << Qt::endl;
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
