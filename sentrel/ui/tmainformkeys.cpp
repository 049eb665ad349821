// The key page of the main window: reading a key, filing it, deleting one.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtEndian>

#include "common/vcl/stringgrid.h"
#include "common/vcl/vcl.h"
#include "sentrel/exchange/adapterexchange.h"
#include "sentrel/exchange/keytable.h"
#include "sentrel/forms/panelkeypanel.h"
#include "sentrel/forms/panelport.h"
#include "sentrel/ui/tmainform.h"

using namespace corvalde;
using sentrel::KeyTable;

namespace {

// Zone z's 32-bit loop mask in the record.
constexpr int kZoneMasks = 57;
// The page files fewer keys of each kind than the table holds.
constexpr int kOwnerNumbers = 191;
constexpr int kInstallerNumbers = 31;
constexpr int kGroupZoneNumbers = 31;

// Overwrites the whole entry with zero bytes of the same length, so the record keeps its size and
// the entries after it stay at their offsets. The zero left at byte 8 is what Button3Click looks
// for when it searches for a free entry.
void clearKeyEntry(QByteArray &record, int entry)
{
    record.replace(KeyTable::entryOffset(entry), KeyTable::kEntrySize, QByteArray(KeyTable::kEntrySize, '\0'));
}

} // namespace

const QString TMainForm::kNoKeyZone = QStringLiteral("Не выбрана зона для ключа Хоз. органа");

void TMainForm::connectKeyHandlers()
{
    // A list that takes no typed text: an owner key goes only to a zone it
    // offers. The edit stays, read-only, to show the starting text.
    Keys->ComboBoxKeyZones->lineEdit()->setReadOnly(true);
    ShowNoKeyZone();
    connect(Keys->Button3, &QPushButton::clicked, this, &TMainForm::Button3Click);
    connect(Keys->Button4, &QPushButton::clicked, this, &TMainForm::Button4Click);
    connect(Keys->KeyButtonAdd, &QPushButton::clicked, this, &TMainForm::KeyButtonAddClick);
    connect(Keys->KeyButtonClose, &QPushButton::clicked, Keys, &PanelKeyPanel::KeyButtonCloseClick);
    // Selecting a radio button by code runs its click as the user's does.
    connect(Keys->RadioButtonNewKeyHost, &QRadioButton::toggled, this, [this](bool on) {
        // The signal also fires on the button losing its mark, so without this test a change of
        // purpose would run the reactions of both buttons.
        if (on)
            RadioButtonNewKeyHostClick();
    });
    connect(Keys->RadioButtonNewKeyMont, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            RadioButtonNewKeyMontClick();
    });
    connect(Keys->RadioButtonNewKeyGZ, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            RadioButtonNewKeyGZClick();
    });
}

// Reads a key into LastKeyCode and prepares the entry panel; nothing is written to the record
// until KeyButtonAddClick.
void TMainForm::Button3Click()
{
    if (!Port->OpenComPort())
        return;
    // An empty code passes the next test too, since 0 zeros equal a size of 0, and that return
    // keeps at(0) below within bounds.
    LastKeyCode = Port->Exchange->ReadKeyCode();
    if (LastKeyCode.count('\0') == LastKeyCode.size())
        return;
    Keys->ComboBoxKeyZones->clear();
    const QString family = KeyTable::KeyFamilyText(quint8(LastKeyCode.at(0)));
    // For a family without a text the label keeps what it showed before.
    if (!family.isEmpty())
        Keys->LabelKeyType->setText(family);
    // Only zones with at least one loop in their mask are offered. The masks are 4 bytes each, low
    // byte first: zone 3 is read from 57 + 4 * 2 = 65, bytes 65 to 68.
    for (int z = 1; z <= KeyTable::kZones; ++z) {
        if (qFromLittleEndian<quint32>(DeviceConfig.constData() + kZoneMasks + 4 * (z - 1)) != 0)
            Keys->ComboBoxKeyZones->addItem(QString::number(z));
    }
    // Suggests the first entry whose byte 8 is zero. With no free entry the edit keeps its earlier
    // text.
    for (int e = 1; e <= KeyTable::kEntries; ++e) {
        if (DeviceConfig.at(KeyTable::entryOffset(e) + 8) == '\0') {
            Keys->EditKeyNmb->setText(QString::number(e));
            break;
        }
    }
    Keys->ShowKeyEntryPanel();
    // Must follow the filling of the list, because Qt selects the first item added to an empty
    // combo box and a zone would look chosen.
    ShowNoKeyZone();
}

void TMainForm::ShowNoKeyZone()
{
    // The index goes first, since setting it to -1 blanks the edit and would wipe the text.
    // KeyButtonAddClick tests the index, so this text is not taken for a zone.
    Keys->ComboBoxKeyZones->setCurrentIndex(-1);
    Keys->ComboBoxKeyZones->setEditText(QStringLiteral("Зона"));
}

void TMainForm::RadioButtonNewKeyHostClick()
{
    Keys->ComboBoxKeyZones->setEnabled(true);
}

void TMainForm::RadioButtonNewKeyMontClick()
{
    Keys->ComboBoxKeyZones->setEnabled(false);
}

void TMainForm::RadioButtonNewKeyGZClick()
{
    Keys->ComboBoxKeyZones->setEnabled(false);
}

// Checks the purpose, then the zone, then the number, and touches the record only once these have
// passed; an early return leaves DeviceConfig as it was.
void TMainForm::KeyButtonAddClick()
{
    struct Purpose
    {
        QRadioButton *button;
        int kind;
        // Highest number accepted for the kind, inclusive.
        int numbers;
        QString added;
    };
    const Purpose purposes[] = {
        {Keys->RadioButtonNewKeyHost, KeyTable::Owner, kOwnerNumbers, QStringLiteral("Ключ хоз. органа добавлен")},
        {Keys->RadioButtonNewKeyMont, KeyTable::Installer, kInstallerNumbers, QStringLiteral("Ключ Монтера добавлен")},
        {Keys->RadioButtonNewKeyGZ, KeyTable::GroupZone, kGroupZoneNumbers, QStringLiteral("Ключ ГЗ добавлен")},
    };
    const Purpose *purpose = nullptr;
    for (const Purpose &p : purposes) {
        if (p.button->isChecked())
            purpose = &p;
    }
    if (!purpose) {
        vcl::showMessage(QStringLiteral("Не выбрано назначение ключа"), this);
        return;
    }
    // Stays 0 for the installer and group zone kinds, which take no zone.
    int zone = 0;
    if (purpose->kind == KeyTable::Owner) {
        if (Keys->ComboBoxKeyZones->currentIndex() < 0) {
            vcl::showMessage(kNoKeyZone, this);
            return;
        }
        // The items are plain numbers put in by Button3Click, and the index test above rules out
        // the starting text.
        zone = Keys->ComboBoxKeyZones->currentText().toInt();
    }
    const QString text = Keys->EditKeyNmb->text();
    // An empty edit ends the command silently, while one holding only blanks goes on and gets the
    // message that it is not a number.
    if (text.isEmpty())
        return;
    bool isNumber = false;
    const int number = text.trimmed().toInt(&isNumber);
    if (!isNumber) {
        vcl::showMessage(QStringLiteral("\"%1\" не является номером ключа").arg(text), this);
        return;
    }
    if (number < 1 || number > purpose->numbers) {
        vcl::showMessage(QStringLiteral("Недопустимый номер ключа"), this);
        return;
    }
    if (!KeyTable::AddKeyToTable(DeviceConfig, LastKeyCode, purpose->kind, zone, number, m_editions.keys)) {
        vcl::showMessage(QStringLiteral("Данный номер ключа уже занесен в базу"), this);
        return;
    }
    Keys->ShowKeyAdded(purpose->added);
}

// Deletes the key of the grid's current row. Rows of the two special kinds are found by their kind
// byte, other rows by taking the number as the entry itself.
void TMainForm::Button4Click()
{
    QString numberText;
    QString kind;
    if (!Keys->CurrentKeyRow(&numberText, &kind))
        return;
    const int n = numberText.toInt();
    const auto clearWhere = [this](int first, int last, int kindByte) {
        for (int e = first; e <= last; ++e) {
            // The cast matters for group zone keys: number 5 is stored as 133, which a signed char
            // would give back as -123 and never match. The loop goes on after a match, so
            // duplicates in the range are cleared too.
            if (quint8(DeviceConfig.at(KeyTable::entryOffset(e) + 8)) == kindByte)
                clearKeyEntry(DeviceConfig, e);
        }
    };
    // The texts compared here must equal those the grid shows in its kind column, or the row falls
    // through to the last branch and is deleted by entry number.
    if (kind == QStringLiteral("ГЗ"))
        clearWhere(KeyTable::kGroupZoneFirst, KeyTable::kEntries, n + 128);
    else if (kind == QStringLiteral("Монтер"))
        clearWhere(KeyTable::kInstallerFirst, KeyTable::kGroupZoneFirst - 1, n + 64);
    else if (n >= 1 && n <= KeyTable::kEntries)
        clearKeyEntry(DeviceConfig, n);
    // The grid shows a copy of the table, so it is refilled after the record changes.
    Keys->FillKeysGrid();
}
