/*
 * Maps a node and a byte value to a prepared display item. fromVariant fills a list sorted by node
 * and value through setEntry, and itemForValue looks up the current and the pending value in it
 * with findItem, joining the two items when both are found. Two generator ids get special
 * treatment: one has its entries generated on loading, the other has its pending value translated
 * before the lookup.
 */
#include "schemix/scheme/gui/enumeratedgenerator.h"

#include <QObject>
#include <QPainter>
#include <QPixmap>
#include <QVariantList>
#include <QVariantMap>
#include <algorithm>

namespace cc::gui {

namespace {
const QString kNode = QStringLiteral("node");
const QString kValue = QStringLiteral("value");
const QString kRepresentation = QStringLiteral("representation");
constexpr int kTransitionExtent = 256;
// Covers the combinations of seven bits, 0x00 to 0x7F.
constexpr int kOffReasonCount = 128;

bool entryLess(const NodeId &aNode, quint8 aValue, const NodeId &bNode, quint8 bValue)
{
    if (aNode < bNode)
        return true;
    if (bNode < aNode)
        return false;
    // The value decides just between entries of the same node, which keeps a node's entries
    // together in the list.
    return aValue < bValue;
}

quint8 hexByte(const QVariant &value)
{
    bool ok = false;
    // Text is read as hex, so "1a" gives 26; unreadable text gives 0, and a larger number keeps
    // its low byte.
    const uint v = value.toString().toUInt(&ok, 16);
    return ok ? quint8(v & 0xFF) : 0;
}

// The labels of the off reasons set in a combination, highest bit first;
// bits 0x20 and 0x40 have none.
QString offReasonText(int reasons)
{
    // A combination of 0x05 gives the labels of 0x04 and 0x01, in that order, joined by a comma.
    QStringList labels;
    if (reasons & 0x10)
        labels << QStringLiteral("I\u2193");
    if (reasons & 0x08)
        labels << QStringLiteral("I\u2191");
    if (reasons & 0x04)
        labels << QStringLiteral("P\u2193");
    if (reasons & 0x02)
        labels << QStringLiteral("P\u2191");
    if (reasons & 0x01)
        labels << QObject::tr("No connect");
    return labels.isEmpty() ? QObject::tr("Not installed") : labels.join(QStringLiteral(", "));
}

QVariantList offReasonElements(const QVariantList &list)
{
    QVariantList result;
    if (list.isEmpty())
        return result;
    // The first element serves as the template: its node and the other members of its
    // representation are repeated in each generated element, and the rest of the list is dropped.
    QVariantMap element = list.first().toMap();
    QVariantMap representation = element.value(kRepresentation).toMap();
    for (int reasons = 0; reasons < kOffReasonCount; ++reasons) {
        representation.insert(QStringLiteral("foreground_color"),
                              reasons == 0 ? QStringLiteral("#FF009600") : QStringLiteral("#FF000000"));
        representation.insert(QStringLiteral("text"), offReasonText(reasons));
        // Written in hex because fromVariant reads values back through hexByte: combination 16
        // becomes "10".
        element.insert(kValue, QString::number(reasons, 16));
        element.insert(kRepresentation, representation);
        result << element;
    }
    return result;
}

bool isByte(const QVariant &value)
{
    // This tests whether the type can be converted, not whether the number fits into a byte.
    return value.isValid() && value.canConvert(QMetaType::UChar);
}
} // namespace

QIcon composeTransitionIcon(const QIcon &a, const QIcon &b, const QIcon &c, int extent)
{
    QPixmap pixmap(3 * extent, extent);
    // A new pixmap has undefined content, so it is cleared before icons with transparent parts are
    // drawn on it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const QSize size(extent, extent);
    // An icon may deliver a pixmap smaller than requested; it then sits in the top left corner of
    // its square.
    painter.drawPixmap(0, 0, a.pixmap(size, QIcon::Normal, QIcon::Off));
    painter.drawPixmap(extent, 0, b.pixmap(size, QIcon::Normal, QIcon::Off));
    painter.drawPixmap(2 * extent, 0, c.pixmap(size, QIcon::Normal, QIcon::Off));
    // Painting has to end before the pixmap is copied into the icon.
    painter.end();
    return QIcon(pixmap);
}

bool EnumeratedGenerator::setEntry(const NodeId &node, quint8 value, const NodePropertyItem &item)
{
    // upper_bound gives the first entry greater than the key, so an equal entry can only stand
    // directly before that place. It is kept and the new one refused; otherwise inserting here
    // preserves the order.
    const auto place = std::upper_bound(m_entries.begin(), m_entries.end(), std::make_pair(node, value),
                                        [](const std::pair<NodeId, quint8> &key, const EnumeratedEntry &e) {
                                            return entryLess(key.first, key.second, e.node, e.value);
                                        });
    if (place != m_entries.begin()) {
        const EnumeratedEntry &before = *(place - 1);
        if (before.node == node && before.value == value)
            return false;
    }
    m_entries.insert(place, EnumeratedEntry{node, value, item});
    return true;
}

const NodePropertyItem *EnumeratedGenerator::findItem(const NodeId &node, quint8 value) const
{
    // An entry for the exact node wins over one for the default node, hence two passes. The result
    // points into m_entries and is good only until the list changes.
    for (const EnumeratedEntry &entry : m_entries) {
        if (entry.node == node && entry.value == value)
            return &entry.item;
    }
    const NodeId any = NodeId::makeDefault();
    for (const EnumeratedEntry &entry : m_entries) {
        if (entry.node == any && entry.value == value)
            return &entry.item;
    }
    return nullptr;
}

NodePropertyItem *EnumeratedGenerator::combineItems(const NodePropertyItem &from, const NodePropertyItem &to) const
{
    auto *item = new NodePropertyItem;
    item->setText(from.text() + QStringLiteral("->") + to.text());
    // Colours are taken from the current value's item; the pending one contributes its text and
    // icon.
    for (int role : {int(Qt::BackgroundRole), int(Qt::ForegroundRole)}) {
        const QVariant colour = from.data(role);
        if (colour.isValid())
            item->setData(role, colour);
    }
    // The generator's own icon goes between the two. If either side has no icon, the current
    // value's icon is used alone, which may be null.
    if (!from.icon().isNull() && !to.icon().isNull())
        item->setIcon(composeTransitionIcon(from.icon(), icon(), to.icon(), kTransitionExtent));
    else
        item->setIcon(from.icon());
    return item;
}

QVariant EnumeratedGenerator::toVariant() const
{
    QVariantList list;
    for (const EnumeratedEntry &entry : m_entries) {
        QVariantMap element;
        element.insert(kNode, entry.node.toString());
        element.insert(kValue, QString::number(entry.value, 16));
        element.insert(kRepresentation, entry.item.toVariant());
        list << element;
    }
    return list;
}

void EnumeratedGenerator::fromVariant(const QVariant &data)
{
    m_entries.clear();
    QVariantList list = data.toList();
    // id() must already be set when the data is loaded, or the list is taken as it stands.
    if (id() == QLatin1String("AutoOFF"))
        list = offReasonElements(list);
    for (const QVariant &element : list) {
        if (element.userType() != QMetaType::QVariantMap)
            continue;
        const QVariantMap map = element.toMap();
        NodePropertyItem item;
        item.fromVariant(map.value(kRepresentation));
        // The result is ignored: of two elements with the same node and value, the first one
        // stays.
        setEntry(NodeId(map.value(kNode).toString()), hexByte(map.value(kValue)), item);
    }
}

NodePropertyItem *EnumeratedGenerator::itemForValue(const NodeId &node, const QVariant &value,
                                                    const QVariant &newValue) const
{
    // A value that cannot become a byte yields no item, so callers must expect null.
    if (!isByte(value))
        return nullptr;
    QVariant next = newValue;
    if (id() == QLatin1String("AutoRotation")) {
        // the device reports the two rotation steps as 8 and 9
        bool ok = false;
        // An invalid pending value fails this conversion and passes through unchanged.
        const int n = next.toInt(&ok);
        if (ok && n == 8)
            next = 0;
        else if (ok && n == 9)
            next = 1;
    }
    const quint8 current = value.value<uchar>();
    const NodePropertyItem *from = findItem(node, current);
    const NodePropertyItem *to = isByte(next) ? findItem(node, next.value<uchar>()) : nullptr;
    if (from && to)
        return combineItems(*from, *to);
    // With one side found, the caller gets a copy, so changing it leaves the stored entry alone.
    if (from)
        return new NodePropertyItem(*from);
    if (to)
        return new NodePropertyItem(*to);
    auto *item = new NodePropertyItem;
    // Neither value has an entry, so the current one is shown in hex: 31 reads "?1f?".
    item->setText(QStringLiteral("?") + QString::number(current, 16) + QStringLiteral("?"));
    return item;
}

} // namespace cc::gui
