/*
 * Sets up process-wide matters first, then the application, its language and font, and last the
 * main form, whose event loop gives the exit code.
 */
#include <QApplication>

#include "common/core/localecodec.h"
#include "common/core/logpattern.h"
#include "common/core/signalquit.h"
#include "common/ui/qttranslation.h"
#include "tollend/tform1.h"

int main(int argc, char *argv[])
{
    corvalde::SignalQuit::keepOnBrokenPipe();
    corvalde::useUtf8WhereLocaleIsAscii();
    corvalde::installLogPattern();
    int code = 0;
    {
        // The inner block destroys the form, then the application, before finish gets the code.
        QApplication app(argc, argv);
        corvalde::SignalQuit::install();
        corvalde::setProgramLanguage(QStringLiteral("ru"));
        ApplyTollendFont();
        TForm1 form;
        form.show();
        code = app.exec();
    }
    return corvalde::SignalQuit::finish(code);
}
