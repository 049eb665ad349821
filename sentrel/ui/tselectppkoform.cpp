#include "sentrel/ui/tselectppkoform.h"

TSelectPPKOForm::TSelectPPKOForm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("SelectPPKOForm"));
    setWindowTitle(QStringLiteral("Выбор типа ППКО"));
    setMinimumSize(320, 120);
}
