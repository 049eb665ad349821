#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QTime>
#include <QStringList>
#include <QTimer>
#include <QTranslator>

#include <memory>

#include "nebrix/data/database.h"
#include "nebrix/link/message.h"
#include "nebrix/ui/settingofprogram.h"
#include "nebrix/ui/startarguments.h"

class ClassModel;
class CircleSpinBox;
class DataInformation;
class FilterByNameEvent;
class ModelForTableView;
class QGraphicsDropShadowEffect;
class QLabel;
class QMenu;
class QThread;
class SettingTime;
class SystemTime;
class TimeTableRow;
class Transmitter;
class Ui_MainWindow;
class Waiting;
class WhileWaiting;
class protocol_Grelt_T;

namespace corvalde {
class SharedMemory;
class WorkerThread;
}

// One timetable row as the window showed it.
struct TimeTableSnapshot
{
    QDateTime beginDate;
    QDateTime endDate;
    QDateTime beginTime;
    QDateTime endTime;
    QList<bool> days = QList<bool>() << false << false << false << false << false << false << false;
};

// Nebrix's one window. Builds every object of the program, puts the workers
// (link, tick, database, table model) into threads of their own and wires
// them; closing asks about unwritten changes, saves the settings and ends the
// event loop with exitCode, which tells the restart loop whether to build a
// new window (999 after a change of language).
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr int kRestartCode = 999;
    static constexpr int kLoggerRows = 2000;
    static constexpr int kLoggerInterval = 1000;
    static constexpr int kWriteAfterCloseDelay = 50;
    static constexpr int kAshFocusDelay = 1000;
    static constexpr int kPanelWidth = 484;
    static constexpr int kPortRearmDelay = 10;
    static constexpr int kTimeWarningDelay = 200;
    static constexpr int kSelfClosingBox = 2000;
    static constexpr int kDipTries = 3;
    static const QString kSettingFile; // "Setting.cfg", in the current directory

    MainWindow(const StartArguments &arguments, int runNumber, QWidget *parent = nullptr);
    ~MainWindow() override;

    // The folder the translations are looked up in, "Translations" below it.
    // The program's own folder unless set (before a window is built).
    static void setProgramFolder(const QString &folder);
    static QString programFolder();

    bool isAshMode() const { return ashMode; }
    int getRunNumber() const { return runNumber; }
    int getExitCode() const { return exitCode; }
    const SettingOfProgram &settings() const { return settingOfProgram; }
    ModelForTableView *getLogModel() const { return logModel; }
    QMenu *getDateFormatMenu() const { return dateFormatMenu; }
    FilterByNameEvent *getFilterDialog() const { return filterDialog; }
    CircleSpinBox *getDurationSpinBox() const { return spinBoxDurationCircle; }
    // The worker threads that exist (the table model's only once the database has opened).
    QList<QThread *> workerThreads() const;

    bool compareWithDevice(int &changeKind) const;
    // Arrived, no port error, parsed and accepted: otherwise bad.
    static bool isAnswerBad(const message &mess);
    void setDeviceControlsEnabled(bool on);
    // Runs the DIP box while the switches forbid configuring from the PC;
    // false when the user gives up.
    bool dipGate(bool factoryReset);
    bool isPcConfigAllowed() const { return pcConfigAllowed; }
    static QGraphicsDropShadowEffect *makeShadowEffect();

    bool eventFilter(QObject *watched, QEvent *event) override;

    // Child mode: Varnock's mailbox, the device status, the clock dialog's buttons and the service keys.
    static const QByteArray kLoggerSequence;
    static const QByteArray kShowAllSequence;
    corvalde::SharedMemory *mailbox() const;
    // The end on a signal: a close that asks nothing and writes nothing to
    // the device, the settings stored as a close stores them.
    void quitUnasked();

signals:
    void sig_newPort(QString name);
    void sig_refreshPortList(int pid, int vid);
    void sig_StateUserDip(bool state);
    void sig_SendMessage(message mess);
    void sig_CloseDB();

public slots:
    // Event-log database and view.
    void sl_SettingModel(ErrorDataBase err);
    void sl_SettingTableView(ModelForTableView *model);
    void sl_setStatusLog(int count, bool filter);
    void sl_ShowMessageForLogEvents(QStringList mess);
    void sl_saveAsCSV(QString filename, bool &result);

    // Settings and language.
    void sl_clickSelectLanguage(bool state);
    void sl_CustomMenuRequested(QPoint pos);

    // Packet logger.
    void sl_RequestInLog(QDateTime date_time, QByteArray request);
    void sl_AnswerInLog(QDateTime date_time, QByteArray answer);
    void sl_AddReadyPackageToTable();

    // Link, tick and device.
    void sl_ChangeStatePort(QString state, QString color);
    void sl_ChangePortList(QStringList ports);
    void sl_ReceiveMessage(message mess);
    void sl_1SecTimeOut();

    // Configuration and timetable.
    void sl_spinBoxDuration_valueChanged(int value);
    void sl_pushButtonDIP_clicked(bool checked);
    void sl_pushButtonReadConfig_clicked(bool autoRead);
    bool sl_pushButtonWriteConfig_clicked();
    void sl_pushButtonDefault_clicked();
    void sl_ButtonClearTimeTable_clicked();
    void sl_pushButtonAddBlockTime_clicked();
    void sl_setConsumable(QByteArray data);
    void sl_setControl(QByteArray data);
    void sl_setConfiguration(QByteArray block);

    // Connected by name.
    void on_ButtonLoadFirmware_clicked();
    void on_ButtonSelectFirmware_clicked();
    void on_lineEditFirmwareName_textChanged(const QString &text);
    void on_comboBoxPorts_currentTextChanged(const QString &text);
    void on_comboBoxDuration_currentIndexChanged(const QString &text);
    void on_comboBoxOutput_currentIndexChanged(const QString &text);
    void on_comboBoxRelay1_currentIndexChanged(const QString &text);
    void on_comboBoxRelay2_currentIndexChanged(const QString &text);
    void on_pushButtonUpdateDIP_clicked();
    void on_pushButtonSetDeviceTime_clicked();
    void on_pushButtonReadLog_clicked();
    void on_pushButtonSettingEventFilter_clicked();
    void on_pushButtonResetFilter_clicked();
    void on_pushButtonSaveLog_clicked();
    void on_tabWidget_currentChanged();
    void on_pushButtonStopLogger_clicked(bool checked);
    void on_pushButtonClearLogger_clicked();

    // ---- Clock dialog, event-log page and log saving ----
public:
    SettingTime *getSettingTime() const { return settingTime; }
    // The view lets go of the model while a worker re-queries it, keeping its columns.
    void detachLogModel();
    void attachLogModel();
public slots:
    void sl_RunFilter();
private:
    void startLogSaving();
    SettingTime *settingTime = nullptr;
    QPointer<WhileWaiting> whileWaiting;
    std::unique_ptr<corvalde::WorkerThread> threadWhileWaiting;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void initStyles();
    void applyModeLayout();
    void fitTimetableCaptions();
    void buildDurationSpinBox();
    void buildDipMessageBox();
    void buildFilterDialog();
    void buildDateFormatMenu();
    void startDatabase();
    void takeSnapshot();
    void initPacketLogger();
    // The parts of the window's start, in their order.
    void watchPortList();
    void startLink();
    void startClock();
    void fillConfigurationChoices();
    void connectConfigurationButtons();
    void showNoEventSelection();
    void connectWaiting();
    void setSwitchToolTips();
    void showStoredSettings();
    // Child mode on the mailbox the arguments name; false, and the stand-alone
    // window, when there is none.
    bool attachMailbox(const StartArguments &arguments);
    void setDateFormat(bool secondFormat);
    void onTimeAnswer(const message &answer);
    void onSetTimeAnswer(const message &answer);
    void onDipAnswer(message answer);
    void showDip(quint8 dip);
    void setDipUnknown();
    QList<QLabel *> dipPictures() const;
    void debugLine(const QString &text) const;

    void readSetting();
    void setDefaultSetting();
    void writeSetting();
    // A close's own work once nothing is left to ask: the settings, the database closed.
    void finishWork();
    QString initLanguages();
    void loadLanguage(const QString &path);

    static QString packetText(const QByteArray &bytes);
    // The questions' look: the box's own cancel hidden, Escape still answers it (0).

    Ui_MainWindow *ui = nullptr;

    std::unique_ptr<corvalde::WorkerThread> threadTransmitter;
    std::unique_ptr<corvalde::WorkerThread> threadSystemTime;
    std::unique_ptr<corvalde::WorkerThread> threadDataBase;
    std::unique_ptr<corvalde::WorkerThread> threadClassModel;
    // The objects while they live (each deleted in its thread when that ends).
    QPointer<Transmitter> transmitter;
    QPointer<SystemTime> systemTime;
    QPointer<DataBase> dataBase;
    // In the GUI thread, without a thread, until the database has opened.
    QPointer<ClassModel> classModel;

    DataInformation *dataInformation = nullptr;
    Waiting *waiting = nullptr;
    protocol_Grelt_T *protocol = nullptr;
    FilterByNameEvent *filterDialog = nullptr;
    QMenu *dateFormatMenu = nullptr;
    CircleSpinBox *spinBoxDurationCircle = nullptr;
    ModelForTableView *logModel = nullptr;
    ModelForTableView *placeholderModel = nullptr;
    QList<int> savedColumnWidths;
    QList<bool> savedColumnHidden;
    QList<TimeTableRow *> timeTableRows;

    QMessageBox dipMessageBox;
    QString textWriteForbiddenByDip;
    QString textResetForbiddenByDip;

    // Shown-configuration snapshot.
    QString lastDurationText = QStringLiteral("---");
    quint8 lastDurationValue = 0;
    QString lastOutputText = QStringLiteral("---");
    bool lastTurbo = false;
    bool lastEco = false;
    bool lastMute = false;
    bool lastTimeTableEnabled = false;
    QString lastRelay1Text = QStringLiteral("---");
    QString lastRelay2Text = QStringLiteral("---");
    quint8 lastMinAlarmTime = 1;
    QList<TimeTableSnapshot> lastTimeTable;

    SettingOfProgram settingOfProgram;

    QList<QStringList> loggerBuffer;
    QTimer *loggerTimer = nullptr;

    bool ashMode = false;
    int runNumber = 0;
    int exitCode = 0;
    QTranslator translator;
    bool translatorInstalled = false;

    bool isBusy = false;
    bool portChecked = false;
    bool pcConfigAllowed = false;
    bool needReadAll = true;
    // Failed DIP reads since the last good one, fresh and retried alike: a
    // retry can be overtaken by the next second's fresh request, whose own
    // count would start again, so a silent device is known by this count.
    int failedDipReads = 0;
    bool timeWarningArmed = true;
    bool portChangeArmed = true;
    QTimer portRearmTimer;
    QString lastPortChangeText;
    bool pendingUpdateTime = false;
    bool pendingUpdateDip = false;
    bool pendingSetTimeCorrection = false;
    bool deviceTimeInvalid = false;
    bool correctionNotSet = false;
    bool configNotWritten = false;
    bool timetableNotWritten = false;

    // Configuration page and timetable (mainwindow_config.cpp, mainwindow_timetable.cpp).
public:
    static constexpr int kMaxTimeTableRows = 47;
    static constexpr int kMaxCustomDuration = 160;
    static constexpr int kOutOfRangeNoticeDelay = 200;
    static constexpr int kTimeTableDelay = 100; // scrolling, tooltips, scroll bar unlock
    static constexpr int kWheelStep = 60;
    int checkConfigurationToWrite();
    const QList<TimeTableRow *> &getTimeTableRows() const { return timeTableRows; }
    void addTimeTableRow(int status, QDate beginDate, QDate endDate, QTime beginTime, QTime endTime,
                         QList<bool> days);
    void renumberTimeTableRows();
    void removeAllTimeTableRows();
    void sortTimeTableRows();
public slots:
    void sl_pushButtonReadAll_clicked();
    void sl_ButtonBlockDelete_clicked();
    void sl_statusTimeBlock_changed(int numStatus);
    void sl_dayOfWeekBlockTime_Click();
    void sl_dateTimeBlock_changed(QDateTime);
private:
    QString durationHint(int seconds) const;
    bool isCustomDuration() const;
    bool askYesNo(const QString &title, const QString &text);
    void loadTimeTableRows();
    void collectTimeTableRows();
    QList<TimeTableSnapshot> timeTableSnapshot() const;
    bool timeTableDiffers() const;
    TimeTableRow *rowOf(const QObject *widget) const;
    // Period and interval of one row; editor: the one that changed (-1 none).
    void checkTimeTableRow(TimeTableRow *row, int editor);
    // The timetable page's branches of the event filter: true swallows the event.
    bool timeTableEventFilter(QObject *watched, QEvent *event);
    QDate productionDatePlus10Years(bool *known) const;
    // Child mode and service keys (mainwindow_child.cpp).
    void startMailbox(Transmitter *link);
    void sendChildRequests();
    void onStatusAnswer(const message &answer);
    void showDeviceWarnings();
    void onClockUpdateTimeClicked();
    void onClockSetCorrectionClicked();
    void connectChildClockDialog();
    void serviceKeyReleased(int key);
    // Sizes that follow the font in use (mainwindow_fit.cpp).
    void fitWindow();
    void fitPanelCaptions();
    void fitDipConversion();
    void fitPortPanel();
    void fitTimeTableRow(TimeTableRow *row);
    QPointer<corvalde::SharedMemory> sharedMemory;
    std::unique_ptr<corvalde::WorkerThread> threadSharedMemory;
    QByteArray loggerSequenceLeft;
    QByteArray showAllSequenceLeft;
};

// The program's default font: "Calibri" 12 points, the main window's form
// font, through its twin where it is missing. After the application exists;
// runMainWindows calls it.
void setNebrixApplicationFont();

// The program: one window after another, each started with the same
// arguments, while a window's event loop ends with a code other than 0.
// Returns 0.
int runMainWindows(const StartArguments &arguments);
