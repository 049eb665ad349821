#include "common/screenfit.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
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

void widenToColumns(QTableView *table)
{
    table->setMinimumWidth(columnsWidth(table));
}

} // namespace corvalde
