/*
 * Shows one terminal description per row and writes edits straight into the shared description
 * objects, or into the name store when a name is edited. The store is optional: without it the
 * name cells read "-" and setData refuses them. The channel-name columns map by position to the
 * terminal's channels, so one terminal may fill fewer of them than another. Code that changes a
 * terminal directly must call refreshTerminalRow, since only edits through setData announce
 * themselves.
 */
#include "schemix/editor/terminalsmodel.h"

#include "schemix/editor/editorroles.h"
#include "schemix/editor/modelvalues.h"
#include "schemix/scheme/nodenamestore.h"

namespace cc::gui::kvo {

namespace {
const QString kNone = QStringLiteral("-");
// Must equal the number of TM_Channel…Name columns, which have to stay adjacent in the enum
// because channelPosition computes with their distance.
constexpr int kNamedChannels = 4;

// Names are stored under the plain key, as the names file gives them.
NodeNameKey terminalKey(const TerminalDescription &terminal)
{
    return NodeNameKey(NodeType::Terminal, terminal.id());
}

// The store finds the stored name through the description id as well, and
// generates the terminal's DeviceId text (rather than a debug line and
// "ff ff ff") when there is none.
NodeNameKey terminalDisplayKey(const TerminalDescription &terminal)
{
    // Starts from the storage key and replaces only the node id, so the description id stays the
    // same in both keys.
    NodeNameKey key = terminalKey(terminal);
    key.nodeId = NodeId(NodeType::Terminal, terminal.deviceId());
    return key;
}

// Channel names belong to the channel description at that position, not to the terminal.
NodeNameKey channelKey(const ChannelDescription &channel, int position)
{
    return NodeNameKey(NodeType::Channel, channel.id(), position);
}
} // namespace

TerminalsModel::TerminalsModel(QObject *parent) : ListTableModel(staticMetaObject, parent) {}

// TM_Channel1Name is 5, so column 5 gives 0 and column 8 gives 3; columns 0 to 4, column 9 and -1
// give -1.
int TerminalsModel::channelPosition(int column)
{
    return column >= TM_Channel1Name && column < TM_Channel1Name + kNamedChannels ? column - TM_Channel1Name : -1;
}

QVariant TerminalsModel::data(const QModelIndex &index, int role) const
{
    if (!isCell(index))
        return QVariant();
    const auto &terminal = entryAt(index);
    if (!terminal)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    // Both roles give the same value, so an editor opens with the text the cell shows.
    case Qt::EditRole: {
        const int position = channelPosition(index.column());
        if (position >= 0) {
            const ChannelDescriptionPtr channel = terminal->channelAt(std::size_t(position));
            // The terminal has no channel at this position, or there is no store to ask for its
            // name.
            if (!channel || !m_nodeNames)
                return kNone;
            return m_nodeNames->displayName(channelKey(*channel, position));
        }
        switch (index.column()) {
        case TM_Id: return terminal->id();
        // This cell shows the first channel's id, whereas IdRole gives the id kept in the terminal
        // itself.
        case TM_DeviceId: {
            const ChannelDescriptionPtr first = terminal->channelAt(0);
            return first ? first->deviceId().toString() : kNone;
        }
        case TM_TerminalName: return m_nodeNames ? m_nodeNames->displayName(terminalDisplayKey(*terminal)) : kNone;
        // The list itself rather than text; the terminals editor fills its channel table from it.
        case TM_TerminalChannels: return QVariant::fromValue(terminal->channels());
        default: return QVariant();
        }
    }
    // This role and the id role describe the terminal, so they answer alike in every column of the
    // row.
    case DescriptionRole: return QVariant::fromValue(terminal);
    case IdRole: return QVariant::fromValue(terminal->deviceId());
    default: return QVariant();
    }
}

// Returns true only after something was written and dataChanged was emitted. A name edit goes to
// the store, the other edits to the description.
bool TerminalsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!isCell(index))
        return false;
    const auto &terminal = entryAt(index);
    if (!terminal)
        return false;
    if (role == IdRole) {
        // A value that is no DeviceId gives the invalid id.
        terminal->setDeviceId(value.userType() == qMetaTypeId<DeviceId>() ? value.value<DeviceId>() : DeviceId());
        // The id role may be set through any column, so the dependent cells are announced as well
        // as the cell that was addressed.
        refreshTerminalRow(index);
        emit dataChanged(index, index);
        return true;
    }
    QString text;
    if ((role != Qt::DisplayRole && role != Qt::EditRole) || !model_values::text(value, &text))
        return false;
    const int position = channelPosition(index.column());
    if (position >= 0) {
        const ChannelDescriptionPtr channel = terminal->channelAt(std::size_t(position));
        if (!channel || !m_nodeNames)
            return false;
        // An empty text drops the stored name so that the generated one shows again.
        if (text.isEmpty())
            m_nodeNames->remove(channelKey(*channel, position));
        else
            m_nodeNames->setName(channelKey(*channel, position), text);
    } else if (index.column() == TM_Id) {
        // Read before setId overwrites it, because the signal carries both ids. The terminal's
        // name key is built from this id, so a name stored under the old id is no longer found by
        // the new key alone.
        const QString oldId = terminal->id();
        terminal->setId(text);
        emit terminalUserIdChanged(oldId, text);
    } else if (index.column() == TM_TerminalName && m_nodeNames) {
        // Writes under the plain key; the display key is for lookup only.
        m_nodeNames->setName(terminalKey(*terminal), text);
    } else {
        // Reached by the device id and channel-list columns, and by the terminal name when no
        // store is set.
        return false;
    }
    emit dataChanged(index, index);
    return true;
}

QVariant TerminalsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        switch (section) {
        case TM_Id: return tr("Name ID");
        case TM_DeviceId: return tr("Device ID");
        case TM_TerminalName: return tr("Name");
        case TM_TerminalChannels: return tr("Terminal channels");
        case TM_AvailableChannels: return tr("Available channels");
        case TM_Channel1Name: return tr("Channel 1");
        case TM_Channel2Name: return tr("Channel 2");
        case TM_Channel3Name: return tr("Channel 3");
        case TM_Channel4Name: return tr("Channel 4");
        default: break;
        }
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TerminalsModel::flags(const QModelIndex &index) const
{
    if (!isCell(index))
        return Qt::NoItemFlags;
    const Qt::ItemFlags shown = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    const auto &terminal = entryAt(index);
    const int position = channelPosition(index.column());
    bool editable = index.column() == TM_Id || index.column() == TM_TerminalName;
    // Matches setData, which refuses a channel-name cell without a channel.
    if (position >= 0)
        editable = terminal && terminal->channelAt(std::size_t(position));
    return editable ? shown | Qt::ItemIsEditable : shown;
}

void TerminalsModel::setTerminals(const TerminalsVector &terminals)
{
    resetEntries(terminals);
}

// Keeps a plain pointer and does not take ownership, so the store must outlive its use here. Null
// is allowed and turns the name cells to "-".
void TerminalsModel::setNodeNames(NodeNameStore *nodeNames)
{
    m_nodeNames = nodeNames;
    // All cells are announced since any name may differ in the new store. An empty model has no
    // last row to build the range from.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void TerminalsModel::insertTerminal(int row)
{
    insertEntries(row, {std::make_shared<TerminalDescription>()});
}

// The signal hands out shared pointers, so a listener can keep the terminals alive beyond the
// removal.
void TerminalsModel::aboutToErase(const TerminalsVector &terminals)
{
    emit terminalsAboutToBeRemoved(terminals);
}

// Gives null for a row out of range, including the -1 of an invalid index, so callers can pass
// index.row() unchecked.
std::shared_ptr<TerminalDescription> TerminalsModel::terminalAt(int row) const
{
    return row >= 0 && row < rowCount() ? m_entries[std::size_t(row)] : std::shared_ptr<TerminalDescription>();
}

NodeId TerminalsModel::channelNodeId(const QModelIndex &index) const
{
    // A foreign index is rejected because its row would pick an unrelated terminal here.
    const auto terminal = index.isValid() && index.model() == this ? terminalAt(index.row()) : nullptr;
    const int position = channelPosition(index.column());
    const ChannelDescriptionPtr channel =
        terminal && position >= 0 ? terminal->channelAt(std::size_t(position)) : ChannelDescriptionPtr();
    return channel ? channel->nodeId() : NodeId::makeDefault();
}

// Does nothing for an index that is foreign or whose row no longer exists. Two signals are sent
// because the cells are not adjacent: column 1 and columns 5 to 8.
void TerminalsModel::refreshTerminalRow(const QModelIndex &index)
{
    if (!index.isValid() || index.model() != this || index.row() >= rowCount())
        return;
    const int row = index.row();
    emit dataChanged(this->index(row, TM_DeviceId), this->index(row, TM_DeviceId));
    emit dataChanged(this->index(row, TM_Channel1Name), this->index(row, TM_Channel4Name));
}

} // namespace cc::gui::kvo
