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
// (scripts/test starts a throwaway cluster and sets them).
db::ConnectionParams serverParams(const QString &database);

// Name of the migrated template database; created on first use, rebuilt when a migration changes.
QString templateDatabase();

// A fresh database cloned from the template, dropped again in the destructor.
class TempDatabase {
public:
    TempDatabase();
    ~TempDatabase();
    const QString &name() const { return m_name; }
    db::ConnectionParams params() const { return serverParams(m_name); }
private:
    QString m_name;
};

// Logs a user in through the server's login on the data module's connection (or on another connection,
// then leaving the context alone): creates the person and the user when missing (an existing user gets a
// known password) and a group granting the codes; fills the context's user, token and permission lists.
// Returns the user's id.
int entraComo(int idPessoa, const QString &login, const QList<int> &codigos = {}, db::Connection *conexao = nullptr);

// Test with its own database: the data module's main connection points at it and the
// context object is new for every test.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::unique_ptr<TempDatabase> database;
    std::unique_ptr<TLocal> local;
    std::unique_ptr<TDM> dm;
    // Runs SQL on the test database (setup rows); throws on error.
    void sql(const QString &text);
    // Binds the test's connection to a user as the program's is after a login (testsupport::entraComo).
    int entraComo(int idPessoa, const QString &login, const QList<int> &codigos = {}, db::Connection *conexao = nullptr)
    {
        return testsupport::entraComo(idPessoa, login, codigos, conexao);
    }
};

} // namespace testsupport
