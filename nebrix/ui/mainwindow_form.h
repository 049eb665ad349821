#pragma once

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWidget>

class QMainWindow;

// The main window's form, laid out in code: the top strip (port panel, logo,
// clocks) over the four pages (configuration, timetable, event log, packet logger).
//
// - Every widget is a child of the one it is placed in; the window owns them all.
// - setupUi runs one builder per group of controls, in the order the form is
//   made: the order of making is each page's stacking and focus order.
// - A builder makes its group and lays it out; the builder of the group around
//   it places it.
// - The focus chain over all pages is set once, after every page is built.
// - Every text a user reads is set in retranslateUi.
class Ui_MainWindow
{
public:
    QWidget *centralWidget = nullptr;
    QGridLayout *gridLayout_11 = nullptr;

    // Side panel.
    QFrame *frame_PortInfo = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    QLabel *label_Utility_On = nullptr;
    QTextBrowser *deviceErrorBrowser = nullptr;
    QFrame *F_SettingPort = nullptr;
    QGridLayout *gridLayout_26 = nullptr;
    QLabel *title_port = nullptr;
    QComboBox *comboBoxPorts = nullptr;
    QLabel *labelStatePort = nullptr;

    QLabel *label_20 = nullptr;

    // Clocks.
    QFrame *F_Time = nullptr;
    QHBoxLayout *horizontalLayout_3 = nullptr;
    QGridLayout *gridLayout = nullptr;
    QLabel *label_3 = nullptr;
    QLabel *labelSystemTime = nullptr;
    QLabel *label_4 = nullptr;
    QLabel *labelDeviceTime = nullptr;
    QPushButton *pushButtonSetDeviceTime = nullptr;

    QTabWidget *tabWidget = nullptr;

    // Configuration page.
    QWidget *tab = nullptr;
    QGridLayout *gridLayout_10 = nullptr;
    QScrollArea *scrollArea_Configuration = nullptr;
    QWidget *scrollArea_ConfigurationContents = nullptr;
    QGridLayout *gridLayout_12 = nullptr;
    QFrame *F_READ_BUTTON_1 = nullptr;
    QGridLayout *gridLayout_9 = nullptr;
    QPushButton *pushButtonReadConfig = nullptr;
    QPushButton *pushButtonWriteConfig = nullptr;

    QFrame *frame_2 = nullptr;
    QVBoxLayout *verticalLayout_5 = nullptr;
    QLabel *label_9 = nullptr;
    QFrame *Frame_ConsumableMaterial = nullptr;
    QVBoxLayout *verticalLayout_6 = nullptr;
    QGridLayout *gridLayout_3 = nullptr;
    QLabel *label_11 = nullptr;
    QLabel *labelCodeLiquid = nullptr;
    QLabel *label_13 = nullptr;
    QLabel *labelSizeBottle = nullptr;
    QLabel *label_14 = nullptr;
    QLabel *labelUsedLiquid = nullptr;
    QLabel *label_10 = nullptr;
    QLabel *labelConsumProductDate = nullptr;
    QLabel *label_12 = nullptr;
    QLabel *labelConsumSerNumber = nullptr;

    QFrame *frame = nullptr;
    QVBoxLayout *verticalLayout_4 = nullptr;
    QLabel *label_5 = nullptr;
    QFrame *Frame_ControlBoard = nullptr;
    QVBoxLayout *verticalLayout_3 = nullptr;
    QGridLayout *gridLayout_2 = nullptr;
    QLabel *label_26 = nullptr;
    QLabel *labelNameDevice = nullptr;
    QLabel *label_6 = nullptr;
    QLabel *labelVersionHardware = nullptr;
    QLabel *label_32 = nullptr;
    QLabel *labelVersionFirmware = nullptr;
    QLabel *label_7 = nullptr;
    QLabel *labelControlProductDate = nullptr;
    QLabel *label_8 = nullptr;
    QLabel *labelControlSerNumber = nullptr;
    QLabel *label_U1 = nullptr;
    QLabel *labelWorkingDevice = nullptr;
    QLabel *label_U2 = nullptr;
    QLabel *labelWorkingPump = nullptr;
    QLabel *label_U3 = nullptr;
    QLabel *labelCountRun = nullptr;

    QFrame *F_DIPs = nullptr;
    QGridLayout *gridLayout_22 = nullptr;
    QLabel *title_DIP = nullptr;
    QFrame *F_VisualDIP = nullptr;
    QGridLayout *gridLayout_20 = nullptr;
    QLabel *label_22 = nullptr;
    QLabel *label_DIP_T1 = nullptr;
    QLabel *label_DIP_T2 = nullptr;
    QLabel *label_DIP_T3 = nullptr;
    QLabel *label_DIP_TURBO = nullptr;
    QLabel *label_DIP_ECO = nullptr;
    QLabel *label_DIP_MUTE = nullptr;
    QLabel *title_1 = nullptr;
    QLabel *title_2 = nullptr;
    QLabel *title_3 = nullptr;
    QLabel *title_4 = nullptr;
    QLabel *title_5 = nullptr;
    QLabel *title_6 = nullptr;
    QLabel *label_Dip_change = nullptr;
    QFrame *frame_4 = nullptr;
    QGridLayout *gridLayout_25 = nullptr;
    QLabel *title_T1 = nullptr;
    QLabel *title_T2 = nullptr;
    QLabel *title_T3 = nullptr;
    QLabel *title_TURBO = nullptr;
    QLabel *title_ECO = nullptr;
    QLabel *title_MUTE = nullptr;
    QPushButton *pushButtonUpdateDIP = nullptr;
    QFrame *F_CONVERT_DIP = nullptr;
    QLabel *label_brace = nullptr;
    QLabel *label_ConvertDIP = nullptr;

    QFrame *frame_11 = nullptr;
    QGridLayout *gridLayout_21 = nullptr;
    QLabel *title_ConfigDevice = nullptr;
    QFrame *F_ConfigDevice = nullptr;
    QGridLayout *gridLayout_5 = nullptr;
    QFrame *frame_3 = nullptr;
    QGridLayout *gridLayout_4 = nullptr;
    QLabel *label_16 = nullptr;
    QLabel *labelTimeChangedConfig = nullptr;
    QFrame *frameDuration = nullptr;
    QGridLayout *gridLayout_30 = nullptr;
    QLabel *label_17 = nullptr;
    QComboBox *comboBoxDuration = nullptr;
    QSpinBox *spinBoxDuration = nullptr;
    QLabel *labelSecConvert = nullptr;
    QLabel *label_18 = nullptr;
    QComboBox *comboBoxOutput = nullptr;
    QLabel *label_U4 = nullptr;
    QSpinBox *spinMinTimeAlarm = nullptr;
    QLabel *label_U7 = nullptr;
    QLabel *label_U5 = nullptr;
    QComboBox *comboBoxRelay1 = nullptr;
    QLabel *label_U6 = nullptr;
    QComboBox *comboBoxRelay2 = nullptr;
    QFrame *frameManualDIP = nullptr;
    QGridLayout *gridLayout_19 = nullptr;
    QLabel *label_U8 = nullptr;
    QPushButton *pushButtonEnableTT = nullptr;
    QLabel *label_Turbo = nullptr;
    QPushButton *pushButtonTurbo = nullptr;
    QLabel *label_ECO = nullptr;
    QPushButton *pushButtonECO = nullptr;
    QLabel *label_Mute = nullptr;
    QPushButton *pushButtonMute = nullptr;
    QFrame *frame_button = nullptr;
    QGridLayout *gridLayout_31 = nullptr;
    QPushButton *pushButtonDefault = nullptr;

    QFrame *frame_8 = nullptr;
    QVBoxLayout *verticalLayout_20 = nullptr;
    QLabel *label_30 = nullptr;
    QFrame *Frame_Firmware = nullptr;
    QHBoxLayout *horizontalLayout_5 = nullptr;
    QLineEdit *lineEditFirmwareName = nullptr;
    QPushButton *ButtonLoadFirmware = nullptr;
    QPushButton *ButtonSelectFirmware = nullptr;

    // Timetable page.
    QWidget *tab_2 = nullptr;
    QGridLayout *gridLayout_16 = nullptr;
    QFrame *F_TimeTable = nullptr;
    QGridLayout *gridLayout_29 = nullptr;
    QLabel *label_24 = nullptr;
    QFrame *Frame_TimeTable = nullptr;
    QGridLayout *gridLayout_24 = nullptr;
    QLabel *label_34 = nullptr;
    QLabel *label_2 = nullptr;
    QLabel *label = nullptr;
    QLabel *label_15 = nullptr;
    QLabel *label_23 = nullptr;
    QLabel *label_25 = nullptr;
    QLabel *label_27 = nullptr;
    QPushButton *pushButtonAddBlockTime = nullptr;
    QScrollArea *scrollArea_TimeTable = nullptr;
    QWidget *scrollArea_TimeTableContents = nullptr;
    QVBoxLayout *verticalLayout_13 = nullptr;
    QGridLayout *gridLayout_6 = nullptr;
    QFrame *frame_7 = nullptr;
    QGridLayout *gridLayout_32 = nullptr;
    QPushButton *pushButtonClearTT = nullptr;
    QFrame *F_READ_BUTTON_2 = nullptr;
    QGridLayout *gridLayout_7 = nullptr;
    QPushButton *pushButtonReadTimeTable = nullptr;
    QPushButton *pushButtonWriteTimeTable = nullptr;

    // Event-log page.
    QWidget *tab_3 = nullptr;
    QGridLayout *gridLayout_15 = nullptr;
    QFrame *frame_5 = nullptr;
    QGridLayout *gridLayout_13 = nullptr;
    QFrame *F_Filter_Event = nullptr;
    QGridLayout *gridLayout_17 = nullptr;
    QLabel *label_19 = nullptr;
    QPushButton *pushButtonSettingEventFilter = nullptr;
    QScrollArea *scrollArea_Filter = nullptr;
    QWidget *scrollArea_FilterContents = nullptr;
    QGridLayout *gridLayout_27 = nullptr;
    QLabel *label_SelectionEvents = nullptr;
    QLabel *label_NoSelection = nullptr;
    QFrame *frame_10 = nullptr;
    QGridLayout *gridLayout_18 = nullptr;
    QPushButton *pushButtonResetFilter = nullptr;
    QLabel *labelFilterStatus = nullptr;
    QTableView *tableViewLog = nullptr;
    QLabel *labelRowCountTable = nullptr;
    QLabel *labelWarningAllEvents = nullptr;
    QFrame *F_READ_BUTTON_3 = nullptr;
    QGridLayout *gridLayout_8 = nullptr;
    QPushButton *pushButtonReadLog = nullptr;
    QPushButton *pushButtonSaveLog = nullptr;

    // Packet-logger page.
    QWidget *tab_4 = nullptr;
    QGridLayout *gridLayout_14 = nullptr;
    QPushButton *pushButtonStopLogger = nullptr;
    QPushButton *pushButtonClearLogger = nullptr;
    QTableWidget *tableLogger = nullptr;

    QMenuBar *menuBar = nullptr;
    QMenu *menuSelectLanguage = nullptr;
    QStatusBar *statusBar = nullptr;

    void setupUi(QMainWindow *MainWindow);
    void retranslateUi(QMainWindow *MainWindow);

private:
    // The makers of the form's controls (mainwindow_form_parts.cpp): each
    // makes one kind of control as a child of parent, named name, and sets
    // only what its kind fixes; placing it is its builder's work.
    static QLabel *makeLabel(QWidget *parent, const char *name, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    // Right-aligned, before its value.
    static QLabel *caption(QWidget *parent, const char *name);
    // A panel's title strip, 28 high.
    static QLabel *sectionTitle(QWidget *parent, const char *name);
    // Scaled to the label, with a margin around it.
    static QLabel *picture(QWidget *parent, const char *name, const QString &path, int margin);
    static QFrame *makeFrame(QWidget *parent, const char *name, bool styled = true);
    static QPushButton *makeButton(QWidget *parent, const char *name);
    // Two-line buttons of the pages: 200 wide as designed, taller where the font needs it.
    static QPushButton *pageButton(QWidget *parent, const char *name, int height);
    // An on/off button of the device's switches, 100 wide.
    static QPushButton *switchButton(QWidget *parent, const char *name);
    // Out of the focus chain.
    static QComboBox *optionBox(QWidget *parent, const char *name);
    static QGridLayout *grid(QWidget *parent, const char *name);
    // A row filler (40 x 20) and a column filler (20 x 40).
    static QSpacerItem *hSpacer();
    static QSpacerItem *vSpacer();

    // Top strip (mainwindow_form.cpp).
    void buildPortPanel();
    void buildLogo();
    void buildClocks();
    void buildMenuAndStatusBar(QMainWindow *MainWindow);
    void setTabChain();

    // Configuration page (mainwindow_form_configpage.cpp); the switches'
    // numbers and names are the window's font in bold.
    void buildConfigurationPage(const QFont &windowFont);
    void buildControlBoardPanel();
    void buildContainerPanel();
    void buildDipPanel(const QFont &windowFont);
    void buildDeviceConfigurationPanel();
    void buildConfigurationOptions();
    void buildDurationChoice();
    void buildManualSwitches();
    void buildResetButton();
    void buildFirmwarePanel();
    void buildConfigurationButtons();

    // Timetable, event-log and packet-logger pages (mainwindow_form_pages.cpp).
    void buildTimetablePage();
    void buildTimetablePanel();
    void buildTimetableButtons();
    void buildEventLogPage();
    void buildFilterPanel();
    void buildAppliedFilters();
    void buildFilterReset();
    void buildEventLogButtons();
    void buildLoggerPage();
};
