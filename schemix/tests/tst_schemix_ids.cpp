/*
 * Checks the text forms, bit fields, comparison, ordering and hashing of DeviceId and NodeId,
 * along with the channel class lookups and the metatype registration. Qt Test pairs a slot with
 * the `_data` slot of the same name and runs it once for each row, so a new case usually needs
 * just a new row. Expected hashes are stored as literals and are also recomputed by the local FNV
 * helper, which keeps them independent of the code being tested. Rows share no state, since each
 * run builds its ids afresh.
 */
#include <QMetaType>
#include <QVariant>

#include "schemix/scheme/deviceid.h"
#include "schemix/scheme/nodeid.h"
#include "schemix/scheme/schememetatypes.h"
#include "testing/support/testmain.h"

using cc::DeviceId;
using cc::NodeId;
namespace NodeType = cc::NodeType;

namespace {
// FNV-1a written out byte by byte, apart from the code under test.
quint32 referenceFnv(const QByteArray &bytes)
{
    // Held in 64 bits so the product cannot overflow before it is reduced: a value below 2^32
    // times a factor below 2^25 stays under 2^57.
    quint64 h = 2166136261u;
    for (const char c : bytes) {
        // Plain char may be signed; without the cast a byte such as 0xFF would be sign-extended
        // and flip the upper bits of h as well.
        h ^= quint8(c);
        h = (h * 16777619u) % 4294967296u;
    }
    return quint32(h);
}

// Shifting fixes the byte order whatever the host's endianness: 0x10C becomes 0C 01 00 00.
QByteArray littleEndian(quint32 v)
{
    QByteArray bytes;
    for (int i = 0; i < 4; ++i)
        bytes.append(char((v >> (8 * i)) & 0xFF));
    return bytes;
}
} // namespace

class TestSchemixIds : public QObject
{
    Q_OBJECT
private slots:
    void deviceIdFromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("b0");
        QTest::addColumn<int>("b1");
        QTest::addColumn<int>("b2");
        // A false here means only that the fast parser refuses the text; the QString constructor
        // may still read it, as in the "prefixed part" row.
        QTest::addColumn<bool>("plain"); // read by fromPlainHex too
        QTest::newRow("three parts") << "10 3 0" << 0x10 << 0x03 << 0x00 << true;
        QTest::newRow("upper case") << "1A B 0C" << 0x1A << 0x0B << 0x0C << true;
        // The second blank leaves an empty part between the separators, so the count is no longer
        // three and all bytes become 0xFF.
        QTest::newRow("two blanks") << "10  3 0" << 0xFF << 0xFF << 0xFF << false;
        QTest::newRow("leading blank") << " 10 3 0" << 0xFF << 0xFF << 0xFF << false;
        QTest::newRow("trailing blank") << "10 3 0 " << 0xFF << 0xFF << 0xFF << false;
        QTest::newRow("two parts") << "10 3" << 0xFF << 0xFF << 0xFF << false;
        QTest::newRow("four parts") << "10 3 0 1" << 0xFF << 0xFF << 0xFF << false;
        QTest::newRow("empty") << "" << 0xFF << 0xFF << 0xFF << false;
        // A part that is not hex reads as 0 and the other parts are kept, whereas a wrong number
        // of parts gives ff ff ff.
        QTest::newRow("bad part") << "zz 1 2" << 0x00 << 0x01 << 0x02 << false;
        // Values wider than a byte are cut, not rejected: 0x1ff & 0xFF is 0xFF.
        QTest::newRow("low 8 bits") << "1ff 0 0" << 0xFF << 0x00 << 0x00 << true;
        QTest::newRow("eight digits") << "ffffff10 0 1" << 0x10 << 0x00 << 0x01 << true;
        QTest::newRow("prefixed part") << "0x10 0 1" << 0x10 << 0x00 << 0x01 << false;
    }
    void deviceIdFromText()
    {
        QFETCH(QString, text);
        QFETCH(int, b0);
        QFETCH(int, b1);
        QFETCH(int, b2);
        QFETCH(bool, plain);
        const DeviceId id(text);
        QCOMPARE(int(id.b0()), b0);
        QCOMPARE(int(id.b1()), b1);
        QCOMPARE(int(id.b2()), b2);
        const QByteArray latin1 = text.toLatin1();
        DeviceId fast;
        // Refused text is checked through the return value alone; what is left in fast is compared
        // only when parsing succeeds.
        QCOMPARE(DeviceId::fromPlainHex(latin1.constData(), latin1.size(), &fast), plain);
        if (plain)
            QVERIFY(fast == id);
    }

    void deviceIdText_data()
    {
        QTest::addColumn<DeviceId>("id");
        QTest::addColumn<QString>("text");
        QTest::newRow("default") << DeviceId() << "ff ff ff";
        QTest::newRow("no leading zeros") << DeviceId(0x10, 0x03, 0x00) << "10 3 0";
        QTest::newRow("letters") << DeviceId(0x0A, 0x0B, 0x0C) << "a b c";
        QTest::newRow("zeros") << DeviceId(0, 0, 0) << "0 0 0";
    }
    void deviceIdText()
    {
        QFETCH(DeviceId, id);
        QFETCH(QString, text);
        QCOMPARE(id.toString(), text);
        // Reading the text back must give the same id, so writing without leading zeros loses
        // nothing.
        QCOMPARE(DeviceId(text), id);
    }

    void deviceIdFields()
    {
        DeviceId id(0x0F, 0x00, 0x00);
        // The class is the high nibble of b0 with the low nibble cleared, so 0x0F gives 0x00 and
        // 0x4A gives 0x40. A nibble outside the known classes, such as the 5 in 0x5A, gives 0xFF.
        QCOMPARE(int(id.channelClass()), 0x00);
        QCOMPARE(int(DeviceId(0x4A, 0, 0).channelClass()), 0x40);
        QCOMPARE(int(DeviceId(0x5A, 0, 0).channelClass()), 0xFF);
        QCOMPARE(int(DeviceId(0xFA, 0, 0).channelClass()), 0xFF);

        DeviceId c(0x1F, 0xFF, 0xFF);
        // Only the high nibble of b0 is replaced: 0x1F turns into 0x2F and the version nibble F
        // survives.
        c.setChannelClass(0x20);
        QCOMPARE(c, DeviceId(0x2F, 0xFF, 0xFF));

        DeviceId v(0x25, 0x00, 0x00);
        v.setVersion(0x0C);
        QCOMPARE(v, DeviceId(0x2C, 0, 0));
        QCOMPARE(int(v.version()), 0x0C);

        DeviceId s(0x00, 0x3A, 0x00);
        // The subtype sits in the high nibble of b1, above the four flags, so 0x3A becomes 0x7A
        // with the low A untouched.
        s.setSubtype(0x07);
        QCOMPARE(s, DeviceId(0, 0x7A, 0));
        QCOMPARE(int(s.subtype()), 7);
        s.setSubtype(0x1F); // only the low nibble fits
        QCOMPARE(int(s.b1()), 0xFA);

        DeviceId f(0x00, 0x00, 0x00);
        // The flags take bits 0 to 3 of b1 in the order set here. The same id is carried on
        // through the steps, so each expected byte also proves that the earlier flags were kept.
        f.setBackupPower(true);
        QCOMPARE(int(f.b1()), 0x01);
        f.setExternalPower(true);
        QCOMPARE(int(f.b1()), 0x03);
        f.setSoundIndication(true);
        QCOMPARE(int(f.b1()), 0x07);
        f.setAlwaysConnected(true);
        QCOMPARE(int(f.b1()), 0x0F);
        // Clearing bit 1 must leave its neighbours alone: 0x0F becomes 0x0D.
        f.setExternalPower(false);
        QCOMPARE(int(f.b1()), 0x0D);
        QVERIFY(f.backupPower() && !f.externalPower() && f.soundIndication() && f.alwaysConnected());
        f.setCharacteristic(0x42);
        QCOMPARE(int(f.characteristic()), 0x42);
        // b0 is the most significant of the three bytes: 00, 0D, 42 packs to 0x000D42.
        QCOMPARE(f.toUInt(), 0x000D42u);
    }

    void deviceIdValidityAndOrder()
    {
        QVERIFY(!DeviceId().isValid());
        // A b1 of 0xFF makes the id invalid even when the other bytes are ordinary; 0xFE is still
        // accepted.
        QVERIFY(!DeviceId(0x10, 0xFF, 0x00).isValid());
        QVERIFY(DeviceId(0x10, 0xFE, 0x00).isValid());
        QVERIFY(DeviceId(0x10, 0x03, 0x00) == DeviceId(0x10, 0x03, 0x00));
        QVERIFY(DeviceId(0x10, 0x03, 0x00) != DeviceId(0x10, 0x03, 0x01));
        // b0 decides first, then b1, then b2, so a larger later byte never outweighs an earlier
        // one.
        QVERIFY(DeviceId(0x0F, 0xFF, 0xFF) < DeviceId(0x10, 0x00, 0x00));
        QVERIFY(DeviceId(0x10, 0x00, 0xFF) < DeviceId(0x10, 0x01, 0x00));
        QVERIFY(!(DeviceId(0x10, 0x01, 0x00) < DeviceId(0x10, 0x01, 0x00)));
        QVERIFY(DeviceId(0x7F, 0xFF, 0xFF) < DeviceId(0x80, 0, 0)); // unsigned bytes
    }

    void deviceIdHash_data()
    {
        QTest::addColumn<DeviceId>("id");
        QTest::addColumn<quint32>("key");
        QTest::addColumn<quint32>("hash");
        // key = (((b0 << 2) | b1) << 2) | b2, hash = FNV-1a of its four bytes
        QTest::newRow("10 03 00") << DeviceId(0x10, 0x03, 0x00) << 0x10Cu << 0x4D603E0Eu;
        // The shifts are narrower than a byte, so fields overlap. 10 03 00 gives 0x40 | 3 = 0x43,
        // then 0x10C; 10 00 0c gives 0x40, then 0x100 | 0x0C = 0x10C. Unequal ids can thus share a
        // hash, and a lookup still has to compare with ==.
        QTest::newRow("10 00 0c collides") << DeviceId(0x10, 0x00, 0x0C) << 0x10Cu << 0x4D603E0Eu;
        QTest::newRow("ff ff ff") << DeviceId() << 0xFFFu << 0x91D89C0Bu;
        QTest::newRow("00 00 00") << DeviceId(0, 0, 0) << 0x0u << 0x4B95F515u;
        QTest::newRow("20 01 00") << DeviceId(0x20, 0x01, 0x00) << 0x204u << 0x8D17923Bu;
    }
    void deviceIdHash()
    {
        QFETCH(DeviceId, id);
        QFETCH(quint32, key);
        QFETCH(quint32, hash);
        // Tests the row's own literals before the library, so a mistyped key or hash shows up
        // here.
        QCOMPARE(referenceFnv(littleEndian(key)), hash);
        // the closed form for keys below 2^16
        const quint32 closed = quint32(((quint64((0x811C9DC5u ^ (key & 0xFF)) * 0x01000193u) % 4294967296u
                                         ^ (key >> 8)) * 0x3EE6B34Bu) % 4294967296u);
        // With the top two key bytes zero, their XOR steps change nothing, and the last three
        // multiplications by 0x01000193 fold into one by its cube modulo 2^32, 0x3EE6B34B. The
        // largest possible key is 0xFFF, so the 2^16 limit holds for each id.
        QCOMPARE(closed, hash);
        QCOMPARE(cc::deviceIdHash(id), hash);
    }

    void channelClasses_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("system") << 0 << 0x00 << "System";
        QTest::newRow("security") << 1 << 0x10 << "Security";
        QTest::newRow("executive") << 2 << 0x20 << "Executive";
        QTest::newRow("interface") << 3 << 0x30 << "Interface";
        QTest::newRow("analog") << 4 << 0x40 << "Analog";
    }
    void channelClasses()
    {
        QFETCH(int, index);
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(int(cc::channelClassFromIndex(index)), code);
        QCOMPARE(cc::channelClassIndex(cc::DeviceType(code)), index);
        QCOMPARE(cc::channelClassText(cc::DeviceType(code)), text);
        QCOMPARE(int(cc::channelClassFromText(text)), code);
        // Names match without regard to case, in both directions from the stored spelling.
        QCOMPARE(int(cc::channelClassFromText(text.toLower())), code);
        QCOMPARE(int(cc::channelClassFromText(text.toUpper())), code);
    }
    // Each lookup has its own miss value: 0xFF for a code, -1 for an index and "Unknown" for a
    // text.
    void channelClassMisses()
    {
        QCOMPARE(int(cc::channelClassFromIndex(5)), 0xFF);
        QCOMPARE(int(cc::channelClassFromIndex(-1)), 0xFF);
        QCOMPARE(cc::channelClassIndex(0x50), -1);
        // The code must be a bare class with a zero low nibble; a full b0 such as 0x11 is not
        // masked by the lookup.
        QCOMPARE(cc::channelClassIndex(0x11), -1);
        QCOMPARE(cc::channelClassIndex(0xFF), -1);
        QCOMPARE(cc::channelClassText(0x50), QStringLiteral("Unknown"));
        QCOMPARE(cc::channelClassText(0xFF), QStringLiteral("Unknown"));
        // The whole name has to match: neither a prefix nor a name with a leading blank is
        // accepted.
        QCOMPARE(int(cc::channelClassFromText(QStringLiteral("Securit"))), 0xFF);
        QCOMPARE(int(cc::channelClassFromText(QStringLiteral(" Security"))), 0xFF);
        QCOMPARE(int(cc::channelClassFromText(QStringLiteral("Unknown"))), 0xFF);
    }

    void nodeIdFromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("type");
        QTest::addColumn<DeviceId>("id");
        QTest::addColumn<int>("index");
        // The parts are type, three id bytes and an optional index; with four parts the index
        // stays 0xFF.
        QTest::newRow("terminal") << "3 10 3 0" << 3 << DeviceId(0x10, 3, 0) << 0xFF;
        QTest::newRow("channel") << "4 10 3 0 2" << 4 << DeviceId(0x10, 3, 0) << 2;
        // Blanks at the ends are dropped here, unlike in DeviceId text, where they spoil the part
        // count.
        QTest::newRow("trimmed") << "  4 10 3 0 a " << 4 << DeviceId(0x10, 3, 0) << 0x0A;
        // An unreadable type gives type 0 with a default id, while a wrong part count gives the
        // default type 5.
        QTest::newRow("bad type") << "x 10 3 0" << 0 << DeviceId() << 0xFF;
        QTest::newRow("three parts") << "3 10 3" << 5 << DeviceId() << 0xFF;
        QTest::newRow("six parts") << "4 10 3 0 2 1" << 5 << DeviceId() << 0xFF;
        // The empty part counts and reads as 0, making five parts: 3, 10, empty, 3, 0. The id
        // therefore shifts to 10 00 03 and the final 0 lands in the index.
        QTest::newRow("inner double blank") << "3 10  3 0" << 3 << DeviceId(0x10, 0, 3) << 0x00;
        QTest::newRow("low 8 bits") << "4 110 3 0 1ff" << 4 << DeviceId(0x10, 3, 0) << 0xFF;
    }
    void nodeIdFromText()
    {
        QFETCH(QString, text);
        QFETCH(int, type);
        QFETCH(DeviceId, id);
        QFETCH(int, index);
        const NodeId node(text);
        QCOMPARE(int(node.type()), type);
        QCOMPARE(node.deviceId(), id);
        QCOMPARE(int(node.index()), index);
        // The text carries no address, so parsing must leave it at 0xFF.
        QCOMPARE(int(node.address()), 0xFF);
    }
    void nodeIdWrongPart()
    {
        // Must be set up before the parse that emits the message; Qt Test fails the case if the
        // expected message never arrives.
        QTest::ignoreMessage(QtDebugMsg, "Wrong string \"3 10 3 q\"");
        const NodeId node(QStringLiteral("3 10 3 q"));
        QCOMPARE(int(node.type()), 3);
        QCOMPARE(node.deviceId(), DeviceId(0x10, 0x03, 0x00));
    }

    void nodeIdText_data()
    {
        QTest::addColumn<NodeId>("node");
        QTest::addColumn<QString>("text");
        NodeId channel(NodeType::Channel, DeviceId(0x10, 3, 0));
        channel.setAddress(7, 2);
        NodeId hub(NodeType::Hub, DeviceId(0x0A, 0xBC, 0x0D));
        hub.setAddress(0x21);
        QTest::newRow("terminal") << NodeId(NodeType::Terminal, DeviceId(0x10, 3, 0)) << "3 10 3 0";
        QTest::newRow("channel") << channel << "4 10 3 0 2";
        QTest::newRow("hub, address not written") << hub << "1 a bc d";
        QTest::newRow("default") << NodeId() << "5 ff ff ff";
    }
    void nodeIdText()
    {
        QFETCH(NodeId, node);
        QFETCH(QString, text);
        QCOMPARE(node.toString(), text);
        const NodeId back(text);
        // Passes for rows with an address, though the text drops it, because equality ignores the
        // address.
        QVERIFY(back == node);
        // Compared separately, since == treats index 0xFF as a wildcard and would hide an index
        // lost on the way.
        QCOMPARE(int(back.index()), int(node.index()));
    }

    void nodeIdEquality_data()
    {
        QTest::addColumn<NodeId>("a");
        QTest::addColumn<NodeId>("b");
        QTest::addColumn<bool>("equal");
        const DeviceId d(0x10, 3, 0);
        auto make = [](NodeType::Type t, DeviceId id, quint8 address, quint8 index) {
            NodeId n(t, id);
            n.setAddress(address, index);
            return n;
        };
        QTest::newRow("address ignored") << make(NodeType::Channel, d, 1, 2) << make(NodeType::Channel, d, 9, 2) << true;
        // The wildcard makes equality non-transitive: indexes 1 and 2 both equal 0xFF but not each
        // other.
        QTest::newRow("index ff wildcard") << make(NodeType::Channel, d, 1, 2) << make(NodeType::Channel, d, 1, 0xFF) << true;
        QTest::newRow("wildcard other side") << make(NodeType::Channel, d, 1, 0xFF) << make(NodeType::Channel, d, 1, 2) << true;
        QTest::newRow("indexes differ") << make(NodeType::Channel, d, 1, 1) << make(NodeType::Channel, d, 1, 2) << false;
        QTest::newRow("types differ") << make(NodeType::Channel, d, 1, 0xFF) << make(NodeType::Terminal, d, 1, 0xFF) << false;
        QTest::newRow("ids differ") << make(NodeType::Channel, d, 1, 0xFF)
                                    << make(NodeType::Channel, DeviceId(0x10, 3, 1), 1, 0xFF) << false;
    }
    void nodeIdEquality()
    {
        QFETCH(NodeId, a);
        QFETCH(NodeId, b);
        QFETCH(bool, equal);
        QCOMPARE(a == b, equal);
        QCOMPARE(a != b, !equal);
        // Equal nodes may differ in address or index, so the hash has to leave both out.
        if (equal)
            QCOMPARE(cc::nodeIdHash(a), cc::nodeIdHash(b));
    }

    void nodeIdSetAddress()
    {
        NodeId n(NodeType::Channel, DeviceId(0x10, 3, 0));
        n.setAddress(4, 3);
        // An index of 0xFF means "keep the present one": the address moves to 5 while the index
        // stays 3.
        n.setAddress(5, 0xFF);
        QCOMPARE(int(n.address()), 5);
        QCOMPARE(int(n.index()), 3);
        n.setAddress(5, 1);
        QCOMPARE(int(n.index()), 1);
        n.setChannelClass(0x30);
        QCOMPARE(n.deviceId(), DeviceId(0x30, 3, 0));
    }

    void nodeIdValidity()
    {
        QVERIFY(!NodeId().isValid());
        QVERIFY(!NodeId::makeDefault().isValid());
        QCOMPARE(int(NodeId().type()), 5);
        QVERIFY(NodeId(NodeType::Terminal, DeviceId(0x10, 3, 0)).isValid());
        QVERIFY(!NodeId(NodeType::Terminal, DeviceId(0x10, 0xFF, 0)).isValid());
        // All zeros is a real node, so zero must not be taken as a mark for "unset".
        QVERIFY(NodeId(NodeType::System, DeviceId(0, 0, 0)).isValid());
    }

    void nodeIdKeys_data()
    {
        QTest::addColumn<NodeId>("node");
        // The hash key is the type followed by b0, b1 and b2. The order key appends the index as a
        // lowest byte: 0x04100300 with index 2 gives 0x0410030002. The address 9 set below appears
        // in neither.
        QTest::addColumn<quint32>("hashKey");
        QTest::addColumn<quint64>("orderKey");
        QTest::addColumn<quint32>("hash");
        NodeId channel(NodeType::Channel, DeviceId(0x10, 3, 0));
        channel.setAddress(9, 2);
        QTest::newRow("terminal") << NodeId(NodeType::Terminal, DeviceId(0x10, 3, 0)) << 0x03100300u
                                  << Q_UINT64_C(0x03100300FF) << 0x31BA395Du;
        QTest::newRow("channel 2") << channel << 0x04100300u << Q_UINT64_C(0x0410030002) << 0x2ABA2E58u;
        QTest::newRow("default") << NodeId() << 0x05FFFFFFu << Q_UINT64_C(0x05FFFFFFFF) << 0x89171503u;
        // Its hash equals that of DeviceId 00 00 00, because both keys are four zero bytes.
        QTest::newRow("system zero") << NodeId(NodeType::System, DeviceId(0, 0, 0)) << 0x0u
                                     << Q_UINT64_C(0xFF) << 0x4B95F515u;
    }
    void nodeIdKeys()
    {
        QFETCH(NodeId, node);
        QFETCH(quint32, hashKey);
        QFETCH(quint64, orderKey);
        QFETCH(quint32, hash);
        QCOMPARE(referenceFnv(littleEndian(hashKey)), hash);
        QCOMPARE(node.hashKey(), hashKey);
        QCOMPARE(node.orderKey(), orderKey);
        QCOMPARE(cc::nodeIdHash(node), hash);
        // The functor used for hashed containers must agree with the free function.
        QCOMPARE(quint32(cc::NodeIdHash()(node)), hash);
    }

    void nodeIdOrder()
    {
        NodeId a(NodeType::Channel, DeviceId(0x10, 3, 0));
        NodeId b = a;
        a.setAddress(0xFF, 1);
        b.setAddress(0xFF, 2);
        QVERIFY(!(a < b) && !(b < a)); // operator< leaves the index out
        QVERIFY(a.orderKey() < b.orderKey());
        // A node without an index carries 0xFF in the lowest byte and so sorts after its indexed
        // siblings.
        QVERIFY(b.orderKey() < NodeId(NodeType::Channel, DeviceId(0x10, 3, 0)).orderKey()); // 0xFF last
        // The type outranks the id: Terminal is 3 and Channel is 4, so even b0 = 0xFE comes first.
        QVERIFY(NodeId(NodeType::Terminal, DeviceId(0xFE, 0, 0)) < NodeId(NodeType::Channel, DeviceId(0, 0, 0)));
        QVERIFY(NodeId(NodeType::Channel, DeviceId(0x10, 2, 0)) < NodeId(NodeType::Channel, DeviceId(0x10, 3, 0)));
    }

    void metaTypes()
    {
        // Has to run before the lookups below, which find types by name at run time.
        cc::registerSchemeMetaTypes();
        // The lookup goes by spelling, so the last entry, which lacks the cc:: on its inner type,
        // needs a registration under that name too.
        for (const char *name : {"cc::DeviceId", "cc::DeviceType", "cc::NodeType::Type", "cc::NodeId",
                                 "cc::PropertyLocation", "cc::property_type::Type",
                                 "std::shared_ptr<cc::PropertyDescription>",
                                 "std::shared_ptr<cc::ChannelDescription>",
                                 "std::vector<std::shared_ptr<cc::ChannelDescription>>",
                                 "std::shared_ptr<cc::TerminalDescription>",
                                 "std::vector<std::shared_ptr<PropertyDescription> >"})
            QVERIFY2(QMetaType::type(name) != QMetaType::UnknownType, name);
        const QVariant v = QVariant::fromValue(NodeId(NodeType::Terminal, DeviceId(0x10, 3, 0)));
        QCOMPARE(v.value<NodeId>().toString(), QStringLiteral("3 10 3 0"));
    }
};

// The .moc include after this is needed because a Q_OBJECT class is defined in a .cpp file; its
// meta-object code must be compiled where the class is visible.
CORVALDE_TEST_MAIN(TestSchemixIds)
#include "tst_schemix_ids.moc"
