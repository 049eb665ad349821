#include "relvane/ui/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QDockWidget>
#include <QFrame>
#include <QGuiApplication>
#include <QGridLayout>
#include <QGraphicsDropShadowEffect>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QStyle>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>
#include <QTextLayout>
#include <QTimer>
#include <QToolTip>
#include <QtMath>

#include "common/ui/dialogs.h"
#include "common/ui/qttranslation.h"
#include "common/ui/screenfit.h"
#include "common/core/signalquit.h"
#include "relvane/data/database.h"
#include "relvane/data/device_outputs_model.h"
#include "relvane/data/eventlogparser.h"
#include "relvane/data/executive_device_info.h"
#include "relvane/data/name_field.h"
#include "relvane/data/setting_path.h"
#include "relvane/data/sqlmodel.h"
#include "relvane/link/link_thread.h"
#include "relvane/link/protocol_dnlz_rk_r.h"
#include "relvane/link/transmitter.h"
#include "relvane/resources/relvane_resources.h"
#include "relvane/scripts/full_info_about_script.h"
#include "relvane/scripts/script_widget.h"
#include "relvane/ui/central_main_widget.h"
#include "relvane/ui/formchoicecoordinator.h"
#include "relvane/ui/formwaiting.h"
#include "relvane/ui/relvane_services.h"
#include "relvane/ui/tree_devices_widget.h"
#include "relvane/ui/widget_updates.h"

namespace {

// Request types the window itself handles (the builders' TypeRequest codes).
enum : quint32 {
    Type_Write_DeviceTime = 1,
    Type_Read_DeviceTime = 2,
    Type_Read_LogEvents = 3,
    Type_Read_Info_Log = 4,
    Type_Write_Config = 5,
    Type_Write_Script = 6,
    Type_Read_Config = 7,
    Type_Read_Script = 8,
    Type_Read_Name_Script = 9,
    Type_Read_Name_Output = 10,
    Type_Read_Comment = 11,
    Type_Write_Name = 12,
    Type_ID_Coordinator = 13,
    Type_Periodic_Coordinator = 14,
    Type_Periodic_Relay = 15,
    Type_Periodic_Choice = 16,
    Type_First_Periodic = 17,
    Type_Busy_Channels_0 = 18,
    Type_Busy_Channels_4 = 22,
    Type_Info_Devices_0 = 23,
    Type_Info_Devices_4 = 27,
};

constexpr int kStatusBarHeight = 45;
// A status bar keeps 3 pixels above its widgets and 2 below.
constexpr int kStatusBarSpacing = 5;
constexpr int kStatusFirstHeight = 45;
constexpr int kStatusNextHeight = 19;
constexpr int kSearchClasses = 5;
constexpr int kHighestChannel = 255;

QString Bold(const QString &text)
{
    return QStringLiteral("<b>%1</b>").arg(text);
}

QFrame *Status_Frame(int width)
{
    auto *frame = new QFrame;
    // At least the design's width, wider where its texts need it.
    frame->setMinimumWidth(width);
    frame->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    frame->setStyleSheet(QStringLiteral("background-color: white;"));
    auto *grid = new QGridLayout(frame);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    return frame;
}

// A message as the status panel draws it: a line may also break after a
// path's separators, so that a long path wraps instead of running out of
// the panel. The message itself keeps its text.
QString Breakable_Text(QString text)
{
    // A zero-width space: a place to break that draws nothing.
    const QString breakAfter(QChar(0x200B));
    text.replace(QLatin1Char('/'), QLatin1Char('/') + breakAfter);
    if (QDir::separator() != QLatin1Char('/'))
        text.replace(QDir::separator(), QDir::separator() + breakAfter);
    return text;
}

// The room a status message's lines take in an item of the list.
QRect Status_Text_Room(const QListWidget *list, const QRect &item)
{
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    return item.adjusted(margin, 0, -margin, 0);
}

// Lays text out in layout as the status panel shows it, in centred lines
// width wide; returns their height. Lines break at blanks and after a path's
// separators, and a word wider than the panel (a long file name) where the
// line ends: the style would elide it, and a message is to read whole.
qreal Lay_Out_Status_Text(QTextLayout &layout, const QString &text, int width)
{
    QString shown = Breakable_Text(text);
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    layout.setText(shown);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(qMax(1, width));
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

// The height text takes in the status list, wrapped at the list's width.
int Status_Text_Height(const QListWidget *list, const QString &text)
{
    QTextLayout layout(QString(), list->font());
    return qCeil(Lay_Out_Status_Text(layout, text, Status_Text_Room(list, list->viewport()->rect()).width()));
}

// The status messages: each at least its given height, and as tall as its
// text needs at the list's width; a message the panel can show whole (the
// lone first one is given the whole bar) keeps within the panel. A message
// taller than the panel scrolls, and its tooltip holds it whole.
class Status_Item_Delegate : public QStyledItemDelegate
{
public:
    explicit Status_Item_Delegate(QListWidget *list) : QStyledItemDelegate(list), List(list) {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        const QWidget *view = List->viewport();
        const int text = Status_Text_Height(List, index.data(Qt::DisplayRole).toString());
        const int wanted = qMax(size.height(), text);
        size.setHeight(text <= view->height() ? qMin(wanted, view->height()) : text);
        return size;
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        QTextLayout layout(QString(), item.font);
        const QString text = item.text;
        // The style draws the ground, selection and focus; the lines are ours.
        item.text.clear();
        const QWidget *widget = item.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
        const QRect room = Status_Text_Room(List, item.rect);
        const qreal height = Lay_Out_Status_Text(layout, text, room.width());
        const QPalette::ColorGroup group = !(item.state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : (item.state & QStyle::State_Active) ? QPalette::Normal
                                                                                 : QPalette::Inactive;
        const QPalette::ColorRole role =
            (item.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
        painter->save();
        painter->setPen(item.palette.color(group, role));
        layout.draw(painter, QPointF(room.left(), room.top() + qMax<qreal>(0, (room.height() - height) / 2)));
        painter->restore();
    }

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override
    {
        if (!event || event->type() != QEvent::ToolTip)
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        const QString tip = index.data(Qt::ToolTipRole).toString();
        if (tip.isEmpty())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        // A tip wider than the screen wraps: at a path's separators as well.
        QToolTip::showText(event->globalPos(), Breakable_Text(tip), view->viewport(), option.rect);
        return true;
    }

private:
    QListWidget *List;
};

QLabel *Status_Label(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(Get_Font(false));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

void Ui_MainWindow::setupUi(QMainWindow *window)
{
    window->setObjectName(QStringLiteral("MainWindow"));
    QFont bold = window->font();
    bold.setBold(true);
    window->setFont(bold);
    auto action = [window](const char *name, bool checkable = false) {
        auto *a = new QAction(window);
        a->setObjectName(QLatin1String(name));
        a->setCheckable(checkable);
        return a;
    };
    actionSelectCoordinator = action("actionSelectCoordinator");
    actionFirmware = action("actionFirmware");
    actionSyncTime = action("actionSyncTime", true);
    actionSyncTime->setChecked(true);
    actionRead = action("actionRead");
    actionWrite = action("actionWrite");
    actionLoad = action("actionLoad");
    actionSave = action("actionSave");
    actionFactorySetting = action("actionFactorySetting");
    actionReadLog = action("actionReadLog");
    actionLoadLog = action("actionLoadLog");
    actionSaveLog = action("actionSaveLog");

    centralWidget = new QWidget(window);
    centralWidget->setObjectName(QStringLiteral("centralWidget"));
    centralWidget->setStyleSheet(QStringLiteral("QFrame{border: 0px}\nQToolTip {background-color: #F4F4F4}"));
    gridLayout_5 = new QGridLayout(centralWidget);
    gridLayout_5->setObjectName(QStringLiteral("gridLayout_5"));
    window->setCentralWidget(centralWidget);

    menuBar = new QMenuBar(window);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    menuSetting = new QMenu(menuBar);
    menuSetting->setObjectName(QStringLiteral("menuSetting"));
    menu = new QMenu(menuBar);
    menu->setObjectName(QStringLiteral("menu"));
    menu_2 = new QMenu(menuBar);
    menu_2->setObjectName(QStringLiteral("menu_2"));
    window->setMenuBar(menuBar);
    menuBar->addMenu(menuSetting);
    menuBar->addMenu(menu);
    menuBar->addMenu(menu_2);
    menuSetting->addAction(actionSelectCoordinator);
    menuSetting->addAction(actionFirmware);
    menuSetting->addAction(actionSyncTime);
    menu->addAction(actionRead);
    menu->addAction(actionWrite);
    menu->addSeparator();
    menu->addAction(actionLoad);
    menu->addAction(actionSave);
    menu->addSeparator();
    menu->addAction(actionFactorySetting);
    menu_2->addAction(actionReadLog);
    menu_2->addSeparator();
    menu_2->addAction(actionLoadLog);
    menu_2->addAction(actionSaveLog);

    statusBar = new QStatusBar(window);
    statusBar->setObjectName(QStringLiteral("statusBar"));
    window->setStatusBar(statusBar);
    retranslateUi(window);
}

void Ui_MainWindow::retranslateUi(QMainWindow *)
{
    actionSelectCoordinator->setText(QCoreApplication::translate("MainWindow", "Coordinator selection"));
    actionFirmware->setText(QCoreApplication::translate("MainWindow", "Load Firmware"));
    actionSyncTime->setText(QCoreApplication::translate("MainWindow", "Device time synchronization"));
    actionRead->setText(QCoreApplication::translate("MainWindow", "Load from device"));
    actionWrite->setText(QCoreApplication::translate("MainWindow", "Save to device"));
    actionLoad->setText(QCoreApplication::translate("MainWindow", "Load from file"));
    actionSave->setText(QCoreApplication::translate("MainWindow", "Save to file"));
    actionFactorySetting->setText(QCoreApplication::translate("MainWindow", "Default settings"));
    actionReadLog->setText(QCoreApplication::translate("MainWindow", "Load log event from device"));
    actionLoadLog->setText(QCoreApplication::translate("MainWindow", "Load from file"));
    actionSaveLog->setText(QCoreApplication::translate("MainWindow", "Save to file"));
    if (menuSetting)
        menuSetting->setTitle(QCoreApplication::translate("MainWindow", "Device"));
    menu->setTitle(QCoreApplication::translate("MainWindow", "Configuration"));
    menu_2->setTitle(QCoreApplication::translate("MainWindow", "Log events"));
}

int Show_Styled_Question(const QString &title, const QString &text, const QStringList &buttons)
{
    auto style = [](QMessageBox &box) {
        box.setStyleSheet(QStringLiteral("QWidget {") + Style_Background + QStringLiteral("} QPushButton {")
                          + Style_Title + QStringLiteral("; border: 1px solid black;}"));
        for (QWidget *child : box.findChildren<QWidget *>())
            child->setFont(Get_Font(false));
        for (QPushButton *button : box.findChildren<QPushButton *>()) {
            button->setFixedSize(QSize(100, 40).expandedTo(button->sizeHint()));
            button->setGraphicsEffect(Get_Shadow_Effect(button));
        }
        if (auto *buttonBox = box.findChild<QDialogButtonBox *>()) {
            buttonBox->setCenterButtons(true);
            buttonBox->setContentsMargins(5, 5, 5, 5);
        }
    };
    // Escape answers none of the buttons: the caller's "cancel".
    return corvalde::Dialogs::instance().choice(nullptr, title, text, buttons, 0, style);
}

MainWindow::MainWindow(int argc, char *argv[], QWidget *parent)
    : QMainWindow(parent)
{
    Construct(Get_Path_Setting(), argc, argv);
}

MainWindow::MainWindow(const QString &settingsFolder, int argc, char *argv[], QWidget *parent)
    : QMainWindow(parent)
{
    Construct(settingsFolder, argc, argv);
}

void MainWindow::Construct(const QString &settingsFolder, int argc, char *argv[])
{
    Settings_Folder = settingsFolder;
    Init_Relvane_Resources();
    ui = new Ui_MainWindow;
    ui->setupUi(this);
    // The link's reports come in through a plain object: every event sent to
    // the window itself passes the menu bar's event filter, which looks up a
    // style hint through the style sheet, once per answer.
    Link_Context = new QObject(this);
    qRegisterMetaType<ErrorDataBase>("ErrorDataBase");
    qRegisterMetaType<QList<EventOfTable>>("QList<EventOfTable>");
    qRegisterMetaType<StatePort>("StatePort");
    qRegisterMetaType<message>("message");
    qRegisterMetaType<Transmitter *>("Transmitter*");
    qRegisterMetaType<SqlModel *>("SqlModel*");
    Read_Command_Line(argc, argv);
    Load_Translation();
    Build_Window();
    Set_Title();
    if (Mode == Mode_Standalone)
        Build_Coordinator_Choice();
    if (Mode == Mode_Child)
        Build_Child_Link();
    Remember_Configuration();
    // Ended by a signal: closed as the engine's "Exit" closes it, changes unasked.
    corvalde::SignalQuit::setQuit(this, [this] { sl_Forced_CloseProgram(QString()); });
}

MainWindow::~MainWindow()
{
    delete Coordinator_Choice;
    Coordinator_Choice = nullptr;
    if (Thread_DataBase) {
        Thread_DataBase->quit();
        Thread_DataBase->wait();
        delete Thread_DataBase;
    }
    delete DataBase_Log;
    delete Parser_Events;
    // Letting go of the link lets its thread end (a bounded wait) once no one
    // else holds it; the transmitter dies in that thread before it ends.
    Disconnect_Link();
    delete Link_Context; // with the reports still on their way
    Link_Context = nullptr;
    Transmitter_Link.reset();
    Thread_Link.reset();
    delete Waiting;
    if (Translator_Installed)
        QCoreApplication::removeTranslator(&Translator);
    delete ui;
}

void MainWindow::Read_Command_Line(int argc, char *argv[])
{
    if (argc >= 4) {
        Mode = Mode_Child;
        Memory_Key = QString::fromLocal8Bit(argv[2]);
        Name_DataBase = Memory_Key;
        Device_Name_Arg = QString::fromLocal8Bit(argv[3]);
        Device_Version_Arg = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QStringLiteral("---");
    } else if (argc == 3) {
        Mode = Mode_Script_Editor;
        Memory_Key = QString::fromLocal8Bit(argv[2]);
    } else {
        Mode = Mode_Standalone;
    }
    Language_Russian = argc < 2 || qstrcmp(argv[1], "RU") == 0;
}

void MainWindow::Load_Translation()
{
    if (Language_Russian) {
        const QString file = QDir(Settings_Folder).filePath(QStringLiteral("Translations/ZOD_RU.qm"));
        if (Translator.load(file) && !Translator.isEmpty()) {
            // Qt's own dialogs and the calendar speak the window's language;
            // installed first, so that the program's texts are looked up before Qt's.
            corvalde::setProgramLanguage(QStringLiteral("ru"));
            QCoreApplication::installTranslator(&Translator);
            Translator_Installed = true;
            ui->retranslateUi(this);
        } else {
            Language_Russian = false;
        }
    }
    if (!Language_Russian)
        corvalde::setProgramLanguage(QStringLiteral("en"));
    ui->retranslateUi(this);
}

void MainWindow::Build_Window()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    setStyleSheet(QStringLiteral("QWidget#MainWindow{") + Style_Background + QStringLiteral("} "));

    Model_Devices = QSharedPointer<Device_Outputs_Model>::create(Language_Russian, Settings_Folder);
    Model_Scripts = QSharedPointer<Full_Info_About_Script>::create(Model_Devices);
    Waiting = new FormWaiting;

    Central = new Central_Main_Widget(ui->centralWidget, Model_Scripts, Model_Devices);
    // On a small screen the middle of the window scrolls instead of pushing the panels off it.
    Central_Area = corvalde::scrollable(Central, ui->centralWidget);
    ui->gridLayout_5->addWidget(Central_Area, 0, 0);
    Central->Update_Comment();
    connect(Central, &Central_Main_Widget::sig_TabWidget_CurrentChange, this, &MainWindow::sl_TabWidget_CurrentChange);

    auto makeDock = [this](const char *name, int titleHeight) {
        auto *dock = new QDockWidget(this);
        dock->setObjectName(QLatin1String(name));
        dock->setAllowedAreas(Qt::AllDockWidgetAreas);
        dock->setFeatures(QDockWidget::DockWidgetMovable);
        auto *title = new QLabel(dock);
        title->setFont(Get_Font(true));
        title->setAlignment(Qt::AlignCenter);
        title->setFixedHeight(titleHeight);
        dock->setTitleBarWidget(title);
        return std::make_pair(dock, title);
    };
    auto devices = makeDock("Dock_Devices", 30);
    Dock_Devices = devices.first;
    Tree_Devices = new Tree_Devices_Widget(this, Model_Devices);
    Tree_Devices->Set_Title_Label(devices.second);
    Dock_Devices->setWidget(Tree_Devices);
    addDockWidget(Qt::LeftDockWidgetArea, Dock_Devices);
    connect(Tree_Devices, &Tree_Devices_Widget::sig_Set_Current_Output, Central,
            &Central_Main_Widget::sl_Set_Current_Output);
    connect(Tree_Devices, &Tree_Devices_Widget::sig_Update_Current_Output, Central,
            &Central_Main_Widget::sl_Update_Current_Output);
    connect(Central, &Central_Main_Widget::sig_Update_Display_Output, Tree_Devices,
            &Tree_Devices_Widget::sl_Update_Display_SelectedOutput);

    auto scripts = makeDock("Dock_Script", 29);
    Dock_Script = scripts.first;
    Script_Panel = new Script_Widget(this, Model_Scripts, Model_Devices);
    Script_Panel->Set_Title_Label(scripts.second);
    Dock_Script->setWidget(Script_Panel);
    addDockWidget(Qt::RightDockWidgetArea, Dock_Script);
    connect(Central, &Central_Main_Widget::sig_Select_SCRIPT, Script_Panel, &Script_Widget::sl_Set_Current_Script);
    Tree_Devices->Select_Output(0, 0);

    Build_Status_Bar();

    Parser_Events = new EventLogParser(Model_Devices);
    Build_DataBase();

    // Qt refuses a width of 0; 1 lets the panel take its own minimum.
    resizeDocks({Dock_Devices, Dock_Script}, {342, 1}, Qt::Horizontal);

    if (Mode == Mode_Script_Editor)
        Setup_Script_Editor_Mode();

    ui->menuBar->setFont(Get_Font(false));
    ui->menuBar->setFixedHeight(37);
    ui->menuBar->setStyleSheet(
        QStringLiteral("QMenuBar { height: 30px; border: 1px solid black; background-color: white;}"));
    for (QAction *a : findChildren<QAction *>())
        a->setFont(Get_Font(false));
    Connect_Actions();
    Fit_Start_Geometry();
    showMaximized();
}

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

void MainWindow::Build_Status_Bar()
{
    ui->statusBar->setStyleSheet(QStringLiteral("QFrame{border: 1px solid black;} QLabel{border: 0px;}"));
    ui->statusBar->setMaximumHeight(kStatusBarHeight);

    QFrame *port = Status_Frame(110);
    port->setObjectName(QStringLiteral("Frame_Port"));
    auto *portGrid = static_cast<QGridLayout *>(port->layout());
    Label_Led = Status_Label(QString(), port);
    Label_Led->setObjectName(QStringLiteral("Label_Led"));
    Label_Led->setFixedSize(35, 35);
    Label_Led->setScaledContents(true);
    Set_Led(QStringLiteral(":/icons/red.png"));
    Label_Port = Status_Label(Bold(QStringLiteral("-")), port);
    Label_Port->setObjectName(QStringLiteral("Label_Port"));
    Label_Baudrate = Status_Label(Bold(QStringLiteral("-")), port);
    Label_Baudrate->setObjectName(QStringLiteral("Label_Baudrate"));
    // A long port name keeps clear of the light and of the frame's edge.
    for (QLabel *label : {Label_Port, Label_Baudrate})
        label->setContentsMargins(Caption_Gap, 0, Caption_Gap, 0);
    portGrid->addWidget(Label_Led, 0, 0, 2, 1);
    portGrid->addWidget(Label_Port, 0, 1);
    portGrid->addWidget(Label_Baudrate, 1, 1);

    QFrame *device = Status_Frame(308);
    device->setObjectName(QStringLiteral("Frame_Device"));
    auto *deviceGrid = static_cast<QGridLayout *>(device->layout());
    Label_Device = Status_Label(QStringLiteral("<b>") + tr("Not<br>connected") + QStringLiteral("</b>"), device);
    Label_Device->setObjectName(QStringLiteral("Label_Device"));
    Label_Device->setWordWrap(true);
    Label_Device->setMinimumWidth(108);
    Label_Device->setStyleSheet(QStringLiteral("QLabel { border-right: 1px solid black; }"));
    Label_Version = Status_Label(Bold(QStringLiteral("---")), device);
    Label_Version->setObjectName(QStringLiteral("Label_Version"));
    Label_Version->setMinimumWidth(60);
    Label_Serial = Status_Label(Bold(QStringLiteral("---")), device);
    Label_Serial->setObjectName(QStringLiteral("Label_Serial"));
    Label_Serial->setMinimumWidth(60);
    QLabel *captionVersion = Status_Label(tr("Version:"), device);
    QLabel *captionSerial = Status_Label(tr("Serial number: "), device);
    // The texts keep clear of the frame's edges and of the block's dividing line.
    for (QLabel *label : {Label_Device, captionVersion, captionSerial, Label_Version, Label_Serial})
        label->setContentsMargins(Caption_Gap, 0, Caption_Gap, 0);
    deviceGrid->addWidget(Label_Device, 0, 0, 2, 1);
    deviceGrid->addWidget(captionVersion, 0, 1);
    deviceGrid->addWidget(Label_Version, 0, 2);
    deviceGrid->addWidget(captionSerial, 1, 1);
    deviceGrid->addWidget(Label_Serial, 1, 2);

    QFrame *time = Status_Frame(220);
    time->setObjectName(QStringLiteral("Frame_Time"));
    auto *timeGrid = static_cast<QGridLayout *>(time->layout());
    Label_Device_Time = Status_Label(Bold(QStringLiteral("-----")), time);
    Label_Device_Time->setObjectName(QStringLiteral("Label_Device_Time"));
    Label_Device_Time->setFont(Get_Font(true));
    Label_Device_Time->setWordWrap(true);
    timeGrid->addWidget(Status_Label(tr("Device time"), time), 0, 0);
    timeGrid->addWidget(Label_Device_Time, 1, 0);

    List_Status = new QListWidget;
    List_Status->setObjectName(QStringLiteral("List_Status"));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(17);
    font.setBold(true);
    List_Status->setFont(font);
    List_Status->setWordWrap(true);
    List_Status->setItemDelegate(new Status_Item_Delegate(List_Status));
    // Heights follow the list's width.
    List_Status->setResizeMode(QListView::Adjust);
    // A message wrapped to more lines than the bar is high scrolls line by
    // line instead of showing only its top.
    List_Status->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    List_Status->setStyleSheet(QStringLiteral("QFrame{border: 1px solid black; background-color: white;} "
                                              "QToolTip{font: 15px \"Arial\";} ")
                               + Style_Scroll_Bars);
    // The bar is as high as two lines of a message need, where a font is
    // taller than the one the bar was drawn with.
    List_Status->ensurePolished();
    const int twoLines = 2 * QFontMetrics(List_Status->font()).height() + 2 * List_Status->frameWidth()
                         + kStatusBarSpacing;
    Status_Bar_Least = qMax(kStatusBarHeight, twoLines);
    ui->statusBar->setMaximumHeight(Status_Bar_Least);
    // A message's lines follow the list's width.
    List_Status->viewport()->installEventFilter(this);

    ui->statusBar->addWidget(port);
    ui->statusBar->addWidget(device);
    ui->statusBar->addWidget(time);
    ui->statusBar->addWidget(List_Status, 1);
}

void MainWindow::Build_DataBase()
{
    DataBase_Log = new DataBase(Name_DataBase, Settings_Folder);
    Thread_DataBase = new QThread;
    DataBase_Log->moveToThread(Thread_DataBase);
    connect(Thread_DataBase, &QThread::started, DataBase_Log, &DataBase::sl_connectToDataBase);
    connect(Thread_DataBase, &QThread::finished, DataBase_Log, &DataBase::sl_closeDataBase);
    connect(DataBase_Log, &DataBase::sig_ConnectFault, this, &MainWindow::sl_DataBaseFault);
    connect(DataBase_Log, &DataBase::sig_ResultConnectDB, this, &MainWindow::sl_SettingModel);
    Thread_DataBase->start();
    connect(this, &MainWindow::sig_insertDataToTable, DataBase_Log, &DataBase::sl_insertIntoTable);
    connect(DataBase_Log, &DataBase::sig_ResultInsertIntoTable, this, &MainWindow::sl_InsertNextPartEvents);
    connect(this, &MainWindow::sig_refreshTable, DataBase_Log, &DataBase::sl_refreshModel);
    connect(DataBase_Log, &DataBase::sig_RefreshComplete, Central, &Central_Main_Widget::sl_setStatusLog);
    connect(this, &MainWindow::sig_deleteDataFromTable, DataBase_Log, &DataBase::sl_deleteDataFromTable);
    connect(DataBase_Log, &DataBase::sig_ResultDeleteFromTable, this, &MainWindow::sl_DataIsDeleted);
    connect(this, &MainWindow::sig_LoadOtherDB, DataBase_Log, &DataBase::sl_connectOtherDataBase);
    connect(DataBase_Log, &DataBase::sig_ResultConnectOtherDB, this, &MainWindow::sl_SettingOtherModel);
    connect(DataBase_Log, &DataBase::sig_MessageForForm, this, &MainWindow::sl_Show_Info_In_StatusBar);
    connect(this, &MainWindow::sig_SaveOtherDB, DataBase_Log, &DataBase::sl_SaveDataBase);
}

void MainWindow::Setup_Script_Editor_Mode()
{
    for (QAction *a : {ui->actionFactorySetting, ui->actionFirmware, ui->actionRead, ui->actionReadLog,
                       ui->actionSelectCoordinator, ui->actionSyncTime, ui->actionWrite, ui->actionSaveLog})
        a->setVisible(false);
    delete ui->menuSetting;
    ui->menuSetting = nullptr;
    Central->Remove_Logger_Tab();
    for (QFrame *frame : ui->statusBar->findChildren<QFrame *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (frame != List_Status) {
            ui->statusBar->removeWidget(frame);
            frame->deleteLater();
        }
    }
}

void MainWindow::Set_Title()
{
    QString title;
    if (Mode == Mode_Standalone)
        title = tr("Vuvudizuvava of the relay operation");
    else if (Mode == Mode_Script_Editor)
        title = tr("Editor of scripts of relay");
    else
        title = tr("Setting relay operation scripts for ") + QStringLiteral("\"\"");
    setWindowTitle(QStringLiteral("%1 (v.3.3) %2")
                       .arg(title, Mode == Mode_Standalone ? QStringLiteral("βeta") : QString()));
    if (Mode == Mode_Script_Editor)
        setWindowIcon(QIcon(QStringLiteral(":/icons/Editor_Scripts.png")));
    if (Mode == Mode_Child) {
        ui->actionFirmware->setVisible(false);
        ui->actionSelectCoordinator->setVisible(false);
    }
}

void MainWindow::Build_Coordinator_Choice()
{
    Coordinator_Choice = new FormChoiceCoordinator;
    connect(Coordinator_Choice, &FormChoiceCoordinator::sig_Select_Current_Port, this,
            &MainWindow::sl_SET_TRANSMITTER);
    connect(Coordinator_Choice, &FormChoiceCoordinator::sig_sendRequestOnForm, Central,
            &Central_Main_Widget::sl_RequestInLog);
    connect(Coordinator_Choice, &FormChoiceCoordinator::sig_sendAnswerOnForm, Central,
            &Central_Main_Widget::sl_AnswerInLog);
    connect(Coordinator_Choice, &FormChoiceCoordinator::sig_sendEnableOperationOnForm, this,
            &MainWindow::sl_Set_Enable_Operation);
    connect(Coordinator_Choice, &FormChoiceCoordinator::sig_SignalCloseProgram, this,
            &MainWindow::sl_Forced_CloseProgram);
    connect(Coordinator_Choice, &FormChoiceCoordinator::sig_SignalActiveWindow, this, &MainWindow::Activate_Window);
    connect(this, &MainWindow::sig_LoadingFirmwareCurrentPort, Coordinator_Choice,
            &FormChoiceCoordinator::sl_CurrentLoadingFirmwareIsRunning);
    Coordinator_Choice->show();
}

void MainWindow::Build_Child_Link()
{
    Central->Show_Extra_Logger();
    const Link_Thread link = Make_Link_Thread();
    Thread_Link = link.thread;
    Transmitter_Link = link.transmitter;
    Timer_DeviceTime = new QTimer(this);
    Timer_DeviceTime->setObjectName(QStringLiteral("Timer_DeviceTime"));
    Timer_DeviceTime->setInterval(Interval_DeviceTime);
    connect(Timer_DeviceTime, &QTimer::timeout, this, &MainWindow::sl_Send_Request_Read_DeviceTime);
    // No periodic answers of the coordinator come through the mailbox: a block
    // not found is asked again on this timer while the engine's coordinator is ready.
    Timer_Find_Block = new QTimer(this);
    Timer_Find_Block->setObjectName(QStringLiteral("Timer_Find_Block"));
    Timer_Find_Block->setInterval(Interval_Find_Block);
    connect(Timer_Find_Block, &QTimer::timeout, this, [this] {
        if (Transmitter_Link && Transmitter_Link->Coordinator_Ready())
            Ask_Block_Again();
    });
    Transmitter *t = Transmitter_Link.data();
    connect(this, &MainWindow::sig_Init_Transmitter_For_SharedMemory, t, &Transmitter::sl_InitPortAsMemory);
    connect(t, &Transmitter::sig_SendCoordinatorInfo, this, &MainWindow::sl_SET_DNLZ_INFO_from_RAVELIN);
    connect(t, &Transmitter::sig_Send_Info_In_Form, Central, &Central_Main_Widget::sl_InfoForLogUtility);
    connect(t, &Transmitter::sig_SendStatePort_modeUtility, this, &MainWindow::sl_Update_StatePort);
    connect(t, &Transmitter::sig_SignalCloseProgram, this, &MainWindow::sl_Forced_CloseProgram);
    connect(t, &Transmitter::sig_SignalActiveWindow, this, &MainWindow::Activate_Window);
    emit sig_Init_Transmitter_For_SharedMemory(Memory_Key);
}

void MainWindow::Connect_Actions()
{
    connect(ui->actionSelectCoordinator, &QAction::triggered, this, [this] {
        if (Coordinator_Choice)
            Coordinator_Choice->show();
    });
    connect(ui->actionFirmware, &QAction::triggered, this, &MainWindow::sl_LoadFirmWare);
    connect(ui->actionRead, &QAction::triggered, this, &MainWindow::sl_Start_Read_Config_And_Script);
    connect(ui->actionRead, &QAction::triggered, this, &MainWindow::sl_Sync_TimeDevice);
    connect(ui->actionWrite, &QAction::triggered, this, [this] {
        Flag_Factory_Write = false;
        sl_Start_Write_Config();
    });
    connect(ui->actionLoad, &QAction::triggered, this, &MainWindow::sl_LoadAllDataFromFile);
    connect(ui->actionSave, &QAction::triggered, this, &MainWindow::sl_SaveAllDataInFile);
    connect(ui->actionFactorySetting, &QAction::triggered, this, &MainWindow::sl_SetFactorySetting);
    connect(ui->actionReadLog, &QAction::triggered, this, &MainWindow::sl_Start_Read_LogEvent);
    connect(ui->actionLoadLog, &QAction::triggered, this, &MainWindow::sl_LoadLogFromFile);
    connect(ui->actionSaveLog, &QAction::triggered, this, &MainWindow::sl_SaveLogInFile);
}

void MainWindow::Activate_Window()
{
    activateWindow();
    raise();
}

// ---- Close ----

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (Is_Configuration_Changed() && !Close_Confirmed) {
        QStringList buttons;
        const bool canWrite = ui->actionWrite->isVisible() && ui->actionWrite->isEnabled();
        if (canWrite)
            buttons << tr("Write\nto device");
        buttons << tr("Save\nto file") << tr("Close\nprogram");
        const int clicked = Show_Styled_Question(
            tr("Closing of the program"), tr("Configuration has been changed.\nDo you want to save your changes?"),
            buttons);
        const int closePosition = buttons.size();
        if (clicked == 0) {
            event->ignore();
            return;
        }
        if (clicked == closePosition) {
            event->accept();
            return;
        }
        Close_After_Save = true;
        event->ignore();
        QAction *action = (canWrite && clicked == 1) ? ui->actionWrite : ui->actionSave;
        QTimer::singleShot(Delay_Close_Action, action, &QAction::trigger);
        return;
    }
    event->accept();
    sl_Forced_CloseProgram(QString());
}

void MainWindow::sl_Forced_CloseProgram(QString text)
{
    if (!text.isEmpty())
        corvalde::Dialogs::instance().message(nullptr, corvalde::Dialogs::Icon::Critical, tr("Close program"), text);
    // A message means a failure (the mailbox could not be attached); the engine's
    // "Exit" and a normal end come without one.
    emit sig_Exit_Program(text.isEmpty() ? 0 : 1);
}

// ---- Engine ----

void MainWindow::Send_Request(message request)
{
    if (!Transmitter_Link)
        return;
    if (Mode == Mode_Standalone)
        request.Set_Baudrate(quint32(qMax(0, Transmitter_Link->Port_Baudrate())));
    emit sig_Send_Message_In_Port(Transmitter_Link.data(), request);
}

void MainWindow::Send_Front(QList<message> &list)
{
    if (!Transmitter_Link || list.isEmpty())
        return;
    Send_Request(list.takeFirst());
}

void MainWindow::Send_Next_Request()
{
    Send_Front(List_Operations);
}

void MainWindow::Send_Next_Name_Request()
{
    Send_Front(List_Operations_Names);
}

bool MainWindow::Is_Request_Failed(const message &answer)
{
    return answer.Is_No_Answer() || answer.Is_Port_Error() || !answer.Is_Parsed() || answer.Get_Status() != 0;
}

void MainWindow::Resend(message answer)
{
    answer.Prepare_Repeat();
    emit sig_Send_Message_In_Port(Transmitter_Link.data(), answer);
}

void MainWindow::Begin_Sequence()
{
    Sequence_Running = true;
    Count_Errors = 0;
    sl_Set_Enable_Operation(Operations_Enabled);
}

void MainWindow::End_Sequence()
{
    Sequence_Running = false;
    sl_Set_Enable_Operation(Address_Device != 255 && Operations_Enabled);
    emit sig_Sequence_Finished();
    if (Read_Pending) {
        Read_Pending = false;
        Trigger_Read();
    }
}

void MainWindow::Trigger_Read()
{
    if (Sequence_Running) {
        Read_Pending = true;
        return;
    }
    emit ui->actionRead->triggered(false);
}

void MainWindow::sl_Receive_Answer(Transmitter *sender, message answer)
{
    if (!Transmitter_Link || sender != Transmitter_Link.data())
        return;
    const quint32 type = answer.Get_Type();
    switch (type) {
    case Type_Periodic_Coordinator:
    case Type_Periodic_Relay:
    case Type_Periodic_Choice:
    case Type_First_Periodic:
        Periodic_Answer_Step(answer);
        return;
    case Type_ID_Coordinator:
        Identification_Step(answer);
        return;
    case Type_Read_DeviceTime:
        Read_Device_Time_Step(answer);
        return;
    case Type_Write_DeviceTime:
        if ((answer.Is_No_Answer() || answer.Is_Port_Error() || !answer.Is_Parsed()) && answer.Get_Count_Repeat() > 0)
            Resend(answer);
        return;
    default:
        break;
    }
    const bool search = (type >= Type_Busy_Channels_0 && type <= Type_Busy_Channels_4)
                        || (type >= Type_Info_Devices_0 && type <= Type_Info_Devices_4);
    if (search && !Sequence_Running)
        return; // a late answer of a search that has ended
    const bool transfer = type >= Type_Write_Config && type <= Type_Write_Name;
    if (transfer && Transfer == Transfer_None)
        return; // a late answer of a transfer that has ended
    const bool failed = Is_Request_Failed(answer);
    if (failed && answer.Get_Count_Repeat() > 0) {
        Resend(answer);
        return;
    }
    if (type >= Type_Busy_Channels_0 && type <= Type_Busy_Channels_4)
        Busy_Channels_Step(answer, failed);
    else if (type >= Type_Info_Devices_0 && type <= Type_Info_Devices_4)
        Terminal_Info_Step(answer, failed);
    else if (type == Type_Read_Config || type == Type_Read_Script)
        Read_Config_Step(answer, failed);
    else if (type >= Type_Read_Name_Script && type <= Type_Read_Comment)
        Read_Names_Step(answer, failed);
    else if (type == Type_Write_Config || type == Type_Write_Script)
        Write_Config_Step(answer, failed);
    else if (type == Type_Write_Name)
        Write_Names_Step(answer, failed);
    else if (type == Type_Read_Info_Log)
        Read_Log_Info_Step(answer, failed);
    else if (type == Type_Read_LogEvents)
        Read_Log_Part_Step(answer, failed);
}

void MainWindow::Fit_Status_Bar()
{
    // As high as the longest message needs to read whole, up to a quarter of
    // the window; never lower than two lines.
    int text = 0;
    for (int i = 0; i < List_Status->count(); ++i)
        text = qMax(text, Status_Text_Height(List_Status, List_Status->item(i)->text()));
    const int needs = text + 2 * List_Status->frameWidth() + kStatusBarSpacing;
    const int high = qMax(Status_Bar_Least, qMin(needs, height() / 4));
    if (ui->statusBar->maximumHeight() != high)
        ui->statusBar->setMaximumHeight(high);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (List_Status && watched == List_Status->viewport() && event->type() == QEvent::Resize)
        Fit_Status_Bar();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::sl_Show_Info_In_StatusBar(QString text, uchar codeErr)
{
    if (text.isEmpty())
        return;
    if (text == QLatin1String("C_L_E_A_R")) {
        List_Status->clear();
        Fit_Status_Bar();
        return;
    }
    if (Flag_Factory_Write && codeErr != 0)
        text = tr("ERROR default settings");
    auto *item = new QListWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    item->setToolTip(text);
    if (List_Status->count() == 0) {
        item->setSizeHint(QSize(kStatusFirstHeight, kStatusFirstHeight));
    } else {
        if (List_Status->count() == 1)
            List_Status->item(0)->setSizeHint(QSize(kStatusNextHeight, kStatusNextHeight));
        item->setSizeHint(QSize(kStatusNextHeight, kStatusNextHeight));
    }
    switch (codeErr) {
    case 0:
        item->setBackground(QColor(200, 255, 200));
        item->setForeground(Qt::black);
        break;
    case 1:
        item->setBackground(QColor(255, 200, 200));
        item->setForeground(Qt::black);
        break;
    case 2:
        item->setBackground(QColor(255, 255, 200));
        item->setForeground(Qt::black);
        break;
    default:
        item->setBackground(QColor(Qt::darkMagenta));
        item->setForeground(Qt::white);
        break;
    }
    List_Status->addItem(item);
    Fit_Status_Bar();
}

void MainWindow::sl_Set_Enable_Operation(bool enabled)
{
    Operations_Enabled = enabled;
    // No second sequence while one runs: it would drop the running one's requests.
    const bool actions = enabled && !Sequence_Running;
    for (QAction *a : {ui->actionRead, ui->actionWrite, ui->actionFirmware, ui->actionFactorySetting,
                       ui->actionReadLog})
        a->setEnabled(actions);
    const bool log = Model_Devices->Get_Variant_Device() != 1;
    ui->menu_2->setEnabled(log);
    Central->Set_Log_Tab_Enabled(log);
}

// ---- Link adoption ----

void MainWindow::Disconnect_Link()
{
    for (const QMetaObject::Connection &c : qAsConst(Link_Connections))
        disconnect(c);
    Link_Connections.clear();
}

void MainWindow::sl_SET_TRANSMITTER(QSharedPointer<QThread> thread, QSharedPointer<Transmitter> transmitter)
{
    Disconnect_Link();
    // The answer of a request still out on another link never reaches this window.
    if (transmitter != Transmitter_Link)
        First_Periodic_Pending = false;
    Thread_Link = thread;
    Transmitter_Link = transmitter;
    Block_Identified = false;
    Block_Found = false;
    if (!Transmitter_Link)
        return;
    Transmitter *t = Transmitter_Link.data();
    QObject *in = Link_Context;
    Link_Connections << connect(t, &Transmitter::sig_SendStatePort, in,
                                [this](Transmitter *sender, StatePort state) { sl_Update_StatePort(sender, state); })
                     << connect(t, &Transmitter::sig_SendBaudrate, in,
                                [this](Transmitter *sender, int baudrate) { sl_Change_Baudrate(sender, baudrate); })
                     << connect(t, &Transmitter::sig_SendAnswer, in,
                                [this](Transmitter *sender, const message &answer) { sl_Receive_Answer(sender, answer); })
                     << connect(t, &Transmitter::sig_SendRequestInForm, Central, &Central_Main_Widget::sl_RequestInLog)
                     << connect(t, &Transmitter::sig_SendAnswerInForm, Central, &Central_Main_Widget::sl_AnswerInLog)
                     << connect(t, &Transmitter::sig_SignalAddTerminal, in,
                                [this](const QByteArray &record) { sl_Add_New_ConnectTerminal(record); })
                     << connect(t, &Transmitter::sig_SignalRemoveTerminal, in,
                                [this](uchar address) { sl_Remove_ConnectTerminal(address); })
                     << connect(t, &Transmitter::sig_SignalRemoveAllTerminals, in,
                                [this] { sl_Remove_All_ConnectTerminal(); })
                     << connect(this, &MainWindow::sig_Send_Message_In_Port, t, &Transmitter::sl_AddRequestInQueue);
    Send_First_Periodic_Request();
    Label_Device_Time->setText(Bold(QStringLiteral("-----")));
    Tree_Devices->Select_Output(0, 0);
    if (Timer_Find_Block)
        Timer_Find_Block->start();
}

void MainWindow::Send_First_Periodic_Request()
{
    if (!Transmitter_Link)
        return;
    message request = protocol_DNLZ_RK_R::Request_Periodic_Relay();
    request.Set_Type(Type_First_Periodic);
    Send_Request(request);
    First_Periodic_Pending = true;
}

void MainWindow::Ask_Block_Again()
{
    if (!Transmitter_Link || Link_Connections.isEmpty() || Block_Identified || First_Periodic_Pending
        || Sequence_Running || Firmware_Loading)
        return;
    Send_First_Periodic_Request();
}

void MainWindow::Periodic_Answer_Step(const message &answer)
{
    const quint32 type = answer.Get_Type();
    const QByteArray raw = answer.Get_Answer();
    if (type == Type_First_Periodic)
        First_Periodic_Pending = false;
    if (!Is_Request_Failed(answer) && raw.size() > 2) {
        Address_Device = quint8(raw.at(2));
        // The coordinator answers the choice's checks (14, 16) with its own serial
        // and version; only the block's answers (15, 17) name the block's, which
        // decide the script format.
        const bool fromBlock = type == Type_Periodic_Relay || type == Type_First_Periodic;
        if (fromBlock) {
            const QByteArray data = answer.Get_Data();
            const int serial = data.size() >= 2 ? quint8(data.at(0)) | (quint8(data.at(1)) << 8) : 0;
            if (data.size() > 3)
                Version_Firmware = quint16(quint8(data.at(3)) << 8 | quint8(data.at(2)));
            Label_Serial->setText(QStringLiteral("<b>%1</b>").arg(serial));
            Label_Version->setText(QStringLiteral("<b>%1.%2</b>")
                                       .arg(Version_Firmware >> 8)
                                       .arg(Version_Firmware & 0xFF, 2, 10, QLatin1Char('0')));
        }
        sl_Update_StatePort(Transmitter_Link.data(), Coordinator_Connected);
        if (fromBlock) {
            Block_Identified = true;
            Select_Version_Scripts();
        }
        if (type == Type_First_Periodic && !Block_Found) {
            // Found once per adoption. Asked again after a later loss, the block
            // only gets its labels back: a new read would replace the user's edits.
            Block_Found = true;
            Send_Request(protocol_DNLZ_RK_R::Request_ID_Coordinator(Address_Device));
            Start_Search_Terminals();
        } else if (!fromBlock) {
            // The coordinator answers: a block lost with one answer is asked again.
            Ask_Block_Again();
        }
    } else {
        sl_Update_StatePort(Transmitter_Link.data(),
                            type == Type_First_Periodic ? Connecting_Port : Coordinator_Not_Found);
    }
}

void MainWindow::Identification_Step(const message &answer)
{
    if (Is_Request_Failed(answer) || answer.Get_Answer().isEmpty())
        return;
    const QByteArray data = answer.Get_Data();
    if (data.size() < 2)
        return;
    Model_Devices->Set_Variant_Device(quint8(data.at(1)) == 7 ? 1 : 0);
    Select_Version_Scripts();
    if (Model_Devices->Get_Variant_Device() == 1) {
        Label_Device_Time->setText(tr("Not supported"));
        ui->actionSyncTime->setEnabled(false);
    }
}

void MainWindow::Start_Search_Terminals()
{
    if (!Transmitter_Link)
        return;
    Classes_To_Query.clear();
    Channels_To_Query.clear();
    Found_Terminals.clear();
    for (int c = 0; c < kSearchClasses; ++c)
        Classes_To_Query << c;
    Waiting->Set_Operation(tr("Search for connected terminals is in progress..."), 0, 4, true);
    Waiting->show();
    Begin_Sequence();
    Send_Next_Search_Request();
}

void MainWindow::Send_Next_Search_Request()
{
    if (!Transmitter_Link)
        return;
    if (!Classes_To_Query.isEmpty()) {
        Send_Request(protocol_DNLZ_RK_R::Request_Busy_Channels(Address_Device, quint8(Classes_To_Query.takeFirst())));
    } else if (!Channels_To_Query.isEmpty()) {
        const QPair<int, int> pair = Channels_To_Query.takeFirst();
        Send_Request(protocol_DNLZ_RK_R::Request_Info_Devices(Address_Device, quint8(pair.first), quint8(pair.second)));
    }
}

bool MainWindow::Search_Aborted()
{
    if (!Waiting->Is_Aborted())
        return false;
    Waiting->hide();
    sl_Show_Info_In_StatusBar(tr("User ABORTED the searching for connected devices"), 1);
    Classes_To_Query.clear();
    Channels_To_Query.clear();
    Found_Terminals.clear();
    End_Sequence();
    return true;
}

void MainWindow::Busy_Channels_Step(const message &answer, bool failed)
{
    if (!Sequence_Running || Search_Aborted())
        return;
    Waiting->Step();
    if (failed) {
        ++Count_Errors;
    } else {
        const int deviceClass = int(answer.Get_Type() - Type_Busy_Channels_0);
        const QByteArray data = answer.Get_Data();
        for (int i = 0; i < data.size(); ++i) {
            for (int j = 0; j < 8; ++j) {
                if (!(quint8(data.at(i)) & (1 << j)))
                    continue;
                const int number = 8 * i + j + 1;
                if (number > kHighestChannel)
                    ++Count_Errors;
                else
                    Channels_To_Query.append(qMakePair(deviceClass, number));
            }
        }
    }
    if (!Classes_To_Query.isEmpty()) {
        Send_Next_Search_Request();
    } else if (!Channels_To_Query.isEmpty()) {
        Waiting->Set_Maximum(Channels_To_Query.size() + 5);
        Send_Next_Search_Request();
    } else {
        Finish_Search();
    }
}

void MainWindow::Terminal_Info_Step(const message &answer, bool failed)
{
    if (!Sequence_Running || Search_Aborted())
        return;
    Waiting->Step();
    if (failed)
        ++Count_Errors;
    else if (!Found_Terminals.contains(answer.Get_Data()))
        Found_Terminals.append(answer.Get_Data());
    if (!Classes_To_Query.isEmpty() || !Channels_To_Query.isEmpty())
        Send_Next_Search_Request();
    else
        Finish_Search();
}

void MainWindow::Finish_Search()
{
    Waiting->hide();
    const QByteArrayList found = Found_Terminals;
    Found_Terminals.clear();
    const ushort errors = Count_Errors;
    // The read that the found terminals start must not be refused as a second sequence.
    Sequence_Running = false;
    sl_Set_Enable_Operation(Address_Device != 255 && Operations_Enabled);
    Apply_Found_Terminals(found);
    if (errors != 0)
        sl_Show_Info_In_StatusBar(tr("Searching for connected devices completed WITH ERRORS")
                                      + Error_Count_Text(errors),
                                  1);
    if (!Sequence_Running)
        End_Sequence();
}

void MainWindow::Fail_Running_Sequence()
{
    if (Log_Step != Log_Idle) {
        Fail_Log_Read();
        return;
    }
    if (Transfer != Transfer_None) {
        Fail_Running_Transfer();
        return;
    }
    Count_Errors += ushort(1 + Classes_To_Query.size() + Channels_To_Query.size());
    Classes_To_Query.clear();
    Channels_To_Query.clear();
    Finish_Search();
}

void MainWindow::Apply_Found_Terminals(const QByteArrayList &list)
{
    Model_Devices->Set_List_Connect_Terminals(list);
    Tree_Devices->Update_Tree();
    Script_Panel->Update_Display();
    emit ui->actionRead->triggered(false);
}

void MainWindow::Set_Led(const QString &picture)
{
    Label_Led->setPixmap(QPixmap(picture));
    Label_Led->setProperty("picture", picture);
}

void MainWindow::sl_Update_StatePort(Transmitter *sender, StatePort state)
{
    if (!Transmitter_Link || sender != Transmitter_Link.data())
        return;
    if (state == Connecting_Port || state == Search_Coordinator) {
        Set_Led(QStringLiteral(":/icons/yellow.png"));
        Address_Device = 255;
    } else if (state == Coordinator_Connected) {
        Set_Led(QStringLiteral(":/icons/green.png"));
    } else {
        Set_Led(QStringLiteral(":/icons/red.png"));
        Address_Device = 255;
    }
    if (Mode == Mode_Child) {
        Label_Port->setText(Bold(Device_Name_Arg));
        Label_Baudrate->setText(Bold(Device_Version_Arg));
    } else {
        const QString name = Transmitter_Link->Port_Name();
        const qint32 rate = Transmitter_Link->Port_Baudrate();
        Label_Port->setText(Bold(name.isEmpty() ? QStringLiteral("---") : name));
        Label_Baudrate->setText(Bold(name.isEmpty() || rate == 0 ? QStringLiteral("---") : QString::number(rate)));
    }
    if (Address_Device == 255) {
        Label_Device->setText(QStringLiteral("<b>") + tr("Not<br>connected") + QStringLiteral("</b>"));
    } else {
        Label_Device->setText(QStringLiteral("<b>") + Model_Devices->Get_Name_Variant_Device()
                              + QStringLiteral("<br>№%1</b>").arg(Address_Device));
    }
    const auto devices = Model_Devices->Get_List_Executive_Devices();
    if (Address_Device != 255) {
        if (Timer_DeviceTime && Model_Devices->Get_Variant_Device() != 1)
            Timer_DeviceTime->start();
        sl_Set_Enable_Operation(true);
        if (!devices.isEmpty() && devices.first()) {
            devices.first()->Connected = true;
            Update_Style_Sheet(devices.first()->Frame_Device, Style_Device_On);
        }
        Script_Panel->Set_Connected_Relay_Block(true);
    } else {
        if (Timer_DeviceTime)
            Timer_DeviceTime->stop();
        Block_Identified = false;
        Label_Serial->setText(Bold(QStringLiteral("---")));
        Label_Version->setText(Bold(QStringLiteral("---")));
        Label_Device_Time->setText(Bold(QStringLiteral("-----")));
        sl_Set_Enable_Operation(false);
        for (const auto &device : devices) {
            if (!device)
                continue;
            device->Connected = false;
            Update_Style_Sheet(device->Frame_Device, Style_Device_Off);
        }
        Script_Panel->Set_Connected_Relay_Block(false);
        // A link that failed mid-search ends the search with what it has.
        if (Sequence_Running && state != Connecting_Port && state != Search_Coordinator && state != Coordinator_Connected)
            Fail_Running_Sequence();
    }
}

void MainWindow::sl_Change_Baudrate(Transmitter *sender, int baudrate)
{
    if (!Transmitter_Link || sender != Transmitter_Link.data())
        return;
    Label_Baudrate->setText(Bold(baudrate == 0 ? QStringLiteral("---") : QString::number(baudrate)));
}

void MainWindow::sl_SET_DNLZ_INFO_from_RAVELIN(uchar, uchar formatcase, uchar address, QString SN, QString Version)
{
    Model_Devices->Set_Variant_Device(formatcase == 7 ? 1 : 0);
    Label_Serial->setText(QStringLiteral("%1").arg(SN));
    Label_Version->setText(QStringLiteral("%1").arg(Version));
    const QString variant = Model_Devices->Get_Name_Variant_Device();
    if (address == 255)
        Label_Device->setText(tr("Not<br>connected"));
    else
        Label_Device->setText(variant + QStringLiteral("<br>№%1").arg(address));
    QString title = windowTitle();
    const int quotes = title.indexOf(QStringLiteral("\"\""));
    if (quotes >= 0) {
        title.insert(quotes + 1, variant);
        setWindowTitle(title);
    }
    sl_SET_TRANSMITTER(Thread_Link, Transmitter_Link);
}

void MainWindow::sl_Add_New_ConnectTerminal(QByteArray record)
{
    if (Description_Of_Device *terminal = Model_Devices->Add_Connect_Terminal(record))
        Model_Devices->Apply_Names_Terminal(*terminal);
    Tree_Devices->Update_Tree();
    Script_Panel->Update_Display();
}

void MainWindow::sl_Remove_ConnectTerminal(uchar address)
{
    Model_Devices->Remove_Connect_Terminal(address);
    Model_Devices->Reset_Names_Outputs(address);
    Tree_Devices->Update_Tree();
    Script_Panel->Update_Display();
}

void MainWindow::sl_Remove_All_ConnectTerminal()
{
    Model_Devices->Remove_All_Connect_Terminals();
    Tree_Devices->Update_Tree();
    Script_Panel->Update_Display();
    Trigger_Read();
}

void MainWindow::sl_Send_Request_Read_DeviceTime()
{
    if (Address_Device != 255)
        Send_Request(protocol_DNLZ_RK_R::Request_Read_DeviceTime(Address_Device));
}
