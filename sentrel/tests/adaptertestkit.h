#pragma once

#include <QMetaObject>
#include <QThread>
#include <QVector>

#include <functional>

#include "common/clock.h"
#include "testing/sim/adapter/adaptersim.h"

// Keeps every wait the exchange asks for and sleeps a tenth of it (long
// restart and wake waits 20 ms), so the order and length of the waits can be
// checked without the test taking seconds. The identification waits are the
// only time the adapter gets to answer before its answer is read; they are
// slept in full, and the half-second answer waits of the code commands for
// 150 ms, so that a loaded machine still answers in time.
class RecordingClock : public corvalde::Clock
{
public:
    QVector<int> waits;
    QVector<int> sleptInFull{200, 300};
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
