#include <QAction>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>

#include "relvane/data/database.h"
#include "relvane/link/link_thread.h"
#include "relvane/link/transmitter.h"
#include "relvane/ui/formwaiting.h"
#include "relvane/ui/mainwindow.h"
#include "relay_window_fixture.h"
#include "testing/sim/radio/radiosystemsim.h"
#include "testing/support/arguments.h"
#include "testing/support/diskfaults.h"
#include "testing/support/savedialog.h"
#include "testing/support/scripteddialogs.h"
#include "testing/support/signalwait.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"
#include "relvane/ui/relvane_services.h"

using corvalde::sim::RadioSystemSim;
using corvalde::sim::SimDevice;
using corvalde::testing::Arguments;
using corvalde::testing::ScriptedDialogs;
using corvalde::testing::TempFolder;

namespace {

constexpr quint8 kAddress = 3;
constexpr quint8 kLogCommand = 0x06;
constexpr quint8 kNextPartFlag = 0x80;
const QString kSuccess = QStringLiteral("The log of events WAS SUCCESSFULLY read from device");
const QString kUnchanged = QStringLiteral("Log of events of device has not changed");
const QString kWithErrors = QStringLiteral("The log of events was read from device WITH ERRORS (Number of error = %1)");
const QString kInfoError = QStringLiteral("ERROR reading info about log of events");

// A relay-block record that decodes to exactly one event: 15.06.2021 12:34,
// class 0 version 7, type 1a, characteristic 1f, code 5, block address 0; the
// first detail byte tells records apart.
QByteArray record(int n)
{
    QByteArray r = QByteArray::fromHex("34521526071a1f50100500" "00" "00000000");
    r[11] = char(n & 0xFF);
    return r;
}

// Log information: count, then position (bit 15 set when the log wrapped), low bytes first.
QByteArray info(int count, int position, bool wrapped = false)
{
    QByteArray a;
    a.append(char(count & 0xFF)).append(char(count >> 8));
    a.append(char(position & 0xFF)).append(char((position >> 8) | (wrapped ? 0x80 : 0)));
    return a;
}

// Rows of the log file, read on a connection of the test's own.
struct File_Rows
{
    int count = -1;
    int lowest = -1;
    int highest = -1;
};

File_Rows fileRows(const QString &path)
{
    File_Rows rows;
    const QString name = QStringLiteral("check_%1").arg(qintptr(&rows));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT COUNT(*), MIN(NumberEvent), MAX(NumberEvent) FROM EventLogTable"))
                && q.next()) {
                rows.count = q.value(0).toInt();
                rows.lowest = q.value(1).isNull() ? 0 : q.value(1).toInt();
                rows.highest = q.value(2).isNull() ? 0 : q.value(2).toInt();
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

} // namespace

class TestRelvaneMainWindowLog : public QObject
{
    Q_OBJECT

    QScopedPointer<TempFolder> folder;
    QScopedPointer<ScriptedDialogs> dialogs;
    QScopedPointer<RadioSystemSim> sim;
    Link_Thread link;

    QScopedPointer<MainWindow> make(const QString &settingsFolder = QString())
    {
        Arguments a({"Relvane", "ENG"});
        return QScopedPointer<MainWindow>(
            new MainWindow(settingsFolder.isEmpty() ? folder->path() : settingsFolder, a.argc(), a.argv()));
    }
    QString logFile() const { return folder->filePath(QStringLiteral("Log.db")); }
    void startSim(const QList<QByteArray> &records, const QByteArray &logInfo, int perPart)
    {
        sim.reset(new RadioSystemSim);
        sim->coordinatorAddress = kAddress;
        sim->relayAddress = kAddress;
        sim->modelCode = 2;
        sim->logRecords = records;
        sim->logInfo = logInfo;
        sim->recordsPerPart = perPart;
        QString error;
        QVERIFY2(sim->start(&error), qPrintable(error));
    }
    // Opens the link, adopts it and waits until whatever the adoption started is over.
    void adopt(MainWindow &w)
    {
        QVERIFY(openRelayLink(link, sim->portPath(), 5));
        QSignalSpy finished(&w, &MainWindow::sig_Sequence_Finished);
        w.sl_SET_TRANSMITTER(link.thread, link.transmitter);
        QVERIFY(finished.wait(60000));
        QTRY_VERIFY_WITH_TIMEOUT(!w.Is_Sequence_Running() && readLog(w)->isEnabled(), 60000);
    }
    static QAction *readLog(MainWindow &w) { return w.findChild<QAction *>(QStringLiteral("actionReadLog")); }
    static QTabWidget *tabs(MainWindow &w) { return w.findChild<QTabWidget *>(QStringLiteral("tabWidget")); }
    static int tableRows(MainWindow &w)
    {
        auto *table = w.findChild<QTableView *>(QStringLiteral("tableViewLogEvents"));
        return table && table->model() ? table->model()->rowCount() : -1;
    }
    // Log requests the simulator saw: 'i' information, 'f' first part, 'n' next part.
    QString logRequests() const
    {
        QString kinds;
        for (const QByteArray &plain : sim->decodedRequests()) {
            if (plain.size() < 8 || quint8(plain.at(5)) != kLogCommand)
                continue;
            if (quint8(plain.at(4)) == 2)
                kinds += QLatin1Char('i');
            else
                kinds += (quint8(plain.at(3)) & kNextPartFlag) ? QLatin1Char('n') : QLatin1Char('f');
        }
        return kinds;
    }
    // Starts a read (by the action, else by opening the log page) and waits for its end.
    void runRead(MainWindow &w, QAction *action = nullptr)
    {
        QSignalSpy finished(&w, &MainWindow::sig_Sequence_Finished);
        if (action) {
            action->trigger();
        } else {
            // Through the page itself: away from the log page, then back to it.
            tabs(w)->setCurrentIndex(0);
            tabs(w)->setCurrentIndex(1);
        }
        QVERIFY(finished.wait(60000));
        QVERIFY(!w.Is_Sequence_Running());
    }

private slots:
    void init()
    {
        folder.reset(new TempFolder);
        dialogs.reset(new ScriptedDialogs);
    }
    void cleanup()
    {
        link = Link_Thread();
        sim.reset();
        dialogs.reset();
        folder.reset();
    }

    // A log of 4000 records read in parts of 7, stored by two inserts of 2000,
    // then the page opened again without new events.
    void readWholeLog()
    {
        QList<QByteArray> records;
        for (int i = 0; i < 4000; ++i)
            records << record(i);
        startSim(records, info(4000, 4000), 7);
        auto w = make();
        adopt(*w);
        QSignalSpy inserts(w.data(), &MainWindow::sig_insertDataToTable);
        QSignalSpy refresh(w.data(), &MainWindow::sig_refreshTable);
        runRead(*w, readLog(*w));

        // 571 parts of 112 bytes, one of 48, then an empty one ends the read.
        QCOMPARE(logRequests(), QStringLiteral("if") + QString(572, QLatin1Char('n')));
        QCOMPARE(inserts.size(), 2);
        QCOMPARE(inserts.at(0).at(0).value<QList<EventOfTable>>().size(), 2000);
        QCOMPARE(inserts.at(1).at(0).value<QList<EventOfTable>>().size(), 2000);
        QCOMPARE(refresh.size(), 1);
        const File_Rows rows = fileRows(logFile());
        QCOMPARE(rows.count, 4000);
        QCOMPARE(rows.lowest, 1);
        QCOMPARE(rows.highest, 4000);
        QCOMPARE(statusTexts(*w), QStringList{kSuccess});
        QVERIFY(!w->Get_Waiting()->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(tableRows(*w), 4000, 10000);

        // Leaving the page clears the success line; coming back reads only the information.
        w->sl_TabWidget_CurrentChange(0);
        QVERIFY(statusTexts(*w).isEmpty());
        const int before = sim->decodedRequests().size();
        runRead(*w);
        QCOMPARE(logRequests(), QStringLiteral("if") + QString(572, QLatin1Char('n')) + QStringLiteral("i"));
        QVERIFY(sim->decodedRequests().size() >= before + 1);
        QCOMPARE(statusTexts(*w), QStringList{kUnchanged});
        QCOMPARE(inserts.size(), 2);
        w->sl_TabWidget_CurrentChange(0);
        QVERIFY(statusTexts(*w).isEmpty());

        // Other lines stay when the page is left; the action reads the whole log again.
        sim->logRecords = records.mid(0, 3);
        runRead(*w, readLog(*w));
        QCOMPARE(logRequests().count(QLatin1Char('f')), 2);
        QCOMPARE(fileRows(logFile()).count, 3);
        w->sl_Show_Info_In_StatusBar(QStringLiteral("Other"), 2);
        w->sl_TabWidget_CurrentChange(2);
        QVERIFY(statusTexts(*w).isEmpty()); // the success line takes the whole list with it
        w->sl_Show_Info_In_StatusBar(QStringLiteral("Other"), 2);
        w->sl_TabWidget_CurrentChange(0);
        QCOMPARE(statusTexts(*w), QStringList{QStringLiteral("Other")});
    }

    // The end of the log is the first answer shorter than two records; a part that
    // is not a whole number of records counts one error and keeps its whole records.
    void partSizes_data()
    {
        QTest::addColumn<QList<QByteArray>>("records");
        QTest::addColumn<int>("perPart");
        QTest::addColumn<QString>("requests");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("status");

        const QByteArray short15 = record(9).left(15);
        QTest::newRow("32 bytes ask for more") << QList<QByteArray>{record(1), record(2)} << 2
                                               << QStringLiteral("ifn") << 2 << kSuccess;
        QTest::newRow("16 bytes end") << QList<QByteArray>{record(1)} << 2 << QStringLiteral("if") << 1 << kSuccess;
        QTest::newRow("31 bytes end with one error") << QList<QByteArray>{record(1), short15} << 2
                                                      << QStringLiteral("if") << 1 << kWithErrors.arg(1);
        QTest::newRow("broken record in a long part")
            << QList<QByteArray>{record(1), record(2), record(3), QByteArray(7, 'x')} << 4 << QStringLiteral("ifn")
            << 3 << kWithErrors.arg(1);
        QTest::newRow("empty log") << QList<QByteArray>{} << 2 << QStringLiteral("if") << 0 << kSuccess;
    }
    void partSizes()
    {
        QFETCH(QList<QByteArray>, records);
        QFETCH(int, perPart);
        startSim(records, info(3, 3), perPart);
        auto w = make();
        adopt(*w);
        runRead(*w, readLog(*w));
        QTEST(logRequests(), "requests");
        QTEST(fileRows(logFile()).count, "rows");
        QFETCH(QString, status);
        QCOMPARE(statusTexts(*w), QStringList{status});
    }

    // An information answer that cannot hold the position, or none at all, is a
    // failed read: no part is asked for and the table ends empty.
    void failedInformation_data()
    {
        QTest::addColumn<QByteArray>("logInfo");
        QTest::addColumn<bool>("silent");
        QTest::newRow("two bytes") << QByteArray::fromHex("0300") << false;
        QTest::newRow("no data") << QByteArray() << false;
        QTest::newRow("three bytes") << QByteArray::fromHex("030003") << false;
        QTest::newRow("silence") << info(3, 3) << true;
    }
    void failedInformation()
    {
        QFETCH(QByteArray, logInfo);
        QFETCH(bool, silent);
        startSim({record(1), record(2)}, info(2, 2), 2);
        auto w = make();
        adopt(*w);
        runRead(*w, readLog(*w));
        QCOMPARE(fileRows(logFile()).count, 2);

        sim->logInfo = logInfo;
        if (silent)
            sim->setFault(SimDevice::Fault::Silence);
        runRead(*w);
        QCOMPARE(logRequests(), silent ? QStringLiteral("ifniiii") : QStringLiteral("ifni"));
        QCOMPARE(statusTexts(*w), QStringList{kInfoError});
        QCOMPARE(fileRows(logFile()).count, 0);
        QVERIFY(!w->Get_Waiting()->isVisible());
    }

    // A wrapped log takes its size from the count; the position alone says whether it moved.
    void wrappedLog()
    {
        QList<QByteArray> records;
        for (int i = 0; i < 40; ++i)
            records << record(i);
        startSim(records, info(40, 7, true), 7);
        auto w = make();
        adopt(*w);
        QSignalSpy inserts(w.data(), &MainWindow::sig_insertDataToTable);
        runRead(*w, readLog(*w));
        QCOMPARE(w->Get_Waiting()->findChild<QProgressBar *>()->maximum(), 10);
        QCOMPARE(fileRows(logFile()).count, 40);
        sim->logInfo = info(41, 7, true); // the count moved, the position did not
        runRead(*w);
        QCOMPARE(statusTexts(*w), QStringList{kUnchanged});
        sim->logInfo = info(40, 8, true);
        runRead(*w);
        QCOMPARE(statusTexts(*w), QStringList{kSuccess});
        QCOMPARE(inserts.size(), 2);
    }

    // Abort and a part that never comes: the table keeps what was decoded, and the
    // next look at the page reads the log again.
    void interruptedRead_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("abort") << "abort";
        QTest::newRow("silent part") << "silence";
        QTest::newRow("port lost") << "disconnect";
    }
    void interruptedRead()
    {
        QFETCH(QString, fault);
        const bool abort = fault == QLatin1String("abort");
        QList<QByteArray> records;
        for (int i = 0; i < 10; ++i)
            records << record(i);
        startSim(records, info(10, 10), 2);
        auto w = make();
        adopt(*w);
        // After the first part is asked for, abort or silence the block at the second.
        int parts = 0;
        connect(w.data(), &MainWindow::sig_Send_Message_In_Port, this, [&](Transmitter *, message m) {
            if (m.Get_Type() != 3)
                return;
            ++parts;
            if (abort && parts == 1)
                w->Get_Waiting()->findChild<QPushButton *>(QStringLiteral("pushButton_Abort"))->click();
            if (!abort && parts == 2)
                sim->setFault(fault == QLatin1String("silence") ? SimDevice::Fault::Silence
                                                                : SimDevice::Fault::Disconnect);
        });
        runRead(*w, readLog(*w));
        if (abort) {
            QCOMPARE(statusTexts(*w), QStringList{QStringLiteral("User ABORTED the reading log of events")});
            QCOMPARE(fileRows(logFile()).count, 0);
            QCOMPARE(logRequests(), QStringLiteral("if"));
        } else {
            // The search's terminals and error line stay out of it when the port goes.
            QCOMPARE(statusTexts(*w), QStringList{QStringLiteral("ERROR reading log of events")});
            QCOMPARE(fileRows(logFile()).count, 2);
        }
        QVERIFY(!w->Get_Waiting()->isVisible());
        if (fault == QLatin1String("disconnect")) {
            QTRY_COMPARE(int(w->Get_Address_Device()), 255);
            QVERIFY(!readLog(*w)->isEnabled());
            return;
        }
        if (!abort)
            QCOMPARE(logRequests(), QStringLiteral("ifnnnn"));
        sim->setFault(SimDevice::Fault::None);
        runRead(*w);
        QCOMPARE(statusTexts(*w), QStringList{kSuccess});
        QCOMPARE(fileRows(logFile()).count, 10);
    }

    // Every database result the window handles, with its box and status line.
    void databaseResults_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("status");

        const QString fault = QStringLiteral("Fault database");
        const QString working = QStringLiteral("Fault working with the database");
        const QString dbError = QStringLiteral("DataBase error");
        QTest::newRow("delete 6") << "deleted" << 6 << fault << "Fault of delete in database" << QString();
        QTest::newRow("delete 2") << "deleted" << 2 << fault << working << QString();
        QTest::newRow("insert 4") << "inserted" << 4 << fault << "Fault of insert in database" << QString();
        QTest::newRow("insert 6") << "inserted" << 6 << fault << "Fault of insert in database" << QString();
        QTest::newRow("insert 5") << "inserted" << 5 << fault << working << QString();
        QTest::newRow("connect 2") << "connected" << 2 << dbError << "Error opening the database!"
                                   << "Error opening the database!";
        QTest::newRow("connect 3") << "connected" << 3 << dbError << "Error creating the database!"
                                   << "Error creating the database!";
        QTest::newRow("connect 5") << "connected" << 5 << dbError << "Unknown error of database!"
                                   << "Unknown error of database!";
        QTest::newRow("other 2") << "other" << 2 << dbError << "Error opening the database! (f.db)"
                                 << "ERROR reading log of events from file : f.db";
        QTest::newRow("other 6") << "other" << 6 << dbError << "Unknown error of database!"
                                 << "ERROR reading log of events from file : f.db";
    }
    void databaseResults()
    {
        QFETCH(QString, slot);
        QFETCH(int, error);
        auto w = make();
        QTRY_VERIFY(tableRows(*w) == 0); // the log's own connection is up
        dialogs->clear();
        QSignalSpy exits(w.data(), &MainWindow::sig_Exit_Program);
        const auto e = ErrorDataBase(error);
        if (slot == QLatin1String("deleted"))
            w->sl_DataIsDeleted(e);
        else if (slot == QLatin1String("inserted"))
            w->sl_InsertNextPartEvents(e);
        else if (slot == QLatin1String("connected"))
            w->sl_SettingModel(e, nullptr);
        else
            w->sl_SettingOtherModel(e, nullptr, QStringLiteral("f.db"));
        QCOMPARE(dialogs->asked().size(), 1);
        QCOMPARE(dialogs->asked().first().icon, corvalde::Dialogs::Icon::Critical);
        QTEST(dialogs->asked().first().title, "title");
        QTEST(dialogs->asked().first().text, "text");
        QFETCH(QString, status);
        QCOMPARE(statusTexts(*w), status.isEmpty() ? QStringList{} : QStringList{status});
        QVERIFY(!w->Get_Waiting()->isVisible());
        QVERIFY(exits.isEmpty());
    }

    // A settings folder that cannot be written: the box names the log file and
    // the reason, a log read is never reported as stored, and a close with
    // nothing changed asks nothing.
    void readOnlySettingsFolder()
    {
        corvalde::testing::ReadOnlyFolder settings;
        if (!settings.isValid())
            QSKIP(qPrintable(settings.skipReason()));
        QVERIFY(settings.seal());
        // The block with its three terminals, whose names come from the catalogue that is not there.
        sim.reset(new RadioSystemSim);
        sim->presentRelayBlock();
        sim->logRecords = {record(1), record(2), record(3)};
        sim->logInfo = info(3, 3);
        sim->recordsPerPart = 2;
        QString error;
        QVERIFY2(sim->start(&error), qPrintable(error));
        auto w = make(settings.path());
        QTRY_VERIFY(!dialogs->asked().isEmpty());
        QCOMPARE(dialogs->asked().first().title, QStringLiteral("DataBase error"));
        const QString head = QStringLiteral("Error opening the database!\n%1: ")
                                 .arg(QDir::toNativeSeparators(settings.filePath(QStringLiteral("Log.db"))));
        const QString text = dialogs->asked().first().text;
        QVERIFY2(text.startsWith(head) && text.size() > head.size(), qPrintable(text));
        adopt(*w);
        dialogs->clear();

        runRead(*w, readLog(*w));
        const QStringList texts = statusTexts(*w);
        QVERIFY2(texts.contains(QStringLiteral("The log of events was read from device, but NOT STORED in the database")),
                 qPrintable(texts.join('|')));
        QVERIFY(!texts.contains(kSuccess));
        QVERIFY(!w->Get_Waiting()->isVisible());
        QCOMPARE(dialogs->asked().size(), 1);
        QCOMPARE(dialogs->asked().first().title, QStringLiteral("Fault database"));

        dialogs->clear();
        QVERIFY(!w->Is_Configuration_Changed());
        QVERIFY(w->close());
        QVERIFY(dialogs->asked().isEmpty());
    }

    // A log that another running instance holds ends this one, after its box, as a failure.
    void logHeldByAnotherInstance()
    {
        DataBase other(QStringLiteral("Log"), folder->path());
        QSignalSpy connected(&other, &DataBase::sig_ResultConnectDB);
        other.sl_connectToDataBase();
        QTRY_COMPARE(connected.size(), 1);
        QCOMPARE(connected.first().at(0).value<ErrorDataBase>(), ErrorDataBase::No_Error);

        auto w = make();
        QSignalSpy exits(w.data(), &MainWindow::sig_Exit_Program);
        QVERIFY(exits.wait(10000));
        QCOMPARE(exits.first().at(0).toInt(), 1);
        QCOMPARE(dialogs->asked().size(), 1);
        QCOMPARE(dialogs->asked().first().title, QStringLiteral("Error running the program"));
        QCOMPARE(dialogs->asked().first().text,
                 QStringLiteral("Vuvudizuvava of the relay operation may have already been run. The program will be closed"));
        QVERIFY(QFile::exists(logFile())); // the other instance's log is left alone
    }

    // Saving and loading log files; a file that is not a log keeps the current one.
    void logFiles()
    {
        startSim({record(1), record(2), record(3)}, info(3, 3), 2);
        auto w = make();
        adopt(*w);
        runRead(*w, readLog(*w));
        QTRY_COMPARE_WITH_TIMEOUT(tableRows(*w), 3, 10000);

        const QString saved = folder->filePath(QStringLiteral("saved.db"));
        dialogs->pushFileName(saved);
        w->findChild<QAction *>(QStringLiteral("actionSaveLog"))->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(statusTexts(*w),
                                  QStringList{QStringLiteral("The log of events WAS SUCCESSFULLY written to the file : ")
                                              + saved},
                                  10000);
        QCOMPARE(dialogs->asked().last().kind, QStringLiteral("save"));
        QCOMPARE(dialogs->asked().last().title, QStringLiteral("Save log of events"));
        QCOMPARE(fileRows(saved).count, 3);

        // Through the real save dialog: a name typed without suffix gets the filter's.
        {
            corvalde::Dialogs::setInstance(nullptr);
            QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
            corvalde::testing::SaveDialogWatcher watcher(folder->filePath(QStringLiteral("newcomerlog")));
            w->findChild<QAction *>(QStringLiteral("actionSaveLog"))->trigger();
            corvalde::Dialogs::setInstance(dialogs.data());
            QVERIFY(watcher.typed());
            QCOMPARE(watcher.questions(), QStringList());
        }
        const QString newcomer = folder->filePath(QStringLiteral("newcomerlog.db"));
        QTRY_COMPARE_WITH_TIMEOUT(statusTexts(*w),
                                  QStringList{QStringLiteral("The log of events WAS SUCCESSFULLY written to the file : ")
                                              + newcomer},
                                  10000);
        QCOMPARE(fileRows(newcomer).count, 3);
        QVERIFY(!QFile::exists(folder->filePath(QStringLiteral("newcomerlog"))));

        // A foreign SQLite file: its table is not the event table.
        const QString foreign = folder->filePath(QStringLiteral("foreign.db"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
            db.setDatabaseName(foreign);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE Other (a INTEGER)")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
        QAction *load = w->findChild<QAction *>(QStringLiteral("actionLoadLog"));
        dialogs->pushFileName(foreign);
        load->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(statusTexts(*w),
                                  QStringList{QStringLiteral("ERROR reading log of events from file : ") + foreign},
                                  10000);
        QCOMPARE(fileRows(logFile()).count, 3);
        QTRY_COMPARE_WITH_TIMEOUT(tableRows(*w), 3, 10000);

        // A smaller log from a file replaces the table.
        QVERIFY(QFile::copy(saved, folder->filePath(QStringLiteral("small.db"))));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("small"));
            db.setDatabaseName(folder->filePath(QStringLiteral("small.db")));
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("DELETE FROM EventLogTable WHERE NumberEvent = 2")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("small"));
        dialogs->pushFileName(folder->filePath(QStringLiteral("small.db")));
        load->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(statusTexts(*w),
                                  QStringList{QStringLiteral("The log of events WAS SUCCESSFULLY read from the file : ")
                                              + folder->filePath(QStringLiteral("small.db"))},
                                  10000);
        QTRY_COMPARE_WITH_TIMEOUT(tableRows(*w), 2, 10000);
        QCOMPARE(fileRows(logFile()).count, 2);
        QCOMPARE(dialogs->asked().last().title, QStringLiteral("Load log of events"));

        // The marker was reset by the load: the page reads the device again.
        runRead(*w);
        QCOMPARE(statusTexts(*w), QStringList{kSuccess});
        QCOMPARE(fileRows(logFile()).count, 3);

        // A missing file: the box, the error line, the log stays.
        dialogs->clear();
        const QString missing = folder->filePath(QStringLiteral("missing.db"));
        dialogs->pushFileName(missing);
        load->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(statusTexts(*w),
                                  QStringList{QStringLiteral("ERROR reading log of events from file : ") + missing},
                                  10000);
        QCOMPARE(dialogs->messageTexts(), QStringList{QStringLiteral("Error opening the database! (") + missing
                                                      + QStringLiteral(")")});
        QCOMPARE(fileRows(logFile()).count, 3);

        // Cancelled dialogs change nothing.
        const QStringList before = statusTexts(*w);
        load->trigger();
        w->findChild<QAction *>(QStringLiteral("actionSaveLog"))->trigger();
        QTest::qWait(100);
        QCOMPARE(statusTexts(*w), before);
    }
};

CORVALDE_PROGRAM_TEST_MAIN(TestRelvaneMainWindowLog, Set_Application_Font)
#include "tst_relvane_mainwindow_log.moc"
