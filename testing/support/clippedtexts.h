#pragma once

#include <QStringList>

class QWidget;

namespace corvalde::testing {

// Every text under window that cannot be read whole where it stands, one
// "name: text (needs N, has M)" line each: a visible label, button, check
// box, group-box title, header section or tab whose text, in the widget's own
// font, is wider than the room the widget draws it in (a wrapped label: taller
// than the label); such a widget, or a tab bar, that its parents cut (up to
// the view of a scroll area); a tab bar that scrolls its tabs, and a tab past
// its edge or without title or icon; a list item whose text is wider than the
// item, or, wrapped, taller than the item shows at once; a scroll area whose
// page is wider than its view; and the fields of clippedChoices. Empty when
// all can be read.
QStringList clippedTexts(const QWidget *window);
// Every visible combo box under window whose current entry is wider than its
// box's text field, and every spin box (date and time edits as well) whose
// text is wider than its field or that its parents cut (its arrows first), in
// the same form.
QStringList clippedChoices(const QWidget *window);

} // namespace corvalde::testing
