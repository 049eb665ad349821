/*
 * Takes the place of the program's dialogs during a test: once constructed, the object is the
 * Dialogs instance, and questions asked through it are answered in code. Each call first appends
 * the question to m_asked, then takes its answer from the front of a queue or falls back to a
 * fixed one. Open, save and directory questions share one queue, and so do single-line and
 * multi-line texts, so answers must be pushed in the order the questions will come.
 */
#include "testing/support/scripteddialogs.h"

namespace corvalde::testing {

ScriptedDialogs::ScriptedDialogs()
{
    Dialogs::setInstance(this);
}

// Sets null rather than an instance installed earlier, so the lifetimes of two such objects must
// not overlap.
ScriptedDialogs::~ScriptedDialogs()
{
    Dialogs::setInstance(nullptr);
}

QStringList ScriptedDialogs::messageTexts() const
{
    QStringList texts;
    // Timed messages are recorded under the same kind, so their texts are listed here too.
    for (const Asked &a : m_asked) {
        if (a.kind == QLatin1String("message"))
            texts.append(a.text);
    }
    return texts;
}

QMessageBox::StandardButton ScriptedDialogs::message(QWidget *, Icon icon, const QString &title,
                                                     const QString &text, QMessageBox::StandardButtons buttons,
                                                     QMessageBox::StandardButton defaultButton)
{
    m_asked.append({QStringLiteral("message"), icon, title, text});
    // A queued button is returned without a check against buttons, so the test must push one the
    // box offers. With an empty queue the default button wins, then Cancel, No and Ok: Yes|No
    // without a default gives No.
    if (!m_buttons.isEmpty())
        return m_buttons.dequeue();
    if (defaultButton != QMessageBox::NoButton)
        return defaultButton;
    if (buttons.testFlag(QMessageBox::Cancel))
        return QMessageBox::Cancel;
    if (buttons.testFlag(QMessageBox::No))
        return QMessageBox::No;
    return QMessageBox::Ok;
}

QMessageBox::StandardButton ScriptedDialogs::timedMessage(QWidget *, Icon icon, const QString &title,
                                                          const QString &text, int closeAfterMs)
{
    // Leaves m_buttons alone: a queued button stays for the next message().
    Asked a{QStringLiteral("message"), icon, title, text, {}};
    a.closeAfterMs = closeAfterMs;
    m_asked.append(a);
    return QMessageBox::Ok;
}

QString ScriptedDialogs::openFileName(QWidget *, const QString &title, const QString &, const QString &)
{
    m_asked.append({QStringLiteral("open"), Icon::Question, title, QString()});
    // An empty name is also what a cancelled file dialog returns.
    return m_files.isEmpty() ? QString() : m_files.dequeue();
}

QString ScriptedDialogs::saveFileName(QWidget *, const QString &title, const QString &, const QString &)
{
    m_asked.append({QStringLiteral("save"), Icon::Question, title, QString()});
    return m_files.isEmpty() ? QString() : m_files.dequeue();
}

QString ScriptedDialogs::directory(QWidget *, const QString &title, const QString &)
{
    m_asked.append({QStringLiteral("directory"), Icon::Question, title, QString()});
    return m_files.isEmpty() ? QString() : m_files.dequeue();
}

bool ScriptedDialogs::text(QWidget *, const QString &title, const QString &label, QString *value)
{
    m_asked.append({QStringLiteral("text"), Icon::Question, title, label});
    // On false, *value keeps what the caller put there.
    if (m_texts.isEmpty())
        return false;
    *value = m_texts.dequeue();
    return true;
}

bool ScriptedDialogs::multiLineText(QWidget *, const QString &title, const QString &, QString *value)
{
    // Recorded before *value is overwritten, so the start value is what the test sees.
    m_asked.append({QStringLiteral("multiline"), Icon::Question, title, *value});
    if (m_texts.isEmpty())
        return false;
    *value = m_texts.dequeue();
    return true;
}

bool ScriptedDialogs::integer(QWidget *, const QString &title, const QString &label, int *value, int minimum,
                              int maximum)
{
    m_asked.append({QStringLiteral("integer"), Icon::Question, title, label});
    // A queued number is clamped as a spin box would do it: 50 for the range 1 to 10 gives 10.
    if (m_integers.isEmpty())
        return false;
    *value = qBound(minimum, m_integers.dequeue(), maximum);
    return true;
}

int ScriptedDialogs::choice(QWidget *, const QString &title, const QString &text, const QStringList &buttons,
                            int escapeAnswer, const std::function<void(QMessageBox &)> &style)
{
    if (style) {
        // The dressing must work on a real box, even when nobody sees it.
        QMessageBox box;
        for (const QString &b : buttons)
            box.addButton(b, QMessageBox::ActionRole);
        style(box);
    }
    Asked a{QStringLiteral("choice"), Icon::Question, title, text};
    a.buttons = buttons;
    a.escapeAnswer = escapeAnswer;
    m_asked.append(a);
    // An empty queue counts as 0. With escapeAnswer 2, a pushed 1 gives 1, while a pushed 0 or
    // nothing gives 2.
    const int answer = m_choices.isEmpty() ? 0 : m_choices.dequeue();
    return answer == 0 ? escapeAnswer : answer;
}

} // namespace corvalde::testing
