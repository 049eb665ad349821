#include <QApplication>
#include <QIcon>

#include "common/localecodec.h"
#include "common/qttranslation.h"
#include "common/screenfit.h"
#include "common/signalquit.h"
#include "drevick/sonvethwidget.h"

int main(int argc, char *argv[])
{
    corvalde::useUtf8WhereLocaleIsAscii();
    Q_INIT_RESOURCE(drevick);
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
    return app.exec();
}
