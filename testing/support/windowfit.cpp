#include "testing/support/windowfit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include "testing/support/clippedtexts.h"

namespace corvalde::testing {

bool setScreenSize(const QSize &size)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    const QRect rect(QPoint(0, 0), size);
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        QWindowSystemInterface::handleScreenGeometryChange(screen, rect, rect);
        QWindowSystemInterface::flushWindowSystemEvents(QEventLoop::AllEvents);
    }
    return screen->availableGeometry() == rect;
}

QStringList windowFitFaults(const QWidget *window)
{
    QStringList faults;
    const QScreen *screen = window->windowHandle() ? window->windowHandle()->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect available = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    if (!available.contains(frame)) {
        faults.append(QStringLiteral("%1: frame %2,%3 %4x%5 outside %6x%7")
                          .arg(window->objectName())
                          .arg(frame.x())
                          .arg(frame.y())
                          .arg(frame.width())
                          .arg(frame.height())
                          .arg(available.width())
                          .arg(available.height()));
    }
    // A maximized window takes the platform's screen, not the one set here:
    // the least the window can be made must fit as well.
    const QSize frameSize = frame.size() - window->size();
    const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize()) + frameSize;
    if (least.width() > available.width() || least.height() > available.height()) {
        faults.append(QStringLiteral("%1: needs at least %2x%3 of %4x%5")
                          .arg(window->objectName())
                          .arg(least.width())
                          .arg(least.height())
                          .arg(available.width())
                          .arg(available.height()));
    }
    faults += clippedTexts(window);
    return faults;
}

QStringList shownWindowFaults(QWidget *window)
{
    window->show();
    window->raise();
    if (!QTest::qWaitForWindowExposed(window))
        return {window->objectName() + QStringLiteral(": never shown")};
    // Layouts settle in rounds (a scroll area's content, then the area).
    for (int round = 0; round < 5; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
    return windowFitFaults(window);
}

} // namespace corvalde::testing
