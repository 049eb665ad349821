#pragma once

#include <QByteArray>
#include <QMainWindow>
#include <QSize>
#include <QString>

#include <array>

#include "sentrel/exchange/configcodec.h"
#include "sentrel/exchange/exchangeprofile.h"
#include "sentrel/exchange/keytable.h"
#include "sentrel/exchange/memoryimage.h"
#include "sentrel/exchange/phonetable.h"
#include "sentrel/forms/panelsetup.h"

class QAction;
class QCheckBox;
class QCloseEvent;
class QComboBox;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace corvalde {
class IniFile;
}

namespace corvalde::vcl {
class ClickLabel;
class RadioGroup;
class StatusBar;
class StringGrid;
} // namespace corvalde::vcl

namespace sentrel {
class AdapterExchange;
class ComPort;
} // namespace sentrel

// What the main windows of the two configurators (the panels' and the
// communicators') have alike: the settings record with its identification,
// the port and the adapter exchange, the network pages, the device settings,
// the mode boxes, the information group and log, the key and phone panels,
// and the handlers that work on them the same way. Each program's TMainForm
// lays these pieces out and adds what is its own.
class PanelMainForm : public QMainWindow
{
    Q_OBJECT
public:
    static const QString kNotFilled; // "Вы не заполнили поля ввода"

    struct Editions
    {
        sentrel::KeyTableEdition keys;
        sentrel::PhoneTableEdition phones;
    };

    PanelMainForm(const PanelSetup &setup, const sentrel::ExchangeProfile &profile, const Editions &editions,
                  QWidget *parent = nullptr);
    ~PanelMainForm() override;

    const PanelSetup &setup() const { return m_setup; }
    QString IniFileName() const { return m_setup.IniFileName; }
    const sentrel::RecordLayout &layout() const { return m_profile.layout; }
    // The system's ports and CORVALDE_EXTRA_PORTS.
    QStringList PortList() const;

    // Data.
    QByteArray DeviceConfig;
    sentrel::DeviceIdent DeviceIdent;
    quint8 ModeByte = 0;
    bool AutonomousMode = false;
    QByteArray LastKeyCode; // the 8 bytes of the last key read
    sentrel::ComPort *ComPort = nullptr;
    sentrel::AdapterExchange *Exchange = nullptr;

    // Menu items both windows have.
    QAction *MainMenuSaveFile = nullptr;
    QAction *MainMenuOpenFile = nullptr;
    QAction *MainMenuTypeDevice = nullptr;
    QAction *MainMenuClose = nullptr;
    QAction *MainMenuClearEEPROM = nullptr;
    QAction *ComPortMenu = nullptr;
    QAction *mnuClosePort = nullptr;
    QAction *submnuInstruction = nullptr;
    QAction *N4 = nullptr;
    corvalde::vcl::StatusBar *StsBarMain = nullptr;

    // Network pages.
    QTabWidget *PageControl1 = nullptr;
    QWidget *GSM1 = nullptr;
    QWidget *GSM2 = nullptr;
    QWidget *Ethernet = nullptr;
    QLabel *Label54 = nullptr; // GSM2: "SIM карта в нижний слот"
    QLabel *Label55 = nullptr; // GSM1: "SIM карта в верхний слот"
    QLineEdit *EditAPN = nullptr;
    QLineEdit *EditUSER = nullptr;
    QLineEdit *EditPASS = nullptr;
    QLineEdit *EditAPN2 = nullptr;
    QLineEdit *EditUSER2 = nullptr;
    QLineEdit *EditPASS2 = nullptr;
    // Octet edits; element k is the edit numbered k + 1 (EditPCN1IP[0] is EditPCN1IP1).
    std::array<QLineEdit *, 4> EditPCN1IP{};
    std::array<QLineEdit *, 4> EditPCN2IP{};
    std::array<QLineEdit *, 4> Edit2PCN1IP{};
    std::array<QLineEdit *, 4> Edit2PCN2IP{};
    std::array<QLineEdit *, 4> EditPCN{};
    std::array<QLineEdit *, 4> EditGATE{};
    std::array<QLineEdit *, 4> EditUNIT{};
    QCheckBox *CheckBoxDHCP = nullptr;

    // "Настройки прибора", mode boxes, reader interface.
    QLabel *Label5 = nullptr; // "MAC адрес"
    QLineEdit *EditSerial = nullptr;
    corvalde::vcl::ClickLabel *LabelMAC = nullptr;
    QLineEdit *EditKEY = nullptr;
    QPushButton *ButtonKEY = nullptr;
    QLineEdit *codeKEY = nullptr;
    QPushButton *Button5 = nullptr;
    QCheckBox *chbNoPing = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QCheckBox *chbNoSIM = nullptr;
    corvalde::vcl::RadioGroup *rgTchWgd = nullptr;

    // "Информация", log, progress, commands.
    QGroupBox *GroupBox12 = nullptr;
    QLabel *LabelInfoCOM = nullptr;
    QLabel *LabelConnected = nullptr; // "Подключено к", "Отключено от" once the port is lost
    QLabel *Label34 = nullptr;
    QLabel *LabelTipPPKO = nullptr;
    QLabel *lblTxtVerPO = nullptr;
    QLabel *LabelVerPO = nullptr;
    QLabel *lblTxtModifPO = nullptr;
    QLabel *LabelModifPO = nullptr;
    QLabel *LabelAuto = nullptr;
    QPlainTextEdit *MemoDescription = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *ButtonRead = nullptr;
    QPushButton *ButtonWrite = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;

    // Key page.
    QGroupBox *GroupBox9 = nullptr;
    corvalde::vcl::StringGrid *StringGridKeys = nullptr;
    QPushButton *Button3 = nullptr;
    QPushButton *Button4 = nullptr;
    QGroupBox *GroupBox13 = nullptr;
    QLineEdit *EditKeyNmb = nullptr;
    QLabel *LabelKeyType = nullptr;
    QRadioButton *RadioButtonNewKeyHost = nullptr;
    QRadioButton *RadioButtonNewKeyMont = nullptr;
    QRadioButton *RadioButtonNewKeyGZ = nullptr;
    QComboBox *ComboBoxKeyZones = nullptr;
    QPushButton *KeyButtonAdd = nullptr;
    QPushButton *KeyButtonClose = nullptr;

    // Phone page.
    QGroupBox *GroupBox24 = nullptr;
    corvalde::vcl::StringGrid *StringGrid2 = nullptr;
    QPushButton *Button6 = nullptr;
    QPushButton *Button9 = nullptr;
    QGroupBox *GroupBox21 = nullptr;
    QLineEdit *NewPhoneEdit = nullptr;
    std::array<QCheckBox *, 32> PhoneCheckBox{}; // PhoneCheckBox[0] is PhoneCheckBox1
    QCheckBox *CheckBox2 = nullptr; // "Тревожные (Т)"
    QCheckBox *CheckBox3 = nullptr; // "Сервисные (S)"
    QCheckBox *CheckBox4 = nullptr; // "Охранные (A)"
    QPushButton *Button7 = nullptr;
    QPushButton *Button8 = nullptr;

    // The port.
    // Opens the port for a command; on failure shows the port's error and returns false.
    bool OpenComPort();
    void ShowPortSettings();
    void ComPortMenuClick();
    void mnuClosePortClick();
    // The port component's error event: accessDenied when the system refused the port.
    void ComPortError(const QString &text, bool accessDenied);
    // The device went away during a command: the log and the information
    // group say so, and one box names the port.
    void ComPortLost(const QString &text);
    void MainMenuCloseClick();
    // Any close of the main window, once: what the program stores at its
    // close, then the port closed and the program ended.
    void FormClose();
    // Ended by a signal: what closing the window shown does, then the end.
    void quitOnSignal();

    // Device memory.
    void ButtonWriteClick();
    void MainMenuClearEEPROMClick();

    // Network, SIM and mode controls.
    void CheckBoxDHCPClick();
    void chbNoPingClick();
    void CheckBox1Click();
    void chbNoSIMClick();
    // The mode view after a read or an open, by the no-SIM and autonomous bits
    // of ModeByte: the mode boxes (whose reactions run), the network pages and
    // the phone list. Afterwards ModeByte is the record's byte again.
    void ShowPanelMode();
    void rgTchWgdClick();
    void LabelMACClick();
    void ButtonKEYClick();
    void Button5Click();

    // Shows DeviceIdent: the model's name, the firmware version and modification.
    virtual void ShowDeviceModel() = 0;
    // The loop part of the record from the loop pages, after the common part
    // has been encoded.
    virtual void EncodeLoopsFromForm() = 0;

    // Keys and phones.
    void FillKeysGrid();
    void FillPhonesGrid();
    void ShowKeyEntryPanel();
    void ShowKeyListPanel();
    void KeyButtonCloseClick();
    // A key filed in the table: its message, then the list filled again and shown.
    void ShowKeyAdded(const QString &message);
    // The number and kind texts of the key list's current row; false when the
    // row has no number.
    bool CurrentKeyRow(QString *number, QString *kind) const;
    // Phone page: open the entry view, add, close it, delete the selected number.
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void Button9Click();

    // The common and network controls as plain values, and back.
    sentrel::ConfigFormValues FormValues() const;
    void SetFormValues(const sentrel::ConfigFormValues &values);

protected:
    // Mode texts of the read and open paths start with a Latin "A"; the click
    // reactions write the same words with the Cyrillic letter.
    static const QString kReadAutonomous;
    static const QString kReadAutonomousNoSim;
    static const QString kAutonomous;
    static const QString kAutonomousNoSim;
    static const QString kErrorTitle;

    void closeEvent(QCloseEvent *event) override;

    // The form: the menu, the status bar, then the top part over the loop
    // pages beside the key area, fitted at least to least.
    void buildForm(const QSize &least);
    virtual void buildMenu() = 0;
    // The form's top part, its controls made on central or the window.
    virtual QLayout *buildTop(QWidget *central) = 0;
    virtual QWidget *buildLoopPages(QWidget *central) = 0;
    // What the program stores in its ini file (and logs) as the window
    // closes, before the port is closed.
    virtual void StoreAtClose() = 0;

    // Pieces for the windows' layouts, in their places of the menu bar and the form.
    QMenu *addFileMenu();
    QMenu *addMemoryMenu();
    QMenu *addSettingsMenu();
    QMenu *addHelpMenu();
    void addAboutItem();
    void addStatusBar();
    // The network pages, and the phone list and entry that take their place
    // in autonomous mode; loopsCaption names the phone entry's box group.
    QWidget *buildNetworkArea(const QString &loopsCaption);
    QGroupBox *buildDeviceGroup();
    QGroupBox *buildModeGroup(const QString &smsText);
    void buildNoPingBox(QWidget *parent);
    void buildReaderChoice(const QString &caption, QWidget *parent);
    // "Информация", the log, the progress bar and the four command buttons.
    QWidget *buildInfoArea(const QString &widestModelName);
    QWidget *buildKeyArea();
    void connectSharedHandlers();
    void connectPhoneHandlers();

    // True where the model has no PING answer to forbid.
    virtual bool HidesPingBox() const = 0;
    // The no-SIM box unticked: the communicator keeps only the autonomous bit.
    bool m_noSimUntickKeepsOnlyAutonomous = false;
    // The mode view's normal mode: the communicator hides the PING box; the
    // panels show it (unless the model has none) ticked as ModeByte forbids PING.
    bool m_normalModeHidesPingBox = false;
    // A window that reports a lost port itself (a test run) sets this meanwhile.
    bool m_portLossShownElsewhere = false;

    void Memo(const QString &text);
    // At window creation: the stored port is checked against the machine's
    // ports, the component takes its stored settings, and a port that is not
    // there is stored as the design-time one for the next start. False when
    // the ini file could not be written.
    bool LoadStoredPort(corvalde::IniFile &ini);
    void ReportIniNotWritten(const corvalde::IniFile &ini);
    // At close: one box for a settings file that could not be written, however
    // many stores failed; the program still closes.
    void ReportIniNotWrittenAtClose(const corvalde::IniFile &ini);
    void WriteGridHeaders();
    void OpenInstruction(const QString &relativePath);
    // Window to record before a write or a save; false (with its message shown) stops the command.
    bool EncodeWindow();
    // Opens the port and reads the device's image; on failure the port is
    // closed again and the window keeps what it shows.
    bool ReadImage(QByteArray &image);
    // Writes the image through the adapter, opening the port as the program does.
    bool WriteImage(const QByteArray &image);
    // Record to window after a read or an open of a file: the common part and the mode byte.
    void DecodeCommonRecord(const QByteArray &image);
    void Terminate();

    PanelSetup m_setup;
    sentrel::ExchangeProfile m_profile;
    Editions m_editions;
    bool m_terminated = false;

private:
    // Sets the laid-out form central close as the VCL form sets its controls,
    // the key list taking the height left, and makes it the window's
    // scrolling central widget, the window fitted to the screen at least to least.
    void fitForm(QWidget *central, const QSize &least);

    bool m_closed = false;
    bool m_iniCloseReported = false;
    bool m_openingPort = false;
    QString m_openError;
    bool m_openDenied = false;
};
