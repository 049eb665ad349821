/*
 * Finds commands by code or by property. Getters and setters are searched from the front, so the
 * first match in list order wins; system commands sit in a map keyed by code. A search without a
 * match returns the shared empty command, never null, and only its address tells it from a real
 * one.
 */
#include "schemix/scheme/commandset.h"

namespace cc {

const CommandDescription &CommandSet::emptyCommand()
{
    // Built on first use and kept until the program ends, so references to it outlive every set.
    static const CommandDescription empty;
    return empty;
}

void CommandSet::setGetters(const CommandDescriptions &getters)
{
    m_getters = getters;
    for (const CommandDescription &getter : m_getters) {
        // The table gets a copy. setSystemCommands replaces the whole table, these entries
        // included, so it has to run before this if both are to count.
        if (getter.isSystem())
            m_systemCommands.emplace(getter.code(), getter);
    }
}

std::vector<quint8> CommandSet::getterCodesForProperty(const QString &propertyId) const
{
    std::vector<quint8> codes;
    // The channel class plays no part here: a code shared by matching getters of two classes is
    // listed twice.
    for (const CommandDescription &getter : m_getters) {
        if (getter.outputContains(propertyId))
            codes.push_back(getter.code());
    }
    return codes;
}

const CommandDescription &CommandSet::findSetter(quint8 code, DeviceType channelClass) const
{
    for (const CommandDescription &setter : m_setters) {
        if (setter.code() == code && setter.channelClass() == channelClass)
            return setter;
    }
    return emptyCommand();
}

const CommandDescription &CommandSet::findSetterForProperty(const QString &propertyId, DeviceType channelClass) const
{
    for (const CommandDescription &setter : m_setters) {
        if (setter.channelClass() == channelClass && setter.inputContains(propertyId))
            return setter;
    }
    return emptyCommand();
}

const CommandDescription &CommandSet::findGetterForProperty(const QString &propertyId, DeviceType channelClass) const
{
    for (const CommandDescription &getter : m_getters) {
        if (getter.channelClass() == channelClass && getter.outputContains(propertyId))
            return getter;
    }
    return emptyCommand();
}

const CommandDescription &CommandSet::findSystemCommandForProperty(const QString &propertyId) const
{
    // Goes in ascending code order, so the lowest matching code wins.
    for (const auto &entry : m_systemCommands) {
        if (entry.second.inputContains(propertyId))
            return entry.second;
    }
    return emptyCommand();
}

const CommandDescription &CommandSet::findGetter(quint8 code, DeviceType channelClass) const
{
    for (const CommandDescription &getter : m_getters) {
        if (getter.code() == code && getter.channelClass() == channelClass)
            return getter;
    }
    // The fallback ignores channelClass: a system command is found whatever class was asked for.
    const auto it = m_systemCommands.find(code);
    return it != m_systemCommands.end() ? it->second : emptyCommand();
}

} // namespace cc
