/*
 * Shows the scheme's channels as an editable table with one row per shared ChannelDescription and
 * one column per field. An edit enters through setData, which hands it to setField and, once it is
 * accepted, announces the cells whose text depends on it. Version, subtype, the power and sound
 * flags and the characteristic are packed in the channel's DeviceId, so they are read from it and
 * written back through a changed copy. Display names are kept in the NodeNameStore under the
 * channel's id, so they can be shown and edited only after setNodeNameStore has been given a
 * store.
 */
#include "schemix/editor/channelsmodel.h"

#include "schemix/editor/editorroles.h"
#include "schemix/editor/modelvalues.h"
#include "schemix/scheme/nodenamestore.h"

namespace cc::gui::kvo {

namespace {
const QString kNoName = QStringLiteral("-");

// The name belongs to the id, not to the row: once a channel's id changes, this key leads to a
// different name entry.
NodeNameKey channelKey(const ChannelDescription &channel)
{
    return NodeNameKey(NodeType::Channel, channel.id());
}

// Plain lower-case hex without prefix or padding: 10 gives "a", 31 gives "1f".
QString hexText(uint value)
{
    return QString::number(value, 16);
}
} // namespace

ChannelsModel::ChannelsModel(QObject *parent) : ListTableModel(staticMetaObject, parent) {}

QVariant ChannelsModel::data(const QModelIndex &index, int role) const
{
    if (!isCell(index))
        return QVariant();
    const auto &channel = entryAt(index);
    // A row may hold a null pointer; its cells then stay blank for every role.
    if (!channel)
        return QVariant();
    const DeviceId id = channel->deviceId();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        switch (index.column()) {
        case CM_Id: return channel->id();
        case CM_Name: return m_nodeNames ? m_nodeNames->displayName(channelKey(*channel)) : kNoName;
        case CM_ChannelComment: return channel->comment();
        case CM_ChannelClass: return channelClassText(channel->channelClass());
        case CM_ChannelVersion: return hexText(id.version());
        case CM_ChannelSubtype: return hexText(id.subtype());
        case CM_AllowCommunicationAlways: return id.alwaysConnected();
        case CM_HasSoundIndication: return id.soundIndication();
        case CM_HasOuterPower: return id.externalPower();
        case CM_HasBackupPower: return id.backupPower();
        case CM_ChannelCharacteristic: return int(id.characteristic());
        case CM_ChannelDeviceId: return id.toString();
        // Read-only: setField has no case for this column and flags() takes its editable bit away.
        case CM_ChannelProperties: return QVariant::fromValue(channel->properties());
        default: return QVariant();
        }
    // These roles ignore the column, so any cell of the row gives the channel and its ids.
    case DescriptionRole: return QVariant::fromValue(channel);
    case IdRole: return channel->id();
    case DeviceIdRole: return QVariant::fromValue(id);
    case NodeIdRole: return QVariant::fromValue(channel->nodeId());
    default: return QVariant();
    }
}

// Writes one cell and returns false if the value is refused, before the channel is touched.
// Columns stored in the channel itself or in the name store write and return true at once. Columns
// stored in the DeviceId change only the local copy and break out of the switch, so that the
// single setDeviceId at the end stores it.
bool ChannelsModel::setField(ChannelDescription &channel, int column, const QVariant &value)
{
    DeviceId id = channel.deviceId();
    QString text;
    quint8 byte = 0;
    bool on = false;
    DeviceType code = 0;
    switch (column) {
    case CM_Id:
        if (!model_values::text(value, &text))
            return false;
        {
            // The old id is saved before setId overwrites it because the signal carries both.
            // Directly connected listeners already see the new id on the channel, but run before
            // setData announces the changed cells.
            const QString oldId = channel.id();
            channel.setId(text);
            emit channelUserIdChanged(oldId, text);
        }
        return true;
    case CM_Name:
        // Without a store there is nowhere to keep a name, so the edit is refused.
        if (!m_nodeNames || !model_values::text(value, &text))
            return false;
        m_nodeNames->setName(channelKey(channel), text);
        return true;
    case CM_ChannelComment:
        if (!model_values::text(value, &text))
            return false;
        channel.setComment(text);
        return true;
    case CM_ChannelClass:
        if (!model_values::channelClass(value, &code))
            return false;
        channel.setChannelClass(code);
        return true;
    case CM_ChannelVersion:
    case CM_ChannelSubtype:
        if (!model_values::hexByte(value, &byte))
            return false;
        if (column == CM_ChannelVersion)
            id.setVersion(byte);
        else
            id.setSubtype(byte);
        break;
    case CM_AllowCommunicationAlways:
    case CM_HasSoundIndication:
    case CM_HasOuterPower:
    case CM_HasBackupPower:
        if (!model_values::flag(value, &on))
            return false;
        switch (column) {
        case CM_AllowCommunicationAlways: id.setAlwaysConnected(on); break;
        case CM_HasSoundIndication: id.setSoundIndication(on); break;
        case CM_HasOuterPower: id.setExternalPower(on); break;
        // Only CM_HasBackupPower is left here, since the outer cases let in just these four
        // columns.
        default: id.setBackupPower(on); break;
        }
        break;
    case CM_ChannelCharacteristic:
        if (!model_values::lowByte(value, &byte))
            return false;
        id.setCharacteristic(byte);
        break;
    case CM_ChannelDeviceId:
        if (!model_values::text(value, &text))
            return false;
        // The copy is replaced whole, not merged. A refused text returns before setDeviceId, so
        // the channel keeps its former id.
        id = DeviceId(text);
        // Only a whole valid id is taken; FF anywhere means the text did not parse.
        if (!id.isValid())
            return false;
        break;
    default:
        return false;
    }
    channel.setDeviceId(id);
    return true;
}

// The display role is accepted as an edit as well. Views are told only after setField has
// succeeded, and the cells to refresh depend on which others are derived from the edited field.
bool ChannelsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if ((role != Qt::EditRole && role != Qt::DisplayRole) || !isCell(index))
        return false;
    const auto &channel = entryAt(index);
    if (!channel || !setField(*channel, index.column(), value))
        return false;
    const int row = index.row();
    switch (index.column()) {
    // The version, subtype, flag and characteristic cells are all read from the DeviceId, so the
    // whole row is refreshed.
    case CM_ChannelDeviceId:
        emit dataChanged(this->index(row, 0), this->index(row, columnCount() - 1));
        break;
    case CM_Id:
        // The display name is looked up by the id.
        emit dataChanged(this->index(row, CM_Id), this->index(row, CM_Name));
        break;
    case CM_ChannelClass:
    case CM_ChannelVersion:
    case CM_ChannelSubtype:
        // Two separate signals, because the cells between the edited one and the device id do not
        // change.
        emit dataChanged(index, index);
        emit dataChanged(this->index(row, CM_ChannelDeviceId), this->index(row, CM_ChannelDeviceId));
        break;
    default:
        emit dataChanged(index, index);
        // Relies on the enum order: the five columns from CM_AllowCommunicationAlways to
        // CM_ChannelCharacteristic are parts of the DeviceId, so its text changes with them. A
        // column added inside this range would refresh the device id too.
        if (index.column() >= CM_AllowCommunicationAlways && index.column() <= CM_ChannelCharacteristic)
            emit dataChanged(this->index(row, CM_ChannelDeviceId), this->index(row, CM_ChannelDeviceId));
        break;
    }
    return true;
}

// Sections without a case, such as CM_ChannelComment, fall through to Qt's default title, the
// section number plus one: 3 for the comment column.
QVariant ChannelsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        switch (section) {
        case CM_Id: return tr("Name ID");
        case CM_Name: return tr("Default name");
        case CM_ChannelClass: return tr("Class");
        case CM_ChannelVersion: return tr("Version");
        case CM_ChannelSubtype: return tr("Subtype");
        case CM_AllowCommunicationAlways: return tr("Always connected");
        case CM_HasSoundIndication: return tr("Sound indication");
        case CM_HasOuterPower: return tr("External power");
        case CM_HasBackupPower: return tr("Backup power");
        case CM_ChannelCharacteristic: return tr("Characteristic");
        case CM_ChannelDeviceId: return tr("Device ID");
        case CM_ChannelProperties: return tr("Channel properties");
        case CM_AvailableProperties: return tr("All properties");
        default: break;
        }
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ChannelsModel::flags(const QModelIndex &index) const
{
    // Covers the last two enum values, CM_ChannelProperties and CM_AvailableProperties. A column
    // added after them would become read-only as well.
    if (index.column() >= CM_ChannelProperties)
        return ListTableModel::flags(index) & ~Qt::ItemIsEditable;
    return ListTableModel::flags(index);
}

bool ChannelsModel::insertRows(int row, int count, const QModelIndex &parent)
{
    // On an empty model rowCount() is 0, so this refuses any row; the first channel has to come
    // from createChannel or setChannels.
    if (parent.isValid() || row < 0 || row >= rowCount() || count < 1)
        return false;
    ChannelsVector added;
    // Each row needs its own object: with one shared pointer, an edit in one new row would show in
    // the others.
    for (int i = 0; i < count; ++i)
        added.push_back(std::make_shared<ChannelDescription>());
    insertEntries(row, added);
    return true;
}

void ChannelsModel::createChannel(int row)
{
    insertEntries(row, {std::make_shared<ChannelDescription>()});
}

void ChannelsModel::setChannels(const ChannelsVector &channels)
{
    resetEntries(channels);
}

// Called by the base class during a removal. The list holds shared pointers, so the channels stay
// alive while listeners work with them.
void ChannelsModel::aboutToErase(const ChannelsVector &channels)
{
    emit channelsAboutToBeRemoved(channels);
}

std::shared_ptr<ChannelDescription> ChannelsModel::channelAt(const QModelIndex &index) const
{
    // An index of another model, such as a proxy, could carry a row number that means a different
    // channel here, so it gives null.
    if (!index.isValid() || index.model() != this || index.row() >= rowCount())
        return std::shared_ptr<ChannelDescription>();
    return entryAt(index);
}

// Null entries are skipped. A negative result means that no channel matches, which channelName
// tests for.
int ChannelsModel::rowOfId(const QString &id) const
{
    return firstRow([&id](const ChannelDescriptionPtr &channel) { return channel && channel->id() == id; });
}

int ChannelsModel::rowOfDeviceId(const DeviceId &id) const
{
    return firstRow([&id](const ChannelDescriptionPtr &channel) { return channel && channel->deviceId() == id; });
}

// Goes through data(), so the text is the one the table shows, including "-" when no name store is
// set.
QString ChannelsModel::channelName(const DeviceId &id) const
{
    const int row = rowOfDeviceId(id);
    return row < 0 ? QString() : data(index(row, CM_Name)).toString();
}

void ChannelsModel::setNodeNameStore(NodeNameStore *nodeNames)
{
    // The pointer is only kept, not owned.
    m_nodeNames = nodeNames;
    // With no rows, rowCount() - 1 would be -1 and there would be no valid cell to announce.
    if (rowCount() > 0)
        emit dataChanged(index(0, CM_Name), index(rowCount() - 1, CM_Name));
}

// Moves one entry so that it ends at position "to", counted after it has been taken out. With A B
// C D, moving 0 to 2 announces destination 3 to Qt, leaves B C D after the erase and ends as B C A
// D. The two positions must differ, as Qt rejects a move of a row onto itself.
void ChannelsModel::moveEntry(int from, int to)
{
    // Qt's move names the row the entry goes before; moving down skips one more.
    beginMoveRows(QModelIndex(), from, from, QModelIndex(), from < to ? to + 1 : to);
    // A copy of the shared pointer, which keeps the channel alive between erase and insert.
    auto entry = m_entries[std::size_t(from)];
    m_entries.erase(m_entries.begin() + from);
    m_entries.insert(m_entries.begin() + to, entry);
    endMoveRows();
}

bool ChannelsModel::swapRows(const QModelIndex &from, const QModelIndex &to)
{
    if (!from.isValid() || !to.isValid() || from.model() != this || to.model() != this || from.row() == to.row())
        return false;
    const int low = qMin(from.row(), to.row());
    const int high = qMax(from.row(), to.row());
    // Two moves exchange rows that are not neighbours; one does for neighbours.
    moveEntry(low, high);
    // After the first move the entry from "high" stands one row higher, at high - 1. Swapping 0
    // and 3 in A B C D gives B C D A, then moving 2 to 0 gives D B C A. For neighbours high - 1
    // equals low and the swap is already done.
    if (high - 1 != low)
        moveEntry(high - 1, low);
    return true;
}

} // namespace cc::gui::kvo
