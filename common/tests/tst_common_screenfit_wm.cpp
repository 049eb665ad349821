#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <memory>

#include "common/ui/dialogs.h"
#include "common/ui/screenfit.h"
#include "testing/support/signalwait.h"
#include "testing/support/xsession.h"

using corvalde::testing::WindowManager;
using corvalde::testing::XSession;
using corvalde::testing::XWindow;

Q_DECLARE_METATYPE(QMargins)
Q_DECLARE_METATYPE(WindowManager)

namespace {

// The X server and window manager answer slowly on a loaded machine.
constexpr int kPlacedMs = 20000;
// A frame this far from where it is meant counts as there.
constexpr int kCentreSlack = 8;
// A window is judged once the server has shown it unchanged this long.
constexpr int kSteadyMs = 300;
constexpr int kLookEveryMs = 20;

QString rectText(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString marginsText(const QMargins &m)
{
    return QStringLiteral("%1 %2 %3 %4").arg(m.left()).arg(m.top()).arg(m.right()).arg(m.bottom());
}

// What the server showed of a window: its client, its frame and the frame's
// extents (left, top, right, bottom) as its window manager names them.
QString seenText(const XWindow &w)
{
    if (!w.id)
        return QStringLiteral("no window shown");
    return QStringLiteral("client %1, frame %2, extents %3%4")
        .arg(rectText(w.client), rectText(w.frame), w.hasExtents ? marginsText(w.extents) : QStringLiteral("none"),
             w.states.isEmpty() ? QString() : QStringLiteral(", states ") + w.states.join(QLatin1Char(' ')));
}

QString managerName(WindowManager manager)
{
    return manager == WindowManager::Icewm ? QStringLiteral("icewm") : QStringLiteral("openbox");
}

// frame centred on available along each side, or filling it where it is as large.
bool centred(const QRect &frame, const QRect &available)
{
    const QPoint off = frame.center() - available.center();
    const bool across = frame.width() >= available.width() ? frame.left() == available.left() : qAbs(off.x()) <= kCentreSlack;
    const bool down = frame.height() >= available.height() ? frame.top() == available.top() : qAbs(off.y()) <= kCentreSlack;
    return across && down;
}

// How the test window is placed, as the programs place theirs.
enum class Placing {
    Fit,      // fitToScreen at a size the screen has the room for
    Refit,    // fitToScreen again once shown, at another size (after a read)
    Showing,  // fitToScreen again at another size while it is being shown, before it is exposed
    FitLarge, // fitToScreen at a size larger than the screen
    Keep,     // keepOnScreen at a stored geometry within the screen, start after start
    Corner,   // keepOnScreen at the work area's top left corner (a first start's place), start after start
    Widen,    // keepOnScreen near the screen's right edge, a table widening it as it is shown
    Large,    // keepOnScreen at a stored geometry larger than the screen
};

// When the window manager frames the window.
enum class Manager {
    Before, // running when the window is shown
    After,  // started once the window is shown: the frame known only after its first exposure
    None,   // never: no frame at all
};

// How the dialog taller than the room is placed, as the programs place theirs.
enum class Tall {
    Centred, // centreOver without an owner, each time it is shown (Nebrix's event filter)
    Over,    // centreOver a shown window
    Fitted,  // fitToScreen at its size
    Stored,  // keepOnScreen at a stored place
};

// What opens over a shown window.
enum class Opening {
    Box,    // a message box of the dialogs seam
    Dialog, // a program's dialog centred over its parent as it is made
    Input,  // one of Qt's input dialogs through the dialogs seam
};

} // namespace

Q_DECLARE_METATYPE(Placing)
Q_DECLARE_METATYPE(Tall)
Q_DECLARE_METATYPE(Manager)
Q_DECLARE_METATYPE(Opening)

// Windows placed on a desktop with a real window manager: their frames as the
// X server has them, centred or kept where they were stored, within the work area.
class TestCommonScreenFitWm : public QObject
{
    Q_OBJECT

    XSession *x() const { return XSession::current(); }
    QRect available() const { return QGuiApplication::primaryScreen()->availableGeometry(); }

    // The window manager as a case wants it, and Qt reading its work area:
    // empty once so, else what was seen.
    QString useManager(bool running, const QMargins &margins = QMargins(), WindowManager manager = WindowManager::Openbox)
    {
        if (x()->windowManagerRunning() && (!running || margins != m_margins || manager != x()->windowManager()))
            x()->stopWindowManager();
        if (running && !x()->windowManagerRunning()) {
            x()->setWindowManager(manager);
            const QString failed = x()->startWindowManager(margins);
            if (!failed.isEmpty())
                return failed;
            m_margins = margins;
        }
        if (corvalde::testing::waitUntil([this] { return available() == x()->workArea(); }, kPlacedMs))
            return QString();
        return QStringLiteral("%1, margins %2: Qt's available geometry %3, the work area %4 after %5 s")
            .arg(running ? managerName(manager) : QStringLiteral("no window manager"), marginsText(margins),
                 rectText(available()), rectText(x()->workArea()))
            .arg(kPlacedMs / 1000);
    }

    // Qt's idea of where a window is, for a message.
    static QString qtText(const QWidget &window)
    {
        return QStringLiteral("Qt's frame %1, client %2").arg(rectText(window.frameGeometry()), rectText(window.geometry()));
    }

    // Whether the server shows the window whole: with a window manager, in
    // a frame sized around it whose extents it has named.
    static bool complete(const XWindow &seen, bool framed)
    {
        return seen.id
            && (!framed || (seen.framed && seen.hasExtents && seen.frame != seen.client && seen.frame.contains(seen.client)));
    }

    // What the server shows of window once it shows it whole, what holds
    // holding and nothing of it changing for kSteadyMs; else, after
    // kPlacedMs, what it showed last.
    XWindow seenOnceSettled(const QWidget &window, bool framed, const std::function<bool(const XWindow &)> &holds)
    {
        const auto id = quint32(window.winId());
        XWindow seen;
        XWindow steady;
        QElapsedTimer still;
        const auto look = [&] {
            seen = x()->window(id);
            if (!complete(seen, framed) || !holds(seen)) {
                still.invalidate();
                return false;
            }
            if (!still.isValid() || seen.frame != steady.frame || seen.client != steady.client || seen.states != steady.states) {
                steady = seen;
                still.start();
                return false;
            }
            return still.elapsed() >= kSteadyMs;
        };
        corvalde::testing::waitUntil(look, kPlacedMs);
        return seen;
    }

    // The window as its window manager first frames it, read while this
    // process handles no events (before Qt can tell the window exposed),
    // once two looks in a row find the same frame around it; else what was
    // last seen framed.
    XWindow framedBeforeQtLooks(const QWidget &window)
    {
        const auto id = quint32(window.winId());
        QElapsedTimer clock;
        clock.start();
        XWindow last;
        while (clock.elapsed() < kPlacedMs) {
            const XWindow seen = x()->window(id);
            if (complete(seen, true) && last.id && seen.frame == last.frame && seen.client == last.client)
                return seen;
            if (complete(seen, true))
                last = seen;
            QThread::msleep(kLookEveryMs);
        }
        return last;
    }

    static std::unique_ptr<QWidget> fixture(const QString &title, QTableWidget **table = nullptr, bool frameless = false)
    {
        auto window = std::make_unique<QWidget>();
        window->setObjectName(QStringLiteral("fixture"));
        window->setWindowTitle(title);
        window->setWindowFlag(Qt::FramelessWindowHint, frameless);
        if (table) {
            *table = new QTableWidget(3, 6);
            for (int c = 0; c < 6; ++c)
                (*table)->setColumnWidth(c, 100);
            auto *layout = new QHBoxLayout(window.get());
            layout->addWidget(*table);
        }
        return window;
    }

    // A plain dialog of size, as a form sizes it, whose content needs all of
    // it (its least size that large) or, where it scrolls, can be made as
    // small as the screen.
    static std::unique_ptr<QDialog> tallDialog(const QSize &size, bool scrolls)
    {
        auto dialog = std::make_unique<QDialog>();
        dialog->setObjectName(QStringLiteral("tall"));
        dialog->setWindowTitle(QStringLiteral("tall"));
        auto *content = new QLabel(QStringLiteral("Фильтр по событиям"));
        content->setAlignment(Qt::AlignCenter);
        content->setMinimumSize(size);
        auto *layout = new QVBoxLayout(scrolls ? corvalde::scrolledBody(dialog.get()) : dialog.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
        dialog->resize(size);
        return dialog;
    }

    QMargins m_margins;

private slots:
    void initTestCase()
    {
        QVERIFY(x());
        QCOMPARE(x()->screenSize(), corvalde::testing::kSmallScreen);
    }

    // A window fitted or kept on the screen: its frame centred, or at its
    // stored place, and whole in the work area, whenever the frame is known.
    void frameWithinTheWorkArea_data()
    {
        QTest::addColumn<Placing>("placing");
        QTest::addColumn<Manager>("manager");
        QTest::addColumn<QMargins>("panels");
        QTest::addColumn<bool>("frameless");
        QTest::addColumn<WindowManager>("wm");
        const QMargins none;
        const QMargins panels(60, 30, 0, 40);
        const WindowManager openbox = WindowManager::Openbox;
        const WindowManager icewm = WindowManager::Icewm;
        // Grouped by desktop, so that the window manager restarts seldom.
        QTest::newRow("fitted") << Placing::Fit << Manager::Before << none << false << openbox;
        QTest::newRow("fitted again at another size") << Placing::Refit << Manager::Before << none << false << openbox;
        QTest::newRow("fitted again while being shown") << Placing::Showing << Manager::Before << none << false << openbox;
        QTest::newRow("fitted larger than the screen") << Placing::FitLarge << Manager::Before << none << false << openbox;
        QTest::newRow("stored") << Placing::Keep << Manager::Before << none << false << openbox;
        QTest::newRow("stored, frameless") << Placing::Keep << Manager::Before << none << true << openbox;
        QTest::newRow("widened near the right edge") << Placing::Widen << Manager::Before << none << false << openbox;
        QTest::newRow("stored larger than the screen") << Placing::Large << Manager::Before << none << false << openbox;
        QTest::newRow("fitted, panels") << Placing::Fit << Manager::Before << panels << false << openbox;
        QTest::newRow("fitted larger, panels") << Placing::FitLarge << Manager::Before << panels << false << openbox;
        QTest::newRow("stored, panels") << Placing::Keep << Manager::Before << panels << false << openbox;
        QTest::newRow("stored at the corner, panels") << Placing::Corner << Manager::Before << panels << false << openbox;
        QTest::newRow("widened near the right edge, panels") << Placing::Widen << Manager::Before << panels << false << openbox;
        QTest::newRow("stored larger, panels") << Placing::Large << Manager::Before << panels << false << openbox;
        // icewm leaves out the room of its task bar at the bottom.
        QTest::newRow("fitted, icewm") << Placing::Fit << Manager::Before << none << false << icewm;
        QTest::newRow("fitted again at another size, icewm") << Placing::Refit << Manager::Before << none << false << icewm;
        QTest::newRow("fitted larger, icewm") << Placing::FitLarge << Manager::Before << none << false << icewm;
        QTest::newRow("stored, icewm") << Placing::Keep << Manager::Before << none << false << icewm;
        QTest::newRow("stored at the corner, icewm") << Placing::Corner << Manager::Before << none << false << icewm;
        QTest::newRow("widened near the right edge, icewm") << Placing::Widen << Manager::Before << none << false << icewm;
        QTest::newRow("stored larger, icewm") << Placing::Large << Manager::Before << none << false << icewm;
        QTest::newRow("fitted, no window manager") << Placing::Fit << Manager::None << none << false << openbox;
        QTest::newRow("stored, no window manager") << Placing::Keep << Manager::None << none << false << openbox;
        QTest::newRow("fitted, frame known late") << Placing::Fit << Manager::After << none << false << openbox;
        QTest::newRow("fitted, frame known late, panels") << Placing::Fit << Manager::After << panels << false << openbox;
        QTest::newRow("fitted again, frame known late") << Placing::Refit << Manager::After << none << false << openbox;
        QTest::newRow("fitted larger, frame known late") << Placing::FitLarge << Manager::After << none << false << openbox;
        QTest::newRow("stored, frame known late") << Placing::Keep << Manager::After << none << false << openbox;
        QTest::newRow("stored at the corner, frame known late") << Placing::Corner << Manager::After << none << false << openbox;
        QTest::newRow("widened, frame known late") << Placing::Widen << Manager::After << none << false << openbox;
        QTest::newRow("stored larger, frame known late") << Placing::Large << Manager::After << none << false << openbox;
        QTest::newRow("fitted, frame known late, icewm") << Placing::Fit << Manager::After << none << false << icewm;
        QTest::newRow("stored, frame known late, icewm") << Placing::Keep << Manager::After << none << false << icewm;
    }

    void frameWithinTheWorkArea()
    {
        QFETCH(Placing, placing);
        QFETCH(Manager, manager);
        QFETCH(QMargins, panels);
        QFETCH(bool, frameless);
        QFETCH(WindowManager, wm);
        const bool framed = manager != Manager::None && !frameless;
        const QString desktop = QStringLiteral("%1, margins %2")
                                    .arg(manager == Manager::None ? QStringLiteral("no window manager") : managerName(wm),
                                         marginsText(panels));
        // Where the window was stored, and restored from at the next start.
        QPoint storedPos;
        QSize storedSize;
        const bool stored = placing == Placing::Keep || placing == Placing::Corner;
        const int starts = stored ? 3 : 1;
        for (int start = 0; start < starts; ++start) {
            const QString before = useManager(manager == Manager::Before, panels, wm);
            QVERIFY2(before.isEmpty(), qPrintable(before));
            const QRect area = available();
            if (start == 0) {
                storedPos = area.topLeft() + (placing == Placing::Corner ? QPoint() : QPoint(100, 80));
                storedSize = QSize(800, 500);
                if (placing == Placing::Widen) {
                    storedPos = QPoint(area.right() - 450, area.top() + 100);
                    storedSize = QSize(400, 300);
                } else if (placing == Placing::Large) {
                    storedPos = area.topLeft() + QPoint(500, 400);
                    storedSize = QSize(1600, 900);
                }
            }
            QTableWidget *table = nullptr;
            std::unique_ptr<QWidget> window = fixture(QStringLiteral("fixture"), placing == Placing::Widen ? &table : nullptr, frameless);
            if (table)
                corvalde::widenToColumns(table);
            if (placing == Placing::Fit || placing == Placing::Refit || placing == Placing::Showing)
                corvalde::fitToScreen(window.get(), QSize(1000, 700));
            else if (placing == Placing::FitLarge)
                corvalde::fitToScreen(window.get(), QSize(2000, 1200));
            else {
                window->move(storedPos);
                window->resize(storedSize);
                corvalde::keepOnScreen(window.get());
            }
            window->show();
            if (placing == Placing::Showing) {
                // Widened as the window manager frames it, before Qt has seen
                // it exposed (Qt's events wait meanwhile): the frame it is
                // mapped in is centred already, and within the work area.
                QVERIFY2(corvalde::testing::flushXRequests(), "cannot send Qt's requests to the X server");
                corvalde::fitToScreen(window.get(), QSize(1100, 720));
                QVERIFY2(corvalde::testing::flushXRequests(), "cannot send Qt's requests to the X server");
                const XWindow mapped = framedBeforeQtLooks(*window);
                const QRect work = x()->workArea();
                const QString told = QStringLiteral("%1: as mapped, %2 in the work area %3").arg(desktop, seenText(mapped), rectText(work));
                QVERIFY2(mapped.id, qPrintable(told));
                QVERIFY2(work.contains(mapped.frame) && centred(mapped.frame, work), qPrintable(told));
            }
            QVERIFY2(QTest::qWaitForWindowExposed(window.get(), kPlacedMs),
                     qPrintable(QStringLiteral("%1: never exposed; %2").arg(desktop, qtText(*window))));
            if (manager == Manager::After) {
                const QString late = useManager(true, panels, wm);
                QVERIFY2(late.isEmpty(), qPrintable(late));
            }
            if (placing == Placing::Refit) {
                // Fitted again once the server shows it framed where it was first fitted.
                const QRect work = x()->workArea();
                const XWindow first = seenOnceSettled(*window, framed, [&](const XWindow &seen) { return centred(seen.frame, work); });
                QVERIFY2(centred(first.frame, work),
                         qPrintable(QStringLiteral("%1: first fitted, %2 in the work area %3").arg(desktop, seenText(first), rectText(work))));
                corvalde::fitToScreen(window.get(), QSize(1100, 720));
            }
            const QRect work = x()->workArea();
            const auto within = [&](const XWindow &seen) { return work.contains(seen.frame) && work.contains(seen.client); };
            std::function<bool(const XWindow &)> meant;
            if (placing == Placing::Fit || placing == Placing::Refit || placing == Placing::Showing || placing == Placing::FitLarge)
                meant = [&](const XWindow &seen) { return within(seen) && centred(seen.frame, work); };
            else if (stored)
                meant = [&](const XWindow &seen) { return within(seen) && seen.frame.topLeft() == storedPos; };
            else if (placing == Placing::Large)
                meant = [&](const XWindow &seen) { return seen.frame == work; };
            else
                meant = within;
            const XWindow seen = seenOnceSettled(*window, framed, meant);
            const QString aimed = stored ? QStringLiteral("stored at %1").arg(rectText(QRect(storedPos, storedSize)))
                : placing == Placing::Widen || placing == Placing::Large ? QStringLiteral("whole in it")
                                                                         : QStringLiteral("centred in it");
            const QString told = QStringLiteral("%1, start %2: %3 in the work area %4, meant %5; %6")
                                     .arg(desktop)
                                     .arg(start + 1)
                                     .arg(seenText(seen), rectText(work), aimed, qtText(*window));
            QVERIFY2(complete(seen, framed), qPrintable(told));
            QVERIFY2(meant(seen), qPrintable(told));
            if (table)
                QVERIFY2(table->width() >= corvalde::columnsWidth(table),
                         qPrintable(QStringLiteral("%1; the table %2 wide of its columns' %3")
                                        .arg(told).arg(table->width()).arg(corvalde::columnsWidth(table))));
            // Stored as a program stores it at its end.
            storedPos = window->pos();
            storedSize = window->size();
        }
    }

    // A dialog taller (or wider) than the room its window manager leaves
    // keeps its frame's top (left) at the room's, and so its title bar within
    // the room: one that cannot be made smaller keeps its size and goes past
    // the room at the bottom (right); one whose content scrolls is made as
    // small as the room and lies whole in it (as it must under icewm, which
    // keeps a window's client within its work area and so moves a taller
    // one's title bar above it).
    void tallerThanTheRoom_data()
    {
        QTest::addColumn<WindowManager>("wm");
        QTest::addColumn<QMargins>("panels");
        QTest::addColumn<Tall>("placing");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("scrolls");
        // Nebrix's event filter: a 768-pixel screen less a frame is less.
        const QSize tall(1072, 748);
        const QSize tallWide(1400, 790);
        const QMargins none;
        const QMargins panels(0, 30, 0, 40);
        const WindowManager openbox = WindowManager::Openbox;
        const WindowManager icewm = WindowManager::Icewm;
        QTest::newRow("openbox: centred") << openbox << none << Tall::Centred << tall << false;
        QTest::newRow("openbox: over its window") << openbox << none << Tall::Over << tall << false;
        QTest::newRow("openbox: fitted") << openbox << none << Tall::Fitted << tall << false;
        QTest::newRow("openbox: stored") << openbox << none << Tall::Stored << tall << false;
        QTest::newRow("openbox: wider and taller") << openbox << none << Tall::Centred << tallWide << false;
        QTest::newRow("openbox: scrolled, centred") << openbox << none << Tall::Centred << tall << true;
        QTest::newRow("openbox, panels: centred") << openbox << panels << Tall::Centred << tall << false;
        QTest::newRow("openbox, panels: stored") << openbox << panels << Tall::Stored << tall << false;
        QTest::newRow("openbox, panels: scrolled, over its window") << openbox << panels << Tall::Over << tall << true;
        QTest::newRow("icewm: scrolled, centred") << icewm << none << Tall::Centred << tall << true;
        QTest::newRow("icewm: scrolled, over its window") << icewm << none << Tall::Over << tall << true;
        QTest::newRow("icewm: scrolled, fitted") << icewm << none << Tall::Fitted << tall << true;
        QTest::newRow("icewm: scrolled, stored") << icewm << none << Tall::Stored << tall << true;
        QTest::newRow("icewm: scrolled, wider and taller") << icewm << none << Tall::Centred << tallWide << true;
    }

    void tallerThanTheRoom()
    {
        QFETCH(WindowManager, wm);
        QFETCH(QMargins, panels);
        QFETCH(Tall, placing);
        QFETCH(QSize, size);
        QFETCH(bool, scrolls);
        const QString desk = useManager(true, panels, wm);
        QVERIFY2(desk.isEmpty(), qPrintable(desk));
        const QRect room = x()->workArea();
        const QString desktop = QStringLiteral("%1, margins %2, the room %3").arg(managerName(wm), marginsText(panels), rectText(room));

        std::unique_ptr<QWidget> owner;
        XWindow ownerSeen;
        if (placing == Tall::Over) {
            const QPoint at = room.topLeft() + QPoint(250, 150);
            owner = fixture(QStringLiteral("owner"));
            owner->move(at);
            owner->resize(600, 300);
            corvalde::keepOnScreen(owner.get());
            owner->show();
            QVERIFY2(QTest::qWaitForWindowExposed(owner.get(), kPlacedMs),
                     qPrintable(QStringLiteral("%1: its window never exposed; %2").arg(desktop, qtText(*owner))));
            ownerSeen = seenOnceSettled(*owner, true, [&](const XWindow &seen) { return seen.frame.topLeft() == at; });
            QVERIFY2(ownerSeen.frame.topLeft() == at,
                     qPrintable(QStringLiteral("%1: its window %2, meant at %3,%4").arg(desktop, seenText(ownerSeen)).arg(at.x()).arg(at.y())));
        }
        std::unique_ptr<QDialog> dialog = tallDialog(size, scrolls);
        const QPoint stored = room.topLeft() + QPoint(200, 100);
        if (placing == Tall::Centred || placing == Tall::Over) {
            corvalde::centreOver(dialog.get(), owner.get());
        } else if (placing == Tall::Fitted) {
            corvalde::fitToScreen(dialog.get(), size);
        } else {
            dialog->move(stored);
            corvalde::keepOnScreen(dialog.get());
        }
        dialog->show();
        QVERIFY2(QTest::qWaitForWindowExposed(dialog.get(), kPlacedMs),
                 qPrintable(QStringLiteral("%1: never exposed; %2").arg(desktop, qtText(*dialog))));

        // Along one side: where the frame is larger than the room, at its
        // start; else within it, where it was meant along that side.
        const auto alongSide = [](int start, int length, int roomStart, int roomLength, int meantCentre, int meantStart) {
            if (length > roomLength)
                return start == roomStart;
            if (start < roomStart || start + length > roomStart + roomLength)
                return false;
            if (meantStart >= 0)
                return start == qMin(meantStart, roomStart + roomLength - length);
            const int centre = qBound(roomStart + length / 2, meantCentre, roomStart + roomLength - (length + 1) / 2);
            return qAbs(start + length / 2 - centre) <= kCentreSlack;
        };
        const QPoint centre = placing == Tall::Over ? ownerSeen.frame.center() : room.center();
        const auto meant = [&](const XWindow &seen) {
            const QRect &f = seen.frame;
            const bool across = alongSide(f.left(), f.width(), room.left(), room.width(), centre.x(),
                                          placing == Tall::Stored ? stored.x() : -1);
            const bool down = alongSide(f.top(), f.height(), room.top(), room.height(), centre.y(),
                                        placing == Tall::Stored ? stored.y() : -1);
            // Its size kept where it cannot be made smaller, else made smaller to lie whole in the room.
            const bool sized = scrolls ? room.contains(f) && seen.client.height() < size.height() : seen.client.size() == size;
            return across && down && sized;
        };
        const XWindow seen = seenOnceSettled(*dialog, true, meant);
        const QString told = QStringLiteral("%1: %2, asked %3x%4 (%5), meant %6; %7")
                                 .arg(desktop, seenText(seen))
                                 .arg(size.width())
                                 .arg(size.height())
                                 .arg(scrolls ? QStringLiteral("its content scrolls") : QStringLiteral("its least size"),
                                      placing == Tall::Stored  ? QStringLiteral("stored at %1,%2").arg(stored.x()).arg(stored.y())
                                      : placing == Tall::Over ? QStringLiteral("over its window's frame %1").arg(rectText(ownerSeen.frame))
                                                              : QStringLiteral("centred"),
                                      qtText(*dialog));
        QVERIFY2(complete(seen, true), qPrintable(told));
        // Its title bar within the room, where its user takes it to move it.
        QVERIFY2(seen.frame.top() >= room.top() && seen.frame.left() >= room.left() && seen.client.top() <= room.bottom(),
                 qPrintable(told));
        QVERIFY2(meant(seen), qPrintable(told));
    }

    // A fitted window maximized fills the work area, and restored (its frame
    // changing each time) is back where its frame was.
    void maximizedAndBack()
    {
        const QString desk = useManager(true);
        QVERIFY2(desk.isEmpty(), qPrintable(desk));
        std::unique_ptr<QWidget> window = fixture(QStringLiteral("fixture"));
        corvalde::fitToScreen(window.get(), QSize(1000, 700));
        window->show();
        QVERIFY2(QTest::qWaitForWindowExposed(window.get(), kPlacedMs), qPrintable(QStringLiteral("never exposed; ") + qtText(*window)));
        const QRect work = x()->workArea();
        const QString room = QStringLiteral(" in the work area ") + rectText(work);
        const XWindow before = seenOnceSettled(*window, true, [&](const XWindow &seen) { return centred(seen.frame, work); });
        QVERIFY2(centred(before.frame, work), qPrintable(QStringLiteral("fitted: ") + seenText(before) + room));
        window->showMaximized();
        const XWindow maximized = seenOnceSettled(*window, true, [&](const XWindow &seen) { return seen.maximized() && seen.frame == work; });
        QVERIFY2(maximized.maximized() && maximized.frame == work, qPrintable(QStringLiteral("maximized: ") + seenText(maximized) + room));
        window->showNormal();
        const XWindow after = seenOnceSettled(*window, true, [&](const XWindow &seen) { return !seen.maximized() && seen.frame == before.frame; });
        QVERIFY2(!after.maximized() && after.frame == before.frame,
                 qPrintable(QStringLiteral("restored: %1, before %2%3").arg(seenText(after), seenText(before), room)));
    }

    // A box or dialog opens centred over the shown window it belongs to,
    // its real frame counted, also where that window lies at the screen's
    // top, and again over it where it is opened again after the window moved.
    // A box its caller gives no parent opens over the active window.
    void dialogOverTheVisibleWindow_data()
    {
        QTest::addColumn<Opening>("opening");
        QTest::addColumn<bool>("hiddenParent");
        QTest::addColumn<bool>("noParent");
        QTest::addColumn<QRect>("owner");
        QTest::addColumn<WindowManager>("wm");
        const WindowManager openbox = WindowManager::Openbox;
        QTest::newRow("box over its parent") << Opening::Box << false << false << QRect(300, 200, 700, 400) << openbox;
        QTest::newRow("box over its parent at the screen's top") << Opening::Box << false << false << QRect(0, 0, 700, 200) << openbox;
        QTest::newRow("box over the shown window of a hidden parent") << Opening::Box << true << false << QRect(300, 200, 700, 400) << openbox;
        QTest::newRow("box without a parent over the active window") << Opening::Box << false << true << QRect(100, 50, 700, 400) << openbox;
        QTest::newRow("dialog over its parent at the screen's top") << Opening::Dialog << false << false << QRect(0, 0, 700, 200) << openbox;
        QTest::newRow("text input over its parent") << Opening::Input << false << false << QRect(300, 200, 700, 400) << openbox;
        QTest::newRow("box over its parent, icewm") << Opening::Box << false << false << QRect(300, 200, 700, 400) << WindowManager::Icewm;
        QTest::newRow("dialog over its parent at the screen's top, icewm")
            << Opening::Dialog << false << false << QRect(0, 0, 700, 200) << WindowManager::Icewm;
    }

    void dialogOverTheVisibleWindow()
    {
        QFETCH(Opening, opening);
        QFETCH(bool, hiddenParent);
        QFETCH(bool, noParent);
        QFETCH(QRect, owner);
        QFETCH(WindowManager, wm);
        const QString desk = useManager(true, QMargins(), wm);
        QVERIFY2(desk.isEmpty(), qPrintable(desk));
        const QString desktop = QStringLiteral("%1, the work area %2").arg(managerName(wm), rectText(x()->workArea()));
        std::unique_ptr<QWidget> main = fixture(QStringLiteral("owner"));
        main->move(owner.topLeft());
        main->resize(owner.size());
        corvalde::keepOnScreen(main.get());
        main->show();
        QVERIFY2(QTest::qWaitForWindowExposed(main.get(), kPlacedMs),
                 qPrintable(QStringLiteral("%1: the window never exposed; %2").arg(desktop, qtText(*main))));
        QWidget *parent = main.get();
        if (hiddenParent)
            parent = new QWidget(main.get(), Qt::Dialog);
        if (noParent) {
            main->activateWindow();
            QVERIFY2(QTest::qWaitForWindowActive(main.get(), kPlacedMs),
                     qPrintable(QStringLiteral("%1: the window never active; %2").arg(desktop, qtText(*main))));
        }
        QDialog dialog(parent);
        dialog.setWindowTitle(QStringLiteral("dialog"));
        (new QHBoxLayout(&dialog))->addWidget(new QLabel(QStringLiteral("Настройка параметров внешних шлейфов")));
        corvalde::centreOver(&dialog, parent);
        // Opened twice, the window moved in between.
        for (const QPoint &at : {owner.topLeft(), owner.topLeft() + QPoint(200, 100)}) {
            if (at != owner.topLeft())
                main->move(at);
            const XWindow ownerSeen = seenOnceSettled(*main, true, [&](const XWindow &seen) { return seen.frame.topLeft() == at; });
            QVERIFY2(ownerSeen.frame.topLeft() == at,
                     qPrintable(QStringLiteral("%1: the window %2, meant at %3,%4").arg(desktop, seenText(ownerSeen)).arg(at.x()).arg(at.y())));
            // Looked at from inside its own event loop, once it shows
            // exposed, and closed then; or closed unseen once the time is up.
            XWindow seen;
            QString unseen;
            QElapsedTimer opened;
            opened.start();
            QTimer look;
            look.setInterval(kLookEveryMs);
            connect(&look, &QTimer::timeout, this, [&] {
                auto *shown = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                const bool exposed = shown && shown->windowHandle() && shown->windowHandle()->isExposed();
                if (!exposed && opened.elapsed() < kPlacedMs)
                    return;
                look.stop();
                if (exposed) {
                    seen = seenOnceSettled(*shown, true, [&](const XWindow &s) {
                        return available().contains(s.frame) && (s.frame.center() - ownerSeen.frame.center()).manhattanLength() <= kCentreSlack;
                    });
                } else {
                    unseen = shown ? QStringLiteral("shown, never exposed; ") + qtText(*shown) : QStringLiteral("never shown");
                }
                if (shown)
                    shown->reject();
            });
            look.start();
            if (opening == Opening::Box) {
                corvalde::Dialogs::instance().message(noParent ? nullptr : parent, corvalde::Dialogs::Icon::Information, QStringLiteral("box"),
                                                      QStringLiteral("Конфигурация успешно считана из прибора"));
            } else if (opening == Opening::Dialog) {
                dialog.exec();
            } else {
                QString text = QStringLiteral("Датчик 01");
                corvalde::Dialogs::instance().text(parent, QStringLiteral("text"), QStringLiteral("Имя"), &text);
            }
            look.stop();
            QVERIFY2(unseen.isEmpty() && seen.id, qPrintable(QStringLiteral("%1: the dialog %2").arg(desktop, unseen)));
            const QString told = QStringLiteral("%1: %2 over the window's frame %3").arg(desktop, seenText(seen), rectText(ownerSeen.frame));
            QVERIFY2(complete(seen, true), qPrintable(told));
            QVERIFY2(available().contains(seen.frame), qPrintable(told));
            QVERIFY2((seen.frame.center() - ownerSeen.frame.center()).manhattanLength() <= kCentreSlack, qPrintable(told));
        }
    }
};

CORVALDE_X_TEST_MAIN(TestCommonScreenFitWm, [] {})
#include "tst_common_screenfit_wm.moc"
