#pragma once

#include <map>

#include "schemix/scheme/gui/propertyitemgenerator.h"

namespace cc::gui {

struct JointItemsEntry
{
    QString firstPropertyId;
    QString secondPropertyId;
    int firstColumn = -1; // -1 until resolved against the GUI scheme's columns
    int secondColumn = -1;
};

using JointItemsEntries = std::map<NodeId, JointItemsEntry, NodeIdOrderLess>;

// Shows in one cell the items of two other columns: a channel's own, or a
// summary over a terminal's channels.
class JointItemsGenerator : public PropertyItemGenerator
{
public:
    const JointItemsEntries &entries() const { return m_entries; }
    void setEntries(const JointItemsEntries &entries) { m_entries = entries; }
    // The entry for the node itself, its kind, its channel class, the class
    // as any node, or any node; none when none of these is held.
    const JointItemsEntry *findEntry(const NodeId &node) const;

    // {NodeId text: [first id, second id]}
    QVariant toVariant() const override;
    // data is a whole columns.json entry; the table is its "representation_data".
    void fromVariant(const QVariant &data) override;
    // Reads the entry and resolves the column ids; always true.
    bool isApplicable(GuiScheme &scheme, const QVariant &data) override;
    // A channel: its own two column items in roles 274 and 275. A terminal:
    // summaries "1:<first>; 2:<first>; " and alike of its channels, owned by
    // the returned item. None for other nodes or a node without an entry.
    NodePropertyItem *generateItem(const NodeItem &item) const override;
    QStringList usedPropertyIds() const override;

private:
    JointItemsEntries m_entries;
};

} // namespace cc::gui
