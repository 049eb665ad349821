/*
 * Runs the event log store against real SQLite files: creating, filling, emptying and removing
 * them, and showing them through the table model. A test makes its own temporary folder and enters
 * it before anything connects, since DataBase puts its files in the current directory. DbRun
 * drives the writer and gathers its results, ModelRun drives the filtered model on the same file,
 * and readColumn and countRows look into the file by path, apart from both. The executable has a
 * second role: started with a special argument, it becomes a rival program in the same folder and
 * reports its connection result as exit code.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>

#include "common/core/childprocess.h"
#include "nebrix/data/database.h"
#include "nebrix/tests/db_fixture.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"

using corvalde::testing::TempFolder;

namespace {

// Shared by both sides of the two-process test: secondProcessGetsOne passes it to a new start of
// this executable, and main compares its only argument with it.
const QString kSecondInstance = QStringLiteral("--second-instance");

// Builds the path from the production naming rule, so the tests follow a change of that rule. The
// default run 1 matches a DbRun made without a number.
QString dbFile(const TempFolder &tmp, int run = 1)
{
    return tmp.filePath(DataBase::fileNameOf(run));
}

// Gives -1 when the query returned nothing, for example because the table is missing, so that a
// failed read cannot pass for an empty table, which gives 0.
int countRows(const QString &file)
{
    const QVariantList v = readColumn(file, QStringLiteral("SELECT COUNT(*) FROM EventLog"));
    return v.isEmpty() ? -1 : v.first().toInt();
}

} // namespace

class TestNebrixDataBase : public QObject
{
    Q_OBJECT

    QString savedDir;

private slots:
    void init() { savedDir = QDir::currentPath(); }
    // A failed check only returns from the test function, so the directory is restored here, where
    // Qt Test arrives after a failure too. Without it the next test would start in a folder that
    // has been removed.
    void cleanup() { QDir::setCurrent(savedDir); }

    void leftOversRemovedAndTableCreated()
    {
        TempFolder tmp;
        QVERIFY(QDir::setCurrent(tmp.path()));
        // Fills the names of runs 1 to 99 with text that is no database. The run below must
        // therefore replace its own file 1 and delete the other 98.
        for (int n = 1; n <= 99; ++n)
            QVERIFY(!tmp.writeFile(DataBase::fileNameOf(n), "left by an earlier run").isEmpty());
        // One past the range that is cleaned up. The check further down that it still exists keeps
        // the clean-up from becoming a plain match on the name's beginning.
        QVERIFY(!tmp.writeFile(QStringLiteral("LastLog100.db"), "not ours").isEmpty());

        DbRun run;
        QVERIFY(run.start());
        // The whole list is compared, so a second result for one connection fails as well as a
        // wrong one.
        QCOMPARE(run.connects, (QList<ErrorDataBase>{DB_OK}));
        // Begins at 2 because file 1 exists again by now, as the new database.
        for (int n = 2; n <= 99; ++n)
            QVERIFY2(!QFileInfo::exists(dbFile(tmp, n)), qPrintable(DataBase::fileNameOf(n)));
        QVERIFY(QFileInfo::exists(tmp.filePath(QStringLiteral("LastLog100.db"))));
        // SQLite keeps the text of the creating statement in sqlite_master, which shows that the
        // table came from kCreateTable and not from an older file.
        const QVariantList sql = readColumn(dbFile(tmp),
                                            QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'EventLog'"));
        QCOMPARE(sql, QVariantList{DataBase::kCreateTable});
        // Pins the constant itself. The comparison before this one would still pass if a column
        // were renamed in kCreateTable.
        QCOMPARE(DataBase::kCreateTable,
                 QStringLiteral("CREATE TABLE EventLog (Counter INTEGER NULL,UnixDateTime INTEGER NULL,UnixDate "
                                "INTEGER NULL,UnixTime INTEGER NULL,DateFormat1 VARCHAR(20) NULL,DateFormat2 "
                                "VARCHAR(20) NULL,Time VARCHAR(20) NULL,Event TEXT NULL,Code_Event INTEGER NULL )"));
        QCOMPARE(countRows(dbFile(tmp)), 0);
        QCOMPARE(run.erase(), DB_OK); // an empty table
    }

    void cleanUpSparesLiveLogs()
    {
        TempFolder tmp;
        QVERIFY(QDir::setCurrent(tmp.path()));
        // Has to connect first: the test is about a file that is open in a live run when run 1
        // starts its clean-up.
        DbRun other(2); // a live run with another number
        QVERIFY(other.start());
        QCOMPARE(other.insert({makeRow(1, 5)}), DB_OK);
        // Written after the start of run 2, whose own clean-up could otherwise remove it before
        // run 1 gets to it.
        QVERIFY(!tmp.writeFile(DataBase::fileNameOf(3), "left by a run that ended").isEmpty());
        DbRun run(1);
        QVERIFY(run.start());
        QCOMPARE(run.connects, (QList<ErrorDataBase>{DB_OK}));
        QVERIFY(!QFileInfo::exists(dbFile(tmp, 3)));
        QCOMPARE(countRows(dbFile(tmp, 2)), 1);
        // Surviving on disk is not enough; the spared run must still be able to write through the
        // connection it opened earlier.
        QCOMPARE(other.insert({makeRow(2, 5)}), DB_OK);
        QCOMPARE(countRows(dbFile(tmp, 2)), 2);
    }

    void insertReadBackAndClose()
    {
        TempFolder tmp;
        QVERIFY(QDir::setCurrent(tmp.path()));
        DbRun run(3);
        QVERIFY(run.start());
        QCOMPARE(run.connects, (QList<ErrorDataBase>{DB_OK}));
        const QString file = dbFile(tmp, 3);

        // An empty batch is an error of its own and adds nothing, whereas erasing an empty table
        // counts as success.
        QCOMPARE(run.insert({}), DB_ERROR_NO_DATA);
        QCOMPARE(countRows(file), 0);

        QList<EventOfTable> rows;
        // Codes run from 100 to 249 and then repeat: row 9 gets 109, row 149 gets 249, row 150
        // gets 100 again.
        for (quint32 i = 0; i < 2000; ++i)
            rows << makeRow(i, quint16(100 + i % 150));
        // Rows 7 to 9 carry the awkward values: a trailing space and Cyrillic, both kinds of
        // quotes, and the largest 32-bit counter. They must come back unchanged.
        rows[7].Event = QStringLiteral("Пожар ");
        rows[8].Event = QStringLiteral("Dev 'A' \"B\"");
        rows[9].Counter = 0xFFFFFFFFu;
        QCOMPARE(run.insert(rows), DB_OK);
        QCOMPARE(countRows(file), 2000);
        QCOMPARE(readColumn(file, QStringLiteral("SELECT Event FROM EventLog WHERE Counter = 7")),
                 QVariantList{QStringLiteral("Пожар ")});
        QCOMPARE(readColumn(file, QStringLiteral("SELECT Event FROM EventLog WHERE Counter = 8")),
                 QVariantList{QStringLiteral("Dev 'A' \"B\"")});
        // Row 9 no longer has counter 9, so it is looked up by its code. Code 109 also belongs to
        // rows 159, 309 and so on; first() takes the earliest inserted. Read as 64 bits, the
        // counter must be 4294967295 and not -1.
        QCOMPARE(readColumn(file, QStringLiteral("SELECT Counter FROM EventLog WHERE Code_Event = 109")).first()
                     .toLongLong(),
                 qint64(0xFFFFFFFFu));
        // Joined in SQL because readColumn returns one column. A NULL in one of the six fields
        // would turn the whole result into NULL and fail the comparison.
        const QVariantList last = readColumn(
            file, QStringLiteral("SELECT DateFormat1 || '|' || DateFormat2 || '|' || Time || '|' || UnixDateTime "
                                 "|| '|' || UnixDate || '|' || UnixTime FROM EventLog WHERE Counter = 1999"));
        // The numbers fit together: 19675 days of 86400 seconds plus 81999 seconds is 1700001999.
        // The Time text stands for second 80000, so it is stored as given and not worked out from
        // UnixTime.
        QCOMPARE(last, QVariantList{QStringLiteral("14.11.2023|2023-11-14|22:13:20|1700001999|19675|81999")});

        QCOMPARE(run.erase(), DB_OK);
        QCOMPARE(countRows(file), 0);
        // Erasing must take the rows but leave the table, or this insert would be refused.
        QCOMPARE(run.insert({makeRow(1, 5)}), DB_OK);
        QCOMPARE(countRows(file), 1);

        run.stop();
        QVERIFY(!QFileInfo::exists(file));
        // The view's model, started after the close, does not bring it back.
        ModelRun late(file);
        QVERIFY(late.start());
        QCOMPARE(late.model->rowCount(), 0);
        QVERIFY(!QFileInfo::exists(file));
    }

    void withoutConnectionStatementsAreRefused()
    {
        TempFolder tmp;
        QVERIFY(QDir::setCurrent(tmp.path()));
        DataBase base(1); // never connected
        QList<ErrorDataBase> inserts, deletes;
        connect(&base, &DataBase::sig_ResultInsertIntoTable, this, [&](ErrorDataBase e) { inserts << e; });
        connect(&base, &DataBase::sig_ResultDeleteFromTable, this, [&](ErrorDataBase e) { deletes << e; });
        // The slots are called directly, so both results have to be in the lists when the calls
        // return.
        base.sl_insertIntoTable({makeRow(1, 5)});
        base.sl_deleteDataFromTable();
        QCOMPARE(inserts, (QList<ErrorDataBase>{DB_ERROR_PREPARE}));
        QCOMPARE(deletes, (QList<ErrorDataBase>{DB_ERROR_PREPARE}));
    }

    void fileThatCannotBeRemoved()
    {
        TempFolder tmp;
        QVERIFY(QDir::setCurrent(tmp.path()));
        // A folder in the file's place cannot be deleted as a file nor opened.
        QVERIFY(QDir(tmp.path()).mkpath(DataBase::fileNameOf(1) + QStringLiteral("/x")));
        DbRun run;
        // start() succeeds even though the connection is refused; the outcome itself is in
        // connects.
        QVERIFY(run.start());
        QCOMPARE(run.connects, (QList<ErrorDataBase>{DB_ERROR_DELETE}));
        // After the refused connection an insert ends like one on a base that was never connected.
        QCOMPARE(run.insert({makeRow(1, 5)}), DB_ERROR_PREPARE);
    }

    void failedBatchKeepsEarlierRows()
    {
        TempFolder tmp;
        QVERIFY(QDir::setCurrent(tmp.path()));
        DbRun run;
        QVERIFY(run.start());
        const QString file = dbFile(tmp);
        QCOMPARE(run.insert({makeRow(1, 5), makeRow(2, 6)}), DB_OK);
        // A trigger refuses the third row of the next batch: none of it may stay.
        readColumn(file, QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON EventLog WHEN NEW.Counter = 12 "
                                        "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        // Rows 10 and 11 pass the trigger before row 12 is refused, so they must be rolled back.
        // The count stays at the 2 rows of the earlier batch, and row 13 leaves nothing either.
        QCOMPARE(run.insert({makeRow(10, 5), makeRow(11, 5), makeRow(12, 5), makeRow(13, 5)}), DB_ERROR_EXEC);
        QCOMPARE(countRows(file), 2);
        // A table that has gone refuses the statements (at prepare or at exec,
        // as the connection notices the schema).
        readColumn(file, QStringLiteral("DROP TABLE EventLog"));
        const int insert = run.insert({makeRow(20, 5)});
        QVERIFY2(insert == DB_ERROR_PREPARE || insert == DB_ERROR_EXEC, QByteArray::number(insert));
        const int erase = run.erase();
        QVERIFY2(erase == DB_ERROR_PREPARE || erase == DB_ERROR_EXEC, QByteArray::number(erase));
    }

    void modelHidesStateEventsAndFilters()
    {
        TempFolder tmp;
        QVERIFY(QDir::setCurrent(tmp.path()));
        DbRun run;
        QVERIFY(run.start());
        QList<EventOfTable> rows;
        quint32 counter = 1;
        // Codes 100 to 107 get counters 1 to 8. The rows after them sit around the edges of the
        // hidden range 96 to 107: 95 and 108 just outside, 96 just inside.
        for (int code = 100; code <= 107; ++code)
            rows << makeRow(counter++, quint16(code));
        rows << makeRow(counter++, 95) << makeRow(counter++, 200) << makeRow(counter++, 96);
        rows << makeRow(counter++, 5, QStringLiteral("Пожар ")) << makeRow(counter++, 108);
        QCOMPARE(run.insert(rows), DB_OK);

        ModelRun m(run.base->filePath());
        QVERIFY(m.start());
        QCOMPARE(m.model->tableName(), QStringLiteral("EventLog"));
        QCOMPARE(m.model->columnCount(), 9);
        for (int c = 0; c < 9; ++c)
            QCOMPARE(m.model->headerData(c, Qt::Horizontal).toString(), ClassModel::headerTitles().at(c));
        QCOMPARE(ClassModel::headerTitles(),
                 (QStringList{QStringLiteral("Счетчик"), QStringLiteral("UNIX-дата/время"),
                              QStringLiteral("UNIX-дата"), QStringLiteral("UNIX-время"), QStringLiteral("Дата"),
                              QStringLiteral("Дата"), QStringLiteral("Время"), QStringLiteral("Событие"),
                              QStringLiteral("Код события")}));
        QCOMPARE(m.model->rowCount(), rows.size()); // no filter before the first one

        // filter() gives the number of rows and whether a user filter is set. Of 13 rows the eight
        // codes from 100 to 107 and code 96 are hidden, which leaves 4.
        QCOMPARE(m.filter(QString()), qMakePair(4, false));
        QCOMPARE(m.model->filter(), QStringLiteral("((Code_Event < 96) OR (Code_Event > 107))"));
        // Newest counter first.
        QCOMPARE(m.codes(), (QList<int>{108, 5, 200, 95}));
        QCOMPARE(m.model->data(m.model->index(0, 0)).toUInt(), counter - 1);

        // Code 100 is asked for but hidden, so 2 rows come back now and 3 once all events are
        // shown.
        const QString request = QStringLiteral("(Code_Event IN (95,100,5))");
        QCOMPARE(m.filter(request), qMakePair(2, true));
        QCOMPARE(m.model->filter(), ClassModel::kHiddenEvents + QStringLiteral(" AND ") + request);
        QCOMPARE(m.codes(), (QList<int>{5, 95}));
        QCOMPARE(m.filter(QStringLiteral("(Code_Event IN (1))")), qMakePair(0, true));

        m.classModel->setShowAllEvents(!m.classModel->isShowAllEvents());
        QVERIFY(m.classModel->isShowAllEvents());
        QCOMPARE(m.filter(request), qMakePair(3, true));
        QCOMPARE(m.model->filter(), request);
        QCOMPARE(m.filter(QString()), qMakePair(rows.size(), false));
        QCOMPARE(m.model->filter(), QString());
        m.classModel->setShowAllEvents(false);

        // A refresh drops the user filter and sees rows added since.
        QCOMPARE(m.filter(request), qMakePair(2, true));
        QCOMPARE(run.insert({makeRow(counter++, 300)}), DB_OK);
        // The four visible rows plus the new code 300 make 5, and the flag is false again because
        // the request has gone.
        QCOMPARE(m.refresh(), qMakePair(5, false));
        QCOMPARE(m.model->filter(), ClassModel::kHiddenEvents);
        QCOMPARE(m.codes().first(), 300);

        // Alignment: centred but the event text; other roles from the base model.
        for (int c = 0; c < 9; ++c) {
            const QVariant a = m.model->data(m.model->index(0, c), Qt::TextAlignmentRole);
            // The event column may leave the alignment to the view, so an invalid value is
            // accepted there too; the value 132 alone is ruled out.
            if (c == ModelForTableView::kEventColumn)
                QVERIFY(!a.isValid() || a.toInt() != 132);
            else
                QCOMPARE(a.toInt(), 132);
        }
        // Row 2 is the third newest after the refresh: 300, 108, then code 5 with this text. The
        // trailing space must survive in both ways of reading.
        QCOMPARE(m.model->displayData(m.model->index(2, 7)).toString(), QStringLiteral("Пожар "));
        QCOMPARE(m.model->data(m.model->index(2, 7)).toString(), QStringLiteral("Пожар "));
    }

    void modelFetchesEveryRow()
    {
        TempFolder tmp;
        QVERIFY(QDir::setCurrent(tmp.path()));
        DbRun run;
        QVERIFY(run.start());
        QList<EventOfTable> rows;
        // Odd rows get the hidden code 101, which leaves 750 visible. A Qt SQL model over SQLite
        // loads 256 rows at first, so a count of 750 shows that the rest was fetched as well.
        for (quint32 i = 0; i < 1500; ++i)
            rows << makeRow(i, quint16(i % 2 ? 101 : 1));
        QCOMPARE(run.insert(rows), DB_OK);
        ModelRun m(run.base->filePath());
        QVERIFY(m.start());
        QCOMPARE(m.filter(QString()), qMakePair(750, false));
        QCOMPARE(m.refresh(), qMakePair(750, false));
        // Emptied table, refreshed: no rows.
        QCOMPARE(run.erase(), DB_OK);
        QCOMPARE(m.refresh(), qMakePair(0, false));
    }

    void secondProcessGetsOne()
    {
        TempFolder tmp;
        QVERIFY(QDir::setCurrent(tmp.path()));
        DbRun run;
        QVERIFY(run.start());
        QCOMPARE(run.connects, (QList<ErrorDataBase>{DB_OK}));
        QCOMPARE(run.insert({makeRow(1, 5), makeRow(2, 6), makeRow(3, 7)}), DB_OK);

        corvalde::ChildProcess second;
        // The child must look for its file in the same folder, or it would make a database of its
        // own and report success.
        second.setWorkingDirectory(tmp.path());
        second.start(QCoreApplication::applicationFilePath(), {kSecondInstance});
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        // The exit code is the ErrorDataBase value the child received: it could not delete the
        // file this process holds open.
        QCOMPARE(second.exitCode(), int(DB_ERROR_DELETE));

        QVERIFY(QFileInfo::exists(dbFile(tmp)));
        QCOMPARE(countRows(dbFile(tmp)), 3);
        QCOMPARE(run.insert({makeRow(4, 5)}), DB_OK);
        QCOMPARE(countRows(dbFile(tmp)), 4);
    }
};

// Started again by secondProcessGetsOne: a second program in the same directory.
static int runSecondInstance(int argc, char *argv[])
{
    // Needed before the connection, as Qt loads its SQL drivers as plugins through the application
    // object.
    QCoreApplication app(argc, argv);
    DataBase base(1);
    // Stays -1 if no result is signalled, which differs from the DB_ERROR_DELETE the parent
    // expects.
    int result = -1;
    QObject::connect(&base, &DataBase::sig_ResultConnectDB, [&](ErrorDataBase e) { result = int(e); });
    base.sl_connectToDataBase();
    if (result == DB_OK)
        base.sl_closeDataBase();
    return result;
}

int main(int argc, char *argv[])
{
    // Decided before any test set-up; otherwise the child would run the tests itself and hand its
    // argument to Qt Test.
    if (argc == 2 && QString::fromLocal8Bit(argv[1]) == kSecondInstance)
        return runSecondInstance(argc, argv);
    corvalde::testing::guardRun();
    // A platform already chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    corvalde::installLogPattern();
    QCoreApplication app(argc, argv);
    TestNebrixDataBase tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_nebrix_database.moc"
