#pragma once

#include <QBrush>
#include <QColor>
#include <QList>
#include <QModelIndex>
#include <QObject>
#include <QPointer>
#include <QStandardItemModel>
#include <QString>

#include <array>

#include "varnock/link/linkrecords.h"

// One coordinator of the chosen port as the windows see it: it stands between
// the coordinator's link (serial thread) and command layer (GUI thread) and the windows.
//  - It caches the coordinator's last state and re-sends it on demand.
//  - It passes the shared windows' requests on, and their state back, only
//    while this coordinator is the current one.
//  - It turns status changes into event texts and every packet into a
//    packet-log line.
//  - Slot prefixes: check… forwards a window's request while current,
//    prepare… a worker's result while current, change… updates the cache;
//    signals that begin with self go to the coordinator's own window whatever
//    is current.
//  - Lives in the GUI thread.
class ConnectionClass : public QObject
{
    Q_OBJECT
public:
    static constexpr int kSettingsColumns = 10;
    static constexpr int kMonitorColumns = 19;
    // Text alignment of every table cell: centred both ways.
    static constexpr int kCellAlignment = 0x84;

    ConnectionClass(QString portName, quint8 address, QObject *parent = nullptr);

    quint8 coordinatorAddress() const { return address; }
    bool isCurrent() const { return currentAddress == address; }
    QPointer<QStandardItemModel> settingsTable() const { return settingsModel; }
    QPointer<QStandardItemModel> monitorTable() const { return monitorModel; }

    // Column headers, their tooltips and default widths; the coordinator
    // window reads the widths from a temporary object.
    std::array<QString, kSettingsColumns> settingsHeaders;
    std::array<QString, kSettingsColumns> settingsTooltips;
    std::array<quint16, kSettingsColumns> settingsWidths;
    std::array<QString, kMonitorColumns> monitorHeaders;
    std::array<QString, kMonitorColumns> monitorTooltips;
    std::array<quint16, kMonitorColumns> monitorWidths;

signals:
    void startWork();
    void deleteConnection();

    void setNewEvent(QString newEvent);
    void eventComLog(QString event);
    void transmitPacket(QString packet);
    void receivePacket(QString packet);
    void transmitManualPacket(QString packet);
    void receiveManualPacket(QString packet);

    // State for the shared coordinator window (while current) and the own one (always).
    void updateConnectionStatus(quint8 connectionStatus);
    void selfUpdateConnectionStatus(quint8 connectionStatus);
    void updateFlagsDisable(flagsCoordDisable_t flags);
    void selfUpdateFlagsDisable(flagsCoordDisable_t flags);
    void updateCoordinatorInfo(coordinatorInfo_t coordinatorInfo, quint32 CRC32);
    void selfUpdateCoordinatorInfo(coordinatorInfo_t coordinatorInfo, quint32 CRC32);
    void updateCoordStatus(QString status, coordStatus_t coordStatus);
    void selfUpdateCoordStatus(QString status, coordStatus_t coordStatus);
    void updateCoordFullStatus(fullStatusDevice_t fullStatus);
    void selfUpdateCoordFullStatus(fullStatusDevice_t fullStatus);
    void setModelSettingsTable(QPointer<QStandardItemModel> model);
    void selfSetModelSettingsTable(QPointer<QStandardItemModel> model);
    void setModelMonitorTable(QPointer<QStandardItemModel> model);
    void selfSetModelMonitorTable(QPointer<QStandardItemModel> model);

    // Worker results for the shared windows.
    void updatePowerRele(reportPowerRele_t reportPowerRele);
    void updateDateTimeRele(dateTimeRele_t dateTimeRele);
    void recReleConfig(quint8 config, eventScriptInfo_t eventScriptInfo);
    void doneWriteReleConfig();
    void stopReleConfig(QString reason);
    void addActionsSettingsMenu(addMenuRequested_t menuRequested);
    void addActionsMonitorMenu(addMenuRequested_t menuRequested);
    void showAdditionalStatus(quint8 address, QString title, quint8 countStatus);
    void setAdditionalStatus(quint8 index, QString text, QColor color);
    void closeAdditionalStatus();
    void openGreltASettingsDialog(quint8 address, greltASettingsData_t settings, bool angle);
    void closeGreltASettingsDialog();
    void openRegistrationDialog(infoRegistrationDialog_t info);
    void updateRegistrationList(quint8 mode, deviceInformation_t deviceInformation);
    void stopUpdateRegistrationList();
    void addLogReleEvent(QString textEvent);
    void commandFromDeviceToDialog(quint8 address, quint8 numDialog, quint8 command, dataDeviceDialog_t data);
    void resultUpdateAddressList(quint8 result, QList<quint8> addressList);

    // Requests for the workers.
    void restartCoord();
    void startFastWorkConnection();
    void updateAllVoltage();
    void requestAddress();
    void setAddress(quint8 address);
    void startUpdateFirmware(startUdateFirmware_t data);
    void stopUpdateFirmware();
    void settingDoubleClicked(QModelIndex index);
    void resultDisableInterface(bool disable);
    void manualCommand(quint8 type, quint32 ID, QString codeCommand, QString command);
    void setDateTimeRele(dateTimeRele_t dateTimeRele);
    void startReadLogRele();
    void clearLogRele();
    void openSettingsMenu(quint8 address);
    void openMonitorMenu(quint8 address);
    void sendCommandCoordinator(quint8 code);
    void commandFromDialogToDevice(quint8 address, quint8 numDialog, quint8 command, dataDeviceDialog_t data);
    void startUpdateAddressList();
    void stopUpdateAddressList();
    void openCoordWidget(quint8 address);
    void deleteAddressCoord(quint8 address);
    void startUpdateRegistrationList();
    void stopIsPressed();
    void startRegistration(registrationSet_t registrationSet);
    void startIDindDetection(quint32 ID, bool indON);
    void doneGreltASettingsDialog(quint8 address, greltASettingsData_t settings);
    void rejectGreltASettingsDialog();
    void getReleConfig(quint8 address, quint8 event);
    void writeReleConfig(quint8 address, quint8 config, quint8 event, eventScriptInfo_t eventScriptInfo);

public slots:
    // Control.
    void setPortName(QString portName);
    void changeCurrentAddres(quint8 address);
    void selfUpdateData();

    // State from the link and the command layer.
    void changeConnectionStatus(quint8 connectionStatus);
    void changeCoordStatus(coordStatus_t coordStatus);
    void resetDeviceList();
    void changeCoordinatorInfo(coordinatorInfo_t coordinatorInfo);
    void changeConfigCRC32(quint32 newCRC32);
    void changeStatusCoord(QString status);
    void changeFullStatusCoord(fullStatusDevice_t fullStatus);
    void changeFlagsCoordDisable(flagsCoordDisable_t flags);
    void startCommandToSend(commandToSend_t command);
    void disableInterface(bool disable);
    void setSettingsTable(int row, int column, QString text, QBrush color);
    void setMonitorTable(int row, int column, QString text, QBrush color);
    void prepareNewEvent(QString newEvent);
    void prepareTransmitPacket(QString packet);
    void prepareReceivePacket(QString packet);
    void prepareTransmitManualPacket(QString packet);
    void prepareReceiveManualPacket(QString packet);
    void checkResultUpdateAddressList(quint8 result, QList<quint8> addressList);

    // Command-layer results for the windows.
    void prepareUpdatePowerRele(reportPowerRele_t reportPowerRele);
    void prepareUpdateDateTimeRele(dateTimeRele_t dateTimeRele);
    void prepareRecReleConfig(quint8 config, eventScriptInfo_t eventScriptInfo);
    void prepareDoneWriteReleConfig();
    void prepareStopReleConfig(QString reason);
    void prepareAddActionsSettingsMenu(addMenuRequested_t menuRequested);
    void prepareAddActionsMonitorMenu(addMenuRequested_t menuRequested);
    void prepareShowAdditionalStatus(quint8 address, QString name, quint8 countStatus);
    void prepareSetAdditionalStatus(quint8 index, QString text, QColor color);
    void prepareCloseAdditionalStatus();
    void prepareOpenGreltASettingsDialog(quint8 address, greltASettingsData_t settings, bool angle);
    void prepareCloseGreltASettingsDialog();
    void prepareOpenRegistrationDialog(infoRegistrationDialog_t info);
    void prepareUpdateRegistrationList(quint8 mode, deviceInformation_t deviceInformation);
    void prepareStopUpdateRegistrationList();
    void prepareAddLogReleEvent(QString textEvent);
    void checkCommandFromDeviceToDialog(quint8 address, quint8 numDialog, quint8 command, dataDeviceDialog_t data);

    // Requests of the shared windows and dialogs.
    void checkRestartCoord();
    void checkStartFastWorkConnection();
    void checkUpdateAllVoltage();
    void checkRequestAddress();
    void checkSetAddress(quint8 address);
    void checkStartUpdateFirmware(startUdateFirmware_t data);
    void checkStopUpdateFirmware();
    void checkSettingDoubleClicked(QModelIndex index);
    void checkResultDisableInterface(bool disable);
    void checkNeedUpdateFlagsDisable();
    void checkManualCommand(quint8 type, quint32 ID, QString codeCommand, QString command);
    void checkSetDateTimeRele(dateTimeRele_t dateTimeRele);
    void checkStartReadLogRele();
    void checkClearLogRele();
    void checkOpenSettingsMenu(quint8 address);
    void checkOpenMonitorMenu(quint8 address);
    void checkSendCommandCoordinator(quint8 code);
    void checkCommandFromDialogToDevice(quint8 address, quint8 numDialog, quint8 command, dataDeviceDialog_t data);
    void checkStartUpdateAddressList();
    void checkStopUpdateAddressList();
    void checkOpenCoordWidget();
    void checkDeleteAddressCoord();
    void prepareStartUpdateRegistrationList();
    void prepareStopIsPressed();
    void prepareStartRegistration(registrationSet_t registrationSet);
    void prepareStartIDindDetection(quint32 ID, bool indON);
    void prepareDoneGreltASettingsDialog(quint8 address, greltASettingsData_t settings);
    void prepareRejectGreltASettingsDialog();
    void prepareGetReleConfig(quint8 address, quint8 event);
    void prepareWriteReleConfig(quint8 address, quint8 config, quint8 event, eventScriptInfo_t eventScriptInfo);

private:
    void logEvents(const QStringList &texts);
    // Full-status reporting decides whether the status byte or the full
    // status word produces the event texts.
    bool fullStatusReporting() const;
    void publishFlags();
    QString packetLine(const QString &direction, const QString &packet) const;
    static void putCell(QStandardItemModel *model, int row, int column, const QString &text, const QBrush &color);
    static void dressHeader(QStandardItemModel *model, const QStringList &headers, const QStringList &tooltips);

    quint8 address;
    quint8 currentAddress;
    QString portName;
    quint8 connectionStatus = 0;
    flagsCoordDisable_t flagsDisable;
    quint8 coordStatus = 0;
    fullStatusDevice_t fullStatus;
    coordinatorInfo_t coordinatorInfo;
    quint32 configCRC32 = 0;
    QString statusText;
    QPointer<QStandardItemModel> monitorModel;
    QPointer<QStandardItemModel> settingsModel;
};
