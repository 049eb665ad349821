/*
 * Table model over the columns of a GUI scheme, one row per column object and one table column per
 * value of ColumnIndex. setColumns loads the list; after that, edits go straight into the shared
 * column objects, while createColumn and removeRows change the model's own list. Changing a
 * column's type also replaces its generator and is announced by an extra signal, so that an open
 * representation table can be rebuilt.
 */
#include "schemix/editor/columnsmodel.h"

#include <QMetaEnum>

#include "schemix/scheme/gui/guischeme.h"
#include "schemix/scheme/gui/propertyitemgenerator.h"

namespace cc::gui::kvo {

// Runs for each model constructed; registering a type again just returns the id it already has.
void registerColumnsMetaTypes()
{
    qRegisterMetaType<PropertyItemGeneratorPtr>("std::shared_ptr<cc::gui::PropertyItemGenerator>");
    qRegisterMetaType<TextIconPair>(); // with its pair converter
}

ColumnsModel::ColumnsModel(QObject *parent) : QAbstractTableModel(parent)
{
    registerColumnsMetaTypes();
}

int ColumnsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

int ColumnsModel::columnCount(const QModelIndex &parent) const
{
    // The width is the number of enum keys, so a new ColumnIndex value widens the table by itself.
    // This holds only while the values run from 0 without gaps.
    return parent.isValid() ? 0 : QMetaEnum::fromType<ColumnIndex>().keyCount();
}

QVariant ColumnsModel::data(const QModelIndex &index, int role) const
{
    const SystemModelColumnPtr column = columnAt(index);
    if (!column || index.column() >= columnCount())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        switch (index.column()) {
        case COLM_Header:
            return column->text();
        // Reading gives a word but setData expects a number, so the delegate of this column has to
        // translate between the two.
        case COLM_ColumnType:
            return representationTypeWord(int(column->type()));
        case COLM_Property:
            return column->id();
        case COLM_Tooltip:
            return column->tooltip();
        default:
            return QVariant();
        }
    case Qt::DecorationRole:
        // The icon column has only a picture: the display and edit roles return nothing for it.
        return index.column() == COLM_Icon ? QVariant(column->icon()) : QVariant();
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    // The generator is given for any cell of the row, not just for COLM_ColumnData.
    case Qt::UserRole:
        return QVariant::fromValue(column->generator());
    default:
        return QVariant();
    }
}

bool ColumnsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const SystemModelColumnPtr column = columnAt(index);
    if (!column || role != Qt::EditRole)
        return false;
    switch (index.column()) {
    case COLM_Header:
        column->setText(value.toString());
        break;
    case COLM_Property:
        column->setId(value.toString());
        break;
    case COLM_Tooltip:
        column->setTooltip(value.toString());
        break;
    case COLM_Icon:
        // Takes either a pair of path and icon or a bare path. Only the path is stored; the icon
        // inside the pair is not used.
        column->setIconPath(value.userType() == qMetaTypeId<TextIconPair>() ? value.value<TextIconPair>().first
                                                                            : value.toString());
        break;
    case COLM_ColumnType: {
        bool ok = false;
        // A value that is not a number is refused before the column changes.
        const int type = value.toInt(&ok);
        if (!ok)
            return false;
        // The order matters: the generator is made from the column, so the new type must be in
        // place first, and the new generator must be set before representationTypeChanged, whose
        // listener reopens the table at once. Setting the type it already has goes through the
        // same steps.
        column->setType(RepresentationType(type));
        column->setGenerator(createGeneratorForColumn(*column));
        emit dataChanged(index, index);
        emit representationTypeChanged(index);
        return true;
    }
    default:
        return false;
    }
    emit dataChanged(index, index);
    return true;
}

QVariant ColumnsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        switch (section) {
        case COLM_Header:
            return tr("Name");
        case COLM_ColumnType:
            return tr("Type");
        case COLM_Property:
            return tr("Property");
        case COLM_Tooltip:
            return tr("Tooltip");
        case COLM_Icon:
            return tr("Icon");
        case COLM_ColumnData:
            return tr("Column data");
        default:
            break;
        }
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ColumnsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
}

bool ColumnsModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || row >= rowCount() || count < 1)
        return false;
    // A count reaching past the end is cut: with 5 rows, removing 4 from row 3 removes rows 3 and
    // 4. Qt is told the last row inclusively, while erase takes the position after it.
    count = qMin(count, rowCount() - row);
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    m_columns.erase(m_columns.begin() + row, m_columns.begin() + row + count);
    endRemoveRows();
    return true;
}

// The reset makes views drop their indexes and selection, so a current row has to be chosen again
// afterwards.
void ColumnsModel::setColumns(const GuiScheme &scheme)
{
    beginResetModel();
    m_columns = scheme.columns();
    endResetModel();
}

// Inserts after the given row, not before it. With 3 columns, row 0 gives position 1, row 2 or
// anything higher gives 3, and a negative row gives 0. The name takes the count from before the
// insertion, here "NewColumn3" when untranslated, and serves as both id and header text.
bool ColumnsModel::createColumn(int row)
{
    const int size = rowCount();
    const int position = row < 0 ? 0 : (row < size ? row + 1 : size);
    beginInsertRows(QModelIndex(), position, position);
    auto column = std::make_shared<SystemModelColumn>();
    const QString name = tr("NewColumn") + QString::number(size);
    column->setId(name);
    column->setText(name);
    column->setType(RepresentationType::Default);
    m_columns.insert(m_columns.begin() + position, column);
    endInsertRows();
    return true;
}

// Gives null for an invalid index or a row out of range, which data and setData rely on for their
// own checks. The index's model is not compared, so callers must pass an index of this model.
SystemModelColumnPtr ColumnsModel::columnAt(const QModelIndex &index) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return nullptr;
    return m_columns[std::size_t(index.row())];
}

} // namespace cc::gui::kvo
