#include "testing/support/xsession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLibrary>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <qpa/qplatformnativeinterface.h>

#include "common/core/childprocess.h"

namespace corvalde::testing {

namespace {

constexpr int kServerStartMs = 20000;
constexpr int kManagerStartMs = 20000;
constexpr int kQueryMs = 10000;
constexpr int kPollMs = 50;

XSession *g_current = nullptr;

// The X utilities print what they read as UTF-8 only under a UTF-8 locale.
QProcessEnvironment utilityEnvironment(const QString &display)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    return env;
}

QString missing(const QString &program, const QString &package)
{
    return QStringLiteral("%1 is not installed (Debian package %2; tools/install-deps.sh installs it)")
        .arg(program, package);
}

// The numbers of an xprop line "NAME = 1, 2, 3" or "NAME: window id # 0x1, 0x2".
QList<qint64> numbers(const QByteArray &line)
{
    QList<qint64> found;
    const int from = qMax(line.indexOf('='), line.indexOf('#'));
    if (from < 0)
        return found;
    for (QByteArray part : line.mid(from + 1).split(',')) {
        part = part.trimmed();
        bool ok = false;
        const qint64 value = part.startsWith("0x") ? part.mid(2).toLongLong(&ok, 16) : part.toLongLong(&ok);
        if (ok)
            found.append(value);
    }
    return found;
}

QString windowId(quint32 id)
{
    return QStringLiteral("0x%1").arg(id, 0, 16);
}

// A window of the server's tree, as xwininfo -root -tree lists it.
struct TreeNode
{
    quint32 id = 0;
    int parent = -1;      // index in the tree; -1 for the root's children
    bool hasClass = false; // WM_CLASS set with a class name: a client's own window (a window manager's own have none)
    QRect rect;            // on the root window, with its border
    QPoint inner;          // its origin inside the border, on the root window
    QList<int> children;   // top first, as xwininfo lists them
};

// The whole tree below the root in one query; empty when it failed.
QList<TreeNode> readTree(const QString &display)
{
    const QByteArray out = xQuery(display, QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
    // "     0x400007 "name": ("class" "Class")  600x400+1+20  +101+120": size, place in the parent (its
    // border's outer corner), origin on the root window; three more spaces of indent per level.
    static const QRegularExpression line(
        QStringLiteral("^( +)(0x[0-9a-f]+) (.*)  (\\d+)x(\\d+)\\+(-?\\d+)\\+(-?\\d+)  \\+(-?\\d+)\\+(-?\\d+)\\s*$"));
    QList<TreeNode> nodes;
    QList<QPair<int, int>> open; // indent, node
    bool inChildren = false;
    for (const QByteArray &raw : out.split('\n')) {
        const QString text = QString::fromUtf8(raw);
        // The root's own lines come first; its children follow its "N children:" line.
        if (!inChildren) {
            inChildren = text.trimmed().endsWith(QLatin1String("children:"))
                || text.trimmed().endsWith(QLatin1String("child:"));
            continue;
        }
        const QRegularExpressionMatch m = line.match(text);
        if (!m.hasMatch())
            continue;
        const int indent = m.capturedLength(1);
        while (!open.isEmpty() && open.last().first >= indent)
            open.removeLast();
        TreeNode node;
        node.id = m.captured(2).mid(2).toUInt(nullptr, 16);
        node.parent = open.isEmpty() ? -1 : open.last().second;
        static const QRegularExpression named(QStringLiteral(": \\(\"[^\"]*\" \"[^\"]+\"\\)$"));
        node.hasClass = named.match(m.captured(3)).hasMatch();
        const QPoint origin = node.parent < 0 ? QPoint() : nodes.at(node.parent).inner;
        const QPoint outer = origin + QPoint(m.captured(6).toInt(), m.captured(7).toInt());
        node.inner = QPoint(m.captured(8).toInt(), m.captured(9).toInt());
        const int border = node.inner.x() - outer.x();
        node.rect = QRect(outer, QSize(m.captured(4).toInt() + 2 * border, m.captured(5).toInt() + 2 * border));
        const int index = nodes.size();
        if (node.parent >= 0)
            nodes[node.parent].children.append(index);
        nodes.append(node);
        open.append({indent, index});
    }
    return nodes;
}

// The client a top-level window holds: itself or its first descendant with a class.
int clientIn(const QList<TreeNode> &nodes, int top)
{
    QList<int> candidates{top};
    for (int i = 0; i < candidates.size(); ++i) {
        if (nodes.at(candidates.at(i)).hasClass)
            return candidates.at(i);
        candidates += nodes.at(candidates.at(i)).children;
    }
    return -1;
}

// Whether a window is mapped, and all that hold it; and whether no window manager may frame it (a menu, a tooltip).
bool viewable(const QString &display, quint32 id, bool *overrideRedirect = nullptr)
{
    const QByteArray info = xQuery(display, QStringLiteral("xwininfo"), {QStringLiteral("-id"), windowId(id)});
    if (overrideRedirect)
        *overrideRedirect = info.contains("Override Redirect State: yes");
    return info.contains("Map State: IsViewable");
}

// The shown client windows outside a frame that a window manager would frame (not a menu's or a tooltip's).
int unframedWindows(const QString &display)
{
    int count = 0;
    for (const TreeNode &node : readTree(display)) {
        if (!node.hasClass || node.parent >= 0)
            continue;
        const QByteArray info = xQuery(display, QStringLiteral("xwininfo"), {QStringLiteral("-id"), windowId(node.id)});
        if (info.contains("Map State: IsViewable") && info.contains("Override Redirect State: no"))
            ++count;
    }
    return count;
}

// The properties of a client window; false where the window is none (no WM_CLASS: a frame's own window).
bool readClient(const QString &display, quint32 id, XWindow *window)
{
    const QByteArray out = xQuery(display, QStringLiteral("xprop"),
                                  {QStringLiteral("-id"), windowId(id), QStringLiteral("-notype"), QStringLiteral("WM_CLASS"),
                                   QStringLiteral("_NET_WM_NAME"), QStringLiteral("WM_NAME"),
                                   QStringLiteral("_NET_FRAME_EXTENTS"), QStringLiteral("_NET_WM_STATE"),
                                   QStringLiteral("_NET_WM_PID")});
    if (!out.contains("WM_CLASS = "))
        return false;
    window->id = id;
    bool titled = false;
    for (const QByteArray &line : out.split('\n')) {
        const int quote = line.indexOf('"');
        if (!titled && (line.startsWith("_NET_WM_NAME = ") || line.startsWith("WM_NAME = ")) && quote > 0
            && line.endsWith('"')) {
            // xprop escapes a quote and a backslash in the value.
            QString value = QString::fromUtf8(line.mid(quote + 1, line.size() - quote - 2));
            value.replace(QLatin1String("\\\""), QLatin1String("\"")).replace(QLatin1String("\\\\"), QLatin1String("\\"));
            window->title = value;
            titled = true;
        } else if (line.startsWith("_NET_FRAME_EXTENTS = ")) {
            const QList<qint64> e = numbers(line);
            if (e.size() == 4) {
                // left, right, top, bottom
                window->extents = QMargins(int(e.at(0)), int(e.at(2)), int(e.at(1)), int(e.at(3)));
                window->hasExtents = true;
            }
        } else if (line.startsWith("_NET_WM_PID = ")) {
            window->pid = numbers(line).value(0);
        } else if (line.startsWith("_NET_WM_STATE = ")) {
            for (QByteArray state : line.mid(line.indexOf('=') + 1).split(',')) {
                state = state.trimmed();
                if (state.startsWith("_NET_WM_STATE_"))
                    window->states.append(QString::fromLatin1(state.mid(14)));
            }
        }
    }
    return true;
}

// A configuration of the session's own, not the user's: openbox's system
// one with the margins asked. Empty when written, else why.
QString writeOpenboxConfig(const QString &file, const QMargins &margins)
{
    QFile system(QStringLiteral("/etc/xdg/openbox/rc.xml"));
    QByteArray config = system.open(QIODevice::ReadOnly) ? system.readAll() : QByteArray("<openbox_config></openbox_config>");
    const QByteArray wanted = QStringLiteral("<margins><top>%1</top><bottom>%2</bottom><left>%3</left><right>%4</right></margins>")
                                  .arg(margins.top()).arg(margins.bottom()).arg(margins.left()).arg(margins.right()).toUtf8();
    const int from = config.indexOf("<margins>");
    const int to = config.indexOf("</margins>");
    if (from >= 0 && to > from)
        config.replace(from, to + int(sizeof("</margins>")) - 1 - from, wanted);
    else
        config.replace("</openbox_config>", wanted + "</openbox_config>");
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(config) != config.size())
        return QStringLiteral("cannot write %1").arg(file);
    return QString();
}

// icewm's preferences of the session's own: its defaults, the task bar
// shown at the screen's bottom, never hidden.
QString writeIcewmConfig(const QString &folder)
{
    if (!QDir().mkpath(folder))
        return QStringLiteral("cannot make %1").arg(folder);
    const QByteArray preferences("ShowTaskBar=1\nTaskBarAtTop=0\nTaskBarAutoHide=0\n");
    const QString file = QDir(folder).filePath(QStringLiteral("preferences"));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(preferences) != preferences.size())
        return QStringLiteral("cannot write %1").arg(file);
    return QString();
}

} // namespace

bool flushXRequests()
{
    // libxcb's own call on Qt's connection, found at run time: the tests
    // build without libxcb's headers.
    using Flush = int (*)(void *);
    static const auto flush = reinterpret_cast<Flush>(QLibrary::resolve(QStringLiteral("xcb"), 1, "xcb_flush"));
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    void *connection = native ? native->nativeResourceForIntegration("connection") : nullptr;
    return flush && connection && flush(connection) > 0;
}

QByteArray xQuery(const QString &display, const QString &program, const QStringList &args)
{
    corvalde::ChildProcess process;
    process.setProcessEnvironment(utilityEnvironment(display));
    process.start(program, args);
    if (!process.waitForFinished(kQueryMs) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        process.kill();
        process.waitForFinished(1000);
        return QByteArray();
    }
    return process.readAllStandardOutput();
}

XSession::XSession(const QSize &screen) : m_screen(screen) {}

XSession::~XSession()
{
    stopWindowManager();
    if (m_server && m_server->state() != QProcess::NotRunning) {
        m_server->terminate();
        if (!m_server->waitForFinished(5000)) {
            m_server->kill();
            m_server->waitForFinished(2000);
        }
    }
    if (!m_folder.isEmpty())
        QDir(m_folder).removeRecursively();
    if (g_current == this)
        g_current = nullptr;
}

QString XSession::start()
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        return missing(QStringLiteral("Xvfb"), QStringLiteral("xvfb"));
    for (const char *utility : {"xwininfo", "xprop"}) {
        if (QStandardPaths::findExecutable(QLatin1String(utility)).isEmpty())
            return missing(QLatin1String(utility), QStringLiteral("x11-utils"));
    }
    m_server = std::make_unique<corvalde::ChildProcess>();
    // The server picks a free display and writes its number to its standard output once it accepts clients.
    m_server->start(QStringLiteral("Xvfb"),
                    {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                     QStringLiteral("%1x%2x24").arg(m_screen.width()).arg(m_screen.height()), QStringLiteral("-nolisten"),
                     QStringLiteral("tcp"), QStringLiteral("-noreset")});
    if (!m_server->waitForStarted(kServerStartMs))
        return QStringLiteral("Xvfb did not start: %1").arg(m_server->errorString());
    QByteArray said;
    QElapsedTimer clock;
    clock.start();
    while (!said.contains('\n') && clock.elapsed() < kServerStartMs && m_server->state() == QProcess::Running) {
        m_server->waitForReadyRead(kPollMs);
        said += m_server->readAllStandardOutput();
    }
    bool ok = false;
    const int number = said.trimmed().toInt(&ok);
    if (!ok)
        return QStringLiteral("Xvfb gave no display: %1").arg(QString::fromLocal8Bit(m_server->readAllStandardError().right(500)));
    m_display = QStringLiteral(":%1").arg(number);
    return QString();
}

QString XSession::startWindowManager(const QMargins &margins)
{
    const bool icewm = m_kind == WindowManager::Icewm;
    const QString program = icewm ? QStringLiteral("icewm") : QStringLiteral("openbox");
    if (m_display.isEmpty())
        return QStringLiteral("no X server runs");
    if (QStandardPaths::findExecutable(program).isEmpty())
        return missing(program, program);
    if (icewm && !margins.isNull())
        return QStringLiteral("icewm keeps no margins: only its task bar's room is left out");
    if (windowManagerRunning())
        return QString();
    if (m_folder.isEmpty()) {
        QTemporaryDir folder(QDir::temp().filePath(QStringLiteral("xsession-XXXXXX")));
        folder.setAutoRemove(false);
        m_folder = folder.path();
    }
    QProcessEnvironment env = utilityEnvironment(m_display);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_folder);
    env.insert(QStringLiteral("XDG_CACHE_HOME"), m_folder);
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_folder);
    QStringList args;
    QString failed;
    if (icewm) {
        const QString config = QDir(m_folder).filePath(QStringLiteral("icewm"));
        failed = writeIcewmConfig(config);
        env.insert(QStringLiteral("ICEWM_PRIVCFG"), config);
    } else {
        const QString config = QDir(m_folder).filePath(QStringLiteral("rc.xml"));
        failed = writeOpenboxConfig(config, margins);
        args = QStringList{QStringLiteral("--config-file"), config, QStringLiteral("--sm-disable")};
    }
    if (!failed.isEmpty())
        return failed;

    m_manager = std::make_unique<corvalde::ChildProcess>();
    m_manager->setProcessEnvironment(env);
    m_manager->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_manager->start(program, args);
    if (!m_manager->waitForStarted(kManagerStartMs))
        return QStringLiteral("%1 did not start: %2").arg(program, m_manager->errorString());
    // It manages the screen once it names itself on the root window, sets
    // the work area its margins (icewm: its task bar at the bottom) leave (it
    // may set the whole screen first) and has framed the windows shown
    // before it came.
    const QRect screen(QPoint(0, 0), m_screen);
    const QRect area = screen.marginsRemoved(margins);
    const auto left = [&](const QRect &set) {
        if (!icewm)
            return set == area;
        return set.topLeft() == screen.topLeft() && set.width() == screen.width() && set.height() < screen.height()
            && set.height() > screen.height() / 2;
    };
    QElapsedTimer clock;
    clock.start();
    QRect set;
    while (clock.elapsed() < kManagerStartMs && m_manager->state() == QProcess::Running) {
        const QByteArray out = xQuery(m_display, QStringLiteral("xprop"),
                                      {QStringLiteral("-root"), QStringLiteral("-notype"),
                                       QStringLiteral("_NET_SUPPORTING_WM_CHECK"), QStringLiteral("_NET_WORKAREA")});
        for (const QByteArray &line : out.split('\n')) {
            if (line.startsWith("_NET_WORKAREA =")) {
                const QList<qint64> n = numbers(line);
                if (n.size() >= 4)
                    set = QRect(int(n.at(0)), int(n.at(1)), int(n.at(2)), int(n.at(3)));
            }
        }
        if (out.contains("_NET_SUPPORTING_WM_CHECK: window id") && left(set) && unframedWindows(m_display) == 0)
            return QString();
        QThread::msleep(kPollMs);
    }
    return QStringLiteral("%1 did not take the screen within %2 s (work area %3,%4 %5x%6)")
        .arg(program)
        .arg(kManagerStartMs / 1000)
        .arg(set.x())
        .arg(set.y())
        .arg(set.width())
        .arg(set.height());
}

void XSession::stopWindowManager()
{
    if (!m_manager)
        return;
    if (m_manager->state() != QProcess::NotRunning) {
        m_manager->terminate();
        if (!m_manager->waitForFinished(5000)) {
            m_manager->kill();
            m_manager->waitForFinished(2000);
        }
    }
    m_manager.reset();
    // A desktop without a window manager has no work area: the one left
    // would still bound the windows of programs that read it.
    for (const char *property : {"_NET_WORKAREA", "_NET_SUPPORTING_WM_CHECK"}) {
        xQuery(m_display, QStringLiteral("xprop"),
               {QStringLiteral("-root"), QStringLiteral("-remove"), QLatin1String(property)});
    }
}

bool XSession::windowManagerRunning() const
{
    return m_manager && m_manager->state() == QProcess::Running;
}

// The widgets draw without OpenGL: Qt's GLX integration is left out, and
// with it Mesa's software driver, which keeps a buffer of its own until the
// process ends that the leak checker cannot tell from ours (the driver is
// unloaded before it reports).
constexpr char kGlIntegration[] = "none";

void XSession::apply(QProcessEnvironment *env) const
{
    env->insert(QStringLiteral("DISPLAY"), m_display);
    env->insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env->insert(QStringLiteral("QT_XCB_GL_INTEGRATION"), QString::fromLatin1(kGlIntegration));
    env->remove(QStringLiteral("WAYLAND_DISPLAY"));
}

void XSession::applyToThisProcess() const
{
    qputenv("DISPLAY", m_display.toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QT_XCB_GL_INTEGRATION", kGlIntegration);
    qunsetenv("WAYLAND_DISPLAY");
}

QRect XSession::workArea() const
{
    const QByteArray out = xQuery(m_display, QStringLiteral("xprop"),
                                  {QStringLiteral("-root"), QStringLiteral("-notype"), QStringLiteral("_NET_WORKAREA")});
    const QList<qint64> area = numbers(out.trimmed());
    if (windowManagerRunning() && area.size() >= 4)
        return QRect(int(area.at(0)), int(area.at(1)), int(area.at(2)), int(area.at(3)));
    return QRect(QPoint(0, 0), m_screen);
}

QList<XWindow> XSession::windows() const
{
    QList<XWindow> found;
    const QList<TreeNode> nodes = readTree(m_display);
    const qint64 manager = windowManagerRunning() ? m_manager->processId() : 0;
    QList<int> tops;
    for (int i = 0; i < nodes.size(); ++i) {
        if (nodes.at(i).parent < 0)
            tops.prepend(i); // xwininfo lists the top first
    }
    for (int top : qAsConst(tops)) {
        // A window manager's frame holds the client, as a child or deeper.
        const int client = clientIn(nodes, top);
        XWindow window;
        bool unmanaged = false;
        if (client < 0 || !viewable(m_display, nodes.at(top).id, &unmanaged)
            || !readClient(m_display, nodes.at(client).id, &window))
            continue;
        // The window manager's own (icewm's task bar) is no program's.
        if (manager && window.pid == manager)
            continue;
        window.client = nodes.at(client).rect;
        window.frame = nodes.at(top).rect;
        window.framed = client != top;
        window.overrideRedirect = unmanaged && !window.framed;
        found.append(window);
    }
    return found;
}

XWindow XSession::window(quint32 id) const
{
    const QList<TreeNode> nodes = readTree(m_display);
    for (int i = 0; i < nodes.size(); ++i) {
        if (nodes.at(i).id != id)
            continue;
        int top = i;
        while (nodes.at(top).parent >= 0)
            top = nodes.at(top).parent;
        XWindow window;
        bool unmanaged = false;
        if (!viewable(m_display, id, &unmanaged) || !readClient(m_display, id, &window))
            return XWindow();
        window.client = nodes.at(i).rect;
        window.frame = nodes.at(top).rect;
        window.framed = i != top;
        window.overrideRedirect = unmanaged && !window.framed;
        return window;
    }
    return XWindow();
}

QString XSession::closeWindow(quint32 id) const
{
    if (QStandardPaths::findExecutable(QStringLiteral("wmctrl")).isEmpty())
        return missing(QStringLiteral("wmctrl"), QStringLiteral("wmctrl"));
    if (!windowManagerRunning())
        return QStringLiteral("no window manager runs to close the window");
    corvalde::ChildProcess process;
    process.setProcessEnvironment(utilityEnvironment(m_display));
    process.start(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-c"), windowId(id)});
    if (!process.waitForFinished(kQueryMs) || process.exitCode() != 0)
        return QStringLiteral("wmctrl could not ask to close %1: %2")
            .arg(windowId(id), QString::fromLocal8Bit(process.readAllStandardError().trimmed()));
    return QString();
}

XSession *XSession::current()
{
    return g_current;
}

void XSession::setCurrent(XSession *session)
{
    g_current = session;
}

} // namespace corvalde::testing
