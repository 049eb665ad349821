/*
 * Answers the alignment role for the centred columns itself and passes the rest on to the SQL
 * table model.
 */
#include "nebrix/data/modelfortableview.h"

ModelForTableView::ModelForTableView(const QSqlDatabase &db)
    : QSqlTableModel(nullptr, db)
{
}

ModelForTableView::~ModelForTableView() = default;

QVariant ModelForTableView::data(const QModelIndex &index, int role) const
{
    if (role == Qt::TextAlignmentRole && index.column() != kEventColumn)
        return int(Qt::AlignCenter);
    return QSqlTableModel::data(index, role);
}

QVariant ModelForTableView::displayData(const QModelIndex &index) const
{
    // The explicit base call bypasses the override in data().
    return QSqlTableModel::data(index, Qt::DisplayRole);
}
