/*
 * Checks how a LogFile keeps a text log as a ring of 100000 fixed-size lines, by comparing the
 * bytes it leaves on disk with bytes built here independently. The helpers build line images and
 * whole rings, and read a file back into texts or a resume position. Most tests start a log
 * through started(), write with eventLog() and then compare both the file and nextLineIndex(), so
 * the bytes and the object's own position must agree. Log names are relative, so the tests depend
 * on init() having made a fresh temporary folder the current one.
 */
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>

#include <memory>

#include "testing/support/diskfaults.h"
#include "testing/support/logcapture.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"
#include "varnock/link/logfile.h"

using corvalde::testing::FullDisk;
using corvalde::testing::LogCapture;
using corvalde::testing::TempFolder;
using corvalde::testing::WriteLimit;

namespace {
// 23 bytes of stamp, 1 blank, 126 bytes of text and 2 of CR LF make 152. Line k therefore starts
// at byte k * 152 and its text 24 bytes later, which the offsets in the tests rely on.
constexpr int kPitch = 152;
// Valid positions are 0 to 99999. A full ring is 15200000 bytes, so the casts of byte offsets to
// int do not overflow.
constexpr qint64 kRing = 100000;

// A ring line as the file holds it: stamp, blank, text padded to 150, CR LF.
QByteArray line(const QByteArray &stamp, const QByteArray &text = "x")
{
    // The text may have at most 126 bytes after a 23-byte stamp, or no room is left for the
    // padding.
    QByteArray l = stamp + ' ' + text;
    l.append(150 - l.size(), ' ');
    return l + "\r\n";
}

// The index is taken as milliseconds since midnight: 40 gives 00:00:00:040 and 99999 gives
// 00:01:39:999. Stamps repeat only after 86400000, far beyond the ring's size.
QByteArray stampOf(int year, int index)
{
    // Distinct, increasing with index within a year.
    return QStringLiteral("%1/01/01 %2:%3:%4:%5")
        .arg(year)
        .arg(index / 3600000 % 24, 2, 10, QLatin1Char('0'))
        .arg(index / 60000 % 60, 2, 10, QLatin1Char('0'))
        .arg(index / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(index % 1000, 3, 10, QLatin1Char('0'))
        .toLatin1();
}

// lines lines of 2020, the one at newest of 2021.
QByteArray ring(qint64 lines, qint64 newest)
{
    QByteArray all;
    all.reserve(int(lines * kPitch));
    for (qint64 i = 0; i < lines; ++i)
        all += line(stampOf(i == newest ? 2021 : 2020, int(i)));
    return all;
}

// Tests the shape only. 2099/13/45 99:99:99:999 matches here too, so validity as a date needs
// QDateTime.
const QRegularExpression kStamp(QStringLiteral("^\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d:\\d{3}$"));

// Where a started log goes on: after the first line whose stamp is the latest
// valid one, the next ring position.
qint64 resumeIndex(const QByteArray &bytes)
{
    const QString format = QStringLiteral("yyyy/MM/dd hh:mm:ss:zzz");
    // A floor below any stamp used here. If no line has a valid later stamp, index stays 0 and the
    // log starts at the top.
    QDateTime newest = QDateTime::fromString(QStringLiteral("1900/01/01 00:00:00:000"), format);
    qint64 index = 0;
    for (qint64 k = 0; k * kPitch < bytes.size(); ++k) {
        const QDateTime t = QDateTime::fromString(QString::fromLatin1(bytes.mid(int(k * kPitch), 23)), format);
        // Strictly greater, so among equal stamps the first line in file order wins. Lines of one
        // long text share a stamp, so the position found can lie before the last line written.
        if (t.isValid() && t > newest) {
            newest = t;
            index = k + 1;
        }
    }
    return index < kRing ? index : 0;
}

// The texts of the file's lines; empty with *whole false when a line is not
// stamp, blank, padded text and CR LF or the file ends inside a line.
QStringList slotTexts(const QByteArray &bytes, bool *whole)
{
    QStringList texts;
    *whole = bytes.size() % kPitch == 0;
    // The first bad line ends the loop through *whole. An empty file counts as whole and also
    // gives an empty list, so callers must look at the flag to tell the two apart.
    for (int at = 0; *whole && at < bytes.size(); at += kPitch) {
        const QByteArray l = bytes.mid(at, kPitch);
        *whole = kStamp.match(QString::fromLatin1(l.left(23))).hasMatch() && l.at(23) == ' '
                 && l.right(2) == "\r\n";
        // Removes the padding, but also blanks at the start of a text, so the texts compared
        // through this must not begin or end with blanks.
        texts.append(QString::fromLatin1(l.mid(24, 126)).trimmed());
    }
    return *whole ? texts : QStringList();
}
} // namespace

// Each test function, and each data row, runs between its own init() and cleanup(), so no log file
// carries over from one row to the next.
class TestVarnockLogFile : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempFolder> temp;
    // The working directory before the test, put back by cleanup().
    QString previous;

    QByteArray fileBytes(const QString &name) const { return temp->readFile(name); }
    // A log object in the test's folder, started on name.
    std::unique_ptr<LogFile> started(const QString &name, bool *ready = nullptr)
    {
        auto log = std::make_unique<LogFile>();
        // The spy must exist before startLog(), and its count is read without running an event
        // loop, so ready has to be emitted during the call itself.
        QSignalSpy spy(log.get(), &LogFile::ready);
        log->startLog(name);
        if (ready)
            *ready = spy.count() == 1;
        return log;
    }

private slots:
    void init()
    {
        temp = std::make_unique<TempFolder>();
        QVERIFY(temp->isValid());
        previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(temp->path()));
    }
    void cleanup()
    {
        // Leave the folder before deleting it; some platforms refuse to remove a current
        // directory.
        QDir::setCurrent(previous);
        temp.reset();
    }

    void missingFileCreated()
    {
        bool ready = false;
        auto log = started(QStringLiteral("COM3"), &ready);
        QVERIFY(ready);
        QVERIFY(log->isOpen());
        QVERIFY(QFile::exists(temp->filePath(QStringLiteral("COM3_log.txt"))));
        QCOMPARE(log->nextLineIndex(), qint64(0));
        log->eventLog(QStringLiteral("Старт записи в лог COM3"));
        // Flushed at once: another reader sees the whole line.
        const QByteArray bytes = fileBytes(QStringLiteral("COM3_log.txt"));
        QCOMPARE(bytes.size(), kPitch);
        QVERIFY2(kStamp.match(QString::fromLatin1(bytes.left(23))).hasMatch(), bytes.left(23).constData());
        QCOMPARE(bytes.mid(23, 1), QByteArray(" "));
        // The same text in Windows-1251, one byte per letter: 18 bytes plus 5 for the blank and
        // COM3, then 103 blanks up to 126.
        QByteArray text = QByteArray::fromHex("d1f2e0f0f220e7e0efe8f1e820e220ebeee3") + " COM3";
        text.append(126 - text.size(), ' ');
        QCOMPARE(bytes.mid(24, 126).toHex(' '), text.toHex(' '));
        QCOMPARE(bytes.right(2), QByteArray("\r\n"));
        QCOMPARE(log->nextLineIndex(), qint64(1));
    }

    void portNames_data()
    {
        // Only the last part of a path goes into the file name. The log must land in the current
        // folder, not beside the device under /dev.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("COM") << "COM3" << "COM3_log.txt";
        QTest::newRow("device path") << "/dev/ttyUSB0" << "ttyUSB0_log.txt";
        QTest::newRow("pseudo-terminal") << "/dev/pts/7" << "7_log.txt";
        QTest::newRow("packet log") << "communication" << "communication_log.txt";
    }
    void portNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        auto log = started(name);
        QVERIFY(log->isOpen());
        QCOMPARE(QFileInfo(log->fileName()).fileName(), file);
        QCOMPARE(QFileInfo(log->fileName()).absolutePath(), QFileInfo(temp->path()).absoluteFilePath());
    }

    void texts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<QByteArray>>("lines");
        // An empty text takes no line at all: the file stays empty and the position stays 0.
        QTest::newRow("empty") << QString() << QList<QByteArray>{};
        QTest::newRow("126") << QString(126, QLatin1Char('a')) << QList<QByteArray>{QByteArray(126, 'a')};
        // One character over the limit opens a second line, which is padded like any other.
        QTest::newRow("127") << QString(127, QLatin1Char('a'))
                             << QList<QByteArray>{QByteArray(126, 'a'), QByteArray("a")};
        QTest::newRow("300") << QString(126, QLatin1Char('a')) + QString(126, QLatin1Char('b'))
                                    + QString(48, QLatin1Char('c'))
                             << QList<QByteArray>{QByteArray(126, 'a'), QByteArray(126, 'b'), QByteArray(48, 'c')};
        QTest::newRow("Cyrillic") << QStringLiteral("Ёж яя") << QList<QByteArray>{QByteArray::fromHex("a8e620ffff")};
        // CR and LF each become one blank, so CR LF leaves two. A break kept as it is would split
        // the fixed-size line for anyone reading the file as text.
        QTest::newRow("line breaks") << QStringLiteral("a\r\nb\nc") << QList<QByteArray>{QByteArray("a  b c")};
        // The second character is a surrogate pair, two QChars in UTF-16, yet must give a single
        // question mark.
        QTest::newRow("no 1251 form") << QStringLiteral("a\u6F22b\U0001F600c")
                                      << QList<QByteArray>{QByteArray("a?b?c")};
        // The split counts encoded bytes at one per letter. In UTF-8 these 127 letters would be
        // 254 bytes and break elsewhere.
        QTest::newRow("127 Cyrillic") << QString(127, QChar(0x0416))
                                      << QList<QByteArray>{QByteArray(126, char(0xC6)), QByteArray(1, char(0xC6))};
    }
    void texts()
    {
        QFETCH(QString, text);
        QFETCH(QList<QByteArray>, lines);
        auto log = started(QStringLiteral("texts"));
        log->eventLog(text);
        const QByteArray bytes = fileBytes(QStringLiteral("texts_log.txt"));
        QCOMPARE(bytes.size(), lines.size() * kPitch);
        QCOMPARE(log->nextLineIndex(), qint64(lines.size()));
        for (int i = 0; i < lines.size(); ++i) {
            const QByteArray l = bytes.mid(i * kPitch, kPitch);
            QCOMPARE(l.left(23), bytes.left(23)); // one stamp for the whole text
            QCOMPARE(l.mid(23, 1), QByteArray(" "));
            QByteArray padded = lines.at(i);
            padded.append(126 - padded.size(), ' ');
            QCOMPARE(l.mid(24, 126), padded);
            QCOMPARE(l.right(2), QByteArray("\r\n"));
        }
    }

    void resumes_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<qint64>("next");
        QTest::newRow("newest on line 41, full ring") << ring(kRing, 40) << qint64(41);
        QTest::newRow("full ring, newest last") << ring(kRing, kRing - 1) << qint64(0);
        QTest::newRow("part of a ring") << ring(60, 59) << qint64(60);
        {
            // An equal stamp does not replace the newest.
            QByteArray c = ring(30, 9);
            c.replace(20 * kPitch, kPitch, line(stampOf(2021, 9)));
            QTest::newRow("equal stamps") << c << qint64(10);
        }
        {
            // A line cut before its 23rd character, with a later date.
            QByteArray c = ring(50, 30);
            // 19 characters of stamp and CR LF, filled with NULs to the full pitch so that the
            // later lines keep their places. If its 2030 date were accepted, the result would be
            // 11.
            QByteArray cut("2030/01/01 00:00:00\r\n");
            cut.append(kPitch - cut.size(), '\0');
            c.replace(10 * kPitch, kPitch, cut);
            QTest::newRow("short line") << c << qint64(31);
        }
        {
            QByteArray c = ring(40, 12);
            c.replace(3 * kPitch, kPitch, QByteArray(kPitch, '\0'));
            c.replace(5 * kPitch, 23, "2099/13/45 99:99:99:999"); // no such date
            // Offset 4 is the first slash of the date; offset 8, on the next line, is the first
            // digit of the day.
            c.replace(6 * kPitch + 4, 1, "-");
            c.replace(7 * kPitch + 8, 1, QByteArray(1, '\0'));
            c.append("2099/01/01 00:00"); // odd size, a stamp cut short
            QTest::newRow("NULs, damaged stamps, odd size") << c << qint64(13);
        }
        QTest::newRow("empty file") << QByteArray() << qint64(0);
        // Shorter than one line, so the first line written covers it completely and the file grows
        // from 12 to 152 bytes.
        QTest::newRow("foreign text") << QByteArray("hello\nworld\n") << qint64(0);
    }
    void resumes()
    {
        QFETCH(QByteArray, content);
        QFETCH(qint64, next);
        QVERIFY(!temp->writeFile(QStringLiteral("COM1_log.txt"), content).isEmpty());
        bool ready = false;
        auto log = started(QStringLiteral("COM1"), &ready);
        QVERIFY(ready);
        QCOMPARE(log->nextLineIndex(), next);
        log->eventLog(QStringLiteral("next"));
        const QByteArray after = fileBytes(QStringLiteral("COM1_log.txt"));
        // The file grows only when the new line ends past its old end: 60 lines become 61, or 9272
        // bytes, while a full ring keeps its size.
        QCOMPARE(after.size(), qMax(content.size(), int((next + 1) * kPitch)));
        const QByteArray written = after.mid(int(next * kPitch), kPitch);
        QVERIFY(kStamp.match(QString::fromLatin1(written.left(23))).hasMatch());
        QCOMPARE(written.mid(23, 6), QByteArray(" next "));
        // Nothing else changed.
        QCOMPARE(after.left(int(next * kPitch)), content.left(int(next * kPitch)));
        // Past the end of the data mid() gives an empty array, so this also holds when the new
        // line is the last.
        QCOMPARE(after.mid(int((next + 1) * kPitch)), content.mid(int((next + 1) * kPitch)));
    }

    // The line after index 99 999 goes to index 0.
    void wraps()
    {
        const QByteArray content = ring(kRing, kRing - 2);
        QVERIFY(!temp->writeFile(QStringLiteral("COM2_log.txt"), content).isEmpty());
        auto log = started(QStringLiteral("COM2"));
        QCOMPARE(log->nextLineIndex(), kRing - 1);
        // 127 characters need two lines: the first goes to 99999, the second to 0, and 1 is next.
        log->eventLog(QString(126, QLatin1Char('a')) + QStringLiteral("b"));
        QCOMPARE(log->nextLineIndex(), qint64(1));
        const QByteArray after = fileBytes(QStringLiteral("COM2_log.txt"));
        QCOMPARE(after.size(), content.size());
        QCOMPARE(after.mid(int((kRing - 1) * kPitch) + 24, 3), QByteArray("aaa"));
        QCOMPARE(after.mid(24, 3), QByteArray("b  "));
        QCOMPARE(after.mid(kPitch, kPitch), content.mid(kPitch, kPitch));
        // The log goes on after the newest line when started again.
        log.reset();
        auto again = started(QStringLiteral("COM2"));
        QCOMPARE(again->nextLineIndex(), qint64(1));
    }

    void startTwice()
    {
        auto log = std::make_unique<LogFile>();
        QSignalSpy ready(log.get(), &LogFile::ready);
        log->startLog(QStringLiteral("COM4"));
        log->eventLog(QStringLiteral("one"));
        log->startLog(QStringLiteral("COM4")); // no rescan, same place
        QCOMPARE(ready.count(), 1);
        QCOMPARE(log->nextLineIndex(), qint64(1));
        log->eventLog(QStringLiteral("two"));
        QCOMPARE(fileBytes(QStringLiteral("COM4_log.txt")).size(), 2 * kPitch);
        // Another name moves the log to a new file and emits ready again; the size check on COM4
        // shows that the old file gets nothing more.
        log->startLog(QStringLiteral("COM5"));
        QCOMPARE(ready.count(), 2);
        log->eventLog(QStringLiteral("three"));
        QCOMPARE(fileBytes(QStringLiteral("COM4_log.txt")).size(), 2 * kPitch);
        QCOMPARE(fileBytes(QStringLiteral("COM5_log.txt")).mid(24, 5), QByteArray("three"));
        log->stopLog();
        QVERIFY(!log->isOpen());
        log->eventLog(QStringLiteral("dropped"));
        QCOMPARE(fileBytes(QStringLiteral("COM5_log.txt")).size(), kPitch);
    }

    void clearEmpties()
    {
        auto log = started(QStringLiteral("COM6"));
        log->eventLog(QStringLiteral("one"));
        // Created after the start, so it counts only the ready that clearLog() emits.
        QSignalSpy ready(log.get(), &LogFile::ready);
        log->clearLog();
        QCOMPARE(ready.count(), 1);
        QCOMPARE(fileBytes(QStringLiteral("COM6_log.txt")).size(), 0);
        log->eventLog(QStringLiteral("two"));
        // Text at byte 24 shows that the position went back to 0 along with the size. A kept
        // position would have put this line at byte 152.
        QCOMPARE(fileBytes(QStringLiteral("COM6_log.txt")).mid(24, 3), QByteArray("two"));
    }

    // A slot is written whole or not at all: on a full disk the file keeps
    // whole lines only, the failure is logged once, and when there is room
    // again the lines go on from the last whole one.
    void fullDisk_data()
    {
        QTest::addColumn<int>("limit"); // -1: the shared full disk; else a file-size limit at that byte
        QTest::newRow("full volume") << -1;
        // The limit is byte 860: five lines end at 760, and a sixth would be cut after 100 of its
        // bytes. Those 100 bytes must not stay in the file.
        QTest::newRow("size limit inside a line") << 5 * kPitch + 100;
    }
    void fullDisk()
    {
        QFETCH(int, limit);
        // Declared before the logs and so destroyed after them, which keeps the volume in place
        // while a log still has its file open.
        std::unique_ptr<FullDisk> disk;
        std::unique_ptr<WriteLimit> sizeLimit;
        QString folder = temp->path();
        if (limit < 0) {
            disk = std::make_unique<FullDisk>();
            QVERIFY(disk->isValid());
            folder = disk->path();
        }
        QVERIFY(QDir::setCurrent(folder));
        QString path;
        // Takes path by reference because it is only set once the log has started.
        const auto content = [&path] {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };

        QStringList texts{QStringLiteral("before 0"), QStringLiteral("before 1")};
        auto log = started(QStringLiteral("COM3"));
        QVERIFY(log->isOpen());
        path = log->fileName();
        for (const QString &t : qAsConst(texts))
            log->eventLog(t);

        // In place before the fault begins, so that the first failure message is counted.
        LogCapture capture("LogFile");
        if (disk) {
            QVERIFY(disk->arm());
        } else {
            sizeLimit = std::make_unique<WriteLimit>(limit);
            QVERIFY(sizeLimit->isActive());
        }
        // More than a tmpfs page takes beyond what the file already holds.
        for (int i = 0; i < 40; ++i) {
            // Numbered texts make a skipped, repeated or reordered line visible in the later
            // comparison.
            texts.append(QStringLiteral("full %1").arg(i));
            log->eventLog(texts.last());
        }
        // Read while the fault still holds, to see what the failed writes left behind before any
        // later write could cover it.
        const QByteArray during = content();
        if (disk)
            disk->disarm();
        sizeLimit.reset();

        bool whole = false;
        const QStringList kept = slotTexts(during, &whole);
        const QString kind = disk ? disk->kind() : QStringLiteral("file-size limit");
        QVERIFY2(whole, qPrintable(QStringLiteral("%1 bytes on a full disk (%2)").arg(during.size()).arg(kind)));
        // Guards against a fault that never took effect, with which the other checks would prove
        // nothing.
        QVERIFY2(kept.size() < texts.size(), qPrintable(QStringLiteral("every line went in (%1)").arg(kind)));
        QCOMPARE(kept, texts.mid(0, kept.size())); // in order, none skipped
        QCOMPARE(log->nextLineIndex(), qint64(kept.size()));
        // One message for the whole run of failures: under the size limit at most 5 of the 42
        // texts fit, so at least 37 are lost.
        QCOMPARE(capture.count(QStringLiteral("Cannot write")), 1);
        QVERIFY2(capture.contains(path), qPrintable(capture.lines().join(QLatin1Char('\n'))));

        // Room again: the next lines follow the last whole one, a long text in two lines.
        QStringList after = kept;
        after << QStringLiteral("room 0") << QStringLiteral("room 1");
        log->eventLog(after.at(after.size() - 2));
        log->eventLog(after.last());
        const QString longText = QString(126, QLatin1Char('a')) + QStringLiteral("b");
        log->eventLog(longText);
        after << QString(126, QLatin1Char('a')) << QStringLiteral("b");
        const QByteArray bytes = content();
        // An exact match also shows that the texts lost during the fault are not written later.
        QCOMPARE(slotTexts(bytes, &whole), after);
        QVERIFY(whole);
        QCOMPARE(log->nextLineIndex(), qint64(after.size()));
        QCOMPARE(capture.count(QStringLiteral("Cannot write")), 1);

        // Started again, the log goes on after its newest stamp.
        log.reset();
        auto again = started(QStringLiteral("COM3"));
        QVERIFY(again->isOpen());
        // Computed from the bytes because stamps have only milliseconds and several lines may
        // share the latest. The two lines of the long text always do, so this is at least one
        // short of the number of lines.
        const qint64 next = resumeIndex(bytes);
        QCOMPARE(again->nextLineIndex(), next);
        again->eventLog(QStringLiteral("resumed"));
        const QStringList resumed = slotTexts(content(), &whole);
        QVERIFY(whole);
        QCOMPARE(resumed.at(int(next)), QStringLiteral("resumed"));
        // Only the lines before next are compared, as the resumed line has replaced the one at
        // next.
        QCOMPARE(resumed.mid(0, int(next)), after.mid(0, int(next)));
    }

    void unopenableStaysClosed()
    {
        QVERIFY(QDir(temp->path()).mkdir(QStringLiteral("COM7_log.txt"))); // a folder in its place
        // Set to the opposite of what is expected, so that the false must come from started().
        bool ready = true;
        auto log = started(QStringLiteral("COM7"), &ready);
        QVERIFY(!ready);
        QVERIFY(!log->isOpen());
        log->eventLog(QStringLiteral("dropped")); // no crash, nothing written
    }
};

// The Q_OBJECT class is defined in a source file, so its moc output has to be included below,
// after the class.
CORVALDE_TEST_MAIN(TestVarnockLogFile)
#include "tst_varnock_logfile.moc"
