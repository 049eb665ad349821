#include "testing/sim/roundtrips.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "testing/sim/ptypair.h"

namespace corvalde::sim {

RoundTripFigures roundTripFigures(QVector<qint64> nanos, qint64 totalNs)
{
    RoundTripFigures f;
    if (nanos.isEmpty() || totalNs <= 0)
        return f;
    std::sort(nanos.begin(), nanos.end());
    f.perSecond = nanos.size() * 1e9 / double(totalNs);
    f.medianMs = nanos.at(nanos.size() / 2) / 1e6;
    f.p99Ms = nanos.at(qMin(nanos.size() - 1, nanos.size() * 99 / 100)) / 1e6;
    return f;
}

BareDevice::BareDevice(const QByteArray &request, const QByteArray &answer)
    : m_request(request), m_answer(answer), m_pty(new PtyPair)
{
}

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
    if (m_thread || m_request.isEmpty() || !m_pty->open())
        return false;
    m_thread = QThread::create([this] { serve(); });
    m_thread->start();
    return true;
}

QString BareDevice::portPath() const
{
    return m_pty->slavePath();
}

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
    m_fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    if (m_fd < 0 || m_request.isEmpty())
        return;
    m_thread = QThread::create([this] { serve(); });
    m_thread->start();
}

BareHost::~BareHost()
{
    if (m_thread) {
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
            QElapsedTimer one;
            one.start();
            if (::write(m_fd, m_request.constData(), size_t(m_request.size())) < 0)
                break;
            int got = 0;
            pollfd p{m_fd, POLLIN, 0};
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
