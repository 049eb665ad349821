/*
 * Checks how NodeItem trees present engine nodes, and how the generators turn a node's values,
 * name, address and state into column items. QtTest runs init() before every test function and
 * data row, so each starts from a fresh engine tree with an item tree of the same shape over it. A
 * test then changes a node or fills an item's columns, calls data() or generateItem(), and
 * compares the result. Functions ending in _data supply the rows their namesakes fetch. The item
 * tree refers to the nodes and the hub to the device system, so cleanup() takes them down in that
 * order.
 */
#include <QLoggingCategory>
#include <QSignalSpy>

#include "common/core/workerthread.h"
#include "schemix/engine/channel.h"
#include "schemix/engine/coordinator.h"
#include "schemix/engine/devicesystem.h"
#include "schemix/engine/hub.h"
#include "schemix/engine/nodebuilder.h"
#include "schemix/engine/nodestate.h"
#include "schemix/engine/terminal.h"
#include "schemix/engine/transmitter.h"
#include "schemix/scheme/deviceschemefile.h"
#include "schemix/scheme/gui/defaultgenerator.h"
#include "schemix/scheme/gui/enumeratedgenerator.h"
#include "schemix/scheme/gui/jointitemsgenerator.h"
#include "schemix/scheme/gui/nodeaddressgenerator.h"
#include "schemix/scheme/gui/nodeitem.h"
#include "schemix/scheme/gui/nodenamegenerator.h"
#include "schemix/scheme/gui/nodepropertyitem.h"
#include "schemix/scheme/gui/nodestategenerator.h"
#include "schemix/scheme/nodenamestore.h"
#include "schemix/scheme/schemeprofile.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"

using namespace cc;
using namespace cc::gui;
using corvalde::testing::fixturePath;
using StateIcon = NodeStateGenerator::StateIcon;

namespace {

// Separates the parts of an address path, as in "COM3 → K.2 → T.5"; the spaces on both sides
// belong to the expected text.
const QString kArrow = QStringLiteral(" \u2192 ");

// Only the id is filled in, since the tests choose the behaviour they want through it; the rest of
// the description keeps its defaults.
PropertyPtr makeProperty(const QString &id)
{
    auto p = std::make_shared<PropertyDescription>();
    p->setId(id);
    return p;
}

// The pointer is meant for setColumnItem(); no test deletes the item after handing it over.
NodePropertyItem *textItem(const QString &text)
{
    auto *item = new NodePropertyItem;
    item->setText(text);
    return item;
}

// Text of a generated item, which the test owns.
QString textOf(NodePropertyItem *made)
{
    const QString text = made ? made->text() : QStringLiteral("<none>");
    // The text is copied first because the item dies here. Pass only freshly generated items,
    // never one that a NodeItem still shows in a column.
    delete made;
    return text;
}

// The channel class is taken from the id, so the two cannot disagree. The number is the one shown
// in address texts, while the index starts at zero: the first channel below has number 1 and index
// 0.
std::shared_ptr<Channel> makeChannel(const DeviceId &id, quint8 number, quint8 index)
{
    auto channel = std::make_shared<Channel>();
    channel->setNodeId(NodeId(NodeType::Channel, id));
    channel->setChannelClass(id.channelClass());
    channel->setAddress(number, index);
    return channel;
}

} // namespace

// Node items over engine nodes built directly: a hub on COM3 (a transmitter
// that never opens a port), coordinator 2 of the node builder, terminal 5 with
// channels 1 and 2 of class 0x20, and one detector of the builder under it.
class TestSchemixNodeItems : public QObject
{
    Q_OBJECT

    DeviceSchemePtr scheme;
    // The hub is given this as a raw pointer, so the system has to outlive it.
    std::unique_ptr<DeviceSystem> system;
    std::shared_ptr<Hub> hub;
    std::shared_ptr<Coordinator> coordinator;
    std::shared_ptr<Terminal> terminal;
    std::shared_ptr<Terminal> detector;

    // Items: hub > coordinator > terminal > two channels; detector beside terminal.
    std::unique_ptr<NodeItem> hubItem;
    // These four point into the tree under hubItem and own nothing. They dangle after cleanup()
    // until the next init() sets them again.
    NodeItem *coordinatorItem = nullptr;
    NodeItem *terminalItem = nullptr;
    NodeItem *channelItem = nullptr;
    NodeItem *detectorItem = nullptr;

    // Mirrors a node and everything below it by recursion. Items are appended in the order of the
    // node's children, so child(i) of an item stands for child(i) of its node, which init() relies
    // on when it picks items by position.
    static NodeItem *addItem(NodeItem *parent, const NodePtr &node)
    {
        auto *item = new NodeItem(node, parent);
        // Passing the parent to the constructor does not list the item there. Without this call
        // row() would give -1, as rowsAndRoleData() shows with its stray item.
        parent->appendChild(item);
        for (unsigned i = 0; i < node->childCount(); ++i)
            addItem(item, node->child(i));
        return item;
    }

private slots:
    void initTestCase()
    {
        // Has to come before any test, because metaTypesByName() looks the types up by their
        // registered names.
        registerNodeItemMetaTypes();
        QLoggingCategory::setFilterRules(QStringLiteral("cc.*.debug=false"));
    }

    void init()
    {
        SchemeProfile profile(fixturePath(QStringLiteral("schemix/engine")));
        DeviceSchemeFile file;
        QVERIFY(file.read(profile));
        scheme = file.scheme();
        // The connection made next is direct, so NewNodeComplete() runs inside the emit and the
        // confirmation needs neither an event loop nor a window. It is in place before the first
        // node is created.
        system = std::make_unique<DeviceSystem>(scheme);
        // The windows' confirmations, at once.
        connect(system.get(), &DeviceSystem::sig_newNode, system.get(), [this] { system->NewNodeComplete(); },
                Qt::DirectConnection);
        hub = std::make_shared<Hub>();
        hub->setNodeId(NodeId(NodeType::Hub, DeviceId())); // as the hub factory gives it
        // A plain pointer, which is why cleanup() resets the system after the hub.
        hub->setDeviceSystem(system.get());
        hub->setTransmitter(std::make_unique<corvalde::WorkerThread>(new Transmitter, QStringLiteral("transmitter")));
        // This name comes back in the tests as the hub's name, its address and the first part of
        // each full path.
        hub->changePortName(QStringLiteral("COM3"), 0);
        hub->changeBaudRate(57600, 0);
        // Number 2 reappears as "Coordinator #2" and "K.2". displayName() is read here and again
        // for the detector, so the port name has to be set beforehand.
        coordinator = system->nodeBuilder()->createCoordinator(2, hub->displayName());
        QVERIFY(coordinator);
        hub->addChild(coordinator);

        terminal = std::make_shared<Terminal>();
        // The terminal has the same DeviceId as its first channel; only the NodeType keeps the two
        // node ids apart.
        terminal->setNodeId(NodeId(NodeType::Terminal, DeviceId(0x20, 0x01, 0x00)));
        terminal->setNumber(5);
        terminal->addChild(makeChannel(DeviceId(0x20, 0x01, 0x00), 1, 0));
        terminal->addChild(makeChannel(DeviceId(0x20, 0x01, 0x01), 2, 1));
        coordinator->addChild(terminal);
        // Two four-byte records give a terminal with two channels. Unlike the terminal above, it
        // comes from the builder and the device scheme, so names() can find it by its description
        // id.
        detector = system->nodeBuilder()->createTerminal(
            NodeBuilder::channelRecords(toBytes(QByteArray::fromHex("10030001" "10030102"))), {hub->displayName()});
        QVERIFY(detector);
        detector->setNumber(7);
        coordinator->addChild(detector);

        // The top item has no parent to be appended to, so it is made by hand, and addItem()
        // builds the rest from the coordinator down.
        hubItem = std::make_unique<NodeItem>(hub);
        // The addresses of hub and coordinator are stored on their items as role data. The
        // terminal gets no such call, yet data() answers 5 for it, from the node's number.
        hubItem->setRoleData(NodeAddressRole, hub->address());
        coordinatorItem = addItem(hubItem.get(), coordinator);
        coordinatorItem->setRoleData(NodeAddressRole, coordinator->address());
        // Positions follow the addChild() calls above: the terminal was added first, the detector
        // second.
        terminalItem = coordinatorItem->child(0);
        detectorItem = coordinatorItem->child(1);
        channelItem = terminalItem->child(0);
        QVERIFY(channelItem);
    }
    // Items go first because they refer to nodes, and the system goes last because the hub points
    // to it. The resets of detector, terminal and coordinator drop the test's own references; the
    // parents may still hold these nodes until the hub goes.
    void cleanup()
    {
        hubItem.reset();
        detector.reset();
        terminal.reset();
        coordinator.reset();
        hub.reset();
        system.reset();
    }

    // --- the node item

    void dataByColumnAndRole()
    {
        // Columns 0 and 2 get items and column 1 stays empty, so the checks can tell a column's
        // own item, a gap and an index out of range apart.
        auto *first = textItem(QStringLiteral("first"));
        first->setData(Qt::TextAlignmentRole, int(Qt::AlignLeft | Qt::AlignVCenter));
        channelItem->setColumnItem(0, first);
        auto *third = textItem(QStringLiteral("third"));
        third->setData(Qt::TextAlignmentRole, int(Qt::AlignLeft));
        channelItem->setColumnItem(2, third);

        QCOMPARE(channelItem->data(0, Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));
        // 0x84 is Qt::AlignCenter, that is AlignHCenter 0x04 with AlignVCenter 0x80. Only column 0
        // uses its item's alignment: column 2 answers centred although its item says AlignLeft.
        QCOMPARE(channelItem->data(1, Qt::TextAlignmentRole).toInt(), 0x84);
        QCOMPARE(channelItem->data(2, Qt::TextAlignmentRole).toInt(), 0x84);
        QCOMPARE(channelItem->data(2, Qt::DisplayRole).toString(), QStringLiteral("third"));
        QVERIFY(!channelItem->data(1, Qt::DisplayRole).isValid()); // no item in column 1
        QVERIFY(!channelItem->data(-1, Qt::DisplayRole).isValid());
        QVERIFY(!channelItem->columnItem(-1));
        QVERIFY(!channelItem->columnItem(3));

        // The node text comes from the item in column 0 whichever column is asked, so column 5,
        // which has no item, still gives "first".
        QCOMPARE(channelItem->data(5, NodeTextRole).toString(), QStringLiteral("first"));
        // From here on the roles describe the node and not a cell, so the column passed in makes
        // no difference.
        QCOMPARE(channelItem->data(0, NodeStatusRole).value<NodeStatus>(), NodeStatus::Inaccessible);
        QCOMPARE(channelItem->data(0, NodeIdRole).value<NodeId>(), NodeId(NodeType::Channel, DeviceId(0x20, 1, 0)));
        QCOMPARE(channelItem->data(0, NodeTypeRole).value<NodeType::Type>(), NodeType::Channel);
        QCOMPARE(terminalItem->data(3, NodeAddressRole), QVariant(quint8(5)));
        QCOMPARE(hubItem->data(0, NodeAddressRole).toString(), QStringLiteral("COM3"));
        QCOMPARE(coordinatorItem->data(0, MessageProtocolRole).value<MessageProtocol *>(),
                 coordinator->messageProtocol());
        QVERIFY(coordinator->messageProtocol());
        // A terminal has no protocol of its own, and the coordinator's is not passed down to it.
        QCOMPARE(terminalItem->data(0, MessageProtocolRole).value<MessageProtocol *>(), nullptr);
        terminalItem->setItemNumber(41);
        QCOMPARE(terminalItem->data(0, ItemNumberRole).toInt(), 41);
        QCOMPARE(terminalItem->data(0, ChildCountRole).toInt(), 2);
        QCOMPARE(detectorItem->data(0, RowRole).toInt(), 1);

        // Without a column-0 item role 259 asks the column's own item.
        auto *second = new NodePropertyItem;
        // The item's text is never set, so "own" can only come from the value stored under this
        // role.
        second->setData(NodeTextRole, QStringLiteral("own"));
        terminalItem->setColumnItem(1, second);
        QCOMPARE(terminalItem->data(1, NodeTextRole).toString(), QStringLiteral("own"));
        QVERIFY(!terminalItem->data(0, NodeTextRole).isValid());
    }

    void rowsAndRoleData()
    {
        // An item without a parent counts as row 0, unlike one whose parent does not list it,
        // which gives -1.
        QCOMPARE(hubItem->row(), 0);
        QCOMPARE(hubItem->roleData(RowRole).toInt(), 0);
        QCOMPARE(detectorItem->row(), 1);
        QCOMPARE(terminalItem->child(1)->roleData(RowRole).toInt(), 1);
        QVERIFY(!terminalItem->child(2));
        QVERIFY(!terminalItem->child(-1));
        // An item whose parent does not list it.
        NodeItem stray(terminal, coordinatorItem);
        QCOMPARE(stray.row(), -1);
        QCOMPARE(stray.roleData(RowRole).toInt(), -1);
        // Stored roles only: the node's own roles are data's.
        QVERIFY(!terminalItem->roleData(NodeIdRole).isValid());
        // A value stored under a node role is returned by roleData() as it stands, here a string
        // where data() would give a NodeId.
        terminalItem->setRoleData(NodeIdRole, QStringLiteral("kept"));
        QCOMPARE(terminalItem->roleData(NodeIdRole).toString(), QStringLiteral("kept"));
        QCOMPARE(coordinatorItem->roleData(NodeAddressRole), QVariant(2));
    }

    // The search begins at the item itself and goes only upwards: a channel asking for a channel
    // finds itself, while a terminal finds none although two lie below it. An empty "found" means
    // a null result.
    void ancestorOfType_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("found");
        QTest::newRow("channel asks coordinator") << "channel" << 2 << "coordinator";
        QTest::newRow("channel asks hub") << "channel" << 1 << "hub";
        QTest::newRow("channel asks itself") << "channel" << 4 << "channel";
        QTest::newRow("terminal asks channel") << "terminal" << 4 << "";
        QTest::newRow("terminal asks none type") << "terminal" << 5 << "";
        QTest::newRow("top asks itself") << "hub" << 1 << "hub";
        QTest::newRow("top asks the system") << "hub" << 0 << "";
        QTest::newRow("top asks a coordinator") << "hub" << 2 << "";
    }
    void ancestorOfType()
    {
        QFETCH(QString, from);
        QFETCH(int, type);
        QFETCH(QString, found);
        const QHash<QString, NodeItem *> items{{QStringLiteral("hub"), hubItem.get()},
                                               {QStringLiteral("coordinator"), coordinatorItem},
                                               {QStringLiteral("terminal"), terminalItem},
                                               {QStringLiteral("channel"), channelItem}};
        // Called through a const pointer, so the result has the same const type as the expected
        // pointer and QCOMPARE accepts the pair.
        const NodeItem *got = static_cast<const NodeItem *>(items.value(from))->ancestorOfType(NodeType::Type(type));
        const NodeItem *expected = found.isEmpty() ? nullptr : items.value(found);
        QCOMPARE(got, expected);
    }

    void signalsCarryTheCommand()
    {
        // A spy keeps the arguments as QVariants, so this also checks that a NodePtr survives the
        // trip through the meta-type system.
        QSignalSpy command(terminalItem, &NodeItem::sig_sendNodeCommand);
        QSignalSpy firmware(coordinatorItem, &NodeItem::sig_setFileNameFirmware);
        emit terminalItem->sig_sendNodeCommand(terminal, 2, QVariant(5));
        emit coordinatorItem->sig_setFileNameFirmware(QStringLiteral("image.bin"));
        QCOMPARE(command.count(), 1);
        QCOMPARE(command.at(0).at(0).value<NodePtr>(), NodePtr(terminal));
        QCOMPARE(command.at(0).at(1).toInt(), 2);
        QCOMPARE(firmware.at(0).at(0).toString(), QStringLiteral("image.bin"));
    }

    // Queued connections find their argument types by name, so these strings must match the
    // registered spelling exactly, namespaces and const included.
    void metaTypesByName()
    {
        for (const char *name : {"cc::NodeStatus", "cc::NodeType::Type", "cc::MessageProtocol*",
                                 "cc::gui::NodePropertyItem*", "const cc::gui::NodeItem*", "cc::INode*",
                                 "cc::NodeState", "std::vector<uchar>", "cc::NodeId",
                                 // queued towards the engine by sig_sendNodeCommand
                                 "cc::NodePtr", "cc::NodeActionType"})
            QVERIFY2(QMetaType::type(name) != QMetaType::UnknownType, name);
        // With this flag and the right meta object, a QVariant holding an INode pointer can be
        // treated as one holding a QObject.
        QVERIFY(QMetaType::typeFlags(QMetaType::type("cc::INode*")) & QMetaType::PointerToQObject);
        QCOMPARE(QMetaType::metaObjectForType(QMetaType::type("cc::INode*")), &INode::staticMetaObject);
        QVERIFY(QVariant::fromValue(std::vector<uchar>{1, 2}).canConvert<QVariantList>());
        // A fresh state has only byte 3 set. For a coordinator that means no icon, as the
        // "coordinator default" row of stateIcons_data() expects.
        QCOMPARE(NodeState().bytes(), (NodeState::Bytes{{0, 0, 0, 1, 0, 0}}));
    }

    // --- generators reading nodes

    void valueOfAChannel_data()
    {
        // An invalid newValue means no change is pending. The property id also picks the
        // generator: "Level" uses DefaultGenerator, the other ids the enumerated table.
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("newValue");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("text");
        // Enumerated table: 3 A, 2 B, 0 Zero, 12 Twelve.
        QTest::newRow("default with new value") << "Level" << QVariant(5) << QVariant(7) << false << "5 -> 7";
        QTest::newRow("default") << "Level" << QVariant(5) << QVariant() << false << "5";
        // After confirmation the new value 12 replaces 5 instead of standing beside it, and "(*)"
        // is put in front of its text.
        QTest::newRow("confirmed user value") << "Mode" << QVariant(5) << QVariant(12) << true << "(*)Twelve";
        // The low digit 3 selects A, and the upper byte 0x14 is 20. Bit 0x10 is clear, so the
        // duration counts in tens of seconds: 20 times 10 gives 200.
        QTest::newRow("work mode tens") << "CurrentWorkMode" << QVariant(0x1403) << QVariant() << false
                                        << "A(200 sec)";
        // The same value with bit 0x10 set: the duration now counts in single seconds, so 0x14
        // gives 20, and the low digit still selects A.
        QTest::newRow("work mode seconds") << "CurrentWorkMode" << QVariant(0x1413) << QVariant() << false
                                           << "A(20 sec)";
        // The low digit 0 selects Zero, and this mode shows no duration although the upper byte
        // holds 20.
        QTest::newRow("work mode 0 no suffix") << "CurrentWorkMode" << QVariant(0x1410) << QVariant() << false
                                               << "Zero";
        // With an empty upper byte the low digit is not cut out. The whole 0x13 is looked up, is
        // not in the table, and is shown in hexadecimal between question marks.
        QTest::newRow("work mode unmasked") << "CurrentWorkMode" << QVariant(0x13) << QVariant() << false << "?13?";
        // Both sides are decoded separately: 0x1E12 has low digit 2 for B, bit 0x10 for seconds,
        // and 0x1E for 30. The enumerated arrow has no spaces, unlike the " -> " of the default
        // generator.
        QTest::newRow("work mode pending") << "CurrentWorkMode" << QVariant(0x1413) << QVariant(0x1E12) << false
                                           << "A(20 sec)->B(30 sec)";
    }
    void valueOfAChannel()
    {
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        QFETCH(QVariant, newValue);
        QFETCH(bool, confirm);
        QFETCH(QString, text);
        const PropertyPtr p = makeProperty(property);
        // The cast is there because the new data is set and confirmed through Channel.
        auto channel = std::static_pointer_cast<Channel>(terminal->child(0));
        channel->addProperty(p);
        channel->updateProperty(p, value);
        if (newValue.isValid())
            channel->setNewData(p, newValue);
        // Confirming acts on the value that setNewData() left pending, so it has to come after it.
        if (confirm)
            channel->confirmNewData(p);

        std::unique_ptr<PropertyItemGenerator> generator;
        if (property == QLatin1String("Level")) {
            generator = std::make_unique<DefaultGenerator>();
        } else {
            auto enumerated = std::make_unique<EnumeratedGenerator>();
            const QList<QPair<int, QString>> table{{3, "A"}, {2, "B"}, {0, "Zero"}, {12, "Twelve"}};
            for (const auto &row : table) {
                // The item lives for one pass of the loop only, so the test relies on setEntry()
                // keeping its own copy.
                NodePropertyItem item;
                item.setText(row.second);
                // The entries are stored under the default node id, yet are found for a channel
                // with an id of its own, so the default acts as the fallback.
                QVERIFY(enumerated->setEntry(NodeId::makeDefault(), quint8(row.first), item));
            }
            generator = std::move(enumerated);
        }
        generator->setId(property);
        generator->setProperty(p);
        QCOMPARE(textOf(generator->generateItem(*channelItem)), text);
    }

    void shownTextKeepsItsSuffix()
    {
        // A work mode without a duration keeps what the cell shows already.
        const PropertyPtr p = makeProperty(QStringLiteral("CurrentWorkMode"));
        terminal->child(0)->addProperty(p);
        terminal->child(0)->updateProperty(p, 3);
        // The value 3 carries no duration, so "(20 sec)" can only come from this cell. The mark
        // "(*)" is not carried over, as the value was not confirmed. The generator is not told the
        // column and reads column 33 by itself.
        channelItem->setColumnItem(33, textItem(QStringLiteral("3(20 sec)(*)")));
        DefaultGenerator generator;
        generator.setProperty(p);
        QCOMPARE(textOf(generator.generateItem(*channelItem)), QStringLiteral("3(20 sec)"));
    }

    void names_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("name");
        // Coordinator and hub are named from the node itself, by number and by port. The two
        // detector rows need the name store.
        QTest::newRow("coordinator") << "coordinator" << "Coordinator #2";
        QTest::newRow("hub") << "hub" << "COM3";
        QTest::newRow("terminal") << "detector" << "Detector seven";
        QTest::newRow("channel of the stored name") << "detector channel" << "Zone one";
    }
    void names()
    {
        QFETCH(QString, which);
        QFETCH(QString, name);
        NodeNameStore names;
        // The node id stays at its default, so the name is found by type, description and channel
        // index and is not tied to one particular detector.
        NodeNameKey channelKey = NodeNameKey::makeDefault();
        channelKey.type = NodeType::Channel;
        channelKey.descriptionId = QStringLiteral("SmokeZone");
        channelKey.channelIndex = 0;
        names.setName(channelKey, QStringLiteral("Zone one"));
        NodeNameKey terminalKey = NodeNameKey::makeDefault();
        terminalKey.type = NodeType::Terminal;
        // This key does hold the node id, so the name belongs to this one detector.
        terminalKey.nodeId = detector->nodeId();
        terminalKey.descriptionId = QStringLiteral("SmokeDetector");
        names.setName(terminalKey, QStringLiteral("Detector seven"));
        NodeNameGenerator generator;
        // The generator gets a pointer to the store, which is declared before it and therefore
        // destroyed after it.
        generator.setNodeNames(&names);
        generator.setDeviceScheme(scheme);
        const QHash<QString, NodeItem *> items{{QStringLiteral("coordinator"), coordinatorItem},
                                               {QStringLiteral("hub"), hubItem.get()},
                                               {QStringLiteral("detector"), detectorItem},
                                               {QStringLiteral("detector channel"), detectorItem->child(0)}};
        QCOMPARE(textOf(generator.generateItem(*items.value(which))), name);
    }

    void nameOfCoordinatorThree()
    {
        coordinator->setCoordinatorNumber(3);
        // Neither names nor a scheme are set, because a coordinator's name needs only its number.
        NodeNameGenerator generator;
        QCOMPARE(textOf(generator.generateItem(*coordinatorItem)), QStringLiteral("Coordinator #3"));
        // What does not hold a node gives none.
        QCOMPARE(textOf(generator.itemForValue(NodeId(), QVariant(5), QVariant())), QStringLiteral("<none>"));
        // The node is taken from the value, so the default node id beside it does not matter.
        QCOMPARE(textOf(generator.itemForValue(NodeId(), QVariant::fromValue<INode *>(hub.get()), QVariant())),
                 QStringLiteral("COM3"));
    }

    void addresses_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<bool>("manual");
        QTest::addColumn<QString>("text");
        const QString prefix = QStringLiteral("COM3") + kArrow + QStringLiteral("K.2") + kArrow;
        // A terminal lists the addresses of its channels in brackets, while a channel shows the
        // bare "T.5" followed by its own class and address.
        QTest::newRow("terminal") << "terminal" << false << prefix + "T.5 (Channel addresses: 1,2)";
        QTest::newRow("channel") << "channel" << false << prefix + "T.5" + kArrow + "Class: 2 Address: 1";
        QTest::newRow("second channel") << "channel 2" << false << prefix + "T.5" + kArrow + "Class: 2 Address: 2";
        QTest::newRow("detector") << "detector" << false << prefix + "T.7 (Channel addresses: 1,2)";
        // Hub and coordinator give just their own address, without a path.
        QTest::newRow("hub") << "hub" << false << "COM3";
        QTest::newRow("coordinator") << "coordinator" << false << "2";
        // Manual mode drops the hub and coordinator parts, so the text begins at the terminal.
        QTest::newRow("terminal in manual mode") << "terminal" << true << "T.5 (Channel addresses: 1,2)";
        QTest::newRow("channel in manual mode") << "channel" << true << "T.5" + kArrow + "Class: 2 Address: 1";
    }
    void addresses()
    {
        QFETCH(QString, which);
        QFETCH(bool, manual);
        QFETCH(QString, text);
        if (manual) {
            // The slot is looked up and called by name, so the test also builds when DeviceSystem
            // does not declare it. The signature must be in normalized form, without spaces, or
            // the lookup fails and the row is skipped.
            if (system->metaObject()->indexOfSlot("sl_SetModeProgram(bool,QList<qint32>)") < 0)
                QSKIP("the device system has no program mode to set yet");
            // A direct call has finished when invokeMethod() returns, so the mode can be checked
            // on the next line.
            QVERIFY(QMetaObject::invokeMethod(system.get(), "sl_SetModeProgram", Qt::DirectConnection,
                                              Q_ARG(bool, true), Q_ARG(QList<qint32>, QList<qint32>{57600})));
            QVERIFY(system->manualMode());
        }
        const QHash<QString, NodeItem *> items{{QStringLiteral("hub"), hubItem.get()},
                                               {QStringLiteral("coordinator"), coordinatorItem},
                                               {QStringLiteral("terminal"), terminalItem},
                                               {QStringLiteral("detector"), detectorItem},
                                               {QStringLiteral("channel"), channelItem},
                                               {QStringLiteral("channel 2"), terminalItem->child(1)}};
        NodeAddressGenerator generator;
        QCOMPARE(textOf(generator.generateItem(*items.value(which))), text);
    }

    void addressWithoutCoordinatorOrHub()
    {
        NodeAddressGenerator generator;
        // A terminal item right under the hub item.
        auto *direct = new NodeItem(terminal);
        // The item was made without a parent, and appendChild() is what lets the generator reach
        // the hub. It has no child items either, yet the text lists channels 1 and 2, so those
        // come from the node.
        hubItem->appendChild(direct);
        QCOMPARE(textOf(generator.generateItem(*direct)),
                 QStringLiteral("COM3") + kArrow + QStringLiteral("K.?") + kArrow
                     + QStringLiteral("T.5 (Channel addresses: 1,2)"));
        // No hub above: "?".
        NodeItem lone(terminal);
        QCOMPARE(textOf(generator.generateItem(lone)), QStringLiteral("?"));
        // With only an id there is no item to climb from, so no hub is found.
        QCOMPARE(textOf(generator.itemForValue(terminal->nodeId(), QVariant(), QVariant())), QStringLiteral("?"));
    }

    void jointItems()
    {
        auto *generator = new JointItemsGenerator;
        std::unique_ptr<JointItemsGenerator> owner(generator);
        JointItemsEntries entries;
        JointItemsEntry entry;
        entry.firstPropertyId = QStringLiteral("Status");
        entry.secondPropertyId = QStringLiteral("Quiet");
        entry.firstColumn = 1;
        entry.secondColumn = 2;
        // The detector's channels by their class key, the other terminal's by kind.
        DeviceId classOne;
        classOne.setChannelClass(0x10);
        entries.emplace(NodeId(NodeType::Channel, classOne), entry);
        entries.emplace(NodeId(NodeType::Channel, DeviceId(0x20, 0x01, 0x00)), entry);
        entries.emplace(NodeId(NodeType::Channel, DeviceId(0x20, 0x01, 0x01)), entry);
        generator->setEntries(entries);

        // Zone 1 gets items in both columns, zone 2 only in column 1. One terminal thus shows a
        // complete summary and one that has to be dropped.
        NodeItem *zone1 = detectorItem->child(0);
        NodeItem *zone2 = detectorItem->child(1);
        zone1->setColumnItem(1, textItem(QStringLiteral("ON")));
        auto *off = textItem(QStringLiteral("OFF"));
        off->setBackground(QColor(Qt::red));
        zone2->setColumnItem(1, off);
        zone1->setColumnItem(2, textItem(QStringLiteral("quiet")));

        std::unique_ptr<NodePropertyItem> sum(generator->generateItem(*detectorItem));
        QVERIFY(sum);
        const auto *first = sum->data(JointFirstRole).value<NodePropertyItem *>();
        QVERIFY(first);
        // Each channel adds "number:text; ", and the last separator stays. Only zone 2 has a
        // background, and the summary takes it over.
        QCOMPARE(first->text(), QStringLiteral("1:ON; 2:OFF; "));
        QCOMPARE(first->background().color(), QColor(Qt::red));
        // The second channel has no item in column 2: that summary is dropped.
        QVERIFY(!sum->hasData(JointSecondRole));
        // A copy keeps the summaries alive.
        const NodePropertyItem copy(*sum);
        // The original goes before the copy is read, so a copy that merely pointed at the
        // original's summaries would be left dangling.
        sum.reset();
        QCOMPARE(copy.data(JointFirstRole).value<NodePropertyItem *>()->text(), QStringLiteral("1:ON; 2:OFF; "));

        // A channel: its own items.
        std::unique_ptr<NodePropertyItem> own(generator->generateItem(*zone1));
        QVERIFY(own);
        // Pointers are compared here: for a channel the result refers to the very items in its
        // columns, which therefore have to stay in place while it is used.
        QCOMPARE(own->data(JointFirstRole).value<NodePropertyItem *>(), zone1->columnItem(1));
        QCOMPARE(own->data(JointSecondRole).value<NodePropertyItem *>(), zone1->columnItem(2));

        // A terminal without channels: two empty summaries.
        auto *bare = new NodeItem(std::make_shared<Terminal>());
        coordinatorItem->appendChild(bare);
        std::unique_ptr<NodePropertyItem> empty(generator->generateItem(*bare));
        QVERIFY(empty);
        // No channel lacks an item here, so both summaries exist with empty text, which is not the
        // same as having no summary.
        QCOMPARE(empty->data(JointFirstRole).value<NodePropertyItem *>()->text(), QString());
        QCOMPARE(empty->data(JointSecondRole).value<NodePropertyItem *>()->text(), QString());

        // Nodes without an entry, and other node kinds, give none.
        generator->setEntries({});
        QVERIFY(!generator->generateItem(*detectorItem));
        QVERIFY(!generator->generateItem(*zone1));
        QVERIFY(!generator->generateItem(*coordinatorItem));
    }

    void stateIcons_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QByteArray>("state"); // empty: the node holds no state value
        QTest::addColumn<int>("icon");         // -1: a null icon
        // The hex text holds bytes 0 to 5 in order. Byte 0 alone gives Refresh, and byte 1 set
        // beside it turns that into DisabledPort.
        QTest::newRow("hub b0 b1") << "hub" << QByteArray::fromHex("010100000000") << int(StateIcon::DisabledPort);
        QTest::newRow("hub b5") << "hub" << QByteArray::fromHex("000000000001") << int(StateIcon::StopPort);
        QTest::newRow("hub b0") << "hub" << QByteArray::fromHex("010000000000") << int(StateIcon::Refresh);
        QTest::newRow("hub default") << "hub" << QByteArray::fromHex("000001000000") << -1;
        QTest::newRow("coordinator without value") << "coordinator" << QByteArray() << -1;
        QTest::newRow("coordinator default") << "coordinator" << QByteArray::fromHex("000000010000") << -1;
        // Byte 3 at zero means a stopped survey, but only for a coordinator; the hub rows also
        // have it at zero and show other icons or none.
        QTest::newRow("coordinator b3 0") << "coordinator" << QByteArray::fromHex("000000000000")
                                          << int(StateIcon::SurveyStopped);
        QTest::newRow("coordinator binding") << "coordinator" << QByteArray::fromHex("000001010000")
                                             << int(StateIcon::Connect);
        // Byte 3 is zero here as well, so the firmware icon takes precedence over the stopped
        // survey.
        QTest::newRow("coordinator firmware") << "coordinator" << QByteArray::fromHex("000000000100")
                                              << int(StateIcon::Firmware);
        // Terminals and channels get this icon from their status, so it appears without any stored
        // state value. A coordinator without a value gets a null icon instead.
        QTest::newRow("terminal inaccessible") << "terminal" << QByteArray() << int(StateIcon::Inaccessible);
        QTest::newRow("channel inaccessible") << "channel" << QByteArray() << int(StateIcon::Inaccessible);
    }
    void stateIcons()
    {
        QFETCH(QString, which);
        QFETCH(QByteArray, state);
        QFETCH(int, icon);
        const PropertyPtr p = scheme->property(QStringLiteral("NodeState"));
        QVERIFY(p);
        const QHash<QString, NodeItem *> items{{QStringLiteral("hub"), hubItem.get()},
                                               {QStringLiteral("coordinator"), coordinatorItem},
                                               {QStringLiteral("terminal"), terminalItem},
                                               {QStringLiteral("channel"), channelItem}};
        NodeItem *item = items.value(which);
        if (!state.isEmpty()) {
            NodeState value;
            // Pointers to the six setters let the loop below write byte i of the row with setter
            // i. Their order here has to follow the byte numbers.
            const std::array<void (NodeState::*)(quint8), 6> setters{
                &NodeState::setByte0, &NodeState::setByte1, &NodeState::setByte2,
                &NodeState::setByte3, &NodeState::setByte4, &NodeState::setByte5};
            for (int i = 0; i < 6; ++i)
                (value.*setters[std::size_t(i)])(quint8(state.at(i)));
            item->node()->addProperty(p);
            item->node()->updateProperty(p, QVariant::fromValue(value));
        }
        NodeStateGenerator generator;
        generator.setProperty(p);
        std::unique_ptr<NodePropertyItem> made(generator.generateItem(*item));
        QVERIFY(made);
        // The role is set even when the icon is null, so a node without an icon still gets an
        // explicit empty decoration.
        QVERIFY(made->hasData(Qt::DecorationRole));
        // QIcon has no equality operator. Copies of one icon share a cache key, so equal keys show
        // that the generator used the very icon stateIcon() returns.
        if (icon < 0)
            QVERIFY(made->icon().isNull());
        else
            QCOMPARE(made->icon().cacheKey(), generator.stateIcon(StateIcon(icon)).cacheKey());
    }

    void accessibleTerminalIsOk()
    {
        // Alone, so that becoming accessible asks nothing of a coordinator.
        auto accessible = std::make_shared<Terminal>();
        accessible->setStatus(Active, QStringList(), true);
        QCOMPARE(accessible->status(), Active);
        NodeItem item(accessible);
        NodeStateGenerator generator;
        // The terminal never receives a value for this property, so the Ok icon comes from its
        // status alone.
        generator.setProperty(scheme->property(QStringLiteral("NodeState")));
        std::unique_ptr<NodePropertyItem> made(generator.generateItem(item));
        QCOMPARE(made->icon().cacheKey(), generator.stateIcon(StateIcon::Ok).cacheKey());
    }
};

// Supplies main() for the test class. The moc file is included after it because the class is
// declared in this source file, and the generated code needs the full declaration before it.
CORVALDE_TEST_MAIN(TestSchemixNodeItems)
#include "tst_schemix_nodeitems.moc"
