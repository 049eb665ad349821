/*
 * Builds the item of a cell that joins two other columns, from a table that maps nodes to pairs of
 * column ids. isApplicable reads the table and turns the ids into column indexes, which has to
 * happen before generateItem uses them, as fromVariant alone leaves them at -1. generateItem looks
 * the entry up through findEntry, then refers to a channel's two items or lets addToSummary
 * collect those of a terminal's channels.
 */
#include "schemix/scheme/gui/jointitemsgenerator.h"

#include <QColor>
#include <QVariantList>
#include <QVariantMap>
#include <memory>

#include "schemix/scheme/gui/guischeme.h"
#include "schemix/scheme/gui/nodeitem.h"
#include "schemix/scheme/gui/nodepropertyitem.h"

namespace cc::gui {

namespace {
// Adds the channel's item to a terminal's summary. A channel without the item
// ends the summary; a later channel starts a new one.
void addToSummary(std::unique_ptr<NodePropertyItem> &summary, const NodePropertyItem *item, int position)
{
    // With "A" and "B" at channels 1 and 2, no item at 3 and "D" at 4, the summary ends as "4:D;
    // ".
    if (!item) {
        summary.reset();
        return;
    }
    if (!summary)
        summary = std::make_unique<NodePropertyItem>();
    if (!item->text().isEmpty())
        summary->setText(QStringLiteral("%1%2:%3; ").arg(summary->text()).arg(position).arg(item->text()));
    // Opaque black is also the colour of a default QBrush. Black and white are passed over, and of
    // the other colours the last channel's stays.
    const QColor colour = item->background().color();
    if (colour != QColor(0, 0, 0, 255) && colour != QColor(255, 255, 255, 255))
        summary->setBackground(item->background());
}
} // namespace

const JointItemsEntry *JointItemsGenerator::findEntry(const NodeId &node) const
{
    const NodeId kind(node.type(), node.deviceId());
    DeviceId classId;
    classId.setChannelClass(node.deviceId().channelClass());
    const NodeId channelClass(NodeType::Channel, classId);
    const NodeId anyNodeOfClass(NodeType::None, classId);
    // Goes from the narrowest key to the widest and takes the first hit, so an entry for a channel
    // class beats one for any node.
    for (const NodeId &key : {node, kind, channelClass, anyNodeOfClass, NodeId::makeDefault()}) {
        const auto found = m_entries.find(key);
        if (found != m_entries.end())
            return &found->second;
    }
    return nullptr;
}

NodePropertyItem *JointItemsGenerator::generateItem(const NodeItem &item) const
{
    const NodePtr node = item.node();
    const NodeType::Type type = node ? node->nodeId().type() : NodeType::None;
    if (type == NodeType::Terminal) {
        // Both start as empty items, so a terminal without channels gets two empty summaries,
        // while one whose last channel lacks an item gets none for that role.
        auto first = std::make_unique<NodePropertyItem>();
        auto second = std::make_unique<NodePropertyItem>();
        for (int i = 0; i < item.childCount(); ++i) {
            const NodeItem *channel = item.child(i);
            const JointItemsEntry *entry = findEntry(nodeIdOf(*channel));
            if (!entry)
                return nullptr;
            addToSummary(first, channel->columnItem(entry->firstColumn), i + 1);
            addToSummary(second, channel->columnItem(entry->secondColumn), i + 1);
        }
        auto *result = new NodePropertyItem;
        if (first)
            result->setOwnedItem(JointFirstRole, first.release());
        if (second)
            result->setOwnedItem(JointSecondRole, second.release());
        return result;
    }
    if (type == NodeType::Channel) {
        const JointItemsEntry *entry = findEntry(nodeIdOf(item));
        if (!entry)
            return nullptr;
        auto *result = new NodePropertyItem;
        // Only a pointer is stored, unlike the summaries above: the result does not own the
        // channel's items and must not be used after they are gone.
        if (NodePropertyItem *first = item.columnItem(entry->firstColumn))
            result->setData(JointFirstRole, QVariant::fromValue(first));
        if (NodePropertyItem *second = item.columnItem(entry->secondColumn))
            result->setData(JointSecondRole, QVariant::fromValue(second));
        return result;
    }
    return nullptr;
}

QVariant JointItemsGenerator::toVariant() const
{
    QVariantMap map;
    for (const auto &entry : m_entries)
        map.insert(entry.first.toString(), QStringList{entry.second.firstPropertyId, entry.second.secondPropertyId});
    // This is the bare table; fromVariant expects it one level down, under "representation_data".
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
        // A single string also converts to QStringList, as a list of one, so this size test is
        // what rejects it.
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
        // columnIndex gives the column count for an unknown id: with 4 columns that is 4, so the
        // index stays -1.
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
