/*
 * Holds the two tables that turn a panel model into window settings. OfModel searches rows of
 * model codes; FamilyNames, FamilyCode and Executions serve the type dialog, all by the same
 * family index from 0 to 4. The two ways can give different settings for one code: 45 selects
 * RadioItem0 and shows the GSM pages through OfModel, but selects RadioItem1 and keeps those pages
 * through its execution. A change to a model therefore has to be weighed in both tables.
 */
#include "sentrel/ui/modellayout.h"

#include <array>

namespace ModelLayout {

namespace {

using E = Extender;
using P = Pages;
using S = Sim;

// One layout shared by several model codes.
struct CodeRow
{
    std::vector<int> codes;
    Settings settings;
};

// Each code from 15 to 48 stands in exactly one row. Keep it so: the search takes the first match,
// and a second entry would have no effect.
const std::vector<CodeRow> &codeRows()
{
    static const std::vector<CodeRow> rows = {
        {{15, 17, 26, 27, 28, 31, 35, 36, 37, 39}, {E::First, P::Shown, 8, S::UpperLower, P::Shown, false}},
        {{20, 41}, {E::First, P::Shown, 8, S::LeftRight, P::Removed, false}},
        {{34}, {E::First, P::Removed, 8, S::UpperLower, P::Shown, false}},
        {{16}, {E::Second, P::Shown, 8, S::UpperLower, P::Shown, false}},
        {{23, 43}, {E::Second, P::Shown, 8, S::LeftRight, P::Removed, false}},
        {{18, 29, 32}, {E::First, P::Shown, 6, S::UpperLower, P::Shown, false}},
        {{21}, {E::First, P::Shown, 6, S::LeftRight, P::Removed, false}},
        {{24}, {E::Second, P::Shown, 6, S::LeftRight, P::Removed, false}},
        {{19, 30, 33, 38, 40}, {E::First, P::Shown, 4, S::UpperLower, P::Shown, false}},
        {{22, 42}, {E::First, P::Shown, 4, S::LeftRight, P::Removed, false}},
        {{25, 44}, {E::Second, P::Shown, 4, S::LeftRight, P::Removed, false}},
        {{45, 46, 47, 48}, {E::RadioItem0, P::Shown, 4, S::UpperLower, P::Removed, true}},
    };
    return rows;
}

// The texts are UTF-8 literals with Cyrillic letters, hence fromUtf8. Item and label are separate
// because their blanks and wording differ.
Execution row(const char *item, int code, const char *label, Settings settings)
{
    return {QString::fromUtf8(item), code, QString::fromUtf8(label), settings};
}

// The 11, 14 and 15 families show the GSM pages before every execution; the
// 14 GSM list sets them by its rows, the VOD4 list leaves them as they are.
const Settings k8UpperFirst{E::First, P::Shown, 8, S::UpperLower, P::Shown, false};
const Settings k8UpperSecond{E::Second, P::Shown, 8, S::UpperLower, P::Shown, false};
// Keep leaves the expander choice as it was, unlike OfModel, which selects First for the same GSM
// and NB-IoT codes.
const Settings k8Upper{E::Keep, P::Shown, 8, S::UpperLower, P::Shown, false};
const Settings k6Upper{E::Keep, P::Shown, 6, S::UpperLower, P::Shown, false};
const Settings k4Upper{E::Keep, P::Shown, 4, S::UpperLower, P::Shown, false};
const Settings k6UpperFirst{E::First, P::Shown, 6, S::UpperLower, P::Shown, false};
const Settings k4UpperFirst{E::First, P::Shown, 4, S::UpperLower, P::Shown, false};
const Settings k8NoModem{E::Keep, P::Removed, 8, S::UpperLower, P::Shown, false};
// A function because the six executions of this family combine two extenders with 8, 6 or 4 loops;
// the rest is the same for them all.
Settings sideSlots(Extender e, int loops) { return {e, P::Shown, loops, S::LeftRight, P::Removed, false}; }
const Settings kVod4{E::RadioItem1, P::Keep, 4, S::UpperLower, P::Removed, true};

} // namespace

// Returns a copy, or nothing for an unlisted code, so the caller can tell "no layout" from a
// layout made of Keep values.
std::optional<Settings> OfModel(int code)
{
    for (const CodeRow &r : codeRows()) {
        for (int c : r.codes) {
            if (c == code)
                return r.settings;
        }
    }
    return std::nullopt;
}

// The order is the family index: a new name needs its place in FamilyCode and Executions too, and
// a larger kFamilies.
QStringList FamilyNames()
{
    return {QStringLiteral("Brivon-11"), QStringLiteral("Brivon-14"), QStringLiteral("Brivon-15"),
            QStringLiteral("Brivon-14 GSM, NB"), QStringLiteral("Brivon-VOD4")};
}

// Each code is that of the family's first execution, such as 28 for family 3. An index out of
// range gives 0, for which OfModel has no layout.
int FamilyCode(int family)
{
    static const std::array<int, kFamilies> codes = {15, 17, 20, 28, 45};
    return family >= 0 && family < kFamilies ? codes[size_t(family)] : 0;
}

// The lists are built at the first call and live until the program ends, so the returned reference
// stays valid. An index out of range, such as -1 for no selection, gets the empty list.
const std::vector<Execution> &Executions(int family)
{
    static const std::array<std::vector<Execution>, kFamilies> lists = {{
        {
            row("Brivon-11 А", 15, "Brivon-11 А", k8UpperFirst),
            row("Brivon-11  Б", 16, "Brivon-11 Б", k8UpperSecond),
            row("Brivon-11 GSM", 26, "Brivon-11 GSM", k8Upper),
            row("Brivon-11 NB-IoT", 27, "Brivon-11 NB-IoT", k8Upper),
        },
        {
            row("Brivon-14    ", 17, "Brivon-14", k8UpperFirst),
            row("Brivon-14/6 ", 18, "Brivon-14/6", k6UpperFirst),
            row("Brivon-14/4 ", 19, "Brivon-14/4", k4UpperFirst),
        },
        {
            row("Brivon-15 А", 20, "Brivon-15 А", sideSlots(E::First, 8)),
            row("Brivon-15/6 А", 21, "Brivon-15/6 А", sideSlots(E::First, 6)),
            row("Brivon-15/4 А", 22, "Brivon-15/4 А", sideSlots(E::First, 4)),
            row("Brivon-15 Б", 23, "Brivon-15 Б", sideSlots(E::Second, 8)),
            row("Brivon-15/6 Б", 24, "Brivon-15/6 Б", sideSlots(E::Second, 6)),
            row("Brivon-15/4 Б", 25, "Brivon-15/4 Б", sideSlots(E::Second, 4)),
        },
        {
            row("Brivon-14     GSM", 28, "Brivon-14 GSM", k8Upper),
            row("Brivon-14/6  GSM", 29, "Brivon-14/6  GSM", k6Upper),
            row("Brivon-14/4  GSM", 30, "Brivon-14/4 GSM", k4Upper),
            row("Brivon-14     NB-IoT", 31, "Brivon-14 NB-IoT", k8Upper),
            row("Brivon-14/6  NB-IoT", 32, "Brivon-14/6 NB-IoT", k6Upper),
            row("Brivon-14/4  NB-IoT", 33, "Brivon-14/4 NB-IoT", k4Upper),
            row("Brivon-14  без модема", 34, "Brivon-14 No modem", k8NoModem),
        },
        {
            row("исп. GSM", 45, "Brivon-VOD4 исп.GSM", kVod4),
            row("исп. NB-IoT", 46, "Brivon-VOD4 исп. NB-IoT", kVod4),
            row("исп. GSM-РК", 47, "Brivon-VOD4 исп. GSM-РК", kVod4),
            row("исп. NB-IoT-РК", 48, "Brivon-VOD4 исп. NB-IoT-РК", kVod4),
        },
    }};
    static const std::vector<Execution> none;
    return family >= 0 && family < kFamilies ? lists[size_t(family)] : none;
}

} // namespace ModelLayout
