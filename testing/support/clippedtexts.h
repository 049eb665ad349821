#pragma once

#include <QStringList>

class QWidget;

namespace corvalde::testing {

// Everything under window that its user cannot see whole where it stands, one
// line each in the form "name: what (needs N, has M)" (a widget without a
// name is named by its class and its nearest named holder):
// - a visible label, button, check box, group-box title or header section
//   whose text, in the widget's own font, is wider than the room the widget
//   draws it in (a wrapped or rich label: larger than the label);
// - any visible widget that the widgets holding it cut where it paints (up
//   to window, or to the view of a scroll area or item view: what lies past
//   a view is reached by scrolling); a clear part past the edge, as of a
//   picture, is no loss; of a cut holder's children only those its own edge
//   cuts;
// - a tab bar that cannot show all its tabs whole: it scrolls them, a tab lies
//   past its edge, its tabs at their size need more than the bar has, or a
//   tab's title is wider or higher than the style draws it in, or missing;
// - item views: a list item whose text is wider than the item or, wrapped,
//   not painted whole within the item by its view's delegate (a word wider
//   than the item elided, lines past its foot); a cell of a table or tree (the first rows)
//   a line of whose text is wider than the style's room for it (elided, or
//   wrapped against the cell's width) or whose lines are taller than the
//   cell, and a widget placed in a cell smaller than its least size;
// - a table or tree whose columns run past its view, or a scroll area whose
//   page is higher than its view, while the screen's available geometry has
//   the room to widen (heighten) the window by what is missing: that window
//   could show it all, and only then is the scroll bar a fault. Columns or
//   a page that need more than the screen can give scroll, and are no
//   finding; a page wider than its view is one always;
// - a label whose text runs into what is drawn beside it: with its holder
//   painted as it shows, the column of pixels right after (before) the
//   text's ink, across its lines, is not the ground the text stands on (the
//   colour seen most between its strokes) where another widget or the holder
//   itself paints; what the label paints around its text is its own;
// - a text panel (text edit or browser, plain text edit, list view) that
//   needs its scroll arrows to show one message: a text of one paragraph
//   higher (unwrapped: wider) than the panel's view, a list item higher than
//   the view or, unwrapped, wider, or a list of one item that scrolls;
// - and the fields of clippedChoices.
// Empty when all can be seen.
QStringList clippedTexts(const QWidget *window);
// Every visible combo box under window whose current entry is wider than its
// box's text field, every line edit whose text is wider than its field (it
// scrolls inside it), and every spin box (date and time edits as well) whose
// text is wider than its field or that its parents cut (its arrows first), in
// the same form.
QStringList clippedChoices(const QWidget *window);

} // namespace corvalde::testing
