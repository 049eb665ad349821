/*
 * Describes one command by its code, channel class and two lists of property locations. Both
 * public searches run the same private one, over the input or the output list; CommandSet relies
 * on them to find the setter or getter of a property. A default object has code 0 and class 0x00,
 * which is also the System class, so neither value marks a command as empty.
 */
#pragma once

#include <QString>

#include "schemix/scheme/deviceid.h"
#include "schemix/scheme/propertylocation.h"

namespace cc {

// One device command: what it carries to the device (input) and what its
// answer holds (output).
class CommandDescription
{
public:
    CommandDescription() = default;

    QString text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }
    DeviceType channelClass() const { return m_channelClass; }
    void setChannelClass(DeviceType code) { m_channelClass = code; }
    quint8 code() const { return m_code; }
    void setCode(quint8 code) { m_code = code; }
    bool isSystem() const { return m_isSystem; }
    void setSystem(bool on) { m_isSystem = on; }

    PropertyLocations input() const { return m_input; }
    PropertyLocations output() const { return m_output; }
    const PropertyLocations &inputRef() const { return m_input; }
    const PropertyLocations &outputRef() const { return m_output; }
    void setInput(const PropertyLocations &input)
    {
        // Handing the object its own inputRef() leaves the list as it is instead of assigning it
        // to itself.
        if (&input != &m_input)
            m_input = input;
    }
    void setOutput(const PropertyLocations &output)
    {
        if (&output != &m_output)
            m_output = output;
    }

    bool inputContains(const QString &propertyId) const { return contains(m_input, propertyId); }
    bool outputContains(const QString &propertyId) const { return contains(m_output, propertyId); }

private:
    static bool contains(const PropertyLocations &locations, const QString &propertyId);

    QString m_text;
    DeviceType m_channelClass = 0x00;
    quint8 m_code = 0;
    bool m_isSystem = false;
    PropertyLocations m_input;
    PropertyLocations m_output;
};

using CommandDescriptions = std::vector<CommandDescription>;

} // namespace cc
