/*
 * Checks what a ModelWork makes of the answers handed to checkMessage: the line for the user, the
 * data signal and the command that follows. The tests build records by hand and read the results
 * through a ModelHarness or a QSignalSpy, with no port or simulator involved. Lines and data
 * signals are expected as soon as checkMessage returns, while commands and what the models emit
 * come through the event loop, so those tests wait or settle first. The later tests cover the
 * device list and its checksum, the busy state, the registration list and the state refresh.
 */
#include <QSignalSpy>

#include "common/core/crc32.h"
#include "testing/support/signalwait.h"
#include "testing/support/testmain.h"
#include "varnock/link/modelwork.h"
#include "varnock/models/modelclass.h"
#include "varnock/tests/modelharness.h"

using corvalde::testing::settle;
using corvalde::testing::waitUntil;

namespace {
// A record as the link hands it on: kind, command code, parameter, result and data.
structSendMessageASH_t record(quint8 kind, quint8 code, quint8 param, quint8 result,
                              const QByteArray &data = QByteArray(), quint8 address = 0, quint8 recordAddress = 0)
{
    // The command part and the record part of the message are both filled from the same code and
    // parameter, as for an answer that matches its command. A test that needs a mismatch changes
    // the fields afterwards.
    structSendMessageASH_t m;
    m.kind = kind;
    m.code = code;
    m.param = param;
    m.address = address;
    // Marks the record as the pending command's answer. dataRecords clears the flag on an answer
    // to 118 and expects no configuration from it.
    m.flags = structSendMessageASH_t::kFlagPendingAnswer;
    // received holds the full byte count, while the header has room for five bits only: 65 bytes
    // give received 65 and a header count of 65 & 31 = 1. Length checks on long answers therefore
    // cannot rest on the header.
    m.received = quint8(qMin(data.size(), kRecordDataSize));
    m.header = quint8(m.received & structSendMessageASH_t::kDataCountMask);
    m.recordAddress = recordAddress;
    m.recordCode = code;
    m.recordParam = param;
    m.result = result;
    std::copy(data.constBegin(), data.constBegin() + m.received, m.data);
    return m;
}

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

coordStatus_t coordStatus(quint8 byte)
{
    // In these tests 0x00 is an idle coordinator, 0x01 a busy one and 0x04 one that is
    // initialising.
    return recordFromBytes<coordStatus_t>(QByteArray(1, char(byte)));
}

coordinatorInfo_t info(quint16 version, quint8 loopBoard)
{
    // Version and loopBoard are the two values the state refresh tests vary; the other fields keep
    // their defaults.
    coordinatorInfo_t i;
    i.version = version;
    i.loopBoard = loopBoard;
    return i;
}

QByteArray dataOf(const commandToSend_t &c)
{
    // Copies just the bytes the command declares, so a comparison checks the length together with
    // the content.
    return QByteArray(reinterpret_cast<const char *>(c.data), c.length);
}

// The data signals checkMessage may emit.
const QList<QByteArray> kDataSignals = {"updateCoordinatorInfo", "changeFullStatusCoord", "updatePowerRele",
                                        "updateDateTimeRele",    "recReleConfig",         "doneWriteReleConfig",
                                        "addLogReleEvent",       "updateRegistrationList", "stopUpdateRegistrationList",
                                        "restartWork",           "sig_DeleteDevice",       "stopReleConfig"};

// A smoke detector of model 3 at address 5, ID 1001.
const deviceInformation_t kDevice5 = ModelHarness::device(5, 3, 1001, 0x0205, 11, 22, 0x40, 0x01);
} // namespace


// Each test creates its own ModelWork, so no entry or outstanding request carries over between
// rows. The first numbered command of a fresh object has parameter 10 and the next one 11; the
// hand-built answers rely on this to match the requests they belong to.
class TestVarnockAnswers : public QObject
{
    Q_OBJECT

private slots:
    // Runs before the first data function, since some tests use spies on record types without
    // creating a harness, whose constructor would make the same call.
    void initTestCase() { registerLinkRecords(); }

    // Each row gives a message, the exact lines it must write and the names from kDataSignals it
    // must emit. A name left out is checked as well: it must not be emitted.
    void lines_data()
    {
        QTest::addColumn<structSendMessageASH_t>("message");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<QByteArray>>("emitted");
        using L = QList<QByteArray>;
        const QString coord = QStringLiteral("Координатор. ");

        QTest::newRow("106 done") << record(0, 106, 12, 0) << QStringList{coord + "Обновить состояния всех ОУ. Выполнено"}
                                  << L();
        // The line starts with ПК instead of the coordinator, because this result says that no
        // coordinator answered.
        QTest::newRow("97 unanswered") << record(0, 97, 10, kResultNoAnswer)
                                       << QStringList{"ПК. Запрос информации о координаторе. Нет ответа от координатора"}
                                       << L();
        // Result 5 of a registration carries one data byte with the reason: 5 is an address
        // already taken, 3 an ID that belongs to another model.
        QTest::newRow("address taken") << record(0, 100, 10, 5, hex("05"))
                                       << QStringList{coord + "Регистрация адреса. Ошибка регистрации: адрес занят"}
                                       << L();
        QTest::newRow("refused without detail") << record(0, 100, 10, 5)
                                                << QStringList{coord + "Регистрация адреса. Ошибка регистрации"} << L();
        // Details 0 and 6 have no text, yet the colon stays because a byte was received. Without
        // the byte, as in the row above, the line ends before the colon.
        QTest::newRow("refused, detail 0") << record(0, 100, 10, 5, hex("00"))
                                           << QStringList{coord + "Регистрация адреса. Ошибка регистрации: "} << L();
        QTest::newRow("refused, detail 6") << record(0, 100, 10, 5, hex("06"))
                                           << QStringList{coord + "Регистрация адреса. Ошибка регистрации: "} << L();
        QTest::newRow("refused, other model")
            << record(0, 100, 10, 5, hex("03"))
            << QStringList{coord + "Регистрация адреса. Ошибка регистрации: с данным ID обнаружена другая модель "
                                   "устройства"}
            << L();
        // A successful registration must return the 12-byte device record. With 11 bytes there is
        // nothing to register, and the line says so although the result is 0.
        QTest::newRow("100 without information") << record(0, 100, 10, 0, QByteArray(11, '\0'))
                                                 << QStringList{coord + "Регистрация адреса. Ошибка: нет информации"}
                                                 << L();
        // 13 bytes are the least accepted for 97, and then the signal replaces the line. One byte
        // less is reported as invalid parameters, with no signal.
        QTest::newRow("97, 13 bytes") << record(0, 97, 10, 0, QByteArray(13, '\1')) << QStringList()
                                      << L{"updateCoordinatorInfo"};
        QTest::newRow("97, 12 bytes")
            << record(0, 97, 10, 0, QByteArray(12, '\1'))
            << QStringList{coord + "Запрос информации о координаторе. Ошибка: недопустимые параметры"} << L();
        // The single data byte is the coordinator's address. Without it a result of 0 still ends
        // in an error line, as the next row shows.
        QTest::newRow("104 reports") << record(0, 104, 10, 0, hex("07"))
                                     << QStringList{coord + "Сообщить/установить адрес координатора. Выполнено. "
                                                            "Адрес координатора 7"}
                                     << L();
        QTest::newRow("104 without data")
            << record(0, 104, 10, 0)
            << QStringList{coord + "Сообщить/установить адрес координатора. Ошибка: недопустимые параметры"} << L();
        // 107 and 110 both change the coordinator's memory, so their success restarts the work. A
        // refused 110 must not restart it.
        QTest::newRow("107") << record(0, 107, 10, 0)
                             << QStringList{coord + "Очистить память и зарегистрировать все ОУ. Выполнено"}
                             << L{"restartWork"};
        QTest::newRow("110") << record(0, 110, 10, 0) << QStringList{coord + "Очистить память координатора. Выполнено"}
                             << L{"restartWork"};
        QTest::newRow("110 refused") << record(0, 110, 10, 9)
                                     << QStringList{coord + "Очистить память координатора. Ошибка: команда не выполнена"}
                                     << L();
        // With result 7 the data decides: this row's 17 bytes are taken as a log record and
        // emitted without a line, while 15 bytes or none are reported as a reading that has
        // started.
        QTest::newRow("log record") << record(5, 116, 11, 7, hex("0130451215032405012000000000000000"))
                                    << QStringList() << L{"addLogReleEvent"};
        QTest::newRow("log start") << record(0, 116, 11, 7) << QStringList{coord + "Чтение лога. Начато выполнение"}
                                   << L();
        QTest::newRow("short log record") << record(5, 116, 11, 7, QByteArray(15, '\1'))
                                          << QStringList{coord + "Чтение лога. Начато выполнение"} << L();
        // Result 0 ends the reading. It has the same kind as the log records, so kind alone does
        // not tell an entry from the end.
        QTest::newRow("log end") << record(5, 116, 11, 0) << QStringList{coord + "Чтение лога. Выполнено"} << L();
        QTest::newRow("log breaks off") << record(0, 116, 11, kResultAborted)
                                        << QStringList{"ПК. Чтение лога. Ошибка COM-порта"} << L();
        // The same clock data gives the signal both times, but parameter 4 writes no line and
        // parameter 13 does. A regular poll would otherwise fill the settings log.
        QTest::newRow("clock poll") << record(0, 115, 4, 0, hex("58592331000324")) << QStringList()
                                    << L{"updateDateTimeRele"};
        QTest::newRow("clock set") << record(0, 115, 13, 0, hex("58592331000324"))
                                   << QStringList{coord + "Установить дату и время. Выполнено"}
                                   << L{"updateDateTimeRele"};
        // Six bytes are one short of a clock record. The command itself succeeded, so the line
        // still says done, but no incomplete time is passed on.
        QTest::newRow("short clock") << record(0, 115, 13, 0, hex("585923310003"))
                                     << QStringList{coord + "Установить дату и время. Выполнено"} << L();
        // The power record needs three bytes; with two it is dropped without a line, as parameter
        // 4 writes none.
        QTest::newRow("power poll") << record(0, 113, 4, 0, hex("78051f")) << QStringList() << L{"updatePowerRele"};
        QTest::newRow("short power") << record(0, 113, 4, 0, hex("7805")) << QStringList() << L();
        QTest::newRow("full status") << record(0, 112, 4, 0, hex("4402")) << QStringList()
                                     << L{"changeFullStatusCoord"};
        // One byte of the two the full status needs. Parameter 10 makes the line appear, and 112
        // has no command name to show in it.
        QTest::newRow("short full status") << record(0, 112, 10, 0, hex("44"))
                                           << QStringList{coord + "Неизвестная команда. Выполнено"} << L();
        // Parameter 2 is silent as well: the same successful 106 with parameter 12 writes the line
        // of the first row.
        QTest::newRow("manual") << record(0, 106, 2, 0) << QStringList() << L();
        // 65 bytes are one leading byte and the script behind it. At 64 the line is the same and
        // only the signal is missing; relayRequestStops checks what becomes of the request then.
        QTest::newRow("relay read") << record(0, 118, 10, 0, QByteArray(65, '\1'))
                                    << QStringList{coord + "Чтение конфигурации реле. Выполнено"} << L{"recReleConfig"};
        QTest::newRow("relay read, 64 bytes") << record(0, 118, 10, 0, QByteArray(64, '\1'))
                                              << QStringList{coord + "Чтение конфигурации реле. Выполнено"} << L();
        // The written signal needs result 0; the refusal in the next row gives just its line.
        QTest::newRow("relay written") << record(0, 119, 10, 0)
                                       << QStringList{coord + "Запись конфигурации реле. Выполнено"}
                                       << L{"doneWriteReleConfig"};
        QTest::newRow("relay write refused") << record(0, 119, 10, 1)
                                             << QStringList{coord + "Запись конфигурации реле. Ошибка: недопустимые "
                                                                    "параметры"}
                                             << L();
        // Result 7 with a 12-byte device record is one entry of the list. It writes no line, so a
        // long list leaves only its closing line.
        QTest::newRow("list entry") << record(5, 99, 10, 7, hex("ff04e80300000101011640 01")) << QStringList()
                                    << L{"updateRegistrationList"};
        QTest::newRow("list end") << record(5, 99, 10, 0)
                                  << QStringList{coord + "Список устройств доступных для регистрации. Выполнено"}
                                  << L{"stopUpdateRegistrationList"};
        // A list that is cut short ends with the same signal as a complete one; without it a
        // receiver would go on waiting for entries.
        QTest::newRow("list breaks off")
            << record(0, 99, 10, kResultNoAnswer)
            << QStringList{"ПК. Список устройств доступных для регистрации. Нет ответа от координатора"}
            << L{"stopUpdateRegistrationList"};
        QTest::newRow("device voltage without data")
            << record(2, 3, 10, 0, QByteArray(), 5)
            << QStringList{"Адрес 5. Обновить напряжение. Ошибка: недопустимые параметры"} << L();
        // The byte counts tenths of a volt: 0x7b is 123, shown as 12,3 V.
        QTest::newRow("device voltage") << record(2, 3, 10, 0, hex("7b"), 5)
                                        << QStringList{"Адрес 5. Обновить напряжение. Выполнено. 12,3 V"} << L();
        // Address 9 is not registered, so there is no device to hold the voltage and the line
        // leaves the value out.
        QTest::newRow("voltage of an unknown address") << record(2, 3, 10, 0, hex("7b"), 9)
                                                       << QStringList{"Адрес 9. Обновить напряжение. Выполнено"} << L();
        // Like a missing answer, a replaced command is reported under ПК, and the line does not
        // name address 5.
        QTest::newRow("device command replaced") << record(2, 4, 10, kResultReplaced, QByteArray(), 5)
                                                 << QStringList{"ПК. Световая индикация состояния. Ошибка: команда "
                                                                "перезаписана"}
                                                 << L();
        // 11 and 252 are the values just outside the results with a text of their own, 0 to 10 and
        // 253 to 255.
        QTest::newRow("unknown result") << record(0, 117, 10, 11)
                                        << QStringList{coord + "Очистить журнал. Неизвестный результат"} << L();
        QTest::newRow("result 252") << record(0, 117, 10, 252)
                                    << QStringList{coord + "Очистить журнал. Неизвестный результат"} << L();
        // The message address is 0 here, so the 9 in the line comes from the record's own address.
        QTest::newRow("device of an address") << record(5, 1, 10, 0, QByteArray(), 0, 9)
                                              << QStringList{"Адрес 9. Неизвестная команда. Выполнено"} << L();
        // No entry exists for address 9, so the line names no model or ID, and sig_DeleteDevice
        // must not be emitted.
        QTest::newRow("delete unknown address") << record(2, 102, 10, 0, QByteArray(), 9)
                                                << QStringList{"Адрес 9. Удаление адреса. Выполнено"} << L();
    }
    void lines()
    {
        QFETCH(structSendMessageASH_t, message);
        QFETCH(QStringList, lines);
        QFETCH(QList<QByteArray>, emitted);
        ModelWork work;
        ModelHarness h(&work);
        // Puts address 5 in the list, while address 9 stays unknown; the rows depend on the
        // difference.
        work.registrationDevice(kDevice5);
        // The table cells of the registration arrive through the event loop. The first one is
        // waited for and the rest get time to settle, so that after clear() everything recorded
        // comes from the message under test.
        QVERIFY(waitUntil([&] { return !h.settingsCells.isEmpty(); }));
        settle(10);
        h.clear();
        work.checkMessage(message);
        QCOMPARE(h.settings, lines);
        // Exactly one emission for an expected name and none for the others, so both a stray
        // signal and a doubled one fail the row.
        for (const QByteArray &name : kDataSignals)
            QVERIFY2(h.emitted(name).size() == (emitted.contains(name) ? 1 : 0), name.constData());
    }

    // Result 5 is left to lines_data, because its text depends on the detail byte of a
    // registration.
    void resultTexts_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << 1 << "Ошибка: недопустимые параметры";
        QTest::newRow("2") << 2 << "Ошибка: команда не поддерживается";
        QTest::newRow("3") << 3 << "Ошибка: потеря связи";
        QTest::newRow("4") << 4 << "Ошибка: CRC";
        QTest::newRow("6") << 6 << "Ошибка: прервана";
        QTest::newRow("7") << 7 << "Начато выполнение";
        QTest::newRow("8") << 8 << "Ошибка: неверный адрес";
        QTest::newRow("9") << 9 << "Ошибка: команда не выполнена";
        QTest::newRow("10") << 10 << "Ошибка: инициализация";
        QTest::newRow("253") << 253 << "Ошибка: команда перезаписана";
        QTest::newRow("254") << 254 << "Ошибка COM-порта";
        QTest::newRow("255") << 255 << "Нет ответа от координатора";
    }
    void resultTexts()
    {
        QFETCH(int, result);
        QFETCH(QString, text);
        ModelWork work;
        ModelHarness h(&work);
        work.checkMessage(record(0, 117, 10, quint8(result)));
        // Results from 253 up do not come from the coordinator, so the prefix changes there: 10
        // still gives Координатор, 253 gives ПК.
        const QString prefix = result >= 253 ? QStringLiteral("ПК") : QStringLiteral("Координатор");
        QCOMPARE(h.settings, QStringList{prefix + ". Очистить журнал. " + text});
    }

    // The first answer fills all 16 bytes of the record, and the second stops at 13, the shortest
    // length lines_data accepts.
    void coordinatorInformation()
    {
        ModelWork work;
        QSignalSpy infos(&work, &ModelWork::updateCoordinatorInfo);
        work.checkMessage(record(0, 97, 10, 0, hex("40e20100430105170078563412010201")));
        work.checkMessage(record(0, 97, 10, 0, hex("40e20100430105170078563412")));
        QCOMPARE(infos.size(), 2);
        QCOMPARE(recordBytes(infos.at(0).at(0).value<coordinatorInfo_t>()), hex("40e20100430105170078563412010201"));
        // Bytes 13..15 not received stay 0.
        QCOMPARE(recordBytes(infos.at(1).at(0).value<coordinatorInfo_t>()), hex("40e20100430105170078563412000000"));
    }

    // Each kind of data is fed in once and the emitted record compared byte for byte with the
    // input, so a field that is shifted or swapped on the way shows up.
    void dataRecords()
    {
        ModelWork work;
        QSignalSpy full(&work, &ModelWork::changeFullStatusCoord);
        QSignalSpy power(&work, &ModelWork::updatePowerRele);
        QSignalSpy clock(&work, &ModelWork::updateDateTimeRele);
        QSignalSpy config(&work, &ModelWork::recReleConfig);
        QSignalSpy log(&work, &ModelWork::addLogReleEvent);
        work.checkMessage(record(0, 112, 4, 0, hex("4402")));
        work.checkMessage(record(0, 113, 4, 0, hex("78051f")));
        work.checkMessage(record(0, 115, 4, 0, hex("58592331000324")));
        // The answer to 118 is one byte followed by the script. They come out as the two arguments
        // of recReleConfig: the uchar 1 and a script equal to the one built here.
        QByteArray relay = hex("01");
        eventScriptInfo_t script;
        script.event = 42;
        script.setAddress(7);
        script.setModel(3);
        relay += recordBytes(script);
        work.checkMessage(record(0, 118, 10, 0, relay));
        const QByteArray logBytes = hex("0130451215032405012000000200 7b001e");
        work.checkMessage(record(5, 116, 10, 7, logBytes));
        QCOMPARE(recordBytes(full.at(0).at(0).value<fullStatusDevice_t>()), hex("4402"));
        QCOMPARE(recordBytes(power.at(0).at(0).value<reportPowerRele_t>()), hex("78051f"));
        QCOMPARE(recordBytes(clock.at(0).at(0).value<dateTimeRele_t>()), hex("58592331000324"));
        QCOMPARE(config.at(0).at(0).value<uchar>(), uchar(1));
        QCOMPARE(recordBytes(config.at(0).at(1).value<eventScriptInfo_t>()), recordBytes(script));
        // The signal carries the decoded text, not the record, so it is compared with what
        // decodeLogEvent gives for the same bytes.
        QCOMPARE(log.at(0).at(0).toString(), work.decodeLogEvent(recordFromBytes<logReleEvent_t>(logBytes)));
        // Bytes 1 to 6, 30 45 12 15 03 24, hold second, minute, hour, day, month and year as
        // decimal digits, which gives 2024/03/15 12:45:30.
        QVERIFY(log.at(0).at(0).toString().startsWith(QStringLiteral("2024/03/15 12:45:30:000 Включение прибора")));

        // The answer to 118 that is not the pending command's gives no configuration.
        structSendMessageASH_t late = record(0, 118, 10, 0, relay);
        late.flags = 0;
        work.checkMessage(late);
        QCOMPARE(config.size(), 1);
    }

    // Only the relay request still outstanding can stop a relay sequence.
    void relayRequestStops_data()
    {
        // The rows carry parameter 10, that of the first command of a fresh ModelWork, apart from
        // the one that stands for another request.
        QTest::addColumn<structSendMessageASH_t>("answer");
        QTest::addColumn<QString>("reason"); // empty: no stop
        QTest::newRow("refused") << record(0, 118, 10, 1) << QStringLiteral("Ошибка: недопустимые параметры");
        QTest::newRow("unanswered") << record(0, 118, 10, kResultNoAnswer) << QStringLiteral("Нет ответа от координатора");
        // The coordinator reported success, but 64 bytes do not hold a configuration. The sequence
        // has to stop here as well, with a reason of its own.
        QTest::newRow("short") << record(0, 118, 10, 0, QByteArray(64, '\1')) << QStringLiteral("неполный ответ");
        // A started command is not finished, so its request stays outstanding and nothing stops.
        QTest::newRow("started") << record(0, 118, 10, ModelWork::kResultStarted) << QString();
        // The code fits, but parameter 11 is not that of the request, which has 10. A match on the
        // code alone would stop the wrong sequence.
        QTest::newRow("another request's") << record(0, 118, 11, 1) << QString();
        QTest::newRow("write refused") << record(0, 119, 10, 9) << QStringLiteral("Ошибка: команда не выполнена");
    }
    void relayRequestStops()
    {
        QFETCH(structSendMessageASH_t, answer);
        QFETCH(QString, reason);
        ModelWork work;
        QSignalSpy stops(&work, &ModelWork::stopReleConfig);
        // The request is chosen to fit the answer's code, so that 118 answers a read and 119 a
        // write. It must be outstanding before the answer is fed in.
        if (answer.recordCode == 118)
            work.getReleConfig(1, 2);
        else
            work.writeReleConfig(1, 0, 2, eventScriptInfo_t());
        QCoreApplication::processEvents(); // the command is queued to the link
        work.checkMessage(answer);
        QCOMPARE(stops.size(), reason.isEmpty() ? 0 : 1);
        if (!reason.isEmpty())
            QCOMPARE(stops.at(0).at(0).toString(), reason);
        // Reported once: a second report of the same request stops nothing more.
        work.checkMessage(answer);
        QCOMPARE(stops.size(), reason.isEmpty() ? 0 : 1);
    }

    // A request that was answered and then reported replaced by its successor stops nothing.
    void answeredRelayRequestReplacedLater()
    {
        // Two reads in a row take parameters 10 and 11, and the reports about them arrive
        // interleaved.
        ModelWork work;
        QSignalSpy stops(&work, &ModelWork::stopReleConfig);
        QSignalSpy config(&work, &ModelWork::recReleConfig);
        work.getReleConfig(0, 0);
        QCoreApplication::processEvents();
        // This settles request 10 with a full configuration, so no later report about 10 has
        // anything left to stop.
        work.checkMessage(record(0, 118, 10, 0, QByteArray(65, '\0')));
        work.getReleConfig(0, 1);
        QCoreApplication::processEvents();
        // The report names request 10 while 11 is outstanding. Taking it for the current request
        // would break off a sequence that is running normally.
        work.checkMessage(record(0, 118, 10, kResultReplaced));
        QCOMPARE(config.size(), 1);
        QCOMPARE(stops.size(), 0);
        // Now the outstanding request itself was replaced and its configuration will not come, so
        // the sequence stops.
        work.checkMessage(record(0, 118, 11, kResultReplaced));
        QCOMPARE(stops.size(), 1);
    }

    // A long-form record is never a device's, even when its address byte is registered.
    void longFormNeverReachesModel()
    {
        ModelWork work;
        ModelHarness h(&work);
        work.registrationDevice(kDevice5);
        settle(10);
        h.clear();
        structSendMessageASH_t m = record(5, 1, 10, 0, QByteArray(15, '\0'));
        // 0x00010005 is 65541, the ID in the expected line. Its low byte equals the address of the
        // registered device, so reading the ID as an address would hand the record to that device.
        m.setRecordId(0x00010005); // address byte 5
        m.header |= structSendMessageASH_t::kLongForm;
        work.checkMessage(m);
        QCOMPARE(h.settings, QStringList{QStringLiteral("ID 65541. Неизвестная команда. Выполнено")});
        // The same record in short form is the device's status.
        m.header &= ~structSendMessageASH_t::kLongForm;
        m.recordAddress = 5;
        work.checkMessage(m);
        // The event comes from the model through the event loop, unlike the settings line, and has
        // to be waited for.
        QVERIFY(h.waitForEvents(1));
        QVERIFY(h.events.first().startsWith(QStringLiteral("Адрес 5. Grelt-А(3): ")));
        // Still the one line of the long-form record: the status went to the model and wrote no
        // line of its own.
        QCOMPARE(h.settings.size(), 1);
    }

    // The byte is unsigned. 255 must give 25,5 V, which a signed reading would turn into a
    // negative voltage, and values below 10 need the leading zero.
    void voltageCell_data()
    {
        QTest::addColumn<int>("tenths");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "0,0 V";
        QTest::newRow("5") << 5 << "0,5 V";
        QTest::newRow("123") << 123 << "12,3 V";
        QTest::newRow("255") << 255 << "25,5 V";
    }
    void voltageCell()
    {
        QFETCH(int, tenths);
        QFETCH(QString, text);
        ModelWork work;
        ModelHarness h(&work);
        work.registrationDevice(kDevice5);
        settle(10);
        h.clear();
        work.checkMessage(record(4, 3, 10, 0, QByteArray(1, char(tenths)), 5));
        QCOMPARE(h.monitorCells.size(), 1);
        // Table rows count from 0 and addresses from 1, so address 5 is in row 4.
        QCOMPARE(h.monitorCell(4, ModelClass::MonitorVoltage).text, text);
        QCOMPARE(h.monitorCell(4, ModelClass::MonitorVoltage).brush.style(), Qt::NoBrush);
        QCOMPARE(h.settings, QStringList{QStringLiteral("Адрес 5. Обновить напряжение. Выполнено. ") + text});
    }

    // 102 done: the device goes, its line names it, and 97 follows.
    void deletion()
    {
        ModelWork work;
        ModelHarness h(&work);
        QSignalSpy deleted(&work, &ModelWork::sig_DeleteDevice);
        QSignalSpy sent(&work, &ModelWork::startCommandToSend);
        work.registrationDevice(kDevice5);
        work.checkMessage(record(2, 102, 12, 0, QByteArray(), 5));
        // The line needs the model and ID from the entry, so it has to be composed before the
        // entry goes.
        QCOMPARE(h.settings, QStringList{QStringLiteral("Адрес 5. Удаление адреса. Выполнено. Grelt-А(3). ID 1001")});
        QCOMPARE(deleted.size(), 1);
        QCOMPARE(deleted.at(0).at(0).value<uchar>(), uchar(5));
        // The command is delivered through the event loop, so both conditions are polled together.
        // 97 asks for the coordinator's information again after the list has changed.
        QVERIFY(waitUntil([&] { return work.devices().isEmpty() && sent.size() == 1; }));
        QCOMPARE(sent.at(0).at(0).value<commandToSend_t>().code, quint8(97));
        // An ID of 0 shows that the model no longer knows the address. Checking the list alone
        // would miss a device left behind in its model.
        QCOMPARE(work.modelObject(3)->deviceIdByAddress(5), 0u);
    }

    // A re-registration: 2 by ID, then on its success 100 with address, model and ID, then 97.
    void reRegistration()
    {
        ModelWork work;
        ModelHarness h(&work);
        QSignalSpy sent(&work, &ModelWork::startCommandToSend);
        registrationSet_t set;
        // Mode 3 takes two commands, a reset addressed by ID and then the registration itself.
        set.mode = 3;
        set.address = 7;
        set.model = 4;
        set.id = 1000;
        work.startRegistration(set);
        QCOMPARE(h.settings, QStringList{QStringLiteral("Старт регистрации адреса 7. НЗВ-А(4). ID 1000")});
        QVERIFY(sent.wait(2000));
        commandToSend_t c = sent.at(0).at(0).value<commandToSend_t>();
        // The reset carries the ID in value and sends no data, since the device is reached by its
        // ID and not by an address.
        QCOMPARE(int(c.kind), 3);
        QCOMPARE(int(c.code), 2);
        QCOMPARE(c.value, 1000u);
        QCOMPARE(int(c.length), 0);
        QCOMPARE(h.commands.at(0).shortName, QStringLiteral("Сброс рег."));

        // The parameter is copied from the command just sent, so the answer matches it whatever
        // number it was given. Only this success may release the registration.
        work.checkMessage(record(3, 2, c.param, 0));
        QVERIFY(sent.wait(2000));
        c = sent.at(1).at(0).value<commandToSend_t>();
        QCOMPARE(int(c.kind), 0);
        QCOMPARE(int(c.code), 100);
        // Address 7, model 4, then the ID with its lowest byte first: 1000 is 0x03e8 and goes out
        // as e8 03 00 00.
        QCOMPARE(dataOf(c), hex("0704e8030000"));

        work.checkMessage(record(0, 100, c.param, 0, hex("0704e803000001010116 40 01")));
        QVERIFY(sent.wait(2000));
        QCOMPARE(sent.at(2).at(0).value<commandToSend_t>().code, quint8(97));
        // The first line, written at the start, was compared above. The reset is reported under
        // the coordinator, although the command went out by ID.
        QCOMPARE(h.settings.mid(1), (QStringList{QStringLiteral("Координатор. Сброс регистрации. Выполнено"),
                                                 QStringLiteral("Координатор. Регистрация адреса. Выполнено. Адрес 7. "
                                                                "НЗВ-А(4). ID 1000")}));
        QCOMPARE(work.devices().size(), 1);
        QCOMPARE(work.modelObject(4)->deviceIdByAddress(7), 1000u);
        // Address 7 is in row 6 of the settings table.
        QCOMPARE(h.settingsCell(6, ModelClass::SettingsId).text, QStringLiteral("1000"));
    }

    // The data grows with what is given: the address alone, address and model, or address, model
    // and ID. The start line names just the parts it knows.
    void registrationCommands_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("model");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("text");
        // Model 0xFF stands for any model, so no model byte is sent and the line names none.
        QTest::newRow("any model") << 0 << 0xFF << hex("09") << "Старт регистрации адреса 9";
        QTest::newRow("a model") << 0 << 4 << hex("0904") << "Старт регистрации адреса 9. НЗВ-А(4)";
        // Model 40 is sent as 0x28 although it has no name. The line simply leaves the name out.
        QTest::newRow("an unknown model") << 1 << 40 << hex("0928") << "Старт регистрации адреса 9";
        QTest::newRow("by ID") << 2 << 3 << hex("0903e8030000") << "Старт регистрации адреса 9. Grelt-А(3). ID 1000";
    }
    void registrationCommands()
    {
        QFETCH(int, mode);
        QFETCH(int, model);
        QFETCH(QByteArray, data);
        QFETCH(QString, text);
        ModelWork work;
        ModelHarness h(&work);
        QSignalSpy sent(&work, &ModelWork::startCommandToSend);
        registrationSet_t set;
        set.mode = quint8(mode);
        set.address = 9;
        set.model = quint8(model);
        // Set in every row, but only the mode 2 row may send it, as e8 03 00 00.
        set.id = 1000;
        work.startRegistration(set);
        QVERIFY(sent.wait(2000));
        const commandToSend_t c = sent.at(0).at(0).value<commandToSend_t>();
        QCOMPARE(int(c.kind), 0);
        QCOMPARE(int(c.code), 100);
        QCOMPARE(dataOf(c), data);
        QCOMPARE(h.commands.at(0).shortName, QStringLiteral("Регистрация"));
        QCOMPARE(h.settings, QStringList{text});
    }

    // A registration of an address already listed replaces its entry.
    void registrationReplacesEntry()
    {
        ModelWork work;
        QSignalSpy crc(&work, &ModelWork::updateConfigCRC32);
        work.registrationDevice(kDevice5);
        // Address 5 comes back with model 4 and ID 1000 in place of model 3 and ID 1001.
        work.checkMessage(record(0, 100, 10, 0, hex("0504e803000001010116 40 01")));
        QCOMPARE(work.devices().size(), 1);
        QCOMPARE(work.devices().first().model.data(), work.modelObject(4));
        // The old model forgets the device.
        QCOMPARE(work.modelObject(3)->deviceIdByAddress(5), 0u);
        work.changeCoordStatus(coordStatus(0));
        QCOMPARE(crc.size(), 1);
        // The checksum covers the address byte and the four ID bytes of the new entry. The model
        // is not part of it, and a leftover of the old entry would change the value.
        QCOMPARE(crc.at(0).at(0).toUInt(), corvalde::crc32(hex("05e8030000")));
    }

    void sortedList()
    {
        ModelWork work;
        QSignalSpy crc(&work, &ModelWork::updateConfigCRC32);
        QSignalSpy registered(&work, &ModelWork::sig_RegistrationDevice);
        QSignalSpy listed(&work, &ModelWork::updateRegistrationList);
        // Registered out of order, with IDs 120, 105 and 112, so that sorting by address is
        // visible in both the list and the checksum.
        for (quint8 a : {20, 5, 12})
            work.registrationDevice(ModelHarness::device(a, 2, 100u + a));
        QList<int> order;
        for (const ModelWork::DeviceEntry &e : work.devices())
            order << e.address;
        QCOMPARE(order, (QList<int>{5, 12, 20}));
        QCOMPARE(registered.size(), 3);
        // The signals follow the order of registration, not that of the sorted list: 20 comes
        // first.
        QCOMPARE(registered.at(0).at(0).value<uchar>(), uchar(20));
        QCOMPARE(listed.size(), 3);
        // The first argument is 0 for a device being registered; entries read with 99 get 1 to 3,
        // as registrationListModes checks.
        QCOMPARE(listed.at(1).at(0).value<uchar>(), uchar(0));
        QCOMPARE(listed.at(1).at(1).value<deviceInformation_t>().address, quint8(5));

        // The checksum is taken at the next status, over the entries in address order.
        QCOMPARE(crc.size(), 0);
        work.changeCoordStatus(coordStatus(0x01));
        QCOMPARE(crc.size(), 1);
        // Five bytes an entry, the address and the ID with its lowest byte first: address 5 with
        // ID 105 gives 05 69 00 00 00, then 12 with 112 and 20 with 120.
        QCOMPARE(crc.at(0).at(0).toUInt(), corvalde::crc32(hex("0569000000 0c70000000 1478000000")));
        // Only after a change.
        work.changeCoordStatus(coordStatus(0));
        QCOMPARE(crc.size(), 1);
    }

    void checksum_data()
    {
        QTest::addColumn<QList<int>>("addresses");
        QTest::addColumn<uint>("crc");
        // The checksum input here is 01 00 00 00 00, so an entry with ID 0 still counts.
        QTest::newRow("one device, ID 0") << QList<int>{1} << 0xFB42DEADu;
        // An empty list has no bytes to sum, and the CRC-32 of nothing is 0.
        QTest::newRow("none") << QList<int>() << 0u;
    }
    void checksum()
    {
        QFETCH(QList<int>, addresses);
        QFETCH(uint, crc);
        ModelWork work;
        QSignalSpy crcs(&work, &ModelWork::updateConfigCRC32);
        // Adding and deleting another device marks the list as changed. Without that the row with
        // no devices would get no checksum signal, and the deleted entry must leave no trace in
        // the value.
        work.registrationDevice(ModelHarness::device(40, 2, 7));
        work.deleteDevice(40);
        for (int a : addresses)
            work.registrationDevice(ModelHarness::device(quint8(a), 2, 0));
        work.changeCoordStatus(coordStatus(0));
        QCOMPARE(crcs.size(), 1);
        QCOMPARE(crcs.at(0).at(0).toUInt(), crc);
    }

    void resetList()
    {
        ModelWork work;
        ModelHarness h(&work);
        QSignalSpy disable(&work, &ModelWork::disableInterface);
        QSignalSpy status(&work, &ModelWork::changeStatusCoord);
        QSignalSpy sent(&work, &ModelWork::startCommandToSend);
        for (quint8 a : {3, 9})
            work.registrationDevice(ModelHarness::device(a, 2, a));
        // Four commands use up parameters 10 to 13, so the 10 expected after the reset cannot be
        // mere continuation.
        for (int i = 0; i < 4; ++i)
            work.sendCommandCoordinator(110);
        QVERIFY(waitUntil([&] { return sent.size() == 4; }));
        // Makes address 3 busy, which gives the reset a disabled interface to release.
        emit work.modelObject(2)->disableInterface(3, true);
        QVERIFY(waitUntil([&] { return !disable.isEmpty(); }));
        QCOMPARE(disable.last().at(0).toBool(), true);
        disable.clear();

        work.resetDeviceList();
        QCOMPARE(status.first().at(0).toString(), QStringLiteral("Перезагрузка"));
        QVERIFY(work.devices().isEmpty());
        QCOMPARE(work.modelObject(2)->deviceIdByAddress(3), 0u);
        // The reset emits the release 250 times. The last one leaves the interface enabled,
        // although the busy device never reported idle.
        QCOMPARE(disable.size(), 250);
        QCOMPARE(disable.last().at(0).toBool(), false);
        work.sendCommandCoordinator(110);
        QVERIFY(sent.wait(2000));
        // Numbering starts again at 10 after the reset; carried on, it would have reached 14.
        QCOMPARE(sent.last().at(0).value<commandToSend_t>().param, quint8(10));
    }

    void busyDevices()
    {
        ModelWork work;
        QSignalSpy disable(&work, &ModelWork::disableInterface);
        for (quint8 a : {3, 9})
            work.registrationDevice(ModelHarness::device(a, 2, a));
        ModelClass *lv = work.modelObject(2);
        // Lets a model report one address as busy or idle and returns the flag passed on. That
        // flag speaks for all devices together, so it can differ from the one put in.
        const auto step = [&](quint8 address, bool busy) {
            const int before = disable.size();
            emit lv->disableInterface(address, busy);
            return waitUntil([&] { return disable.size() == before + 1; }) && disable.last().at(0).toBool();
        };
        QVERIFY(step(3, true));
        QVERIFY(step(9, true));
        // Address 3 is idle again, but 9 is still busy, so the interface stays disabled until the
        // next step.
        QVERIFY(step(3, false));
        QVERIFY(!step(9, false));
        // An address without an entry changes nothing.
        QVERIFY(step(9, true));
        // Address 44 has no entry. Its idle report is passed on with the state unchanged, which is
        // still busy because of 9.
        QVERIFY(step(44, false));
        // Deleting the busy device releases the interface.
        work.deleteDevice(9);
        // A deleted device can no longer report idle, so its removal has to release the interface
        // itself.
        QCOMPARE(disable.last().at(0).toBool(), false);
    }

    // An entry starts with address, model and ID, where ff means no address. e9 03 is ID 1001, the
    // registered device, and ea 03 is 1002, which is not listed. A listed ID decides first and
    // gives 3 whatever the address; otherwise the address separates 1 from 2.
    void registrationListModes_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<int>("mode");
        QTest::newRow("listed ID, other address") << hex("2a02e9030000") << 3;
        QTest::newRow("listed ID, no address") << hex("ff02e9030000") << 3;
        QTest::newRow("no address") << hex("ff02ea030000") << 1;
        QTest::newRow("an address") << hex("0702ea030000") << 2;
    }
    void registrationListModes()
    {
        QFETCH(QByteArray, entry);
        QFETCH(int, mode);
        ModelWork work;
        QSignalSpy listed(&work, &ModelWork::updateRegistrationList);
        work.registrationDevice(kDevice5);
        // The registration itself emits this signal, so it is dropped before the list entry is fed
        // in.
        listed.clear();
        // The six zero bytes fill the entry up to the full 12-byte record.
        work.checkMessage(record(5, 99, 10, 7, entry + QByteArray(6, '\0')));
        QCOMPARE(listed.size(), 1);
        QCOMPARE(int(listed.at(0).at(0).value<uchar>()), mode);
        QCOMPARE(recordBytes(listed.at(0).at(1).value<deviceInformation_t>()), entry + QByteArray(6, '\0'));
    }

    // A list that breaks off ends; the list and registration still work afterwards.
    void registrationListBreaksOff()
    {
        ModelWork work;
        ModelHarness h(&work);
        QSignalSpy listed(&work, &ModelWork::updateRegistrationList);
        QSignalSpy stopped(&work, &ModelWork::stopUpdateRegistrationList);
        work.checkMessage(record(5, 99, 10, 7, hex("ff02ea030000") + QByteArray(6, '\0')));
        // The port failed in the middle of the list, before the result 0 that normally closes it.
        work.checkMessage(record(0, 99, 10, kResultAborted));
        QCOMPARE(listed.size(), 1);
        QCOMPARE(stopped.size(), 1);
        QCOMPARE(h.settings, QStringList{QStringLiteral("ПК. Список устройств доступных для регистрации. Ошибка COM-порта")});
        work.checkMessage(record(0, 100, 10, 0, hex("0702ea030000 0101 0116 40 01")));
        QCOMPARE(work.devices().size(), 1);
        work.checkMessage(record(5, 99, 11, 7, hex("ff02ea030000") + QByteArray(6, '\0')));
        // ID 1002 was registered at address 7 in between, so the same entry, still without an
        // address, now counts as a listed ID. This also shows that a new list works after the
        // aborted one.
        QCOMPARE(int(listed.last().at(0).value<uchar>()), 3);
    }

    void registrationDialog()
    {
        ModelWork work;
        QSignalSpy opened(&work, &ModelWork::openRegistrationDialog);
        // The model supplies only the address; the command layer adds the models to choose from.
        emit work.modelObject(0)->openRegistrationDialog(12);
        QVERIFY(opened.wait(2000));
        const infoRegistrationDialog_t info = opened.at(0).at(0).value<infoRegistrationDialog_t>();
        QCOMPARE(int(info.address), 12);
        QCOMPARE(info.modelCodes.size(), 21);
        QCOMPARE(info.modelNames.size(), 21);
        // Codes 1 to 21 in order, each at the same position as its name. The dialog is opened here
        // by model object 0, which is not offered itself.
        for (int i = 0; i < 21; ++i) {
            QCOMPARE(int(info.modelCodes.at(i)), i + 1);
            QCOMPARE(info.modelNames.at(i), work.modelObject(i + 1)->modelName(12));
        }
    }

    // 106 goes once, on the second idle status after a busy one, to coordinators that take it.
    void stateRefresh_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("option");
        QTest::addColumn<bool>("reset");
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<int>("refreshAt"); // index of the status that sends it, -1 never
        // Status 0 is busy, 1 the first idle one and 2 the second, which sends the command. The
        // second round from busy to idle must not send it again.
        QTest::newRow("0143") << 0x0143 << 0 << true << QList<int>{0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00} << 2;
        // Version 0142 depends on the loop board option, as this row and the next show; 0143 takes
        // the command even with option 0.
        QTest::newRow("0142 option 1") << 0x0142 << 1 << true << QList<int>{0x01, 0x00, 0x00} << 2;
        QTest::newRow("0142 option 0") << 0x0142 << 0 << true << QList<int>{0x01, 0x00, 0x00, 0x00} << -1;
        // The refresh is armed by resetDeviceList. Without it, idle statuses have no effect.
        QTest::newRow("no reset") << 0x0143 << 0 << false << QList<int>{0x01, 0x00, 0x00, 0x00} << -1;
        // 0x04 is not busy, but it is not idle either, so three in a row do not count.
        QTest::newRow("initialising") << 0x0143 << 0 << true << QList<int>{0x04, 0x04, 0x04} << -1;
    }
    void stateRefresh()
    {
        QFETCH(int, version);
        QFETCH(int, option);
        QFETCH(bool, reset);
        QFETCH(QList<int>, statuses);
        QFETCH(int, refreshAt);
        ModelWork work;
        QSignalSpy sent(&work, &ModelWork::startCommandToSend);
        work.haveCoordinatorInfo(info(quint16(version), quint8(option)));
        if (reset)
            work.resetDeviceList();
        int sentAt = -1;
        for (int i = 0; i < statuses.size(); ++i) {
            work.changeCoordStatus(coordStatus(quint8(statuses.at(i))));
            // Gives a queued command time to arrive before the next status; otherwise it would be
            // noted under a later index.
            settle(5);
            if (sentAt < 0 && !sent.isEmpty())
                sentAt = i;
        }
        QCOMPARE(sentAt, refreshAt);
        QCOMPARE(sent.size(), refreshAt >= 0 ? 1 : 0);
        if (refreshAt >= 0) {
            const commandToSend_t c = sent.at(0).at(0).value<commandToSend_t>();
            QCOMPARE(int(c.code), 106);
            QCOMPARE(int(c.kind), 0);
            // The refresh is the first command after the reset, so it takes the first parameter.
            QCOMPARE(int(c.param), 10);
        }
    }

    // The refresh waits for an outstanding relay request's answer.
    void stateRefreshWaitsForRelayRequest()
    {
        ModelWork work;
        work.haveCoordinatorInfo(info(0x0143, 0));
        work.resetDeviceList();
        work.getReleConfig(0, 0);
        settle(5);
        // Created after the relay request has gone out, so that it counts the refresh alone.
        QSignalSpy sent(&work, &ModelWork::startCommandToSend);
        // Two idle statuses would be enough without the outstanding request; four show that it is
        // really held back.
        for (int i = 0; i < 4; ++i) {
            work.changeCoordStatus(coordStatus(0x00));
            settle(5);
        }
        QCOMPARE(sent.size(), 0);
        work.checkMessage(record(0, 118, 10, 0, QByteArray(65, '\0')));
        // One more idle status is enough once the answer is in: the refresh was only put off and
        // does not start counting again.
        work.changeCoordStatus(coordStatus(0x00));
        settle(5);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(int(sent.at(0).at(0).value<commandToSend_t>().code), 106);
    }

    // Each coordinator's idle status is its own: another's never counts.
    void twoCoordinators()
    {
        ModelWork first;
        ModelWork second;
        QSignalSpy firstSent(&first, &ModelWork::startCommandToSend);
        QSignalSpy secondSent(&second, &ModelWork::startCommandToSend);
        for (ModelWork *w : {&first, &second}) {
            w->haveCoordinatorInfo(info(0x0143, 0));
            w->resetDeviceList();
        }
        first.changeCoordStatus(coordStatus(0x01));
        // The second coordinator's two idle statuses fall between the first one's busy and idle
        // ones. A count shared between the objects would send the first one's refresh too early.
        second.changeCoordStatus(coordStatus(0x00));
        second.changeCoordStatus(coordStatus(0x00));
        first.changeCoordStatus(coordStatus(0x00));
        settle(20);
        // The first saw busy, then one idle status: not yet.
        QCOMPARE(firstSent.size(), 0);
        QCOMPARE(secondSent.size(), 1);
        first.changeCoordStatus(coordStatus(0x00));
        // Its own second idle status, and only now does the first send 106.
        QVERIFY(firstSent.wait(2000));
        QCOMPARE(firstSent.at(0).at(0).value<commandToSend_t>().code, quint8(106));
    }
};

// The test class is declared in this source file, so the code moc generates for it has to be
// included below, where the class is complete.
CORVALDE_TEST_MAIN(TestVarnockAnswers)
#include "tst_varnock_answers.moc"
