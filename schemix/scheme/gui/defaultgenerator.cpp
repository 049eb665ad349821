/*
 * Builds a new item from the value's text, adding the pending value if it is valid: 5 with a
 * pending 7 reads "5 -> 7".
 */
#include "schemix/scheme/gui/defaultgenerator.h"

#include "schemix/scheme/gui/nodepropertyitem.h"

namespace cc::gui {

NodePropertyItem *DefaultGenerator::itemForValue(const NodeId &, const QVariant &value,
                                                 const QVariant &newValue) const
{
    QString text = value.toString();
    if (newValue.isValid())
        text += QStringLiteral(" -> ") + newValue.toString();
    auto *item = new NodePropertyItem;
    item->setText(text);
    return item;
}

} // namespace cc::gui
