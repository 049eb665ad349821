/*
 * Edits a cell by choosing a row of a model set from outside, then writes that row's data through
 * the shared drop-down helpers.
 */
#include "schemix/scheme/gui/comboboxmodeldelegate.h"

#include <QComboBox>

#include "schemix/scheme/gui/delegateeditors.h"

namespace cc::gui {

ComboBoxModelDelegate::ComboBoxModelDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

QWidget *ComboBoxModelDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    QComboBox *combo = delegate_editors::makeDropDown(parent, this);
    // The combo box does not take ownership, so the model must outlive the open editor; without
    // one the list is empty.
    if (m_model)
        combo->setModel(m_model);
    return combo;
}

void ComboBoxModelDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    delegate_editors::writeComboData(editor, model, index, m_dataRole);
}

void ComboBoxModelDelegate::onComboItemClicked()
{
    delegate_editors::commitAndClose(this, sender());
}

} // namespace cc::gui
