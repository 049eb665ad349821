#pragma once

#include <QString>

// File names inside the settings folder.
extern const QString File_List_Device;   // "List_Device.ini"
extern const QString File_Check_Ravelin; // "Check_Ravelin.bat"

// The settings folder: the program's folder, then "Setting_ZOD" (no separator at the end).
// Creates nothing.
QString Get_Path_Setting();
