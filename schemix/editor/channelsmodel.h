#pragma once

#include "schemix/editor/listtablemodel.h"
#include <memory>
#include <vector>

#include "schemix/scheme/channeldescription.h"

namespace cc::gui {
class NodeNameStore;
}

namespace cc::gui::kvo {

// The channel descriptions of the scheme, edited in place (as the properties
// model), one column per field of a channel and of its DeviceId.
class ChannelsModel : public ListTableModel<std::shared_ptr<ChannelDescription>>
{
    Q_OBJECT
public:
    enum ColumnIndex {
        CM_Id,
        CM_Name,
        CM_ChannelComment,
        CM_ChannelClass,
        CM_ChannelVersion,
        CM_ChannelSubtype,
        CM_AllowCommunicationAlways,
        CM_HasSoundIndication,
        CM_HasOuterPower,
        CM_HasBackupPower,
        CM_ChannelCharacteristic,
        CM_ChannelDeviceId,
        CM_ChannelProperties,
        CM_AvailableProperties,
    };
    Q_ENUM(ColumnIndex)

    using ChannelsVector = std::vector<std::shared_ptr<ChannelDescription>>;

    explicit ChannelsModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Only before an existing row; createChannel is the way to append.
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

    // A default channel at the row, clamped to 0 .. rowCount.
    void createChannel(int row);
    void setChannels(const ChannelsVector &channels);
    ChannelsVector channelList() const { return m_entries; }
    std::shared_ptr<ChannelDescription> channelAt(const QModelIndex &index) const;
    int rowOfId(const QString &id) const;
    int rowOfDeviceId(const DeviceId &id) const;
    // The "Default name" text of the first channel with that DeviceId; empty when none.
    QString channelName(const DeviceId &id) const;
    void setNodeNameStore(NodeNameStore *nodeNames);
    NodeNameStore *nodeNameStore() const { return m_nodeNames; }
    // Exchanges the rows of two indexes of different rows.
    bool swapRows(const QModelIndex &from, const QModelIndex &to);

signals:
    // Inside the removal, before the rows leave the list.
    void channelsAboutToBeRemoved(ChannelsVector channels);
    void channelUserIdChanged(QString oldId, QString newId);
    void channelPropertiesChanged();

private:
    bool setField(ChannelDescription &channel, int column, const QVariant &value);
    void moveEntry(int from, int to);
    void aboutToErase(const ChannelsVector &channels) override;

    NodeNameStore *m_nodeNames = nullptr;
};

} // namespace cc::gui::kvo
