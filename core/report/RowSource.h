#pragma once
#include <QHash>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <deque>
#include <memory>

#include "core/db/Connection.h"
#include "core/db/CursorMantido.h"

namespace db { class Query; }

namespace report {

// The rows of a dataset as a report reads them: the layout asks for rows by number while it lays the
// pages out, nearly always forward, so a source may hold only the rows around the current one.
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual int fieldIndex(const QString &name) = 0;     // -1 when absent
    // Makes row `row` (from 0) the current one; false when the dataset has no such row.
    virtual bool seek(int row) = 0;
    virtual int current() const = 0;
    virtual QVariant value(int col) const = 0;           // of the current row; Null past the end
    // The dataset's column names, in order (empty when the source does not tell them).
    virtual QStringList fieldNames() { return {}; }
};

// An opened db::Query: its rows are all in memory already.
class QueryRows : public RowSource {
public:
    explicit QueryRows(db::Query *q) : m_q(q) {}
    int fieldIndex(const QString &name) override;
    bool seek(int row) override;
    int current() const override { return m_row; }
    QVariant value(int col) const override;
    QStringList fieldNames() override;
private:
    db::Query *m_q;
    int m_row = 0;
};

// A query read a batch at a time, for reports of any length in little memory. The rows come in the
// order of the key fields, which must tell every row apart. The query runs once, as a server-side cursor
// that outlives transactions (declared WITH HOLD, so a commit on the connection leaves it open); each
// batch is one FETCH from it, so every row is read from the server once. Only the batches from the one
// before the current row onwards are kept; going further back moves the cursor to its start and reads
// the batches again (from the cursor, without running the query again). A batch is kept as the server sent
// it and a value converted (as a db::Query converts it) only when it is read, unless the rows hold blobs:
// those are converted when fetched, and identical blobs of the rows kept (a logo on every row) share one
// copy. A cursor lost with its transaction or its connection is opened again and brought back to where it
// was.
//
class QueryBatches : public RowSource {
public:
    QueryBatches(QString sql, QVariantMap params, QStringList keyFields, int batchSize = 500,
                 db::Connection *connection = nullptr);
    ~QueryBatches() override;
    int fieldIndex(const QString &name) override;
    bool seek(int row) override;
    int current() const override { return m_row; }
    QVariant value(int col) const override;
    int batchesRead() const { return m_reads; }
private:
    using Row = QVector<QVariant>;
    // One fetch: as the server sent it (`rows` empty) or, with blobs, converted.
    struct Batch {
        db::ResultadoBruto raw;
        std::vector<Row> rows;
        int size = 0;
    };
    bool fetch();                       // reads the next batch; false at the end
    void restart();
    QStringList m_keys;
    int m_batchSize;
    db::CursorMantido m_cursor;         // the query in the keys' order, on the server
    QStringList m_names;
    QHash<QString, int> m_index;        // lower-case name -> column
    std::deque<Batch> m_batches;
    int m_base = 0;                     // number of the first row kept
    bool m_end = false;
    bool m_started = false;
    QHash<QByteArray, QByteArray> m_blobs;   // digest -> the one copy of a blob
    int m_row = 0;
    const Batch *m_cur = nullptr;       // the batch of the current row, and the row's place in it
    int m_curIndex = 0;
    int m_reads = 0;
};

} // namespace report
