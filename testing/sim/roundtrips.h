#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <atomic>
#include <memory>

class QThread;

// Figures the transmitter benchmarks print, and the bare pseudo-terminal
// round trip they compare a link against.
namespace corvalde::sim {

class PtyPair;

struct RoundTripFigures
{
    double perSecond = 0;
    double medianMs = 0;
    double p99Ms = 0;
};

// Rate, median and 99th percentile of one run's exchange times.
RoundTripFigures roundTripFigures(QVector<qint64> nanos, qint64 totalNs);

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

// Same frames on a pty with no link code: one thread writes the request and
// waits for the whole answer, a BareDevice answers it.
RoundTripFigures bareRoundTrips(const QByteArray &request, const QByteArray &answer, int count);
// The same after `warmup` exchanges that are not counted, appending each
// counted exchange's time to nanos; returns their whole time.
qint64 bareRoundTrips(const QByteArray &request, const QByteArray &answer, int count, int warmup,
                      QVector<qint64> *nanos);

} // namespace corvalde::sim
