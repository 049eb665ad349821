/*
 * Builds the main window and what hangs on it, joins the workers to it with signals, and runs the
 * loop that replaces one window by the next. The constructor fixes the mode first, since ashMode
 * decides how the link, the panels and the close behave, and then calls the start steps in an
 * order where later ones use objects made by earlier ones. Requests leave through sig_SendMessage
 * for the transmitter's thread, and answers come back to the window and to the Waiting dialog. The
 * log table gets its model late, after the database reports success. A snapshot of the shown
 * configuration lets closeEvent tell whether there are changes to ask about, and the exit code
 * handed to the event loop decides whether runMainWindows builds another window.
 */
#include "nebrix/ui/mainwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QGraphicsDropShadowEffect>
#include <QHeaderView>
#include <QLoggingCategory>
#include <QMenu>
#include <QPair>
#include <QRegularExpression>
#include <QThread>
#include <QTime>

#include "common/core/signalquit.h"
#include "common/core/workerthread.h"
#include "common/ui/designfonts.h"
#include "common/ui/dialogs.h"
#include "common/ui/screenfit.h"
#include "nebrix/data/classmodel.h"
#include "nebrix/data/datainformation.h"
#include "nebrix/data/eventoftable.h"
#include "nebrix/data/loglistdata.h"
#include "nebrix/data/modelfortableview.h"
#include "nebrix/link/protocol_grelt_t.h"
#include "nebrix/link/transmitter.h"
#include "nebrix/ui/filterbynameevent.h"
#include "nebrix/ui/mainwindow_form.h"
#include "nebrix/ui/settingtime.h"
#include "nebrix/ui/systemtime.h"
#include "nebrix/ui/timetablerow.h"
#include "nebrix/ui/waiting.h"
#include "nebrix/ui/widgets/circlespinbox.h"

Q_LOGGING_CATEGORY(lcNebrixMainWindow, "MainWindow")

namespace {

constexpr char kVersion[] = "2.0.3";
constexpr char kBuildDate[] = "19.05.2021";

// Shared by the windows of one process, so a folder set once also holds for a window built after a
// restart.
QString g_programFolder;

} // namespace

const QString MainWindow::kSettingFile = QStringLiteral("Setting.cfg");

void MainWindow::setProgramFolder(const QString &folder)
{
    g_programFolder = folder;
}

QString MainWindow::programFolder()
{
    // The fallback asks Qt for the executable's folder, which needs the application object to
    // exist already.
    return g_programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : g_programFolder;
}

// Returns a new effect on each call because Qt lets an effect sit on one widget only: installing
// it on a second would take it off the first. The widget given to setGraphicsEffect becomes its
// owner, so a caller that does not install it must delete it.
QGraphicsDropShadowEffect *MainWindow::makeShadowEffect()
{
    auto *effect = new QGraphicsDropShadowEffect();
    effect->setOffset(3.0, 3.0);
    effect->setBlurRadius(5.0);
    return effect;
}

void MainWindow::debugLine(const QString &text) const
{
    // noquote keeps the text free of the quotation marks and escapes that qDebug streams put
    // around a QString.
    qCDebug(lcNebrixMainWindow).noquote() << QTime::currentTime().toString(QStringLiteral("hh:mm:ss:zzz"))
                                                 + QStringLiteral(" (MainWindow): ") + text;
}

// The order of the steps matters. The form comes first because the other steps touch its widgets,
// the language is loaded before texts are made with tr(), and ashMode is settled before the
// objects that take it as an argument. The link must exist before the clock dialog and the Waiting
// dialog send through it, and the date format menu before the stored settings are shown.
MainWindow::MainWindow(const StartArguments &arguments, int runNumber, QWidget *parent)
    : QMainWindow(parent), ui(new Ui_MainWindow), runNumber(runNumber)
{
    protocol = new protocol_Grelt_T();

    ui->setupUi(this);
    // Stands in until the database has opened, so getLogModel returns a model even before
    // sl_SettingTableView has run.
    placeholderModel = new ModelForTableView();
    logModel = placeholderModel;

    readSetting();
    loadLanguage(initLanguages());
    setWindowTitle(QStringLiteral("%1(v.%2 %3 %4)")
                       .arg(tr("Конфигуратор ") + tr("Grelt-Т2"), QLatin1String(kVersion), tr("от"),
                            QLatin1String(kBuildDate)));
    // The mailbox is tried only when the arguments ask for child mode. If attaching fails, ashMode
    // is false and the rest of the constructor builds the stand-alone window.
    ashMode = arguments.child && attachMailbox(arguments);

    transmitter = new Transmitter(ashMode);
    dataInformation = new DataInformation(ashMode);
    waiting = new Waiting(ashMode, this);

    // Styles go before the caption fitting, which measures text in the font that the style sheet
    // sets.
    initStyles();
    fitTimetableCaptions();
    buildDurationSpinBox();
    applyModeLayout();
    watchPortList();
    startLink();
    startClock();
    fillConfigurationChoices();
    connectConfigurationButtons();
    buildDipMessageBox();
    buildFilterDialog();
    showNoEventSelection();
    startDatabase();
    buildDateFormatMenu();
    startLogSaving();
    connectWaiting();
    setSwitchToolTips();
    showStoredSettings();

    ui->tabWidget->setCurrentIndex(0);
    // Taken after the choices, limits and stored settings are in place. A snapshot taken earlier
    // would make an untouched window look changed when it is closed.
    takeSnapshot();
    initPacketLogger();
    ui->label_11->hide();
    ui->labelCodeLiquid->hide();
    fitWindow();
    corvalde::SignalQuit::setQuit(this, [this] { quitUnasked(); });
}

// The combo box's events pass through eventFilter. The one-shot timer sets portChangeArmed again
// when it runs out; starting it anew before that restarts the wait instead of adding a second one.
void MainWindow::watchPortList()
{
    ui->comboBoxPorts->installEventFilter(this);
    portRearmTimer.setSingleShot(true);
    connect(&portRearmTimer, &QTimer::timeout, this, [this] { portChangeArmed = true; });
}

// Connects both directions of the link. The transmitter lives in its own thread, so these signals
// are queued across threads and the window does not block on the port. In child mode the mailbox
// is started on the link before the link's thread is.
void MainWindow::startLink()
{
    Transmitter *link = transmitter;
    if (ashMode)
        startMailbox(link);
    threadTransmitter = startTransmitterThread(link);
    connect(this, &MainWindow::sig_newPort, link, &Transmitter::sl_SetNewPort);
    connect(link, &Transmitter::sig_SendStatePort, this, &MainWindow::sl_ChangeStatePort);
    connect(this, &MainWindow::sig_refreshPortList, link, &Transmitter::sl_SearchPorts);
    connect(link, &Transmitter::sig_SendListPorts, this, &MainWindow::sl_ChangePortList);
    connect(this, &MainWindow::sig_SendMessage, link, &Transmitter::sl_AddRequestInQueue);
    // The window's dispatcher sees every answer before the operations dialog.
    connect(link, &Transmitter::sig_SendAnswer, this, &MainWindow::sl_ReceiveMessage);
    // Slots of one signal run in the order they were connected, which is why the dialog's answer
    // connection below has to stay after the window's own.
    connect(waiting, &Waiting::sig_SendMessage, link, &Transmitter::sl_AddRequestInQueue);
    connect(link, &Transmitter::sig_SendAnswer, waiting, &Waiting::sl_receiveMessage);
}

void MainWindow::startClock()
{
    // Dashes stand for a device time that has not been read yet, while the system time is filled
    // in at once instead of waiting for the first tick.
    ui->labelDeviceTime->setText(QStringLiteral("----------"));
    ui->labelSystemTime->setText(QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));

    auto *tick = new SystemTime();
    systemTime = tick;
    connect(tick, &SystemTime::sig_timeout, this, &MainWindow::sl_1SecTimeOut);
    threadSystemTime = std::make_unique<corvalde::WorkerThread>(tick, QStringLiteral("SystemTime"));
    // A queued call runs in the thread the object lives in, so the tick is set up in its worker
    // thread and not here.
    QMetaObject::invokeMethod(tick, &SystemTime::init, Qt::QueuedConnection);

    isBusy = false;
    ui->pushButtonSetDeviceTime->setEnabled(false);

    settingTime = new SettingTime(protocol, ashMode);
    corvalde::centreOver(settingTime, this); // a window of its own, over this one
    // One signal passed on to another: the dialog's requests take the route to the transmitter
    // that startLink has connected, so the dialog needs no knowledge of the link.
    connect(settingTime, &SettingTime::sig_SendMessageOnPort, this, &MainWindow::sig_SendMessage);
    if (ashMode)
        connectChildClockDialog();
    settingTime->setAshMode(ashMode);
}

// The lists are emptied first so that entries already in the form do not stay in front of those
// from dataInformation. Both relays offer the same modes.
void MainWindow::fillConfigurationChoices()
{
    ui->comboBoxDuration->clear();
    ui->comboBoxOutput->clear();
    ui->comboBoxDuration->addItems(dataInformation->getDurationTexts());
    ui->comboBoxOutput->addItems(dataInformation->getOutputModeTexts());
    ui->comboBoxRelay1->clear();
    ui->comboBoxRelay2->clear();
    ui->comboBoxRelay1->addItems(dataInformation->getRelayModeTexts());
    ui->comboBoxRelay2->addItems(dataInformation->getRelayModeTexts());

    // Narrows the wide range given in buildDurationSpinBox, which must therefore have run before.
    // The upper limit of 160 also keeps the value inside the quint8 that the snapshot stores.
    spinBoxDurationCircle->setCircleMinimum(1);
    spinBoxDurationCircle->setCircleMaximum(160);
}

void MainWindow::connectConfigurationButtons()
{
    for (QPushButton *button : {ui->pushButtonEnableTT, ui->pushButtonTurbo, ui->pushButtonECO, ui->pushButtonMute})
        connect(button, &QPushButton::clicked, this, &MainWindow::sl_pushButtonDIP_clicked);
    // The configuration and the timetable page have a button each for the same reading slot. The
    // signal's checked state arrives as autoRead, so a button that is not checkable passes false.
    for (QPushButton *button : {ui->pushButtonReadConfig, ui->pushButtonReadTimeTable})
        connect(button, &QPushButton::clicked, this, &MainWindow::sl_pushButtonReadConfig_clicked);
    for (QPushButton *button : {ui->pushButtonWriteConfig, ui->pushButtonWriteTimeTable})
        connect(button, &QPushButton::clicked, this, [this] { sl_pushButtonWriteConfig_clicked(); });
    connect(ui->pushButtonDefault, &QPushButton::clicked, this, &MainWindow::sl_pushButtonDefault_clicked);
    connect(ui->pushButtonClearTT, &QPushButton::clicked, this, &MainWindow::sl_ButtonClearTimeTable_clicked);
    connect(ui->pushButtonAddBlockTime, &QPushButton::clicked, this, &MainWindow::sl_pushButtonAddBlockTime_clicked);
    // Events of the timetable's scroll area go through eventFilter too, as those of the port list
    // do.
    ui->scrollArea_TimeTable->installEventFilter(this);
}

// The state without an event selection: the notice is visible, the selection text hidden, and the
// filter status and row count are empty.
void MainWindow::showNoEventSelection()
{
    ui->label_NoSelection->show();
    ui->label_SelectionEvents->hide();
    ui->labelFilterStatus->setText(QString());
    ui->labelRowCountTable->setText(QString());
}

void MainWindow::connectWaiting()
{
    connect(waiting, &Waiting::sig_showRowCount, this, &MainWindow::sl_setStatusLog);
    connect(waiting, &Waiting::sig_showConsumable, this, &MainWindow::sl_setConsumable);
    connect(waiting, &Waiting::sig_showControl, this, &MainWindow::sl_setControl);
    connect(waiting, &Waiting::sig_showConfiguration, this, &MainWindow::sl_setConfiguration);
    connect(waiting, &Waiting::sig_MessageAboutLog, this, &MainWindow::sl_ShowMessageForLogEvents);
    // This close runs through closeEvent like one made by the user, so differences from the
    // snapshot that still exist then would be asked about again.
    connect(waiting, &Waiting::sig_CloseProgram, this, &MainWindow::close);
}

void MainWindow::setSwitchToolTips()
{
    const QString turbo = tr("<b>Turbo</b> - режим максимальной производительности в течении 60 сек");
    const QString eco = tr("<b>Eco</b> - режим экономии электроэнергии");
    const QString mute = tr("<b>Mute</b> - отключение звуковой индикации");
    // The casts give the list one element type; with labels and buttons mixed, the compiler could
    // not deduce it. The picture, its title and the button share a hint, so it shows wherever the
    // mouse rests.
    for (QWidget *w : {static_cast<QWidget *>(ui->label_Turbo), static_cast<QWidget *>(ui->title_TURBO),
                       static_cast<QWidget *>(ui->pushButtonTurbo)})
        w->setToolTip(turbo);
    for (QWidget *w : {static_cast<QWidget *>(ui->label_ECO), static_cast<QWidget *>(ui->title_ECO),
                       static_cast<QWidget *>(ui->pushButtonECO)})
        w->setToolTip(eco);
    for (QWidget *w : {static_cast<QWidget *>(ui->label_Mute), static_cast<QWidget *>(ui->title_MUTE),
                       static_cast<QWidget *>(ui->pushButtonMute)})
        w->setToolTip(mute);
}

void MainWindow::showStoredSettings()
{
    ui->lineEditFirmwareName->setText(settingOfProgram.firmware);

    const QList<QAction *> formats = dateFormatMenu->actions();
    // Emitting triggered runs the handlers connected to the menu action as if the user had picked
    // it. The second action stands for "yyyy-MM-dd"; another stored value, an empty one included,
    // selects the first. The menu must hold both actions by now.
    if (settingOfProgram.formatDateLog == QLatin1String("yyyy-MM-dd"))
        emit formats.at(1)->triggered(false);
    else
        emit formats.at(0)->triggered(false);

    ui->comboBoxPorts->clear();
    ui->comboBoxPorts->setCurrentText(tr("Нет COM-портов"));
    // The search runs in the link's thread, and its result comes back through sig_SendListPorts to
    // sl_ChangePortList. The PID goes first and the VID second, as the signal declares them; both
    // are plain ints, so the compiler would not notice a swap.
    emit sig_refreshPortList(settingOfProgram.filterPortPid, settingOfProgram.filterPortVid);
}

// Takes the window apart with the users of an object going before the object: the view lets go of
// its model, the threads end, and then the helpers without an owner are deleted. The form's
// pointers go last because the first step still uses them.
MainWindow::~MainWindow()
{
    // The model dies with its owner in the model thread: the view lets go first.
    ui->tableViewLog->setModel(nullptr);
    threadWhileWaiting.reset();
    // Goes before the protocol object, whose pointer it was given when it was built.
    delete settingTime;
    // Each worker is stopped before what lives in it goes; a thread that does
    // not end in time is logged by WorkerThread and left to finish on its own.
    threadTransmitter.reset();
    threadSharedMemory.reset(); // its end releases the segment
    threadSystemTime.reset();
    threadDataBase.reset();
    // The model has a thread only after the database has opened. If that never happened, it still
    // belongs to the GUI thread and is deleted directly; a null pointer does no harm here.
    if (threadClassModel)
        threadClassModel.reset(); // the model goes with its owner, in its thread
    else
        delete classModel.data();
    delete placeholderModel;
    // Only cleared and not deleted, since it points either to the placeholder, deleted just above,
    // or to the model that went with its owner.
    logModel = nullptr;
    delete filterDialog;
    qDeleteAll(timeTableRows);
    delete dataInformation;
    delete protocol;
    delete loggerTimer;
    delete ui;
}

QList<QThread *> MainWindow::workerThreads() const
{
    QList<QThread *> threads;
    // Pointers to the unique_ptr members are listed because the members themselves cannot be
    // copied. The mailbox's thread and the one behind whileWaiting are not part of the result.
    for (const auto *t : {&threadTransmitter, &threadSystemTime, &threadDataBase, &threadClassModel}) {
        if (*t)
            threads.append((*t)->thread());
    }
    return threads;
}

void MainWindow::initStyles()
{
    const QString window = QStringLiteral(
        "QWidget { %1 } QMainWindow { %2 } QWidget#scrollArea_ConfigurationContents, "
        "QWidget#scrollArea_FilterContents { %2 } QFrame#Frame_ControlBoard, QFrame#Frame_ConsumableMaterial, "
        "QFrame#F_ConfigDevice, QFrame#Frame_Firmware, QFrame#F_Time, QFrame#Frame_TimeTable {%5} "
        "QPushButton { %3 } QPushButton:!enabled { %4; }");
    // Each arg() call replaces the lowest-numbered marker left, in all its places, so the order of
    // the calls must follow the numbers. The first fills %1 with the font, the second fills %2
    // both for QMainWindow and for the two scroll area contents, and the last fills %5 with the
    // frame border.
    setStyleSheet(window.arg(QStringLiteral("font: 16px \"Calibri\";"))
                      .arg(QStringLiteral("background-color: rgb(215, 233, 253); color: black;"))
                      .arg(QStringLiteral("background-color: rgb(13, 119, 236); color: white;"))
                      .arg(QStringLiteral("background-color: rgb(187, 187, 187); color: rgb(120,120,120);"))
                      .arg(QStringLiteral("border: 1px solid black; border-radius: 4px; padding: 2px;")));

    const QString tabs = QStringLiteral(
        "QTabWidget {%1}  QTabWidget::pane { border: 1px solid rgb(0, 0, 0); }  QTabBar::tab { border: 1px "
        "solid black; border-bottom-color: #C2C7CB; border-top-left-radius: 4px; border-top-right-radius: 4px; "
        "min-width: 8ex; padding: 2px; } QTabBar::tab:selected, QTabBar::tab:hover { background: white; } "
        "QTabBar::tab:selected { border-color: black; } QTabBar::tab:!selected { margin-top: 1px; }");
    ui->tabWidget->setStyleSheet(tabs.arg(QStringLiteral("background-color: rgb(215, 233, 253); color: black;")));

    const QString section = QStringLiteral("background-color:rgb(104,160,223); color: black;");
    for (QLabel *l : {ui->label_5, ui->label_9, ui->title_DIP, ui->title_ConfigDevice, ui->label_30, ui->label_24})
        l->setStyleSheet(section);
    // These four are toggles, and the colour is how their state is read: green for on, white for
    // off.
    const QString switches = QStringLiteral("QPushButton::enabled{ background-color: rgb(0,180,0); color: black;} "
                                            "QPushButton::!checked::enabled{background-color: white;}");
    for (QPushButton *b : {ui->pushButtonECO, ui->pushButtonMute, ui->pushButtonTurbo, ui->pushButtonEnableTT})
        b->setStyleSheet(switches);
    const QString combos = QStringLiteral(
        "QComboBox::enabled, QListView{combobox-popup: 0; selection-color: black; selection-background-color: "
        "rgba(0,0,255,10); background: rgb(255, 255, 255); color: rgb(0, 0, 0); border: 1px solid "
        "rgb(120,120,120);} ");
    for (QComboBox *c : {ui->comboBoxDuration, ui->comboBoxOutput, ui->comboBoxPorts, ui->comboBoxRelay1,
                         ui->comboBoxRelay2})
        c->setStyleSheet(combos);
    const QString captions = QStringLiteral("background-color:rgb(165,205,249); border: 1px solid black;");
    for (QLabel *l : {ui->label, ui->label_2, ui->label_15, ui->label_23, ui->label_25, ui->label_27, ui->label_34})
        l->setStyleSheet(captions);
    const QString headers = QStringLiteral("QHeaderView{color:black;} QHeaderView::section { "
                                           "background-color:rgb(165,205,249); } QTableView{background-color: "
                                           "white; color: black;}");
    const QString tables = QStringLiteral("selection-background-color: rgb(165,205,249); selection-color: black; "
                                          "background-color: white");
    // The two tables are cast to their common base so that one loop can style both along with
    // their headers.
    for (QTableView *t : {static_cast<QTableView *>(ui->tableViewLog), static_cast<QTableView *>(ui->tableLogger)}) {
        t->horizontalHeader()->setStyleSheet(headers);
        t->verticalHeader()->setStyleSheet(headers);
        t->setStyleSheet(tables);
    }
    ui->F_ConfigDevice->setStyleSheet(
        QStringLiteral("QFrame::!enabled{background-color: rgb(187, 187, 187); color: rgb(120,120,120);}"));
    ui->scrollArea_Configuration->setStyleSheet(QStringLiteral("QWidget#scrollArea_Configuration{border: 0px ;}"));
    ui->scrollArea_TimeTableContents->setStyleSheet(
        QStringLiteral("QWidget#scrollArea_TimeTableContents{background-color: white;}"));
    ui->label_Dip_change->setStyleSheet(QStringLiteral("background-color: rgb(225, 200, 0);"));
    ui->labelWarningAllEvents->setStyleSheet(
        QStringLiteral("font: bold 16px \"Calibri\";background-color: rgb(100, 200, 100);"));
    ui->pushButtonStopLogger->setStyleSheet(
        QStringLiteral("QPushButton{ background-color: rgb(0,180,0); color: black;} "
                       "QPushButton::!checked::enabled{background-color: rgb(187, 187, 187); color: "
                       "rgb(120,120,120);}"));
    ui->label_Utility_On->setStyleSheet(
        QStringLiteral("font: bold 20px \"Calibri\";background-color: rgb(225, 200, 0);"));
    ui->menuBar->setStyleSheet(QStringLiteral("QMenuBar{ border: 1px solid black; background-color: white;}"));
    ui->spinMinTimeAlarm->setStyleSheet(
        QStringLiteral("QSpinBox{background-color: white; color: black;} QSpinBox::!enabled{ background-color: "
                       "rgb(204, 204, 204); color: rgb(120,120,120);}"));

    // The loop asks for a new shadow per button, as one effect cannot serve several widgets.
    for (QPushButton *b : {ui->ButtonSelectFirmware, ui->ButtonLoadFirmware, ui->pushButtonReadLog,
                           ui->pushButtonSaveLog, ui->pushButtonReadConfig, ui->pushButtonResetFilter,
                           ui->pushButtonSettingEventFilter, ui->pushButtonWriteConfig, ui->pushButtonAddBlockTime,
                           ui->pushButtonSetDeviceTime, ui->pushButtonReadTimeTable, ui->pushButtonWriteTimeTable,
                           ui->pushButtonDefault, ui->pushButtonClearTT, ui->pushButtonUpdateDIP,
                           ui->pushButtonStopLogger, ui->pushButtonClearLogger})
        b->setGraphicsEffect(makeShadowEffect());
}

void MainWindow::fitTimetableCaptions()
{
    // The design widths hold at the design font; a wider one widens a column
    // just enough for its longest word.
    for (QLabel *l : {ui->label, ui->label_2, ui->label_15, ui->label_23, ui->label_25, ui->label_27, ui->label_34}) {
        // Applies the style sheet to the label now. Without it, font() could still return the font
        // from before styling, and the measured widths would be wrong.
        l->ensurePolished();
        const QFontMetrics metrics(l->font());
        int need = 0;
        // Splitting at white space, line breaks included, leaves the words, which are what must
        // fit on a line of their own when the caption wraps.
        for (const QString &word : l->text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            need = qMax(need, metrics.horizontalAdvance(word));
        // Adds frame and margin on both sides and 4 pixels to spare. With a longest word of 70, a
        // frame of 1 and no margin this gives 70 + 2 + 4 = 76: a label 70 wide is fixed at 76,
        // while one 80 wide is left alone.
        need += 2 * (l->frameWidth() + l->margin()) + 4;
        if (need > l->width())
            l->setFixedWidth(need);
    }
}

// Puts the program's own spin box into the grid cell row 1, column 5, in place of the one the form
// made.
void MainWindow::buildDurationSpinBox()
{
    spinBoxDurationCircle = new CircleSpinBox(ui->frameDuration);
    spinBoxDurationCircle->setObjectName(QStringLiteral("spinBoxDurationCircle"));
    spinBoxDurationCircle->setMinimumSize(80, 25);
    spinBoxDurationCircle->setMaximumSize(80, QWIDGETSIZE_MAX);
    spinBoxDurationCircle->setFocusPolicy(Qt::WheelFocus);
    spinBoxDurationCircle->setAlignment(Qt::AlignCenter);
    spinBoxDurationCircle->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    // A provisional range; fillConfigurationChoices sets the limits that hold in use.
    spinBoxDurationCircle->setCircleMaximum(999999);
    spinBoxDurationCircle->setCircleMinimum(-999999);
    spinBoxDurationCircle->setSingleStep(1);
    spinBoxDurationCircle->setSuffix(QStringLiteral(" ") + tr("сек."));
    // Connected after the setup above, so changes of value caused by the range do not reach the
    // slot.
    connect(spinBoxDurationCircle, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &MainWindow::sl_spinBoxDuration_valueChanged);
    ui->gridLayout_30->removeWidget(ui->spinBoxDuration);
    ui->gridLayout_30->addWidget(spinBoxDurationCircle, 1, 5, 1, 1);
    ui->spinBoxDuration->hide();
    ui->spinBoxDuration->deleteLater();
    // The replaced box is deleted once the event loop runs. The pointer is cleared now, and code
    // must use spinBoxDurationCircle from here on.
    ui->spinBoxDuration = nullptr;
}

// Shows one set of widgets in child mode and another in the stand-alone window, and sets the panel
// heights to match. It runs once, from the constructor, and does not undo the removal of tabs.
void MainWindow::applyModeLayout()
{
    const bool child = ashMode;
    // 484 wide at the design font; a wider font widens them, never cuts a caption.
    for (QFrame *panel : {ui->frame, ui->frame_2}) {
        panel->setFixedHeight(child ? 200 : 130);
        panel->setMinimumWidth(kPanelWidth);
        panel->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    for (QWidget *w : QList<QWidget *>{ui->label_U1, ui->label_U2, ui->label_U3, ui->labelWorkingDevice,
                                       ui->labelWorkingPump, ui->labelCountRun, ui->label_U4, ui->spinMinTimeAlarm,
                                       ui->label_U7, ui->label_U5, ui->label_U6, ui->comboBoxRelay1,
                                       ui->comboBoxRelay2, ui->label_U8, ui->pushButtonEnableTT,
                                       ui->pushButtonUpdateDIP, ui->label_Utility_On, ui->deviceErrorBrowser})
        w->setVisible(child);
    for (QWidget *w : QList<QWidget *>{ui->frame_8, ui->comboBoxOutput, ui->label_18, ui->F_SettingPort,
                                       ui->menuBar})
        w->setVisible(!child);
    ui->label_Dip_change->hide();
    ui->frame_11->setFixedHeight(child ? 280 : 213);
    // Its own frame around what it holds.
    ui->frame_PortInfo->setFixedHeight((child ? 127 : 66) + 2 * ui->frame_PortInfo->frameWidth());
    if (child) {
        // The higher index goes first, because removing tab 2 would move tab 3 into its place.
        // removeTab does not delete the page, so the form's pointers to widgets on it stay valid.
        ui->tabWidget->removeTab(3);
        ui->tabWidget->removeTab(2);
    }
}

// Prepares one box that is used again for both refusals, writing and factory reset, with a text
// for each kept ready in the current language.
void MainWindow::buildDipMessageBox()
{
    corvalde::centreOver(&dipMessageBox, this); // no parent of its own
    dipMessageBox.setIcon(QMessageBox::Warning);
    dipMessageBox.setWindowTitle(tr("Запись конфигурации"));
    dipMessageBox.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
    dipMessageBox.button(QMessageBox::Retry)->setText(tr("Повторить"));
    dipMessageBox.button(QMessageBox::Cancel)->setText(tr("Закрыть"));
    // The box has no parent and so does not inherit the window's style sheet; the font has to be
    // given again.
    dipMessageBox.setStyleSheet(QStringLiteral("font: 16px \"Calibri\";"));
    // Retry stays disabled until sig_StateUserDip reports true, and a later false disables it
    // again. Closing the box remains possible throughout.
    dipMessageBox.button(QMessageBox::Retry)->setEnabled(false);
    textWriteForbiddenByDip =
        tr("Выставленное положение dip-переключателей Т1, Т2, Т3 запрещает запись конфигурации в прибор.\n"
           "Для записи конфигурации выставите dip-переключатели Т1, Т2, Т3 в положение \"OFF\" и повторите "
           "операцию");
    textResetForbiddenByDip =
        tr("Выставленное положение dip-переключателей Т1, Т2, Т3 запрещает сброс до заводских настроек.\n"
           "Для сброса прибора до заводских настроек выставите dip-переключатели Т1, Т2, Т3 в положение \"OFF\" и "
           "повторите операцию");
    connect(this, &MainWindow::sig_StateUserDip, this,
            [this](bool state) { dipMessageBox.button(QMessageBox::Retry)->setEnabled(state); });
}

// Fills the filter dialog by asking for the name of each code from 0 to 1999 and keeping those
// that have one.
void MainWindow::buildFilterDialog()
{
    filterDialog = new FilterByNameEvent();
    corvalde::centreOver(filterDialog, this); // a window of its own, over this one
    LogListData names;
    QList<EventNameEntry> events;
    for (int code = 0; code < 2000; ++code) {
        const QString name = names.getEventName(quint16(code));
        if (name.contains(QLatin1String("???")) || (code >= 100 && code <= 107))
            continue;
        EventNameEntry entry;
        entry.code = code;
        entry.name = name;
        events.append(entry);
    }
    filterDialog->setEventList(events);
}

// Creates the database worker and the table model and links them with the Waiting dialog, which
// drives the work step by step: it asks for an insert, a deletion, a refresh or a filter and is
// told when that has finished. The connections are made before the database thread starts, so its
// first result cannot be missed.
void MainWindow::startDatabase()
{
    auto *db = new DataBase(runNumber);
    dataBase = db;
    connect(db, &DataBase::sig_ResultConnectDB, this, &MainWindow::sl_SettingModel);
    connect(this, &MainWindow::sig_CloseDB, db, &DataBase::sl_closeDataBase);

    // The model is built now but gets no thread yet; sl_SettingModel does that when the database
    // is open. The connections stay right after that move, because Qt chooses between a direct and
    // a queued call when the signal is emitted.
    auto *model = new ClassModel(db->filePath());
    classModel = model;
    connect(model, &ClassModel::sig_ModelCreated, this, &MainWindow::sl_SettingTableView);

    connect(waiting, &Waiting::sig_insertDataToTable, db, &DataBase::sl_insertIntoTable);
    connect(db, &DataBase::sig_ResultInsertIntoTable, waiting, &Waiting::sl_DataIsInsered);
    connect(waiting, &Waiting::sig_refreshTable, model, &ClassModel::sl_refreshModel);
    connect(model, &ClassModel::sig_RefreshComplete, waiting, &Waiting::sl_RefreshComplete);
    connect(waiting, &Waiting::sig_deleteDataFromTable, db, &DataBase::sl_deleteDataFromTable);
    connect(db, &DataBase::sig_ResultDeleteFromTable, waiting, &Waiting::sl_DataIsDeleted);
    connect(waiting, &Waiting::sig_applyFilter, model, &ClassModel::sl_filterModel);
    connect(model, &ClassModel::sig_FilterComplete, waiting, &Waiting::sl_ApplyFilterCompleted);

    threadDataBase = std::make_unique<corvalde::WorkerThread>(db, QStringLiteral("DataBase"));
    // Queued so that the connection is opened in the database's thread: Qt allows an SQL
    // connection to be used only in the thread that created it.
    QMetaObject::invokeMethod(db, &DataBase::sl_connectToDataBase, Qt::QueuedConnection);
}

// Remembers what the widgets show as the state that counts as unchanged. The fields must match
// those in compareWithDevice: a setting added to one of the two and not the other is either missed
// or never compared.
void MainWindow::takeSnapshot()
{
    lastDurationText = ui->comboBoxDuration->currentText();
    // The limits of 1 to 160 fit into a quint8. compareWithDevice makes the same conversion, so
    // both sides are compared alike.
    lastDurationValue = quint8(spinBoxDurationCircle->value());
    lastOutputText = ui->comboBoxOutput->currentText();
    lastTurbo = ui->pushButtonTurbo->isChecked();
    lastEco = ui->pushButtonECO->isChecked();
    lastMute = ui->pushButtonMute->isChecked();
    lastTimeTableEnabled = ui->pushButtonEnableTT->isChecked();
    lastRelay1Text = ui->comboBoxRelay1->currentText();
    lastRelay2Text = ui->comboBoxRelay2->currentText();
    lastMinAlarmTime = quint8(ui->spinMinTimeAlarm->value());
    lastTimeTable = timeTableSnapshot();
}

// Compares the widgets with the last snapshot and does not talk to the device. Choices are
// compared by their text and not by their index.
bool MainWindow::compareWithDevice(int &changeKind) const
{
    const bool config = ui->comboBoxDuration->currentText() != lastDurationText
        || quint8(spinBoxDurationCircle->value()) != lastDurationValue
        || ui->comboBoxOutput->currentText() != lastOutputText || ui->pushButtonTurbo->isChecked() != lastTurbo
        || ui->pushButtonECO->isChecked() != lastEco || ui->pushButtonMute->isChecked() != lastMute
        || ui->pushButtonEnableTT->isChecked() != lastTimeTableEnabled
        || ui->comboBoxRelay1->currentText() != lastRelay1Text
        || ui->comboBoxRelay2->currentText() != lastRelay2Text
        || quint8(ui->spinMinTimeAlarm->value()) != lastMinAlarmTime;
    const bool timetable = timeTableDiffers();
    // 1 means the configuration, 2 the timetable, 3 both and 0 neither. A changed relay mode
    // together with an edited timetable row gives 3, and closeEvent picks its question by this
    // number.
    changeKind = config && timetable ? 3 : config ? 1 : timetable ? 2 : 0;
    return changeKind != 0;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The child window ends at once: it asks nothing, stores no settings and always returns 0, so
    // no new window follows.
    if (ashMode) {
        QCoreApplication::exit(0);
        event->accept();
        return;
    }
    int kind = 0;
    if (compareWithDevice(kind)) {
        QString text;
        if (kind == 1)
            text = tr("При закрытии программы измененные параметры конфигурации будут потеряны.\n"
                      "Вы хотите записать их в прибор?");
        else if (kind == 2)
            text = tr("При закрытии программы измененное расписание будет потеряно.\n"
                      "Вы хотите записать его в прибор?");
        else
            text = tr("При закрытии программы измененные параметры конфигурации и расписания будут потеряны.\n"
                      "Вы хотите записать их в прибор?");
        // The answer counts the buttons from 1: 1 writes and then closes, 2 closes without
        // writing, and another value, 0 for Escape included, keeps the window open.
        const int answer = corvalde::Dialogs::instance().choice(
            this, tr("Закрытие программы"), text,
            {tr("Записать и закрыть программу"), tr("Закрыть программу без записи"), tr("Отмена")}, 3);
        if (answer == 1) {
            event->ignore();
            // Set before the write starts, so the dialog already knows that a close is waiting on
            // it. The window stays open for now, and exitCode is left alone so that a pending
            // restart survives the write.
            waiting->closeAfterWrite = true;
            // The short delay lets this close event return before the write begins.
            QTimer::singleShot(kWriteAfterCloseDelay, this, [this] { sl_pushButtonWriteConfig_clicked(); });
            return;
        }
        if (answer != 2) {
            exitCode = 0; // a pending restart is dropped
            event->ignore();
            return;
        }
    }
    // Reached when nothing has changed or the user gives the changes up. The settings are stored
    // and the database is told to close before the event loop is asked to end.
    finishWork();
    QCoreApplication::exit(exitCode);
    event->accept();
}

void MainWindow::finishWork()
{
    writeSetting();
    // The slot runs in the database's thread, so this returns without waiting for the database to
    // be closed.
    emit sig_CloseDB();
}

void MainWindow::quitUnasked()
{
    // As a close without writing to the device; a pending restart is dropped.
    if (!ashMode)
        finishWork();
    exitCode = 0;
    // Ends the event loop directly and does not pass through closeEvent, so no question can hold
    // up the exit.
    QCoreApplication::exit(0);
}

// ---- Event-log database and view ----

void MainWindow::sl_SettingModel(ErrorDataBase err)
{
    if (err == DB_OK) {
        // The check makes a second DB_OK harmless: the model gets its thread and its
        // initialization once. When it is ready, sig_ModelCreated leads on to sl_SettingTableView.
        if (!threadClassModel && classModel) {
            ClassModel *model = classModel;
            threadClassModel = std::make_unique<corvalde::WorkerThread>(model, QStringLiteral("ClassModel"));
            QMetaObject::invokeMethod(model, &ClassModel::initialization, Qt::QueuedConnection);
        }
        return;
    }
    if (err == DB_ERROR_DELETE) {
        if (ashMode)
            debugLine(QStringLiteral("Database of this run could not be replaced: another copy runs, ending"));
        else
            corvalde::Dialogs::instance().message(
                this, corvalde::Dialogs::Icon::Critical, tr("Ошибка запуска программы"),
                tr("Конфигуратор Grelt-Т2, возможно, был уже запущен ранее. Программа будет закрыта"));
        // This works because the slot is called from the running event loop; an exit requested
        // before exec() would have no effect. Code 0 also ends runMainWindows instead of opening a
        // new window.
        QCoreApplication::exit(0);
        return;
    }
    // In child mode the other database errors show no box, and the window goes on with the
    // placeholder model.
    if (ashMode)
        return;
    QString text;
    if (err == DB_ERROR_OPEN)
        text = tr("Ошибка открытия БД!");
    else if (err == DB_ERROR_CREATE_TABLE)
        text = tr("Ошибка создания таблицы БД!");
    else
        text = tr("Непредвиденная ошибка БД!");
    corvalde::Dialogs::instance().message(this, corvalde::Dialogs::Icon::Critical, tr("Ошибка БД"), text);
}

// Takes the finished model into the view. The columns are hidden after setModel, because the
// header has no sections to hide until it has a model with columns.
void MainWindow::sl_SettingTableView(ModelForTableView *model)
{
    logModel = model;
    QTableView *view = ui->tableViewLog;
    view->setModel(model);
    for (int column : {0, 1, 2, 3})
        view->hideColumn(column);
    // Columns 4 and 5 are alternatives chosen by the date format menu: the first format shows 4
    // and hides 5, the second the other way round.
    if (dateFormatMenu->actions().at(0)->isChecked())
        view->hideColumn(5);
    else
        view->hideColumn(4);
    view->hideColumn(8);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->horizontalHeader()->setStretchLastSection(true);
    view->resizeColumnsToContents();
    // Replaces the widths just fitted to the contents. Both alternatives get 100, the hidden one
    // too, so a change of date format keeps the layout.
    for (int column : {4, 5, 6})
        view->setColumnWidth(column, 100);
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // One fixed height of 40 for the rows spares the view from measuring them, however long the
    // log is.
    view->verticalHeader()->setDefaultSectionSize(40);
    view->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    // UniqueConnection keeps a repeated call of this slot from connecting the menu twice, which
    // would open it twice per click.
    connect(view->horizontalHeader(), &QHeaderView::customContextMenuRequested, this,
            &MainWindow::sl_CustomMenuRequested, Qt::UniqueConnection);
}

// ---- The program ----

void setNebrixApplicationFont()
{
    corvalde::setDesignFont(QFont(QStringLiteral("Calibri"), 12));
}

int runMainWindows(const StartArguments &arguments)
{
    setNebrixApplicationFont();
    int run = 0;
    // Each round builds a window, runs the event loop and deletes the window. Exit code 0 ends the
    // program; another one, such as 999 after a change of language, starts the next round with the
    // run number raised by one.
    for (;;) {
        ++run;
        auto *window = new MainWindow(arguments, run);
        if (window->isAshMode())
            window->show();
        else
            window->showMaximized();
        const int code = QApplication::exec();
        // Deleted before the next window is built, so its threads have been told to end and its
        // objects let go by the time the new one sets up its own link and database.
        delete window;
        if (code == 0)
            return 0;
    }
}
