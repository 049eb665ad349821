#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "schemix/scheme/nodeid.h"
#include "schemix/scheme/propertydescription.h"

namespace cc::gui {

class GuiScheme;
class NodeItem;
class NodePropertyItem;

// Turns what a node shows in one column into a NodePropertyItem. The column's
// "representation_data" configures the value tables of the kinds that have one.
class PropertyItemGenerator
{
public:
    PropertyItemGenerator() = default;
    PropertyItemGenerator(const PropertyItemGenerator &) = delete;
    PropertyItemGenerator &operator=(const PropertyItemGenerator &) = delete;
    virtual ~PropertyItemGenerator() = default;

    // The representation data; invalid (written as JSON null) when there is none.
    virtual QVariant toVariant() const { return QVariant(); }
    virtual void fromVariant(const QVariant &data) { Q_UNUSED(data) }
    // Binds the generator to the scheme property named by its id and reads
    // its data; false, with nothing read, when the scheme has no such property.
    virtual bool isApplicable(GuiScheme &scheme, const QVariant &data);
    // The item a node item shows in this column, owned by the caller: the
    // bound property's value and pending value through itemForNodeValues.
    virtual NodePropertyItem *generateItem(const NodeItem &item) const;
    // The item for a node's value and the value it is about to take; owned by
    // the caller. None when the value cannot be shown.
    virtual NodePropertyItem *itemForValue(const NodeId &node, const QVariant &value,
                                           const QVariant &newValue) const;
    virtual QIcon icon() const { return m_icon; }
    virtual void setIcon(const QIcon &icon) { m_icon = icon; }
    virtual QStringList usedPropertyIds() const { return QStringList(); }

    // What generateItem does once it has read the node:
    // "(*)" marks a confirmed user value, "CurrentWorkMode" carries a time in
    // its high bits, shown is the cell's present text. Never none.
    NodePropertyItem *itemForNodeValues(const NodeId &node, const QVariant &value, const QVariant &newValue,
                                        const QString &shown) const;

    QString id() const { return m_id; }
    void setId(const QString &id) { m_id = id; }
    PropertyDescriptionPtr property() const { return m_property; }
    void setProperty(const PropertyDescriptionPtr &property) { m_property = property; }

private:
    QString m_id;
    PropertyDescriptionPtr m_property;
    QIcon m_icon;
};

using PropertyItemGeneratorPtr = std::shared_ptr<PropertyItemGenerator>;

} // namespace cc::gui
