/*
 * Checks that a save either replaces the whole target or leaves it untouched. The successful cases
 * compare content and folder listing afterwards. The failing ones write an old file, record the
 * listing, bring on a disk fault, save, lift size limits and free filled volumes, and then compare
 * both again. The fault has to come after the old file is written and the listing taken, or there
 * would be nothing sound to compare with. A last test shows what a bare QSaveFile does under the
 * same kind of fault.
 */
#include <QDir>
#include <QFile>

#include <functional>
#include <memory>

#include "common/core/savefile.h"
#include "testing/support/diskfaults.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"

using corvalde::SaveFile;
using corvalde::testing::ReadOnlyFolder;
using corvalde::testing::SmallVolume;
using corvalde::testing::TempFolder;
using corvalde::testing::WriteLimit;

namespace {

// 37 bytes repeated 40 times make 1480, and the \r\n endings would expose a text-mode conversion.
const QByteArray kOld = QByteArray("the old content, which must survive\r\n").repeated(40);

QByteArray bytes(int n)
{
    // Letters repeat every 26 bytes, so byte 26 is 'a' again; a cut or shifted result differs from
    // the expected one.
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = char('a' + i % 26);
    return b;
}

QStringList entries(const QString &folder)
{
    // Hidden entries are included so that a leftover temporary file with a dotted name is noticed
    // too. The default sorting by name lets two listings be compared directly.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

} // namespace

// Every way a save can fail ends with the old file byte for byte, no temporary
// file beside it, and the failure reported.
class TestCommonSaveFile : public QObject
{
    Q_OBJECT

private slots:
    void savesAndReplaces()
    {
        TempFolder dir;
        const QString target = dir.writeFile(QStringLiteral("settings.bin"), kOld);
        const QByteArray fresh = bytes(40000); // past the 16 KiB a QSaveFile buffers
        QString error;
        QVERIFY2(SaveFile::save(target, fresh, &error), qPrintable(error));
        QCOMPARE(dir.readFile(QStringLiteral("settings.bin")), fresh);
        // Empty content is a valid save that leaves a file of size 0, not an error and not a
        // removed file.
        QVERIFY(SaveFile::save(target, QByteArray(), &error));
        QCOMPARE(QFileInfo(target).size(), 0);
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("settings.bin")});

        // in pieces, as a copy is written
        SaveFile file(target);
        QVERIFY(file.open());
        QVERIFY(file.write("one ") && file.write("two"));
        QVERIFY(file.commit());
        QCOMPARE(dir.readFile(QStringLiteral("settings.bin")), QByteArray("one two"));
    }

    void abandonedSaveLeavesNothing()
    {
        TempFolder dir;
        const QString target = dir.writeFile(QStringLiteral("keep.ini"), kOld);
        {
            // The block ends without commit(), so the destructor alone has to discard the 100
            // bytes written.
            SaveFile file(target);
            QVERIFY(file.open());
            QVERIFY(file.write(bytes(100)));
        }
        QCOMPARE(dir.readFile(QStringLiteral("keep.ini")), kOld);
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("keep.ini")});
    }

    void failures_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("size");
        // A device that takes some bytes and refuses the rest: the last, buffered part
        // of a small file is exactly what QSaveFile alone loses.
        QTest::newRow("final flush refused, small file") << "limit 100" << 8208;
        // 100000 bytes exceed the 16 KiB buffer, so the refusal can already show while writing.
        // The 8208 bytes of the small case fit in the buffer and meet the limit only when it is
        // flushed.
        QTest::newRow("refused after 20000 bytes, large file") << "limit 20000" << 100000;
        QTest::newRow("full before any byte") << "limit 0" << 4;
        QTest::newRow("full tmpfs") << "tmpfs" << 8208;
        // More than the whole 64 KiB volume could hold, whereas 8208 bytes fail only because the
        // volume has been filled.
        QTest::newRow("full tmpfs, large file") << "tmpfs" << 300000;
        QTest::newRow("read-only folder") << "read-only" << 100;
        QTest::newRow("target is a folder") << "folder" << 100;
    }
    void failures()
    {
        QFETCH(QString, fault);
        QFETCH(int, size);

        TempFolder dir;
        // Declared outside the branches so that the volume or folder lasts until the final checks;
        // at most one of the two is set.
        std::unique_ptr<SmallVolume> volume;
        std::unique_ptr<ReadOnlyFolder> locked;
        QString folder = dir.path();
        const QString name = QStringLiteral("target.cfg");
        const bool targetIsFolder = fault == QLatin1String("folder");
        if (fault == QLatin1String("tmpfs")) {
            volume = std::make_unique<SmallVolume>(64 * 1024);
            if (!volume->isMounted())
                QSKIP(qPrintable(QStringLiteral("no full tmpfs: ") + volume->skipReason()));
            folder = volume->path();
        } else if (fault == QLatin1String("read-only")) {
            locked = std::make_unique<ReadOnlyFolder>();
            if (!locked->isValid())
                QSKIP(qPrintable(QStringLiteral("no read-only folder: ") + locked->skipReason()));
            folder = locked->path();
        }
        const QString target = QDir(folder).filePath(name);
        if (targetIsFolder) {
            QVERIFY(QDir().mkpath(target));
            // Puts an entry in the folder so that it is not empty. The temporary QFile closes at
            // the end of the statement.
            QVERIFY(QFile(QDir(target).filePath(QStringLiteral("inside"))).open(QIODevice::WriteOnly));
        } else {
            QFile old(target);
            QVERIFY(old.open(QIODevice::WriteOnly));
            QCOMPARE(old.write(kOld), qint64(kOld.size()));
        }
        // Taken before the volume is filled, so the filler file is not in it and has to be dropped
        // from the later listing.
        const QStringList before = entries(folder);

        // Starts as true so that only a false returned by save() can pass the check below.
        bool saved = true;
        QString error;
        {
            // Lives in this inner block so that the limit is gone before results are checked and
            // reported.
            std::unique_ptr<WriteLimit> limit;
            if (fault.startsWith(QLatin1String("limit "))) {
                // Skips the six characters of "limit ", so "limit 20000" gives 20000.
                limit = std::make_unique<WriteLimit>(fault.mid(6).toLongLong());
                if (!limit->isActive())
                    QSKIP("no file-size limit on this platform");
            } else if (volume) {
                QVERIFY(volume->fill());
            } else if (locked) {
                QVERIFY(locked->seal());
            }
            saved = SaveFile::save(target, bytes(size), &error);
        }
        // Space is given back before anything is checked.
        if (volume)
            QVERIFY(volume->unfill());

        QVERIFY2(!saved, "the failed save was reported as success");
        QVERIFY(!error.isEmpty());
        QStringList after = entries(folder);
        after.removeAll(QStringLiteral(".filler"));
        QCOMPARE(after, before);
        if (targetIsFolder) {
            QVERIFY(QFileInfo(target).isDir());
        } else {
            QFile old(target);
            QVERIFY(old.open(QIODevice::ReadOnly));
            QCOMPARE(old.readAll(), kOld);
        }
    }

    void qSaveFileAloneLosesTheFile()
    {
        // Documents why the helper exists: if this ever fails, Qt reports the
        // failed flush itself.
        TempFolder dir;
        const QString target = dir.writeFile(QStringLiteral("plain.ini"), kOld);
        bool committed = false;
        {
            WriteLimit limit(0);
            if (!limit.isActive())
                QSKIP("no file-size limit on this platform");
            QSaveFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // All 100 bytes are accepted despite the limit of 0, because they only reach
            // QSaveFile's buffer; the refusal comes with the flush inside commit().
            QCOMPARE(file.write(bytes(100)), qint64(100));
            committed = file.commit();
        }
        if (!committed)
            QSKIP("this Qt reports the failed flush by itself");
        // commit() returned true, yet the 1480 old bytes were replaced by an empty file.
        QCOMPARE(QFileInfo(target).size(), 0);
    }
};

CORVALDE_TEST_MAIN(TestCommonSaveFile)
#include "tst_common_savefile.moc"
