#pragma once

#include <QMainWindow>
#include <QSize>
#include <QString>

#include "sentrel/exchange/configcodec.h"
#include "sentrel/exchange/exchangeprofile.h"
#include "sentrel/exchange/keytable.h"
#include "sentrel/exchange/memoryimage.h"
#include "sentrel/exchange/phonetable.h"
#include "sentrel/forms/panelrecord.h"
#include "sentrel/forms/panelsetup.h"

class QAction;
class QCloseEvent;
class QGroupBox;
class QLabel;
class QLayout;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

class PanelDeviceSettings;
class PanelKeyPanel;
class PanelModes;
class PanelNetworkPages;
class PanelPhonePanel;
class PanelPort;

namespace corvalde {
class IniFile;
}

namespace corvalde::vcl {
class StatusBar;
}

// What the main windows of the two configurators (the panels' and the
// communicators') have alike: the settings record with its identification,
// the frame (menus and status bar), the information group and log with the
// commands, and the pieces that work the same way in both:
//  - the port and the adapter exchange (Port),
//  - the network pages (Network) and the device settings (Device),
//  - the mode boxes (Modes),
//  - the key and phone panels (Keys, Phones).
// Each piece is made with the window and builds its controls when the
// window's build order asks for them; each program's TMainForm lays them out
// and adds what is its own.
class PanelMainForm : public QMainWindow, public PanelRecord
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

    PanelPort *Port = nullptr;
    PanelNetworkPages *Network = nullptr;
    PanelDeviceSettings *Device = nullptr;
    PanelModes *Modes = nullptr;
    PanelKeyPanel *Keys = nullptr;
    PanelPhonePanel *Phones = nullptr;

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

    // The port: the status bar shows its settings; the menu item sets them
    // and opens a closed port or closes an open one.
    void ShowPortSettings();
    void ComPortMenuClick();
    void MainMenuCloseClick();
    // Any close of the main window, once: what the program stores at its
    // close, then the port closed and the program ended.
    void FormClose();
    // Ended by a signal: what closing the window shown does, then the end.
    void quitOnSignal();

    // Device memory.
    void ButtonWriteClick();
    void MainMenuClearEEPROMClick();

    // Shows DeviceIdent: the model's name, the firmware version and modification.
    virtual void ShowDeviceModel() = 0;
    // The loop part of the record from the loop pages, after the common part
    // has been encoded.
    virtual void EncodeLoopsFromForm() = 0;

    // The common and network controls as plain values, and back.
    sentrel::ConfigFormValues FormValues() const;
    void SetFormValues(const sentrel::ConfigFormValues &values);

protected:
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
    // "Информация", the log, the progress bar and the four command buttons.
    QWidget *buildInfoArea(const QString &widestModelName);
    void connectSharedHandlers();

    // True where the model has no PING answer to forbid.
    virtual bool HidesPingBox() const = 0;

    void Memo(const QString &text);
    void ReportIniNotWritten(const corvalde::IniFile &ini);
    // At close: one box for a settings file that could not be written, however
    // many stores failed; the program still closes.
    void ReportIniNotWrittenAtClose(const corvalde::IniFile &ini);
    void WriteGridHeaders();
    void OpenInstruction(const QString &relativePath);
    // Window to record before a write or a save; false (with its message shown) stops the command.
    bool EncodeWindow();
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
};
