/*
 * Edits a bound in a line edit whose validator accepts empty text itself, because QIntValidator
 * rates it Intermediate and the delegate would then refuse to commit on Enter.
 */
#include "schemix/editor/rangebounddelegate.h"

#include <QLineEdit>

namespace cc::gui::kvo {

QValidator::State IntValidator::validate(QString &input, int &position) const
{
    if (input.isEmpty())
        return Acceptable;
    return QIntValidator::validate(input, position);
}

QWidget *RangeBoundDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *editor = new QLineEdit(parent);
    editor->setValidator(new IntValidator(kMinimum, kMaximum, editor));
    return editor;
}

} // namespace cc::gui::kvo
