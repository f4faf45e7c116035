#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

struct pg_conn;
struct pg_result;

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
    // libpq's sslmode; empty: "verify-full" over TCP, no TLS over the local socket.
    QString sslMode;
    // Certificate authority that signed the server's certificate; empty: libpq's default (~/.postgresql/root.crt).
    QString sslRootCert;

    // "host", "host:port", "host,port" (the form older settings files use) or a socket folder.
    static ConnectionParams fromServer(const QString &servidor, const QString &database);
    // Text safe to show to users: no password.
    QString describe() const;
    // True when the server is reached through a Unix-socket folder (or libpq's default socket).
    bool isLocalSocket() const;
    // The sslmode the connection uses.
    QString effectiveSslMode() const;
};

class DbError;

// A statement's rows as the server sent them, for readers that turn the bytes into their own values without a
// QVariant per value: each value is its text (UTF-8, not NUL-terminated by contract) with its length, or null.
// The result is shared by its copies and released with the last one; the bytes live as long as it does.
class ResultadoBruto {
public:
    ResultadoBruto() = default;
    int linhas() const { return m_linhas; }
    int colunas() const { return m_colunas; }
    QString nome(int coluna) const;
    bool nulo(int linha, int coluna) const;
    const char *valor(int linha, int coluna) const;   // "" when null
    int tamanho(int linha, int coluna) const;
    QByteArray bytes(int linha, int coluna) const { return QByteArray::fromRawData(valor(linha, coluna), tamanho(linha, coluna)); }
    // The value converted by its column's type, as a Query holds it (a null keeps the column's type).
    QVariant convertido(int linha, int coluna) const;
private:
    friend class Connection;
    std::shared_ptr<pg_result> m_r;
    int m_linhas = 0, m_colunas = 0;
};

// How a report's statement runs: planned for the values of each run (plan_cache_mode = force_custom_plan),
// never with the plan PostgreSQL keeps for any value after a few runs of a prepared statement, which reads
// every row when the filters are the user's choice; with room to sort and hash its rows in memory. The
// run ends with both as they were before it (a transaction's own "set local" of either included).
// ajustesDeRelatorio: the two set_config calls that give them, for the rest of the transaction (local) or the
// session, to be run in a select.
QString ajustesDeRelatorio(bool local);

// True for a double or float that is NaN or an infinity: the data layer never sends one (binding it
// throws DbError with valorNumericoInvalido's text), since numeric columns would take 'NaN' as a value.
bool numeroNaoFinito(const QVariant &v);
// "Valor numérico inválido (NaN ou infinito) no parâmetro X."
QString valorNumericoInvalido(const QString &parametro);

// The rows and outcome of one statement, converted by column type.
struct ResultSet {
    QStringList names;
    QVector<QVector<QVariant>> rows;
    int rowsAffected = 0;
    QString commandTag;        // "INSERT 0 1", "SELECT 3", "ROLLBACK" ...
};

// One named database connection (libpq). Nested transactions become savepoints.
// Values always travel apart from the statement text.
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

    // Transactions; begin while one is open starts a savepoint. commit() throws when the
    // server ended the transaction with a rollback (an earlier statement in it failed).
    void begin();
    void commit();
    void rollback();
    int transactionDepth() const { return m_depth; }
    bool inTransaction() const { return m_depth > 0; }
    // Runs f once the outermost transaction open now is committed (right away when none is open); dropped
    // when that transaction, or the savepoint f was queued in, is rolled back or the connection is lost.
    // For calls to outside services that must never happen before the data they follow is committed.
    // f must not throw; what it throws is dropped.
    void depoisDaConfirmacao(std::function<void()> f);

    // Runs a plain statement (or several separated by ';') without parameters.
    void exec(const QString &sql);

    // Runs one statement with "$n" placeholders, the values bound apart from the text. Statements with
    // values are prepared once per connection and reused; timeoutSeconds > 0 limits the run time.
    // serverMessage receives the last refusal message the server sent during the run (SQLSTATE QV001).
    // relatorio: the statement runs as a report's (ajustesDeRelatorio's settings while it runs).
    ResultSet run(const QString &sql, const QVariantList &values, int timeoutSeconds = 0,
                  QString *serverMessage = nullptr, bool relatorio = false);
    // The same run with the rows left as the server sent them (see ResultadoBruto).
    ResultadoBruto runBruto(const QString &sql, const QVariantList &values, int timeoutSeconds = 0,
                            QString *serverMessage = nullptr, bool relatorio = false);

    // Called after the connection was reopened by itself (after it was lost), before the action
    // that found it lost goes on; the session is new, so server-side session state must be rebuilt.
    void setAoReconectar(std::function<void(Connection &)> f) { m_aoReconectar = std::move(f); }
    // Times the connection was opened; prepared statements belong to one generation.
    int generation() const { return m_generation; }
    // The server process serving this connection (0 when closed).
    int backendPid() const;

private:
    static void onNotice(void *arg, const pg_result *r);
    void connect();
    void ensureUsable();
    pg_result *execRaw(const QString &sql);
    // Runs as run() does; the caller owns the result.
    pg_result *runResult(const QString &sql, const QVariantList &values, int timeoutSeconds, QString *serverMessage,
                         bool relatorio);
    QByteArray preparedName(const QByteArray &sql, const QByteArray &signature, const QVector<unsigned int> &types);
    [[noreturn]] void fail(pg_result *r, const QString &sql);
    void descartaAposConfirmar();

    QString m_name;
    ConnectionParams m_params;
    pg_conn *m_pg = nullptr;
    int m_depth = 0;
    int m_generation = 0;
    bool m_lost = false;
    int m_nextStatement = 0;
    QHash<QByteArray, QByteArray> m_prepared;   // statement text -> name, for this generation
    QVector<QByteArray> m_preparedOrder;        // oldest first, to bound the cache
    QString m_serverMessage;                    // last QV001 notice of the running statement
    std::function<void(Connection &)> m_aoReconectar;
    struct AposConfirmar {
        int nivel;                   // transaction depth it was queued at
        std::function<void()> f;
    };
    QVector<AposConfirmar> m_aposConfirmar;
};

// Scope guard: commits on commit(), rolls back when left without it.
// A batch job's own limit for each statement on the connection (the users' roles have a shorter one), for
// as long as the object lives; 0 minutes: no limit.
class LimiteDeComando {
public:
    LimiteDeComando(Connection &c, int minutos);
    ~LimiteDeComando();
    LimiteDeComando(const LimiteDeComando &) = delete;
    LimiteDeComando &operator=(const LimiteDeComando &) = delete;
private:
    Connection &m_conn;
};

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
