/*
 * Prepares the process, runs the main windows on the parsed command line and returns the exit code
 * that SignalQuit makes of their result.
 */
#include <QApplication>

#include "common/core/localecodec.h"
#include "common/core/logpattern.h"
#include "common/core/signalquit.h"
#include "nebrix/data/eventoftable.h"
#include "nebrix/link/message.h"
#include "nebrix/ui/mainwindow.h"
#include "nebrix/ui/startarguments.h"

int main(int argc, char *argv[])
{
    corvalde::SignalQuit::keepOnBrokenPipe();
    corvalde::useUtf8WhereLocaleIsAscii();
    corvalde::installLogPattern();
    int code = 0;
    {
        QApplication application(argc, argv);
        corvalde::SignalQuit::install();
        registerLinkTypes();
        registerDataTypes();
        code = runMainWindows(StartArguments::fromCommandLine(argc, argv));
    }
    // The inner block has already destroyed the QApplication, so this runs with no application
    // object left.
    return corvalde::SignalQuit::finish(code);
}
