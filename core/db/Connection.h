#pragma once
#include <QString>
#include <QSqlDatabase>

namespace db {

// Where and how to reach one PostgreSQL database.
struct ConnectionParams {
    QString host;        // host name, address or Unix-socket folder
    int port = 5432;
    QString database;
    QString user;        // empty: the environment's (PGUSER) or the OS user
    QString password;    // empty: PGPASSWORD or the libpq password file
    QString applicationName = QStringLiteral("Quorvane");
    int connectTimeout = 10; // seconds

    // "host", "host:port", "host,port" (the form older settings files use) or a socket folder.
    static ConnectionParams fromServer(const QString &servidor, const QString &database);
    // Text safe to show to users: no password.
    QString describe() const;
};

class DbError;

// One named database connection. Nested transactions become savepoints.
class Connection {
public:
    explicit Connection(const QString &name);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    const QString &name() const { return m_name; }
    void setParams(const ConnectionParams &p) { m_params = p; }
    const ConnectionParams &params() const { return m_params; }

    // Opens (or reopens) the connection; throws DbError with the server's message.
    void open();
    void close();
    bool isOpen() const;

    QSqlDatabase database() const;

    // Transactions; begin while one is open starts a savepoint.
    void begin();
    void commit();
    void rollback();
    int transactionDepth() const { return m_depth; }
    bool inTransaction() const { return m_depth > 0; }

    // Runs a plain statement (or several separated by ';') without parameters.
    void exec(const QString &sql);

private:
    QString m_name;
    ConnectionParams m_params;
    int m_depth = 0;
};

// Scope guard: commits on commit(), rolls back when left without it.
class Transaction {
public:
    explicit Transaction(Connection &c);
    ~Transaction();
    void commit();
    void rollback();
private:
    Connection &m_conn;
    bool m_done = false;
};

} // namespace db
