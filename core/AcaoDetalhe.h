#pragma once
#include "core/db/StoredProc.h"
#include "core/ui/Avisos.h"

#include <QString>
#include <QVariantMap>
#include <exception>
#include <functional>

namespace db {
class Connection;
}

// The writes of one screen action (a detail button: add, remove, change rows of a record), all on
// one connection inside one transaction. Screens never call procedures by themselves: they hand
// their writes to ExecutaAcaoDetalhe (or TAcao::Executa) and get all of them or none.
class TAcao {
public:
    // Runs `escritas` in one transaction on `c` (the main connection when null) and commits; true when
    // committed, false when the action called desfaz(). What it throws (a procedure's refusal, a server
    // error, a check of the caller's) takes back every write of the action and goes on to the caller.
    // Inside an open transaction the action is a savepoint of it.
    static bool Executa(const std::function<void(TAcao &)> &escritas, db::Connection *c = nullptr);
    // An action of one procedure call: Executa with just that call; outputs by name.
    static QVariantMap Proc(const QString &nome, const QList<db::ArgProc> &args, db::Connection *c = nullptr);

    // A procedure call with named arguments, as db::executaProc, on the action's connection; outputs
    // by name. A refusal ("Retorno" -1) throws db::ProcedimentoRecusado.
    QVariantMap proc(const QString &nome, const QList<db::ArgProc> &args);
    // A statement with ":name" parameters (bound, never spliced into the text); returns the rows affected.
    int exec(const QString &sql, const QVariantMap &params = {});

    // Takes back the action's writes without a failure (something outside the database said no):
    // nothing is committed and nothing is shown.
    void desfaz() { m_desfeita = true; }

    db::Connection &conexao() const { return m_conn; }

private:
    explicit TAcao(db::Connection &c) : m_conn(c) {}
    db::Connection &m_conn;
    bool m_desfeita = false;
};

// The text of the error box for a failed action: "ACONTECEU UM ERRO: " and the failure's message
// (a refusal's message is the server's reason), as the program shows any error of a screen action.
QString TextoDaFalhaDaAcao(const std::exception &e);

// The screens' way to run an action's writes: TAcao::Executa, and a failure is shown through `avisos`
// (TextoDaFalhaDaAcao) with nothing of the action left written. True when everything was committed
// (false too when the action called desfaz()).
bool ExecutaAcaoDetalhe(const std::function<void(TAcao &)> &escritas, TAvisos &avisos = TAvisos::Programa(),
                        db::Connection *c = nullptr);
