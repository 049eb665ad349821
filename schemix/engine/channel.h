#pragma once

#include <QList>
#include <QMetaType>
#include <unordered_map>

#include "schemix/engine/basenode.h"

namespace cc {

// Where a channel is on its coordinator's network: class code and number.
struct ChannelAddress
{
    DeviceType channelClass = 0;
    quint8 number = 0;

    bool operator==(const ChannelAddress &o) const { return channelClass == o.channelClass && number == o.number; }
    bool operator!=(const ChannelAddress &o) const { return !(*this == o); }
};

// A channel's key in its coordinator's tables: the class byte, then the number.
inline quint16 channelKey(quint8 channelClass, quint8 number)
{
    return quint16(channelClass << 8 | number);
}

// The class code of a class index as answers carry it (0 to 4); 0xFF for any other.
inline quint8 channelClassOfIndex(quint8 index)
{
    return index <= 4 ? quint8(index * 0x10) : quint8(0xFF);
}

// The channel numbers set in a busy-channel bitmap, lowest bit first, from 1.
QList<Byte> busyChannelNumbers(const Bytes &bitmap);

// The leaf of the tree: one zone, output, user or sensor of a terminal. Keeps
// the values the device reports and those the user set and the device has
// not confirmed yet (pending), which win over received ones.
class Channel : public GeneralNode<ChildlessNode>
{
    Q_OBJECT
public:
    explicit Channel(const QStringList &labelPath = QStringList());

    void refresh() override;
    void detach() override;
    void executeAction(NodeActionType action, const QVariant &value) override;
    NodeType::Type type() const override { return NodeType::Channel; }
    QVariant address() const override;
    // Inaccessible unless its terminal's status is the same as its own.
    NodeStatus status() const override;
    bool hasNewData(const PropertyPtr &property) const override;
    void updateProperty(const PropertyPtr &property, const QVariant &value) override;
    QVariant newDataValue(const PropertyPtr &property) const override;
    void setNewData(const PropertyPtr &property, const QVariant &value) override;
    // A user's change: refused when it changes nothing or a device cannot
    // take it; otherwise the setter is sent and the value is pending.
    bool setPropertyFromUser(const PropertyPtr &property, const QVariant &value) override;
    void removeNewData(const PropertyPtr &property) override;
    // The channel number goes into the channel address and the NodeId.
    void setAddress(quint8 number, quint8 index) override;

    ChannelAddress channelAddress() const { return m_channelAddress; }
    void setChannelClass(quint8 code) { m_channelAddress.channelClass = code; }
    QStringList labelPath() const;
    void setLabelPath(const QStringList &path) { m_labelPath = path; }
    // The pending value becomes the shown one, marked "(*)".
    void confirmNewData(const PropertyPtr &property);
    bool hasPendingValues() const { return !m_pending.empty(); }
    bool actionFlag() const { return m_actionFlag; }
    QString occupancyText() const { return m_occupancyText; }
    // From the hub's channel table: "Zone №5", "?" without a match, "-" without a valid table.
    void updateOccupancy();

signals:
    void sig_updatePropertyChannel(cc::PropertyPtr property, cc::Byte address, uchar value);

private:
    QVariant adjustedThreshold(const QVariant &value) const;
    // Thresholds: cleaned, ranged and ordered; false to refuse.
    bool acceptThreshold(const PropertyPtr &property, QVariant &value) const;
    void rebuildMeterSetter(Message &message) const;

    ChannelAddress m_channelAddress;
    std::unordered_map<PropertyPtr, QVariant> m_pending;
    QStringList m_labelPath;
    bool m_actionFlag = false;
    QString m_occupancyText = QStringLiteral("...");
};

} // namespace cc

Q_DECLARE_METATYPE(cc::ChannelAddress)
