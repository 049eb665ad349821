#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

namespace sentrel {

// What the phone page holds for a new entry.
struct PhoneEntryValues
{
    QString number;        // NewPhoneEdit, 12 digits
    bool alarm = false;    // CheckBox2 "Тревожные (Т)"
    bool security = false; // CheckBox4 "Охранные (A)"
    bool service = false;  // CheckBox3 "Сервисные (S)"
    quint32 loops = 0;     // PhoneCheckBox1..32, bit k-1 = loop k
};

// One row of StringGrid2: the number and the notice letters.
struct PhoneGridRow
{
    int entry = 0; // 1..32
    QString number;
    QString letters;
};

// Where the two configurators keep their phone numbers differently: the panel
// takes exactly 12 digits and lists all six number bytes as hex; the
// communicator takes 11 or 12, fills the places after the last digit with
// 0xF and lists the digits up to the first filler.
struct PhoneTableEdition
{
    int minDigits;
    QString noLoopsText;
    bool fillerEndsNumber;

    static PhoneTableEdition sentrel();
    static PhoneTableEdition celvaro();
};

// The phone table of the settings record: 32 entries of 11 bytes from byte
// 2772; the number as packed BCD in bytes 0-5, notice types in byte 6, the
// loop mask little-endian in bytes 7-10.
class PhoneTable
{
public:
    enum class AddResult { Added, TableFull, Refused };

    static constexpr int kOffset = 2772;
    static constexpr int kEntrySize = 11;
    static constexpr int kEntries = 32;
    static constexpr int kDigits = 12;
    static constexpr int kNumberBytes = 6;
    static constexpr quint8 kFiller = 0x0F;

    static int entryOffset(int entry) { return kOffset + kEntrySize * (entry - 1); }
    // Free only when every number byte is zero: a number may well begin with "00".
    static bool entryFree(const QByteArray &record, int entry);

    // The six number bytes of up to 12 digits, two a byte, first digit in the
    // high half, a place past the last digit 0xF.
    static QByteArray PackNumber(const QString &digits);

    // Files the entry in the first free place; message tells the user why not.
    static AddResult AddPhoneToTable(QByteArray &record, const PhoneEntryValues &values, QString *message,
                                     const PhoneTableEdition &edition = PhoneTableEdition::sentrel());
    static QVector<PhoneGridRow> FillPhonesGrid(const QByteArray &record,
                                                const PhoneTableEdition &edition = PhoneTableEdition::sentrel());
};

} // namespace sentrel
