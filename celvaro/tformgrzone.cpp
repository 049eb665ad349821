#include "celvaro/tformgrzone.h"

TFormGrZone::TFormGrZone(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FormGrZone"));
    setWindowTitle(QStringLiteral("Настройка групповых зон"));
    setMinimumSize(320, 120);
}
