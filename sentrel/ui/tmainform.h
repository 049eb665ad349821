#pragma once

#include <QByteArray>
#include <QString>

#include <array>

#include "sentrel/forms/panelmainform.h"
#include "sentrel/ui/sentrelsetup.h"

class QAction;
class QMenu;
class QTabWidget;

class SentrelForms;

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

    // Start-up, settings and port.
    void FormCreate();
    void ShowProgrammingAdapter();
    void sbmnuUSBClick();
    void sbmnuBluetoothClick();
    void submnuInstructionClick();
    void N4Click();
    void FormClose();

    // Read and settings files.
    void ButtonReadClick();
    void MainMenuSaveFileClick();
    void MainMenuOpenFileClick();
    void ShowPanelMode();
    // "Програмирование зон": the indicator zones loaded, the zones window shown.
    void Button2Click();

    void ShowDeviceModel() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool HidesPingBox() const override;

private:
    void buildForm();
    QWidget *buildDeviceArea();
    void buildMenu();
    void connectHandlers();
    // Record to window after a read or an open of a file.
    void DecodeRecord(const QByteArray &image);

    SentrelForms *m_forms = nullptr;
    bool m_closed = false;
};
