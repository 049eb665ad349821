#pragma once

#include <map>

#include "schemix/scheme/gui/nodepropertyitem.h"
#include "schemix/scheme/gui/propertyitemgenerator.h"
#include "schemix/scheme/valuerange.h"

namespace cc::gui {

// Bound -> item; a range puts its item under both of its bounds.
using RangedItems = std::map<int, NodePropertyItem>;

// Shows an integer as its own text, coloured and decorated by its range: the
// first bound strictly above the value decides.
class RangedIntegerGenerator : public PropertyItemGenerator
{
public:
    // Replaces what the two bounds held.
    void addRange(const ValueRange &range, const NodePropertyItem &item);
    void clearRanges() { m_items.clear(); }
    const RangedItems &items() const { return m_items; }

    // {decimal bound: item}
    QVariant toVariant() const override;
    void fromVariant(const QVariant &data) override;
    NodePropertyItem *itemForValue(const NodeId &node, const QVariant &value,
                                   const QVariant &newValue) const override;

private:
    RangedItems m_items;
};

} // namespace cc::gui
