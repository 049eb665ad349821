/*
 * Shows the property locations of a command as an editable table, one row per location, and turns
 * entered values back into location fields. Reading and writing both reach the row through
 * entryAt() once isCell() has accepted the index. Property ids are resolved through the properties
 * model, so setPropertiesModel() has to come before an id can be stored. A successful edit ends in
 * dataChanged, which CommandsEditor uses to copy the list into the current command.
 */
#include "schemix/editor/commanddatamodel.h"

#include "schemix/editor/modelvalues.h"
#include "schemix/editor/propertiesmodel.h"

namespace cc::gui::kvo {

CommandDataModel::CommandDataModel(QObject *parent) : ListTableModel(staticMetaObject, parent) {}

QVariant CommandDataModel::data(const QModelIndex &index, int role) const
{
    if ((role != Qt::DisplayRole && role != Qt::EditRole) || !isCell(index))
        return QVariant();
    const PropertyLocation &location = entryAt(index);
    switch (index.column()) {
    case CDM_PropertyId: {
        // A location may have no property yet, as after appendLocation(); the prompt text then
        // stands in for the id, in the edit role too.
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
    if ((role != Qt::DisplayRole && role != Qt::EditRole) || !isCell(index))
        return false;
    PropertyLocation &location = entryAt(index);
    QString id;
    quint8 byte = 0;
    switch (index.column()) {
    case CDM_PropertyId: {
        // The QPointer turns null when the properties model is destroyed, so a later id edit is
        // refused instead of reaching a dead object.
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
        // Parsing into a local first means that a refused value leaves the location as it was.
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

void CommandDataModel::setLocations(const PropertyLocations &locations)
{
    resetEntries(locations);
}

void CommandDataModel::appendLocation()
{
    insertEntries(rowCount(), {PropertyLocation()});
}

} // namespace cc::gui::kvo
