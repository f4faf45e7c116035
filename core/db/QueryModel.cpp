/*
 * Presents the buffered rows of a Query to Qt views without copying them: a model row is a buffer
 * row, and fieldColumn() leads from a model column to a query column. Declared GridColumns are
 * looked up by field name, while without them the columns match one to one. Because the query
 * sends no signals, views learn of new rows only through the model resets made here.
 */
#include "core/db/QueryModel.h"
#include <QFont>
#include "core/db/Query.h"

namespace db {

QueryModel::QueryModel(Query *q, QObject *parent) : QAbstractTableModel(parent), m_q(q) {}

void QueryModel::setQuery(Query *q)
{
    // The reset makes views drop indexes into the former query. The model does not own the query,
    // which must stay alive while it is set.
    beginResetModel();
    m_q = q;
    endResetModel();
}

void QueryModel::addColumn(const GridColumn &c)
{
    // A full reset is needed because the first declared column also ends the show-everything mode:
    // a query of 8 fields goes from 8 columns to 1.
    beginResetModel();
    m_cols.push_back(c);
    endResetModel();
}

void QueryModel::clearColumns()
{
    beginResetModel();
    m_cols.clear();
    endResetModel();
}

void QueryModel::refresh()
{
    beginResetModel();
    endResetModel();
}

int QueryModel::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, so a valid parent has none.
    if (parent.isValid() || !m_q)
        return 0;
    return m_q->recordCount();
}

int QueryModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_q)
        return 0;
    return m_cols.isEmpty() ? m_q->fieldCount() : m_cols.size();
}

int QueryModel::fieldColumn(int column) const
{
    if (!m_q)
        return -1;
    if (m_cols.isEmpty())
        return column;
    if (column < 0 || column >= m_cols.size())
        return -1;
    // A field the query lacks gives -1, and data() then leaves its cells blank.
    return m_q->fieldIndex(m_cols[column].field);
}

QVariant QueryModel::data(const QModelIndex &index, int role) const
{
    if (!m_q || !index.isValid())
        return QVariant();
    const int col = fieldColumn(index.column());
    if (col < 0)
        return QVariant();
    // Read by row number, so painting never moves the query's current position.
    const QVariant v = m_q->cell(index.row(), col);
    switch (role) {
    case Qt::DisplayRole:
        return formatValue(v, m_q->format(col));
    case Qt::EditRole:
    case Qt::UserRole:
        return v;
    case Qt::TextAlignmentRole: {
        if (!m_cols.isEmpty() && m_cols[index.column()].alignment)
            return QVariant(m_cols[index.column()].alignment | Qt::AlignVCenter);
        const int t = v.typeId();
        if (t == QMetaType::Double || t == QMetaType::Int || t == QMetaType::LongLong)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant();
    }
    default:
        return QVariant();
    }
}

QVariant QueryModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (role == Qt::TextAlignmentRole && o == Qt::Horizontal && section >= 0 && section < m_cols.size() &&
        m_cols[section].alignment)
        return QVariant(m_cols[section].alignment | Qt::AlignVCenter);
    if (role == Qt::FontRole && o == Qt::Horizontal && !m_destacado.isEmpty() && section >= 0
        && section < m_cols.size() && m_cols[section].field.compare(m_destacado, Qt::CaseInsensitive) == 0) {
        QFont f;
        f.setBold(true);
        return f;
    }
    // Row headers go to the base class, which numbers them from 1.
    if (role != Qt::DisplayRole || o != Qt::Horizontal || !m_q)
        return QAbstractTableModel::headerData(section, o, role);
    if (m_cols.isEmpty())
        return m_q->fieldNames().value(section);
    return m_cols.value(section).title;
}

void QueryModel::setCampoDestacado(const QString &field)
{
    m_destacado = field;
    // Without declared columns no title is ever bold, and the last section would be -1.
    if (!m_cols.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, m_cols.size() - 1);
}

} // namespace db
