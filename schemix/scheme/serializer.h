#pragma once

#include <QString>
#include <QVariant>

namespace cc {

// An object that can describe itself as a QVariant tree of maps, lists,
// texts, numbers and booleans.
class ISerializable
{
public:
    virtual ~ISerializable() = default;
    virtual QVariant toVariant() const = 0;
    virtual void fromVariant(const QVariant &variant) = 0;
};

class Serializer
{
public:
    virtual ~Serializer() = default;
    virtual bool write(const ISerializable *object, const QString &path) = 0;
    virtual bool read(ISerializable *object, const QString &path) = 0;
};

} // namespace cc
