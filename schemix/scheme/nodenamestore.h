/*
 * Keeps names in one hash keyed by NodeNameKey and saves and restores them through ISerializable.
 * The rename and remove calls for channels and terminals only add a node type and go on to two
 * private helpers, so a change of id is asked for separately for each type.
 */
#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include "schemix/scheme/nodenamekey.h"
#include "schemix/scheme/serializer.h"

namespace cc::gui {

// The display names of one profile's terminals and channels (node_names.json).
class NodeNameStore : public QObject, public ISerializable
{
    Q_OBJECT
public:
    NodeNameStore() = default;

    void setName(const NodeNameKey &key, const QString &name);
    void remove(const NodeNameKey &key);
    // Never empty: the stored name, else a generated one.
    QString displayName(const NodeNameKey &key) const;
    bool contains(const NodeNameKey &key) const { return m_names.contains(key); }
    int count() const { return m_names.size(); }

    // The type goes along with the id because a channel and a terminal may carry the same id text.
    void renameChannelId(const QString &oldId, const QString &newId) { renameId(NodeType::Channel, oldId, newId); }
    void renameTerminalId(const QString &oldId, const QString &newId) { renameId(NodeType::Terminal, oldId, newId); }
    void removeChannels(const QString &id) { removeId(NodeType::Channel, id); }
    void removeTerminals(const QString &id) { removeId(NodeType::Terminal, id); }

    QVariant toVariant() const override;
    void fromVariant(const QVariant &variant) override;

private:
    void renameId(NodeType::Type type, const QString &oldId, const QString &newId);
    void removeId(NodeType::Type type, const QString &id);

    // Equality and qHash of NodeNameKey must agree: keys that compare equal must also hash equal,
    // or a stored name is not found.
    QHash<NodeNameKey, QString> m_names;
};

} // namespace cc::gui
