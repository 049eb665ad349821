/*
 * Runs the Qt application: process-wide setup, then the main window and its event loop, whose exit
 * code passes through finish().
 */
#include <QApplication>

#include "common/core/localecodec.h"
#include "common/core/logpattern.h"
#include "common/core/signalquit.h"

#include "relvane/ui/mainwindow.h"
#include "relvane/ui/relvane_services.h"

int main(int argc, char *argv[])
{
    corvalde::SignalQuit::keepOnBrokenPipe();
    corvalde::useUtf8WhereLocaleIsAscii();
    corvalde::installLogPattern();
    int code = 0;
    {
        // The block destroys window and application before finish() runs.
        QApplication application(argc, argv);
        corvalde::SignalQuit::install();
        Set_Application_Font();
        MainWindow window(argc, argv);
        // Queued, so a request made before exec() waits for the loop.
        QObject::connect(&window, &MainWindow::sig_Exit_Program, &application, &QCoreApplication::exit,
                         Qt::QueuedConnection);
        code = application.exec();
    }
    return corvalde::SignalQuit::finish(code);
}
