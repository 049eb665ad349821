#include "testing/support/xsession.h"

#include <algorithm>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include "common/childprocess.h"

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

// A field of xwininfo's report ("  Absolute upper-left X:  12").
int field(const QByteArray &report, const char *name)
{
    const QByteArray key = QByteArray(name) + ':';
    for (const QByteArray &line : report.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith(key))
            return trimmed.mid(key.size()).trimmed().toInt();
    }
    return 0;
}

QString windowId(quint32 id)
{
    return QStringLiteral("0x%1").arg(id, 0, 16);
}

// A window of the root window's tree as xwininfo -tree reports it.
struct TreeNode
{
    quint32 id = 0;
    int parent = -1; // index in the tree, -1 for a child of the root
    bool client = false; // it has a WM_CLASS with a class name: a program's window
    QString name;
    QSize size;          // inside its border
    QPoint relative;     // its border's corner in its parent
    QPoint absolute;     // its border's corner on the root window
    int border = -1;     // -1 where no child tells it
};

// The whole tree in one query: "     0x400006 "Title": ("res" "Class")  1026x713+1+20  +171+59", three
// spaces deeper per level, each child's corner given with its border.
QList<TreeNode> readTree(const QString &display)
{
    const QByteArray out = xQuery(display, QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
    static const QRegularExpression line(QStringLiteral(
        "^( +)0x([0-9a-f]+) (\\(has no name\\)|\"(.*)\"): \\((.*)\\) +(\\d+)x(\\d+)\\+(-?\\d+)\\+(-?\\d+) +\\+(-?\\d+)\\+(-?\\d+)$"));
    static const QRegularExpression withClass(QStringLiteral("^\"[^\"]*\" \"[^\"]+\"$"));
    QList<TreeNode> tree;
    QList<QPair<int, int>> open; // indentation and index of the windows above the current line
    int rootIndent = -1;
    for (const QByteArray &raw : out.split('\n')) {
        const QRegularExpressionMatch m = line.match(QString::fromUtf8(raw));
        if (!m.hasMatch())
            continue;
        const int indent = m.capturedLength(1);
        if (rootIndent < 0)
            rootIndent = indent;
        while (!open.isEmpty() && open.last().first >= indent)
            open.removeLast();
        TreeNode node;
        node.id = m.captured(2).toUInt(nullptr, 16);
        node.parent = indent > rootIndent && !open.isEmpty() ? open.last().second : -1;
        node.name = m.captured(4);
        node.client = withClass.match(m.captured(5)).hasMatch();
        node.size = QSize(m.captured(6).toInt(), m.captured(7).toInt());
        node.relative = QPoint(m.captured(8).toInt(), m.captured(9).toInt());
        node.absolute = QPoint(m.captured(10).toInt(), m.captured(11).toInt());
        if (node.parent >= 0) {
            // The parent's inside begins its border's width in from its corner.
            TreeNode &parent = tree[node.parent];
            parent.border = node.absolute.x() - parent.absolute.x() - node.relative.x();
        }
        open.append({indent, int(tree.size())});
        tree.append(node);
    }
    return tree;
}

QRect outer(const TreeNode &node, int border)
{
    return QRect(node.absolute, node.size + QSize(2 * border, 2 * border));
}

// The properties of a client window; false where it has gone.
bool readClient(const QString &display, quint32 id, XWindow *window, bool *normalState)
{
    const QByteArray out = xQuery(display, QStringLiteral("xprop"),
                                  {QStringLiteral("-id"), windowId(id), QStringLiteral("-notype"), QStringLiteral("WM_STATE"),
                                   QStringLiteral("_NET_WM_NAME"), QStringLiteral("WM_NAME"),
                                   QStringLiteral("_NET_FRAME_EXTENTS"), QStringLiteral("_NET_WM_STATE")});
    if (out.isEmpty())
        return false;
    window->id = id;
    *normalState = out.contains("window state: Normal");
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

// The shown client windows outside a frame that a window manager would frame (not a menu's or a tooltip's).
int unframedWindows(const QString &display)
{
    int count = 0;
    for (const TreeNode &node : readTree(display)) {
        if (!node.client || node.parent >= 0)
            continue;
        const QByteArray info = xQuery(display, QStringLiteral("xwininfo"), {QStringLiteral("-id"), windowId(node.id)});
        if (info.contains("Map State: IsViewable") && info.contains("Override Redirect State: no"))
            ++count;
    }
    return count;
}

} // namespace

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
    if (m_display.isEmpty())
        return QStringLiteral("no X server runs");
    if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty())
        return missing(QStringLiteral("openbox"), QStringLiteral("openbox"));
    if (windowManagerRunning())
        return QString();
    // A configuration of the session's own, not the user's: the system's, with the margins.
    if (m_folder.isEmpty()) {
        QTemporaryDir folder(QDir::temp().filePath(QStringLiteral("xsession-XXXXXX")));
        folder.setAutoRemove(false);
        m_folder = folder.path();
    }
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
    const QString configFile = QDir(m_folder).filePath(QStringLiteral("rc.xml"));
    QFile file(configFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(config) != config.size())
        return QStringLiteral("cannot write %1").arg(configFile);
    file.close();

    m_manager = std::make_unique<corvalde::ChildProcess>();
    QProcessEnvironment env = utilityEnvironment(m_display);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_folder);
    env.insert(QStringLiteral("XDG_CACHE_HOME"), m_folder);
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_folder);
    m_manager->setProcessEnvironment(env);
    m_manager->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_manager->start(QStringLiteral("openbox"), {QStringLiteral("--config-file"), configFile, QStringLiteral("--sm-disable")});
    if (!m_manager->waitForStarted(kManagerStartMs))
        return QStringLiteral("openbox did not start: %1").arg(m_manager->errorString());
    // It manages the screen once it names itself on the root window (a
    // window of its own that names itself too: one that stopped before leaves
    // its name behind), sets the work area and has framed the windows shown
    // before it came.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kManagerStartMs && m_manager->state() == QProcess::Running) {
        const QByteArray out = xQuery(m_display, QStringLiteral("xprop"),
                                      {QStringLiteral("-root"), QStringLiteral("-notype"),
                                       QStringLiteral("_NET_SUPPORTING_WM_CHECK"), QStringLiteral("_NET_WORKAREA")});
        const QList<qint64> check = numbers(out.left(out.indexOf('\n')));
        if (out.startsWith("_NET_SUPPORTING_WM_CHECK: window id") && out.contains("_NET_WORKAREA =") && check.size() == 1) {
            const QByteArray own = xQuery(m_display, QStringLiteral("xprop"),
                                          {QStringLiteral("-id"), windowId(quint32(check.first())), QStringLiteral("-notype"),
                                           QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
            if (numbers(own.trimmed()) == check && unframedWindows(m_display) == 0)
                return QString();
        }
        QThread::msleep(kPollMs);
    }
    return QStringLiteral("openbox did not take the screen within %1 s").arg(kManagerStartMs / 1000);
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
}

bool XSession::windowManagerRunning() const
{
    return m_manager && m_manager->state() == QProcess::Running;
}

void XSession::apply(QProcessEnvironment *env) const
{
    env->insert(QStringLiteral("DISPLAY"), m_display);
    env->insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env->remove(QStringLiteral("WAYLAND_DISPLAY"));
}

void XSession::applyToThisProcess() const
{
    qputenv("DISPLAY", m_display.toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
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
    // One read of the tree, then only what it cannot tell: whether a window
    // outside a frame is mapped, and each shown client's properties.
    const QList<TreeNode> tree = readTree(m_display);
    QList<XWindow> found;
    for (int i = 0; i < tree.size(); ++i) {
        const TreeNode &node = tree.at(i);
        if (!node.client)
            continue;
        int top = i;
        while (tree.at(top).parent >= 0)
            top = tree.at(top).parent;
        XWindow window;
        bool normalState = false;
        if (top == i) {
            // Not framed: unmapped, or shown where no window manager frames it (a menu, a bare server).
            const QByteArray info = xQuery(m_display, QStringLiteral("xwininfo"), {QStringLiteral("-id"), windowId(node.id)});
            if (!info.contains("Map State: IsViewable") || !readClient(m_display, node.id, &window, &normalState))
                continue;
            window.client = outer(node, field(info, "Border width"));
            window.frame = window.client;
        } else {
            // A window manager's frame holds it; the frame is shown while the client is in its normal state.
            if (!readClient(m_display, node.id, &window, &normalState) || !normalState)
                continue;
            window.client = QRect(node.absolute, node.size);
            window.frame = outer(tree.at(top), qMax(0, tree.at(top).border));
        }
        if (window.title.isEmpty())
            window.title = node.name;
        found.append(window);
    }
    // xwininfo lists the top of the stack first.
    std::reverse(found.begin(), found.end());
    return found;
}

XWindow XSession::window(const QString &title) const
{
    for (const XWindow &w : windows()) {
        if (w.title == title)
            return w;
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

bool XSession::screenshot(const QString &file) const
{
    if (QStandardPaths::findExecutable(QStringLiteral("import")).isEmpty())
        return false;
    corvalde::ChildProcess process;
    process.setProcessEnvironment(utilityEnvironment(m_display));
    process.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file});
    return process.waitForFinished(kQueryMs) && process.exitCode() == 0;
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
