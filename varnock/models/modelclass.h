#pragma once

#include <QBrush>
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "varnock/link/linkrecords.h"

class QAction;
class QActionGroup;

constexpr int kDeviceStatusSize = 15;

// The status bytes of one loop device, in status-byte order.
using deviceStatus_t = std::array<quint8, kDeviceStatusSize>;

#pragma pack(push, 1)
// One registered device of a model object.
struct deviceRecord_t
{
    quint8 known : 1;     // a status has been processed
    quint8 reserved : 7;
    deviceInformation_t information;
    quint8 status[kDeviceStatusSize] = {};

    deviceRecord_t() : known(0), reserved(0) {}
};
#pragma pack(pop)

static_assert(sizeof(deviceRecord_t) == 28, "deviceRecord_t layout");

// The model object of one device model on one coordinator: keeps the records
// of that model's registered devices, paints their rows of the settings and
// monitor tables, turns their status bytes and log records into texts, offers
// their menus and builds their commands. By itself it stands for every model
// Varnock does not know.
class ModelClass : public QObject
{
    Q_OBJECT
public:
    // Settings table columns.
    enum SettingsColumn {
        SettingsName = 0, SettingsId, SettingsVersion, SettingsDate, SettingsChannels, SettingsIsolator,
        SettingsStateLight, SettingsIdent, SettingsSound, SettingsAdditional, SettingsColumnCount
    };
    // Monitor table columns; channel c (1..8) is MonitorChannel1 + c - 1.
    enum MonitorColumn {
        MonitorName = 0, MonitorLinkLoss, MonitorFailure, MonitorHousing, MonitorShortCircuit, MonitorLoopPower,
        MonitorVoltage, MonitorMainPower, MonitorReservePower, MonitorChannel1, MonitorNotReady = 17,
        MonitorAdditional, MonitorColumnCount
    };

    // Device commands of the base.
    enum Command : quint8 {
        kCommandVoltage = 3, kCommandStateLight = 4, kCommandIdent = 5, kCommandSound = 6,
        kCommandFireReset = 7, kCommandDelete = 102, kCommandControl = 103
    };
    // The parameter every model command carries; the command layer rolls it.
    static constexpr quint8 kRollingParam = 10;
    // Answer code of a device status report.
    static constexpr quint8 kStatusAnswerCode = 1;

    explicit ModelClass(QObject *parent = nullptr);
    ~ModelClass() override;

    virtual int modelCode() const;
    virtual QString modelName(uchar address) const;
    virtual QString commandName(uchar code) const;
    virtual QString commandShortName(uchar code) const;
    virtual bool processDeviceData(uchar address, structSendMessageASH_t *answer);
    virtual quint32 deviceIdByAddress(uchar address) const;
    virtual bool supportsFireReset() const;
    virtual bool supportsStateLight() const;
    virtual QString stateText(logReleEvent_t record) const;
    virtual QString eventListText(logReleEvent_t record) const;
    virtual QString eventText(uchar code) const;
    virtual QString unknownEventText(logReleEvent_t record) const;

    // Every piece of an event or state text is followed by this.
    static const QString &separator();
    // Appends the piece and the separator.
    static void appendPiece(QString &line, const QString &piece);
    // The low count bits as "1"/"0", bit 0 first.
    static QString bitsText(quint8 bits, int count = 8);
    // Byte i (0..15) of a log record.
    static quint8 logByte(const logReleEvent_t &record, int i);

public slots:
    virtual void finishedWork();
    virtual void registrationDevice(deviceInformation_t deviceInformation);
    virtual void deleteDevice(uchar address);
    virtual void setAdditionalStatusAddress(uchar address);
    virtual void rejectGreltASettingsDialog();
    virtual void connectionStatusChanged();
    virtual void settingsMenuRequested(uchar address);
    virtual void monitorMenuRequested(uchar address);
    virtual void settingDoubleClicked(uchar address, uchar column);
    virtual void commandFromDialogToDevice(uchar address, uchar numDialog, uchar command, dataDeviceDialog_t data);

public:
    virtual bool updateDeviceStatus(uchar index, deviceStatus_t status);
    virtual QString channelStateText(uchar index, deviceStatus_t status);
    virtual void refreshAdditionalStatus(uchar index);

signals:
    void commandToDevice(commandToSend_t command, QString shortName);
    void setNewSetting(QString newSetting);
    void setNewEvent(QString newEvent);
    void disableInterface(uchar address, bool disable);
    void resultDisableInterface(bool disable);
    void setSettingsTable(int row, int column, QString text, QBrush color);
    void setMonitorTable(int row, int column, QString text, QBrush color);
    void showAdditionalStatus(uchar address, QString name, uchar countStatus);
    void setAdditionalStatus(uchar index, QString text, QColor color);
    void closeAdditionalStatus();
    void openRegistrationDialog(uchar address);
    void addActionsSettingsMenu(addMenuRequested_t menuRequested);
    void addActionsMonitorMenu(addMenuRequested_t menuRequested);
    void openGreltASettingsDialog(uchar address, greltASettingsData_t settings, bool angle);
    void doneGreltASettingsDialog(uchar address, greltASettingsData_t settings);
    void closeGreltASettingsDialog();
    void commandFromDeviceToDialog(uchar address, uchar numDialog, uchar command, dataDeviceDialog_t data);

private slots:
    void prepareSettingsCommand(QAction *action);

protected:
    // Position of the address in devices, -1 when it is not registered here.
    int indexOf(uchar address) const;
    deviceRecord_t *recordOf(uchar address) const;
    static int rowOf(uchar address) { return int(address) - 1; }

    // What a one-channel model's channel text starts with: the device's row,
    // whether this is its first status, its channel byte now and before, and
    // the text begun with the channel's alarm or norm (bit 0), whose cell it
    // has shown. None when index names no device.
    struct SingleChannel
    {
        int row = 0;
        bool first = false;
        quint8 now = 0;
        quint8 old = 0;
        QString text;
    };
    std::optional<SingleChannel> singleChannel(uchar index, const deviceStatus_t &status, int channelByte);

    static QBrush noBrush();
    static QBrush grayBrush();
    static QBrush blueBrush();
    static QBrush redBrush();
    static QBrush greenBrush();

    // A device command with parameter kRollingParam, emitted with its short name.
    void sendDeviceCommand(quint8 kind, quint8 code, uchar address, const QByteArray &data);
    // Adds the action at the top level of the menu request.
    static void addEntry(addMenuRequested_t &menu, QAction *action, quint8 submenu = 0);
    // Emits triggered(false), as a chosen menu entry does.
    static void fire(QAction *action);

    uchar additionalStatusAddress = 0;
    uchar menuAddress = 0;
    uchar settingsDialogAddress = 0;
    std::vector<std::unique_ptr<deviceRecord_t>> devices;
    QPointer<QActionGroup> actionGroup;
    QPointer<QAction> registerAction;
    QPointer<QAction> deleteAction;
    QPointer<QAction> voltageAction;
    QPointer<QAction> controlOnAction;
    QPointer<QAction> controlOffAction;
    QPointer<QAction> stateLightOnAction;
    QPointer<QAction> stateLightOffAction;
    QPointer<QAction> identOnAction;
    QPointer<QAction> identOffAction;
    QPointer<QAction> soundOnAction;
    QPointer<QAction> soundOffAction;
    QPointer<QAction> fireResetAction;

private:
    // Asks whether the device may be deleted; true for "Да".
    bool confirmDeletion() const;
    void paintRow(uchar address, const QBrush &brush);
};
