// One side of a mailbox on SharedSegment in a process of its own, for
// tst_common_ipc to end as a program of the suite ends:
//   corvalde-segment-holder create|attach KEY SIZE
// It makes or attaches the segment, prints "ready", and takes and lets go of
// the lock every 10 ms, as a mailbox's poll does. It quits on "quit" or at the
// end of its standard input, and on SIGTERM through the suite's own quit;
// either way it detaches and prints "detached". It ends with 1 when it got no
// segment.
//   corvalde-segment-holder serve
// prints "ready" and then does what each line of its standard input says,
// answering with one line:
//   create KEY SIZE [AT NS]  "created", or "error <code> <text>"; at NS
//                            (CLOCK_MONOTONIC) when given, so that two
//                            processes start at the same moment
//   attach KEY SIZE          "attached", or "error <code> <text>"
//   lock MS                  "locked" or "lock-timeout"
//   unlock                   "unlocked"
//   write TEXT               "written <SegmentResult>"
//   take                     "took <text>", or "take <SegmentResult>" when none
//   detach                   "detached"
//   quit
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <unistd.h>

#include "common/core/signalquit.h"
#include "common/ipc/sharedsegment.h"

namespace {

void print(const QByteArray &line)
{
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
}

void waitUntilMonotonic(qint64 ns)
{
    timespec at{time_t(ns / 1000000000), long(ns % 1000000000)};
    while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
}

QByteArray failure(const corvalde::SharedSegment &segment)
{
    return "error " + QByteArray::number(int(segment.error())) + ' ' + segment.errorString().toUtf8();
}

// One command of the serve mode; false on "quit".
bool serve(corvalde::SharedSegment &segment, const QByteArray &line)
{
    const QList<QByteArray> words = line.split(' ');
    const QByteArray &command = words.first();
    if (command == "create" && words.size() >= 3) {
        if (words.size() == 5 && words.at(3) == "AT")
            waitUntilMonotonic(words.at(4).toLongLong());
        const bool made = segment.create(QString::fromUtf8(words.at(1)), words.at(2).toInt());
        print(made ? QByteArray("created") : failure(segment));
    } else if (command == "attach" && words.size() == 3) {
        const bool attached = segment.attach(QString::fromUtf8(words.at(1)), words.at(2).toInt());
        print(attached ? QByteArray("attached") : failure(segment));
    } else if (command == "lock" && words.size() == 2) {
        print(segment.lock(words.at(1).toInt()) ? "locked" : "lock-timeout");
    } else if (command == "unlock") {
        segment.unlock();
        print("unlocked");
    } else if (command == "write") {
        print("written " + QByteArray::number(int(segment.write(line.mid(6)))));
    } else if (command == "take") {
        QByteArray message;
        const corvalde::SegmentResult result = segment.take(&message);
        print(result == corvalde::SegmentResult::Ok ? "took " + message : "take " + QByteArray::number(int(result)));
    } else if (command == "detach") {
        segment.detach();
        print("detached");
    } else if (command == "quit") {
        return false;
    } else {
        print("unknown " + line);
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    corvalde::SignalQuit::install();
    const QStringList args = app.arguments();
    const bool serving = args.size() == 2 && args.at(1) == QLatin1String("serve");
    if (args.size() != 4 && !serving)
        return 2;
    corvalde::SharedSegment segment;
    QTimer poll;
    if (!serving) {
        const int size = args.at(3).toInt();
        const bool ready = args.at(1) == QLatin1String("create") ? segment.create(args.at(2), size)
                                                                  : segment.attach(args.at(2), size);
        if (!ready) {
            print(failure(segment));
            return 1;
        }
        QObject::connect(&poll, &QTimer::timeout, [&segment] {
            if (segment.lock(50))
                segment.unlock();
        });
        poll.start(10);
    }
    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char bytes[4096];
        const ssize_t n = ::read(STDIN_FILENO, bytes, sizeof bytes);
        bool goOn = n > 0;
        if (goOn)
            pending.append(bytes, int(n));
        int end;
        while (goOn && (end = pending.indexOf('\n')) >= 0) {
            const QByteArray line = pending.left(end);
            pending.remove(0, end + 1);
            goOn = serving ? serve(segment, line) : !line.startsWith("quit");
        }
        if (!goOn) {
            input.setEnabled(false);
            app.quit();
        }
    });
    print("ready");
    app.exec();
    poll.stop();
    segment.detach();
    print("detached");
    return 0;
}
