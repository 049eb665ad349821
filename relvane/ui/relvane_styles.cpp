/*
 * Holds the state-dependent faces of buttons, outputs and devices, two second names for texts
 * defined in relvane_services.cpp, and the small font. Owners pick one text of a pair and set it
 * on a widget; nothing here decides which.
 */
#include "relvane/ui/relvane_services.h"

// Bound to objects of static storage, so usable whatever the order of initialisation.
const QString &Style_Title = Button_Style;
const QString &Style_Background = Window_Background_Style;

// Equal colours are separate objects: Style_State_On, Style_Button_On and Style_Device_On share
// one green, yet each can be changed alone.
const QString Style_State_Off = QStringLiteral("background-color:rgb(220,220,220);");
const QString Style_State_On = QStringLiteral("background-color:rgb(89, 246, 114);");
const QString Style_Button_On = QStringLiteral("background-color:rgb(89, 246, 114);");
const QString Style_Button_Checked = QStringLiteral("background-color:white;");
const QString Style_Button_Off = QStringLiteral("background-color:rgb(240,240,240);");
const QString Style_Button_Disabled = QStringLiteral("background-color:rgb(150,150,150); color:white;");
const QString Style_Output_Empty = QStringLiteral("background-color:rgb(220,220,220);");
const QString Style_Output_Used = QStringLiteral("background-color:rgb(255, 255, 255);");
const QString Style_Selected = QStringLiteral("background-color:rgb(130, 180, 249);");
const QString Style_Device_Off = QStringLiteral("background-color:rgb(220,220,220);");
const QString Style_Device_On = QStringLiteral("background-color:rgb(89, 246, 114);");

QFont Get_Font_Small(bool bold)
{
    QFont font = Get_Font(bold);
    // Replaces only the 15 pixels of Get_Font; family and weight carry over.
    font.setPixelSize(12);
    return font;
}
