#pragma once

#include <QByteArray>
#include <QSemaphore>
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
    // count exchanges in the host thread, each one's time appended to nanos
    // (none when nanos is null); returns their whole time.
    qint64 run(int count, QVector<qint64> *nanos);

private:
    void serve();

    QByteArray m_request;
    int m_answerSize;
    int m_fd = -1;
    QThread *m_thread = nullptr;
    QSemaphore m_go;
    QSemaphore m_done;
    bool m_stop = false;
    int m_count = 0;
    QVector<qint64> *m_nanos = nullptr;
    qint64 m_totalNs = 0;
};

// Same frames on a pty with no link code: a BareHost against a BareDevice.
RoundTripFigures bareRoundTrips(const QByteArray &request, const QByteArray &answer, int count);

} // namespace corvalde::sim
