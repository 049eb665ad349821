/*
 * Checks how a node builder turns raw channel records into a terminal with channels, and into the
 * queries sent to it. Hex text goes through records() to NodeBuilder, and the resulting plans and
 * messages are flattened to code and channel pairs for comparison. Each test gets a new scheme and
 * device system from init(), because building a terminal can add descriptions to the scheme. The
 * log capture is shared by the tests and cleared before each one, so logged() has to be asked
 * inside the test that caused the message.
 */
#include <QMutex>
#include <QSignalSpy>

#include "schemix/engine/channel.h"
#include "schemix/engine/devicesystem.h"
#include "schemix/engine/nodebuilder.h"
#include "schemix/engine/terminal.h"
#include "schemix/scheme/deviceschemefile.h"
#include "schemix/scheme/schemeprofile.h"
#include "testing/support/logcapture.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"

using cc::ChannelRecords;
using cc::DeviceId;
using cc::NodeBuilder;
using corvalde::testing::fixturePath;

namespace {

// Exists from initTestCase() to cleanupTestCase(); it is global because the free function logged()
// reads it.
corvalde::testing::LogCapture *logCapture = nullptr;

bool logged(const QString &part) { return logCapture->contains(part); }

using Pairs = QList<QPair<int, int>>;

// Copies the plan's own entries into plain int pairs that QCOMPARE can match against a literal
// list. The first number is the getter code, the second the channel index counted from 0.
Pairs pairs(const NodeBuilder::QueryList &list)
{
    Pairs out;
    for (const auto &p : list)
        out.append({p.first, p.second});
    return out;
}

// "code:channel number" of each message, in order.
QStringList texts(const QList<cc::MessagePtr> &messages)
{
    QStringList out;
    for (const cc::MessagePtr &m : messages)
        out.append(QStringLiteral("%1:%2").arg(QString(cc::toByteArray(m->requestData()).toHex())).arg(m->channelNumber()));
    return out;
}

// A record is four bytes: three of the DeviceId, then the channel number. "10030102" gives
// DeviceId 10 03 01 and number 2.
ChannelRecords records(const char *hex)
{
    return NodeBuilder::channelRecords(cc::toBytes(QByteArray::fromHex(hex)));
}

} // namespace

class TestSchemixEngineBuilder : public QObject
{
    Q_OBJECT

    cc::DeviceSchemePtr scheme;
    std::unique_ptr<cc::DeviceSystem> system;

    NodeBuilder &builder() { return *system->nodeBuilder(); }

private slots:
    void initTestCase()
    {
        // A signal spy can record only arguments whose types are registered, so this comes before
        // the first test.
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
        QVERIFY2(file.errors().isEmpty(), qPrintable(file.errors().join(QLatin1Char('\n'))));
        scheme = file.scheme();
        system = std::make_unique<cc::DeviceSystem>(scheme);
        QVERIFY(system->nodeBuilder());
    }
    void cleanup()
    {
        // The system was built on the scheme, so it goes first.
        system.reset();
        scheme.reset();
    }

    void planOfTheDetector()
    {
        const auto plan = builder().planQueries(*scheme->terminalDescription(DeviceId(0x10, 0x03, 0x00)));
        // Status by 61 and 62 and surveyed by both; Quiet only refreshed; Alarm
        // (code 1) never surveyed; Shared, joint, only for the first channel.
        QCOMPARE(pairs(plan.first), (Pairs{{0x61, 0}, {0x63, 0}, {0x01, 0}, {0x64, 0}, {0x0C, 0}, {0x0F, 0}, {0x61, 1}}));
        // Code 62 is in this survey list only, 63 and 01 in the refresh list only; the second
        // channel repeats just its status codes.
        QCOMPARE(pairs(plan.second), (Pairs{{0x61, 0}, {0x62, 0}, {0x64, 0}, {0x0C, 0}, {0x0F, 0}, {0x61, 1}, {0x62, 1}}));
    }

    void terminalFromRecords()
    {
        QSignalSpy console(system.get(), &cc::DeviceSystem::sendMessageConsole);
        std::unique_ptr<cc::Terminal> terminal = builder().createTerminal(
            records("10030001" "10030102"), {QStringLiteral("COM3"), QStringLiteral("Coordinator #1")});
        QVERIFY(terminal);
        QCOMPARE(terminal->nodeId().deviceId(), DeviceId(0x10, 0x03, 0x00));
        QCOMPARE(terminal->childCount(), 2u); // the third described channel was not reported
        const auto first = std::static_pointer_cast<cc::Channel>(terminal->child(0));
        const auto second = std::static_pointer_cast<cc::Channel>(terminal->child(1));
        QCOMPARE(first->channelAddress(), (cc::ChannelAddress{0x10, 1}));
        QCOMPARE(second->channelAddress(), (cc::ChannelAddress{0x10, 2}));
        // The index counts from 0 inside the terminal while the address carries the reported
        // number, so number 2 sits at index 1.
        QCOMPARE(second->nodeId().index(), quint8(1));
        QCOMPARE(second->nodeId().deviceId(), DeviceId(0x10, 0x03, 0x01));
        QVERIFY(first->hasProperty(scheme->property(QStringLiteral("Quiet"))));
        QVERIFY(terminal->hasProperty(scheme->property(QStringLiteral("SerialNumber"))));
        QCOMPARE(console.count(), 2);
        QCOMPARE(console.at(0).first().toString(),
                 QStringLiteral(" COM3 -> Coordinator #1 -> SmokeDetector -> Channel 1: create!"));
        QCOMPARE(console.at(1).first().toString(),
                 QStringLiteral(" COM3 -> Coordinator #1 -> SmokeDetector -> Channel 2: create!"));
        // The 0x0C and 0x0F getters carry a zero byte.
        QCOMPARE(texts(terminal->refreshCommands()),
                 (QStringList{"61:1", "63:1", "01:1", "64:1", "0c00:1", "0f00:1", "61:2"}));
        // Survey commands come as Message values and not as MessagePtr, so texts() cannot take
        // them and the same format is built here.
        QStringList survey;
        for (const cc::Message &m : terminal->surveyCommands())
            survey.append(QStringLiteral("%1:%2").arg(QString(cc::toByteArray(m.requestData()).toHex())).arg(m.channelNumber()));
        QCOMPARE(survey, (QStringList{"61:1", "62:1", "64:1", "0c00:1", "0f00:1", "61:2", "62:2"}));
        QCOMPARE(terminal->refreshCommands().first()->channelClass(), quint8(0x10));
    }

    void powerMeterKeepsItsFirstChannelGetter()
    {
        std::unique_ptr<cc::Terminal> terminal =
            builder().createTerminal(records("261a4e01" "261a4e02" "261a4e03"), {QStringLiteral("COM3")});
        QVERIFY(terminal);
        QCOMPARE(terminal->childCount(), 3u);
        // Code 12 is asked once, through channel 1, and stays ahead of the status queries in both
        // lists; 61 goes to all three channels.
        QCOMPARE(texts(terminal->refreshCommands()), (QStringList{"12:1", "61:1", "61:2", "61:3"}));
        QStringList survey;
        for (const cc::Message &m : terminal->surveyCommands())
            survey.append(QStringLiteral("%1:%2").arg(QString(cc::toByteArray(m.requestData()).toHex())).arg(m.channelNumber()));
        QCOMPARE(survey, (QStringList{"12:1", "61:1", "62:1", "61:2", "62:2", "61:3", "62:3"}));
    }

    void classDefaultIsCopiedOnce()
    {
        const cc::ChannelDescriptionPtr fallback = scheme->defaultChannels().value(0x10);
        QVERIFY(fallback);
        std::unique_ptr<cc::Terminal> terminal =
            builder().createTerminal(records("10050001" "10050102"), {QStringLiteral("COM3")});
        QVERIFY(terminal);
        QCOMPARE(terminal->childCount(), 2u);
        QCOMPARE(terminal->description().id(), QStringLiteral("10 5 0"));
        QCOMPARE(terminal->child(0)->nodeId().deviceId(), DeviceId(0x10, 0x05, 0x00));
        QCOMPARE(terminal->child(1)->nodeId().deviceId(), DeviceId(0x10, 0x05, 0x01));
        const cc::ChannelDescriptionPtr copy = scheme->channelDescription(DeviceId(0x10, 0x05, 0x00));
        // A different pointer shows that the scheme now holds a copy for this DeviceId; the equal
        // id below shows what it was copied from.
        QVERIFY(copy && copy != fallback);
        QCOMPARE(copy->id(), fallback->id());
        // The second copy was refused by the scheme: its DeviceId still finds the default.
        QCOMPARE(scheme->channelDescription(DeviceId(0x10, 0x05, 0x01)), fallback);
        QCOMPARE(texts(terminal->refreshCommands()), (QStringList{"61:1", "61:2"}));
        // A formed kind is planned once and found again.
        std::unique_ptr<cc::Terminal> again =
            builder().createTerminal(records("10050003"), {QStringLiteral("COM3")});
        QVERIFY(again);
        // The 3 comes from the record's last byte and not from the position: this terminal has a
        // single channel, at index 0.
        QCOMPARE(texts(again->refreshCommands()), (QStringList{"61:3"}));
    }

    void undescribedChannel()
    {
        std::unique_ptr<cc::Terminal> terminal =
            builder().createTerminal(records("10050001" "30010002"), {QStringLiteral("COM3")});
        // One undescribed channel is enough to refuse the terminal, although the first record
        // alone would get the class default. Ids in the log drop leading zeros, so 30 01 00 reads
        // "30 1 0".
        QVERIFY(!terminal);
        QVERIFY(logged(QStringLiteral("Cannot find channel description for 30 1 0")));
        QVERIFY(logged(QStringLiteral("Cannot form channel descriptions")));
    }

    void cutRecordsAreLeftOut()
    {
        // Seven bytes hold one whole record and three spare bytes, which are dropped. Two bytes
        // hold no record, and no records means no terminal.
        QCOMPARE(records("10030001" "100301").size(), size_t(1));
        QVERIFY(records("1003").empty());
        QVERIFY(!builder().createTerminal(records("1003"), {}));
    }
};

CORVALDE_TEST_MAIN(TestSchemixEngineBuilder)
#include "tst_schemix_engine_builder.moc"
