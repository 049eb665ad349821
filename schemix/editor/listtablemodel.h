#pragma once

#include <QAbstractTableModel>
#include <QMetaEnum>
#include <QtGlobal>
#include <functional>
#include <vector>

#include "schemix/editor/editormetatypes.h"
#include "schemix/editor/modelvalues.h"

namespace cc::gui::kvo {

// What the editor's table models share: one flat list of entries, one row
// each, and a column count taken from the model's registered ColumnIndex
// enumeration (its key count).
template <typename Entry>
class ListTableModel : public QAbstractTableModel
{
public:
    using Entries = std::vector<Entry>;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_entries.size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_columns.keyCount();
    }
    // Every cell can be edited; models with read-only cells narrow it.
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
    }
    // Refuses a first row outside the list; the count is cut to the rows there are.
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override
    {
        if (parent.isValid() || row < 0 || row >= rowCount() || count < 1)
            return false;
        count = qMin(count, rowCount() - row);
        beginRemoveRows(QModelIndex(), row, row + count - 1);
        const auto first = m_entries.begin() + row;
        aboutToErase(Entries(first, first + count));
        m_entries.erase(first, first + count);
        endRemoveRows();
        rowsChanged();
        return true;
    }

protected:
    // The model's own meta-object, for its ColumnIndex enumeration.
    ListTableModel(const QMetaObject &modelMetaObject, QObject *parent)
        : QAbstractTableModel(parent),
          m_columns(modelMetaObject.enumerator(modelMetaObject.indexOfEnumerator("ColumnIndex")))
    {
        registerEditorMetaTypes();
    }

    bool isCell(const QModelIndex &index) const { return model_values::isCell(this, index); }
    Entry &entryAt(const QModelIndex &index) { return m_entries[std::size_t(index.row())]; }
    const Entry &entryAt(const QModelIndex &index) const { return m_entries[std::size_t(index.row())]; }

    // The first row whose entry matches; -1 when none.
    int firstRow(const std::function<bool(const Entry &)> &matches) const
    {
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            if (matches(m_entries[i]))
                return int(i);
        }
        return -1;
    }

    void resetEntries(const Entries &entries)
    {
        beginResetModel();
        m_entries = entries;
        endResetModel();
    }
    // Inserts at the row, clamped to 0 .. rowCount (a row past the end appends).
    void insertEntries(int row, const Entries &entries)
    {
        if (entries.empty())
            return;
        row = qBound(0, row, rowCount());
        beginInsertRows(QModelIndex(), row, row + int(entries.size()) - 1);
        m_entries.insert(m_entries.begin() + row, entries.begin(), entries.end());
        endInsertRows();
        rowsChanged();
    }

    // Called inside a removal, before the entries leave the list.
    virtual void aboutToErase(const Entries &) {}
    // Called after rows were inserted or removed.
    virtual void rowsChanged() {}

    QMetaEnum m_columns;
    Entries m_entries;
};

} // namespace cc::gui::kvo
