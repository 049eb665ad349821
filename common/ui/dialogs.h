#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace corvalde {

// The name a save dialog gives for fileName typed under the name filter
// selected of filters (";;"-separated; an empty or unknown selection is the
// first filter): fileName with the filter's first suffix added, unless it has
// one of the filter's suffixes already or the filter takes any name ("*",
// "*.*").
QString withFilterSuffix(const QString &fileName, const QString &filters, const QString &selectedFilter = QString());

// The questions windows ask the user. Windows call Dialogs::instance(); offscreen
// tests install a scripted implementation that answers instead of a person.
class Dialogs
{
public:
    enum class Icon { Information, Warning, Critical, Question };

    virtual ~Dialogs();

    virtual QMessageBox::StandardButton message(QWidget *parent, Icon icon, const QString &title,
                                                const QString &text,
                                                QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton) = 0;
    // Empty string on cancel.
    virtual QString openFileName(QWidget *parent, const QString &title, const QString &dir,
                                 const QString &filter) = 0;
    // The name as withFilterSuffix gives it; an existing file is replaced only
    // when the user says so.
    virtual QString saveFileName(QWidget *parent, const QString &title, const QString &dir,
                                 const QString &filter) = 0;
    virtual QString directory(QWidget *parent, const QString &title, const QString &dir) = 0;
    // False on cancel; *value holds the start value on entry.
    virtual bool text(QWidget *parent, const QString &title, const QString &label, QString *value) = 0;
    virtual bool integer(QWidget *parent, const QString &title, const QString &label, int *value,
                         int minimum, int maximum) = 0;
    // As text, in a multi-line box.
    virtual bool multiLineText(QWidget *parent, const QString &title, const QString &label, QString *value) = 0;
    // A question with exactly the caller's button texts, in the caller's order.
    // Returns the position of the button clicked: 1 for the first text, 2 for the
    // second...; Escape and the box's close button answer escapeAnswer (one of
    // those positions, or 0 for none of them). style, when given, dresses the
    // box before it runs.
    virtual int choice(QWidget *parent, const QString &title, const QString &text, const QStringList &buttons,
                       int escapeAnswer, const std::function<void(QMessageBox &)> &style = {}) = 0;

    // A box with Ok that closes itself closeAfterMs after it opens (the user
    // may close it sooner). The default asks message().
    virtual QMessageBox::StandardButton timedMessage(QWidget *parent, Icon icon, const QString &title,
                                                     const QString &text, int closeAfterMs);

    static Dialogs &instance();
    // Installs d (not owned); nullptr restores the widget dialogs.
    static void setInstance(Dialogs *d);
};

// The real boxes. Once a signal has asked the program to quit (SignalQuit)
// none opens: each answers what closing it gives, its text goes to the log.
class WidgetDialogs : public Dialogs
{
public:
    QMessageBox::StandardButton message(QWidget *parent, Icon icon, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override;
    QString openFileName(QWidget *parent, const QString &title, const QString &dir, const QString &filter) override;
    QString saveFileName(QWidget *parent, const QString &title, const QString &dir, const QString &filter) override;
    QString directory(QWidget *parent, const QString &title, const QString &dir) override;
    bool text(QWidget *parent, const QString &title, const QString &label, QString *value) override;
    bool integer(QWidget *parent, const QString &title, const QString &label, int *value, int minimum,
                 int maximum) override;
    bool multiLineText(QWidget *parent, const QString &title, const QString &label, QString *value) override;
    int choice(QWidget *parent, const QString &title, const QString &text, const QStringList &buttons,
               int escapeAnswer, const std::function<void(QMessageBox &)> &style) override;
    QMessageBox::StandardButton timedMessage(QWidget *parent, Icon icon, const QString &title, const QString &text,
                                             int closeAfterMs) override;
};

} // namespace corvalde
