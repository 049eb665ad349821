#include "common/screenfit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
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

} // namespace

void fitToScreen(QWidget *window, const QSize &wanted)
{
    QSize size = wanted.isValid() ? wanted : window->sizeHint();
    size = size.expandedTo(window->minimumSizeHint()).expandedTo(window->minimumSize());
    const QScreen *screen = screenOf(window);
    if (!screen) {
        window->resize(size);
        return;
    }
    const QRect available = screen->availableGeometry();
    QSize frame(kFrameAllowanceWidth, kFrameAllowanceHeight);
    if (window->isVisible())
        frame = frame.expandedTo(window->frameGeometry().size() - window->size());
    size = size.boundedTo(available.size() - frame);
    window->resize(size);
    QRect placed(QPoint(), size + frame);
    placed.moveCenter(available.center());
    window->move(placed.topLeft());
}

QScrollArea *scrollable(QWidget *content, QWidget *parent)
{
    auto *area = new QScrollArea(parent);
    area->setObjectName(content->objectName() + QStringLiteral("Scroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(content);
    return area;
}

} // namespace corvalde
