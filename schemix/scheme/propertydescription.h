/*
 * Holds the settings of one device property as plain values that are passed around through shared
 * pointers. The setters store what they get without a check, a signal or a lock, so a holder that
 * shows or caches a value has to learn of an edit in some other way.
 */
#pragma once

#include <QMetaType>
#include <QString>
#include <memory>
#include <vector>

namespace cc {

namespace property_type {
// The written-out numbers stay the same when an entry is added between them, and the plain enum
// turns into int without a cast.
enum Type : int { Integer = 0, Bcd = 1, ByteArray = 2, ModeArray = 3 };
}

// One device property; shared by the scheme, channels, command locations,
// editor and engine, so an edit through one holder is seen by all.
class PropertyDescription
{
public:
    PropertyDescription() = default;

    QString id() const { return m_id; }
    // Saves a copy, but the reference follows a later setId and ends with the object, so do not
    // keep it.
    const QString &idRef() const { return m_id; }
    void setId(const QString &id) { m_id = id; }
    QString comment() const { return m_comment; }
    void setComment(const QString &comment) { m_comment = comment; }
    property_type::Type type() const { return m_type; }
    void setType(property_type::Type type) { m_type = type; }
    int bitLength() const { return m_bitLength; }
    void setBitLength(int bits) { m_bitLength = bits; }
    bool isControllable() const { return m_isControllable; }
    void setControllable(bool on) { m_isControllable = on; }
    bool isJoint() const { return m_isJoint; }
    void setJoint(bool on) { m_isJoint = on; }
    bool useInSurvey() const { return m_useInSurvey; }
    void setUseInSurvey(bool on) { m_useInSurvey = on; }
    bool isCoordinatorProperty() const { return m_isCoordinatorProperty; }
    void setCoordinatorProperty(bool on) { m_isCoordinatorProperty = on; }
    bool logChanges() const { return m_logChanges; }
    void setLogChanges(bool on) { m_logChanges = on; }
    // Built-in properties are created on every read and never written.
    bool isBuiltIn() const { return m_isBuiltIn; }
    void setBuiltIn(bool on) { m_isBuiltIn = on; }

private:
    // Two fresh objects share this id until setId is called.
    QString m_id = QStringLiteral("NewProperty");
    QString m_comment;
    property_type::Type m_type = property_type::Integer;
    int m_bitLength = 0;
    bool m_isControllable = false;
    bool m_isJoint = false;
    bool m_useInSurvey = false;
    bool m_isCoordinatorProperty = false;
    // The only flag that starts as true.
    bool m_logChanges = true;
    bool m_isBuiltIn = false;
};

using PropertyDescriptionPtr = std::shared_ptr<PropertyDescription>;
using PropertyDescriptions = std::vector<PropertyDescriptionPtr>;

} // namespace cc

// These macros must stand outside every namespace, with full type names, and before the types are
// first used in a QVariant.
Q_DECLARE_METATYPE(cc::property_type::Type)
Q_DECLARE_METATYPE(std::shared_ptr<cc::PropertyDescription>)
Q_DECLARE_METATYPE(std::vector<std::shared_ptr<cc::PropertyDescription>>)
