#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

#include "schemix/engine/message.h"

class Work_With_DNLZ_RK_R;

namespace corvalde {
class WorkerThread;
}

namespace cc {

class CoordinatorRelayHost;

// The coordinator's side of its relay block (DNLZ-RK-R): the relay check
// that finds the block, and the link to the relay configurator program.
// - The first relay check answered (kind 3) marks the block present and makes
//   the link (Work_With_DNLZ_RK_R) in a worker thread of its own; the link is
//   reached only through the coordinator's three signals, queued.
// - The link's key: the port name, every character but an ASCII letter or
//   digit, "-", "_" and "." as "_", then "_" and the coordinator's number.
// - A request from the configurator goes out as kind 28 through the
//   coordinator's gate. Back to the configurator go the answer's bytes,
//   "Port_Error", or "No_Answer" for an empty answer and for a request the
//   gate refused with the survey off or the coordinator inaccessible.
// - end(): the "Exit" still queued to the link gets up to kFlushWait to
//   arrive, then the thread's bounded stop ends the link in its thread.
class CoordinatorRelay
{
public:
    static constexpr quint8 kRequestPriority = 150;
    // Bound of the wait for the link to take its last command before its thread stops.
    static constexpr int kFlushWait = 1000; // ms
    static constexpr int kFlushStep = 5;    // ms

    explicit CoordinatorRelay(CoordinatorRelayHost &coordinator);
    ~CoordinatorRelay();

    bool isPresent() const { return m_present; }
    Work_With_DNLZ_RK_R *link() const { return m_link; }
    QString key() const;
    // "ActiveWindow" to a configurator that runs; else its start with the coordinator's information.
    void openConfigurator();
    void sendRequest(const QByteArray &data);
    void end();

    void onCheckRelay(MessagePtr &message);
    void onRelayAnswer(MessagePtr &message);

private:
    void createLink();

    CoordinatorRelayHost &m_coordinator;
    bool m_present = false;
    Work_With_DNLZ_RK_R *m_link = nullptr;
    std::unique_ptr<corvalde::WorkerThread> m_thread;
};

} // namespace cc
