/*
 * Checks the translation between message bytes and property values in both directions, on
 * terminals built from a fixture scheme. Answers made by answered() go to the codec, which writes
 * the decoded values into the channel the message is addressed to. Changes run the other way: a
 * setter message is formed from the new value and others the channels hold, and user settings
 * climb through the terminal to RecordingParent, where their bytes are read back. init() builds
 * scheme, system and coordinator in that order for each test, so pending values and codec settings
 * do not carry over.
 */
#include <QSignalSpy>
#include <QtEndian>

#include "schemix/engine/channel.h"
#include "schemix/engine/devicesystem.h"
#include "schemix/engine/messagecodec.h"
#include "schemix/engine/nodebuilder.h"
#include "schemix/engine/terminal.h"
#include "schemix/scheme/deviceschemefile.h"
#include "schemix/scheme/schemeprofile.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"

using cc::Channel;
using cc::DeviceSystem;
using cc::MessageCodec;
using cc::MessagePtr;
using cc::Terminal;
namespace NodeType = cc::NodeType;

namespace {

// A coordinator stand-in that keeps what climbs up to it.
class RecordingParent : public cc::GeneralNode<Terminal>
{
public:
    // Messages in order of arrival; an empty list after a user setting shows that nothing was
    // sent.
    QList<MessagePtr> received;
    NodeType::Type type() const override { return NodeType::Coordinator; }
    bool sendMessage(MessagePtr &message) override
    {
        // The message is kept and goes no further up, so a test sees just what the terminal passed
        // on.
        received.append(message);
        return true;
    }
};

// Bytes are set apart by spaces, so expected values read like "13 15 23 01".
QByteArray hex(const cc::Bytes &bytes)
{
    return cc::toByteArray(bytes).toHex(' ');
}

// The fixture's terminals by their channel records (DeviceId, number).
const char *kZones = "10050001" "10050102" "10050203";
const char *kThermometer = "41301101";
const char *kHygrometer = "41302301" "41302302";
const char *kAnalogSensor = "41152301";
// Four channels with one DeviceId, told apart by the numbers 1 to 4; the tests reach them as
// children 0 to 3.
const char *kPowerMeter = "261a4e01" "261a4e02" "261a4e03" "261a4e04";

} // namespace

class TestSchemixEngineCodec : public QObject
{
    Q_OBJECT

    cc::DeviceSchemePtr scheme;
    std::unique_ptr<DeviceSystem> system;
    std::shared_ptr<RecordingParent> coordinator;

    MessageCodec &codec() { return *system->messageCodec(); }
    cc::PropertyPtr p(const char *id) { return scheme->property(QLatin1String(id)); }

    // Builds a terminal from hex records and hangs it under the coordinator, which is what lets a
    // user setting reach RecordingParent. When no terminal can be built the result is null and
    // nothing is added.
    std::shared_ptr<Terminal> terminal(const char *records)
    {
        std::unique_ptr<Terminal> built = system->nodeBuilder()->createTerminal(
            cc::NodeBuilder::channelRecords(cc::toBytes(QByteArray::fromHex(records))),
            {QStringLiteral("COM3"), QStringLiteral("Coordinator #1")});
        std::shared_ptr<Terminal> t(built.release());
        if (t)
            coordinator->addChild(t);
        return t;
    }
    // The pointer is borrowed, so the caller keeps t while using it. The index i counts from 0,
    // one less than the channel numbers in the records above.
    static Channel *channel(const std::shared_ptr<Terminal> &t, unsigned i)
    {
        return static_cast<Channel *>(t->child(i).get());
    }
    // Makes a message as it looks once a reply is in: the address comes from the channel, request
    // and answer from hex text. The request starts with the code that tells which properties the
    // answer holds. The tests pass kind 0 for getters and 1 for a setter.
    static MessagePtr answered(quint8 kind, const Channel *c, const char *request, const char *answer)
    {
        auto m = std::make_shared<cc::Message>();
        m->setKind(kind);
        m->setChannelAddress(c->channelAddress().channelClass, c->channelAddress().number);
        m->setRequestData(cc::toBytes(QByteArray::fromHex(request)));
        m->setAnswerData(cc::toBytes(QByteArray::fromHex(answer)));
        return m;
    }

private slots:
    void initTestCase() { cc::registerEngineMetaTypes(); }
    void init()
    {
        cc::SchemeProfile profile(corvalde::testing::fixturePath(QStringLiteral("schemix/codec")));
        cc::DeviceSchemeFile file;
        QVERIFY(file.read(profile));
        QVERIFY2(file.errors().isEmpty(), qPrintable(file.errors().join(QLatin1Char('\n'))));
        scheme = file.scheme();
        system = std::make_unique<DeviceSystem>(scheme);
        QVERIFY(system->answerDecoder());
        // Both accessors must give the same object, since the tests hand answers in through either
        // one.
        QCOMPARE(system->answerDecoder(), system->messageCodec());
        coordinator = std::make_shared<RecordingParent>();
        system->addChild(coordinator);
    }
    void cleanup()
    {
        // Taken down in the reverse order of init(), so the scheme outlives the system built on
        // it.
        coordinator.reset();
        system.reset();
        scheme.reset();
    }

    // --- answers

    void decoding_data()
    {
        QTest::addColumn<QByteArray>("records");
        QTest::addColumn<int>("child");
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("property");
        // Compared exactly with the value's text, including a trailing space as in "1200 W ".
        QTest::addColumn<QString>("shown");
        // 0x5a is 0101 1010; its bits 4 to 6 are 101, which is 5.
        QTest::newRow("bits 4-6 of byte 2") << QByteArray(kZones) << 0 << QByteArray("21") << QByteArray("10205a")
                                            << "Bits" << "5";
        // Low byte first: 34 12 is 0x1234, or 4660. When only 34 is there, as in the next row,
        // that byte alone gives 52.
        QTest::newRow("16 bits at byte 1") << QByteArray(kZones) << 0 << QByteArray("22") << QByteArray("613412")
                                           << "Word" << "4660";
        QTest::newRow("16 bits, one byte there") << QByteArray(kZones) << 0 << QByteArray("22") << QByteArray("6134")
                                                 << "Word" << "52";
        // A missing byte shows as 255 for this property, not as an empty value.
        QTest::newRow("support mode without its byte") << QByteArray(kZones) << 0 << QByteArray("23")
                                                       << QByteArray("00") << "SupportModeOnConnection" << "255";
        // Here 7 and 5 stay apart as "7+5", whereas code 27 below adds the same answer up to 12.
        // Two bytes are too few for either and show "<not used>".
        QTest::newRow("split signal") << QByteArray(kZones) << 0 << QByteArray("24") << QByteArray("070005")
                                      << "SplitSignal" << "7+5";
        QTest::newRow("split signal, one byte") << QByteArray(kZones) << 0 << QByteArray("24") << QByteArray("07")
                                                << "SplitSignal" << "<not used>";
        QTest::newRow("split signal, two bytes") << QByteArray(kZones) << 0 << QByteArray("24") << QByteArray("0700")
                                                 << "SplitSignal" << "<not used>";
        QTest::newRow("signal level") << QByteArray(kZones) << 0 << QByteArray("27") << QByteArray("070005")
                                      << "SignalLevel" << "12";
        QTest::newRow("signal level, two bytes") << QByteArray(kZones) << 0 << QByteArray("27") << QByteArray("0700")
                                                 << "SignalLevel" << "<not used>";
        // High byte first and signed: 0x0190 is 400, and 400 / 256 is 1.5625, shown as 1.6. In the
        // next row 0xff80 is -128, which gives -0.5.
        QTest::newRow("temperature") << QByteArray(kThermometer) << 0 << QByteArray("31") << QByteArray("0190")
                                     << "AnalogData" << "1.6°C";
        QTest::newRow("negative temperature") << QByteArray(kThermometer) << 0 << QByteArray("31")
                                              << QByteArray("ff80") << "AnalogData" << "-0.5°C";
        // 0x0fa0 is 4000, and 4000 / 256 is about 15.6, shown without decimals as 16.
        QTest::newRow("humidity") << QByteArray(kHygrometer) << 1 << QByteArray("31") << QByteArray("0fa0")
                                  << "AnalogData" << "16%";
        // 0x04d2 is 1234, which is rounded to 1200 for display.
        QTest::newRow("power") << QByteArray(kPowerMeter) << 1 << QByteArray("41") << QByteArray("04d200000000")
                               << "UpperThreshold" << "1200 W ";
        // The byte 0x19 is 25; in steps of 0.05 A that is 1.25, shown as 1.3.
        QTest::newRow("current") << QByteArray(kPowerMeter) << 2 << QByteArray("41") << QByteArray("000000001900")
                                 << "UpperThreshold" << "1.3 A";
        // The answer ends before the byte the current is read from, so a text takes the place of
        // the value.
        QTest::newRow("short current") << QByteArray(kPowerMeter) << 2 << QByteArray("41") << QByteArray("0000")
                                       << "UpperThreshold" << "Not enough data";
        QTest::newRow("voltage") << QByteArray(kPowerMeter) << 3 << QByteArray("42") << QByteArray("0028")
                                 << "Measurement" << "220 V";
    }
    void decoding()
    {
        QFETCH(QByteArray, records);
        QFETCH(int, child);
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, answer);
        QFETCH(QString, property);
        QFETCH(QString, shown);
        const auto t = terminal(records.constData());
        QVERIFY(t);
        Channel *c = channel(t, unsigned(child));
        system->answerDecoder()->handleAnswer(answered(0, c, request.constData(), answer.constData()), t.get());
        QCOMPARE(c->propertyValue(scheme->property(property)).toString(), shown);
    }

    void shortBitFieldIsEmpty()
    {
        const auto t = terminal(kZones);
        Channel *c = channel(t, 0);
        // The earlier 3 lets the test tell a cleared value from an untouched one. Bits lies in
        // byte 2, which the answer 10 20 does not have, so the 3 must go.
        c->updateProperty(p("Bits"), 3);
        codec().handleAnswer(answered(0, c, "21", "1020"), t.get());
        QVERIFY(!c->propertyValue(p("Bits")).isValid());
    }

    void guardedPropertyNeedsTheMarker()
    {
        // The codec has to be told both properties before the guard works. In the answers to code
        // 25 the first byte sets Marker and the second is the guarded value, so 00 07 is dropped
        // and 01 07 gives 7.
        codec().setMarkerProperty(p("Marker"));
        codec().setGuardedProperty(p("Guarded"));
        const auto t = terminal(kZones);
        Channel *c = channel(t, 0);
        codec().handleAnswer(answered(0, c, "25", "0007"), t.get());
        QVERIFY(!c->propertyValue(p("Guarded")).isValid());
        codec().handleAnswer(answered(0, c, "25", "0107"), t.get());
        QCOMPARE(c->propertyValue(p("Guarded")).toInt(), 7);
        // Taking the value uses the marker up, so one marker lets one value through.
        QCOMPARE(c->propertyValue(p("Marker")), QVariant(false));
        // The marker is no longer set: the next value is dropped.
        codec().handleAnswer(answered(0, c, "25", "0009"), t.get());
        QCOMPARE(c->propertyValue(p("Guarded")).toInt(), 7);
    }

    void jointPropertyReachesTheSiblings()
    {
        const auto t = terminal(kZones);
        // 0x2a is 42. The answer is addressed to the first channel alone, yet the sibling that has
        // Shared receives it too; the third channel lacks the property and must not gain it.
        codec().handleAnswer(answered(0, channel(t, 0), "26", "2a"), t.get());
        QCOMPARE(channel(t, 0)->propertyValue(p("Shared")).toInt(), 42);
        QCOMPARE(channel(t, 1)->propertyValue(p("Shared")).toInt(), 42);
        QVERIFY(!channel(t, 2)->hasProperty(p("Shared")));
        QVERIFY(!channel(t, 2)->propertyValue(p("Shared")).isValid());
    }

    void unknownChannelChangesNothing()
    {
        const auto t = terminal(kZones);
        MessagePtr m = answered(0, channel(t, 0), "21", "10205a");
        // The terminal has the numbers 1 to 3, so 9 matches no channel, and an answer that would
        // otherwise decode must not land on a neighbour.
        m->setChannelAddress(0x10, 9);
        codec().handleAnswer(m, t.get());
        QVERIFY(!channel(t, 0)->propertyValue(p("Bits")).isValid());
        m->setRequestData({}); // no code byte: ends without harm
        codec().handleAnswer(m, t.get());
    }

    // --- setters

    void workedSetter()
    {
        const auto t = terminal(kZones);
        Channel *c = channel(t, 0);
        // A setter carries several properties at once. Those not being changed are filled from
        // what the channel shows, and one without a value goes out as 0, so Flag and Level are
        // given values first.
        c->updateProperty(p("Flag"), 1);
        c->updateProperty(p("Level"), 0x0123);
        const MessagePtr m = codec().formSetterMessage(c, p("Mode"), 5);
        QVERIFY(m);
        QCOMPARE(m->kind(), quint8(1));
        // Mode 5 and Flag 1 moved up four bits share the byte 0x15; Level 0x0123 follows low byte
        // first.
        QCOMPARE(hex(m->requestData()), QByteArray("13 15 23 01"));
        // Forming the message also leaves 5 on the channel as the pending value, before any answer
        // is in.
        QCOMPARE(c->newDataValue(p("Mode")), QVariant(5));
    }

    void sixteenthsThreshold()
    {
        const auto t = terminal(kThermometer);
        const MessagePtr m = codec().formSetterMessage(channel(t, 0), p("UpperThreshold"), QStringLiteral("25.5°C"));
        QVERIFY(m);
        // 25.5 * 16 is 408, or 0x198; moved up four bits it is 0x1980, in the upper threshold's
        // two bytes. The lower threshold before it has no value and goes out as 0.
        QCOMPARE(hex(m->requestData()), QByteArray("13 00 00 19 80 00"));
    }

    // A threshold a getter answer left (or the setter's own value) beyond an
    // int's range does not convert: it packs as 0, in both threshold formats.
    void thresholdsBeyondAnInt_data()
    {
        QTest::addColumn<QByteArray>("records");
        QTest::addColumn<QByteArray>("answer"); // to getter 41, both thresholds; empty: none
        QTest::addColumn<QString>("value");     // the new upper threshold
        QTest::addColumn<QByteArray>("packed");

        // The meter's channel 0 reads both thresholds as one plain number.
        const QByteArray meter(kPowerMeter);
        // Getter 41 reads the first four bytes low byte first, here 0x1234, into both thresholds.
        // Setter 16 then carries the new upper value and the lower one just read, each cut to its
        // low 16 bits: 07 00 and 34 12.
        QTest::newRow("read, in range") << meter << QByteArray("341200000000") << "7"
                                        << QByteArray("16 07 00 34 12");
        // 0x7fffffff still converts, and its low 16 bits are ff ff. The next row holds one more,
        // 0x80000000, which does not convert and packs as 0.
        QTest::newRow("read, an int's largest") << meter << QByteArray("ffffff7f0000") << "7"
                                                << QByteArray("16 07 00 ff ff");
        QTest::newRow("read, one past an int") << meter << QByteArray("000000800000") << "7"
                                               << QByteArray("16 07 00 00 00");
        QTest::newRow("read, about 2.2e9") << meter << QByteArray("f06926840000") << "7"
                                           << QByteArray("16 07 00 00 00");
        QTest::newRow("read, 32 bits full") << meter << QByteArray("ffffffff0000") << "7"
                                            << QByteArray("16 07 00 00 00");
        // The two thresholds convert separately: the lower value that was read becomes 0 while the
        // new upper one still packs as ff ff.
        QTest::newRow("read, then set an int's largest") << meter << QByteArray("000000800000") << "2147483647"
                                                         << QByteArray("16 ff ff 00 00");
        // Rounding comes before the range check: .4 falls to 2147483647 and fits, while .5 in the
        // next row rises to 2147483648 and packs as 0.
        QTest::newRow("set, rounds to an int's largest") << meter << QByteArray() << "2147483647.4"
                                                         << QByteArray("16 ff ff 00 00");
        QTest::newRow("set, rounds past an int") << meter << QByteArray() << "2147483647.5"
                                                 << QByteArray("16 00 00 00 00");
        // -2147483647 is 0x80000001 in two's complement, so its low 16 bits go out as 01 00.
        QTest::newRow("set, near an int's smallest") << meter << QByteArray() << "-2147483647"
                                                     << QByteArray("16 01 00 00 00");
        QTest::newRow("set, below an int") << meter << QByteArray() << "-2147483649"
                                           << QByteArray("16 00 00 00 00");
        QTest::newRow("set, -1") << meter << QByteArray() << "-1" << QByteArray("16 ff ff 00 00");
        QTest::newRow("set, 2.21711e+09") << meter << QByteArray() << "2.21711e+09" << QByteArray("16 00 00 00 00");
        QTest::newRow("set, infinite") << meter << QByteArray() << "inf" << QByteArray("16 00 00 00 00");
        QTest::newRow("set, not a number") << meter << QByteArray() << "nan" << QByteArray("16 00 00 00 00");

        // Sixteenths of a degree, left-aligned, high byte first.
        const QByteArray thermo(kThermometer);
        QTest::newRow("16 times, worked value") << thermo << QByteArray() << "25.5°C"
                                                << QByteArray("13 00 00 19 80 00");
        // 134217727.9375 * 16 is exactly 2147483647; moved up four bits, its low 16 bits are ff
        // f0. At 134217728 the product is one past the range, so the limit applies to the
        // sixteenths and not to the degrees.
        QTest::newRow("16 times, an int's largest") << thermo << QByteArray() << "134217727.9375°C"
                                                    << QByteArray("13 00 00 ff f0 00");
        QTest::newRow("16 times, one past an int") << thermo << QByteArray() << "134217728°C"
                                                   << QByteArray("13 00 00 00 00 00");
        QTest::newRow("16 times, below an int") << thermo << QByteArray() << "-134217728.0625°C"
                                                << QByteArray("13 00 00 00 00 00");
        // -0.5 * 16 is -8; moved up four bits it is -128, which is ff 80.
        QTest::newRow("16 times, -0.5") << thermo << QByteArray() << "-0.5°C" << QByteArray("13 00 00 ff 80 00");
        QTest::newRow("16 times, 2.21711e+09") << thermo << QByteArray() << "2.21711e+09°C"
                                               << QByteArray("13 00 00 00 00 00");
        QTest::newRow("16 times, infinite") << thermo << QByteArray() << "-inf°C" << QByteArray("13 00 00 00 00 00");
    }
    void thresholdsBeyondAnInt()
    {
        QFETCH(QByteArray, records);
        QFETCH(QByteArray, answer);
        QFETCH(QString, value);
        QFETCH(QByteArray, packed);
        const auto t = terminal(records.constData());
        QVERIFY(t);
        Channel *c = channel(t, 0);
        // Rows without an answer leave the lower threshold without a value, so it packs as 0.
        if (!answer.isEmpty()) {
            codec().handleAnswer(answered(0, c, "41", answer.constData()), t.get());
            const QVariant read = c->propertyValue(p("LowerThreshold"));
            QCOMPARE(read, c->propertyValue(p("UpperThreshold")));
            // Reading must keep the full unsigned number, even beyond an int; the range counts
            // only when packing. This check takes four bytes, so a row's answer must be at least
            // that long.
            QCOMPARE(read.toString(), QString::number(qFromLittleEndian<quint32>(QByteArray::fromHex(answer).constData())));
        }
        const MessagePtr m = codec().formSetterMessage(c, p("UpperThreshold"), value);
        QVERIFY(m);
        QCOMPARE(hex(m->requestData()), packed);
    }

    void negativeIntegerAndByteArray()
    {
        const auto t = terminal(kZones);
        // The byte-array input (Note) is not packed for an integer change.
        const MessagePtr m = codec().formSetterMessage(channel(t, 0), p("Word"), -2);
        QVERIFY(m);
        // -2 in 16 bits is 0xfffe, sent low byte first.
        QCOMPARE(hex(m->requestData()), QByteArray("14 fe ff"));
    }

    void bcdValue()
    {
        const auto t = terminal(kZones);
        const MessagePtr m = codec().formSetterMessage(channel(t, 0), p("Temp"), -5);
        QVERIFY(m);
        // The top bit carries the sign and the decimal digits follow, so -5 is 80 05 and not the
        // two's complement ff fb.
        QCOMPARE(hex(m->requestData()), QByteArray("15 80 05"));
        QCOMPARE(p("Temp")->bitLength(), 16);
    }

    void integerStaysInItsOwnBits_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("value");
        QTest::addColumn<QByteArray>("packed");
        // -1 is all ones; cut to bits 0 to 3 it gives 0x0f, and the upper half of the byte and the
        // bytes after it stay 0.
        QTest::newRow("negative bit field") << 1 << 0 << 3 << -1 << QByteArray("13 0f 00 00");
        // 7 is 111, but bits 4 and 5 have room for 11 only: 3 moved up four bits is 0x30.
        QTest::newRow("too wide for its bits") << 1 << 4 << 5 << 7 << QByteArray("13 30 00 00");
        QTest::newRow("negative 16 bits") << 1 << 0 << 15 << -1 << QByteArray("13 ff ff 00");
    }
    void integerStaysInItsOwnBits()
    {
        QFETCH(int, byte);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, value);
        QFETCH(QByteArray, packed);
        cc::PropertyLocation location;
        location.byte = quint8(byte);
        location.firstBit = quint8(first);
        location.lastBit = quint8(last);
        // Byte 0 holds the code and locations count from it, so a value at byte 1 goes right
        // behind the code.
        cc::Bytes data{0x13, 0, 0, 0};
        MessageCodec::encodeValue(location, p("Word"), value, data);
        QCOMPARE(hex(data), packed);
    }

    void coordinatorSetter()
    {
        for (const char *id : {"NetworkNumber", "NetworkFrequency", "ConnectionPeriodIndex", "PermissibleContactSkips"})
            coordinator->addProperty(p(id));
        coordinator->updateProperty(p("NetworkFrequency"), 3);
        coordinator->updateProperty(p("ConnectionPeriodIndex"), 2);
        coordinator->updateProperty(p("PermissibleContactSkips"), 5);
        const MessagePtr m = codec().formCoordinatorSetterMessage(coordinator.get(), p("NetworkNumber"), 9);
        QVERIFY(m);
        QCOMPARE(m->kind(), quint8(6));
        QCOMPARE(m->channelAddress(), (std::array<quint8, 2>{{0, 0}}));
        // Number 9, frequency 3, then one shared byte: skips 5 in the upper four bits and period
        // index 2 in the lower four make 0x52.
        QCOMPARE(hex(m->requestData()), QByteArray("09 03 52")); // no code byte
        // Bits is not part of the coordinator's message, so the result is null.
        QVERIFY(!codec().formCoordinatorSetterMessage(coordinator.get(), p("Bits"), 1));
    }

    void noSetterFormsNothing()
    {
        const auto t = terminal(kZones);
        QVERIFY(!codec().formSetterMessage(channel(t, 0), p("Bits"), 3));
        // A change that forms no message must not leave a pending value behind.
        QVERIFY(!channel(t, 0)->hasNewData(p("Bits")));
    }

    void confirmedSetterShowsTheMarker()
    {
        const auto t = terminal(kZones);
        Channel *c = channel(t, 0);
        MessagePtr m = codec().formSetterMessage(c, p("Mode"), 5);
        QVERIFY(m);
        m->setAnswerData({0x00, 0x00}); // busy time 0: done
        // The answer is already there, so queueing settles the command at once: the pending 5
        // becomes the shown "5(*)" and the list of pending commands stays empty.
        t->queuePendingCommand(m);
        QVERIFY(!c->hasNewData(p("Mode")));
        QCOMPARE(c->propertyValue(p("Mode")).toString(), QStringLiteral("5(*)"));
        QVERIFY(t->pendingCommands().empty());
    }

    void refusedAnalogSetterDropsOnlyThresholds()
    {
        const auto t = terminal(kAnalogSensor);
        Channel *c = channel(t, 0);
        c->setNewData(p("LowerThreshold"), QStringLiteral("10"));
        c->setNewData(p("UpperThreshold"), QStringLiteral("20"));
        c->setNewData(p("Hysteresis"), 2);
        MessagePtr m = answered(1, c, "13000000000000", "");
        // The refused message costs both thresholds their pending values, whereas Hysteresis, set
        // in the same way, keeps its 2.
        codec().resetPendingValues(m, t.get());
        QVERIFY(!c->hasNewData(p("LowerThreshold")));
        QVERIFY(!c->hasNewData(p("UpperThreshold")));
        QCOMPARE(c->newDataValue(p("Hysteresis")), QVariant(2));
    }

    // --- user settings

    void userSettings_data()
    {
        QTest::addColumn<QByteArray>("records");
        QTest::addColumn<int>("child");
        // "child:Property=shown" or "child:Property~pending"
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("request"); // empty: refused
        // The pending value after the call, checked for refused rows too: "pending again" still
        // has its 12.
        QTest::addColumn<QString>("pending");

        const QByteArray zones(kZones), thermo(kThermometer), meter(kPowerMeter);
        // A value that is already shown, or already pending as in the next row, is not sent a
        // second time. CurrentWorkMode is the exception below: 3 goes out although 3 is shown.
        QTest::newRow("shown again") << zones << 0 << QStringList{"0:Threshold1=12"} << "Threshold1" << "12"
                                     << QByteArray() << QString();
        QTest::newRow("pending again") << zones << 0 << QStringList{"0:Threshold1~12"} << "Threshold1" << "12"
                                       << QByteArray() << "12";
        QTest::newRow("work mode always sent") << zones << 0 << QStringList{"0:CurrentWorkMode=3"}
                                               << "CurrentWorkMode" << "3" << QByteArray("16 03 00") << "3";
        // The "(*)" mark does not count in the comparison, so entering 5 over "5(*)" is no change.
        QTest::newRow("confirmed shown value") << zones << 0 << QStringList{"0:Threshold1=5(*)"} << "Threshold1"
                                               << "5" << QByteArray() << QString();
        // A sign or a letter gets the whole entry refused; "12a" in the next row is not cut down
        // to 12.
        QTest::newRow("threshold with a sign") << zones << 0 << QStringList() << "Threshold1" << "-5" << QByteArray()
                                               << QString();
        QTest::newRow("threshold with letters") << zones << 0 << QStringList() << "Threshold1" << "12a"
                                                << QByteArray() << QString();
        QTest::newRow("threshold") << zones << 0 << QStringList() << "Threshold1" << "12" << QByteArray("17 0c 00")
                                   << "12";
        // The lower threshold may equal the upper one but not pass it: 30 against 25 is refused,
        // while 25 against 25 goes out with both values in the message.
        QTest::newRow("lower above the upper") << thermo << 0 << QStringList{"0:UpperThreshold=25°C"}
                                               << "LowerThreshold" << "30" << QByteArray() << QString();
        QTest::newRow("lower equal to the upper") << thermo << 0 << QStringList{"0:UpperThreshold=25°C"}
                                                  << "LowerThreshold" << "25" << QByteArray("13 19 00 19 00 00")
                                                  << "25";
        // Both ends of the range are included: 125 and -55 are sent, 125.5 and -56 are not. 125 *
        // 256 is 0x7d00, and -55 * 256 in 16 bits is 0xc900.
        QTest::newRow("125 in range") << thermo << 0 << QStringList() << "LowerThreshold" << "125"
                                      << QByteArray("13 7d 00 00 00 00") << "125";
        QTest::newRow("125.5 out of range") << thermo << 0 << QStringList() << "LowerThreshold" << "125.5"
                                            << QByteArray() << QString();
        QTest::newRow("-55 in range") << thermo << 0 << QStringList() << "LowerThreshold" << "-55"
                                      << QByteArray("13 c9 00 00 00 00") << "-55";
        QTest::newRow("-56 out of range") << thermo << 0 << QStringList() << "LowerThreshold" << "-56"
                                          << QByteArray() << QString();
        // The entry is rounded before it is sent and kept: 0x04b0 is 1200, and 1200 is also what
        // stays pending.
        QTest::newRow("power rounded") << meter << 1 << QStringList() << "UpperThreshold" << "1234 W"
                                       << QByteArray("16 04 b0 00 00 00 00 ff ff 00") << "1200";
        QTest::newRow("voltage out of range") << meter << 3 << QStringList() << "LowerThreshold" << "175"
                                              << QByteArray() << QString();
        // AutoOFF is set on child 0 but takes the thresholds of children 1 and 2 along: 1200 is 04
        // b0, 500 is 01 f4, 1.3 A and 0,5 A are 26 and 10 steps of 0.05 A (1a and 0a), and the new
        // 30 is 1e. The pending 0,5 is used like the shown values, and its comma is read as a
        // decimal point.
        QTest::newRow("auto off") << meter << 0
                                  << QStringList{"1:UpperThreshold=1200 W ", "1:LowerThreshold=500 W ",
                                                 "2:UpperThreshold=1.3 A", "2:LowerThreshold~0,5 A"}
                                  << "AutoOFF" << "30" << QByteArray("15 04 b0 01 f4 1a 0a ff ff 1e") << "30";
    }
    void userSettings()
    {
        QFETCH(QByteArray, records);
        QFETCH(int, child);
        QFETCH(QStringList, setup);
        QFETCH(QString, property);
        QFETCH(QString, value);
        QFETCH(QByteArray, request);
        QFETCH(QString, pending);
        const auto t = terminal(records.constData());
        QVERIFY(t);
        // The first character is the child index and mid(2) drops it with the colon, so an index
        // has one digit. The entry "2:LowerThreshold~0,5 A" makes "0,5 A" pending on child 2; with
        // "=" it would be shown instead.
        for (const QString &entry : setup) {
            const bool isPending = entry.contains(QLatin1Char('~'));
            const QStringList parts = entry.mid(2).split(isPending ? QLatin1Char('~') : QLatin1Char('='));
            Channel *c = channel(t, entry.left(1).toUInt());
            if (isPending)
                c->setNewData(scheme->property(parts.at(0)), parts.at(1));
            else
                c->updateProperty(scheme->property(parts.at(0)), parts.at(1));
        }
        Channel *c = channel(t, unsigned(child));
        const cc::PropertyPtr prop = scheme->property(property);
        // The spy starts after the setup, so the changes made there are not in its list.
        QSignalSpy journal(system.get(), &DeviceSystem::sig_nodeDataChangedForJournal);
        const bool sent = c->setPropertyFromUser(prop, value);
        QCOMPARE(sent, !request.isEmpty());
        QCOMPARE(c->newDataValue(prop).toString(), pending);
        // Only entries whose name ends in "_User" are kept, as "name=value"; other changes
        // reported by the same signal are passed over.
        QStringList userEntries;
        for (const QList<QVariant> &args : qAsConst(journal))
            if (args.at(1).toString().endsWith(QLatin1String("_User")))
                userEntries.append(args.at(1).toString() + QLatin1Char('=') + args.at(2).toString());
        // A refused entry must reach neither the coordinator nor the journal. The test ends here
        // for such rows, because the checks below read the first received message.
        if (request.isEmpty()) {
            QVERIFY(coordinator->received.isEmpty());
            QVERIFY(userEntries.isEmpty());
            return;
        }
        QCOMPARE(coordinator->received.size(), 1);
        QCOMPARE(hex(coordinator->received.first()->requestData()), request);
        QCOMPARE(userEntries, QStringList{property + QStringLiteral("_User=") + pending});
    }
};

CORVALDE_TEST_MAIN(TestSchemixEngineCodec)
#include "tst_schemix_engine_codec.moc"
