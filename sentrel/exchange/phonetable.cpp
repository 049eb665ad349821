/*
 * Files phone numbers in the settings record's fixed table and lists them for the grid. There is
 * no entry count: a place is free when its number bytes are all zero, and adding and listing both
 * rely on that test. The edition passed in sets the shortest number accepted, one refusal text and
 * how a stored number is turned back into text.
 */
#include "sentrel/exchange/phonetable.h"

#include <QtEndian>

namespace sentrel {

PhoneTableEdition PhoneTableEdition::sentrel()
{
    return {PhoneTable::kDigits, QStringLiteral("Не выбраны шлейфы"), false};
}

PhoneTableEdition PhoneTableEdition::celvaro()
{
    return {PhoneTable::kDigits - 1, QStringLiteral("Не выбраны зоны"), true};
}

QByteArray PhoneTable::PackNumber(const QString &digits)
{
    QByteArray bytes(kNumberBytes, '\0');
    // Even places go to the high half, odd ones to the low half. Eleven digits "12345678901"
    // become 12 34 56 78 90 1F in hex, the last half being the filler.
    for (int k = 0; k < 2 * kNumberBytes; ++k) {
        // A digit's value is the low half of its character.
        const int half = k < digits.size() ? (digits.at(k).unicode() & 0x0F) : kFiller;
        bytes[k / 2] = char(quint8(bytes.at(k / 2)) | (k % 2 ? half : half << 4));
    }
    return bytes;
}

bool PhoneTable::entryFree(const QByteArray &record, int entry)
{
    // The offset is only computed here, not used, until the entry number and the record length
    // have been checked. False therefore means "not available", not necessarily "taken".
    const int o = entryOffset(entry);
    if (entry < 1 || entry > kEntries || record.size() < o + kEntrySize)
        return false;
    for (int i = 0; i < 6; ++i) {
        if (record.at(o + i) != '\0')
            return false;
    }
    return true;
}

PhoneTable::AddResult PhoneTable::AddPhoneToTable(QByteArray &record, const PhoneEntryValues &values, QString *message,
                                                  const PhoneTableEdition &edition)
{
    const auto refuse = [message](const QString &text) {
        if (message)
            *message = text;
        return AddResult::Refused;
    };
    // The checks run in a fixed order and the first failure decides the message. All of them come
    // before the first write, so a refused entry leaves the record unchanged.
    if (values.loops == 0)
        return refuse(edition.noLoopsText);
    bool digitsOnly = values.number.size() >= edition.minDigits && values.number.size() <= kDigits;
    for (const QChar c : values.number)
        digitsOnly = digitsOnly && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!digitsOnly)
        return refuse(QStringLiteral("Неверный номер телефона"));
    if (!values.alarm && !values.security && !values.service)
        return refuse(QStringLiteral("Не выбран тип извещений"));
    // Requires room for the whole table, which makes the search and the writes below stay inside
    // the record.
    if (record.size() < kOffset + kEntries * kEntrySize)
        return refuse(QStringLiteral("Неверная длина записи настроек: %1").arg(record.size()));

    int entry = 0;
    // Stops at the lowest free place, so a gap between entries is filled before the end of the
    // table.
    for (int p = 1; p <= kEntries && entry == 0; ++p) {
        if (entryFree(record, p))
            entry = p;
    }
    if (entry == 0) {
        if (message)
            *message = QStringLiteral("Вы не можете добавить больше телефонов");
        return AddResult::TableFull;
    }
    char *e = record.data() + entryOffset(entry);
    const QByteArray number = PackNumber(values.number);
    std::copy(number.cbegin(), number.cend(), e);
    // Alarm is bit 0, security bit 1, service bit 2: alarm with service stores 5.
    e[6] = char((values.alarm ? 1 : 0) | (values.security ? 2 : 0) | (values.service ? 4 : 0));
    qToLittleEndian<quint32>(values.loops, e + 7);
    if (message)
        message->clear();
    return AddResult::Added;
}

QVector<PhoneGridRow> PhoneTable::FillPhonesGrid(const QByteArray &record, const PhoneTableEdition &edition)
{
    QVector<PhoneGridRow> rows;
    for (int p = 1; p <= kEntries; ++p) {
        // The length test is needed as well, because entryFree also answers false for an entry
        // that lies beyond a short record.
        if (entryFree(record, p) || record.size() < entryOffset(p) + kEntrySize)
            continue;
        const int o = entryOffset(p);
        PhoneGridRow row;
        row.entry = p;
        if (edition.fillerEndsNumber) {
            for (int k = 0; k < 2 * kNumberBytes; ++k) {
                const quint8 byte = quint8(record.at(o + k / 2));
                const int half = k % 2 ? byte & 0x0F : byte >> 4;
                // The first filler ends the number, so 1F in the last byte shows its 1 and nothing
                // more.
                if (half == kFiller)
                    break;
                row.number += QString::number(half);
            }
            if (!row.number.isEmpty())
                row.number.prepend(QLatin1Char('+'));
        } else {
            // Shows all six bytes as they are, so a filler half would appear as the letter F.
            row.number = QStringLiteral("+") + QString::fromLatin1(record.mid(o, 6).toHex().toUpper());
        }
        // The letters come out in the order T, S, A, which is not the bit order: a value of 7
        // gives "TSA", 3 gives "TA".
        const quint8 types = quint8(record.at(o + 6));
        if (types & 0x01)
            row.letters += QLatin1Char('T');
        if (types & 0x04)
            row.letters += QLatin1Char('S');
        if (types & 0x02)
            row.letters += QLatin1Char('A');
        rows.append(row);
    }
    return rows;
}

} // namespace sentrel
