#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

namespace sentrel {

// One row of the key grid (StringGridKeys): number, kind text, zone.
struct KeyGridRow
{
    int entry = 0; // 1..255
    QString number;
    QString kind;
    QString zone;
    // Index into KeyTable::kDuplicateColours for a key that is filed more
    // than once; -1 for the window colour.
    int colour = -1;
};

// Where the two configurators file and list their keys differently: the
// panel takes owner numbers 1-192 and installers 1-32 and lists the number
// from the kind byte; the communicator keeps entries 192 and 224 out of
// every kind, lists the number from the entry, and paints equal keys alike.
struct KeyTableEdition
{
    int ownerNumbers;
    int installerNumbers;
    int groupZoneNumbers;
    bool numberFromEntry;
    QString noZoneText;
    bool markDuplicates;

    static KeyTableEdition sentrel();
    static KeyTableEdition celvaro();
};

struct KeyColour
{
    int red;
    int green;
    int blue;
};

// The iButton key table of the settings record: 255 entries of 9 bytes from
// byte 185. Owner keys fill entries 1-192, installer keys 193-224, group-zone
// keys 225-255.
class KeyTable
{
public:
    enum Kind { Owner = 0, Installer = 1, GroupZone = 2 };

    static constexpr int kOffset = 185;
    static constexpr int kEntrySize = 9;
    static constexpr int kEntries = 255;
    static constexpr int kOwnerEntries = 192;
    static constexpr int kInstallerFirst = 193;
    static constexpr int kGroupZoneFirst = 225;
    static constexpr int kKeyCodeSize = 8;
    static constexpr int kZones = 32;

    // Colours handed out in turn to groups of equal keys.
    static constexpr int kDuplicateColourCount = 6;
    static const KeyColour kDuplicateColours[kDuplicateColourCount];

    static int entryOffset(int entry) { return kOffset + kEntrySize * (entry - 1); }
    // Any of bytes 1-7 set.
    static bool entryHoldsKey(const QByteArray &record, int entry);
    // Entry a key of this kind and number goes to, 0 when out of range.
    static int entryFor(int kind, int number, const KeyTableEdition &edition = KeyTableEdition::sentrel());

    // Files the 8-byte key code (family code first, as the key sends it).
    // False, writing nothing, for an unknown kind, a number or zone out of
    // range, or an entry that already holds a key.
    static bool AddKeyToTable(QByteArray &record, const QByteArray &keyCode, int kind, int zone, int number,
                              const KeyTableEdition &edition = KeyTableEdition::sentrel());
    // The key page's label for a key's family code (its first byte); empty
    // for a family the page does not name.
    static QString KeyFamilyText(quint8 family);

    // Rows for StringGridKeys, owner entries first, then installers, then group zones.
    static QVector<KeyGridRow> FillKeysGrid(const QByteArray &record,
                                            const KeyTableEdition &edition = KeyTableEdition::sentrel());
};

} // namespace sentrel
