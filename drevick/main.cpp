#include <QApplication>
#include <QIcon>

#include "common/qttranslation.h"
#include "common/screenfit.h"
#include "drevick/sonvethwidget.h"

int main(int argc, char *argv[])
{
    Q_INIT_RESOURCE(drevick);
    QApplication app(argc, argv);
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
