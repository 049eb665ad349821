#pragma once

#include <QBrush>
#include <QColor>
#include <QList>
#include <QModelIndex>
#include <QObject>
#include <QPointer>
#include <QString>

#include <array>

#include "varnock/link/linkrecords.h"

class ModelClass;

// The command layer of one coordinator: owns one object of every device
// model, turns the windows' and the models' requests into commands for the
// link, gives the coordinator's command and status texts, checks every answer
// and record of the link, decodes its event log, keeps the coordinator's list
// of registered devices and routes the requests about one device to that
// device's model. Lives in the GUI thread.
class ModelWork : public QObject
{
    Q_OBJECT
public:
    // Coordinator command codes the layer builds.
    enum Command : quint8 {
        kCommandResetRegistration = 2, kCommandVoltage = 3, kCommandIdent = 5, kCommandInfo = 97,
        kCommandRegistrationList = 99, kCommandRegister = 100, kCommandStop = 101, kCommandDelete = 102,
        kCommandAddress = 104, kCommandRefreshStates = 106, kCommandRegisterAll = 107, kCommandClearMemory = 110,
        kCommandDateTime = 115, kCommandReadLog = 116, kCommandClearLog = 117, kCommandReadRelay = 118,
        kCommandWriteRelay = 119
    };
    // Record codes of coordinator data.
    enum RecordCode : quint8 { kCodeFullStatus = 112, kCodePower = 113 };
    // The result of a command that runs on and sends more records.
    static constexpr quint8 kResultStarted = 7;
    // Registration: any model; a listed device without an address.
    static constexpr quint8 kAnyModel = 0xFF;
    static constexpr quint8 kNoAddress = 0xFF;
    // Shortest coordinator information answer.
    static constexpr int kInfoMinimum = 13;
    // Command kinds of commandToSend_t.
    enum Kind : quint8 { kKindCoordinator = 0, kKindAddress = 2, kKindId = 3, kKindAllAddresses = 4 };

    static constexpr quint8 kFirstRollingParam = 10;
    static constexpr quint8 kLastRollingParam = 19;
    // The parameter that marks a command typed by the user.
    static constexpr quint8 kManualParam = 2;
    static constexpr int kManualDataChars = 150;
    // Coordinators from this version on (or with a loop board) take command 106.
    static constexpr quint16 kRefreshStatesVersion = 0x0143;

    // One registered device of the coordinator.
    struct DeviceEntry
    {
        bool busy = false;
        quint8 address = 0;
        QPointer<ModelClass> model;
    };

    explicit ModelWork(QObject *parent = nullptr);
    ~ModelWork() override;

    QString commandName(uchar code) const;
    QString commandShortName(uchar code) const;
    // The text of a result code of an answer (without the per-code handling of 0).
    static QString resultText(quint8 result);
    static QString registrationErrorText(quint8 detail);

    // One record of the coordinator's event log as a line of text.
    QString decodeLogEvent(logReleEvent_t record) const;

    // The model object of index 0..21 (0: the unknown model); null after haveFinishedWork.
    ModelClass *modelObject(int index) const;
    // The registered devices, sorted by address.
    const QList<DeviceEntry> &devices() const { return deviceList; }

public slots:
    void requestAddress();
    void setAddress(uchar address);
    void sendCommandCoordinator(uchar code);
    void stopIsPressed();
    void updateAllVoltage();
    void manualCommand(uchar type, uint ID, QString codeCommand, QString command);
    void setDateTimeRele(dateTimeRele_t dateTimeRele);
    void startReadLogRele();
    void clearLogRele();
    void getReleConfig(uchar address, uchar event);
    void writeReleConfig(uchar address, uchar config, uchar event, eventScriptInfo_t eventScriptInfo);
    void startUpdateRegistrationList();
    void startRegistration(registrationSet_t registrationSet);
    void startIDindDetection(uint ID, bool indON);
    void settingsMenuRequested(uchar address);
    void monitorMenuRequested(uchar address);
    void settingDoubleClicked(QModelIndex index);
    void registrationDevice(deviceInformation_t deviceInformation);
    void deleteDevice(uchar address);
    void resetDeviceList();
    void changeConnectionStatus(uchar connectionStatus);
    void changeCoordStatus(coordStatus_t coordStatusCur);
    void transmitCommand(uchar errorTransmit);
    void haveCoordinatorInfo(coordinatorInfo_t coordinatorInfo);
    void checkMessage(structSendMessageASH_t structSendMessage);
    void haveFinishedWork();

signals:
    void startCommandToSend(commandToSend_t command);
    void commandToDevice(commandToSend_t command, QString shortName);
    void setNewSetting(QString newSetting);
    void changeStatusCoord(QString status);
    void changeFullStatusCoord(fullStatusDevice_t fullStatusDevice);
    void updateCoordinatorInfo(coordinatorInfo_t coordinatorInfo);
    void updateConfigCRC32(uint newCRC32);
    void disableInterface(bool disable);
    void restartWork();
    void sig_RegistrationDevice(uchar address);
    void sig_DeleteDevice(uchar address);
    void openRegistrationDialog(infoRegistrationDialog_t info);
    void updateRegistrationList(uchar mode, deviceInformation_t deviceInformation);
    void stopUpdateRegistrationList();
    void updatePowerRele(reportPowerRele_t reportPowerRele);
    void updateDateTimeRele(dateTimeRele_t dateTimeRele);
    void addLogReleEvent(QString textEvent);
    void recReleConfig(uchar config, eventScriptInfo_t eventScriptInfo);
    void doneWriteReleConfig();
    // A relay read or write the coordinator refused, or that went unanswered
    // after the link's repeats; reason is the result's text.
    void stopReleConfig(QString reason);
    void connectionStatusChanged();
    void finishedWork();

    // Relayed between the model objects and the windows.
    void setNewEvent(QString newEvent);
    void setSettingsTable(int row, int column, QString text, QBrush color);
    void setMonitorTable(int row, int column, QString text, QBrush color);
    void showAdditionalStatus(uchar address, QString name, uchar countStatus);
    void setAdditionalStatus(uchar index, QString text, QColor color);
    void closeAdditionalStatus();
    void addActionsSettingsMenu(addMenuRequested_t menuRequested);
    void addActionsMonitorMenu(addMenuRequested_t menuRequested);
    void openGreltASettingsDialog(uchar address, greltASettingsData_t settings, bool angle);
    void closeGreltASettingsDialog();
    void commandFromDeviceToDialog(uchar address, uchar numDialog, uchar command, dataDeviceDialog_t data);
    void resultDisableInterface(bool disable);
    void doneGreltASettingsDialog(uchar address, greltASettingsData_t settings);
    void rejectGreltASettingsDialog();
    void commandFromDialogToDevice(uchar address, uchar numDialog, uchar command, dataDeviceDialog_t data);

private slots:
    void haveDisableInterface(uchar address, bool disable);
    void haveCommandToDevice(commandToSend_t command, QString shortName);
    void prepareOpenRegistrationDialog(uchar address);
    void calcConfigCRC32();

private:
    struct StateFlags
    {
        bool listReset = false;       // the device list was re-read since the link last changed
        bool commandPending = false;  // pendingCommand's end has not been seen
        bool commandSent = false;     // it was transmitted, or one idle status came since
    };

    void connectModel(ModelClass *model);
    // A command of the given kind and code with the rolling parameter.
    void sendCommand(quint8 kind, quint8 code, const QByteArray &data = QByteArray(), quint32 value = 0);
    // The first model object 1..21 of the code, else the unknown model.
    ModelClass *modelForCode(quint8 code) const;
    // The model object of the first device entry with the address, else the unknown model.
    ModelClass *modelForAddress(uchar address) const;
    // Index of the first device entry with the address, -1 when none has it.
    int entryOf(uchar address) const;
    // The result-0 text of a command answer, with its follow-up work; empty: no line.
    QString doneText(const structSendMessageASH_t &m, uchar address, ModelClass *found, const QString &voltage);
    // Mode of a registration-list entry: 3 its ID is registered, 1 it has no address, 2 it has one.
    quint8 registrationListMode(const deviceInformation_t &information) const;
    QString coordinatorStatusBody(const logReleEvent_t &record) const;
    QString coordinatorEventsBody(const logReleEvent_t &record) const;
    QString deviceBody(const logReleEvent_t &record) const;

    QList<QPointer<ModelClass>> modelObjects;
    registrationSet_t registrationRequest;
    QList<DeviceEntry> deviceList;
    bool configDirty = false;
    quint16 coordinatorVersion = 0;
    quint8 coordinatorOption = 0;
    StateFlags stateFlags;
    QString pendingShortName;
    commandToSend_t pendingCommand;
    quint8 stateRefreshSent = 0;
    quint8 nextParam = kFirstRollingParam;
    // Parameter of the relay read or write still to be answered, 0: none. A
    // failure report of an earlier one (its answer already came) stops nothing.
    quint8 relayRequestParam = 0;
    std::array<QString, 31> coordinatorEventTexts;
    // Kept per coordinator, so one coordinator's status never decides for another.
    bool lastStatusIdle = false;
};
