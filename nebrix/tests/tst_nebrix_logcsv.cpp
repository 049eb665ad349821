#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextCodec>

#include "common/core/workerthread.h"
#include "nebrix/data/logcsvexport.h"
#include "nebrix/tests/csv_fixture.h"
#include "nebrix/tests/db_fixture.h"
#include "nebrix/ui/waiting.h"
#include "nebrix/ui/whilewaiting.h"
#include "testing/support/diskfaults.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"
#include "nebrix/ui/mainwindow.h"

using corvalde::testing::FullDisk;
using corvalde::testing::ReadOnlyFolder;
using corvalde::testing::TempFolder;
using corvalde::testing::readFixture;
using corvalde::testing::waitUntil;

using namespace csv_fixture;

// The main window's writer as the export chain reaches it: the labels it
// would read and the model it would take off the view.
class WriterStandIn : public QObject
{
    Q_OBJECT
public:
    // Not owned here; it has to be set before sl_saveAsCSV runs.
    ModelForTableView *model = nullptr;
    bool dayFirstShown = true;
    // One entry per call, true if the call ran in the thread the writer lives in. The length of
    // the list therefore also gives the number of calls.
    QList<bool> guiThread;

public slots:
    // result refers to a variable on the emitting side. It stays alive because the blocking
    // connection holds the worker until this slot returns.
    void sl_saveAsCSV(QString fileName, bool &result)
    {
        guiThread << (QThread::currentThread() == thread());
        result = LogCsvExport::save(fileName, goldenHeader(), model, dayFirstShown);
    }
};

class TestNebrixLogCsv : public QObject
{
    Q_OBJECT

    QString savedDir;
    std::unique_ptr<TempFolder> tmp;
    std::unique_ptr<DbRun> db;
    std::unique_ptr<ModelRun> models;

    // The golden log in the database, the model filtered as the user left it.
    void fillAndFilter(const QList<EventOfTable> &log)
    {
        if (!log.isEmpty())
            QCOMPARE(db->insert(log), DB_OK);
        // The view leaves out the two code-100 records of the golden log: of 6 records the refresh
        // yields 4, and kFilter brings them down to 3. An empty log gives 0 - 0 = 0 and is not
        // filtered.
        QCOMPARE(models->refresh().first, log.size() - 2 * int(!log.isEmpty()));
        if (!log.isEmpty())
            QCOMPARE(models->filter(kFilter), qMakePair(3, true));
    }
    ModelForTableView *model() const { return models->model; }
    // What the view would show: read in the model's thread.
    QPair<QString, int> viewState() const
    {
        QPair<QString, int> out;
        ModelForTableView *m = model();
        // Waits until the lambda has run in the model's thread, so the local variable out is still
        // there when it is written. The caller must be in a different thread; in the model's own
        // it would wait for itself forever.
        QMetaObject::invokeMethod(m, [&out, m] { out = qMakePair(m->filter(), m->rowCount()); },
                                  Qt::BlockingQueuedConnection);
        return out;
    }

private slots:
    void initTestCase() { registerDataTypes(); }
    void init()
    {
        savedDir = QDir::currentPath();
        tmp = std::make_unique<TempFolder>();
        // Done before the database starts, so that files created under a relative path land in the
        // temporary folder.
        QVERIFY(QDir::setCurrent(tmp->path()));
        db = std::make_unique<DbRun>();
        QVERIFY(db->start());
        QCOMPARE(db->connects, (QList<ErrorDataBase>{DB_OK}));
        // Comes after the database, whose file path it needs.
        models = std::make_unique<ModelRun>(db->base->filePath());
        QVERIFY(models->start());
    }
    void cleanup()
    {
        // Undoes init in reverse: the model ends before the database, and the current directory
        // moves back before the temporary folder is removed.
        models.reset();
        db.reset();
        QDir::setCurrent(savedDir);
        tmp.reset();
    }

    void extension_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("used");
        // The extension is added unless ".csv" already occurs somewhere in the name. The search is
        // case-sensitive, so "Журнал.CSV" still gets one, while "report.csv.txt" stays as it is.
        QTest::newRow("none") << QStringLiteral("log") << QStringLiteral("log.csv");
        QTest::newRow("upper case") << QStringLiteral("Журнал.CSV") << QStringLiteral("Журнал.CSV.csv");
        QTest::newRow("inside") << QStringLiteral("report.csv.txt") << QStringLiteral("report.csv.txt");
        QTest::newRow("at the end") << QStringLiteral("/tmp/a.csv") << QStringLiteral("/tmp/a.csv");
    }
    void extension()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, used);
        QCOMPARE(LogCsvExport::withCsvExtension(chosen), used);
    }

    void goldenFileWithFilterInForce()
    {
        fillAndFilter(goldenLog());
        // Taken before the save, to be compared with the state after it.
        const auto before = viewState();
        QCOMPARE(before.second, 3);
        const QString file = tmp->filePath(QStringLiteral("log.csv"));
        QString error;
        QVERIFY2(LogCsvExport::save(file, goldenHeader(), model(), true, &error), qPrintable(error));
        const QByteArray written = tmp->readFile(QStringLiteral("log.csv"));
        const QByteArray golden = readFixture(QStringLiteral("nebrix/eventlog.csv"));
        QVERIFY(!golden.isEmpty());
        QCOMPARE(written, golden);
        QVERIFY(!written.contains('\r'));
        const QList<QByteArray> lines = linesOf(written);
        QCOMPARE(lines.at(18), cp1251(QStringLiteral("Число записей в журнале:;;6")));
        QCOMPARE(lines.at(19), QByteArray(78, '='));
        // Code-100 rows are in the file though the view hides them.
        QCOMPARE(written.count(cp1251(QStringLiteral("Состояние; норма"))), 2);
        // The model shows what it showed before.
        QCOMPARE(viewState(), before);
    }

    void dateInTheFormTheViewDoesNotShow_data()
    {
        QTest::addColumn<bool>("dayFirstShown");
        QTest::addColumn<QByteArray>("firstRecord");
        // The file gets the form that the view does not show: 2026-12-02 while the view has
        // 02.12.2026, and the other way round.
        QTest::newRow("view dd.MM.yyyy") << true << QByteArray("\" \";\"6\";=\"2026-12-02\";\"12:00:00\";");
        QTest::newRow("view yyyy-MM-dd") << false << QByteArray("\" \";\"6\";=\"02.12.2026\";\"12:00:00\";");
    }
    void dateInTheFormTheViewDoesNotShow()
    {
        QFETCH(bool, dayFirstShown);
        QFETCH(QByteArray, firstRecord);
        fillAndFilter(goldenLog());
        const QString file = tmp->filePath(QStringLiteral("log.csv"));
        QVERIFY(LogCsvExport::save(file, goldenHeader(), model(), dayFirstShown));
        const QList<QByteArray> lines = linesOf(tmp->readFile(QStringLiteral("log.csv")));
        QVERIFY(lines.at(21).startsWith(firstRecord));
        // The date's title is always that of the dd.MM.yyyy column.
        QCOMPARE(lines.at(20), cp1251(QStringLiteral("\" \";\"Счетчик\";\"Дата\";\"Время\";\"Событие\"")));
    }

    void emptyLog()
    {
        fillAndFilter({});
        const QString file = tmp->filePath(QStringLiteral("empty.csv"));
        QVERIFY(LogCsvExport::save(file, goldenHeader(), model(), true));
        const QList<QByteArray> lines = linesOf(tmp->readFile(QStringLiteral("empty.csv")));
        const QList<QByteArray> golden = linesOf(readFixture(QStringLiteral("nebrix/eventlog.csv")));
        // 18 heading lines, the count, the row of '=' and the titles make 21, so no record line
        // follows.
        QCOMPARE(lines.size(), 21);
        // Checks the raw end of the file, since linesOf gives no entry for the final line break.
        QVERIFY(tmp->readFile(QStringLiteral("empty.csv")).endsWith(QByteArray(78, '=') + '\n' + lines.last() + '\n'));
        QCOMPARE(lines.mid(0, 18), golden.mid(0, 18));
        QCOMPARE(lines.at(18), cp1251(QStringLiteral("Число записей в журнале:;;0")));
        QCOMPARE(lines.mid(19), golden.mid(19, 2));
    }

    // The chain of one saving: Waiting, the worker in its thread, the writer
    // on the GUI thread, the outcome message.
    void savingChain_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::newRow("written") << true;
        QTest::newRow("unwritable folder") << false;
    }
    void savingChain()
    {
        QFETCH(bool, writable);
        fillAndFilter(goldenLog());
        std::unique_ptr<ReadOnlyFolder> readOnly;
        QString file = tmp->filePath(QStringLiteral("Журнал.csv"));
        if (!writable) {
            readOnly = std::make_unique<ReadOnlyFolder>();
            // Skips the case where the folder cannot be made read-only, as the save would then
            // succeed.
            if (!readOnly->isValid() || !readOnly->seal())
                QSKIP(qPrintable(readOnly->skipReason()));
            file = readOnly->filePath(QStringLiteral("Журнал.csv"));
        }
        const auto before = viewState();

        // Declared before waiting, its child, so that it is destroyed after it; a parent that went
        // first would try to delete an object on the stack.
        QWidget window;
        Waiting waiting(false, &window);
        WriterStandIn writer;
        writer.model = model();
        auto *worker = new WhileWaiting;
        // The worker stops in its own thread while the writer runs in this one. This needs two
        // different threads and a running event loop here, which waitUntil provides; without it
        // the worker would stay blocked.
        connect(worker, &WhileWaiting::sig_directSaveLog, &writer, &WriterStandIn::sl_saveAsCSV,
                Qt::BlockingQueuedConnection);
        connect(&waiting, &Waiting::sig_saveLogToFile, worker, &WhileWaiting::sl_SaveLog);
        connect(worker, &WhileWaiting::sig_SaveLogComplete, &waiting, &Waiting::sl_SaveCompleted);
        QList<QStringList> messages;
        connect(&waiting, &Waiting::sig_MessageAboutLog, this, [&](QStringList l) { messages << l; });
        // Declared last and so destroyed first, while the writer and waiting that the worker
        // signals still exist.
        const std::unique_ptr<corvalde::WorkerThread> thread = startWhileWaitingThread(worker);

        waiting.startSaveLog(file);
        QVERIFY(!waiting.isVisible());
        QVERIFY(waitUntil([&] { return !messages.isEmpty(); }, 10000));
        // Exactly one call, made on the GUI thread.
        QCOMPARE(writer.guiThread, QList<bool>{true});
        if (writable) {
            QCOMPARE(messages.first(), (QStringList{QStringLiteral("Information"), QStringLiteral("Журнал событий"),
                                                    QStringLiteral("Журнал успешно сохранен в файл:\n") + file,
                                                    QStringLiteral("repeat")}));
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), readFixture(QStringLiteral("nebrix/eventlog.csv")));
        } else {
            QCOMPARE(messages.first(), (QStringList{QStringLiteral("Critical"), QStringLiteral("Журнал событий"),
                                                    QStringLiteral("Не удалось сохранить журнал в файл:\n") + file}));
            QVERIFY(!QFileInfo::exists(file));
            // Hidden files are listed too, so a temporary file left behind would be found.
            QCOMPARE(QDir(readOnly->path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        }
        QCOMPARE(viewState(), before);
        QCOMPARE(messages.size(), 1);
    }

    // A disk that takes no more bytes: the old file stays as it was and no
    // partial or temporary file is left.
    void fullDiskKeepsTheOldFile()
    {
        fillAndFilter(goldenLog());
        const auto before = viewState();
        FullDisk disk;
        QVERIFY(disk.isValid());
        const QString file = disk.writeFile(QStringLiteral("log.csv"), "the export of yesterday\n");
        QVERIFY(!file.isEmpty());
        // Armed only after the old file is written, as that write needs the space itself.
        QVERIFY(disk.arm());
        QString error;
        const bool saved = LogCsvExport::save(file, goldenHeader(), model(), true, &error);
        // Disarmed before the first check, because a failing QVERIFY2 leaves the test at once.
        disk.disarm();
        QVERIFY2(!saved, qPrintable(disk.kind()));
        QVERIFY(!error.isEmpty());
        QCOMPARE(disk.readFile(QStringLiteral("log.csv")), QByteArray("the export of yesterday\n"));
        // One entry means that the failed save left nothing beside the old file.
        QCOMPARE(disk.entries(), QStringList{QStringLiteral("log.csv")});
        QCOMPARE(viewState(), before);
    }
};

CORVALDE_PROGRAM_TEST_MAIN(TestNebrixLogCsv, setNebrixApplicationFont)
#include "tst_nebrix_logcsv.moc"
