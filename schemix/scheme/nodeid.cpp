/*
 * Converts node ids between object and text form, updates their address and index, and hashes them
 * for lookup.
 */
#include "schemix/scheme/nodeid.h"

#include <QLoggingCategory>
#include <QStringList>

Q_LOGGING_CATEGORY(lcNodeId, "NodeId")

namespace cc {

NodeId::NodeId(const QString &text)
{
    // Empty parts are kept, so a doubled blank inside the text adds a part and changes the count.
    // Any count but 4 or 5 leaves the default id of type None.
    const QStringList parts = text.trimmed().split(QLatin1Char(' '), Qt::KeepEmptyParts);
    if (parts.size() != 4 && parts.size() != 5)
        return;
    bool ok = false;
    const uint type = parts.at(0).toUInt(&ok, 16);
    m_type = ok ? int(type) : 0;
    if (!ok)
        return;
    quint8 bytes[3];
    for (int i = 0; i < 3; ++i) {
        const uint v = parts.at(i + 1).toUInt(&ok, 16);
        bytes[i] = ok ? quint8(v & 0xFF) : 0;
    }
    if (!ok)
        qCDebug(lcNodeId) << "Wrong string" << text;
    m_deviceId = DeviceId(bytes[0], bytes[1], bytes[2]);
    if (parts.size() == 5) {
        const uint v = parts.at(4).toUInt(&ok, 16);
        // An unreadable index becomes 0, not the 0xFF that a four-part text leaves.
        m_index = ok ? quint8(v & 0xFF) : 0;
    }
}

void NodeId::setAddress(quint8 address, quint8 index)
{
    m_address = address;
    if (index != 0xFF)
        m_index = index;
}

QString NodeId::toString() const
{
    QString text = QString::number(uint(m_type), 16) + QLatin1Char(' ') + m_deviceId.toString();
    // Index 0xFF is left out; index 10 is written as a.
    if (m_index != 0xFF)
        text += QLatin1Char(' ') + QString::number(uint(m_index), 16);
    return text;
}

quint32 nodeIdHash(const NodeId &id)
{
    return fnv1a32(id.hashKey());
}

} // namespace cc
