#include "common/ui/qttranslation.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <QWidget>

namespace corvalde {

namespace {
QPointer<QTranslator> g_qtTranslator;
} // namespace

bool installQtTranslation(const QString &language)
{
    if (g_qtTranslator) {
        QCoreApplication::removeTranslator(g_qtTranslator);
        delete g_qtTranslator;
    }
    const QString code = language.section(QLatin1Char('_'), 0, 0).toLower();
    if (code.isEmpty() || code == QLatin1String("en"))
        return true;
    const QString file = QStringLiteral("qtbase_") + code;
    const QStringList folders{QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
                              QLibraryInfo::location(QLibraryInfo::TranslationsPath)};
    // Owned by the application, so that it outlives every window.
    auto *translator = new QTranslator(QCoreApplication::instance());
    for (const QString &folder : folders) {
        if (translator->load(file, folder)) {
            QCoreApplication::installTranslator(translator);
            g_qtTranslator = translator;
            return true;
        }
    }
    delete translator;
    return false;
}

bool setProgramLanguage(const QString &language)
{
    // By the language alone: a program's own codes name no country ("en_EN").
    const QString code = language.section(QLatin1Char('_'), 0, 0).toLower();
    QLocale::setDefault(code.isEmpty() ? QLocale(QLocale::English) : QLocale(QLocale(code).language()));
    // A window made before took the locale of then, and its widgets take it from the window.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->testAttribute(Qt::WA_SetLocale))
            window->unsetLocale();
    }
    return installQtTranslation(language);
}

} // namespace corvalde
