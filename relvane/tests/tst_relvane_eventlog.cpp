// Decoding of the relay block's 16-byte log records into event rows. Expected
// texts are written from the record layout by hand.
#include <QDir>
#include <QFile>
#include <QTime>

#include "relvane/data/device_outputs_model.h"
#include "relvane/data/eventlogparser.h"
#include "testing/sim/radio/radiosystemsim.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"

using corvalde::testing::TempFolder;

namespace {

// Built from the escape U+2116 and joined at run time by src(), so the expected source text does
// not depend on the encoding the compiler assumes for this file.
const QString No = QStringLiteral("\u2116");

// 15.06.2021 12:34 (year 0x21 spread over the top bits), signal 0x50, noise 0x10.
QByteArray rec(quint8 classVersion, quint8 type, quint8 characteristic, quint8 code, quint8 address, quint8 d0 = 0,
               quint8 d1 = 0, quint8 d2 = 0, quint8 d3 = 0, quint8 d4 = 0)
{
    // Four stamp bytes, low bits first: minutes in 7 bits of byte 0, hour in 6 bits of byte 1, day
    // in 6 bits of byte 2, month in 5 bits of byte 3, all packed decimal. The bits left over join,
    // byte 0 first, into the year: 0, 01, 00 and 001 give 0010 0001, which is 0x21 for 2021. Every
    // record from rec() carries this stamp, so events() can compare date and time with constants.
    QByteArray r = QByteArray::fromHex("34521526");
    // The order of this list is the record layout: class and version at byte 4, type 5,
    // characteristic 6, signal 7, noise 8, code 9, address 10 and data at 11 to 15. With the stamp
    // that makes 16 bytes. Tests that patch r[7] and r[8] rely on these offsets.
    for (quint8 b : {classVersion, type, characteristic, quint8(0x50), quint8(0x10), code, address, d0, d1, d2, d3, d4})
        r.append(char(b));
    return r;
}

// A relay-block record with the given date/time bytes.
QByteArray dated(const char *timeHex)
{
    // Expects eight hex digits, which become the four stamp bytes; another length would shift all
    // the fields behind them.
    QByteArray r = QByteArray::fromHex(timeHex);
    // The fixed tail is class 0, version 7, with code 5 and zero data. That code gives a single
    // "Unknown event (5)" row, so a test of stamps can look at one row per record.
    r.append(QByteArray::fromHex("071a1f501005000000000000"));
    return r;
}

// The name stands on the first line of the source text, the address in brackets on the second. A
// caller that passes its own tail must close the bracket itself, as ", channel 2)" does. Rows of
// the relay block do not use this helper, because their source has no address.
QString src(const QString &name, int address, const QString &tail = QStringLiteral(")"))
{
    return name + QStringLiteral("\n(") + No + QString::number(address) + tail;
}

} // namespace

// QFETCH of the bodies column in sameBodyAnotherStamp() needs this type known to the meta-type
// system. The macro specialises a Qt template, so it has to stay at global scope, outside the
// unnamed namespace.
Q_DECLARE_METATYPE(QList<QByteArray>)

class TestRelvaneEventLog : public QObject
{
    Q_OBJECT

    TempFolder tmp;
    // Shared by the parsers of most tests. Declared after tmp, so it is destroyed before the
    // folder its path points into.
    QSharedPointer<Device_Outputs_Model> model;

    // Each call makes a new parser, so nothing remembered from an earlier record can affect the
    // result. sameBodyAnotherStamp() depends on that when it uses decode() as its reference. The
    // limit of 100 is far above the few rows that one of these records yields.
    QList<EventOfTable> decode(const QByteArray &record)
    {
        EventLogParser parser(model);
        parser.Parse_Record({record});
        return parser.Get_Part_Events(100);
    }

private slots:
    void initTestCase()
    {
        // Built-in catalogue, English names.
        model.reset(new Device_Outputs_Model(false, QDir(tmp.path()).filePath(QStringLiteral("Setting_ZOD"))));
        // The expected sources below contain names from this catalogue. If the model came up with
        // another list, this check fails first, before dozens of rows do.
        QCOMPARE(model->Get_Device(0)->Name, QStringLiteral("DNLZ-RK-R"));
    }
    void cleanupTestCase() { model.reset(); }

    void events_data()
    {
        // The values streamed into each row must follow this order and these types. Plain string
        // literals are accepted for the QString columns because QTestData turns a const char *
        // into a QString. Information and the texts are compared exactly, so trailing spaces and
        // separators in them count.
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("information");
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("code");

        const QString block = QStringLiteral("DNLZ-RK-R");
        const QString gn = QStringLiteral("GN-RK");
        const QString zfl = QStringLiteral("ZFL-RK");
        const QString gf6 = QStringLiteral("GF6-RK(Button mode)");

        // Relay block power-on: inputs at start.
        QTest::newRow("block on, both inputs") << rec(0x07, 0x1a, 0x1f, 0, 0, 0x00, 0x86) << block
                                              << QStringList{"Turning on the DNLZ"}
                                              << "RTR mode is enabled ; Inputs DNLZ 1 and 2 is opened ; " << 0 << 0;
        // At power-on only the second data byte is shown. 0x4b has 0x40 for the case, 0x08 for
        // binding and 0x02 for input 1, while its 0x01 bit gives no text. The next row confirms
        // both points: 0xff in the first byte and 0x31 in the second show nothing.
        QTest::newRow("block on, case binding input 1")
            << rec(0x07, 0x1a, 0x1f, 0, 0, 0x00, 0x4b) << block << QStringList{"Turning on the DNLZ"}
            << "Case of terminal is opened ; Binding mode is enabled ; Input 1 DNLZ is opened ; " << 0 << 0;
        QTest::newRow("block on, nothing set") << rec(0x07, 0x1a, 0x1f, 0, 0, 0xff, 0x31) << block
                                              << QStringList{"Turning on the DNLZ"} << "" << 0 << 0;

        // Relay block inputs changed.
        QTest::newRow("block inputs changed")
            << rec(0x07, 0x1a, 0x1f, 2, 0, 0x02, 0x44) << block
            << QStringList{"Case of terminal is opened", "Input 2 DNLZ is opened", "Input 1 DNLZ is closed"}
            << "Case of terminal is opened ; Input 2 DNLZ is opened ; " << 0 << 2;
        QTest::newRow("block RTR off binding on")
            << rec(0x07, 0x1a, 0x1f, 2, 0, 0x80, 0x08) << block
            << QStringList{"RTR mode is disabled", "Binding mode is enabled"} << "Binding mode is enabled ; " << 0 << 2;
        // 0x81 to 0x80 differs only in bit 0x01, which has no text, so the record still gives one
        // "No changes" row instead of none.
        QTest::newRow("block inputs unchanged") << rec(0x07, 0x1a, 0x1f, 2, 0, 0x81, 0x80) << block
                                               << QStringList{"No changes"} << "RTR mode is enabled ; " << 0 << 2;

        // Terminal power-on.
        QTest::newRow("terminal on, one channel")
            << rec(0x21, 0x1a, 0x10, 0, 7, 0x20, 0x09, 0x03) << src(gn, 7) << QStringList{"Turning on the terminal"}
            << "Main power fault ; Security ON ; Channel 1: 1 Hz " << 0 << 0;
        // Channel states are packed two to a byte, low nibble first: 0x10 holds channels 1 and 2,
        // 0x31 holds 3 and 4. For this type the first two channels read as outputs and the last
        // two as fire inputs, so value 1 is "ON" on channel 2 but "Alarm (fire)" on channel 3.
        // Channel 1 in state 0 leaves only its separator, hence the leading semicolon.
        QTest::newRow("terminal on, four channels with fire inputs")
            << rec(0x21, 0x21, 0x40, 0, 5, 0x00, 0x08, 0x10, 0x31) << src(zfl, 5)
            << QStringList{"Turning on the terminal"}
            << "; Channel 2: ON ; Channel 3: Alarm (fire) ; Channel 4: Break " << 0 << 0;
        // A characteristic of 0x00 means no channels, so the 0x11 state bytes must not produce any
        // text. The second data byte is 0 here, and a clear 0x08 bit is what prints "Encryption
        // OFF".
        QTest::newRow("terminal on, no channels") << rec(0x41, 0x15, 0x00, 0, 9, 0x00, 0x00, 0x11, 0x11)
                                                 << src("Kalvor-RK", 9) << QStringList{"Turning on the terminal"}
                                                 << "Encryption OFF ; " << 0 << 0;
        // 0x7e sets the six fault bits from 0x40 down to 0x02. 0xf1 sets the settings bits 0x80,
        // 0x40, 0x20, 0x10 and 0x01 and leaves 0x08 clear. Encryption is the inverted one: it is
        // reported when its bit is missing, which is why most other power-on rows pass 0x08.
        QTest::newRow("terminal on, every flag")
            << rec(0x15, 0x21, 0x10, 0, 3, 0x7e, 0xf1, 0x02) << src("LV-RK", 3) << QStringList{"Turning on the terminal"}
            << "Case of terminal is opened ; Main power fault ; Backup power fault ; Disconnection ; "
               "Detectivity fault / special power fault ; Fatal error ; Light indication is enabled ; "
               "Recognition ON ; Sound indication is enabled ; Sound indication ON ; Encryption OFF ; "
               "Security ON ; Channel 1: Short"
            << 0 << 0;
        // The state nibble is a bit set for this type: bit 0 is threshold 1 and bit 1 threshold 2,
        // so 3 means above both. In the next row 0x20 gives channel 2 the value 2, above threshold
        // 2 alone.
        QTest::newRow("terminal on, counter thresholds")
            << rec(0x41, 0x20, 0x11, 0, 20, 0x00, 0x08, 0x03) << src("Tallyx-RK", 20)
            << QStringList{"Turning on the terminal"} << "Channel 1: Counter above thresholds 1 and 2" << 0 << 0;
        QTest::newRow("terminal on, counter threshold 2")
            << rec(0x41, 0x20, 0x23, 0, 20, 0x00, 0x08, 0x20) << src("Tallyx-RK", 20)
            << QStringList{"Turning on the terminal"} << "; Channel 2: Counter above threshold 2"
            << 0 << 0; // characteristic 0x23: two channels, channel 1 below both thresholds
        QTest::newRow("terminal on, buttons") << rec(0x31, 0x10, 0x10, 0, 4, 0x00, 0x08, 0x02) << src(gf6, 4)
                                             << QStringList{"Turning on the terminal"}
                                             << "Channel 1: Pressed 2 buttons " << 0 << 0;
        QTest::newRow("terminal on, one button") << rec(0x31, 0x10, 0x10, 0, 4, 0x00, 0x08, 0x01) << src(gf6, 4)
                                                << QStringList{"Turning on the terminal"}
                                                << "Channel 1: Pressed 1 button " << 0 << 0;
        QTest::newRow("terminal on, key fob") << rec(0x31, 0x30, 0x10, 0, 12, 0x00, 0x08, 0x05) << src("GZF-RK", 12)
                                             << QStringList{"Turning on the terminal"} << "" << 0 << 0;
        QTest::newRow("terminal on, analog states")
            << rec(0x41, 0x15, 0x23, 0, 9, 0x00, 0x08, 0xc0) << src("Kalvor-RK", 9)
            << QStringList{"Turning on the terminal"} << "; Channel 2:  Unknown(12)" << 0 << 0;
        QTest::newRow("terminal on, analog temperature outside")
            << rec(0x41, 0x15, 0x11, 0, 9, 0x00, 0x08, 0x0b) << src("Kalvor-RK", 9)
            << QStringList{"Turning on the terminal"} << "Channel 1: Temperature outside" << 0 << 0;
        QTest::newRow("terminal on, unknown class") << rec(0x61, 0x01, 0x10, 0, 40, 0x00, 0x08, 0x01)
                                                   << src("61 01 10", 40) << QStringList{"Turning on the terminal"}
                                                   << "Channel 1: Unknown class of channel(6)" << 0 << 0;

        // Channel events.
        QTest::newRow("executive channel 2") << rec(0x21, 0x1a, 0x10, 1, 7, 0x12) << src(gn, 7, ", channel 2)")
                                            << QStringList{"0.5 Hz"} << "" << 2 << 1;
        QTest::newRow("executive off") << rec(0x21, 0x1a, 0x10, 1, 7, 0x00) << src(gn, 7, ", channel 1)")
                                      << QStringList{"OFF"} << "" << 1 << 1;
        // An unknown state is printed as the whole byte, not just its low nibble: 0x36 is 54,
        // though the channel is still taken from the high nibble as 3 + 1 = 4.
        QTest::newRow("executive unknown state") << rec(0x21, 0x1a, 0x10, 1, 7, 0x36) << src(gn, 7, ", channel 4)")
                                                << QStringList{" Unknown(54)"} << "" << 4 << 1;
        QTest::newRow("sensor alarm") << rec(0x15, 0x21, 0x10, 1, 3, 0x21) << src("LV-RK", 3, ", channel 3)")
                                     << QStringList{"Alarm (fire)"} << "" << 3 << 1;
        QTest::newRow("sensor norm") << rec(0x15, 0x21, 0x10, 1, 3, 0x00) << src("LV-RK", 3, ", channel 1)")
                                    << QStringList{"Norm"} << "" << 1 << 1;
        QTest::newRow("fire input short") << rec(0x21, 0x21, 0x40, 1, 5, 0x22) << src(zfl, 5, ", channel 3)")
                                         << QStringList{"Short"} << "" << 3 << 1;
        // Same state 2 as the row above, but on channel 1, which is an output for this type, so it
        // reads "0.5 Hz" where channel 3 reads "Short".
        QTest::newRow("fire device output") << rec(0x21, 0x21, 0x40, 1, 5, 0x02) << src(zfl, 5, ", channel 1)")
                                           << QStringList{"0.5 Hz"} << "" << 1 << 1;
        // The first data byte does not select a channel for a key fob: 0x35 would be channel 4,
        // yet the row says channel 1. The low nibble of the second byte is a bit set of buttons,
        // so 0x5 names buttons 1 and 3.
        QTest::newRow("key fob long") << rec(0x31, 0x30, 0x10, 1, 12, 0x35, 0x85) << src("GZF-RK", 12, ", channel 1)")
                                     << QStringList{"Long pressing button 1(Alarm); button 3(Disarm); "} << "" << 1
                                     << 1;
        QTest::newRow("key fob short") << rec(0x34, 0x30, 0x10, 1, 12, 0x00, 0x0a)
                                      << src("GZF-RK vers.1", 12, ", channel 1)")
                                      << QStringList{"Short pressing button 2(Arm); button 4(test); "} << "" << 1 << 1;
        // The first data byte is the count of pressed buttons and the channel stays 1. The numbers
        // follow in four bytes, low nibble first, so 0x21 0x43 reads 01 02 03 04, and the count of
        // 3 cuts the list after 03.
        QTest::newRow("buttons 3") << rec(0x31, 0x10, 0x10, 1, 4, 0x03, 0x21, 0x43, 0x65, 0x87)
                                  << src(gf6, 4, ", channel 1)") << QStringList{"Pressing 3 buttons "}
                                  << "Pressed 01 02 03 " << 1 << 1;
        QTest::newRow("buttons 1") << rec(0x31, 0x10, 0x10, 1, 4, 0x01, 0x21, 0x43, 0x65, 0x87)
                                  << src(gf6, 4, ", channel 1)") << QStringList{"Pressing 1 button"} << "Pressed 01 "
                                  << 1 << 1;
        // Four bytes hold eight numbers at most, so a count of 11 is shown in the event while the
        // list stops at eight entries.
        QTest::newRow("buttons 11") << rec(0x31, 0x10, 0x10, 1, 4, 0x0b, 0x21, 0x43, 0x65, 0x87)
                                   << src(gf6, 4, ", channel 1)") << QStringList{"Pressing 11 buttons"}
                                   << "Pressed 01 02 03 04 05 06 07 08 " << 1 << 1;
        // The count 0x15 is 21, and its high nibble must not be read as channel 2. The wording
        // follows the number, "21 button" but "22 buttons", and some forms end in a space; the
        // comparison is exact, so these texts have to match to the letter.
        QTest::newRow("buttons 21") << rec(0x31, 0x10, 0x10, 1, 4, 0x15, 0xa1, 0xcb, 0xed, 0x0f)
                                   << src(gf6, 4, ", channel 1)") << QStringList{"Pressing 21 button"}
                                   << "Pressed 01 0a 0b 0c 0d 0e 0f 00 " << 1 << 1;
        QTest::newRow("buttons 22") << rec(0x31, 0x10, 0x10, 1, 4, 0x16) << src(gf6, 4, ", channel 1)")
                                   << QStringList{"Pressing 22 buttons"} << "Pressed 00 00 00 00 00 00 00 00 " << 1 << 1;
        QTest::newRow("buttons 43") << rec(0x31, 0x10, 0x10, 1, 4, 0x2b) << src(gf6, 4, ", channel 1)")
                                   << QStringList{"Pressing 43 buttons "} << "Pressed 00 00 00 00 00 00 00 00 " << 1
                                   << 1;
        QTest::newRow("buttons reset") << rec(0x31, 0x10, 0x10, 1, 4, 0x00, 0x21) << src(gf6, 4, ", channel 1)")
                                      << QStringList{"Reset pressed buttons"} << "" << 1 << 1;
        // A reading is two bytes of packed decimal, high byte first, with 0x80 of the first byte
        // as the minus sign: 0x80 0x05 is -5. With one channel in the characteristic the second
        // pair, 0x01 0x23, has to be ignored.
        QTest::newRow("temperature one channel")
            << rec(0x41, 0x15, 0x11, 1, 9, 0x01, 0x80, 0x05, 0x01, 0x23) << src("Kalvor-RK", 9, ", channel 1)")
            << QStringList{"High level alarm"} << QString::fromUtf8("-5\u00B0C (channel 1)") << 1 << 1;
        QTest::newRow("temperature two channels")
            << rec(0x41, 0x15, 0x23, 1, 9, 0x00, 0x12, 0x34, 0x80, 0x05) << src("Kalvor-RK", 9, ", channel 1)")
            << QStringList{"Norm"} << QString::fromUtf8("1234\u00B0C (channel 1)\n-5\u00B0C (channel 2)") << 1 << 1;
        // The event channel comes from the high nibble of 0x19, so it is 2, while the label in
        // Information counts the readings stored in the record and stays at channel 1.
        QTest::newRow("temperature data invalid") << rec(0x41, 0x15, 0x11, 1, 9, 0x19, 0x00, 0x21)
                                                 << src("Kalvor-RK", 9, ", channel 2)") << QStringList{"Data invalid"}
                                                 << QString::fromUtf8("21\u00B0C (channel 1)") << 2 << 1;
        // The counter is a 32-bit number, low byte first: 45 42 0f 00 is 0x000f4245, or 1 000 005,
        // printed with the thousands apart.
        QTest::newRow("counter above 1") << rec(0x41, 0x20, 0x11, 1, 20, 0x01, 0x45, 0x42, 0x0f, 0x00)
                                        << src("Tallyx-RK", 20, ", channel 1)")
                                        << QStringList{"Counter above threshold 1"} << "1 000 005" << 1 << 1;
        // The low nibble holds two states: bits 0 and 1 say whether the counter is now above
        // thresholds 1 and 2, bits 2 and 3 whether it was before. 0x06 is "was above 1, now above
        // 2", so one record gives two events. 0x0f further down has equal halves and gives "No
        // changes".
        QTest::newRow("counter both thresholds") << rec(0x41, 0x20, 0x11, 1, 20, 0x06, 0x05)
                                                << src("Tallyx-RK", 20, ", channel 1)")
                                                << QStringList{"Counter below threshold 1", "Counter above threshold 2"}
                                                << "5" << 1 << 1;
        // All bits set must print as 4 294 967 295, so the value has to be handled as unsigned.
        QTest::newRow("counter unchanged") << rec(0x41, 0x20, 0x00, 1, 20, 0x0f, 0xff, 0xff, 0xff, 0xff)
                                          << src("Tallyx-RK", 20, ", channel 1)") << QStringList{"No changes"}
                                          << "4 294 967 295" << 1 << 1;
        QTest::newRow("counter below 2") << rec(0x41, 0x20, 0x00, 1, 20, 0x28, 0xe8, 0x03)
                                        << src("Tallyx-RK", 20, ", channel 3)")
                                        << QStringList{"Counter below threshold 2"} << "1 000" << 3 << 1;
        // Without a known class there is no way to read the state, so the five data bytes are
        // shown in hex. The channel is still taken from the high nibble, 0 + 1 = 1.
        QTest::newRow("channel of unknown class") << rec(0x51, 0x01, 0x00, 1, 30, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e)
                                                 << src("51 01 00", 30, ", channel 1)")
                                                 << QStringList{"Unknown class of channel(5)"} << "0a 0b 0c 0d 0e" << 1
                                                 << 1;
        QTest::newRow("channel of the block") << rec(0x07, 0x1a, 0x1f, 1, 0, 0x10) << block + ", channel 2)"
                                             << QStringList{"Unknown class of channel(0)"} << "10 00 00 00 00" << 2
                                             << 1;

        // Terminal faults.
        QTest::newRow("main power restored") << rec(0x21, 0x1a, 0x10, 2, 7, 0x20, 0x00) << src(gn, 7)
                                            << QStringList{"Restored main power"} << "" << 0 << 2;
        QTest::newRow("faults set") << rec(0x21, 0x1a, 0x10, 2, 7, 0x00, 0x0a) << src(gn, 7)
                                   << QStringList{"Disconnection", "Fatal error"} << "Disconnection ; Fatal error ; "
                                   << 0 << 2;
        // Old 0x5e, new 0: five known bits go out. 0x04 and 0x02 have different texts when set but
        // share "Restored detectivity" when cleared, so that text is expected twice.
        QTest::newRow("faults cleared")
            << rec(0x21, 0x1a, 0x10, 2, 7, 0x5e, 0x00) << src(gn, 7)
            << QStringList{"Case of terminal is closed", "Restored backup power",
                           QString::fromUtf8("\u0421onnection"), "Restored detectivity", "Restored detectivity"}
            << "" << 0 << 2;
        // Bit 0x01 is the only difference between 0x11 and 0x10 and has no text. The backup power
        // fault, 0x10, is present in both bytes and so appears in Information only.
        QTest::newRow("faults unchanged") << rec(0x21, 0x1a, 0x10, 2, 7, 0x11, 0x10) << src(gn, 7)
                                         << QStringList{"No changes"} << "Backup power fault ; " << 0 << 2;
        QTest::newRow("faults equal") << rec(0x21, 0x1a, 0x10, 2, 7, 0x24, 0x24) << src(gn, 7)
                                     << QStringList{"No changes"}
                                     << "Main power fault ; Detectivity fault / special power fault ; " << 0 << 2;

        // Terminal settings.
        QTest::newRow("settings set") << rec(0x21, 0x1a, 0x10, 3, 7, 0x08, 0x89) << src(gn, 7)
                                     << QStringList{"Light indication is enabled", "Security ON"}
                                     << "Light indication is enabled ; Security ON ; " << 0 << 3;
        // Encryption switched on makes an event, but Information stays empty, since there only the
        // missing encryption is mentioned.
        QTest::newRow("settings encryption on") << rec(0x21, 0x1a, 0x10, 3, 7, 0x00, 0x08) << src(gn, 7)
                                               << QStringList{"Encryption ON"} << "" << 0 << 3;
        QTest::newRow("settings cleared")
            << rec(0x21, 0x1a, 0x10, 3, 7, 0x79, 0x00) << src(gn, 7)
            << QStringList{"Recognition OFF", "Sound indication is disabled", "Sound indication OFF", "Encryption OFF",
                           "Security OFF"}
            << "Encryption OFF ; " << 0 << 3;
        QTest::newRow("settings light off") << rec(0x21, 0x1a, 0x10, 3, 7, 0x88, 0x08) << src(gn, 7)
                                           << QStringList{"Light indication is disabled"} << "" << 0 << 3;
        // From 0x40 to 0x46 only bits 0x04 and 0x02 change, and neither has a text among the
        // settings.
        QTest::newRow("settings unchanged") << rec(0x21, 0x1a, 0x10, 3, 7, 0x40, 0x46) << src(gn, 7)
                                           << QStringList{"No changes"} << "Recognition ON ; Encryption OFF ; " << 0
                                           << 3;
        QTest::newRow("settings of the block") << rec(0x07, 0x1a, 0x1f, 3, 0, 0x00, 0x08) << block
                                              << QStringList{"Encryption ON"} << "" << 0 << 3;

        // Other codes.
        QTest::newRow("code 0x80") << rec(0x21, 0x1a, 0x10, 0x80, 7, 0x01, 0x02, 0x03, 0x04, 0xff) << src(gn, 7)
                                  << QStringList{"Unknown event (-128)"} << "01 02 03 04 ff" << 0 << 128;
        QTest::newRow("code 5 of the block") << rec(0x07, 0x1a, 0x1f, 5, 0, 0xa0) << block
                                            << QStringList{"Unknown event (5)"} << "a0 00 00 00 00" << 0 << 5;
        // A terminal that the catalogue does not know is named by its class, type and
        // characteristic bytes in hex, "21 22 40".
        QTest::newRow("terminal not in the catalogue") << rec(0x21, 0x22, 0x40, 2, 5) << src("21 22 40", 5)
                                                      << QStringList{"No changes"} << "" << 0 << 2;
    }

    void events()
    {
        QFETCH(QByteArray, record);
        QFETCH(QString, source);
        QFETCH(QStringList, events);
        QFETCH(QString, information);
        QFETCH(int, channel);
        QFETCH(int, code);
        QCOMPARE(record.size(), 16);

        const QList<EventOfTable> rows = decode(record);
        QStringList texts;
        // Rows from one record differ only in Event, so the other columns are checked on each row
        // against the same expected value.
        for (const EventOfTable &row : rows) {
            texts << row.Event;
            QCOMPARE(row.Source, source);
            QCOMPARE(row.Information, information);
            QCOMPARE(int(row.NumberChannel), channel);
            QCOMPARE(int(row.CodeEvent), code);
            QCOMPARE(row.Date, QStringLiteral("15.06.2021"));
            QCOMPARE(row.Time, QStringLiteral("12:34"));
        }
        // Compared after the loop, as a whole list: this catches wrong order, missing or extra
        // events, and also an empty result, for which the loop checks nothing.
        QCOMPARE(texts, events);
    }

    void dateAndTime_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("minutes");

        // Days since 2000-01-01 counted by hand: 2021-06-15 = 21*365 + 6 leap days + 151 + 14.
        QTest::newRow("15.06.2021 12:34") << dated("34521526") << "15.06.2021" << "12:34" << 7836 << 754;
        // Here the year bits come from several bytes: 1 from 0xd9, 00 from 0x23, 11 from 0xf1 and
        // 001 from 0x32 make 1001 1001, 0x99.
        QTest::newRow("year 0x99") << dated("d923f132") << "31.12.2099" << "23:59" << 36524 << 1439;
        // A units digit above 9 counts as 100 plus the tens, which makes the bad value visible in
        // the text. Day 0x3f becomes 100 + 30 = 130, month 0x1f becomes 110 and minutes 0x7f
        // become 170. An impossible date has day number 0, an impossible time 65475 minutes.
        QTest::newRow("all 0xff") << QByteArray(16, char(0xff)) << "Incorrect date (130.110.2250)"
                                  << "Incorrect time (130:170)" << 0 << 65475;
        QTest::newRow("minutes units 0xA") << dated("0a521526") << "15.06.2021" << "Incorrect time (12:100)" << 7836
                                           << 65475;
        // 0x64 is hour 0x24 plus the year bits 01. The digits are proper ones, so this row tests
        // the range of the hour and not the digit rule.
        QTest::newRow("hour 24") << dated("00641526") << "15.06.2021" << "Incorrect time (24:00)" << 7836 << 65475;
        QTest::newRow("31 April") << dated("34523124") << "Incorrect date (31.04.2021)" << "12:34" << 0 << 754;
        QTest::newRow("29 February 2020") << dated("34522902") << "29.02.2020" << "12:34" << 7364 << 754;
        QTest::newRow("29 February 2021") << dated("34522922") << "Incorrect date (29.02.2021)" << "12:34" << 0 << 754;
        QTest::newRow("day units 0xA") << dated("34521a26") << "Incorrect date (110.06.2021)" << "12:34" << 0 << 754;
        QTest::newRow("December") << dated("34521532") << "15.12.2021" << "12:34" << 8019 << 754;
        QTest::newRow("year units 0xA") << dated("34525546") << "Incorrect date (15.06.2120)" << "12:34" << 0 << 754;
        // Day number 0 belongs to this valid date as well as to impossible ones; only the date
        // text tells them apart.
        QTest::newRow("first day") << dated("00000101") << "01.01.2000" << "00:00" << 0 << 0;
        // Minutes of the day: 00:30 must sort before 01:00.
        QTest::newRow("00:30") << dated("30000101") << "01.01.2000" << "00:30" << 0 << 30;
        QTest::newRow("01:00") << dated("00010101") << "01.01.2000" << "01:00" << 0 << 60;
    }

    void dateAndTime()
    {
        QFETCH(QByteArray, record);
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(int, days);
        QFETCH(int, minutes);

        const QList<EventOfTable> rows = decode(record);
        QVERIFY(!rows.isEmpty());
        const EventOfTable &row = rows.first();
        QCOMPARE(row.Date, date);
        QCOMPARE(row.Time, time);
        QCOMPARE(int(row.DateInDays), days);
        QCOMPARE(int(row.TimeInMinute), minutes);
        // Valid minutes end at 1439, below the factor of 10000, so within valid stamps a later
        // time cannot reach into the next day. The largest valid day, 36524, gives 365 241 439,
        // which fits qint32.
        QCOMPARE(row.SortDateTime, qint32(days * 10000 + minutes));
    }

    void consecutiveStamps()
    {
        // One parser, records that share their time or their date bytes in turn.
        EventLogParser parser(model);
        // Neighbours differ in one part at a time. 0x34 to 0xb4 changes only the top bit of the
        // minute byte, which belongs to the year: the time stays 12:34 while the date moves to
        // 2101. 0x7f keeps the year bits 01 but spoils the hour. A parser that reuses the last
        // time or date must therefore compare masked bits, not whole bytes.
        parser.Parse_Record({dated("34521526"), dated("b4521526"), dated("b5521526"), dated("357f1526"),
                             dated("35521526")});
        const QList<EventOfTable> rows = parser.Get_Part_Events(10);
        QCOMPARE(rows.size(), 5);
        // Last record first, as Get_Part_Events() returns them.
        const QStringList expected{"15.06.2021 12:35", "15.06.2021 Incorrect time (130:35)",
                                   "15.06.2101 12:35", "15.06.2101 12:34", "15.06.2021 12:34"};
        QStringList got;
        for (const EventOfTable &row : rows)
            got << row.Date + QLatin1Char(' ') + row.Time;
        QCOMPARE(got, expected);
    }

    // The simulated relay block's sample log, as a first look shows it: every
    // record of 12.06.2018 but one whose hour cannot be, told as such.
    void simulatedBlockLog()
    {
        corvalde::sim::RadioSystemSim sim;
        sim.presentRelayBlock();
        // The record count stands low byte first in the log header. Comparing with a zero high
        // byte holds only while the sample has at most 255 records.
        QCOMPARE(sim.logInfo.left(2), QByteArray(1, char(sim.logRecords.size())) + '\0');
        EventLogParser parser(model);
        parser.Parse_Record(sim.logRecords);
        const QList<EventOfTable> rows = parser.Get_Part_Events(100);
        // At least one row per record, but a record with several changed bits gives several rows.
        QVERIFY(rows.size() >= sim.logRecords.size());
        int wrongTime = 0;
        for (const EventOfTable &row : rows) {
            QCOMPARE(row.Date, QStringLiteral("12.06.2018"));
            if (row.Time.startsWith(QStringLiteral("Incorrect time"))) {
                QCOMPARE(row.Time, QStringLiteral("Incorrect time (25:42)"));
                ++wrongTime;
            } else {
                QVERIFY2(QTime::fromString(row.Time, QStringLiteral("hh:mm")).isValid(), qPrintable(row.Time));
            }
            QVERIFY2(!row.Event.startsWith(QStringLiteral("Unknown")), qPrintable(row.Event));
            QVERIFY2(!row.Information.contains(QStringLiteral("Encryption OFF")), qPrintable(row.Information));
        }
        QCOMPARE(wrongTime, 1);
    }

    void allFfRecord()
    {
        const QList<EventOfTable> rows = decode(QByteArray(16, char(0xff)));
        // Class 15 and code 255 are both unknown, yet the record must still give one row with its
        // raw bytes rather than be dropped. The channel stays 0 because only code 1 carries one.
        QCOMPARE(rows.size(), 1);
        const EventOfTable &row = rows.first();
        QCOMPARE(row.Source, src("ff ff ff", 255));
        QCOMPARE(row.Event, QStringLiteral("Unknown event (-1)"));
        QCOMPARE(row.Information, QStringLiteral("ff ff ff ff ff"));
        QCOMPARE(int(row.CodeEvent), 255);
        QCOMPARE(int(row.NumberChannel), 0);
        QCOMPARE(int(row.Class), 15);
        QCOMPARE(int(row.Version), 15);
        QCOMPARE(int(row.AddressTerminal), 255);
        QCOMPARE(int(row.SignalLevel), 255);
    }

    void rowFields()
    {
        QByteArray r = rec(0x21, 0x1a, 0x10, 1, 7, 0x12);
        r[7] = char(0x4e); // signal 78 dB
        r[8] = char(0x0c); // noise 12 dB
        const QList<EventOfTable> rows = decode(r);
        QCOMPARE(rows.size(), 1);
        const EventOfTable &row = rows.first();
        QCOMPARE(int(row.Class), 2);
        QCOMPARE(int(row.Version), 1);
        QCOMPARE(int(row.Type), 0x1a);
        QCOMPARE(int(row.Characteristic), 0x10);
        QCOMPARE(int(row.AddressTerminal), 7);
        QCOMPARE(int(row.NumberChannel), 2);
        QCOMPARE(int(row.CodeEvent), 1);
        QCOMPARE(int(row.SignalLevel), 78);
        QCOMPARE(int(row.NoiseLevel), 12);
        QCOMPARE(int(row.NumberEvent), 0); // not renumbered
    }

    void emptyCatalogueShowsCodes()
    {
        TempFolder own;
        const QString folder = QDir(own.path()).filePath(QStringLiteral("Setting_ZOD"));
        QVERIFY(QDir().mkpath(folder));
        // The file has to exist, though empty, before the model is built: this yields a catalogue
        // without devices, as checked below, instead of the built-in one.
        QFile empty(QDir(folder).filePath(QStringLiteral("List_Device.ini")));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        auto bare = QSharedPointer<Device_Outputs_Model>::create(false, folder);
        QVERIFY(bare->Get_List_Devices().isEmpty());

        EventLogParser parser(bare);
        // The same three bytes are "ZFL-RK" in events(). Without a catalogue only the name is
        // lost: the fault bit 0x08 is still decoded.
        parser.Parse_Record({rec(0x21, 0x21, 0x40, 2, 5, 0x00, 0x08)});
        const QList<EventOfTable> rows = parser.Get_Part_Events(10);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().Source, QStringLiteral("21 21 40\n(") + No + QStringLiteral("5)"));
        QCOMPARE(rows.first().Event, QStringLiteral("Disconnection"));
    }

    void newestFirstAndNumbering()
    {
        EventLogParser parser(model);
        const QByteArray r1 = rec(0x07, 0x1a, 0x1f, 5, 0, 0x01);
        const QByteArray r2 = rec(0x07, 0x1a, 0x1f, 5, 0, 0x02);
        const QByteArray r3 = rec(0x07, 0x1a, 0x1f, 5, 0, 0x03);
        parser.Parse_Record({r1, r2});
        // The remainder of five bytes is skipped, so the count below is 3 and not 4.
        parser.Parse_Record({r3, QByteArray::fromHex("3452152607")}); // a short remainder gives no event
        QCOMPARE(parser.Count_Events(), 3);
        parser.Renumber_Events();
        const QList<EventOfTable> rows = parser.Get_Part_Events(10);
        QCOMPARE(rows.size(), 3);
        // Each Parse_Record() call puts its own records in reverse order and adds them behind the
        // rows already held. So the order is r2, r1, then r3 from the second call, and a log must
        // be passed in a way that fits this.
        QCOMPARE(rows.at(0).Information, QStringLiteral("02 00 00 00 00"));
        QCOMPARE(rows.at(1).Information, QStringLiteral("01 00 00 00 00"));
        QCOMPARE(rows.at(2).Information, QStringLiteral("03 00 00 00 00"));
        // Numbers run down from the count, so the top row has the highest one.
        QCOMPARE(int(rows.at(0).NumberEvent), 3);
        QCOMPARE(int(rows.at(1).NumberEvent), 2);
        QCOMPARE(int(rows.at(2).NumberEvent), 1);
        // Get_Part_Events() takes the rows out of the parser; it does not only read them.
        QCOMPARE(parser.Count_Events(), 0);
    }

    // One parser decodes a record body once and gives its events again to every
    // record of that body: the rows must be those of each record decoded alone.
    void sameBodyAnotherStamp_data()
    {
        QTest::addColumn<QList<QByteArray>>("bodies");
        QTest::addColumn<int>("records");

        const QList<QByteArray> mixed{rec(0x21, 0x1a, 0x10, 2, 7, 0x20, 0x48),         // faults: three events
                                      rec(0x21, 0x1a, 0x10, 1, 7, 0x12),               // channel 2
                                      rec(0x07, 0x1a, 0x1f, 0, 0, 0x00, 0x06),         // the block on
                                      rec(0x41, 0x20, 0x11, 1, 9, 0x09, 5, 0x42, 0x0f), // counter: two events
                                      rec(0x21, 0x22, 0x40, 5, 5, 1, 2, 3, 4, 5)};     // unknown code
        QTest::newRow("a few bodies, many stamps") << mixed << 300;
        QList<QByteArray> many;
        // The data bytes carry i in two parts, low byte first, so all 5000 bodies differ even
        // though the addresses repeat after 200.
        for (int i = 0; i < 5000; ++i)
            many << rec(0x21, 0x22, 0x40, 5, quint8(1 + i % 200), quint8(i), quint8(i >> 8));
        QTest::newRow("more bodies than remembered") << many << 5000;
    }

    void sameBodyAnotherStamp()
    {
        QFETCH(QList<QByteArray>, bodies);
        QFETCH(int, records);
        // Stamps of every kind: valid and impossible times and dates, levels.
        const QList<QByteArray> stamps{QByteArray::fromHex("34521526"), QByteArray::fromHex("d923f132"),
                                       QByteArray::fromHex("0a521526"), QByteArray::fromHex("34523124"),
                                       QByteArray::fromHex("00641526"), QByteArray::fromHex("59130101")};
        QList<QByteArray> log;
        for (int i = 0; i < records; ++i) {
            QByteArray r = bodies.at(i % bodies.size());
            r.replace(0, 4, stamps.at((i / bodies.size() + i) % stamps.size()));
            // Signal and noise change from record to record even where the body is the same.
            // Records 0 and 5 of the first data row share a body but have levels 0 and 5, so a
            // parser that reused the levels along with the decoded events would fail.
            r[7] = char(i % 97);
            r[8] = char(i % 31);
            log << r;
        }
        EventLogParser parser(model);
        parser.Parse_Record(log);
        const QList<EventOfTable> rows = parser.Get_Part_Events(parser.Count_Events());

        QList<EventOfTable> alone;
        // Backwards, to match the newest-first order of the parser. Only the records are reversed:
        // the events of one record keep their own order, which decode() delivers as well.
        for (int i = log.size() - 1; i >= 0; --i)
            alone << decode(log.at(i));
        QCOMPARE(rows.size(), alone.size());
        for (int i = 0; i < rows.size(); ++i) {
            const EventOfTable &a = rows.at(i);
            const EventOfTable &b = alone.at(i);
            QCOMPARE(a.Date, b.Date);
            QCOMPARE(a.Time, b.Time);
            QCOMPARE(a.DateInDays, b.DateInDays);
            QCOMPARE(a.TimeInMinute, b.TimeInMinute);
            QCOMPARE(a.SortDateTime, b.SortDateTime);
            QCOMPARE(a.SignalLevel, b.SignalLevel);
            QCOMPARE(a.NoiseLevel, b.NoiseLevel);
            QCOMPARE(a.Source, b.Source);
            QCOMPARE(a.Event, b.Event);
            QCOMPARE(a.Information, b.Information);
            QCOMPARE(a.Class, b.Class);
            QCOMPARE(a.Version, b.Version);
            QCOMPARE(a.Type, b.Type);
            QCOMPARE(a.Characteristic, b.Characteristic);
            QCOMPARE(a.AddressTerminal, b.AddressTerminal);
            QCOMPARE(a.NumberChannel, b.NumberChannel);
            QCOMPARE(a.CodeEvent, b.CodeEvent);
        }
    }

    // The rows of records of one body hold its texts once, and one time text
    // serves every row of that time.
    void rowsShareTheirTexts()
    {
        QByteArray first = rec(0x21, 0x1a, 0x10, 1, 7, 0x12);
        QByteArray second = first;
        second[7] = char(0x20);
        EventLogParser parser(model);
        parser.Parse_Record({first, rec(0x21, 0x1a, 0x10, 2, 7, 0x20, 0x48), second});
        const QList<EventOfTable> rows = parser.Get_Part_Events(10);
        // One row for each channel record and three for the fault record, 0x20 to 0x48: one fault
        // cleared, two set.
        QCOMPARE(rows.size(), 5);
        const EventOfTable &a = rows.first();
        const EventOfTable &b = rows.last();
        // The last record sent is the first row, so a comes from second and b from first. They
        // share a body but must keep their own signal levels.
        QCOMPARE(int(a.SignalLevel), 0x20);
        QCOMPARE(int(b.SignalLevel), 0x50);
        QVERIFY(a.Source.endsWith(QStringLiteral(", channel 2)")));
        // The pointers are compared, not the characters: equal addresses prove that both strings
        // use one buffer. constData() is needed, since data() on a non-const string could detach
        // it and give a copy.
        QCOMPARE(b.Source.constData(), a.Source.constData());
        QCOMPARE(b.Event.constData(), a.Event.constData());
        QCOMPARE(b.Time.constData(), a.Time.constData());
        QCOMPARE(b.Date.constData(), a.Date.constData());
        // The three events of the fault record share its details.
        QCOMPARE(rows.at(1).Information.constData(), rows.at(2).Information.constData());
        QCOMPARE(rows.at(3).Information.constData(), rows.at(2).Information.constData());
        QVERIFY(rows.at(1).Event != rows.at(2).Event);
    }

    void batchesOf2000()
    {
        EventLogParser parser(model);
        QList<QByteArray> records;
        for (int i = 0; i < 4500; ++i)
            records << rec(0x07, 0x1a, 0x1f, 5, 0, quint8(i), quint8(i >> 8));
        parser.Parse_Record(records);
        parser.Renumber_Events();
        QList<int> sizes;
        // Counts down across the batches, which shows that the numbers are set once before the
        // rows are taken out and do not start again with each batch.
        int expectedNumber = 4500;
        for (;;) {
            const QList<EventOfTable> batch = parser.Get_Part_Events(2000);
            sizes << batch.size();
            if (batch.isEmpty())
                break;
            for (const EventOfTable &row : batch)
                QCOMPARE(int(row.NumberEvent), expectedNumber--);
        }
        // The inner brackets keep the commas of the list from being read as separate macro
        // arguments. The final 0 is the empty batch that ends the loop.
        QCOMPARE(sizes, (QList<int>{2000, 2000, 500, 0}));
        // The newest record (last sent) comes first.
        parser.Parse_Record(records);
        // The last index is 4499, 0x1193, stored low byte first as 93 11.
        QCOMPARE(parser.Get_Part_Events(1).first().Information, QStringLiteral("93 11 00 00 00"));
        // One row was taken and 4499 are left, so this tests clearing a list that still has rows.
        parser.Clear_Events();
        QCOMPARE(parser.Count_Events(), 0);
    }
};

CORVALDE_TEST_MAIN(TestRelvaneEventLog)
#include "tst_relvane_eventlog.moc"
