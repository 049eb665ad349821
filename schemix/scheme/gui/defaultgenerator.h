#pragma once

#include "schemix/scheme/gui/propertyitemgenerator.h"

namespace cc::gui {

// Shows the value as its text, and a pending value after " -> ".
class DefaultGenerator : public PropertyItemGenerator
{
public:
    NodePropertyItem *itemForValue(const NodeId &node, const QVariant &value,
                                   const QVariant &newValue) const override;
};

} // namespace cc::gui
