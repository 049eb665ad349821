#pragma once

#include "schemix/editor/listtablemodel.h"
#include <memory>
#include <vector>

#include "schemix/scheme/terminaldescription.h"

namespace cc::gui {
class NodeNameStore;
}

namespace cc::gui::kvo {

// The terminal descriptions of the scheme, edited in place; their display
// names and those of their first four channels live in the name store.
class TerminalsModel : public ListTableModel<std::shared_ptr<TerminalDescription>>
{
    Q_OBJECT
public:
    enum ColumnIndex {
        TM_Id,
        TM_DeviceId,
        TM_TerminalName,
        TM_TerminalChannels,
        TM_AvailableChannels,
        TM_Channel1Name,
        TM_Channel2Name,
        TM_Channel3Name,
        TM_Channel4Name,
    };
    Q_ENUM(ColumnIndex)

    using TerminalsVector = std::vector<std::shared_ptr<TerminalDescription>>;

    explicit TerminalsModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // The id role takes a cc::DeviceId as the terminal's own id.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    void setTerminals(const TerminalsVector &terminals);
    TerminalsVector terminals() const { return m_entries; }
    void setNodeNames(NodeNameStore *nodeNames);
    NodeNameStore *nodeNames() const { return m_nodeNames; }
    // A new terminal at the row, clamped to 0 .. rowCount.
    void insertTerminal(int row);
    std::shared_ptr<TerminalDescription> terminalAt(int row) const;
    // The node of the channel a channel-name cell shows; the default NodeId
    // for any other cell.
    NodeId channelNodeId(const QModelIndex &index) const;
    // The cells that follow the terminal's channels: "Device ID" and the names.
    void refreshTerminalRow(const QModelIndex &index);

    // Position of the channel a channel-name column shows; -1 for other columns.
    static int channelPosition(int column);

signals:
    // Inside the removal, before the rows leave the list.
    void terminalsAboutToBeRemoved(TerminalsVector terminals);
    void terminalUserIdChanged(QString oldId, QString newId);

private:
    void aboutToErase(const TerminalsVector &terminals) override;

    NodeNameStore *m_nodeNames = nullptr;
};

} // namespace cc::gui::kvo
