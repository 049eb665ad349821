#include "relvane/ui/relvane_services.h"

#include <QGraphicsDropShadowEffect>

const QString Button_Style = QStringLiteral("background-color:rgb(13,119,236); color: white;");
const QString Window_Background_Style = QStringLiteral("background-color:rgb(215,233,253);");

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
