/*
 * Runs the link and command layers end to end against a simulated coordinator. For every test,
 * init builds a fresh simulator, log thread, serial thread, command layer and connection, and
 * cleanup takes them down. A request goes from the connection to the link's state machine, which
 * takes turns at the port owner to send it; the answers come back into tables, signals and log
 * files. Each test first waits until both simulated devices have reported, then acts and judges
 * the result by the log text, the tables and the simulator's own state.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <functional>
#include <memory>

#include "common/core/workerthread.h"
#include "testing/sim/loop/loopcoordinatorsim.h"
#include "testing/support/signalwait.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"
#include "varnock/link/comportwork.h"
#include "varnock/link/connectionclass.h"
#include "varnock/link/connectionstatemachine.h"
#include "varnock/link/coordinatorwiring.h"
#include "varnock/link/logfile.h"
#include "varnock/link/modelwork.h"
#include "varnock/models/modelclass.h"

using corvalde::WorkerThread;
using corvalde::sim::LoopCoordinatorSim;
using corvalde::testing::TempFolder;
using corvalde::testing::waitUntil;

namespace {
constexpr quint8 kCoordinator = 1;
constexpr int kWaitMs = 15000; // a loaded machine; every wait ends as soon as its condition holds

// fromHex skips characters that are not hex digits, so the spaces in the literals below are there
// for the reader only.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Index of the first request at or after from with that command code and a
// command's parameter (not a poll), -1 when there is none.
int commandIndex(const QList<QByteArray> &requests, quint8 code, int from = 0)
{
    // The lower bound of 0 lets a caller pass on the -1 of an earlier failed search. Byte 5 is the
    // command code and byte 6 the parameter, so a request must have at least seven bytes.
    for (int i = qMax(from, 0); i < requests.size(); ++i) {
        const QByteArray &r = requests.at(i);
        if (quint8(r.at(5)) == code && quint8(r.at(6)) != LoopCoordinatorSim::kPollParam)
            return i;
    }
    return -1;
}

// The data bytes of a request.
QByteArray requestData(const QByteArray &request)
{
    // The length in byte 4 also counts the code and the parameter, hence the minus 2. A length of
    // 6 gives the four bytes from index 7 on, and whatever follows the data is left out.
    return request.mid(7, quint8(request.at(4)) - 2);
}
} // namespace

using Action = std::function<void(ConnectionClass &)>;
using SimCheck = std::function<bool(const LoopCoordinatorSim &)>;
// Test data columns are stored as QVariant, so the two function types have to be declared to the
// meta-type system. The macro must stand outside any namespace.
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(SimCheck)

// The link and command layer headless against the simulated coordinator, held
// and wired as the main window holds them: the port owner and the link in the
// serial thread, the two logs in the log thread, the command layer and the
// connection here.
class TestVarnockCoordinator : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempFolder> temp;
    // The current directory belongs to the whole process, so init keeps the old one here and
    // cleanup puts it back.
    QString previousDirectory;
    std::unique_ptr<LoopCoordinatorSim> sim;
    // Runs the port owner and the link. It must be stopped before the connection, the command
    // layer and the simulator are destroyed, because the link talks to them.
    std::unique_ptr<WorkerThread> serial;
    std::unique_ptr<WorkerThread> logs;
    std::unique_ptr<ModelWork> work;
    std::unique_ptr<ConnectionClass> connection;
    // The path the simulator offers once started. It is used as the port name and also gives the
    // event log its file name.
    QString port;

    // Looks in the current directory, which init has moved to the temporary folder. The file is
    // read afresh on each call, and one that cannot be opened counts as empty, so a waiting test
    // simply tries again.
    QByteArray logFile(const QString &name) const
    {
        QFile f(QDir::current().filePath(name + QStringLiteral("_log.txt")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Only the last part of the port path names the file: a port /dev/pts/3 would have 3_log.txt.
    // The text is encoded the same way as the log's content before the search, since plain text
    // need not match the bytes in the file.
    bool eventLogHas(const QString &text) const
    {
        return logFile(QFileInfo(port).fileName()).contains(LogFile::encodeText(text));
    }
    // A row that does not exist yet gives an invalid index and so an empty string. Waiting tests
    // can ask for a row before the table has grown to it.
    QString settingsText(int row, int column) const
    {
        return connection->settingsTable()->index(row, column).data().toString();
    }
    // The monitoring has begun and both devices have reported their state.
    bool devicesReported() const
    {
        // The dot and space after the number belong to the search: without them "Адрес 5" would
        // also be found in an address such as 50.
        return waitUntil(
            [&] {
                return eventLogHas(QStringLiteral("Координатор 1: Адрес 5. "))
                       && eventLogHas(QStringLiteral("Координатор 1: Адрес 17. "));
            },
            kWaitMs);
    }

signals:
    // What the main window emits.
    void startLog(QString name);

private slots:
    // Records cross threads through queued connections, and Qt can copy such arguments only when
    // their types are registered.
    void initTestCase() { registerLinkRecords(); }

    void init()
    {
        temp = std::make_unique<TempFolder>();
        previousDirectory = QDir::currentPath();
        // Must come before the logs are started, because they are looked for in the current
        // directory.
        QVERIFY(QDir::setCurrent(temp->path()));

        sim = std::make_unique<LoopCoordinatorSim>();
        // A sounder waiting for registration, without an address.
        sim->waitingDevices.append(hex("ff04e803000001010116 40 01"));
        // The port path is read only after a successful start.
        QVERIFY(sim->start());
        port = sim->portPath();

        auto *eventLog = new LogFile;
        auto *packetLog = new LogFile;
        // A direct call is fine here because the object still belongs to this thread. Once moved,
        // it is reached through signals only.
        packetLog->startLog(QStringLiteral("communication"));
        logs = std::make_unique<WorkerThread>(eventLog, QStringLiteral("log"));
        packetLog->moveToThread(logs->thread());
        // finished is emitted in the ending thread, where the logs live, so the slots run there
        // directly although its event loop has already stopped. Closing is connected before
        // deletion because slots run in the order of their connection.
        connect(logs->thread(), &QThread::finished, eventLog, &LogFile::closeThread);
        connect(logs->thread(), &QThread::finished, packetLog, &LogFile::closeThread);
        // packetLog is only moved to the thread and not handed to the WorkerThread, so it needs
        // its own deletion.
        connect(logs->thread(), &QThread::finished, packetLog, &QObject::deleteLater);
        connect(this, &TestVarnockCoordinator::startLog, eventLog, &LogFile::startLog);

        auto *portOwner = new ComPortWork;
        serial = std::make_unique<WorkerThread>(portOwner, QStringLiteral("serial"));
        connect(serial->thread(), &QThread::finished, portOwner, &ComPortWork::finishedWork);

        work = std::make_unique<ModelWork>();
        connection = std::make_unique<ConnectionClass>(port, kCoordinator);
        // Created without a parent, because an object with a parent cannot be moved to another
        // thread.
        auto *link = new ConnectionStateMachine(kCoordinator);
        // The timings are set while the link still belongs to this thread, before startWork. Short
        // start and search times keep each test quick.
        link->timings.startMs = 10;
        link->timings.searchMs = 100;
        // The simulator answers from the test's busy thread: a late answer taken for a lost one
        // repeats the command (a second registration list). No step here waits for a time-out.
        link->timings.answerTimeoutMs = 2000;
        // The port owner and the link end up in the same thread, where the default connection
        // would call the slot at once. Queued, each slot runs after the sender's method has
        // returned, so the two never call back into each other halfway.
        const auto q = Qt::QueuedConnection;
        connect(link, &ConnectionStateMachine::appToWaitList, portOwner, &ComPortWork::appToWaitList, q);
        connect(link, &ConnectionStateMachine::sendMessage, portOwner, &ComPortWork::sendMessage, q);
        connect(link, &ConnectionStateMachine::stopWaitAnswer, portOwner, &ComPortWork::stopWaitAnswer, q);
        connect(link, &ConnectionStateMachine::removeFromWaitList, portOwner, &ComPortWork::removeFromWaitList, q);
        connect(portOwner, &ComPortWork::nowTurnID, link, &ConnectionStateMachine::nowTurnID, q);
        connect(portOwner, &ComPortWork::answerMessage, link, &ConnectionStateMachine::answerMessage, q);
        // As with the logs, the link finishes its work in its own thread first and is deleted
        // after that.
        connect(serial->thread(), &QThread::finished, link, &ConnectionStateMachine::finishedWork);
        connect(serial->thread(), &QThread::finished, link, &QObject::deleteLater);
        connectCoordinator(connection.get(), work.get(), link);
        connect(connection.get(), &ConnectionClass::setNewEvent, eventLog, &LogFile::eventLog, q);
        connect(connection.get(), &ConnectionClass::eventComLog, packetLog, &LogFile::eventLog, q);

        // Emitted before startWork so that the event log is open before the first event reaches
        // it: queued calls to one object arrive in the order they were sent.
        emit startLog(port);
        connection->setPortName(port);
        link->setPortName(port);
        link->moveToThread(serial->thread());
        // The address is chosen before the start, because the connection holds back commands and
        // shared updates as long as it is not the chosen coordinator.
        connection->changeCurrentAddres(kCoordinator);
        emit connection->startWork();
    }

    // Order matters. The serial thread ends first, then the logs, so no worker is left running
    // when the connection, the command layer and the simulator go. The directory is changed back
    // before the temporary folder is removed, so the process is not left in a deleted directory.
    void cleanup()
    {
        QVERIFY(serial->stop());
        serial.reset();
        QVERIFY(logs->stop());
        logs.reset();
        connection.reset();
        work.reset();
        sim.reset();
        QDir::setCurrent(previousDirectory);
        temp.reset();
    }

    void monitoring()
    {
        QVERIFY(devicesReported());
        QVERIFY(eventLogHas(QStringLiteral("Координатор 1: Соединение: норма")));
        // The state refresh after the list was read, answered by the coordinator.
        QVERIFY(waitUntil([&] {
            return eventLogHas(QStringLiteral("Координатор 1: Координатор. Обновить состояния всех ОУ. Выполнено"));
        }, kWaitMs));

        // Events and packets go to two separate files, so finding the event lines does not mean
        // that the packet lines have been written. Both directions are waited for in one
        // condition.
        QVERIFY(waitUntil([&] {
            const QByteArray packets = logFile(QStringLiteral("communication"));
            return packets.contains(LogFile::encodeText(QStringLiteral(" Address: 1 S: C111")))
                   && packets.contains(LogFile::encodeText(QStringLiteral(" Address: 1 R: C211")));
        }, kWaitMs));
        const QByteArray packets = logFile(QStringLiteral("communication"));
        QVERIFY(packets.contains(LogFile::encodeText(QStringLiteral(" (57600)"))));
        QVERIFY(packets.contains(LogFile::encodeText(port + QStringLiteral(" Address: 1 S: "))));

        // A row per device: row r shows address r + 1.
        QVERIFY(waitUntil([&] { return settingsText(16, ModelClass::SettingsId) == QStringLiteral("1234"); }));
        QCOMPARE(settingsText(4, ModelClass::SettingsId), QStringLiteral("1001"));
        // modelName gets the address, not the row: row 4 is address 5 and row 16 is address 17.
        QCOMPARE(settingsText(4, ModelClass::SettingsName), work->modelObject(3)->modelName(5));
        QCOMPARE(settingsText(16, ModelClass::SettingsName), work->modelObject(17)->modelName(17));
        // The rows between the two devices exist but must show no ID, so a device put into the
        // wrong row is noticed.
        for (int row = 0; row < connection->settingsTable()->rowCount(); ++row) {
            if (row != 4 && row != 16)
                QVERIFY2(settingsText(row, ModelClass::SettingsId).isEmpty(), qPrintable(QString::number(row)));
        }
        QCOMPARE(work->devices().size(), 2);
    }

    // Follows a registration by ID through its three commands, which must reach the coordinator in
    // this order: 2 resets the device, 100 registers it and 97 asks for the list again. Then a
    // second attempt at an occupied address must fail and leave the devices as they were.
    void registration()
    {
        QVERIFY(devicesReported());
        QSignalSpy listed(connection.get(), &ConnectionClass::updateRegistrationList);
        registrationSet_t set;
        set.mode = 3;
        set.address = 7;
        set.model = 4;
        set.id = 1000;
        connection->prepareStartRegistration(set);

        QVERIFY(waitUntil([&] { return settingsText(6, ModelClass::SettingsId) == QStringLiteral("1000"); }, kWaitMs));
        const QList<QByteArray> &requests = sim->decodedRequests();
        QVERIFY(waitUntil([&] { return commandIndex(requests, 97) >= 0; }, kWaitMs));
        const int reset = commandIndex(requests, 2);
        QVERIFY(reset >= 0);
        QCOMPARE(quint8(requests.at(reset).at(1)), quint8(0x12)); // addressed by ID
        // The ID goes low byte first: 1000 is 0x03E8, sent as e8 03 00 00.
        QCOMPARE(requestData(requests.at(reset)), hex("e8030000"));
        // The search starts at the reset, so a hit also proves the order of the two commands.
        const int registered = commandIndex(requests, 100, reset);
        QVERIFY(registered > reset);
        // Address 7, model 4 and then the four ID bytes, as filled into the set above.
        QCOMPARE(requestData(requests.at(registered)), hex("0704e8030000"));
        QVERIFY(commandIndex(requests, 97, registered) > registered);

        QVERIFY(eventLogHas(QStringLiteral("Координатор 1: Старт регистрации адреса 7. НЗВ-А(4). ID 1000")));
        QVERIFY(waitUntil([&] {
            return eventLogHas(
                QStringLiteral("Координатор 1: Координатор. Регистрация адреса. Выполнено. Адрес 7. НЗВ-А(4). ID 1000"));
        }, kWaitMs));
        // The two devices from the start plus the new one.
        QCOMPARE(work->devices().size(), 3);
        QVERIFY(sim->devices.contains(7));
        QVERIFY(!listed.isEmpty());
        QCOMPARE(int(listed.last().at(0).value<quint8>()), 0);

        // The taken address is refused with its reason.
        set.mode = 0;
        set.model = 0xFF;
        set.address = 5;
        connection->prepareStartRegistration(set);
        QVERIFY(waitUntil([&] {
            return eventLogHas(QStringLiteral("Координатор 1: Координатор. Регистрация адреса. Ошибка регистрации: "
                                              "адрес занят"));
        }, kWaitMs));
        // Still three: the refused attempt has neither added a device nor replaced the one at
        // address 5.
        QCOMPARE(work->devices().size(), 3);
    }

    void registrationList()
    {
        QVERIFY(devicesReported());
        QSignalSpy listed(connection.get(), &ConnectionClass::updateRegistrationList);
        QSignalSpy stopped(connection.get(), &ConnectionClass::stopUpdateRegistrationList);
        // A device already registered at 5 is listed again from elsewhere.
        sim->waitingDevices.append(hex("2a03e903000005020b164001"));
        connection->prepareStartUpdateRegistrationList();
        // wait() only notices a signal emitted after it begins. That holds here because the answer
        // must first travel through the serial thread and back.
        QVERIFY(stopped.wait(kWaitMs));
        // Two entries, in the order of the simulator's waiting list: first the sounder added in
        // init, then the device added above.
        QCOMPARE(listed.size(), 2);
        QCOMPARE(int(listed.at(0).at(0).value<quint8>()), 1);
        QCOMPARE(listed.at(0).at(1).value<deviceInformation_t>().id, 1000u);
        QCOMPARE(int(listed.at(1).at(0).value<quint8>()), 3);
        QVERIFY(waitUntil([&] {
            return eventLogHas(
                QStringLiteral("Координатор 1: Координатор. Список устройств доступных для регистрации. Выполнено"));
        }, kWaitMs));
    }

    // Writes a relay script, reads it back and compares it byte by byte on both sides. Checking
    // the simulator's copy as well matters: an error made in the same way when writing and reading
    // would cancel out in the read-back alone.
    void relayConfiguration()
    {
        QVERIFY(devicesReported());
        QSignalSpy written(connection.get(), &ConnectionClass::doneWriteReleConfig);
        QSignalSpy read(connection.get(), &ConnectionClass::recReleConfig);
        eventScriptInfo_t script;
        script.event = 42;
        script.setAddress(5);
        script.setAddress(250);
        script.setModel(3);
        script.reserved[22] = 0xC1; // a byte the frame must stuff
        connection->prepareWriteReleConfig(2, 1, 6, script);
        // The write must be confirmed before the read is asked for, otherwise the read could fetch
        // the old content.
        QVERIFY(written.wait(kWaitMs));
        connection->prepareGetReleConfig(2, 6);
        QVERIFY(read.wait(kWaitMs));
        // The 1 is the second argument of the write, returned next to the script.
        QCOMPARE(int(read.at(0).at(0).value<quint8>()), 1);
        QCOMPARE(recordBytes(read.at(0).at(1).value<eventScriptInfo_t>()), recordBytes(script));
        QCOMPARE(sim->relayScripts[2][6], recordBytes(script));
        // Another slot stays empty.
        connection->prepareGetReleConfig(2, 5);
        QVERIFY(read.wait(kWaitMs));
        // An unused slot reads as 64 zero bytes, the full size of a script, which also shows that
        // slot 6 was not written into its neighbour.
        QCOMPARE(recordBytes(read.at(1).at(1).value<eventScriptInfo_t>()), QByteArray(64, '\0'));
        QVERIFY(eventLogHas(QStringLiteral("Координатор 1: Координатор. Запись конфигурации реле. Выполнено")));
    }

    // Commands of the coordinator window, answered from the simulator's state.
    void coordinatorCommands_data()
    {
        QTest::addColumn<Action>("action");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<SimCheck>("check");
        // For rows that are judged by their log lines alone.
        const SimCheck none = [](const LoopCoordinatorSim &) { return true; };
        QTest::newRow("address") << Action([](ConnectionClass &c) { c.checkRequestAddress(); })
                                 << QStringList{"Сообщить адрес координатора",
                                                "Координатор. Сообщить/установить адрес координатора. Выполнено. "
                                                "Адрес координатора 1"}
                                 << none;
        // Voltages are kept in tenths: the test function stores 5 for address 17, which is shown
        // as 0,5 V.
        QTest::newRow("all voltages") << Action([](ConnectionClass &c) { c.checkUpdateAllVoltage(); })
                                      << QStringList{"Адрес 5. Обновить напряжение. Выполнено. 12,3 V",
                                                     "Адрес 17. Обновить напряжение. Выполнено. 0,5 V"}
                                      << none;
        const dateTimeRele_t time = dateTimeRele_t::fromDateTime(QDateTime(QDate(2025, 6, 1), QTime(8, 30, 15)));
        // The lambdas copy the time. They run after this function has returned, so a reference to
        // it would be dangling.
        QTest::newRow("clock") << Action([time](ConnectionClass &c) { c.checkSetDateTimeRele(time); })
                               << QStringList{"Координатор. Установить дату и время. Выполнено"}
                               << SimCheck([time](const LoopCoordinatorSim &sim) { return sim.clock == recordBytes(time); });
        QTest::newRow("clear the log") << Action([](ConnectionClass &c) { c.checkClearLogRele(); })
                                       << QStringList{"Координатор. Очистить журнал. Выполнено"}
                                       << SimCheck([](const LoopCoordinatorSim &sim) { return sim.eventLog.isEmpty(); });
        // Mode 3 resets by ID first, and the simulator has no device 777, so the run is expected
        // to end with the error of the reset. No model is set, so the start line goes from the
        // address straight to the ID.
        QTest::newRow("reset of an unknown ID")
            << Action([](ConnectionClass &c) {
                   registrationSet_t set;
                   set.mode = 3;
                   set.address = 9;
                   set.id = 777;
                   c.prepareStartRegistration(set);
               })
            << QStringList{"Старт регистрации адреса 9. ID 777",
                           "Координатор. Сброс регистрации. Ошибка: команда не выполнена"}
            << none;
        QTest::newRow("clear the memory")
            << Action([](ConnectionClass &c) { c.checkSendCommandCoordinator(110); })
            << QStringList{"Координатор. Очистить память координатора. Выполнено"}
            << SimCheck([](const LoopCoordinatorSim &sim) { return sim.devices.isEmpty(); });
    }
    void coordinatorCommands()
    {
        QFETCH(Action, action);
        QFETCH(QStringList, lines);
        QFETCH(SimCheck, check);
        sim->deviceVoltages.insert(17, 5);
        // One entry is put in beforehand, otherwise the row that clears the log would pass without
        // any clearing.
        sim->eventLog.append(QByteArray(16, '\1'));
        QVERIFY(devicesReported());
        action(*connection);
        // Each line is searched for in the whole file, so the order of the lines is not checked.
        for (const QString &line : lines)
            QVERIFY2(waitUntil([&] { return eventLogHas(QStringLiteral("Координатор 1: ") + line); }, kWaitMs),
                     qPrintable(line));
        // Checked after the expected lines have appeared, when the simulator has already carried
        // out the command.
        QVERIFY(check(*sim));
    }

    // 110 clears the coordinator: the link reads its list again and the devices go.
    void clearedMemory()
    {
        QVERIFY(devicesReported());
        connection->checkSendCommandCoordinator(110);
        QVERIFY(waitUntil([&] { return work->devices().isEmpty(); }, kWaitMs));
        // The device list and the table are waited for separately, since the table may be cleared
        // later than the list.
        QVERIFY(waitUntil([&] { return settingsText(4, ModelClass::SettingsId).isEmpty(); }, kWaitMs));
        // 107 registers them again.
        connection->checkSendCommandCoordinator(107);
        QVERIFY(waitUntil([&] { return work->devices().size() == 2; }, kWaitMs));
        QVERIFY(waitUntil([&] { return settingsText(4, ModelClass::SettingsId) == QStringLiteral("1001"); }, kWaitMs));
    }

    // The entries are put in before the link is used, and the spy is made before the reading
    // starts so that no event is missed. The first event is compared by its beginning only, the
    // second in full, including the empty last field.
    void eventLogOfTheCoordinator()
    {
        sim->eventLog.append(hex("0130451215032405012000000200 7b001e"));
        sim->eventLog.append(hex("0a304512150324 0300"));
        QVERIFY(devicesReported());
        QSignalSpy events(connection.get(), &ConnectionClass::addLogReleEvent);
        connection->checkStartReadLogRele();
        // Waits for the count, because wait() on the spy would return after the first of the two
        // events.
        QVERIFY(waitUntil([&] { return events.size() == 2; }, kWaitMs));
        QVERIFY(events.at(0).at(0).toString().startsWith(QStringLiteral("2024/03/15 12:45:30:000 Включение прибора | ")));
        QCOMPARE(events.at(1).at(0).toString(),
                 QStringLiteral("2024/03/15 12:45:30:000 Потеря связи c ОУ | Адрес 3 | Неизвестное | "));
        QVERIFY(waitUntil([&] { return eventLogHas(QStringLiteral("Координатор 1: Координатор. Чтение лога. Выполнено")); },
                          kWaitMs));
    }
};

// The moc output is included after the class because the class with Q_OBJECT is defined in this
// .cpp file and not in a header.
CORVALDE_TEST_MAIN(TestVarnockCoordinator)
#include "tst_varnock_coordinator.moc"
