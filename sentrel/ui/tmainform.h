#pragma once

#include <QByteArray>
#include <QString>

#include <array>

#include "sentrel/exchange/loopcodec.h"
#include "sentrel/forms/panelmainform.h"
#include "sentrel/ui/sentrelsetup.h"

class QAction;
class QCheckBox;
class QComboBox;
class QMenu;
class QTabWidget;

class SentrelForms;

namespace ModelLayout {
struct Settings;
}

namespace corvalde::vcl {
class RadioGroup;
}

// The panel configurator's main window: it owns the settings record being
// edited and the port, and strings the adapter exchange and the record codec
// together into reading, writing, clearing and the settings files. Every
// command runs on the GUI thread and blocks it until it ends.
class TMainForm : public PanelMainForm
{
    Q_OBJECT
public:
    static const QString kProgramSection; // "Program"
    static const QString kDeviceKey;      // "Device"

    explicit TMainForm(const SentrelSetup &setup = SentrelSetup(), QWidget *parent = nullptr);
    ~TMainForm() override;

    // The other forms of the program, for the handlers that show them.
    void setForms(SentrelForms *forms) { m_forms = forms; }
    SentrelForms *forms() const { return m_forms; }

    // Data.
    QByteArray LoopOptionsRecord;   // 136 bytes
    QByteArray ModuleOptionsRecord; // 117 bytes
    bool LaunchRavelin = false;
    QString ProgrammingAdapterType;

    // Menu.
    QMenu *UnitProg = nullptr;
    QAction *sbmnuUSB = nullptr;
    QAction *sbmnuBluetooth = nullptr;

    // Loop pages.
    QTabWidget *PageControl2 = nullptr;
    std::array<QWidget *, 8> TabSheet{}; // TabSheet[0] is TabSheet1
    // The controls of one loop page; loop n's carry n in their names
    // (RadioGroupSHn, cbShlfnD, cbShlfnBeepDGF4 ...).
    struct LoopControls
    {
        corvalde::vcl::RadioGroup *RadioGroupSH = nullptr;
        QCheckBox *D = nullptr;       // "Задержка на вход/выход "
        QCheckBox *PPS = nullptr;     // "Звук подтв. снятия"
        QCheckBox *PSound = nullptr;  // "Звук по взятию/снятию"
        QCheckBox *Sound = nullptr;   // "Включить реле ППКО"
        QCheckBox *ms300 = nullptr;   // cbShlfn300ms
        QCheckBox *PS = nullptr;      // "Подтверждение снятия"
        std::array<QCheckBox *, 4> SoundDGF{};
        QCheckBox *BeepPPKO = nullptr;
        std::array<QCheckBox *, 4> BeepDGF{};
        QComboBox *ZTime = nullptr;
        QComboBox *TimeBeep = nullptr;
        QComboBox *PSTime = nullptr;
        QComboBox *DELAYTime = nullptr;
    };
    std::array<LoopControls, 8> Loop{}; // Loop[0] is loop 1

    // Start-up, settings and port.
    void FormCreate();
    void ShowProgrammingAdapter();
    void sbmnuUSBClick();
    void sbmnuBluetoothClick();
    void submnuInstructionClick();
    void N4Click();

    // Read and settings files.
    void ButtonReadClick();
    void MainMenuSaveFileClick();
    void MainMenuOpenFileClick();
    // "Програмирование зон": the indicator zones loaded, the zones window shown.
    void Button2Click();

    void ShowDeviceModel() override;

    // Model-dependent layout and the panel type dialog.
    void ApplyModelLayout();
    void ApplyLayout(const ModelLayout::Settings &settings);
    void MainMenuTypeDeviceClick();
    // "Внешние шлейфы": the external loops window with the address rows of the record in hand.
    void Button1Click();
    // Key page.
    static const QString kNoKeyZone; // an owner key with no zone chosen
    void Button3Click();
    void RadioButtonNewKeyHostClick();
    void RadioButtonNewKeyMontClick();
    void RadioButtonNewKeyGZClick();
    void KeyButtonAddClick();
    void Button4Click();

    // Loop pages; n is the loop, 1..8.
    void RadioGroupSHClick(int n);
    void cbShlfPSClick(int n);
    void cbShlfDClick(int n);
    void cbShlfSoundClick(int n);
    void cbShlfBeepPPKOClick(int n);
    void EnableOutputModuleOptions();
    // The loop codec's view of the window: loops 1-8 and the in-use boxes of loops 9-32.
    void BuildLoopControlTables();
    void BuildExtLoopControlTables();
    sentrel::LoopFormValues LoopValues();
    void SetLoopValues(const sentrel::LoopFormValues &values);
    void EncodeLoopsFromForm() override;
    void DecodeLoopsToForm();

protected:
    bool HidesPingBox() const override;

private:
    void buildMenu() override;
    QLayout *buildTop(QWidget *central) override;
    QWidget *buildLoopPages(QWidget *central) override;
    void StoreAtClose() override;
    QWidget *buildDeviceArea();
    void connectHandlers();
    QWidget *buildLoopPage(int n, QWidget *page);
    void connectLoopHandlers();
    void ShowLoopEnabling(int n);
    void connectKeyHandlers();
    // No zone chosen, the list showing "Зона".
    void ShowNoKeyZone();
    // Record to window after a read or an open of a file.
    void DecodeRecord(const QByteArray &image);

    // Selects an item of the external loops window's radio-expander group.
    void selectRadioExpander(int item);

    SentrelForms *m_forms = nullptr;
    // The loop tables, rebuilt at every codec call.
    std::array<LoopControls, 8> m_loopTable{};
    std::array<QCheckBox *, 24> m_extLoopTable{};
    // In-use ticks of loops 9-32 when no external-loops window exists.
    std::array<bool, 24> m_externalInUse{};
};
