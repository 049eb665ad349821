#pragma once

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QDialog>
#include <QTimer>

class QAbstractItemModel;
class QModelIndex;

// What the drop-down and dialog delegates share; not for use outside them.
namespace cc::gui::delegate_editors {

// A combo box child of parent whose list opens as soon as the view shows it;
// choosing an entry calls the delegate's onComboItemClicked.
template <typename Delegate>
QComboBox *makeDropDown(QWidget *parent, const Delegate *delegate)
{
    auto *combo = new QComboBox(parent);
    QObject::connect(combo, QOverload<int>::of(&QComboBox::activated), delegate, &Delegate::onComboItemClicked);
    QTimer::singleShot(0, combo, &QComboBox::showPopup);
    return combo;
}

// One click on an entry ends the edit: commit, then close.
void commitAndClose(QAbstractItemDelegate *delegate, QObject *sender);
// The combo box's current data for the role, under the edit role; another
// editor writes nothing.
void writeComboData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index, int role);

// The empty widget the view manages while a modal dialog edits the cell.
QWidget *makeDialogContainer(QWidget *parent);
// Runs the dialog (a child of the container). On accept an Enter key press is
// posted to the container: the view then commits and closes the editor.
void runDialog(QDialog *dialog, const QString &objectName);
// The container's dialog of that type and name, only when it was accepted.
template <typename Dialog>
Dialog *acceptedDialog(QWidget *editor, const QString &objectName)
{
    auto *dialog = editor ? editor->findChild<Dialog *>(objectName) : nullptr;
    return dialog && dialog->result() == QDialog::Accepted ? dialog : nullptr;
}

} // namespace cc::gui::delegate_editors
