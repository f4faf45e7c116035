#pragma once
#include <QString>
#include <QList>
#include <QVariant>
#include <QVariantMap>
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

// One argument of a call with named arguments (StoredProc::executa, executaProc).
struct ArgProc {
    QString nome;
    QVariant valor;
    ParamDir dir = ParamDir::In;
};

// A server procedure (a PL/pgSQL function) called with named arguments: the one way the program
// calls procedures. Parameter "x" is the function's argument "p_x"; output parameters come back
// as the columns of the function's result row. A "Retorno" of -1 is a refusal: execProc throws
// ProcedimentoRecusado, so no caller can go on (or commit) as if the write had been done.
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

    // Runs the call and fills the output parameters. Throws DbError on a server error and
    // ProcedimentoRecusado when the result's "Retorno" is -1 (read whether or not it was declared).
    void execProc();

    // For the few callers that handle a refusal themselves: the same call without the exception on
    // -1; returns the raw "Retorno" (Null when the procedure has none). Server errors still throw.
    QVariant execProcRetornoBruto();

    // The refusal text used when the server gives no reason (default: a generic text naming the procedure).
    void setMensagemRecusa(const QString &texto) { m_mensagemRecusa = texto; }

    // The "@Retorno" of the last call: -1 is failure; anything else, Null included, success.
    bool falhou() const;

    // Named arguments: sets each one (adding those not declared yet), runs execProc and returns the
    // output and in-out values by name, "Retorno" included. The object can be called again with new
    // values; the connection keeps the statement prepared.
    QVariantMap executa(const QList<ArgProc> &args);

    // Runs the procedure once per id (set in `parametro`), all in one transaction on its connection:
    // a refusal or error of any call leaves none of them written.
    void execProcParaCada(const QString &parametro, const QList<int> &ids);

    // The rows of a procedure that returns a set (each call replaces them).
    Query &result();

    // Why the procedure refused, as it told with a notice of SQLSTATE QV001 during the last call
    // (the last such notice); empty when it sent none.
    QString mensagemServidor() const;

private:
    int indexOf(const QString &name) const;
    QString callText() const;
    void executaChamada();

    QString m_proc;
    Connection *m_conn = nullptr;
    QVector<ProcParam> m_params;
    std::unique_ptr<Query> m_query;
    QString m_builtFor;
    QVariant m_retorno;
    QString m_mensagemRecusa;
};

// One call with named arguments on the main connection (or `c`); outputs by name as StoredProc::executa.
QVariantMap executaProc(const QString &proc, const QList<ArgProc> &args, Connection *c = nullptr);

} // namespace db
