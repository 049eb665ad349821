#pragma once

#include <QDateTime>
#include <QList>
#include <QModelIndex>
#include <QPoint>
#include <QPointer>
#include <QStandardItemModel>
#include <QString>
#include <QWidget>

#include <functional>

#include "varnock/link/linkrecords.h"

class QAction;
class QDialog;
class QMenu;
class QMenuBar;
class QProgressDialog;
class QRegExpValidator;
class QSpinBox;
class QTimer;
class AdditionalStatusDialog;
class GreltASettingsDialog;
class RegistrationDialog;
class ReleConfig;
class ZflSettingsDialog;
namespace Ui {
class CoordWidget;
}

// The window of one loop coordinator: its identity, state and clock, its two
// device tables, browsers and commands, and the device dialogs it opens.
//
// - Either the panel of the main window (with a parent) or a window of its
//   own (without; deleted when closed).
// - Every request leaves as a signal, every answer arrives at a slot.
// - Made in one order: the device dialogs, the panel's menus and timer, the
//   form; then one wiring function per dialog it opens (wire*) and one set-up
//   function per part of the form (setup*).
// - While the link is in error or being checked, or the device list is reset
//   or being set up, no device dialog stays open and the tables, the
//   coordinator menu and the clock and log buttons are disabled; so they are
//   while a command runs that needs the window idle, while the link locks the
//   interface and while the log's timed lock holds (updateFlagsDisable).
class CoordWidget : public QWidget
{
    Q_OBJECT
public:
    // Interface flags of the window itself.
    enum InterfaceFlag : quint8 {
        CodeEmpty = 0x01,
        ParamOdd = 0x02,
        ClockUnavailable = 0x04,
        LogLocked = 0x08,
        TimerLocked = 0x10,
    };
    static constexpr int kMaxEvents = 300;
    static constexpr int kMaxPackets = 1000;
    static constexpr int kParamMaxLength = 150;

    // How long the interface stays locked after a log step, in ms.
    struct LockTimings
    {
        int logEventMs = 500;
        int clearLogMs = 2000;
    };
    LockTimings lockTimings;
    // The computer's clock, as "Установить дату и время" reads it.
    std::function<QDateTime()> currentTime = [] { return QDateTime::currentDateTime(); };

    CoordWidget(QString title, uchar address, QWidget *parent = nullptr);
    ~CoordWidget() override;

    QPointer<AdditionalStatusDialog> additionalStatusDialog() const { return additionalStatus; }
    QPointer<GreltASettingsDialog> greltASettingsDialog() const { return greltASettings; }
    QPointer<RegistrationDialog> registrationDialog() const { return registration; }
    QPointer<ReleConfig> releConfigDialog() const { return releConfig; }
    QPointer<ZflSettingsDialog> zflSettingsDialog() const { return zflSettings; }
    quint8 interfaceFlags() const { return flags; }
    quint8 firmwareTargetKind() const { return targetKind; }

signals:
    void commandFromDeviceToDialog(uchar address, uchar numDialog, uchar command, dataDeviceDialog_t data);
    void commandFromDialogToDevice(uchar address, uchar numDialog, uchar command, dataDeviceDialog_t data);
    void setNewEvent(QString newEvent);
    void clickedCancelButton();
    void settingDoubleClicked(QModelIndex index);
    void startUpdateAllVoltage();
    void startRestart();
    void startRequestAddress();
    void startSetAddress(uchar address);
    void startUpdateFirmware(startUdateFirmware_t data);
    void stopUpdateFirmware();
    void openSettingsMenu(uchar address);
    void openMonitorMenu(uchar address);
    void needUpdateFlagsDisable();
    void setDisabledAddrBox(bool disable);
    void resultDisableInterface(bool disable);
    void manualCommand(uchar type, uint ID, QString codeCommand, QString command);
    void setDateTimeRele(dateTimeRele_t dateTimeRele);
    void startReadLogRele();
    void clearLogRele();
    void widgetIsClosed();
    void startFastWorkConnection();
    void sendCommandCoordinator(uchar code);

public slots:
    void haveCommandFromDeviceToDialog(uchar address, uchar numDialog, uchar command, dataDeviceDialog_t data);
    void closeDeviceDialog();
    void addNewEvent(QString newEvent);
    void transmitPacket(QString packet);
    void receivePacket(QString packet);
    void transmitManualPacket(QString packet);
    void receiveManualPacket(QString packet);
    void updateCoordStatus(QString status, coordStatus_t coordStatus);
    void updateCoordFullStatus(fullStatusDevice_t fullStatusDevice);
    void updatePowerRele(reportPowerRele_t reportPowerRele);
    void updateDateTimeRele(dateTimeRele_t dateTimeRele);
    void addLogReleEvent(QString textEvent);
    void startTimerDisable(int msec);
    void stopTimerDisable();
    void updateCoordinatorInfo(coordinatorInfo_t coordinatorInfo, uint CRC32);
    void updateFlagsDisable(flagsCoordDisable_t flagsCoordDisable);
    void setModelSettingsTable(QPointer<QStandardItemModel> model);
    void setModelMonitorTable(QPointer<QStandardItemModel> model);
    void showAdditionalStatus(uchar address, QString name, uchar countStatus);
    // Titles the shock-detector settings dialog, fills it and shows it, not modally.
    void openGreltASettingsDialog(uchar address, greltASettingsData_t settings, bool angle);
    void settingsMenuRequested(QPoint pos);
    void monitorMenuRequested(QPoint pos);
    void addActionsSettingsMenu(addMenuRequested_t menuRequested);
    void addActionsMonitorMenu(addMenuRequested_t menuRequested);
    void resultUpdateFirmware(uchar result, uchar parametr);
    void closeDialog();
    void clearConnectionBrowser();
    void prepareOpenRegistrationDialog(infoRegistrationDialog_t info);

private slots:
    void finishedZflSettingsDialog();
    void setAddress();
    void clearMemoryCoord();
    void clearMemoryAndRegAll();
    void openClearMemoryDialog(bool regAll);
    void acceptAddressDialog();
    void acceptClearMemoryCoord();
    void acceptClearMemoryAndRegAll();
    void updateFirmware();
    void updateFirmwareASH();
    void cancelUpdateFirmware();
    void setDateTimeButton_clicked();
    void readDeviceLogButton_clicked();
    void clearDeviceLogButton_clicked();
    void acceptClearDeviceLog();
    void typeCommandBox_activated(int index);
    void codeCommandLine_textChanged(QString arg1);
    void paramCommadLine_textChanged(QString arg1);
    void sendCommandButton_clicked();
    void connectionBrowser_customContextMenuRequested(QPoint pos);
    void eventBrowser_customContextMenuRequested(QPoint pos);
    void manualCommandBrowser_customContextMenuRequested(QPoint pos);
    void clearEventBrowser();
    void setReleConfigDisable();
    void setReleConfigEnable();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct SubmenuEntry
    {
        bool inUse = false;
        QPointer<QMenu> submenu;
    };

    // The menus, actions and timer, named.
    void createMenus();
    // The panel's tabs, the event log's height and the splitter.
    void layOutPanel();
    void buildMenuBar();
    // The coordinator menu's commands that go out at once.
    void wireCoordinatorCommands();
    // "Установить адрес координатора": the address dialog.
    void wireAddressDialog();
    // The two clear-memory items: their questions.
    void wireClearMemoryQuestions();
    // The two firmware items: the file chooser, then the progress dialog.
    void wireFirmwareLoading();
    // "Настройка реле": the relay dialog, titled after the panel.
    void wireReleConfigDialog(const QString &title);
    // The loop device's configuration dialog, opened and closed by the device's commands.
    void wireZflSettingsDialog();
    // "Очистить журнал": its question.
    void wireClearDeviceLogQuestion();
    void setupDeviceTables();
    void setupCoordinatorState();
    void setupDeviceLogPage();
    void setupManualCommand();
    void setupBrowsers();

    void setFlag(quint8 flag, bool on);
    void applyColumnWidths();
    void startFirmwareUpdate(const QString &name, bool loopBoard);
    void openQuestionDialog(const QString &title, const QString &question, void (CoordWidget::*accept)());
    void popUpContextMenu(QWidget *viewport, QPoint pos);
    void tableMenuRequested(QWidget *table, QPoint pos, bool settings);
    void addActionsMenu(const addMenuRequested_t &menuRequested);
    void appendPacket(QWidget *browser, const QString &direction, const QString &packet, bool received);
    static QString packetLine(const QString &direction, const QString &packet);

    QPointer<AdditionalStatusDialog> additionalStatus;
    QPointer<GreltASettingsDialog> greltASettings;
    QPointer<RegistrationDialog> registration;
    QPointer<ReleConfig> releConfig;
    QPointer<ZflSettingsDialog> zflSettings;
    Ui::CoordWidget *ui;
    uchar address;
    QPointer<QRegExpValidator> hexValidator;
    QPointer<QMenuBar> menuBar;
    QPointer<QMenu> coordMenu;
    QPointer<QAction> firmwareAction;
    QPointer<QAction> firmwareAshAction;
    QPointer<QAction> releConfigAction;
    QPointer<QMenu> contextMenu;
    QPointer<QAction> clearConnectionAction;
    QPointer<QAction> clearEventAction;
    QPointer<QAction> clearManualAction;
    quint8 targetKind = 0;
    QPointer<QDialog> confirmDialog;
    QPointer<QSpinBox> addressSpin;
    QPointer<QProgressDialog> progressDialog;
    QPointer<QAction> updateAllVoltageAction;
    QPointer<QAction> restartAction;
    QPointer<QAction> requestAddressAction;
    QPointer<QAction> setAddressAction;
    QPointer<QAction> clearMemoryAction;
    QPointer<QAction> clearMemoryRegAllAction;
    quint16 packetCount = 0;
    quint16 eventCount = 0;
    QList<SubmenuEntry> submenuPool;
    quint8 flags = 0;
    QPointer<QTimer> lockTimer;
    QStringList recipientNames;
};
