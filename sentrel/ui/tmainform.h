#pragma once

#include <QByteArray>
#include <QMainWindow>
#include <QString>

#include <array>

#include "sentrel/exchange/configcodec.h"
#include "sentrel/exchange/memoryimage.h"
#include "sentrel/ui/sentrelsetup.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;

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

class SentrelForms;

// The panel configurator's main window: it owns the settings record being
// edited and the port, and strings the adapter exchange and the record codec
// together into reading, writing, clearing and the settings files. Every
// command runs on the GUI thread and blocks it until it ends.
class TMainForm : public QMainWindow
{
    Q_OBJECT
public:
    static const QString kProgramSection; // "Program"
    static const QString kDeviceKey;      // "Device"
    static const QString kNotFilled;      // "Вы не заполнили поля ввода"

    explicit TMainForm(const SentrelSetup &setup = SentrelSetup(), QWidget *parent = nullptr);
    ~TMainForm() override;

    // The other forms of the program, for the handlers that show them.
    void setForms(SentrelForms *forms) { m_forms = forms; }
    const SentrelSetup &setup() const { return m_setup; }
    QString IniFileName() const { return m_setup.IniFileName; }
    // The system's ports and CORVALDE_EXTRA_PORTS.
    QStringList PortList() const;

    // Data.
    QByteArray DeviceConfig;        // 3241 bytes
    QByteArray LoopOptionsRecord;   // 136 bytes
    QByteArray ModuleOptionsRecord; // 117 bytes
    sentrel::DeviceIdent DeviceIdent;
    quint8 ModeByte = 0;
    bool AutonomousMode = false;
    bool LaunchRavelin = false;
    QString ProgrammingAdapterType;
    QByteArray LastKeyCode; // the 8 bytes of the last key read
    sentrel::ComPort *ComPort = nullptr;
    sentrel::AdapterExchange *Exchange = nullptr;

    // Menu.
    QAction *MainMenuSaveFile = nullptr;
    QAction *MainMenuOpenFile = nullptr;
    QAction *MainMenuTypeDevice = nullptr;
    QAction *MainMenuClose = nullptr;
    QAction *MainMenuClearEEPROM = nullptr;
    QAction *ComPortMenu = nullptr;
    QAction *mnuClosePort = nullptr;
    QMenu *UnitProg = nullptr;
    QAction *sbmnuUSB = nullptr;
    QAction *sbmnuBluetooth = nullptr;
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

    // Loop pages.
    QTabWidget *PageControl2 = nullptr;
    std::array<QWidget *, 8> TabSheet{}; // TabSheet[0] is TabSheet1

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

    // Start-up, settings and port.
    void FormCreate();
    void ShowProgrammingAdapter();
    void ShowPortSettings();
    void ComPortMenuClick();
    void mnuClosePortClick();
    void sbmnuUSBClick();
    void sbmnuBluetoothClick();
    void submnuInstructionClick();
    void N4Click();
    void MainMenuCloseClick();
    void FormClose();
    // The port component's error event: accessDenied when the system refused the port.
    void ComPortError(const QString &text, bool accessDenied);

    // Read, write, clear and settings files.
    void ButtonReadClick();
    void ButtonWriteClick();
    void MainMenuClearEEPROMClick();
    void MainMenuSaveFileClick();
    void MainMenuOpenFileClick();
    void ShowPanelMode();

    // Network, SIM and panel-mode controls.
    void CheckBoxDHCPClick();
    void chbNoPingClick();
    void CheckBox1Click();
    void chbNoSIMClick();
    void rgTchWgdClick();
    void LabelMACClick();
    void ButtonKEYClick();
    void Button5Click();

    // Model display, keys and phones.
    void ShowDeviceModel();
    void FillKeysGrid();
    void FillPhonesGrid();
    void ShowKeyEntryPanel();
    void ShowKeyListPanel();

    // The common and network controls as plain values, and back.
    sentrel::ConfigFormValues FormValues() const;
    void SetFormValues(const sentrel::ConfigFormValues &values);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildForm();
    QWidget *buildNetworkArea();
    QWidget *buildDeviceArea();
    QWidget *buildInfoArea();
    QWidget *buildKeyArea();
    void buildMenu();
    void connectHandlers();

    // Opens the port for a command; on failure shows the port's error and returns false.
    bool OpenComPort();
    void Memo(const QString &text);
    // Window to record before a write or a save; false (with its message shown) stops the command.
    bool EncodeWindow();
    // Record to window after a read or an open of a file.
    void DecodeRecord(const QByteArray &image);
    void Terminate();

    SentrelSetup m_setup;
    SentrelForms *m_forms = nullptr;
    bool m_openingPort = false;
    QString m_openError;
    bool m_openDenied = false;
    bool m_closed = false;
    bool m_terminated = false;
};
