/*
 * Reads a query's result in batches through a server-side cursor that is declared by the first
 * fetch, not by the constructor. Each batch adds its rows to a running position; if the
 * connection's generation has changed or the server no longer knows the cursor, the query is
 * declared again and moved to that position, so reading goes on after the last row delivered.
 * Going back to the start resets the position, and destruction closes the cursor.
 */
#include "documents/files/CursorDeLeitura.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"

#include <atomic>

namespace documentos {

namespace {

// Cursor names belong to the session: one counter for the process keeps them apart.
std::atomic<int> g_cursores{0};

// The server no longer knows the cursor (it went with its transaction).
bool cursorPerdido(const db::DbError &e) { return e.sqlState() == QLatin1String("34000"); }

} // namespace

CursorDeLeitura::CursorDeLeitura(QString sql, QVariantMap valores, db::Connection *conexao)
    : m_sql(std::move(sql)), m_valores(std::move(valores)), m_conexao(conexao),
      m_nome(QStringLiteral("qv_leitura_%1").arg(++g_cursores))
{
    while (m_sql.trimmed().endsWith(u';'))
        m_sql = m_sql.trimmed().chopped(1);
}

CursorDeLeitura::~CursorDeLeitura() { fecha(); }

db::Connection *CursorDeLeitura::conexao() const { return m_conexao ? m_conexao : db::mainConnection(); }

void CursorDeLeitura::fecha() noexcept
{
    if (!m_aberto)
        return;
    // Cleared before the close is tried, so a close that fails still leaves the object without an
    // open cursor.
    m_aberto = false;
    db::Connection *c = conexao();
    if (!c || !c->isOpen() || c->generation() != m_geracao)
        return;
    try {
        c->exec(QStringLiteral("close %1").arg(m_nome));
    } catch (...) {
        // gone already with its transaction, or the transaction failed: the server drops it then
    }
}

void CursorDeLeitura::declara()
{
    db::Connection *c = conexao();
    if (!c)
        throw db::DbError(QStringLiteral("Nenhuma conexão com o banco de dados."));
    db::Query d(c);
    // "with hold" lets the cursor outlive its transaction; "scroll" allows the backward move that
    // voltaAoInicio makes.
    d.setSQL(QStringLiteral("declare %1 scroll cursor with hold for\n%2").arg(m_nome, m_sql));
    d.bind(m_valores);
    d.setModoRelatorio(true);
    d.execSQL();
    m_aberto = true;
    m_geracao = c->generation();
    // With 4000 rows already delivered, this stops on row 4000 and the next fetch starts at 4001.
    if (m_posicao > 0)
        c->exec(QStringLiteral("move absolute %1 in %2").arg(m_posicao).arg(m_nome));
}

db::ResultadoBruto CursorDeLeitura::proximas(int n)
{
    db::Connection *c = conexao();
    if (!c)
        throw db::DbError(QStringLiteral("Nenhuma conexão com o banco de dados."));
    db::Query q(c);
    q.setSQL(QStringLiteral("fetch forward %1 from %2").arg(qMax(1, n)).arg(m_nome));
    db::ResultadoBruto lote;
    for (int tentativa = 0;; ++tentativa) {
        try {
            if (!m_aberto || c->generation() != m_geracao)
                declara();
            lote = q.abreBruto();
            break;
        } catch (const db::DbError &e) {
            // Only a lost cursor is retried, and only once; the position has not advanced yet, so
            // the retry asks for the same batch.
            if (tentativa > 0 || !cursorPerdido(e))
                throw;
            m_aberto = false;
        }
    }
    m_posicao += lote.linhas();
    // A full batch never sets the end: 4000 rows read 2000 at a time need a third, empty batch.
    if (lote.linhas() < qMax(1, n))
        m_fim = true;
    return lote;
}

void CursorDeLeitura::voltaAoInicio()
{
    m_fim = false;
    if (m_aberto && m_posicao > 0 && conexao()->generation() == m_geracao) {
        try {
            conexao()->exec(QStringLiteral("move absolute 0 in %1").arg(m_nome));
        } catch (const db::DbError &e) {
            if (!cursorPerdido(e))
                throw;
            m_aberto = false;   // declared again by the next reading
        }
    }
    m_posicao = 0;
}

} // namespace documentos
