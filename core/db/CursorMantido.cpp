#include "core/db/CursorMantido.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"

#include <atomic>

namespace db {

namespace {

// Cursor names belong to the session: one counter for the process keeps them apart.
std::atomic<int> g_cursores{0};

// The server no longer knows the cursor (it went with its transaction).
bool cursorPerdido(const DbError &e) { return e.sqlState() == QLatin1String("34000"); }

} // namespace

CursorMantido::CursorMantido(QString sql, QVariantMap valores, const QString &prefixo, Connection *conexao)
    : m_sql(std::move(sql)), m_valores(std::move(valores)), m_conexao(conexao),
      m_nome(QStringLiteral("%1_%2").arg(prefixo).arg(++g_cursores))
{
    while (m_sql.trimmed().endsWith(u';'))
        m_sql = m_sql.trimmed().chopped(1);
}

CursorMantido::~CursorMantido() { fecha(); }

Connection *CursorMantido::conexao() const { return m_conexao ? m_conexao : mainConnection(); }

void CursorMantido::fecha() noexcept
{
    if (!m_aberto)
        return;
    m_aberto = false;
    Connection *c = conexao();
    if (!c || !c->isOpen() || c->generation() != m_geracao)
        return;
    try {
        c->exec(QStringLiteral("close %1").arg(m_nome));
    } catch (...) {
        // gone already with its transaction, or the transaction failed: the server drops it then
    }
}

void CursorMantido::declara()
{
    Connection *c = conexao();
    if (!c)
        throw DbError(QStringLiteral("Nenhuma conexão com o banco de dados."));
    Query d(c);
    d.setSQL(QStringLiteral("declare %1 scroll cursor with hold for\n%2").arg(m_nome, m_sql));
    d.bind(m_valores);
    // A held cursor's rows are all computed when it is declared: planned for these values.
    d.setModoRelatorio(true);
    d.execSQL();
    m_aberto = true;
    m_geracao = c->generation();
    m_noServidor = 0;
}

void CursorMantido::comCursor(const std::function<void(Connection *)> &acao)
{
    Connection *c = conexao();
    if (!c)
        throw DbError(QStringLiteral("Nenhuma conexão com o banco de dados."));
    for (int tentativa = 0;; ++tentativa) {
        try {
            if (!m_aberto || c->generation() != m_geracao)
                declara();
            acao(c);
            return;
        } catch (const DbError &e) {
            // The cursor went with the transaction that declared it, or with a lost connection.
            if (tentativa > 0 || !cursorPerdido(e))
                throw;
            m_aberto = false;
        }
    }
}

ResultadoBruto CursorMantido::proximas(int n)
{
    n = qMax(1, n);
    ResultadoBruto lote;
    comCursor([&](Connection *c) {
        Query q(c);
        // Moved where the reading is only when the server's cursor is elsewhere (a move goes from where it is).
        if (m_noServidor != m_posicao) {
            q.setSQL(QStringLiteral("move absolute %1 in %2").arg(m_posicao).arg(m_nome));
            q.execSQL();
        }
        q.setSQL(QStringLiteral("fetch forward %1 from %2").arg(n).arg(m_nome));
        lote = q.abreBruto();
    });
    m_posicao += lote.linhas();
    // past the end, the server's place is its own
    m_noServidor = lote.linhas() < n ? -1 : m_posicao;
    if (lote.linhas() < n)
        m_fim = true;
    return lote;
}

void CursorMantido::vaiPara(qint64 posicao)
{
    m_posicao = qMax<qint64>(0, posicao);
    m_fim = false;
}

qint64 CursorMantido::total()
{
    qint64 n = 0;
    comCursor([&](Connection *c) {
        Query q(c);
        q.setSQL(QStringLiteral("move absolute 0 in %1").arg(m_nome));
        q.execSQL();
        q.setSQL(QStringLiteral("move forward all in %1").arg(m_nome));
        n = q.execSQL();
    });
    m_noServidor = -1;   // at the end
    return n;
}

} // namespace db
