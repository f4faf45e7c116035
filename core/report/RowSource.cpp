#include "core/report/RowSource.h"

#include <QCryptographicHash>

#include "core/db/Query.h"
#include "core/report/Expr.h"

namespace report {

int QueryRows::fieldIndex(const QString &name) { return m_q->fieldIndex(name); }

bool QueryRows::seek(int row)
{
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

QueryBatches::QueryBatches(QString sql, QVariantMap params, QStringList keyFields, int batchSize,
                           db::Connection *connection)
    : m_sql(std::move(sql)), m_params(std::move(params)), m_keys(std::move(keyFields)),
      m_batchSize(qMax(1, batchSize)), m_conn(connection)
{
    while (m_sql.trimmed().endsWith(u';'))
        m_sql = m_sql.trimmed().chopped(1);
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
    m_lastKey.clear();
    m_cur = nullptr;
    m_started = true;
    fetch();
}

bool QueryBatches::fetch()
{
    if (m_end)
        return false;
    // The caller's query as a table, cut after the last key read and ordered by the keys.
    const QString order = m_keys.join(QStringLiteral(", "));
    const bool first = m_lastKey.isEmpty();
    std::unique_ptr<db::Query> &q = first ? m_first : m_next;
    if (!q) {
        q = std::make_unique<db::Query>(m_conn);
        QString sql = QStringLiteral("select * from (\n%1\n) qv_lote").arg(m_sql);
        if (!first) {
            QStringList marks;
            for (int i = 0; i < m_keys.size(); ++i)
                marks << QStringLiteral(":qv_chave%1").arg(i);
            sql += m_keys.size() == 1 ? QStringLiteral(" where %1 > %2").arg(order, marks[0])
                                      : QStringLiteral(" where (%1) > (%2)").arg(order, marks.join(QStringLiteral(", ")));
        }
        q->setSQL(sql + QStringLiteral(" order by %1 limit :qv_tamanho").arg(order));
    }
    q->bind(m_params);
    for (int i = 0; i < m_lastKey.size(); ++i)
        q->bind(QStringLiteral("qv_chave%1").arg(i), m_lastKey[i]);
    q->bind(QStringLiteral("qv_tamanho"), m_batchSize);
    q->open();
    ++m_reads;
    if (m_names.isEmpty()) {
        m_names = q->fieldNames();
        for (int i = 0; i < m_names.size(); ++i)
            if (!m_index.contains(m_names[i].toLower()))
                m_index.insert(m_names[i].toLower(), i);
        for (const QString &k : m_keys) {
            const int col = m_index.value(k.trimmed().remove(u'"').toLower(), -1);
            if (col < 0)
                throw ReportError(QStringLiteral("Campo de ordem ausente da consulta: %1").arg(k));
            m_keyCols << col;
        }
    }
    const int n = q->recordCount(), cols = q->fieldCount();
    std::vector<Row> batch;
    batch.reserve(n);
    for (int r = 0; r < n; ++r) {
        Row row(cols);
        for (int c = 0; c < cols; ++c) {
            QVariant v = q->cell(r, c);
            if (v.typeId() == QMetaType::QByteArray && v.toByteArray().size() >= 64) {
                // One copy of each blob: rows of a batch usually repeat the same picture.
                const QByteArray bytes = v.toByteArray();
                const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
                auto found = m_blobs.constFind(digest);
                if (found == m_blobs.constEnd()) {
                    if (m_blobs.size() >= 64)
                        m_blobs.clear();
                    found = m_blobs.insert(digest, bytes);
                }
                v = *found;
            }
            row[c] = std::move(v);
        }
        batch.push_back(std::move(row));
    }
    q->close();
    if (n < m_batchSize)
        m_end = true;
    if (n == 0)
        return false;
    m_lastKey.clear();
    for (const int c : m_keyCols)
        m_lastKey << batch.back()[c];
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
    if (row < 0)
        return false;
    if (!m_started || row < m_base)
        restart();
    // Forward: read batches until the row is in one.
    for (;;) {
        int start = m_base;
        for (const auto &b : m_batches) {
            if (row < start + int(b.size())) {
                m_cur = &b[row - start];
                break;
            }
            start += int(b.size());
        }
        if (m_cur || !fetch())
            break;
    }
    // Batches wholly before the one that holds the row before this one are no longer needed.
    while (m_batches.size() > 1 && m_base + int(m_batches.front().size()) < row) {
        m_base += int(m_batches.front().size());
        m_batches.pop_front();
    }
    return m_cur != nullptr;
}

QVariant QueryBatches::value(int col) const
{
    return m_cur && col >= 0 && col < m_cur->size() ? m_cur->at(col) : QVariant();
}

} // namespace report
