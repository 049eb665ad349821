/*
 * Edits the entries of an EnumeratedGenerator as table rows, each made of a node, a value and the
 * item shown for that pair. setGenerator() copies the entries into m_rows, the cell and row
 * methods work on that copy alone, and submit() replaces the generator's entries with it. The
 * destructor submits as well, so the generator may change when the model goes away. The text, icon
 * and colour columns all edit the same item, which the preview column shows as a whole.
 */
#include "schemix/editor/enumeratedpropertytablemodel.h"

#include <QColor>

namespace cc::gui::kvo {

namespace {
// Indexed by ColumnIndex, so the order must match that enum. The texts are only marked for
// translation here; headerData() passes the same context name for the lookup.
const PropertyTableColumn kColumns[] = {
    {QT_TRANSLATE_NOOP("EnumeratedPropertyTableModel", "Node ID"), PreferredDelegateType::NodeChoice},
    {QT_TRANSLATE_NOOP("EnumeratedPropertyTableModel", "Value"), PreferredDelegateType::Plain},
    {QT_TRANSLATE_NOOP("EnumeratedPropertyTableModel", "Text"), PreferredDelegateType::Plain},
    {QT_TRANSLATE_NOOP("EnumeratedPropertyTableModel", "Icon"), PreferredDelegateType::IconFile},
    {QT_TRANSLATE_NOOP("EnumeratedPropertyTableModel", "Foreground color"), PreferredDelegateType::Color},
    {QT_TRANSLATE_NOOP("EnumeratedPropertyTableModel", "Background color"), PreferredDelegateType::Color},
    {QT_TRANSLATE_NOOP("EnumeratedPropertyTableModel", "Preview"), PreferredDelegateType::Plain},
};
} // namespace

EnumeratedPropertyTableModel::EnumeratedPropertyTableModel(QObject *parent) : PropertyTableModel(parent) {}

EnumeratedPropertyTableModel::~EnumeratedPropertyTableModel()
{
    // The members are still alive while this body runs. The virtual call resolves to this class's
    // submit(), not to an override in a derived class.
    submit();
}

void EnumeratedPropertyTableModel::setGenerator(const std::shared_ptr<EnumeratedGenerator> &generator)
{
    beginResetModel();
    m_generator = generator;
    // This discards the rows of the previous generator without writing them back; submit() has to
    // come first if they are to be kept. A null generator leaves an empty table.
    m_rows = generator ? generator->entries() : std::vector<EnumeratedEntry>();
    endResetModel();
}

int EnumeratedPropertyTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int EnumeratedPropertyTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant EnumeratedPropertyTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= ColumnCount)
        return QVariant();
    const EnumeratedEntry &row = m_rows[std::size_t(index.row())];
    const bool shown = role == Qt::DisplayRole || role == Qt::EditRole;
    switch (index.column()) {
    case KeyDeviceId:
        return shown ? QVariant::fromValue(row.node) : QVariant();
    case KeyValue:
        return shown ? QVariant(int(row.value)) : QVariant();
    case ValueText:
        return shown ? QVariant(row.item.text()) : QVariant();
    case ValueIcon:
        return role == Qt::DecorationRole ? row.item.data(Qt::DecorationRole) : QVariant();
    case ValueForegroundColor:
        // Both colour columns paint their cell background as a swatch, so even the foreground
        // colour is delivered under the background role.
        return role == Qt::BackgroundRole ? QVariant(brushOrPalette(row.item, Qt::ForegroundRole)) : QVariant();
    case ValueBackgroundColor:
        return role == Qt::BackgroundRole ? QVariant(brushOrPalette(row.item, Qt::BackgroundRole)) : QVariant();
    case ValuePreview:
        // The role is passed through unchanged, so the preview takes its text, icon and colours
        // from the item itself.
        return row.item.data(role);
    }
    return QVariant();
}

bool EnumeratedPropertyTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= ColumnCount)
        return false;
    EnumeratedEntry &row = m_rows[std::size_t(index.row())];
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        switch (index.column()) {
        case KeyDeviceId:
            row.node = value.canConvert<NodeId>() ? value.value<NodeId>() : NodeId();
            break;
        case KeyValue: {
            bool ok = false;
            // Only the low byte of a decimal number is kept, so "300" becomes 44 (300 - 256). Text
            // that is no unsigned number, such as "abc" or "-1", stores 0 and still counts as a
            // successful edit.
            const uint number = value.toString().toUInt(&ok, 10);
            row.value = ok ? quint8(number & 0xFF) : 0;
            break;
        }
        case ValueText:
            row.item.setText(value.toString());
            break;
        case ValueIcon:
            setItemIconPath(row.item, value.toString());
            break;
        case ValueForegroundColor:
        case ValueBackgroundColor: {
            // A value that yields no valid colour is refused; going back to the default goes
            // through ResetColorRole instead.
            const QColor colour = value.value<QColor>();
            if (!colour.isValid())
                return false;
            row.item.setData(index.column() == ValueForegroundColor ? Qt::ForegroundRole : Qt::BackgroundRole,
                             QBrush(colour));
            break;
        }
        default:
            return false;
        }
    } else if (role == ResetColorRole) {
        // Removing the stored brush differs from storing one: brushOrPalette() then finds none set
        // on the item.
        if (index.column() == ValueForegroundColor)
            row.item.clearData(Qt::ForegroundRole);
        else if (index.column() == ValueBackgroundColor)
            row.item.clearData(Qt::BackgroundRole);
        else
            return false;
    } else if (role == RemoveIconRole) {
        // Works from a cell in any column of the row: the call is redirected to the icon cell, and
        // the nested call sends dataChanged for that cell.
        return setData(this->index(index.row(), ValueIcon), QString(), Qt::EditRole);
    } else {
        return false;
    }
    emit dataChanged(index, index);
    return true;
}

QVariant EnumeratedPropertyTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return columnHeader("EnumeratedPropertyTableModel", kColumns, ColumnCount, section, orientation, role);
}

bool EnumeratedPropertyTableModel::insertRows(int row, int count, const QModelIndex &)
{
    return insertInto(m_rows, row, count);
}

bool EnumeratedPropertyTableModel::removeRows(int row, int count, const QModelIndex &)
{
    return removeFrom(m_rows, row, count);
}

bool EnumeratedPropertyTableModel::submit()
{
    if (!m_generator)
        return true;
    // Clearing first is what makes removed rows disappear from the generator, since the loop only
    // sets the entries that are still in the table.
    m_generator->clearEntries();
    for (const EnumeratedEntry &row : m_rows)
        m_generator->setEntry(row.node, row.value, row.item);
    return true;
}

} // namespace cc::gui::kvo
