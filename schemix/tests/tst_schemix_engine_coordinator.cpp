/*
 * Drives one coordinator below a hub that has no transport and checks what it makes of hand-built
 * answers. Before each test a device system, a hub on COM12 and coordinator 3 are set up, the
 * survey is resumed and the coordinator refreshed, with a spy on the hub's transmit signal
 * catching what goes out. Tests then pass answers straight to the coordinator and look at the
 * terminal tree, property values, status, log and signals. Several answers are cut short to pin
 * down which defaults stay when bytes are missing. The log capture serves the whole run and is
 * cleared before each test.
 */
#include <QMutex>
#include <QSignalSpy>

#include "schemix/engine/channel.h"
#include "schemix/engine/coordinator.h"
#include "schemix/engine/devicesystem.h"
#include "schemix/engine/hub.h"
#include "schemix/scheme/deviceschemefile.h"
#include "schemix/scheme/schemeprofile.h"
#include "testing/support/logcapture.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"

using cc::Coordinator;
using cc::DeviceSystem;
using cc::Hub;
using cc::Message;
using cc::MessagePtr;
using corvalde::testing::fixturePath;

namespace {

// Created once in initTestCase and emptied in init, so a count taken in a test covers that test's
// own set-up and steps.
corvalde::testing::LogCapture *logCapture = nullptr;

int loggedCount(const QString &part) { return logCapture->count(part); }

// Builds a reply as if it had already come in, with awaitingAnswer off. The coordinator number 2
// differs from the 3 under test; feed hands the message straight to the coordinator, so no lookup
// by number in the hub comes into it.
MessagePtr answer(quint8 kind, const QByteArray &data, quint8 result = 0, quint8 channelClass = 0,
                  quint8 channelNumber = 0)
{
    auto m = std::make_shared<Message>();
    m->setKind(kind);
    m->setCoordinatorNumber(2);
    m->setAnswerCoordinator(2);
    m->setChannelAddress(channelClass, channelNumber);
    m->setAnswerCode(result);
    m->setAnswerData(cc::toBytes(data));
    m->setAwaitingAnswer(false);
    return m;
}

} // namespace

// A coordinator under a hub without transport: what it sends is what the hub emits.
class TestSchemixEngineCoordinator : public QObject
{
    Q_OBJECT

    std::unique_ptr<DeviceSystem> system;
    std::unique_ptr<Hub> hub;
    // Owned by the hub, which hands out the raw pointer; it must not be used once cleanup has
    // reset the hub.
    Coordinator *c = nullptr;
    std::unique_ptr<QSignalSpy> sent;

    // The spy stores shared pointers, so the list shows the messages as they are now, not as they
    // were when sent.
    QList<MessagePtr> sentMessages() const
    {
        QList<MessagePtr> out;
        for (const QList<QVariant> &args : qAsConst(*sent))
            out << args.at(0).value<MessagePtr>();
        return out;
    }
    // Counts from the start of init on, so a test that expects a new request takes a count first
    // and compares with it.
    int sentOfKind(quint8 kind) const
    {
        int n = 0;
        for (const MessagePtr &m : sentMessages())
            n += m->kind() == kind ? 1 : 0;
        return n;
    }
    void feed(MessagePtr m) { c->receiveMessage(m); }
    // A terminal of one detector channel (10 03 00) at that number.
    void createTerminal(quint8 terminalNumber, quint8 channel)
    {
        // Terminal 2 on channel 1 becomes 02 39 30 01 10 03 00: the number, two fixed bytes, the
        // channel, then the three bytes of the device.
        QByteArray data;
        data.append(char(terminalNumber)).append(char(0x39)).append(char(0x30)).append(char(channel));
        data.append(QByteArray::fromHex("100300"));
        feed(answer(9, data, 0, 0x10, 0));
    }

private slots:
    void initTestCase()
    {
        // QSignalSpy keeps signal arguments as QVariant by meta type, so the types are registered
        // before the first spy exists.
        cc::registerEngineMetaTypes();
        logCapture = new corvalde::testing::LogCapture("cc.");
    }
    void cleanupTestCase() { delete logCapture; }

    void init()
    {
        logCapture->clear();
        cc::SchemeProfile profile(fixturePath(QStringLiteral("schemix/engine")));
        cc::DeviceSchemeFile file;
        QVERIFY(file.read(profile));
        cc::PropertyDescriptions extra;
        for (const char *id : {"Power_DNLZ_1", "Power_DNLZ_2", "ID_num"}) {
            auto p = std::make_shared<cc::PropertyDescription>();
            p->setId(QLatin1String(id));
            extra.push_back(p);
        }
        file.scheme()->addProperties(extra);
        system = std::make_unique<DeviceSystem>(file.scheme());
        // A direct connection confirms inside the emit, so a new or removed node is settled by the
        // time feed returns and the tree can be checked at once.
        connect(system.get(), &DeviceSystem::sig_newNode, system.get(), [this] { system->NewNodeComplete(); },
                Qt::DirectConnection);
        connect(system.get(), &DeviceSystem::sig_nodeRemoved, system.get(), [this] { system->NodeRemovedComplete(); },
                Qt::DirectConnection);
        hub = std::make_unique<Hub>();
        hub->setDeviceSystem(system.get());
        hub->changePortName(QStringLiteral("COM12"), 0);
        hub->changeBaudRate(57600, 0);
        hub->changeStatusPort(cc::Active, 0);
        // Set up before the coordinator starts, so that the kind 2 request of its start is counted
        // at the end of init.
        sent = std::make_unique<QSignalSpy>(hub.get(), &Hub::sig_sendMessageTransmitter);
        hub->createCoordinator(3);
        c = hub->findCoordinator(3);
        QVERIFY(c);
        // The power answer is stored in these properties; power() reads the first one back from
        // the coordinator.
        for (const char *id : {"Power_DNLZ_1", "Power_DNLZ_2"})
            c->addProperty(system->scheme()->property(QLatin1String(id)));
        c->resumeSurveyTimers();
        c->refresh();
        QCOMPARE(c->status(), cc::Active);
        QCOMPARE(sentOfKind(2), 1);
    }
    void cleanup()
    {
        // The spy goes first, then the hub, which was given a raw pointer to the system, and the
        // system last.
        sent.reset();
        hub.reset();
        system.reset();
    }

    void terminalIdNumberFromThePortDigits()
    {
        createTerminal(2, 1);
        QCOMPARE(c->childCount(), 1u);
        // The version request at 255, the start-up requests at 101.
        bool version = false;
        for (const MessagePtr &m : sentMessages()) {
            if (m->kind() == 27) {
                version = true;
                QCOMPARE(m->waitTime(), quint8(255));
                QCOMPARE(m->requestData(), (cc::Bytes{1, 0}));
            } else if (m->kind() == 0) {
                QCOMPARE(m->waitTime(), quint8(101));
                QCOMPARE(m->coordinatorNumber(), quint8(3));
            }
        }
        // Without this flag the loop would also pass if no version request had been sent.
        QVERIFY(version);
        QCOMPARE(c->relayKey(), QStringLiteral("COM12_3"));
        // Port 12, coordinator 3, terminal 2; its channels count on from there.
        const cc::PropertyPtr idNum = system->scheme()->property(QStringLiteral("ID_num"));
        // 12 * 1000000 + 3 * 1000 + 2 * 10 = 12003020 for the terminal, and its first channel adds
        // 1.
        QCOMPARE(c->child(0)->propertyValue(idNum).toLongLong(), 12003020LL);
        QCOMPARE(c->child(0)->child(0)->propertyValue(idNum).toLongLong(), 12003021LL);
    }

    void relayKeyKeepsOnlySafeCharacters()
    {
        // The bracketed part of the name is dropped, the slash becomes an underscore and the
        // coordinator number is appended: pts/3 with number 2 gives pts_3_2.
        Coordinator odd(QStringLiteral("pts/3 (57600)"));
        odd.setCoordinatorNumber(2);
        QCOMPARE(odd.relayKey(), QStringLiteral("pts_3_2"));
    }

    void terminalFirmwareTexts_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("text");
        QTest::newRow("two bytes") << QByteArray::fromHex("0105") << QStringLiteral("1.05");
        QTest::newRow("hex digits") << QByteArray::fromHex("0aff") << QStringLiteral("a.ff");
        QTest::newRow("one byte") << QByteArray::fromHex("01") << QStringLiteral("1.XX");
        QTest::newRow("none") << QByteArray() << QStringLiteral("X.XX");
    }
    // The first byte is shown in hex without a leading zero, the second with two digits, and a
    // missing byte as X or XX. The text has to reach both the terminal and its channel.
    void terminalFirmwareTexts()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, text);
        createTerminal(2, 1);
        feed(answer(27, data, 0, 0x10, 1));
        const cc::PropertyPtr firmware = system->scheme()->property(QStringLiteral("Firmware"));
        QCOMPARE(c->child(0)->propertyValue(firmware).toString(), text);
        QCOMPARE(c->child(0)->child(0)->propertyValue(firmware).toString(), text);
        // A missing byte counts as 0 here although the text shows XX: 01 05 gives 261, 01 alone
        // gives 256. The casts to quint8 keep ff at 255 where char is signed, so 0a ff gives 2815.
        const quint16 number = quint16(data.isEmpty() ? 0 : quint8(data.at(0)) * 256 + (data.size() > 1 ? quint8(data.at(1)) : 0));
        QCOMPARE(static_cast<cc::Terminal *>(c->child(0).get())->version(), number);
    }

    // In format 6 the text changes somewhere between 150 and 155. Format 7 counts tenths of a volt
    // up from 5.0: 70 gives 5.0 + 7.0 = 12.0 V, and the end values 0 and 255 are shown as limits.
    void power_data()
    {
        QTest::addColumn<quint8>("format");
        QTest::addColumn<quint8>("a0");
        QTest::addColumn<QString>("text");
        QTest::newRow("6: 156") << quint8(6) << quint8(156) << QStringLiteral("Mains");
        QTest::newRow("6: 155") << quint8(6) << quint8(155) << QStringLiteral("Mains");
        QTest::newRow("6: 150") << quint8(6) << quint8(150) << QStringLiteral("Not mains");
        QTest::newRow("7: 0") << quint8(7) << quint8(0) << QStringLiteral("≤ 5.0 V");
        QTest::newRow("7: 255") << quint8(7) << quint8(255) << QStringLiteral("⩾ 30.5 V");
        QTest::newRow("7: 70") << quint8(7) << quint8(70) << QStringLiteral("12.0 V");
    }
    void power()
    {
        QFETCH(quint8, format);
        QFETCH(quint8, a0);
        QFETCH(QString, text);
        // The second byte of this answer sets the format, so it has to come before the power
        // answer that is read by it.
        feed(answer(4, QByteArray(1, char(1)) + char(format)));
        QCOMPARE(c->formatCaseByte(), format);
        QSignalSpy journal(system.get(), &DeviceSystem::sig_nodeDataChangedForJournal);
        feed(answer(17, QByteArray(1, char(a0)) + char(70)));
        QCOMPARE(c->powerText(1), text);
        QStringList ids;
        for (const QList<QVariant> &j : qAsConst(journal))
            if (j.at(1).toString().startsWith(QLatin1String("Error_Power")))
                ids << j.at(1).toString();
        // One power answer journals both inputs, in order; entries under other ids are passed over
        // by the prefix test above.
        QCOMPARE(ids, (QStringList{QStringLiteral("Error_Power_1"), QStringLiteral("Error_Power_2")}));
        const cc::PropertyPtr p1 = system->scheme()->property(QStringLiteral("Power_DNLZ_1"));
        QCOMPARE(c->propertyValue(p1).toString(), text);
    }

    void shortAnswersKeepTheirDefaults()
    {
        // One byte is too short for the serial number, which stays at 0xFFFF as a whole instead of
        // taking half a value.
        feed(answer(2, QByteArray::fromHex("39")));
        QCOMPARE(c->serialNumber(), quint16(0xFFFF));
        QCOMPARE(c->firmwareVersion(), quint16(0xFFFF));
        feed(answer(4, QByteArray()));
        QCOMPARE(c->integratorByte(), quint8(255));
        QCOMPARE(c->formatCaseByte(), quint8(255));
        feed(answer(17, QByteArray::fromHex("9c")));
        QCOMPARE(c->powerText(1), QStringLiteral("<not used>"));
        QCOMPARE(c->powerText(2), QStringLiteral("<not used>"));
        // The third byte fills the low half of the firmware version, and the missing fourth leaves
        // the high half at its default, hence 0xFF03.
        feed(answer(2, QByteArray::fromHex("393003")));
        QCOMPARE(c->firmwareVersion(), quint16(0xFF03));
        createTerminal(2, 1);
        // Six bytes, one fewer than a full characteristic, so the terminal created just before
        // remains the single child.
        feed(answer(9, QByteArray::fromHex("063930031003"), 0, 0x10, 0));
        QCOMPARE(c->childCount(), 1u);
    }

    void eventStatusAloneAsksForPowerOnce()
    {
        const int before = sentOfKind(17);
        // The answer is the status byte alone, without records; that is enough for one power
        // request.
        feed(answer(15, QByteArray::fromHex("00")));
        QCOMPARE(sentOfKind(17), before + 1);
    }

    void eightRecordsAskAgainAtOnce_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("again");
        QTest::newRow("8") << 8 << 1;
        QTest::newRow("7") << 7 << 0;
    }
    void eightRecordsAskAgainAtOnce()
    {
        QFETCH(int, records);
        QFETCH(int, again);
        createTerminal(2, 1);
        // The status byte comes before the records of five bytes. With seven records and the cut
        // one the answer has 1 + 35 + 2 bytes, and the tail must not be taken for the eighth
        // record that triggers another request.
        QByteArray data(1, '\0');
        for (int r = 0; r < records; ++r)
            data.append(QByteArray::fromHex("0101000000"));
        data.append(QByteArray::fromHex("0101")); // a cut record is not read
        const int before = sentOfKind(15);
        feed(answer(15, data));
        QCOMPARE(sentOfKind(15), before + again);
    }

    void recordsOfUnknownTerminalsAreReplayed()
    {
        // Two records name channel 7 and one names channel 8. The log gets a line per record,
        // while the count of unknown terminals goes by channel and is 2.
        feed(answer(15, QByteArray::fromHex("00" "0107000000" "0107010000" "0108000000")));
        QCOMPARE(c->unknownTerminalCount(), 2);
        QCOMPARE(loggedCount(QStringLiteral("TERMINAL NOT FOUND (7)")), 2);
        // Terminal number 4 on channel 7 takes the waiting records, so they are matched by channel
        // and not by terminal number; channel 8 stays unknown.
        createTerminal(4, 7);
        QCOMPARE(c->unknownTerminalCount(), 1);
    }

    void getterInProgressStaysWithTheTerminal()
    {
        createTerminal(2, 1);
        auto *terminal = static_cast<cc::Terminal *>(c->child(0).get());
        // Creating the terminal may already have queued commands, so the test measures growth
        // instead of an absolute size.
        const size_t before = terminal->pendingCommands().size();
        MessagePtr getter = answer(0, QByteArray(), 7, 0x10, 1);
        getter->setRequestData({0x01});
        feed(getter);
        QCOMPARE(terminal->pendingCommands().size(), before + 1);
        QCOMPARE(terminal->pendingCommands().back(), getter);
    }

    void busyCheckRemovesMissingTerminals()
    {
        createTerminal(1, 1);
        createTerminal(3, 3);
        createTerminal(5, 5);
        createTerminal(16, 16);
        QCOMPARE(c->childCount(), 4u);
        QSignalSpy words(c, &Coordinator::sig_SpecialCommandForConfigDNLZ);
        // The answer is a bit map with the lowest bit first: 05 sets channels 1 and 3, 80 in the
        // second byte sets channel 16. The bit for channel 5 is clear, so that terminal goes.
        feed(answer(7, QByteArray::fromHex("0580"), 0, 0x10, 0));
        QCOMPARE(c->childCount(), 3u);
        QVERIFY(!c->terminalByAddress(0x10, 5));
        QVERIFY(c->terminalByAddress(0x10, 1));
        QVERIFY(c->terminalByAddress(0x10, 3));
        QVERIFY(c->terminalByAddress(0x10, 16));
        QCOMPARE(words.count(), 1);
        QCOMPARE(words.first().at(0).toStringList(), (QStringList{QStringLiteral("RemoveTerminal"), QStringLiteral("5")}));
    }

    void parametersOfTwoBytes()
    {
        feed(answer(5, QByteArray::fromHex("0705")));
        QCOMPARE(loggedCount(QStringLiteral("NetworkNumber = 7; NetworkFrequency = 5; ConnectionPeriodIndex = 255; "
                                            "PermissibleContactSkips = 255")),
                 1);
        QVERIFY(!c->isExtendedFormat());
        // 85 is 80 + 05: the same frequency index as before with the top bit set, which alone
        // switches the format.
        feed(answer(5, QByteArray::fromHex("0785")));
        QVERIFY(c->isExtendedFormat()); // bit 7 of the frequency: 868 MHz
    }

    void seventhSilentRequestMakesItInaccessible()
    {
        createTerminal(2, 1);
        // The terminal is made active first, so that its later Inaccessible is seen to come from
        // the coordinator's own change.
        c->child(0)->setStatus(cc::Active, QStringList(), false);
        QCOMPARE(c->child(0)->status(), cc::Active);
        QSignalSpy words(c, &Coordinator::sig_SpecialCommandForConfigDNLZ);
        const QStringList inaccessible{QStringLiteral("CoordinatorStatus"), QStringLiteral("Inaccessible")};
        // Six failed requests in a row must leave the status alone; the check inside the loop
        // catches a change that comes too early.
        for (int i = 0; i < 6; ++i) {
            MessagePtr m = answer(2, QByteArray(), 12);
            m->setFailureCode(3);
            m->setRepeatsLeft(0);
            feed(m);
            QCOMPARE(c->status(), cc::Active);
        }
        MessagePtr seventh = answer(2, QByteArray(), 12);
        seventh->setFailureCode(3);
        seventh->setRepeatsLeft(0);
        feed(seventh);
        QCOMPARE(c->status(), cc::Inaccessible);
        QCOMPARE(words.last().at(0).toStringList(), inaccessible);
        QCOMPARE(c->child(0)->status(), cc::Inaccessible);
        // One good answer is enough to bring the coordinator back and to announce it.
        feed(answer(2, QByteArray::fromHex("39300201")));
        QCOMPARE(c->status(), cc::Active);
        QCOMPARE(words.last().at(0).toStringList(),
                 (QStringList{QStringLiteral("CoordinatorStatus"), QStringLiteral("Ok")}));
    }

    void refusedRelayRequestIsAnsweredNoAnswer()
    {
        QSignalSpy answers(c, &Coordinator::sig_AnswerForConfigDNLZ);
        c->stopSurvey();
        // The slot is called by name through the meta object. Coordinator and test share a thread,
        // so the call runs at once and the answer is there on the next line.
        QMetaObject::invokeMethod(c, "sl_SendMessageOnPort", Q_ARG(QByteArray, QByteArray::fromHex("c10501")));
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.first().at(0).toByteArray(), QByteArray("No_Answer"));
        QCOMPARE(sentOfKind(28), 0);
        c->resumeSurveyTimers();
        QMetaObject::invokeMethod(c, "sl_SendMessageOnPort", Q_ARG(QByteArray, QByteArray::fromHex("c10501")));
        QCOMPARE(sentOfKind(28), 1);
        QCOMPARE(sentMessages().last()->waitTime(), quint8(150));
        // Three ends of a relayed request: an empty answer becomes No_Answer, a failure code
        // becomes Port_Error, and data is handed on unchanged.
        feed(answer(28, QByteArray()));
        QCOMPARE(answers.last().at(0).toByteArray(), QByteArray("No_Answer"));
        MessagePtr failed = answer(28, QByteArray());
        failed->setFailureCode(3);
        feed(failed);
        QCOMPARE(answers.last().at(0).toByteArray(), QByteArray("Port_Error"));
        feed(answer(28, QByteArray::fromHex("c20500")));
        QCOMPARE(answers.last().at(0).toByteArray(), QByteArray::fromHex("c20500"));
    }
};

// The .moc file is included below because the class with Q_OBJECT is declared in this source file
// and not in a header.
CORVALDE_TEST_MAIN(TestSchemixEngineCoordinator)
#include "tst_schemix_engine_coordinator.moc"
