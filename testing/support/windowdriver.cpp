/*
 * The test's side of a conversation held through two files in a shared folder: order() writes the
 * order file, the driver in the program removes it and appends its answers to the log, and notes()
 * reads that log afresh at each call. The log keeps growing, so labels(), texts() and tabs()
 * remember its line count before they ask and read only from there to the end marker. Give one
 * order at a time, after the answer to the one before.
 */
#include "testing/support/windowdriver.h"

#include <QDir>
#include <QFile>

#include "common/core/savefile.h"
#include "testing/support/signalwait.h"

namespace corvalde::testing {

WindowDriver::WindowDriver(const QString &folder, const QString &program) : m_folder(folder), m_program(program) {}

void WindowDriver::load(QProcessEnvironment *env, const QString &folder)
{
    env->insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(CORVALDE_DRIVER_PLUGINS));
    // What follows the colon reaches the plugin's create() as its parameters, here the folder.
    env->insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("corvaldewindowdriver:") + folder);
}

QList<QByteArray> WindowDriver::notes() const
{
    QFile f(QDir(m_folder).filePath(m_program + QStringLiteral(".log")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // The newline after the last note leaves an empty piece: "a\nb\n" splits into "a", "b" and "",
    // which is dropped.
    QList<QByteArray> lines = f.readAll().split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool WindowDriver::noted(const QByteArray &start) const
{
    for (const QByteArray &line : notes()) {
        if (line.startsWith(start))
            return true;
    }
    return false;
}

QByteArray WindowDriver::order(const QByteArray &order, const QList<QByteArray> &answers, int ms)
{
    // Counted before the order is written; counted later, a quick answer could pass for an old
    // note and be missed.
    const int before = notes().size();
    // Whole or not at all: the driver may look at any moment.
    if (!SaveFile::save(QDir(m_folder).filePath(m_program + QStringLiteral(".order")), order + '\n'))
        return QByteArray();
    QByteArray answer;
    waitUntil([&] {
        const QList<QByteArray> lines = notes();
        for (int i = before; i < lines.size(); ++i) {
            for (const QByteArray &a : answers) {
                if (lines.at(i).startsWith(a)) {
                    answer = lines.at(i);
                    return true;
                }
            }
        }
        return false;
    }, ms);
    return answer;
}

QMap<QString, QString> WindowDriver::labels(int ms)
{
    const int before = notes().size();
    QMap<QString, QString> texts;
    if (order("labels", {"labels-end"}, ms).isEmpty())
        return texts;
    const QList<QByteArray> lines = notes();
    // "label status Ready now" becomes "status" with the text "Ready now": only the first space
    // separates. Of two labels with one name, the later stays.
    for (int i = before; i < lines.size() && lines.at(i) != "labels-end"; ++i) {
        if (!lines.at(i).startsWith("label "))
            continue;
        const QString line = QString::fromUtf8(lines.at(i).mid(6));
        texts.insert(line.section(QLatin1Char(' '), 0, 0), line.section(QLatin1Char(' '), 1));
    }
    return texts;
}

QStringList WindowDriver::texts(int ms)
{
    const int before = notes().size();
    QStringList found;
    if (order("texts", {"texts-end"}, ms).isEmpty())
        return found;
    const QList<QByteArray> lines = notes();
    // The end marker does not match "text ", whose space is part of the test.
    for (int i = before; i < lines.size() && lines.at(i) != "texts-end"; ++i) {
        if (lines.at(i).startsWith("text "))
            found << QString::fromUtf8(lines.at(i).mid(5));
    }
    return found;
}

QList<DrivenTabs> WindowDriver::tabs(int ms, bool *answered)
{
    const int before = notes().size();
    QList<DrivenTabs> found;
    const bool ended = !order("tabs", {"tabs-end"}, ms).isEmpty();
    // Lets the caller tell a program without tab widgets from one that did not answer.
    if (answered)
        *answered = ended;
    if (!ended)
        return found;
    const QList<QByteArray> lines = notes();
    for (int i = before; i < lines.size() && lines.at(i) != "tabs-end"; ++i) {
        // "tabs main 1 ++-" gives the name main, current tab 1 and openable true, true, false.
        const QList<QByteArray> parts = lines.at(i).split(' ');
        if (parts.size() < 3 || parts.at(0) != "tabs")
            continue;
        DrivenTabs tabs;
        // The name has no space; a tab widget without tabs has no states.
        tabs.name = QString::fromUtf8(parts.at(1));
        tabs.current = parts.at(2).toInt();
        // value() yields an empty array when the fourth part is absent, where at() would be out of
        // range.
        for (char state : parts.value(3))
            tabs.openable.append(state == '+');
        found.append(tabs);
    }
    return found;
}

} // namespace corvalde::testing
