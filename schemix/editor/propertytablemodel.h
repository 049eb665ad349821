#pragma once

#include <QAbstractTableModel>
#include <QBrush>
#include <QMetaType>
#include <algorithm>
#include <vector>

namespace cc::gui {
class NodePropertyItem;
}

namespace cc::gui::kvo {

// Which cell delegate (and context-menu action) a representation table column
// wants; given by the tables' horizontal headers under the user role.
enum class PreferredDelegateType : int {
    Plain = 0,
    IconFile = 1,
    Color = 2,
    PropertyChoice = 3,
    NodeChoice = 4,
    RangeBound = 5,
};

// Roles that clear one part of a row's item.
enum PropertyTableRole : int {
    ResetColorRole = Qt::UserRole + 1,
    RemoveIconRole = Qt::UserRole + 2,
    RemovePropertyRole = Qt::UserRole + 3,
};

// One column of a representation table: its title (translated in the
// model's context) and the delegate it wants.
struct PropertyTableColumn
{
    const char *title;
    PreferredDelegateType delegate;
};

// Plain for a value that is neither the type nor an integer 0 ... 5.
PreferredDelegateType preferredDelegateTypeOf(const QVariant &value);
void registerPropertyTableMetaTypes();

// The part the four representation tables share: cell flags, row removal and
// the item helpers.
class PropertyTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    Qt::ItemFlags flags(const QModelIndex &index) const override;

protected:
    // Rows inserted at row, clamped into the table.
    template <typename Row>
    bool insertInto(std::vector<Row> &rows, int row, int count)
    {
        if (count <= 0)
            return false;
        row = std::clamp(row, 0, int(rows.size()));
        beginInsertRows(QModelIndex(), row, row + count - 1);
        rows.insert(rows.begin() + row, std::size_t(count), Row());
        endInsertRows();
        return true;
    }

    // The titles under the display role, the delegate types under the user
    // role, the base behaviour elsewhere.
    QVariant columnHeader(const char *context, const PropertyTableColumn *columns, int count, int section,
                          Qt::Orientation orientation, int role) const;

    template <typename Row>
    bool removeFrom(std::vector<Row> &rows, int row, int count)
    {
        const int size = int(rows.size());
        if (row < 0 || row >= size || count <= 0)
            return false;
        count = std::min(count, size - row);
        beginRemoveRows(QModelIndex(), row, row + count - 1);
        rows.erase(rows.begin() + row, rows.begin() + row + count);
        endRemoveRows();
        return true;
    }

    // The item's brush for the role, else the style's Text (foreground) or
    // Base (background) colour.
    static QBrush brushOrPalette(const NodePropertyItem &item, int role);
    // An empty path also drops the icon.
    static void setItemIconPath(NodePropertyItem &item, const QString &path);
};

} // namespace cc::gui::kvo

Q_DECLARE_METATYPE(cc::gui::kvo::PreferredDelegateType)
