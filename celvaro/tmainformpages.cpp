// The main window's loop pages "ШС1".."ШС4" and the key page (the phone
// page is the panels' one, with the communicator's phone edition).
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtEndian>

#include "celvaro/tmainform.h"
#include "common/vcl/radiogroup.h"
#include "common/vcl/stringgrid.h"
#include "common/vcl/vcl.h"
#include "sentrel/exchange/adapterexchange.h"
#include "sentrel/exchange/keytable.h"
#include "sentrel/forms/panelkeypanel.h"
#include "sentrel/forms/panelphonepanel.h"
#include "sentrel/forms/panelport.h"

using namespace corvalde;
using sentrel::KeyTable;

namespace {

// The values are compared with RadioGroupSH's itemIndex(), so they must keep the order of that
// group's buttons.
enum LoopType { Guard = 0, AlarmDisarmable = 1, AlarmAllDay = 2 };

// Entry indexes counted from 0: index i is the key table's entry i + 1.
struct KindRange
{
    int first;
    int last;
    int numberOffset; // number = index - numberOffset
};
// Owner indexes 0-190 become numbers 1-191, because index - (-1) adds one. For installers index
// 192 is number 192 - 191 = 1 and index 222 is number 31; group-zone index 224 is number 224 - 223
// = 1. Button4Click repeats the same arithmetic in reverse, so a changed range has to be changed
// there too.
constexpr KindRange kOwnerRange{0, 190, -1};
constexpr KindRange kInstallerRange{192, 222, 191};
constexpr KindRange kGroupZoneRange{224, 254, 223};
// The gaps between the three ranges: 191 lies between owners and installers, 223 between
// installers and group zones. NextFreeKeyNumber does not offer them and Button4Click does not
// erase them.
constexpr int kUnkindedIndexes[] = {191, 223};

bool indexHoldsKey(const QByteArray &record, int index)
{
    // KeyTable counts entries from 1, hence the + 1 on an index counted from 0.
    return KeyTable::entryHoldsKey(record, index + 1);
}

// Spaces around the number are accepted. On failure *value becomes 0, not its former content, and
// Button4Click relies on this: it ignores the result, since 0 fails its range tests.
bool toInt(const QString &text, int *value)
{
    bool ok = false;
    *value = text.trimmed().toInt(&ok);
    return ok;
}

// Unticking a ticked box emits toggled, so the handler connected in connectPageHandlers also runs
// and blanks and disables the box's time list.
void untickOff(QCheckBox *box)
{
    box->setChecked(false);
    box->setEnabled(false);
}

} // namespace

// Call this once, after the page widgets, Keys and Phones exist: a second call would connect the
// handlers again and run each reaction twice.
void TMainForm::connectPageHandlers()
{
    // Loops are numbered from 1 and their widget arrays are indexed from 0. The lambdas carry the
    // loop number, and each handler subtracts 1 again.
    for (int n = 1; n <= celvaro::kOwnLoops; ++n) {
        const size_t i = size_t(n - 1);
        connect(RadioGroupSH[i], &vcl::RadioGroup::click, this, [this, n] { RadioGroupSHClick(n); });
        connect(cbShlfPS[i], &QCheckBox::toggled, this, [this, n](bool) { cbShlfPSClick(n); });
        connect(cbShlfD[i], &QCheckBox::toggled, this, [this, n](bool) { cbShlfDClick(n); });
        connect(cbShlfSound[i], &QCheckBox::toggled, this, [this, n](bool) { cbShlfSoundClick(n); });
        connect(cbShlfRele2[i], &QCheckBox::toggled, this, [this, n](bool) { cbShlfRele2Click(n); });
    }
    connect(Keys->Button3, &QPushButton::clicked, this, &TMainForm::Button3Click);
    connect(Keys->Button4, &QPushButton::clicked, this, &TMainForm::Button4Click);
    // A radio button chosen by code runs its click as the user's does.
    const auto onChosen = [this](QRadioButton *button, void (TMainForm::*handler)()) {
        // Changing the choice emits toggled from the button that goes off as well; the test on
        // "on" keeps its handler from running after the new choice.
        connect(button, &QRadioButton::toggled, this, [this, handler](bool on) {
            if (on)
                (this->*handler)();
        });
        // Clicking the button already chosen still runs it (the reactions can run twice).
        connect(button, &QRadioButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    onChosen(Keys->RadioButtonNewKeyHost, &TMainForm::RadioButtonNewKeyHostClick);
    onChosen(Keys->RadioButtonNewKeyMont, &TMainForm::RadioButtonNewKeyMontClick);
    onChosen(Keys->RadioButtonNewKeyGZ, &TMainForm::RadioButtonNewKeyGZClick);
    connect(Keys->KeyButtonAdd, &QPushButton::clicked, this, &TMainForm::KeyButtonAddClick);
    connect(Keys->KeyButtonClose, &QPushButton::clicked, Keys, &PanelKeyPanel::KeyButtonCloseClick);
    Phones->connectHandlers();
}

// ------------------------------------------------ loop pages

void TMainForm::cbShlfPSClick(int n)
{
    // The time list is open only while its box is ticked. Ticking chooses no time, so the list
    // stays blank until the user picks one; unticking drops the earlier choice.
    QComboBox *time = cbShlfPSTime[size_t(n - 1)];
    time->setEnabled(cbShlfPS[size_t(n - 1)]->isChecked());
    if (!time->isEnabled())
        time->setCurrentIndex(-1);
}

void TMainForm::cbShlfDClick(int n)
{
    QComboBox *time = cbShlfDELAYTime[size_t(n - 1)];
    time->setEnabled(cbShlfD[size_t(n - 1)]->isChecked());
    if (!time->isEnabled())
        time->setCurrentIndex(-1);
}

// Unlike the two handlers above, ticking picks the first time at once, so a ticked box starts with
// a time. Index -1 shows the list blank.
void TMainForm::cbShlfSoundClick(int n)
{
    QComboBox *time = cbShlfZTime[size_t(n - 1)];
    const bool on = cbShlfSound[size_t(n - 1)]->isChecked();
    time->setEnabled(on);
    time->setCurrentIndex(on ? 0 : -1);
}

void TMainForm::cbShlfRele2Click(int n)
{
    QComboBox *time = cbShlfRele2Time[size_t(n - 1)];
    const bool on = cbShlfRele2[size_t(n - 1)]->isChecked();
    time->setEnabled(on);
    time->setCurrentIndex(on ? 0 : -1);
}

// Sets which options a loop may have from its type. Guard opens the boxes and leaves their ticks
// alone; both alarm types clear them. An index outside the three types, such as -1 for no choice,
// changes nothing.
void TMainForm::RadioGroupSHClick(int n)
{
    const size_t i = size_t(n - 1);
    const int type = RadioGroupSH[i]->itemIndex();
    if (type == Guard) {
        for (QCheckBox *box : {cbShlfD[i], cbShlfSound[i], cbShlfPSound[i], cbShlf300ms[i], cbShlfPS[i], cbShlfPPS[i]})
            box->setEnabled(true);
        if (n == 1)
            cbShlfRele2[i]->setEnabled(true);
    } else if (type == AlarmDisarmable || type == AlarmAllDay) {
        for (QCheckBox *box : {cbShlfD[i], cbShlfSound[i], cbShlfPSound[i], cbShlf300ms[i]})
            untickOff(box);
        for (QCheckBox *box : {cbShlfPS[i], cbShlfPPS[i]}) {
            // These two are cleared for both alarm types, but only the disarmable one lets the
            // user tick them again. Clearing cbShlfPS also blanks its time through cbShlfPSClick.
            box->setChecked(false);
            box->setEnabled(type == AlarmDisarmable);
        }
        // Only loop 1 has no second relay on an alarm loop.
        if (n == 1)
            untickOff(cbShlfRele2[i]);
    } else {
        return;
    }
    cbShlfZTime[i]->setEnabled(false);
    cbShlfRele2Time[i]->setEnabled(false);
}

// ------------------------------------------------ keys

void TMainForm::Button3Click()
{
    const QByteArray code = Port->Exchange->ReadKeyCode();
    LastKeyCode = code;
    // An all-zero code means there is no key to add. An empty array leaves here too, as 0 == 0,
    // which code.at(0) below depends on. LastKeyCode has already been overwritten by then.
    if (code.count('\0') == code.size())
        return;
    Keys->ComboBoxKeyZones->clear();
    // The first byte selects the family text; when there is none, the label keeps what it showed
    // before.
    const QString family = KeyTable::KeyFamilyText(quint8(code.at(0)));
    if (!family.isEmpty())
        Keys->LabelKeyType->setText(family);
    // Only zones with a non-zero mask byte are offered. The mask is byte 1 of a zone's entry, so
    // zone 1 is read at offset 1 and zone 2 at kEntrySize + 1. KeyButtonAddClick later accepts
    // only zones from this list.
    for (int z = 1; z <= celvaro::zonetable::kZones; ++z) {
        if (celvaro::mask(Side.ZoneTable, celvaro::zonetable::kEntrySize * (z - 1) + 1) != 0)
            Keys->ComboBoxKeyZones->addItem(QString::number(z));
    }
    Keys->RadioButtonNewKeyHost->setChecked(true);
    // Needed even after setChecked: if the owner button was already chosen, no toggled signal
    // comes, and the number would stay as it was from the last entry.
    NextFreeKeyNumber();
    Keys->ShowKeyEntryPanel();
}

// Scans the chosen kind's range upwards and shows the first index without a key. With owner
// indexes 0-4 taken, index 5 is free and the field shows 5 + 1 = 6; for installers a free index
// 192 shows 1. With no kind chosen the field is emptied.
void TMainForm::NextFreeKeyNumber()
{
    const KindRange *range = nullptr;
    if (Keys->RadioButtonNewKeyHost->isChecked())
        range = &kOwnerRange;
    else if (Keys->RadioButtonNewKeyMont->isChecked())
        range = &kInstallerRange;
    else if (Keys->RadioButtonNewKeyGZ->isChecked())
        range = &kGroupZoneRange;
    if (!range) {
        Keys->EditKeyNmb->clear();
        return;
    }
    for (int index = range->first; index <= range->last; ++index) {
        if (!indexHoldsKey(DeviceConfig, index)) {
            Keys->EditKeyNmb->setText(QString::number(index - range->numberOffset));
            return;
        }
    }
    // This text goes into the number field itself, so pressing "add" afterwards fails the number
    // conversion and reports a wrong format instead of writing a key.
    Keys->EditKeyNmb->setText(QStringLiteral("Нет свободного места"));
}

void TMainForm::RadioButtonNewKeyHostClick()
{
    // Only owner keys carry a zone; for the other two kinds the list is disabled and
    // KeyButtonAddClick passes zone 0.
    Keys->ComboBoxKeyZones->setEnabled(true);
    NextFreeKeyNumber();
}

void TMainForm::RadioButtonNewKeyMontClick()
{
    Keys->ComboBoxKeyZones->setEnabled(false);
    NextFreeKeyNumber();
}

void TMainForm::RadioButtonNewKeyGZClick()
{
    Keys->ComboBoxKeyZones->setEnabled(false);
    NextFreeKeyNumber();
}

// Writes the code last read by Button3Click into DeviceConfig under the entered number. Each check
// that fails shows its message and returns before AddKeyToTable, so the entry panel stays as it is
// for a correction. An empty number returns without a message.
void TMainForm::KeyButtonAddClick()
{
    if (Keys->EditKeyNmb->text().isEmpty())
        return;
    int number = 0;
    if (!toInt(Keys->EditKeyNmb->text(), &number)) {
        vcl::showMessage(QStringLiteral("Некорректный формат номера ключа"), this);
        return;
    }
    const QString taken = QStringLiteral("Данный номер ключа уже занят");
    QString success;
    if (Keys->RadioButtonNewKeyHost->isChecked()) {
        const QString zoneText = Keys->ComboBoxKeyZones->currentText();
        if (zoneText.isEmpty()) {
            vcl::showMessage(QStringLiteral("Не выбрана зона для ключа Хоз. органа"), this);
            return;
        }
        // Byte 8 of an owner entry is zone + 32: a zone outside 1-32 would
        // read back as an installer or group-zone key.
        int zone = 0;
        // The parsed number is looked up, not the typed text, so " 5" matches the item "5". The
        // lookup keeps out zones that Button3Click did not offer.
        if (!toInt(zoneText, &zone) || zone < 1 || zone > KeyTable::kZones
            || Keys->ComboBoxKeyZones->findText(QString::number(zone)) < 0) {
            vcl::showMessage(QStringLiteral("Неверный формат номера зоны"), this);
            return;
        }
        // The last owner index 190 plus 1 gives 191, the limit named in the message.
        if (number < 1 || number > kOwnerRange.last + 1) {
            vcl::showMessage(QStringLiteral("Недопустимый номер ключа Хоз (1-191)"), this);
            return;
        }
        if (!KeyTable::AddKeyToTable(DeviceConfig, LastKeyCode, KeyTable::Owner, zone, number,
                                     m_editions.keys)) {
            vcl::showMessage(taken, this);
            return;
        }
        success = QStringLiteral("Ключ хоз. органа добавлен");
    } else {
        const bool groupZone = Keys->RadioButtonNewKeyGZ->isChecked();
        if (!groupZone && !Keys->RadioButtonNewKeyMont->isChecked()) {
            vcl::showMessage(QStringLiteral("Не выбрано назначение ключа"), this);
            return;
        }
        if (number < 1 || number > 31) {
            vcl::showMessage(QStringLiteral("Недопустимый номер ключа (1-31)"), this);
            return;
        }
        if (!KeyTable::AddKeyToTable(DeviceConfig, LastKeyCode, groupZone ? KeyTable::GroupZone : KeyTable::Installer,
                                     0, number, m_editions.keys)) {
            vcl::showMessage(taken, this);
            return;
        }
        success = groupZone ? QStringLiteral("Ключ ГЗ добавлен") : QStringLiteral("Ключ Монтера добавлен");
    }
    Keys->ShowKeyAdded(success);
}

// Erases the selected key from DeviceConfig by turning its row back into an entry index: owner 1
// gives 0, installer 1 gives 192, group zone 31 gives 254. A kind or number outside these cases
// leaves index at -1 and the record untouched, but the grid is still refilled.
void TMainForm::Button4Click()
{
    QString numberText;
    QString kind;
    if (!Keys->CurrentKeyRow(&numberText, &kind))
        return;
    int number = 0;
    toInt(numberText, &number);
    int index = -1;
    if (kind == QStringLiteral("Хозяин") && number >= 1 && number <= 191)
        index = number - 1;
    else if (kind == QStringLiteral("Монтер") && number >= 1 && number <= 31)
        index = number + 191;
    else if (kind == QStringLiteral("ГЗ") && number >= 1 && number <= 31)
        index = number + 223;
    const bool unkinded = std::find(std::begin(kUnkindedIndexes), std::end(kUnkindedIndexes), index)
                          != std::end(kUnkindedIndexes);
    if (index >= 0 && index < KeyTable::kEntries && !unkinded) {
        const int at = KeyTable::entryOffset(index + 1);
        // The zeros replace exactly one entry's length, so the entries after it keep their
        // offsets.
        DeviceConfig.replace(at, KeyTable::kEntrySize, QByteArray(KeyTable::kEntrySize, '\0'));
    }
    Keys->FillKeysGrid();
}
