#include "sentrel/exchange/phonetable.h"

#include <QtEndian>

namespace sentrel {

bool PhoneTable::entryFree(const QByteArray &record, int entry)
{
    const int o = entryOffset(entry);
    if (entry < 1 || entry > kEntries || record.size() < o + kEntrySize)
        return false;
    for (int i = 0; i < 6; ++i) {
        if (record.at(o + i) != '\0')
            return false;
    }
    return true;
}

PhoneTable::AddResult PhoneTable::AddPhoneToTable(QByteArray &record, const PhoneEntryValues &values, QString *message)
{
    const auto refuse = [message](const QString &text) {
        if (message)
            *message = text;
        return AddResult::Refused;
    };
    if (values.loops == 0)
        return refuse(QStringLiteral("Не выбраны шлейфы"));
    bool digitsOnly = values.number.size() == kDigits;
    for (const QChar c : values.number)
        digitsOnly = digitsOnly && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!digitsOnly)
        return refuse(QStringLiteral("Неверный номер телефона"));
    if (!values.alarm && !values.security && !values.service)
        return refuse(QStringLiteral("Не выбран тип извещений"));
    if (record.size() < kOffset + kEntries * kEntrySize)
        return refuse(QStringLiteral("Неверная длина записи настроек: %1").arg(record.size()));

    int entry = 0;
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
    for (int k = 0; k < 6; ++k) {
        const int hi = values.number.at(2 * k).unicode() - '0';
        const int lo = values.number.at(2 * k + 1).unicode() - '0';
        e[k] = char(16 * hi + lo);
    }
    e[6] = char((values.alarm ? 1 : 0) | (values.security ? 2 : 0) | (values.service ? 4 : 0));
    qToLittleEndian<quint32>(values.loops, e + 7);
    if (message)
        message->clear();
    return AddResult::Added;
}

QVector<PhoneGridRow> PhoneTable::FillPhonesGrid(const QByteArray &record)
{
    QVector<PhoneGridRow> rows;
    for (int p = 1; p <= kEntries; ++p) {
        if (entryFree(record, p) || record.size() < entryOffset(p) + kEntrySize)
            continue;
        const int o = entryOffset(p);
        PhoneGridRow row;
        row.entry = p;
        row.number = QStringLiteral("+") + QString::fromLatin1(record.mid(o, 6).toHex().toUpper());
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
