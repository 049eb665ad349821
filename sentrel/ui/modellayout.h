#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// What the main window shows for a panel model: the settings that the panel
// type dialog and the layout after a read or an open apply, and the two
// tables that choose them (by model code, and by the dialog's executions).
namespace ModelLayout {

enum class Extender {
    Keep,
    First,      // LaunchRavelin := 1, then radio-expander item 0
    Second,     // LaunchRavelin := 0, then radio-expander item 1
    RadioItem0, // item 0 only
    RadioItem1, // item 1 only
};
enum class Pages { Keep, Shown, Removed };
enum class Sim { Keep, UpperLower, LeftRight };

struct Settings
{
    Extender extender = Extender::Keep;
    Pages gsm = Pages::Keep;
    int loops = 0; // 8, 6 or 4; 0 keeps the loop pages
    Sim sim = Sim::Keep;
    Pages ethernet = Pages::Keep;
    bool readerChoice = false; // shows rgTchWgd; nothing hides it again
};

// The layout of a model after a read or an open; none for codes outside
// 15..48 (0 and the older boards 10..14 among them), which keep the layout.
std::optional<Settings> OfModel(int code);

// The panel type dialog: five families, each with its own execution list.
constexpr int kFamilies = 5;
QStringList FamilyNames();
// The model code a family choice sets before any execution is chosen.
int FamilyCode(int family);

struct Execution
{
    QString item;  // the list's text, blanks as they stand
    int code;
    QString label; // LabelTipPPKO, which keeps it until the next read or open
    Settings settings;
};
const std::vector<Execution> &Executions(int family);

} // namespace ModelLayout
