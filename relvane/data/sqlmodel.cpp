#include "relvane/data/sqlmodel.h"

#include <QSqlError>
#include <QSqlQuery>

SqlModel::SqlModel(QObject *parent, const QSqlDatabase &db)
    : QSqlTableModel(parent, db)
{
}

SqlModel::~SqlModel() = default;

QVariant SqlModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::TextAlignmentRole && index.column() != Column_Information)
        return int(Qt::AlignCenter);
    return QSqlTableModel::data(index, role);
}

QVariant SqlModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical && role == Qt::DisplayRole) {
        const QModelIndex number = index(section, Column_Number);
        if (!number.isValid())
            return QVariant();
        return data(number, Qt::DisplayRole);
    }
    return QSqlTableModel::headerData(section, orientation, role);
}

bool SqlModel::Set_Bound_Filter(const QString &clause, const QVariantList &values)
{
    Bound_Values = values;
    // setFilter selects by itself when a query is active; one select is enough,
    // each one may wait for a lock.
    Setting_Filter = true;
    setFilter(clause);
    Setting_Filter = false;
    return select();
}

bool SqlModel::select()
{
    if (Setting_Filter)
        return true;
    const QString statement = selectStatement();
    if (statement.isEmpty())
        return false;
    QSqlQuery query(database());
    if (!query.prepare(statement)) {
        setLastError(query.lastError());
        return false;
    }
    for (const QVariant &value : qAsConst(Bound_Values))
        query.addBindValue(value);
    if (!query.exec()) {
        setLastError(query.lastError());
        return false;
    }
    revertAll();
    setQuery(query);
    return true;
}
