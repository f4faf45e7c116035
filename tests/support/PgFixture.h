#pragma once
#include <gtest/gtest.h>
#include <QList>
#include <QString>
#include <memory>

#include "core/db/Connection.h"
#include "core/DM.h"
#include "core/Local.h"

namespace testsupport {

// Server of the test databases, from QV_TEST_PGHOST / QV_TEST_PGPORT / QV_TEST_PGUSER
// (scripts/test starts a throwaway cluster and sets them), as the cluster superuser given there.
db::ConnectionParams serverParams(const QString &database);

// The tests' plain connection role (a member of the users' group linked to no user).
QString papelDeTeste();

// Name of the migrated template database; created on first use (with the program's roles, owned by
// quorvane_dono and migrated as it), rebuilt when a migration changes.
QString templateDatabase();

// A fresh database cloned from the template (owned by quorvane_dono), dropped again in the destructor.
class TempDatabase {
public:
    TempDatabase();
    ~TempDatabase();
    const QString &name() const { return m_name; }
    // As the program connects before a login: a member of the users' group that is no program user.
    db::ConnectionParams params() const;
    // As a user's own role with its password.
    db::ConnectionParams userParams(const QString &papel, const QString &senha) const;
    // As the owner role, which writes anything.
    db::ConnectionParams ownerParams() const;
private:
    QString m_name;
};

// Logs a user in on the data module's connection (or on another connection, then leaving the context
// alone): creates, through the owner's connection, the person and the user when missing (its role gets a
// known password, "Teste#123") and a group granting the codes; reopens the connection as the user's role
// and records the login (spLogin); fills the context's user and permission lists. Returns the user's id.
int entraComo(db::Connection &dono, int idPessoa, const QString &login, const QList<int> &codigos = {},
              db::Connection *conexao = nullptr);

// Test with its own database: the data module's main connection points at it as the workstation
// role, and the context object is new for every test. Setup rows, and reads of what the workstation
// may not read, go through the owner's connection.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::unique_ptr<TempDatabase> database;
    std::unique_ptr<TLocal> local;
    std::unique_ptr<TDM> dm;
    // Runs SQL on the test database as the owner (setup rows); throws on error. Tables, views and
    // functions it creates or alters get the privileges a migration's would.
    void sql(const QString &text);
    // Binds the test's connection to a user as the program's is after a login (testsupport::entraComo).
    int entraComo(int idPessoa, const QString &login, const QList<int> &codigos = {}, db::Connection *conexao = nullptr)
    {
        return testsupport::entraComo(*m_owner, idPessoa, login, codigos, conexao);
    }
    // Lets the users' group run a routine the program itself never calls (a helper a test calls directly).
    void liberaRotina(const QString &nome);
    void liberaRotinas(const QStringList &nomes);
    // For tests of code that still writes through the main connection: it connects as the owner, and
    // sql() runs on it (one session).
    void connectMainAsOwner();
    // The owner's connection to the test database.
    db::Connection &ownerConnection() { return *m_owner; }
    // First column of the first row of a query run as the owner (Null when there is no row).
    QVariant ownerValue(const QString &text, const QVariantMap &params = {});
private:
    std::unique_ptr<db::Connection> m_owner;
    db::Connection *m_sqlConnection = nullptr;
};

} // namespace testsupport
