#include "celvaro/tformzones.h"

TFormZones::TFormZones(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FormZones"));
    setWindowTitle(QStringLiteral("Програмирование зон"));
    setMinimumSize(320, 120);
}
