/*
 * Carries bytes between the master of a pseudo-terminal and a subclass that knows the protocol,
 * and injects faults on the way. Readable input is gathered in one buffer and handed to
 * processInput(), which is to pass each request through acceptRequest() and reply with
 * sendAnswer() when that returns true. Faults that withhold the answer act in acceptRequest(),
 * those that change how it goes out in sendAnswer(); a wrong CRC is left to the subclass. Answers,
 * delayed chunks and noise all leave through writeNow().
 */
#include "testing/sim/simdevice.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <unistd.h>

namespace corvalde::sim {

SimDevice::SimDevice(QObject *parent) : QObject(parent) {}

SimDevice::~SimDevice() = default;

// Ignores case; an unknown name returns false and leaves *fault untouched.
bool SimDevice::faultFromName(const QString &name, Fault *fault)
{
    static const struct { const char *name; Fault fault; } kNames[] = {
        {"none", Fault::None},       {"silence", Fault::Silence}, {"split", Fault::Split},
        {"garbage", Fault::Garbage}, {"badcrc", Fault::BadCrc},   {"disconnect", Fault::Disconnect},
        {"noise", Fault::Noise},
    };
    for (const auto &n : kNames) {
        if (name.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0) {
            *fault = n.fault;
            return true;
        }
    }
    return false;
}

namespace {
// A short name for the port of each kind of device.
QString stemOf(const QMetaObject *mo)
{
    static const struct { const char *className; const char *stem; } kStems[] = {
        {"corvalde::sim::RadioSystemSim", "radio"},  {"corvalde::sim::BootLoaderSim", "boot"},
        {"corvalde::sim::AdapterSim", "adapter"},    {"corvalde::sim::ExtenderSim", "extender"},
        {"corvalde::sim::LoopCoordinatorSim", "loop"}, {"corvalde::sim::IndicationUnitSim", "bvi"},
        {"corvalde::sim::FogGeneratorSim", "fog"},
    };
    // Climbs the base classes, so that a class derived from a listed one gets the same stem.
    for (; mo; mo = mo->superClass()) {
        for (const auto &s : kStems) {
            if (qstrcmp(mo->className(), s.className) == 0)
                return QLatin1String(s.stem);
        }
    }
    return QStringLiteral("sim");
}
} // namespace

bool SimDevice::start(QString *error)
{
    m_pty.setStem(m_portStem.isEmpty() ? stemOf(metaObject()) : m_portStem);
    if (!m_pty.open(error))
        return false;
    m_notifier = new QSocketNotifier(m_pty.masterFd(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SimDevice::onReadable);
    return true;
}

void SimDevice::setSplit(int chunks, int delayMs)
{
    m_chunks = qMax(1, chunks);
    m_chunkDelayMs = qMax(0, delayMs);
}

void SimDevice::disconnect()
{
    // The notifier goes first, so that it never watches a closed descriptor; a second call finds
    // none and skips this.
    if (m_notifier) {
        m_notifier->setEnabled(false);
        m_notifier->deleteLater();
        m_notifier = nullptr;
    }
    m_pty.close();
}

void SimDevice::onReadable()
{
    char buf[4096];
    qint64 taken = 0;
    for (;;) {
        const ssize_t n = ::read(m_pty.masterFd(), buf, sizeof buf);
        if (n > 0) {
            m_input.append(buf, int(n));
            taken += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break; // EAGAIN: drained; EIO: nobody has the slave open just now
    }
    // What processInput() leaves in the buffer is the start of an incomplete request, and the next
    // read appends to it.
    processInput(m_input);
    m_taken += taken;
}

bool SimDevice::acceptRequest(const QByteArray &raw)
{
    // Recorded before the faults are looked at, so that unanswered requests are listed too.
    m_requests.append(raw);
    emit requestReceived(raw);
    if (m_fault == Fault::Disconnect) {
        // Put off to the event loop because processInput() is still running on this input.
        QTimer::singleShot(0, this, &SimDevice::disconnect);
        return false;
    }
    if (m_fault == Fault::Silence)
        return false;
    if (m_fault == Fault::Noise) {
        startNoise();
        return false;
    }
    if (m_requiredSpeed && lineSpeed() != m_requiredSpeed)
        return false;
    return true;
}

void SimDevice::sendAnswer(const QByteArray &frame)
{
    QByteArray bytes = frame;
    if (m_fault == Fault::Garbage)
        bytes.prepend(QByteArray::fromHex("0517aa3355"));
    if (m_fault != Fault::Split || m_chunks < 2) {
        if (m_answerDelayMs > 0)
            QTimer::singleShot(m_answerDelayMs, this, [this, bytes] { writeNow(bytes); });
        else
            writeNow(bytes);
        return;
    }
    // Rounded up so that the chunks hold the whole frame: 10 bytes in 4 chunks go as 3, 3, 3 and
    // 1. A short frame may need fewer: 5 bytes go as 2, 2 and 1, and the fourth chunk is empty.
    const int chunkSize = (bytes.size() + m_chunks - 1) / m_chunks;
    for (int i = 0; i < m_chunks; ++i) {
        const QByteArray chunk = bytes.mid(i * chunkSize, chunkSize);
        if (chunk.isEmpty())
            break;
        const int delay = m_answerDelayMs + i * m_chunkDelayMs;
        if (delay == 0)
            writeNow(chunk);
        else
            QTimer::singleShot(delay, this, [this, chunk] { writeNow(chunk); });
    }
}

bool SimDevice::noiseRunning() const
{
    return m_noiseTimer && m_noiseTimer->isActive();
}

QString SimDevice::noiseGivenUpPast(const QByteArray &answer, int limit)
{
    constexpr int kFewBytes = 40;
    if (answer.count(kNoiseByte) != answer.size())
        return QStringLiteral("not only noise: ") + QString::fromLatin1(answer.toHex());
    // With a limit of 64, 65 to 103 bytes pass.
    if (answer.size() <= limit || answer.size() >= limit + kFewBytes)
        return QStringLiteral("%1 bytes, the limit %2").arg(answer.size()).arg(limit);
    return QString();
}

void SimDevice::stopNoise()
{
    if (m_noiseTimer)
        m_noiseTimer->stop();
}

void SimDevice::startNoise()
{
    // Further requests neither restart nor prolong noise that is under way; one that comes after
    // it has ended starts a full new period.
    if (noiseRunning())
        return;
    if (!m_noiseTimer) {
        m_noiseTimer = new QTimer(this);
        m_noiseTimer->setTimerType(Qt::PreciseTimer);
        m_noiseTimer->setInterval(kNoiseIntervalMs);
        connect(m_noiseTimer, &QTimer::timeout, this, &SimDevice::sendNoise);
    }
    m_noiseAge.start();
    m_noiseTimer->start();
}

void SimDevice::sendNoise()
{
    if (m_noiseAge.elapsed() >= kNoiseDurationMs || !m_pty.isOpen()) {
        m_noiseTimer->stop();
        return;
    }
    writeNow(QByteArray(1, kNoiseByte));
    ++m_noiseSent;
}

void SimDevice::writeNow(const QByteArray &bytes)
{
    // A delayed answer or chunk may come due after disconnect() has closed the port.
    if (!m_pty.isOpen())
        return;
    int done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_pty.masterFd(), bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += int(n);
            continue;
        }
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        break;
    }
    m_sent += done;
    emit answerSent(bytes);
}

} // namespace corvalde::sim
