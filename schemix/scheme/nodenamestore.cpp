/*
 * Keeps display names by key and answers lookups by falling back from the exact entry to a more
 * general one and then to the node's own id text. Renaming or removing a description id walks the
 * whole map, since that id is just one part of the key. Saving and loading go through a variant
 * map indexed by the keys' text form.
 */
#include "schemix/scheme/nodenamestore.h"

#include <QLoggingCategory>
#include <QVariantMap>
#include <utility>
#include <vector>

#include "schemix/scheme/deviceid.h"

Q_LOGGING_CATEGORY(lcNodeNameStore, "NodeNameStore")

namespace cc::gui {

void NodeNameStore::setName(const NodeNameKey &key, const QString &name)
{
    m_names.insert(key, name);
}

void NodeNameStore::remove(const NodeNameKey &key)
{
    for (auto it = m_names.begin(); it != m_names.end();) {
        if (it.key() == key)
            it = m_names.erase(it);
        else
            ++it;
    }
}

QString NodeNameStore::displayName(const NodeNameKey &key) const
{
    const auto found = m_names.constFind(key);
    if (found != m_names.cend())
        return found.value();
    // The general entry has index -1 and a default node id: channel 3 of ab is looked up with
    // index 3 first, then with -1.
    NodeNameKey whole(key.type, key.descriptionId, -1);
    switch (key.type) {
    case NodeType::Terminal:
        // A node id of another type is just logged; the lookup goes on.
        if (key.nodeId.type() != NodeType::Terminal)
            qCDebug(lcNodeNameStore) << int(key.nodeId.type()) << key.nodeId.toString();
        if (!key.descriptionId.isEmpty()) {
            const auto it = m_names.constFind(whole);
            if (it != m_names.cend())
                return it.value();
        }
        return key.nodeId.deviceId().toString();
    case NodeType::Channel:
        if (key.channelIndex >= 0) {
            const auto it = m_names.constFind(whole);
            if (it != m_names.cend())
                return it.value();
        }
        return key.nodeId.deviceId().toString();
    default:
        return key.nodeId.toString();
    }
}

void NodeNameStore::renameId(NodeType::Type type, const QString &oldId, const QString &newId)
{
    // Matches are taken out first and put back after the scan, so the loop neither meets renamed
    // entries nor has its iterator disturbed by inserts.
    std::vector<std::pair<NodeNameKey, QString>> moved;
    for (auto it = m_names.begin(); it != m_names.end();) {
        if (it.key().type == type && it.key().descriptionId == oldId) {
            moved.emplace_back(it.key(), it.value());
            it = m_names.erase(it);
        } else {
            ++it;
        }
    }
    for (auto &entry : moved) {
        entry.first.descriptionId = newId;
        // A name already stored under the new id wins and the moved one is dropped.
        if (!m_names.contains(entry.first))
            m_names.insert(entry.first, entry.second);
    }
}

void NodeNameStore::removeId(NodeType::Type type, const QString &id)
{
    for (auto it = m_names.begin(); it != m_names.end();) {
        if (it.key().type == type && it.key().descriptionId == id)
            it = m_names.erase(it);
        else
            ++it;
    }
}

QVariant NodeNameStore::toVariant() const
{
    QVariantMap map;
    for (auto it = m_names.cbegin(); it != m_names.cend(); ++it)
        map.insert(it.key().toText(), it.value());
    return map;
}

void NodeNameStore::fromVariant(const QVariant &variant)
{
    // Loading replaces the present names; a variant that holds no map leaves the store empty.
    m_names.clear();
    const QVariantMap map = variant.toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const NodeNameKey key = parseNodeNameKey(it.key());
        // Parsed keys carry no valid node id, so this drops those without a description id, such
        // as the default key returned for an unknown type word.
        if (key.isStorable())
            m_names.insert(key, it.value().toString());
    }
}

} // namespace cc::gui
