#include "testing/sim/roundtrips.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <atomic>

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

RoundTripFigures bareRoundTrips(const QByteArray &request, const QByteArray &answer, int count)
{
    PtyPair pty;
    if (!pty.open() || request.isEmpty())
        return {};
    const int client = ::open(pty.slavePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    if (client < 0)
        return {};
    std::atomic<bool> stop{false};
    QThread *device = QThread::create([&] {
        QByteArray in;
        char buf[256];
        pollfd p{pty.masterFd(), POLLIN, 0};
        while (!stop) {
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const ssize_t n = ::read(pty.masterFd(), buf, sizeof buf);
            if (n <= 0)
                continue;
            in.append(buf, int(n));
            while (in.size() >= request.size()) {
                in.remove(0, request.size());
                if (::write(pty.masterFd(), answer.constData(), size_t(answer.size())) < 0)
                    break;
            }
        }
    });
    device->start();
    QVector<qint64> nanos;
    nanos.reserve(count);
    QElapsedTimer total;
    total.start();
    QThread *host = QThread::create([&] {
        char buf[256];
        for (int i = 0; i < count; ++i) {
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
            nanos.append(one.nsecsElapsed());
        }
    });
    host->start();
    host->wait();
    const qint64 totalNs = total.nsecsElapsed();
    stop = true;
    device->wait();
    delete host;
    delete device;
    ::close(client);
    return roundTripFigures(nanos, totalNs);
}

} // namespace corvalde::sim
