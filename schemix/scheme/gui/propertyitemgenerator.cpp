/*
 * Common path from a node's property values to the item of a cell. isApplicable binds the
 * generator to a property of the device scheme, and generateItem then reads the current and the
 * new value for it. itemForNodeValues takes the marker and any work mode duration off these
 * values, lets the virtual itemForValue make the item, and puts both back into its text.
 */
#include "schemix/scheme/gui/propertyitemgenerator.h"

#include <QObject>

#include "schemix/scheme/devicescheme.h"
#include "schemix/scheme/gui/guischeme.h"
#include "schemix/scheme/gui/nodeitem.h"
#include "schemix/scheme/gui/nodepropertyitem.h"

namespace cc::gui {

namespace {
const QString kMarker = QStringLiteral("(*)");
const QString kArrow = QStringLiteral("->");

// The device packs a work mode in the low nibble and its duration in the
// bits above 8: tens of seconds unless bit 0x10 says seconds.
QVariant splitWorkMode(const QVariant &value, QString *suffix)
{
    if (!value.isValid())
        return value;
    const uint v = value.toUInt();
    // Without a duration the value passes unchanged. 0x0502 gives mode 2 and "(50 sec)", while
    // 0x0512 gives mode 2 and "(5 sec)".
    if ((v & 0xFF00) == 0)
        return value;
    uint seconds = v >> 8;
    if ((v & 0x10) == 0)
        seconds *= 10;
    *suffix = QStringLiteral("(") + QString::number(seconds) + QObject::tr(" sec") + QStringLiteral(")");
    // Mode 0 has no duration to show: 0x0500 gives 0 and an empty suffix.
    if ((v & 0x0F) == 0)
        suffix->clear();
    return QVariant(v & 0x0F);
}
} // namespace

bool PropertyItemGenerator::isApplicable(GuiScheme &scheme, const QVariant &data)
{
    const DeviceSchemePtr deviceScheme = scheme.deviceScheme();
    const PropertyDescriptionPtr found = deviceScheme ? deviceScheme->property(m_id) : PropertyDescriptionPtr();
    if (!found)
        return false;
    // The settings are read after the property is found, so a failed call leaves the generator as
    // it was.
    fromVariant(data);
    m_property = found;
    return true;
}

NodePropertyItem *PropertyItemGenerator::generateItem(const NodeItem &item) const
{
    // The text the node item shows already: its display text of column 33.
    const QString shown = item.data(33, Qt::DisplayRole).toString();
    return itemForNodeValues(nodeIdOf(item), item.propertyValue(m_property), item.newDataValue(m_property), shown);
}

NodePropertyItem *PropertyItemGenerator::itemForValue(const NodeId &, const QVariant &, const QVariant &) const
{
    // The base class makes no item; itemForNodeValues turns this into an empty one.
    return nullptr;
}

NodePropertyItem *PropertyItemGenerator::itemForNodeValues(const NodeId &node, const QVariant &value,
                                                           const QVariant &newValue, const QString &shown) const
{
    QVariant current = value;
    QVariant next = newValue;
    bool marked = false;
    // The marker has to go before the split: "(*)1282" would not convert to a number, while "1282"
    // is 0x0502.
    if (current.toString().contains(kMarker)) {
        current = current.toString().remove(kMarker);
        marked = true;
    }
    // The shown text loses its marker too, so that the one added at the end is not doubled.
    const QString shownText = QString(shown).remove(kMarker);

    const bool workMode = m_property && m_property->id() == QLatin1String("CurrentWorkMode");
    QString currentSuffix;
    QString newSuffix;
    if (workMode) {
        current = splitWorkMode(current, &currentSuffix);
        next = splitWorkMode(next, &newSuffix);
    }

    NodePropertyItem *item = itemForValue(node, current, next);
    if (!item)
        return new NodePropertyItem;

    if (workMode) {
        QString text = item->text();
        if (!currentSuffix.isEmpty() || !newSuffix.isEmpty()) {
            const int arrow = text.indexOf(kArrow);
            if (arrow >= 0) {
                // The first suffix belongs before the arrow: "2->3" with "(50 sec)" and "(5 sec)"
                // becomes "2(50 sec)->3(5 sec)". Without an arrow there is no new value in the
                // text, so the current suffix alone is added.
                text.insert(arrow, currentSuffix);
                text += newSuffix;
            } else {
                text += currentSuffix;
            }
            item->setText(text);
        } else if (!shownText.contains(kArrow) && shownText.contains(text)) {
            // With no duration in either value, a shown text that contains the new one is kept:
            // "2(50 sec)" stays when the mode now reads "2".
            item->setText(shownText);
        }
    }
    if (marked)
        item->setText(kMarker + item->text());
    return item;
}

} // namespace cc::gui
