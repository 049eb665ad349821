#include "common/ui/screenfit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
#include <QPointer>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

namespace corvalde {

namespace {

QScreen *screenOf(const QWidget *window)
{
    if (window->windowHandle() && window->windowHandle()->screen())
        return window->windowHandle()->screen();
    if (QWidget *parent = window->parentWidget()) {
        if (QScreen *s = QGuiApplication::screenAt(parent->window()->geometry().center()))
            return s;
    }
    return QGuiApplication::primaryScreen();
}

QMargins allowanceMargins()
{
    const int side = kFrameAllowanceWidth / 2;
    return QMargins(side, kFrameAllowanceHeight - side, side, side);
}

QSize sizeOf(const QMargins &margins)
{
    return QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

// Where a frame goes in the room its screen leaves a window (the available
// geometry): moved within it, its size kept. One larger than the room keeps
// its top left corner at the room's, and with it the title bar its user moves
// it by, and goes past the room at the bottom and the right, never at the
// top or the left.
QRect inRoom(QRect frame, const QRect &room)
{
    if (frame.right() > room.right())
        frame.moveRight(room.right());
    if (frame.bottom() > room.bottom())
        frame.moveBottom(room.bottom());
    if (frame.left() < room.left())
        frame.moveLeft(room.left());
    if (frame.top() < room.top())
        frame.moveTop(room.top());
    return frame;
}

bool framed(const QWidget *window)
{
    return !window->windowFlags().testFlag(Qt::FramelessWindowHint);
}

// The frame the window system reports around a shown window now. Qt reads it
// again once the window manager announces a new one (_NET_FRAME_EXTENTS on
// X11), which the widget's frameGeometry() follows only at its next move.
// Null where the window has none, or none is known yet.
QMargins knownMargins(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    return handle && handle->handle() && window->isVisible() ? handle->frameMargins() : QMargins();
}

// The frame a window not shown yet is likely to get: a window manager frames
// a program's windows alike, so a shown one's, else the allowance.
QMargins expectedMargins(const QWidget *window)
{
    if (!framed(window))
        return QMargins();
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget *other : windows) {
        const Qt::WindowType type = other->windowType();
        if (other == window || (type != Qt::Window && type != Qt::Dialog) || !framed(other) || other->isMaximized()
            || other->isFullScreen())
            continue;
        const QMargins margins = knownMargins(other);
        if (!margins.isNull())
            return margins;
    }
    return allowanceMargins();
}

// Puts a shown window's frame at frameTopLeft, its client at size.
void setFrameGeometry(QWidget *window, const QPoint &frameTopLeft, const QSize &size, const QMargins &margins)
{
    if (!margins.isNull()) {
        // The frame known, the client goes inside it, its place and size in
        // one request: a window manager may take two requests in a row as
        // one, with the gravity of either (X11).
        const QRect client(frameTopLeft + QPoint(margins.left(), margins.top()), size);
        if (window->geometry() != client)
            window->setGeometry(client);
        return;
    }
    if (window->size() != size)
        window->resize(size);
    // No frame known: the window manager, where one frames it after all,
    // puts the frame there (north-west gravity on X11); without one the
    // client goes there.
    if (window->windowHandle()->position() != frameTopLeft)
        window->windowHandle()->setFramePosition(frameTopLeft);
}

// Puts a window's frame at frameTopLeft, as far as its frame is known.
void placeFrame(QWidget *window, const QPoint &frameTopLeft, const QMargins &margins)
{
    QWindow *handle = window->windowHandle();
    if (handle && handle->isVisible()) {
        // The window manager puts the frame there (north-west gravity on
        // X11), whatever frame Qt knows of; a widget's move would put the
        // client where Qt's idea of the frame, maybe none yet, leaves it.
        handle->setFramePosition(frameTopLeft);
    } else if (window->isVisible()) {
        // Being shown: Qt maps the client where a move puts it, inside the
        // frame Qt knows of, and the window manager frames it there.
        const QPoint strut = window->geometry().topLeft() - window->pos();
        window->move(frameTopLeft + QPoint(margins.left(), margins.top()) - strut);
    } else {
        // Before it is shown, Qt takes a window's position as its frame's.
        window->move(frameTopLeft);
    }
}

const char kScreenKeeperName[] = "corvalde_screenKeeper";
// A window manager may frame a window some time after it is exposed, and Qt
// tells no event when it learns of the frame: looked for at this pace for a
// while after each exposure.
constexpr int kFramePollMs = 50;
constexpr int kFrameWaitMs = 10000;
// Qt may tell of the exposure before it reads the frame its window manager
// gave the window: a window exposed without a frame is taken for one that
// has none only after this long.
constexpr int kFrameGraceMs = 500;

// Puts a window's frame where it is meant to be (centred on its screen, at a
// stored place, over its owner) once the frame is known, and again whenever
// a frame comes or goes (a window manager started, restarted or ended
// later), within its screen's available geometry. The frame may become known before the
// window is exposed, after it, or never (no window manager, a frameless
// window: the client then goes where the frame was meant to be). A move or
// resize by the user afterwards is left alone; a widening by the program (a
// tab opened) is moved back within the screen.
class ScreenKeeper : public QObject
{
public:
    enum class Aim { Centre, At, Over };

    static ScreenKeeper *of(QWidget *window)
    {
        auto *keeper = static_cast<ScreenKeeper *>(
            window->findChild<QObject *>(QLatin1String(kScreenKeeperName), Qt::FindDirectChildrenOnly));
        return keeper ? keeper : new ScreenKeeper(window);
    }

    // The frame meant centred, at frameTopLeft or over owner's frame (each
    // time the window is shown), the client asked at size; placed at once as
    // far as its frame is known.
    void aim(Aim aim, const QPoint &frameTopLeft, const QSize &size, const QWidget *owner = nullptr)
    {
        m_aim = aim;
        m_frameTopLeft = frameTopLeft;
        m_size = size;
        m_owner = const_cast<QWidget *>(owner);
        arm();
        check();
    }

    // The frame's position and the size meant while the window, not shown
    // yet, still stands where it was put.
    QPoint meantTopLeft() const
    {
        return m_pending && m_aim == Aim::At && m_window->pos() == m_setPos ? m_frameTopLeft : m_window->pos();
    }
    QSize meantSize() const { return m_pending && m_window->size() == m_setSize ? m_size : m_window->size(); }

    // Shown, but not yet framed by its window manager nor exposed. A resize
    // now would set the client's place, not the frame's (static gravity on
    // X11), and move the frame off the place it is being mapped at: the size
    // waits for the frame, and is given with the place in one step.
    bool beingFramed() const
    {
        const QWindow *handle = m_window->windowHandle();
        return handle && handle->isVisible() && !handle->isExposed() && framed(m_window)
               && handle->frameMargins().isNull();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const bool own = watched == m_window;
        switch (event->type()) {
        case QEvent::Show:
            if (own) {
                watchHandle();
                if (m_aim == Aim::Over) {
                    arm();
                } else if (m_pending && m_window->pos() != m_setPos) {
                    // Moved by the program since: meant where it was moved to.
                    m_aim = Aim::At;
                    m_frameTopLeft = m_window->pos();
                    m_setPos = m_window->pos();
                }
            }
            break;
        case QEvent::Hide:
            if (own)
                m_poll.stop();
            break;
        case QEvent::Expose:
            if (!own)
                watch();
            break;
        case QEvent::Move:
            if (own)
                moved();
            break;
        case QEvent::Resize:
            if (own)
                resized(*static_cast<QResizeEvent *>(event));
            break;
        default:
            break;
        }
        return false;
    }

private:
    explicit ScreenKeeper(QWidget *window) : QObject(window), m_window(window)
    {
        setObjectName(QLatin1String(kScreenKeeperName));
        m_poll.setInterval(kFramePollMs);
        connect(&m_poll, &QTimer::timeout, this, [this] { check(); });
        window->installEventFilter(this);
        watchHandle();
    }

    // Placed where meant once the frame is known, and till then as far as known.
    void arm()
    {
        m_pending = true;
        m_moved = false;
        // A frame known is the frame; a window not exposed yet (being
        // framed, or not mapped yet) likely gets its siblings'.
        const QMargins known = knownMargins(m_window);
        const QMargins guess = !known.isNull() ? known : expectedMargins(m_window);
        // A mapped window is placed by check() once exposed, in one step: a
        // request while it is being framed may meet a window manager that
        // keeps the place it was mapped at (X11).
        const QWindow *handle = m_window->windowHandle();
        if (!handle || !handle->isVisible()) {
            const QScopedValueRollback<bool> busy(m_busy, true);
            placeFrame(m_window, meantFrame(guess, m_window->size()).topLeft(), guess);
        }
        m_setPos = m_window->pos();
        m_setSize = m_window->size();
    }

    void watchHandle()
    {
        QWindow *handle = m_window->windowHandle();
        if (!handle || handle == m_handle)
            return;
        m_handle = handle;
        handle->installEventFilter(this);
        connect(handle, &QWindow::screenChanged, this, &ScreenKeeper::watchScreen);
        watchScreen(handle->screen());
    }

    void watchScreen(QScreen *screen)
    {
        disconnect(m_screenWatch);
        // A window manager started later sets its work area as it frames the window.
        if (screen)
            m_screenWatch = connect(screen, &QScreen::availableGeometryChanged, this, [this] {
                if (!m_moved)
                    m_pending = true;
                watch();
            });
    }

    // Looks for the frame now, and for a while after.
    void watch()
    {
        m_waited.start();
        check();
    }

    bool exposed() const
    {
        const QWindow *handle = m_window->windowHandle();
        return m_window->isVisible() && handle && handle->isExposed();
    }

    bool movable() const
    {
        return exposed() && !m_window->isMaximized() && !m_window->isFullScreen() && !m_window->isMinimized();
    }

    // Places the window where the frame now known wants it; true where it did.
    bool check()
    {
        if (m_busy)
            return false;
        if (!exposed()) {
            m_poll.stop();
            return false;
        }
        const QMargins margins = m_window->windowHandle()->frameMargins();
        // Till the window manager names its frame's extents, Qt on X11
        // measures the frame window, which may not have followed a new size
        // yet: sides that differ are such a measure, not the frame.
        const bool measured = margins.left() != margins.right() || margins.top() < 0 || margins.bottom() < 0;
        if (framed(m_window) && (margins.isNull() || measured) && m_waited.isValid() && m_waited.elapsed() < kFrameWaitMs) {
            if (!m_poll.isActive())
                m_poll.start();
        } else {
            m_poll.stop();
        }
        if (measured)
            return false;
        if (framed(m_window) && margins.isNull() && m_pending && m_waited.isValid() && m_waited.elapsed() < kFrameGraceMs)
            return false;
        // A maximized window fills the available geometry as its window manager gives it.
        if (!movable()) {
            if (!m_window->isMinimized()) {
                m_pending = false;
                m_placedFor = margins;
            }
            return false;
        }
        if (!m_pending && margins == m_placedFor)
            return false;
        if (!m_pending && m_moved && !margins.isNull() && !m_placedFor.isNull()) {
            // Moved by its user, then framed anew (maximized and back): it
            // stays where it is, within the screen.
            m_placedFor = margins;
            keepWithin(margins, m_window->size());
            return false;
        }
        // Placed for a frame Qt did not know yet, or knew wrongly (on X11,
        // before the window manager names its extents, Qt measures the frame
        // window, which may not have followed a new size yet): placed again
        // for the frame it knows now.
        place(margins);
        return true;
    }

    // Moves the frame back within the available geometry where it lies partly off it.
    void keepWithin(const QMargins &margins, const QSize &size)
    {
        const QScreen *screen = screenOf(m_window);
        if (!screen)
            return;
        const QRect frame = m_window->geometry().marginsAdded(margins);
        const QRect wanted = inRoom(frame, screen->availableGeometry());
        if (wanted.topLeft() != frame.topLeft()) {
            const QScopedValueRollback<bool> busy(m_busy, true);
            setFrameGeometry(m_window, wanted.topLeft(), size, margins);
            m_lastFrame = wanted.topLeft();
        }
    }

    // The nearest shown window of the owner's chain.
    const QWidget *shownOwner() const
    {
        for (const QWidget *w = m_owner ? m_owner->window() : nullptr; w;
             w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
            if (w != m_window && w->isVisible() && !w->isMinimized())
                return w;
        }
        return nullptr;
    }

    QScreen *screen(const QRect &frame) const
    {
        if (m_aim == Aim::At) {
            if (QScreen *s = QGuiApplication::screenAt(frame.center()))
                return s;
        }
        if (const QWidget *owner = m_aim == Aim::Over ? shownOwner() : nullptr)
            return screenOf(owner);
        return screenOf(m_window);
    }

    // The frame meant for the client size asked, in the room (inRoom) its screen leaves.
    QRect meantFrame(const QMargins &margins, QSize size) const
    {
        QRect frame(m_frameTopLeft, size + sizeOf(margins));
        const QScreen *screen = this->screen(frame);
        if (!screen)
            return frame;
        const QRect available = screen->availableGeometry();
        size = size.boundedTo(available.size() - sizeOf(margins))
                   .expandedTo(m_window->minimumSize())
                   .boundedTo(m_window->maximumSize());
        frame.setSize(size + sizeOf(margins));
        if (m_aim == Aim::Centre) {
            frame.moveCenter(available.center());
        } else if (m_aim == Aim::Over) {
            if (const QWidget *owner = shownOwner())
                frame.moveCenter(owner->geometry().marginsAdded(knownMargins(owner)).center());
            else
                frame.moveCenter(available.center());
        }
        return inRoom(frame, available);
    }

    void place(const QMargins &margins)
    {
        const QScopedValueRollback<bool> busy(m_busy, true);
        // A size the program or the user gave since is kept. Till the window
        // is first placed exposed, a size it shows with is its window
        // manager's answer to an older request (X11): the size asked holds.
        const bool given = m_window->size() != m_setSize && m_placedExposed;
        const QSize asked = !given && m_size.isValid() ? m_size : m_window->size();
        const QRect frame = meantFrame(margins, asked);
        setFrameGeometry(m_window, frame.topLeft(), frame.size() - sizeOf(margins), margins);
        m_placedFor = margins;
        m_lastFrame = frame.topLeft();
        m_setSize = m_window->size();
        m_pending = false;
        m_placedExposed = true;
    }

    void moved()
    {
        if (m_busy || check() || m_pending || !movable())
            return;
        const QMargins margins = m_window->windowHandle()->frameMargins();
        if (margins != m_placedFor || margins.isNull())
            return;
        // Moved by its user through the window manager's frame: kept there.
        const QPoint frameTopLeft = m_window->geometry().topLeft() - QPoint(margins.left(), margins.top());
        if (frameTopLeft != m_lastFrame) {
            m_aim = Aim::At;
            m_frameTopLeft = frameTopLeft;
            m_lastFrame = frameTopLeft;
            m_moved = true;
        }
    }

    // A layout widens a window to its new least size; a user's drag rarely
    // ends there, and is left alone.
    void resized(const QResizeEvent &event)
    {
        if (m_busy || m_pending || !movable())
            return;
        const QSize size = event.size();
        const QSize old = event.oldSize();
        const bool wider = old.isValid() && size.width() > old.width() && size.width() == m_window->minimumWidth();
        const bool higher = old.isValid() && size.height() > old.height() && size.height() == m_window->minimumHeight();
        if (!wider && !higher)
            return;
        keepWithin(m_window->windowHandle()->frameMargins(), size);
        m_setSize = size;
    }

    QWidget *m_window;
    QPointer<QWindow> m_handle;
    QPointer<QWidget> m_owner;
    QMetaObject::Connection m_screenWatch;
    QTimer m_poll;
    QElapsedTimer m_waited;
    Aim m_aim = Aim::At;
    QPoint m_frameTopLeft;
    QSize m_size;
    QPoint m_setPos;      // where the window was put before it was shown
    QSize m_setSize;      // the size it was last given
    QPoint m_lastFrame;   // where its frame was last put
    QMargins m_placedFor; // the frame it was last placed for
    bool m_pending = false;
    bool m_moved = false;
    bool m_placedExposed = false; // placed once while exposed
    bool m_busy = false;
};

// Its size hint is the content's whole, with room for the scroll bars.
class FittingScrollArea : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

    QSize sizeHint() const override
    {
        const QWidget *content = widget();
        if (!content)
            return QScrollArea::sizeHint();
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        const int frame = 2 * frameWidth();
        return content->sizeHint().expandedTo(content->minimumSize()) + QSize(frame + bar, frame + bar);
    }
};

} // namespace

QMargins frameMargins(const QWidget *window)
{
    const QMargins known = knownMargins(window);
    return known.isNull() ? allowanceMargins() : known;
}

void keepOnScreen(QWidget *window)
{
    ScreenKeeper *keeper = ScreenKeeper::of(window);
    if (window->isMaximized() || window->isFullScreen())
        return;
    const bool shown = window->isVisible();
    const QMargins known = knownMargins(window);
    const QPoint topLeft = shown ? window->geometry().topLeft() - QPoint(known.left(), known.top()) : keeper->meantTopLeft();
    const QSize asked = shown ? window->size() : keeper->meantSize();
    QScreen *screen = QGuiApplication::screenAt(QRect(topLeft, asked).center());
    if (!screen)
        screen = screenOf(window);
    if (!screen)
        return;
    const QSize size = asked.boundedTo(screen->availableGeometry().size() - sizeOf(frameMargins(window)));
    if (!keeper->beingFramed())
        window->resize(size);
    // The real frame, once known, may need less room than the allowance: the
    // frame is meant where it was stored, at the size asked.
    keeper->aim(ScreenKeeper::Aim::At, topLeft, asked);
}

void fitToScreen(QWidget *window, const QSize &wanted)
{
    // Hints follow what was just shown or hidden only once the layouts ran.
    for (QScrollArea *area : window->findChildren<QScrollArea *>()) {
        if (area->widget() && area->widget()->layout())
            area->widget()->layout()->activate();
    }
    if (window->layout())
        window->layout()->activate();
    QSize size = wanted.isValid() ? wanted : window->sizeHint();
    size = size.expandedTo(window->minimumSizeHint()).expandedTo(window->minimumSize());
    const QScreen *screen = screenOf(window);
    if (!screen) {
        window->resize(size);
        return;
    }
    const QRect available = screen->availableGeometry();
    const QSize frame = sizeOf(frameMargins(window)).expandedTo(QSize(kFrameAllowanceWidth, kFrameAllowanceHeight));
    size = size.boundedTo(available.size() - frame);
    ScreenKeeper *keeper = ScreenKeeper::of(window);
    if (!keeper->beingFramed())
        window->resize(size);
    keeper->aim(ScreenKeeper::Aim::Centre, QPoint(), size);
}

void centreOver(QWidget *window, const QWidget *owner)
{
    ScreenKeeper::of(window)->aim(ScreenKeeper::Aim::Over, QPoint(), QSize(), owner);
}

QScrollArea *scrollable(QWidget *content, QWidget *parent)
{
    auto *area = new FittingScrollArea(parent);
    area->setObjectName(content->objectName() + QStringLiteral("Scroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(content);
    return area;
}

QWidget *scrolledBody(QWidget *window)
{
    auto *body = new QWidget;
    body->setObjectName(window->objectName() + QStringLiteral("Body"));
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scrollable(body, window));
    return body;
}

int columnsWidth(const QTableView *table)
{
    int width = table->horizontalHeader()->length() + 2 * table->frameWidth();
    if (!table->verticalHeader()->isHidden())
        width += table->verticalHeader()->sizeHint().width();
    if (table->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        width += table->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, table);
    return width;
}

namespace {

const char kWantedWidth[] = "corvalde_wantedWidth";
const char kWantedHeight[] = "corvalde_wantedHeight";

// Gives widget the least width (height) it wants, less what its window's
// least width (height), its frame counted, would exceed its screen's
// available geometry by.
void leastWithin(QWidget *widget, Qt::Orientation orientation)
{
    const bool across = orientation == Qt::Horizontal;
    const int wanted = widget->property(across ? kWantedWidth : kWantedHeight).toInt();
    QWidget *window = widget->window();
    // The holders cache the hints their layouts last asked for: a new least
    // size reaches the window only once each of them is asked again.
    const auto setLeast = [widget, window, across](int least) {
        if (across)
            widget->setMinimumWidth(least);
        else
            widget->setMinimumHeight(least);
        for (QWidget *w = widget; w != window; w = w->parentWidget()) {
            w->updateGeometry();
            if (QLayout *layout = w->parentWidget()->layout())
                layout->invalidate();
        }
    };
    setLeast(wanted);
    const QScreen *screen = window == widget ? nullptr : screenOf(window);
    if (!screen)
        return;
    const QSize room = screen->availableGeometry().size() - sizeOf(frameMargins(window));
    // Standing in a row (column) of its window, the widget widens (heightens)
    // the window's least size by as much as it grows itself.
    const QSize least = window->minimumSizeHint();
    const int excess = across ? least.width() - room.width() : least.height() - room.height();
    const QSize own = widget->minimumSizeHint();
    if (excess > 0)
        setLeast(qMax(across ? own.width() : own.height(), wanted - excess));
}

// The hints of a page not shown yet are not those it shows with: the least
// size is measured again as the widget is shown, before it is laid out.
class ShownLeastSize : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->property(kWantedWidth).isValid())
                leastWithin(widget, Qt::Horizontal);
            if (widget->property(kWantedHeight).isValid())
                leastWithin(widget, Qt::Vertical);
        }
        return false;
    }
};

void wantWithinScreen(QWidget *widget, Qt::Orientation orientation, int wanted)
{
    if (!widget->property(kWantedWidth).isValid() && !widget->property(kWantedHeight).isValid())
        widget->installEventFilter(new ShownLeastSize(widget));
    widget->setProperty(orientation == Qt::Horizontal ? kWantedWidth : kWantedHeight, wanted);
    leastWithin(widget, orientation);
}

} // namespace

void widenToColumns(QTableView *table)
{
    wantWithinScreen(table, Qt::Horizontal, columnsWidth(table));
}

void heightenWithinScreen(QWidget *widget, int height)
{
    wantWithinScreen(widget, Qt::Vertical, height);
}

} // namespace corvalde
