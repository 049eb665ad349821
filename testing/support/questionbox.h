#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace corvalde::testing {

// A real question box as the user meets it: while the box's own event loop
// runs, the watcher reads the next modal message box that opens and answers it
// by Escape or by its title bar's close, as a person would.
class QuestionBoxWatcher : public QObject
{
public:
    enum class Answer { Escape, Close };

    struct Seen
    {
        QString title;
        QString text;
        QStringList buttons; // the shown ones, left to right
        QString defaultButton;
        int pointSize = 0; // of the box's font
        int icon = 0; // a QMessageBox::Icon
    };

    explicit QuestionBoxWatcher(Answer answer = Answer::Escape);

    // The boxes answered so far, in order; a box the answer did not close
    // is listed twice.
    const QList<Seen> &seen() const { return m_seen; }

private:
    void look();

    static constexpr int kPatience = 200;

    Answer m_answer;
    QTimer m_poll;
    QPointer<QMessageBox> m_last; // cleared when the box goes, so a new one at its address counts
    int m_repeats = 0;
    QList<Seen> m_seen;
};

// The shown push buttons of box, left to right.
QStringList shownButtons(const QMessageBox *box);

} // namespace corvalde::testing

// For test tables.
Q_DECLARE_METATYPE(corvalde::testing::QuestionBoxWatcher::Answer)
