#include "schemix/scheme/gui/jointitemsgenerator.h"

#include <QVariantList>
#include <QVariantMap>

#include "schemix/scheme/gui/guischeme.h"

namespace cc::gui {

const JointItemsEntry *JointItemsGenerator::findEntry(const NodeId &node) const
{
    const NodeId kind(node.type(), node.deviceId());
    DeviceId classId;
    classId.setChannelClass(node.deviceId().channelClass());
    const NodeId channelClass(NodeType::Channel, classId);
    const NodeId anyNodeOfClass(NodeType::None, classId);
    for (const NodeId &key : {node, kind, channelClass, anyNodeOfClass, NodeId::makeDefault()}) {
        const auto found = m_entries.find(key);
        if (found != m_entries.end())
            return &found->second;
    }
    return nullptr;
}

QVariant JointItemsGenerator::toVariant() const
{
    QVariantMap map;
    for (const auto &entry : m_entries)
        map.insert(entry.first.toString(), QStringList{entry.second.firstPropertyId, entry.second.secondPropertyId});
    return map;
}

void JointItemsGenerator::fromVariant(const QVariant &data)
{
    m_entries.clear();
    const QVariantMap table = data.toMap().value(QStringLiteral("representation_data")).toMap();
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        if (!it.value().canConvert<QStringList>())
            continue;
        const QStringList ids = it.value().toStringList();
        if (ids.size() != 2)
            continue;
        JointItemsEntry entry;
        entry.firstPropertyId = ids.at(0);
        entry.secondPropertyId = ids.at(1);
        m_entries.emplace(NodeId(it.key()), entry);
    }
}

bool JointItemsGenerator::isApplicable(GuiScheme &scheme, const QVariant &data)
{
    fromVariant(data);
    const int count = int(scheme.columns().size());
    for (auto &entry : m_entries) {
        const int first = scheme.columnIndex(entry.second.firstPropertyId);
        if (first < count)
            entry.second.firstColumn = first;
        const int second = scheme.columnIndex(entry.second.secondPropertyId);
        if (second < count)
            entry.second.secondColumn = second;
    }
    return true;
}

QStringList JointItemsGenerator::usedPropertyIds() const
{
    QStringList ids;
    for (const auto &entry : m_entries)
        ids << entry.second.firstPropertyId << entry.second.secondPropertyId;
    return ids;
}

} // namespace cc::gui
