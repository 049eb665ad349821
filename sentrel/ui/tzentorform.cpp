#include "sentrel/ui/tzentorform.h"

#include "sentrel/ui/tmainform.h"

TZentorForm::TZentorForm(TMainForm *mainForm, QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("ZentorForm"));
    setWindowTitle(QStringLiteral("Настройка параметров внешних шлейфов"));
    setMinimumSize(320, 120);
    mainForm->LoopOptionsRecord.fill('\0');
    mainForm->ModuleOptionsRecord.fill('\0');
}
