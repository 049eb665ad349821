#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <memory>

#include "common/ui/dialogs.h"
#include "common/ui/screenfit.h"
#include "testing/support/signalwait.h"
#include "testing/support/xsession.h"

using corvalde::testing::XSession;
using corvalde::testing::XWindow;

Q_DECLARE_METATYPE(QMargins)

namespace {

// The X server and window manager answer slowly on a loaded machine.
constexpr int kPlacedMs = 20000;
// A frame this far from where it is meant counts as there.
constexpr int kCentreSlack = 8;

QString rectText(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString seenText(const XWindow &w)
{
    return QStringLiteral("client %1, frame %2, extents %3 %4 %5 %6")
        .arg(rectText(w.client), rectText(w.frame))
        .arg(w.extents.left())
        .arg(w.extents.top())
        .arg(w.extents.right())
        .arg(w.extents.bottom());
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

// What opens over a shown window.
enum class Opening {
    Box,    // a message box of the dialogs seam
    Dialog, // a program's dialog centred over its parent as it is made
    Input,  // one of Qt's input dialogs through the dialogs seam
};

} // namespace

Q_DECLARE_METATYPE(Placing)
Q_DECLARE_METATYPE(Manager)
Q_DECLARE_METATYPE(Opening)

// Windows placed on a desktop with a real window manager: their frames as the
// X server has them, centred or kept where they were stored, within the work area.
class TestCommonScreenFitWm : public QObject
{
    Q_OBJECT

    XSession *x() const { return XSession::current(); }
    QRect available() const { return QGuiApplication::primaryScreen()->availableGeometry(); }

    // The window manager as a case wants it, and Qt reading its work area.
    bool useManager(bool running, const QMargins &margins = QMargins())
    {
        if (x()->windowManagerRunning() && (!running || margins != m_margins))
            x()->stopWindowManager();
        if (running && !x()->windowManagerRunning()) {
            const QString failed = x()->startWindowManager(margins);
            if (!failed.isEmpty()) {
                qWarning("%s", qPrintable(failed));
                return false;
            }
            m_margins = margins;
        }
        const bool read = corvalde::testing::waitUntil([this] { return available() == x()->workArea(); }, kPlacedMs);
        if (!read)
            qWarning("Qt's available geometry %s, the work area %s", qPrintable(rectText(available())),
                     qPrintable(rectText(x()->workArea())));
        return read;
    }

    // What the server shows of window once what holds holds, and still a moment later.
    XWindow seenOnceSettled(const QWidget &window, bool framed, const std::function<bool(const XWindow &)> &holds)
    {
        const auto id = quint32(window.winId());
        XWindow seen;
        const auto look = [&] {
            seen = x()->window(id);
            // With a window manager, only once it has framed the window.
            return seen.id && (!framed || (seen.hasExtents && seen.frame != seen.client)) && holds(seen);
        };
        if (corvalde::testing::waitUntil(look, kPlacedMs)) {
            corvalde::testing::settle(300);
            look();
        }
        return seen;
    }

    // The window as its window manager first frames it, read while this
    // process handles no events: before Qt can tell the window exposed.
    XWindow framedBeforeQtLooks(const QWidget &window)
    {
        const auto id = quint32(window.winId());
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < kPlacedMs) {
            const XWindow seen = x()->window(id);
            if (seen.id && seen.hasExtents && seen.frame != seen.client)
                return seen;
            QThread::msleep(20);
        }
        return XWindow();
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
        const QMargins none;
        const QMargins panels(60, 30, 0, 40);
        // Grouped by desktop, so that the window manager restarts seldom.
        QTest::newRow("fitted") << Placing::Fit << Manager::Before << none << false;
        QTest::newRow("fitted again at another size") << Placing::Refit << Manager::Before << none << false;
        QTest::newRow("fitted again while being shown") << Placing::Showing << Manager::Before << none << false;
        QTest::newRow("fitted larger than the screen") << Placing::FitLarge << Manager::Before << none << false;
        QTest::newRow("stored") << Placing::Keep << Manager::Before << none << false;
        QTest::newRow("stored, frameless") << Placing::Keep << Manager::Before << none << true;
        QTest::newRow("widened near the right edge") << Placing::Widen << Manager::Before << none << false;
        QTest::newRow("stored larger than the screen") << Placing::Large << Manager::Before << none << false;
        QTest::newRow("fitted, panels") << Placing::Fit << Manager::Before << panels << false;
        QTest::newRow("fitted larger, panels") << Placing::FitLarge << Manager::Before << panels << false;
        QTest::newRow("stored, panels") << Placing::Keep << Manager::Before << panels << false;
        QTest::newRow("stored at the corner, panels") << Placing::Corner << Manager::Before << panels << false;
        QTest::newRow("widened near the right edge, panels") << Placing::Widen << Manager::Before << panels << false;
        QTest::newRow("stored larger, panels") << Placing::Large << Manager::Before << panels << false;
        QTest::newRow("fitted, no window manager") << Placing::Fit << Manager::None << none << false;
        QTest::newRow("stored, no window manager") << Placing::Keep << Manager::None << none << false;
        QTest::newRow("fitted, frame known late") << Placing::Fit << Manager::After << none << false;
        QTest::newRow("fitted, frame known late, panels") << Placing::Fit << Manager::After << panels << false;
        QTest::newRow("fitted again, frame known late") << Placing::Refit << Manager::After << none << false;
        QTest::newRow("fitted larger, frame known late") << Placing::FitLarge << Manager::After << none << false;
        QTest::newRow("stored, frame known late") << Placing::Keep << Manager::After << none << false;
        QTest::newRow("stored at the corner, frame known late") << Placing::Corner << Manager::After << none << false;
        QTest::newRow("widened, frame known late") << Placing::Widen << Manager::After << none << false;
        QTest::newRow("stored larger, frame known late") << Placing::Large << Manager::After << none << false;
    }

    void frameWithinTheWorkArea()
    {
        QFETCH(Placing, placing);
        QFETCH(Manager, manager);
        QFETCH(QMargins, panels);
        QFETCH(bool, frameless);
        const bool framed = manager != Manager::None && !frameless;
        // Where the window was stored, and restored from at the next start.
        QPoint storedPos;
        QSize storedSize;
        const bool stored = placing == Placing::Keep || placing == Placing::Corner;
        const int starts = stored ? 3 : 1;
        for (int start = 0; start < starts; ++start) {
            QVERIFY(useManager(manager == Manager::Before, panels));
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
                QVERIFY(corvalde::testing::flushXRequests());
                corvalde::fitToScreen(window.get(), QSize(1100, 720));
                QVERIFY(corvalde::testing::flushXRequests());
                const XWindow mapped = framedBeforeQtLooks(*window);
                const QRect work = x()->workArea();
                QVERIFY2(mapped.id, "never framed");
                QVERIFY2(work.contains(mapped.frame) && centred(mapped.frame, work),
                         qPrintable(QStringLiteral("as mapped: %1 in the work area %2").arg(seenText(mapped), rectText(work))));
            }
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
            if (manager == Manager::After)
                QVERIFY(useManager(true, panels));
            if (placing == Placing::Refit) {
                QVERIFY(corvalde::testing::waitUntil(
                    [&] { return centred(window->frameGeometry(), available()); }, kPlacedMs));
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
            const QString told = QStringLiteral("start %1: %2 in the work area %3, meant %4")
                                     .arg(start + 1)
                                     .arg(seenText(seen), rectText(work), aimed);
            QVERIFY2(seen.id, qPrintable(told));
            QVERIFY2(!framed || seen.frame != seen.client, qPrintable(told));
            QVERIFY2(meant(seen), qPrintable(told));
            if (table)
                QVERIFY2(table->width() >= corvalde::columnsWidth(table), qPrintable(told));
            // Stored as a program stores it at its end.
            storedPos = window->pos();
            storedSize = window->size();
        }
    }

    // A fitted window maximized fills the work area, and restored (its frame
    // changing each time) is back where its frame was.
    void maximizedAndBack()
    {
        QVERIFY(useManager(true));
        std::unique_ptr<QWidget> window = fixture(QStringLiteral("fixture"));
        corvalde::fitToScreen(window.get(), QSize(1000, 700));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const QRect work = x()->workArea();
        const XWindow before = seenOnceSettled(*window, true, [&](const XWindow &seen) { return centred(seen.frame, work); });
        QVERIFY2(centred(before.frame, work), qPrintable(seenText(before)));
        window->showMaximized();
        const XWindow maximized = seenOnceSettled(*window, true, [&](const XWindow &seen) { return seen.maximized() && seen.frame == work; });
        QVERIFY2(maximized.maximized() && maximized.frame == work, qPrintable(seenText(maximized)));
        window->showNormal();
        const XWindow after = seenOnceSettled(*window, true, [&](const XWindow &seen) { return !seen.maximized() && seen.frame == before.frame; });
        QVERIFY2(!after.maximized() && after.frame == before.frame,
                 qPrintable(QStringLiteral("%1, before %2").arg(seenText(after), seenText(before))));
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
        QTest::newRow("box over its parent") << Opening::Box << false << false << QRect(300, 200, 700, 400);
        QTest::newRow("box over its parent at the screen's top") << Opening::Box << false << false << QRect(0, 0, 700, 200);
        QTest::newRow("box over the shown window of a hidden parent") << Opening::Box << true << false << QRect(300, 200, 700, 400);
        QTest::newRow("box without a parent over the active window") << Opening::Box << false << true << QRect(100, 50, 700, 400);
        QTest::newRow("dialog over its parent at the screen's top") << Opening::Dialog << false << false << QRect(0, 0, 700, 200);
        QTest::newRow("text input over its parent") << Opening::Input << false << false << QRect(300, 200, 700, 400);
    }

    void dialogOverTheVisibleWindow()
    {
        QFETCH(Opening, opening);
        QFETCH(bool, hiddenParent);
        QFETCH(bool, noParent);
        QFETCH(QRect, owner);
        QVERIFY(useManager(true));
        std::unique_ptr<QWidget> main = fixture(QStringLiteral("owner"));
        main->move(owner.topLeft());
        main->resize(owner.size());
        corvalde::keepOnScreen(main.get());
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        QWidget *parent = main.get();
        if (hiddenParent)
            parent = new QWidget(main.get(), Qt::Dialog);
        if (noParent) {
            main->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(main.get()));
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
            QCOMPARE(ownerSeen.frame.topLeft(), at);
            XWindow seen;
            bool looked = false;
            std::function<void()> look = [&] {
                auto *shown = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                if (!shown || !shown->windowHandle() || !shown->windowHandle()->isExposed()) {
                    QTimer::singleShot(20, look);
                    return;
                }
                seen = seenOnceSettled(*shown, true, [&](const XWindow &s) {
                    return available().contains(s.frame) && (s.frame.center() - ownerSeen.frame.center()).manhattanLength() <= kCentreSlack;
                });
                looked = true;
                shown->reject();
            };
            QTimer::singleShot(20, look);
            if (opening == Opening::Box) {
                corvalde::Dialogs::instance().message(noParent ? nullptr : parent, corvalde::Dialogs::Icon::Information, QStringLiteral("box"),
                                                      QStringLiteral("Конфигурация успешно считана из прибора"));
            } else if (opening == Opening::Dialog) {
                dialog.exec();
            } else {
                QString text = QStringLiteral("Датчик 01");
                corvalde::Dialogs::instance().text(parent, QStringLiteral("text"), QStringLiteral("Имя"), &text);
            }
            QVERIFY(looked);
            const QString told = QStringLiteral("%1 over the window's frame %2").arg(seenText(seen), rectText(ownerSeen.frame));
            QVERIFY2(available().contains(seen.frame), qPrintable(told));
            QVERIFY2((seen.frame.center() - ownerSeen.frame.center()).manhattanLength() <= kCentreSlack, qPrintable(told));
        }
    }
};

CORVALDE_X_TEST_MAIN(TestCommonScreenFitWm, [] {})
#include "tst_common_screenfit_wm.moc"
