#pragma once

#include "schemix/scheme/gui/propertyitemgenerator.h"

namespace cc::gui {

// The "NodeAddress" column: where a node sits (port, coordinator, terminal,
// channel). It binds to no property.
class NodeAddressGenerator : public PropertyItemGenerator
{
public:
    bool isApplicable(GuiScheme &scheme, const QVariant &data) override;
    // Passes the node item itself as a "const cc::gui::NodeItem*" value.
    NodePropertyItem *generateItem(const NodeItem &item) const override;
    // Never none: "?" without a node item in value.
    NodePropertyItem *itemForValue(const NodeId &node, const QVariant &value,
                                   const QVariant &newValue) const override;

    // "<port> → K.<coordinator> → T.<terminal> (Channel addresses: 1,2)", the
    // part up to the terminal left out in manual mode; "?" without a hub above.
    static QString terminalAddressText(const NodeItem &item);
    // "<port> → K.<coordinator> → T.<terminal> → Class: <c> Address: <a>", alike.
    static QString channelAddressText(const NodeItem &item);
};

} // namespace cc::gui
