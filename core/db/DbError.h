#pragma once
#include <stdexcept>
#include <QString>

namespace db {

// A database failure. message() is never empty and never holds a password; sqlState() is the
// server's five-character SQLSTATE ("23505", "08006" ...), empty for failures found on this side.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &msg, const QString &sql = QString(), const QString &sqlState = QString())
        : std::runtime_error(msg.toStdString()), m_message(msg), m_sql(sql), m_state(sqlState) {}
    const QString &message() const { return m_message; }
    const QString &sql() const { return m_sql; }
    const QString &sqlState() const { return m_state; }
    // The connection could not be opened or was lost (class 08, 57P0x); a lost one is reopened by its next action.
    bool conexaoPerdida() const { return m_state.startsWith(QLatin1String("08")) || m_state.startsWith(QLatin1String("57P0")); }
    // The server refused the login's password (or the role may not log in).
    bool senhaRecusada() const { return m_state == QLatin1String("28P01"); }
private:
    QString m_message;
    QString m_sql;
    QString m_state;
};

// A procedure answered -1 in its "Retorno": it refused the operation. message() is the reason the
// server gave (a notice of SQLSTATE QV001), else the text the caller chose for a refusal, else a
// generic text naming the procedure.
class ProcedimentoRecusado : public DbError {
public:
    ProcedimentoRecusado(const QString &procedimento, const QString &mensagem, const QString &mensagemServidor)
        : DbError(mensagem), m_proc(procedimento), m_servidor(mensagemServidor) {}
    const QString &procedimento() const { return m_proc; }
    // What the server said; empty when it sent no reason.
    const QString &mensagemServidor() const { return m_servidor; }
private:
    QString m_proc;
    QString m_servidor;
};

} // namespace db
