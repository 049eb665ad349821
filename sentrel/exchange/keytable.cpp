#include "sentrel/exchange/keytable.h"

namespace sentrel {

bool KeyTable::entryHoldsKey(const QByteArray &record, int entry)
{
    if (entry < 1 || entry > kEntries || record.size() < entryOffset(entry) + kEntrySize)
        return false;
    const int o = entryOffset(entry);
    for (int i = 1; i <= 7; ++i) {
        if (record.at(o + i) != '\0')
            return true;
    }
    return false;
}

int KeyTable::entryFor(int kind, int number)
{
    switch (kind) {
    case Owner:
        return number >= 1 && number <= kOwnerEntries ? number : 0;
    case Installer:
        return number >= 1 && number <= kGroupZoneFirst - kInstallerFirst ? kOwnerEntries + number : 0;
    case GroupZone:
        return number >= 1 && number <= kEntries - kGroupZoneFirst + 1 ? kGroupZoneFirst - 1 + number : 0;
    default:
        return 0;
    }
}

bool KeyTable::AddKeyToTable(QByteArray &record, const QByteArray &keyCode, int kind, int zone, int number)
{
    const int entry = entryFor(kind, number);
    if (entry == 0 || keyCode.size() != kKeyCodeSize || record.size() < kOffset + kEntries * kEntrySize)
        return false;
    if (kind == Owner && (zone < 1 || zone > kZones))
        return false;
    if (entryHoldsKey(record, entry))
        return false;
    char *e = record.data() + entryOffset(entry);
    e[0] = keyCode.at(7); // CRC byte of the ROM code
    for (int i = 1; i <= 6; ++i)
        e[i] = keyCode.at(i);
    e[7] = keyCode.at(0); // family code
    switch (kind) {
    case Owner:
        e[8] = char(zone + 32);
        break;
    case Installer:
        e[8] = char(number + 64);
        break;
    default:
        e[8] = char(number + 128);
        break;
    }
    return true;
}

QVector<KeyGridRow> KeyTable::FillKeysGrid(const QByteArray &record)
{
    QVector<KeyGridRow> rows;
    for (int entry = 1; entry <= kEntries; ++entry) {
        if (!entryHoldsKey(record, entry))
            continue;
        const int kindByte = quint8(record.at(entryOffset(entry) + 8));
        KeyGridRow row;
        row.entry = entry;
        if (entry <= kOwnerEntries) {
            row.number = QString::number(entry);
            row.kind = QStringLiteral("Хозяин");
            row.zone = QString::number(kindByte - 32);
        } else if (entry < kGroupZoneFirst) {
            row.number = QString::number(kindByte - 64);
            row.kind = QStringLiteral("Монтер");
        } else {
            row.number = QString::number(kindByte - 128);
            row.kind = QStringLiteral("ГЗ");
        }
        rows.append(row);
    }
    return rows;
}

} // namespace sentrel
