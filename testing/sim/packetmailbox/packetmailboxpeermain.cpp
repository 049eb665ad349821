// One side of the Varnock / Nebrix packet mailbox as a separate process:
//   corvalde-packet-mailbox-peer create KEY SIZE   (a segment of SIZE + 16 bytes)
//   corvalde-packet-mailbox-peer attach KEY
// prints "ready KEY SEGMENT-SIZE" (or "error: <text>" and ends with 1), then
// obeys one command a line on standard input:
//   send <text>             queue a payload text
//   answer <text> <reply>   whenever <text> arrives, send <reply> back
//   expect <text>           print "expected <text>" once it has arrived
//                           (at once if it already has), "error: not received
//                           <text>" after 5 s
//   hold | take             leave the other side's messages in the segment / take them
//   dump                    print "segment: <text>" (up to the zero) or "segment-unterminated"
//   plant <text>            put <text> and a zero into the segment as they stand
//   fill                    fill the segment with 'x' and no zero
//   lock <ms>               hold the segment's lock for <ms> ms: prints "locked",
//                           then "unlocked"
//   fog                     answer every text as a fog generator does: the text
//                           is a request frame in hex, the reply its answer in
//                           hex (none for a text that is no frame or a bad CRC)
//   fog-status <hex>        the flags byte of the fog generator's status record
//   fog-dip <hex>           the fog generator's DIP switch byte
//   fog-writes              print "writes <n> <block hex>": configuration writes
//                           stored and the block held now
//   child <address> <path>  start the program at <path> as Varnock starts its
//                           child: "ASH", the key and <address>, in the current
//                           folder; prints "child-started" (or "error: child
//                           <reason>") and, once it has ended, "child-finished
//                           <exit code> normal", "child-finished <signal>
//                           asked" for one that ended by the signal it is
//                           asked to end with, once its quit has run (as
//                           ChildProcess::endedAsAsked takes it), else
//                           "child-finished <code> crash"
//   end-child               end it as Varnock does: SIGTERM, killed after 10 s
//   quit                    detach and end (so does the end of standard input);
//                           a running child is ended first
// It prints "received <sequence> <text>" and "header <sequence> <header>" (the
// 32 characters as they stood) for every text taken and "wrote <sequence>
// <text>" for every text written.
#include <QCoreApplication>
#include <QPointer>
#include <QProcess>
#include <QTextStream>
#include <QTimer>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "common/core/childprocess.h"
#include "common/core/logpattern.h"
#include "testing/sim/fog/foggeneratorsim.h"
#include "testing/sim/packetmailbox/packetmailboxpeer.h"

using corvalde::sim::FogGeneratorLogic;
using corvalde::sim::PacketMailboxPeer;

namespace {
constexpr int kExpectMs = 5000;
constexpr int kChildStopMs = 10000;

void print(const QByteArray &line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QByteArray firstWord(const QByteArray &text, QByteArray *rest)
{
    const int blank = text.indexOf(' ');
    *rest = blank < 0 ? QByteArray() : text.mid(blank + 1);
    return blank < 0 ? text : text.left(blank);
}

void expect(PacketMailboxPeer &peer, const QByteArray &text)
{
    if (peer.received().contains(text)) {
        print("expected " + text);
        return;
    }
    auto *timer = new QTimer(&peer);
    timer->setSingleShot(true);
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(&peer, &PacketMailboxPeer::textReceived, timer,
                                   [timer, text, connection](const QByteArray &got, quint32) {
                                       if (got != text)
                                           return;
                                       QObject::disconnect(*connection);
                                       print("expected " + text);
                                       timer->deleteLater();
                                   });
    QObject::connect(timer, &QTimer::timeout, timer, [timer, text, connection] {
        QObject::disconnect(*connection);
        print("error: not received " + text);
        timer->deleteLater();
    });
    timer->start(kExpectMs);
}

bool isHexText(const QByteArray &text)
{
    if (text.isEmpty() || text.size() % 2 != 0)
        return false;
    for (const char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

// The fog generator behind the mailbox, once "fog" has been given.
FogGeneratorLogic &fogDevice()
{
    static FogGeneratorLogic device;
    return device;
}

QByteArray fogReply(const QByteArray &text)
{
    if (!isHexText(text))
        return QByteArray();
    QByteArray input = QByteArray::fromHex(text);
    QByteArray frame;
    if (!fogDevice().takeFrame(input, &frame))
        return QByteArray();
    return fogDevice().answer(frame).toHex();
}

// The child program, once "child" has been given, until it is ended.
QPointer<QProcess> g_child;

void startChild(PacketMailboxPeer &peer, const QByteArray &rest)
{
    QByteArray path;
    const QByteArray address = firstWord(rest, &path);
    if (g_child) {
        print("error: child already started");
        return;
    }
    QProcess *child = new corvalde::ChildProcess(&peer);
    g_child = child;
    g_child->setStandardOutputFile(QProcess::nullDevice());
    g_child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(g_child, &QProcess::started, [] { print("child-started"); });
    QObject::connect(g_child, &QProcess::errorOccurred, [child](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            print("error: child " + child->errorString().toLocal8Bit());
    });
    QObject::connect(g_child, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished),
                     [](int code, QProcess::ExitStatus status) {
                         const char *how = status == QProcess::NormalExit ? " normal"
                                           : corvalde::ChildProcess::endedAsAsked(*g_child) ? " asked"
                                                                                             : " crash";
                         print("child-finished " + QByteArray::number(code) + how);
                     });
    g_child->start(QString::fromLocal8Bit(path),
                   {QStringLiteral("ASH"), peer.key(), QString::fromLocal8Bit(address)});
}

void endChild()
{
    if (!g_child || g_child->state() == QProcess::NotRunning)
        return;
    corvalde::ChildProcess::release(g_child, kChildStopMs);
}

void obey(PacketMailboxPeer &peer, const QByteArray &command)
{
    QByteArray rest;
    const QByteArray verb = firstWord(command, &rest);
    if (verb == "send") {
        if (!peer.send(rest))
            print("error: refused " + rest);
    } else if (verb == "answer") {
        QByteArray reply;
        const QByteArray request = firstWord(rest, &reply);
        peer.addAnswer(request, reply);
        print("answering " + request);
    } else if (verb == "expect") {
        expect(peer, rest);
    } else if (verb == "hold") {
        peer.setTake(false);
        print("holding");
    } else if (verb == "take") {
        peer.setTake(true);
        print("taking");
    } else if (verb == "dump") {
        bool terminated = false;
        const QByteArray text = peer.segmentText(&terminated);
        print(terminated ? "segment: " + text : QByteArray("segment-unterminated"));
    } else if (verb == "plant") {
        print(peer.plant(rest) ? QByteArray("planted") : QByteArray("error: cannot plant"));
    } else if (verb == "fill") {
        print(peer.fillWithoutZero('x') ? QByteArray("filled") : QByteArray("error: cannot fill"));
    } else if (verb == "lock") {
        print(peer.holdLock(rest.toInt()) ? QByteArray("locked") : QByteArray("error: cannot lock"));
    } else if (verb == "fog") {
        peer.setResponder(fogReply);
        print("fog");
    } else if (verb == "fog-status") {
        fogDevice().setStatusByte(quint8(rest.toUInt(nullptr, 16)));
        print("fog-status " + rest);
    } else if (verb == "fog-dip") {
        fogDevice().setDip(quint8(rest.toUInt(nullptr, 16)));
        print("fog-dip " + rest);
    } else if (verb == "child") {
        startChild(peer, rest);
    } else if (verb == "end-child") {
        endChild();
    } else if (verb == "fog-writes") {
        print("writes " + QByteArray::number(fogDevice().configurationWrites()) + ' '
              + fogDevice().configuration().toHex());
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
    const bool create = args.size() == 4 && args.at(1) == QLatin1String("create");
    const bool attach = args.size() == 3 && args.at(1) == QLatin1String("attach");
    bool sizeOk = true;
    const int size = create ? args.at(3).toInt(&sizeOk) : 0;
    if ((!create && !attach) || args.at(2).isEmpty() || !sizeOk || size < 0) {
        QTextStream(stderr) << "usage: corvalde-packet-mailbox-peer create KEY SIZE | attach KEY" << Qt::endl;
        return 2;
    }
    PacketMailboxPeer peer;
    QString error;
    if (!(create ? peer.create(args.at(2), size, &error) : peer.attach(args.at(2), &error))) {
        print("error: " + error.toLocal8Bit());
        return 1;
    }
    QObject::connect(&peer, &PacketMailboxPeer::textReceived, [&peer](const QByteArray &text, quint32 sequence) {
        print("received " + QByteArray::number(sequence) + ' ' + text);
        print("header " + QByteArray::number(sequence) + ' ' + peer.lastTakenHeader());
    });
    QObject::connect(&peer, &PacketMailboxPeer::lockReleased, [] { print("unlocked"); });
    QObject::connect(&peer, &PacketMailboxPeer::textWritten, [](const QByteArray &text, quint32 sequence) {
        print("wrote " + QByteArray::number(sequence) + ' ' + text);
    });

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
    print("ready " + args.at(2).toLocal8Bit() + ' ' + QByteArray::number(peer.size()));
    const int rc = app.exec();
    corvalde::ChildProcess::end(g_child, kChildStopMs);
    peer.close();
    std::fflush(stdout);
    // The reader thread may still sit in getline(); end without running the
    // destructors it could race with.
    std::_Exit(rc);
}
