#include "core/db/Connection.h"
#include "core/db/DbError.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlDriver>
#include <libpq-fe.h>
#include <QRegularExpression>

namespace db {

ConnectionParams ConnectionParams::fromServer(const QString &servidor, const QString &database)
{
    ConnectionParams p;
    p.database = database;
    QString s = servidor.trimmed();
    static const QRegularExpression portRe(QStringLiteral("^(.*)[:,](\\d+)$"));
    const auto m = portRe.match(s);
    if (m.hasMatch()) {
        p.host = m.captured(1).trimmed();
        p.port = m.captured(2).toInt();
    } else {
        p.host = s;
    }
    if (p.host.isEmpty())
        p.host = QStringLiteral("localhost");
    return p;
}

QString ConnectionParams::describe() const
{
    QString d = host;
    if (!host.startsWith(QLatin1Char('/')))
        d += QLatin1Char(':') + QString::number(port);
    d += QLatin1Char('/') + database;
    if (!user.isEmpty())
        d = user + QLatin1Char('@') + d;
    return d;
}

Connection::Connection(const QString &name) : m_name(name) {}

Connection::~Connection()
{
    close();
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase Connection::database() const
{
    return QSqlDatabase::database(m_name, false);
}

void Connection::open()
{
    close();
    QSqlDatabase d = QSqlDatabase::contains(m_name) ? QSqlDatabase::database(m_name, false)
                                                    : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
    d.setHostName(m_params.host);
    d.setPort(m_params.port);
    // Database names are created unquoted, so the server keeps them in lower case.
    d.setDatabaseName(m_params.database.toLower());
    d.setUserName(m_params.user);
    d.setPassword(m_params.password);
    QString opts = QStringLiteral("connect_timeout=%1").arg(m_params.connectTimeout);
    if (!m_params.applicationName.isEmpty()) {
        QString app = m_params.applicationName;
        app.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")));
        opts += QStringLiteral(";application_name=") + app;
    }
    d.setConnectOptions(opts);
    if (!d.open()) {
        QString err = d.lastError().text().trimmed();
        if (!m_params.password.isEmpty())
            err.replace(m_params.password, QStringLiteral("****"));
        throw DbError(QStringLiteral("Não foi possível conectar ao banco de dados (%1).\r%2")
                          .arg(m_params.describe(), err));
    }
    m_depth = 0;
    QSqlQuery q(d);
    q.exec(QStringLiteral("set datestyle to 'ISO, DMY'"));
    q.exec(QStringLiteral("set client_min_messages to warning"));
}

void Connection::close()
{
    if (QSqlDatabase::contains(m_name)) {
        QSqlDatabase d = QSqlDatabase::database(m_name, false);
        if (d.isOpen())
            d.close();
    }
    m_depth = 0;
}

bool Connection::isOpen() const
{
    return QSqlDatabase::contains(m_name) && database().isOpen();
}

// The driver's libpq connection: it hands it out as a "PGconn*" (named "pg_conn*" by some builds).
static PGconn *pgConn(const QSqlDatabase &d)
{
    const QVariant h = d.driver() ? d.driver()->handle() : QVariant();
    const bool pg = h.isValid() && (qstrcmp(h.typeName(), "PGconn*") == 0 || qstrcmp(h.typeName(), "pg_conn*") == 0);
    return pg ? *static_cast<PGconn *const *>(h.data()) : nullptr;
}

void Connection::exec(const QString &sql)
{
    // Statements without parameters go straight to libpq: the driver reports only the first
    // statement's outcome of a multi-statement text, and a later failure would pass unseen.
    PGconn *conn = pgConn(database());
    if (!conn || !isOpen())
        throw DbError(QStringLiteral("Nenhuma conexão com o banco de dados."), sql);
    PGresult *r = PQexec(conn, sql.toUtf8().constData());
    const ExecStatusType st = PQresultStatus(r);
    const bool ok = st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK || st == PGRES_EMPTY_QUERY;
    const QString err = ok ? QString() : QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
    PQclear(r);
    if (!ok)
        throw DbError(err, sql);
}

void Connection::begin()
{
    if (m_depth == 0)
        exec(QStringLiteral("begin"));
    else
        exec(QStringLiteral("savepoint qv_sp%1").arg(m_depth));
    ++m_depth;
}

void Connection::commit()
{
    if (m_depth <= 0)
        throw DbError(QStringLiteral("Nenhuma transação aberta para confirmar."));
    --m_depth;
    if (m_depth == 0)
        exec(QStringLiteral("commit"));
    else
        exec(QStringLiteral("release savepoint qv_sp%1").arg(m_depth));
}

void Connection::rollback()
{
    if (m_depth <= 0)
        return;
    --m_depth;
    if (m_depth == 0)
        exec(QStringLiteral("rollback"));
    else
        exec(QStringLiteral("rollback to savepoint qv_sp%1").arg(m_depth));
}

Transaction::Transaction(Connection &c) : m_conn(c) { m_conn.begin(); }

Transaction::~Transaction()
{
    if (!m_done) {
        try { m_conn.rollback(); } catch (...) {}
    }
}

void Transaction::commit()
{
    m_done = true;
    m_conn.commit();
}

void Transaction::rollback()
{
    m_done = true;
    m_conn.rollback();
}

} // namespace db
