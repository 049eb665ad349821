#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "common/core/childprocess.h"

namespace corvalde::testing {

// A helper program that takes commands on standard input and answers with
// lines on standard output (the mailbox peers); its lines are collected as
// they come.
class LineProcess : public QObject
{
    Q_OBJECT
public:
    ChildProcess proc;
    QList<QByteArray> lines;

    ~LineProcess() override;

    // Starts the built program and waits for a line beginning with readyPrefix.
    bool start(const QString &program, const QStringList &args, const QByteArray &readyPrefix);
    // Closes its input and waits a bounded time, then kills it.
    void stop();
    void command(const QByteArray &c);
    bool waitLine(const QByteArray &line, int ms = 3000);
    bool waitPrefix(const QByteArray &prefix, int ms = 3000);
    // The rest of every line that begins with prefix, in order.
    QList<QByteArray> withPrefix(const QByteArray &prefix) const;
    // Sends c and returns the first line after it that begins with replyPrefix
    // (empty after a bounded wait).
    QByteArray ask(const QByteArray &c, const QByteArray &replyPrefix);

private:
    QByteArray m_buffer;
};

// The first line of p's standard output that begins with prefix, read as the
// lines come; empty when p ended or ms passed first.
QByteArray waitForLine(QProcess &p, const QByteArray &prefix, int ms);

} // namespace corvalde::testing
