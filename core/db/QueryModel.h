#pragma once
#include <QAbstractTableModel>
#include <QVector>

namespace db {

class Query;

struct GridColumn {
    QString field;
    QString title;
    int width = 64;
    // Alignment of the column's cells and title; none: numbers to the right, the rest to the left.
    Qt::Alignment alignment = {};
};

// Read-only table model over a buffered Query; feeds every grid of the program.
// Without declared columns it shows every field of the query.
class QueryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QueryModel(Query *q = nullptr, QObject *parent = nullptr);

    void setQuery(Query *q);
    Query *query() const { return m_q; }
    void addColumn(const GridColumn &c);
    void clearColumns();
    const QVector<GridColumn> &columns() const { return m_cols; }
    // The column whose title is drawn in bold (by field; it stays across column rebuilds); "" none.
    void setCampoDestacado(const QString &field);

    // Call after the query was opened, closed or moved to new rows.
    void refresh();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

    int fieldColumn(int column) const;   // query column behind a model column, -1 when absent

private:
    Query *m_q = nullptr;
    QVector<GridColumn> m_cols;
    QString m_destacado;
};

} // namespace db
