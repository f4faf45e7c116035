/*
 * Brings a database up to date from a folder of SQL files and loads its starting data. Migrating
 * and seeding both refuse a superuser, compare the folder's file names with those recorded in a
 * table, and run the unrecorded ones in name order, a transaction for each file. Migrating ends by
 * calling the database's security function, while seeding first fills the files' ${...} marks with
 * quoted values. A file that fails stops the run with an exception, and the files before it stay
 * applied.
 */
#include "core/db/Migrator.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/db/DbError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace db {

Migrator::Migrator(Connection &c, const QString &dbFolder) : m_conn(c), m_dir(dbFolder.isEmpty() ? findDbFolder() : dbFolder) {}

QString Migrator::findDbFolder()
{
    QStringList candidates;
    const QString env = qEnvironmentVariable("QUORVANE_DB_DIR");
    if (!env.isEmpty())
        candidates << env;
    // applicationDirPath() needs a live application object; without one these folders are left
    // out.
    if (QCoreApplication::instance()) {
        const QString exe = QCoreApplication::applicationDirPath();
        candidates << exe + QStringLiteral("/db") << exe + QStringLiteral("/../db")
                   << exe + QStringLiteral("/../share/quorvane/db");
    }
#ifdef QUORVANE_SOURCE_DIR
    candidates << QStringLiteral(QUORVANE_SOURCE_DIR) + QStringLiteral("/db");
#endif
    // The first candidate holding a migrations subfolder wins, so a folder set in the environment
    // that lacks one is passed over without an error.
    for (const QString &c : candidates)
        if (QDir(c + QStringLiteral("/migrations")).exists())
            return QDir(c).absolutePath();
    return QString();
}

QStringList Migrator::files(const QString &sub) const
{
    // Names sort as text and that is the run order: 10_b.sql comes before 2_a.sql, so numbers need
    // leading zeros.
    QDir d(m_dir + QLatin1Char('/') + sub);
    QStringList out = d.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    return out;
}

void Migrator::ensureTables()
{
    m_conn.exec(QStringLiteral(
        "create table if not exists schema_migrations (version varchar(200) primary key,"
        " applied_at timestamp not null default localtimestamp);"
        "create table if not exists schema_seeds (name varchar(200) primary key,"
        " applied_at timestamp not null default localtimestamp)"));
}

QStringList Migrator::applied(const QString &table)
{
    ensureTables();
    Query q(&m_conn);
    // Table and column names can't be bound as values, so they go into the text; the alias lets
    // one loop read both tables.
    q.setSQL(QStringLiteral("select %1 as nome from %2").arg(
        table == QLatin1String("schema_migrations") ? QStringLiteral("version") : QStringLiteral("name"), table));
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next())
        out << q.fieldByName(QStringLiteral("nome")).asString();
    return out;
}

QStringList Migrator::pending()
{
    if (m_dir.isEmpty())
        throw DbError(QStringLiteral("Pasta de migrações do banco de dados não encontrada."));
    const QStringList done = applied(QStringLiteral("schema_migrations"));
    QStringList out;
    // Only names are compared: an applied file edited later is not run again, and a renamed one
    // counts as new.
    for (const QString &f : files(QStringLiteral("migrations")))
        if (!done.contains(f))
            out << f;
    return out;
}

static QString readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("Não foi possível ler %1: %2").arg(path, f.errorString()));
    return QString::fromUtf8(f.readAll());
}

// Runs one file and records it in one transaction; any failure leaves the database as it was.
static void runScript(Connection &c, const QString &file, const QString &sql, const QString &table,
                      const QString &column)
{
    try {
        c.exec(QStringLiteral("begin"));
        // The script must not commit by itself: that would end this transaction early and keep its
        // changes even if recording the file then failed.
        c.exec(sql);
        // the file name is ours (a directory entry), quoted as a literal
        QString name = file;
        name.replace(QLatin1Char('\''), QLatin1String("''"));
        c.exec(QStringLiteral("insert into %1 (%2) values ('%3')").arg(table, column, name));
        c.exec(QStringLiteral("commit"));
    } catch (const DbError &e) {
        // A rollback that fails too is dropped, so the script's own error is the one reported.
        try { c.exec(QStringLiteral("rollback")); } catch (...) {}
        // The new error carries only the text: sqlState() is empty, so conexaoPerdida() is false
        // even after a lost connection.
        throw DbError(QStringLiteral("%1: %2").arg(file, e.message()));
    }
}

// Reads the files of the folder, applied or not, and needs no connection; each extension is listed
// once, in lower case, in order of first appearance.
QStringList Migrator::extensions(const QString &dbFolder)
{
    const QString dir = (dbFolder.isEmpty() ? findDbFolder() : dbFolder) + QStringLiteral("/migrations");
    static const QRegularExpression ext(QStringLiteral("create\\s+extension\\s+if\\s+not\\s+exists\\s+(\\w+)"),
                                        QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    for (const QString &f : QDir(dir).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        for (auto it = ext.globalMatch(readFile(dir + QLatin1Char('/') + f)); it.hasNext();) {
            const QString nome = it.next().captured(1).toLower();
            if (!out.contains(nome))
                out << nome;
        }
    }
    return out;
}

bool Migrator::isSuperuser(Connection &c)
{
    Query q(&c);
    q.setSQL(QStringLiteral("select rolsuper from pg_roles where rolname = current_user"));
    q.open();
    return !q.isEmpty() && q.fieldByName(QStringLiteral("rolsuper")).asBoolean();
}

// Objects created by a superuser would belong to it, and its functions would run with its rights.
void Migrator::refuseSuperuser()
{
    if (isSuperuser(m_conn))
        throw DbError(QStringLiteral("As migrações e os dados de demonstração são gravados pelo dono do banco "
                                     "(quorvane_dono), não por um superusuário: conecte-se como o dono."));
}

// Brings functions, tables, views and schemas in line with the roles (present from the migration
// that defines it on).
void Migrator::applySecurity()
{
    Query q(&m_conn);
    // to_regprocedure gives null for a missing function instead of failing, so a database without
    // it is left alone.
    q.setSQL(QStringLiteral("select to_regprocedure('public.fnaplicaseguranca()') is not null as existe"));
    q.open();
    if (q.fieldByName(QStringLiteral("existe")).asBoolean())
        m_conn.exec(QStringLiteral("select public.fnAplicaSeguranca()"));
}

QStringList Migrator::migrate(const std::function<void(const QString &)> &log)
{
    refuseSuperuser();
    const QStringList todo = pending();
    for (const QString &f : todo) {
        if (log)
            log(f);
        runScript(m_conn, f, readFile(m_dir + QStringLiteral("/migrations/") + f), QStringLiteral("schema_migrations"),
                  QStringLiteral("version"));
    }
    // Runs even when no file was pending.
    applySecurity();
    return todo;
}

// The value's text in quotes, with inner quotes doubled: d'Oeste becomes 'd''Oeste', and the
// number 5 becomes '5'.
static QString sqlLiteral(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("null");
    QString s = v.toString();
    s.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

QStringList Migrator::seed(const QVariantMap &vars, const std::function<void(const QString &)> &log)
{
    refuseSuperuser();
    const QStringList done = applied(QStringLiteral("schema_seeds"));
    QStringList out;
    for (const QString &f : files(QStringLiteral("seed"))) {
        if (done.contains(f))
            continue;
        QString sql = readFile(m_dir + QStringLiteral("/seed/") + f);
        // The literal brings its own quotes, so a seed file writes ${x} bare; a mark with no
        // matching key stays in the text.
        for (auto it = vars.begin(); it != vars.end(); ++it)
            sql.replace(QStringLiteral("${%1}").arg(it.key()), sqlLiteral(it.value()));
        if (log)
            log(f);
        runScript(m_conn, f, sql, QStringLiteral("schema_seeds"), QStringLiteral("name"));
        out << f;
    }
    return out;
}

} // namespace db
