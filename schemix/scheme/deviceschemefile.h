#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include "schemix/scheme/devicescheme.h"
#include "schemix/scheme/jsontextreader.h"
#include "schemix/scheme/schemeprofile.h"

namespace cc {

// Reads a device scheme from the five scheme files of a profile and writes
// it back into four of them (default_channels.json is never written).
class DeviceSchemeFile
{
public:
    enum class WriteMode {
        // Leave alone every file that could not be read when the profile was
        // opened, and the files whose content refers into it.
        KeepDamagedFiles,
        // The user saves explicitly over them.
        Overwrite,
    };

    // Always builds a scheme; files that exist but cannot be read or parsed
    // are listed in errors() and marked damaged in the profile.
    bool read(SchemeProfile &profile);
    DeviceSchemePtr scheme() const { return m_scheme; }
    // False when any of the four files was not written (see errors()).
    bool write(SchemeProfile &profile, const DeviceSchemePtr &scheme,
               WriteMode mode = WriteMode::KeepDamagedFiles);

    // Problems of the last read or write, one line each.
    QStringList errors() const { return m_errors; }

    static PropertyDescriptions builtInNodeProperties();
    static QString propertyTypeWord(int type);
    static property_type::Type propertyTypeFromWord(const QString &word);

    // The file texts, indented JSON with members sorted by name.
    static QByteArray propertiesText(const DeviceScheme &scheme);
    static QByteArray channelsText(const DeviceScheme &scheme);
    static QByteArray terminalsText(const DeviceScheme &scheme);
    static QByteArray commandsText(const DeviceScheme &scheme);

private:
    // The root of the file, undefined when the file is missing, empty, damaged
    // or of the other kind; valid until the next file is read.
    JsonTextValue readDocument(const QString &path, bool wantArray);
    PropertyDescriptions readProperties(const QString &path, const DeviceScheme &scheme);
    ChannelDescriptions readChannels(const QString &path, const DeviceScheme &scheme);
    TerminalDescriptions readTerminals(const QString &path, const DeviceScheme &scheme);
    CommandDescriptions readCommands(const QString &path, const QString &arrayKey, const DeviceScheme &scheme);
    PropertyLocations readPropertyLocations(const JsonTextValue &array, const DeviceScheme &scheme);
    DefaultChannels readDefaultChannels(const QString &path, const DeviceScheme &scheme);
    void addSystemCommands(DeviceScheme &scheme);
    // The scheme's property of that id; while read() runs, from an index of
    // its own (the channels and commands look up every id they list).
    PropertyDescriptionPtr findProperty(const DeviceScheme &scheme, const QString &id) const;

    // Each writer builds the whole text first, then replaces its file at once.
    bool writeProperties(const QString &path, const DeviceScheme &scheme);
    bool writeChannels(const QString &path, const DeviceScheme &scheme);
    bool writeTerminals(const QString &path, const DeviceScheme &scheme);
    bool writeCommands(const QString &path, const DeviceScheme &scheme);
    bool writeText(const QString &path, const QByteArray &text);

    DeviceSchemePtr m_scheme;
    QStringList m_errors;
    QStringList m_damaged;
    QString m_cachedPath;
    JsonTextReader m_reader;
    QHash<QString, PropertyDescriptionPtr> m_propertyIndex;
};

} // namespace cc
