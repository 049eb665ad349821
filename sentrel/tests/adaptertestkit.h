#pragma once

#include <QElapsedTimer>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QVector>

#include <functional>

#include <poll.h>

#include "common/core/clock.h"
#include "common/serial/seriallink.h"
#include "sentrel/exchange/comport.h"
#include "testing/sim/adapter/adaptersim.h"

// Keeps every wait the exchange asks for and sleeps a tenth of it (long
// restart and wake waits 20 ms), so the order and length of the waits can be
// checked without the test taking seconds. The identification waits are
// slept in full, and the half-second answer waits of the code commands for
// 150 ms; with a LineSync every wait also lasts until the simulator has
// answered what was sent before it.
class RecordingClock : public corvalde::Clock
{
public:
    QVector<int> waits;
    QVector<int> sleptInFull{200, 300};
    // Runs after each shortened wait (see LineSync).
    std::function<void()> afterSleep;
    const void *afterSleepOwner = nullptr;
    void sleep(int ms) override
    {
        waits.append(ms);
        int real = ms >= 1000 ? 20 : (ms > 0 ? qMax(1, ms / 10) : 0);
        if (sleptInFull.contains(ms))
            real = ms;
        else if (ms == 500)
            real = 150;
        if (real > 0)
            QThread::msleep(static_cast<unsigned long>(real));
        if (afterSleep)
            afterSleep();
    }
};

// The simulated adapter in a thread of its own: the exchange blocks the test's thread.
class SimHost
{
public:
    SimHost()
    {
        sim = new corvalde::sim::AdapterSim;
        sim->moveToThread(&thread);
        thread.start();
    }
    ~SimHost()
    {
        corvalde::sim::AdapterSim *s = sim;
        QMetaObject::invokeMethod(s, [s] { delete s; }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait(5000);
    }
    bool start(QString *error)
    {
        bool ok = false;
        call([&] { ok = sim->start(error); });
        return ok;
    }
    void call(const std::function<void()> &f) { QMetaObject::invokeMethod(sim, f, Qt::BlockingQueuedConnection); }
    template <typename T> T get(const std::function<T()> &f)
    {
        T value{};
        call([&] { value = f(); });
        return value;
    }
    void configure(const std::function<void(corvalde::sim::AdapterSim *)> &f)
    {
        corvalde::sim::AdapterSim *s = sim;
        call([s, f] { f(s); });
    }
    QByteArray commands() { return get<QByteArray>([this] { return sim->commands(); }); }
    QByteArray image() { return get<QByteArray>([this] { return sim->image(); }); }

    QThread thread;
    corvalde::sim::AdapterSim *sim = nullptr;
};

// A shortened wait gives the adapter a tenth of its time; on a loaded machine
// its thread may not have run by then. catchUp() lets the wait end only once
// the simulator has taken (and so answered) every byte the port sent, and an
// answer it wrote meanwhile has reached the port's side of the line. Bounded:
// a line that lost bytes (a closed port, a disconnected simulator) is taken
// as it stands.
class LineSync : public QObject
{
public:
    static constexpr int kTakenMs = 2000;
    static constexpr int kAnswerMs = 100;

    // The clock's waits follow this port from now on.
    LineSync(SimHost *host, sentrel::ComPort *port, RecordingClock &clock)
        : host(host), link(port->findChild<corvalde::SerialLink *>()), clock(clock)
    {
        connect(link, &corvalde::SerialLink::bytesWritten, this, [this](qint64 n) { sent += n; });
        rebase(readSim());
        clock.afterSleep = [this] { catchUp(); };
        clock.afterSleepOwner = this;
    }
    ~LineSync() override
    {
        if (clock.afterSleepOwner == this) {
            clock.afterSleep = nullptr;
            clock.afterSleepOwner = nullptr;
        }
    }
    bool follows(const sentrel::ComPort *port) const { return link && link->parent() == port; }
    void catchUp()
    {
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            const SimCounts now = readSim();
            if (!link || !link->isOpen() || !now.connected) {
                rebase(now);
                return;
            }
            if (now.taken - takenBase >= sent - sentBase) {
                if (now.written > writtenSeen)
                    waitForAnswer();
                writtenSeen = now.written;
                return;
            }
            if (timer.elapsed() > kTakenMs) {
                rebase(now);
                return;
            }
            QThread::usleep(200);
        }
    }

private:
    struct SimCounts
    {
        qint64 taken = 0;
        qint64 written = 0;
        bool connected = false;
    };
    SimCounts readSim()
    {
        SimCounts c;
        corvalde::sim::AdapterSim *s = host->sim;
        host->call([&c, s] {
            c.taken = s->bytesTaken();
            c.written = s->bytesSent();
            c.connected = s->isConnected();
        });
        return c;
    }
    void rebase(const SimCounts &now)
    {
        takenBase = now.taken;
        sentBase = sent;
        writtenSeen = now.written;
    }
    // The answer is on its way back through the pseudo-terminal; one the
    // exchange has already read leaves nothing to wait for but the bound.
    void waitForAnswer()
    {
        if (link->bytesAvailable() > 0)
            return;
        pollfd p{int(link->nativeHandle()), POLLIN, 0};
        ::poll(&p, 1, kAnswerMs);
    }

    SimHost *host;
    QPointer<corvalde::SerialLink> link; // gone with its form
    RecordingClock &clock;
    qint64 sent = 0;
    qint64 sentBase = 0;
    qint64 takenBase = 0;
    qint64 writtenSeen = 0;
};
