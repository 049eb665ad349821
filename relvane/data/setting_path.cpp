/*
 * Names two settings files and builds the settings folder's path, which needs a running
 * QCoreApplication.
 */
#include "relvane/data/setting_path.h"

#include <QCoreApplication>
#include <QDir>

const QString File_List_Device = QStringLiteral("List_Device.ini");
const QString File_Check_Ravelin = QStringLiteral("Check_Ravelin.bat");

QString Get_Path_Setting()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Setting_ZOD"));
}
