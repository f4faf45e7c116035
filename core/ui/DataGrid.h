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
    // A column at least `width` wide; wider when its title or the rows shown need it.
    void addColumn(const QString &field, const QString &title, int width, Qt::Alignment alignment = {});
    void clearColumns();
    // Re-reads the query's rows and keeps the grid's current row on the query's.
    void refresh();
    // Moves the query to the grid's current row.
    void syncCurrentRow();
signals:
    // The user scrolled to the end of the rows, or moved on (down, page down, end) from the last one.
    void fimDasLinhas();
protected:
    void keyPressEvent(QKeyEvent *event) override;
private:
    // Every column as wide as its declared width, its title and its widest cell, whichever is most.
    void fitColumns();
    db::QueryModel *m_model;
};
