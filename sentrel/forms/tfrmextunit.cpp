/*
 * Sets up a bare window that stays top-level even with a parent.
 */
#include "sentrel/forms/tfrmextunit.h"

TFrmExtUnit::TFrmExtUnit(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FrmExtUnit"));
    setWindowTitle(QStringLiteral("Подключение внешних устройств"));
    setMinimumSize(320, 120);
}
