// The phone page both configurators show in autonomous mode: the list, the
// entry view, adding and deleting a number.
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "common/vcl/stringgrid.h"
#include "common/vcl/vcl.h"
#include "sentrel/exchange/phonetable.h"
#include "sentrel/forms/panelmainform.h"

using namespace corvalde;
using sentrel::PhoneTable;

// The four buttons must exist before this call, and it must run once: a second pass would connect
// each slot again, and one click on Button7 would try to add the number twice.
void PanelMainForm::connectPhoneHandlers()
{
    connect(Button6, &QPushButton::clicked, this, &PanelMainForm::Button6Click);
    connect(Button7, &QPushButton::clicked, this, &PanelMainForm::Button7Click);
    connect(Button8, &QPushButton::clicked, this, &PanelMainForm::Button8Click);
    connect(Button9, &QPushButton::clicked, this, &PanelMainForm::Button9Click);
}

// Swaps the list for the entry view and starts it with its boxes unticked; the number is emptied
// in Button8Click, on the way out.
void PanelMainForm::Button6Click()
{
    GroupBox24->hide();
    GroupBox21->show();
    NewPhoneEdit->setFocus();
    Button7->setEnabled(true);
    for (QCheckBox *box : PhoneCheckBox)
        box->setChecked(false);
    for (QCheckBox *box : {CheckBox2, CheckBox3, CheckBox4})
        box->setChecked(false);
}

void PanelMainForm::Button7Click()
{
    sentrel::PhoneEntryValues values;
    values.number = NewPhoneEdit->text();
    values.alarm = CheckBox2->isChecked();
    values.service = CheckBox3->isChecked();
    values.security = CheckBox4->isChecked();
    // The box at index k becomes bit k: boxes 1 and 3 ticked give 1 + 4 = 5.
    for (size_t k = 0; k < PhoneCheckBox.size(); ++k) {
        if (PhoneCheckBox[k]->isChecked())
            values.loops |= 1u << k;
    }
    // The table checks loops, number and notice types in the page's order.
    QString message;
    const PhoneTable::AddResult result = PhoneTable::AddPhoneToTable(DeviceConfig, values, &message, m_editions.phones);
    // A refused entry leaves the view open with its input in place. The comparison below needs the
    // table's message word for word.
    if (result != PhoneTable::AddResult::Added) {
        vcl::showMessage(message, this);
        if (message == QStringLiteral("Неверный номер телефона"))
            NewPhoneEdit->setFocus();
        return;
    }
    FillPhonesGrid();
    Button8Click();
}

void PanelMainForm::Button8Click()
{
    NewPhoneEdit->clear();
    GroupBox24->show();
    GroupBox21->hide();
}

void PanelMainForm::Button9Click()
{
    const int row = StringGrid2->row();
    const QString text = StringGrid2->cells(0, row);
    if (text.isEmpty()) {
        vcl::showMessage(QStringLiteral("Вы не выбрали телефон"), this);
        return;
    }
    const QByteArray number = PhoneTable::PackNumber(text.mid(1));
    int match = 0;
    // The search runs to the end, so with the same number in entries 2 and 5 match is 5.
    for (int p = 1; p <= PhoneTable::kEntries; ++p) {
        if (DeviceConfig.mid(PhoneTable::entryOffset(p), PhoneTable::kNumberBytes) == number)
            match = p;
    }
    if (match == 0)
        return;
    // The entry is overwritten with as many zero bytes, so the record keeps its length and later
    // entries their offsets.
    DeviceConfig.replace(PhoneTable::entryOffset(match), PhoneTable::kEntrySize,
                         QByteArray(PhoneTable::kEntrySize, '\0'));
    StringGrid2->removeRow(row);
}
