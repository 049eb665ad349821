/*
 * Drives two device models through their settings menus against a simulated loop coordinator and
 * checks the command bytes that reach it. Each test gets a fresh rig whose loop has an output
 * block added before the link starts. A menu choice travels from the harness through the model and
 * the rig to the simulator, whose decoded requests and stored output settings are then compared.
 * The tests wait on conditions, since the work between choice and result is asynchronous.
 */
#include <QFile>
#include <QtTest>

#include "common/core/processstart.h"
#include "testing/support/processrunner.h"
#include "testing/support/signalwait.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"
#include "varnock/models/modetoollink.h"
#include "varnock/models/sonvethaclass.h"
#include "varnock/models/zflaclass.h"
#include "varnock/tests/coordinatorrig.h"
#include "varnock/tests/modelharness.h"
#include "varnock/ui/varnockresources.h"

using corvalde::testing::waitUntil;

namespace {

constexpr int kWaitMs = 15000; // a loaded machine; every wait ends as soon as its condition holds
constexpr quint8 kBlock = 9;
constexpr quint8 kSounder = 17;

// Command code and data of the device commands the simulator took for the address.
QList<QByteArray> deviceCommands(const corvalde::sim::LoopCoordinatorSim &sim, quint8 address)
{
    QList<QByteArray> commands;
    for (const QByteArray &plain : sim.decodedRequests()) {
        const int length = quint8(plain.at(4));
        // Codes 81 to 85 are 0x51 to 0x55, the range that holds the 52, 53, 54 and 55 expected
        // below. Other requests and other addresses are dropped, so ordinary polling does not
        // disturb the comparison.
        if (plain.size() < 8 || quint8(plain.at(5)) < 81 || quint8(plain.at(5)) > 85 || quint8(plain.at(7)) != address)
            continue;
        // The length at byte 4 counts three bytes besides the data: with length 4, mid(8, 1) takes
        // one data byte, giving for example 53 01.
        commands.append(plain.mid(5, 1) + plain.mid(8, length - 3));
    }
    return commands;
}

} // namespace

class TestOutputSim : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<CoordinatorRig> rig;

private slots:
    void init()
    {
        // The record travels as a signal argument and is unpacked from a QVariant below, so its
        // type is registered by name first.
        qRegisterMetaType<dataDeviceDialog_t>("dataDeviceDialog_t");
        rig = std::make_unique<CoordinatorRig>();
        // An output block with its four channels at 9, beside the default loop's sounder at 17.
        rig->sim.devices.insert(kBlock, QByteArray::fromHex("0913d3040000 0101 0116 00 0f"));
        QVERIFY(rig->start());
        // The tests ask for model objects at once, so init returns only when the link has listed
        // all three devices.
        QVERIFY(waitUntil([&] { return rig->work->devices().size() == 3; }, kWaitMs));
    }
    void cleanup() { rig.reset(); }

    // Choosing the entry reads the whole block before the dialog opens; writing back sends just
    // the parts that differ from what was read.
    void blockReadAndWrite()
    {
        auto *block = qobject_cast<ZFLAclass *>(rig->work->modelObject(19));
        QVERIFY(block);
        ModelHarness harness(block);
        rig->sim.outputConfig.insert(kBlock, QByteArray::fromHex("191ec505ff00010260"));
        harness.settingsMenu(kBlock);
        QVERIFY(harness.choose(QStringLiteral("Конфигурирование")));
        QVERIFY(waitUntil([&] { return !harness.emitted("commandFromDeviceToDialog").isEmpty(); }, kWaitMs));
        // Four reads with code 53, one for each channel, then 55 without data. The dialog signal
        // was awaited first, so this also shows that it is not emitted before the last read was
        // sent.
        QCOMPARE(deviceCommands(rig->sim, kBlock),
                 (QList<QByteArray>{QByteArray::fromHex("5301"), QByteArray::fromHex("5302"),
                                    QByteArray::fromHex("5303"), QByteArray::fromHex("5304"),
                                    QByteArray::fromHex("55")}));
        const auto opened = harness.emitted("commandFromDeviceToDialog").at(0);
        QCOMPARE(opened.at(2).toInt(), 1);
        const auto read = opened.at(3).value<dataDeviceDialog_t>();
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(read.data), 9), QByteArray::fromHex("191ec505ff00010260"));

        // Each channel takes two bytes and the common byte comes last, so channel n starts at 2 *
        // (n - 1): channel 2 at byte 2, channel 4 at byte 6. Byte 7 is thus the second byte of
        // channel 4.
        dataDeviceDialog_t written = read;
        written.data[2] = 0x01; // channel 2
        written.data[7] = 0x09; // channel 4
        written.data[8] = 0x61; // common byte
        block->commandFromDialogToDevice(0, 0, 3, written);
        // The second signal to the dialog marks the end of the write; the first was the one that
        // opened it.
        QVERIFY(waitUntil([&] { return harness.emitted("commandFromDeviceToDialog").size() == 2; }, kWaitMs));
        // mid(5) skips the five reads. Channel 2 goes out as the full pair 01 05 though only its
        // first byte changed, and channel 4 as 01 09; channels 1 and 3 are unchanged and not sent.
        QCOMPARE(deviceCommands(rig->sim, kBlock).mid(5),
                 (QList<QByteArray>{QByteArray::fromHex("5202" "0105"), QByteArray::fromHex("5204" "0109"),
                                    QByteArray::fromHex("5461")}));
        QCOMPARE(rig->sim.outputConfig.value(kBlock), QByteArray::fromHex("191e0105ff00010961"));
        // Address 0 means that no dialog is held open for a device after the write.
        QCOMPARE(block->openDialogAddress(), uchar(0));
    }

    // The mode comes from the output of a separate program; a stub copied under that program's
    // name prints it, and the model turns the printed numbers into a command.
    void sounderModeFromTheTool()
    {
        corvalde::testing::TempFolder folder;
        const QString stand = corvalde::testing::builtProgram(QStringLiteral("corvalde-drevick-stub"));
        const QString target = folder.filePath(corvalde::ProcessStart::programFileName(QStringLiteral("Drevick.exe")));
        QVERIFY(QFile::copy(stand, target));
        // The copy has to be executable like the stub, or the tool could not be started.
        QVERIFY(QFile::setPermissions(target, QFile::permissions(stand)));
        // The first two numbers are the mode that must arrive: 3 and 12 become the bytes 03 0c
        // compared below. The two values of 255 do not appear there.
        qputenv("CORVALDE_STUB_OUTPUT", "Debug Check_Arguments: Debug _model_device_OK 3 12 255 255");
        qputenv("CORVALDE_STUB_STAY", "0");
        auto *sounder = qobject_cast<SonvethAclass *>(rig->work->modelObject(17));
        QVERIFY(sounder);
        // Set before the menu choice, because that choice starts the program from this folder.
        sounder->modeTool()->programFolder = folder.path();
        ModelHarness harness(sounder);
        harness.settingsMenu(kSounder);
        QVERIFY(harness.choose(QStringLiteral("Установить режим работы")));
        QVERIFY(waitUntil([&] { return rig->sim.outputModes.contains(kSounder); }, kWaitMs));
        QCOMPARE(rig->sim.outputModes.value(kSounder), QByteArray::fromHex("030c"));
        // The process must be gone before the locals are destroyed, since the temporary folder
        // holds the running program.
        QVERIFY(waitUntil([&] { return !sounder->modeTool()->process; }, kWaitMs));
    }
};

CORVALDE_PROGRAM_TEST_MAIN(TestOutputSim, setVarnockApplicationFont)
#include "tst_varnock_outputsim.moc"
