/*
 * Follows a child program's output line by line. waitForLine reads straight from a QProcess and
 * drops the lines before its match, while LineProcess gathers the output in a slot and has its
 * waits search the whole list. start comes before those waits, since it connects the slot.
 */
#include "testing/support/lineprocess.h"

#include <algorithm>

#include "testing/support/processrunner.h"
#include "testing/support/signalwait.h"

namespace corvalde::testing {

QByteArray waitForLine(QProcess &p, const QByteArray &prefix, int ms)
{
    QByteArray found;
    waitUntil([&] {
        while (found.isEmpty() && p.canReadLine()) {
            const QByteArray line = p.readLine().trimmed();
            if (line.startsWith(prefix))
                found = line;
        }
        // The loop above has taken the lines at hand before the state is looked at, so the last
        // words of an ended program still count.
        return !found.isEmpty() || p.state() == QProcess::NotRunning;
    }, ms);
    return found;
}

LineProcess::~LineProcess()
{
    stop();
}

bool LineProcess::start(const QString &program, const QStringList &args, const QByteArray &readyPrefix)
{
    // Connected before the start so that no output is missed. A part line waits in m_buffer: "rea"
    // and then "dy\nx" gives the line "ready" and leaves "x".
    connect(&proc, &QProcess::readyReadStandardOutput, this, [this] {
        m_buffer += proc.readAllStandardOutput();
        int end;
        while ((end = m_buffer.indexOf('\n')) >= 0) {
            lines.append(m_buffer.left(end));
            m_buffer.remove(0, end + 1);
        }
    });
    proc.start(builtProgram(program), args);
    return proc.waitForStarted(5000) && waitPrefix(readyPrefix, 5000);
}

void LineProcess::stop()
{
    if (proc.state() == QProcess::NotRunning)
        return;
    proc.closeWriteChannel();
    if (!proc.waitForFinished(3000)) {
        proc.kill();
        proc.waitForFinished(3000);
    }
}

void LineProcess::command(const QByteArray &c)
{
    proc.write(c + '\n');
}

bool LineProcess::waitLine(const QByteArray &line, int ms)
{
    // Lines from before the call count too, so a repeated answer needs ask instead.
    return waitUntil([&] { return lines.contains(line); }, ms);
}

bool LineProcess::waitPrefix(const QByteArray &prefix, int ms)
{
    return waitUntil([&] {
        return std::any_of(lines.begin(), lines.end(), [&](const QByteArray &l) { return l.startsWith(prefix); });
    }, ms);
}

QList<QByteArray> LineProcess::withPrefix(const QByteArray &prefix) const
{
    QList<QByteArray> r;
    for (const QByteArray &l : lines)
        if (l.startsWith(prefix))
            r.append(l.mid(prefix.size()));
    return r;
}

QByteArray LineProcess::ask(const QByteArray &c, const QByteArray &replyPrefix)
{
    // Only lines from this index on can be the reply, so an older one with the same prefix is
    // passed over.
    const int before = lines.size();
    command(c);
    QByteArray reply;
    waitUntil([&] {
        for (int i = before; i < lines.size(); ++i) {
            if (lines.at(i).startsWith(replyPrefix)) {
                reply = lines.at(i);
                return true;
            }
        }
        return false;
    });
    return reply;
}

} // namespace corvalde::testing
