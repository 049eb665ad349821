/*
 * Finds the relay block, runs the link to its configurator and carries bytes between the two. A
 * good relay check creates the link in its own thread; configurator requests go out through
 * sendRequest, and their answers come back through onRelayAnswer as signals to the link. m_link is
 * a plain pointer to an object that lives and dies with m_thread, so end() clears both together.
 */
#include "schemix/engine/coordinatorrelay.h"

#include <atomic>

#include "common/core/clock.h"
#include "common/core/workerthread.h"
#include "schemix/engine/commandcodes.h"
#include "schemix/engine/coordinatorrelayhost.h"
#include "schemix/engine/work_with_dnlz_rk_r.h"

namespace cc {

CoordinatorRelay::CoordinatorRelay(CoordinatorRelayHost &coordinator)
    : m_coordinator(coordinator)
{
}

// Defined here because the unique_ptr needs the complete WorkerThread type to delete it.
CoordinatorRelay::~CoordinatorRelay() = default;

// The label "COM3 (57600)" with coordinator 2 gives "COM3_2", and "/dev/ttyUSB0 (9600)" with
// coordinator 1 gives "_dev_ttyUSB0_1". The test against 128 is needed because isLetterOrNumber
// also accepts letters outside ASCII.
QString CoordinatorRelay::key() const
{
    const QString device = m_coordinator.label().section(QLatin1Char(' '), 0, 0);
    QString key;
    for (QChar ch : device)
        key.append((ch.isLetterOrNumber() && ch.unicode() < 128) || ch == QLatin1Char('-') || ch == QLatin1Char('_')
                           || ch == QLatin1Char('.')
                       ? ch
                       : QLatin1Char('_'));
    return key + QLatin1Char('_') + QString::number(m_coordinator.coordinatorNumber());
}

void CoordinatorRelay::createLink()
{
    const QString name = m_coordinator.label();
    const QString deviceName = name.section(QLatin1Char(' '), 0, 0);
    const int open = name.indexOf(QLatin1Char('('));
    const int close = open < 0 ? -1 : name.indexOf(QLatin1Char(')'), open + 1);
    // For "COM3 (57600)" the brackets are at 5 and 11, so mid(6, 5) gives "57600". Without a
    // complete pair the version is empty.
    const QString version = open < 0 || close < 0 ? QString() : name.mid(open + 1, close - open - 1);
    m_link = new Work_With_DNLZ_RK_R(key(), deviceName, version);
    // The signals are connected before the link's thread starts.
    m_coordinator.wireRelayLink(m_link);
    m_thread = Work_With_DNLZ_RK_R::startInThread(m_link);
}

void CoordinatorRelay::openConfigurator()
{
    CoordinatorRelayHost &c = m_coordinator;
    if (!m_link)
        return;
    if (m_link->isRunning()) {
        c.sendRelaySpecialCommand({QStringLiteral("ActiveWindow")});
        return;
    }
    // The coordinator's information is sent ahead of the start, so it is queued to the link before
    // the run request.
    c.sendRelaySpecialCommand(
        {QStringLiteral("CoordinatorInfo"), QStringLiteral("Integrator=%1").arg(c.integratorByte()),
         QStringLiteral("FormatCase=%1").arg(c.formatCaseByte()),
         QStringLiteral("Address=%1").arg(c.coordinatorNumber()),
         QStringLiteral("SN=%1").arg(c.namedPropertyValue(QStringLiteral("SerialNumber")).toString()),
         QStringLiteral("Version=%1").arg(c.namedPropertyValue(QStringLiteral("Firmware")).toString())});
    c.runRelayConfigurator();
}

// The bytes go out unchanged as the request data; the reply takes its own way back through
// onRelayAnswer.
void CoordinatorRelay::sendRequest(const QByteArray &data)
{
    auto m = std::make_shared<Message>();
    m->setKind(kind::RelayCommand);
    m->setWaitTime(kRequestPriority);
    m->setRequestData(toBytes(data));
    m_coordinator.sendMessage(m);
}

void CoordinatorRelay::end()
{
    if (!m_link)
        return;
    m_coordinator.log(QStringLiteral("Work With DNLZ-RK-R will be delete "));
    // The "Exit" the coordinator just sent is still queued to the link; a
    // thread told to quit drops what is queued, so it gets a bounded moment
    // to arrive first.
    auto arrived = std::make_shared<std::atomic<bool>>(false);
    // The marker is queued behind "Exit" to the same object, so once it has run, "Exit" has been
    // delivered. The flag is shared because the marker may still run after the wait has given up,
    // at most 200 sleeps of 5 ms. If the call cannot be queued, there is no wait.
    if (m_thread && m_thread->isRunning()
        && QMetaObject::invokeMethod(m_link, [arrived] { *arrived = true; }, Qt::QueuedConnection))
        for (int waited = 0; !arrived->load() && waited < kFlushWait; waited += kFlushStep)
            corvalde::Clock::system()->sleep(kFlushStep);
    m_thread.reset(); // a bounded stop; the link dies in its thread
    m_link = nullptr;
}

// A refused check leaves m_present as it was. A later good check announces the change again but
// makes no second link while one exists.
void CoordinatorRelay::onCheckRelay(MessagePtr &message)
{
    CoordinatorRelayHost &c = m_coordinator;
    if (message->answerCode() != 0) {
        c.logRefused(QStringLiteral(": code error on command getCheckDNLZ_RK_R = "), message->answerCode());
        return;
    }
    m_present = true;
    c.announceDataChanged(c.schemeProperty(QStringLiteral("Firmware")));
    if (!m_link)
        createLink();
}

void CoordinatorRelay::onRelayAnswer(MessagePtr &message)
{
    // Failure is tested first, so bytes in a failed message are not passed on.
    if (message->failureCode() != 0) {
        m_coordinator.sendRelayAnswer(QByteArrayLiteral("Port_Error"));
        return;
    }
    const QByteArray bytes = toByteArray(message->answerData());
    m_coordinator.sendRelayAnswer(bytes.isEmpty() ? QByteArrayLiteral("No_Answer") : bytes);
}

} // namespace cc
