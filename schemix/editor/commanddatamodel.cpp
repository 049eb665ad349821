#include "schemix/editor/commanddatamodel.h"

#include "schemix/editor/modelvalues.h"
#include "schemix/editor/propertiesmodel.h"
#include "schemix/editor/editormetatypes.h"

namespace cc::gui::kvo {

CommandDataModel::CommandDataModel(QObject *parent)
    : QAbstractTableModel(parent),
      m_columns(staticMetaObject.enumerator(staticMetaObject.indexOfEnumerator("ColumnIndex")))
{
    registerEditorMetaTypes();
}

int CommandDataModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_locations.size());
}

int CommandDataModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns.keyCount();
}

QVariant CommandDataModel::data(const QModelIndex &index, int role) const
{
    if ((role != Qt::DisplayRole && role != Qt::EditRole)
        || !model_values::isCell(this, index))
        return QVariant();
    const PropertyLocation &location = m_locations[std::size_t(index.row())];
    switch (index.column()) {
    case CDM_PropertyId: {
        const PropertyDescriptionPtr property = location.property();
        return property ? property->id() : tr("Select property");
    }
    case CDM_Byte: return int(location.byte);
    case CDM_FirstBit: return int(location.firstBit);
    case CDM_LastBit: return int(location.lastBit);
    default: return QVariant();
    }
}

bool CommandDataModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if ((role != Qt::DisplayRole && role != Qt::EditRole)
        || !model_values::isCell(this, index))
        return false;
    PropertyLocation &location = m_locations[std::size_t(index.row())];
    QString id;
    quint8 byte = 0;
    switch (index.column()) {
    case CDM_PropertyId: {
        if (!m_propertiesModel || !model_values::text(value, &id))
            return false;
        const PropertyDescriptionPtr property = m_propertiesModel->property(id);
        if (!property)
            return false;
        location.setProperty(property);
        break;
    }
    case CDM_Byte:
    case CDM_FirstBit:
    case CDM_LastBit:
        if (!model_values::lowByte(value, &byte))
            return false;
        if (index.column() == CDM_Byte)
            location.byte = byte;
        else if (index.column() == CDM_FirstBit)
            location.firstBit = byte;
        else
            location.lastBit = byte;
        break;
    default:
        return false;
    }
    emit dataChanged(index, index);
    return true;
}

QVariant CommandDataModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        switch (section) {
        case CDM_PropertyId: return tr("Property");
        case CDM_Byte: return tr("Byte");
        case CDM_FirstBit: return tr("First bit");
        case CDM_LastBit: return tr("Last bit");
        default: break;
        }
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags CommandDataModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
}

bool CommandDataModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || row >= rowCount() || count < 1)
        return false;
    count = qMin(count, rowCount() - row);
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    m_locations.erase(m_locations.begin() + row, m_locations.begin() + row + count);
    endRemoveRows();
    return true;
}

void CommandDataModel::setLocations(const PropertyLocations &locations)
{
    beginResetModel();
    m_locations = locations;
    endResetModel();
}

void CommandDataModel::appendLocation()
{
    const int row = rowCount();
    beginInsertRows(QModelIndex(), row, row);
    m_locations.emplace_back();
    endInsertRows();
}

} // namespace cc::gui::kvo
