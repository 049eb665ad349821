/*
 * Edits a colour in a modal dialog that runs to its end inside createEditor. The view receives the
 * container afterwards, and setModelData finds the finished dialog in it by name, so both methods
 * must use the same name.
 */
#include "schemix/scheme/gui/colordelegate.h"

#include <QBrush>
#include <QColorDialog>

#include "schemix/scheme/gui/delegateeditors.h"

namespace cc::gui {

namespace {
const QString kColorDialogName = QStringLiteral("Dialog");

QColor colourOf(const QVariant &value)
{
    // The background role may hold a brush or a plain colour; another type gives an invalid
    // colour.
    if (value.userType() == QMetaType::QBrush)
        return value.value<QBrush>().color();
    return value.userType() == QMetaType::QColor ? value.value<QColor>() : QColor();
}
} // namespace

ColorDelegate::ColorDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

QWidget *ColorDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    QWidget *container = delegate_editors::makeDialogContainer(parent);
    auto *dialog = new QColorDialog(container);
    dialog->setOption(QColorDialog::DontUseNativeDialog);
    dialog->setCurrentColor(colourOf(index.data(Qt::BackgroundRole)));
    delegate_editors::runDialog(dialog, kColorDialogName);
    return container;
}

void ColorDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    // A cancelled dialog is not returned here, so the cell keeps its value.
    if (auto *dialog = delegate_editors::acceptedDialog<QColorDialog>(editor, kColorDialogName))
        model->setData(index, dialog->selectedColor(), Qt::EditRole);
}

} // namespace cc::gui
