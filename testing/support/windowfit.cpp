/*
 * Measures whether a shown top-level window can be read whole on its screen and returns each
 * problem as one line of text. The checks build on each other: windowFitFaults only measures,
 * shownWindowFaults shows and settles the window first, and shownTabsFaults repeats the
 * measurement for each tab it opens. A caller that wants a given screen size sets it before
 * showing the window, since the checks read the screen's available geometry as it is then.
 */
#include "testing/support/windowfit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QRect>
#include <QPointer>
#include <QScreen>
#include <QTabWidget>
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
        // The change is queued as a window system event; unless it is delivered here, the
        // comparison below would read the old geometry.
        QWindowSystemInterface::flushWindowSystemEvents(QEventLoop::AllEvents);
    }
    return screen->availableGeometry() == rect;
}

QStringList windowFitFaults(const QWidget *window)
{
    QStringList faults;
    // A widget has no window handle until its native window exists, so the primary screen stands
    // in.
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
    // Without a layout the hint can be invalid (-1 x -1); expandedTo takes the larger value per
    // side. A hint of 1300x700, a minimum of 1000x760 and a frame of 2x30 give 1302x790, too high
    // for 768.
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

namespace {

// Layouts settle in rounds (a scroll area's content, then the area).
void settle()
{
    for (int round = 0; round < 5; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

} // namespace

QStringList shownWindowFaults(QWidget *window)
{
    window->show();
    window->raise();
    if (!QTest::qWaitForWindowExposed(window))
        return {window->objectName() + QStringLiteral(": never shown")};
    settle();
    return windowFitFaults(window);
}

QStringList shownTabsFaults(QWidget *window)
{
    QStringList faults = shownWindowFaults(window);
    // Matches the text shownWindowFaults returns, so both must change together.
    if (faults.size() == 1 && faults.first().endsWith(QLatin1String(": never shown")))
        return faults;
    // Only the tabs the user can reach: those of a hidden page come with its tab.
    QList<QPointer<QTabWidget>> tabWidgets;
    // Runs parallel to tabWidgets by index; a deleted widget leaves a null pointer there, not a
    // gap.
    QList<int> current;
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
        // findChildren also descends into child dialogs, which are windows of their own.
        if (tabs->window() == window) {
            tabWidgets.append(tabs);
            current.append(tabs->currentIndex());
        }
    }
    for (const QPointer<QTabWidget> &tabs : qAsConst(tabWidgets)) {
        if (!tabs || !tabs->isVisibleTo(window))
            continue;
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabEnabled(i) || !tabs->isTabVisible(i))
                continue;
            tabs->setCurrentIndex(i);
            settle();
            const QString tab = QStringLiteral("tab \"%1\": ").arg(tabs->tabText(i).remove(QLatin1Char('&')));
            for (const QString &fault : windowFitFaults(window)) {
                // Faults from the first pass carry no tab prefix, so they are not repeated under a
                // tab.
                if (!faults.contains(fault))
                    faults.append(tab + fault);
            }
        }
    }
    for (int i = 0; i < tabWidgets.size(); ++i) {
        if (tabWidgets.at(i))
            tabWidgets.at(i)->setCurrentIndex(current.at(i));
    }
    settle();
    return faults;
}

} // namespace corvalde::testing
