/*
 * Defines the shared style texts and builds the fonts, shadow and colour text that windows put on
 * their widgets. The constants come in two forms: bare declarations such as "color: white;", and
 * complete sheets with selectors for scroll bars and check boxes. A widget that needs both must
 * wrap the bare ones in a rule of its own, as the device tree does with "QWidget {...}". The
 * functions share no state, and Get_Font is the base the other widget fonts are derived from.
 */
#include "relvane/ui/relvane_services.h"

#include <QGraphicsDropShadowEffect>

#include "common/ui/designfonts.h"

const QString Button_Style = QStringLiteral("background-color:rgb(13,119,236); color: white;");
const QString Window_Background_Style = QStringLiteral("background-color:rgb(215,233,253);");

const QString Style_Group_Off = QStringLiteral("background-color:rgb(220,220,220);");
const QString Style_Group_On = QStringLiteral("background-color:rgb(89, 246, 114);");
const QString Style_Border = QStringLiteral("border: 1px solid rgb(0,0,0);");
const QString Style_Border_Top = QStringLiteral("border-top: 1px solid rgb(0,0,0);");

// Each text ends in a semicolon, so a background and a text colour can simply be joined:
// Style_Script_Mode7 + Style_Text_White gives "background-color: rgb(239, 96, 104);color: white;".
const QString Style_Script_Empty = QStringLiteral("background-color: rgb(220,220,220);");
const QString Style_Script_Mode0 = QStringLiteral("background-color: rgb(255,255,255);");
const QString Style_Script_Mode1 = QStringLiteral("background-color: rgb(89, 246, 114);");
const QString Style_Script_Mode2 = QStringLiteral("background-color: rgb(255, 255, 105);");
const QString Style_Script_Mode6 = QStringLiteral("background-color: rgb(255, 164, 105);");
const QString Style_Script_Mode7 = QStringLiteral("background-color: rgb(239, 96, 104);");
const QString Style_Script_Other = QStringLiteral("background-color: rgb(255,100,0);");
const QString Style_Text_Black = QStringLiteral("color: black;");
const QString Style_Text_White = QStringLiteral("color: white;");

// The 20px margins at both ends of a bar are the room its arrow buttons are drawn in, because the
// buttons are placed with "subcontrol-origin: margin". Change button size and margin together, or
// the buttons cover the track. The last rule has no trailing blank.
const QString Style_Scroll_Bars = QStringLiteral(
    "QScrollBar:vertical {border: 2px solid black; background: rgb(165,205,249); width: 22px; margin: 20px 0px 20px 0px;} "
    "QScrollBar::handle:vertical {background: rgb(13,119,236); min-height: 20px; border: 1px solid black; border-radius: 7px;} "
    "QScrollBar::add-line:vertical {background: black; height: 18px; subcontrol-position: bottom; subcontrol-origin: margin; "
    "position: absolute; border: 2px solid black; border-image: url(:/icons/Scroll_Down.png) 0 0 0 0 stretch stretch;} "
    "QScrollBar::sub-line:vertical {background: black; height: 18px; subcontrol-position: top; subcontrol-origin: margin; "
    "border: 2px solid black; position: absolute; border-image: url(:/icons/Scroll_Up.png) 0 0 0 0 stretch stretch;} "
    "QScrollBar:horizontal {border: 2px solid black; background: rgb(165,205,249); height: 22px; margin: 0px 20px 0px 20px;} "
    "QScrollBar::handle:horizontal {background: rgb(13,119,236); min-width: 20px; border: 1px solid black; border-radius: 7px;} "
    "QScrollBar::add-line:horizontal {background: black; width: 18px; subcontrol-position: right; subcontrol-origin: margin; "
    "position: absolute; border: 2px solid black; border-image: url(:/icons/Scroll_Right.png) 0 0 0 0 stretch stretch;} "
    "QScrollBar::sub-line:horizontal {background: black; width: 18px; subcontrol-position: left; subcontrol-origin: margin; "
    "border: 2px solid black; position: absolute; border-image: url(:/icons/Scroll_Left.png) 0 0 0 0 stretch stretch;} "
    "QAbstractScrollArea::corner {background: rgb(165,205,249);}");
// The two-state rules (":checked:disabled") are more specific than the one-state rules, so a
// disabled box gets its own picture.
const QString Style_Check_Box_Indicators = QStringLiteral(
    "QCheckBox::indicator:unchecked {image: url(:/icons/unchecked.png);} "
    "QCheckBox::indicator:unchecked:disabled {image: url(:/icons/unchecked_disabled.png);} "
    "QCheckBox::indicator:checked {image: url(:/icons/checked.png);} "
    "QCheckBox::indicator:checked:disabled {image: url(:/icons/checked_disabled.png);}");

QFont Get_Font(bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(15);
    // 75 and 50 are the values of QFont::Bold and QFont::Normal on the 0 to 99 weight scale.
    font.setWeight(bold ? 75 : 50);
    return font;
}

QFont Get_Font_Normal()
{
    return Get_Font(false);
}

void Set_Application_Font()
{
    // The 11 is in points, so its size on screen follows the DPI, whereas Get_Font works in fixed
    // pixels; the two numbers can't be compared directly.
    corvalde::setDesignFont(QFont(QStringLiteral("Arial"), 11));
}

// Qt lets a graphics effect serve only one widget at a time, so each widget needs its own call.
// With a null parent the caller owns the result.
QGraphicsDropShadowEffect *Get_Shadow_Effect(QObject *parent)
{
    auto *effect = new QGraphicsDropShadowEffect(parent);
    effect->setOffset(3, 3);
    effect->setBlurRadius(5);
    return effect;
}

// Alpha is written as 0..255 like the colours, not as a fraction: QColor(13, 119, 236) gives
// "rgba(13, 119, 236, 255)".
QString Get_Rgba_Text(const QColor &color)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}
