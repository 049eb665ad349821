// Configuration files: save, load and the factory settings.
#include "relvane/ui/mainwindow.h"

#include <QDir>

#include "common/ui/dialogs.h"
#include "relvane/config/file_configuration.h"
#include "relvane/data/device_outputs_model.h"
#include "relvane/scripts/script_widget.h"

namespace {
QString In_Brackets(const QString &path)
{
    // Shared by the success and failure lines of Show_File_Result, so both write the path the same
    // way.
    return QStringLiteral("(") + path + QStringLiteral(")");
}
} // namespace

// The status lines of a file operation: success and the path, or the failure
// naming the file and then the reader's or writer's own texts.
bool MainWindow::Show_File_Result(const QStringList &errors, const QString &path, const QString &success,
                                  const QString &failure)
{
    // An empty error list is the only sign of success. An empty success text then suppresses the
    // path line too, which is how the factory load stays silent when it goes well.
    if (errors.isEmpty()) {
        if (!success.isEmpty()) {
            sl_Show_Info_In_StatusBar(success, 0);
            sl_Show_Info_In_StatusBar(In_Brackets(path), 0);
        }
        return true;
    }
    sl_Show_Info_In_StatusBar(failure + QStringLiteral(" ") + In_Brackets(path), 1);
    for (const QString &text : errors)
        sl_Show_Info_In_StatusBar(text, 1);
    return false;
}

void MainWindow::sl_SaveAllDataInFile()
{
    const QString path = corvalde::Dialogs::instance().saveFileName(this, tr("Save configuration"),
                                                                    QDir::currentPath(), QStringLiteral("*.config"));
    if (path.isEmpty())
        return;
    // Comes after the path check, so a cancelled dialog leaves the status lines as they were.
    sl_Show_Info_In_StatusBar(QStringLiteral("C_L_E_A_R"), 0);
    const QStringList errors = File_Configuration::Save_Configuration(path, Model_Devices, Model_Scripts, Version_Scripts);
    if (!Show_File_Result(errors, path, tr("The configuration WAS SUCCESSFULLY written to the file"),
                          tr("ERROR writting configuration to file")))
        return;
    // Reached only after a save without errors: a failed write neither renews the remembered
    // configuration nor closes the window.
    Remember_Configuration();
    if (Close_After_Save) {
        // Set before close(), because Qt delivers the close event inside that call and the flag
        // has to be up while the event is handled.
        Close_Confirmed = true;
        close();
    }
}

void MainWindow::sl_LoadAllDataFromFile()
{
    const QString path = corvalde::Dialogs::instance().openFileName(
        this, tr("Load configuration"), QDir::currentPath(), QStringLiteral("Config-Files (*.config *.cfg)"));
    if (path.isEmpty())
        return;
    sl_Show_Info_In_StatusBar(QStringLiteral("C_L_E_A_R"), 0);
    const QStringList errors = File_Configuration::Load_Configuration(path, Model_Devices, Model_Scripts, Version_Scripts);
    if (!Show_File_Result(errors, path, tr("The configuration WAS SUCCESSFULLY read from the file"),
                          tr("ERROR read configuration from file")))
        return;
    // The panel gets the script version before the views are refreshed, and only in this mode.
    if (Mode == Mode_Script_Editor)
        Script_Panel->Set_Version_Scripts(Version_Scripts);
    Refresh_Views();
    Remember_Configuration();
}

void MainWindow::sl_SetFactorySetting()
{
    // Lowered first, so that the early return after an unreadable factory file leaves no flag
    // standing from an earlier run.
    Flag_Factory_Write = false;
    sl_Show_Info_In_StatusBar(QStringLiteral("C_L_E_A_R"), 0);
    // The file is chosen by the current device variant and the language, so the variant has to be
    // right before this slot runs.
    const QString file = File_Configuration::Get_Path_Factory_Settings(
        Settings_Folder, Model_Devices->Get_Variant_Device(), Language_Russian);
    const QStringList errors = File_Configuration::Load_Configuration(file, Model_Devices, Model_Scripts, Version_Scripts);
    if (!Show_File_Result(errors, file, QString(), tr("ERROR read factory file")))
        return;
    Refresh_Views();
    if (Transmitter_Link)
        Flag_Factory_Write = true;
    // Remembered by the write once it ends without errors; with no link nothing is
    // written, and the settings stay a change.
    sl_Start_Write_Config();
    // No running sequence here means no write is under way. Left up, the flag would mark the next,
    // unrelated write as a factory one.
    if (!Sequence_Running)
        Flag_Factory_Write = false;
}
