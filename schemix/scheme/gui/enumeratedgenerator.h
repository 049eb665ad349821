#pragma once

#include <QIcon>
#include <vector>

#include "schemix/scheme/gui/nodepropertyitem.h"
#include "schemix/scheme/gui/propertyitemgenerator.h"

namespace cc::gui {

struct EnumeratedEntry
{
    NodeId node; // the default NodeId stands for any node
    quint8 value = 0;
    NodePropertyItem item;
};

// Three pictures side by side, each extent square: a transition a -> c over b.
QIcon composeTransitionIcon(const QIcon &a, const QIcon &b, const QIcon &c, int extent);

// Shows a byte-valued property through a table of items chosen by node and
// value; a pending change shows both items joined by "->".
class EnumeratedGenerator : public PropertyItemGenerator
{
public:
    void clearEntries() { m_entries.clear(); }
    int entryCount() const { return int(m_entries.size()); }
    const EnumeratedEntry &entryAt(int index) const { return m_entries.at(std::size_t(index)); }
    const std::vector<EnumeratedEntry> &entries() const { return m_entries; }
    // Keeps the list sorted by node, then value; false (nothing stored) when
    // the same node and value are already there: the first one stays.
    bool setEntry(const NodeId &node, quint8 value, const NodePropertyItem &item);
    // The entry for this node, else the one for any node; none without either.
    const NodePropertyItem *findItem(const NodeId &node, quint8 value) const;
    NodePropertyItem *combineItems(const NodePropertyItem &from, const NodePropertyItem &to) const;

    // [{"node", "value" (hex), "representation"}]; "AutoOFF" keeps only its
    // first element and spreads it over the 128 off-reason combinations.
    QVariant toVariant() const override;
    void fromVariant(const QVariant &data) override;
    NodePropertyItem *itemForValue(const NodeId &node, const QVariant &value,
                                   const QVariant &newValue) const override;

private:
    std::vector<EnumeratedEntry> m_entries;
};

} // namespace cc::gui
