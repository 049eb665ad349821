#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

#include "common/core/localecodec.h"
#include "tools/settings/settingsedit.h"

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

int written(bool ok, const QString &error)
{
    if (ok)
        return 0;
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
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
    for (const QString &arg : rest) {
        if (corvalde::SettingsEdit::holdsLineBreak(arg)) {
            std::fputs("corvalde-settings: a key or value holds a line break\n", stderr);
            return 2;
        }
    }
    QString error;
    if (mode == QLatin1String("text") && rest.size() == 1)
        return written(corvalde::SettingsEdit::setText(path, rest.first(), &error), error);
    if (mode == QLatin1String("ini") && rest.size() == 2) {
        const QString key = rest.at(0);
        const int slash = key.indexOf(QLatin1Char('/'));
        if (slash <= 0 || slash == key.size() - 1)
            return usage();
        return written(corvalde::SettingsEdit::setIni(path, key.left(slash), key.mid(slash + 1), rest.at(1), &error),
                       error);
    }
    if (mode == QLatin1String("setting") && !rest.isEmpty() && rest.size() % 2 == 0) {
        corvalde::SettingsEdit::Values values;
        for (int i = 0; i < rest.size(); i += 2) {
            if (rest.at(i).isEmpty() || rest.at(i).contains(QLatin1Char('=')))
                return usage();
            values.append({rest.at(i), rest.at(i + 1)});
        }
        return written(corvalde::SettingsEdit::setSetting(path, values, &error), error);
    }
    return usage();
}
