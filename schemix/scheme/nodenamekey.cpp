/*
 * Turns name keys into text and back, and hashes them for use in Qt containers. The text holds the
 * type word, the description id and, for channels, the index; node id and name are not part of it.
 */
#include "schemix/scheme/nodenamekey.h"

#include <QHash>
#include <QStringList>

namespace cc::gui {

namespace {
// A word's position is its NodeType value, so the order must follow that enum; None has no word.
constexpr const char *kTypeWords[] = {"System", "Hub", "Coordinator", "Terminal", "Channel"};
const QString kBar = QStringLiteral(" | ");
} // namespace

QString NodeNameKey::toText() const
{
    switch (type) {
    case NodeType::Terminal:
        return QStringLiteral("Terminal") + kBar + descriptionId;
    case NodeType::Channel:
        return QStringLiteral("Channel") + kBar + descriptionId + kBar + QString::number(channelIndex);
    default:
        return QString();
    }
}

// The name is left out, as in equality, so equal keys hash alike. The last term for a terminal
// with index -1 is 3 * 131 - 1 = 392.
uint qHash(const NodeNameKey &key, uint seed)
{
    // The NodeId hash leaves the index out, as NodeId equality lets 0xFF match any index.
    return ::qHash(key.descriptionId, seed) ^ cc::qHash(key.nodeId) ^ ::qHash(int(key.type) * 131 + key.channelIndex);
}

// Type words match in any case and blanks around parts are dropped: "channel | ab | 2" gives
// Channel, ab and 2.
NodeNameKey parseNodeNameKey(const QString &text)
{
    QStringList parts = text.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    for (QString &part : parts)
        part = part.trimmed();
    if (parts.isEmpty())
        return NodeNameKey();
    int type = -1;
    for (int i = 0; i < 5 && type < 0; ++i) {
        if (parts.at(0).compare(QLatin1String(kTypeWords[i]), Qt::CaseInsensitive) == 0)
            type = i;
    }
    if (type < 0)
        return NodeNameKey();
    NodeNameKey key;
    switch (type) {
    case NodeType::Terminal:
        if (parts.size() < 2)
            return NodeNameKey();
        key.type = NodeType::Terminal;
        key.descriptionId = parts.at(1);
        break;
    case NodeType::Channel: {
        if (parts.size() < 3)
            return NodeNameKey();
        key.type = NodeType::Channel;
        key.descriptionId = parts.at(1);
        bool ok = false;
        const int index = parts.at(2).toInt(&ok, 10);
        // An index that is no decimal number becomes 0, while "-1" reads back as -1.
        key.channelIndex = ok ? index : 0;
        break;
    }
    default:
        key.type = NodeType::Type(type);
        break;
    }
    return key;
}

} // namespace cc::gui
