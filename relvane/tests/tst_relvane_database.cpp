// The event-log database in its own thread, driven by queued signals as the main
// window drives it; the file is checked on a connection of the test's own.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QThread>

#include <tuple>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/resource.h>
#endif

#include "relvane/data/database.h"
#include "relvane/data/device_outputs_model.h"
#include "relvane/data/eventlogparser.h"
#include "relvane/data/sqlmodel.h"
#include "testing/support/diskfaults.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"

using corvalde::testing::FullDisk;
using corvalde::testing::TempFolder;
using corvalde::testing::uniqueName;

namespace {

// Upper limit for one wait on an answer from the database thread. The waits end as soon as their
// condition holds, so a generous limit costs time only in a failing run.
const int Wait_Ms = 10000;

// The table as the log files of the program have always held it.
const char Expected_Schema[] =
    "CREATE TABLE EventLogTable (NumberEvent INTEGER NULL,SortDateTime INTEGER NULL,DateInDays INTEGER NULL,"
    "TimeInMinute INTEGER NULL,Class INTEGER NULL,Version INTEGER NULL,Type INTEGER NULL,Characteristic INTEGER "
    "NULL,AddressTerminal INTEGER NULL,NumberChannel INTEGER NULL,CodeEvent INTEGER NULL,Date VARCHAR(20) NULL,"
    "Time VARCHAR(20) NULL,SignalLevel INTEGER NULL,NoiseLevel INTEGER NULL,Event TEXT NULL,Source TEXT NULL,"
    "Information TEXT NULL )";

// Header titles in the column order of the table, so index 16 is Source and index 17 is
// Information. The tests below address model columns by these indexes.
const QStringList Expected_Titles{"Number",         "Days * 10000 + minutes", "Date in days",      "Time in minutes",
                                  "Class",          "Version",                "Type",              "Characteristic",
                                  "Address of terminal", "Number of channel", "Code of event",     "Date",
                                  "Time",           "Signal, dB",             "Noise, dB",         "Event",
                                  "Source of event", "Details"};

// A catalogue name that would break any SQL text built from it.
const QString Quoted_Name = QStringLiteral("O'Neil \"RK\"'); DROP TABLE EventLogTable; --");

// Rows of a query on a connection of the test's own, closed afterwards.
QList<QVariantList> Query_File(const QString &file, const QString &sql)
{
    // Both a failed open and a failed statement give an empty list, the same as a query without
    // rows. The values are copied into plain variants, so the result outlives the connection.
    QList<QVariantList> rows;
    const QString name = uniqueName(QStringLiteral("inspect"));
    {
        // The inner scope makes db and the query go before removeDatabase is called. Qt warns that
        // a connection is still in use when handles to it are alive at that point.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql)) {
                while (q.next()) {
                    QVariantList row;
                    for (int i = 0; i < q.record().count(); ++i)
                        row << q.value(i);
                    rows << row;
                }
            } else {
                qWarning() << "inspection failed:" << q.lastError().text();
            }
            // Ends the statement so that it holds no read lock on the log while the database
            // thread wants to write.
            q.finish();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

int Count_Rows(const QString &file)
{
    // COUNT(*) gives one row even for an empty table, so no row at all means the file could not be
    // read. That case is -1, to keep it apart from a true count of 0.
    const auto rows = Query_File(file, QStringLiteral("SELECT COUNT(*) FROM EventLogTable"));
    return rows.isEmpty() ? -1 : rows.first().first().toInt();
}

bool Exec_File(const QString &file, const QString &sql)
{
    // SQLite creates a missing file on open, and several tests rely on this to make a database
    // with a first CREATE TABLE. The result is false both when the file does not open and when the
    // statement fails.
    const QString name = uniqueName(QStringLiteral("write"));
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery q(db);
            ok = q.exec(sql);
            if (!ok)
                qWarning() << "statement failed:" << q.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// 15.06.2021 12:34, an unknown event (code 5) of the terminal at the address.
QByteArray Record(quint8 address, int i)
{
    // Nine fixed bytes, the event code, the address, i in two bytes with the low one first, and
    // three zeros make 16 bytes. For i = 4499 = 0x1193 the last five bytes are 93 11 00 00 00, the
    // text batchesLandInTheFile expects in Information.
    QByteArray r = QByteArray::fromHex("34521526211a105010");
    r.append(char(0x05));
    r.append(char(address));
    r.append(char(i & 0xff));
    r.append(char((i >> 8) & 0xff));
    r.append(QByteArray(3, char(0)));
    return r;
}

EventOfTable Plain_Row(int number, const QString &source, const QString &information)
{
    // Fields not set here keep what EventOfTable gives them. The number is narrowed to 16 bits, so
    // values above 65535 would wrap.
    EventOfTable row;
    row.NumberEvent = quint16(number);
    row.Source = source;
    row.Information = information;
    row.Event = QStringLiteral("Unknown event (5)");
    return row;
}

} // namespace

// Stands in for the main window: the same connections, results kept in lists.
class Fake_Window : public QObject
{
    Q_OBJECT
public:
    Fake_Window(const QString &name, const QString &folder)
    {
        // Created without a parent, because Qt refuses to move an object that has one to another
        // thread. The destructor deletes it instead.
        base = new DataBase(name, folder);
        base->moveToThread(&thread);
        // QThread emits started and finished from the new thread, where base lives, so opening and
        // closing the database both run there. The closing slot is therefore done before wait() in
        // Stop() returns.
        connect(&thread, &QThread::started, base, &DataBase::sl_connectToDataBase);
        connect(&thread, &QThread::finished, base, &DataBase::sl_closeDataBase);
        // The lambdas take this as context, so they run in the window's thread from its event
        // loop. The result lists are touched by that one thread and need no lock, but they grow
        // only while a test spins the loop, for example in qWaitFor.
        connect(base, &DataBase::sig_ResultConnectDB, this, [this](ErrorDataBase e, SqlModel *m) {
            connects << e;
            // A refused start sends no model, and the pointer then stays null. Tests check it to
            // see that nothing was opened.
            if (m)
                model = m;
        });
        // Sender and receiver live in different threads, so the default connection queues the call
        // with a copy of its arguments. Requests are handled one after another in the order they
        // were emitted, which several tests depend on.
        connect(this, &Fake_Window::sig_insertDataToTable, base, &DataBase::sl_insertIntoTable);
        connect(base, &DataBase::sig_ResultInsertIntoTable, this, [this](ErrorDataBase e) { inserts << e; });
        connect(this, &Fake_Window::sig_refreshTable, base, &DataBase::sl_refreshModel);
        connect(base, &DataBase::sig_RefreshComplete, this,
                [this](int count, bool filter) { refreshes << qMakePair(count, filter); });
        connect(this, &Fake_Window::sig_deleteDataFromTable, base, &DataBase::sl_deleteDataFromTable);
        connect(base, &DataBase::sig_ResultDeleteFromTable, this, [this](ErrorDataBase e) { deletes << e; });
        connect(this, &Fake_Window::sig_LoadOtherDB, base, &DataBase::sl_connectOtherDataBase);
        connect(base, &DataBase::sig_ResultConnectOtherDB, this,
                [this](ErrorDataBase e, SqlModel *m, QString file) { others << std::make_tuple(e, m, file); });
        connect(base, &DataBase::sig_MessageForForm, this,
                [this](QString text, uchar kind) { messages << qMakePair(text, int(kind)); });
        connect(this, &Fake_Window::sig_SaveOtherDB, base, &DataBase::sl_SaveDataBase);
        connect(this, &Fake_Window::sig_filter, base, &DataBase::sl_filterModel);
        connect(base, &DataBase::sig_FilterComplete, this,
                [this](int count, bool filter) { filters << qMakePair(count, filter); });
    }
    ~Fake_Window() override
    {
        // The thread has to be stopped before base is deleted, or a queued slot could run on a
        // dead object. After a test has called Stop() itself, this second call finds a finished
        // thread and returns at once.
        Stop();
        delete base;
    }

    void Start() { thread.start(); }
    void Stop()
    {
        // quit() lets a slot in progress finish before the event loop ends; wait() then covers the
        // closing slot as well.
        thread.quit();
        thread.wait(Wait_Ms);
    }

    // True means that an answer came, not that the start succeeded: a refusal is recorded in
    // connects too. Callers look at connects or model for the outcome.
    bool Connected() { return QTest::qWaitFor([this] { return !connects.isEmpty(); }, Wait_Ms); }

    // One batch, waiting for its result.
    ErrorDataBase Insert(const QList<EventOfTable> &rows)
    {
        // The size is remembered before the signal goes out, and the wait is for growth beyond it.
        // Earlier results in the list thus cannot be taken for the answer to this batch.
        const int before = inserts.size();
        emit sig_insertDataToTable(rows);
        // qWaitFor processes events while it waits, which is what delivers the queued answer. A
        // timeout is returned as -1.
        if (!QTest::qWaitFor([&] { return inserts.size() > before; }, Wait_Ms))
            return ErrorDataBase(-1);
        return inserts.last();
    }
    ErrorDataBase Delete_All()
    {
        // Same pattern as Insert: remember the size, emit, and wait for one more entry.
        const int before = deletes.size();
        emit sig_deleteDataFromTable();
        if (!QTest::qWaitFor([&] { return deletes.size() > before; }, Wait_Ms))
            return ErrorDataBase(-1);
        return deletes.last();
    }
    int Refresh()
    {
        // Returns the row count reported by the database thread, or -1 when no answer came in
        // time. The filter flag stays in refreshes for tests that want it.
        const int before = refreshes.size();
        emit sig_refreshTable();
        if (!QTest::qWaitFor([&] { return refreshes.size() > before; }, Wait_Ms))
            return -1;
        return refreshes.last().first;
    }
    // The main window's loop: renumber, then batches of 2000 while each succeeds.
    QList<int> Store_Events(EventLogParser &parser)
    {
        // Holds the size of each batch handed to Insert, including one that then failed, so
        // callers compare the number of results as well. An empty list can mean that the delete
        // before it failed.
        QList<int> sizes;
        if (Delete_All() != ErrorDataBase::No_Error)
            return sizes;
        // Numbers are given before the first batch is taken, since the rows leave the parser with
        // their number. With 4500 records the first row out carries 4500 and the last one 1.
        parser.Renumber_Events();
        for (;;) {
            const QList<EventOfTable> batch = parser.Get_Part_Events(2000);
            // For 4500 events the batches are 2000, 2000 and 500, and the fourth call gives an
            // empty list that ends the loop. The empty list is not sent on, because the database
            // answers it with Error_No_Data.
            if (batch.isEmpty())
                break;
            sizes << batch.size();
            if (Insert(batch) != ErrorDataBase::No_Error)
                break;
        }
        return sizes;
    }

    // Held by value, so it is destroyed after the destructor body has stopped it. Destroying a
    // QThread that still runs aborts the program.
    QThread thread;
    DataBase *base = nullptr;
    // Filled from the connect result and not deleted here. It belongs to the window's thread, so
    // tests may read it directly.
    SqlModel *model = nullptr;
    QList<ErrorDataBase> connects, inserts, deletes;
    QList<QPair<int, bool>> refreshes, filters;
    // Error, model and chosen file, as the load of another log reports them. The model is null
    // when the file did not open.
    QList<std::tuple<ErrorDataBase, SqlModel *, QString>> others;
    // Text and kind of each message: 0 for success and 1 for an error in the cases below.
    QList<QPair<QString, int>> messages;

signals:
    void sig_insertDataToTable(QList<EventOfTable> data);
    void sig_refreshTable();
    void sig_deleteDataFromTable();
    void sig_LoadOtherDB(QString fileName);
    void sig_SaveOtherDB(QString fileName);
    // The request is a condition with ? marks, and values fills them in order. User text travels
    // in values, not in the condition.
    void sig_filter(QString request, QVariantList values);
};

class TestRelvaneDataBase : public QObject
{
    Q_OBJECT

    QString Folder(const TempFolder &tmp) const { return QDir(tmp.path()).filePath(QStringLiteral("Setting_ZOD")); }

    // Catalogue of one entry whose name holds quotes: GN-RK codes 2 1 1a 10.
    QSharedPointer<Device_Outputs_Model> Quoted_Catalogue(const QString &folder)
    {
        // The folder has to exist before the ini file is written into it. It is also the folder
        // the log is kept in.
        QDir().mkpath(folder);
        {
            // QSettings writes its pending values when it is destroyed. The scope puts the entry
            // on disk before the model below reads the folder.
            QSettings ini(QDir(folder).filePath(QStringLiteral("List_Device.ini")), QSettings::IniFormat);
            ini.setIniCodec("Windows-1251");
            ini.beginGroup(QStringLiteral("Device_0"));
            // The same text under both name keys keeps the expected Source independent of the
            // language the catalogue is read in.
            ini.setValue(QStringLiteral("Name_RUS"), Quoted_Name);
            ini.setValue(QStringLiteral("Name_ENG"), Quoted_Name);
            ini.setValue(QStringLiteral("Class"), QStringLiteral("0x2"));
            ini.setValue(QStringLiteral("Version"), QStringLiteral("0x1"));
            ini.setValue(QStringLiteral("Type"), QStringLiteral("0x1a"));
            ini.setValue(QStringLiteral("Characteristic"), QStringLiteral("0x10"));
            ini.endGroup();
        }
        return QSharedPointer<Device_Outputs_Model>::create(false, folder);
    }

    QString Quoted_Source(int address) const
    {
        // arg() is applied to the second part alone, so a percent sign in the name would not be
        // replaced. Address 27 gives the name, a line feed and (№27).
        return Quoted_Name + QStringLiteral("\n(\u2116%1)").arg(address);
    }

private slots:
    void initTestCase()
    {
        // A failure here makes QtTest skip the test functions, so a missing driver plugin shows as
        // one clear error.
        QVERIFY(QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")));
    }

    // Starts on a folder that already holds a foreign Log.db and checks what the start leaves
    // there: the new table alone, its exact SQL text, the lock file and the header titles.
    void connectCreatesTable()
    {
        TempFolder tmp;
        Fake_Window w(QStringLiteral("Log"), Folder(tmp));
        const QString file = QDir(Folder(tmp)).filePath(QStringLiteral("Log.db"));
        // The path is already known after construction, before the thread runs. That allows a test
        // to prepare the file in advance.
        QCOMPARE(w.base->Get_Path(), file);
        // An old log of an earlier run is replaced by an empty one.
        QVERIFY(QDir().mkpath(Folder(tmp)));
        // Must happen before Start(), since the log is replaced as soon as the thread runs.
        QVERIFY(Exec_File(file, QStringLiteral("CREATE TABLE Old (x INTEGER)")));
        w.Start();
        QVERIFY(w.Connected());
        QCOMPARE(w.connects, (QList<ErrorDataBase>{ErrorDataBase::No_Error}));
        QVERIFY(w.model);
        QVERIFY(QFileInfo::exists(file));
        // The lock file lies beside the log while it is open. It is what keeps a second instance
        // away from the same name.
        QVERIFY(QFileInfo::exists(file + QStringLiteral(".lock")));

        const auto schema = Query_File(file, QStringLiteral("SELECT name, sql FROM sqlite_master"));
        // One entry in sqlite_master proves that the table Old is gone and that no index or
        // trigger was added.
        QCOMPARE(schema.size(), 1);
        QCOMPARE(schema.first().at(0).toString(), QStringLiteral("EventLogTable"));
        // SQLite stores the text of the CREATE statement, so even a changed space in it fails
        // here. Whoever alters the table has to change Expected_Schema as well.
        QCOMPARE(schema.first().at(1).toString(), QString::fromLatin1(Expected_Schema));

        QCOMPARE(w.model->columnCount(), 18);
        QStringList titles;
        for (int i = 0; i < w.model->columnCount(); ++i)
            titles << w.model->headerData(i, Qt::Horizontal).toString();
        QCOMPARE(titles, Expected_Titles);
        QCOMPARE(w.Refresh(), 0);
    }

    // QtSql connections are not shared across threads: the model the window
    // shows reads on a connection of the window's thread, the database thread writes.
    void modelLivesInTheWindowThread()
    {
        TempFolder tmp;
        Fake_Window w(QStringLiteral("Log"), Folder(tmp));
        w.Start();
        QVERIFY(w.Connected());
        QVERIFY(w.model);
        // The writer object belongs to the worker thread, while the model and the driver of its
        // connection belong to the thread running the test. All three are checked, as a model in
        // the right thread could still hold a connection made in the wrong one.
        QCOMPARE(w.base->thread(), &w.thread);
        QCOMPARE(w.model->thread(), QThread::currentThread());
        QCOMPARE(w.model->database().driver()->thread(), QThread::currentThread());
        QCOMPARE(w.Insert({Plain_Row(2, "b", "b"), Plain_Row(1, "a", "a")}), ErrorDataBase::No_Error);
        QCOMPARE(w.Refresh(), 2);
        // Rows keep the order of insertion, so row 0 is the one numbered 2. Column 17 is
        // Information.
        QCOMPARE(w.model->data(w.model->index(0, 17)).toString(), QStringLiteral("b"));
        // The view's rows do not keep the writer out.
        QCOMPARE(w.Insert({Plain_Row(3, "c", "c")}), ErrorDataBase::No_Error);
        // Of the rows a, b and c the condition drops a, so two remain. The flag true marks the
        // count as that of a filtered view.
        emit w.sig_filter(QStringLiteral("Information <> ?"), QVariantList{QStringLiteral("a")});
        QTRY_COMPARE_WITH_TIMEOUT(w.filters.size(), 1, Wait_Ms);
        QCOMPARE(w.filters.first(), qMakePair(2, true));
        QCOMPARE(w.model->rowCount(), 2);
    }

    // Takes 4500 raw records through the parser, the batches, the file and the model. The
    // terminal's name is full of quotes, so a value pasted into SQL text would show up in each of
    // these places.
    void batchesLandInTheFile()
    {
        TempFolder tmp;
        auto catalogue = Quoted_Catalogue(Folder(tmp));
        Fake_Window w(QStringLiteral("Log"), Folder(tmp));
        w.Start();
        QVERIFY(w.Connected());
        QVERIFY(w.model);

        EventLogParser parser(catalogue);
        QList<QByteArray> records;
        // The addresses run through 1 to 63 again and again, while i goes into the record and
        // makes each one different.
        for (int i = 0; i < 4500; ++i)
            records << Record(quint8(1 + i % 63), i);
        parser.Parse_Record(records);
        QCOMPARE(w.Store_Events(parser), (QList<int>{2000, 2000, 500}));
        QCOMPARE(w.inserts.size(), 3);
        QCOMPARE(w.Refresh(), 4500);
        QCOMPARE(w.refreshes.last().second, false);

        const QString file = w.base->Get_Path();
        QCOMPARE(Count_Rows(file), 4500);
        // In the rows of table_info, column 1 is the name and column 2 the declared type.
        const auto columns = Query_File(file, QStringLiteral("PRAGMA table_info(EventLogTable)"));
        QStringList names;
        for (const QVariantList &c : columns)
            names << c.at(1).toString() + QLatin1Char(' ') + c.at(2).toString();
        QCOMPARE(names, (QStringList{"NumberEvent INTEGER", "SortDateTime INTEGER", "DateInDays INTEGER",
                                     "TimeInMinute INTEGER", "Class INTEGER", "Version INTEGER", "Type INTEGER",
                                     "Characteristic INTEGER", "AddressTerminal INTEGER", "NumberChannel INTEGER",
                                     "CodeEvent INTEGER", "Date VARCHAR(20)", "Time VARCHAR(20)",
                                     "SignalLevel INTEGER", "NoiseLevel INTEGER", "Event TEXT", "Source TEXT",
                                     "Information TEXT"}));

        // The first row stored is the newest record: i = 4499 at address 1 + 4499 % 63 = 27.
        const auto first = Query_File(file, QStringLiteral("SELECT * FROM EventLogTable ORDER BY rowid LIMIT 1"));
        QCOMPARE(first.size(), 1);
        // The sort key is days * 10000 + minutes: 12:34 is 12 * 60 + 34 = 754, and 7836 * 10000 +
        // 754 = 78360754. The codes 2, 1, 0x1a and 0x10 are those of the catalogue entry, which is
        // why Source carries its name.
        const QVariantList expected{4500, 78360754, 7836, 754, 2, 1, 0x1a, 0x10, 27, 0, 5,
                                    QStringLiteral("15.06.2021"), QStringLiteral("12:34"), 80, 16,
                                    QStringLiteral("Unknown event (5)"), Quoted_Source(27),
                                    QStringLiteral("93 11 00 00 00")};
        QCOMPARE(first.first().size(), expected.size());
        // Compared as text, because the driver may return another integer type than the int
        // literals above.
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(first.first().at(i).toString(), expected.at(i).toString());
        const auto last = Query_File(file, QStringLiteral("SELECT NumberEvent, Information FROM EventLogTable "
                                                          "ORDER BY rowid DESC LIMIT 1"));
        // The oldest record, i = 0, is stored last with number 1.
        QCOMPARE(last.first().at(0).toInt(), 1);
        QCOMPARE(last.first().at(1).toString(), QStringLiteral("00 00 00 00 00"));
        // A quote is doubled inside an SQL literal, and the closing % covers the line feed and the
        // address. A count of 4500 shows the name was stored unchanged in each row.
        const auto quoted = Query_File(file, QStringLiteral("SELECT COUNT(*) FROM EventLogTable WHERE Source LIKE "
                                                            "'O''Neil \"RK\"''); DROP TABLE EventLogTable; --%'"));
        QCOMPARE(quoted.first().first().toInt(), 4500);

        // The view's model after the refresh.
        QCOMPARE(w.model->rowCount(), 4500);
        // The vertical header shows the event number and not the position of the row, so row 0
        // reads 4500 and row 4499 reads 1. A row past the end gives an invalid variant.
        QCOMPARE(w.model->headerData(0, Qt::Vertical).toInt(), 4500);
        QCOMPARE(w.model->headerData(4499, Qt::Vertical).toInt(), 1);
        QVERIFY(!w.model->headerData(4500, Qt::Vertical).isValid());
        QCOMPARE(w.model->data(w.model->index(0, 16)).toString(), Quoted_Source(27));
        // Columns 0 to 16 are centred. Column 17, the details, gives no alignment and leaves it to
        // the view.
        for (int c = 0; c < 17; ++c)
            QCOMPARE(w.model->data(w.model->index(3, c), Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
        QVERIFY(!w.model->data(w.model->index(3, 17), Qt::TextAlignmentRole).isValid());
    }

    // Checks the result codes of inserting and deleting against the number of rows really in the
    // file, read over a separate connection.
    void insertAndDeleteResults()
    {
        TempFolder tmp;
        Fake_Window w(QStringLiteral("Log"), Folder(tmp));
        w.Start();
        QVERIFY(w.Connected());
        const QString file = w.base->Get_Path();

        // An empty batch has a result of its own and leaves the table alone, so the caller still
        // gets an answer to wait for.
        QCOMPARE(w.Insert({}), ErrorDataBase::Error_No_Data);
        QCOMPARE(Count_Rows(file), 0);

        QCOMPARE(w.Insert({Plain_Row(2, "a", "x"), Plain_Row(1, "b", "y")}), ErrorDataBase::No_Error);
        QCOMPARE(Count_Rows(file), 2);

        // A batch that fails half-way leaves nothing of itself and the rows before it.
        QVERIFY(Exec_File(file, QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON EventLogTable "
                                               "WHEN NEW.Information = 'refused' BEGIN SELECT RAISE(ABORT, 'no'); END")));
        // The trigger lets row 3 in and refuses row 4, so the failure comes after part of the
        // batch has been written.
        QCOMPARE(w.Insert({Plain_Row(3, "c", "fine"), Plain_Row(4, "d", "refused"), Plain_Row(5, "e", "fine")}),
                 ErrorDataBase::Error_Query);
        // RAISE(ABORT) undoes just the statement it interrupts. Row 3 is gone only if the batch
        // ran in one transaction that was rolled back as a whole.
        QCOMPARE(Count_Rows(file), 2);
        QVERIFY(Exec_File(file, QStringLiteral("DROP TRIGGER refuse")));

        QCOMPARE(w.Delete_All(), ErrorDataBase::No_Error);
        QCOMPARE(Count_Rows(file), 0);
        QCOMPARE(w.Refresh(), 0);
    }

    // Saves over an existing file and then into a missing folder, checking the message, the copied
    // rows and the surroundings of the target.
    void saveCopiesTheFile()
    {
        TempFolder tmp;
        Fake_Window w(QStringLiteral("Log"), Folder(tmp));
        w.Start();
        QVERIFY(w.Connected());
        QCOMPARE(w.Insert({Plain_Row(2, Quoted_Name, "it's"), Plain_Row(1, "b", "y")}), ErrorDataBase::No_Error);

        // The target exists already and has a blank in its name, so the save has to replace a file
        // and cope with the path.
        const QString target = tmp.writeFile(QStringLiteral("saved/my log.db"), "an older file");
        QVERIFY(!target.isEmpty());
        emit w.sig_SaveOtherDB(QString()); // nothing chosen: no message
        emit w.sig_SaveOtherDB(target);
        // The two requests are handled in order, so once the message for target is here, the empty
        // name has been dealt with too. A size of 1 therefore also shows that it gave no message.
        QTRY_COMPARE_WITH_TIMEOUT(w.messages.size(), 1, Wait_Ms);
        QCOMPARE(w.messages.first(),
                 qMakePair(QStringLiteral("The log of events WAS SUCCESSFULLY written to the file : ") + target, 0));
        QCOMPARE(Count_Rows(target), 2);
        const auto rows = Query_File(target, QStringLiteral("SELECT Source, Information FROM EventLogTable ORDER BY rowid"));
        QCOMPARE(rows.first().at(0).toString(), Quoted_Name);
        QCOMPARE(rows.first().at(1).toString(), QStringLiteral("it's"));
        // Nothing left beside it.
        QCOMPARE(QDir(QFileInfo(target).absolutePath()).entryList(QDir::Files), QStringList{"my log.db"});

        // A folder that does not exist.
        const QString nowhere = tmp.filePath(QStringLiteral("missing/log.db"));
        // The folder of this path was not made, so the save cannot create the file and answers
        // with kind 1.
        emit w.sig_SaveOtherDB(nowhere);
        QTRY_COMPARE_WITH_TIMEOUT(w.messages.size(), 2, Wait_Ms);
        QCOMPARE(w.messages.last(), qMakePair(QStringLiteral("ERROR writting log of events to file : ") + nowhere, 1));
    }

    void failedSaveKeepsTheOldFile()
    {
#ifdef Q_OS_LINUX
        TempFolder tmp;
        Fake_Window w(QStringLiteral("Log"), Folder(tmp));
        w.Start();
        QVERIFY(w.Connected());
        QList<EventOfTable> rows;
        // Enough rows to push the log over 8192 bytes, as the next check confirms. A copy then has
        // to cross the 4096 byte limit and fail in the middle.
        for (int i = 0; i < 200; ++i)
            rows << Plain_Row(i, QString(40, QLatin1Char('s')), QString(40, QLatin1Char('i')));
        QCOMPARE(w.Insert(rows), ErrorDataBase::No_Error);
        QVERIFY(QFileInfo(w.base->Get_Path()).size() > 8192);

        const QString target = tmp.writeFile(QStringLiteral("kept.db"), "the old log");
        // Writes beyond 4 KiB fail (EFBIG) while the limit holds.
        struct rlimit old {};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        // Writing past the limit raises SIGXFSZ, which ends the process by default. With the
        // signal ignored, the write returns an error that the program can handle.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old;
        // Only the soft limit is lowered. The hard limit stays as it was, so the old value can be
        // restored without special rights.
        small.rlim_cur = 4096;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        emit w.sig_SaveOtherDB(target);
        // The answer is kept in a variable and checked after the limit and handler are restored. A
        // QVERIFY placed here would return on failure and leave the limit, which holds for the
        // whole process, on for the tests that follow.
        const bool answered = QTest::qWaitFor([&] { return !w.messages.isEmpty(); }, Wait_Ms);
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        QVERIFY(answered);
        QCOMPARE(w.messages.first(), qMakePair(QStringLiteral("ERROR writting log of events to file : ") + target, 1));
        // The old content must survive byte for byte, so the save may not write into the target
        // directly. The next check finds any half-written copy left beside it.
        QCOMPARE(tmp.readFile(QStringLiteral("kept.db")), QByteArray("the old log"));
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files), QStringList{"kept.db"});
#else
        QSKIP("needs RLIMIT_FSIZE");
#endif
    }

    // The counterpart of the size limit test for a log so small that it may fit whole into a write
    // buffer. The error can then appear as late as the flush, and must still be reported as a
    // failed save.
    void fullDiskKeepsTheOldFile()
    {
        TempFolder tmp;
        Fake_Window w(QStringLiteral("Log"), Folder(tmp));
        w.Start();
        QVERIFY(w.Connected());
        QCOMPARE(w.Insert({Plain_Row(2, "a", "x"), Plain_Row(1, "b", "y")}), ErrorDataBase::No_Error);
        QVERIFY(QFileInfo(w.base->Get_Path()).size() < 16384); // small enough for a write buffer

        FullDisk disk;
        QVERIFY(disk.isValid());
        // Written while the disk still takes data, hence before arm().
        const QString target = disk.writeFile(QStringLiteral("kept.db"), "the old log");
        QVERIFY(disk.arm());
        emit w.sig_SaveOtherDB(target);
        const bool answered = QTest::qWaitFor([&] { return !w.messages.isEmpty(); }, Wait_Ms);
        // Disarmed before any check, so that a failed one does not return with the disk still
        // armed.
        disk.disarm();
        QVERIFY(answered);
        // The whole list is compared: one error, and no message of success before or after it.
        QCOMPARE(w.messages, (QList<QPair<QString, int>>{
                                 qMakePair(QStringLiteral("ERROR writting log of events to file : ") + target, 1)}));
        QCOMPARE(disk.readFile(QStringLiteral("kept.db")), QByteArray("the old log"));
        QCOMPARE(disk.entries(), QStringList{"kept.db"});
    }

    // Both ways of reading the log, a full refresh and a filter, run through the same scenario.
    void lockedFileFailsOnceAndRecovers_data()
    {
        QTest::addColumn<bool>("filter");
        QTest::newRow("refresh") << false;
        QTest::newRow("filter") << true;
    }
    void lockedFileFailsOnceAndRecovers()
    {
        QFETCH(bool, filter);
        // Far below Wait_Ms, so the read gives up and reports its error well before the test's own
        // wait runs out.
        const int lockWaitMs = 2000;
        TempFolder tmp;
        Fake_Window w(QStringLiteral("Log"), Folder(tmp));
        // A direct call into base, which is fine here because its thread has not been started yet.
        w.base->Set_Lock_Wait(lockWaitMs);
        w.Start();
        QVERIFY(w.Connected());
        QCOMPARE(w.Insert({Plain_Row(3, "a", "x"), Plain_Row(2, "b", "y"), Plain_Row(1, "c", "z")}),
                 ErrorDataBase::No_Error);
        QCOMPARE(w.Refresh(), 3);

        // Another program holds a write lock on the file.
        const QString name = uniqueName(QStringLiteral("locker"));
        {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            other.setDatabaseName(w.base->Get_Path());
            // Gives this connection patience of its own, in case the log is briefly busy when the
            // lock is asked for.
            other.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(Wait_Ms));
            QVERIFY(other.open());
            QSqlQuery lock(other);
            // An exclusive transaction keeps readers out as well as writers, so the refresh or
            // filter below cannot read the table.
            QVERIFY2(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")), qPrintable(lock.lastError().text()));

            QElapsedTimer clock;
            clock.start();
            if (filter)
                emit w.sig_filter(QStringLiteral("NumberEvent >= ?"), QVariantList{2});
            else
                emit w.sig_refreshTable();
            // Queued behind the read, so it is taken up after the read has failed and then meets
            // the same lock.
            emit w.sig_insertDataToTable({Plain_Row(5, "d", "u"), Plain_Row(4, "e", "v")}); // waits for the lock
            QVERIFY(QTest::qWaitFor([&] { return !w.messages.isEmpty(); }, Wait_Ms));
            const qint64 answeredAfter = clock.elapsed();
            QCOMPARE(w.messages.size(), 1);
            QVERIFY2(w.messages.first().first.startsWith(QStringLiteral("ERROR reading log of events (")),
                     qPrintable(w.messages.first().first));
            QCOMPARE(w.messages.first().second, 1);
            // One wait for the lock, not one for each select of the operation.
            QVERIFY2(answeredAfter < 2 * lockWaitMs, qPrintable(QString::number(answeredAfter)));
            // One entry is the refresh before the lock, the other belongs to the read that failed.
            // A failed read still sends its completion signal, so the window is not left waiting.
            QTRY_COMPARE_WITH_TIMEOUT(w.refreshes.size() + w.filters.size(), 2, Wait_Ms);
            QVERIFY(w.inserts.size() == 1); // the insert still waits

            // Frees the file while the insert is still waiting for it. The statement and
            // connection are closed before the scope ends, so that the name can be removed.
            QVERIFY(lock.exec(QStringLiteral("ROLLBACK")));
            lock.finish();
            other.close();
        }
        QSqlDatabase::removeDatabase(name);

        QTRY_COMPARE_WITH_TIMEOUT(w.inserts.size(), 2, Wait_Ms);
        QCOMPARE(w.inserts.last(), ErrorDataBase::No_Error);
        // The three rows from before plus the two that waited: the delayed insert was neither lost
        // nor repeated.
        QCOMPARE(w.Refresh(), 5);
        QCOMPARE(w.model->rowCount(), 5);
        emit w.sig_filter(QStringLiteral("NumberEvent >= ?"), QVariantList{2});
        // In the filter run the failed attempt has already left one entry, so the new one is the
        // second.
        QTRY_COMPARE_WITH_TIMEOUT(w.filters.size(), filter ? 2 : 1, Wait_Ms);
        // Numbers 5, 4, 3 and 2 satisfy the condition and 1 does not.
        QCOMPARE(w.filters.last(), qMakePair(4, true));
        QCOMPARE(w.messages.size(), 1);
    }

    // Saves a log of three rows, puts another row in its place and loads the saved one back. The
    // differing counts of 1 and 3 tell which content is current.
    void loadReplacesTheLog()
    {
        TempFolder tmp;
        Fake_Window w(QStringLiteral("Log"), Folder(tmp));
        w.Start();
        QVERIFY(w.Connected());
        QCOMPARE(w.Insert({Plain_Row(3, Quoted_Name, "c"), Plain_Row(2, "b", "b"), Plain_Row(1, "a", "a")}),
                 ErrorDataBase::No_Error);
        const QString saved = tmp.filePath(QStringLiteral("saved.db"));
        emit w.sig_SaveOtherDB(saved);
        QTRY_COMPARE_WITH_TIMEOUT(w.messages.size(), 1, Wait_Ms);
        QCOMPARE(w.messages.first().second, 0);

        QCOMPARE(w.Delete_All(), ErrorDataBase::No_Error);
        QCOMPARE(w.Insert({Plain_Row(1, "other", "z")}), ErrorDataBase::No_Error);

        emit w.sig_LoadOtherDB(saved);
        QTRY_COMPARE_WITH_TIMEOUT(w.others.size(), 1, Wait_Ms);
        QCOMPARE(std::get<0>(w.others.first()), ErrorDataBase::No_Error);
        // The model is the very object handed over at the start, so a view attached to it need not
        // be given a new one.
        QCOMPARE(std::get<1>(w.others.first()), w.model);
        QCOMPARE(std::get<2>(w.others.first()), saved);
        QCOMPARE(w.Refresh(), 3);
        QCOMPARE(w.model->data(w.model->index(0, 16)).toString(), Quoted_Name);
        QCOMPARE(w.model->headerData(2, Qt::Vertical).toInt(), 1);
        // The rows are in the program's own file, so loading copies them in and does not switch
        // the path to the chosen file.
        QCOMPARE(Count_Rows(w.base->Get_Path()), 3);
        QCOMPARE(Count_Rows(saved), 3); // the chosen file is only read
        // The single message is that of the save; a successful load is reported through others
        // alone.
        QCOMPARE(w.messages.size(), 1);
    }

    void loadInvalidKeepsTheLog_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("opens"); // false: reported as a file that does not open
        // This row holds plain text, which SQLite rejects as not being a database. The empty file
        // on the next row counts as a valid database without tables, so it fails for want of the
        // table and not on opening.
        QTest::newRow("no EventLogTable") << "other table" << true;
        QTest::newRow("not a database") << "text" << false;
        QTest::newRow("empty file") << "empty" << true;
        QTest::newRow("columns missing") << "columns" << true;
    }

    // Each bad file must leave the current log, the model and the file itself as they were. The
    // two kinds of failure differ in the signal used: a message when the content is wrong, others
    // when the file does not open.
    void loadInvalidKeepsTheLog()
    {
        QFETCH(QString, kind);
        QFETCH(bool, opens);
        TempFolder tmp;
        Fake_Window w(QStringLiteral("Log"), Folder(tmp));
        w.Start();
        QVERIFY(w.Connected());
        QCOMPARE(w.Insert({Plain_Row(2, "b", "b"), Plain_Row(1, "a", "a")}), ErrorDataBase::No_Error);

        const QString bad = tmp.filePath(QStringLiteral("bad.db"));
        if (kind == "other table")
            QVERIFY(Exec_File(bad, QStringLiteral("CREATE TABLE Another (x INTEGER)")));
        else if (kind == "columns")
            QVERIFY(Exec_File(bad, QStringLiteral("CREATE TABLE EventLogTable (NumberEvent INTEGER, Date TEXT)")));
        else
            QVERIFY(!tmp.writeFile(QStringLiteral("bad.db"), kind == "text" ? "just some text\n" : "").isEmpty());
        // Taken before the load, to show at the end that the attempt did not change a byte of the
        // chosen file.
        const QByteArray before = tmp.readFile(QStringLiteral("bad.db"));

        emit w.sig_LoadOtherDB(bad);
        // No refresh was asked for: the database thread sends one itself after a failed load,
        // giving the two old rows without a filter. Signals from one thread arrive in order, so
        // the failure reported before it can be checked right away.
        QTRY_COMPARE_WITH_TIMEOUT(w.refreshes.size(), 1, Wait_Ms);
        QCOMPARE(w.refreshes.first(), qMakePair(2, false));
        if (opens) {
            QCOMPARE(w.messages.size(), 1);
            QCOMPARE(w.messages.first(),
                     qMakePair(QStringLiteral("ERROR reading log of events from file : ") + bad, 1));
            QVERIFY(w.others.isEmpty());
        } else {
            QVERIFY(w.messages.isEmpty());
            QCOMPARE(w.others.size(), 1);
            QCOMPARE(std::get<0>(w.others.first()), ErrorDataBase::Error_Open);
            QCOMPARE(std::get<1>(w.others.first()), static_cast<SqlModel *>(nullptr));
            QCOMPARE(std::get<2>(w.others.first()), bad);
        }
        // The failed load did not go through a new connect, which would have added a second
        // result.
        QVERIFY(w.connects.size() == 1);
        QCOMPARE(Count_Rows(w.base->Get_Path()), 2);
        QCOMPARE(w.Refresh(), 2);
        QCOMPARE(w.model->data(w.model->index(0, 17)).toString(), QStringLiteral("b"));
        QCOMPARE(tmp.readFile(QStringLiteral("bad.db")), before);
    }

    void loadMissingFile()
    {
        TempFolder tmp;
        Fake_Window w(QStringLiteral("Log"), Folder(tmp));
        w.Start();
        QVERIFY(w.Connected());
        QCOMPARE(w.Insert({Plain_Row(1, "a", "a")}), ErrorDataBase::No_Error);
        const QString missing = tmp.filePath(QStringLiteral("nothing.db"));
        emit w.sig_LoadOtherDB(missing);
        QTRY_COMPARE_WITH_TIMEOUT(w.others.size(), 1, Wait_Ms);
        QCOMPARE(std::get<0>(w.others.first()), ErrorDataBase::Error_Open);
        QCOMPARE(std::get<1>(w.others.first()), static_cast<SqlModel *>(nullptr));
        QCOMPARE(std::get<2>(w.others.first()), missing);
        QTRY_COMPARE_WITH_TIMEOUT(w.refreshes.size(), 1, Wait_Ms);
        QCOMPARE(w.refreshes.first(), qMakePair(1, false));
        // SQLite creates a missing file on open by default, so a wrong choice could easily leave
        // an empty database under that name.
        QVERIFY(!QFileInfo::exists(missing));
        QCOMPARE(Count_Rows(w.base->Get_Path()), 1);
    }

    // Two windows on the same name and folder: the second is refused, and neither its start nor
    // its end may disturb the first.
    void secondInstanceIsRefused()
    {
        TempFolder tmp;
        Fake_Window first(QStringLiteral("Log"), Folder(tmp));
        first.Start();
        QVERIFY(first.Connected());
        QCOMPARE(first.Insert({Plain_Row(1, "a", "a")}), ErrorDataBase::No_Error);
        const QString file = first.base->Get_Path();

        {
            Fake_Window second(QStringLiteral("Log"), Folder(tmp));
            second.Start();
            QVERIFY(second.Connected());
            // The start fails at the step that removes the old log, because the first instance is
            // using it.
            QCOMPARE(second.connects, (QList<ErrorDataBase>{ErrorDataBase::Error_Delete}));
            QVERIFY(!second.model);
            QCOMPARE(Count_Rows(file), 1);
        } // its end must not take the first instance's file with it
        QVERIFY(QFileInfo::exists(file));
        QCOMPARE(Count_Rows(file), 1);
        QCOMPARE(first.Insert({Plain_Row(2, "b", "b")}), ErrorDataBase::No_Error);
        QCOMPARE(Count_Rows(file), 2);

        // Another name in the same folder is another log.
        Fake_Window child(QStringLiteral("Ravelin-RK_3"), Folder(tmp));
        child.Start();
        QVERIFY(child.Connected());
        QCOMPARE(child.connects, (QList<ErrorDataBase>{ErrorDataBase::No_Error}));
        QCOMPARE(child.base->Get_Path(), QDir(Folder(tmp)).filePath(QStringLiteral("Ravelin-RK_3.db")));
    }

    void lockOfAVanishedInstance()
    {
        TempFolder tmp;
        const QString folder = Folder(tmp);
        QVERIFY(QDir().mkpath(folder));
        const QString lockPath = QDir(folder).filePath(QStringLiteral("Log.db.lock"));
        // A lock as a crashed instance leaves it: ours, with a process id that runs nowhere.
        QByteArray content;
        {
            // A real lock file is made first and then altered, so that everything in it except the
            // process id fits this machine and program.
            QLockFile probe(lockPath);
            QVERIFY(probe.tryLock(0));
            QFile f(lockPath);
            QVERIFY(f.open(QIODevice::ReadOnly));
            // Read while the lock is held, since unlock() removes the file.
            content = f.readAll();
            probe.unlock();
        }
        const int firstLine = content.indexOf('\n');
        QVERIFY(firstLine > 0);
        // The first line is the process id. Linux allows ids up to 4194304 at most, so 4194305
        // cannot belong to a running process and the lock counts as stale.
        content = QByteArray("4194305") + content.mid(firstLine);
        QVERIFY(!tmp.writeFile(QStringLiteral("Setting_ZOD/Log.db.lock"), content).isEmpty());
        // The leftover log is not even a database. It has to be replaced, as no table could be
        // created in it.
        QVERIFY(!tmp.writeFile(QStringLiteral("Setting_ZOD/Log.db"), "left by the crash").isEmpty());

        Fake_Window w(QStringLiteral("Log"), folder);
        w.Start();
        QVERIFY(w.Connected());
        QCOMPARE(w.connects, (QList<ErrorDataBase>{ErrorDataBase::No_Error}));
        QCOMPARE(Count_Rows(w.base->Get_Path()), 0);
    }

    void endDeletesTheFile()
    {
        TempFolder tmp;
        QString file;
        {
            Fake_Window w(QStringLiteral("Log"), Folder(tmp));
            w.Start();
            QVERIFY(w.Connected());
            file = w.base->Get_Path();
            QCOMPARE(w.Insert({Plain_Row(1, "a", "a")}), ErrorDataBase::No_Error);
            // Stopped by hand so that the files can be checked while the window object still
            // exists. Both the log and its lock are gone once Stop() returns.
            w.Stop();
            QVERIFY(!QFileInfo::exists(file));
            QVERIFY(!QFileInfo::exists(file + QStringLiteral(".lock")));
        }
        // The next start is free to go.
        Fake_Window again(QStringLiteral("Log"), Folder(tmp));
        again.Start();
        QVERIFY(again.Connected());
        QCOMPARE(again.connects.first(), ErrorDataBase::No_Error);
    }

    void checkName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("Log") << "Log" << true;
        QTest::newRow("engine key") << "Sonveth-RK_12" << true;
        QTest::newRow("cyrillic key") << QString::fromUtf8("ДНЛЗ-РК-Р_1") << true;
        // Dots within a name are harmless; the names that consist of one or two dots are refused
        // below, as they mean folders.
        QTest::newRow("dots inside") << "a.b..c" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("up") << "../Log" << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("absolute") << "/tmp/x" << false;
        QTest::newRow("drive") << "C:x" << false;
        QTest::newRow("blank") << "my log" << false;
        QTest::newRow("quote") << "a'b" << false;
        QTest::newRow("line feed") << "a\nb" << false;
        QTest::newRow("too long") << QString(201, QLatin1Char('a')) << false;
    }

    void checkName()
    {
        QFETCH(QString, name);
        QFETCH(bool, allowed);
        // Check_Name returns a text of complaint, so an empty result means the name is allowed.
        QCOMPARE(DataBase::Check_Name(name).isEmpty(), allowed);
        DataBase probe(name, QStringLiteral("/nowhere/Setting_ZOD"));
        // A refused name leaves the path empty, which tells callers there is no file to work with.
        // The probe stays in the test's thread and is never connected, so the folder need not
        // exist.
        QCOMPARE(probe.Get_Path().isEmpty(), !allowed);
    }

    void refusedNameTouchesNoFile()
    {
        TempFolder tmp;
        const QString folder = QDir(tmp.path()).filePath(QStringLiteral("a/Setting_ZOD"));
        // From a/Setting_ZOD this name would lead two levels up, into the temporary folder itself,
        // where the last check would find it.
        Fake_Window w(QStringLiteral("../../escaped"), folder);
        w.Start();
        QVERIFY(w.Connected());
        QCOMPARE(w.connects, (QList<ErrorDataBase>{ErrorDataBase::Error_Name}));
        QVERIFY(!w.model);
        QTRY_COMPARE_WITH_TIMEOUT(w.messages.size(), 1, Wait_Ms);
        QCOMPARE(w.messages.first().second, 1);
        QCOMPARE(w.messages.first().first,
                 QStringLiteral("The name of the log of events \"../../escaped\" is not allowed: only letters, digits, "
                                "\"_\", \"-\" and \".\" may be used. The program will be closed"));
        w.Stop();
        // Looked at after Stop(), so the closing slot has run too. Not even the folder a may have
        // been created.
        QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    // The model keeps the rows itself: what it shows must be what the driver
    // reads, cell for cell, whatever a loaded file holds.
    void modelShowsWhatTheFileHolds_data()
    {
        QTest::addColumn<QStringList>("tuples");
        // Given three times below, so that each text column holds equal values and the sharing of
        // texts can be checked.
        const QString event = QStringLiteral("(3, 78360754, 7836, 754, 2, 1, 26, 16, 5, 2, 1, '15.06.2021', '12:34', "
                                             "80, 16, 'ON', 'O''Neil\n(\u21165, channel 2)', 'Pressed 01 ')");
        QTest::newRow("event rows, texts repeated") << QStringList{event, event, event};
        QTest::newRow("every cell null") << QStringList{QStringLiteral(
            "(NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)")};
        // The limits of a 32-bit integer and values beyond them. 4294967296 is 2 to the power of
        // 32 and would turn into 0 if it were cut to 32 bits.
        QTest::newRow("numbers beyond 32 bits") << QStringList{QStringLiteral(
            "(5000000000, -3000000000, 2147483647, -2147483648, 4294967296, 0, 0, 0, 0, 0, 0, 'a', 'b', 0, 0, 'c', 'd', 'e')")};
        // A declared type in SQLite is a preference and not a rule: an INTEGER column keeps 'abc',
        // 1.5, a blob or an empty text as it is. A loaded file may therefore hold any of them.
        QTest::newRow("other kinds in number columns") << QStringList{QStringLiteral(
            "('abc', 1.5, X'0102', '', 0, 0, 0, 0, 0, 0, 0, 'a', 'b', 0, 0, 'c', 'd', 'e')")};
        // The second row swaps empty and null in each text column, so a model that mixes up the
        // two fails in one row or the other.
        QTest::newRow("empty and null texts") << QStringList{QStringLiteral(
            "(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', NULL, 0, 0, '', NULL, '')"), QStringLiteral(
            "(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, NULL, '', 0, 0, NULL, '', NULL)")};
        // SQLite turns the numbers 12, 1.25, 7 and -1 into texts in these columns, while the blob
        // X'41' stays a blob.
        QTest::newRow("other kinds in text columns") << QStringList{QStringLiteral(
            "(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12, 1.25, 0, 0, X'41', 7, -1)")};
    }

    // Uses SqlModel directly on a file made here, without the database thread, and compares it
    // with a plain QSqlQueryModel reading the same table.
    void modelShowsWhatTheFileHolds()
    {
        QFETCH(QStringList, tuples);
        TempFolder tmp;
        const QString file = QDir(tmp.path()).filePath(QStringLiteral("Other.db"));
        QVERIFY(Exec_File(file, QString::fromLatin1(Expected_Schema)));
        QVERIFY(Exec_File(file, QStringLiteral("INSERT INTO EventLogTable VALUES ") + tuples.join(QStringLiteral(", "))));

        const QString name = uniqueName(QStringLiteral("model"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(file);
            QVERIFY(db.open());
            SqlModel model(nullptr, db);
            model.setTable(QStringLiteral("EventLogTable"));
            QVERIFY(model.select());
            // The rows are all loaded by select(), so rowCount() is already the full count.
            QVERIFY(!model.canFetchMore());
            QSqlQueryModel plain;
            plain.setQuery(QSqlQuery(QStringLiteral("SELECT * FROM EventLogTable"), db));
            // The plain model fetches in portions, so it is read to the end before the counts are
            // compared.
            while (plain.canFetchMore())
                plain.fetchMore();

            QCOMPARE(model.rowCount(), tuples.size());
            QCOMPARE(plain.rowCount(), tuples.size());
            QCOMPARE(model.columnCount(), 18);
            for (int r = 0; r < plain.rowCount(); ++r) {
                for (int c = 0; c < plain.columnCount(); ++c) {
                    const QVariant shown = model.data(model.index(r, c));
                    const QVariant read = plain.data(plain.index(r, c));
                    const QByteArray where = QByteArray::number(r) + ", " + QByteArray::number(c);
                    // The type and the null state are checked apart from the value, because
                    // comparing variants may convert between types, and a null string equals an
                    // empty one.
                    QVERIFY2(shown.userType() == read.userType(), where.constData());
                    QVERIFY2(shown.isNull() == read.isNull(), where.constData());
                    QVERIFY2(shown == read, where.constData());
                    QVERIFY2(model.data(model.index(r, c), Qt::EditRole) == read, where.constData());
                    QVERIFY2(!model.data(model.index(r, c), Qt::ToolTipRole).isValid(), where.constData());
                }
            }
            QVERIFY(!model.data(model.index(tuples.size(), 0)).isValid());
            // Rows that show the same text keep it once.
            for (int r = 1; r < model.rowCount(); ++r) {
                // The text columns: Date, Time, Event, Source and Information.
                for (int c : {11, 12, 15, 16, 17}) {
                    const QString first = model.data(model.index(0, c)).toString();
                    const QString other = model.data(model.index(r, c)).toString();
                    if (!first.isEmpty() && first == other)
                        QCOMPARE(other.constData(), first.constData());
                }
            }
            model.clear();
            QCOMPARE(model.rowCount(), 0);
        }
        QSqlDatabase::removeDatabase(name);
    }

    // Covers quotes in a value, an attempt to widen the condition, and two values bound in order.
    void filterBindsValues()
    {
        TempFolder tmp;
        Fake_Window w(QStringLiteral("Log"), Folder(tmp));
        w.Start();
        QVERIFY(w.Connected());
        QCOMPARE(w.Insert({Plain_Row(3, Quoted_Name, "a"), Plain_Row(2, "b", "b"), Plain_Row(1, Quoted_Name, "c")}),
                 ErrorDataBase::No_Error);

        emit w.sig_filter(QStringLiteral("Source = ?"), QVariantList{Quoted_Name});
        QTRY_COMPARE_WITH_TIMEOUT(w.filters.size(), 1, Wait_Ms);
        QCOMPARE(w.filters.last(), qMakePair(2, true));
        // Rows 3 and 1 match, so the second line of the view carries number 1. The header follows
        // the filtered rows.
        QCOMPARE(w.model->headerData(1, Qt::Vertical).toInt(), 1);

        // Pasted into the SQL text, this value would make the condition true for every row. Bound
        // as a value it is just a text that no Source equals, hence 0.
        emit w.sig_filter(QStringLiteral("Source = ?"), QVariantList{QStringLiteral("x' OR '1'='1")});
        QTRY_COMPARE_WITH_TIMEOUT(w.filters.size(), 2, Wait_Ms);
        QCOMPARE(w.filters.last(), qMakePair(0, true));

        // Numbers 3 and 2 pass the first part and row 3 falls to the second, so one row remains.
        // Values bound in the wrong order would give another count.
        emit w.sig_filter(QStringLiteral("NumberEvent >= ? AND Information <> ?"), QVariantList{2, QStringLiteral("a")});
        QTRY_COMPARE_WITH_TIMEOUT(w.filters.size(), 3, Wait_Ms);
        QCOMPARE(w.filters.last(), qMakePair(1, true));

        // A refresh drops the filter and shows the three rows again; the filters did not touch the
        // file.
        QCOMPARE(w.Refresh(), 3);
        QCOMPARE(Count_Rows(w.base->Get_Path()), 3);
    }
};

// The .moc file is included below because the classes with Q_OBJECT are declared in a .cpp file,
// and their generated code has to be compiled together with them.
CORVALDE_TEST_MAIN(TestRelvaneDataBase)
#include "tst_relvane_database.moc"
