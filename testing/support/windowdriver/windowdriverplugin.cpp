// A generic Qt plugin the process tests load into a built program (see
// windowdriver.h, which sets it up). In <folder> it notes in <program>.log
// every window shown ("shown <class> <title>"), and whenever <folder>/
// <program>.order appears it carries out the order in it and removes the file:
//   click <button>           clicks the shown and enabled button of that name:
//                            "clicked <button>", else "cannot-click <button>"
//   press <text>             the same for the button that shows that text (an
//                            "&" of its shortcut left out), as in a question
//                            box: "pressed <text>", else "cannot-press <text>"
//   action <name>            triggers the enabled action of that name of a
//                            shown window, as its menu entry or tool button
//                            does: "triggered <name>", else "cannot-trigger <name>"
//   menu <view> <row> <text> asks the shown item view of that name for its
//                            context menu on the row (from 0), as a right click
//                            does, and chooses the entry: "chose <text>", else
//                            "cannot-choose <text>"
//   labels                   notes "label <name> <text>" for every shown label
//                            with a name (a line break in it as \n), then
//                            "labels-end"
//   texts                    notes "text <text>" for every shown label, named
//                            or not (a line break in it as \n), and for every
//                            line of a shown read-only text box (a log), then
//                            "texts-end"
//   tabs                     notes "tabs <tabs> <current> <states>" for every
//                            shown tab widget, <tabs> its name (or #<n>, the
//                            nth without one, from 0), <states> a "+" for each
//                            tab its user can open and a "-" for each disabled
//                            or hidden one, then "tabs-end"
//   tab <tabs> <index>       opens such a tab (from 0) of that tab widget,
//                            as a click on its title does: "opened <tabs>
//                            <index>", else "cannot-open <tabs> <index>"
// A button, an action or a tab is worked once the order is done with, so that
// a window with an event loop of its own that it opens keeps the driver going.
// <program> is the file name of the running program ("Varnock", "Nebrix").
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGenericPlugin>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

namespace {

constexpr int kPollMs = 50;
constexpr int kEntryWaitMs = 5000;

template <class T> QList<T *> shown(const QString &name = QString())
{
    QList<T *> found;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        if (auto *self = qobject_cast<T *>(top); self && (name.isEmpty() || top->objectName() == name))
            found.append(self);
        for (T *w : top->findChildren<T *>(name)) {
            if (w->isVisible())
                found.append(w);
        }
    }
    return found;
}

class WindowDriver : public QObject
{
public:
    explicit WindowDriver(const QString &folder) : m_folder(folder)
    {
        // Made while the application is being built, before any window.
        QCoreApplication::instance()->installEventFilter(this);
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, &WindowDriver::poll);
        timer->start(kPollMs);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto *w = qobject_cast<QWidget *>(watched);
            if (w && w->isWindow())
                note("shown " + QByteArray(w->metaObject()->className()) + ' ' + w->windowTitle().toUtf8());
        }
        return false;
    }

private:
    QString path(const char *suffix) const
    {
        return QDir(m_folder).filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName()
                                       + QLatin1String(suffix));
    }

    void note(const QByteArray &line)
    {
        QFile log(path(".log"));
        if (log.open(QIODevice::WriteOnly | QIODevice::Append))
            log.write(line + '\n');
    }

    void poll()
    {
        if (!m_entry.isEmpty()) {
            lookForEntry();
            return;
        }
        QFile file(path(".order"));
        if (!file.exists() || !file.open(QIODevice::ReadOnly))
            return;
        const QString order = QString::fromUtf8(file.readAll().trimmed());
        file.close();
        file.remove();
        const QString word = order.section(QLatin1Char(' '), 0, 0);
        if (word == QLatin1String("click"))
            click(order.section(QLatin1Char(' '), 1));
        else if (word == QLatin1String("menu"))
            choose(order.section(QLatin1Char(' '), 1, 1), order.section(QLatin1Char(' '), 2, 2).toInt(),
                   order.section(QLatin1Char(' '), 3));
        else if (word == QLatin1String("labels"))
            labels();
        else if (word == QLatin1String("texts"))
            texts();
        else if (word == QLatin1String("press"))
            press(order.section(QLatin1Char(' '), 1));
        else if (word == QLatin1String("action"))
            trigger(order.section(QLatin1Char(' '), 1));
        else if (word == QLatin1String("tabs"))
            tabs();
        else if (word == QLatin1String("tab"))
            openTab(order.section(QLatin1Char(' '), 1, 1), order.section(QLatin1Char(' '), 2, 2));
        else
            note("unknown " + order.toUtf8());
    }

    void click(const QString &name)
    {
        for (QAbstractButton *b : shown<QAbstractButton>(name)) {
            if (b->isEnabled() && b->window()->isEnabled()) {
                note("clicked " + name.toUtf8());
                QTimer::singleShot(0, b, &QAbstractButton::click);
                return;
            }
        }
        note("cannot-click " + name.toUtf8());
    }

    void press(const QString &text)
    {
        for (QAbstractButton *b : shown<QAbstractButton>()) {
            if (QString(b->text()).remove(QLatin1Char('&')) == text && b->isEnabled() && b->window()->isEnabled()) {
                note("pressed " + text.toUtf8());
                QTimer::singleShot(0, b, &QAbstractButton::click);
                return;
            }
        }
        note("cannot-press " + text.toUtf8());
    }

    void trigger(const QString &name)
    {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (!top->isVisible() || !top->isEnabled())
                continue;
            for (QAction *action : top->findChildren<QAction *>(name)) {
                if (action->isEnabled() && action->isVisible()) {
                    note("triggered " + name.toUtf8());
                    QTimer::singleShot(0, action, &QAction::trigger);
                    return;
                }
            }
        }
        note("cannot-trigger " + name.toUtf8());
    }

    // The shown tab widgets, each by its name or, without one, as #<n>.
    static QList<QPair<QString, QTabWidget *>> tabWidgets()
    {
        QList<QPair<QString, QTabWidget *>> found;
        int unnamed = 0;
        for (QTabWidget *tabs : shown<QTabWidget>()) {
            const QString name = tabs->objectName().isEmpty() ? QStringLiteral("#%1").arg(unnamed++) : tabs->objectName();
            found.append({name, tabs});
        }
        return found;
    }

    void tabs()
    {
        for (const auto &[name, widget] : tabWidgets()) {
            QByteArray states;
            for (int i = 0; i < widget->count(); ++i)
                states += widget->isTabEnabled(i) && widget->isTabVisible(i) ? '+' : '-';
            note("tabs " + name.toUtf8() + ' ' + QByteArray::number(widget->currentIndex()) + ' ' + states);
        }
        note("tabs-end");
    }

    void openTab(const QString &name, const QString &indexText)
    {
        bool ok = false;
        const int index = indexText.toInt(&ok);
        const QByteArray which = name.toUtf8() + ' ' + indexText.toUtf8();
        for (const auto &[ref, widget] : tabWidgets()) {
            if (ref != name || !ok || index < 0 || index >= widget->count() || !widget->isTabEnabled(index)
                || !widget->isTabVisible(index) || !widget->isEnabled() || !widget->window()->isEnabled())
                continue;
            note("opened " + which);
            QTimer::singleShot(0, widget, [widget = widget, index] { widget->setCurrentIndex(index); });
            return;
        }
        note("cannot-open " + which);
    }

    // The menu's entries come from the program's models, through its event
    // loop: the entry is looked for at every poll until the order's time is up.
    void choose(const QString &viewName, int row, const QString &text)
    {
        QAbstractItemView *view = shown<QAbstractItemView>(viewName).value(0);
        if (!view || !view->isEnabled() || !view->model() || row >= view->model()->rowCount()) {
            note("cannot-choose " + text.toUtf8());
            return;
        }
        view->setCurrentIndex(view->model()->index(row, 0));
        emit view->customContextMenuRequested(view->visualRect(view->currentIndex()).center());
        m_entry = text;
        m_entryTimer.start();
    }

    void lookForEntry()
    {
        for (QMenu *menu : shown<QMenu>()) {
            for (QAction *action : menu->actions()) {
                if (action->text() == m_entry && action->isEnabled()) {
                    const QString text = m_entry;
                    m_entry.clear();
                    menu->hide();
                    note("chose " + text.toUtf8());
                    action->trigger();
                    return;
                }
            }
        }
        if (m_entryTimer.hasExpired(kEntryWaitMs)) {
            for (QMenu *menu : shown<QMenu>())
                menu->hide();
            note("cannot-choose " + m_entry.toUtf8());
            m_entry.clear();
        }
    }

    void labels()
    {
        for (QLabel *label : shown<QLabel>()) {
            if (!label->objectName().isEmpty())
                note("label " + label->objectName().toUtf8() + ' ' + label->text().toUtf8().replace('\n', "\\n"));
        }
        note("labels-end");
    }

    void texts()
    {
        for (QLabel *label : shown<QLabel>())
            note("text " + label->text().toUtf8().replace('\n', "\\n"));
        for (QTextEdit *box : shown<QTextEdit>()) {
            if (!box->isReadOnly())
                continue;
            for (const QString &line : box->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                note("text " + line.toUtf8());
        }
        note("texts-end");
    }

    QString m_folder;
    QString m_entry; // of the menu asked for
    QElapsedTimer m_entryTimer;
};

} // namespace

class WindowDriverPlugin : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "windowdriver.json")
public:
    QObject *create(const QString &key, const QString &parameters) override
    {
        if (key.compare(QLatin1String("corvaldewindowdriver"), Qt::CaseInsensitive) != 0)
            return nullptr;
        return new WindowDriver(parameters);
    }
};

#include "windowdriverplugin.moc"
