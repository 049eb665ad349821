#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QGraphicsDropShadowEffect;
class QObject;

// The look that every Relvane window and device frame shares: fonts, shadows
// and style texts. They keep no state: each call builds a fresh value. The
// name-field codec and the settings folder are no part of the look: they live
// in relvane/data (name_field.h, setting_path.h).

// Shared style-sheet texts.
extern const QString Button_Style;            // "background-color:rgb(13,119,236); color: white;"
extern const QString Window_Background_Style; // "background-color:rgb(215,233,253);"
// The windows' names for the two texts above.
extern const QString &Style_Title;
extern const QString &Style_Background;

// Faces and frames switched by their owners (Off/On pairs carry no logic): the script
// panel's state selectors and address buttons, the device tree's initial-state buttons,
// output frames, selection and device frames.
extern const QString Style_State_Off;
extern const QString Style_State_On;
extern const QString Style_Button_On;
extern const QString Style_Button_Checked;
extern const QString Style_Button_Off;
extern const QString Style_Button_Disabled;
extern const QString Style_Output_Empty; // an output without activated scripts
extern const QString Style_Output_Used;
extern const QString Style_Selected;
extern const QString Style_Device_Off; // not connected
extern const QString Style_Device_On;

// Script panel: page-title colours and framed boxes.
extern const QString Style_Group_Off;  // "background-color:rgb(220,220,220);"
extern const QString Style_Group_On;   // "background-color:rgb(89, 246, 114);"
extern const QString Style_Border;     // "border: 1px solid rgb(0,0,0);"
extern const QString Style_Border_Top; // "border-top: 1px solid rgb(0,0,0);"

// Script colours: the background of a script by its mode once it is in use, and its
// text colour (white only for mode 7).
extern const QString Style_Script_Empty; // not in use
extern const QString Style_Script_Mode0;
extern const QString Style_Script_Mode1;
extern const QString Style_Script_Mode2; // modes 2 and 3
extern const QString Style_Script_Mode6;
extern const QString Style_Script_Mode7;
extern const QString Style_Script_Other; // modes 4, 5 and above 7
extern const QString Style_Text_Black;
extern const QString Style_Text_White;

// Sheet fragments of scroll bars (blue track and handle, black arrow buttons with the
// ":/icons/Scroll_*.png" pictures) and of check-box indicators (":/icons/checked.png"
// and its unchecked and disabled forms). A widget's sheet is its own prefix followed by
// these.
extern const QString Style_Scroll_Bars;
extern const QString Style_Check_Box_Indicators;

// "Arial", 15 pixels, weight 75 when bold, 50 otherwise.
QFont Get_Font(bool bold);
// Get_Font(false).
QFont Get_Font_Normal();
// "Arial", 12 pixels, same weights as Get_Font.
QFont Get_Font_Small(bool bold);
// The program's default font, "Arial" 11 points as the script panel's form
// has it, with the twins of the Windows fonts where these are missing. Called
// once the application exists, before the first window.
void Set_Application_Font();

// Pixels a caption keeps free between its text and the control beside it.
constexpr int Caption_Gap = 3;

// A new drop shadow owned by parent: offset (3, 3), blur radius 5.
QGraphicsDropShadowEffect *Get_Shadow_Effect(QObject *parent);

// "rgba(r, g, b, a)", components 0..255 in decimal.
QString Get_Rgba_Text(const QColor &color);
