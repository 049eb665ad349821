#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QSemaphore>
#include <QString>
#include <QVector>

class QTextStream;

#include <atomic>
#include <functional>
#include <memory>

class QEventLoop;
class QThread;

namespace corvalde {
class WorkerThread;
}

// Figures the transmitter benchmarks print, and the bare pseudo-terminal
// round trip they compare a link against.
namespace corvalde::sim {

class PtyPair;
class SimDevice;

struct RoundTripFigures
{
    double perSecond = 0;
    double medianMs = 0;
    double p99Ms = 0;
};

// Rate, median and 99th percentile of one run's exchange times.
RoundTripFigures roundTripFigures(QVector<qint64> nanos, qint64 totalNs);

// Exchange times of one kind of run, pooled over the blocks it runs in.
struct RoundTripTimes
{
    QVector<qint64> nanos;
    qint64 totalNs = 0;
    RoundTripFigures figures() const { return roundTripFigures(nanos, totalNs); }
};

// A link in a worker thread driven from the caller's thread, one request
// after the answer to the one before: a subclass sends a request in sendOne()
// (calling startClock() just before) and calls answered() for each answer.
class LinkRun : public QObject
{
public:
    LinkRun();
    ~LinkRun() override;

    bool isOpen() const { return m_open; }
    // As BareHost::run().
    qint64 run(int count, QVector<qint64> *nanos);

    int failed = 0;

protected:
    virtual void sendOne() = 0;
    void startClock();
    void answered(bool ok);
    // Turns the caller's event loop until opened() (or a failed open) ends it.
    void waitOpen();
    void opened(bool open);

private:
    std::unique_ptr<QEventLoop> m_loop;
    QElapsedTimer m_one;
    QVector<qint64> *m_nanos = nullptr;
    int m_left = 0;
    bool m_open = false;
};

// Runs that take turns in blocks (so that a change in the machine's load
// weighs on all of them alike), after warmup uncounted exchanges each; one
// run's times pooled over its blocks.
using RoundTripRun = std::function<qint64(int count, QVector<qint64> *nanos)>;
QVector<RoundTripTimes> runInTurns(const QVector<RoundTripRun> &runs, int count, int blocks, int warmup);

// One figures line: name, rate, median, 99th percentile.
QString figuresLine(const QString &name, const RoundTripFigures &f);

// The transmitter benchmarks' report: a transmitter against the bare run's
// kind of device, the same against its simulator, the worker thread floor,
// the bare run, and the medians' ratios to the bare run and to the floor.
void printTransmitterFigures(QTextStream &out, const RoundTripFigures &link, const RoundTripFigures &onSim,
                             const RoundTripFigures &floor, const RoundTripFigures &bare);

// The bare run's device: a plain thread on the master of a pty that answers
// every request's worth of input with one fixed frame (poll, read, write),
// with no event loop and no parsing. A link can be measured against it too,
// so that both runs have the same far end.
class BareDevice
{
public:
    BareDevice(const QByteArray &request, const QByteArray &answer);
    ~BareDevice();
    BareDevice(const BareDevice &) = delete;
    BareDevice &operator=(const BareDevice &) = delete;

    bool start();
    QString portPath() const;

private:
    void serve();

    QByteArray m_request;
    QByteArray m_answer;
    std::unique_ptr<PtyPair> m_pty;
    QThread *m_thread = nullptr;
    std::atomic<bool> m_stop{false};
};

// The bare run's host: a plain thread on the slave of a pty that writes the
// request and waits for the whole answer (write, poll, read). The thread lives
// as long as the object, so that a benchmark can run it in blocks that take
// turns with other runs, each on threads that stay where they are.
class BareHost
{
public:
    BareHost(const QString &path, const QByteArray &request, int answerSize);
    ~BareHost();
    BareHost(const BareHost &) = delete;
    BareHost &operator=(const BareHost &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // Sleeps ms before each write (as a link may have to), outside the
    // exchange's time: the exchange then starts on idle processors.
    void setPauseBeforeWrite(int ms) { m_pauseMs = ms; }
    // count exchanges in the host thread, each one's time appended to nanos
    // (none when nanos is null); returns their whole time.
    qint64 run(int count, QVector<qint64> *nanos);

private:
    void serve();

    QByteArray m_request;
    int m_answerSize;
    int m_pauseMs = 0;
    int m_fd = -1;
    QThread *m_thread = nullptr;
    QSemaphore m_go;
    QSemaphore m_done;
    bool m_stop = false;
    int m_count = 0;
    QVector<qint64> *m_nanos = nullptr;
    qint64 m_totalNs = 0;
};

// What any link in a worker thread pays at least, to tell its own cost from
// the design's: the caller's thread queues a call to a worker thread, which
// writes the request to the pty (no port class, no queue, no parsing); a
// socket notifier there reads the answer and queues a call back. run() turns
// the caller's event loop until the answers are in.
class WorkerFloor
{
public:
    WorkerFloor(const QString &path, const QByteArray &request, int answerSize);
    ~WorkerFloor();
    WorkerFloor(const WorkerFloor &) = delete;
    WorkerFloor &operator=(const WorkerFloor &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // As BareHost::run().
    qint64 run(int count, QVector<qint64> *nanos);

private:
    class Worker;
    int m_fd = -1;
    std::unique_ptr<WorkerThread> m_owner;
    Worker *m_worker = nullptr;
};

// The body of a transmitter benchmark: a link on a device thread like the
// bare run's (made by makeLink for a port), a second one on sim (not yet
// started; it is moved to a thread of its own), the bare run and the worker
// thread floor, in turns; prints printTransmitterFigures(). 0 when every
// exchange succeeded.
int runTransmitterBenchmark(QTextStream &out, const QByteArray &request, const QByteArray &answer, SimDevice *sim,
                            const std::function<std::unique_ptr<LinkRun>(const QString &port)> &makeLink, int count,
                            int blocks, int warmup);

// Same frames on a pty with no link code: a BareHost against a BareDevice.
RoundTripFigures bareRoundTrips(const QByteArray &request, const QByteArray &answer, int count);

} // namespace corvalde::sim
