#include "schemix/engine/work_with_dnlz_rk_r.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QTime>
#include <QTimer>

#include "common/core/childprocess.h"
#include "common/core/clock.h"
#include "common/core/hextext.h"
#include "common/core/processstart.h"
#include "common/core/workerthread.h"
#include "common/ipc/mailboxline.h"

Q_LOGGING_CATEGORY(lcRelayLink, "cc.Work_With_DNLZ_RK_R")

namespace lines = corvalde::mailboxline;

namespace {
// How long the last command lines ("Exit") may wait for Relvane to empty the segment.
constexpr int kFlushWaitMs = 500;
const char kProgram[] = "Relvane.exe";
const char kExit[] = "Exit";

QString now()
{
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss:zzz"));
}

bool dropsWhileStopped(const QStringList &commands)
{
    const QString first = commands.value(0);
    return first == QLatin1String("AddTerminal") || first == QLatin1String("RemoveTerminal")
           || first == QLatin1String("RemoveAllTerminals");
}
} // namespace

Work_With_DNLZ_RK_R::Work_With_DNLZ_RK_R(const QString &key, const QString &deviceName,
                                         const QString &firmwareVersion, QObject *parent)
    : QObject(parent), deviceName(deviceName), firmwareVersion(firmwareVersion), key(key)
{
}

Work_With_DNLZ_RK_R::~Work_With_DNLZ_RK_R()
{
    if (process) {
        process->disconnect(this);
        // Relvane ends by its own quit on "Exit", its event log closed and its
        // mailbox detached; the segment stays until it has ended. SIGTERM asks
        // once more, and a kill is the last step.
        switch (corvalde::ChildProcess::end(process, relvaneQuitMs, [this] { askToQuit(); })) {
        case corvalde::ChildProcess::End::NotRunning:
            break;
        case corvalde::ChildProcess::End::OwnQuit:
            qCDebug(lcRelayLink).noquote() << "WORK_WITH_DNLZ_RK_R: the relay configurator ended by its own quit";
            break;
        case corvalde::ChildProcess::End::Terminated:
            qCDebug(lcRelayLink).noquote() << "WORK_WITH_DNLZ_RK_R: the relay configurator ended on SIGTERM";
            break;
        case corvalde::ChildProcess::End::Killed:
        case corvalde::ChildProcess::End::Stuck:
            qCDebug(lcRelayLink).noquote() << "WORK_WITH_DNLZ_RK_R: the relay configurator was killed";
            break;
        }
    }
    segment.detach();
    running = false;
    qCDebug(lcRelayLink).noquote() << "Work With Dnlz-RK-R was deleted !!!!!!!!! " << this;
}

std::unique_ptr<corvalde::WorkerThread> Work_With_DNLZ_RK_R::startInThread(Work_With_DNLZ_RK_R *link)
{
    const int endMs = 2 * link->relvaneQuitMs + kEndSlackMs;
    auto thread = std::make_unique<corvalde::WorkerThread>(link, QStringLiteral("relay link"),
                                                           std::max(corvalde::WorkerThread::kStopWaitMs, endMs));
    // The thread runs already: its started signal has gone.
    QMetaObject::invokeMethod(link, &Work_With_DNLZ_RK_R::initialization, Qt::QueuedConnection);
    return thread;
}

void Work_With_DNLZ_RK_R::initialization()
{
    if (segmentReady)
        return;
    // Reclaims a segment a crashed engine left under the same key.
    if (!segment.create(key, kSegmentSize)) {
        qCDebug(lcRelayLink).noquote() << "WORK_WITH_DNLZ_RK_R: error shared memory - " + segment.errorString();
        return;
    }
    segmentReady = true;

    // Started by sl_RunConfig in this link's thread, which outlives it: the
    // link's end ends Relvane, and so does the engine's process ending.
    process = new corvalde::ChildProcess(this);
    // Started from the current folder, never looked up on the path.
    process->setProgram(QDir::current().absoluteFilePath(corvalde::ProcessStart::programFileName(QLatin1String(kProgram))));
    const QString translated = QCoreApplication::translate("Work_With_DNLZ_RK_R", "ENG");
    const QString language = translated == QLatin1String("ENG") ? QStringLiteral("ENG") : QStringLiteral("RU");
    process->setArguments({language, key, deviceName, firmwareVersion});
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setStandardOutputFile(QProcess::nullDevice());
    connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            &Work_With_DNLZ_RK_R::sl_FinishProcess);
    connect(process, &QProcess::errorOccurred, this, &Work_With_DNLZ_RK_R::sl_ProcessError);

    pollTimer = new QTimer(this);
    pollTimer->setInterval(kTimerMs);
    connect(pollTimer, &QTimer::timeout, this, &Work_With_DNLZ_RK_R::sl_CheckCommonMemory);
    answerRetryTimer = new QTimer(this);
    answerRetryTimer->setInterval(kTimerMs);
    connect(answerRetryTimer, &QTimer::timeout, this, &Work_With_DNLZ_RK_R::retryAnswers);
    specialRetryTimer = new QTimer(this);
    specialRetryTimer->setInterval(kTimerMs);
    connect(specialRetryTimer, &QTimer::timeout, this, &Work_With_DNLZ_RK_R::retrySpecials);
}

void Work_With_DNLZ_RK_R::sl_RunConfig()
{
    if (!segmentReady)
        return;
    if (process->state() == QProcess::NotRunning) {
        // A Relvane that has ended took the segment's key with it (the
        // segment goes with its last user): the next one attaches to a fresh
        // segment under the same key, holding the line the old one held.
        if (!segment.reopen()) {
            qCDebug(lcRelayLink).noquote() << "WORK_WITH_DNLZ_RK_R: error shared memory - " + segment.errorString();
            segmentReady = false;
            pollTimer->stop();
            return;
        }
        exitWritten = false;
        process->start(QIODevice::ReadWrite);
    }
    running = true;
    pollTimer->start();
}

void Work_With_DNLZ_RK_R::sl_ProcessError(QProcess::ProcessError error)
{
    if (error != QProcess::FailedToStart)
        return;
    running = false;
    const QString reason = process->program() + QStringLiteral(": ") + process->errorString();
    qCDebug(lcRelayLink).noquote() << "WORK_WITH_DNLZ_RK_R: cannot start the relay configurator - " + reason;
    emit sig_RelayStartFailed(reason);
}

void Work_With_DNLZ_RK_R::sl_FinishProcess(int, QProcess::ExitStatus)
{
    running = false;
    // Ended by the signal it is asked or killed with (its quit on SIGTERM ends
    // by that signal), Relvane has not crashed.
    if (!corvalde::ChildProcess::endedAsAsked(*process))
        qCDebug(lcRelayLink).noquote() << "WORK_WITH_DNLZ_RK_R: the relay configurator crashed -"
                                       << process->errorString();
}

void Work_With_DNLZ_RK_R::sl_CheckCommonMemory()
{
    pollTimer->stop();
    QByteArray line;
    const corvalde::SegmentResult result = segment.take(&line, lines::isRequest, kLockTimeoutMs);
    if (result == corvalde::SegmentResult::Unterminated)
        qCDebug(lcRelayLink).noquote() << "SHARED MEMORY: a line without its zero was cleared";
    if (result == corvalde::SegmentResult::Ok) {
        qCDebug(lcRelayLink).noquote() << QStringLiteral("SHARED MEMORY (READ) : ") + now() + QStringLiteral(" : ")
                                              + QString::fromLatin1(line);
        QByteArray request;
        if (corvalde::hexTextToBytes(QString::fromLatin1(line.mid(lines::kPrefixLength)), &request)) {
            emit sig_SendRequestFromRelay(request);
        } else {
            // Relvane waits for exactly one answer to each request it wrote.
            qCDebug(lcRelayLink).noquote() << "SHARED MEMORY: a request that is no hex text -" << line;
            sl_ReceiveAnswerForRelay(QByteArray(lines::kNoAnswer));
        }
    }
    pollTimer->start();
}

Work_With_DNLZ_RK_R::Write Work_With_DNLZ_RK_R::writeLine(const QByteArray &line)
{
    switch (segment.write(line, kLockTimeoutMs)) {
    case corvalde::SegmentResult::Ok:
        qCDebug(lcRelayLink).noquote() << QStringLiteral("SHARED MEMORY (WRITE) : ") + now() + QStringLiteral(" : ")
                                              + QString::fromLatin1(line);
        if (line == lines::commandLine({QLatin1String(kExit)}))
            exitWritten = true;
        return Write::Done;
    case corvalde::SegmentResult::Busy:
    case corvalde::SegmentResult::LockTimeout:
        return Write::Wait;
    default:
        return Write::Refused;
    }
}

// The request of the end to Relvane: "Exit", unless the coordinator's went
// in already or waits among the command lines.
void Work_With_DNLZ_RK_R::askToQuit()
{
    if (!segmentReady)
        return;
    const QStringList exit{QLatin1String(kExit)};
    if (!exitWritten && !specialRetry.contains(exit))
        specialRetry.append(exit);
    flushSpecials();
}

// Command lines still waiting for the segment, "Exit" among them, get a
// bounded chance while the child runs to read the one before. A request
// Relvane writes meanwhile would keep them out: nobody answers it any more,
// it is taken and dropped.
void Work_With_DNLZ_RK_R::flushSpecials()
{
    if (!segmentReady || !process || process->state() == QProcess::NotRunning)
        return;
    int waited = 0;
    while (!specialRetry.isEmpty()) {
        QByteArray request;
        if (writeLine(lines::commandLine(specialRetry.first())) != Write::Wait) {
            specialRetry.removeFirst();
        } else if (segment.take(&request, lines::isRequest, kLockTimeoutMs) == corvalde::SegmentResult::Ok) {
            qCDebug(lcRelayLink).noquote() << "SHARED MEMORY: a request at the end is dropped -"
                                           << QString::fromLatin1(request);
        } else if (waited >= kFlushWaitMs) {
            qCDebug(lcRelayLink).noquote() << "SHARED MEMORY: command lines not written at the end -"
                                           << specialRetry.size();
            return;
        } else {
            corvalde::Clock::system()->sleep(kTimerMs);
            waited += kTimerMs;
        }
    }
}

void Work_With_DNLZ_RK_R::sl_ReceiveAnswerForRelay(QByteArray data)
{
    if (!segmentReady)
        return;
    writeAnswer(data, false);
}

// Waiting lines go oldest first, and a new one waits behind them.
void Work_With_DNLZ_RK_R::writeAnswer(const QByteArray &data, bool queued)
{
    if (!queued && !answerRetry.isEmpty()) {
        answerRetry.append(data);
        return;
    }
    QByteArray line = lines::answerLine(data);
    if (line.size() >= kSegmentSize) {
        // Relvane has no time-out here: the request still gets its one answer.
        qCDebug(lcRelayLink).noquote() << "SHARED MEMORY: an answer too long for the segment goes as Port_Error";
        line = lines::answerLine(QByteArray(lines::kPortError));
    }
    const Write w = writeLine(line);
    if (queued && w != Write::Wait)
        answerRetry.removeFirst();
    if (w == Write::Wait) {
        if (!queued)
            answerRetry.append(data);
        answerRetryTimer->start();
    } else if (w == Write::Refused) {
        qCDebug(lcRelayLink).noquote() << "SHARED MEMORY: answer not written -" << segment.errorString();
    }
}

void Work_With_DNLZ_RK_R::sl_ReceiveSpecialForRelay(QStringList commands)
{
    if (!segmentReady)
        return;
    if (!running && dropsWhileStopped(commands))
        return;
    writeSpecial(commands, false);
}

void Work_With_DNLZ_RK_R::writeSpecial(const QStringList &commands, bool queued)
{
    if (!queued && !specialRetry.isEmpty()) {
        specialRetry.append(commands);
        return;
    }
    const QByteArray line = lines::commandLine(commands);
    if (line.size() >= kSegmentSize) {
        qCDebug(lcRelayLink).noquote() << "SHARED MEMORY: a command too long for the segment is refused -"
                                       << commands.value(0);
        if (queued)
            specialRetry.removeFirst();
        return;
    }
    const Write w = writeLine(line);
    if (queued && w != Write::Wait)
        specialRetry.removeFirst();
    if (w == Write::Wait) {
        if (!queued)
            specialRetry.append(commands);
        specialRetryTimer->start();
    } else if (w == Write::Refused) {
        qCDebug(lcRelayLink).noquote() << "SHARED MEMORY: command not written -" << segment.errorString();
    }
}

void Work_With_DNLZ_RK_R::retryAnswers()
{
    if (answerRetry.isEmpty()) {
        answerRetryTimer->stop();
        return;
    }
    const QByteArray data = answerRetry.first();
    writeAnswer(data, true);
}

void Work_With_DNLZ_RK_R::retrySpecials()
{
    if (specialRetry.isEmpty()) {
        specialRetryTimer->stop();
        return;
    }
    const QStringList commands = specialRetry.first();
    if (!running && dropsWhileStopped(commands)) {
        specialRetry.removeFirst();
        return;
    }
    writeSpecial(commands, true);
}
