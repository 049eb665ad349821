/*
 * Sets up the process, builds the application and its main window, runs the event loop and returns
 * what SignalQuit::finish makes of the loop's result.
 */
#include <QApplication>

#include "common/core/localecodec.h"
#include "common/core/logpattern.h"
#include "common/core/signalquit.h"
#include "common/ui/qttranslation.h"
#include "schemix/editor/mainwindow.h"

int main(int argc, char *argv[])
{
    corvalde::SignalQuit::keepOnBrokenPipe();
    corvalde::useUtf8WhereLocaleIsAscii();
    corvalde::installLogPattern();
    cc::gui::kvo::setSchemixApplicationNames();
    // Stands outside the inner block because finish runs only after the window, then the
    // application, have been destroyed.
    int code = 0;
    {
        QApplication app(argc, argv);
        corvalde::SignalQuit::install();
        corvalde::setProgramLanguage(QStringLiteral("en"));
        cc::gui::kvo::setSchemixApplicationNames();
        cc::gui::kvo::setSchemixApplicationFont();
        cc::gui::kvo::MainWindow window;
        window.restoreSettings();
        window.show();
        code = app.exec();
    }
    return corvalde::SignalQuit::finish(code);
}
