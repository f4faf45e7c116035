#pragma once
#include <QTableView>
#include "core/db/QueryModel.h"

namespace db { class Query; }

// A grid bound to a query (the program's data grids).
class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);
    void setDataSet(db::Query *q);
    db::Query *dataSet() const { return m_model->query(); }
    db::QueryModel *queryModel() const { return m_model; }
    void addColumn(const QString &field, const QString &title, int width);
    void clearColumns();
    // Re-reads the query's rows and keeps the grid's current row on the query's.
    void refresh();
    // Moves the query to the grid's current row.
    void syncCurrentRow();
private:
    db::QueryModel *m_model;
};
