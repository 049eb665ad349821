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

RoundTripFigures bareRoundTrips(const QByteArray &request, const QByteArray &answer, int count)
{
    QVector<qint64> nanos;
    const qint64 totalNs = bareRoundTrips(request, answer, count, 0, &nanos);
    return roundTripFigures(nanos, totalNs);
}

qint64 bareRoundTrips(const QByteArray &request, const QByteArray &answer, int count, int warmup,
                      QVector<qint64> *nanos)
{
    BareDevice device(request, answer);
    if (!device.start())
        return 0;
    const int client = ::open(device.portPath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    if (client < 0)
        return 0;
    nanos->reserve(nanos->size() + count);
    QElapsedTimer total;
    QThread *host = QThread::create([&] {
        char buf[256];
        for (int i = -qMax(0, warmup); i < count; ++i) {
            if (i == 0)
                total.start();
            QElapsedTimer one;
            one.start();
            if (::write(client, request.constData(), size_t(request.size())) < 0)
                break;
            int got = 0;
            pollfd p{client, POLLIN, 0};
            while (got < answer.size() && ::poll(&p, 1, 1000) > 0) {
                const ssize_t n = ::read(client, buf, sizeof buf);
                if (n <= 0)
                    break;
                got += int(n);
            }
            if (i >= 0)
                nanos->append(one.nsecsElapsed());
        }
    });
    host->start();
    host->wait();
    const qint64 totalNs = total.isValid() ? total.nsecsElapsed() : 0;
    delete host;
    ::close(client);
    return totalNs;
}

} // namespace corvalde::sim
