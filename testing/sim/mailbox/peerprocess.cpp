/*
 * Drives a mailbox peer in a child process by writing command lines to its standard input. A
 * handler connected in start() splits what the peer prints into lines and collects them. The
 * waiting methods watch that growing list, so start() has to come first.
 */
#include "testing/sim/mailbox/peerprocess.h"

#include "testing/support/childprocess.h"
#include "testing/support/signalwait.h"

namespace corvalde::sim {

using corvalde::testing::waitUntil;

bool PeerProcess::start(const QString &key)
{
    connect(&proc, &QProcess::readyReadStandardOutput, this, [this] {
        // Output arrives in chunks of any size; text after the last newline stays in m_buffer
        // until the rest of its line comes.
        m_buffer += proc.readAllStandardOutput();
        int end;
        while ((end = m_buffer.indexOf('\n')) >= 0) {
            lines.append(m_buffer.left(end));
            m_buffer.remove(0, end + 1);
        }
    });
    proc.start(corvalde::testing::builtProgram(QStringLiteral("corvalde-mailbox-peer")), {key});
    return proc.waitForStarted(5000) && waitLine("ready " + key.toLatin1());
}

void PeerProcess::stop()
{
    if (proc.state() == QProcess::NotRunning)
        return;
    // The end of its input makes the peer quit by itself; it is killed only if that takes longer
    // than three seconds.
    proc.closeWriteChannel();
    if (!proc.waitForFinished(3000)) {
        proc.kill();
        proc.waitForFinished(3000);
    }
}

bool PeerProcess::send(const QByteArray &line)
{
    command("send " + line);
    return waitLine("wrote: " + line);
}

bool PeerProcess::waitLine(const QByteArray &line, int ms)
{
    return waitUntil([&] { return lines.contains(line); }, ms);
}

QList<QByteArray> PeerProcess::requests() const
{
    QList<QByteArray> r;
    for (const QByteArray &l : lines)
        if (l.startsWith("request: "))
            r.append(l.mid(9));
    return r;
}

QByteArray PeerProcess::show()
{
    // Only lines from this index on count, so an answer already in the list is not mistaken for
    // the new one.
    const int before = lines.size();
    command("show");
    waitUntil([&] {
        for (int i = before; i < lines.size(); ++i)
            if (lines.at(i).startsWith("segment"))
                return true;
        return false;
    });
    for (int i = lines.size() - 1; i >= before; --i)
        if (lines.at(i).startsWith("segment"))
            return lines.at(i);
    return QByteArray();
}

} // namespace corvalde::sim
