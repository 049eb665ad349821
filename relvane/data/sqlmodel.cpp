/*
 * Shows a query result from rows held in memory. select() runs the statement with the bound
 * values, Read_Rows() packs the result into a local Rows, and only a complete read replaces
 * Table_Rows, from which rowCount(), data() and the row headers are then served.
 * Set_Bound_Filter() stores clause and values together and ends in that same select().
 */
#include "relvane/data/sqlmodel.h"

#include <QSet>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <limits>

SqlModel::SqlModel(QObject *parent, const QSqlDatabase &db)
    : QSqlTableModel(parent, db)
{
}

SqlModel::~SqlModel() = default;

int SqlModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Table_Rows.count;
}

QVariant SqlModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::TextAlignmentRole && index.column() != Column_Information)
        return int(Qt::AlignCenter);
    const Rows &rows = Table_Rows;
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole) || index.row() >= rows.count
        || index.column() >= rows.columns)
        return QVariant();
    const int row = index.row();
    const int column = index.column();
    if (!rows.others.isEmpty()) {
        // Looked up first, because such a cell also has a filler in numbers or texts, 0 or a null
        // text, that must not be shown.
        const auto other = rows.others.constFind(qint64(row) * rows.columns + column);
        if (other != rows.others.constEnd())
            return other.value();
    }
    const int slot = rows.slot.at(column);
    if (rows.textColumn.at(column))
        return rows.texts.at(row * rows.textColumns + slot);
    // Back to the 64-bit type the driver delivered: only values of that type are kept in numbers.
    return qlonglong(rows.numbers.at(row * rows.numberColumns + slot));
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
    // If the select fails, the former rows stay on show, but the new clause and values are kept
    // for the next select().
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
    query.setForwardOnly(true); // the driver keeps no row but the current one
    Rows rows;
    if (!query.exec() || !Read_Rows(query, &rows)) {
        setLastError(query.lastError());
        return false;
    }
    // Ends the read before the views are told, so the statement is not held open while they react
    // to the reset.
    query.finish();
    revertAll();
    beginResetModel();
    Table_Rows = std::move(rows);
    endResetModel();
    return true;
}

void SqlModel::clear()
{
    Table_Rows = Rows();
    QSqlTableModel::clear();
}

bool SqlModel::Read_Rows(QSqlQuery &query, Rows *rows)
{
    const QSqlRecord record = query.record();
    rows->columns = record.count();
    rows->textColumn.resize(rows->columns);
    rows->slot.resize(rows->columns);
    for (int c = 0; c < rows->columns; ++c) {
        const bool text = record.field(c).type() == QVariant::String;
        rows->textColumn[c] = text;
        // Numbers and texts are counted apart: columns number, text, number get slots 0, 0, 1, and
        // the last cell of row 3 is then found in numbers at 3 * 2 + 1 = 7.
        rows->slot[c] = text ? rows->textColumns++ : rows->numberColumns++;
    }
    // Rows repeat their texts: each distinct one is kept once.
    QSet<QString> distinct;
    while (query.next()) {
        const int row = rows->count++;
        for (int c = 0; c < rows->columns; ++c) {
            const QVariant value = query.value(c);
            // Widened before multiplying, as in data(), so that both reach the same key and a
            // large table cannot overflow int.
            const qint64 cell = qint64(row) * rows->columns + c;
            if (rows->textColumn.at(c)) {
                QString text;
                if (value.type() != QVariant::String) {
                    rows->others.insert(cell, value);
                } else if (!value.isNull()) {
                    text = value.toString();
                    // Not the empty text: it compares equal to the null one.
                    if (!text.isEmpty())
                        text = *distinct.insert(text);
                }
                rows->texts.append(text);
                continue;
            }
            qint32 number = 0;
            const qlonglong wide = value.type() == QVariant::LongLong ? value.toLongLong() : 0;
            if (value.type() == QVariant::LongLong && wide >= std::numeric_limits<qint32>::min()
                && wide <= std::numeric_limits<qint32>::max())
                number = qint32(wide);
            else
                rows->others.insert(cell, value);
            // Appended even when the value went to others, since a skipped cell would shift all
            // later ones: 3000000000 does not fit qint32, so it goes to others and 0 stands here.
            rows->numbers.append(number);
        }
    }
    rows->numbers.squeeze();
    rows->texts.squeeze();
    // next() returns false at the end and on an error alike; lastError() tells a complete read
    // from a broken one.
    return !query.lastError().isValid();
}
