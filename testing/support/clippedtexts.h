#pragma once

#include <QStringList>

class QWidget;

namespace corvalde::testing {

// Every visible label, button, check box, group-box title, header section and
// tab under window whose text, in the widget's own font, is wider than the
// room the widget draws it in: one "name: text (needs N, has M)" line each,
// and a tab without title or icon. Empty when all can be read.
QStringList clippedTexts(const QWidget *window);
// Every visible combo box under window whose current entry is wider than its
// box's text field, and every spin box (date and time edits as well) whose
// text is wider than its field, in the same form.
QStringList clippedChoices(const QWidget *window);

} // namespace corvalde::testing
