#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "schemix/scheme/deviceschemefile.h"
#include "schemix/scheme/gui/guischeme.h"

namespace cc::gui {

// Opens a profile folder into a GUI scheme and saves one back into the
// folder's data files. Short-lived: one loader per open or save.
class GuiSchemeLoader
{
public:
    using WriteMode = DeviceSchemeFile::WriteMode;

    GuiSchemeLoader() = default;

    // "NodeName", "NodeAddress", "ChannelStatusJoint".
    static QStringList predefinedColumnIds();

    GuiSchemePtr guiScheme() const { return m_guiScheme; }
    // The GUI scheme the save road writes the device scheme and "profile.txt" of.
    void setGuiScheme(const GuiSchemePtr &scheme) { m_guiScheme = scheme; }
    // Texts for the user, oldest first; a save adds to them.
    QStringList errors() const { return m_errors; }

    // Empty when nothing exists at the path. Otherwise the new GUI scheme,
    // also when its columns could not be read (see errors()).
    GuiSchemePtr loadProfile(const QString &path);
    bool loadGuiScheme(const DeviceSchemePtr &scheme, const SchemeProfilePtr &profile);
    // False when the file cannot be opened, does not parse or holds no array;
    // a file that exists but cannot be used is marked damaged in the profile.
    bool loadColumns(const QString &path);
    // None when the entry's type has no generator or the generator cannot bind.
    std::unique_ptr<SystemModelColumn> createColumn(const QVariant &entry);
    void attachPredefinedGenerators(SystemModelColumn &column);

    // Creates the missing data files, then writes the device scheme, the
    // columns, the node names and "profile.txt", each all-or-nothing. False
    // when any of them was not written; errors() names each one. A file that
    // could not be read when the profile was opened is left alone unless the
    // mode is Overwrite.
    bool saveProfile(const SchemeProfilePtr &profile, const GuiSchemePtr &guiScheme,
                     WriteMode mode = WriteMode::KeepDamagedFiles);
    // False, with later files not created, at the first file that cannot be.
    bool createDataFiles();
    bool saveColumns(const GuiScheme &guiScheme, const QString &path);

private:
    void addError(const QString &text, const QString &detail);
    bool heldBack(const SchemeProfile &profile, const QString &path, WriteMode mode);
    void readNodeNames(NodeNameStore &names, SchemeProfile &profile);

    GuiSchemePtr m_guiScheme;
    QStringList m_errors;
    QString m_writeError; // detail of the last failed write
};

} // namespace cc::gui
