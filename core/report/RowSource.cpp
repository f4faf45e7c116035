/*
 * Hands a report its rows by number, either straight from a query already in memory or through a
 * sliding window of batches pulled from a cursor. In the batched source, seek() finds the batch
 * and position that value() then reads, has fetch() extend the window at the back and drops
 * batches at the front, while m_base ties the window to absolute row numbers. The first fetch also
 * settles the column names, so fieldIndex() may itself start the reading.
 */
#include "core/report/RowSource.h"

#include <QCryptographicHash>
#include <atomic>

#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/report/Expr.h"

namespace report {

QStringList QueryRows::fieldNames() { return m_q->fieldNames(); }

int QueryRows::fieldIndex(const QString &name) { return m_q->fieldIndex(name); }

bool QueryRows::seek(int row)
{
    // Stored even when the row does not exist, so value() then gives Null rather than the previous
    // row's data.
    m_row = row;
    if (row < 0 || row >= m_q->recordCount())
        return false;
    m_q->setRecNo(row);
    return true;
}

QVariant QueryRows::value(int col) const
{
    if (m_row < 0 || m_row >= m_q->recordCount())
        return QVariant();
    return m_q->cell(m_row, col);
}

namespace {

QString ordenada(QString sql, const QStringList &keys)
{
    // The text becomes a subquery, where a closing semicolon would be a syntax error; "select 1;
    // ;" is cut down to "select 1".
    while (sql.trimmed().endsWith(u';'))
        sql = sql.trimmed().chopped(1);
    // The line break before the parenthesis keeps a trailing "--" comment in the query from
    // swallowing it.
    return QStringLiteral("select * from (\n%1\n) qv_lote order by %2").arg(sql, keys.join(QStringLiteral(", ")));
}

} // namespace

// The cursor's text is built from m_keys because keyFields has already been moved from; this
// relies on m_keys being declared before m_cursor.
QueryBatches::QueryBatches(QString sql, QVariantMap params, QStringList keyFields, int batchSize,
                           db::Connection *connection)
    : m_keys(std::move(keyFields)), m_batchSize(qMax(1, batchSize)),
      m_cursor(ordenada(std::move(sql), m_keys), std::move(params), QStringLiteral("qv_lote"), connection)
{
    if (m_keys.isEmpty())
        throw ReportError(QStringLiteral("Consulta em lotes sem campos de ordem."));
}

QueryBatches::~QueryBatches() = default;

void QueryBatches::restart()
{
    m_batches.clear();
    m_blobs.clear();
    m_base = 0;
    m_end = false;
    // Pointed into the batches just cleared.
    m_cur = nullptr;
    m_started = true;
    m_cursor.voltaAoInicio();
    fetch();
}

bool QueryBatches::fetch()
{
    if (m_end)
        return false;
    Batch batch;
    batch.raw = m_cursor.proximas(m_batchSize);
    ++m_reads;
    const int n = batch.raw.linhas(), cols = batch.raw.colunas();
    if (m_names.isEmpty()) {
        for (int c = 0; c < cols; ++c)
            m_names << batch.raw.nome(c);
        // When names repeat, ignoring case, the first column keeps the name.
        for (int i = 0; i < m_names.size(); ++i)
            if (!m_index.contains(m_names[i].toLower()))
                m_index.insert(m_names[i].toLower(), i);
        for (const QString &k : m_keys) {
            if (!m_index.contains(k.trimmed().remove(u'"').toLower()))
                throw ReportError(QStringLiteral("Campo de ordem ausente da consulta: %1").arg(k));
        }
    }
    // Noted before the empty check, since the last batch may still carry rows.
    if (m_cursor.fim())
        m_end = true;
    if (n == 0)
        return false;
    batch.size = n;
    // A null keeps its column's type: the first row tells the blob columns.
    QVector<int> blobs;
    for (int c = 0; c < cols; ++c)
        if (batch.raw.convertido(0, c).typeId() == QMetaType::QByteArray)
            blobs << c;
    if (!blobs.isEmpty()) {
        batch.rows.reserve(n);
        for (int r = 0; r < n; ++r) {
            Row row(cols);
            for (int c = 0; c < cols; ++c) {
                if (!blobs.contains(c)) {
                    row[c] = batch.raw.convertido(r, c);
                    continue;
                }
                // The very blob of the row before is shared as it is; otherwise one copy of each blob kept,
                // since the rows of a batch usually repeat the same picture.
                if (r > 0 && !batch.raw.nulo(r, c) && !batch.raw.nulo(r - 1, c) && batch.raw.bytes(r, c) == batch.raw.bytes(r - 1, c)) {
                    row[c] = batch.rows.back()[c];
                    continue;
                }
                QVariant v = batch.raw.convertido(r, c);
                const QByteArray bytes = v.toByteArray();
                if (!v.isNull() && bytes.size() >= 64) {
                    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
                    auto found = m_blobs.constFind(digest);
                    if (found == m_blobs.constEnd()) {
                        // Clearing only forgets the digests: rows already stored keep their data
                        // through QByteArray's implicit sharing, and a later identical blob merely
                        // starts a new copy.
                        if (m_blobs.size() >= 64)
                            m_blobs.clear();
                        found = m_blobs.insert(digest, bytes);
                    }
                    v = *found;
                }
                row[c] = std::move(v);
            }
            batch.rows.push_back(std::move(row));
        }
        batch.raw = db::ResultadoBruto();
    }
    m_batches.push_back(std::move(batch));
    return true;
}

int QueryBatches::fieldIndex(const QString &name)
{
    if (!m_started)
        restart();
    return m_index.value(name.toLower(), -1);
}

bool QueryBatches::seek(int row)
{
    m_row = row;
    m_cur = nullptr;
    m_curIndex = 0;
    if (row < 0)
        return false;
    if (!m_started || row < m_base)
        restart();
    // Forward: read batches until the row is in one.
    for (;;) {
        int start = m_base;
        for (const Batch &b : m_batches) {
            if (row < start + b.size) {
                m_cur = &b;
                m_curIndex = row - start;
                break;
            }
            start += b.size;
        }
        if (m_cur || !fetch())
            break;
    }
    // Batches wholly before the one that holds the row before this one are no longer needed.
    while (m_batches.size() > 1 && m_base + m_batches.front().size < row) {
        m_base += m_batches.front().size;
        m_batches.pop_front();
    }
    return m_cur != nullptr;
}

QVariant QueryBatches::value(int col) const
{
    if (!m_cur || col < 0 || col >= int(m_names.size()))
        return QVariant();
    // Batches without rows are never stored, so an empty `rows` means the values are still in
    // `raw`.
    return m_cur->rows.empty() ? m_cur->raw.convertido(m_curIndex, col) : m_cur->rows[size_t(m_curIndex)].at(col);
}

} // namespace report
