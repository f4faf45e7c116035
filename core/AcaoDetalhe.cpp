/*
 * Runs a caller's writes as one unit on one connection: Executa opens the transaction, lends a
 * TAcao to the callback, then commits or rolls back. ExecutaAcaoDetalhe wraps it and turns an
 * exception into an error box.
 */
#include "core/AcaoDetalhe.h"

#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"

bool TAcao::Executa(const std::function<void(TAcao &)> &escritas, db::Connection *c)
{
    db::Connection *conexao = c ? c : db::mainConnection();
    if (!conexao)
        throw db::DbError(QStringLiteral("Sem conexão com o banco de dados."));
    TAcao acao(*conexao);
    db::Transaction t(*conexao);
    escritas(acao);
    // desfaz() only sets a flag, so the callback runs on to its end and writes made after that
    // call are rolled back too.
    if (acao.m_desfeita) {
        t.rollback();
        return false;
    }
    t.commit();
    return true;
}

QVariantMap TAcao::Proc(const QString &nome, const QList<db::ArgProc> &args, db::Connection *c)
{
    QVariantMap saidas;
    // When the call throws, the exception passes straight through and no outputs are returned.
    Executa([&](TAcao &a) { saidas = a.proc(nome, args); }, c);
    return saidas;
}

QVariantMap TAcao::proc(const QString &nome, const QList<db::ArgProc> &args)
{
    return db::executaProc(nome, args, &m_conn);
}

int TAcao::exec(const QString &sql, const QVariantMap &params)
{
    db::Query q(&m_conn);
    q.setSQL(sql);
    q.bind(params);
    return q.execSQL();
}

QString TextoDaFalhaDaAcao(const std::exception &e)
{
    return QStringLiteral("ACONTECEU UM ERRO: \r") + QString::fromUtf8(e.what());
}

bool ExecutaAcaoDetalhe(const std::function<void(TAcao &)> &escritas, TAvisos &avisos, db::Connection *c)
{
    try {
        return TAcao::Executa(escritas, c);
    } catch (const std::exception &e) {
        avisos.Erro(TextoDaFalhaDaAcao(e));
    }
    return false;
}
