#pragma once

#include <QList>
#include <QMargins>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

#include "testing/support/testmain.h"
#include "testing/support/windowfit.h"

namespace corvalde {
class ChildProcess;
}

namespace corvalde::testing {

// A top-level window as the X server and its window manager show it.
struct XWindow
{
    quint32 id = 0;       // the client's own window
    QString title;        // _NET_WM_NAME, else WM_NAME
    QRect client;         // on the root window
    QRect frame;          // the window manager's frame around it (the client where there is none)
    QMargins extents;     // _NET_FRAME_EXTENTS (left, top, right, bottom) where set
    bool hasExtents = false;
    QStringList states;   // _NET_WM_STATE, without its prefix ("MAXIMIZED_VERT", ...)
    qint64 pid = 0;       // _NET_WM_PID where set
    bool framed = false;  // held in a window manager's frame
    bool overrideRedirect = false; // one no window manager frames (a menu, a tooltip)
    bool maximized() const { return states.contains(QLatin1String("MAXIMIZED_VERT")) && states.contains(QLatin1String("MAXIMIZED_HORZ")); }
};

// The window managers a session can start.
enum class WindowManager {
    Openbox, // openbox, its margins as asked
    Icewm,   // icewm with its task bar at the screen's bottom, which it leaves out of the work area
};

// A desktop of a test's own, as a user's is: an X server (Xvfb) of one screen
// on a display no other server holds and, once started, a window manager
// (openbox, or icewm) on it. Both end with the session, and with the test when it is
// killed (they get SIGTERM when the thread that started them ends).
class XSession
{
public:
    explicit XSession(const QSize &screen);
    ~XSession();
    XSession(const XSession &) = delete;
    XSession &operator=(const XSession &) = delete;

    // Starts the server; empty when it runs, else why (naming the package to install).
    QString start();
    // The window manager startWindowManager starts from now on (openbox
    // till set); one running is left running.
    void setWindowManager(WindowManager manager) { m_kind = manager; }
    WindowManager windowManager() const { return m_kind; }
    // Starts the window manager and waits until it manages the screen, the
    // windows already shown framed; margins keep room free at the screen's
    // edges, as a desktop's panels do (openbox only: icewm leaves out its
    // task bar's room). Empty when it runs, else why.
    QString startWindowManager(const QMargins &margins = QMargins());
    // Ends it; the root window is left without its work area, as a desktop without one is.
    void stopWindowManager();
    bool windowManagerRunning() const;

    // ":N"
    QString display() const { return m_display; }
    QSize screenSize() const { return m_screen; }
    // DISPLAY of this server and Qt's X11 platform, for a program started on it.
    void apply(QProcessEnvironment *env) const;
    // Sets them for this process, before its QApplication is made.
    void applyToThisProcess() const;

    // The work area the window manager leaves (_NET_WORKAREA), the whole screen without one.
    QRect workArea() const;
    // Every mapped top-level window of a client (a window with a WM_CLASS
    // class name) but the window manager's own (its task bar), in stacking
    // order (bottom first).
    QList<XWindow> windows() const;
    // The mapped client window id (a QWidget's winId()) as the server shows it, read in fewer
    // queries than windows(); id 0 when it is not mapped.
    XWindow window(quint32 id) const;
    // Asks the window manager to close the window, as its title bar's close
    // button does (the program gets WM_DELETE_WINDOW). Empty when asked, else
    // why (naming the package to install).
    QString closeWindow(quint32 id) const;

    // The session this test's main started (CORVALDE_X_TEST_MAIN), else null.
    static XSession *current();
    static void setCurrent(XSession *session);

private:
    QString m_display;
    QSize m_screen;
    WindowManager m_kind = WindowManager::Openbox;
    QString m_folder;
    std::unique_ptr<corvalde::ChildProcess> m_server;
    std::unique_ptr<corvalde::ChildProcess> m_manager;
};

// Sends the requests this process's Qt has queued for its X server (a map,
// a configure) without handling any of its events, as
// QGuiApplication::sync() would; false where it cannot.
bool flushXRequests();

// The output of an X utility (x11-utils) on display; empty when it failed.
QByteArray xQuery(const QString &display, const QString &program, const QStringList &args);

} // namespace corvalde::testing

// Like CORVALDE_PROGRAM_TEST_MAIN, but on a 1366×768 X server of the test's
// own (Qt's xcb platform), whose session the test reaches through
// XSession::current(); it starts the window manager where it needs one. The
// test fails at once, naming the package, where the server cannot start.
#define CORVALDE_X_TEST_MAIN(TestObject, startStep)                                       \
    int main(int argc, char *argv[])                                                  \
    {                                                                                 \
        corvalde::testing::guardRun();                                                \
        corvalde::testing::XSession session(corvalde::testing::kSmallScreen);         \
        const QString failed = session.start();                                       \
        if (!failed.isEmpty()) {                                                      \
            fprintf(stderr, "FAIL! : %s\n", qPrintable(failed));                     \
            return 1;                                                                 \
        }                                                                             \
        session.applyToThisProcess();                                                 \
        corvalde::testing::XSession::setCurrent(&session);                            \
        corvalde::installLogPattern();                                                \
        QApplication app(argc, argv);                                                 \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                      \
        startStep();                                                                    \
        int rc = 0;                                                                   \
        {                                                                             \
            TestObject tc;                                                            \
            QTEST_SET_MAIN_SOURCE_PATH                                                \
            rc = QTest::qExec(&tc, argc, argv);                                       \
        }                                                                             \
        corvalde::testing::XSession::setCurrent(nullptr);                             \
        return rc;                                                                    \
    }
