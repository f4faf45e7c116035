#include "core/ui/DataGrid.h"
#include "core/db/Query.h"
#include "core/ui/LarguraColunas.h"

#include <QHeaderView>

DataGrid::DataGrid(QWidget *parent) : QTableView(parent), m_model(new db::QueryModel(nullptr, this))
{
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    verticalHeader()->setDefaultSectionSize(20);
    verticalHeader()->hide();
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &cur) {
                if (cur.isValid() && dataSet())
                    dataSet()->setRecNo(cur.row());
            });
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
    if (dataSet() && !dataSet()->isEmpty())
        selectRow(qBound(0, dataSet()->recNo(), dataSet()->recordCount() - 1));
}

void DataGrid::syncCurrentRow()
{
    const QModelIndex cur = currentIndex();
    if (cur.isValid() && dataSet())
        dataSet()->setRecNo(cur.row());
}
