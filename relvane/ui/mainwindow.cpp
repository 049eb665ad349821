// The start modes and what the window is built of in each, the coordinator
// choice or the engine's mailbox as its link, the menus' actions and the close
// prompt.

#include "relvane/ui/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QDockWidget>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyleFactory>
#include <QTimer>

#include "common/core/signalquit.h"
#include "common/ui/dialogs.h"
#include "common/ui/qttranslation.h"
#include "common/ui/screenfit.h"
#include "relvane/data/database.h"
#include "relvane/data/device_outputs_model.h"
#include "relvane/data/eventlogparser.h"
#include "relvane/data/setting_path.h"
#include "relvane/data/sqlmodel.h"
#include "relvane/link/link_thread.h"
#include "relvane/link/transmitter.h"
#include "relvane/resources/relvane_resources.h"
#include "relvane/scripts/full_info_about_script.h"
#include "relvane/scripts/script_widget.h"
#include "relvane/ui/central_main_widget.h"
#include "relvane/ui/formchoicecoordinator.h"
#include "relvane/ui/formwaiting.h"
#include "relvane/ui/mainwindow_form.h"
#include "relvane/ui/relvane_services.h"
#include "relvane/ui/tree_devices_widget.h"

// Asks a question in the program's own look and returns the position of the chosen button counted
// from 1, or 0 when the user escapes. With the buttons Save and Close, for example, Close returns
// 2. Callers therefore have to compare with positions in the list they passed, not with indexes
// from 0.
int Show_Styled_Question(const QString &title, const QString &text, const QStringList &buttons)
{
    auto style = [](QMessageBox &box) {
        box.setStyleSheet(QStringLiteral("QWidget {") + Style_Background + QStringLiteral("} QPushButton {")
                          + Style_Title + QStringLiteral("; border: 1px solid black;}"));
        for (QWidget *child : box.findChildren<QWidget *>())
            child->setFont(Get_Font(false));
        for (QPushButton *button : box.findChildren<QPushButton *>()) {
            // The fonts are set before this, so the size hint already measures the final text. A
            // button grows beyond 100 x 40 only where its caption needs it: a hint of 130 x 36
            // gives 130 x 40.
            button->setFixedSize(QSize(100, 40).expandedTo(button->sizeHint()));
            // Each button gets an effect of its own, because a QGraphicsEffect can belong to one
            // widget at a time and would leave the first when set on a second.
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

// Common body of both constructors, and its order matters. The settings folder is needed by the
// translation, the models and the database. The command line has to be read before the translation
// is loaded and the window built, as it sets the language, the mode and the database name. The
// link of a mode comes after Build_Window, because its signals are connected to Central.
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
    // Queued connections between threads copy their arguments and need these types registered by
    // name. This happens before Build_Window, which starts the database thread.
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
        // The thread is stopped and waited for before DataBase_Log is deleted, so no slot of it
        // can be running at that moment. Its finished signal still runs sl_closeDataBase in the
        // database's own thread, which closes the database where it was opened.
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
    // Created without a parent, so Qt does not delete it with the window.
    delete Waiting;
    if (Translator_Installed)
        QCoreApplication::removeTranslator(&Translator);
    delete ui;
}

// Chooses the mode by the number of arguments, where argv[0] is the program itself. Three or more
// real arguments mean child mode: language, memory key, device name and an optional version, which
// reads --- when left out. Two mean the script editor, with language and key. One or none means
// stand-alone mode. The memory key also names the database in child mode; in the other modes
// Name_DataBase keeps its earlier value.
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
    // Russian is the language when no argument is given at all; otherwise only the exact text RU
    // selects it, so a lower-case ru gives English.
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
            // A missing or empty translation file is no error: the window falls back to English,
            // and the flag has to say so because Build_Window hands it to the device model.
            Language_Russian = false;
        }
    }
    if (!Language_Russian)
        corvalde::setProgramLanguage(QStringLiteral("en"));
    ui->retranslateUi(this);
}

// Builds the window from the models outwards. The device model comes first since the script model
// is created on it, and both are shared with the central widget and the side panels. Central has
// to exist before the panels, whose signals are connected to it.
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

    // Makes a dock that can be moved but neither closed nor floated. A plain label replaces its
    // title bar, and it is returned with the dock so that the panel inside can be given it as its
    // title.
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
    // Selected only now that the panel and Central are connected, so that Central hears of a
    // change this causes.
    Tree_Devices->Select_Output(0, 0);

    // Has to come before Setup_Script_Editor_Mode, which takes frames out of the finished status
    // bar.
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
    // Catches the actions that exist under the window at this point; one added later needs its
    // font set separately.
    for (QAction *a : findChildren<QAction *>())
        a->setFont(Get_Font(false));
    Connect_Actions();
    // The geometry is fitted before the window is maximized, since the normal geometry is what a
    // maximized window goes back to when restored.
    Fit_Start_Geometry();
    showMaximized();
}

// Runs the event database in a thread of its own. Once DataBase_Log has been moved there, the
// signals between it and the window are delivered through the event queues, so a long query does
// not block the interface. Talk to it through these signals and not by direct calls, which would
// run in the window's thread.
void MainWindow::Build_DataBase()
{
    DataBase_Log = new DataBase(Name_DataBase, Settings_Folder);
    Thread_DataBase = new QThread;
    DataBase_Log->moveToThread(Thread_DataBase);
    connect(Thread_DataBase, &QThread::started, DataBase_Log, &DataBase::sl_connectToDataBase);
    connect(Thread_DataBase, &QThread::finished, DataBase_Log, &DataBase::sl_closeDataBase);
    connect(DataBase_Log, &DataBase::sig_ConnectFault, this, &MainWindow::sl_DataBaseFault);
    connect(DataBase_Log, &DataBase::sig_ResultConnectDB, this, &MainWindow::sl_SettingModel);
    // Started after the fault and result signals are connected: the thread opens the database as
    // soon as it runs, and its report would otherwise have no receiver.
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

// Reduces the finished window to what editing scripts needs: the device, log and firmware actions,
// the settings menu and the log tab go. Hidden actions also matter later, as closeEvent offers
// writing to the device only while the write action is visible.
void MainWindow::Setup_Script_Editor_Mode()
{
    for (QAction *a : {ui->actionFactorySetting, ui->actionFirmware, ui->actionRead, ui->actionReadLog,
                       ui->actionSelectCoordinator, ui->actionSyncTime, ui->actionWrite, ui->actionSaveLog})
        a->setVisible(false);
    delete ui->menuSetting;
    ui->menuSetting = nullptr;
    Central->Remove_Logger_Tab();
    // Only direct children are searched. QLabel is a QFrame too, so a deep search would also find
    // labels nested inside List_Status, which has to stay.
    for (QFrame *frame : ui->statusBar->findChildren<QFrame *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (frame != List_Status) {
            // QStatusBar::removeWidget only hides the frame and does not delete it, hence the
            // separate deleteLater.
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
    // Both values go into one arg call, which replaces the markers in a single pass, so a percent
    // sign within a title is not taken for a marker.
    setWindowTitle(QStringLiteral("%1 (v.3.3) %2")
                       .arg(title, Mode == Mode_Standalone ? QStringLiteral("βeta") : QString()));
    if (Mode == Mode_Script_Editor)
        setWindowIcon(QIcon(QStringLiteral(":/icons/Editor_Scripts.png")));
    // The choice window that actionSelectCoordinator opens is built only in stand-alone mode, so
    // in child mode the action would have nothing to show.
    if (Mode == Mode_Child) {
        ui->actionFirmware->setVisible(false);
        ui->actionSelectCoordinator->setVisible(false);
    }
}

// Stand-alone mode gets its link from this window: the user picks a row there, and
// sl_SET_TRANSMITTER receives the thread and transmitter of that row. The window is created
// without a parent, so the destructor has to delete it.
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

// In child mode the window makes its own link and reaches the coordinator through the engine's
// mailbox, named by the memory key. It keeps shared pointers to both the thread and the
// transmitter until the destructor lets go of them. The two timers are only prepared here, not
// started.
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
    // Emitted last, when the reports of the transmitter have their receivers, so that the result
    // of attaching to the mailbox is not missed. A signal is used so that the work is done in the
    // transmitter's thread.
    emit sig_Init_Transmitter_For_SharedMemory(Memory_Key);
}

void MainWindow::Connect_Actions()
{
    connect(ui->actionSelectCoordinator, &QAction::triggered, this, [this] {
        // Null in child and script editor mode, where no choice window is built.
        if (Coordinator_Choice)
            Coordinator_Choice->show();
    });
    connect(ui->actionFirmware, &QAction::triggered, this, &MainWindow::sl_LoadFirmWare);
    connect(ui->actionRead, &QAction::triggered, this, &MainWindow::sl_Start_Read_Config_And_Script);
    // Slots run in the order they were connected, so one click on Read first starts the reading
    // and then asks for the time synchronisation.
    connect(ui->actionRead, &QAction::triggered, this, &MainWindow::sl_Sync_TimeDevice);
    connect(ui->actionWrite, &QAction::triggered, this, [this] {
        // Cleared first, so that a value left from an earlier factory write does not carry over
        // into an ordinary one.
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

// Asks about unsaved changes unless Close_Confirmed is set. Escape keeps the window open, Close
// lets it go, and the write and save answers refuse the close for now and start the chosen action
// instead. Without changes the window closes at once and reports a normal end with an empty text.
void MainWindow::closeEvent(QCloseEvent *event)
{
    if (Is_Configuration_Changed() && !Close_Confirmed) {
        QStringList buttons;
        // Writing is offered only when the user could start it from the menu as well.
        const bool canWrite = ui->actionWrite->isVisible() && ui->actionWrite->isEnabled();
        if (canWrite)
            buttons << tr("Write\nto device");
        buttons << tr("Save\nto file") << tr("Close\nprogram");
        const int clicked = Show_Styled_Question(
            tr("Closing of the program"), tr("Configuration has been changed.\nDo you want to save your changes?"),
            buttons);
        // Close is the last button, so its position equals the length of the list: 3 when writing
        // is offered, 2 when it is not.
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
        // Position 1 means Write only when that button was offered. Without it the list starts
        // with Save, so 1 means Save there, as 2 does in the longer list.
        QAction *action = (canWrite && clicked == 1) ? ui->actionWrite : ui->actionSave;
        // The action starts from a timer, after this handler has returned and the refused close is
        // over. The action is also the timer's context, so nothing is triggered if it is destroyed
        // in the meantime.
        QTimer::singleShot(Delay_Close_Action, action, &QAction::trigger);
        return;
    }
    event->accept();
    sl_Forced_CloseProgram(QString());
}

// Common end for a normal close, a termination signal and a request from the link. It does not ask
// about unsaved changes, so a caller that wants the question has to go through closeEvent.
void MainWindow::sl_Forced_CloseProgram(QString text)
{
    if (!text.isEmpty())
        corvalde::Dialogs::instance().message(nullptr, corvalde::Dialogs::Icon::Critical, tr("Close program"), text);
    // A message means a failure (the mailbox could not be attached); the engine's
    // "Exit" and a normal end come without one.
    emit sig_Exit_Program(text.isEmpty() ? 0 : 1);
}
