#pragma once

#include <QString>
#include <map>
#include <vector>

#include "schemix/scheme/commanddescription.h"

namespace cc {

// The scheme's getters, setters and built-in system commands (one per code).
// The find operations return references into the set, or to one shared empty
// command; they stay valid until the set changes.
class CommandSet
{
public:
    using SystemCommands = std::map<quint8, CommandDescription>;

    static const CommandDescription &emptyCommand();

    CommandDescriptions getters() const { return m_getters; }
    CommandDescriptions setters() const { return m_setters; }
    const CommandDescriptions &gettersRef() const { return m_getters; }
    const CommandDescriptions &settersRef() const { return m_setters; }
    const SystemCommands &systemCommands() const { return m_systemCommands; }

    // Flagged getters also enter the system table unless their code is taken.
    void setGetters(const CommandDescriptions &getters);
    void setSetters(const CommandDescriptions &setters) { m_setters = setters; }
    void setSystemCommands(const SystemCommands &commands) { m_systemCommands = commands; }

    std::vector<quint8> getterCodesForProperty(const QString &propertyId) const;
    const CommandDescription &findSetter(quint8 code, DeviceType channelClass) const;
    const CommandDescription &findSetterForProperty(const QString &propertyId, DeviceType channelClass) const;
    const CommandDescription &findGetterForProperty(const QString &propertyId, DeviceType channelClass) const;
    const CommandDescription &findSystemCommandForProperty(const QString &propertyId) const;
    // Falls back to the system command of that code.
    const CommandDescription &findGetter(quint8 code, DeviceType channelClass) const;

private:
    CommandDescriptions m_getters;
    CommandDescriptions m_setters;
    SystemCommands m_systemCommands;
};

} // namespace cc
