/*
 * Adds keys to the table of fixed-size entries in a settings record and lists the used entries as
 * grid rows. Entries are numbered from 1 in three blocks: owners, installers, group zones. An
 * edition says how many numbers of each block are in use and how rows are shown. Adding maps kind
 * and number to an entry and fills it; listing walks the same blocks and reads the kind byte back,
 * so the offsets 32, 64 and 128 must agree on both sides.
 */
#include "sentrel/exchange/keytable.h"

namespace sentrel {

KeyTableEdition KeyTableEdition::sentrel()
{
    return {KeyTable::kOwnerEntries, KeyTable::kGroupZoneFirst - KeyTable::kInstallerFirst,
            KeyTable::kEntries - KeyTable::kGroupZoneFirst + 1, false, QString(), false};
}

// Has one owner and one installer number fewer than sentrel(), so the last entry of each of these
// blocks can be neither filled nor listed.
KeyTableEdition KeyTableEdition::celvaro()
{
    return {KeyTable::kOwnerEntries - 1, KeyTable::kGroupZoneFirst - KeyTable::kInstallerFirst - 1,
            KeyTable::kEntries - KeyTable::kGroupZoneFirst + 1, true, QStringLiteral("-"), true};
}

const KeyColour KeyTable::kDuplicateColours[KeyTable::kDuplicateColourCount] = {
    {204, 255, 187}, {255, 204, 204}, {192, 224, 255}, {255, 255, 204}, {255, 204, 255}, {224, 224, 224},
};

QString KeyTable::KeyFamilyText(quint8 family)
{
    switch (family) {
    case 0x01: return QStringLiteral("DS1990A");
    case 0x33: return QStringLiteral("Защищенный");
    case 0x08: return QStringLiteral("DS1992");
    case 0x06: return QStringLiteral("DS1993");
    case 0x04: return QStringLiteral("DS1994");
    case 0x0A: return QStringLiteral("DS1995");
    case 0x0C: return QStringLiteral("DS1996");
    default: return QString();
    }
}

bool KeyTable::entryHoldsKey(const QByteArray &record, int entry)
{
    if (entry < 1 || entry > kEntries || record.size() < entryOffset(entry) + kEntrySize)
        return false;
    const int o = entryOffset(entry);
    // The check byte at 0 and the kind byte at 8 are not looked at, so an entry with nothing but
    // those set counts as free.
    for (int i = 1; i <= 7; ++i) {
        if (record.at(o + i) != '\0')
            return true;
    }
    return false;
}

// Returns a 1-based entry of the whole table; 0 means that the kind is unknown or the number is
// outside the edition's range.
int KeyTable::entryFor(int kind, int number, const KeyTableEdition &edition)
{
    switch (kind) {
    case Owner:
        return number >= 1 && number <= edition.ownerNumbers ? number : 0;
    case Installer:
        return number >= 1 && number <= edition.installerNumbers ? kOwnerEntries + number : 0;
    case GroupZone:
        return number >= 1 && number <= edition.groupZoneNumbers ? kGroupZoneFirst - 1 + number : 0;
    default:
        return 0;
    }
}

bool KeyTable::AddKeyToTable(QByteArray &record, const QByteArray &keyCode, int kind, int zone, int number,
                             const KeyTableEdition &edition)
{
    const int entry = entryFor(kind, number, edition);
    if (entry == 0 || keyCode.size() != kKeyCodeSize || record.size() < kOffset + kEntries * kEntrySize)
        return false;
    if (kind == Owner && (zone < 1 || zone > kZones))
        return false;
    if (entryHoldsKey(record, entry))
        return false;
    char *e = record.data() + entryOffset(entry);
    // The family code and check byte trade places: code byte 7 goes to entry byte 0 and code byte
    // 0 to entry byte 7.
    e[0] = keyCode.at(7); // CRC byte of the ROM code
    for (int i = 1; i <= 6; ++i)
        e[i] = keyCode.at(i);
    e[7] = keyCode.at(0); // family code
    // Byte 8 tells the kinds apart by its offset: an owner key for zone 3 gets 35, installer 2
    // gets 66, group zone 1 gets 129. For owners it carries the zone, as their number follows from
    // the entry.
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

namespace {

// The entries an edition lists, in grid order, with the kind each one has.
QVector<std::pair<int, int>> listedEntries(const KeyTableEdition &edition)
{
    QVector<std::pair<int, int>> entries;
    for (int n = 1; n <= edition.ownerNumbers; ++n)
        entries.append({n, KeyTable::Owner});
    for (int n = 1; n <= edition.installerNumbers; ++n)
        entries.append({KeyTable::kOwnerEntries + n, KeyTable::Installer});
    for (int n = 1; n <= edition.groupZoneNumbers; ++n)
        entries.append({KeyTable::kGroupZoneFirst - 1 + n, KeyTable::GroupZone});
    return entries;
}

// Leaves out the check and kind bytes, so one key entered both as owner and as installer counts as
// a duplicate.
bool sameKey(const QByteArray &record, int a, int b)
{
    return record.mid(KeyTable::entryOffset(a) + 1, 7) == record.mid(KeyTable::entryOffset(b) + 1, 7);
}

} // namespace

QVector<KeyGridRow> KeyTable::FillKeysGrid(const QByteArray &record, const KeyTableEdition &edition)
{
    QVector<std::pair<int, int>> used;
    for (const auto &entry : listedEntries(edition)) {
        if (entryHoldsKey(record, entry.first))
            used.append(entry);
    }

    // A group of equal keys takes the colour its first member was given.
    QVector<int> colours(used.size(), -1);
    if (edition.markDuplicates) {
        int handedOut = 0;
        // For keys X, Y, X, Y, X the first pass gives all X entries colour 0 and the second gives
        // both Y entries colour 1; the third finds X already coloured and just passes 0 on. Unique
        // keys stay at -1, and the palette starts over when it runs out.
        for (int i = 0; i < used.size(); ++i) {
            for (int j = i + 1; j < used.size(); ++j) {
                if (!sameKey(record, used[i].first, used[j].first))
                    continue;
                if (colours[i] < 0)
                    colours[i] = handedOut++ % kDuplicateColourCount;
                colours[j] = colours[i];
            }
        }
    }

    QVector<KeyGridRow> rows;
    for (int i = 0; i < used.size(); ++i) {
        const int entry = used[i].first;
        // Read as unsigned, since a group zone byte such as 129 would be negative in a signed
        // char.
        const int kindByte = quint8(record.at(entryOffset(entry) + 8));
        KeyGridRow row;
        row.entry = entry;
        row.colour = colours[i];
        switch (used[i].second) {
        case Owner:
            row.number = QString::number(entry);
            row.kind = QStringLiteral("Хозяин");
            row.zone = QString::number(kindByte - 32);
            break;
        case Installer:
            // The place in the block and the kind byte give the same number for an entry written
            // by AddKeyToTable.
            row.number = QString::number(edition.numberFromEntry ? entry - kOwnerEntries : kindByte - 64);
            row.kind = QStringLiteral("Монтер");
            row.zone = edition.noZoneText;
            break;
        default:
            row.number = QString::number(edition.numberFromEntry ? entry - (kGroupZoneFirst - 1) : kindByte - 128);
            row.kind = QStringLiteral("ГЗ");
            row.zone = edition.noZoneText;
            break;
        }
        rows.append(row);
    }
    return rows;
}

} // namespace sentrel
