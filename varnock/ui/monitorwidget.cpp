/*
 * Runs the main window: it picks the serial port, keeps one set of objects per coordinator address
 * and links each set to the windows. A set is a ModelWork, a ConnectionClass and a
 * ConnectionStateMachine; the last works in the serial thread and shares one ComPortWork with the
 * others. Choosing a port or updating the address list drops the sets and builds new ones through
 * addNewConnection. The built-in panel serves the current coordinator, and openCoordWidget can
 * give a coordinator a window of its own. The address box lists those without one, and activating
 * an entry makes it current.
 */
#include "varnock/ui/monitorwidget.h"

#include "ui_monitorwidget.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <algorithm>
#include <QDebug>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QStyleOption>

#include "common/core/inifile.h"
#include "common/core/signalquit.h"
#include "common/ui/dialogs.h"
#include "varnock/link/comportwork.h"
#include "varnock/link/connectionclass.h"
#include "varnock/link/coordinatorwiring.h"
#include "varnock/link/logfile.h"
#include "varnock/link/modelwork.h"
#include "varnock/ui/additionalstatusdialog.h"
#include "varnock/ui/coordwidget.h"
#include "varnock/ui/greltasettingsdialog.h"
#include "varnock/ui/registrationdialog.h"
#include "varnock/ui/releconfig.h"
#include "varnock/ui/varnockresources.h"

namespace {

const QString kSection = QStringLiteral("Config");
const QString kPortKey = QStringLiteral("Port");
const QString kListTitle = QStringLiteral("Обновление списка координаторов");
const QString kFound = QStringLiteral("Найдено");

QFont pointFont(const QFont &base, int points)
{
    QFont font = base;
    font.setPointSize(points);
    return font;
}

// The item equal to text, searched from the last down to the second; the first otherwise.
int findPort(const QComboBox *box, const QString &text)
{
    for (int i = box->count() - 1; i > 0; --i) {
        if (box->itemText(i) == text)
            return i;
    }
    // 0 stands for both a match at the first item and no match, so a caller that needs the
    // difference has to compare the text afterwards.
    return 0;
}

} // namespace

// The order matters here: the panel takes over the window title, the signals are connected before
// the threads take the objects, and the first port scan comes last, when its answer can already be
// received.
MonitorWidget::MonitorWidget(QWidget *parent, const LinkTimings &linkTimings)
    : QWidget(parent), ui(new Ui::MonitorWidget), timings(linkTimings)
{
    initVarnockResources();
    eventLogFile = new LogFile;
    // It has no parent because a QObject with a parent can't be moved to another thread.
    comLogFile = new LogFile;
    auto *portOwner = new ComPortWork;
    comPortWork = portOwner;
    ui->setupUi(this);

    setWindowTitle(QStringLiteral("Конфигуратор Morvane-ZEZ") + QLatin1Char(' ') + QStringLiteral("V2.19"));
    ui->PortLabel->setText(QStringLiteral("Порт"));
    ui->UpdateBut->setToolTip(QStringLiteral("Обновить"));
    // The form's width of the port box is a least width: the box is as wide as
    // its longest port, so that the chosen one reads whole, and the strip
    // around it (600 in the form) as wide as its controls then need.
    ui->COMcomboBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ui->COMcomboBox->setMaximumWidth(QWIDGETSIZE_MAX);
    ui->groupBox->setMaximumWidth(QWIDGETSIZE_MAX);
    ui->groupBox->setSizePolicy(QSizePolicy::Fixed, ui->groupBox->sizePolicy().verticalPolicy());

    const corvalde::IniFile settings(QString::fromLatin1(kSettingsFile));
    // Kept for portsChanged, which uses it when the box had no port selected before the scan.
    savedPortName = settings.readString(kSection, kPortKey, QString());
    qDebug() << "saved port" << savedPortName;

    // Address 1 matches the first connection that is made after a port is chosen.
    mainCoordWidget = new CoordWidget(windowTitle(), 1, this);
    ui->widgetLayout->addWidget(mainCoordWidget);

    const auto q = Qt::QueuedConnection;
    connect(this, &MonitorWidget::setNewEvent, mainCoordWidget, &CoordWidget::addNewEvent, q);
    connect(mainCoordWidget, &CoordWidget::setDisabledAddrBox, ui->addressBox, &QWidget::setDisabled);
    connect(ui->addAddrButton, &QPushButton::clicked, this, &MonitorWidget::addAddressCoord);
    connect(this, &MonitorWidget::startLog, eventLogFile, &LogFile::startLog);
    connect(this, &MonitorWidget::stopLog, eventLogFile, &LogFile::stopLog);
    connect(eventLogFile, &LogFile::ready, this, &MonitorWidget::logReady);
    connect(this, &MonitorWidget::eventComLog, comLogFile, &LogFile::eventLog);
    // The same signal also feeds the panel, so a line emitted by this window appears on screen and
    // in the event log.
    connect(this, &MonitorWidget::setNewEvent, eventLogFile, &LogFile::eventLog, q);
    connect(ui->UpdateBut, &QPushButton::clicked, portOwner, &ComPortWork::updatePorts);
    connect(portOwner, &ComPortWork::portsChanged, this, &MonitorWidget::portsChanged);

    // The packet log is opened once, before it moves to its thread.
    comLogFile->startLog(QStringLiteral("communication"));
    logThread = std::make_unique<corvalde::WorkerThread>(eventLogFile, QStringLiteral("log"));
    comLogFile->moveToThread(logThread->thread());
    connect(logThread->thread(), &QThread::finished, eventLogFile, &LogFile::closeThread);
    connect(logThread->thread(), &QThread::finished, comLogFile, &LogFile::closeThread);
    // Slots run in the order they were connected, so closeThread is done with the file before the
    // object is marked for deletion.
    connect(logThread->thread(), &QThread::finished, comLogFile, &QObject::deleteLater);
    serialThread = std::make_unique<corvalde::WorkerThread>(portOwner, QStringLiteral("serial"));
    connect(serialThread->thread(), &QThread::finished, portOwner, &ComPortWork::finishedWork);

    setAddressButtonsEnabled(false);
    // Starts the first scan as if the refresh button had been pressed. The list then comes back
    // through portsChanged, which also opens the first connection.
    emit ui->UpdateBut->clicked(false);
    corvalde::SignalQuit::setQuit(this, [this] { quitUnasked(); });
}

// The serial thread ends before the log thread, so the log files are still open while the links
// finish. The coordinators' own windows have no parent, so Qt wouldn't delete them with this one.
MonitorWidget::~MonitorWidget()
{
    spareThread.quit();
    spareThread.wait();
    serialThread.reset();
    logThread.reset();
    for (const CoordConnection &entry : qAsConst(connections))
        delete entry.coordWidget.data();
    delete ui;
}

CoordWidget *MonitorWidget::panel() const
{
    return mainCoordWidget;
}

// A plain QWidget subclass doesn't draw the background of its style sheet unless it paints
// PE_Widget itself.
void MonitorWidget::paintEvent(QPaintEvent *)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void MonitorWidget::setAddressButtonsEnabled(bool enabled)
{
    ui->openWindowButton->setEnabled(enabled);
    ui->deleteAddrButton->setEnabled(enabled);
}

// Refills the port box and tries to keep the chosen port. While that port is still listed, the
// connections go on undisturbed. If it is gone, the first port is taken and the connections are
// rebuilt: with COM5 chosen and COM3 and COM4 found, COM3 is activated. An empty list just empties
// the box and leaves the connections alone.
void MonitorWidget::portsChanged(QStringList ports)
{
    const QString remembered = ui->COMcomboBox->currentText();
    ui->COMcomboBox->clear();
    if (ports.isEmpty())
        return;
    ui->COMcomboBox->addItems(ports);
    if (!remembered.isEmpty()) {
        ui->COMcomboBox->setCurrentIndex(findPort(ui->COMcomboBox, remembered));
        if (ui->COMcomboBox->currentText() != remembered)
            on_COMcomboBox_activated(ui->COMcomboBox->currentText());
        return;
    }
    // Nothing was selected before, so the port from the settings file is looked for, with the
    // first one as the fallback. setCurrentIndex doesn't emit activated, hence the direct call of
    // the slot.
    ui->COMcomboBox->setCurrentIndex(findPort(ui->COMcomboBox, savedPortName));
    on_COMcomboBox_activated(ui->COMcomboBox->currentText());
}

// Status 0 colours the address label yellow, 1 green and other values red. Status 2 is the one
// that marks the port label red as well.
void MonitorWidget::updateConnectionStatus(uchar connectionStatus)
{
    const QString red = QStringLiteral("background-color: rgba(255, 0, 0, 80)");
    const QString none = QStringLiteral("default");
    switch (connectionStatus) {
    case 0:
        ui->PortLabel->setStyleSheet(none);
        ui->addressLabel->setStyleSheet(QStringLiteral("background-color: rgba(255, 255, 0, 80)"));
        break;
    case 1:
        ui->PortLabel->setStyleSheet(none);
        ui->addressLabel->setStyleSheet(QStringLiteral("background-color: rgba(0, 255, 0, 80)"));
        break;
    case 2:
        ui->PortLabel->setStyleSheet(red);
        ui->addressLabel->setStyleSheet(red);
        break;
    default:
        ui->PortLabel->setStyleSheet(none);
        ui->addressLabel->setStyleSheet(red);
        break;
    }
}

// Starts afresh on another port: new event log, no old sets, one connection to address 1.
// addNewConnection takes the port name from the box, so the box has to show the port already when
// this is called directly.
void MonitorWidget::on_COMcomboBox_activated(QString arg1)
{
    emit startLog(arg1);
    deleteAllConnections();
    addNewConnection(1);
    emit ChangePort(arg1);
}

// The start line waits for the log's ready signal, because the log is started through a signal and
// may not be open yet when startLog returns.
void MonitorWidget::logReady()
{
    emit setNewEvent(QStringLiteral("%1 %2").arg(QStringLiteral("Старт записи в лог"), ui->COMcomboBox->currentText()));
}

void MonitorWidget::closeEvent(QCloseEvent *event)
{
    // Ignored beforehand, so that every way out except a confirmed Yes keeps the window open.
    event->ignore();
    const QFont font = pointFont(this->font(), 12);
    // Over this window, not the screen: the box belongs to it.
    const int answer = corvalde::Dialogs::instance().choice(
        this, windowTitle(), QStringLiteral("Завершить работу?"),
        {tr("Да"), tr("Нет")}, 2, [font](QMessageBox &box) {
            box.setFont(font);
            box.setDefaultButton(qobject_cast<QPushButton *>(box.buttons().value(0)));
        });
    // 1 stands for the first of the two buttons. No and other results leave the window as it was.
    if (answer != 1)
        return;
    finishWork();
    event->accept();
}

// Closing with a Yes and quitUnasked share this. The separate windows are deleted here because, as
// parentless top-level windows, they would outlive the main one. Their guarded pointers become
// null, so the destructor's own pass finds nothing left to delete. A failed save is logged and
// doesn't stop the exit.
void MonitorWidget::finishWork()
{
    for (const CoordConnection &entry : qAsConst(connections))
        delete entry.coordWidget.data();
    corvalde::IniFile settings(QString::fromLatin1(kSettingsFile));
    if (!settings.writeString(kSection, kPortKey, ui->COMcomboBox->currentText()))
        qWarning() << "cannot save" << kSettingsFile << settings.errorString();
}

// Does what closeEvent does after a Yes, without the question, and then ends the event loop.
void MonitorWidget::quitUnasked()
{
    finishWork();
    QCoreApplication::quit();
}

// Joins one connection to the panel that all connections share, so it runs once for each set.
// Queued delivery lets a slot finish before the answer to its signal arrives; for instance,
// updateFlagsDisable emits resultDisableInterface back to the connection that triggered it. Queued
// arguments have to be types known to Qt's meta-type system. connectOwnWindow is the counterpart
// for separate windows, so a new signal usually has to be added in both.
void MonitorWidget::connectPanel(ConnectionClass *c, CoordWidget *w)
{
    const auto q = Qt::QueuedConnection;
    using C = ConnectionClass;
    using P = CoordWidget;

    // Requests of the panel; every connection takes them, the current one acts.
    connect(w, &P::resultDisableInterface, c, &C::checkResultDisableInterface, q);
    connect(w, &P::startSetAddress, c, &C::checkSetAddress, q);
    connect(w, &P::sendCommandCoordinator, c, &C::checkSendCommandCoordinator, q);
    connect(w, &P::startUpdateFirmware, c, &C::checkStartUpdateFirmware, q);
    connect(w, &P::stopUpdateFirmware, c, &C::checkStopUpdateFirmware, q);
    connect(w, &P::needUpdateFlagsDisable, c, &C::checkNeedUpdateFlagsDisable, q);
    connect(w, &P::manualCommand, c, &C::checkManualCommand, q);
    connect(w, &P::setDateTimeRele, c, &C::checkSetDateTimeRele, q);
    connect(w, &P::startReadLogRele, c, &C::checkStartReadLogRele, q);
    connect(w, &P::clearLogRele, c, &C::checkClearLogRele, q);
    connect(w, &P::openSettingsMenu, c, &C::checkOpenSettingsMenu, q);
    connect(w, &P::openMonitorMenu, c, &C::checkOpenMonitorMenu, q);
    connect(w, &P::startRestart, c, &C::checkRestartCoord, q);
    connect(w, &P::startFastWorkConnection, c, &C::checkStartFastWorkConnection, q);
    connect(w, &P::startUpdateAllVoltage, c, &C::checkUpdateAllVoltage, q);
    connect(w, &P::startRequestAddress, c, &C::checkRequestAddress, q);
    connect(w, &P::clickedCancelButton, c, &C::prepareStopIsPressed, q);
    connect(w, &P::settingDoubleClicked, c, &C::checkSettingDoubleClicked, q);
    // The panel's own event lines go once, with the current coordinator's prefix.
    connect(w, &P::setNewEvent, c, [c](const QString &text) {
        // With three connections this runs three times for one line; the test lets just the
        // current one pass it on.
        if (c->isCurrent())
            c->prepareNewEvent(text);
    }, q);

    RegistrationDialog *registration = w->registrationDialog();
    connect(registration, &RegistrationDialog::startUpdateRegistrationList, c,
            &C::prepareStartUpdateRegistrationList, q);
    connect(registration, &RegistrationDialog::stopUpdateRegistrationList, c, &C::prepareStopIsPressed, q);
    // Closing the registration dialog by Escape or the title bar stops the list update in the same
    // way as its own stop signal.
    connect(registration, &QDialog::rejected, c, &C::prepareStopIsPressed, q);
    connect(registration, &RegistrationDialog::startRegistration, c, &C::prepareStartRegistration, q);
    connect(registration, &RegistrationDialog::startIDindDetection, c, &C::prepareStartIDindDetection, q);
    GreltASettingsDialog *grelt = w->greltASettingsDialog();
    connect(grelt, &GreltASettingsDialog::doneGreltASettingsDialog, c, &C::prepareDoneGreltASettingsDialog, q);
    // finished comes however the dialog is closed, so the connection learns of it even when
    // nothing was saved.
    connect(grelt, &QDialog::finished, c, &C::prepareRejectGreltASettingsDialog, q);
    ReleConfig *rele = w->releConfigDialog();
    connect(rele, &ReleConfig::getReleConfig, c, &C::prepareGetReleConfig, q);
    connect(rele, &ReleConfig::writeReleConfig, c, &C::prepareWriteReleConfig, q);
    connect(w, &P::commandFromDialogToDevice, c, &C::checkCommandFromDialogToDevice, q);

    // State of the current coordinator to the panel.
    connect(c, &C::setNewEvent, w, &P::addNewEvent, q);
    connect(c, &C::transmitPacket, w, &P::transmitPacket, q);
    connect(c, &C::receivePacket, w, &P::receivePacket, q);
    connect(c, &C::transmitManualPacket, w, &P::transmitManualPacket, q);
    connect(c, &C::receiveManualPacket, w, &P::receiveManualPacket, q);
    connect(c, &C::setModelSettingsTable, w, &P::setModelSettingsTable, q);
    connect(c, &C::setModelMonitorTable, w, &P::setModelMonitorTable, q);
    connect(c, &C::updateFlagsDisable, w, &P::updateFlagsDisable, q);
    connect(c, &C::updateCoordinatorInfo, w, &P::updateCoordinatorInfo, q);
    connect(c, &C::updateCoordStatus, w, &P::updateCoordStatus, q);
    connect(c, &C::updateCoordFullStatus, w, &P::updateCoordFullStatus, q);
    connect(c, &C::addActionsSettingsMenu, w, &P::addActionsSettingsMenu, q);
    connect(c, &C::addActionsMonitorMenu, w, &P::addActionsMonitorMenu, q);
    connect(c, &C::showAdditionalStatus, w, &P::showAdditionalStatus, q);
    // This dialog just receives here, which is why dropConnection has no separate step for it:
    // disconnecting the connection's own signals is enough.
    AdditionalStatusDialog *additional = w->additionalStatusDialog();
    connect(c, &C::setAdditionalStatus, additional, &AdditionalStatusDialog::setAdditionalStatus, q);
    connect(c, &C::closeAdditionalStatus, additional, &QWidget::close, q);
    connect(c, &C::openRegistrationDialog, w, &P::prepareOpenRegistrationDialog, q);
    connect(c, &C::updateRegistrationList, registration, &RegistrationDialog::updateRegistrationList, q);
    connect(c, &C::stopUpdateRegistrationList, registration, &RegistrationDialog::haveStopUpdateRegistrationList, q);
    connect(c, &C::updatePowerRele, w, &P::updatePowerRele, q);
    connect(c, &C::updateDateTimeRele, w, &P::updateDateTimeRele, q);
    connect(c, &C::addLogReleEvent, w, &P::addLogReleEvent, q);
    connect(c, &C::openGreltASettingsDialog, w, &P::openGreltASettingsDialog, q);
    connect(c, &C::closeGreltASettingsDialog, grelt, &QWidget::close, q);
    connect(c, &C::recReleConfig, rele, &ReleConfig::recReleConfig, q);
    connect(c, &C::doneWriteReleConfig, rele, &ReleConfig::doneWriteReleConfig, q);
    connect(c, &C::stopReleConfig, rele, &ReleConfig::stopReleConfig, q);
    connect(c, &C::commandFromDeviceToDialog, w, &P::commandFromDeviceToDialog, q);
}

// Builds the set of objects for one address, wires it, starts it and makes it current. An address
// that already has a set is left alone, so a duplicate neither restarts it nor adds a second entry
// to the box.
void MonitorWidget::addNewConnection(uchar address)
{
    for (const CoordConnection &entry : qAsConst(connections)) {
        if (entry.address == address)
            return;
    }
    const QString portName = ui->COMcomboBox->currentText();
    auto *work = new ModelWork(this);
    auto *connection = new ConnectionClass(portName, address, this);
    // Without a parent, since it moves to the serial thread below. The other two objects stay in
    // this thread and belong to this window.
    auto *link = new ConnectionStateMachine(address);
    link->timings = timings;
    const auto q = Qt::QueuedConnection;

    // These broadcasts reach the connections of every set; the check slots get them all and the
    // address travels along where it matters.
    connect(this, &MonitorWidget::ChangePort, connection, &ConnectionClass::setPortName, q);
    connect(this, &MonitorWidget::changeCurrentAddres, connection, &ConnectionClass::changeCurrentAddres, q);
    connect(this, &MonitorWidget::startUpdateAddressList, connection, &ConnectionClass::checkStartUpdateAddressList, q);
    connect(this, &MonitorWidget::stopUpdateAddressList, connection, &ConnectionClass::checkStopUpdateAddressList, q);
    connect(ui->openWindowButton, &QPushButton::clicked, connection, &ConnectionClass::checkOpenCoordWidget);
    connect(ui->deleteAddrButton, &QPushButton::clicked, connection, &ConnectionClass::checkDeleteAddressCoord);
    connect(this, &MonitorWidget::ChangePort, link, &ConnectionStateMachine::setPortName, q);

    connectPanel(connection, mainCoordWidget);
    connect(connection, &ConnectionClass::setNewEvent, eventLogFile, &LogFile::eventLog, q);
    connect(connection, &ConnectionClass::eventComLog, this, &MonitorWidget::eventComLog, q);
    connect(connection, &ConnectionClass::updateConnectionStatus, this, &MonitorWidget::updateConnectionStatus, q);
    connect(connection, &ConnectionClass::resultUpdateAddressList, this, &MonitorWidget::resultUpdateAddressList, q);
    // Not queued: a click on the delete button runs through the connection into deleteAddressCoord
    // while the connection's own slot is still active. For that reason dropConnection uses
    // deleteLater and not delete.
    connect(connection, &ConnectionClass::deleteAddressCoord, this, &MonitorWidget::deleteAddressCoord);
    connect(connection, &ConnectionClass::openCoordWidget, this, &MonitorWidget::openCoordWidget);
    connect(link, &ConnectionStateMachine::resultUpdateFirmware, mainCoordWidget, &CoordWidget::resultUpdateFirmware, q);
    connectCoordinator(connection, work, link);

    ComPortWork *portOwner = comPortWork;
    connect(link, &ConnectionStateMachine::appToWaitList, portOwner, &ComPortWork::appToWaitList, q);
    connect(link, &ConnectionStateMachine::sendMessage, portOwner, &ComPortWork::sendMessage, q);
    connect(link, &ConnectionStateMachine::stopWaitAnswer, portOwner, &ComPortWork::stopWaitAnswer, q);
    connect(link, &ConnectionStateMachine::removeFromWaitList, portOwner, &ComPortWork::removeFromWaitList, q);
    // One port object serves the links of all sets, so its turn and answer signals go out to each
    // of them.
    connect(portOwner, &ComPortWork::nowTurnID, link, &ConnectionStateMachine::nowTurnID, q);
    connect(portOwner, &ComPortWork::answerMessage, link, &ConnectionStateMachine::answerMessage, q);
    // Connected before deleteLater so that the link can finish its work first when the serial
    // thread ends.
    connect(serialThread->thread(), &QThread::finished, link, &ConnectionStateMachine::finishedWork);
    connect(serialThread->thread(), &QThread::finished, link, &QObject::deleteLater);

    // Called directly while the link still belongs to this thread. After the move, changes of port
    // reach it through the queued ChangePort connection above.
    link->setPortName(portName);
    link->moveToThread(serialThread->thread());
    // Sent after the wiring is complete, so that nothing the connection emits at its start is
    // lost.
    emit connection->startWork();

    CoordConnection entry;
    entry.address = address;
    entry.modelWork = work;
    entry.stateMachine = link;
    entry.connection = connection;
    // The entry has to be in the list before the address is activated below, because
    // on_addressBox_activated ignores addresses it can't find there.
    connections.append(entry);

    ui->addressBox->addItem(QString::number(address));
    const int last = ui->addressBox->count() - 1;
    // Emitted by hand, since setCurrentIndex doesn't raise activated. The slot looks the address
    // up by this index, so it doesn't matter that the box changes its selection afterwards.
    emit ui->addressBox->activated(last);
    ui->addressBox->setCurrentIndex(last);
}

// Takes one set out of service. The caller has already removed the entry from the list and has to
// bring the address box up to date. The link isn't deleted here because it lives in the serial
// thread.
void MonitorWidget::dropConnection(const CoordConnection &entry)
{
    if (entry.modelWork)
        entry.modelWork->deleteLater();
    if (entry.connection) {
        // Has to go out before the disconnect below, which would cut it off from its receivers.
        emit entry.connection->deleteConnection();
        // Nothing of this set may reach the windows or the logs any more.
        entry.connection->disconnect();
        // The line above cut what the connection sends; this one cuts what this window sends to
        // it. The panel and its dialogs are senders of their own, so they are disconnected one by
        // one below.
        disconnect(entry.connection);
        if (mainCoordWidget) {
            mainCoordWidget->disconnect(entry.connection);
            for (QObject *dialog : {static_cast<QObject *>(mainCoordWidget->registrationDialog()),
                                    static_cast<QObject *>(mainCoordWidget->greltASettingsDialog()),
                                    static_cast<QObject *>(mainCoordWidget->releConfigDialog())}) {
                if (dialog)
                    dialog->disconnect(entry.connection);
            }
        }
        entry.connection->deleteLater();
    }
    if (entry.coordWidget) {
        entry.coordWidget->disconnect(this); // the address list is the caller's to refill
        entry.coordWidget->hide();
        entry.coordWidget->deleteLater();
    }
}

// Each entry leaves the list before it is dropped, so code that runs meanwhile doesn't find a set
// that is half taken down.
void MonitorWidget::deleteAllConnections()
{
    while (!connections.isEmpty())
        dropConnection(connections.takeLast());
    ui->addressBox->clear();
    setAddressButtonsEnabled(false);
}

void MonitorWidget::deleteAddressCoord(uchar address)
{
    for (int i = 0; i < connections.size(); ++i) {
        if (connections.at(i).address != address)
            continue;
        // Removing inside the loop is fine because the method returns right after; going on would
        // skip the entry that moves into this place.
        dropConnection(connections.takeAt(i));
        closedCoordWidget();
        return;
    }
}

// Makes the coordinator at this index of the box the current one and clears the panel of what
// belonged to the former one. Besides the user's choice, addNewConnection and closedCoordWidget
// get here by emitting activated. Text that isn't a number or has no set is ignored.
void MonitorWidget::on_addressBox_activated(int indexConnection)
{
    if (indexConnection >= ui->addressBox->count())
        return;
    bool ok = false;
    const int address = ui->addressBox->itemText(indexConnection).toInt(&ok);
    const bool known = ok && std::any_of(connections.cbegin(), connections.cend(),
                                         [address](const CoordConnection &e) { return e.address == address; });
    if (!known)
        return;
    // True when the chosen address isn't the current one yet. It is worked out before
    // changeCurrentAddres goes out, which is what alters the answer.
    const bool changes = std::none_of(connections.cbegin(), connections.cend(), [address](const CoordConnection &e) {
        return e.address == address && e.connection && e.connection->isCurrent();
    });
    emit changeCurrentAddres(uchar(address));
    mainCoordWidget->clearConnectionBrowser();
    // These dialogs show data of the coordinator chosen before, so they don't stay open over
    // another one.
    if (RegistrationDialog *registration = mainCoordWidget->registrationDialog()) {
        registration->clearRegistrationList();
        registration->close();
    }
    if (AdditionalStatusDialog *additional = mainCoordWidget->additionalStatusDialog())
        additional->close();
    if (GreltASettingsDialog *grelt = mainCoordWidget->greltASettingsDialog())
        grelt->close();
    if (ReleConfig *rele = mainCoordWidget->releConfigDialog()) {
        // Its next request would reach the coordinator now current.
        if (changes)
            rele->stopReleConfig(QStringLiteral("выбран другой координатор"));
        rele->close();
    }
    mainCoordWidget->closeDeviceDialog();
    mainCoordWidget->closeDialog();
}

// Gives a coordinator its own top-level window. Nothing happens for an unknown address or one that
// already has a window. The window has no parent, so dropConnection, finishWork and the destructor
// delete it explicitly.
void MonitorWidget::openCoordWidget(uchar address)
{
    auto entry = std::find_if(connections.begin(), connections.end(),
                              [address](const CoordConnection &e) { return e.address == address; });
    if (entry == connections.end() || entry->coordWidget || !entry->connection)
        return;
    const QString title = QStringLiteral("%1. %2. %3 %4")
                              .arg(QStringLiteral("V2.19"), ui->COMcomboBox->currentText(),
                                   QStringLiteral("Координатор"), QString::number(address));
    auto *window = new CoordWidget(title, address);
    entry->coordWidget = window;
    window->show();
    connectOwnWindow(*entry, window);
    // Comes after the wiring, so that the window receives the present state and doesn't wait for
    // the next change.
    entry->connection->selfUpdateData();
    // Rebuilds the address box without this address, since the box lists just the coordinators
    // shown through the panel.
    closedCoordWidget();
}

// Wires a separate window to its one coordinator. Where connectPanel uses the check and prepare
// slots, which serve whichever coordinator is current, this mostly goes to the plain slots, and
// the state comes from the self signals. The window therefore keeps working while another
// coordinator is current in the panel. Call it once per window, or each signal would be handled
// twice.
void MonitorWidget::connectOwnWindow(const CoordConnection &entry, CoordWidget *w)
{
    const auto q = Qt::QueuedConnection;
    using C = ConnectionClass;
    using P = CoordWidget;
    using W = ModelWork;
    using L = ConnectionStateMachine;
    C *c = entry.connection;

    connect(w, &P::resultDisableInterface, c, &C::resultDisableInterface, q);
    connect(w, &P::startSetAddress, c, &C::setAddress, q);
    connect(w, &P::setNewEvent, c, &C::prepareNewEvent, q);
    connect(w, &P::sendCommandCoordinator, c, &C::sendCommandCoordinator, q);
    connect(w, &P::startUpdateFirmware, c, &C::startUpdateFirmware, q);
    connect(w, &P::stopUpdateFirmware, c, &C::stopUpdateFirmware, q);
    // The same slot as for the panel, unlike the requests around it.
    connect(w, &P::needUpdateFlagsDisable, c, &C::checkNeedUpdateFlagsDisable, q);
    connect(w, &P::manualCommand, c, &C::manualCommand, q);
    connect(w, &P::setDateTimeRele, c, &C::setDateTimeRele, q);
    connect(w, &P::startReadLogRele, c, &C::startReadLogRele, q);
    connect(w, &P::clearLogRele, c, &C::clearLogRele, q);
    connect(w, &P::openSettingsMenu, c, &C::openSettingsMenu, q);
    connect(w, &P::openMonitorMenu, c, &C::openMonitorMenu, q);
    connect(w, &P::startRestart, c, &C::restartCoord, q);
    connect(w, &P::startFastWorkConnection, c, &C::startFastWorkConnection, q);
    connect(w, &P::startUpdateAllVoltage, c, &C::updateAllVoltage, q);
    connect(w, &P::startRequestAddress, c, &C::requestAddress, q);
    connect(w, &P::clickedCancelButton, c, &C::stopIsPressed, q);
    connect(w, &P::settingDoubleClicked, c, &C::settingDoubleClicked, q);
    RegistrationDialog *registration = w->registrationDialog();
    connect(registration, &RegistrationDialog::startUpdateRegistrationList, c, &C::startUpdateRegistrationList, q);
    connect(registration, &RegistrationDialog::stopUpdateRegistrationList, c, &C::stopIsPressed, q);
    connect(registration, &QDialog::rejected, c, &C::stopIsPressed, q);
    connect(registration, &RegistrationDialog::startRegistration, c, &C::startRegistration, q);
    connect(registration, &RegistrationDialog::startIDindDetection, c, &C::startIDindDetection, q);
    GreltASettingsDialog *grelt = w->greltASettingsDialog();
    connect(grelt, &GreltASettingsDialog::doneGreltASettingsDialog, c, &C::doneGreltASettingsDialog, q);
    connect(grelt, &QDialog::finished, c, &C::rejectGreltASettingsDialog, q);
    ReleConfig *rele = w->releConfigDialog();
    connect(rele, &ReleConfig::getReleConfig, c, &C::getReleConfig, q);
    connect(rele, &ReleConfig::writeReleConfig, c, &C::writeReleConfig, q);
    connect(w, &P::commandFromDialogToDevice, c, &C::commandFromDialogToDevice, q);

    connect(this, &MonitorWidget::setNewEvent, w, &P::addNewEvent, q);
    connect(w, &P::setDisabledAddrBox, ui->addressBox, &QWidget::setDisabled);
    // Once the window reports its closing, the address box is rebuilt. Queued, so this happens
    // after the window's own handler has returned.
    connect(w, &P::widgetIsClosed, this, &MonitorWidget::closedCoordWidget, q);
    // Made once per window and gone with it: the labels follow only the
    // current coordinator and the open windows.
    connect(c, &C::selfUpdateConnectionStatus, w, [this](quint8 status) { updateConnectionStatus(status); }, q);

    connect(c, &C::setNewEvent, w, &P::addNewEvent, q);
    connect(c, &C::selfSetModelSettingsTable, w, &P::setModelSettingsTable, q);
    connect(c, &C::selfSetModelMonitorTable, w, &P::setModelMonitorTable, q);
    connect(c, &C::selfUpdateFlagsDisable, w, &P::updateFlagsDisable, q);
    connect(c, &C::selfUpdateCoordinatorInfo, w, &P::updateCoordinatorInfo, q);
    connect(c, &C::selfUpdateCoordStatus, w, &P::updateCoordStatus, q);
    connect(c, &C::selfUpdateCoordFullStatus, w, &P::updateCoordFullStatus, q);

    // Packets and firmware results come straight from this coordinator's link, while the panel
    // gets its packets through the connection.
    if (L *link = entry.stateMachine) {
        connect(link, &L::resultUpdateFirmware, w, &P::resultUpdateFirmware, q);
        connect(link, &L::transmitPacket, w, &P::transmitPacket, q);
        connect(link, &L::receivePacket, w, &P::receivePacket, q);
        connect(link, &L::transmitManualPacket, w, &P::transmitManualPacket, q);
        connect(link, &L::receiveManualPacket, w, &P::receiveManualPacket, q);
    }

    // Taken from the model directly, so these don't depend on which coordinator is current.
    if (W *work = entry.modelWork) {
        connect(work, &W::addActionsSettingsMenu, w, &P::addActionsSettingsMenu, q);
        connect(work, &W::addActionsMonitorMenu, w, &P::addActionsMonitorMenu, q);
        connect(work, &W::showAdditionalStatus, w, &P::showAdditionalStatus, q);
        AdditionalStatusDialog *additional = w->additionalStatusDialog();
        connect(work, &W::setAdditionalStatus, additional, &AdditionalStatusDialog::setAdditionalStatus, q);
        connect(work, &W::closeAdditionalStatus, additional, &QWidget::close, q);
        connect(work, &W::openRegistrationDialog, w, &P::prepareOpenRegistrationDialog, q);
        connect(work, &W::updateRegistrationList, registration, &RegistrationDialog::updateRegistrationList, q);
        connect(work, &W::stopUpdateRegistrationList, registration, &RegistrationDialog::haveStopUpdateRegistrationList, q);
        connect(work, &W::updatePowerRele, w, &P::updatePowerRele, q);
        connect(work, &W::updateDateTimeRele, w, &P::updateDateTimeRele, q);
        connect(work, &W::addLogReleEvent, w, &P::addLogReleEvent, q);
        connect(work, &W::openGreltASettingsDialog, w, &P::openGreltASettingsDialog, q);
        connect(work, &W::closeGreltASettingsDialog, grelt, &QWidget::close, q);
        connect(work, &W::recReleConfig, rele, &ReleConfig::recReleConfig, q);
        connect(work, &W::doneWriteReleConfig, rele, &ReleConfig::doneWriteReleConfig, q);
        connect(work, &W::stopReleConfig, rele, &ReleConfig::stopReleConfig, q);
        connect(work, &W::commandFromDeviceToDialog, w, &P::commandFromDeviceToDialog, q);
    }
}

// Rebuilds the address box from the sets that have no window of their own and activates the first.
// With addresses 1, 2 and 3 and a window open for 2, the box holds 1 and 3, and 1 becomes current.
// It serves opening and closing a window as well as adding and deleting an address. If no address
// is left for the box, nothing is activated.
void MonitorWidget::closedCoordWidget()
{
    ui->addressBox->clear();
    for (const CoordConnection &entry : qAsConst(connections)) {
        if (!entry.coordWidget)
            ui->addressBox->addItem(QString::number(entry.address));
    }
    if (ui->addressBox->count() == 0)
        return;
    // The last address in the box can be neither deleted nor moved to its own window, so the panel
    // keeps one.
    setAddressButtonsEnabled(ui->addressBox->count() > 1);
    emit ui->addressBox->activated(0);
    ui->addressBox->setCurrentIndex(0);
}

// Also the slot for finished, so it may run from within the dialog's own signal; deleteLater
// leaves the object alive until that signal has returned.
void MonitorWidget::closeDialog()
{
    if (dialog)
        dialog->deleteLater();
    dialog = nullptr;
}

void MonitorWidget::addAddressCoord()
{
    closeDialog();
    dialog = new QDialog(this);
    dialog->setWindowTitle(QStringLiteral("Добавление адреса координатора"));
    dialog->setFixedSize(320, 70);
    const QFont font = pointFont(this->font(), 12);
    addressSpinBox = new QSpinBox(dialog);
    addressSpinBox->setFixedSize(70, 25);
    addressSpinBox->setFont(font);
    addressSpinBox->setAlignment(Qt::AlignCenter);
    // Set before the value, and it keeps the number within what the cast to uchar in
    // acceptAddAddressCoord can hold.
    addressSpinBox->setRange(1, 255);
    addressSpinBox->setValue(1);
    auto *button = new QPushButton(QStringLiteral("Добавить"), dialog);
    button->setFixedSize(105, 27);
    button->setFont(font);
    button->setStyleSheet(QStringLiteral("text-align: center"));
    auto *layout = new QHBoxLayout(dialog);
    layout->addWidget(addressSpinBox, 0, Qt::AlignCenter);
    layout->addWidget(button, 0, Qt::AlignCenter);
    connect(dialog, &QDialog::finished, this, &MonitorWidget::closeDialog);
    connect(button, &QPushButton::clicked, this, &MonitorWidget::acceptAddAddressCoord);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
}

void MonitorWidget::acceptAddAddressCoord()
{
    // The spin box is a child of the dialog and goes with it, so this test covers addressSpinBox
    // too.
    if (!dialog)
        return;
    // The value is read while the dialog still exists. addNewConnection makes the new address
    // current, and closedCoordWidget then returns to the first in the box: after adding 5 beside
    // 1, both are listed and 1 is current again.
    addNewConnection(uchar(addressSpinBox->value()));
    closeDialog();
    closedCoordWidget();
}

void MonitorWidget::on_updateAddrButton_clicked()
{
    // The panel has a dialog pointer of its own, so both are cleared before another modal question
    // opens.
    mainCoordWidget->closeDialog();
    closeDialog();
    dialog = new QDialog(this);
    dialog->setWindowTitle(kListTitle);
    dialog->setFixedSize(400, 150);
    const QFont font = pointFont(this->font(), 12);
    auto *yes = new QPushButton(QStringLiteral("Да"), dialog);
    auto *no = new QPushButton(QStringLiteral("Нет"), dialog);
    for (QPushButton *b : {yes, no}) {
        b->setFixedSize(100, 40);
        b->setFont(font);
        b->setStyleSheet(QStringLiteral("text-align: center"));
    }
    auto *label = new QLabel(QStringLiteral("Вы уверены, что хотите обновить\nсписок координаторов?"), dialog);
    label->setFixedSize(350, 60);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    auto *layout = new QGridLayout(dialog);
    layout->addWidget(label, 0, 0, 1, 2, Qt::AlignCenter);
    layout->addWidget(yes, 1, 0, Qt::AlignCenter);
    layout->addWidget(no, 1, 1, Qt::AlignCenter);
    connect(dialog, &QDialog::finished, this, &MonitorWidget::closeDialog);
    connect(no, &QPushButton::clicked, this, &MonitorWidget::closeDialog);
    connect(yes, &QPushButton::clicked, this, &MonitorWidget::acceptUpdateAddressList);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
}

// The search runs from a single new connection at address 1, after the old sets are gone. The
// signal has to follow addNewConnection, which connects it. Both it and the change of current
// address are queued to the same object and arrive in that order, so the connection has been made
// current by then.
void MonitorWidget::acceptUpdateAddressList()
{
    closeDialog();
    deleteAllConnections();
    addNewConnection(1);
    emit startUpdateAddressList();
}

// Reached from both canceled and finished of the progress dialog. Disconnecting and clearing the
// pointer first keep one closing from sending the stop twice.
void MonitorWidget::cancelUpdateAddressList()
{
    if (progressDialog) {
        QProgressDialog *shown = progressDialog;
        progressDialog = nullptr;
        shown->disconnect(this);
        shown->deleteLater();
    }
    emit stopUpdateAddressList();
}

// Follows the address search by its result code: 0 opens the progress dialog, 1 updates it, and
// other values end the search, with 3 reported as an error. At the end the connection that did the
// searching is dropped along with the rest, and a set is built for each address in the list.
void MonitorWidget::resultUpdateAddressList(uchar result, QList<quint8> addressList)
{
    if (result == 0) {
        if (progressDialog)
            progressDialog->deleteLater();
        progressDialog = new QProgressDialog(this);
        progressDialog->setWindowTitle(kListTitle);
        progressDialog->setCancelButtonText(QStringLiteral("Отмена"));
        progressDialog->setLabelText(QStringLiteral("%1: 0").arg(kFound));
        progressDialog->setFixedHeight(100);
        progressDialog->setFixedWidth(250);
        progressDialog->setRange(0, 100);
        progressDialog->setAutoReset(false);
        // Keeps the dialog open at 100 percent, since the end of the search is told by a later
        // result.
        progressDialog->setAutoClose(false);
        connect(progressDialog, &QProgressDialog::canceled, this, &MonitorWidget::cancelUpdateAddressList);
        connect(progressDialog, &QDialog::finished, this, &MonitorWidget::cancelUpdateAddressList);
        progressDialog->setWindowModality(Qt::ApplicationModal);
        progressDialog->show();
        emit setNewEvent(kListTitle + QStringLiteral(": Старт"));
        return;
    }
    if (result == 1) {
        if (!progressDialog)
            return;
        // During the search the last element serves as the position reached and isn't counted as
        // found. The list 1, 4, 102 shows 2 found and 102 * 100 / 255 = 40 percent.
        const int found = addressList.isEmpty() ? 0 : addressList.size() - 1;
        progressDialog->setLabelText(QStringLiteral("%1: %2").arg(kFound).arg(found));
        if (!addressList.isEmpty())
            progressDialog->setValue(addressList.last() * 100 / 255);
        return;
    }
    if (progressDialog) {
        QProgressDialog *shown = progressDialog;
        progressDialog = nullptr;
        // Cut off first, so that removing the dialog isn't taken for a cancel by the user.
        shown->disconnect(this);
        shown->deleteLater();
    }
    emit setNewEvent(kListTitle + (result == 3 ? QStringLiteral(": Ошибка") : QStringLiteral(": Завершено")));
    deleteAllConnections();
    if (addressList.isEmpty()) {
        // An empty list still leaves one connection, so that the panel has a coordinator to work
        // with.
        addNewConnection(1);
        return;
    }
    // Each call makes its address current, so after 1, 4, 9 the panel shows 9. Duplicates in the
    // list are skipped by addNewConnection.
    for (quint8 address : qAsConst(addressList))
        addNewConnection(address);
    setAddressButtonsEnabled(addressList.size() > 1);
}
