// The engine's side of the Relvane mailbox as a separate process:
//   corvalde-mailbox-peer KEY
// creates the segment under KEY, prints "ready KEY", and then obeys one
// command a line on standard input:
//   send <line>    queue a "0: " or "1: " line for the empty segment
//   plant <line>   put any line into the empty segment (a stale line)
//   fill           fill the empty segment with 'x' and no zero
//   hold | take    leave "2: " lines in the segment / take them again
//   lock | unlock  take the segment's lock and keep it / let it go
//   show           print the segment's line
//   relay          answer every "2: " request as the runner's relay block does
//   quit           detach and end (so does the end of standard input)
// It prints "wrote: <line>" for every line written, "request: <line>" for
// every "2: " line taken, "segment: <line>" (or "segment-unterminated") for
// show and "error: <text>" for a refused command.
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "common/core/logpattern.h"
#include "testing/sim/mailbox/mailboxpeer.h"
#include "testing/sim/radio/radiosystemsim.h"

using corvalde::sim::MailboxPeer;
using corvalde::sim::RadioSystemSim;

namespace {
void print(const QByteArray &line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void obey(MailboxPeer &peer, const QByteArray &command)
{
    const int blank = command.indexOf(' ');
    const QByteArray verb = blank < 0 ? command : command.left(blank);
    const QByteArray rest = blank < 0 ? QByteArray() : command.mid(blank + 1);
    if (verb == "send") {
        if (!peer.send(rest))
            print("error: refused " + rest);
    } else if (verb == "plant") {
        if (!peer.plant(rest))
            print("error: segment busy");
    } else if (verb == "fill") {
        if (!peer.fillWithoutZero('x'))
            print("error: segment busy");
    } else if (verb == "hold") {
        peer.setTakeRequests(false);
        print("holding");
    } else if (verb == "take") {
        peer.setTakeRequests(true);
        print("taking");
    } else if (verb == "lock") {
        print(peer.holdLock() ? "locked" : "error: lock failed");
    } else if (verb == "unlock") {
        peer.releaseLock();
        print("unlocked");
    } else if (verb == "show") {
        bool terminated = true;
        const QByteArray line = peer.segmentLine(&terminated);
        print(terminated ? "segment: " + line : QByteArray("segment-unterminated"));
    } else if (verb == "relay") {
        static RadioSystemSim *block = nullptr;
        if (!block) {
            block = new RadioSystemSim(&peer);
            block->presentRelayBlock();
            QObject::connect(&peer, &MailboxPeer::requestTaken, block, [&peer](const QByteArray &, const QByteArray &frame) {
                const QByteArray answer = block->answerTo(frame);
                if (!answer.isEmpty())
                    peer.send("1: " + MailboxPeer::encodeHex(answer));
            });
        }
        print("relay");
    } else if (verb == "quit") {
        QCoreApplication::quit();
    } else if (!verb.isEmpty()) {
        print("error: unknown command " + verb);
    }
}
} // namespace

int main(int argc, char *argv[])
{
    corvalde::installLogPattern();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2 || args.at(1).isEmpty()) {
        QTextStream(stderr) << "usage: corvalde-mailbox-peer KEY" << Qt::endl;
        return 2;
    }
    MailboxPeer peer;
    QString error;
    if (!peer.create(args.at(1), &error)) {
        print("error: " + error.toLocal8Bit());
        return 1;
    }
    QObject::connect(&peer, &MailboxPeer::lineWritten, [](const QByteArray &line) { print("wrote: " + line); });
    QObject::connect(&peer, &MailboxPeer::requestTaken,
                     [](const QByteArray &line, const QByteArray &) { print("request: " + line); });

    // Standard input is read in a thread of its own; each line is carried out
    // in the main thread, in order.
    std::thread reader([&app, &peer] {
        std::string line;
        while (std::getline(std::cin, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            const QByteArray command = QByteArray::fromStdString(line);
            QMetaObject::invokeMethod(&peer, [&peer, command] { obey(peer, command); }, Qt::QueuedConnection);
        }
        QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    reader.detach();
    print("ready " + args.at(1).toLocal8Bit());
    const int rc = app.exec();
    peer.close();
    std::fflush(stdout);
    // The reader thread may still sit in getline(); end without running the
    // destructors it could race with.
    std::_Exit(rc);
}
