#include "common/ui/dialogs.h"

#include "common/core/signalquit.h"
#include "common/ui/screenfit.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <initializer_list>

Q_LOGGING_CATEGORY(lcDialogs, "Dialogs")

namespace corvalde {

namespace {
Dialogs *g_installed = nullptr;

// A program ending on a signal has nobody to answer it: no box opens, the
// text goes to the log and the caller gets what closing the box gives.
bool nobodyAnswers(const QString &title, const QString &text)
{
    if (!SignalQuit::received())
        return false;
    qCWarning(lcDialogs).noquote() << "not shown while ending:" << title << "-" << text;
    return true;
}

// The button Escape gives in a QMessageBox of these buttons, by its own rule:
// Cancel, a lone button, the one rejecting button, the one "no"; else none.
QMessageBox::StandardButton escapeOf(QMessageBox::StandardButtons buttons)
{
    const auto alone = [buttons](std::initializer_list<QMessageBox::StandardButton> among) {
        QMessageBox::StandardButton found = QMessageBox::NoButton;
        for (QMessageBox::StandardButton b : among) {
            if (!buttons.testFlag(b))
                continue;
            if (found != QMessageBox::NoButton)
                return QMessageBox::NoButton;
            found = b;
        }
        return found;
    };
    const int all = int(buttons);
    if (buttons.testFlag(QMessageBox::Cancel))
        return QMessageBox::Cancel;
    if (all != 0 && (all & (all - 1)) == 0)
        return QMessageBox::StandardButton(all);
    const QMessageBox::StandardButton rejecting = alone({QMessageBox::Close, QMessageBox::Abort});
    return rejecting != QMessageBox::NoButton ? rejecting : alone({QMessageBox::No, QMessageBox::NoToAll});
}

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
// The window a box given parent opens over: the nearest visible window of
// parent's chain, else the active one.
QWidget *visibleOwner(QWidget *parent)
{
    for (QWidget *w = parent ? parent->window() : nullptr; w;
         w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        if (w->isVisible() && !w->isMinimized())
            return w;
    }
    return QApplication::activeWindow();
}

// A box opens centred over the nearest visible window of its parent's chain
// (over the active window without a parent, over the screen without either),
// its real frame counted once known: Qt centres it over the parent, which may
// be hidden and never placed, and on X11 puts the client where the frame was
// meant until the frame is known.
class Box : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event); // gives the box its size
        QWidget *owner = visibleOwner(parentWidget());
        centreOver(this, owner == this ? nullptr : owner);
    }
};

// A question whose Escape and title-bar close may answer none of its buttons,
// which a plain QMessageBox cannot: it then either ignores them or clicks one.
class ChoiceBox : public Box
{
public:
    ChoiceBox(QWidget *parent, const QString &title, const QString &text)
        : Box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent)
    {
    }

    bool escapeAnswersNone = false;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (escapeAnswersNone && event->matches(QKeySequence::Cancel)) {
            reject();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }

    void closeEvent(QCloseEvent *event) override
    {
        if (escapeAnswersNone) {
            QDialog::closeEvent(event);
            return;
        }
        QMessageBox::closeEvent(event);
    }
};

// Adds the selected filter's suffix to the name typed, and asks before
// replacing a file of the name so made: QFileDialog's own question sees only
// the name typed.
class SaveFileDialog : public QFileDialog
{
public:
    SaveFileDialog(QWidget *parent, const QString &title, const QString &dir, const QString &filter)
        : QFileDialog(parent, title, dir, filter), m_filter(filter)
    {
        setAcceptMode(QFileDialog::AcceptSave);
    }

    QString chosen() const { return m_named.isEmpty() ? selectedFiles().value(0) : m_named; }

    void accept() override
    {
        m_named.clear();
        const QStringList files = selectedFiles();
        const QString typed = files.value(0);
        const QString named = withFilterSuffix(typed, m_filter, selectedNameFilter());
        // A folder is opened, a name with its suffix goes QFileDialog's own way.
        if (files.size() != 1 || named == typed || QFileInfo(typed).isDir()) {
            QFileDialog::accept();
            return;
        }
        const QFileInfo info(named);
        if (info.isDir()) {
            setDirectory(info.absoluteFilePath());
            return;
        }
        if (info.exists() && !testOption(QFileDialog::DontConfirmOverwrite)
            && QMessageBox::warning(this, windowTitle(),
                                    QFileDialog::tr("%1 already exists.\nDo you want to replace it?")
                                        .arg(info.fileName()),
                                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                   != QMessageBox::Yes)
            return;
        m_named = named;
        QDialog::accept();
    }

private:
    QString m_filter;
    QString m_named;
};

} // namespace

QString withFilterSuffix(const QString &fileName, const QString &filters, const QString &selectedFilter)
{
    // QFileDialog's reading of a filter list and of one filter's patterns.
    const QString separator = !filters.contains(QLatin1String(";;")) && filters.contains(QLatin1Char('\n'))
                                  ? QStringLiteral("\n")
                                  : QStringLiteral(";;");
    QStringList list;
    for (const QString &f : filters.split(separator, Qt::SkipEmptyParts))
        list << f.simplified();
    QString chosen = selectedFilter.simplified();
    if (!list.contains(chosen))
        chosen = list.value(0);
    static const QRegularExpression withPatterns(
        QStringLiteral("^(.*)\\(([a-zA-Z0-9_.,*? +;#\\-\\[\\]@\\{\\}/!<>\\$%&=^~:\\|]*)\\)$"));
    const QRegularExpressionMatch match = withPatterns.match(chosen);
    const QStringList patterns = (match.hasMatch() ? match.captured(2) : chosen).split(QLatin1Char(' '),
                                                                                      Qt::SkipEmptyParts);
    static const QRegularExpression wildcard(QStringLiteral("[*?\\[\\]]"));
    QStringList suffixes;
    for (const QString &pattern : patterns) {
        if (pattern == QLatin1String("*") || pattern == QLatin1String("*.*"))
            return fileName;
        const QString suffix = pattern.mid(2);
        if (pattern.startsWith(QLatin1String("*.")) && !suffix.isEmpty() && !suffix.contains(wildcard))
            suffixes << suffix;
    }
    const QString name = QFileInfo(fileName).fileName();
    if (suffixes.isEmpty() || name.isEmpty())
        return fileName;
    for (const QString &suffix : qAsConst(suffixes)) {
        if (name.endsWith(QLatin1Char('.') + suffix, Qt::CaseInsensitive))
            return fileName;
    }
    return fileName + QLatin1Char('.') + suffixes.first();
}

Dialogs::~Dialogs() = default;

Dialogs &Dialogs::instance()
{
    static WidgetDialogs widgets;
    return g_installed ? *g_installed : widgets;
}

void Dialogs::setInstance(Dialogs *d)
{
    g_installed = d;
}

QMessageBox::StandardButton Dialogs::timedMessage(QWidget *parent, Icon icon, const QString &title,
                                                  const QString &text, int)
{
    return message(parent, icon, title, text, QMessageBox::Ok, QMessageBox::NoButton);
}

QMessageBox::StandardButton WidgetDialogs::timedMessage(QWidget *parent, Icon icon, const QString &title,
                                                        const QString &text, int closeAfterMs)
{
    if (nobodyAnswers(title, text))
        return QMessageBox::Ok;
    Box box(boxIcon(icon), title, text, QMessageBox::Ok, parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    // Started just before the box opens, so the time counts from its opening.
    QTimer::singleShot(closeAfterMs, &box, [&box] { box.done(QMessageBox::Ok); });
    box.exec();
    return QMessageBox::Ok;
}

QMessageBox::StandardButton WidgetDialogs::message(QWidget *parent, Icon icon, const QString &title,
                                                   const QString &text, QMessageBox::StandardButtons buttons,
                                                   QMessageBox::StandardButton defaultButton)
{
    if (nobodyAnswers(title, text))
        return escapeOf(buttons);
    Box box(boxIcon(icon), title, text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return QMessageBox::StandardButton(box.exec());
}

// Qt's own dialogs are made here as their static functions make them, so
// that they open over the visible window they belong to, as the boxes do.
QString WidgetDialogs::openFileName(QWidget *parent, const QString &title, const QString &dir,
                                    const QString &filter)
{
    if (nobodyAnswers(title, dir))
        return QString();
    QFileDialog dialog(parent, title, dir, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    centreOver(&dialog, visibleOwner(parent));
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

QString WidgetDialogs::saveFileName(QWidget *parent, const QString &title, const QString &dir,
                                    const QString &filter)
{
    if (nobodyAnswers(title, dir))
        return QString();
    SaveFileDialog dialog(parent, title, dir, filter);
    centreOver(&dialog, visibleOwner(parent));
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.chosen();
}

QString WidgetDialogs::directory(QWidget *parent, const QString &title, const QString &dir)
{
    if (nobodyAnswers(title, dir))
        return QString();
    QFileDialog dialog(parent, title, dir);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    centreOver(&dialog, visibleOwner(parent));
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

namespace {

// An input dialog of Qt's, its title and label given.
bool runInput(QInputDialog &dialog, QWidget *parent, const QString &title, const QString &label)
{
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    centreOver(&dialog, visibleOwner(parent));
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

bool WidgetDialogs::text(QWidget *parent, const QString &title, const QString &label, QString *value)
{
    if (nobodyAnswers(title, label))
        return false;
    QInputDialog dialog(parent);
    dialog.setTextValue(*value);
    if (!runInput(dialog, parent, title, label))
        return false;
    *value = dialog.textValue();
    return true;
}

bool WidgetDialogs::multiLineText(QWidget *parent, const QString &title, const QString &label, QString *value)
{
    if (nobodyAnswers(title, label))
        return false;
    QInputDialog dialog(parent);
    dialog.setOption(QInputDialog::UsePlainTextEditForTextInput);
    dialog.setTextValue(*value);
    if (!runInput(dialog, parent, title, label))
        return false;
    *value = dialog.textValue();
    return true;
}

bool WidgetDialogs::integer(QWidget *parent, const QString &title, const QString &label, int *value,
                            int minimum, int maximum)
{
    if (nobodyAnswers(title, label))
        return false;
    QInputDialog dialog(parent);
    dialog.setInputMode(QInputDialog::IntInput);
    dialog.setIntRange(minimum, maximum);
    dialog.setIntValue(*value);
    if (!runInput(dialog, parent, title, label))
        return false;
    *value = dialog.intValue();
    return true;
}

int WidgetDialogs::choice(QWidget *parent, const QString &title, const QString &text, const QStringList &buttons,
                          int escapeAnswer, const std::function<void(QMessageBox &)> &style)
{
    if (nobodyAnswers(title, text))
        return escapeAnswer >= 1 && escapeAnswer <= buttons.size() ? escapeAnswer : 0;
    ChoiceBox box(parent, title, text);
    QList<QAbstractButton *> order;
    // One role for all: the box keeps the caller's order on every platform's layout.
    for (const QString &b : buttons)
        order.append(box.addButton(b, QMessageBox::ActionRole));
    if (escapeAnswer >= 1 && escapeAnswer <= order.size())
        box.setEscapeButton(order.at(escapeAnswer - 1));
    else
        box.escapeAnswersNone = true;
    if (style)
        style(box);
    box.exec();
    return order.indexOf(box.clickedButton()) + 1;
}

} // namespace corvalde
