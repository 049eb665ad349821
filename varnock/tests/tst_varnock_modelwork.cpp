/*
 * Drives ModelWork as the command layer between the model objects and the link, and compares the
 * command records, status texts and log lines it produces with fixed expectations. A command is
 * followed from the call that builds it, through commandToDevice, to startCommandToSend, where the
 * rolling parameter 10..19 has been filled in. The second signal arrives through the event loop,
 * so tests wait for it before reading the spy. Functions ending in _data supply rows, and Qt Test
 * runs the test of the same name once per row. Every test builds its own ModelWork, so neither the
 * counter nor a remembered command carries over to the next.
 */
#include <QSignalSpy>
#include <QStandardItemModel>

#include <functional>

#include "testing/support/signalwait.h"
#include "testing/support/testmain.h"
#include "varnock/link/modelwork.h"
#include "varnock/models/modelclass.h"
#include "varnock/tests/modelharness.h"

using corvalde::testing::waitUntil;

namespace {
// Cuts the payload at c.length, so zero bytes inside it survive and whatever lies behind it in the
// fixed buffer stays out of the comparison. The cast is needed because QByteArray takes char
// pointers.
QByteArray dataOf(const commandToSend_t &c)
{
    return QByteArray(reinterpret_cast<const char *>(c.data), c.length);
}

// Reads the first argument of the i-th recorded emission. The caller must have waited until the
// spy holds more than i entries, since at() does not accept an index past the end.
commandToSend_t commandAt(const QSignalSpy &spy, int i)
{
    // value() hands back a default-built record if the QVariant holds some other type, so a wrong
    // signal signature shows up as wrong field values and not as a failed conversion.
    return spy.at(i).at(0).value<commandToSend_t>();
}

// Builds the status record from one raw byte, so the tests can state bit patterns such as 0x05
// directly and do not depend on the names of the bit fields.
coordStatus_t coordStatus(quint8 byte)
{
    return recordFromBytes<coordStatus_t>(QByteArray(1, char(byte)));
}

// Collects the first argument of every emission in order, which lets a test compare the whole
// sequence at once: a missing, extra or swapped text fails alike.
QStringList texts(const QSignalSpy &spy)
{
    QStringList list;
    for (const QList<QVariant> &args : spy)
        list.append(args.at(0).toString());
    return list;
}

// A log record from its type, a BCD stamp and the nine body bytes.
logReleEvent_t logRecord(const QByteArray &hex)
{
    // The argument is hex text, not raw bytes, and may contain spaces. It may also be shorter than
    // a full record: the "type 255" row gives one body byte and expects the other eight to read as
    // zero.
    return ModelHarness::logRecord(hex);
}
} // namespace

using Builder = std::function<void(ModelWork &)>;
// Test data columns are stored through Qt's metatype system, so addColumn and QFETCH need
// std::function declared under this alias. The macro has to stand outside any function and before
// the first use.
Q_DECLARE_METATYPE(Builder)

class TestVarnockModelWork : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this slot once before the other tests, so the registration is done before any
    // spy has to store a link record in a QVariant.
    void initTestCase() { registerLinkRecords(); }

    void rollingParameter()
    {
        // A fresh object starts its counter at 10. The eleven commands get 10, 11 and so on up to
        // 19, and the eleventh (i = 10) gets 10 again, never 20.
        ModelWork work;
        QSignalSpy sent(&work, &ModelWork::startCommandToSend);
        for (int i = 0; i < 11; ++i)
            work.sendCommandCoordinator(110);
        // The commands are sent back to back and delivered later, so the test waits for the full
        // count before it indexes the spy.
        QVERIFY(waitUntil([&] { return sent.size() == 11; }));
        for (int i = 0; i < 11; ++i)
            QCOMPARE(int(commandAt(sent, i).param), i < 10 ? 10 + i : 10);

        // Parameters outside 10..19 stay and do not advance the counter.
        sent.clear();
        // Emitting commandToDevice directly leaves out the building methods, so the parameter
        // arrives exactly as set here. The texts "a", "b" and "c" only fill the second argument
        // and are not checked.
        commandToSend_t manual;
        manual.param = 2;
        commandToSend_t other;
        other.param = 4;
        commandToSend_t rolling;
        // 17 lies within the rolling range and is therefore replaced. The eleven commands above
        // ended on 10 and the two before this one leave the counter alone, so 11 is expected, not
        // 17 and not 13.
        rolling.param = 17;
        emit work.commandToDevice(manual, QStringLiteral("a"));
        emit work.commandToDevice(other, QStringLiteral("b"));
        emit work.commandToDevice(rolling, QStringLiteral("c"));
        QVERIFY(waitUntil([&] { return sent.size() == 3; }));
        QCOMPARE(commandAt(sent, 0).param, quint8(2));
        QCOMPARE(commandAt(sent, 1).param, quint8(4));
        QCOMPARE(commandAt(sent, 2).param, quint8(11));
    }

    // Each row holds a call as a function plus the record it must produce. An empty setting means
    // that the call must not emit setNewSetting at all.
    void builtCommands_data()
    {
        QTest::addColumn<Builder>("build");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<uint>("value");
        QTest::addColumn<QString>("shortName");
        QTest::addColumn<QString>("setting");

        QTest::newRow("requestAddress") << Builder([](ModelWork &w) { w.requestAddress(); }) << 0 << 104
                                        << QByteArray() << 0u << "Адрес коорд." << "Сообщить адрес координатора";
        // Reading and setting the address share code 104; only the payload tells them apart. No
        // data asks for the address, one byte (05) sets it.
        QTest::newRow("setAddress") << Builder([](ModelWork &w) { w.setAddress(5); }) << 0 << 104
                                    << QByteArray::fromHex("05") << 0u << "Адрес коорд."
                                    << "Установить адрес координатора 5";
        QTest::newRow("107") << Builder([](ModelWork &w) { w.sendCommandCoordinator(107); }) << 0 << 107
                             << QByteArray() << 0u << "Регистр. всех" << "";
        QTest::newRow("stop") << Builder([](ModelWork &w) { w.stopIsPressed(); }) << 0 << 101 << QByteArray() << 0u
                              << "Ост.команды" << "";
        QTest::newRow("all voltages") << Builder([](ModelWork &w) { w.updateAllVoltage(); }) << 4 << 3
                                      << QByteArray() << 0u << "Напряжение" << "";
        // The stamp is BCD with the seconds first: 58 59 23 is 23:59:58, then day 31, a zero byte,
        // month 03 and year 24. The stamps in the log records further down have no such zero byte.
        QTest::newRow("date and time")
            << Builder([](ModelWork &w) {
                   w.setDateTimeRele(dateTimeRele_t::fromDateTime(QDateTime(QDate(2024, 3, 31), QTime(23, 59, 58))));
               })
            << 0 << 115 << QByteArray::fromHex("58592331000324") << 0u << "Дата" << "";
        QTest::newRow("read log") << Builder([](ModelWork &w) { w.startReadLogRele(); }) << 0 << 116 << QByteArray()
                                  << 0u << "Чтение лога" << "";
        QTest::newRow("clear log") << Builder([](ModelWork &w) { w.clearLogRele(); }) << 0 << 117 << QByteArray()
                                   << 0u << "Очистка лога" << "";
        // The two arguments become the payload in call order, one byte each: 3 and 7 give 0307.
        // Writing puts its three numbers first in the same way and appends the script record.
        QTest::newRow("read relay") << Builder([](ModelWork &w) { w.getReleConfig(3, 7); }) << 0 << 118
                                    << QByteArray::fromHex("0307") << 0u << "Чтение конф" << "";
        eventScriptInfo_t script;
        script.event = 42;
        script.setAddress(1);
        script.setModel(3);
        // The lambda captures the script by value because the row runs after this function has
        // returned; a reference would dangle. The expected payload is taken from the same record
        // through recordBytes, so its layout is not spelled out here.
        QTest::newRow("write relay") << Builder([script](ModelWork &w) { w.writeReleConfig(2, 1, 6, script); }) << 0
                                     << 119 << QByteArray::fromHex("020106") + recordBytes(script) << 0u
                                     << "Запись конф" << "";
        QTest::newRow("registration list") << Builder([](ModelWork &w) { w.startUpdateRegistrationList(); }) << 0
                                           << 99 << QByteArray::fromHex("fc") << 0u << "Список ОУ" << "";
        // The device ID travels in value, not in address, and the single data byte carries the
        // switch: 80 for on, 00 for off.
        QTest::newRow("ident on by ID") << Builder([](ModelWork &w) { w.startIDindDetection(1000, true); }) << 3 << 5
                                        << QByteArray::fromHex("80") << 1000u << "Инд.опозн." << "";
        QTest::newRow("ident off by ID") << Builder([](ModelWork &w) { w.startIDindDetection(7, false); }) << 3 << 5
                                         << QByteArray::fromHex("00") << 7u << "Инд.опозн." << "";
    }
    void builtCommands()
    {
        QFETCH(Builder, build);
        QFETCH(int, kind);
        QFETCH(int, code);
        QFETCH(QByteArray, data);
        QFETCH(uint, value);
        QFETCH(QString, shortName);
        QFETCH(QString, setting);
        ModelWork work;
        QSignalSpy commands(&work, &ModelWork::commandToDevice);
        QSignalSpy sent(&work, &ModelWork::startCommandToSend);
        QSignalSpy settings(&work, &ModelWork::setNewSetting);
        // The call runs synchronously, so setNewSetting has to be emitted before it returns: the
        // settings spy is compared with no event loop in between.
        build(work);
        QCOMPARE(texts(settings), setting.isEmpty() ? QStringList() : QStringList{setting});
        // Handed to the link only after the building slot has returned.
        QCOMPARE(sent.size(), 0);
        // wait() counts only emissions that happen after it starts. The size check before it is
        // therefore also what guarantees that the command has not already gone by.
        QVERIFY(sent.wait(2000));
        QCOMPARE(commands.size(), 1);
        QCOMPARE(commands.at(0).at(1).toString(), shortName);
        const commandToSend_t c = commandAt(sent, 0);
        QCOMPARE(int(c.kind), kind);
        QCOMPARE(int(c.code), code);
        // These fields are the same for every row: the first command of a new object takes 10, and
        // none of the calls addresses a device by its address.
        QCOMPARE(c.param, quint8(10));
        QCOMPARE(c.address, quint8(0));
        QCOMPARE(c.value, value);
        QCOMPARE(dataOf(c), data);
    }

    // The rows vary the type, which selects the target: 0 is the coordinator, 1 a device by
    // address, 2 a device by ID. Code and text are typed hex, and the rows fix how odd input is
    // converted.
    void manualCommand_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<uint>("id");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("address");
        QTest::addColumn<uint>("value");
        QTest::addColumn<int>("codeByte");
        QTest::addColumn<QByteArray>("data");

        // Digits are paired from the left and a single one left over becomes a byte of its own:
        // "0102A" splits into 01, 02 and A, giving 01 02 0a.
        QTest::newRow("five characters") << 0 << 0u << "6a" << "0102A" << 0 << 0 << 0u << 0x6A
                                         << QByteArray::fromHex("01020a");
        // The payload stops at 75 bytes. 160 digits would make 80, so the last ten digits are
        // dropped without an error and the command still goes out.
        QTest::newRow("160 characters") << 0 << 0u << "6a" << QString(160, QLatin1Char('7')) << 0 << 0 << 0u
                                        << 0x6A << QByteArray(75, char(0x77));
        QTest::newRow("device at 7") << 1 << 7u << "3" << "" << 2 << 7 << 0u << 0x03 << QByteArray();
        // 250 is the highest address sent to a device. The next two rows take 251 and 0, which
        // fall outside 1..250: kind and address both become 0, so the command goes to the
        // coordinator.
        QTest::newRow("address 250") << 1 << 250u << "03" << "" << 2 << 250 << 0u << 0x03 << QByteArray();
        QTest::newRow("ID 251 to the coordinator") << 1 << 251u << "61" << "" << 0 << 0 << 0u << 0x61
                                                   << QByteArray();
        QTest::newRow("address 0 to the coordinator") << 1 << 0u << "61" << "" << 0 << 0 << 0u << 0x61
                                                      << QByteArray();
        // With type 2 the number goes into value unchanged and address stays 0, so IDs far above
        // one byte, such as 123456, fit.
        QTest::newRow("by ID") << 2 << 123456u << "05" << "80" << 3 << 0 << 123456u << 0x05
                               << QByteArray::fromHex("80");
        // A type other than 1 or 2 is handled like type 0, and the given number 5 appears in
        // neither address nor value.
        QTest::newRow("other type") << 7 << 5u << "05" << "" << 0 << 0 << 0u << 0x05 << QByteArray();
        // Unreadable hex turns into zero and does not stop the command: code "zz" gives 0, and the
        // text "zz1" splits into "zz" and "1", giving 00 01.
        QTest::newRow("not hex") << 0 << 0u << "zz" << "zz1" << 0 << 0 << 0u << 0 << QByteArray::fromHex("0001");
        // 1ff is 511 and does not fit the code byte; 0xFF, its low byte, is what must be sent.
        QTest::newRow("code above a byte") << 0 << 0u << "1ff" << "" << 0 << 0 << 0u << 0xFF << QByteArray();
    }
    void manualCommand()
    {
        QFETCH(int, type);
        QFETCH(uint, id);
        QFETCH(QString, code);
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(int, address);
        QFETCH(uint, value);
        QFETCH(int, codeByte);
        QFETCH(QByteArray, data);
        ModelWork work;
        QSignalSpy commands(&work, &ModelWork::commandToDevice);
        QSignalSpy sent(&work, &ModelWork::startCommandToSend);
        work.manualCommand(uchar(type), id, code, text);
        QVERIFY(sent.wait(2000));
        QCOMPARE(commands.at(0).at(1).toString(), QStringLiteral("Ручная"));
        const commandToSend_t c = commandAt(sent, 0);
        QCOMPARE(int(c.kind), kind);
        QCOMPARE(int(c.address), address);
        QCOMPARE(c.value, value);
        QCOMPARE(int(c.code), codeByte);
        // Manual commands carry the fixed parameter 2, which lies outside 10..19 and so passes the
        // counter untouched.
        QCOMPARE(c.param, quint8(2));
        QCOMPARE(dataOf(c), data);
    }

    // A manual command does not advance the rolling parameter.
    void manualCommandKeepsRolling()
    {
        ModelWork work;
        QSignalSpy sent(&work, &ModelWork::startCommandToSend);
        work.sendCommandCoordinator(110);
        // 6e is 110, the same code as the commands around it. Only the way it was sent differs, so
        // the parameters 10, 2, 11 depend on that alone.
        work.manualCommand(0, 0, QStringLiteral("6e"), QString());
        work.sendCommandCoordinator(110);
        QVERIFY(waitUntil([&] { return sent.size() == 3; }));
        QCOMPARE(commandAt(sent, 0).param, quint8(10));
        QCOMPARE(commandAt(sent, 1).param, quint8(2));
        QCOMPARE(commandAt(sent, 2).param, quint8(11));
    }

    // The long name and the short one are looked up by the code alone. Codes 4 and 255 have no
    // entry and must give the fallback texts, not empty strings.
    void coordinatorCommandTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shortName");
        QTest::newRow("2") << 2 << "Сброс регистрации" << "Сброс рег.";
        QTest::newRow("3") << 3 << "Обновить напряжение" << "Напряжение";
        QTest::newRow("97") << 97 << "Запрос информации о координаторе" << "Коорд.Инф.";
        QTest::newRow("99") << 99 << "Список устройств доступных для регистрации" << "Список ОУ";
        QTest::newRow("100") << 100 << "Регистрация адреса" << "Регистрация";
        QTest::newRow("101") << 101 << "Прекращение выполнения команды" << "Ост.команды";
        QTest::newRow("104") << 104 << "Сообщить/установить адрес координатора" << "Адрес коорд.";
        QTest::newRow("106") << 106 << "Обновить состояния всех ОУ" << "Состояние ОУ";
        QTest::newRow("107") << 107 << "Очистить память и зарегистрировать все ОУ" << "Регистр. всех";
        QTest::newRow("110") << 110 << "Очистить память координатора" << "Очистка пам.";
        QTest::newRow("115") << 115 << "Установить дату и время" << "Дата";
        QTest::newRow("116") << 116 << "Чтение лога" << "Чтение лога";
        QTest::newRow("117") << 117 << "Очистить журнал" << "Очистка лога";
        QTest::newRow("118") << 118 << "Чтение конфигурации реле" << "Чтение конф";
        QTest::newRow("119") << 119 << "Запись конфигурации реле" << "Запись конф";
        QTest::newRow("4") << 4 << "Неизвестная команда" << "Неизвестная";
        QTest::newRow("255") << 255 << "Неизвестная команда" << "Неизвестная";
    }
    void coordinatorCommandTexts()
    {
        QFETCH(int, code);
        QFETCH(QString, name);
        QFETCH(QString, shortName);
        ModelWork work;
        QCOMPARE(work.commandName(uchar(code)), name);
        QCOMPARE(work.commandShortName(uchar(code)), shortName);
    }

    // The rows pin down how the status byte and the remembered command combine. Bit 0x01 means
    // busy and shows that command's short name, and 0x04 means initialising.
    void coordinatorStatus_data()
    {
        QTest::addColumn<bool>("queue");
        QTest::addColumn<bool>("transmitted");
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<QStringList>("shown");

        // The first idle status after a command still shows its name, and only the second one goes
        // over to monitoring.
        QTest::newRow("busy, idle, idle after a command")
            << true << false << QList<int>{0x01, 0x00, 0x00}
            << QStringList{"Очистка пам.", "Очистка пам.", "Мониторинг"};
        // Once the command is reported as transmitted, the first idle status is enough to drop the
        // name.
        QTest::newRow("transmitted, then idle") << true << true << QList<int>{0x01, 0x00, 0x00}
                                                << QStringList{"Очистка пам.", "Мониторинг", "Мониторинг"};
        QTest::newRow("busy without a command") << false << false << QList<int>{0x01, 0x00}
                                                << QStringList{"Неизвестная", "Мониторинг"};
        // In 0x05 both bits are set and busy wins. As no command was sent, the text is the one for
        // an unknown command and not the one for initialising.
        QTest::newRow("initialising") << false << false << QList<int>{0x04, 0x05, 0x04}
                                      << QStringList{"Инициализация", "Неизвестная", "Инициализация"};
        // 0xF2 sets neither 0x01 nor 0x04, so the remaining bits must not change the monitoring
        // text.
        QTest::newRow("other bits") << false << false << QList<int>{0xF2} << QStringList{"Мониторинг"};
    }
    void coordinatorStatus()
    {
        QFETCH(bool, queue);
        QFETCH(bool, transmitted);
        QFETCH(QList<int>, statuses);
        QFETCH(QStringList, shown);
        ModelWork work;
        QSignalSpy sent(&work, &ModelWork::startCommandToSend);
        QSignalSpy status(&work, &ModelWork::changeStatusCoord);
        if (queue) {
            // The command has to reach startCommandToSend before the statuses are fed in, or they
            // would be judged without it.
            work.sendCommandCoordinator(110);
            QVERIFY(sent.wait(2000));
        }
        if (transmitted)
            work.transmitCommand(0);
        for (int s : statuses)
            work.changeCoordStatus(coordStatus(quint8(s)));
        QCOMPARE(texts(status), shown);
        // Without a device-list reset no state refresh goes out.
        corvalde::testing::settle(20);
        // Late delivery means that an extra command would show only after the event loop has run,
        // hence the pause before this count. The one command expected is the one queued above.
        QCOMPARE(sent.size(), queue ? 1 : 0);
    }

    void connectionChange()
    {
        ModelWork work;
        QSignalSpy disable(&work, &ModelWork::disableInterface);
        QSignalSpy changed(&work, &ModelWork::connectionStatusChanged);
        QSignalSpy status(&work, &ModelWork::changeStatusCoord);
        QSignalSpy sent(&work, &ModelWork::startCommandToSend);
        work.sendCommandCoordinator(110);
        QVERIFY(sent.wait(2000));
        // The three spies are read straight after the call, so changeConnectionStatus must emit
        // these signals itself and not leave them to the event loop.
        work.changeConnectionStatus(2);
        QCOMPARE(disable.size(), 1);
        QCOMPARE(disable.at(0).at(0).toBool(), false);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(texts(status), QStringList{QStringLiteral("Мониторинг")});
        // The pending command is forgotten: a busy status has no name for it.
        work.changeCoordStatus(coordStatus(0x01));
        QCOMPARE(texts(status).last(), QStringLiteral("Неизвестная"));
    }

    // The models hear of a changed link and forget their menu address.
    void connectionChangeReachesModels()
    {
        ModelWork work;
        ModelClass *unknown = work.modelObject(0);
        ModelHarness h(unknown);
        h.settingsMenu(7);
        unknown->setAdditionalStatusAddress(31);
        work.changeConnectionStatus(1);
        // The open additional-status window of the model closes with the change.
        QVERIFY(waitUntil([&] { return h.additionalStatusClosed == 1; }));
        // The menu built for address 7 is still there, so the entry is found and choose()
        // succeeds. The model has dropped the address by then, and therefore no registration
        // dialog may open.
        QVERIFY(h.choose(QStringLiteral("Регистрация адреса 7")));
        QVERIFY(h.registrationDialogs.isEmpty());
    }

    // Model signals reach the command layer's relays; model commands take the layer's path.
    void relays()
    {
        ModelWork work;
        // One harness listens to the command layer and the other to the model itself. Equal
        // results on both show that the relay neither loses nor adds anything.
        ModelHarness relayed(&work);
        ModelClass *lv = work.modelObject(2);
        ModelHarness direct(lv);
        QSignalSpy sent(&work, &ModelWork::startCommandToSend);

        direct.registerDevice(ModelHarness::device(5, 2, 1, 0x0100, 3, 19, 0x40, 0x01));
        QVERIFY(direct.feedStatus(5, QByteArray(15, '\0')));
        QVERIFY(relayed.waitForEvents(1));
        QCOMPARE(relayed.events, direct.events);
        QCOMPARE(relayed.settingsCells.size(), direct.settingsCells.size());
        // Row 4 belongs to address 5, as rows count from zero. The text joins the 3 and 19 passed
        // to device(), with each padded to two digits.
        QCOMPARE(relayed.settingsCell(4, 3).text, QStringLiteral("03.19"));
        QCOMPARE(relayed.monitorCells.size(), direct.monitorCells.size());

        // This command uses up parameter 10. The model's command must then carry 11, which shows
        // that both draw on the same counter, and it is found at index 1 of the spy.
        work.sendCommandCoordinator(110);
        direct.settingsMenu(5);
        QVERIFY(waitUntil([&] { return relayed.settingsMenus.size() == 1; }));
        QVERIFY(direct.choose(QStringLiteral("Включить световую индикацию состояния")));
        QVERIFY(waitUntil([&] { return sent.size() == 2 && relayed.settings.size() == 1; }));
        const commandToSend_t c = commandAt(sent, 1);
        QCOMPARE(c.code, quint8(4));
        QCOMPARE(c.kind, quint8(2));
        QCOMPARE(c.address, quint8(5));
        QCOMPARE(c.param, quint8(11));
        QCOMPARE(relayed.settings.first(),
                 QStringLiteral("Адрес 5. Световая индикация состояния: Включить световую индикацию состояния"));
    }

    // Requests for an address without a device entry go to the unknown model.
    void routingToTheUnknownModel()
    {
        ModelWork work;
        ModelHarness relayed(&work);
        ModelHarness unknown(work.modelObject(0));
        work.settingsMenuRequested(12);
        // The model's own signal is there as soon as the call returns, while the relayed one is
        // waited for on the next line.
        QCOMPARE(unknown.settingsMenus.size(), 1);
        QVERIFY(waitUntil([&] { return relayed.settingsMenus.size() == 1; }));
        QCOMPARE(unknown.settingsMenu(12), QStringList{QStringLiteral("Регистрация адреса 12")});

        // The table only supplies a valid index and has to outlive its use, since a QModelIndex
        // refers to its model. Row 4 has no device, and the default QModelIndex is invalid;
        // neither may lead to a command.
        QStandardItemModel table(250, 10);
        work.settingDoubleClicked(table.index(4, 6));
        work.settingDoubleClicked(QModelIndex());
        work.monitorMenuRequested(12);
        corvalde::testing::settle(20);
        QVERIFY(relayed.commands.isEmpty());
    }

    void finishedWork()
    {
        ModelWork work;
        // QPointer turns null when its object is destroyed. The check right after the signal
        // therefore requires the models to be deleted during the emission, as a deferred deletion
        // would leave the pointer set.
        QPointer<ModelClass> model = work.modelObject(3);
        QVERIFY(model);
        emit work.finishedWork();
        QVERIFY(!model);
        QVERIFY(!work.modelObject(0));
        // Nothing to route to, nothing to name: no crash, no model texts.
        work.settingsMenuRequested(3);
        // The body names address 3 and model 1, with state bytes 90 08. The "type 8" row below
        // gets three state texts from the same two bytes; here no model is left, so name and state
        // both stay empty.
        const QString line = work.decodeLogEvent(logRecord("08 00000001 0124 0301 9008"));
        QCOMPARE(line, QStringLiteral("2024/01/01 00:00:00:000 Включение ОУ | Адрес 3 |  | "));
    }

    void decodeLogEvent_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("line");
        const QString stamp = QStringLiteral("2024/03/15 12:45:30:000 ");
        // Seconds, minutes, hours, day, month and year in BCD: 30 45 12 15 03 24 reads as
        // 2024/03/15 12:45:30. The milliseconds in the line are always printed as 000.
        const QByteArray at = "304512150324";

        // Versions are stored low byte first: 05 01 prints as 0105. Two bytes of fault bits
        // follow, then three voltages in tenths of a volt: 7b is 123, so 12,3 V, and 1e is 30, so
        // 3,0 V.
        QTest::newRow("type 1 example") << "01" + at + "050120000002 7b001e"
                                        << stamp + "Включение прибора | Версия ПО 0105 | Версия ПО АШ 0020 | "
                                                   "Неисправность основного питания | Осн. питание: 12,3 V | "
                                                   "Рез. питание: 0,0 V | Бат. часов: 3,0 V | ";
        QTest::newRow("type 4, every fault bit")
            << "04" + at + "4001a101ffff 050a63"
            << stamp + "Cостояние прибора | Версия ПО 0140 | Версия ПО АШ 01a1 | Координатор вскрыт | "
                       "Неисправность питания АШ | Короткое замыкание в линии 1 | Короткое замыкание в линии 2 | "
                       "Инициализация: старт | Разрыв кольцевого адресного шлейфа | Неисправность основного питания | "
                       "Неисправность резервного питания | Критическая неисправность | Неисправность батарейки часов | "
                       "Неисправность часов | Неисправность журнала | Некорректное время | Осн. питание: 0,5 V | "
                       "Рез. питание: 1,0 V | Бат. часов: 9,9 V | ";
        // The row above sets all sixteen fault bits and gets thirteen texts. 09 80 sets exactly
        // the other three, two in the first byte and one in the second, and must print none.
        QTest::newRow("type 2, unshown bits") << "02" + at + "000000000980 000000"
                                              << stamp + "Инициализация прибора | Версия ПО 0000 | "
                                                         "Версия ПО АШ 0000 | Осн. питание: 0,0 V | "
                                                         "Рез. питание: 0,0 V | Бат. часов: 0,0 V | ";
        QTest::newRow("type 3") << "03" + at + "000000000000 000000"
                                << stamp + "Рестарт | Версия ПО 0000 | Версия ПО АШ 0000 | Осн. питание: 0,0 V | "
                                           "Рез. питание: 0,0 V | Бат. часов: 0,0 V | ";
        QTest::newRow("type 15") << "0f" + at + "000000000000 000000"
                                 << stamp + "Загрузка ПО АШ | Версия ПО 0000 | Версия ПО АШ 0000 | "
                                            "Осн. питание: 0,0 V | Рез. питание: 0,0 V | Бат. часов: 0,0 V | ";
        // A zero code ends the event list, so a zero in first place hides the eight codes behind
        // it.
        QTest::newRow("type 5, no events") << "05" + at + "000102030405060708" << stamp + "События координатора | ";
        // All nine body bytes are used and no zero ends the list, so decoding must stop at the end
        // of the body. Codes without a text are still listed, as unknown events.
        QTest::newRow("type 5, nine codes")
            << "05" + at + "0105061d4604071c02"
            << stamp + "События координатора | Вскрыт | Неизвестное событие | Неизвестное событие | "
                       "Неизвестное событие | Выполнена установка времени | Инициализация: завершена | "
                       "Неисправность питания АШ | Установлено корректное время | Закрыт | ";
        QTest::newRow("type 5, more codes") << "05" + at + "131415161718191a1e"
                                            << stamp + "События координатора | Критическая неисправность | "
                                                       "Вост. после критической неисправности | "
                                                       "Неисправность батарейки часов | Батарейка часов в норме | "
                                                       "Неисправность часов | Часы в норме | Неисправность журнала | "
                                                       "Журнал в норме | Неизвестное событие | ";
        // 0a and 0b are printed, the zero ends the list, and the 0c and ff after it must not
        // appear.
        QTest::newRow("type 5, list ends at 0") << "05" + at + "0a0b000c00000000ff"
                                                << stamp + "События координатора | "
                                                           "Восстановление кольцевого адресного шлейфа | "
                                                           "Короткое замыкание в линии 1 | ";
        // The ID is stored low byte first: 40 e2 01 00 is 0x0001E240, or 123456. The last byte is
        // printed bit by bit from the lowest, so 01 becomes 10000000, and c0 in the next row
        // becomes 00000011.
        QTest::newRow("type 6") << "06" + at + "0c0140e20100a20101"
                                << stamp + "Регистрация ОУ | Адрес 12 | ФЕ-А(1) | ID 123456 | Версия ПО 01a2 | "
                                           "10000000 | ";
        QTest::newRow("type 7, model 99") << "07" + at + "fa63ffffffff0000c0"
                                          << stamp + "Удаление ОУ | Адрес 250 | Неизвестное | ID 4294967295 | "
                                                     "Версия ПО 0000 | 00000011 | ";
        QTest::newRow("type 8, model 0") << "08" + at + "03009008000000000000"
                                         << stamp + "Включение ОУ | Адрес 3 | Неизвестное | Потеря связи | Авария | "
                                                    "Неисправность резервного питания | ";
        QTest::newRow("type 9, model 99") << "09" + at + "03634000" << stamp + "Инициализация ОУ | Адрес 3 | "
                                                                               "Неизвестное | Не контролируется | ";
        QTest::newRow("type 10") << "0a" + at + "0300" << stamp + "Потеря связи c ОУ | Адрес 3 | Неизвестное | ";
        QTest::newRow("type 11") << "0b" + at + "0300" << stamp + "Подключение ОУ | Адрес 3 | Неизвестное | ";
        QTest::newRow("type 12") << "0c" + at + "03000080" << stamp + "Cостояние ОУ | Адрес 3 | Неизвестное | Вскрыт | ";
        // Device events form a list ended by zero as well: 09 and 96 are printed and 00 stops it.
        QTest::newRow("type 13") << "0d" + at + "0363099600"
                                 << stamp + "События ОУ | Адрес 3 | Неизвестное | Авария | Выключен 1 | ";
        // Type 14 reports a single event code with its decimal number, 2d being 45. The 01 behind
        // it is not printed.
        QTest::newRow("type 14") << "0e" + at + "03002d01"
                                 << stamp + "События ОУ | Адрес 3 | Неизвестное | Неизвестное событие (45) | ";
        QTest::newRow("type 20") << "14" + at + "0102030405060708ab"
                                 << stamp + "Неизвестное событие (20) |  0x01  0x02  0x03  0x04  0x05  0x06  0x07 "
                                            " 0x08  0xAB  | ";
        QTest::newRow("type 0") << "00" + at + "000000000000000000"
                                << stamp + "Неизвестное событие (0) |  0x00  0x00  0x00  0x00  0x00  0x00  0x00 "
                                           " 0x00  0x00  | ";
        QTest::newRow("type 255") << "ff" + at + "ff" << stamp + "Неизвестное событие (255) |  0xFF  0x00  0x00 "
                                                                 " 0x00  0x00  0x00  0x00  0x00  0x00  | ";
        // An impossible date leaves out the stamp but keeps the rest of the line, which then
        // starts with the separating space. The rows below do the same for a bad BCD digit, a day
        // the month lacks, hour 24 and an all-zero date.
        QTest::newRow("month 13") << QByteArray("0a304512151324") + "0300"
                                  << " Потеря связи c ОУ | Адрес 3 | Неизвестное | ";
        QTest::newRow("BCD nibble above 9") << QByteArray("0a3a4512150324") + "0300"
                                            << " Потеря связи c ОУ | Адрес 3 | Неизвестное | ";
        QTest::newRow("30 February") << QByteArray("0a304512300224") + "0300"
                                     << " Потеря связи c ОУ | Адрес 3 | Неизвестное | ";
        QTest::newRow("hour 24") << QByteArray("0a304524150324") + "0300"
                                 << " Потеря связи c ОУ | Адрес 3 | Неизвестное | ";
        QTest::newRow("all zero date") << QByteArray("0a000000000000") + "0300"
                                       << " Потеря связи c ОУ | Адрес 3 | Неизвестное | ";
    }
    void decodeLogEvent()
    {
        QFETCH(QByteArray, record);
        QFETCH(QString, line);
        ModelWork work;
        QCOMPARE(work.decodeLogEvent(logRecord(record)), line);
    }

    // Device records take the texts of the model object of their code.
    void decodeThroughModels_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("name");
        QTest::newRow("0") << 0 << "Неизвестное";
        // 1 and 21 are the ends of the range that has model objects of its own. 0, 22, 99 and 255
        // lie outside it and must all fall back to the name of object 0.
        QTest::newRow("1") << 1 << "ФЕ-А(1)";
        QTest::newRow("14") << 14 << "Chimvar-А исп1(14)";
        QTest::newRow("16") << 16 << "ПДВ Murmex-5(16)";
        QTest::newRow("20") << 20 << "ФЕ-А-Штора(20)";
        QTest::newRow("21") << 21 << "ИДВ Murmex-5(21)";
        QTest::newRow("22") << 22 << "Неизвестное";
        QTest::newRow("99") << 99 << "Неизвестное";
        QTest::newRow("255") << 255 << "Неизвестное";
    }
    void decodeThroughModels()
    {
        QFETCH(int, model);
        QFETCH(QString, name);
        ModelWork work;
        QByteArray record = QByteArray::fromHex("0e304512150324 05");
        record.append(char(model)).append(char(0x2d));
        // The record is put together as raw bytes because the model code varies by row, then
        // turned back into hex text, which is what logRecord takes.
        const logReleEvent_t r = logRecord(record.toHex());
        // The expected texts come from the model object itself, so this test checks which object
        // is chosen and not what the object says.
        const ModelClass *expected = model >= 1 && model <= 21 ? work.modelObject(model) : work.modelObject(0);
        QCOMPARE(work.decodeLogEvent(r), QStringLiteral("2024/03/15 12:45:30:000 События ОУ | Адрес 5 | %1 | %2")
                                             .arg(name, expected->unknownEventText(r)));
        // Changing only the type byte from 14 to 12 makes the same bytes a state record: 2d is now
        // read as state bits and not as an event number, while stamp, address and model stay as
        // they were.
        record[0] = 0x0c;
        const logReleEvent_t state = logRecord(record.toHex());
        QCOMPARE(work.decodeLogEvent(state), QStringLiteral("2024/03/15 12:45:30:000 Cостояние ОУ | Адрес 5 | %1 | %2")
                                                 .arg(name, expected->stateText(state)));
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file.
// Without it the meta-object code is not compiled in and the program does not link.
CORVALDE_TEST_MAIN(TestVarnockModelWork)
#include "tst_varnock_modelwork.moc"
