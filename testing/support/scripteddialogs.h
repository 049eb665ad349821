#pragma once

#include <QList>
#include <QQueue>
#include <QString>
#include <QVariant>

#include "common/ui/dialogs.h"

namespace corvalde::testing {

// Answers the windows' questions from queues filled by the test and records
// every question asked. An unscripted question is answered with a cancel (a
// choice as Escape answers it).
class ScriptedDialogs : public Dialogs
{
public:
    struct Asked
    {
        QString kind; // "message", "open", "save", "directory", "text", "integer", "multiline", "choice"
        Icon icon = Icon::Information;
        QString title;
        QString text;
        QStringList buttons; // "choice" only
        int escapeAnswer = 0; // "choice" only: what Escape answers
        int closeAfterMs = 0; // a message that closes itself: its time
    };

    ScriptedDialogs(); // installs itself
    ~ScriptedDialogs() override; // restores the widget dialogs

    void pushButton(QMessageBox::StandardButton b) { m_buttons.enqueue(b); }
    void pushFileName(const QString &name) { m_files.enqueue(name); }
    void pushText(const QString &text) { m_texts.enqueue(text); }
    void pushInteger(int value) { m_integers.enqueue(value); }
    // Position answered to the next choice; 0 answers as Escape does.
    void pushChoice(int position) { m_choices.enqueue(position); }

    const QList<Asked> &asked() const { return m_asked; }
    QStringList messageTexts() const;
    void clear() { m_asked.clear(); }

    QMessageBox::StandardButton message(QWidget *parent, Icon icon, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override;
    QString openFileName(QWidget *parent, const QString &title, const QString &dir, const QString &filter) override;
    QString saveFileName(QWidget *parent, const QString &title, const QString &dir, const QString &filter) override;
    QString directory(QWidget *parent, const QString &title, const QString &dir) override;
    bool text(QWidget *parent, const QString &title, const QString &label, QString *value) override;
    bool integer(QWidget *parent, const QString &title, const QString &label, int *value, int minimum,
                 int maximum) override;
    // Answered from the text queue; the start value is recorded as the question's text.
    bool multiLineText(QWidget *parent, const QString &title, const QString &label, QString *value) override;
    int choice(QWidget *parent, const QString &title, const QString &text, const QStringList &buttons,
               int escapeAnswer, const std::function<void(QMessageBox &)> &style) override;
    // Recorded as a message with its time; answered Ok, as when it closes by itself.
    QMessageBox::StandardButton timedMessage(QWidget *parent, Icon icon, const QString &title, const QString &text,
                                             int closeAfterMs) override;

private:
    QQueue<QMessageBox::StandardButton> m_buttons;
    QQueue<QString> m_files;
    QQueue<QString> m_texts;
    QQueue<int> m_integers;
    QQueue<int> m_choices;
    QList<Asked> m_asked;
};

} // namespace corvalde::testing
