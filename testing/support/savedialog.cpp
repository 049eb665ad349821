#include "testing/support/savedialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>

namespace corvalde::testing {

SaveDialogWatcher::SaveDialogWatcher(const QString &name, QMessageBox::StandardButton answer)
    : m_name(name), m_answer(answer)
{
    m_poll.setInterval(10);
    connect(&m_poll, &QTimer::timeout, this, &SaveDialogWatcher::look);
    m_poll.start();
}

void SaveDialogWatcher::look()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        // Only the dialog's own questions are answered.
        if (m_dialog && box->parentWidget() == m_dialog) {
            m_questions << box->text();
            if (QAbstractButton *b = box->button(m_answer))
                b->click();
            else
                box->reject();
        }
        return;
    }
    auto *dialog = qobject_cast<QFileDialog *>(modal);
    if (!dialog)
        return;
    if (m_typed) {
        // Still open after the name was given: the user gives up.
        if (dialog == m_dialog)
            dialog->reject();
        return;
    }
    m_dialog = dialog;
    m_folder = dialog->directory().absolutePath();
    auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    QPushButton *accept = buttons ? buttons->button(QDialogButtonBox::Save) : nullptr;
    if (!edit || !accept) {
        dialog->reject();
        return;
    }
    m_typed = true;
    edit->setFocus();
    edit->setText(m_name);
    // Queued: a question the click raises runs its own loop, and this poll
    // must be free to answer it.
    QMetaObject::invokeMethod(accept, &QAbstractButton::click, Qt::QueuedConnection);
}

} // namespace corvalde::testing
