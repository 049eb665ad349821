#include "tools/settings/settingsedit.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "common/core/inifile.h"
#include "common/core/savefile.h"
#include "common/core/settingofprogram.h"

namespace corvalde {

namespace {

bool failed(const QString &what, const QString &path, const QString &reason, QString *error)
{
    if (error)
        *error = QStringLiteral("cannot %1 %2: %3").arg(what, path, reason);
    return false;
}

// The bytes of an existing file into *bytes; false (with the reason) when it
// is there but cannot be read, which must not read as an empty file that the
// write would then replace.
bool readExisting(const QString &path, QByteArray *bytes, QString *reason)
{
    QFile file(path);
    if (!QFileInfo::exists(path) || QFileInfo(path).isDir())
        return true; // a folder: the save says why it cannot replace it
    if (!file.open(QIODevice::ReadOnly)) {
        *reason = file.errorString();
        return false;
    }
    *bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *reason = file.errorString();
        return false;
    }
    return true;
}

// A line break would make one value two lines of the file.
bool holdsAnyLineBreak(const QStringList &texts)
{
    for (const QString &text : texts) {
        if (SettingsEdit::holdsLineBreak(text))
            return true;
    }
    return false;
}

const char kLineBreak[] = "a key or value holds a line break";

} // namespace

bool SettingsEdit::setIni(const QString &path, const QString &section, const QString &key, const QString &value,
                          QString *error)
{
    if (holdsAnyLineBreak({section, key, value}))
        return failed(QStringLiteral("write"), path, QLatin1String(kLineBreak), error);
    QByteArray bytes;
    QString reason;
    if (!readExisting(path, &bytes, &reason))
        return failed(QStringLiteral("read"), path, reason, error);
    IniFile ini(path);
    if (!ini.writeString(section, key, value))
        return failed(QStringLiteral("write"), path, ini.errorString(), error);
    return true;
}

bool SettingsEdit::setSetting(const QString &path, const Values &values, QString *error)
{
    for (const auto &value : values) {
        if (holdsAnyLineBreak({value.first, value.second}))
            return failed(QStringLiteral("write"), path, QLatin1String(kLineBreak), error);
    }
    QByteArray bytes;
    QString reason;
    const bool existed = QFileInfo::exists(path);
    if (!readExisting(path, &bytes, &reason))
        return failed(QStringLiteral("read"), path, reason, error);
    if (!existed) {
        // What Nebrix writes at its first start, so that it finds its languages.
        SettingOfProgram defaults;
        defaults.setDefaults();
        bytes = defaults.toFileText();
    }
    QString saveError;
    if (!SaveFile::save(path, SettingOfProgram::withValues(bytes, values), &saveError))
        return failed(QStringLiteral("write"), path, saveError, error);
    return true;
}

bool SettingsEdit::setText(const QString &path, const QString &value, QString *error)
{
    if (holdsLineBreak(value))
        return failed(QStringLiteral("write"), path, QLatin1String(kLineBreak), error);
    QString saveError;
    if (!SaveFile::save(path, QFile::encodeName(value), &saveError))
        return failed(QStringLiteral("write"), path, saveError, error);
    return true;
}

bool SettingsEdit::holdsLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

} // namespace corvalde
