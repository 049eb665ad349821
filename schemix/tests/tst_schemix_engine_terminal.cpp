/*
 * Builds a small node tree, a device system over a recording coordinator over one terminal with
 * channels, and checks how the terminal and its channels behave in it. init makes everything above
 * the terminal before each test function and data row, and each test then calls buildTree with its
 * own channels before it uses the terminal. Messages that channels or the terminal send upward end
 * in the coordinator's list, while signals are watched on the device system. cleanup lets go of
 * the shared nodes before it deletes the system.
 */
#include <QSignalSpy>

#include "schemix/engine/channel.h"
#include "schemix/engine/devicesystem.h"
#include "schemix/engine/terminal.h"
#include "testing/support/testmain.h"

using cc::Channel;
using cc::DeviceSystem;
using cc::INode;
using cc::MessagePtr;
using cc::Terminal;
namespace NodeType = cc::NodeType;

namespace {

// A coordinator stand-in that keeps what climbs up to it.
class RecordingParent : public cc::GeneralNode<Terminal>
{
public:
    // Kept in order of arrival. Tests clear it between phases, so a count covers just the messages
    // sent since the last clear.
    QList<MessagePtr> received;
    NodeType::Type type() const override { return NodeType::Coordinator; }
    // The message stops here and is not handed on to the device system. Returning true tells the
    // sender that it was taken.
    bool sendMessage(MessagePtr &message) override
    {
        received.append(message);
        return true;
    }
};

cc::PropertyPtr makeProperty(const QString &id)
{
    auto p = std::make_shared<cc::PropertyDescription>();
    p->setId(id);
    return p;
}

// The device id and the address are set separately: number is the channel number that messages
// carry and labels show, index is the position inside the terminal, counted from 0. The three
// names are the label path above the channel.
std::shared_ptr<Channel> makeChannel(const cc::DeviceId &id, quint8 channelClass, quint8 number, quint8 index)
{
    auto channel = std::make_shared<Channel>(QStringList{QStringLiteral("COM3"), QStringLiteral("Coordinator #1"),
                                                         QStringLiteral("T")});
    channel->setNodeId(cc::NodeId(NodeType::Channel, id));
    channel->setChannelClass(channelClass);
    channel->setAddress(number, index);
    return channel;
}

// Both texts are hex, so "2c01" becomes the bytes 2C 01. With the default answer the message has
// no answer bytes, which receiveMessage and queuePendingCommand treat differently from an answer
// of zeros.
MessagePtr getter(const char *data, const char *answer = "")
{
    auto m = std::make_shared<cc::Message>();
    m->setKind(0);
    m->setRequestData(cc::toBytes(QByteArray::fromHex(data)));
    m->setAnswerData(cc::toBytes(QByteArray::fromHex(answer)));
    return m;
}

} // namespace

class TestSchemixEngineTerminal : public QObject
{
    Q_OBJECT

    std::shared_ptr<cc::DeviceScheme> scheme;
    // Owned by the test object through a raw pointer: init creates it and cleanup must delete it.
    DeviceSystem *system = nullptr;
    std::shared_ptr<RecordingParent> coordinator;
    std::shared_ptr<Terminal> terminal;
    // buildTree gives these six to each channel, and most tests pass the same pointers to the
    // channel calls. setNewDataTwice looks them up in the scheme by id, so the ids set in init
    // matter.
    cc::PropertyPtr level, workMode, connection, signal, firmware, threshold;

    // device system -> coordinator stand-in -> terminal with the given channels
    void buildTree(const QList<std::shared_ptr<Channel>> &channels)
    {
        // Only the two names above the terminal go in here. Its own name comes from the
        // description id, "Sensor", as displayNames shows.
        terminal = std::make_shared<Terminal>(QStringList{QStringLiteral("COM3"), QStringLiteral("Coordinator #1")});
        cc::TerminalDescription description;
        description.setId(QStringLiteral("Sensor"));
        terminal->setDescription(description);
        for (const auto &c : channels) {
            for (const auto &p : {level, workMode, connection, signal, firmware, threshold})
                c->addProperty(p);
            // The order of the list decides the child position, so child(1) is the second channel
            // passed in.
            terminal->addChild(c);
        }
        coordinator->addChild(terminal);
    }

private slots:
    // QSignalSpy stores signal arguments as QVariant, which needs the engine's own types
    // registered before the first spy is made.
    void initTestCase() { cc::registerEngineMetaTypes(); }
    void init()
    {
        scheme = std::make_shared<cc::DeviceScheme>();
        level = makeProperty(QStringLiteral("Level"));
        workMode = makeProperty(QStringLiteral("CurrentWorkMode"));
        connection = makeProperty(QStringLiteral("Connection"));
        signal = makeProperty(QStringLiteral("SignalLevel"));
        firmware = makeProperty(QStringLiteral("Firmware"));
        threshold = makeProperty(QStringLiteral("ThresholdSensor"));
        scheme->addProperties({level, workMode, connection, signal, firmware, threshold});
        system = new DeviceSystem(scheme);
        coordinator = std::make_shared<RecordingParent>();
        system->addChild(coordinator);
        // The terminal sends no survey while the coordinator is inaccessible, so the tree starts
        // with an active one.
        coordinator->setStatus(cc::Active, {QStringLiteral("Coordinator #1")}, false);
    }
    void cleanup()
    {
        // The test's own references go first, so that deleting the system is the last step of
        // taking the tree apart.
        terminal.reset();
        coordinator.reset();
        delete system;
        system = nullptr;
    }

    // --- channel

    void pendingValueWins()
    {
        auto channel = makeChannel(cc::DeviceId(0x11, 0, 0), 0x10, 1, 0);
        buildTree({channel});
        // Set before the spies exist, so the signals of this call are not counted below.
        channel->setNewData(level, 7);
        QSignalSpy changed(system, &DeviceSystem::sig_nodeDataChanged);
        QSignalSpy journal(system, &DeviceSystem::sig_nodeDataChangedForJournal);
        // A reported 3 is dropped while 7 is waiting: no current value appears, the pending 7
        // stays and neither signal is sent.
        channel->updateProperty(level, 3);
        QVERIFY(!channel->propertyValue(level).isValid());
        QCOMPARE(channel->newDataValue(level), QVariant(7));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(journal.count(), 0);
        QCOMPARE(terminal->busyTime(), Terminal::kPendingValues);
    }

    // The column "stored" is how often two equal calls take effect. The work mode is sent again
    // even when the value repeats, giving 2, while another property ignores the repeat, giving 1.
    void setNewDataTwice_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("stored");
        QTest::newRow("work mode") << QStringLiteral("CurrentWorkMode") << 2;
        QTest::newRow("another property") << QStringLiteral("Level") << 1;
    }
    void setNewDataTwice()
    {
        QFETCH(QString, id);
        QFETCH(int, stored);
        auto channel = makeChannel(cc::DeviceId(0x11, 0, 0), 0x10, 1, 0);
        buildTree({channel});
        const cc::PropertyPtr p = scheme->property(id);
        QSignalSpy changed(system, &DeviceSystem::sig_nodeDataChanged);
        QSignalSpy timer(system, &DeviceSystem::sig_startStatusCommandTimer);
        channel->setNewData(p, 2);
        channel->setNewData(p, 2);
        QCOMPARE(changed.count(), stored);
        QCOMPARE(timer.count(), stored);
        QVERIFY(changed.first().at(2).toBool()); // requested
    }

    void confirmingShowsTheMarker()
    {
        auto channel = makeChannel(cc::DeviceId(0x11, 0, 0), 0x10, 1, 0);
        buildTree({channel});
        QSignalSpy journal(system, &DeviceSystem::sig_nodeDataChangedForJournal);
        channel->confirmNewData(level); // nothing pending: nothing changes
        QVERIFY(!channel->propertyValue(level).isValid());
        channel->setNewData(level, 3);
        // Confirming turns the pending 3 into the current value with a "(*)" marker and clears the
        // pending entry. The journal signal stays silent for it.
        channel->confirmNewData(level);
        QCOMPARE(channel->propertyValue(level).toString(), QStringLiteral("3(*)"));
        QVERIFY(!channel->hasNewData(level));
        QCOMPARE(journal.count(), 0);
        channel->setNewData(level, 4);
        // Removing a pending value discards it, so 4 is lost and the confirmed text stays as it
        // was.
        channel->removeNewData(level);
        QVERIFY(!channel->hasNewData(level));
        QCOMPARE(channel->propertyValue(level).toString(), QStringLiteral("3(*)"));
    }

    // With firmware below 1.5, a threshold reported on a channel whose index is not 0 is shown
    // with 128 added: 5 becomes 133. A decimal comma and the "(*)" marker are accepted in the
    // version, and a text without a number does not count as old.
    void thresholdOfOldFirmware_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("shown");
        QTest::newRow("1,4") << QStringLiteral("1,4") << 133;
        QTest::newRow("1.5") << QStringLiteral("1.5") << 5;
        QTest::newRow("confirmed 1.4") << QStringLiteral("1.4(*)") << 133;
        QTest::newRow("no version") << QStringLiteral("new") << 5;
    }
    void thresholdOfOldFirmware()
    {
        QFETCH(QString, version);
        QFETCH(int, shown);
        const cc::DeviceId id(0x15, 0x60, 0x20);
        auto first = makeChannel(id, 0x10, 1, 0);
        auto second = makeChannel(id, 0x10, 2, 1);
        buildTree({first, second});
        // The version arrives on the first channel but decides how the second one shows its
        // threshold, so it must be reported before the threshold.
        first->updateProperty(firmware, version);
        second->updateProperty(threshold, 5);
        QCOMPARE(second->propertyValue(threshold).toInt(), shown);
        first->updateProperty(threshold, 5); // index 0: never changed
        QCOMPARE(first->propertyValue(threshold).toInt(), 5);
    }

    void channelStatusFollowsItsTerminal()
    {
        auto channel = makeChannel(cc::DeviceId(0x11, 0, 0), 0x10, 1, 0);
        buildTree({channel});
        // The qualified call runs the base version without virtual dispatch, so the terminal
        // becomes active while its channel stays inaccessible.
        terminal->BaseNode::setStatus(cc::Active, {}, false);
        QCOMPARE(terminal->status(), cc::Active);
        QCOMPARE(channel->status(), cc::Inaccessible);
        channel->setStatus(cc::Active, {}, false);
        QCOMPARE(channel->status(), cc::Active);
        // A channel without a parent refuses to become active, whereas the one above accepted it
        // under an active terminal.
        Channel loose;
        loose.setStatus(cc::Active, {}, false);
        QCOMPARE(loose.status(), cc::Inaccessible);
    }

    void readActionsClimb_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("22") << 22 << QByteArray("0b5400");
        QTest::newRow("23") << 23 << QByteArray("0b5500");
    }
    void readActionsClimb()
    {
        QFETCH(int, action);
        QFETCH(QByteArray, data);
        auto channel = makeChannel(cc::DeviceId(0x21, 0, 0), 0x20, 4, 0);
        buildTree({channel});
        channel->executeAction(action, QVariant());
        QCOMPARE(coordinator->received.size(), 1);
        const MessagePtr m = coordinator->received.first();
        QCOMPARE(m->kind(), quint8(0));
        QCOMPARE(cc::toByteArray(m->requestData()).toHex(), data);
        QCOMPARE(m->channelClass(), quint8(0x20));
        QCOMPARE(m->channelNumber(), quint8(4));
        // This action just raises the channel's flag; the count of 1 shows that no second message
        // climbed.
        channel->executeAction(12, QVariant());
        QVERIFY(channel->actionFlag());
        QCOMPARE(coordinator->received.size(), 1);
    }

    void channelNamesAndDetach()
    {
        auto channel = makeChannel(cc::DeviceId(0x11, 0, 0), 0x10, 6, 0);
        buildTree({channel});
        QCOMPARE(channel->labelPath().last(), QStringLiteral("Channel 6"));
        QSignalSpy console(system, &DeviceSystem::sendMessageConsole);
        channel->detach();
        // The third part is still the "T" from makeChannel. namesAndChannels shows it replaced by
        // the terminal's name after setNumber.
        QCOMPARE(console.first().first().toString(), QStringLiteral(" COM3 -> Coordinator #1 -> T -> Channel 6: detach!"));
        QCOMPARE(channel->parentNode(), nullptr);
    }

    // --- terminal

    void surveyPeriodFromTheDevice_data()
    {
        QTest::addColumn<int>("nibble");
        QTest::addColumn<quint64>("period");
        // The position is the reported nibble and the entry is the period in ticks, so 3 gives 30.
        // Nibbles 9 to 15 have no period and yield kNever.
        const quint64 periods[] = {4, 10, 15, 30, 60, 300, 600, 120, 10};
        for (int n = 0; n < 16; ++n)
            QTest::addRow("%d", n) << n << (n < 9 ? periods[n] : Terminal::kNever);
    }
    void surveyPeriodFromTheDevice()
    {
        QFETCH(int, nibble);
        QFETCH(quint64, period);
        buildTree({makeChannel(cc::DeviceId(0x11, 0, 0), 0x10, 1, 0)});
        QCOMPARE(terminal->surveyPeriod(), Terminal::kNever);
        MessagePtr empty = getter("0c");
        terminal->receiveMessage(empty); // no answer bytes: ignored
        QCOMPARE(terminal->surveyPeriod(), Terminal::kNever);
        MessagePtr m = getter("0c", "00");
        // The answer "00" supplies the one byte that is overwritten here. For nibble 3 it becomes
        // 0xA3, and the high A must not change the result.
        m->answerData()[0] = quint8(0xA0 | nibble); // only the low nibble counts
        terminal->receiveMessage(m);
        QCOMPARE(terminal->surveyPeriod(), period);
    }

    void ticksDriveSurveyAndResend()
    {
        buildTree({makeChannel(cc::DeviceId(0x11, 0, 0), 0x10, 1, 0)});
        terminal->setSurveyCommands({getter("61")});
        // Calls the slot directly, so ticks run at once and no real time passes. A failing QVERIFY
        // leaves just the lambda, not the test.
        auto tick = [this](int n) {
            for (int i = 0; i < n; ++i)
                QVERIFY(QMetaObject::invokeMethod(terminal.get(), "onTimerTimeout", Qt::DirectConnection));
        };
        tick(60);
        QVERIFY(coordinator->received.isEmpty()); // no period reported yet
        MessagePtr period = getter("0c", "03");
        terminal->receiveMessage(period);
        // Starts the count anew, so the sixty ticks above do not bring the survey forward. Nibble
        // 3 means 30: nothing after 29 ticks, one message on the thirtieth.
        terminal->restartSurvey();
        tick(29);
        QVERIFY(coordinator->received.isEmpty());
        tick(1);
        QCOMPARE(coordinator->received.size(), 1);
        QCOMPARE(coordinator->received.first()->waitTime(), Terminal::kSurveyPriority);
        // A queued command goes again on the tenth tick.
        terminal->queuePendingCommand(getter("0101"));
        coordinator->received.clear();
        tick(9);
        const int before = coordinator->received.size();
        // Nine and ten ticks make nineteen since the survey, less than the period of 30, so the
        // one extra message can only be the queued command.
        tick(10);
        QCOMPARE(coordinator->received.size(), before + 1);
        QVERIFY(terminal->pendingCommands().empty());
        // No survey while the coordinator is inaccessible.
        coordinator->setStatus(cc::Inaccessible, {QStringLiteral("Coordinator #1")}, false);
        // Nineteen ticks have already passed since the last survey, so thirty more go beyond the
        // period and would send one if the coordinator were active.
        coordinator->received.clear();
        tick(30);
        QVERIFY(coordinator->received.isEmpty());
    }

    void pendingCommands()
    {
        buildTree({makeChannel(cc::DeviceId(0x21, 0, 0), 0x20, 1, 0)});
        MessagePtr a = getter("0101");
        MessagePtr b = getter("0101");
        terminal->queuePendingCommand(a);
        terminal->queuePendingCommand(b); // equal: kept once
        QCOMPARE(terminal->pendingCommands().size(), size_t(1));
        QCOMPARE(a->protocolByte(), quint8(0x80)); // the family's flags again

        auto older = std::make_shared<cc::Message>();
        older->setKind(1);
        older->setChannelAddress(0x20, 1);
        older->setRequestData({0x09, 0x01});
        // Dated five seconds back, so that the setter queued next for the same channel is the
        // later one and takes its place. The queue then holds the getter and the newer setter.
        older->setTimestamp(QDateTime::currentDateTime().addSecs(-5));
        terminal->queuePendingCommand(older);
        QCOMPARE(terminal->pendingCommands().size(), size_t(2));
        auto newer = std::make_shared<cc::Message>();
        newer->setKind(1);
        newer->setChannelAddress(0x20, 1);
        newer->setRequestData({0x09, 0x02});
        newer->setProtocolByte(0x80);
        terminal->queuePendingCommand(newer);
        QCOMPARE(terminal->pendingCommands().size(), size_t(2));
        QCOMPARE(terminal->pendingCommands().back(), newer);

        terminal->sendPendingCommands();
        QVERIFY(terminal->pendingCommands().empty());
        QCOMPARE(coordinator->received.size(), 2);
    }

    void busyTimeFromATwoByteAnswer()
    {
        buildTree({makeChannel(cc::DeviceId(0x21, 0, 0), 0x20, 1, 0)});
        // The two answer bytes are read low byte first: 2C 01 is 0x012C, or 300. The answer is
        // cleared once it is used, and the command stays queued.
        MessagePtr busy = getter("01", "2c01");
        terminal->queuePendingCommand(busy);
        QCOMPARE(terminal->busyTime(), quint16(300));
        QCOMPARE(terminal->pendingCommands().size(), size_t(1));
        QVERIFY(busy->answerData().empty());
        // The command still in the queue does not keep the busy time alive.
        terminal->clearBusyTimeIfIdle();
        QCOMPARE(terminal->busyTime(), Terminal::kNoBusyTime);
        // An answer of zero means the command is finished, so it is not queued and the size stays
        // 1.
        MessagePtr done = getter("02", "0000");
        terminal->queuePendingCommand(done);
        QCOMPARE(terminal->busyTime(), Terminal::kNoBusyTime);
        QCOMPARE(terminal->pendingCommands().size(), size_t(1));
        MessagePtr other = getter("03", "010203"); // not two bytes: queued again
        terminal->queuePendingCommand(other);
        QCOMPARE(terminal->pendingCommands().size(), size_t(2));
    }

    void connectionMakesTheStatus()
    {
        auto first = makeChannel(cc::DeviceId(0x21, 0x1A, 0x10), 0x20, 5, 0);
        auto second = makeChannel(cc::DeviceId(0x21, 0x1A, 0x10), 0x20, 6, 1);
        buildTree({first, second});
        terminal->setRefreshCommands({getter("01")});
        first->updateProperty(connection, 0);
        QCOMPARE(terminal->status(), cc::Active);
        QCOMPARE(coordinator->received.size(), 2); // the version request, then the refresh
        const MessagePtr version = coordinator->received.at(0);
        QCOMPARE(version->kind(), quint8(27));
        QCOMPARE(cc::toByteArray(version->requestData()).toHex(), QByteArray("0500"));
        QCOMPARE(version->channelClass(), quint8(0x20));
        QCOMPARE(version->channelNumber(), quint8(5));
        QCOMPARE(coordinator->received.at(1)->kind(), quint8(0));

        // One channel reporting 1 makes the terminal and both channels inaccessible. A later 0
        // brings them back and sends the version request and the refresh again.
        first->updateProperty(connection, 1);
        QCOMPARE(terminal->status(), cc::Inaccessible);
        QCOMPARE(first->status(), cc::Inaccessible);
        QCOMPARE(second->status(), cc::Inaccessible);
        coordinator->received.clear();
        first->updateProperty(connection, 0);
        QCOMPARE(coordinator->received.size(), 2);
        QCOMPARE(second->status(), cc::Active);

        // Created after the connection changes so that it counts the signal level alone: the first
        // 0 reports a status, the repeated 0 does not.
        QSignalSpy status(system, &DeviceSystem::sig_nodeStatusChanged);
        first->updateProperty(signal, 0);
        QCOMPARE(status.count(), 1);
        QVERIFY(status.first().at(2).toBool()); // no signal
        first->updateProperty(signal, 0);
        QCOMPARE(status.count(), 1);
    }

    void namesAndChannels()
    {
        buildTree({makeChannel(cc::DeviceId(0x11, 0, 0), 0x10, 2, 0), makeChannel(cc::DeviceId(0x21, 0, 0), 0x20, 3, 1)});
        QCOMPARE(terminal->displayNames(), (QStringList{QStringLiteral("COM3"), QStringLiteral("Coordinator #1"),
                                                        QStringLiteral("Sensor")}));
        terminal->setNumber(5);
        QCOMPARE(terminal->displayNames().last(), QStringLiteral("Sensor (5)"));
        QCOMPARE(std::static_pointer_cast<Channel>(terminal->child(1))->labelPath().at(2), QStringLiteral("Sensor (5)"));
        QCOMPARE(terminal->findChannel(0x20, 3), std::static_pointer_cast<Channel>(terminal->child(1)));
        // Class and number must both match: number 2 exists, but under class 0x10.
        QVERIFY(!terminal->findChannel(0x20, 2));
        QCOMPARE(terminal->address(), QVariant(quint8(5)));
    }

    void executiveSettersGoAtOnce()
    {
        QList<std::shared_ptr<Channel>> outputs;
        for (quint8 i = 0; i < 5; ++i)
            outputs.append(makeChannel(cc::DeviceId(0x21, 0, 0), 0x20, quint8(i + 1), i));
        buildTree(outputs);
        // Setters for five different outputs must all reach the coordinator at once, none held
        // back or merged with another.
        for (quint8 number = 1; number <= 5; ++number) {
            MessagePtr m = std::make_shared<cc::Message>();
            m->setKind(1);
            m->setChannelAddress(0x20, number);
            m->setRequestData({0x09, 0x01});
            m->setProtocolByte(0);
            QVERIFY(terminal->sendMessage(m));
        }
        QCOMPARE(coordinator->received.size(), 5);
    }
};

// The class with Q_OBJECT lives in a source file, so the moc output has to be included after it.
CORVALDE_TEST_MAIN(TestSchemixEngineTerminal)
#include "tst_schemix_engine_terminal.moc"
