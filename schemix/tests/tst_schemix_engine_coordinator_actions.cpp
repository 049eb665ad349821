/*
 * Checks the actions a user can start on a coordinator and how their answers change the tree, the
 * journal and the command queue: memory clearing, restart, removal, binding, router transfers,
 * settings and firmware loading. Each test begins with a fresh scheme, device system, hub and
 * active coordinator 3, whose delays are cut to 20 ms. An action is started with executeAction,
 * the request is read from the spy on the hub, and the answer is fed back by hand. Changes to the
 * tree wait for that answer, so the tests often check the state both before and after it.
 */
#include <QSignalSpy>

#include "schemix/engine/bootloaderqueue.h"
#include "schemix/engine/channel.h"
#include "schemix/engine/coordinator.h"
#include "schemix/engine/devicesystem.h"
#include "schemix/engine/hub.h"
#include "schemix/engine/messageprotocol.h"
#include "schemix/engine/routerstate.h"
#include "schemix/scheme/deviceschemefile.h"
#include "schemix/scheme/schemeprofile.h"
#include "testing/support/logcapture.h"
#include "testing/support/signalwait.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"

using cc::Coordinator;
using cc::DeviceSystem;
using cc::Hub;
using cc::Message;
using cc::MessagePtr;
using corvalde::testing::fixturePath;

namespace {

corvalde::testing::LogCapture *logCapture = nullptr;

// The address defaults to coordinator 3 and can be set to 0 for the unnumbered one. Result 0 is
// taken as success and 7 as still in progress, which puts the command back in a queue.
MessagePtr answer(quint8 kind, const QByteArray &data, quint8 result = 0, quint8 channelClass = 0,
                  quint8 channelNumber = 0, quint8 coordinator = 3)
{
    auto m = std::make_shared<Message>();
    m->setKind(kind);
    m->setCoordinatorNumber(coordinator);
    m->setAnswerCoordinator(coordinator);
    m->setChannelAddress(channelClass, channelNumber);
    m->setAnswerCode(result);
    m->setAnswerData(cc::toBytes(data));
    m->setAwaitingAnswer(false);
    return m;
}

// The characteristic of a one-channel zone terminal (10 05 00) at that channel.
QByteArray zone(quint8 terminalNumber, quint8 channel)
{
    // zone(2, 1) gives 02 39 30 01 10 05 00. Terminal number and channel are separate values, and
    // several tests choose them unequal to show which one is used.
    QByteArray data;
    data.append(char(terminalNumber)).append(char(0x39)).append(char(0x30)).append(char(channel));
    return data + QByteArray::fromHex("100500");
}

// fromHex skips characters that are not hex digits, so the spaces in the longer literals just
// group the bytes.
QByteArray bytes(const char *hex) { return QByteArray::fromHex(hex); }

} // namespace

// The actions of a coordinator under a hub without transport: what it sends
// is what the hub emits, its answers are fed in.
class TestSchemixEngineCoordinatorActions : public QObject
{
    Q_OBJECT

    std::unique_ptr<DeviceSystem> system;
    std::unique_ptr<Hub> hub;
    // Belongs to the hub. It is left dangling by cleanup and replaced in the next init.
    Coordinator *c = nullptr;
    std::unique_ptr<QSignalSpy> sent;
    // Filled from before the coordinator exists; since it is not cleared, tests read the last
    // entry or the list under one id.
    std::unique_ptr<QSignalSpy> journal;
    cc::PropertyPtr isBinding;

    cc::PropertyPtr p(const char *id) const { return system->scheme()->property(QLatin1String(id)); }
    // The messages are shared with the coordinator, so the kind tested is the present one: a write
    // that was turned into a read is no longer found under its old kind.
    QList<MessagePtr> sentOfKind(quint8 kind) const
    {
        QList<MessagePtr> out;
        for (const QList<QVariant> &args : qAsConst(*sent)) {
            const MessagePtr m = args.at(0).value<MessagePtr>();
            if (m->kind() == kind)
                out << m;
        }
        return out;
    }
    // The journal's values under that id, in order.
    QVariantList journalled(const QString &id) const
    {
        QVariantList out;
        for (const QList<QVariant> &j : qAsConst(*journal))
            if (j.at(1).toString() == id)
                out << j.at(2);
        return out;
    }
    // Goes past the hub. Tests about the hub's own repeats or its lookup call hub->receiveMessage
    // instead.
    void feed(MessagePtr m) { c->receiveMessage(m); }
    cc::Terminal *terminal(quint8 channelClass, quint8 number) const { return c->terminalByAddress(channelClass, number); }
    // The member states are kept on the router's first channel, not on its terminal node. Without
    // a router at that number an empty set is returned, so a state check fails there instead of
    // crashing.
    cc::RouterChildState routerSet(quint8 number) const
    {
        cc::Terminal *router = terminal(0x00, number);
        return router ? router->child(0)->propertyValue(p("RouterTerminals")).value<cc::RouterChildState>()
                      : cc::RouterChildState();
    }
    Coordinator *makeCoordinator(quint8 number)
    {
        // The hub creates and owns the coordinator, so it is looked up by number afterwards; the
        // null return lets the caller fail with QVERIFY.
        hub->createCoordinator(number);
        Coordinator *made = hub->findCoordinator(number);
        if (!made)
            return nullptr;
        // The default delays run to several seconds. They are replaced before the timers start, so
        // that tests waiting for a restart or for loading mode end quickly.
        cc::CoordinatorTimings quick;
        quick.restartSurveyDelay = 20;
        quick.resumeDelay = 20;
        quick.restartRefreshDelay = 20;
        quick.loadingModeDelay = 20;
        quick.soleLoaderDelay = 20;
        made->setTimings(quick);
        for (const char *id : {"NetworkNumber", "NetworkFrequency", "ConnectionPeriodIndex", "PermissibleContactSkips"})
            made->addProperty(p(id));
        // The coordinator needs this property on its node before it is named as the binding flag;
        // the binding tests read it back as true and false.
        made->addProperty(isBinding);
        made->setDesignatedProperties(isBinding, cc::PropertyPtr(), cc::PropertyPtr(), p("NodeState"));
        made->resumeSurveyTimers();
        made->refresh();
        return made;
    }

private slots:
    void initTestCase()
    {
        cc::registerEngineMetaTypes();
        cc::registerRouterMetaTypes();
        logCapture = new corvalde::testing::LogCapture("cc.");
    }
    void cleanupTestCase() { delete logCapture; }

    void init()
    {
        logCapture->clear();
        cc::SchemeProfile profile(fixturePath(QStringLiteral("schemix/codec")));
        cc::DeviceSchemeFile file;
        QVERIFY(file.read(profile));
        // The flag is added to the scheme and then fetched by id, so the tests compare against the
        // object the scheme hands out.
        auto binding = std::make_shared<cc::PropertyDescription>();
        binding->setId(QStringLiteral("IsBinding"));
        file.scheme()->addProperties({binding});
        isBinding = file.scheme()->property(QStringLiteral("IsBinding"));
        // A router: one channel of the system class.
        auto router = std::make_shared<cc::ChannelDescription>();
        // Device 00 20 00 is what the router test announces; without this description the scheme
        // would have no entry added here for it.
        router->setId(QStringLiteral("Router"));
        router->setDeviceId(cc::DeviceId(0x00, 0x20, 0x00));
        QVERIFY(file.scheme()->addChannel(router));
        // Stands for a second device class and is used by the test of the device id text.
        auto executive = std::make_shared<cc::ChannelDescription>();
        executive->setId(QStringLiteral("Relay"));
        executive->setDeviceId(cc::DeviceId(0x20, 0x05, 0x0A));
        QVERIFY(file.scheme()->addChannel(executive));
        auto deviceText = std::make_shared<cc::PropertyDescription>();
        deviceText->setId(QStringLiteral("DeviceID"));
        file.scheme()->addProperties({deviceText});
        // Stops the set-up here if the scheme lacks the property in which routerSet looks up the
        // members.
        QVERIFY(file.scheme()->property(QStringLiteral("RouterTerminals")));
        system = std::make_unique<DeviceSystem>(file.scheme());
        // The window double: confirms every announcement at once.
        connect(system.get(), &DeviceSystem::sig_newNode, system.get(), [this] { system->NewNodeComplete(); },
                Qt::DirectConnection);
        connect(system.get(), &DeviceSystem::sig_nodeRemoved, system.get(), [this] { system->NodeRemovedComplete(); },
                Qt::DirectConnection);
        connect(system.get(), &DeviceSystem::sig_RemoveAllTerminals, system.get(),
                [this] { system->RemoveAllTerminalsComplete(); }, Qt::DirectConnection);
        connect(system.get(), &DeviceSystem::sig_terminalTransferredToRouter, system.get(),
                [this] { system->TerminalTransferredToRouterComplete(); }, Qt::DirectConnection);
        connect(system.get(), &DeviceSystem::sig_terminalRemovedFromRouter, system.get(),
                [this] { system->TerminalRemovedFromRouterComplete(); }, Qt::DirectConnection);
        // Both spies are made before makeCoordinator, so nothing that the start sends or journals
        // is missed.
        journal = std::make_unique<QSignalSpy>(system.get(), &DeviceSystem::sig_nodeDataChangedForJournal);
        hub = std::make_unique<Hub>();
        hub->setDeviceSystem(system.get());
        hub->changePortName(QStringLiteral("COM12"), 0);
        hub->changeBaudRate(57600, 0);
        hub->changeStatusPort(cc::Active, 0);
        sent = std::make_unique<QSignalSpy>(hub.get(), &Hub::sig_sendMessageTransmitter);
        c = makeCoordinator(3);
        QVERIFY(c);
        QCOMPARE(c->status(), cc::Active);
    }
    void cleanup()
    {
        // Spies first, then the hub with its coordinators, and last the system to which the hub
        // was given a raw pointer.
        sent.reset();
        journal.reset();
        hub.reset();
        system.reset();
    }

    void defaultTimings()
    {
        const cc::CoordinatorTimings t;
        QCOMPARE(t.restartSurveyDelay, 5000);
        QCOMPARE(t.resumeDelay, 5500);
        QCOMPARE(t.restartRefreshDelay, 8000);
        // Built directly and not by makeCoordinator, which would have replaced the delays with the
        // short ones.
        Coordinator fresh(QStringLiteral("COM1 (9600)"));
        QCOMPARE(fresh.timings().resumeDelay, 5500);
    }

    // --- memory, restart, removal

    void memoryClearRemovesEveryTerminal()
    {
        // Two terminals with unequal numbers and channels, so that an empty tree afterwards shows
        // more than the loss of a single one.
        feed(answer(9, zone(2, 1), 0, 0x10));
        feed(answer(9, zone(4, 7), 0, 0x10));
        QCOMPARE(c->childCount(), 2u);
        QSignalSpy words(c, &Coordinator::sig_SpecialCommandForConfigDNLZ);
        QSignalSpy removed(system.get(), &DeviceSystem::sig_RemoveAllTerminals);
        // The action journals and sends the request; the terminals stay until the answer of kind
        // 14 arrives.
        c->executeAction(8, QVariant());
        QCOMPARE(journalled(QStringLiteral("Clear_Memory")), (QVariantList{true}));
        QCOMPARE(sentOfKind(14).size(), 1);
        const int infos = sentOfKind(2).size();
        feed(answer(14, QByteArray()));
        QCOMPARE(c->childCount(), 0u);
        QVERIFY(!terminal(0x10, 1));
        QCOMPARE(removed.size(), 1);
        // The flag tells the two causes apart: false for a cleared memory, true for a restart.
        QCOMPARE(removed.first().at(1).toBool(), false);
        QCOMPARE(logCapture->count(QStringLiteral("<REMOVE ALL TERMINAL> (Clear Memory)")), 2);
        bool told = false;
        // The whole list is searched, because the refresh that follows may announce further words
        // after this one.
        for (const QList<QVariant> &w : qAsConst(words))
            told |= w.at(0).toStringList() == QStringList{QStringLiteral("RemoveAllTerminals")};
        QVERIFY(told);
        QCOMPARE(sentOfKind(2).size(), infos + 1); // refreshed
    }

    void memoryClearInProgressIsAskedAgain()
    {
        // Result 7 puts the command back in the coordinator's queue, while another code such as 3
        // is just logged.
        feed(answer(14, QByteArray(), 7));
        QCOMPARE(c->queuedCommands().size(), size_t(1));
        QCOMPARE(c->queuedCommands().front()->kind(), quint8(14));
        feed(answer(14, QByteArray(), 3));
        QCOMPARE(logCapture->count(QStringLiteral("Wrong answer code (3) when cleaning memory")), 1);
    }

    // Two commands are one entry of the queue when they ask the same of the
    // same place, whatever carries them; each is sent once a second at most.
    void queuedCommandsEqual_data()
    {
        // Each row changes one field of the second command. The column equal is the verdict of
        // sameQueuedCommand, and entries is how many commands are left in the queue and sent.
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("equal");
        QTest::addColumn<int>("entries");
        QTest::newRow("protocol binding") << "binding" << true << 1;
        QTest::newRow("binding of another family") << "family" << true << 1;
        QTest::newRow("no binding") << "unbound" << true << 1;
        QTest::newRow("user flag") << "user" << true << 1;
        QTest::newRow("protocol byte") << "protocolByte" << true << 1;
        QTest::newRow("previous answer") << "previous" << true << 1;
        QTest::newRow("answer and result") << "answer" << true << 1;
        QTest::newRow("repeats") << "repeats" << true << 1;
        QTest::newRow("priority") << "priority" << true << 1;
        QTest::newRow("kind") << "kind" << false << 2;
        QTest::newRow("channel class") << "class" << false << 2;
        QTest::newRow("channel number") << "number" << false << 2;
        QTest::newRow("address") << "address" << false << 2;
        QTest::newRow("request data") << "data" << false << 2;
        // Reset for sending on the way in, so it never tells queued commands apart.
        QTest::newRow("answer address") << "answerAddress" << false << 1;
    }
    // Compares two commands directly, then queues both and counts what stays and what goes out.
    // Equal commands collapse into one entry, which keeps the first object.
    void queuedCommandsEqual()
    {
        QFETCH(QString, field);
        QFETCH(bool, equal);
        QFETCH(int, entries);
        // Each call makes a new object, so two bindings of the same family still differ by
        // pointer. That shows that the comparison does not rest on the identity of the binding.
        const auto binding = [](bool halvex) {
            return halvex ? std::make_shared<cc::MessageProtocol>(std::make_shared<cc::Halvex_Protocol>())
                          : std::make_shared<cc::MessageProtocol>(std::make_shared<cc::TessivaRkProtocol>());
        };
        const auto command = [](const std::shared_ptr<cc::MessageProtocol> &protocol) {
            auto m = std::make_shared<Message>();
            m->setKind(13); // Clear Buffer Command: of no terminal's queue
            m->setCoordinatorNumber(3);
            m->setChannelAddress(0x10, 4);
            m->setRequestData({4});
            m->setProtocolBinding(protocol);
            return m;
        };
        // In the unbound row the first command has no binding and the second gets one. In the
        // protocolByte row neither has one, which leaves the byte as the single difference.
        const bool unbound = field == QLatin1String("protocolByte") || field == QLatin1String("unbound");
        const std::shared_ptr<cc::MessageProtocol> shared = unbound ? nullptr : binding(false);
        MessagePtr first = command(shared);
        MessagePtr second = command(field == QLatin1String("unbound") ? binding(false) : shared);
        if (field == QLatin1String("binding"))
            second->setProtocolBinding(binding(false));
        else if (field == QLatin1String("family"))
            second->setProtocolBinding(binding(true));
        else if (field == QLatin1String("user"))
            second->setUserMessage(true);
        else if (field == QLatin1String("protocolByte"))
            second->setProtocolByte(0x80);
        else if (field == QLatin1String("previous"))
            second->setPreviousAnswer({1, 2});
        else if (field == QLatin1String("answer")) {
            second->setAnswerData({5});
            second->setAnswerCode(0);
        } else if (field == QLatin1String("repeats"))
            second->setRepeatsLeft(1);
        else if (field == QLatin1String("priority"))
            second->setWaitTime(200);
        else if (field == QLatin1String("kind"))
            second->setKind(16);
        else if (field == QLatin1String("class"))
            second->setChannelAddress(0x20, 4);
        else if (field == QLatin1String("number"))
            second->setChannelAddress(0x10, 5);
        else if (field == QLatin1String("address"))
            second->setCoordinatorNumber(4);
        else if (field == QLatin1String("data"))
            second->setRequestData({5});
        else if (field == QLatin1String("answerAddress"))
            second->setAnswerCoordinator(3);
        // Has to be asked before queueing, because queueing resets fields. The answer address
        // makes the two differ here, and yet they end up as one entry below.
        QCOMPARE(Coordinator::sameQueuedCommand(*first, *second), equal);

        // Start-up may have left commands in the queue, so sizes and positions are taken relative
        // to this count.
        const size_t queued = c->queuedCommands().size();
        c->enqueueCommand(first);
        c->enqueueCommand(second);
        QCOMPARE(c->queuedCommands().size() - queued, size_t(entries));
        // The earlier command keeps its place; an equal one that comes later does not replace it.
        QCOMPARE(c->queuedCommands().at(queued), first);
        c->sendPendingCommands();
        int sentOfThese = 0;
        for (const QList<QVariant> &args : qAsConst(*sent)) {
            // Matched by pointer, since the spy still holds the requests sent during init.
            const MessagePtr m = args.at(0).value<MessagePtr>();
            sentOfThese += m == first || m == second ? 1 : 0;
        }
        QCOMPARE(sentOfThese, entries);
    }

    void restartAnswerRemovesTerminalsAndRestartsTheSurvey()
    {
        // A terminal is needed first, so that its removal by the restart answer can be seen.
        feed(answer(9, zone(2, 1), 0, 0x10));
        QSignalSpy removed(system.get(), &DeviceSystem::sig_RemoveAllTerminals);
        const int infos = sentOfKind(2).size();
        feed(answer(19, QByteArray()));
        QCOMPARE(c->childCount(), 0u);
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed.first().at(1).toBool(), true);
        QCOMPARE(logCapture->count(QStringLiteral("<REMOVE ALL TERMINAL> (Restart)")), 2);
        // The restart state lasts until the short delay has run out, so it is checked at once and
        // then waited for. The one extra request of kind 2 shows that the coordinator was
        // refreshed afterwards.
        QVERIFY(c->isRestarting());
        QTRY_VERIFY(!c->isRestarting());
        QVERIFY(logCapture->contains(QStringLiteral("...Survey Timer started After Restart Coordinator...")));
        QCOMPARE(sentOfKind(2).size(), infos + 1);
    }

    // A coordinator numbered 0 sends its restart at each configured rate, in list order, because
    // the message carries its rate in its own protocol binding. The journal still gets one entry
    // for the three messages.
    void unnumberedCoordinatorRestartsAtEveryRate()
    {
        Coordinator *zero = makeCoordinator(0);
        QVERIFY(zero);
        zero->setBaudRates({9600, 19200, 57600});
        sent->clear();
        zero->executeAction(9, QVariant());
        const QList<MessagePtr> restarts = sentOfKind(19);
        QCOMPARE(restarts.size(), 3);
        QList<int> rates;
        for (const MessagePtr &m : restarts) {
            QCOMPARE(m->coordinatorNumber(), quint8(0));
            rates << m->protocolBinding()->baudRate();
        }
        QCOMPARE(rates, (QList<int>{9600, 19200, 57600}));
        QCOMPARE(journalled(QStringLiteral("Restart")), (QVariantList{true}));
        c->executeAction(9, QVariant());
        // Three requests came from the unnumbered coordinator and one from coordinator 3, as the
        // spy was not cleared in between.
        QCOMPARE(sentOfKind(19).size(), 4); // a numbered one: once
    }

    void removingATerminal()
    {
        feed(answer(9, zone(2, 1), 0, 0x10));
        feed(answer(9, zone(5, 9), 0, 0x10));
        sent->clear();
        // The argument is the position among the children: 1 is the second terminal, number 5 on
        // channel 9.
        c->executeAction(2, 1);
        QCOMPARE(sent->size(), 2);
        const MessagePtr clear = sent->at(0).at(0).value<MessagePtr>();
        const MessagePtr remove = sent->at(1).at(0).value<MessagePtr>();
        // The buffer is cleared before the terminal is removed, so the order of the two messages
        // matters. Both carry channel 9 in the address and again as data.
        QCOMPARE(clear->kind(), quint8(13));
        QCOMPARE(clear->channelAddress(), (std::array<quint8, 2>{{0x10, 9}}));
        QCOMPARE(clear->requestData(), (cc::Bytes{9}));
        QCOMPARE(remove->kind(), quint8(18));
        QCOMPARE(remove->channelAddress(), (std::array<quint8, 2>{{0x10, 9}}));
        QCOMPARE(remove->requestData(), (cc::Bytes{9}));
        QCOMPARE(remove->coordinatorNumber(), quint8(3));
        QCOMPARE(c->childCount(), 2u); // the tree waits for the answer
        QSignalSpy words(c, &Coordinator::sig_SpecialCommandForConfigDNLZ);
        // While the removal is in progress the command waits in the queue and the terminal stays;
        // result 0 is what takes it out of the tree.
        feed(answer(18, QByteArray(), 7, 0x10, 9));
        QCOMPARE(c->queuedCommands().size(), size_t(1));
        feed(answer(18, QByteArray(), 0, 0x10, 9));
        QCOMPARE(c->childCount(), 1u);
        QVERIFY(!terminal(0x10, 9));
        QVERIFY(terminal(0x10, 1));
        // The announcement names the terminal number 5, although the requests went by channel 9.
        QCOMPARE(words.last().at(0).toStringList(), (QStringList{QStringLiteral("RemoveTerminal"), QStringLiteral("5")}));
        // One child is left, so position 4 does not exist; the action logs this and leaves the
        // tree alone.
        c->executeAction(2, 4);
        QVERIFY(logCapture->contains(QStringLiteral("Cannot find terminal to remove 4")));
    }

    void busyChannelsOfEveryClass()
    {
        sent->clear();
        c->executeAction(6, QVariant());
        QList<int> classes;
        // One request goes out per channel class, in this fixed order, with the four mask bytes
        // set to FF.
        for (const MessagePtr &m : sentOfKind(8)) {
            classes << m->channelClass();
            QCOMPARE(m->requestData(), (cc::Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
        }
        QCOMPARE(classes, (QList<int>{0x10, 0x20, 0x30, 0x00, 0x40}));
        QSignalSpy busy(system.get(), &DeviceSystem::sig_ListBusyChannels);
        // The bits count channels from 1: 05 gives 1 and 3, 80 in the second byte gives 8 + 8 =
        // 16. This answer is passed on as a list under its class.
        feed(answer(8, bytes("0580"), 0, 0x20));
        QCOMPARE(busy.size(), 1);
        QCOMPARE(int(busy.first().at(0).value<cc::DeviceType>()), 0x20);
        QCOMPARE(busy.first().at(1).value<QList<cc::Byte>>(), (QList<cc::Byte>{1, 3, 16}));
    }

    void clearBufferAction()
    {
        sent->clear();
        c->executeAction(7, QVariant());
        QCOMPARE(sentOfKind(13).size(), 1);
        // Neither action adds a message, so the total stays at the one buffer request.
        c->executeAction(12, QVariant()); // ignored
        c->executeAction(1, QVariant());
        QCOMPARE(sent->size(), 1);
    }

    // --- coordinator values from the user

    void networkNumberRange_data()
    {
        // The accepted range is 1 to 126; the rows stand on both sides of each end.
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("sent");
        QTest::newRow("0") << 0 << false;
        QTest::newRow("1") << 1 << true;
        QTest::newRow("126") << 126 << true;
        QTest::newRow("127") << 127 << false;
    }
    void networkNumberRange()
    {
        QFETCH(int, value);
        // This local hides the spy member of the same name, which is why the spy is reached
        // through this-> below. sentOfKind is a member function and still reads the spy.
        QFETCH(bool, sent);
        this->sent->clear();
        QCOMPARE(c->setPropertyFromUser(p("NetworkNumber"), value), sent);
        QCOMPARE(sentOfKind(6).size(), sent ? 1 : 0);
        // An accepted value is held as new data until the coordinator confirms it; a refused one
        // leaves no trace in the journal or on the node.
        QCOMPARE(c->hasNewData(p("NetworkNumber")), sent);
        QCOMPARE(journalled(QStringLiteral("NetworkNumber_User")).size(), sent ? 1 : 0);
        if (sent) {
            const MessagePtr m = sentOfKind(6).first();
            QCOMPARE(m->coordinatorNumber(), quint8(3));
            QVERIFY(m->protocolBinding());
            QCOMPARE(m->requestData().front(), quint8(value));
        }
    }

    void sameValueIsNotSentAgain()
    {
        // Sets the known value as an answer would, without a request, so the user's 9 is no
        // change. The second 10 is turned down by the pending value, as 10 has not been confirmed
        // yet.
        c->updateProperty(p("NetworkNumber"), 9);
        QVERIFY(!c->setPropertyFromUser(p("NetworkNumber"), 9));
        QVERIFY(c->setPropertyFromUser(p("NetworkNumber"), 10));
        QVERIFY(!c->setPropertyFromUser(p("NetworkNumber"), 10)); // already pending
    }

    // Follows one write through a refusal: first it is repeated, then with no repeats left the
    // pending value is dropped, the error journalled, the old value reported and the same message
    // sent again as a read.
    void refusedWriteReportsTheValuesAndReads()
    {
        QVERIFY(c->setPropertyFromUser(p("NetworkNumber"), 9));
        // This is the very object the coordinator sent, so setting an answer on it and feeding it
        // back keeps its request data.
        const MessagePtr write = sentOfKind(6).first();
        QSignalSpy changed(system.get(), &DeviceSystem::sig_nodeDataChanged);
        int before = sent->size();
        write->setAnswerCode(2);
        write->setAnswerData({0x01, 0x02});
        write->setAwaitingAnswer(false);
        write->setRepeatsLeft(1);
        feed(write); // repeated first
        QCOMPARE(sent->size(), before + 1);
        QCOMPARE(write->kind(), quint8(6));
        QVERIFY(c->hasNewData(p("NetworkNumber")));
        write->setAnswerCode(2);
        write->setAnswerData({0x01, 0x02});
        write->setRepeatsLeft(0);
        before = sent->size();
        feed(write);
        // The record ends with the two answer bytes 01 02, so the journal keeps what the
        // coordinator replied.
        QCOMPARE(journalled(QStringLiteral("User_Error")), (QVariantList{bytes("0200000001 02")}));
        QVERIFY(!c->hasNewData(p("NetworkNumber")));
        QVERIFY(c->propertyValue(p("NetworkNumber")) != QVariant(9));
        bool reported = false;
        // Looks for the report of this property with the flag off, since other properties may be
        // reported as well.
        for (const QList<QVariant> &args : qAsConst(changed))
            reported |= args.at(1).value<cc::PropertyPtr>() == p("NetworkNumber") && !args.at(2).toBool();
        QVERIFY(reported);
        QCOMPARE(sent->size(), before + 1); // the same message, now a read
        QCOMPARE(sent->last().at(0).value<MessagePtr>(), write);
        // The kind was changed in place, so earlier spy entries with this pointer now show 5 too.
        QCOMPARE(write->kind(), quint8(5));
    }

    void confirmedWriteApplies()
    {
        QVERIFY(c->setPropertyFromUser(p("NetworkNumber"), 9));
        // The answer has no data and is a new message, so the 9 that appears comes from the value
        // the coordinator kept as pending.
        feed(answer(6, QByteArray()));
        QCOMPARE(c->propertyValue(p("NetworkNumber")), QVariant(9));
        QVERIFY(!c->hasNewData(p("NetworkNumber")));
    }

    // --- new data

    void newDataClearingWhileTheSurveyIsStopped()
    {
        // Clears the start-up requests from the spy, so that the counts below are absolute.
        sent->clear();
        c->executeAction(14, QVariant());
        QCOMPARE(sentOfKind(16).size(), 0); // the survey runs: nothing
        // Action 15 stops the survey, the state in which action 14 is carried out.
        c->executeAction(15, QVariant());
        QVERIFY(!c->isSurveyEnabled());
        c->executeAction(14, QVariant());
        QCOMPARE(sentOfKind(16).size(), 1);
        // The length of the answer decides: two bytes cause another request, the single 00 ends
        // the clearing and switches the survey back on.
        feed(answer(16, bytes("0001")));
        QCOMPARE(sentOfKind(16).size(), 2); // two bytes: still new data
        QVERIFY(!c->isSurveyEnabled());
        feed(answer(16, bytes("00")));
        QVERIFY(c->isSurveyEnabled());
        QVERIFY(logCapture->contains(QStringLiteral("...Clear New Data For All Terminals Completed!!!!")));
    }

    // --- binding

    void bindingInProgressIsRepeated()
    {
        // Takes a binding from the start through one repeat to a new terminal, with the journal,
        // the queue and the binding flag checked at each stage.
        sent->clear();
        c->executeAction(3, QVariant());
        QVERIFY(c->isBindingActive());
        QCOMPARE(journalled(QStringLiteral("User_Binding")), (QVariantList{bytes("01000000")}));
        QCOMPARE(sentOfKind(10).size(), 1);
        // Being in progress sets the flag on the node and queues the request again; it is not sent
        // from within the answer.
        feed(answer(10, QByteArray(), 7));
        QCOMPARE(c->propertyValue(isBinding), QVariant(true));
        QCOMPARE(c->queuedCommands().size(), size_t(1));
        // Called by hand, so the repeat does not depend on a timer.
        c->sendPendingCommands();
        QCOMPARE(sentOfKind(10).size(), 2);
        QSignalSpy stopped(system.get(), &DeviceSystem::sig_StopBinding);
        // The message address is left at 0, 0: class 10 and channel 12 stand in the characteristic
        // itself, and the terminal is found under them.
        feed(answer(10, zone(6, 12)));
        QCOMPARE(c->childCount(), 1u);
        QVERIFY(terminal(0x10, 12));
        // The success record is 00000000 followed by the seven bytes of the new terminal.
        QCOMPARE(journalled(QStringLiteral("User_Binding")).last(), QVariant(bytes("00000000") + zone(6, 12)));
        QCOMPARE(stopped.size(), 1);
        QVERIFY(!c->isBindingActive());
        QCOMPARE(c->propertyValue(isBinding), QVariant(false));
    }

    void bindingOutcomes_data()
    {
        // Result 6 ends the binding with a short record. Another refusal such as 5 adds the code
        // and the answer data to the record, keeps the binding active and triggers a refresh.
        QTest::addColumn<quint8>("result");
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<bool>("stillBinding");
        QTest::newRow("busy") << quint8(6) << bytes("04000000") << false;
        QTest::newRow("refused") << quint8(5) << bytes("06000000 05 aa") << true;
    }
    void bindingOutcomes()
    {
        QFETCH(quint8, result);
        QFETCH(QByteArray, record);
        QFETCH(bool, stillBinding);
        c->executeAction(3, QVariant());
        QSignalSpy shown(system.get(), &DeviceSystem::sig_ShowMessageFromCore);
        const int infos = sentOfKind(2).size();
        feed(answer(10, result == 6 ? QByteArray() : bytes("aa"), result));
        QCOMPARE(journalled(QStringLiteral("User_Binding")).last(), QVariant(record));
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().at(0).toString(), QStringLiteral("BINDING"));
        // The message to the user starts with the result code, in both rows.
        QCOMPARE(shown.first().at(1).value<QList<cc::Byte>>().first(), result);
        QCOMPARE(c->isBindingActive(), stillBinding);
        // Counted from before the answer, so the refresh of the start does not enter into it.
        QCOMPARE(sentOfKind(2).size(), infos + (stillBinding ? 1 : 0)); // a refusal refreshes
        QCOMPARE(c->childCount(), 0u);
    }

    void bindingToAnAddress()
    {
        sent->clear();
        // The action needs two bytes, one for the class and one for the channel, and a shorter
        // argument sends nothing.
        c->executeAction(4, bytes("02"));
        QCOMPARE(sentOfKind(11).size(), 0); // one byte: nothing sent
        c->executeAction(4, bytes("0207"));
        QCOMPARE(sentOfKind(11).size(), 1);
        const MessagePtr m = sentOfKind(11).first();
        // From 02 07 the request takes class 20 as its address and channel 7 as its data, while
        // the journal keeps the two bytes as given.
        QCOMPARE(m->channelClass(), quint8(0x20));
        QCOMPARE(m->requestData(), (cc::Bytes{7}));
        QCOMPARE(journalled(QStringLiteral("User_Binding")).last(), QVariant(bytes("02000000 0207")));
        feed(answer(11, QByteArray(), 6, 0x20));
        // The record for a busy answer is 05 here, while a binding without an address journals 04
        // for the same result 6.
        QCOMPARE(journalled(QStringLiteral("User_Binding")).last(), QVariant(bytes("05000000")));
        QVERIFY(!c->isBindingActive());
    }

    void stoppingTheBinding()
    {
        sent->clear();
        // With true the stop request goes out without a journal entry; with false the user's stop
        // is journalled as 03.
        c->executeAction(5, true);
        QCOMPARE(sentOfKind(12).size(), 1);
        QVERIFY(journalled(QStringLiteral("User_Binding")).isEmpty());
        c->executeAction(5, false);
        QCOMPARE(journalled(QStringLiteral("User_Binding")), (QVariantList{bytes("03000000")}));
        c->executeAction(3, QVariant());
        // Puts a repeat of the binding in the queue, which the answer to the stop must take out
        // again, or the binding would go on.
        feed(answer(10, QByteArray(), 7));
        QCOMPARE(c->queuedCommands().size(), size_t(1));
        feed(answer(12, QByteArray()));
        QVERIFY(c->queuedCommands().empty());
        QVERIFY(!c->isBindingActive());
    }

    // Two bytes are too few for a characteristic: the answer is logged, no terminal is created and
    // the binding ends. An empty answer creates no terminal either.
    void bindingAnswerWithoutCharacteristic()
    {
        c->executeAction(3, QVariant());
        feed(answer(10, bytes("0102")));
        QCOMPARE(c->childCount(), 0u);
        QVERIFY(logCapture->contains(QStringLiteral(": not enought info in answer TerminalCharacteristic - 01 02")));
        QVERIFY(!c->isBindingActive());
        c->executeAction(3, QVariant());
        feed(answer(10, QByteArray()));
        QCOMPARE(c->childCount(), 0u);
    }

    void deviceIdText()
    {
        // Terminal 8 on channel 4 with device 20 05 0a, the relay added in init. The text is
        // written to the terminal and to its channel, in lower case and two digits per byte.
        feed(answer(9, bytes("0839300420050a"), 0, 0x20));
        QCOMPARE(c->childCount(), 1u);
        QCOMPARE(c->child(0)->propertyValue(p("DeviceID")).toString(), QStringLiteral("0x20 0x05 0x0a"));
        QCOMPARE(c->child(0)->child(0)->propertyValue(p("DeviceID")).toString(), QStringLiteral("0x20 0x05 0x0a"));
    }

    void bindingWhileTheSurveyIsStoppedDoesNothing()
    {
        // With the survey stopped the action returns without starting, so the binding does not
        // become active.
        c->stopSurvey();
        c->executeAction(3, QVariant());
        QVERIFY(!c->isBindingActive());
    }

    // --- routers

    void routerMembersAndTransfers()
    {
        // Terminal number 10 on channel 5; the router is addressed by 5 from here on.
        feed(answer(9, bytes("0a3930 05 002000"), 0, 0x00)); // the router on channel 5
        QVERIFY(terminal(0x00, 5));
        // A new router is asked for its members once per class other than its own, with its
        // channel as address and data.
        QList<int> asked;
        for (const MessagePtr &m : sentOfKind(22)) {
            asked << m->channelClass();
            QCOMPARE(m->channelNumber(), quint8(5));
            QCOMPARE(m->requestData(), (cc::Bytes{5}));
        }
        QCOMPARE(asked, (QList<int>{0x10, 0x20, 0x30, 0x40}));
        // The channels are 1, 24 and 2: the first two will be members of the router, the third is
        // left for the transfer.
        feed(answer(9, zone(1, 1), 0, 0x10));
        feed(answer(9, zone(2, 24), 0, 0x10));
        feed(answer(9, zone(3, 2), 0, 0x10));
        // The first byte sets bit 0, channel 1, and the third byte 80 sets channel 16 + 8 = 24.
        // With the class in the high byte the keys are 0x1001 and 0x1018, and state 0 marks a
        // settled member.
        feed(answer(22, bytes("010080"), 0, 0x10, 5));
        QCOMPARE(routerSet(5).state(0x1001), 0);
        QCOMPARE(routerSet(5).state(0x1018), 0);
        QCOMPARE(routerSet(5).states().size(), 2);
        // No router stands on channel 6, so the answer is logged and dropped.
        feed(answer(22, bytes("01"), 0, 0x10, 6));
        QVERIFY(logCapture->contains(QStringLiteral("Cannot find router")));

        QSignalSpy transferred(system.get(), &DeviceSystem::sig_terminalTransferredToRouter);
        QSignalSpy removedFrom(system.get(), &DeviceSystem::sig_terminalRemovedFromRouter);
        // Terminal 0x1001 is a member already, so this transfer is turned down before a request is
        // made.
        cc::RouterActionParameters twice;
        twice.router = 0x0005;
        twice.terminals = {0x1001};
        sent->clear();
        c->executeAction(16, QVariant::fromValue(twice));
        QCOMPARE(logCapture->count(QStringLiteral("Cannot transfer to router")), 1);
        QCOMPARE(sentOfKind(23).size(), 0);

        cc::RouterActionParameters move;
        move.router = 0x0005;
        move.terminals = {0x1002};
        c->executeAction(16, QVariant::fromValue(move));
        QCOMPARE(sentOfKind(23).size(), 1);
        const MessagePtr request = sentOfKind(23).first();
        QCOMPARE(request->channelAddress(), (std::array<quint8, 2>{{0x10, 5}}));
        // The data is the router's channel followed by the terminal's channel, and the address
        // takes the terminal's class with the router's channel.
        QCOMPARE(request->requestData(), (cc::Bytes{5, 2}));
        // State 1 is a transfer that waits for its answer. The signal goes out now with true and
        // once more with false when the transfer is confirmed.
        QCOMPARE(routerSet(5).state(0x1002), 1);
        QCOMPARE(transferred.size(), 1);
        QCOMPARE(transferred.last().at(2).toBool(), true);
        move.action = cc::RouterActionParameters::Remove;
        // A terminal whose transfer is pending cannot be removed as well; the log line is the same
        // as for the refused transfer.
        c->executeAction(18, QVariant::fromValue(move)); // state 1: no removal
        QCOMPARE(logCapture->count(QStringLiteral("Cannot transfer to router")), 2);

        // The answer has no data of its own, so the terminal concerned is found from the request
        // data that comes back with it.
        MessagePtr confirmed = answer(23, QByteArray(), 0, 0x10, 5);
        confirmed->setRequestData({5, 2});
        feed(confirmed);
        QCOMPARE(routerSet(5).state(0x1002), 0);
        QCOMPARE(transferred.size(), 2);
        QCOMPARE(transferred.last().at(2).toBool(), false);

        // State 2 is a removal that waits for its answer.
        c->executeAction(17, QVariant::fromValue(twice));
        QCOMPARE(routerSet(5).state(0x1001), 2);
        QCOMPARE(removedFrom.size(), 1);
        // A refused removal puts the member back to state 0 without a signal, so the count stays
        // at 1.
        MessagePtr refused = answer(24, QByteArray(), 3, 0x10, 5);
        refused->setRequestData({5, 1});
        feed(refused);
        QCOMPARE(routerSet(5).state(0x1001), 0); // cancelled, no signal
        QCOMPARE(removedFrom.size(), 1);
        // The second attempt signals again, and its confirmation is the third signal. After that
        // the state is -1, no member.
        c->executeAction(17, QVariant::fromValue(twice));
        MessagePtr removed = answer(24, QByteArray(), 0, 0x10, 5);
        removed->setRequestData({5, 1});
        feed(removed);
        QCOMPARE(routerSet(5).state(0x1001), -1);
        QCOMPARE(removedFrom.size(), 3);
        QCOMPARE(removedFrom.last().at(2).toBool(), false);

        MessagePtr shortData = answer(24, QByteArray(), 0, 0x10, 5);
        shortData->setRequestData({5});
        feed(shortData); // nothing to look up
        MessagePtr inProgress = answer(23, QByteArray(), 7, 0x10, 5);
        inProgress->setRequestData({5, 2});
        feed(inProgress);
        // The same object is queued again, so it keeps the request data needed when the next
        // answer comes.
        QCOMPARE(c->queuedCommands().back(), inProgress);
    }

    // Walks the state set without a coordinator. A request is accepted from a fitting state and
    // refused otherwise: an entry with a pending transfer takes no second request, and a pending
    // removal cannot be confirmed as a transfer.
    void routerStateTable()
    {
        cc::RouterChildState s;
        QVERIFY(s.requestTransfer(1));
        QVERIFY(!s.requestTransfer(1));
        QVERIFY(!s.requestRemoval(1));
        QVERIFY(s.cancelTransfer(1));
        QVERIFY(!s.contains(1));
        s.addMembers({2});
        QVERIFY(s.requestRemoval(2));
        QVERIFY(!s.confirmTransfer(2));
        QVERIFY(s.cancelRemoval(2));
        QVERIFY(s.requestRemoval(2));
        QVERIFY(s.confirmRemoval(2));
        QVERIFY(!s.contains(2));
    }

    // --- firmware

    void loadingRefusesOtherKinds()
    {
        // Starting the load makes the coordinator inaccessible and sends the first boot frame,
        // without an answer being needed.
        c->startFirmwareLoading(bytes("0102030405"), false);
        QVERIFY(c->isLoading());
        QCOMPARE(c->status(), cc::Inaccessible);
        // Kind 15 is an ordinary survey request; while loading, sendMessage returns false and logs
        // the kind.
        MessagePtr event = c->makeRequest(15);
        QVERIFY(!c->sendMessage(event));
        QVERIFY(logCapture->contains(QStringLiteral("_____ERROR: Wrong command ") + c->modelName()
                                     + QStringLiteral(" : 15")));
        // The boot frames go at 57600 with the boot protocol.
        const MessagePtr frame = sentOfKind(20).first();
        QCOMPARE(frame->protocolBinding()->baudRate(), 57600);
        QCOMPARE(frame->requestData(), (cc::Bytes{0xFA, 3, 2}));
        // The list holds one key per running load, made of port name and coordinator number.
        QCOMPARE(system->firmwareLoadingList(), QStringList{QStringLiteral("COM12|3")});
    }

    void blockNumbersThatSkipWarn()
    {
        QSignalSpy operations(system.get(), &DeviceSystem::sig_OperationBootLoading);
        c->startFirmwareLoading(bytes("0102030405"), false);
        QList<bool> warnings;
        // Blocks 0 and 1 follow on from each other; 3 leaves out 2, and the flag in the progress
        // signal turns true for it.
        for (quint8 block : {0, 1, 3}) {
            MessagePtr m = answer(20, bytes("fa0300"), 0);
            // The block number is taken from the request that comes back with the answer, here in
            // its fourth byte.
            m->setRequestData({0xFA, 5, 5, block, 0});
            feed(m);
            warnings << operations.last().at(2).toBool();
        }
        QCOMPARE(warnings, (QList<bool>{false, false, true}));
    }

    void silentLoaderEndsAfterTenRepeats()
    {
        QSignalSpy stopped(system.get(), &DeviceSystem::sig_StopBootLoading);
        c->startFirmwareLoading(bytes("0102030405"), false);
        // The identification is answered, the header never.
        for (int i = 0; i < 3; ++i) {
            // The last frame sent is answered in place, so the request it belongs to comes back
            // with it and the queue moves on to the next frame.
            MessagePtr m = sentOfKind(20).last();
            m->setAnswerCode(0);
            m->setAnswerData({0xFA, 3, 0});
            m->setAwaitingAnswer(false);
            feed(m);
        }
        // Counted after the answered frames, so what is added from here on is repeats of the
        // header.
        int frames = sentOfKind(20).size();
        QCOMPARE(sentOfKind(20).last()->requestData().at(2), quint8(4));
        // The bound of 11 is one more than the repeats allowed: ten failures bring a repeat, the
        // eleventh ends the load without a further frame.
        for (int i = 0; i < 11 && stopped.isEmpty(); ++i) {
            MessagePtr m = sentOfKind(20).last();
            m->setAnswerCode(12);
            m->setFailureCode(3);
            feed(m);
        }
        QCOMPARE(stopped.size(), 1);
        QCOMPARE(int(stopped.first().at(1).value<uchar>()), int(cc::BootloaderQueue::StoppedError));
        QCOMPARE(sentOfKind(20).size(), frames + 10);
        QVERIFY(!c->isLoaderRunning());
        QVERIFY(system->firmwareLoadingList().isEmpty());
    }

    void vanishedPortEndsTheLoad()
    {
        QSignalSpy stopped(system.get(), &DeviceSystem::sig_StopBootLoading);
        c->startFirmwareLoading(bytes("0102030405"), false);
        // Every frame fails as on a port that has gone: the hub's repeats, then the queue's.
        for (int i = 0; i < 200 && stopped.isEmpty(); ++i) {
            MessagePtr m = sentOfKind(20).last();
            m->setFailureCode(4);
            m->setAwaitingAnswer(false);
            // Handed to the hub and not to the coordinator, so that the hub's own repeats are used
            // up as well.
            hub->receiveMessage(m);
        }
        QCOMPARE(stopped.size(), 1);
        QCOMPARE(int(stopped.first().at(1).value<uchar>()), int(cc::BootloaderQueue::StoppedError));
        QVERIFY(system->firmwareLoadingList().isEmpty());
        QVERIFY(!c->isLoaderRunning());
    }

    void restartIntoTheBootLoader()
    {
        QSignalSpy started(system.get(), &DeviceSystem::sig_StartBootLoading);
        sent->clear();
        // The name has to be set before the action, which writes it to the journal.
        c->setFirmwareFileName(QStringLiteral("fw.crypt"));
        // The argument true turns the plain restart into one that leads to the boot loader. No
        // answer is fed; loading mode comes after the short delay, hence the wait.
        c->executeAction(9, true);
        QCOMPARE(sentOfKind(19).size(), 1);
        QCOMPARE(journalled(QStringLiteral("Start_Firmware")), (QVariantList{QStringLiteral("fw.crypt")}));
        QTRY_VERIFY(c->isLoading());
        QCOMPARE(started.size(), 1);
        QCOMPARE(c->status(), cc::Inaccessible);
    }

    void loadOfTheUnnumberedCoordinatorRefreshesTheHub()
    {
        Coordinator *zero = makeCoordinator(0);
        QVERIFY(zero);
        zero->startFirmwareLoading(bytes("0102030405"), false);
        QCOMPARE(system->firmwareLoadingList(), QStringList{QStringLiteral("COM12|0")});
        QSignalSpy refreshed(hub.get(), &Hub::sig_Refresh);
        // The last argument addresses coordinator 0, and the request data set below marks the
        // frame as the one that closes the load.
        MessagePtr close = answer(20, QByteArray(), 0, 0, 0, 0);
        close->setRequestData({0xFA, 3, 1});
        zero->receiveMessage(close);
        QCOMPARE(refreshed.size(), 1);
        // The load is off the list, but the coordinator stays in loading mode and inaccessible;
        // the refresh is asked of the hub instead.
        QVERIFY(zero->isLoading());
        QCOMPARE(zero->status(), cc::Inaccessible);
        QVERIFY(system->firmwareLoadingList().isEmpty());
    }

    void hubEndsTheLoadOfAMissingCoordinator()
    {
        c->startFirmwareLoading(bytes("0102030405"), false);
        QCOMPARE(system->firmwareLoadingList(), QStringList{QStringLiteral("COM12|3")});
        // From here on the hub finds no coordinator 3, and c is not used again in this test.
        hub->removeChild(0);
        QSignalSpy ended(system.get(), &DeviceSystem::sig_StopBoolLoadingDeactivePort);
        MessagePtr frame = answer(20, bytes("fa0300"));
        // The frame is addressed to number 3. With no coordinator to take it, the hub removes the
        // entry COM12|3 itself and signals the end, which works because it forms the same key.
        hub->receiveMessage(frame);
        QVERIFY(system->firmwareLoadingList().isEmpty()); // one key on both sides
        QCOMPARE(ended.size(), 1);
    }

    void hubFirmwareStart()
    {
        Coordinator *other = c;
        // Set before the action, because the restart goes out once at each of these rates.
        hub->setBaudRates({9600, 57600});
        sent->clear();
        // The hub creates coordinator 0 for the load and puts the existing coordinator in loading
        // mode with its survey stopped, so that it sends no requests of its own meanwhile.
        hub->executeAction(10, bytes("0102030405"));
        Coordinator *zero = hub->findCoordinator(0);
        QVERIFY(zero);
        QVERIFY(zero->isLoaderRunning());
        QVERIFY(other->isLoading());
        QVERIFY(!other->isSurveyEnabled());
        QCOMPARE(journalled(QStringLiteral("Start_Firmware")).size(), 1);
        QList<int> rates;
        for (const MessagePtr &m : sentOfKind(19))
            rates << m->protocolBinding()->baudRate();
        QCOMPARE(rates, (QList<int>{9600, 57600}));
        // Every restart answer comes back: one boot transfer.
        MessagePtr first = answer(19, QByteArray(), 0, 0, 0, 0);
        zero->receiveMessage(first);
        MessagePtr second = answer(19, QByteArray(), 0, 0, 0, 0);
        zero->receiveMessage(second);
        QCOMPARE(sentOfKind(20).size(), 1);
    }
};

// The .moc include has to follow the class, since its generated code refers to the class declared
// above.
CORVALDE_TEST_MAIN(TestSchemixEngineCoordinatorActions)
#include "tst_schemix_engine_coordinator_actions.moc"
