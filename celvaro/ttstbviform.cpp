#include "celvaro/ttstbviform.h"

TTstBviForm::TTstBviForm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("TstBviForm"));
    setWindowTitle(QStringLiteral("Тест БВИ-УД "));
    setMinimumSize(320, 120);
}
