#pragma once
#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>

namespace db {

class Connection;
class Query;

enum class ParamDir { In, Out, InOut };

struct ProcParam {
    QString name;        // as the callers name it, without '@' ("idFatura", "Retorno")
    ParamDir dir = ParamDir::In;
    QVariant value;
};

// A server procedure (a PL/pgSQL function) called with named arguments.
// Parameter "x" is the function's argument "p_x"; output parameters come back
// as the columns of the function's result row.
class StoredProc {
public:
    explicit StoredProc(const QString &procName = QString(), Connection *c = nullptr);
    ~StoredProc();
    StoredProc(const StoredProc &) = delete;
    StoredProc &operator=(const StoredProc &) = delete;

    void setProcName(const QString &name);   // "dbo.SPIcntFatura", "SPIsegConexao;1" are accepted
    QString procName() const { return m_proc; }
    void setConnection(Connection *c);
    Connection *connection() const;

    StoredProc &addParam(const QString &name, ParamDir dir = ParamDir::In, const QVariant &value = QVariant());
    void clearParams();
    bool hasParam(const QString &name) const;
    StoredProc &setParam(const QString &name, const QVariant &value);   // throws when unknown
    QVariant param(const QString &name) const;                        // throws when unknown
    const QVector<ProcParam> &params() const { return m_params; }
    void clearValues();

    void execProc();   // throws DbError

    // The "@Retorno" convention: -1 is failure; anything else, Null included, success.
    bool falhou() const;

    // The rows of a procedure that returns a set (each call replaces them).
    Query &result();

    // Why the procedure refused, as it told with a notice of SQLSTATE QV001 during the last call
    // (the last such notice); empty when it sent none.
    QString mensagemServidor() const;

private:
    int indexOf(const QString &name) const;
    QString callText() const;

    QString m_proc;
    Connection *m_conn = nullptr;
    QVector<ProcParam> m_params;
    std::unique_ptr<Query> m_query;
    QString m_builtFor;
};

} // namespace db
