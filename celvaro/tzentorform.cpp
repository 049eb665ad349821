#include "celvaro/tzentorform.h"

#include "celvaro/tmainform.h"

TZentorForm::TZentorForm(TMainForm *mainForm, QWidget *parent) : QWidget(parent, Qt::Window), m_mainForm(mainForm)
{
    setObjectName(QStringLiteral("ZentorForm"));
    setWindowTitle(QStringLiteral("Настройка параметров внешних шлейфов"));
    setMinimumSize(320, 120);
    FormCreate();
}

void TZentorForm::FormCreate()
{
    celvaro::SideRecords &side = m_mainForm->Side;
    side.LoopOptionsRecord.fill('\0');
    side.ExtenderLoops.fill('\0');
    celvaro::setMask(side.LoopOptionsRecord, celvaro::loopoptions::kInUse, celvaro::kOwnLoopBits);
}
