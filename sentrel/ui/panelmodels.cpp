/*
 * Answers two questions about a model code: its display name, by table, and whether the PING box
 * is hidden, by ranges. Both accept any number, so a code can be passed on unchecked.
 */
#include "sentrel/ui/panelmodels.h"

#include <array>

namespace PanelModels {

QString ModelName(int code)
{
    // The position is the code less 10: code 28 reads entry 18, "Brivon-14 исп.GSM". The length
    // follows from the two constants, so a model added at the end needs kLastCode raised too;
    // fewer names than codes would compile and leave null pointers.
    static const std::array<const char *, kLastCode - kFirstCode + 1> names = {
        "Brivon-11 UC15 исп.А",     // 10
        "Brivon-11 UC15 исп.Б",     // 11
        "Brivon-14 PIC4520",        // 12
        "Brivon-14/6 PIC4520",      // 13
        "Brivon-14/4 PIC4520",      // 14
        "Brivon-11 исп.А",          // 15
        "Brivon-11 исп.Б",          // 16
        "Brivon-14",                // 17
        "Brivon-14/6",              // 18
        "Brivon-14/4",              // 19
        "Brivon-15 исп.А",          // 20
        "Brivon-15/6 исп.А",        // 21
        "Brivon-15/4 исп.А",        // 22
        "Brivon-15 исп.Б",          // 23
        "Brivon-15/6 исп.Б",        // 24
        "Brivon-15/4 исп.Б",        // 25
        "Brivon-11 исп.GSM",        // 26
        "Brivon-11 исп.NB-IoT",     // 27
        "Brivon-14 исп.GSM",        // 28
        "Brivon-14/6 исп.GSM",      // 29
        "Brivon-14/4 исп.GSM",      // 30
        "Brivon-14 исп.NB-IoT",     // 31
        "Brivon-14/6 исп.NB-IoT",   // 32
        "Brivon-14/4 исп.NB-IoT",   // 33
        "Brivon-14 No modem",       // 34
        "Brivon-11 исп.GSM v.2",    // 35
        "Brivon-11 исп.NB-IoT v.2", // 36
        "Brivon-14 исп.GSM v.2",    // 37
        "Brivon-14/4 исп.GSM v.2",  // 38
        "Brivon-14 исп.NB-IoT v.2", // 39
        "Brivon-14/4 исп.NB-IoT v.2", // 40
        "Brivon-15 исп.А v.2",      // 41
        "Brivon-15/4 исп.А v.2",    // 42
        "Brivon-15 исп.Б v.2",      // 43
        "Brivon-15/4 исп.Б v.2",    // 44
        "Brivon-VOD4 исп. GSM",     // 45
        "Brivon-VOD4 исп. NB-IoT",  // 46
        "Brivon-VOD4 исп. GSM-РК",  // 47
        "Brivon-VOD4 исп. NB-IoT-РК", // 48
    };
    // Must stay ahead of the lookup, which would otherwise index outside the array.
    if (code < kFirstCode || code > kLastCode)
        return QStringLiteral("Не определен");
    return QString::fromUtf8(names[size_t(code - kFirstCode)]);
}

// Codes 26 to 40 lie between the two ranges and keep the box, as does any unknown code.
bool HidesPingBox(int code)
{
    return (code >= 20 && code <= 25) || (code >= 41 && code <= 48);
}

} // namespace PanelModels
