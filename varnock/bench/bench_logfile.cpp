// LogFile on a full ring: startLog's scan of 100 000 lines (15.2 MB) beside a
// bare QFile line read of the same file, and 100 000 eventLog lines beside a
// bare write-and-flush of as many 152-byte lines. Goal: within 1.5x of each.
//   bench_varnock_logfile [rounds]
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>

#include "varnock/link/logfile.h"

namespace {

QTextStream out(stdout);

constexpr qint64 kLines = LogFile::kRingLines;

// The index counts milliseconds: 61001 gives "2024/03/01 00:01:01:001 ". The day wraps after 28,
// so the date stays a valid one for large indexes.
QByteArray ringLine(qint64 index)
{
    QByteArray l = QStringLiteral("2024/03/%1 %2:%3:%4:%5 ")
                       .arg(1 + int(index / 86400000) % 28, 2, 10, QLatin1Char('0'))
                       .arg(index / 3600000 % 24, 2, 10, QLatin1Char('0'))
                       .arg(index / 60000 % 60, 2, 10, QLatin1Char('0'))
                       .arg(index / 1000 % 60, 2, 10, QLatin1Char('0'))
                       .arg(index % 1000, 3, 10, QLatin1Char('0'))
                       .toLatin1();
    l += "Координатор 1: Пожар | Адрес 12 | ";
    // size() counts bytes, and a Cyrillic letter takes two in UTF-8, so the padding brings the
    // line to kLineWidth bytes, not letters. Equal lengths make the file a regular ring.
    l.append(LogFile::kLineWidth - l.size(), ' ');
    return l + "\r\n";
}

bool writeRing(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (qint64 i = 0; i < kLines; ++i)
        f.write(ringLine(i).left(LogFile::kLinePitch));
    return f.error() == QFile::NoError;
}

// The list is taken by value, so sorting leaves the caller's order alone. It must not be empty,
// and for an even count the upper middle value is returned: of four, the third.
double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

double timeMs(const std::function<void()> &f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // An argument that is no number converts to 0 and is raised to 1, so each list holds at least
    // one value when the medians are taken.
    const int rounds = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 5;
    QTemporaryDir dir;
    // startLog is given only the name "COM1" and no folder, so the working folder has to be the
    // one where the prepared COM1_log.txt lies.
    if (!dir.isValid() || !QDir::setCurrent(dir.path())) {
        out << "no temporary folder\n";
        return 1;
    }
    const QString logPath = dir.filePath(QStringLiteral("COM1_log.txt"));
    const QString barePath = dir.filePath(QStringLiteral("bare.txt"));
    const QString text = QStringLiteral("Координатор 1: Пожар | Адрес 12 | Модель ИП-212 | Зона 3 | ");

    QList<double> scan, bareRead, logWrite, bareWrite;
    qint64 barePosition = 0;
    for (int r = 0; r < rounds; ++r) {
        // Both files are written anew in each round, since the two write measurements at its end
        // alter them.
        if (!writeRing(logPath) || !writeRing(barePath)) {
            out << "cannot write the ring\n";
            return 1;
        }
        LogFile log;
        scan << timeMs([&] { log.startLog(QStringLiteral("COM1")); });
        if (!log.isOpen()) {
            out << "the log did not open\n";
            return 1;
        }
        bareRead << timeMs([&] {
            QFile f(barePath);
            if (!f.open(QIODevice::ReadOnly))
                return;
            qint64 lines = 0;
            while (!f.atEnd()) {
                const QByteArray l = f.readLine();
                if (l.size() >= 23)
                    ++lines;
            }
            // The count is checked against kLines after the rounds, which shows whether the bare
            // read really went through the whole file.
            barePosition = lines;
        });
        logWrite << timeMs([&] {
            for (qint64 i = 0; i < kLines; ++i)
                log.eventLog(text);
        });
        bareWrite << timeMs([&] {
            QFile f(barePath);
            // ReadWrite does not truncate, so the lines overwrite the existing ones from the start
            // of the file and its size stays the same.
            if (!f.open(QIODevice::ReadWrite))
                return;
            // The line is built once, outside the loop, so the baseline holds the writes and
            // flushes but not the cost of formatting each line.
            const QByteArray l = ringLine(0).left(LogFile::kLinePitch);
            for (qint64 i = 0; i < kLines; ++i) {
                f.write(l);
                f.flush();
            }
        });
    }
    if (barePosition != kLines)
        out << "bare read counted " << barePosition << " lines\n";
    const double s = median(scan), br = median(bareRead), w = median(logWrite), bw = median(bareWrite);
    out << "rounds: " << rounds << ", median ms\n";
    out << QStringLiteral("startLog scan of %1 lines: %2 ms; bare QFile line read: %3 ms; ratio %4\n")
               .arg(kLines)
               .arg(s, 0, 'f', 1)
               .arg(br, 0, 'f', 1)
               .arg(s / br, 0, 'f', 2);
    out << QStringLiteral("eventLog of %1 lines: %2 ms; bare write-and-flush: %3 ms; ratio %4\n")
               .arg(kLines)
               .arg(w, 0, 'f', 1)
               .arg(bw, 0, 'f', 1)
               .arg(w / bw, 0, 'f', 2);
    // The goal is only printed for comparison: a scan of 30 ms beside a bare read of 20 ms shows
    // ratio 1.50, and a higher ratio still ends with exit code 0.
    out << "goal: within 1.5x\n";
    return 0;
}
