// The window's first size: each column as wide as its page asks, within the
// screen the window opens on.

#include <QDockWidget>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>

#include "common/ui/screenfit.h"
#include "relvane/scripts/script_widget.h"
#include "relvane/ui/central_main_widget.h"
#include "relvane/ui/mainwindow.h"
#include "relvane/ui/mainwindow_form.h"
#include "relvane/ui/tree_devices_widget.h"

void MainWindow::Fit_Start_Geometry()
{
    // Each column as wide as it needs to show its page whole, as long as the
    // three fit the screen: the tab bar with every title, the page shown (the
    // pages not shown ask for no room), the script panel's page; what is left
    // over on a smaller screen scrolls (the tab bar to the others).
    auto *tabs = Central->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    auto *scripts = Script_Panel->findChild<QScrollArea *>(QStringLiteral("scroll_main"));
    auto *devices = Tree_Devices->findChild<QScrollArea *>(QStringLiteral("scroll_main"));
    if (!tabs || !scripts || !devices) {
        corvalde::fitToScreen(this, QSize(1024, 807));
        return;
    }
    tabs->tabBar()->setElideMode(Qt::ElideNone);
    const auto followCurrentPage = [tabs](int current) {
        for (int i = 0; i < tabs->count(); ++i)
            tabs->widget(i)->setSizePolicy(i == current ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                                           QSizePolicy::Preferred);
    };
    followCurrentPage(tabs->currentIndex());
    connect(tabs, &QTabWidget::currentChanged, this, followCurrentPage);
    const auto viewRoom = [](QScrollArea *area) {
        return 2 * area->frameWidth() + area->verticalScrollBar()->sizeHint().width();
    };
    const auto pageWidth = [](QScrollArea *area) {
        return area->widget()->minimumSizeHint().expandedTo(area->widget()->minimumSize()).width();
    };
    int left = 0;
    int right = 0;
    if (Central->layout())
        Central->layout()->getContentsMargins(&left, nullptr, &right, nullptr);
    const int around = left + right + 2 * tabs->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tabs);
    const int barLeast = tabs->tabBar()->minimumSizeHint().width() + around + viewRoom(Central_Area);
    int middle = qMax(tabs->tabBar()->sizeHint().width(), tabs->currentWidget()->minimumSizeHint().width()) + around
                 + viewRoom(Central_Area);
    int panel = qMax(Script_Panel->minimumWidth(), pageWidth(scripts) + viewRoom(scripts));
    // The tree's page fills it without margins, as the panel's does.
    Tree_Devices->setMinimumWidth(qMax(Tree_Devices->minimumWidth(), pageWidth(devices) + viewRoom(devices)));
    // The middle starts as wide as the other pages ask as well, where the
    // screen has the room: the logger's controls on one line and the tables
    // up to the columns a user reads first.
    int wanted = qMax(middle, Central->Wanted_Page_Width() + around + viewRoom(Central_Area));
    // The docks' handles and the central layout's margins.
    const QMargins margins = ui->gridLayout_5->contentsMargins();
    const int others = Dock_Devices->minimumSizeHint().width()
                       + 2 * style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, this)
                       + margins.left() + margins.right();
    const QScreen *shown = QGuiApplication::screenAt(geometry().center());
    if (!shown)
        shown = QGuiApplication::primaryScreen();
    if (shown) {
        const int room = shown->availableGeometry().width() - corvalde::kFrameAllowanceWidth - others;
        // The pages want more than the screen leaves: the panel gives up the
        // room its long terminal-state captions take on one line.
        if (wanted + panel > room) {
            Script_Panel->Narrow_Terminal_States();
            panel = qMax(Script_Panel->minimumWidth(), pageWidth(scripts) + viewRoom(scripts));
        }
        const int over = middle + panel - room;
        if (over > 0) {
            const int fromPanel = qMin(over, panel - Script_Panel->minimumWidth());
            panel -= fromPanel;
            middle = qMax(barLeast, middle - (over - fromPanel));
        }
        wanted = qMin(wanted, room - panel);
    }
    Central_Area->setMinimumWidth(middle);
    // The panel's page fills it without margins.
    Script_Panel->setMinimumWidth(panel);
    // The designed size, centred, within the screen it opens on, at least as
    // wide as the columns want: a window restored from maximized gets it back.
    corvalde::fitToScreen(this, QSize(qMax(1024, others + qMax(middle, wanted) + panel), 807));
}
