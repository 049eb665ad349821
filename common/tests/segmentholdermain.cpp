// One side of a mailbox on SharedSegment in a process of its own, for
// tst_common_ipc to end as a program of the suite ends:
//   corvalde-segment-holder create|attach KEY SIZE
// It makes or attaches the segment, prints "ready", and takes and lets go of
// the lock every 10 ms, as a mailbox's poll does. It quits on "quit" or at the
// end of its standard input, and on SIGTERM through the suite's own quit;
// either way it detaches and prints "detached". It ends with 1 when it got no
// segment.
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

#include "common/core/signalquit.h"
#include "common/ipc/sharedsegment.h"

namespace {

void print(const char *line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    corvalde::SignalQuit::install();
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 2;
    corvalde::SharedSegment segment;
    const int size = args.at(3).toInt();
    const bool ready = args.at(1) == QLatin1String("create") ? segment.create(args.at(2), size)
                                                              : segment.attach(args.at(2), size);
    if (!ready) {
        std::printf("error: %s\n", qPrintable(segment.errorString()));
        return 1;
    }
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&segment] {
        if (segment.lock(50))
            segment.unlock();
    });
    poll.start(10);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&app, &input] {
        char line[64];
        const ssize_t n = ::read(STDIN_FILENO, line, sizeof line - 1);
        if (n <= 0 || QByteArray(line, int(n)).startsWith("quit")) {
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
