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

// "Arial", 15 pixels, weight 75 when bold, 50 otherwise.
QFont Get_Font(bool bold);
// Get_Font(false).
QFont Get_Font_Normal();

// A new drop shadow owned by parent: offset (3, 3), blur radius 5.
QGraphicsDropShadowEffect *Get_Shadow_Effect(QObject *parent);

// "rgba(r, g, b, a)", components 0..255 in decimal.
QString Get_Rgba_Text(const QColor &color);
