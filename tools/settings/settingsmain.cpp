#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPair>
#include <QStringList>

#include <cstdio>

#include "common/core/inifile.h"
#include "common/core/localecodec.h"
#include "common/core/savefile.h"
#include "common/core/settingofprogram.h"

// Sets values in a settings file, every other line of it kept, all or nothing:
//   corvalde-settings ini FILE SECTION/KEY VALUE           a Windows-1251 ini file
//   corvalde-settings setting FILE KEY VALUE [KEY VALUE]... Nebrix's "Setting.cfg"; a missing
//                                                           file starts from Nebrix's defaults
//   corvalde-settings text FILE VALUE                       FILE holds VALUE alone
// Exit code 0 when written, 1 with one line on standard error when the file
// cannot be read or written (it is then left as it was), 2 for a wrong call.

namespace {

const char kUsage[] = "usage: corvalde-settings ini FILE SECTION/KEY VALUE\n"
                      "       corvalde-settings setting FILE KEY VALUE [KEY VALUE]...\n"
                      "       corvalde-settings text FILE VALUE\n";

int usage()
{
    std::fputs(kUsage, stderr);
    return 2;
}

int failed(const QString &what, const QString &path, const QString &reason)
{
    std::fprintf(stderr, "%s\n", qPrintable(QStringLiteral("cannot %1 %2: %3").arg(what, path, reason)));
    return 1;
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

} // namespace

int main(int argc, char *argv[])
{
    corvalde::useUtf8WhereLocaleIsAscii(); // its arguments name files and ports
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 3)
        return usage();
    const QString mode = args.at(0);
    const QString path = args.at(1);
    const QStringList rest = args.mid(2);
    // A line break would make one value two lines of the file.
    for (const QString &arg : rest) {
        if (arg.contains(QLatin1Char('\n')) || arg.contains(QLatin1Char('\r'))) {
            std::fputs("corvalde-settings: a key or value holds a line break\n", stderr);
            return 2;
        }
    }
    if (mode == QLatin1String("text") && rest.size() == 1) {
        QString error;
        if (!corvalde::SaveFile::save(path, QFile::encodeName(rest.first()), &error))
            return failed(QStringLiteral("write"), path, error);
        return 0;
    }

    QByteArray bytes;
    QString reason;
    const bool existed = QFileInfo::exists(path);
    if (!readExisting(path, &bytes, &reason))
        return failed(QStringLiteral("read"), path, reason);

    if (mode == QLatin1String("ini") && rest.size() == 2) {
        const QString key = rest.at(0);
        const int slash = key.indexOf(QLatin1Char('/'));
        if (slash <= 0 || slash == key.size() - 1)
            return usage();
        corvalde::IniFile ini(path);
        if (!ini.writeString(key.left(slash), key.mid(slash + 1), rest.at(1)))
            return failed(QStringLiteral("write"), path, ini.errorString());
        return 0;
    }
    if (mode == QLatin1String("setting") && !rest.isEmpty() && rest.size() % 2 == 0) {
        QList<QPair<QString, QString>> values;
        for (int i = 0; i < rest.size(); i += 2) {
            if (rest.at(i).isEmpty() || rest.at(i).contains(QLatin1Char('=')))
                return usage();
            values.append({rest.at(i), rest.at(i + 1)});
        }
        if (!existed) {
            // What Nebrix writes at its first start, so that it finds its languages.
            corvalde::SettingOfProgram defaults;
            defaults.setDefaults();
            bytes = defaults.toFileText();
        }
        QString error;
        if (!corvalde::SaveFile::save(path, corvalde::SettingOfProgram::withValues(bytes, values), &error))
            return failed(QStringLiteral("write"), path, error);
        return 0;
    }
    return usage();
}
