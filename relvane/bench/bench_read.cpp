// The stand-alone read of configuration and scripts (166 requests) through the
// main window, the operation engine and a Transmitter to the relay-block
// simulator over a pseudo-terminal, beside the sum of bare write/read round
// trips of the same frames over a pseudo-terminal in the same run. The read
// starts on a window at rest, as a user's does: what the adoption's search and
// read left to draw is drawn, and the timers they started have run, before
// the clock starts.
//   bench_relvane_read [runs]
#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "common/ui/dialogs.h"
#include "relvane/link/link_thread.h"
#include "relvane/link/protocol_dnlz_rk_r.h"
#include "relvane/link/transmitter.h"
#include "relvane/ui/mainwindow.h"
#include "testing/sim/ptypair.h"
#include "testing/sim/radio/radiosystemsim.h"

namespace {

constexpr quint8 kAddress = 1;
// Firmware 9.8: script format 98, so the read ends without names.
constexpr quint16 kFirmware = 0x0908;
// Long enough for the window's slowest follow-up of a read (the script panel's
// hand-over, 300 ms) and its painting.
constexpr int kSettleMs = 500;

// Answers every question with a cancel: the bench asks nothing.
class SilentDialogs : public corvalde::WidgetDialogs
{
public:
    int choice(QWidget *, const QString &, const QString &, const QStringList &, int escapeAnswer,
               const std::function<void(QMessageBox &)> &) override
    {
        return escapeAnswer;
    }
};

QList<QByteArray> readFrames()
{
    QList<QByteArray> frames;
    for (int part = 0; part < 8; ++part)
        frames << protocol_DNLZ_RK_R::Request_Read_Config(kAddress, 0, quint8(part)).Get_Request();
    for (int block = 1; block <= 63; ++block)
        for (int part = 0; part < 2; ++part)
            frames << protocol_DNLZ_RK_R::Request_Read_Config(kAddress, quint8(block), quint8(part)).Get_Request();
    for (int script = 0; script < 32; ++script)
        frames << protocol_DNLZ_RK_R::Request_Read_Script(kAddress, quint8(script)).Get_Request();
    return frames;
}

void presentBlock(corvalde::sim::RadioSystemSim &sim)
{
    sim.presentRelayBlock();
    sim.relayVersion = kFirmware;
    sim.busyChannels.clear(); // no terminals: the search is short
}

// Milliseconds of one read through the window; *requests counts the reads sent.
double runWindow(int *requests, int *errors)
{
    QThread deviceThread;
    auto *sim = new corvalde::sim::RadioSystemSim;
    presentBlock(*sim);
    sim->start();
    sim->moveToThread(&deviceThread);
    QObject::connect(&deviceThread, &QThread::finished, sim, &QObject::deleteLater);
    deviceThread.start();

    Link_Thread link = Make_Link_Thread();
    QTemporaryDir settings;
    QByteArray program("Relvane"), language("ENG");
    char *argv[] = {program.data(), language.data(), nullptr};
    double ms = -1;
    {
        MainWindow window(settings.path(), 2, argv);
        QSignalSpy state(link.transmitter.data(), &Transmitter::sig_SendStatePort);
        Transmitter *t = link.transmitter.data();
        const QString path = sim->portPath();
        QMetaObject::invokeMethod(t, [t, path] { t->sl_initialization(t, path); }, Qt::QueuedConnection);
        QElapsedTimer wait;
        wait.start();
        while (wait.elapsed() < 10000 && state.isEmpty())
            state.wait(100);
        // Adoption: the search and the read it starts.
        QSignalSpy finished(&window, &MainWindow::sig_Sequence_Finished);
        window.sl_SET_TRANSMITTER(link.thread, link.transmitter);
        while (wait.elapsed() < 60000 && (finished.isEmpty() || window.Is_Sequence_Running()))
            finished.wait(100);
        QTest::qWait(kSettleMs);
        int sent = 0;
        QObject::connect(&window, &MainWindow::sig_Send_Message_In_Port, &window, [&sent] { ++sent; });
        finished.clear();
        QElapsedTimer read;
        read.start();
        window.sl_Start_Read_Config_And_Script();
        while (read.elapsed() < 60000 && window.Is_Sequence_Running())
            finished.wait(100);
        ms = read.nsecsElapsed() / 1e6;
        *requests = sent;
        *errors = 0;
        for (int i = 0; i < window.Get_List_Status()->count(); ++i)
            *errors += window.Get_List_Status()->item(i)->text().contains(QLatin1String("ERROR"));
    }
    link = Link_Thread();
    deviceThread.quit();
    deviceThread.wait(3000);
    return ms;
}

// The block's line: 57600 baud, each byte 10 bits (start, eight data bits, stop).
constexpr double kLineBaud = 57600;
constexpr double kBitsPerByte = 10;

// The same frames and answers over a bare pty: one thread writes a request and
// reads its answer, the other answers with the precomputed frame. *wireMs: the
// time the same requests and answers take on the block's line.
double runBare(double *wireMs)
{
    const QList<QByteArray> requests = readFrames();
    corvalde::sim::RadioSystemSim table;
    presentBlock(table);
    QList<QByteArray> answers;
    qint64 bytes = 0;
    for (const QByteArray &r : requests) {
        answers << table.answerTo(r);
        bytes += r.size() + answers.last().size();
    }
    *wireMs = bytes * kBitsPerByte / kLineBaud * 1000;

    corvalde::sim::PtyPair pty;
    pty.open();
    const int client = ::open(pty.portPath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    std::atomic<bool> stop{false};
    QThread *device = QThread::create([&] {
        QByteArray in;
        char buf[512];
        int next = 0;
        pollfd p{pty.masterFd(), POLLIN, 0};
        while (!stop && next < requests.size()) {
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const ssize_t n = ::read(pty.masterFd(), buf, sizeof buf);
            if (n <= 0)
                continue;
            in.append(buf, int(n));
            while (next < requests.size() && in.size() >= requests.at(next).size()) {
                in.remove(0, requests.at(next).size());
                const QByteArray &a = answers.at(next++);
                (void)::write(pty.masterFd(), a.constData(), size_t(a.size()));
            }
        }
    });
    device->start();
    qint64 sum = 0;
    QThread *host = QThread::create([&] {
        char buf[512];
        for (int i = 0; i < requests.size(); ++i) {
            QElapsedTimer one;
            one.start();
            (void)::write(client, requests.at(i).constData(), size_t(requests.at(i).size()));
            int got = 0;
            pollfd p{client, POLLIN, 0};
            while (got < answers.at(i).size() && ::poll(&p, 1, 1000) > 0) {
                const ssize_t n = ::read(client, buf, sizeof buf);
                if (n <= 0)
                    break;
                got += int(n);
            }
            sum += one.nsecsElapsed();
        }
    });
    host->start();
    host->wait();
    stop = true;
    device->wait();
    delete host;
    delete device;
    ::close(client);
    return sum / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    SilentDialogs dialogs;
    corvalde::Dialogs::setInstance(&dialogs);
    const int runs = argc > 1 ? qMax(1, atoi(argv[1])) : 5;
    QTextStream out(stdout);
    int bad = 0;
    QList<double> ratios;
    QList<double> shares; // the window's added time over the wire time
    double wire = 0;
    double bestWindow = 0;
    double bestBare = 0;
    for (int run = 0; run < runs; ++run) {
        int requests = 0;
        int errors = 0;
        const double window = runWindow(&requests, &errors);
        const double bare = runBare(&wire);
        bad += requests != 166 || errors != 0;
        if (bare > 0)
            ratios << window / bare;
        shares << (window - bare) / wire;
        bestWindow = run == 0 ? window : qMin(bestWindow, window);
        bestBare = run == 0 ? bare : qMin(bestBare, bare);
        out << QStringLiteral("run %1: window read %2 ms, %3 requests (%4 error lines); bare round trips %5 ms; "
                              "ratio %6; added %7 ms, %8% of the wire time\n")
                   .arg(run + 1)
                   .arg(window, 0, 'f', 1)
                   .arg(requests)
                   .arg(errors)
                   .arg(bare, 0, 'f', 1)
                   .arg(bare > 0 ? window / bare : 0, 0, 'f', 2)
                   .arg(window - bare, 0, 'f', 1)
                   .arg(100 * shares.last(), 0, 'f', 1);
        out.flush();
    }
    // The machine may be shared: the median run says more than any single one.
    std::sort(ratios.begin(), ratios.end());
    std::sort(shares.begin(), shares.end());
    if (!ratios.isEmpty()) {
        out << QStringLiteral("median ratio: %1 (goal: within 3)\n").arg(ratios.at(ratios.size() / 2), 0, 'f', 2);
        out << QStringLiteral("wire time at %1 baud, 10 bits a byte, requests and answers: %2 ms\n")
                   .arg(kLineBaud, 0, 'f', 0)
                   .arg(wire, 0, 'f', 1);
        out << QStringLiteral("median added time: %1% of the wire time (goal: below 5%)\n")
                   .arg(100 * shares.at(shares.size() / 2), 0, 'f', 1);
        out << QStringLiteral("best window %1 ms / best bare %2 ms: %3\n")
                   .arg(bestWindow, 0, 'f', 1)
                   .arg(bestBare, 0, 'f', 1)
                   .arg(bestBare > 0 ? bestWindow / bestBare : 0, 0, 'f', 2);
    }
    corvalde::Dialogs::setInstance(nullptr);
    return bad ? 1 : 0;
}
