#include "common/screenfit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTableView>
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

// frame moved (and, where larger, shrunk) into available.
QRect within(QRect frame, const QRect &available)
{
    frame.setSize(frame.size().boundedTo(available.size()));
    if (frame.right() > available.right())
        frame.moveRight(available.right());
    if (frame.bottom() > available.bottom())
        frame.moveBottom(available.bottom());
    if (frame.left() < available.left())
        frame.moveLeft(available.left());
    if (frame.top() < available.top())
        frame.moveTop(available.top());
    return frame;
}

// A shown window's move places its frame; before it is shown a platform may
// take the position as the client area's (X11 does), so the client goes
// inside the frame the allowance gives.
void placeFrame(QWidget *window, const QPoint &frameTopLeft, const QMargins &frame)
{
    if (window->isVisible())
        window->move(frameTopLeft);
    else
        window->move(frameTopLeft + QPoint(frame.left(), frame.top()));
}

const char kScreenKeeperName[] = "corvalde_screenKeeper";

// Keeps a window a stored geometry placed on its screen: once the shown
// window's real frame is known (none, where it is exposed without one), puts
// that frame where the allowance's was meant to be, so that a stored position stays as it was stored from start
// to start; later, where its layout widens it (a tab opened), moves it back
// within the screen. A window manager reparents a window before it is
// exposed and may leave its client where it was: the exposure is watched as
// well as the widget's moves.
class ScreenKeeper : public QObject
{
public:
    explicit ScreenKeeper(QWidget *window) : QObject(window), m_window(window)
    {
        setObjectName(QLatin1String(kScreenKeeperName));
        window->installEventFilter(this);
    }

    // Where the frame goes once known, the size asked for, and where the
    // client was put till then.
    void expect(const QPoint &frameTopLeft, const QSize &size, const QRect &client)
    {
        m_frameTopLeft = frameTopLeft;
        m_size = size;
        m_client = client;
        m_placed = false;
    }

    // The frame's position and the size meant while the window, not shown
    // yet, still stands where it was put.
    QPoint meantTopLeft(const QWidget *window) const
    {
        return !m_placed && window->geometry() == m_client ? m_frameTopLeft : window->pos();
    }
    QSize meantSize(const QWidget *window) const
    {
        return !m_placed && window->geometry() == m_client ? m_size : window->size();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Show && watched == m_window && m_window->windowHandle())
            m_window->windowHandle()->installEventFilter(this);
        if (!m_placed && (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize || type == QEvent::Expose))
            place();
        else if (m_placed && type == QEvent::Resize && watched == m_window)
            keepGrown(*static_cast<QResizeEvent *>(event));
        return false;
    }

private:
    bool movable() const { return m_window->isVisible() && !m_window->isMaximized() && !m_window->isFullScreen(); }

    void place()
    {
        const QRect frame = m_window->frameGeometry();
        if (!m_window->isVisible())
            return;
        // A window manager frames a window before it is exposed: one exposed
        // without a frame (no window manager, a frameless window) gets none,
        // and its client goes where the frame was meant to be.
        const bool exposed = m_window->windowHandle() && m_window->windowHandle()->isExposed();
        if (frame == m_window->geometry() && !exposed)
            return;
        m_placed = true;
        const QScreen *screen = screenOf(m_window);
        if (!screen || !movable())
            return;
        // The real frame may leave more room than the allowance did.
        const QSize margins = frame.size() - m_window->size();
        const QSize size = m_size.expandedTo(m_window->minimumSize()).boundedTo(m_window->maximumSize());
        const QRect wanted = within(QRect(m_frameTopLeft, size + margins), screen->availableGeometry());
        if (wanted.size() != frame.size())
            m_window->resize(wanted.size() - margins);
        if (wanted.topLeft() != frame.topLeft())
            m_window->move(wanted.topLeft());
    }

    // A layout widens a window to its new least size; a user's drag rarely
    // ends there, and is left alone.
    void keepGrown(const QResizeEvent &event)
    {
        const QSize size = event.size();
        const QSize old = event.oldSize();
        const bool wider = old.isValid() && size.width() > old.width() && size.width() == m_window->minimumWidth();
        const bool higher = old.isValid() && size.height() > old.height() && size.height() == m_window->minimumHeight();
        const QScreen *screen = screenOf(m_window);
        if ((!wider && !higher) || !screen || !movable())
            return;
        const QRect frame = m_window->frameGeometry();
        const QRect wanted = within(frame, screen->availableGeometry());
        if (wanted.topLeft() != frame.topLeft())
            m_window->move(wanted.topLeft());
    }

    QWidget *m_window;
    QPoint m_frameTopLeft;
    QSize m_size;
    QRect m_client;
    bool m_placed = true;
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
    if (window->isVisible()) {
        const QRect frame = window->frameGeometry();
        const QRect client = window->geometry();
        if (frame != client) {
            return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                            frame.bottom() - client.bottom());
        }
    }
    return allowanceMargins();
}

void keepOnScreen(QWidget *window)
{
    auto *keeper = static_cast<ScreenKeeper *>(
        window->findChild<QObject *>(QLatin1String(kScreenKeeperName), Qt::FindDirectChildrenOnly));
    if (!keeper)
        keeper = new ScreenKeeper(window);
    if (window->isMaximized() || window->isFullScreen())
        return;
    const bool shown = window->isVisible();
    const QPoint topLeft = shown ? window->frameGeometry().topLeft() : keeper->meantTopLeft(window);
    const QSize asked = shown ? window->size() : keeper->meantSize(window);
    QScreen *screen = QGuiApplication::screenAt(QRect(topLeft, asked).center());
    if (!screen)
        screen = screenOf(window);
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QMargins frame = frameMargins(window);
    const QSize size = asked.boundedTo(available.size() - sizeOf(frame));
    const QRect placed = within(QRect(topLeft, size + sizeOf(frame)), available);
    window->resize(size);
    placeFrame(window, placed.topLeft(), frame);
    // The real frame, brought within the screen once known, may need less
    // room than the allowance: the frame is meant where it was stored.
    if (!shown)
        keeper->expect(topLeft, asked, window->geometry());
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
    const QMargins margins = frameMargins(window);
    const QSize frame = sizeOf(margins).expandedTo(QSize(kFrameAllowanceWidth, kFrameAllowanceHeight));
    size = size.boundedTo(available.size() - frame);
    window->resize(size);
    QRect placed(QPoint(), size + frame);
    placed.moveCenter(available.center());
    placeFrame(window, placed.topLeft(), margins);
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
