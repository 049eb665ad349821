#include <QElapsedTimer>
#include <QMap>
#include <QSet>
#include <QTimer>

#include <memory>

#include "tools/tests/runscriptsupport.h"
#include "testing/support/signalwait.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"
#include "testing/support/windowdriver.h"
#include "testing/support/windowfit.h"
#include "testing/support/xsession.h"

using corvalde::testing::TempFolder;
using corvalde::testing::waitUntil;
using corvalde::testing::WindowDriver;
using corvalde::testing::XSession;
using corvalde::testing::XWindow;

namespace {

// How far a centred frame's centre may lie from the available geometry's.
constexpr double kCentreSlack = 8.0;
// A program's step (a read through its simulator, a child started) may take this long on a loaded machine.
constexpr int kStepMs = 60000;
// How long the windows may take to come to rest after a step.
constexpr int kRestMs = 15000;
// The windows are at rest once this many samples in a row, this long after the step, found them unchanged.
constexpr int kRestSamples = 3;
constexpr int kRestAfterMs = 300;
constexpr int kSampleEveryMs = 40;

// Where a program puts a window: anywhere on the screen, centred on it (fitToScreen), maximized.
enum class Place { Free, Centred, Maximized };

struct Placement
{
    const char *title; // the start of its title
    Place place;
};

// A program as tools/run.sh starts it, what its user does in it, and where its windows go.
// Steps:
//   window <title>        a window whose title starts so shows (or has shown)
//   briefly <title>       the same, for a window that shows for a moment (its program's showing
//                         it is enough where the server is not seen showing it), at start before
//                         a window manager started late can see it: asked for only where one runs from the start
//   wm                    where the window manager starts in a session whose programs start first
//   <Program>: tabs       every tab of its shown tab widgets its user can open, opened in turn, the windows checked on each
//   <Program>: text <t>   one of its shown labels, or a line of a shown log, holds t
//   <Program>: <order>    a window driver's order (click, press, action, menu, tab), given again until done
//   close <title>         the window closed through the window manager, as its title bar's button does
struct ScreenCase
{
    const char *name;
    const char *program;
    QStringList args;
    QList<const char *> steps;
    QList<Placement> placements; // the first whose title matches counts; any other window: Free
    const char *mainTitle;       // closed by its user at the end of a run
    const char *closeAnswer;     // the button of the question its close asks, if any
    corvalde::testing::WindowManager manager = corvalde::testing::WindowManager::Openbox;
};

// Nebrix: its event filter opened from its log's page and closed through its title bar.
ScreenCase nebrixCase(const char *name, corvalde::testing::WindowManager manager)
{
    ScreenCase c{name, "Nebrix", {},
                 {"window Конфигуратор Grelt-Т2", "wm", "briefly Конфигурация и расписание", "Nebrix: text Прибор подключен",
                  "Nebrix: tabs", "Nebrix: tab tabWidget 2", "Nebrix: click pushButtonSettingEventFilter",
                  "window Изменение фильтра по событиям", "close Изменение фильтра по событиям"},
                 {{"Конфигуратор Grelt-Т2", Place::Maximized}, {"Изменение фильтра по событиям", Place::Centred}},
                 "Конфигуратор Grelt-Т2", nullptr};
    c.manager = manager;
    return c;
}

const QList<ScreenCase> &screenCases()
{
    static const QList<ScreenCase> cases{
        {"Sentrel", "Sentrel", {},
         {"briefly Конфигуратор ППКО серии Brivon", "window Конфигуратор Brivon", "wm", "Sentrel: click ButtonRead",
          "Sentrel: text Brivon-14", "Sentrel: tabs", "Sentrel: click Button1", "window Настройка параметров внешних шлейфов",
          "close Настройка параметров внешних шлейфов", "Sentrel: click Button2", "window Програмирование зон",
          "close Програмирование зон"},
         {{"Конфигуратор Brivon", Place::Centred}, {"Настройка параметров внешних шлейфов", Place::Centred}},
         "Конфигуратор Brivon", nullptr},
        {"Celvaro", "Celvaro", {},
         {"window Конфигуратор Brivon-VOD4 V2", "Celvaro: click btmOkStartForm", "window Конфигуратор Brivon-VOD4 v2", "wm",
          "Celvaro: click ButtonRead", "Celvaro: text Brivon-VOD4 исп.GSM-PK V2", "Celvaro: tabs", "Celvaro: click Button1",
          "window Настройка параметров внешних шлейфов", "close Настройка параметров внешних шлейфов",
          "Celvaro: click Button2", "window Програмирование зон", "close Програмирование зон",
          "Celvaro: action submnuTestBVI", "window Тест БВИ-УД", "close Тест БВИ-УД"},
         {{"Конфигуратор Brivon-VOD4 v2", Place::Centred}, {"Програмирование зон", Place::Centred},
          {"Тест БВИ-УД", Place::Centred}},
         "Конфигуратор Brivon-VOD4 v2", nullptr},
        {"Varnock", "Varnock", {},
         {"window Конфигуратор Morvane-ZEZ", "wm",
          // Its own update of all devices once connected replaces a command in flight.
          "Varnock: text Обновить состояния всех ОУ. Выполнено", "Varnock: menu settingsTable 11 Открыть конфигуратор",
          "window Адресный конфигуратор Grelt-Т2", "Nebrix: tabs", "Varnock: tabs", "Varnock: action releConfigAction",
          "window Конфигуратор Morvane-ZEZ V2.19. Настройка реле", "close Конфигуратор Morvane-ZEZ V2.19. Настройка реле"},
         {{"Конфигуратор Morvane-ZEZ V2.19. Настройка реле", Place::Centred}},
         "Конфигуратор Morvane-ZEZ V2.19", "Да"},
        {"Relvane", "Relvane", {},
         {"window Vuvudizuvava", "wm", "briefly Выбор координатора", "Relvane: text Hall siren",
          "briefly Выполнение операции", "Relvane: tabs"},
         {{"Vuvudizuvava", Place::Maximized}, {"Выбор координатора", Place::Centred},
          {"Выполнение операции", Place::Centred}},
         "Vuvudizuvava", nullptr},
        {"Relvane ENG", "Relvane", {"ENG"},
         {"window Vuvudizuvava", "wm", "briefly Coordinator selection", "Relvane: text Hall siren",
          "briefly Execution of operation", "Relvane: tabs"},
         {{"Vuvudizuvava", Place::Maximized}, {"Coordinator selection", Place::Centred},
          {"Execution of operation", Place::Centred}},
         "Vuvudizuvava", nullptr},
        {"Schemix", "Schemix", {}, {"window Schemix", "wm", "Schemix: tabs"}, {}, "Schemix", nullptr},
        {"Tollend", "Tollend", {}, {"window connected", "wm", "Tollend: tabs"}, {{"connected", Place::Centred}},
         "connected", nullptr},
        nebrixCase("Nebrix", corvalde::testing::WindowManager::Openbox),
        // Its event filter, taller than the room icewm leaves above its task bar.
        nebrixCase("Nebrix, icewm", corvalde::testing::WindowManager::Icewm),
        {"Drevick", "Drevick", {}, {"window Адрес 5. Установить режим работы", "wm", "Drevick: tabs"}, {},
         "Адрес 5. Установить режим работы", nullptr},
    };
    return cases;
}

QString rectText(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// What keeps a window's frame from being whole on the available geometry, placed as its program places it.
QStringList placeFaults(const XWindow &w, Place place, const QRect &available)
{
    QStringList faults;
    // A window manager may lay a maximized window's borders past the
    // available geometry's edges (icewm: by their width, the client and the
    // rest of its title bar within).
    const int border = w.maximized() && w.hasExtents ? w.extents.left() : 0;
    if (!available.marginsAdded(QMargins(border, border, border, border)).contains(w.frame) || !available.contains(w.client))
        faults << QStringLiteral("its frame is not within the available %1").arg(rectText(available));
    if (w.frame.top() < available.top() - border)
        faults << QStringLiteral("its title bar lies above the available %1, out of its user's reach").arg(rectText(available));
    if (place == Place::Centred) {
        // Where the frame is as large as the room, being within puts it at the edge.
        const double dx = w.frame.x() + w.frame.width() / 2.0 - (available.x() + available.width() / 2.0);
        const double dy = w.frame.y() + w.frame.height() / 2.0 - (available.y() + available.height() / 2.0);
        if ((w.frame.width() < available.width() && qAbs(dx) > kCentreSlack)
            || (w.frame.height() < available.height() && qAbs(dy) > kCentreSlack))
            faults << QStringLiteral("its frame's centre lies %1,%2 px off the available geometry's").arg(dx).arg(dy);
    } else if (place == Place::Maximized && (!w.maximized() || !w.frame.contains(available))) {
        faults << QStringLiteral("it is not maximized over the available %1 (states %2)")
                      .arg(rectText(available), w.states.join(QLatin1Char(' ')));
    }
    return faults;
}

// Samples what the X server and its window manager show, again and again
// while the test waits, so that a window shown for a moment is seen too;
// each window is judged by where it came to rest during a step (where it
// never did, where it was last seen).
class WindowWatch : public QObject
{
public:
    explicit WindowWatch(XSession &x) : m_x(x)
    {
        connect(&m_timer, &QTimer::timeout, this, &WindowWatch::sample);
        m_timer.start(kSampleEveryMs);
    }

    void sample()
    {
        const bool managed = m_x.windowManagerRunning();
        const QList<XWindow> now = m_x.windows();
        QSet<quint32> shown;
        for (const XWindow &w : now) {
            shown.insert(w.id);
            if (!managed)
                continue;
            m_seen.insert(w.title);
            // Under a window manager a window outside a frame that is no
            // menu, or in a frame not yet sized around it, is being framed
            // or let go (shown or hidden) this moment: it has shown, but is
            // not where it goes.
            if ((!w.framed && !w.overrideRedirect) || (w.framed && !w.frame.contains(w.client)))
                continue;
            Track &t = m_tracks[w.id];
            // A state changing (maximized, or dropped as the window goes) is no rest either.
            if (t.shown && t.last.frame == w.frame && t.last.client == w.client && t.last.states == w.states) {
                t.rest = w;
                t.restInStep = true;
            }
            t.last = w;
            t.shown = true;
            t.inStep = true;
        }
        for (auto it = m_tracks.begin(); it != m_tracks.end(); ++it)
            it->shown = shown.contains(it.key());
        m_stable = sameGeometry(now, m_now) ? m_stable + 1 : 0;
        m_now = now;
    }

    const QList<XWindow> &now() const { return m_now; }
    // A window whose title starts so shows now, or has shown while the window manager ran.
    bool hasShown(const QString &title) const
    {
        for (const QString &seen : m_seen) {
            if (seen.startsWith(title))
                return true;
        }
        return shownNow(title).id != 0;
    }
    XWindow shownNow(const QString &title) const
    {
        for (const XWindow &w : m_now) {
            if (w.title.startsWith(title))
                return w;
        }
        return XWindow();
    }
    // Waits until the windows have come to rest after a step.
    bool rest()
    {
        QElapsedTimer since;
        since.start();
        m_stable = 0;
        return waitUntil([&] { return since.elapsed() >= kRestAfterMs && m_stable >= kRestSamples; }, kRestMs);
    }
    // The faults of every window shown during the step, named after it; a new step begins.
    QStringList judge(const QString &step, const QList<Placement> &placements)
    {
        QStringList faults;
        const QRect available = m_x.workArea();
        for (auto it = m_tracks.begin(); it != m_tracks.end(); ++it) {
            Track &t = it.value();
            if (!t.inStep)
                continue;
            const XWindow &w = t.restInStep ? t.rest : t.last;
            Place place = Place::Free;
            for (const Placement &p : placements) {
                if (w.title.startsWith(QString::fromUtf8(p.title))) {
                    place = p.place;
                    break;
                }
            }
            for (const QString &fault : placeFaults(w, place, available)) {
                // Told once for as long as the window stays where it is.
                const QString what = QStringLiteral("\"%1\" frame %2 (client %3): %4")
                                         .arg(w.title, rectText(w.frame), rectText(w.client), fault);
                if (!m_told.contains(what))
                    faults << step + QStringLiteral(": ") + what;
                m_told.insert(what);
            }
            t.inStep = t.shown;
            t.restInStep = false;
        }
        return faults;
    }

private:
    struct Track
    {
        XWindow last;
        XWindow rest;
        bool restInStep = false;
        bool shown = false;
        bool inStep = false;
    };

    static bool sameGeometry(const QList<XWindow> &a, const QList<XWindow> &b)
    {
        if (a.size() != b.size())
            return false;
        for (int i = 0; i < a.size(); ++i) {
            if (a.at(i).id != b.at(i).id || a.at(i).frame != b.at(i).frame || a.at(i).client != b.at(i).client
                || a.at(i).states != b.at(i).states)
                return false;
        }
        return true;
    }

    XSession &m_x;
    QTimer m_timer;
    QMap<quint32, Track> m_tracks;
    QSet<QString> m_seen;
    QSet<QString> m_told;
    QList<XWindow> m_now;
    int m_stable = 0;
};

// How a run of a case starts: on a desktop whose window manager runs from the
// start, or one that starts it only once the program's window shows.
enum class Desktop { Managed, ManagedLate };

} // namespace

Q_DECLARE_METATYPE(ScreenCase)

// Each program started as tools/run.sh starts it, its main job done against
// its simulator and its tabs opened, on an X server of the test's own at
// 1366×768 under a window manager: at a first start with no stored settings,
// again after its user closed it, and in a session whose window manager starts
// only once its window shows (Nebrix also under icewm, whose task bar at the
// bottom the available geometry leaves out). Every window's frame, title bar
// included, lies within the available geometry; a window its program centres
// is centred, a maximized one fills it.
class TestRunScriptScreen : public QObject
{
    Q_OBJECT

    // One run of the case's program: its steps, its windows judged after each,
    // then its close; false where a step could not be done.
    bool runCase(XSession &x, const ScreenCase &c, const TempFolder &built, const TempFolder &home, Desktop desktop,
                 const QString &label, QStringList *faults, QString *failure)
    {
        TempFolder notes;
        LiveRun run(built, QString::fromUtf8(c.program), c.args, QStringLiteral("record-") + label, notes.path());
        QProcessEnvironment &env = run.environment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
        x.apply(&env);
        if (!run.start(LiveRun::Until::ProgramRuns)) {
            *failure = QStringLiteral("%1: the program did not start\n%2").arg(label, run.output());
            return false;
        }
        WindowWatch watch(x);
        QMap<QString, std::shared_ptr<WindowDriver>> drivers;
        const auto driver = [&](const QString &program) -> WindowDriver & {
            auto &d = drivers[program];
            if (!d)
                d = std::make_shared<WindowDriver>(notes.path(), program);
            return *d;
        };
        const auto fail = [&](const QString &step, const QString &why) {
            *failure = QStringLiteral("%1, %2: %3\n%4").arg(label, step, why, run.output().right(3000));
            return false;
        };
        for (const char *raw : c.steps) {
            const QString step = QString::fromUtf8(raw);
            const QString word = step.section(QLatin1Char(' '), 0, 0);
            const QString rest = step.section(QLatin1Char(' '), 1);
            if (word == QLatin1String("wm")) {
                if (desktop == Desktop::ManagedLate) {
                    const QString why = x.startWindowManager();
                    if (!why.isEmpty())
                        return fail(step, why);
                }
                continue;
            } else if (word == QLatin1String("window") || word == QLatin1String("briefly")) {
                const bool briefly = word == QLatin1String("briefly");
                if (briefly && desktop == Desktop::ManagedLate)
                    continue;
                // One shown for a moment may come and go between two looks
                // at the server: its program's showing it is enough then.
                const auto noted = [&] {
                    for (const QByteArray &line : driver(QString::fromUtf8(c.program)).notes()) {
                        if (line.startsWith("shown ") && QString::fromUtf8(line).section(QLatin1Char(' '), 2).startsWith(rest))
                            return true;
                    }
                    return false;
                };
                if (!waitUntil([&] { return watch.hasShown(rest) || (briefly && noted()); }, kStepMs))
                    return fail(step, QStringLiteral("no such window shows"));
            } else if (word == QLatin1String("close")) {
                const XWindow w = watch.shownNow(rest);
                const QString why = w.id ? x.closeWindow(w.id) : QStringLiteral("no such window shows");
                if (!why.isEmpty())
                    return fail(step, why);
                if (!waitUntil([&] { return watch.shownNow(rest).id != w.id; }, kStepMs))
                    return fail(step, QStringLiteral("the window stays"));
            } else if (word.endsWith(QLatin1Char(':'))) {
                WindowDriver &d = driver(word.chopped(1));
                const QString order = rest.section(QLatin1Char(' '), 0, 0);
                if (order == QLatin1String("tabs")) {
                    if (!openEveryTab(d, watch, c, label + QStringLiteral(", ") + step, faults, failure))
                        return false;
                    continue;
                }
                if (order == QLatin1String("text")) {
                    const QString text = rest.section(QLatin1Char(' '), 1);
                    const auto shows = [&] {
                        for (const QString &t : d.texts(5000)) {
                            if (t.contains(text))
                                return true;
                        }
                        return false;
                    };
                    if (!waitUntil(shows, kStepMs))
                        return fail(step, QStringLiteral("no label shows it"));
                } else if (!give(d, rest.toUtf8())) {
                    return fail(step, QStringLiteral("the window driver could not do it: ")
                                          + QString::fromUtf8(d.notes().join('\n').right(2000)));
                }
            }
            // Only the windows a window manager frames are judged.
            if (x.windowManagerRunning()) {
                watch.rest();
                *faults += watch.judge(label + QStringLiteral(", ") + step, c.placements);
            }
        }
        // Closed as its user closes it, answering what its close asks, and
        // asked again while it is busy with a window of its own that keeps
        // the main window from closing.
        QElapsedTimer closing;
        closing.start();
        bool asked = false;
        while (run.script().state() != QProcess::NotRunning && closing.elapsed() < kStepMs) {
            const XWindow main = watch.shownNow(QString::fromUtf8(c.mainTitle));
            const QString why = main.id ? x.closeWindow(main.id) : QString();
            if (!why.isEmpty())
                return fail(QStringLiteral("close"), why);
            if (c.closeAnswer && main.id && !asked && x.windowManagerRunning()) {
                // The question opens over the window it is asked for.
                asked = true;
                *faults += questionFaults(watch, main, label);
            }
            if (c.closeAnswer)
                driver(QString::fromUtf8(c.program)).order(QByteArray("press ") + c.closeAnswer, {"pressed ", "cannot-press "}, 5000);
            waitUntil([&] { return run.script().state() == QProcess::NotRunning; }, 5000);
        }
        if (!run.ended(5000)) {
            QStringList left;
            for (const XWindow &w : x.windows())
                left << QStringLiteral("\"%1\" %2").arg(w.title, rectText(w.frame));
            return fail(QStringLiteral("close"), QStringLiteral("the program or the script did not end; shown: %1")
                                                     .arg(left.join(QStringLiteral(", "))));
        }
        // Built with the sanitizers, its programs tell on their standard error what they found.
        for (const char *report : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"}) {
            const int at = run.errors().indexOf(report);
            if (at >= 0)
                return fail(QStringLiteral("close"), QString::fromLocal8Bit(run.errors().mid(at, 3000)));
        }
        watch.sample();
        *faults += watch.judge(label + QStringLiteral(", close"), c.placements);
        return true;
    }

    // The question a close asks, titled as its window: its frame, once at
    // rest, centred over the window's.
    static QStringList questionFaults(WindowWatch &watch, const XWindow &main, const QString &label)
    {
        XWindow box;
        const auto over = [&](const XWindow &w) {
            const QPointF off = QRectF(w.frame).center() - QRectF(main.frame).center();
            return qAbs(off.x()) <= kCentreSlack && qAbs(off.y()) <= kCentreSlack;
        };
        const bool shown = waitUntil([&] {
            box = XWindow();
            for (const XWindow &w : watch.now()) {
                if (w.id != main.id && w.framed && w.frame.contains(w.client) && w.title == main.title)
                    box = w;
            }
            return box.id != 0 && over(box);
        }, kRestMs);
        if (shown)
            return {};
        if (!box.id)
            return {label + QStringLiteral(", close: its question did not show")};
        return {label + QStringLiteral(", close: its question's frame %1 is centred at %2,%3, its window's %4 at %5,%6")
                            .arg(rectText(box.frame)).arg(box.frame.center().x()).arg(box.frame.center().y())
                            .arg(rectText(main.frame)).arg(main.frame.center().x()).arg(main.frame.center().y())};
    }

    // Gives a driver's order until its program has done it.
    static bool give(WindowDriver &d, const QByteArray &order)
    {
        const QByteArray word = order.left(order.indexOf(' '));
        static const QMap<QByteArray, QByteArray> done{{"click", "clicked "}, {"press", "pressed "},
                                                       {"action", "triggered "}, {"menu", "chose "}, {"tab", "opened "}};
        const QByteArray answer = done.value(word);
        return waitUntil([&] { return d.order(order, {answer, "cannot-", "unknown "}, 10000).startsWith(answer); },
                         kStepMs);
    }

    // Opens every tab its user can open of the program's shown tab widgets in turn (a
    // tab widget that a tab shows as well), judging the windows on each.
    static bool openEveryTab(WindowDriver &d, WindowWatch &watch, const ScreenCase &c, const QString &label,
                             QStringList *faults, QString *failure)
    {
        QSet<QString> opened;
        for (int round = 0; round < 100; ++round) {
            bool answered = false;
            const QList<corvalde::testing::DrivenTabs> tabs = d.tabs(10000, &answered);
            if (!answered) {
                *failure = QStringLiteral("%1: the program did not tell its tabs").arg(label);
                return false;
            }
            QString next;
            for (const auto &t : tabs) {
                opened.insert(QStringLiteral("%1 %2").arg(t.name).arg(t.current));
                for (int i = 0; i < t.openable.size() && next.isEmpty(); ++i) {
                    const QString tab = QStringLiteral("%1 %2").arg(t.name).arg(i);
                    if (t.openable.at(i) && !opened.contains(tab))
                        next = tab;
                }
            }
            if (next.isEmpty())
                return true;
            opened.insert(next);
            if (!give(d, "tab " + next.toUtf8())) {
                *failure = QStringLiteral("%1: tab %2 did not open: %3")
                               .arg(label, next, QString::fromUtf8(d.notes().join('\n').right(2000)));
                return false;
            }
            watch.rest();
            *faults += watch.judge(QStringLiteral("%1 (tab %2)").arg(label, next), c.placements);
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        if (const char *why = runScriptUnsupported())
            QSKIP(why);
    }

    void windowsOnScreen_data()
    {
        QTest::addColumn<ScreenCase>("screenCase");
        for (const ScreenCase &c : screenCases())
            QTest::newRow(c.name) << c;
    }
    void windowsOnScreen()
    {
        QFETCH(ScreenCase, screenCase);
        XSession x(corvalde::testing::kSmallScreen);
        const QString server = x.start();
        QVERIFY2(server.isEmpty(), qPrintable(server));
        x.setWindowManager(screenCase.manager);
        const QString manager = x.startWindowManager();
        QVERIFY2(manager.isEmpty(), qPrintable(manager));
        const QStringList programs{QString::fromUtf8(screenCase.program)};
        QStringList faults;
        QString failure;
        {
            // A first start with no stored settings, then again with what its close stored.
            TempFolder built;
            TempFolder home;
            QVERIFY(layOutBuiltTree(built, programs));
            QVERIFY2(runCase(x, screenCase, built, home, Desktop::Managed, QStringLiteral("first start"), &faults, &failure),
                     qPrintable(failure));
            QVERIFY2(runCase(x, screenCase, built, home, Desktop::Managed, QStringLiteral("after a close"), &faults, &failure),
                     qPrintable(failure));
        }
        {
            // Its window shown before the window manager starts.
            x.stopWindowManager();
            TempFolder built;
            TempFolder home;
            QVERIFY(layOutBuiltTree(built, programs));
            QVERIFY2(runCase(x, screenCase, built, home, Desktop::ManagedLate, QStringLiteral("window manager started late"),
                             &faults, &failure),
                     qPrintable(failure));
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

CORVALDE_TEST_MAIN(TestRunScriptScreen)
#include "tst_run_script_screen.moc"
