/*
 * Keeps the grid's current row and the query's record in step both ways: a row change moves the
 * query, and refresh() selects the row of the query's record. It also signals when the user
 * reaches the end by scroll bar or keyboard, so a listener can react.
 */
#include "core/ui/DataGrid.h"
#include "core/db/Query.h"
#include "core/ui/LarguraColunas.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

DataGrid::DataGrid(QWidget *parent) : QTableView(parent), m_model(new db::QueryModel(nullptr, this))
{
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    verticalHeader()->setDefaultSectionSize(20);
    verticalHeader()->hide();
    // Must come after setModel, which creates the selection model connected here.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &cur) {
                if (cur.isValid() && dataSet())
                    dataSet()->setRecNo(cur.row());
            });
    // Only what the user does counts: a refresh that moves the bar asks for nothing.
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this](int) {
        const QScrollBar *b = verticalScrollBar();
        // At this signal the slider position is already updated but value() is not. A maximum of 0
        // means all rows fit, so there is nothing to scroll.
        if (b->maximum() > 0 && b->sliderPosition() >= b->maximum())
            emit fimDasLinhas();
    });
}

void DataGrid::keyPressEvent(QKeyEvent *event)
{
    const int k = event->key();
    // Taken before the base class moves the row: with 10 rows, Down from row 8 only reaches row 9,
    // and the next Down emits the signal.
    const bool naUltima = model()->rowCount() > 0 && currentIndex().row() == model()->rowCount() - 1;
    QTableView::keyPressEvent(event);
    if (naUltima && (k == Qt::Key_Down || k == Qt::Key_PageDown || k == Qt::Key_End))
        emit fimDasLinhas();
}

void DataGrid::setDataSet(db::Query *q) { m_model->setQuery(q); }

void DataGrid::addColumn(const QString &field, const QString &title, int width, Qt::Alignment alignment)
{
    m_model->addColumn(db::GridColumn{field, title, width, alignment});
    fitColumns();
}

void DataGrid::fitColumns()
{
    const auto &cols = m_model->columns();
    AjustaLarguraDasColunas(this, horizontalHeader(), [&cols](int i) { return i < cols.size() ? cols[i].width : 0; });
}

void DataGrid::clearColumns() { m_model->clearColumns(); }

void DataGrid::refresh()
{
    m_model->refresh();
    fitColumns();
    // If the query shrank to 10 rows while recNo was 12, row 9 is selected. The empty check keeps
    // the upper bound from falling to -1, below the lower one.
    if (dataSet() && !dataSet()->isEmpty())
        selectRow(qBound(0, dataSet()->recNo(), dataSet()->recordCount() - 1));
}

// currentRowChanged fires only when the row changes, so this realigns a query that was moved by
// other means.
void DataGrid::syncCurrentRow()
{
    const QModelIndex cur = currentIndex();
    if (cur.isValid() && dataSet())
        dataSet()->setRecNo(cur.row());
}
