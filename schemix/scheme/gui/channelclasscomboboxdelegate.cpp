/*
 * Offers a fixed list of classes as a cell editor and writes the code behind the chosen one.
 * createEditor stores each code with its entry, the combo box's activated signal reaches
 * onComboItemClicked, and the commit sent from there makes the view call setModelData.
 */
#include "schemix/scheme/gui/channelclasscomboboxdelegate.h"

#include <QComboBox>

#include "schemix/scheme/deviceid.h"
#include "schemix/scheme/gui/delegateeditors.h"

namespace cc::gui {

ChannelClassComboBoxDelegate::ChannelClassComboBoxDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

QWidget *ChannelClassComboBoxDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                                    const QModelIndex &) const
{
    QComboBox *combo = delegate_editors::makeDropDown(parent, this);
    const struct
    {
        QString text;
        DeviceType code;
    } classes[] = {{tr("System"), 0x00}, {tr("Security"), 0x10}, {tr("Executive"), 0x20},
                   {tr("Interface"), 0x30}, {tr("Analog"), 0x40}};
    for (const auto &c : classes)
        combo->addItem(c.text, QVariant::fromValue(c.code));
    return combo;
}

void ChannelClassComboBoxDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                                const QModelIndex &index) const
{
    // addItem keeps its data argument under Qt::UserRole, so this role returns the code and not
    // the translated label.
    delegate_editors::writeComboData(editor, model, index, Qt::UserRole);
}

void ChannelClassComboBoxDelegate::onComboItemClicked()
{
    // sender() is the combo box that was clicked, so the delegate need not remember its editors.
    delegate_editors::commitAndClose(this, sender());
}

} // namespace cc::gui
