#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>

#include "common/ipc/sharedsegment.h"

class QTimer;

namespace corvalde {
class WorkerThread;
}

// The engine's side of the Relvane mailbox: it owns the segment and the
// Relvane child process, takes Relvane's "2: " requests for the port and
// writes the device's answers ("1: ") and the coordinator's commands ("0: ")
// back, one line at a time, only into an empty segment. Lives in a thread
// of its own and is reached only by queued signals.
class Work_With_DNLZ_RK_R : public QObject
{
    Q_OBJECT
public:
    static constexpr int kSegmentSize = 1024;
    static constexpr int kTimerMs = 10;
    // Bounded: a peer that holds the lock costs a tick, never the thread.
    static constexpr int kLockTimeoutMs = 5;
    // Relvane's own quit on "Exit" (its event log closed, its mailbox
    // detached) before SIGTERM asks again, and as long again before a kill.
    static constexpr int kRelvaneQuitMs = 1500;
    // Beyond its two waits, what the link's end may take (the kill's reap,
    // the segment's detach): the link's thread waits for all of it, so that
    // the link ends in its thread and the thread with it.
    static constexpr int kEndSlackMs = 1000;

    Work_With_DNLZ_RK_R(const QString &key, const QString &deviceName, const QString &firmwareVersion,
                        QObject *parent = nullptr);
    ~Work_With_DNLZ_RK_R() override;

    // The link in a worker thread of its own, its initialization queued
    // there; the thread's stop waits for the link's whole end.
    static std::unique_ptr<corvalde::WorkerThread> startInThread(Work_With_DNLZ_RK_R *link);

    bool isRunning() const { return running; }
    bool isSegmentReady() const { return segmentReady; }

    // How long the link's end waits for Relvane's own quit, each step.
    int relvaneQuitMs = kRelvaneQuitMs;

signals:
    void sig_SendRequestFromRelay(QByteArray data);
    // The child program could not be started.
    void sig_RelayStartFailed(QString reason);

public slots:
    void initialization();
    void sl_RunConfig();
    void sl_ReceiveAnswerForRelay(QByteArray data);
    void sl_ReceiveSpecialForRelay(QStringList commands);

private slots:
    void sl_CheckCommonMemory();
    void sl_FinishProcess(int exitCode, QProcess::ExitStatus status);
    void sl_ProcessError(QProcess::ProcessError error);
    void retryAnswers();
    void retrySpecials();

private:
    // What became of one line.
    enum class Write { Done, Wait, Refused };
    Write writeLine(const QByteArray &line);
    void writeAnswer(const QByteArray &data, bool queued);
    void writeSpecial(const QStringList &commands, bool queued);
    void flushSpecials();
    void askToQuit();

    bool running = false;
    bool segmentReady = false;
    bool exitWritten = false; // "Exit" went into the segment for the Relvane now running
    QProcess *process = nullptr;
    QString deviceName;
    QString firmwareVersion;
    QString key;
    corvalde::SharedSegment segment;
    QTimer *pollTimer = nullptr;
    QTimer *answerRetryTimer = nullptr;
    QTimer *specialRetryTimer = nullptr;
    QList<QByteArray> answerRetry;
    QList<QStringList> specialRetry;
};
