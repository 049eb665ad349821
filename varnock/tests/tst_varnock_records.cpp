/*
 * Checks the link records at byte level: their layout in memory, their helper methods, the factory
 * relay configuration and the passage of records between threads. Bytes go in through
 * recordFromBytes or copyIntoRecord and come back through recordBytes, so a shifted field or a
 * changed bit shows as a different hex string. The last test sends six records by queued calls to
 * a RecordSink living in another thread and reads them back once that thread has ended. Type
 * registration must come first, as name lookups and queued arguments rely on it.
 */
#include <QThread>

#include "testing/support/signalwait.h"
#include "testing/support/testmain.h"
#include "varnock/link/linkrecords.h"

using corvalde::testing::waitUntil;

// Takes records in a thread of its own, through queued calls by name.
class RecordSink : public QObject
{
    Q_OBJECT
public:
    // Filled by the four slots whose records can be compared as raw bytes, in the order the calls
    // arrive.
    QList<QByteArray> images;
    // Kept as a record, not as bytes: it holds a string and a byte array, whose contents lie
    // outside the record itself. The same goes for the lists in the menu.
    sendMessageInfo_t request;
    addMenuRequested_t menu;
    // Counts the calls of all six slots together; the test waits for six before it stops the
    // thread.
    int calls = 0;

public slots:
    // invokeMethod finds a slot by its name and the spelled type of its argument, so the parameter
    // types of these slots must match the Q_ARG types used below.
    void takeCommand(commandToSend_t r) { images.append(recordBytes(r)); ++calls; }
    void takeMessage(structSendMessageASH_t r) { images.append(recordBytes(r)); ++calls; }
    void takeStatus(coordStatus_t r) { images.append(recordBytes(r)); ++calls; }
    void takeScript(eventScriptInfo_t r) { images.append(recordBytes(r)); ++calls; }
    void takeRequest(sendMessageInfo_t r) { request = r; ++calls; }
    void takeMenu(addMenuRequested_t r) { menu = r; ++calls; }
};

class TestVarnockRecords : public QObject
{
    Q_OBJECT

private slots:
    // Done once before all tests. Without it the name lookups would return UnknownType and the
    // queued calls could not copy their arguments.
    void initTestCase() { registerLinkRecords(); }

    void registeredNames_data()
    {
        QTest::addColumn<QString>("name");
        // The lookup goes by text, so the spelling counts exactly, including startUdateFirmware_t.
        // QList<quint8> and QList<uchar> are one C++ type but two names, and both must resolve.
        const char *names[] = {"sendMessageInfo_t",      "answerMessageInfo_t",  "commandToSend_t",
                               "structSendMessageASH_t", "coordinatorInfo_t",    "coordStatus_t",
                               "fullStatusDevice_t",     "flagsCoordDisable_t",  "deviceInformation_t",
                               "reportPowerRele_t",      "dateTimeRele_t",       "eventScriptInfo_t",
                               "logReleEvent_t",         "startUdateFirmware_t", "infoRegistrationDialog_t",
                               "registrationSet_t",      "addMenuRequested_t",   "dataDeviceDialog_t",
                               "greltASettingsData_t",   "QList<quint8>",        "QList<uchar>",
                               "QPointer<QStandardItemModel>"};
        for (const char *n : names)
            QTest::newRow(n) << QString::fromLatin1(n);
    }
    void registeredNames()
    {
        QFETCH(QString, name);
        const int id = QMetaType::type(name.toLatin1());
        QVERIFY2(id != QMetaType::UnknownType, qPrintable(name));
        QVERIFY(QMetaType::isRegistered(id));
    }

    // Coordinator data copied straight into the records lands in the fields
    // the coordinator put it in.
    void byteImages()
    {
        // The numbers are little-endian and the fields follow one another without padding: 40 e2
        // 01 00 is 0x0001E240, or 123456, and the CRC starts at the odd offset 9. Alignment gaps
        // would shift everything after the system type.
        const auto info = recordFromBytes<coordinatorInfo_t>(
            QByteArray::fromHex("40e20100 4001 05 17 01 78563412 01 0201"));
        QCOMPARE(info.id, 123456u);
        QCOMPARE(info.version, quint16(0x0140));
        // The version is shown as its four hex digits, not as a decimal number, which would be
        // 320.
        QCOMPARE(versionText(info.version), QStringLiteral("0140"));
        QCOMPARE(info.month, quint8(5));
        QCOMPARE(info.year, quint8(23));
        QCOMPARE(info.systemType, quint8(1));
        QCOMPARE(info.configCRC32, 0x12345678u);
        QCOMPARE(info.loopBoard, quint8(1));
        QCOMPARE(info.loopVersion, quint16(0x0102));

        // e9 03 00 00 is 0x3E9, or 1001, and starts at offset 2, again without padding.
        const auto device = recordFromBytes<deviceInformation_t>(QByteArray::fromHex("05 03 e9030000 0502 0b 16 c0 81"));
        QCOMPARE(device.address, quint8(5));
        QCOMPARE(device.id, 1001u);
        QCOMPARE(device.version, quint16(0x0205));
        QCOMPARE(device.features, quint8(0xC0));
        QCOMPARE(device.channels, quint8(0x81));

        // 0xA3 is 1010 0011, so bits 0, 1, 5 and 7 are set, matching the four fields expected to
        // be 1. commandRunning is bit 0, as the status byte 01 in the next record shows.
        const auto status = recordFromBytes<coordStatus_t>(QByteArray::fromHex("a3"));
        QCOMPARE(int(status.commandRunning), 1);
        QCOMPARE(int(status.opened), 1);
        QCOMPARE(int(status.initializing), 0);
        QCOMPARE(int(status.ringBreak), 1);
        QCOMPARE(int(status.shortCircuit2), 1);
        QCOMPARE(int(status.shortCircuit1), 0);
        // The first byte is a complete coordStatus_t; the second, 0x42, has two bits set, one for
        // each of the two faults expected to be 1.
        const auto full = recordFromBytes<fullStatusDevice_t>(QByteArray::fromHex("0142"));
        QCOMPARE(int(full.status.commandRunning), 1);
        QCOMPARE(int(full.mainPowerFault), 1);
        QCOMPARE(int(full.timeInvalid), 1);
        QCOMPARE(int(full.backupPowerFault), 0);
        // Value 2 in connection needs a field at least two bits wide. It contributes one set bit
        // and the flag the other, which makes 0x42 with the remaining fields at zero.
        flagsCoordDisable_t flags;
        flags.connection = 2;
        flags.interfaceDisabled = 1;
        QCOMPARE(recordBytes(flags), QByteArray::fromHex("42"));

        commandToSend_t c;
        c.value = 0x04030201;
        c.length = 9;
        c.data[0] = 0xAA;
        const QByteArray image = recordBytes(c);
        // Four bytes precede the value, which is stored low byte first; the length follows at
        // offset 8 and the data at offset 9.
        QCOMPARE(image.mid(4, 6), QByteArray::fromHex("01020304 09 aa"));

        structSendMessageASH_t m;
        // The id is spread over recordAddress and the bytes after it. Its lowest byte, 0x11,
        // becomes the address, and recordId() puts the four together again.
        m.setRecordId(0x44332211);
        m.recordCode = 0x70;
        m.data[0] = 0x55;
        QCOMPARE(m.recordAddress, quint8(0x11));
        // From offset 7: the four id bytes, the code at 11, two bytes left at zero, then the data
        // at 14.
        QCOMPARE(recordBytes(m).mid(7, 8), QByteArray::fromHex("11223344 70 0000 55"));
        QCOMPARE(m.recordId(), 0x44332211u);

        // A short image leaves the bytes it does not reach as they were.
        coordinatorInfo_t kept = info;
        // The return value is the number of bytes copied. Four bytes cover just the id, so
        // loopVersion keeps the 0x0102 of the first image.
        QCOMPARE(copyIntoRecord(kept, QByteArray::fromHex("01000000")), 4);
        QCOMPARE(kept.id, 1u);
        QCOMPARE(kept.loopVersion, quint16(0x0102));
    }

    void dateTime()
    {
        const QDateTime sunday(QDate(2024, 3, 31), QTime(23, 59, 58));
        const dateTimeRele_t t = dateTimeRele_t::fromDateTime(sunday);
        // Each byte holds two decimal digits that read the same in hex: second 58, minute 59, hour
        // 23, day 31, weekday, month 03, year 24. Sunday is stored as 00, where QDate would number
        // it 7.
        QCOMPARE(recordBytes(t), QByteArray::fromHex("58592331000324"));
        QCOMPARE(t.toDateTime(), sunday);
        QCOMPARE(recordBytes(dateTimeRele_t::fromDateTime(QDateTime(QDate(2023, 12, 2), QTime(7, 5, 9)))),
                 QByteArray::fromHex("09050702061223")); // a Saturday is 6
        // 5a has a second digit that is not decimal, and in the next line the month reads 13. Both
        // give an invalid date instead of a rolled-over one.
        QVERIFY(!recordFromBytes<dateTimeRele_t>(QByteArray::fromHex("5a592331000324")).toDateTime().isValid());
        QVERIFY(!recordFromBytes<dateTimeRele_t>(QByteArray::fromHex("00002331001324")).toDateTime().isValid());
    }

    // Address a sits in image byte 1 + (a - 1) / 8, bit (a - 1) % 8, and model m in byte 33 + m /
    // 8, bit m % 8. Address 250 is thus byte 32, bit 1 (0x02), and model 21 is byte 35, bit 5
    // (0x20).
    void scriptMasks()
    {
        eventScriptInfo_t s;
        s.setAddress(1);
        s.setAddress(250);
        s.setModel(0);
        s.setModel(21);
        s.setAddress(0);   // outside 1..250: ignored
        s.setAddress(251);
        // The highest model is 63, since the mask has eight bytes; 64 is ignored like the
        // addresses above.
        s.setModel(64);
        const QByteArray image = recordBytes(s);
        QCOMPARE(quint8(image.at(1)), quint8(0x01));
        QCOMPARE(quint8(image.at(32)), quint8(0x02));
        QCOMPARE(quint8(image.at(33)), quint8(0x01));
        QCOMPARE(quint8(image.at(35)), quint8(0x20));
        // Four bytes are set and sixty are zero, so the three ignored calls left no trace
        // elsewhere in the record, not even in the event byte.
        QCOMPARE(image.count(char(0)), 64 - 4);
        QVERIFY(s.hasAddress(250) && !s.hasAddress(249) && s.hasModel(21) && !s.hasModel(16));
        s.setAddress(250, false);
        QCOMPARE(quint8(recordBytes(s).at(32)), quint8(0));
    }

    // Walks all 64 records of the factory set: a record with an event must match a row of the
    // table, and one without must be blank throughout.
    void factoryRelayConfiguration()
    {
        const relayConfiguration_t c = relayConfiguration_t::factoryDefaults();
        struct Expected
        {
            int output, script, event;
            QList<int> models;
        };
        // Rows are output, record, event and models. Outputs and records count from 0, unlike the
        // relay numbers shown to the user.
        const QList<Expected> filled{
            {0, 0, 42, {3, 16, 21}}, {1, 0, 43, {3}},          {2, 0, 3, {3, 16, 21}},
            {2, 1, 5, {0, 3, 16, 21}}, {3, 0, 1, {0, 3, 16, 21}}, {4, 0, 51, {3, 16, 21}},
            {5, 0, 52, {3}},         {6, 0, 4, {3, 16, 21}},   {6, 1, 14, {0, 3, 16, 21}},
        };
        int scripts = 0;
        for (int o = 0; o < 8; ++o) {
            // Only the last output has a configuration byte other than zero.
            QCOMPARE(int(c.outputConfig[o]), o == 7 ? 1 : 0);
            for (int s = 0; s < 8; ++s) {
                const eventScriptInfo_t &e = c.scripts[o][s];
                const QByteArray image = recordBytes(e);
                // Event 0 marks a free record; it must carry no leftover mask bits or reserved
                // bytes either.
                if (!e.event) {
                    QCOMPARE(image, QByteArray(64, '\0'));
                    continue;
                }
                ++scripts;
                auto it = std::find_if(filled.begin(), filled.end(),
                                       [o, s](const Expected &x) { return x.output == o && x.script == s; });
                QVERIFY2(it != filled.end(), qPrintable(QStringLiteral("output %1 script %2").arg(o).arg(s)));
                QCOMPARE(int(e.event), it->event);
                // 31 full bytes cover addresses 1 to 248; together with the two bits of byte 32
                // that makes all 250.
                QCOMPARE(image.mid(1, 31), QByteArray(31, char(0xFF)));
                QCOMPARE(quint8(image.at(32)), quint8(0x03)); // 249 and 250, nothing above
                for (int m = 0; m < 64; ++m)
                    QCOMPARE(e.hasModel(m), it->models.contains(m));
                // One event byte, 32 address bytes and 8 model bytes end at offset 41, leaving 23
                // reserved bytes of the 64.
                QCOMPARE(image.mid(41), QByteArray(23, '\0'));
            }
        }
        // The loop proves that no record is unexpected; the count proves that no row of the table
        // is missing.
        QCOMPARE(scripts, filled.size());
    }

    void texts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("date") << manufactureDateText(5, 23) << "05.23";
        // Months outside 1 to 12 and a year that does not fit two digits give the placeholder text
        // instead of a misleading date.
        QTest::newRow("month 0") << manufactureDateText(0, 23) << "XX.XX";
        QTest::newRow("month 13") << manufactureDateText(13, 23) << "XX.XX";
        QTest::newRow("year 100") << manufactureDateText(12, 100) << "XX.XX";
        // The voltage is in tenths, shown with a decimal comma: 120 is 12,0 and 5 is 0,5 with a
        // leading zero.
        QTest::newRow("120") << voltageText(120) << "12,0 V";
        QTest::newRow("5") << voltageText(5) << "0,5 V";
        QTest::newRow("31") << voltageText(31) << "3,1 V";
        QTest::newRow("version") << versionText(0xFF19) << "FF19";
    }
    void texts()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    // Sends one call for each slot from the test's thread and compares what came out in the other
    // one.
    void queuedAcrossThreads()
    {
        QThread thread;
        RecordSink sink;
        // From here on queued calls to the sink are run by that thread's event loop. The sink has
        // no parent, which moveToThread requires.
        sink.moveToThread(&thread);
        thread.start();

        commandToSend_t c;
        c.kind = 3;
        c.code = 0x64;
        c.value = 0xDEADBEEF;
        c.length = 75;
        // The product wraps at 256, so i = 37 gives 259 - 256 = 3. Neighbouring bytes all differ,
        // which makes a shifted or cut copy visible.
        for (int i = 0; i < 75; ++i)
            c.data[i] = quint8(i * 7);
        structSendMessageASH_t m;
        m.header = 0x95;
        m.setRecordId(0x01020304);
        for (int i = 0; i < kRecordDataSize; ++i)
            m.data[i] = quint8(255 - i);
        coordStatus_t status = recordFromBytes<coordStatus_t>(QByteArray::fromHex("b1"));
        const eventScriptInfo_t script = relayConfiguration_t::factoryDefaults().scripts[6][1];
        sendMessageInfo_t request;
        request.reopenPort = 1;
        request.tag = 5;
        request.portName = QStringLiteral("/dev/pts/9");
        request.baudRate = 9600;
        request.answerTimeout = 100;
        request.frame = QByteArray::fromHex("c11101000261 04 beca c1");
        addMenuRequested_t menu;
        menu.submenus.append({QStringLiteral("Настройки"), 1, 0});
        menu.actions.append({1, QPointer<QAction>()});

        // A queued call copies its argument by its registered type and returns false if it cannot,
        // so each call is verified by itself.
        QVERIFY(QMetaObject::invokeMethod(&sink, "takeCommand", Qt::QueuedConnection, Q_ARG(commandToSend_t, c)));
        QVERIFY(QMetaObject::invokeMethod(&sink, "takeMessage", Qt::QueuedConnection,
                                          Q_ARG(structSendMessageASH_t, m)));
        QVERIFY(QMetaObject::invokeMethod(&sink, "takeStatus", Qt::QueuedConnection, Q_ARG(coordStatus_t, status)));
        QVERIFY(QMetaObject::invokeMethod(&sink, "takeScript", Qt::QueuedConnection,
                                          Q_ARG(eventScriptInfo_t, script)));
        QVERIFY(QMetaObject::invokeMethod(&sink, "takeRequest", Qt::QueuedConnection,
                                          Q_ARG(sendMessageInfo_t, request)));
        QVERIFY(QMetaObject::invokeMethod(&sink, "takeMenu", Qt::QueuedConnection,
                                          Q_ARG(addMenuRequested_t, menu)));
        // The calls run in the other thread some time after they were posted, so the test waits
        // for all six.
        QVERIFY(waitUntil([&] { return sink.calls == 6; }));
        thread.quit();
        // After wait() returns, the thread can no longer touch the sink, and its contents can be
        // read from here.
        QVERIFY(thread.wait(5000));

        // Four of the six calls store an image. Calls to one receiver run in the order they were
        // posted, so the positions below follow the calls above.
        QCOMPARE(sink.images.size(), 4);
        QCOMPARE(sink.images.at(0), recordBytes(c));
        QCOMPARE(sink.images.at(1), recordBytes(m));
        QCOMPARE(sink.images.at(2), QByteArray::fromHex("b1"));
        QCOMPARE(sink.images.at(3), recordBytes(script));
        QCOMPARE(sink.request.reopenPort, quint8(1));
        QCOMPARE(sink.request.tag, 5u);
        QCOMPARE(sink.request.portName, request.portName);
        QCOMPARE(sink.request.baudRate, 9600);
        QCOMPARE(sink.request.answerTimeout, quint16(100));
        QCOMPARE(sink.request.frame, request.frame);
        QCOMPARE(sink.menu.submenus.size(), 1);
        QCOMPARE(sink.menu.submenus.at(0).title, QStringLiteral("Настройки"));
        QCOMPARE(int(sink.menu.actions.at(0).submenu), 1);
    }
};

CORVALDE_TEST_MAIN(TestVarnockRecords)
#include "tst_varnock_records.moc"
