/*
 * Measures how long a request and its answer take over pseudo-terminals, by several routes: a full
 * link to a plain responder and to a simulator, a blocking loop on a thread of its own, and a
 * minimal worker thread with a socket notifier. The routes run in alternating blocks, and the
 * samples become a rate, a median and a 99th percentile that are printed side by side with ratios.
 * The link and worker routes need the caller's event loop, which their run() turns itself. Devices
 * must outlive the hosts and links that talk to them, and each thread is stopped before its
 * descriptor is closed.
 */
#include "testing/sim/roundtrips.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <functional>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "common/core/clock.h"
#include "common/core/workerthread.h"
#include "testing/sim/ptypair.h"
#include "testing/sim/simdevice.h"

namespace corvalde::sim {

// nanos is a copy because it gets sorted here. An empty run or a total of 0 returns the default
// figures, which avoids a division by zero.
RoundTripFigures roundTripFigures(QVector<qint64> nanos, qint64 totalNs)
{
    RoundTripFigures f;
    if (nanos.isEmpty() || totalNs <= 0)
        return f;
    std::sort(nanos.begin(), nanos.end());
    // The rate comes from the total time, so gaps between exchanges lower it without touching the
    // median.
    f.perSecond = nanos.size() * 1e9 / double(totalNs);
    f.medianMs = nanos.at(nanos.size() / 2) / 1e6;
    // For 200 samples this is index 198, and the median above is index 100. The upper bound keeps
    // the index within the list.
    f.p99Ms = nanos.at(qMin(nanos.size() - 1, nanos.size() * 99 / 100)) / 1e6;
    return f;
}

LinkRun::LinkRun() : m_loop(new QEventLoop) {}

LinkRun::~LinkRun() = default;

// Sends the first request and then turns the event loop until answered() has come count times. The
// last answer must arrive from within that loop: a quit() before exec() has no effect and the wait
// would not end.
qint64 LinkRun::run(int count, QVector<qint64> *nanos)
{
    if (!m_open || count <= 0)
        return 0;
    m_nanos = nanos;
    m_left = count;
    // Reserving beforehand keeps reallocation out of the measured time.
    if (nanos)
        nanos->reserve(nanos->size() + count);
    QElapsedTimer total;
    total.start();
    sendOne();
    m_loop->exec();
    return total.nsecsElapsed();
}

// answered() reads this clock, so it has to be started anew for each exchange or the sample would
// include the ones before.
void LinkRun::startClock()
{
    m_one.start();
}

// A failed exchange is timed and counted down like any other, so a run ends after count exchanges
// whatever their outcome. Without a sample list, as in the warmup, only the countdown and the
// failures are kept.
void LinkRun::answered(bool ok)
{
    if (m_nanos)
        m_nanos->append(m_one.nsecsElapsed());
    if (!ok)
        ++failed;
    if (--m_left > 0)
        sendOne();
    else
        m_loop->quit();
}

// Returns at the first opened() report, whether the port opened or not; m_open tells which.
void LinkRun::waitOpen()
{
    m_loop->exec();
}

void LinkRun::opened(bool open)
{
    if (m_left > 0)
        return; // a report within a run ends nothing
    m_open = open;
    m_loop->quit();
}

// Each run takes its share of every block in turn, so a slow spell of the machine falls on all of
// them and not on one. The results keep the order of runs, and the warmup leaves no samples.
QVector<RoundTripTimes> runInTurns(const QVector<RoundTripRun> &runs, int count, int blocks, int warmup)
{
    for (const RoundTripRun &run : runs)
        run(warmup, nullptr);
    QVector<RoundTripTimes> times(runs.size());
    // No more blocks than requests, so no block is empty; a count of 0 still gives one block, of
    // size 0.
    blocks = qBound(1, blocks, qMax(1, count));
    for (int b = 0; b < blocks; ++b) {
        // The first blocks take the remainder: 10 requests in 4 blocks are 3, 3, 2 and 2.
        const int n = count / blocks + (b < count % blocks ? 1 : 0);
        for (int i = 0; i < runs.size(); ++i)
            times[i].totalNs += runs.at(i)(n, &times[i].nanos);
    }
    return times;
}

QString figuresLine(const QString &name, const RoundTripFigures &f)
{
    return QStringLiteral("%1 %2 req/s, median %3 ms, p99 %4 ms\n")
        .arg(name, -24)
        .arg(f.perSecond, 0, 'f', 1)
        .arg(f.medianMs, 0, 'f', 3)
        .arg(f.p99Ms, 0, 'f', 3);
}

void printTransmitterFigures(QTextStream &out, const RoundTripFigures &link, const RoundTripFigures &onSim,
                             const RoundTripFigures &floor, const RoundTripFigures &bare)
{
    out << figuresLine(QStringLiteral("Transmitter:"), link);
    out << figuresLine(QStringLiteral("Transmitter, simulator:"), onSim);
    out << figuresLine(QStringLiteral("worker thread floor:"), floor);
    out << figuresLine(QStringLiteral("bare pty:"), bare);
    const auto ratio = [](double a, double b) { return QString::number(a / b, 'f', 2); };
    // Each ratio is printed only when its divisor is above 0.
    if (bare.medianMs > 0) {
        out << QStringLiteral("median ratio: ") << ratio(link.medianMs, bare.medianMs) << '\n';
        out << QStringLiteral("median ratio, simulator: ") << ratio(onSim.medianMs, bare.medianMs) << '\n';
        out << QStringLiteral("median ratio, worker thread floor: ") << ratio(floor.medianMs, bare.medianMs) << '\n';
    }
    if (floor.medianMs > 0)
        out << QStringLiteral("median ratio to the worker thread floor: ") << ratio(link.medianMs, floor.medianMs)
            << '\n';
}

BareDevice::BareDevice(const QByteArray &request, const QByteArray &answer)
    : m_request(request), m_answer(answer), m_pty(new PtyPair)
{
}

// The thread works on this object's members, so it must have ended before they go. It sees m_stop
// after at most one poll timeout if nothing arrives.
BareDevice::~BareDevice()
{
    m_stop = true;
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

bool BareDevice::start()
{
    // An empty request is refused because serve() would then find a whole request in any buffer
    // and never leave its inner loop.
    if (m_thread || m_request.isEmpty() || !m_pty->open())
        return false;
    m_thread = QThread::create([this] { serve(); });
    m_thread->start();
    return true;
}

QString BareDevice::portPath() const
{
    return m_pty->portPath();
}

// Goes by length alone and does not compare the bytes. With a request of 8 bytes, 20 received
// bytes bring two answers and leave 4 for the next read.
void BareDevice::serve()
{
    QByteArray in;
    char buf[256];
    pollfd p{m_pty->masterFd(), POLLIN, 0};
    while (!m_stop) {
        // The bound lets the thread see m_stop; nobody waits on it otherwise.
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const ssize_t n = ::read(m_pty->masterFd(), buf, sizeof buf);
        if (n <= 0)
            continue;
        in.append(buf, int(n));
        while (in.size() >= m_request.size()) {
            in.remove(0, m_request.size());
            if (::write(m_pty->masterFd(), m_answer.constData(), size_t(m_answer.size())) < 0)
                break;
        }
    }
}

BareHost::BareHost(const QString &path, const QByteArray &request, int answerSize)
    : m_request(request), m_answerSize(answerSize)
{
    // O_NOCTTY keeps the terminal from becoming the controlling terminal of the process.
    m_fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    if (m_fd < 0 || m_request.isEmpty())
        return;
    m_thread = QThread::create([this] { serve(); });
    m_thread->start();
}

BareHost::~BareHost()
{
    if (m_thread) {
        // m_stop must be set before the release, since the thread looks at it as soon as it wakes.
        // The descriptor is closed only after the thread has ended.
        m_stop = true;
        m_go.release();
        m_thread->wait();
        delete m_thread;
    }
    if (m_fd >= 0)
        ::close(m_fd);
}

qint64 BareHost::run(int count, QVector<qint64> *nanos)
{
    if (!m_thread || count <= 0)
        return 0;
    m_count = count;
    m_nanos = nanos;
    if (nanos)
        nanos->reserve(nanos->size() + count);
    m_go.release(); // the semaphores order these fields between the threads
    // m_totalNs and the samples belong to the thread until this returns.
    m_done.acquire();
    return m_totalNs;
}

void BareHost::serve()
{
    char buf[256];
    for (;;) {
        m_go.acquire();
        if (m_stop)
            return;
        QElapsedTimer total;
        total.start();
        for (int i = 0; i < m_count; ++i) {
            // The pause lies outside the single sample but inside the total, so it lowers the rate
            // and not the median.
            if (m_pauseMs > 0)
                Clock::system()->sleep(m_pauseMs);
            QElapsedTimer one;
            one.start();
            // A failed write ends the run early with fewer samples; m_done is still released
            // below, so the caller does not hang.
            if (::write(m_fd, m_request.constData(), size_t(m_request.size())) < 0)
                break;
            int got = 0;
            pollfd p{m_fd, POLLIN, 0};
            // The answer may come in pieces, so reading goes on until its full length is there.
            // After 1000 ms without data the wait ends and the sample is taken as it stands.
            while (got < m_answerSize && ::poll(&p, 1, 1000) > 0) {
                const ssize_t n = ::read(m_fd, buf, sizeof buf);
                if (n <= 0)
                    break;
                got += int(n);
            }
            if (m_nanos)
                m_nanos->append(one.nsecsElapsed());
        }
        m_totalNs = total.nsecsElapsed();
        m_done.release();
    }
}

// Split between two threads: run() and the m_answered callback execute in the caller's, send() and
// receive() in the worker's. Queued calls carry each request over and each answer back, so no lock
// guards m_answered.
class WorkerFloor::Worker : public QObject
{
public:
    Worker(int fd, const QByteArray &request, int answerSize)
        : m_fd(fd), m_request(request), m_answerSize(answerSize)
    {
    }

    // In the caller's thread: count exchanges, then back.
    qint64 run(int count, QVector<qint64> *nanos)
    {
        QEventLoop loop;
        int left = count;
        QElapsedTimer total;
        QElapsedTimer one;
        auto sendOne = [&] {
            // Started before the call is queued, so a sample covers both changes of thread as well
            // as the exchange itself.
            one.start();
            QMetaObject::invokeMethod(this, [this] { send(); }, Qt::QueuedConnection);
        };
        // Queued back into the caller's thread, as a link's answer signal is.
        m_answered = [&] {
            if (nanos)
                nanos->append(one.nsecsElapsed());
            if (--left > 0)
                sendOne();
            else
                loop.quit();
        };
        total.start();
        sendOne();
        loop.exec();
        // The callback refers to local variables of this call, so it must be gone before they are;
        // a call still queued then finds it empty.
        m_answered = nullptr;
        return total.nsecsElapsed();
    }

    // Must run in the worker's thread, because a socket notifier has to be created and served in
    // the same thread.
    void listen(QObject *caller)
    {
        m_caller = caller;
        auto *notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this] { receive(); });
    }

private:
    void send() { (void)::write(m_fd, m_request.constData(), size_t(m_request.size())); }
    void receive()
    {
        char buf[256];
        ssize_t n;
        // Reads until nothing is left, which relies on the descriptor being non-blocking;
        // otherwise the last read would hold up the thread. Partial answers add up in m_got across
        // calls.
        while ((n = ::read(m_fd, buf, sizeof buf)) > 0)
            m_got += int(n);
        if (m_got < m_answerSize)
            return;
        m_got = 0;
        QMetaObject::invokeMethod(m_caller, [this] { if (m_answered) m_answered(); }, Qt::QueuedConnection);
    }

    int m_fd;
    QByteArray m_request;
    int m_answerSize;
    int m_got = 0;
    QObject *m_caller = nullptr;
    std::function<void()> m_answered;
};

WorkerFloor::WorkerFloor(const QString &path, const QByteArray &request, int answerSize)
{
    m_fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_fd < 0)
        return;
    m_worker = new Worker(m_fd, request, answerSize);
    m_owner = std::make_unique<WorkerThread>(m_worker, QStringLiteral("WorkerFloor"));
    // Answers are queued to the application object, so that object must exist and run() must be
    // called from its thread.
    QObject *caller = QCoreApplication::instance();
    Worker *worker = m_worker;
    // Waits until the notifier is in place, so that a run cannot start before anyone listens. This
    // kind of call would deadlock if the worker lived in the calling thread.
    QMetaObject::invokeMethod(m_worker, [worker, caller] { worker->listen(caller); }, Qt::BlockingQueuedConnection);
}

WorkerFloor::~WorkerFloor()
{
    m_owner.reset(); // the worker and its notifier go with the thread, before the descriptor
    if (m_fd >= 0)
        ::close(m_fd);
}

qint64 WorkerFloor::run(int count, QVector<qint64> *nanos)
{
    if (!m_worker || count <= 0)
        return 0;
    if (nanos)
        nanos->reserve(nanos->size() + count);
    return m_worker->run(count, nanos);
}

// Takes over sim and disposes of it on both paths. Returns 0 only if every port opened and no
// exchange over the two links failed.
int runTransmitterBenchmark(QTextStream &out, const QByteArray &request, const QByteArray &answer, SimDevice *sim,
                            const std::function<std::unique_ptr<LinkRun>(const QString &port)> &makeLink, int count,
                            int blocks, int warmup)
{
    BareDevice bareDevice(request, answer);
    BareDevice linkDevice(request, answer);
    BareDevice floorDevice(request, answer);
    QThread simThread;
    QObject::connect(&simThread, &QThread::finished, sim, &QObject::deleteLater);
    if (!bareDevice.start() || !linkDevice.start() || !floorDevice.start() || !sim->start()) {
        // The simulator's thread has not started here, so its finished signal will not come to
        // delete sim.
        delete sim;
        out << "cannot open a pseudo-terminal\n";
        return 1;
    }
    sim->moveToThread(&simThread);
    simThread.start();
    int result = 1;
    {
        // The inner scope ends the hosts and links before the simulator's thread is stopped and
        // before the devices go.
        BareHost bare(bareDevice.portPath(), request, answer.size());
        const std::unique_ptr<LinkRun> link = makeLink(linkDevice.portPath());
        const std::unique_ptr<LinkRun> onSim = makeLink(sim->portPath());
        WorkerFloor floor(floorDevice.portPath(), request, answer.size());
        if (bare.isOpen() && link->isOpen() && onSim->isOpen() && floor.isOpen()) {
            const QVector<RoundTripTimes> times =
                runInTurns({[&](int n, QVector<qint64> *t) { return link->run(n, t); },
                            [&](int n, QVector<qint64> *t) { return onSim->run(n, t); },
                            [&](int n, QVector<qint64> *t) { return bare.run(n, t); },
                            [&](int n, QVector<qint64> *t) { return floor.run(n, t); }},
                           count, blocks, warmup);
            // Failures during the warmup count too, since run() does not reset the counter.
            const int failed = link->failed + onSim->failed;
            out << "requests: " << count << " each run, in " << blocks << " blocks (failed " << failed << ")\n";
            // The runs went link, simulator, bare, floor, but the printer takes the floor before
            // the bare one, hence 3 before 2.
            printTransmitterFigures(out, times.at(0).figures(), times.at(1).figures(), times.at(3).figures(),
                                    times.at(2).figures());
            result = failed ? 1 : 0;
        } else {
            out << "a port did not open\n";
        }
    }
    // Ending the thread's loop also triggers the deletion of sim; the wait for it is limited to 3
    // seconds.
    simThread.quit();
    simThread.wait(3000);
    return result;
}

// Measures the blocking loop alone, without warmup. A device or host that does not open gives the
// default figures.
RoundTripFigures bareRoundTrips(const QByteArray &request, const QByteArray &answer, int count)
{
    BareDevice device(request, answer);
    if (!device.start())
        return {};
    BareHost host(device.portPath(), request, answer.size());
    QVector<qint64> nanos;
    const qint64 totalNs = host.run(count, &nanos);
    return roundTripFigures(nanos, totalNs);
}

} // namespace corvalde::sim
