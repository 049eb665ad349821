/*
 * Builds the address text of a node from its place in the node tree. The node item itself travels
 * as the value from generateItem to itemForValue, which chooses the text by the type in the
 * NodeId. Hubs and coordinators show a stored address, while terminals and channels get a path put
 * together by walking up through the item's ancestors. Where no text can be made, the result is
 * "?".
 */
#include "schemix/scheme/gui/nodeaddressgenerator.h"

#include <QCoreApplication>

#include "schemix/engine/devicesystem.h"
#include "schemix/scheme/gui/nodeitem.h"
#include "schemix/scheme/gui/nodepropertyitem.h"

namespace cc::gui {

namespace {
const QString kSeparator = QStringLiteral(" \u2192 ");

// Translation context of the texts below; it has to match the context in the translation files, or
// the source texts are shown untranslated.
const char *const kContext = "QIODevice";

// A terminal gives its number as a byte, which QVariant would turn into a character.
QString addressText(const QVariant &address)
{
    switch (address.userType()) {
    case QMetaType::UChar:
    case QMetaType::Char:
    case QMetaType::SChar:
        return QString::number(address.toInt());
    default:
        return address.toString();
    }
}

QString addressOf(const NodeItem &item)
{
    return addressText(item.data(0, NodeAddressRole));
}

// An item without a node, or a node without a device system, counts as not manual, so its prefix
// is shown.
bool inManualMode(const NodeItem &item)
{
    const NodePtr node = item.node();
    const DeviceSystem *system = node ? node->deviceSystem() : nullptr;
    return system && system->manualMode();
}

// Port and coordinator in front of a terminal; empty in manual mode.
QString prefixOf(const NodeItem &item, const NodeItem &hub)
{
    if (inManualMode(item))
        return QString();
    // With hub address "COM3" and coordinator address 1 this gives "COM3 → K.1 → "; a terminal
    // directly under the hub gives "COM3 → K.? → ".
    QString text = addressOf(hub) + kSeparator;
    if (const NodeItem *coordinator = item.ancestorOfType(NodeType::Coordinator))
        text += QStringLiteral("K.") + addressOf(*coordinator) + kSeparator;
    else
        text += QStringLiteral("K.?") + kSeparator;
    return text;
}
} // namespace

bool NodeAddressGenerator::isApplicable(GuiScheme &, const QVariant &)
{
    return true;
}

NodePropertyItem *NodeAddressGenerator::generateItem(const NodeItem &item) const
{
    // The value carries a bare pointer to the item, so it must not be kept longer than the item
    // lives.
    return itemForValue(nodeIdOf(item), QVariant::fromValue(&item), QVariant());
}

NodePropertyItem *NodeAddressGenerator::itemForValue(const NodeId &node, const QVariant &value, const QVariant &) const
{
    QString text = QStringLiteral("?");
    if (const NodeItem *p = value.value<const NodeItem *>()) {
        switch (node.type()) {
        case NodeType::Hub:
        case NodeType::Coordinator:
            // This reads the table filled by setRoleData, not the node's own address that data()
            // would give; the text is empty if nothing was stored.
            text = addressText(p->roleData(NodeAddressRole));
            break;
        case NodeType::Terminal:
            text = terminalAddressText(*p);
            break;
        case NodeType::Channel:
            text = channelAddressText(*p);
            break;
        default:
            break;
        }
    }
    auto *item = new NodePropertyItem;
    item->setText(text);
    return item;
}

QString NodeAddressGenerator::terminalAddressText(const NodeItem &item)
{
    // The hub is looked up before the mode is considered, so an item without one gives "?" in
    // manual mode too.
    const NodeItem *hub = item.ancestorOfType(NodeType::Hub);
    if (!hub)
        return QStringLiteral("?");
    QString text = prefixOf(item, *hub) + QCoreApplication::translate(kContext, "T.") + addressOf(item)
        + QStringLiteral(" (") + QCoreApplication::translate(kContext, "Channel addresses: ");
    if (const NodePtr node = item.node()) {
        for (unsigned i = 0; i < node->childCount(); ++i) {
            // The comma depends on the position, not on the child: if the second of three children
            // is none, the list reads "1,,3".
            if (i > 0)
                text += QLatin1Char(',');
            if (const NodePtr channel = node->child(i))
                text += QString::number(channel->nodeId().address());
        }
    }
    return text + QLatin1Char(')');
}

QString NodeAddressGenerator::channelAddressText(const NodeItem &item)
{
    const NodeItem *hub = item.ancestorOfType(NodeType::Hub);
    if (!hub)
        return QStringLiteral("?");
    // The direct parent is taken as the terminal without a check of its type.
    const NodeItem *terminal = item.parentItem();
    QString text = prefixOf(item, *hub) + QCoreApplication::translate(kContext, "T.")
        + (terminal ? addressOf(*terminal) : QStringLiteral("?"));
    const NodeId id = item.node() ? item.node()->nodeId() : NodeId::makeDefault();
    // The class is the high half of the device id's b0: 0x23 >> 4 gives "Class: 2".
    return text + kSeparator + QCoreApplication::translate(kContext, "Class: ")
        + QString::number(id.deviceId().b0() >> 4) + QLatin1Char(' ') + QCoreApplication::translate(kContext, "Address: ")
        + QString::number(id.address());
}

} // namespace cc::gui
