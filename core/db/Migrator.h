#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace db {

class Connection;

// Applies db/migrations/NNNN_name.sql in order, each in its own transaction, and records
// them in schema_migrations; loads db/seed/*.sql once each (recorded in schema_seeds).
class Migrator {
public:
    explicit Migrator(Connection &c, const QString &dbFolder = QString());

    // The folder holding migrations/ and seed/: QUORVANE_DB_DIR, beside the executable, or the source tree.
    static QString findDbFolder();

    QStringList pending();                    // file names not applied yet
    // Applies what is pending; throws DbError naming the file and the server's message.
    QStringList migrate(const std::function<void(const QString &)> &log = {});
    // Loads seed files not loaded yet; "vars" replaces ${NAME} tokens with bound-safe literals.
    QStringList seed(const QVariantMap &vars = {}, const std::function<void(const QString &)> &log = {});

private:
    QStringList files(const QString &sub) const;
    QStringList applied(const QString &table);
    void ensureTables();
    Connection &m_conn;
    QString m_dir;
};

} // namespace db
