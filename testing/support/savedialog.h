#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

class QFileDialog;

namespace corvalde::testing {

// A real save dialog as the user meets it: once the next modal file dialog
// shows, the watcher types name into its name field and clicks its accept
// button; a question box that opens then (replace the file?) gets answer. A
// dialog still open after that is cancelled, as a user gives up.
class SaveDialogWatcher : public QObject
{
public:
    explicit SaveDialogWatcher(const QString &name, QMessageBox::StandardButton answer = QMessageBox::No);

    bool typed() const { return m_typed; }
    // The folder the dialog showed when it opened.
    QString folder() const { return m_folder; }
    // The texts of the question boxes answered, in order.
    const QStringList &questions() const { return m_questions; }

private:
    void look();

    QString m_name;
    QMessageBox::StandardButton m_answer;
    QTimer m_poll;
    QPointer<QFileDialog> m_dialog;
    bool m_typed = false;
    QString m_folder;
    QStringList m_questions;
};

} // namespace corvalde::testing
