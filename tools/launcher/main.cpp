#include <QCoreApplication>

#include <cstdio>

#include "common/core/localecodec.h"
#include "common/core/signalquit.h"
#include "tools/launcher/launcher.h"

// The run of a program on its simulator (or alone), which tools/run.sh hands
// over to once the program is built; see launchoptions.h and launcher.h.
int main(int argc, char *argv[])
{
    corvalde::useUtf8WhereLocaleIsAscii(); // its arguments name files and ports
    corvalde::SignalQuit::keepOnBrokenPipe();
    corvalde::LaunchOptions options;
    QString error;
    if (!corvalde::LaunchOptions::parse(argc, argv, &options, &error)) {
        std::fprintf(stderr, "corvalde-launch: %s\n", qPrintable(error));
        return 2;
    }
    QCoreApplication app(argc, argv);
    corvalde::Launcher::installSignals();
    corvalde::Launcher launcher(options);
    if (launcher.start())
        app.exec();
    return launcher.exitCode();
}
