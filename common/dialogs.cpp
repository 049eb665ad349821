/*
 * Puts the program's message boxes, file pickers and input prompts behind one replaceable object.
 * Callers reach it through Dialogs::instance(), which hands out the installed object or, when none
 * is installed, a built-in one that opens real Qt dialogs. Those dialogs are modal: each call runs
 * its own event loop and returns once the user has answered. Prompts with a value pointer read the
 * start value from it and write to it only on OK, so a cancelled prompt leaves the caller's value
 * as it was.
 */
#include "common/dialogs.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

namespace corvalde {

namespace {
// Not owned here: whoever installs an object keeps it alive until another one, or null, replaces
// it.
Dialogs *g_installed = nullptr;

QMessageBox::Icon boxIcon(Dialogs::Icon icon)
{
    switch (icon) {
    case Dialogs::Icon::Information: return QMessageBox::Information;
    case Dialogs::Icon::Warning: return QMessageBox::Warning;
    case Dialogs::Icon::Critical: return QMessageBox::Critical;
    case Dialogs::Icon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}
// A question whose Escape and title-bar close may answer none of its buttons,
// which a plain QMessageBox cannot: it then either ignores them or clicks one.
class ChoiceBox : public QMessageBox
{
public:
    ChoiceBox(QWidget *parent, const QString &title, const QString &text)
        : QMessageBox(QMessageBox::Question, title, text, QMessageBox::NoButton, parent)
    {
    }

    // While false, both handlers below leave Escape and the title-bar close to QMessageBox.
    bool escapeAnswersNone = false;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // Rejecting directly ends exec() with no button clicked, which choice() turns into 0.
        if (escapeAnswersNone && event->matches(QKeySequence::Cancel)) {
            reject();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }

    void closeEvent(QCloseEvent *event) override
    {
        // QDialog's handler is called past QMessageBox's own, which refuses to close a box that
        // has no escape button.
        if (escapeAnswersNone) {
            QDialog::closeEvent(event);
            return;
        }
        QMessageBox::closeEvent(event);
    }
};

} // namespace

Dialogs::~Dialogs() = default;

Dialogs &Dialogs::instance()
{
    // Built on the first call, even when another object is installed, and kept until the program
    // ends.
    static WidgetDialogs widgets;
    return g_installed ? *g_installed : widgets;
}

void Dialogs::setInstance(Dialogs *d)
{
    // Null brings the built-in widgets back.
    g_installed = d;
}

QMessageBox::StandardButton Dialogs::timedMessage(QWidget *parent, Icon icon, const QString &title,
                                                  const QString &text, int)
{
    // The time is dropped here: an implementation that does not override this shows a plain
    // message with an OK button.
    return message(parent, icon, title, text, QMessageBox::Ok, QMessageBox::NoButton);
}

QMessageBox::StandardButton WidgetDialogs::timedMessage(QWidget *parent, Icon icon, const QString &title,
                                                        const QString &text, int closeAfterMs)
{
    QMessageBox box(boxIcon(icon), title, text, QMessageBox::Ok, parent,
                    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    // Started just before the box opens, so the time counts from its opening.
    QTimer::singleShot(closeAfterMs, &box, [&box] { box.done(QMessageBox::Ok); });
    // The box is also the timer's context object: when the user closes it first, its destruction
    // cancels the pending call, so the lambda cannot run on a dead box.
    box.exec();
    return QMessageBox::Ok;
}

QMessageBox::StandardButton WidgetDialogs::message(QWidget *parent, Icon icon, const QString &title,
                                                   const QString &text, QMessageBox::StandardButtons buttons,
                                                   QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(boxIcon(icon), title, text, buttons, parent);
    // With NoButton, QMessageBox picks the default button itself.
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return QMessageBox::StandardButton(box.exec());
}

QString WidgetDialogs::openFileName(QWidget *parent, const QString &title, const QString &dir,
                                    const QString &filter)
{
    // Like the two pickers below, returns an empty string when the user cancels.
    return QFileDialog::getOpenFileName(parent, title, dir, filter);
}

QString WidgetDialogs::saveFileName(QWidget *parent, const QString &title, const QString &dir,
                                    const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, title, dir, filter);
}

QString WidgetDialogs::directory(QWidget *parent, const QString &title, const QString &dir)
{
    return QFileDialog::getExistingDirectory(parent, title, dir);
}

bool WidgetDialogs::text(QWidget *parent, const QString &title, const QString &label, QString *value)
{
    // value must not be null: it is read for the start text before the prompt opens.
    bool ok = false;
    const QString t = QInputDialog::getText(parent, title, label, QLineEdit::Normal, *value, &ok);
    if (ok)
        *value = t;
    return ok;
}

bool WidgetDialogs::multiLineText(QWidget *parent, const QString &title, const QString &label, QString *value)
{
    bool ok = false;
    const QString t = QInputDialog::getMultiLineText(parent, title, label, *value, &ok);
    if (ok)
        *value = t;
    return ok;
}

bool WidgetDialogs::integer(QWidget *parent, const QString &title, const QString &label, int *value,
                            int minimum, int maximum)
{
    bool ok = false;
    // The 1 is the step of the spin box's arrows; minimum and maximum bound what can be entered.
    const int v = QInputDialog::getInt(parent, title, label, *value, minimum, maximum, 1, &ok);
    if (ok)
        *value = v;
    return ok;
}

int WidgetDialogs::choice(QWidget *parent, const QString &title, const QString &text, const QStringList &buttons,
                          int escapeAnswer, const std::function<void(QMessageBox &)> &style)
{
    ChoiceBox box(parent, title, text);
    // Keeps the buttons in the order of the caller's list, so that a position in it is the answer.
    QList<QAbstractButton *> order;
    // One role for all: the box keeps the caller's order on every platform's layout.
    for (const QString &b : buttons)
        order.append(box.addButton(b, QMessageBox::ActionRole));
    // Answers count from 1. With three buttons, 2 makes the second one the escape button, while 0
    // or 4 lets Escape close the box with no answer.
    if (escapeAnswer >= 1 && escapeAnswer <= order.size())
        box.setEscapeButton(order.at(escapeAnswer - 1));
    else
        box.escapeAnswersNone = true;
    // Called last before the box opens, so it can change the buttons and texts set above.
    if (style)
        style(box);
    box.exec();
    // A click on the second button gives index 1 and so 2; with no button clicked, indexOf() gives
    // -1 and the answer is 0.
    return order.indexOf(box.clickedButton()) + 1;
}

} // namespace corvalde
