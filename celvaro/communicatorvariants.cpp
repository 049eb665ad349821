/*
 * Answers questions about a communicator's variant code from two fixed tables, one searched by
 * code and one indexed by dialog row. The tables differ in order and spelling, so a dialog row has
 * to go through DialogCode before it is used as a variant code. Unknown codes and rows give a
 * fallback value instead of an error.
 */
#include "celvaro/communicatorvariants.h"

#include <array>

namespace CommunicatorVariants {

namespace {

struct Variant
{
    int code;
    const char *name;
};

const std::array<Variant, 4> kVariants{{
    {kGsmPk, "Brivon-VOD4 исп.GSM-PK V2"},
    {kNbIotPk, "Brivon-VOD4 исп.NB-IoT-PK V2"},
    {kGsm, "Brivon-VOD4 исп.GSM V2"},
    {kNbIot, "Brivon-VOD4 исп.NB-IoT v2"},
}};

struct DialogItem
{
    int code;
    const char *item;
    const char *typeLabel;
};

// The position of a row is its item number in the dialog, so reordering changes what DialogCode
// returns for a selection.
const std::array<DialogItem, 4> kDialogItems{{
    {kGsmPk, "исп. GSM-РК v2", "Brivon-VOD4 исп. GSM-РК v2"},
    {kGsm, "исп. GSM V2", "Brivon-VOD4 исп. GSM v2"},
    {kNbIotPk, "исп. NB-IoT-PK V2", "Brivon-VOD4 исп. NB-IoT-PK v2"},
    {kNbIot, "исп. NB-IoT V2", "Brivon-VOD4 исп. NB-IoT v2"},
}};

} // namespace

bool IsVariant(int code)
{
    // Relies on the four codes being consecutive, 49 to 52.
    return code >= kGsmPk && code <= kNbIot;
}

QString VariantName(int code)
{
    for (const Variant &v : kVariants) {
        if (v.code == code)
            return QString::fromUtf8(v.name);
    }
    return QStringLiteral("Не верный тип ППКО");
}

bool WithoutRadio(int code)
{
    return code == kGsm || code == kNbIot;
}

QStringList DialogItems()
{
    QStringList items;
    for (const DialogItem &d : kDialogItems)
        items.append(QString::fromUtf8(d.item));
    return items;
}

int DialogCode(int item)
{
    // Item -1, meaning no selection in a Qt list, gives 0, which IsVariant rejects.
    return item >= 0 && item < int(kDialogItems.size()) ? kDialogItems[size_t(item)].code : 0;
}

QString DialogTypeLabel(int item)
{
    return item >= 0 && item < int(kDialogItems.size()) ? QString::fromUtf8(kDialogItems[size_t(item)].typeLabel)
                                                        : QString();
}

} // namespace CommunicatorVariants
