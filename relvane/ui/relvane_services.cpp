#include "relvane/ui/relvane_services.h"

#include <QCoreApplication>
#include <QDir>
#include <QGraphicsDropShadowEffect>

const QString File_List_Device = QStringLiteral("List_Device.ini");
const QString File_Check_Ravelin = QStringLiteral("Check_Ravelin.bat");

const QString Button_Style = QStringLiteral("background-color:rgb(13,119,236); color: white;");
const QString Window_Background_Style = QStringLiteral("background-color:rgb(215,233,253);");

const QString Style_Group_Off = QStringLiteral("background-color:rgb(220,220,220);");
const QString Style_Group_On = QStringLiteral("background-color:rgb(89, 246, 114);");
const QString Style_Border = QStringLiteral("border: 1px solid rgb(0,0,0);");
const QString Style_Border_Top = QStringLiteral("border-top: 1px solid rgb(0,0,0);");

const QString Style_Script_Empty = QStringLiteral("background-color: rgb(220,220,220);");
const QString Style_Script_Mode0 = QStringLiteral("background-color: rgb(255,255,255);");
const QString Style_Script_Mode1 = QStringLiteral("background-color: rgb(89, 246, 114);");
const QString Style_Script_Mode2 = QStringLiteral("background-color: rgb(255, 255, 105);");
const QString Style_Script_Mode6 = QStringLiteral("background-color: rgb(255, 164, 105);");
const QString Style_Script_Mode7 = QStringLiteral("background-color: rgb(239, 96, 104);");
const QString Style_Script_Other = QStringLiteral("background-color: rgb(255,100,0);");
const QString Style_Text_Black = QStringLiteral("color: black;");
const QString Style_Text_White = QStringLiteral("color: white;");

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
const QString Style_Check_Box_Indicators = QStringLiteral(
    "QCheckBox::indicator:unchecked {image: url(:/icons/unchecked.png);} "
    "QCheckBox::indicator:unchecked:disabled {image: url(:/icons/unchecked_disabled.png);} "
    "QCheckBox::indicator:checked {image: url(:/icons/checked.png);} "
    "QCheckBox::indicator:checked:disabled {image: url(:/icons/checked_disabled.png);}");

QString Get_Path_Setting()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Setting_ZOD"));
}

QFont Get_Font(bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(15);
    font.setWeight(bold ? 75 : 50);
    return font;
}

QFont Get_Font_Normal()
{
    return Get_Font(false);
}

QGraphicsDropShadowEffect *Get_Shadow_Effect(QObject *parent)
{
    auto *effect = new QGraphicsDropShadowEffect(parent);
    effect->setOffset(3, 3);
    effect->setBlurRadius(5);
    return effect;
}

QString Get_Rgba_Text(const QColor &color)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

namespace {
QStringList buildNameCharTable()
{
    QStringList table;
    table.reserve(256);
    for (int b = 0; b < 256; ++b) {
        QString entry;
        if (b >= 32 && b <= 126)
            entry = QChar(b);
        else if (b >= 192)
            entry = QChar(0x0410 + (b - 192)); // А..я are contiguous in both Windows-1251 and Unicode
        else if (b == 168)
            entry = QChar(0x0401); // Ё
        else if (b == 171)
            entry = QChar(0x00AB); // «
        else if (b == 182)
            entry = QChar('\n'); // the block stores a line break where Windows-1251 has the pilcrow
        else if (b == 184)
            entry = QChar(0x0451); // ё
        else if (b == 185)
            entry = QChar(0x2116); // №
        else if (b == 187)
            entry = QChar(0x00BB); // »
        table.append(entry);
    }
    return table;
}
} // namespace

const QStringList &Name_Char_Table()
{
    static const QStringList table = buildNameCharTable();
    return table;
}

QByteArray Get_Name_Field(const QString &name)
{
    const QStringList &table = Name_Char_Table();
    QByteArray field;
    field.reserve(Name_Field_Size);
    const QString cut = name.left(Name_Field_Size);
    for (const QChar c : cut) {
        const int pos = table.indexOf(QString(c));
        field.append(pos > 0 ? char(pos) : '?');
    }
    field.append(QByteArray(Name_Field_Size - field.size(), '\0'));
    return field;
}

QString Get_Name_From_Field(const QByteArray &field)
{
    const QStringList &table = Name_Char_Table();
    QString name;
    const QByteArray used = field.left(Name_Field_Size);
    for (const char ch : used) {
        const int b = quint8(ch);
        if (b == 0)
            continue;
        const QString &entry = table.at(b);
        name += entry.isEmpty() ? QStringLiteral("?") : entry;
    }
    return name;
}
