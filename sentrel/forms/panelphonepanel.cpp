/*
 * Edits the phone numbers held in the record's DeviceConfig through two group boxes that take
 * turns: the list with its add and delete buttons, and the entry view. build makes both and must
 * run before the other methods. Adding goes through PhoneTable into the record, and the grid is
 * then refilled from it; deleting blanks the entry in the record and removes the grid's row.
 */
#include "sentrel/forms/panelphonepanel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/vcl/stringgrid.h"
#include "common/vcl/vcl.h"
#include "sentrel/forms/panelrecord.h"

using namespace corvalde;
using corvalde::vcl::named;
using sentrel::PhoneTable;

PanelPhonePanel::PanelPhonePanel(PanelRecord &record, const sentrel::PhoneTableEdition &edition, QWidget *window)
    : QObject(window), m_record(record), m_edition(edition), m_window(window)
{
}

void PanelPhonePanel::build(const QString &loopsCaption)
{
    GroupBox24 = named(new QGroupBox(QStringLiteral("Мобильные телефоны"), m_window), QStringLiteral("GroupBox24"));
    StringGrid2 = named(new vcl::StringGrid(2, 2, 1, GroupBox24), QStringLiteral("StringGrid2"));
    Button6 = named(new QPushButton(QStringLiteral("Добавить"), GroupBox24), QStringLiteral("Button6"));
    Button9 = named(new QPushButton(QStringLiteral("Удалить"), GroupBox24), QStringLiteral("Button9"));
    {
        auto *legend = new QVBoxLayout;
        legend->addWidget(new QLabel(QStringLiteral("Тип извещений:"), GroupBox24));
        legend->addWidget(new QLabel(QStringLiteral("S - сервисные"), GroupBox24));
        legend->addWidget(new QLabel(QStringLiteral("Т - тревожные"), GroupBox24));
        legend->addWidget(new QLabel(QStringLiteral("A - охранные"), GroupBox24));
        legend->addStretch(1);
        legend->addWidget(Button6);
        legend->addWidget(Button9);
        auto *l = new QHBoxLayout(GroupBox24);
        l->addWidget(StringGrid2, 1);
        l->addLayout(legend);
    }
    // The list starts turned off; PanelModes turns it on for autonomous mode with a SIM card.
    vcl::showEnabled(GroupBox24, false);

    GroupBox21 = named(new QGroupBox(QStringLiteral("Мобильный телефон"), m_window), QStringLiteral("GroupBox21"));
    {
        auto *l = new QVBoxLayout(GroupBox21);
        auto *number = new QHBoxLayout;
        number->addWidget(new QLabel(QStringLiteral("+"), GroupBox21));
        // The plus sign is a label, so the edit's text is the number without it.
        NewPhoneEdit = vcl::digitsEdit(GroupBox21, QStringLiteral("NewPhoneEdit"), 12);
        number->addWidget(NewPhoneEdit, 1);
        l->addLayout(number);
        auto *loops = new QGroupBox(loopsCaption, GroupBox21);
        auto *loopGrid = new QGridLayout(loops);
        // Boxes count from 1 in their names and from 0 in the array, eight to a row: k = 10 is
        // element 9, at row 1, column 1.
        for (int k = 1; k <= 32; ++k) {
            QCheckBox *box = named(new QCheckBox(QString::number(k), loops), QStringLiteral("PhoneCheckBox%1").arg(k));
            PhoneCheckBox[size_t(k - 1)] = box;
            loopGrid->addWidget(box, (k - 1) / 8, (k - 1) % 8);
        }
        l->addWidget(loops);
        auto *notices = new QGroupBox(QStringLiteral("Извещения"), GroupBox21);
        auto *nl = new QHBoxLayout(notices);
        CheckBox2 = named(new QCheckBox(QStringLiteral("Тревожные (Т)"), notices), QStringLiteral("CheckBox2"));
        CheckBox3 = named(new QCheckBox(QStringLiteral("Сервисные (S)"), notices), QStringLiteral("CheckBox3"));
        CheckBox4 = named(new QCheckBox(QStringLiteral("Охранные (A)"), notices), QStringLiteral("CheckBox4"));
        nl->addWidget(CheckBox2);
        nl->addWidget(CheckBox3);
        nl->addWidget(CheckBox4);
        l->addWidget(notices);
        auto *buttons = new QHBoxLayout;
        Button7 = named(new QPushButton(QStringLiteral("Добавить"), GroupBox21), QStringLiteral("Button7"));
        Button8 = named(new QPushButton(QStringLiteral("Закрыть"), GroupBox21), QStringLiteral("Button8"));
        buttons->addWidget(Button7);
        buttons->addWidget(Button8);
        l->addLayout(buttons);
    }
    GroupBox21->hide();
}

// Call once: Qt would keep a second set of connections, and each click would then run its slot
// twice.
void PanelPhonePanel::connectHandlers()
{
    connect(Button6, &QPushButton::clicked, this, &PanelPhonePanel::Button6Click);
    connect(Button7, &QPushButton::clicked, this, &PanelPhonePanel::Button7Click);
    connect(Button8, &QPushButton::clicked, this, &PanelPhonePanel::Button8Click);
    connect(Button9, &QPushButton::clicked, this, &PanelPhonePanel::Button9Click);
}

void PanelPhonePanel::writeGridHeaders()
{
    StringGrid2->setCells(0, 0, QStringLiteral("Номер"));
    StringGrid2->setCells(1, 0, QStringLiteral("Тип"));
}

// Rebuilds the list from the record, so a repeated call does not double the rows. The pair follows
// the headers: number in column 0, type letters in column 1.
void PanelPhonePanel::FillPhonesGrid()
{
    StringGrid2->clearRows();
    for (const sentrel::PhoneGridRow &row : PhoneTable::FillPhonesGrid(m_record.DeviceConfig, m_edition))
        StringGrid2->appendRow({row.number, row.letters});
}

// The boxes are reset on opening because Button8Click clears just the number; ticks from the last
// entry would otherwise carry over to the next phone.
void PanelPhonePanel::Button6Click()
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

void PanelPhonePanel::Button7Click()
{
    sentrel::PhoneEntryValues values;
    values.number = NewPhoneEdit->text();
    values.alarm = CheckBox2->isChecked();
    values.service = CheckBox3->isChecked();
    values.security = CheckBox4->isChecked();
    // Bit k stands for the box numbered k + 1, so ticking 2 and 32 sets bits 1 and 31; the
    // unsigned 1u keeps the shift by 31 valid.
    for (size_t k = 0; k < PhoneCheckBox.size(); ++k) {
        if (PhoneCheckBox[k]->isChecked())
            values.loops |= 1u << k;
    }
    // The table checks loops, number and notice types in the page's order.
    QString message;
    const PhoneTable::AddResult result =
        PhoneTable::AddPhoneToTable(m_record.DeviceConfig, values, &message, m_edition);
    if (result != PhoneTable::AddResult::Added) {
        vcl::showMessage(message, m_window);
        // Just the wrong number sends the cursor back to the edit. It is recognised by its text,
        // so new wording in the table has to be repeated here.
        if (message == QStringLiteral("Неверный номер телефона"))
            NewPhoneEdit->setFocus();
        return;
    }
    // The grid is refilled first, so the list comes back already up to date.
    FillPhonesGrid();
    Button8Click();
}

void PanelPhonePanel::Button8Click()
{
    NewPhoneEdit->clear();
    GroupBox24->show();
    GroupBox21->hide();
}

void PanelPhonePanel::Button9Click()
{
    const int row = StringGrid2->row();
    const QString text = StringGrid2->cells(0, row);
    if (text.isEmpty()) {
        vcl::showMessage(QStringLiteral("Вы не выбрали телефон"), m_window);
        return;
    }
    // The cell's first character is dropped before packing, so that the result can be compared
    // with the bytes stored in an entry.
    const QByteArray number = PhoneTable::PackNumber(text.mid(1));
    // Entries count from 1, which leaves 0 free to mean not found; in that case neither record nor
    // grid changes. Of several equal entries the last is taken.
    int match = 0;
    for (int p = 1; p <= PhoneTable::kEntries; ++p) {
        if (m_record.DeviceConfig.mid(PhoneTable::entryOffset(p), PhoneTable::kNumberBytes) == number)
            match = p;
    }
    if (match == 0)
        return;
    // Zeros replace the entry in place at the same length; closing the gap instead would shift the
    // entries behind it away from their offsets.
    m_record.DeviceConfig.replace(PhoneTable::entryOffset(match), PhoneTable::kEntrySize,
                                  QByteArray(PhoneTable::kEntrySize, '\0'));
    StringGrid2->removeRow(row);
}
