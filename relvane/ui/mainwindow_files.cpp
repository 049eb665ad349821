// Configuration files: save, load and the factory settings.
#include "relvane/ui/mainwindow.h"

#include <QDir>

#include "common/dialogs.h"
#include "relvane/config/file_configuration.h"
#include "relvane/data/device_outputs_model.h"
#include "relvane/scripts/script_widget.h"

void MainWindow::sl_SaveAllDataInFile()
{
    const QString path = corvalde::Dialogs::instance().saveFileName(nullptr, tr("Save configuration"),
                                                                    QDir::currentPath(), QStringLiteral("*.config"));
    if (path.isEmpty())
        return;
    sl_Show_Info_In_StatusBar(QStringLiteral("C_L_E_A_R"), 0);
    const QStringList errors = File_Configuration::Save_Configuration(path, Model_Devices, Model_Scripts, Version_Scripts);
    if (!errors.isEmpty()) {
        sl_Show_Info_In_StatusBar(tr("ERROR writting configuration to file") + QStringLiteral(" (") + path
                                      + QStringLiteral(")"),
                                  1);
        for (const QString &text : errors)
            sl_Show_Info_In_StatusBar(text, 1);
        return;
    }
    sl_Show_Info_In_StatusBar(tr("The configuration WAS SUCCESSFULLY written to the file"), 0);
    sl_Show_Info_In_StatusBar(QStringLiteral("(") + path + QStringLiteral(")"), 0);
    Remember_Configuration();
    if (Close_After_Save) {
        Close_Confirmed = true;
        close();
    }
}

void MainWindow::sl_LoadAllDataFromFile()
{
    const QString path = corvalde::Dialogs::instance().openFileName(
        nullptr, tr("Load configuration"), QDir::currentPath(), QStringLiteral("Config-Files (*.config *.cfg)"));
    if (path.isEmpty())
        return;
    sl_Show_Info_In_StatusBar(QStringLiteral("C_L_E_A_R"), 0);
    const QStringList errors = File_Configuration::Load_Configuration(path, Model_Devices, Model_Scripts, Version_Scripts);
    if (!errors.isEmpty()) {
        sl_Show_Info_In_StatusBar(tr("ERROR read configuration from file") + QStringLiteral(" (") + path
                                      + QStringLiteral(")"),
                                  1);
        for (const QString &text : errors)
            sl_Show_Info_In_StatusBar(text, 1);
        return;
    }
    sl_Show_Info_In_StatusBar(tr("The configuration WAS SUCCESSFULLY read from the file"), 0);
    sl_Show_Info_In_StatusBar(QStringLiteral("(") + path + QStringLiteral(")"), 0);
    if (Mode == Mode_Script_Editor)
        Script_Panel->Set_Version_Scripts(Version_Scripts);
    Refresh_Views();
    Remember_Configuration();
}

void MainWindow::sl_SetFactorySetting()
{
    Flag_Factory_Write = false;
    sl_Show_Info_In_StatusBar(QStringLiteral("C_L_E_A_R"), 0);
    const QString file = File_Configuration::Get_Path_Factory_Settings(
        Settings_Folder, Model_Devices->Get_Variant_Device(), Language_Russian);
    const QStringList errors = File_Configuration::Load_Configuration(file, Model_Devices, Model_Scripts, Version_Scripts);
    if (!errors.isEmpty()) {
        sl_Show_Info_In_StatusBar(tr("ERROR read factory file") + QStringLiteral(" (") + file + QStringLiteral(")"), 1);
        for (const QString &text : errors)
            sl_Show_Info_In_StatusBar(text, 1);
        return;
    }
    Refresh_Views();
    if (Transmitter_Link)
        Flag_Factory_Write = true;
    // Remembered by the write once it ends without errors; with no link nothing is
    // written, and the settings stay a change.
    sl_Start_Write_Config();
    if (!Sequence_Running)
        Flag_Factory_Write = false;
}
