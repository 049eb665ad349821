/*
 * Chooses between a plain editor and the zones dialog for a table cell. createEditor and
 * setModelData both ask isSystemRow, and the answer must be the same for both, as one has to read
 * the editor the other made. For the dialog both also pass the same name to the shared helpers.
 */
#include "schemix/scheme/gui/terminalzonesdelegate.h"

#include "schemix/scheme/deviceid.h"
#include "schemix/scheme/gui/delegateeditors.h"
#include "schemix/scheme/gui/terminalzoneseditor.h"

namespace cc::gui {

namespace {
const QString kZonesDialogName = QStringLiteral("EditorDialog");
} // namespace

TerminalZonesDelegate::TerminalZonesDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

bool TerminalZonesDelegate::isSystemRow(const QModelIndex &index) const
{
    const QVariant value = index.data(m_deviceIdRole);
    // A value of another type is replaced by a default DeviceId, whose channel class then decides.
    const DeviceId id = value.userType() == qMetaTypeId<DeviceId>() ? value.value<DeviceId>() : DeviceId();
    return id.channelClass() == 0x00;
}

QWidget *TerminalZonesDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                             const QModelIndex &index) const
{
    if (isSystemRow(index))
        return QStyledItemDelegate::createEditor(parent, option, index);
    QWidget *container = delegate_editors::makeDialogContainer(parent);
    auto *dialog = new TerminalZonesEditor(container);
    // Only the low byte reaches the dialog; display text that is no number gives 0.
    dialog->setCharacteristic(quint8(index.data(Qt::DisplayRole).toUInt() & 0xFF));
    delegate_editors::runDialog(dialog, kZonesDialogName);
    return container;
}

void TerminalZonesDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (isSystemRow(index)) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    if (auto *dialog = delegate_editors::acceptedDialog<TerminalZonesEditor>(editor, kZonesDialogName))
        model->setData(index, int(dialog->characteristic()), Qt::EditRole);
}

QString TerminalZonesDelegate::displayText(const QVariant &value, const QLocale &) const
{
    // Base 16 without a prefix: 26 shows as "1a".
    return QString::number(value.toUInt(), 16);
}

} // namespace cc::gui
