/*
 * Answers a message box from inside its own modal loop: a timer started with the watcher looks
 * every 10 ms for the active modal box, records what it shows and then sends Escape or closes it.
 * m_last tells a box that is still open from a new one, so each is answered once.
 */
#include "testing/support/questionbox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <algorithm>

namespace corvalde::testing {

QStringList shownButtons(const QMessageBox *box)
{
    QList<QPushButton *> buttons;
    for (QPushButton *b : box->findChildren<QPushButton *>()) {
        // Asked relative to box, so a button counts even while the box itself is not on screen.
        if (b->isVisibleTo(box))
            buttons.append(b);
    }
    std::sort(buttons.begin(), buttons.end(), [box](const QPushButton *a, const QPushButton *b) {
        // Buttons may sit in nested widgets, so their positions are compared in the box's own
        // coordinates.
        return a->mapTo(box, QPoint()).x() < b->mapTo(box, QPoint()).x();
    });
    QStringList texts;
    for (const QPushButton *b : buttons)
        texts.append(b->text());
    return texts;
}

QuestionBoxWatcher::QuestionBoxWatcher(Answer answer)
    : m_answer(answer)
{
    m_poll.setInterval(10);
    connect(&m_poll, &QTimer::timeout, this, &QuestionBoxWatcher::look);
    m_poll.start();
}

void QuestionBoxWatcher::look()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    if (box == m_last) {
        // An answer that did not close the box: recorded again, then ended
        // so that the test fails instead of hanging.
        if (++m_repeats == kPatience) {
            m_seen.append(m_seen.last());
            box->done(-1);
        }
        return;
    }
    // Counting restarts with a new box; at 10 ms a look, 200 more looks give it about 2 s to
    // close.
    m_last = box;
    m_repeats = 0;
    Seen seen;
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.buttons = shownButtons(box);
    if (const QPushButton *d = box->defaultButton())
        seen.defaultButton = d->text();
    seen.pointSize = box->font().pointSize();
    seen.icon = int(box->icon());
    m_seen.append(seen);
    if (m_answer == Answer::Close) {
        box->close();
    } else {
        // Where the user's key lands: the focused button, which passes it on.
        QWidget *target = box->focusWidget() ? box->focusWidget() : box;
        QTest::keyClick(target, Qt::Key_Escape);
    }
}

} // namespace corvalde::testing
