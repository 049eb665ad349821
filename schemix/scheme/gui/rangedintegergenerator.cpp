/*
 * Colours and decorates integer cells from one sorted map of bounds, which addRange and
 * fromVariant fill, toVariant saves and itemForValue searches.
 */
#include "schemix/scheme/gui/rangedintegergenerator.h"

#include <QVariantMap>

namespace cc::gui {

void RangedIntegerGenerator::addRange(const ValueRange &range, const NodePropertyItem &item)
{
    m_items[range.lower()] = item;
    m_items[range.upper()] = item;
}

QVariant RangedIntegerGenerator::toVariant() const
{
    QVariantMap map;
    for (const auto &entry : m_items)
        map.insert(QString::number(entry.first), entry.second.toVariant());
    return map;
}

void RangedIntegerGenerator::fromVariant(const QVariant &data)
{
    m_items.clear();
    const QVariantMap map = data.toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        NodePropertyItem item;
        item.fromVariant(it.value());
        bool ok = false;
        const int bound = it.key().toInt(&ok);
        // A key that is no integer goes under 0, and emplace keeps the first item when two keys
        // give the same bound.
        m_items.emplace(ok ? bound : 0, item);
    }
}

NodePropertyItem *RangedIntegerGenerator::itemForValue(const NodeId &, const QVariant &value,
                                                       const QVariant &newValue) const
{
    if (!value.isValid())
        return nullptr;
    auto *item = new NodePropertyItem;
    QString text = value.toString();
    if (newValue.isValid())
        text += QStringLiteral(" -> ") + newValue.toString();
    item->setText(text);
    // With one range 0 to 10, 5 finds bound 10 and -3 finds bound 0, so both take its item; 10
    // finds nothing and keeps plain text. A value toInt cannot convert is looked up as 0.
    const auto range = m_items.upper_bound(value.toInt());
    if (range != m_items.end()) {
        for (int role : {int(Qt::BackgroundRole), int(Qt::ForegroundRole)}) {
            const QVariant colour = range->second.data(role);
            if (colour.isValid())
                item->setData(role, colour);
        }
        item->setIcon(range->second.icon());
    }
    return item;
}

} // namespace cc::gui
