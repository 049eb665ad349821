#include <QApplication>
#include <QIcon>

#include "common/core/localecodec.h"
#include "common/core/signalquit.h"
#include "common/ui/qttranslation.h"
#include "common/ui/screenfit.h"
#include "drevick/sonvethwidget.h"

int main(int argc, char *argv[])
{
    corvalde::SignalQuit::keepOnBrokenPipe();
    corvalde::useUtf8WhereLocaleIsAscii();
    Q_INIT_RESOURCE(drevick);
    int code = 0;
    {
        QApplication app(argc, argv);
        corvalde::SignalQuit::install();
        corvalde::setProgramLanguage(QStringLiteral("ru"));
        setDrevickApplicationFont();
        app.setWindowIcon(QIcon(QStringLiteral(":/drevick.png")));
        SonvethWidget widget(argc, argv);
        QObject::connect(&widget, &SonvethWidget::closeWidget, &app, &QApplication::quit);
        // Centred by the shared placement, which also brings its frame onto the
        // screen where a window manager frames it only later.
        corvalde::fitToScreen(&widget, widget.size());
        widget.show();
        code = app.exec();
    }
    return corvalde::SignalQuit::finish(code);
}
