/*
 * Prepares signals, locale and logging before the application object exists, then runs the
 * program.
 */
#include <QApplication>

#include "celvaro/celvaroforms.h"
#include "common/core/localecodec.h"
#include "common/core/logpattern.h"
#include "common/core/signalquit.h"
#include "common/ui/qttranslation.h"

int main(int argc, char *argv[])
{
    corvalde::SignalQuit::keepOnBrokenPipe();
    corvalde::useUtf8WhereLocaleIsAscii();
    corvalde::installLogPattern();
    int code = 0;
    {
        // The inner block destroys the application object before SignalQuit::finish() gets the
        // exit code.
        QApplication app(argc, argv);
        corvalde::SignalQuit::install();
        corvalde::setProgramLanguage(QStringLiteral("ru"));
        code = RunCelvaro();
    }
    return corvalde::SignalQuit::finish(code);
}
