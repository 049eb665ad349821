/*
 * Tests how a column read from JSON leads to the items shown for a node: the column itself, the
 * factories that choose a generator, and the tables and texts of the generators. The usual path is
 * to parse JSON into a QVariant, hand it to fromVariant or isApplicable, ask for items and compare
 * them, and in many tests to write the object back as compact JSON. The tests share nothing but
 * two constant node ids. Generators return items as raw pointers that the test has to delete,
 * which textOf does by itself.
 */
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>

#include "schemix/scheme/gui/bytearraygenerator.h"
#include "schemix/scheme/gui/defaultgenerator.h"
#include "schemix/scheme/gui/enumeratedgenerator.h"
#include "schemix/scheme/gui/guischeme.h"
#include "schemix/scheme/gui/jointitemsgenerator.h"
#include "schemix/scheme/gui/nodeaddressgenerator.h"
#include "schemix/scheme/gui/nodenamegenerator.h"
#include "schemix/scheme/gui/nodepropertyitem.h"
#include "schemix/scheme/gui/nodestategenerator.h"
#include "schemix/scheme/gui/rangedintegergenerator.h"
#include "schemix/scheme/gui/systemmodelcolumn.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"

using namespace cc;
using namespace cc::gui;
using corvalde::testing::TempFolder;

namespace {
using Bytes = std::vector<unsigned char>;
using StateIcon = NodeStateGenerator::StateIcon;

// Text that is not a JSON object gives an empty map without an error, so a slip in a test's JSON
// shows only as missing members.
QVariantMap jsonMap(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object().toVariantMap();
}

// Qt writes object members sorted by key, so the result can be compared with a literal; this is
// why icon_path stands before id in the expected texts.
QByteArray compact(const QVariant &variant)
{
    return QJsonDocument::fromVariant(variant).toJson(QJsonDocument::Compact);
}

// A default QColor is invalid and is not set, so the item then lacks that role altogether instead
// of holding black.
NodePropertyItem item(const QString &text, const QColor &background = QColor(), const QColor &foreground = QColor())
{
    NodePropertyItem i;
    i.setText(text);
    if (background.isValid())
        i.setBackground(background);
    if (foreground.isValid())
        i.setForeground(foreground);
    return i;
}

// Each call makes a new icon with its own cacheKey, so comparing keys tells whether the very same
// icon was passed on.
QIcon solidIcon(const QColor &colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

QString textOf(NodePropertyItem *made)
{
    const QString text = made ? made->text() : QStringLiteral("<none>");
    delete made;
    return text;
}

// A missing background would read as an empty brush, whose colour is black; the invalid colour
// returned here tells the two apart.
QColor backgroundOf(const NodePropertyItem &i)
{
    return i.data(Qt::BackgroundRole).isValid() ? i.background().color() : QColor();
}

// Only the id is set, so the type stays Integer and the bit length 0.
PropertyDescriptionPtr makeProperty(const QString &id)
{
    auto p = std::make_shared<PropertyDescription>();
    p->setId(id);
    return p;
}

// In JSON this is "3 34 34 10", the node type and then the device id's bytes in hex; the default
// node below is "5 ff ff ff" and matches any node.
const NodeId kTerminalKind(NodeType::Terminal, DeviceId(0x34, 0x34, 0x10));
const NodeId kAnyNode = NodeId::makeDefault();
} // namespace

// Qt Test runs each private slot as a test, initTestCase before the others. A slot whose name ends
// in _data is not a test but fills the rows for the slot named without that ending.
class TestSchemixColumns : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The id is asked for first, which registers the type if need be. The lookup by name goes
        // by text, so the spelling with uchar has to lead to the same id.
        const int byteVector = qMetaTypeId<Bytes>();
        QCOMPARE(QMetaType::type("std::vector<uchar>"), byteVector);
    }

    void columnEntry_data()
    {
        // Each row holds the JSON read, the type number expected from it and the exact JSON
        // written back. The texts are written even when empty.
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("no type is default") << QByteArray(R"({"id": "X"})") << 0
                                            << QByteArray(R"({"icon_path":"","id":"X","text":"","tooltip":"","type":"default"})");
        // Type words are compared with case. "Ranged" is not known, so the column becomes a
        // default one and is written back as such.
        QTest::newRow("capital word") << QByteArray(R"({"id": "X", "type": "Ranged"})") << 0
                                      << QByteArray(R"({"icon_path":"","id":"X","text":"","tooltip":"","type":"default"})");
        QTest::newRow("ranged") << QByteArray(R"({"id": "Zone", "type": "ranged"})") << 3
                                << QByteArray(R"({"icon_path":"","id":"Zone","text":"","tooltip":"","type":"ranged"})");
        QTest::newRow("predefined")
            << QByteArray(R"({"id": "NodeName", "predefined": true, "type": "default", "text": "Name", "tooltip": "T"})")
            << 0 << QByteArray(R"({"icon_path":"","id":"NodeName","predefined":true,"text":"Name","tooltip":"T","type":"default"})");
        // Only a true "predefined" is written; false is left out, as if it had never been given.
        QTest::newRow("predefined false") << QByteArray(R"({"id": "A", "predefined": false, "type": "joint"})") << 1
                                          << QByteArray(R"({"icon_path":"","id":"A","text":"","tooltip":"","type":"joint"})");
        QTest::newRow("mode array") << QByteArray(R"({"id": "M", "type": "mode_array"})") << 5
                                    << QByteArray(R"({"icon_path":"","id":"M","text":"","tooltip":"","type":"mode_array"})");
        QTest::newRow("node state") << QByteArray(R"({"id": "NodeState", "type": "node_state"})") << 6
                                    << QByteArray(R"({"icon_path":"","id":"NodeState","text":"","tooltip":"","type":"node_state"})");
        // Members convert as QVariants do: 5 and 7 become texts, the list and the map become empty
        // texts and 1 becomes true. The number 3 is not taken for the ranged type.
        QTest::newRow("wrong member types")
            << QByteArray(R"({"id": 5, "type": 3, "text": ["a"], "tooltip": {}, "icon_path": 7, "predefined": 1})") << 0
            << QByteArray(R"({"icon_path":"7","id":"5","predefined":true,"text":"","tooltip":"","type":"default"})");
    }

    void columnEntry()
    {
        QFETCH(QByteArray, entry);
        QFETCH(int, type);
        QFETCH(QByteArray, written);
        // Only the row with wrong member types has this member. Its 7 is taken for a file beside
        // the program, which brings the warning. The expected message must be announced before the
        // read, and the test fails if it does not come.
        if (entry.contains("icon_path"))
            QTest::ignoreMessage(QtWarningMsg,
                                 qPrintable("Cannot load pixmap from " + QCoreApplication::applicationDirPath() + "/7"));
        SystemModelColumn column;
        // A new column does not start as Default, so a 0 after the read shows that fromVariant has
        // set the type.
        QCOMPARE(int(column.type()), int(RepresentationType::Enumerated));
        column.fromVariant(jsonMap(entry));
        QCOMPARE(int(column.type()), type);
        QVERIFY(column.icon().isNull());
        QCOMPARE(compact(column.toVariant()), written);
    }

    void columnWritesGeneratorData()
    {
        SystemModelColumn column;
        column.setId("Zone");
        column.setType(RepresentationType::Ranged);
        // Once a generator is set, its data is written as representation_data: an empty object for
        // ranges without entries, null for a default generator. The rows of columnEntry have no
        // generator and so lack the member.
        column.setGenerator(createGeneratorForColumn(column));
        QCOMPARE(compact(column.toVariant()),
                 QByteArray(R"({"icon_path":"","id":"Zone","representation_data":{},"text":"","tooltip":"","type":"ranged"})"));
        column.setType(RepresentationType::Default);
        column.setGenerator(createGeneratorForColumn(column));
        QVERIFY(compact(column.toVariant()).contains(R"("representation_data":null)"));
        // A number with no type word is written as "unknown" and does not turn into "default".
        column.setType(RepresentationType(7));
        QVERIFY(compact(column.toVariant()).contains(R"("type":"unknown")"));
    }

    void factories()
    {
        SystemModelColumn column;
        // In a Default column the id chooses the generator: NodeName and NodeAddress have their
        // own, and other ids, compared with case, get the plain one.
        column.setType(RepresentationType::Default);
        column.setId("NodeName");
        QVERIFY(std::dynamic_pointer_cast<NodeNameGenerator>(createGeneratorForColumn(column)));
        column.setId("NodeAddress");
        QVERIFY(std::dynamic_pointer_cast<NodeAddressGenerator>(createGeneratorForColumn(column)));
        column.setId("nodename");
        QVERIFY(std::dynamic_pointer_cast<DefaultGenerator>(createGeneratorForColumn(column)));
        column.setId("NodeName");
        // The special ids count only in a Default column: with this type even NodeName gets no
        // generator.
        column.setType(RepresentationType::ModeArray);
        QVERIFY(!createGeneratorForColumn(column));
        column.setType(RepresentationType(7));
        QVERIFY(!createGeneratorForColumn(column));

        QVERIFY(std::dynamic_pointer_cast<DefaultGenerator>(createGenerator(0)));
        QVERIFY(std::dynamic_pointer_cast<JointItemsGenerator>(createGenerator(1)));
        QVERIFY(std::dynamic_pointer_cast<EnumeratedGenerator>(createGenerator(2)));
        QVERIFY(std::dynamic_pointer_cast<RangedIntegerGenerator>(createGenerator(3)));
        QVERIFY(std::dynamic_pointer_cast<ByteArrayGenerator>(createGenerator(4)));
        QVERIFY(std::dynamic_pointer_cast<NodeStateGenerator>(createGenerator(6)));
        // Numbers without a generator give a null pointer, so a caller has to test the result.
        for (int type : {5, 7, -1})
            QVERIFY(!createGenerator(type));
        // A new generator is bound to nothing; its id and property come later.
        const PropertyItemGeneratorPtr made = createGenerator(2);
        QVERIFY(made->id().isEmpty() && !made->property());
    }

    void propertyItemJson()
    {
        NodePropertyItem textOnly;
        textOnly.setText("On");
        // Colours that were never set are left out, while icon_path is written even when empty.
        QCOMPARE(compact(textOnly.toVariant()), QByteArray(R"({"icon_path":"","text":"On"})"));

        NodePropertyItem read;
        // Colours may be read as #rrggbb or by name but are written as #aarrggbb, so the opaque
        // alpha ff appears in front.
        read.fromVariant(jsonMap("{\"text\": \"Alarm\", \"background_color\": \"#ff0000\", \"foreground_color\": \"blue\"}"));
        QCOMPARE(compact(read.toVariant()),
                 QByteArray("{\"background_color\":\"#ffff0000\",\"foreground_color\":\"#ff0000ff\",\"icon_path\":\"\",\"text\":\"Alarm\"}"));
        QCOMPARE(read.background().color(), QColor(255, 0, 0));

        // reading keeps what the object does not mention; a colour that does
        // not parse is not turned into black
        const QIcon kept = solidIcon(Qt::green);
        read.setIcon(kept);
        read.setData(Qt::UserRole + 3, 42);
        read.fromVariant(jsonMap(R"({"background_color": "not a colour", "foreground_color": 12})"));
        // The text is the exception: the object does not mention it, yet it becomes empty, while
        // the icon, the other role and both colours stay.
        QCOMPARE(read.text(), QString());
        QCOMPARE(read.data(kIconPathRole), QVariant(QString()));
        QCOMPARE(read.icon().cacheKey(), kept.cacheKey());
        QCOMPARE(read.data(Qt::UserRole + 3), QVariant(42));
        QCOMPARE(read.background().color(), QColor(255, 0, 0));
        QCOMPARE(read.foreground().color(), QColor(0, 0, 255));

        read.setData(Qt::BackgroundRole, QStringLiteral("red"));
        QCOMPARE(read.background(), QBrush()); // not a brush
        read.clearData(Qt::BackgroundRole);
        QVERIFY(!read.data(Qt::BackgroundRole).isValid());
    }

    void iconPaths()
    {
        TempFolder temp;
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(temp.filePath("red.png")));
        const QString appDir = QCoreApplication::applicationDirPath();
        // A relative icon path counts from the program's folder and not from the current one, so
        // the temporary image is named from there.
        const QString relative = QDir(appDir).relativeFilePath(temp.filePath("red.png"));

        SystemModelColumn column;
        column.setIconPath(relative);
        QVERIFY(!column.icon().isNull());
        // The key stands for the loaded icon; finding it again below shows that the icon was not
        // replaced.
        const qint64 loaded = column.icon().cacheKey();
        QTest::ignoreMessage(QtWarningMsg, qPrintable("Cannot load pixmap from " + appDir + "/missing.png"));
        column.setIconPath("missing.png");
        QCOMPARE(column.iconPath(), QStringLiteral("missing.png"));
        QCOMPARE(column.icon().cacheKey(), loaded); // an unloadable path keeps the icon

        NodePropertyItem i;
        i.setIconPath(relative);
        QVERIFY(!i.icon().isNull());
        QTest::ignoreMessage(QtWarningMsg, qPrintable("Cannot load pixmap from " + appDir + "/missing.png"));
        i.setIconPath("missing.png");
        // Here the item differs from the column: it drops its old icon when the new path cannot be
        // loaded. Both remember the path itself.
        QVERIFY(i.icon().isNull());
        QCOMPARE(i.iconPath(), QStringLiteral("missing.png"));
    }

    void bindingToTheScheme()
    {
        GuiScheme scheme;
        scheme.deviceScheme()->addProperties({makeProperty("Zone")});
        // One entry for any node; the entry count tells below whether isApplicable got as far as
        // reading it.
        const QVariant data = QVariantList{QVariantMap{{"node", "5 ff ff ff"}, {"value", "1"}}};

        EnumeratedGenerator unbound;
        // No property of the scheme has this id, so the generator refuses before it looks at the
        // data.
        unbound.setId("Nope");
        QVERIFY(!unbound.isApplicable(scheme, data));
        QCOMPARE(unbound.entryCount(), 0); // data not read
        QVERIFY(!unbound.property());

        EnumeratedGenerator bound;
        bound.setId("Zone");
        QVERIFY(bound.isApplicable(scheme, data));
        QCOMPARE(bound.entryCount(), 1);
        QCOMPARE(bound.property(), scheme.deviceScheme()->property("Zone"));

        NodeNameGenerator names;
        // Needs no data, but takes the name store and the device scheme from the GUI scheme.
        QVERIFY(names.isApplicable(scheme, QVariant()));
        QCOMPARE(names.nodeNames(), scheme.nodeNames());
        QCOMPARE(names.deviceScheme(), scheme.deviceScheme());
        // Without a device scheme the name generator refuses, while the address generator still
        // applies.
        scheme.setDeviceScheme(DeviceSchemePtr());
        QVERIFY(!names.isApplicable(scheme, QVariant()));
        QVERIFY(NodeAddressGenerator().isApplicable(scheme, QVariant()));
        NodeStateGenerator state;
        state.setId("NodeState");
        QVERIFY(!state.isApplicable(scheme, QVariant()));
        QVERIFY(!state.toVariant().isValid());
    }

    void defaultItems()
    {
        DefaultGenerator generator;
        QCOMPARE(textOf(generator.itemForValue(kAnyNode, 5, QVariant())), QStringLiteral("5"));
        // An invalid new value means that no change is pending; a valid one is shown behind an
        // arrow.
        QCOMPARE(textOf(generator.itemForValue(kAnyNode, 5, 7)), QStringLiteral("5 -> 7"));
        QCOMPARE(textOf(generator.itemForValue(kAnyNode, QVariant(), QVariant())), QString());
        // a confirmed user value is looked up without its mark
        QCOMPARE(textOf(generator.itemForNodeValues(kAnyNode, QStringLiteral("12(*)"), QVariant(), QString())),
                 QStringLiteral("(*)12"));
    }

    void enumeratedTable()
    {
        EnumeratedGenerator generator;
        QVERIFY(generator.setEntry(kAnyNode, 1, item("Any")));
        QVERIFY(generator.setEntry(kTerminalKind, 1, item("Terminal")));
        QVERIFY(!generator.setEntry(kTerminalKind, 1, item("Second"))); // the first one stays
        QVERIFY(generator.setEntry(kTerminalKind, 0, item("Zero")));
        // The refused second entry is not counted. The order below does not follow the calls: the
        // terminal kind, type 3, comes before the any-node, type 5, and value 0 before 1.
        QCOMPARE(generator.entryCount(), 3);
        QCOMPARE(generator.entryAt(0).item.text(), QStringLiteral("Zero")); // by node, then value
        QCOMPARE(generator.entryAt(1).item.text(), QStringLiteral("Terminal"));
        QCOMPARE(generator.entryAt(2).item.text(), QStringLiteral("Any"));

        NodeId terminal = kTerminalKind;
        // The entry was made for the kind without an address, and a node with one still finds it.
        // A node of another kind falls back to the any-node entry.
        terminal.setAddress(7, 0);
        QCOMPARE(textOf(generator.itemForValue(terminal, 1, QVariant())), QStringLiteral("Terminal"));
        const NodeId other(NodeType::Channel, DeviceId(0x10, 3, 0));
        QCOMPARE(textOf(generator.itemForValue(other, 1, QVariant())), QStringLiteral("Any"));
        QCOMPARE(textOf(generator.itemForValue(other, 2, QVariant())), QStringLiteral("?2?"));
        // A value without an entry is shown in hex between question marks: 31 is 1f.
        QCOMPARE(textOf(generator.itemForValue(other, 31, QVariant())), QStringLiteral("?1f?"));
        // A list cannot be read as a value. itemForValue answers with a null pointer, and
        // itemForNodeValues turns that into an item with empty text.
        QCOMPARE(textOf(generator.itemForValue(other, QVariantList{1}, QVariant())), QStringLiteral("<none>"));
        QCOMPARE(textOf(generator.itemForNodeValues(other, QVariantList{1}, QVariant(), QString())), QString());

        const QByteArray written = compact(generator.toVariant());
        QCOMPARE(written, QByteArray(R"([{"node":"3 34 34 10","representation":{"icon_path":"","text":"Zero"},"value":"0"},)"
                                     R"({"node":"3 34 34 10","representation":{"icon_path":"","text":"Terminal"},"value":"1"},)"
                                     R"({"node":"5 ff ff ff","representation":{"icon_path":"","text":"Any"},"value":"1"}])"));
        // A fresh generator reads the written text and must write the same bytes again, so a save
        // and a load lose nothing.
        EnumeratedGenerator again;
        again.fromVariant(QJsonDocument::fromJson(written).toVariant());
        QCOMPARE(compact(again.toVariant()), written);

        // elements that are no objects are skipped, values that do not parse read 0
        again.fromVariant(QJsonDocument::fromJson(R"([7, "x", {"node": "junk", "value": "zz"}, {"value": "1ff"}])").toVariant());
        // The three earlier entries are gone and two of the four elements count. "junk" becomes
        // the any-node and "zz" value 0; values are read as hex, so "1ff" is 0x1ff and is cut to
        // 0xff.
        QCOMPARE(again.entryCount(), 2);
        QCOMPARE(again.entryAt(0).node.toString(), QStringLiteral("5 ff ff ff"));
        QCOMPARE(int(again.entryAt(0).value), 0);
        QCOMPARE(int(again.entryAt(1).value), 0xff); // the low 8 bits
    }

    void enumeratedTransition()
    {
        EnumeratedGenerator generator;
        generator.setEntry(kAnyNode, 1, item("A", Qt::yellow, Qt::blue));
        generator.setEntry(kAnyNode, 2, item("B", Qt::red, Qt::white));
        NodePropertyItem *shown = generator.itemForValue(kAnyNode, 1, 2);
        // A change joins both texts without spaces, and the colours are those of the old value.
        QCOMPARE(shown->text(), QStringLiteral("A->B"));
        QCOMPARE(shown->background().color(), QColor(Qt::yellow));
        QCOMPARE(shown->foreground().color(), QColor(Qt::blue));
        QVERIFY(shown->icon().isNull());
        delete shown;
        // The old value 7 has no entry, so the new one is shown alone.
        QCOMPARE(textOf(generator.itemForValue(kAnyNode, 7, 2)), QStringLiteral("B"));

        EnumeratedGenerator withIcons;
        NodePropertyItem a = item("A");
        a.setIcon(solidIcon(Qt::red));
        NodePropertyItem b = item("B");
        b.setIcon(solidIcon(Qt::blue));
        withIcons.setEntry(kAnyNode, 1, a);
        withIcons.setEntry(kAnyNode, 2, b);
        // The generator's own icon stands between the icons of the old and the new value.
        withIcons.setIcon(solidIcon(Qt::green));
        shown = withIcons.itemForValue(kAnyNode, 1, 2);
        // Three squares of 256 pixels side by side make 768. The old icon starts at x 0, the
        // generator's at 256 and the new one at 512, so the samples at 10, 266 and 522 each lie 10
        // pixels inside one of them.
        QCOMPARE(shown->icon().availableSizes(), QList<QSize>{QSize(768, 256)});
        const QImage image = shown->icon().pixmap(QSize(768, 256)).toImage();
        QCOMPARE(image.pixelColor(10, 10), QColor(Qt::red));
        QCOMPARE(image.pixelColor(266, 10), QColor(Qt::green));
        QCOMPARE(image.pixelColor(522, 10), QColor(Qt::blue));
        delete shown;
        // The new value 5 has no entry, so the old icon is passed on as it is and nothing is
        // joined.
        shown = withIcons.itemForValue(kAnyNode, 1, 5);
        QCOMPARE(shown->icon().cacheKey(), a.icon().cacheKey());
        delete shown;

        EnumeratedGenerator rotation;
        rotation.setId("AutoRotation");
        rotation.setEntry(kAnyNode, 0, item("Left"));
        rotation.setEntry(kAnyNode, 1, item("Right"));
        // With this id a new value without an entry still shows a change: 0 with 9 reads
        // "Left->Right" and 1 with 8 "Right->Left". With the id "Other" below, 1 with 9 shows the
        // old text only.
        QCOMPARE(textOf(rotation.itemForValue(kAnyNode, 0, 9)), QStringLiteral("Left->Right"));
        QCOMPARE(textOf(rotation.itemForValue(kAnyNode, 1, 8)), QStringLiteral("Right->Left"));
        generator.setId("Other");
        QCOMPARE(textOf(generator.itemForValue(kAnyNode, 1, 9)), QStringLiteral("A"));
    }

    void offReasons_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("foreground");
        QTest::newRow("0") << 0 << "Not installed" << QColor(0, 150, 0);
        QTest::newRow("0x11") << 0x11 << QString::fromUtf8("I\u2193, No connect") << QColor(Qt::black);
        // The reasons do not stand in bit order: 0x06 gives both P entries and 0x11 the first and
        // the last text, which leaves 0x08 for the second one.
        QTest::newRow("0x1f") << 0x1F << QString::fromUtf8("I\u2193, I\u2191, P\u2193, P\u2191, No connect")
                              << QColor(Qt::black);
        QTest::newRow("0x06") << 0x06 << QString::fromUtf8("P\u2193, P\u2191") << QColor(Qt::black);
        // The bits 0x20 and 0x40 name no reason, so the text is that of 0, but only 0 itself is
        // green.
        QTest::newRow("0x20") << 0x20 << "Not installed" << QColor(Qt::black);
        QTest::newRow("0x60") << 0x60 << "Not installed" << QColor(Qt::black);
    }

    void offReasons()
    {
        QFETCH(int, value);
        QFETCH(QString, text);
        QFETCH(QColor, foreground);
        EnumeratedGenerator generator;
        // With this id the list is no table of values. Only its first element counts, and of that
        // only the node and the background; its value and text are ignored, and the 128 entries
        // are generated.
        generator.setId("AutoOFF");
        generator.fromVariant(QJsonDocument::fromJson("[{\"node\": \"3 34 34 10\", \"value\": \"7\",\n"
"            \"representation\": {\"text\": \"ignored\", \"icon_path\": \"\", \"background_color\": \"#ffffffcc\"}},\n"
"            {\"node\": \"5 ff ff ff\", \"value\": \"1\", \"representation\": {\"text\": \"dropped\"}}]").toVariant());
        QCOMPARE(generator.entryCount(), 128);
        for (int i = 0; i < generator.entryCount(); ++i)
            QCOMPARE(generator.entryAt(i).node, kTerminalKind);
        const NodePropertyItem *found = generator.findItem(kTerminalKind, quint8(value));
        QVERIFY(found);
        QCOMPARE(found->text(), text);
        QCOMPARE(found->foreground().color(), foreground);
        QCOMPARE(found->background().color(), QColor(0xff, 0xff, 0xcc));
        // The second element named the any-node and was dropped, so no entry serves other nodes.
        QVERIFY(!generator.findItem(kAnyNode, quint8(value)));
    }

    void offReasonsWithoutFirstElement()
    {
        EnumeratedGenerator generator;
        generator.setId("AutoOFF");
        // Without a first element there is no node to generate entries for, so the count stays 0
        // instead of 128. Data that is no list ends the same way.
        generator.fromVariant(QVariantList());
        QCOMPARE(generator.entryCount(), 0);
        generator.fromVariant(QStringLiteral("junk"));
        QCOMPARE(generator.entryCount(), 0);
    }

    void workModeTimes_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("newValue");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("text");
        // The high byte 0x14 is 20. With bit 0x10 clear it counts tens of seconds, which gives
        // 200.
        QTest::newRow("tens of seconds") << QVariant(0x1403) << QVariant() << QString() << "A(200 sec)";
        // With bit 0x10 set the same 20 counts single seconds. The low four bits choose the entry,
        // so 0x13 leads to 3, "A".
        QTest::newRow("seconds") << QVariant(0x1413) << QVariant() << QString() << "A(20 sec)";
        // The low four bits are 0, so the 20 in the high byte is not shown.
        QTest::newRow("mode 0 has no time") << QVariant(0x1410) << QVariant() << QString() << "Zero";
        // With a high byte of 0 the whole low byte is the key, and 0x13 finds its own entry and
        // not the one for 3.
        QTest::newRow("no time bits") << QVariant(0x13) << QVariant() << QString() << "Low";
        // Each side has its own time: 0x1E is 30, and the low four bits of 0x12 lead to "B".
        QTest::newRow("pending") << QVariant(0x1413) << QVariant(0x1E12) << QString() << "A(20 sec)->B(30 sec)";
        // The value carries no time, so the one in the text already shown is kept.
        QTest::newRow("keeps shown suffix") << QVariant(0x13) << QVariant() << "Low(5 sec)" << "Low(5 sec)";
        // A shown text with an arrow stands for a change and has no time to keep, so the plain
        // entry text is used.
        QTest::newRow("shown with arrow") << QVariant(0x13) << QVariant() << "Low->A" << "Low";
        // 5123 is 0x1403 in decimal, the value of the first row. The mark is taken off for the
        // lookup and put in front of the text.
        QTest::newRow("marked") << QVariant("5123(*)") << QVariant() << QString() << "(*)A(200 sec)";
    }

    void workModeTimes()
    {
        QFETCH(QVariant, value);
        QFETCH(QVariant, newValue);
        QFETCH(QString, shown);
        QFETCH(QString, text);
        EnumeratedGenerator generator;
        generator.setProperty(makeProperty("CurrentWorkMode"));
        generator.setEntry(kAnyNode, 0, item("Zero"));
        generator.setEntry(kAnyNode, 2, item("B"));
        generator.setEntry(kAnyNode, 3, item("A"));
        // Has an entry beside 3, so the text tells which of the two keys was used.
        generator.setEntry(kAnyNode, 0x13, item("Low"));
        QCOMPARE(textOf(generator.itemForNodeValues(kAnyNode, value, newValue, shown)), text);
    }

    void ranges()
    {
        RangedIntegerGenerator generator;
        NodePropertyItem a = item("A", Qt::green, Qt::black);
        a.setIcon(solidIcon(Qt::green));
        // The ends are given in reverse; ValueRange puts them in order as 0 to 10.
        generator.addRange(ValueRange(10, 0), a);
        generator.addRange(ValueRange(11, 20), item("B", Qt::red));
        const struct
        {
            int value;
            QColor background;
        } cases[] = {{5, Qt::green}, {10, Qt::red}, {20, QColor()}, {-3, Qt::green}};
        // The results are those of taking the first stored end greater than the value: 5 finds 10
        // and is green, 10 finds 11 and is red, -3 finds 0 and is green, and 20 finds none and
        // gets no colour. An upper end thus no longer belongs to its own range.
        for (const auto &c : cases) {
            NodePropertyItem *shown = generator.itemForValue(kAnyNode, c.value, QVariant());
            QCOMPARE(shown->text(), QString::number(c.value));
            QCOMPARE(backgroundOf(*shown), c.background);
            delete shown;
        }
        NodePropertyItem *shown = generator.itemForValue(kAnyNode, 7, 9);
        // The text shows both values; the colours and the icon are those of range A, in which both
        // lie.
        QCOMPARE(shown->text(), QStringLiteral("7 -> 9"));
        QCOMPARE(shown->foreground().color(), QColor(Qt::black));
        QCOMPARE(shown->icon().cacheKey(), a.icon().cacheKey());
        delete shown;
        // Without a current value there is no item, even when a new value is pending.
        QVERIFY(!generator.itemForValue(kAnyNode, QVariant(), 1));

        RangedIntegerGenerator shared;
        shared.addRange(ValueRange(0, 10), item("A"));
        shared.addRange(ValueRange(10, 20), item("B"));
        // Each end is stored once under its number, so the range added last wins the shared 10. In
        // the enumerated table the first entry stays.
        QCOMPARE(shared.items().at(10).text(), QStringLiteral("B"));

        const QByteArray written = compact(shared.toVariant());
        QCOMPARE(written, QByteArray(R"({"0":{"icon_path":"","text":"A"},"10":{"icon_path":"","text":"B"},)"
                                     R"("20":{"icon_path":"","text":"B"}})"));
        RangedIntegerGenerator again;
        // The map hands its keys over in text order, so "0" is read before "x".
        again.fromVariant(QJsonDocument::fromJson(R"({"x": {"text": "junk"}, "0": {"text": "zero"}, "-5": {"text": "m"}})")
                              .object()
                              .toVariantMap());
        QCOMPARE(again.items().size(), std::size_t(2)); // "x" reads 0, which "0" already holds
        QCOMPARE(again.items().at(-5).text(), QStringLiteral("m"));
        QCOMPARE(again.items().at(0).text(), QStringLiteral("zero"));
    }

    void byteStrings_data()
    {
        QTest::addColumn<QByteArray>("deviceId");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        auto bytes = [](std::initializer_list<unsigned char> list) { return QVariant::fromValue(Bytes(list)); };
        // The table has a text for 3, but an empty one, which is shown as if there were none. Each
        // code of a byte string is followed by a space.
        QTest::newRow("plain") << QByteArray("10 3 0") << bytes({1, 2, 3}) << "A B ?3? ";
        // A single byte is shown without the space.
        QTest::newRow("single byte") << QByteArray("10 3 0") << QVariant::fromValue(uchar(2)) << "B";
        // 258 is 0x102, and only its low byte 2 is looked up.
        QTest::newRow("integer") << QByteArray("10 3 0") << QVariant(258) << "B";
        QTest::newRow("byte array") << QByteArray("10 3 0") << QVariant(QByteArray("\x01\x0b", 2)) << "A Eleven ";
        QTest::newRow("invalid") << QByteArray("10 3 0") << QVariant() << "";
        // For this device id each byte holds two codes, the low four bits first: 0x21 gives 1 and
        // 2, 0xF3 gives 3, and the digits F show nothing.
        QTest::newRow("nibbles 34") << QByteArray("34 34 10") << bytes({0x21, 0xF3, 0xFF}) << "A B ?3? ";
        // The low digit F comes first, and the 1 behind it is not shown.
        QTest::newRow("nibbles 33") << QByteArray("33 34 10") << bytes({0x1F}) << "";
        // Where bytes are split into digits only the vector type is read; 0x21 would otherwise
        // give "A B ".
        QTest::newRow("nibbles, no vector") << QByteArray("33 34 10") << QVariant(QByteArray("\x21")) << "";
        // For this device id three codes change places before the lookup: 0D is looked up as b, 0C
        // as a and 0B as c, while 1 stays as it is.
        QTest::newRow("swapped") << QByteArray("32 34 10") << bytes({0x0D, 0x0C, 0x0B, 1}) << "Eleven ?a? ?c? A ";
        // Here the table is not used. Codes with a symbol stand in parentheses, and a set bit 0x80
        // adds a second pair, so 0x8C is 0x0C shown twice enclosed. A code without a symbol is
        // shown in hex.
        QTest::newRow("symbols") << QByteArray("35 35 10") << bytes({0x01, 0x8C, 0x2A})
                                 << QString::fromUtf8("(1) ((\u25B2)) (0x2a) ");
        QTest::newRow("more symbols") << QByteArray("35 35 10") << bytes({0x0A, 0x0B, 0x0D, 0x89, 0x8D, 0x8E})
                                      << QString::fromUtf8("(i) (#) (\u25B2\u2302) ((9)) ((\u25B2\u2302)) (0x8e) ");
    }

    void byteStrings()
    {
        QFETCH(QByteArray, deviceId);
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        ByteArrayGenerator generator;
        // The keys are hex, so "b" is 11.
        generator.fromVariant(QJsonDocument::fromJson(R"({"1": "A", "2": "B", "b": "Eleven", "3": ""})").toVariant());
        const NodeId node(NodeType::Channel, DeviceId(QString::fromLatin1(deviceId)));
        // Each row passes 5 as the new value, and no expected text shows it.
        QCOMPARE(textOf(generator.itemForValue(node, value, 5)), text);
    }

    void byteCodeTable()
    {
        ByteArrayGenerator generator;
        // Keys are read as hex and cut to one byte: "1ff" becomes 0xff, and "zz", which does not
        // parse, becomes 0. They are written back in lower case.
        generator.fromVariant(QJsonDocument::fromJson(R"({"1ff": "low byte", "zz": "zero", "A": "ten"})").toVariant());
        QCOMPARE(generator.codeText(0xff), QStringLiteral("low byte"));
        QCOMPARE(generator.codeText(0), QStringLiteral("zero"));
        QCOMPARE(generator.codeText(7), QStringLiteral("?7?"));
        QCOMPARE(compact(generator.toVariant()), QByteArray(R"({"0":"zero","a":"ten","ff":"low byte"})"));
    }

    void jointEntries()
    {
        JointItemsGenerator generator;
        generator.fromVariant(QJsonDocument::fromJson(R"({"representation_data": {
            "4 10 3 0": ["First", "Second"], "4 1f ff ff": ["ClassFirst", "ClassSecond"],
            "3 10 3 0": ["TerminalFirst", "TerminalSecond"], "4 20 1 0": ["Only one"],
            "4 30 1 0": ["A", "B", "C"], "4 40 1 0": "text"}})").toVariant());
        // Six keys, three entries: a key counts only with a list of exactly two ids, so the lists
        // of one and of three and the plain text are dropped.
        QCOMPARE(generator.entries().size(), std::size_t(3));

        // The address 2 behind the device id does not hinder the match.
        const JointItemsEntry *entry = generator.findEntry(NodeId(QStringLiteral("4 10 3 0 2")));
        QVERIFY(entry);
        QCOMPARE(entry->firstPropertyId, QStringLiteral("First"));
        // 10 3 1 has no entry of its own, so the one for its whole class, 1f ff ff, is used.
        entry = generator.findEntry(NodeId(QStringLiteral("4 10 3 1 0")));
        QVERIFY(entry);
        QCOMPARE(entry->firstPropertyId, QStringLiteral("ClassFirst")); // never the terminal's
        // Its own key was dropped above, and there is no entry for its class or for any node.
        QVERIFY(!generator.findEntry(NodeId(QStringLiteral("4 20 1 0 1"))));
        QCOMPARE(generator.findEntry(NodeId(QStringLiteral("3 10 3 0")))->firstPropertyId,
                 QStringLiteral("TerminalFirst"));
        // The ids follow the order of the nodes and not of the text: type 3 before type 4, and 10
        // before 1f.
        QCOMPARE(generator.usedPropertyIds(), QStringList({"TerminalFirst", "TerminalSecond", "First", "Second",
                                                           "ClassFirst", "ClassSecond"}));

        // a node id that does not parse stands for any node; the first key stays
        generator.fromVariant(QJsonDocument::fromJson(R"({"representation_data": {
            "junk": ["Any", "Any2"], "5 ff ff ff": ["Default", "Default2"]}})").toVariant());
        // Both keys stand for the any-node. The map sorts digits before letters, so "5 ff ff ff"
        // is read first and "junk" finds the place taken.
        QCOMPARE(generator.entries().size(), std::size_t(1));
        QCOMPARE(generator.findEntry(NodeId(QStringLiteral("4 20 1 0")))->secondPropertyId, QStringLiteral("Default2"));

        generator.fromVariant(QJsonDocument::fromJson(R"({"4 10 3 0": ["First", "Second"]})").toVariant());
        QVERIFY(generator.entries().empty()); // the table itself, not an entry
        QCOMPARE(compact(generator.toVariant()), QByteArray("{}"));
    }

    void jointResolvesColumns()
    {
        GuiScheme scheme;
        for (const char *id : {"NodeName", "Zone", "Battery"}) {
            auto column = std::make_shared<SystemModelColumn>();
            column->setId(id);
            scheme.columns().push_back(column);
        }
        QCOMPARE(scheme.columnIndex("Battery"), 2);
        // Ids are compared with case, and a missing column gives the number of columns, 3, instead
        // of -1.
        QCOMPARE(scheme.columnIndex("battery"), 3);
        JointItemsGenerator generator;
        QVERIFY(generator.isApplicable(scheme, QJsonDocument::fromJson(
            R"({"representation_data": {"4 10 3 0": ["Battery", "Gone"]}})").toVariant()));
        const JointItemsEntry &entry = generator.entries().begin()->second;
        QCOMPARE(entry.firstColumn, 2);
        // Here a missing column is stored as -1, so the entry is kept and the user of the index
        // has to test it.
        QCOMPARE(entry.secondColumn, -1);
        QVERIFY(!generator.property());
        // The table is written bare, while reading expects it inside representation_data.
        QCOMPARE(compact(generator.toVariant()), QByteArray(R"({"4 10 3 0":["Battery","Gone"]})"));
    }

    void stateIcons_data()
    {
        // type is the number of a NodeType: 0 system, 1 hub, 2 coordinator, 3 terminal, 4 channel.
        // The state texts give their length because they contain zero bytes, at which they would
        // otherwise end.
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("state");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("icon"); // -1 a null icon, -2 no icon at all
        // The hub rows run by rank: each clears the byte that decided the row before, so disabled
        // beats stopped, and stopped beats refresh.
        QTest::newRow("hub disabled wins") << 1 << QByteArray("\x01\x01\x00\x00\x00\x01", 6) << 0 << int(StateIcon::DisabledPort);
        QTest::newRow("hub stopped") << 1 << QByteArray("\x01\x00\x00\x00\x00\x01", 6) << 0 << int(StateIcon::StopPort);
        QTest::newRow("hub refresh") << 1 << QByteArray("\x01\x00\x00\x00\x00\x00", 6) << 0 << int(StateIcon::Refresh);
        QTest::newRow("hub idle") << 1 << QByteArray(6, '\0') << 0 << -1;
        // Counting bytes from 0, byte 4 means firmware. Without it, byte 2 alone means that the
        // survey has stopped, bytes 2 and 3 together mean connect, and byte 3 alone gives a null
        // icon.
        QTest::newRow("coordinator firmware") << 2 << QByteArray("\x00\x00\x01\x00\x01\x00", 6) << 0 << int(StateIcon::Firmware);
        QTest::newRow("coordinator survey stopped") << 2 << QByteArray("\x00\x00\x01\x00\x00\x00", 6) << 0
                                                    << int(StateIcon::SurveyStopped);
        QTest::newRow("coordinator connect") << 2 << QByteArray("\x00\x00\x01\x01\x00\x00", 6) << 0 << int(StateIcon::Connect);
        QTest::newRow("coordinator default") << 2 << QByteArray("\x00\x00\x00\x01\x00\x00", 6) << 0 << -1;
        // In this row and the next the state bytes are all zero; the status is 0 for the good icon
        // and 1 for the inaccessible one.
        QTest::newRow("terminal ok") << 3 << QByteArray(6, '\0') << 0 << int(StateIcon::Ok);
        QTest::newRow("channel inaccessible") << 4 << QByteArray(6, '\0') << 1 << int(StateIcon::Inaccessible);
        // The system row gets no icon even with all its bytes set.
        QTest::newRow("system") << 0 << QByteArray(6, '\x01') << 1 << -2;
    }

    void stateIcons()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, state);
        QFETCH(int, status);
        QFETCH(int, icon);
        NodeStateGenerator generator;
        // All eight icons must be real ones, because null icons have equal keys and the comparison
        // below would then prove nothing.
        for (int i = 0; i < 8; ++i)
            QVERIFY(!generator.stateIcon(StateIcon(i)).isNull());
        NodeStateBytes bytes;
        // std::copy does not check the room, so a row must not be longer than NodeStateBytes.
        std::copy(state.begin(), state.end(), bytes.begin());
        std::unique_ptr<NodePropertyItem> made(generator.itemForState(NodeType::Type(type), bytes, status));
        QVERIFY(made);
        // A role that holds a null icon and a missing role look the same through icon(); hasData
        // tells them apart.
        if (icon == -2) {
            QVERIFY(!made->hasData(Qt::DecorationRole));
        } else if (icon == -1) {
            QVERIFY(made->hasData(Qt::DecorationRole));
            QVERIFY(made->icon().isNull());
        } else {
            QCOMPARE(made->icon().cacheKey(), generator.stateIcon(StateIcon(icon)).cacheKey());
        }
    }

    void nodeNames()
    {
        GuiScheme scheme;
        auto security = std::make_shared<ChannelDescription>();
        security->setId("SecurityChannel");
        security->setDeviceId(DeviceId(0x10, 3, 0));
        scheme.deviceScheme()->setChannels({security});
        auto smoke = std::make_shared<TerminalDescription>();
        smoke->setId("SmokeDetector");
        // The same device id as the channel above, so only the node type tells which name is
        // meant.
        smoke->setDeviceId(DeviceId(0x10, 3, 0));
        scheme.deviceScheme()->setTerminals({smoke});
        scheme.nodeNames()->setName(NodeNameKey(NodeType::Channel, "SecurityChannel", 1), "Window");
        scheme.nodeNames()->setName(NodeNameKey(NodeType::Terminal, "SmokeDetector"), "Hall");
        // This key has no description id and names its node directly; the scheme has no
        // description for 20 1 0.
        NodeNameKey own(NodeType::Channel, QString(), 0);
        own.nodeId = NodeId(QStringLiteral("4 20 1 0"));
        scheme.nodeNames()->setName(own, "Own relay");

        NodeNameGenerator generator;
        QVERIFY(generator.isApplicable(scheme, QVariant()));
        // The last argument is the node's own value: a coordinator shows it as a number in a
        // generated name, a hub shows it unchanged.
        QCOMPARE(generator.nodeName(NodeType::Coordinator, kAnyNode, 0, 3), QStringLiteral("Coordinator #3"));
        QCOMPARE(generator.nodeName(NodeType::Hub, kAnyNode, 0, QStringLiteral("COM4")), QStringLiteral("COM4"));
        QCOMPARE(generator.nodeName(NodeType::None, kAnyNode, 0, 1), QStringLiteral("?"));
        // The 1 after the node is the channel index and has to equal the one in the stored key.
        QCOMPARE(generator.nodeName(NodeType::Channel, NodeId(QStringLiteral("4 10 3 0")), 1, 1), QStringLiteral("Window"));
        QCOMPARE(generator.nodeName(NodeType::Terminal, NodeId(QStringLiteral("3 10 3 0")), 0, 5), QStringLiteral("Hall"));
        QCOMPARE(generator.nodeName(NodeType::Channel, NodeId(QStringLiteral("4 20 1 0")), 0, 1), QStringLiteral("Own relay"));
        // no name anywhere: the device id
        QCOMPARE(generator.nodeName(NodeType::Channel, NodeId(QStringLiteral("4 21 1 0")), 2, 1), QStringLiteral("21 1 0"));
    }
};

// The moc output is included below because a class with Q_OBJECT that is defined in a source file
// needs it in the same file.
CORVALDE_TEST_MAIN(TestSchemixColumns)
#include "tst_schemix_columns.moc"
