#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace corvalde {

// Sets values in a program's settings file, every other line of it kept, all
// or nothing, through the programs' own file code: what corvalde-settings
// does from its command line and the run launcher with a simulator's port.
// On failure the file is left as it was and *error holds the one line that
// says why ("cannot write FILE: reason", "cannot read FILE: reason"); a key
// or value with a line break in it, which would make one value two lines of
// the file, is not written.
class SettingsEdit
{
public:
    using Values = QList<QPair<QString, QString>>;

    // Section/key of a Windows-1251 ini file.
    static bool setIni(const QString &path, const QString &section, const QString &key, const QString &value,
                       QString *error);
    // Keys of Nebrix's "Setting.cfg"; a missing file starts from Nebrix's defaults.
    static bool setSetting(const QString &path, const Values &values, QString *error);
    // The file holds value alone.
    static bool setText(const QString &path, const QString &value, QString *error);

    // A key or value that would make one value two lines of the file.
    static bool holdsLineBreak(const QString &text);
};

} // namespace corvalde
