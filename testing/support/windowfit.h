#pragma once

#include <QSize>
#include <QStringList>

class QWidget;

namespace corvalde::testing {

// A laptop's screen, the smallest every window must fit.
constexpr QSize kSmallScreen(1366, 768);

// Makes the primary screen size (all of it available), as the offscreen
// platform's fixed screen cannot be set otherwise. False where the platform
// does not follow.
bool setScreenSize(const QSize &size);

// What keeps a shown top-level window from being read whole: its frame
// outside its screen's available geometry, a least size larger than that
// geometry, and every clipped text and field (clippedTexts). Empty when the
// window fits.
QStringList windowFitFaults(const QWidget *window);
// Shows window as its program shows it (a dialog without its own event loop),
// waits until it is exposed and its layout has settled, and returns its
// windowFitFaults; a window that is never exposed is a fault as well.
QStringList shownWindowFaults(QWidget *window);
// As shownWindowFaults, with every tab of the window's tab widgets opened in
// turn as its user opens them, as a tab opened later may widen the window;
// the faults found on a tab are named after its title. The tabs current
// before are current again after.
QStringList shownTabsFaults(QWidget *window);

} // namespace corvalde::testing
