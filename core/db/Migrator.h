#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace db {

class Connection;

// Applies db/migrations/NNNN_name.sql in order, each in its own transaction, and records
// them in schema_migrations; loads db/seed/*.sql once each (recorded in schema_seeds).
// Both run as the database's owner role, never as a superuser: after every migrate run the
// owner's fnAplicaSeguranca() brings the privileges of everything migrated in line.
class Migrator {
public:
    explicit Migrator(Connection &c, const QString &dbFolder = QString());

    // The folder holding migrations/ and seed/: QUORVANE_DB_DIR, beside the executable, or the source tree.
    static QString findDbFolder();

    // Extensions the migrations create ("create extension if not exists NAME"), for a superuser to
    // create beforehand.
    static QStringList extensions(const QString &dbFolder = QString());
    // Whether the connection's role is a superuser.
    static bool isSuperuser(Connection &c);

    QStringList pending();                    // file names not applied yet
    // Applies what is pending; throws DbError naming the file and the server's message.
    QStringList migrate(const std::function<void(const QString &)> &log = {});
    // Loads seed files not loaded yet; "vars" replaces ${NAME} tokens with bound-safe literals.
    QStringList seed(const QVariantMap &vars = {}, const std::function<void(const QString &)> &log = {});

private:
    QStringList files(const QString &sub) const;
    QStringList applied(const QString &table);
    void ensureTables();
    void refuseSuperuser();
    void applySecurity();
    Connection &m_conn;
    QString m_dir;
};

} // namespace db
