/*
 * Carries the edit steps shared by the delegates: a chosen combo box entry or an accepted dialog
 * ends in a commit, on which the view has the delegate write the model.
 */
#include "schemix/scheme/gui/delegateeditors.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

#include "common/ui/screenfit.h"

namespace cc::gui::delegate_editors {

void commitAndClose(QAbstractItemDelegate *delegate, QObject *sender)
{
    auto *combo = qobject_cast<QComboBox *>(sender);
    if (!combo)
        return;
    // The commit must come first, since the view reads the editor during it and gives the editor
    // up on closing.
    emit delegate->commitData(combo);
    emit delegate->closeEditor(combo, QAbstractItemDelegate::NoHint);
}

void writeComboData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index, int role)
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo)
        return;
    model->setData(index, combo->currentData(role), Qt::EditRole);
}

QWidget *makeDialogContainer(QWidget *parent)
{
    return new QWidget(parent);
}

void runDialog(QDialog *dialog, const QString &objectName)
{
    dialog->setObjectName(objectName);
    // exec runs a nested event loop in which the container may be destroyed; the guarded pointer
    // then turns null.
    QPointer<QWidget> container = dialog->parentWidget();
    // Posted, not sent: the view installs its event filter on the container
    // only once createEditor has returned it.
    QObject::connect(dialog, &QDialog::accepted, dialog, [container] {
        // The event queue takes ownership of the posted event, so it must be on the heap.
        if (container)
            QCoreApplication::postEvent(container, new QKeyEvent(QEvent::KeyPress, Qt::Key_Enter, Qt::NoModifier));
    });
    corvalde::centreOver(dialog, container);
    dialog->exec();
}

} // namespace cc::gui::delegate_editors
