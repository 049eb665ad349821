#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

class QGraphicsDropShadowEffect;
class QObject;

// Small look and text helpers that every Relvane window and model shares.
// They keep no state: each call builds a fresh value.

// File names inside the settings folder.
extern const QString File_List_Device;   // "List_Device.ini"
extern const QString File_Check_Ravelin; // "Check_Ravelin.bat"

// Shared style-sheet texts.
extern const QString Button_Style;            // "background-color:rgb(13,119,236); color: white;"
extern const QString Window_Background_Style; // "background-color:rgb(215,233,253);"

// The settings folder: the program's folder, then "Setting_ZOD" (no separator at the end).
// Creates nothing.
QString Get_Path_Setting();

// "Arial", 15 pixels, weight 75 when bold, 50 otherwise.
QFont Get_Font(bool bold);
// Get_Font(false).
QFont Get_Font_Normal();

// A new drop shadow owned by parent: offset (3, 3), blur radius 5.
QGraphicsDropShadowEffect *Get_Shadow_Effect(QObject *parent);

// "rgba(r, g, b, a)", components 0..255 in decimal.
QString Get_Rgba_Text(const QColor &color);

// Byte value -> character of the relay block's name fields ("" where none).
// Windows-1251 restricted to the printable ASCII, "Ё", "«", "ё", "№", "»" and the
// Cyrillic letters, with 182 holding a line feed.
const QStringList &Name_Char_Table();

// Size of one name field of the block's name table.
constexpr int Name_Field_Size = 32;

// Name -> 32-byte field: first 32 characters, unknown characters as 0x3F, zero padded.
QByteArray Get_Name_Field(const QString &name);
// Field -> name: only the first 32 bytes count; zero bytes are passed over wherever
// they stand; a byte without a table entry gives "?".
QString Get_Name_From_Field(const QByteArray &field);
