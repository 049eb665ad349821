#pragma once

#include "schemix/scheme/gui/propertyitemgenerator.h"

namespace cc::gui {

// The "NodeAddress" column: where a node sits (port, coordinator, terminal,
// channel). It binds to no property.
class NodeAddressGenerator : public PropertyItemGenerator
{
public:
    bool isApplicable(GuiScheme &scheme, const QVariant &data) override;
};

} // namespace cc::gui
