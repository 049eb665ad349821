/*
 * Deletes the rows behind a selection with one removeRows call per row, relying on the model to
 * announce each removal so that Qt moves or invalidates the collected persistent indexes.
 */
#include "schemix/editor/removeselectedrows.h"

#include <QAbstractItemModel>
#include <QPersistentModelIndex>
#include <QVector>

namespace cc::gui::kvo {

void removeSelectedRows(QAbstractItemModel *model, const QModelIndexList &indexes)
{
    if (!model)
        return;
    QVector<QPersistentModelIndex> rows;
    rows.reserve(indexes.size());
    for (const QModelIndex &index : indexes) {
        if (index.isValid() && index.model() == model)
            rows.append(QPersistentModelIndex(index));
    }
    for (const QPersistentModelIndex &row : rows) {
        // A further cell of a row already removed is invalid by now.
        if (row.isValid())
            model->removeRows(row.row(), 1, row.parent());
    }
}

} // namespace cc::gui::kvo
