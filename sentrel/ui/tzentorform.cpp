#include "sentrel/ui/tzentorform.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "sentrel/exchange/loopcodec.h"
#include "sentrel/ui/tmainform.h"

TZentorForm::TZentorForm(TMainForm *mainForm, QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("ZentorForm"));
    setWindowTitle(QStringLiteral("Настройка параметров внешних шлейфов"));
    GroupBox1 = new QGroupBox(QStringLiteral("Используемые шлейфы"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *loops = new QGridLayout(GroupBox1);
    for (int n = 9; n <= 32; ++n) {
        auto *box = new QCheckBox(QStringLiteral("ШС%1").arg(n), GroupBox1);
        box->setObjectName(QStringLiteral("CheckBox%1").arg(n));
        loops->addWidget(box, (n - 9) % 8, (n - 9) / 8);
        CheckBox[size_t(n - 9)] = box;
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    ClearSideRecords(mainForm->LoopOptionsRecord, mainForm->ModuleOptionsRecord);
}

void TZentorForm::ClearSideRecords(QByteArray &loopOptions, QByteArray &moduleOptions)
{
    using namespace sentrel;
    loopOptions.fill('\0');
    // Bits 4-7 of the output-module byte and bits 1-7 of the last byte are not
    // the window's and survive.
    const char modules = char(moduleOptions.at(moduleoptions::kOutputModules) & 0xF0);
    const char last = char(moduleOptions.at(moduleoptions::kFlags) & 0xFE);
    moduleOptions.fill('\0');
    moduleOptions[moduleoptions::kOutputModules] = modules;
    moduleOptions[moduleoptions::kFlags] = last;
    // Every external loop starts as "Охранный".
    for (int i = 0; i < 4; ++i)
        loopOptions[loopoptions::kTypeGuard + i] = char(0xFF);
}
