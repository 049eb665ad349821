/*
 * Tests the fog-generator model end to end: a simulated loop device on one side, a child program
 * started by the model on the other, with a shared segment between them. A test steers the child
 * by appending lines to commands.txt and learns what it did from record.txt, while the simulator's
 * request list shows what went out on the loop. Before each test, init() builds new folders, a new
 * rig and a new model, and cleanup() takes them down in reverse dependency order. A test needs
 * installStandIn() before openConfigurator(), because the model can start only a program that
 * exists in its folder. Device changes meant to affect the opening read must also be made before
 * openConfigurator().
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QtEndian>
#include <QtTest>

#include "common/core/crc16.h"
#include "common/core/processstart.h"
#include "testing/sim/packetmailbox/packetmailboxpeer.h"
#include "testing/support/logcapture.h"
#include "testing/support/processrunner.h"
#include "testing/support/signalwait.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"
#include "varnock/models/greltt2class.h"
#include "varnock/tests/coordinatorrig.h"
#include "varnock/tests/modelharness.h"
#include "varnock/ui/varnockresources.h"

using corvalde::sim::LoopFogGenerator;
using corvalde::testing::TempFolder;
using corvalde::testing::waitUntil;

namespace {

constexpr int kWaitMs = 20000; // a loaded machine; every wait ends as soon as its condition holds
constexpr quint8 kFog = 12;
// Start value of pcTime, the clock handed to the model. It stands still unless a test moves it, so
// time replies can be compared exactly.
constexpr qint64 kPcTime = 1800000000;

// A fog-generator command the simulator took: its code and the data after the address.
struct FogCommand
{
    quint8 code;
    QByteArray data;
};

// Picks the requests sent to kFog out of everything the simulator decoded, in wire order. Byte 4
// is LEN, byte 5 the command code and byte 7 the device address. LEN counts code, parameter,
// address and data, so the data is LEN - 3 bytes long: LEN 11 leaves the 8 bytes of a timetable
// entry.
QList<FogCommand> fogCommands(const corvalde::sim::LoopCoordinatorSim &sim)
{
    QList<FogCommand> commands;
    for (const QByteArray &plain : sim.decodedRequests()) {
        const int length = quint8(plain.at(4));
        const quint8 code = quint8(plain.at(5));
        if (plain.size() < 8 || code < 80 || code > 95 || quint8(plain.at(7)) != kFog)
            continue;
        commands.append({code, plain.mid(8, length - 3)});
    }
    return commands;
}

QList<int> codesOf(const QList<FogCommand> &commands)
{
    QList<int> codes;
    for (const FogCommand &c : commands)
        codes.append(c.code);
    return codes;
}

// The codes of one complete device read: 85 and 94, one 89 for each timetable entry, then six
// closing reads, so kEntries + 8 commands altogether. Several tests use its size as the baseline
// for counting, so a change to the model's read order has to be made here too.
QList<int> readSequence()
{
    QList<int> codes{85, 94};
    for (int n = 0; n < LoopFogGenerator::kEntries; ++n)
        codes.append(89);
    return codes + QList<int>{91, 87, 84, 86, 92, 83};
}

// The loop device after a configuration write of 07 93 1e 52 21: version 7;
// duration code 3, Turbo, timetable on; custom 30 s; alert time 2 with 5 in
// the high half; relays 1 and 2.
LoopFogGenerator configuredFog()
{
    // The state is set through the simulator's own write command, so it has the same form as after
    // a write over the loop. The result and payload are not looked at;
    // readsAreAnsweredFromTheCache compares compact() with the same five bytes.
    LoopFogGenerator fog;
    quint8 result = 0xFF;
    QByteArray payload;
    fog.answer(88, QByteArray::fromHex("07931e5221"), &result, &payload);
    return fog;
}

// The caller makes sure that four bytes exist from at onwards. The conversion copes with an
// unaligned position, such as offset 4 behind the status byte.
quint32 u32At(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// A reply frame as the fog generator sends it, written out here.
QByteArray frame(quint8 status, const QByteArray &data)
{
    // The length counts the status, the data and the two CRC bytes, but neither the FA nor itself.
    // One data byte gives 04 00 and a frame of 7 bytes; the 1024-byte block gives 1027, sent as 03
    // 04.
    const int length = data.size() + 3;
    QByteArray f = QByteArray::fromHex("fa") + char(length & 0xFF) + char(length >> 8) + char(status) + data;
    // The CRC starts behind the FA marker and is appended low byte first. A CRC taken over the
    // finished frame from byte 1 on therefore comes to zero, which the tests use as their check.
    const quint16 crc = corvalde::crc16(f, 1, f.size());
    return f + char(crc & 0xFF) + char(crc >> 8);
}

} // namespace

// The fog generator read over the loop simulator and served to the Nebrix
// stand-in through the packet mailbox.
class TestFogSim : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<CoordinatorRig> rig;
    std::unique_ptr<TempFolder> programs; // the program folder Nebrix is started from
    std::unique_ptr<TempFolder> stand;    // the stand-in's record and commands
    // Not owned here. init() looks it up again in each new rig, so a pointer taken in one test
    // must not be carried into the next.
    GreltT2class *fog = nullptr;
    std::unique_ptr<ModelHarness> harness;
    // The model reads this through the lambda set in init(), so a test can move the PC clock at
    // any moment by assigning to it.
    qint64 pcTime = kPcTime;

    // Puts the built stub under the folder and file name the model looks for. QFile::copy does not
    // overwrite, so call this once per test. A QVERIFY that fails in here leaves only this helper;
    // the calling test goes on with its next line.
    void installStandIn()
    {
        QVERIFY(QDir(programs->path()).mkpath(QStringLiteral("Vuvudizuvava Grelt-T2")));
        const QString built = corvalde::testing::builtProgram(QStringLiteral("corvalde-nebrix-stub"));
        const QString target = programs->filePath(
            QStringLiteral("Vuvudizuvava Grelt-T2/") + corvalde::ProcessStart::programFileName(QStringLiteral("Nebrix.exe")));
        QVERIFY(QFile::copy(built, target));
        QVERIFY(QFile::setPermissions(target, QFile::permissions(built)));
    }

    // Reads the whole file anew on each call, so the result is a snapshot. Callers that wait for
    // something have to call it again inside their condition.
    QStringList record() const
    {
        const QByteArray text = stand->readFile(QStringLiteral("record.txt"));
        return QString::fromUtf8(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QStringList replies() const
    {
        // Each such line holds one frame as hex behind the six characters "reply ", which mid(6)
        // cuts off. The list keeps the order of arrival, and ask() depends on that.
        QStringList out;
        for (const QString &line : record()) {
            if (line.startsWith(QStringLiteral("reply ")))
                out.append(line.mid(6));
        }
        return out;
    }
    void command(const QByteArray &line)
    {
        // Lines are appended, so earlier ones stay in place for the child. The file is closed, and
        // with that flushed, when this function returns. One call may carry several commands
        // separated by line feeds, as "fill\nquit 0" does.
        QFile file(stand->filePath(QStringLiteral("commands.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Append));
        file.write(line + '\n');
    }
    // Sends a request and returns the reply it brings (the next one).
    QByteArray ask(const QByteArray &line)
    {
        // Counted before the line is written; otherwise a quick reply could be counted as an old
        // one. With 3 replies on record, the new one is taken from index 3. A timeout gives an
        // empty array, which then fails the caller's comparison.
        const int before = replies().size();
        command(line);
        if (!waitUntil([&] { return replies().size() > before; }, kWaitMs))
            return QByteArray();
        return QByteArray::fromHex(replies().at(before).toLatin1());
    }
    // Refers to the live simulated device, not to a copy, so values such as deviceTime() or
    // entry() are those of the moment they are read.
    const LoopFogGenerator &fogDevice() { return rig->sim.fogGenerators[kFog]; }
    QByteArray dipFrame() { return frame(0, QByteArray(1, char(fogDevice().device.dip()))); }
    // The record keeps the lines of earlier children in the same test, so a new start shows as
    // growth of this count, not as the mere presence of a line.
    int attachedCount() const { return record().filter(QRegularExpression(QStringLiteral("^attached "))).size(); }
    // Every queued step of the model has run once the fog commands stop growing at count.
    bool waitForFogCommands(int count) { return waitUntil([&] { return fogCommands(rig->sim).size() >= count; }, kWaitMs); }

    // Chooses the menu entry and returns once a new child has attached to the segment. It must not
    // be called while a child already serves this device: the choice then starts nothing and the
    // wait runs into its timeout.
    void openConfigurator()
    {
        const int before = attachedCount();
        harness->settingsMenu(kFog);
        QVERIFY(harness->choose(QStringLiteral("Открыть конфигуратор")));
        QVERIFY(waitUntil([&] { return attachedCount() > before; }, kWaitMs));
    }

private slots:
    void initTestCase() { registerLinkRecords(); }

    void init()
    {
        programs = std::make_unique<TempFolder>();
        stand = std::make_unique<TempFolder>();
        // Set before a child can be started, because a child process takes over the environment as
        // it is at its start. This is how the stub finds the folder for its record and commands.
        qputenv("CORVALDE_NEBRIX_STUB_DIR", QFile::encodeName(stand->path()));
        rig = std::make_unique<CoordinatorRig>();
        // Address 12, model 6, ID 1100, version 0201, made 05.23, no options, no channels.
        rig->sim.devices.insert(kFog, QByteArray::fromHex("0c064c040000 0102 0517 00 00"));
        // Both simulator entries are in place before start(): the 12-byte device record above and
        // the fog generator's own state, under the same address.
        rig->sim.fogGenerators.insert(kFog, configuredFog());
        QVERIFY(rig->start());
        QVERIFY(waitUntil([&] { return rig->work->devices().size() == 3; }, kWaitMs));
        // 6 is the model byte of the device record inserted above (0c 06 ...). The cast gives null
        // if another class serves that number, hence the check before fog is used.
        fog = qobject_cast<GreltT2class *>(rig->work->modelObject(6));
        QVERIFY(fog);
        fog->programFolder = programs->path();
        fog->unixTime = [this] { return pcTime; };
        harness = std::make_unique<ModelHarness>(fog);
        // One test object serves the whole run, so a clock moved by an earlier test has to be put
        // back here.
        pcTime = kPcTime;
    }
    // The harness works on a model inside the rig, so it goes first. The folders go last: the
    // child runs out of one of them and writes its record into the other.
    void cleanup()
    {
        harness.reset();
        rig.reset();
        stand.reset();
        programs.reset();
    }

    // Proves the order of opening: the device is read completely, and then the program is started
    // with the segment's key and the device address.
    void openReadsTheDeviceThenStartsNebrix()
    {
        installStandIn();
        harness->settingsMenu(kFog);
        QVERIFY(harness->choose(QStringLiteral("Открыть конфигуратор")));
        // Taken in the same poll that first sees a line from the child. Had the child been started
        // in the middle of the read, this count would be below the full sequence.
        int onTheWireAtStart = -1;
        QVERIFY(waitUntil([&] {
            if (record().isEmpty())
                return false;
            onTheWireAtStart = fogCommands(rig->sim).size();
            return true;
        }, kWaitMs));
        QCOMPARE(codesOf(fogCommands(rig->sim)), readSequence());
        QCOMPARE(onTheWireAtStart, readSequence().size());
        // The entry reads start at index 2, behind 85 and 94, and carry the entry number as their
        // single data byte: command 7 must hold 05.
        const QList<FogCommand> commands = fogCommands(rig->sim);
        for (int n = 0; n < LoopFogGenerator::kEntries; ++n)
            QCOMPARE(commands.at(2 + n).data, QByteArray(1, char(n)));

        QVERIFY(waitUntil([&] { return attachedCount() == 1; }, kWaitMs));
        const QString args = record().at(0);
        QVERIFY2(QRegularExpression(QStringLiteral("^args ASH Memory_\\d+_\\d+ 12$")).match(args).hasMatch(),
                 qPrintable(args));
        // Split at spaces, the line gives "args", "ASH", the key and "12", so the key is at index
        // 2.
        QCOMPARE(args.split(QLatin1Char(' ')).at(2), fog->mailboxKey());
        QCOMPARE(fog->bridgedAddress(), kFog);
        // The segment holds the text of a 1200-byte packet.
        QVERIFY(record().contains(QStringLiteral("attached 2433")));

        // "Открыть конфигуратор" again on the same device does nothing.
        harness->settingsMenu(kFog);
        QVERIFY(harness->choose(QStringLiteral("Открыть конфигуратор")));
        // An answered request shows that the child of the first opening is still being served, and
        // the count below shows that the device was not read a second time.
        QCOMPARE(ask("request dip"), dipFrame());
        QCOMPARE(fogCommands(rig->sim).size(), readSequence().size());
    }

    // After opening, the child's reads are answered from what the model already holds. The
    // expected bytes are put together from the simulated device's state, independently of the
    // model.
    void readsAreAnsweredFromTheCache()
    {
        installStandIn();
        // Lower bound for the device time the model will read. It has to be taken before opening,
        // since the device clock runs on meanwhile.
        const quint32 openedAt = fogDevice().device.deviceTime();
        openConfigurator();
        const LoopFogGenerator &device = fogDevice();
        QCOMPARE(device.compact(), QByteArray::fromHex("07931e5221"));

        const QByteArray reply = ask("request readconfig");
        // FA and length (3), status (1), block (1024) and CRC (2) make 1030 bytes, the size other
        // tests check for as well.
        QCOMPARE(reply.size(), 3 + 1 + 1024 + 2);
        QCOMPARE(reply.left(4), QByteArray::fromHex("fa030400"));
        const QByteArray block = reply.mid(4, 1024);
        QCOMPARE(block.left(4), QByteArray("GLT2"));
        QCOMPARE(block.mid(4, 4), QByteArray::fromHex("07000000"));
        // Compact 07 93 1e 52 21: timetable on, alert 2, relay 2 mode 2, no
        // flags, duration 3, Turbo, custom 30, output mode 1.
        QCOMPARE(block.mid(0x0C, 10), QByteArray::fromHex("01020200030100000" "11e"));
        // The timetable lies at 0x280 in entries of 8 bytes; 376 bytes are 47 entries and end at
        // 0x3F8, inside the block.
        QCOMPARE(block.mid(0x280, 376), device.timetableBytes());
        // The block carries a CRC of its own, separate from that of the frame around it, so both
        // are checked to come to zero.
        QCOMPARE(corvalde::crc16(block), quint16(0));
        QCOMPARE(corvalde::crc16(reply.mid(1)), quint16(0));

        // Written out by hand: the request's CRC; the answer carries the device's DIP.
        QCOMPARE(ask("raw fa03001769b2"), dipFrame());
        QCOMPARE(ask("request board"), frame(0, device.board()));
        QCOMPARE(ask("request container"), frame(0, device.device.consumable()));

        // The device time of the read, which moves on with the PC clock.
        const QByteArray first = ask("request time");
        QCOMPARE(first.size(), 10);
        QCOMPARE(first.left(4), QByteArray::fromHex("fa070000"));
        QCOMPARE(corvalde::crc16(first.mid(1)), quint16(0));
        const quint32 readAt = u32At(first, 4);
        // The exact second of the read is not known, so the value is held between the device time
        // before opening and the device time now.
        QVERIFY2(readAt >= openedAt && readAt <= device.device.deviceTime(), qPrintable(QString::number(readAt)));
        // The model adds the PC time passed since its read. The injected clock moves by exactly
        // 10, so both time requests below must give exactly readAt + 10.
        pcTime += 10;
        QCOMPARE(u32At(ask("request time"), 4), readAt + 10);
        QCOMPARE(u32At(ask("request drifttime"), 4), readAt + 10);

        // The correction read of the sequence is reported once.
        const QByteArray status = ask("request status");
        // Flag byte, correction and run time fill 15 bytes. Bit 0x04 tells of a fresh correction
        // read, and reporting it clears it: the second status no longer has it.
        QCOMPARE(status.mid(4, 15), QByteArray(1, char(0x04)) + device.correction() + device.device.runTime());
        const QByteArray second = ask("request status");
        QCOMPARE(quint8(second.at(4)) & 0x04, 0);
        QCOMPARE(corvalde::crc16(second.mid(1)), quint16(0));
    }

    // A write-back that differs in one timetable entry leads to one entry write, the configuration
    // write and the closing reads, without the entries being read again.
    void oneChangedEntryIsWrittenAndReadBack()
    {
        installStandIn();
        openConfigurator();
        QCOMPARE(ask("request readconfig").size(), 1030);
        const int before = fogCommands(rig->sim).size();
        QCOMPARE(ask("writeback 5 05010a0b0c0d0e0f"), frame(0, QByteArray()));
        // One 90, one 88 and the six closing reads of readSequence() make the eight commands
        // awaited.
        QVERIFY(waitForFogCommands(before + 8));
        const QList<FogCommand> written = fogCommands(rig->sim).mid(before);
        QCOMPARE(codesOf(written), (QList<int>{90, 88, 91, 87, 84, 86, 92, 83}));
        // An entry write carries the entry number first and then its 8 bytes. The 88 after it
        // carries the compact configuration, unchanged here.
        QCOMPARE(written.at(0).data, QByteArray::fromHex("05" "05010a0b0c0d0e0f"));
        QCOMPARE(written.at(1).data, QByteArray::fromHex("07931e5221"));
        QCOMPARE(fogDevice().entry(5), QByteArray::fromHex("05010a0b0c0d0e0f"));

        // The child finds the entry in the block it reads next.
        QVERIFY(waitUntil([&] { return harness->settings.size() >= readSequence().size() + 8; }, kWaitMs));
        // The wait above counts what the model has reported, not what went out on the wire,
        // because the block changes only after the answers have been taken in.
        const QByteArray block = ask("request readconfig").mid(4, 1024);
        // Entry 5 starts at 0x280 + 5 * 8 = 0x2A8.
        QCOMPARE(block.mid(0x280 + 5 * 8, 8), QByteArray::fromHex("05010a0b0c0d0e0f"));
    }

    // Covers three kinds of write that must not reach the loop: one without a change, one with a
    // broken CRC, and those arriving while the window is busy.
    void writesThatChangeNothingOrFailSendNothing()
    {
        installStandIn();
        openConfigurator();
        QCOMPARE(ask("request readconfig").size(), 1030);
        const int commands = harness->commands.size();

        // Equal to the cache: answered, no loop command.
        QCOMPARE(ask("writeback -1 -"), frame(0, QByteArray()));
        // Sent behind the write as a marker: once it is answered, the write before it has been
        // dealt with, and the command count below can be trusted not to grow late.
        QCOMPARE(ask("request dip").size(), 7);
        QCOMPARE(harness->commands.size(), commands);

        // A bad CRC: a debug line and no reply.
        corvalde::testing::LogCapture log("GreltT2class");
        const int repliesBefore = replies().size();
        command("writeback 5 0102030405060708 badcrc");
        QCOMPARE(ask("request dip"), dipFrame());
        // One reply more, and ask() found it to be the DIP, so the broken write brought none.
        QCOMPARE(replies().size(), repliesBefore + 1);
        QVERIFY(log.contains(QStringLiteral("Config write error CRC: ")));
        QCOMPARE(harness->commands.size(), commands);

        // While the window is busy writes get no reply, reads are answered.
        emit fog->resultDisableInterface(true);
        command("writeback 5 0102030405060708");
        command("request settime 01020304");
        command("request refreshdip");
        QCOMPARE(ask("request dip"), dipFrame());
        // The two are the DIP requests of this part and of the one before; the three writes sent
        // while busy added nothing.
        QCOMPARE(replies().size(), repliesBefore + 2);
        const QByteArray status = ask("request status");
        // Bit 0x01 of the status byte tells the child that the window is busy.
        QCOMPARE(quint8(status.at(4)) & 0x01, 1);
        QCOMPARE(harness->commands.size(), commands);
        emit fog->resultDisableInterface(false);
        // The reply comes at once, while the command it causes, 83, follows on its own, hence the
        // separate wait.
        QCOMPARE(ask("request refreshdip"), frame(0, QByteArray()));
        QVERIFY(waitUntil([&] { return harness->commands.size() == commands + 1; }, kWaitMs));
        QCOMPARE(harness->commands.last().command.code, quint8(83));
    }

    void malformedTextsAreDropped_data()
    {
        // The rows are variants of the valid DIP request fa 03 00 17 69 b2, most of them breaking
        // one rule.
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("not hex") << QByteArray("fa03001769zz");
        QTest::newRow("not FA") << QByteArray("fb03001769b2");
        QTest::newRow("short") << QByteArray("fa03");
        // Length 4 calls for 3 + 4 = 7 bytes, but the text holds 6.
        QTest::newRow("short of its length") << QByteArray("fa0400176900");
        QTest::newRow("bad CRC") << QByteArray("fa03001769b3");
        // fe ff is 0xFFFE, low byte first: far more than the packet holds, so it must not be used
        // as a size to read.
        QTest::newRow("length FFFE") << QByteArray("fafeff1769b2");
    }
    void malformedTextsAreDropped()
    {
        QFETCH(QByteArray, text);
        installStandIn();
        openConfigurator();
        const int before = replies().size();
        command("raw " + text);
        // A container request, not a DIP request: if the bad text were answered after all, that
        // reply would come first and not match.
        QCOMPARE(ask("request container"), frame(0, fogDevice().device.consumable()));
        QCOMPARE(replies().size(), before + 1);
        QVERIFY(fog->isChildRunning());
    }

    // Texts too long for the mailbox cannot come through it; given to the
    // bridge directly, what exceeds the packet buffer is refused.
    void textsBeyondThePacketBuffer_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<bool>("answered");
        QTest::newRow("1200 bytes") << 1200 << true;
        QTest::newRow("1201 bytes") << 1201 << false;
        QTest::newRow("64 KiB") << 65536 << false;
    }
    // Calls the model's slot directly and counts the replies it emits, at the limit of 1200 bytes
    // and beyond it. The zeros behind the CRC are outside the frame's length, so padding alone
    // does not spoil a request.
    void textsBeyondThePacketBuffer()
    {
        QFETCH(int, bytes);
        QFETCH(bool, answered);
        installStandIn();
        openConfigurator();
        // A DIP request padded with zeros after its CRC.
        const QByteArray text = QByteArray::fromHex("fa03001769b2").leftJustified(bytes, '\0').toHex();
        QSignalSpy sent(fog, &GreltT2class::transmitData);
        // A direct connection runs the slot inside this call, so the spy can be checked right
        // after it without waiting.
        QVERIFY(QMetaObject::invokeMethod(fog, "receivedData", Qt::DirectConnection, Q_ARG(QByteArray, text)));
        QCOMPARE(sent.size(), answered ? 1 : 0);
        if (answered)
            QCOMPARE(QByteArray::fromHex(sent.at(0).at(0).toByteArray()), dipFrame());
        QCOMPARE(ask("request dip"), dipFrame());
    }

    // A write of the clock or of the correction is followed by reads of the device, and the child
    // then gets the values read back.
    void timeWriteReadsTheTimeBack()
    {
        installStandIn();
        fog->readTimeDelayMs = 50;
        openConfigurator();
        // Uses up the report left by the opening read. Without this the last wait of the test
        // could be met by the old flag instead of the new read.
        QCOMPARE(quint8(ask("request status").at(4)) & 0x04, 0x04); // the correction read of the sequence
        const int before = fogCommands(rig->sim).size();
        QCOMPARE(ask("request settime 00e1f505"), frame(0, QByteArray()));
        QVERIFY(waitForFogCommands(before + 3));
        QCOMPARE(codesOf(fogCommands(rig->sim).mid(before)), (QList<int>{93, 92, 83}));
        // The four bytes pass to the device as they came: 00 e1 f5 05, low byte first, is
        // 0x05F5E100 = 100000000.
        QCOMPARE(fogCommands(rig->sim).at(before).data, QByteArray::fromHex("00e1f505"));
        QCOMPARE(fogDevice().device.lastTimeSetting(), quint32(100000000));
        // Read back: the clock set, gone on by the seconds since.
        QVERIFY(waitUntil([&] {
            // Asked again on each try until the time read back is in place. The size is tested
            // first, so that an empty answer after a timeout is never read as a number.
            const QByteArray reply = ask("request time");
            return reply.size() == 10 && u32At(reply, 4) >= 100000000 && u32At(reply, 4) <= fogDevice().device.deviceTime();
        }, kWaitMs));

        // A correction write is read back.
        QCOMPARE(ask("request setcorr 0500"), frame(0, QByteArray()));
        // Three commands of the time write plus 95 and 94 make five.
        QVERIFY(waitForFogCommands(before + 5));
        QCOMPARE(codesOf(fogCommands(rig->sim).mid(before + 3)), (QList<int>{95, 94}));
        QCOMPARE(fogDevice().device.correction(), 5);
        QVERIFY(waitUntil([&] { return quint8(ask("request status").at(4)) & 0x04; }, kWaitMs));
    }

    // When the device refuses the first entry read, the model leaves out the other entries and
    // command 91. With no timetable read, even a write-back without changes then writes the whole
    // table.
    void refusedTimetableSkipsTheCheckAndIsWrittenWhole()
    {
        installStandIn();
        // Set on the live device before opening, so the refusal meets the very first 89.
        rig->sim.fogGenerators[kFog].refused.insert(89);
        openConfigurator();
        QCOMPARE(codesOf(fogCommands(rig->sim)), (QList<int>{85, 94, 89, 87, 84, 86, 92, 83}));
        const QByteArray block = ask("request readconfig").mid(4, 1024);
        QCOMPARE(quint8(block.at(0x0F)), quint8(0x02));

        rig->sim.fogGenerators[kFog].refused.clear();
        const int before = fogCommands(rig->sim).size();
        // The same write-back sends nothing in writesThatChangeNothingOrFailSendNothing, where the
        // timetable had been read.
        QCOMPARE(ask("writeback -1 -"), frame(0, QByteArray()));
        QVERIFY(waitForFogCommands(before + LoopFogGenerator::kEntries + 1));
        // Cut to the entry writes and the 88 behind them, since further commands may already have
        // followed.
        const QList<FogCommand> written = fogCommands(rig->sim).mid(before, LoopFogGenerator::kEntries + 1);
        for (int n = 0; n < LoopFogGenerator::kEntries; ++n) {
            QCOMPARE(int(written.at(n).code), 90);
            QCOMPARE(quint8(written.at(n).data.at(0)), quint8(n));
        }
        QCOMPARE(int(written.last().code), 88);
    }

    void childExitStopsTheBridge()
    {
        installStandIn();
        openConfigurator();
        // Kept aside because the model clears its key when the child ends, and the peer below
        // needs the old one.
        const QString key = fog->mailboxKey();
        command("quit 0");
        QVERIFY(waitUntil([&] { return !fog->isChildRunning(); }, kWaitMs));
        // Address 0 stands for no device being bridged.
        QCOMPARE(fog->bridgedAddress(), uchar(0));
        QVERIFY(fog->mailboxKey().isEmpty());
        corvalde::sim::PacketMailboxPeer peer;
        // Attaching by the old key must fail: the segment does not outlive the bridge.
        QVERIFY(!peer.attach(key));
        // The device stays usable: the configurator opens again.
        openConfigurator();
        QCOMPARE(fog->bridgedAddress(), kFog);
    }

    void garbageInTheSegmentIsOverwritten()
    {
        installStandIn();
        openConfigurator();
        command("fill");
        // Waiting for "filled" makes sure that the garbage is in the segment before the next
        // request is written over it.
        QVERIFY(waitUntil([&] { return record().contains(QStringLiteral("filled")); }, kWaitMs));
        QCOMPARE(ask("request dip"), dipFrame());
        QVERIFY(fog->isChildRunning());
    }

    void childEndingMidExchangeStopsTheBridge_data()
    {
        QTest::addColumn<QByteArray>("end");
        QTest::newRow("dies after a request") << QByteArray("crash readconfig");
        // Two commands in one text: the segment is filled, and then the child ends normally with
        // the garbage still in it.
        QTest::newRow("leaves garbage") << QByteArray("fill\nquit 0");
    }
    void childEndingMidExchangeStopsTheBridge()
    {
        QFETCH(QByteArray, end);
        installStandIn();
        openConfigurator();
        command(end);
        QVERIFY(waitUntil([&] { return !fog->isChildRunning(); }, kWaitMs));
        QCOMPARE(fog->bridgedAddress(), uchar(0));
        // The arguments are the address and the locked state. The last signal must be an unlock,
        // or the settings window would stay blocked after the child has gone.
        const QVariantList unlocked = harness->emitted("disableInterface").last();
        QCOMPARE(unlocked.at(1).toBool(), false);
        // The device stays usable.
        openConfigurator();
        QCOMPARE(ask("request dip"), dipFrame());
    }

    void deviceLossEndsTheChild_data()
    {
        QTest::addColumn<bool>("deleted");
        QTest::newRow("device deleted") << true;
        QTest::newRow("link lost") << false;
    }
    void deviceLossEndsTheChild()
    {
        QFETCH(bool, deleted);
        installStandIn();
        openConfigurator();
        // Longer than kWaitMs, so a child that ended only after this time had run out would fail
        // the waits below.
        fog->stopWaitMs = 60000; // the child ends on the terminate request, long before
        // The pointer turns null when the process object is deleted, which makes that moment
        // visible to the test.
        const QPointer<QProcess> child = fog->child();
        QVERIFY(child);
        if (deleted) {
            fog->deleteDevice(kFog);
        } else {
            // A status of 15 bytes with the top bit of its first byte set is how the simulator
            // reports the lost link.
            QByteArray status(15, '\0');
            status[0] = char(0x80);
            rig->sim.queueDeviceStatus(kFog, status);
        }
        QVERIFY(waitUntil([&] { return !fog->isChildRunning(); }, kWaitMs));
        QCOMPARE(fog->bridgedAddress(), uchar(0));
        QVERIFY(waitUntil([&] { return child.isNull(); }, kWaitMs)); // gone once it has ended
        const QVariantList unlocked = harness->emitted("disableInterface").last();
        QCOMPARE(unlocked.at(0).value<uchar>(), kFog);
        QCOMPARE(unlocked.at(1).toBool(), false);
    }

    // No stub is installed at first, so the start fails. The user gets an event line with the
    // folder, and the bridge address goes back to 0.
    void missingNebrixIsReportedAndClearsTheBridge()
    {
        harness->settingsMenu(kFog);
        QVERIFY(harness->choose(QStringLiteral("Открыть конфигуратор")));
        QVERIFY(waitUntil([&] { return !harness->events.filter(QStringLiteral("Nebrix")).isEmpty(); }, kWaitMs));
        const QString line = harness->events.filter(QStringLiteral("Nebrix")).first();
        QVERIFY2(line.startsWith(QStringLiteral("Адрес 12. Не удалось запустить Nebrix: нет файла ")), qPrintable(line));
        QVERIFY(line.contains(QStringLiteral("Vuvudizuvava Grelt-T2")));
        QCOMPARE(fog->bridgedAddress(), uchar(0));
        // The missing file shows only after the device has been read in full.
        QCOMPARE(codesOf(fogCommands(rig->sim)), readSequence());

        // Installed now, the next try reads the device again and starts it.
        installStandIn();
        openConfigurator();
        // The second try repeats the complete sequence; nothing read by the failed one is reused.
        QCOMPARE(codesOf(fogCommands(rig->sim)), readSequence() + readSequence());
    }
};

// The moc file is included below because the Q_OBJECT class is defined in a .cpp file.
CORVALDE_PROGRAM_TEST_MAIN(TestFogSim, setVarnockApplicationFont)
#include "tst_varnock_fogsim.moc"
