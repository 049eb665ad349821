#include <QApplication>

#include "common/localecodec.h"
#include "common/logpattern.h"
#include "common/signalquit.h"
#include "nebrix/ui/mainwindow.h"

int main(int argc, char *argv[])
{
    corvalde::useUtf8WhereLocaleIsAscii();
    corvalde::installLogPattern();
    QApplication application(argc, argv);
    corvalde::SignalQuit::install();
    return runMainWindows(argc, argv);
}
