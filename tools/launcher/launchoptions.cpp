/*
 * Splits the launcher's command line at the first free-standing "--": its own options before it,
 * the program and that program's arguments after it. Fields are filled during a single pass, so a
 * failed parse can leave them partly set. Rules that span several options are checked only at the
 * end.
 */
#include "tools/launcher/launchoptions.h"

#include <QFile>
#include <QMap>

#include <cstring>

namespace corvalde {

bool LaunchOptions::parse(int argc, char **argv, LaunchOptions *options, QString *error)
{
    const QMap<QByteArray, QString LaunchOptions::*> valued{
        {"--name", &LaunchOptions::name},
        {"--bin", &LaunchOptions::bin},
        {"--run-folder", &LaunchOptions::runFolder},
        {"--simulator", &LaunchOptions::simulator},
        {"--simulator-text", &LaunchOptions::simulatorText},
        {"--ini-port-key", &LaunchOptions::iniPortKey},
        {"--run-ini", &LaunchOptions::runIni},
        {"--run-ini-key", &LaunchOptions::runIniKey},
        {"--run-setting", &LaunchOptions::runSetting},
        {"--port-file", &LaunchOptions::portFile},
        {"--port", &LaunchOptions::port},
    };
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        const QByteArray option(argv[i]);
        if (option == "--example") {
            options->sayExample = true;
            continue;
        }
        const auto member = valued.constFind(option);
        if (member == valued.constEnd()) {
            *error = QStringLiteral("unknown option %1").arg(QString::fromLocal8Bit(option));
            return false;
        }
        // The next word is taken as the value whatever it looks like: "--port --" stores "--" and
        // the options go on.
        if (++i == argc) {
            *error = QStringLiteral("%1 needs a value").arg(QString::fromLocal8Bit(option));
            return false;
        }
        options->*(member.value()) = QFile::decodeName(argv[i]);
    }
    // Catches both a missing "--" (i equals argc) and one that comes last: with argc 3 and "--" at
    // index 2, 3 >= 3 fails.
    if (i + 1 >= argc) {
        *error = QStringLiteral("no program after \"--\"");
        return false;
    }
    // Kept as raw bytes, unlike the option values, so startAlone() can pass them to execv
    // unchanged.
    options->program = argv[i + 1];
    for (int a = i + 2; a < argc; ++a)
        options->arguments.append(QByteArray(argv[a]));
    if (options->name.isEmpty() || options->bin.isEmpty()) {
        *error = QStringLiteral("--name and --bin are needed");
        return false;
    }
    if (!options->simulator.isEmpty() && options->runFolder.isEmpty()) {
        *error = QStringLiteral("a run on a simulator needs its --run-folder");
        return false;
    }
    return true;
}

} // namespace corvalde
