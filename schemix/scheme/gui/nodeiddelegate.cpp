/*
 * Shows a NodeId as the text set for it with setNodeTexts, or as its own string form when there is
 * none.
 */
#include "schemix/scheme/gui/nodeiddelegate.h"

namespace cc::gui {

NodeIdDelegate::NodeIdDelegate(QObject *parent) : ComboBoxDelegate(parent) {}

void NodeIdDelegate::setNodeTexts(const NodeIdTexts &texts)
{
    m_nodeTexts.clear();
    for (const auto &pair : texts) {
        // QHash::insert would replace an earlier text, so the check keeps the first.
        if (!m_nodeTexts.contains(pair.first))
            m_nodeTexts.insert(pair.first, pair.second);
    }
}

QString NodeIdDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    const bool isNodeId = value.userType() == qMetaTypeId<NodeId>();
    // Other values are looked up under the default NodeId, so a text set for that id replaces
    // theirs as well.
    const NodeId node = isNodeId ? value.value<NodeId>() : NodeId::makeDefault();
    const auto found = m_nodeTexts.constFind(node);
    if (found != m_nodeTexts.cend())
        return found.value();
    return isNodeId ? node.toString() : ComboBoxDelegate::displayText(value, locale);
}

} // namespace cc::gui
