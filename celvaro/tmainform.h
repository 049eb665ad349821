#pragma once

#include <QByteArray>
#include <QString>

#include <array>

#include "celvaro/celvarosetup.h"
#include "celvaro/communicatorrecord.h"
#include "sentrel/forms/panelmainform.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QMenu;
class QTabWidget;

class CelvaroForms;

namespace corvalde::vcl {
class RadioGroup;
}

// The communicator configurator's main window: it owns the communicator's
// settings record and the records beside it, reads them through the adapter,
// writes them back and clears the device memory. Every command runs on the
// GUI thread and blocks it until it ends.
class TMainForm : public PanelMainForm
{
    Q_OBJECT
public:
    explicit TMainForm(const CelvaroSetup &setup = CelvaroSetup(), QWidget *parent = nullptr);
    ~TMainForm() override;

    void setForms(CelvaroForms *forms) { m_forms = forms; }

    // Data beside DeviceConfig: LoopOptionsRecord, the seven extender loop
    // records, ZoneTable and ExtraSettingsRecord.
    celvaro::SideRecords Side;
    quint8 LaunchRavelin = 0;

    // Menu.
    QAction *submnuTestBVI = nullptr;
    QMenu *mnuKeyGZ = nullptr;
    QAction *MenuExportKeys = nullptr;
    QAction *MenuImportKeys = nullptr;
    QAction *submnuComTerminal = nullptr;

    QGroupBox *gbxOperMode = nullptr;
    QGroupBox *gbxAdrBvi = nullptr;
    std::array<QCheckBox *, 8> chbAdrBvi{}; // chbAdrBvi[0] is chbAdr1Bvi ("Zez.1")

    // Loop pages "ШС1".."ШС4"; element n-1 is the control of page n.
    QTabWidget *PageControl2 = nullptr;
    std::array<corvalde::vcl::RadioGroup *, 4> RadioGroupSH{};
    std::array<QCheckBox *, 4> cbShlfPSound{};
    std::array<QCheckBox *, 4> cbShlf300ms{};
    std::array<QCheckBox *, 4> cbShlfSound{};
    std::array<QCheckBox *, 4> cbShlfRele2{};
    std::array<QCheckBox *, 4> cbShlfPS{};
    std::array<QCheckBox *, 4> cbShlfPPS{};
    std::array<QCheckBox *, 4> cbShlfD{};
    std::array<QComboBox *, 4> cbShlfZTime{};
    std::array<QComboBox *, 4> cbShlfRele2Time{};
    std::array<QComboBox *, 4> cbShlfPSTime{};
    std::array<QComboBox *, 4> cbShlfDELAYTime{};

    // Start-up, port and ending.
    void FormCreate();
    void N4Click();
    void submnuInstructionClick();
    void submnuComTerminalClick();

    // Device memory and the variants.
    void ButtonReadClick();
    void ApplyModelLayout();
    void ShowDeviceModel() override;
    void MainMenuTypeDeviceClick();

    // "Внешние шлейфы" and "Програмирование зон": the radio loops window and the zones window.
    void Button1Click();
    void Button2Click();
    // The settings the variant dialog and the variant layout both apply.
    void ApplyCommunicatorLayout();

    // Reader interface and indication units.
    void chbAdrBviClick(int address);

    // The loop codec between the loop pages with the side records and DeviceConfig.
    void BuildLoopControlTables();
    void EncodeLoopsFromForm() override;
    void DecodeLoopsToForm();

    // Settings file ".cfg" (and reading ".bin"), keys backup file ".dat".
    void MainMenuSaveFileClick();
    void MainMenuOpenFileClick();
    void MenuExportKeysClick();
    void MenuImportKeysClick();
    // The files' key from the ini; empty, with the message shown, when the ini's text is not a key.
    QByteArray FileKeyOrMessage();

    // Loop pages: the reactions of page n (1..4).
    void RadioGroupSHClick(int n);
    void cbShlfPSClick(int n);
    void cbShlfDClick(int n);
    void cbShlfSoundClick(int n);
    void cbShlfRele2Click(int n);
    // Key page.
    void Button3Click();
    void NextFreeKeyNumber();
    void RadioButtonNewKeyHostClick();
    void RadioButtonNewKeyMontClick();
    void RadioButtonNewKeyGZClick();
    void KeyButtonAddClick();
    void Button4Click();

    // The indication-unit test: one modal run of a fresh test window.
    void submnuTestBVIClick();

protected:
    bool HidesPingBox() const override;

private:
    void buildMenu() override;
    QLayout *buildTop(QWidget *central) override;
    QWidget *buildLoopPages(QWidget *central) override;
    void StoreAtClose() override;
    QWidget *buildLoopPage(int n);
    QGroupBox *buildAddressGroup();
    void connectHandlers();
    void connectPageHandlers();
    // Applies a record and identification read from a file to the window.
    void ShowOpenedRecord();

    CelvaroForms *m_forms = nullptr;
    // Filled by BuildLoopControlTables from the controls' names.
    struct LoopTables
    {
        std::array<corvalde::vcl::RadioGroup *, 4> types{};
        std::array<QCheckBox *, 4> D{}, PPS{}, PSound{}, Sound{}, Rele2{}, ms300{}, PS{};
        std::array<QComboBox *, 4> PSTime{}, ZTime{}, Rele2Time{}, DELAYTime{};
        std::array<QCheckBox *, 8> Bvi{};
    } m_tables;
};
