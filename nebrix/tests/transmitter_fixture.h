/*
 * Runs a Transmitter in a worker thread and lets a test drive and observe it from its own thread.
 * Calls go in through LinkFixture as queued invocations, and signals come back into the lists of
 * Recorder, which the wait functions then check. start() has to come before any other call, since
 * tx and rec are null until then and again after stop().
 */
#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QPair>
#include <QStringList>

#include <memory>

#include "common/core/workerthread.h"
#include "nebrix/link/transmitter.h"
#include "testing/support/signalwait.h"
#include "testing/support/timezone.h"

// What the transmitter reports, collected in the test's thread (the
// connections are queued), each with the moment it arrived.
class Recorder : public QObject
{
public:
    QElapsedTimer clock; // started with the recorder
    QList<message> answers;
    // Filled together with answers and answerLocalMs, so one index addresses the same answer in
    // all three.
    QList<qint64> answerAt;
    QList<qint64> answerLocalMs; // local time counted as UTC
    QList<QPair<QString, QString>> states; // text, style sheet
    QList<qint64> stateAt;
    QList<QStringList> lists;
    QList<QByteArray> texts; // ASH mode: what went to the mailbox
    QList<QByteArray> requestLog;
    QList<QByteArray> answerLog;

    Recorder() { clock.start(); }

    void watch(Transmitter *t)
    {
        // With this as context the slots run in the recorder's thread, so the lists need no lock.
        connect(t, &Transmitter::sig_SendAnswer, this, [this](message m) {
            answers.append(m);
            answerAt.append(clock.elapsed());
            answerLocalMs.append(Transmitter::localUnixMs());
        });
        connect(t, &Transmitter::sig_SendStatePort, this, [this](QString text, QString style) {
            states.append({text, style});
            stateAt.append(clock.elapsed());
        });
        connect(t, &Transmitter::sig_SendListPorts, this, [this](QStringList l) { lists.append(l); });
        connect(t, &Transmitter::sig_transmitData, this, [this](QByteArray d) { texts.append(d); });
        connect(t, &Transmitter::sig_SendRequestOnLogger, this,
                [this](QDateTime, QByteArray b) { requestLog.append(b); });
        connect(t, &Transmitter::sig_SendAnswerOnLogger, this,
                [this](QDateTime, QByteArray b) { answerLog.append(b); });
    }
    // Compares the text alone, unlike lastStateIs(): codes that shared a text would be counted
    // together.
    int stateCount(int code) const
    {
        int n = 0;
        for (const auto &s : states)
            n += s.first == Transmitter::statePortText(code) ? 1 : 0;
        return n;
    }
    bool lastStateIs(int code) const
    {
        return !states.isEmpty() && states.last().first == Transmitter::statePortText(code)
               && states.last().second == Transmitter::statePortStyle(code);
    }
};

// The local zone two hours east of UTC (tzdata's name, else the POSIX form);
// false when neither takes.
inline bool useZoneTwoHoursEast()
{
    // Both names carry the inverted POSIX sign, where minus means east; 7200 is 2 * 3600 seconds.
    return corvalde::testing::TimeZoneScope::use("Etc/GMT-2", "<+02>-2", 7200);
}

// A Transmitter in its own thread, spoken to as the windows do: queued calls.
struct LinkFixture
{
    Transmitter *tx = nullptr;
    std::unique_ptr<corvalde::WorkerThread> thread;
    std::unique_ptr<Recorder> rec;

    void start(bool ash, int capacity = 0)
    {
        tx = new Transmitter(ash);
        tx->setMailboxCapacity(capacity);
        rec = std::make_unique<Recorder>();
        // Connected before the thread is made, so that what the transmitter reports first is
        // recorded too.
        rec->watch(tx);
        thread = startTransmitterThread(tx);
    }
    void stop()
    {
        thread.reset();
        rec.reset();
        tx = nullptr;
    }
    void queue(const message &m)
    {
        Transmitter *t = tx;
        // The lambda runs later in the transmitter's thread, so it holds copies of the pointer and
        // the message and never reads the fixture's tx, which stop() sets to null.
        QMetaObject::invokeMethod(t, [t, m] { t->sl_AddRequestInQueue(m); }, Qt::QueuedConnection);
    }
    void choose(const QString &name)
    {
        Transmitter *t = tx;
        QMetaObject::invokeMethod(t, [t, name] { t->sl_SetNewPort(name); }, Qt::QueuedConnection);
    }
    void search(int pid, int vid)
    {
        Transmitter *t = tx;
        QMetaObject::invokeMethod(t, [t, pid, vid] { t->sl_SearchPorts(pid, vid); }, Qt::QueuedConnection);
    }
    void mailboxText(const QByteArray &text)
    {
        Transmitter *t = tx;
        QMetaObject::invokeMethod(t, [t, text] { t->sl_onDataReceived(text); }, Qt::QueuedConnection);
    }
    bool waitAnswers(int n, int ms = 5000)
    {
        // Counts from start(), not from this call: after one answer, waitAnswers(1) holds at once
        // and the next one needs waitAnswers(2).
        return corvalde::testing::waitUntil([&] { return rec->answers.size() >= n; }, ms);
    }
    bool waitState(int code, int ms = 5000)
    {
        // Looks at the latest state only. One already there satisfies it at once, and one quickly
        // replaced can be missed, though stateCount() still finds it.
        return corvalde::testing::waitUntil([&] { return rec->lastStateIs(code); }, ms);
    }
};
