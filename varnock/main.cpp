#include <QApplication>

#include "common/core/localecodec.h"
#include "common/core/logpattern.h"
#include "common/core/signalquit.h"
#include "common/ui/qttranslation.h"
#include "common/ui/screenfit.h"
#include "varnock/link/linkrecords.h"
#include "varnock/ui/monitorwidget.h"
#include "varnock/ui/varnockresources.h"

int main(int argc, char *argv[])
{
    corvalde::SignalQuit::keepOnBrokenPipe();
    corvalde::useUtf8WhereLocaleIsAscii();
    corvalde::installLogPattern();
    int code = 0;
    {
        QApplication application(argc, argv);
        corvalde::SignalQuit::install();
        corvalde::setProgramLanguage(QStringLiteral("ru"));
        registerLinkRecords();
        setVarnockApplicationFont();
        MonitorWidget window;
        // Centred at its first size by the shared placement, which also brings
        // its frame onto the screen where a window manager frames it only later.
        corvalde::fitToScreen(&window, window.size());
        window.show();
        code = application.exec();
    }
    return corvalde::SignalQuit::finish(code);
}
