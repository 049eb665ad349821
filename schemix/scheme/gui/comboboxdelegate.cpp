/*
 * Edits a cell through a fixed list of entries, either by a drop-down or by a double-click that
 * swaps two values. The drop-down path runs from createEditor through onComboItemClicked to
 * setModelData, while the swap writes to the model directly from editorEvent.
 */
#include "schemix/scheme/gui/comboboxdelegate.h"

#include <QComboBox>
#include <QEvent>

#include "schemix/scheme/gui/delegateeditors.h"

namespace cc::gui {

ComboBoxDelegate::ComboBoxDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

QWidget *ComboBoxDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    QComboBox *combo = delegate_editors::makeDropDown(parent, this);
    for (const ComboBoxItem &item : m_items)
        combo->addItem(item.icon, item.text, item.data);
    return combo;
}

void ComboBoxDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    // Entry data sits under Qt::UserRole; with Qt::DisplayRole as the data role the entry's text
    // would be written instead.
    delegate_editors::writeComboData(editor, model, index, m_dataRole);
}

bool ComboBoxDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                   const QModelIndex &index)
{
    if (m_toggleOnDoubleClick && event->type() == QEvent::MouseButtonDblClick && m_items.size() == 2) {
        // A value that differs from the first entry's data is replaced by it, so an unknown value
        // becomes the first entry.
        const bool first = index.data(Qt::DisplayRole) == m_items.at(0).data;
        model->setData(index, m_items.at(first ? 1 : 0).data, Qt::EditRole);
        // Reporting the event as handled keeps the view from opening the drop-down as well.
        return true;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

void ComboBoxDelegate::onComboItemClicked()
{
    delegate_editors::commitAndClose(this, sender());
}

ComboBoxDelegate *createBooleanComboBoxDelegate(QObject *parent)
{
    auto *delegate = new ComboBoxDelegate(parent);
    delegate->setItems({{ComboBoxDelegate::tr("True"), QIcon(), true}, {ComboBoxDelegate::tr("False"), QIcon(), false}});
    delegate->setDataRole(Qt::UserRole);
    delegate->setToggleOnDoubleClick(true);
    return delegate;
}

} // namespace cc::gui
