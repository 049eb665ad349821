#pragma once

#include <QIcon>
#include <QString>
#include <memory>

#include "schemix/scheme/gui/propertyitemgenerator.h"
#include "schemix/scheme/serializer.h"

namespace cc::gui {

// How a column turns values into items; the word is its columns.json form.
enum class RepresentationType : int {
    Default = 0,
    Joint = 1,
    Enumerated = 2,
    Ranged = 3,
    StringOfBytes = 4,
    ModeArray = 5,
    NodeState = 6,
    Unknown = 7,
};

// "default", "joint", ..., "node_state"; "unknown" for any other value.
QString representationTypeWord(int type);
// Exact words only; anything else is Default.
RepresentationType representationTypeFromWord(const QString &word);

// One table column of a profile (an element of columns.json).
class SystemModelColumn : public ISerializable
{
public:
    SystemModelColumn() = default;

    bool isPredefined() const { return m_predefined; }
    void setPredefined(bool on) { m_predefined = on; }
    QString id() const { return m_id; }
    void setId(const QString &id) { m_id = id; }
    QString text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }
    QString tooltip() const { return m_tooltip; }
    void setTooltip(const QString &tooltip) { m_tooltip = tooltip; }
    QString iconPath() const { return m_iconPath; }
    // The icon loaded from the path (relative to the program's folder)
    // replaces the present one only when it loads.
    void setIconPath(const QString &path);
    QIcon icon() const { return m_icon; }
    RepresentationType type() const { return m_type; }
    void setType(RepresentationType type) { m_type = type; }
    PropertyItemGeneratorPtr generator() const { return m_generator; }
    void setGenerator(const PropertyItemGeneratorPtr &generator) { m_generator = generator; }

    // "representation_data" is written from the generator and read by the
    // profile loader, not by the column.
    QVariant toVariant() const override;
    void fromVariant(const QVariant &variant) override;

private:
    bool m_predefined = false;
    QString m_id;
    QString m_text;
    QString m_tooltip;
    QString m_iconPath;
    QIcon m_icon;
    RepresentationType m_type = RepresentationType::Enumerated;
    PropertyItemGeneratorPtr m_generator;
};

using SystemModelColumnPtr = std::shared_ptr<SystemModelColumn>;

// A new generator for the column's type, "NodeName" and "NodeAddress" getting
// their own; none for "mode_array" and unknown types.
PropertyItemGeneratorPtr createGeneratorForColumn(const SystemModelColumn &column);
// The same by type alone: Default is always the DefaultGenerator.
PropertyItemGeneratorPtr createGenerator(int type);

} // namespace cc::gui
