/*
 * Builds one coordinator's panel and keeps its display current: records and packets arriving at
 * the slots become texts, lamp colours and log lines, while clicks and typed commands leave as
 * signals. The constructor's order matters, because the dialogs must exist before they are wired
 * and the form before its widgets are touched. The code field, parameter field and full-status
 * slots store bits in the shared flags and then emit needUpdateFlagsDisable, so a listener can
 * work out what stays enabled. The connection and event browsers each have a counter that must be
 * reset whenever their text is cleared.
 */
#include "varnock/ui/coordwidget.h"

#include <QAction>
#include <QDebug>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegExpValidator>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTimer>

#include "common/ui/dialogs.h"
#include "common/ui/screenfit.h"
#include "varnock/link/connectionclass.h"
#include "varnock/ui/additionalstatusdialog.h"
#include "varnock/ui/greltasettingsdialog.h"
#include "varnock/ui/fittexts.h"
#include "varnock/ui/registrationdialog.h"
#include "varnock/ui/releconfig.h"
#include "varnock/ui/zflsettingsdialog.h"
#include "varnock/ui/varnockresources.h"

#include "ui_coordwidget.h"

namespace {
// The colours are bare "r,g,b,a" lists, the form lamp() wraps in rgba(...). kTransparent has alpha
// 0, so an unlit lamp lets whatever lies under it show through.
const QString kTransparent = QStringLiteral("255,255,255,0");
const QString kRed = QStringLiteral("255,0,0,80");
const QString kYellow = QStringLiteral("255,255,0,80");
const QString kSeparator(45, QLatin1Char('='));
// Lines of the event log left in view beside the panel.
constexpr int kEventLogLines = 5;

QString lamp(const QString &rgba)
{
    return QStringLiteral("background-color: rgba(%1)").arg(rgba);
}
// Callers pass true for a condition to report, such as a fault or a CRC mismatch. A bare string
// literal would choose this overload too, because a pointer converts to bool ahead of QString, so
// colours have to be passed as QString.
QString lamp(bool on)
{
    return lamp(on ? kRed : kTransparent);
}

// The column widths of the two device tables, as the link layer defines them
// with their headers.
const ConnectionClass &tableLayout()
{
    // Built on the first call and then kept, so both tables and repeated calls of
    // applyColumnWidths read the same object through the returned reference.
    static const ConnectionClass columns(QString(), 0);
    return columns;
}

} // namespace

// The parent decides the role of the widget. Without one it is a window that deletes itself on
// close, so it must be created with new, and nobody may use a plain pointer to it after closing.
CoordWidget::CoordWidget(QString title, uchar address, QWidget *parent) : QWidget(parent)
{
    initVarnockResources();
    // The panel's children in the order they have always been made: the
    // device dialogs, the panel's own menus and timer, then its form. The
    // model side opens the first three through the slots below.
    additionalStatus = new AdditionalStatusDialog(this);
    greltASettings = new GreltASettingsDialog(this);
    registration = new RegistrationDialog(this);
    releConfig = new ReleConfig(this);
    zflSettings = new ZflSettingsDialog(this);
    additionalStatus->setObjectName(QStringLiteral("additionalStatusDialog"));
    registration->setObjectName(QStringLiteral("registrationDialog"));
    ui = new Ui::CoordWidget;
    this->address = address;
    createMenus();

    // Gives the form's widget pointers their values. layOutPanel, buildMenuBar and
    // setupDeviceTables, among others, dereference them, so those calls cannot move above this
    // line; createMenus can run earlier because it uses no form widget.
    ui->setupUi(this);
    if (!parent) {
        setWindowTitle(title);
        setAttribute(Qt::WA_DeleteOnClose);
    }
    layOutPanel();
    buildMenuBar();

    wireCoordinatorCommands();
    wireAddressDialog();
    wireClearMemoryQuestions();
    wireFirmwareLoading();
    wireReleConfigDialog(title);
    wireZflSettingsDialog();

    setupDeviceTables();
    setupCoordinatorState();
    setupDeviceLogPage();
    wireClearDeviceLogQuestion();
    setupManualCommand();
    setupBrowsers();
    // The starting bits are set by hand because clearing an already empty QLineEdit emits no
    // textChanged. An empty code field counts as CodeEmpty, while an empty parameter field has
    // length 0, which is even, so ParamOdd starts off.
    setFlag(CodeEmpty, true);
    setFlag(ParamOdd, false);
    fitTexts(this);
}

// Creates everything as a child of the panel, so Qt frees it with the panel. The members are
// QPointers that turn null if an object dies earlier, which is what the null checks in the slots
// rely on. The connections are made later, by the wiring and set-up functions.
void CoordWidget::createMenus()
{
    hexValidator = new QRegExpValidator(this);
    menuBar = new QMenuBar(this);
    coordMenu = new QMenu(QStringLiteral("Координатор"), this);
    firmwareAction = new QAction(QStringLiteral("Загрузка ПО"), this);
    firmwareAshAction = new QAction(QStringLiteral("Загрузка ПО АШ"), this);
    releConfigAction = new QAction(QStringLiteral("Настройка реле"), this);
    contextMenu = new QMenu(this);
    clearConnectionAction = new QAction(QStringLiteral("Очистить"), this);
    clearEventAction = new QAction(QStringLiteral("Очистить"), this);
    clearManualAction = new QAction(QStringLiteral("Очистить"), this);
    targetKind = 0;

    updateAllVoltageAction = new QAction(QStringLiteral("Обновить напряжения ОУ"), this);
    restartAction = new QAction(QStringLiteral("Рестарт"), this);
    requestAddressAction = new QAction(QStringLiteral("Сообщить адрес координатора"), this);
    setAddressAction = new QAction(QStringLiteral("Установить адрес координатора"), this);
    clearMemoryAction = new QAction(QStringLiteral("Очистить память координатора"), this);
    clearMemoryRegAllAction = new QAction(QStringLiteral("Очистить память и зарегистрировать все ОУ"), this);
    submenuPool.clear();
    lockTimer = new QTimer(this);
    // Qt's default coarse timer may be off by about 5 percent, or 25 ms in 500 ms; the precise
    // type aims at millisecond accuracy.
    lockTimer->setTimerType(Qt::PreciseTimer);
    // The order is part of the protocol with the rest of the panel: the list position becomes the
    // combo box index, which typeCommandBox_activated switches on and sendCommandButton_clicked
    // sends as the recipient type.
    recipientNames = QStringList{QStringLiteral("Координатор"), QStringLiteral("Адрес"), QStringLiteral("ID")};

    menuBar->setObjectName(QStringLiteral("menuBar"));
    coordMenu->setObjectName(QStringLiteral("coordMenu"));
    firmwareAction->setObjectName(QStringLiteral("firmwareAction"));
    firmwareAshAction->setObjectName(QStringLiteral("firmwareAshAction"));
    releConfigAction->setObjectName(QStringLiteral("releConfigAction"));
    contextMenu->setObjectName(QStringLiteral("contextMenu"));
    clearConnectionAction->setObjectName(QStringLiteral("clearConnectionAction"));
    clearEventAction->setObjectName(QStringLiteral("clearEventAction"));
    clearManualAction->setObjectName(QStringLiteral("clearManualAction"));
    updateAllVoltageAction->setObjectName(QStringLiteral("updateAllVoltageAction"));
    restartAction->setObjectName(QStringLiteral("restartAction"));
    requestAddressAction->setObjectName(QStringLiteral("requestAddressAction"));
    setAddressAction->setObjectName(QStringLiteral("setAddressAction"));
    clearMemoryAction->setObjectName(QStringLiteral("clearMemoryAction"));
    clearMemoryRegAllAction->setObjectName(QStringLiteral("clearMemoryRegAllAction"));
    lockTimer->setObjectName(QStringLiteral("lockTimer"));
}

// The event log's least height is five text lines plus the document margin and the frame, each
// counted twice for top and bottom. With a line spacing of 16, a margin of 4 and a frame of 1 that
// is 80 + 8 + 2 = 90 pixels. The panel height is summed likewise from the tab bar, the commands
// page and two frame widths.
void CoordWidget::layOutPanel()
{
    // The commands page is shown whole where the screen has the room, and scrolls where it has not.
    const int commands = ui->panelTabWidget->indexOf(ui->commandTab);
    // removeTab takes the page out without deleting it, so it can be wrapped and put back at the
    // same index. Keeping the index matters because the tab titles below are assigned by fixed
    // numbers.
    ui->panelTabWidget->removeTab(commands);
    ui->panelTabWidget->insertTab(commands, corvalde::scrollable(ui->commandTab), QString());
    // Taking a tab out and putting it back can change the current one, so the first is selected
    // explicitly.
    ui->panelTabWidget->setCurrentIndex(0);
    // The event log keeps a few lines beside the taller panel: the window grows instead.
    ui->eventBrowser->setMinimumHeight(kEventLogLines * ui->eventBrowser->fontMetrics().lineSpacing()
                                       + 2 * int(ui->eventBrowser->document()->documentMargin())
                                       + 2 * ui->eventBrowser->frameWidth());
    corvalde::heightenWithinScreen(ui->panelTabWidget, ui->panelTabWidget->tabBar()->sizeHint().height()
                                                           + ui->commandTab->minimumSizeHint().height()
                                                           + 2 * ui->panelTabWidget->style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
    ui->panelTabWidget->setTabText(0, QStringLiteral("Управление"));
    ui->panelTabWidget->setTabText(1, QStringLiteral("Мониторинг"));
    ui->panelTabWidget->setTabText(2, QStringLiteral("Команды"));
    ui->panelEventSplitter->setSizes({300, 100});
}

void CoordWidget::buildMenuBar()
{
    coordMenu->addActions({updateAllVoltageAction, restartAction, requestAddressAction, setAddressAction,
                           clearMemoryAction, clearMemoryRegAllAction});
    menuBar->addMenu(coordMenu);
    menuBar->addAction(firmwareAction);
    menuBar->addAction(firmwareAshAction);
    menuBar->addAction(releConfigAction);
    // Both items concern coordinators with a loop board and stay hidden until
    // updateCoordinatorInfo has seen one.
    firmwareAshAction->setVisible(false);
    releConfigAction->setVisible(false);
    // A plain QWidget has no menu bar area of its own as QMainWindow has, so the bar is placed in
    // a layout of the form.
    ui->menuBarLayout->addWidget(menuBar);
}

void CoordWidget::setupDeviceTables()
{
    connect(ui->settingsTable, &QAbstractItemView::doubleClicked, this, &CoordWidget::settingDoubleClicked);
    connect(ui->settingsTable, &QWidget::customContextMenuRequested, this, &CoordWidget::settingsMenuRequested);
    connect(ui->monitorTable, &QWidget::customContextMenuRequested, this, &CoordWidget::monitorMenuRequested);
    // Qt emits customContextMenuRequested only under this policy; without it the two menu
    // connections above would never fire.
    ui->settingsTable->setContextMenuPolicy(Qt::CustomContextMenu);
    ui->monitorTable->setContextMenuPolicy(Qt::CustomContextMenu);
    applyColumnWidths();
}

void CoordWidget::setupCoordinatorState()
{
    ui->coordIDlabel->setText(QStringLiteral("%1:").arg(QStringLiteral("ID")));
    ui->coordVerLabel->setText(QStringLiteral("Версия ПО:"));
    ui->coordDateLabel->setText(QStringLiteral("Дата:"));
    ui->coordSystemLabel->setText(QStringLiteral("Система:"));
    ui->coordCRC32label->setText(QStringLiteral("CRC32"));
    for (QLabel *value : {ui->coordCurIDlabel, ui->coordCurVerLabel, ui->coordCurDateLabel, ui->coordCurSystemLabel,
                          ui->coordCurCRC32label})
        value->clear();
    ui->coordVerLabel_2->setText(QStringLiteral("Версия ПО АШ:"));
    ui->coordVerLabel_2->hide();
    ui->coordCurVerLabel_2->clear();
    ui->coordCurVerLabel_2->hide();

    const QList<QPair<QLabel *, QString>> lamps = {
        {ui->coordOpenLabel, QStringLiteral("Вскрытие")}, {ui->coordPowerLabel, QStringLiteral("Питание АШ")},
        {ui->coordRingLabel, QStringLiteral("Кольцо")},   {ui->coordKZ2label, QStringLiteral("КЗ 2")},
        {ui->coordKZ1label, QStringLiteral("КЗ 1")},
        {ui->coordPower1Label, QStringLiteral("Осн. питание")}, {ui->coordPower2Label, QStringLiteral("Рез. питание")},
        {ui->coordPowerBatLabel, QStringLiteral("Бат. часов")}, {ui->coordFailureLabel, QStringLiteral("Неиспр.")},
        {ui->coordDateTimeLabel, QStringLiteral("Дата и время:")}};
    // All lamps start unlit, so nothing is reported before the first status record arrives. Later
    // slots change the style only and leave these captions alone.
    for (const auto &l : lamps) {
        l.first->setStyleSheet(lamp(kTransparent));
        l.first->setText(l.second);
    }
    ui->coordStatusLabel->setText(QStringLiteral("Мониторинг"));
    ui->coordCancelButton->setText(QStringLiteral("Отмена"));
    ui->coordCancelButton->setToolTip(QStringLiteral("Отменить выполнение команды"));
    ui->coordSetDateTimeButton->setText(QStringLiteral("Установить дату и время"));
    // Shown only by updateCoordinatorInfo, once a coordinator with a loop board has answered.
    ui->releFrame->hide();
    // This connects a signal to a signal: the click leaves the panel directly as
    // clickedCancelButton, with no slot of the panel between.
    connect(ui->coordCancelButton, &QPushButton::clicked, this, &CoordWidget::clickedCancelButton);
    connect(ui->coordSetDateTimeButton, &QPushButton::clicked, this, &CoordWidget::setDateTimeButton_clicked);
}

void CoordWidget::setupManualCommand()
{
    // Connected first: clearing the fields below reports their state.
    connect(ui->typeCommandBox, QOverload<int>::of(&QComboBox::activated), this,
            &CoordWidget::typeCommandBox_activated);
    connect(ui->codeCommandLine, &QLineEdit::textChanged, this, &CoordWidget::codeCommandLine_textChanged);
    connect(ui->paramCommadLine, &QLineEdit::textChanged, this, &CoordWidget::paramCommadLine_textChanged);
    connect(ui->sendCommandButton, &QPushButton::clicked, this, &CoordWidget::sendCommandButton_clicked);

    // The validator has to match the whole text, so only hexadecimal digits can be typed, without
    // spaces or a 0x prefix. An empty field counts as unfinished input, so the user can still
    // delete everything.
    hexValidator->setRegExp(QRegExp(QStringLiteral("[0-9a-fA-F]+"), Qt::CaseSensitive));
    ui->manualComGroup->setTitle(QStringLiteral("Ручной ввод команды"));
    ui->typeCommandLabel->setText(QStringLiteral("Получатель"));
    for (int i = 0; i < recipientNames.size(); ++i) {
        ui->typeCommandBox->addItem(recipientNames.at(i));
        ui->typeCommandBox->setItemData(i, int(Qt::AlignHCenter), Qt::TextAlignmentRole);
    }
    // The field must hold IDs up to 4294967295, beyond the range of an int spin box. A double
    // holds such whole numbers exactly, and zero decimals make the field look like an integer one.
    ui->idDeviceSpin->setDecimals(0);
    // The activated signal comes only from a choice by the user, so the slot is called once by
    // hand to match the ID field to the item selected at the start.
    typeCommandBox_activated(ui->typeCommandBox->currentIndex());
    ui->codeCommandLabel->setText(QStringLiteral("Код команды\n(HEX)"));
    ui->codeCommandLine->setValidator(hexValidator);
    ui->codeCommandLine->setMaxLength(2);
    ui->codeCommandLine->clear();
    ui->codeCommandLine->setAlignment(Qt::AlignCenter);
    // Set directly for the same reason as the starting flags: clear() on an empty field may change
    // nothing and so report nothing.
    ui->codeCommandLine->setStyleSheet(lamp(kRed));
    ui->paramCommadLabel->setText(QStringLiteral("Параметры (HEX)"));
    ui->paramCommadLine->setValidator(hexValidator);
    // Every character typed is sent: the field holds what one command carries.
    ui->paramCommadLine->setMaxLength(kParamMaxLength);
    ui->paramCommadLine->clear();
}

void CoordWidget::setupBrowsers()
{
    connect(ui->connectionBrowser, &QWidget::customContextMenuRequested, this,
            &CoordWidget::connectionBrowser_customContextMenuRequested);
    connect(ui->manualCommandBrowser, &QWidget::customContextMenuRequested, this,
            &CoordWidget::manualCommandBrowser_customContextMenuRequested);
    connect(ui->eventBrowser, &QWidget::customContextMenuRequested, this,
            &CoordWidget::eventBrowser_customContextMenuRequested);
    connect(clearConnectionAction, &QAction::triggered, this, &CoordWidget::clearConnectionBrowser);
    // This browser has no counter to reset, so the action can call clear directly, while the other
    // two go through slots that also zero theirs.
    connect(clearManualAction, &QAction::triggered, ui->manualCommandBrowser, &QTextBrowser::clear);
    connect(clearEventAction, &QAction::triggered, this, &CoordWidget::clearEventBrowser);
    for (QWidget *browser : {static_cast<QWidget *>(ui->connectionBrowser),
                             static_cast<QWidget *>(ui->manualCommandBrowser),
                             static_cast<QWidget *>(ui->eventBrowser)})
        browser->setContextMenuPolicy(Qt::CustomContextMenu);
    ui->connectionBrowser->clear();
    ui->manualCommandBrowser->clear();
    ui->eventBrowser->clear();
    packetCount = 0;
    eventCount = 0;
}

CoordWidget::~CoordWidget()
{
    qDebug() << "delete CoordWidget";
    // Emitted while the form structure still exists and before the base class destroys the child
    // widgets, so a directly connected receiver still finds the panel's members in place.
    emit widgetIsClosed();
    // Frees only the structure of pointers; the widgets it points to are children of the panel and
    // are destroyed by the QWidget destructor.
    delete ui;
}

// A QWidget subclass does not draw a style sheet background by itself. Painting the PE_Widget
// primitive through the current style makes one set on the panel visible.
void CoordWidget::paintEvent(QPaintEvent *)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

// Sets or clears the given bits and leaves the others as they are: with flags 0x03, clearing 0x01
// leaves 0x02. It sends no signal, so a caller whose change affects the interface must emit
// needUpdateFlagsDisable afterwards.
void CoordWidget::setFlag(quint8 flag, bool on)
{
    flags = on ? quint8(flags | flag) : quint8(flags & ~flag);
}

void CoordWidget::applyColumnWidths()
{
    const ConnectionClass &columns = tableLayout();
    // A table without a model has no columns to size and is skipped, so the function has to run
    // again once a model is set.
    if (QTableView *table = ui->settingsTable; table->model()) {
        for (int c = 0; c < ConnectionClass::kSettingsColumns; ++c)
            setReadableColumnWidth(table, c, columns.settingsWidths[size_t(c)]);
        // The settings table shows all of its columns: the window is as wide as they need.
        corvalde::widenToColumns(table);
    }
    if (ui->monitorTable->model()) {
        for (int c = 0; c < ConnectionClass::kMonitorColumns; ++c)
            setReadableColumnWidth(ui->monitorTable, c, columns.monitorWidths[size_t(c)]);
    }
}

// ---- Browsers

void CoordWidget::addNewEvent(QString newEvent)
{
    // The browser is emptied as a whole, not trimmed line by line. After 300 events the count is
    // 300, so event 301 clears the text, becomes its first line and leaves the count at 1.
    if (eventCount > kMaxEvents - 1) {
        ui->eventBrowser->clear();
        eventCount = 0;
    }
    ui->eventBrowser->append(QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss:zzz"))
                             + QLatin1Char(' ') + newEvent);
    ++eventCount;
}

QString CoordWidget::packetLine(const QString &direction, const QString &packet)
{
    // All three values go into one arg() call, which replaces them together. With chained calls, a
    // percent sign and digit inside an earlier value could be taken for a placeholder.
    return QStringLiteral("%1 %2: %3")
        .arg(QTime::currentTime().toString(QStringLiteral("hh:mm:ss:zzz")), direction, packet);
}

void CoordWidget::transmitPacket(QString packet)
{
    // Sent and received packets share one count with a limit of 1000. If a sent packet is number
    // 1000, the answer to it clears the browser and stands there alone.
    if (packetCount > kMaxPackets - 1) {
        ui->connectionBrowser->clear();
        packetCount = 0;
    }
    ui->connectionBrowser->append(packetLine(QStringLiteral("S"), packet));
    ++packetCount;
}

void CoordWidget::receivePacket(QString packet)
{
    if (packetCount > kMaxPackets - 1) {
        ui->connectionBrowser->clear();
        packetCount = 0;
    }
    ui->connectionBrowser->append(packetLine(QStringLiteral("R"), packet));
    // The separator closes an exchange after the answer and is not counted, so the limit is in
    // packets and not in lines.
    ui->connectionBrowser->append(kSeparator);
    ++packetCount;
}

void CoordWidget::transmitManualPacket(QString packet)
{
    ui->manualCommandBrowser->append(packetLine(QStringLiteral("S"), packet));
}

void CoordWidget::receiveManualPacket(QString packet)
{
    ui->manualCommandBrowser->append(packetLine(QStringLiteral("R"), packet));
    ui->manualCommandBrowser->append(kSeparator);
}

// popup() returns at once while the menu stays open, so the menu has to be a lasting member and
// not a local object. The position is relative to the viewport of the scrolling widget, hence the
// mapping from there and not from the browser itself.
void CoordWidget::popUpContextMenu(QWidget *viewport, QPoint pos)
{
    if (contextMenu)
        contextMenu->popup(viewport->mapToGlobal(pos));
}

void CoordWidget::connectionBrowser_customContextMenuRequested(QPoint pos)
{
    if (!contextMenu)
        return;
    // One menu serves all three browsers and is refilled on each request. clear() deletes only
    // actions the menu owns; these belong to the panel, so they survive and can be added again.
    contextMenu->clear();
    contextMenu->addAction(clearConnectionAction);
    popUpContextMenu(ui->connectionBrowser->viewport(), pos);
}

void CoordWidget::eventBrowser_customContextMenuRequested(QPoint pos)
{
    if (!contextMenu)
        return;
    contextMenu->clear();
    contextMenu->addAction(clearEventAction);
    popUpContextMenu(ui->eventBrowser->viewport(), pos);
}

void CoordWidget::manualCommandBrowser_customContextMenuRequested(QPoint pos)
{
    if (!contextMenu)
        return;
    contextMenu->clear();
    contextMenu->addAction(clearManualAction);
    popUpContextMenu(ui->manualCommandBrowser->viewport(), pos);
}

// The count goes to zero with the text. Left at 900, for instance, it would make the browser clear
// itself again after only 100 more packets.
void CoordWidget::clearConnectionBrowser()
{
    ui->connectionBrowser->clear();
    packetCount = 0;
}

void CoordWidget::clearEventBrowser()
{
    ui->eventBrowser->clear();
    eventCount = 0;
}

// ---- Coordinator state

void CoordWidget::updateCoordinatorInfo(coordinatorInfo_t coordinatorInfo, uint CRC32)
{
    ui->coordCurIDlabel->setText(QString::number(coordinatorInfo.id));
    ui->coordCurVerLabel->setText(versionText(coordinatorInfo.version));
    ui->coordCurDateLabel->setText(manufactureDateText(coordinatorInfo.month, coordinatorInfo.year));
    switch (coordinatorInfo.systemType) {
    case 0: ui->coordCurSystemLabel->setText(QStringLiteral("Morvane")); break;
    case 1: ui->coordCurSystemLabel->setText(QStringLiteral("Pellan")); break;
    default: ui->coordCurSystemLabel->setText(QStringLiteral("Неизвестная")); break;
    }
    // Shown in hexadecimal without leading zeros, so 0x0000AB12 appears as "ab12". The field turns
    // red when the coordinator's value differs from the CRC32 passed in for comparison.
    ui->coordCurCRC32label->setText(QString::number(coordinatorInfo.configCRC32, 16));
    ui->coordCurCRC32label->setStyleSheet(lamp(coordinatorInfo.configCRC32 != CRC32));
    if (clearMemoryRegAllAction)
        clearMemoryRegAllAction->setVisible(coordinatorInfo.loopBoard != 1);

    // The loop board counts only if its version is not kNoStatusPollsVersion, whereas the
    // clear-and-register item above tests the board alone. A coordinator with a board and that
    // version therefore has the item hidden and the firmware, relay and device log parts
    // unavailable as well.
    const bool loopBoard =
        coordinatorInfo.loopBoard == 1 && coordinatorInfo.version != coordinatorInfo_t::kNoStatusPollsVersion;
    // Kept for firmwareTargetKind(): 1 with a usable loop board, 0 otherwise. It is rewritten with
    // each record, so it follows a change of coordinator.
    targetKind = loopBoard ? 1 : 0;
    if (firmwareAshAction)
        firmwareAshAction->setVisible(loopBoard);
    if (releConfigAction)
        releConfigAction->setVisible(loopBoard);
    ui->coordVerLabel_2->setVisible(loopBoard);
    ui->coordCurVerLabel_2->setVisible(loopBoard);
    if (loopBoard)
        ui->coordCurVerLabel_2->setText(versionText(coordinatorInfo.loopVersion));
    ui->releFrame->setVisible(loopBoard);
    ui->panelTabWidget->setTabEnabled(ui->panelTabWidget->indexOf(ui->deviceLogTab), loopBoard);
}

void CoordWidget::updateCoordStatus(QString status, coordStatus_t coordStatus)
{
    ui->coordStatusLabel->setText(status);
    ui->coordKZ1label->setStyleSheet(lamp(bool(coordStatus.shortCircuit1)));
    ui->coordKZ2label->setStyleSheet(lamp(bool(coordStatus.shortCircuit2)));
    ui->coordRingLabel->setStyleSheet(lamp(bool(coordStatus.ringBreak)));
    ui->coordOpenLabel->setStyleSheet(lamp(bool(coordStatus.opened)));
    ui->coordPowerLabel->setStyleSheet(lamp(bool(coordStatus.loopPowerFault)));
}

void CoordWidget::updateCoordFullStatus(fullStatusDevice_t fullStatusDevice)
{
    ui->coordPower1Label->setStyleSheet(lamp(bool(fullStatusDevice.mainPowerFault)));
    ui->coordPower2Label->setStyleSheet(lamp(bool(fullStatusDevice.backupPowerFault)));
    ui->coordFailureLabel->setStyleSheet(lamp(bool(fullStatusDevice.criticalFault)));
    ui->coordPowerBatLabel->setStyleSheet(lamp(bool(fullStatusDevice.clockBatteryFault)));
    // A clock fault outranks an invalid time: with both reported the caption is red and the field
    // disabled. An invalid time alone only turns it yellow and leaves the field enabled, as the
    // clock itself still works.
    if (fullStatusDevice.clockFault) {
        ui->coordDateTimeLabel->setStyleSheet(lamp(kRed));
        ui->coordDateTime->setEnabled(false);
        setFlag(ClockUnavailable, true);
    } else {
        ui->coordDateTimeLabel->setStyleSheet(lamp(fullStatusDevice.timeInvalid ? kYellow : kTransparent));
        ui->coordDateTime->setEnabled(true);
        setFlag(ClockUnavailable, false);
    }
    setFlag(LogLocked, fullStatusDevice.journalFault);
    // Sent once, after both the clock and the log bits are stored, so a listener that reads the
    // flags sees the two new values together.
    emit needUpdateFlagsDisable();
}

void CoordWidget::updatePowerRele(reportPowerRele_t reportPowerRele)
{
    ui->coordCurPower1Label->setText(voltageText(reportPowerRele.mainVoltage));
    ui->coordCurPower2Label->setText(voltageText(reportPowerRele.backupVoltage));
    ui->coordCurPowerBatLabel->setText(voltageText(reportPowerRele.clockBatteryVoltage));
}

void CoordWidget::updateDateTimeRele(dateTimeRele_t dateTimeRele)
{
    ui->coordDateTime->setDateTime(dateTimeRele.toDateTime());
}

// ---- Dialogs of the model side

void CoordWidget::openGreltASettingsDialog(uchar address, greltASettingsData_t settings, bool angle)
{
    if (!greltASettings)
        return;
    // The address is a uchar, which arg() takes as a number and not as a character, so address 7
    // gives "Адрес 7. Настройка чувствительности".
    greltASettings->setWindowTitle(
        QStringLiteral("%1 %2. %3").arg(QStringLiteral("Адрес")).arg(address).arg(QStringLiteral("Настройка чувствительности")));
    greltASettings->openGreltASettingsDialog(address, settings, angle);
    greltASettings->show();
}

// Prepares the dialog for another device but fills in no line texts; those are set separately
// through the dialog's setAdditionalStatus. The address is not needed because the title is the
// name alone.
void CoordWidget::showAdditionalStatus(uchar, QString name, uchar countStatus)
{
    if (!additionalStatus)
        return;
    additionalStatus->setWindowTitle(name);
    // No line of the device shown before remains.
    additionalStatus->clearAdditionalStatus();
    additionalStatus->setCountAdditionalStatus(countStatus);
    additionalStatus->show();
}

void CoordWidget::prepareOpenRegistrationDialog(infoRegistrationDialog_t info)
{
    if (!registration)
        return;
    registration->show();
    // The title carries two addresses: the panel's own, then the one being registered. Coordinator
    // 3 and address 12 give "Координатор 3. Регистрация адреса 12".
    registration->openRegistrationDialog(QStringLiteral("%1 %2. %3 %4")
                                             .arg(QStringLiteral("Координатор"))
                                             .arg(address)
                                             .arg(QStringLiteral("Регистрация адреса"))
                                             .arg(info.address),
                                         info);
}

// ---- Manual command

void CoordWidget::typeCommandBox_activated(int index)
{
    // The cases follow the order of recipientNames: 1 is an address, 2 an ID, and the coordinator
    // falls to the default, which needs no number and hides the field. A new recipient needs a
    // change in both places.
    switch (index) {
    case 1:
        ui->idDeviceLabel->show();
        ui->idDeviceSpin->show();
        // Narrowing the range also moves the current value into it: an ID of 0 becomes address 1,
        // and one above kLoopAddressMax becomes that maximum.
        ui->idDeviceSpin->setRange(1, kLoopAddressMax);
        ui->typeCommandBox->setStyleSheet(QStringLiteral("QComboBox {   padding-left: 30px;}"));
        ui->idDeviceLabel->setText(QStringLiteral("%1 (DEC)").arg(QStringLiteral("Адрес")));
        break;
    case 2:
        ui->idDeviceLabel->show();
        ui->idDeviceSpin->show();
        ui->idDeviceSpin->setRange(0, 4294967295.0);
        ui->typeCommandBox->setStyleSheet(QStringLiteral("QComboBox {   padding-left: 40px;}"));
        ui->idDeviceLabel->setText(QStringLiteral("%1 (DEC)").arg(QStringLiteral("ID")));
        break;
    default:
        ui->idDeviceLabel->hide();
        ui->idDeviceSpin->hide();
        ui->typeCommandBox->setStyleSheet(QStringLiteral("QComboBox {   padding-left: 10px;}"));
        break;
    }
}

void CoordWidget::codeCommandLine_textChanged(QString arg1)
{
    ui->codeCommandLine->setStyleSheet(lamp(arg1.isEmpty() ? kRed : kTransparent));
    // Only emptiness is tested, so a single digit already clears the flag and the red colour.
    setFlag(CodeEmpty, arg1.isEmpty());
    emit needUpdateFlagsDisable();
}

void CoordWidget::paramCommadLine_textChanged(QString arg1)
{
    // Two hexadecimal digits make one byte, so an odd length leaves half a byte: "0A1" turns red
    // and sets ParamOdd, "0A1B" does not. An empty field is even and passes, for commands without
    // parameters. The limit of 150 characters gives 75 bytes.
    const bool odd = arg1.size() % 2 != 0;
    ui->paramCommadLine->setStyleSheet(lamp(odd ? kRed : kTransparent));
    setFlag(ParamOdd, odd);
    emit needUpdateFlagsDisable();
}

void CoordWidget::sendCommandButton_clicked()
{
    // qRound64 is needed because IDs above 2147483647 do not fit the int that qRound returns; the
    // field's range ends at 4294967295, which fits uint. For the coordinator the hidden field's
    // value is sent along too, so the recipient type tells whether it counts.
    emit manualCommand(uchar(ui->typeCommandBox->currentIndex()), uint(qRound64(ui->idDeviceSpin->value())),
                       ui->codeCommandLine->text(), ui->paramCommadLine->text());
}

// ---- The relay dialog and the loop device's configuration dialog

void CoordWidget::haveCommandFromDeviceToDialog(uchar address, uchar numDialog, uchar command, dataDeviceDialog_t)
{
    // Only dialog number 0 is handled here. Command 1 titles and shows the dialog and command 2
    // closes it; other commands change nothing in the panel and matter only to the dialog, which
    // receives the same signal itself.
    if (numDialog != 0 || !zflSettings)
        return;
    if (command == 1) {
        zflSettings->setWindowTitle(QStringLiteral("%1 %2. %3").arg(QStringLiteral("Адрес")).arg(address).arg(
            QStringLiteral("Конфигурирование")));
        zflSettings->show();
    } else if (command == 2) {
        closeDeviceDialog();
    }
}

void CoordWidget::closeDeviceDialog()
{
    // A dialog hidden by its write ends without a finished notification.
    if (zflSettings && zflSettings->isVisible())
        zflSettings->close();
}

void CoordWidget::wireReleConfigDialog(const QString &title)
{
    // Both parts go into a single arg() call, so a percent sign in the panel's title cannot
    // disturb the second part.
    releConfig->setWindowTitle(QStringLiteral("%1. %2").arg(title, QStringLiteral("Настройка реле")));
    // The menu item asks the dialog to read the relays first; it shows itself once they are read.
    connect(releConfigAction, &QAction::triggered, releConfig, &ReleConfig::initReadReleConfig, Qt::QueuedConnection);
    // Being queued, the call runs from the event loop after the dialog's emitting function has
    // returned, not in the middle of it.
    connect(releConfig, &ReleConfig::readyToStart, releConfig, &QWidget::show, Qt::QueuedConnection);
    connect(releConfig, &ReleConfig::startFastWorkConnection, this, &CoordWidget::startFastWorkConnection);
    connect(releConfig, &ReleConfig::finishReleConfig, releConfig, &QWidget::close);
    connect(releConfig, &ReleConfig::setMeDisable, this, &CoordWidget::setReleConfigDisable);
    connect(releConfig, &ReleConfig::setMeEnable, this, &CoordWidget::setReleConfigEnable);
}

void CoordWidget::wireZflSettingsDialog()
{
    connect(zflSettings, &QDialog::finished, this, &CoordWidget::finishedZflSettingsDialog);
    connect(zflSettings, &ZflSettingsDialog::commandFromDialogToDevice, this, &CoordWidget::commandFromDialogToDevice);
    // The panel opens or closes the dialog first, then the dialog takes the command.
    connect(this, &CoordWidget::commandFromDeviceToDialog, this, &CoordWidget::haveCommandFromDeviceToDialog);
    // Direct connections run in the order they were made, so this one has to stay after the
    // panel's own. On command 1 the dialog is then already titled and visible when it handles the
    // data.
    connect(this, &CoordWidget::commandFromDeviceToDialog, zflSettings, &ZflSettingsDialog::commandFromDeviceToDialog);
}

void CoordWidget::setReleConfigDisable()
{
    if (releConfig)
        releConfig->setEnabled(false);
}

void CoordWidget::setReleConfigEnable()
{
    if (releConfig)
        releConfig->setEnabled(true);
}

// Closing the dialog from closeDeviceDialog ends here too, not only closing by the user. The
// notice carries command 2, the number that means closing in the other direction as well, with
// address 0 instead of the device's and an empty data record.
void CoordWidget::finishedZflSettingsDialog()
{
    emit commandFromDialogToDevice(0, 0, 2, dataDeviceDialog_t());
}
