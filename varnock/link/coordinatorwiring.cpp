/*
 * Ties the link, the command layer and the connection object of one coordinator together through
 * queued signals. Some link signals reach the connection directly, others stop at the command
 * layer, which emits signals of its own towards the connection; requests travel back the same two
 * ways. Nothing is stored here, so the arguments of the signals are all that passes between the
 * objects. Since each hop waits for the receiver's event loop, a direct signal can arrive before
 * earlier news that takes the way through the command layer.
 */
#include "varnock/link/coordinatorwiring.h"

#include "varnock/link/connectionclass.h"
#include "varnock/link/connectionstatemachine.h"
#include "varnock/link/modelwork.h"

// Call this once per set of objects: Qt::UniqueConnection is not asked for, so a second call would
// run each slot twice per signal. Qt drops a connection by itself when its sender or receiver is
// destroyed.
void connectCoordinator(ConnectionClass *connection, ModelWork *work, ConnectionStateMachine *link)
{
    // Queued delivery runs a slot in its receiver's thread on copies of the arguments, so their
    // types must be known to Qt's meta-type system. An emit returns before the slot has run, hence
    // an outcome can only come back as another signal.
    const auto q = Qt::QueuedConnection;
    using C = ConnectionClass;
    using L = ConnectionStateMachine;
    using W = ModelWork;

    // Link and command layer.
    QObject::connect(link, &L::haveNewMessage, work, &W::checkMessage, q);
    // The connection is not wired to this link signal. It gets coordinator data when the command
    // layer emits its own updateCoordinatorInfo, which ends in changeCoordinatorInfo.
    QObject::connect(link, &L::updateCoordinatorInfo, work, &W::updateCoordinatorInfo, q);
    QObject::connect(link, &L::updateDeviceInfo, work, &W::registrationDevice, q);
    // This signal, changeCoordStatus and resetDeviceList are each queued twice, here and again for
    // the connection below. Qt posts in the order of connecting, so with both receivers in the GUI
    // thread the command layer handles the change first; swapping the blocks would reverse that.
    QObject::connect(link, &L::changeConnectionStatus, work, &W::changeConnectionStatus, q);
    QObject::connect(link, &L::changeCoordStatus, work, &W::changeCoordStatus, q);
    QObject::connect(link, &L::transmitCommand, work, &W::transmitCommand, q);
    QObject::connect(link, &L::resetDeviceList, work, &W::resetDeviceList, q);
    QObject::connect(work, &W::startCommandToSend, link, &L::startCommandToSend, q);
    QObject::connect(work, &W::restartWork, link, &L::restartWork, q);
    // The name runs in both directions: the link's updateDeviceInfo ends in registrationDevice of
    // the command layer, while this signal ends in registrationDevice of the link.
    QObject::connect(work, &W::sig_RegistrationDevice, link, &L::registrationDevice, q);
    QObject::connect(work, &W::sig_DeleteDevice, link, &L::deleteDevice, q);

    // Link and connection.
    QObject::connect(link, &L::setNewEvent, connection, &C::prepareNewEvent, q);
    // Shares its slot with setNewEvent, and the command layer's pair of the same names ends there
    // too, so prepareNewEvent serves four signals from two senders.
    QObject::connect(link, &L::setNewSetting, connection, &C::prepareNewEvent, q);
    QObject::connect(link, &L::transmitPacket, connection, &C::prepareTransmitPacket, q);
    QObject::connect(link, &L::receivePacket, connection, &C::prepareReceivePacket, q);
    QObject::connect(link, &L::transmitManualPacket, connection, &C::prepareTransmitManualPacket, q);
    QObject::connect(link, &L::receiveManualPacket, connection, &C::prepareReceiveManualPacket, q);
    QObject::connect(link, &L::changeConnectionStatus, connection, &C::changeConnectionStatus, q);
    QObject::connect(link, &L::changeCoordStatus, connection, &C::changeCoordStatus, q);
    QObject::connect(link, &L::resetDeviceList, connection, &C::resetDeviceList, q);
    // Ends in the same slot as resetDeviceList, but the command layer is not told of resetCoord
    // here.
    QObject::connect(link, &L::resetCoord, connection, &C::resetDeviceList, q);
    QObject::connect(link, &L::resultUpdateAddressList, connection, &C::checkResultUpdateAddressList, q);
    QObject::connect(connection, &C::startWork, link, &L::startWork, q);
    QObject::connect(connection, &C::restartCoord, link, &L::restartCoord, q);
    QObject::connect(connection, &C::startFastWorkConnection, link, &L::startFastWorkConnection, q);
    QObject::connect(connection, &C::startUpdateFirmware, link, &L::startUpdateFirmware, q);
    // A stop is only a request in the link's queue: what the link emitted before taking it can
    // still arrive after the stop was asked for.
    QObject::connect(connection, &C::stopUpdateFirmware, link, &L::stopUpdateFirmware, q);
    QObject::connect(connection, &C::startUpdateAddressList, link, &L::startUpdateAddressList, q);
    QObject::connect(connection, &C::stopUpdateAddressList, link, &L::stopUpdateAddressList, q);
    // Queued, so that deleteLater runs in the link's own thread, after the calls the connection
    // has already queued there. This signal destroys the link alone, not the command layer.
    QObject::connect(connection, &C::deleteConnection, link, &QObject::deleteLater, q);

    // Command layer to connection.
    QObject::connect(work, &W::startCommandToSend, connection, &C::startCommandToSend, q);
    QObject::connect(work, &W::setNewSetting, connection, &C::prepareNewEvent, q);
    QObject::connect(work, &W::setNewEvent, connection, &C::prepareNewEvent, q);
    // Easily confused with the link's changeCoordStatus, which has a connection slot of its own.
    QObject::connect(work, &W::changeStatusCoord, connection, &C::changeStatusCoord, q);
    QObject::connect(work, &W::changeFullStatusCoord, connection, &C::changeFullStatusCoord, q);
    QObject::connect(work, &W::updateCoordinatorInfo, connection, &C::changeCoordinatorInfo, q);
    QObject::connect(work, &W::updateConfigCRC32, connection, &C::changeConfigCRC32, q);
    // Returns no answer at the emit; the connection replies with resultDisableInterface, wired in
    // the last block.
    QObject::connect(work, &W::disableInterface, connection, &C::disableInterface, q);
    QObject::connect(work, &W::setSettingsTable, connection, &C::setSettingsTable, q);
    QObject::connect(work, &W::setMonitorTable, connection, &C::setMonitorTable, q);
    QObject::connect(work, &W::showAdditionalStatus, connection, &C::prepareShowAdditionalStatus, q);
    QObject::connect(work, &W::setAdditionalStatus, connection, &C::prepareSetAdditionalStatus, q);
    QObject::connect(work, &W::closeAdditionalStatus, connection, &C::prepareCloseAdditionalStatus, q);
    QObject::connect(work, &W::addActionsSettingsMenu, connection, &C::prepareAddActionsSettingsMenu, q);
    QObject::connect(work, &W::addActionsMonitorMenu, connection, &C::prepareAddActionsMonitorMenu, q);
    QObject::connect(work, &W::openGreltASettingsDialog, connection, &C::prepareOpenGreltASettingsDialog, q);
    QObject::connect(work, &W::closeGreltASettingsDialog, connection, &C::prepareCloseGreltASettingsDialog, q);
    QObject::connect(work, &W::commandFromDeviceToDialog, connection, &C::checkCommandFromDeviceToDialog, q);
    QObject::connect(work, &W::openRegistrationDialog, connection, &C::prepareOpenRegistrationDialog, q);
    QObject::connect(work, &W::updateRegistrationList, connection, &C::prepareUpdateRegistrationList, q);
    QObject::connect(work, &W::stopUpdateRegistrationList, connection, &C::prepareStopUpdateRegistrationList, q);
    QObject::connect(work, &W::updatePowerRele, connection, &C::prepareUpdatePowerRele, q);
    QObject::connect(work, &W::updateDateTimeRele, connection, &C::prepareUpdateDateTimeRele, q);
    QObject::connect(work, &W::addLogReleEvent, connection, &C::prepareAddLogReleEvent, q);
    QObject::connect(work, &W::recReleConfig, connection, &C::prepareRecReleConfig, q);
    QObject::connect(work, &W::doneWriteReleConfig, connection, &C::prepareDoneWriteReleConfig, q);
    QObject::connect(work, &W::stopReleConfig, connection, &C::prepareStopReleConfig, q);

    // Connection to command layer.
    QObject::connect(connection, &C::updateAllVoltage, work, &W::updateAllVoltage, q);
    QObject::connect(connection, &C::requestAddress, work, &W::requestAddress, q);
    QObject::connect(connection, &C::setAddress, work, &W::setAddress, q);
    QObject::connect(connection, &C::settingDoubleClicked, work, &W::settingDoubleClicked, q);
    QObject::connect(connection, &C::resultDisableInterface, work, &W::resultDisableInterface, q);
    QObject::connect(connection, &C::manualCommand, work, &W::manualCommand, q);
    QObject::connect(connection, &C::setDateTimeRele, work, &W::setDateTimeRele, q);
    QObject::connect(connection, &C::startReadLogRele, work, &W::startReadLogRele, q);
    QObject::connect(connection, &C::clearLogRele, work, &W::clearLogRele, q);
    QObject::connect(connection, &C::openSettingsMenu, work, &W::settingsMenuRequested, q);
    QObject::connect(connection, &C::openMonitorMenu, work, &W::monitorMenuRequested, q);
    QObject::connect(connection, &C::sendCommandCoordinator, work, &W::sendCommandCoordinator, q);
    // The counterpart of commandFromDeviceToDialog above: together they carry the dialog's traffic
    // in both directions.
    QObject::connect(connection, &C::commandFromDialogToDevice, work, &W::commandFromDialogToDevice, q);
    QObject::connect(connection, &C::startUpdateRegistrationList, work, &W::startUpdateRegistrationList, q);
    QObject::connect(connection, &C::stopIsPressed, work, &W::stopIsPressed, q);
    QObject::connect(connection, &C::startRegistration, work, &W::startRegistration, q);
    QObject::connect(connection, &C::startIDindDetection, work, &W::startIDindDetection, q);
    QObject::connect(connection, &C::doneGreltASettingsDialog, work, &W::doneGreltASettingsDialog, q);
    QObject::connect(connection, &C::rejectGreltASettingsDialog, work, &W::rejectGreltASettingsDialog, q);
    QObject::connect(connection, &C::getReleConfig, work, &W::getReleConfig, q);
    QObject::connect(connection, &C::writeReleConfig, work, &W::writeReleConfig, q);
}
