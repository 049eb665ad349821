/*
 * Qt Test cases for Device_Outputs_Model, which holds 64 devices by address: a block at address 0
 * with eight outputs, and 63 executive devices with two outputs each. Each test gets a fresh
 * model, feeds it byte records written as hex text, then checks the device state, the widgets, the
 * returned messages or the records written back. Terminal records pass through
 * Add_Connect_Terminal and reach the devices once the names are applied or updated; output records
 * go straight into the devices through Set_Data_Outputs. Resets return a device to its default
 * names and states, and several tests count button clicks because the model signals state changes
 * through them.
 */
#include <QDir>
#include <QSignalSpy>

#include "relvane/data/device_outputs_model.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"

using corvalde::testing::TempFolder;

namespace {
// QByteArray::fromHex skips characters that are not hex digits, so a typing error in a record
// shortens it without any failure here. Two digits make one byte: "0301" is a two-byte record.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Turns records into text so that a failed QCOMPARE shows readable values. toHex writes lower-case
// digits, so expected strings must be lower case too.
QStringList hexList(const QList<QByteArray> &records)
{
    QStringList out;
    for (const QByteArray &r : records)
        out << QString::fromLatin1(r.toHex());
    return out;
}
} // namespace

class TestRelvaneDeviceModel : public QObject
{
    Q_OBJECT

    TempFolder tmp;
    // Lives from init() to cleanup(), so no device state passes from one test to the next.
    QScopedPointer<Device_Outputs_Model> model;

    // Dereferences the pointer unchecked, so it may be called only while a test is running,
    // between init() and cleanup().
    Device_Outputs_Model &m() { return *model; }

private slots:
    // Qt Test calls this slot by its name before each test function, and again for each row of a
    // data-driven test.
    void init()
    {
        // Built-in catalogue, English names.
        model.reset(new Device_Outputs_Model(false, QDir(tmp.path()).filePath(QStringLiteral("Setting_ZOD"))));
    }
    // Destroys the model, and the widgets it owns, after each test rather than at program exit,
    // when widgets could outlive the application object.
    void cleanup() { model.reset(); }

    // Pins the default state that the other tests start from: the block is in use at once, while
    // addresses 1 to 63 wait for a terminal or a record to claim them.
    void construction()
    {
        QCOMPARE(m().Get_List_Executive_Devices().size(), 64);
        QCOMPARE(m().Get_Variant_Device(), 0);
        const auto block = m().Get_Device(0);
        QVERIFY(block);
        QVERIFY(block->In_Use);
        QCOMPARE(block->Name, QStringLiteral("DNLZ-RK-R"));
        QCOMPARE(block->Outputs.size(), 8);
        // qAsConst keeps the range loop from detaching, and so copying, the implicitly shared
        // list.
        for (const auto &o : qAsConst(block->Outputs)) {
            QVERIFY(o->Present);
            QCOMPARE(o->Name, QStringLiteral("Internal relay"));
        }
        // isHidden is asked instead of isVisible: the frames have not been shown, so isVisible
        // would be false for every label and prove nothing.
        QVERIFY(block->Label_Address->isHidden());
        for (int a = 1; a < 64; ++a) {
            const auto d = m().Get_Device(quint8(a));
            QCOMPARE(int(d->Address), a);
            QCOMPARE(d->Name, QStringLiteral("Executive device"));
            QVERIFY(!d->In_Use && !d->Connected && d->Show_Outputs);
            QCOMPARE(d->Outputs.size(), 2);
            for (const auto &o : qAsConst(d->Outputs)) {
                QVERIFY(o->Present);
                QCOMPARE(o->Name, QStringLiteral("Output"));
                QVERIFY(o->Activated_Scripts.isEmpty());
            }
            QVERIFY(!d->Label_Address->isHidden());
        }
        // With false, devices not in use are left out, which leaves the eight outputs of the
        // block. Each record is address, index and flags, with no script bytes because no scripts
        // are set.
        QCOMPARE(hexList(m().Get_Data_Outputs(false)),
                 (QStringList{"000000", "000100", "000200", "000300", "000400", "000500", "000600", "000700"}));
        // With true, devices not in use are written as well: 8 outputs of the block + 63 devices *
        // 2 = 134.
        QCOMPARE(m().Get_Data_Outputs(true).size(), 134);
        // 64 is the first address past the end and 255 the largest a quint8 holds; both give null
        // instead of reading outside the list. Index 8 on the block and index 2 on device 1 are
        // likewise the first ones past their ends, and (63, 1) is the last valid pair.
        QVERIFY(!m().Get_Device(64));
        QVERIFY(!m().Get_Device(255));
        QVERIFY(!m().Get_Output(0, 8));
        QVERIFY(!m().Get_Output(1, 2));
        QVERIFY(m().Get_Output(63, 1));
    }

    // Checks the widgets that come with each device and output. They are built by the constructor
    // but neither shown nor placed in a parent, so a window has to take them in before they
    // appear.
    void framesAfterConstruction()
    {
        for (const auto &d : m().Get_List_Executive_Devices()) {
            QVERIFY(d->Main_Frame_Device);
            QVERIFY(!d->Main_Frame_Device->isVisible());
            QVERIFY(!d->Main_Frame_Device->parent());
            QCOMPARE(d->Main_Frame_Device->objectName(), QStringLiteral("Main_Frame_Device"));
            QCOMPARE(d->Frame_Device->objectName(), QStringLiteral("Frame_Device"));
            // Equal minimum and maximum fix the row height at 32 pixels.
            QCOMPARE(d->Main_Frame_Device->minimumHeight(), 32);
            QCOMPARE(d->Main_Frame_Device->maximumHeight(), 32);
            QCOMPARE(d->Button_ShowMore->size(), QSize(25, 25));
            QCOMPARE(d->Label_Address->text(), QStringLiteral("#%1.").arg(d->Address));
            QVERIFY(d->Edit_Name->isHidden());
            QCOMPARE(d->Edit_Name->maxLength(), 32);
            // Each of these widgets carries the device address as a dynamic property, so a slot
            // shared by many rows can tell from its sender which device is meant.
            for (QObject *w : {static_cast<QObject *>(d->Main_Frame_Device.data()), static_cast<QObject *>(d->Frame_Device),
                               static_cast<QObject *>(d->Button_ShowMore), static_cast<QObject *>(d->Label_Name),
                               static_cast<QObject *>(d->Edit_Name)})
                QCOMPARE(w->property("Address_Device").toInt(), int(d->Address));
            for (const auto &o : qAsConst(d->Outputs)) {
                QVERIFY(!o->Main_Frame_Output->isVisible());
                QVERIFY(!o->Main_Frame_Output->parent());
                QVERIFY(!o->Button_InitState->isChecked());
                QVERIFY(o->Button_InitState->isCheckable());
                QCOMPARE(o->Button_InitState->size(), QSize(100, 29));
                QVERIFY(!o->CheckBox_Return->isChecked());
                QCOMPARE(o->CheckBox_Return->layoutDirection(), Qt::RightToLeft);
                // The index counts from 0 but the label from 1: index 1 is shown as "2.".
                QCOMPARE(o->Label_Index->text(), QStringLiteral("%1.").arg(int(o->Index) + 1));
                QCOMPARE(o->Label_Name->text(), QStringLiteral("Output"));
                // Output widgets need both properties, since an index means nothing without the
                // address of its device.
                for (QObject *w : {static_cast<QObject *>(o->Main_Frame_Output.data()),
                                   static_cast<QObject *>(o->Frame_Output), static_cast<QObject *>(o->Label_Name),
                                   static_cast<QObject *>(o->Edit_Name), static_cast<QObject *>(o->Button_InitState),
                                   static_cast<QObject *>(o->CheckBox_Return)}) {
                    QCOMPARE(w->property("Address_Device").toInt(), int(d->Address));
                    QCOMPARE(w->property("Index_Output").toInt(), int(o->Index));
                }
            }
        }
        QCOMPARE(m().Get_Device(17)->Label_Address->text(), QStringLiteral("#17."));
        QCOMPARE(m().Get_Output(17, 1)->Label_Index->text(), QStringLiteral("2."));
        const auto out = m().Get_Output(3, 1);
        // The two inner frames are looked up by object name, so renaming them breaks such lookups,
        // and style sheets that select by name, without a compile error.
        QVERIFY(out->Main_Frame_Output->findChild<QFrame *>(QStringLiteral("Frame_Output_Top")));
        QVERIFY(out->Main_Frame_Output->findChild<QFrame *>(QStringLiteral("Frame_Output_Bottom")));
        QCOMPARE(out->Button_InitState->objectName(), QStringLiteral("Button_InitState"));
    }

    // Shows that a click on one button can be traced back to output 1 of device 9 through the
    // properties alone.
    void clickFindsSender()
    {
        const auto out = m().Get_Output(9, 1);
        QSignalSpy spy(out->Button_InitState, &QPushButton::clicked);
        out->Button_InitState->click();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(out->Button_InitState->property("Address_Device").toInt(), 9);
        QCOMPARE(out->Button_InitState->property("Index_Output").toInt(), 1);
    }

    // The variant decides the name and the output count of the block, but takes effect on the
    // device only when address 0 is reset.
    void variantOne()
    {
        m().Set_Variant_Device(1);
        QCOMPARE(m().Get_Device(0)->Name, QStringLiteral("DNLZ-RK-R")); // until the next reset
        m().Reset_Names_Outputs(0);
        QCOMPARE(m().Get_Device(0)->Name, QStringLiteral("Tessiva K-7T"));
        QCOMPARE(m().Get_Name_Variant_Device(), QStringLiteral("Tessiva K-7T"));
        QCOMPARE(hexList(m().Get_Data_Outputs(false)), QStringList{"000000"});
        // Variant 1 leaves the block one output, so the full list is 1 + 63 * 2 = 127 records.
        QCOMPARE(m().Get_Data_Outputs(true).size(), 1 + 126);
        m().Set_Variant_Device(2);
        QCOMPARE(m().Get_Name_Variant_Device(), QStringLiteral("Coordinator with relay"));
        // A negative variant is accepted and gets the same general name as variant 2.
        m().Set_Variant_Device(-5);
        QCOMPARE(m().Get_Name_Variant_Device(), QStringLiteral("Coordinator with relay"));
    }

    // A terminal record needs seven bytes. The six-byte one gives null and leaves the list empty.
    // In 05000000211a10 byte 0 is the address, byte 4 (0x21) splits into class 2 in the high half
    // and version 1 in the low half, byte 5 is the type and byte 6 the characteristic.
    void addTerminal()
    {
        QVERIFY(!m().Add_Connect_Terminal(hex("050000002110")));
        QVERIFY(m().Get_List_Connect_Terminals().isEmpty());
        Description_Of_Device *t = m().Add_Connect_Terminal(hex("05000000211a10"));
        QVERIFY(t);
        QCOMPARE(int(t->Address), 5);
        QCOMPARE(int(t->Class), 2);
        QCOMPARE(int(t->Version), 1);
        QCOMPARE(int(t->Type), 0x1a);
        QCOMPARE(int(t->Characteristic), 0x10);
        QCOMPARE(t->Name, QStringLiteral("GN-RK"));
        QCOMPARE(t->Name_Output_1, QStringLiteral("Output"));
        QCOMPARE(t->Name_Output_2, QString());
        // Adding a terminal only lists it; this call carries its names into device 5. The empty
        // second output name is what marks output 1 as not present.
        m().Apply_Names_Terminal(*t);
        const auto d = m().Get_Device(5);
        QVERIFY(d->In_Use && d->Connected && d->Show_Outputs);
        QCOMPARE(d->Name, QStringLiteral("GN-RK"));
        QVERIFY(d->Outputs.at(0)->Present);
        QCOMPARE(d->Outputs.at(0)->Name, QStringLiteral("Output"));
        // mid(8) skips the eight records of the block, which come first.
        QVERIFY(!d->Outputs.at(1)->Present);
        // A terminal writes both outputs, the absent one too.
        QCOMPARE(hexList(m().Get_Data_Outputs(false)).mid(8), (QStringList{"050000", "050100"}));
    }

    // Rows of records that match no catalogue entry. The name is then built from the codes: class
    // in decimal, version as a hex digit, then type and characteristic as two hex digits each. So
    // 0xff gives class 15 and version f, written "15f", and bytes after the seventh are ignored.
    void codeTextForUnknown_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("name");
        QTest::newRow("class 2 version 9") << hex("0700000029ab05") << "29 ab 05";
        QTest::newRow("class 15 version f, longer record") << hex("08000000ff0001ffff") << "15f 00 01";
        QTest::newRow("version 0") << hex("0100000030aaff") << "30 aa ff";
    }
    void codeTextForUnknown()
    {
        QFETCH(QByteArray, record);
        QFETCH(QString, name);
        const Description_Of_Device *t = m().Add_Connect_Terminal(record);
        QVERIFY(t);
        QCOMPARE(t->Name, name);
        QVERIFY(t->Name_Output_1.isEmpty() && t->Name_Output_2.isEmpty());
        // Code_Text does not consult the catalogue: these are the codes of GN-RK, yet the result
        // is the plain code text.
        QCOMPARE(Device_Outputs_Model::Code_Text(2, 1, 0x1a, 0x10), QStringLiteral("21 1a 10"));
    }

    // The list keeps duplicates: adding address 5 twice gives two entries. Removing by address
    // takes out both of them, leaving address 6.
    void sameTerminalTwiceAndRemove()
    {
        m().Add_Connect_Terminal(hex("05000000211a10"));
        m().Add_Connect_Terminal(hex("06000000312010"));
        m().Add_Connect_Terminal(hex("05000000211a10"));
        QCOMPARE(m().Get_List_Connect_Terminals().size(), 3);
        m().Remove_Connect_Terminal(5);
        const auto left = m().Get_List_Connect_Terminals();
        QCOMPARE(left.size(), 1);
        QCOMPARE(int(left.first().Address), 6);
        m().Remove_All_Connect_Terminals();
        QVERIFY(m().Get_List_Connect_Terminals().isEmpty());
    }

    // A terminal can have a catalogue name and still not be an executive device. This class 1
    // record is listed, but applying it leaves device 10 unclaimed with its default name.
    void sensorNamesNoDevice()
    {
        const Description_Of_Device *t = m().Add_Connect_Terminal(hex("0a000000111010")); // Cindral-RK
        QVERIFY(t);
        QCOMPARE(t->Name, QStringLiteral("Cindral-RK"));
        m().Apply_Names_Terminal(*t);
        const auto d = m().Get_Device(10);
        QVERIFY(!d->In_Use);
        QCOMPARE(d->Name, QStringLiteral("Executive device"));
    }

    // Applying names must not lose scripts already read for a device in use. The records put
    // script 9 on output 0 and script 10 on output 1 of device 12, and both survive while the
    // names change.
    void applyKeepsScriptsOfDeviceInUse()
    {
        QVERIFY(m().Set_Data_Outputs({hex("0c000009"), hex("0c01000a")}).isEmpty());
        QVERIFY(m().Get_Device(12)->In_Use);
        // Filled by hand, which shows that Apply_Names_Terminal works from the description passed
        // in and does not need it to be in the terminal list.
        Description_Of_Device t;
        t.Class = 2;
        t.Address = 12;
        t.Name = QStringLiteral("Two");
        t.Name_Output_1 = QStringLiteral("A");
        t.Name_Output_2 = QStringLiteral("B");
        m().Apply_Names_Terminal(t);
        QCOMPARE(m().Get_Output(12, 0)->Activated_Scripts, QList<quint8>{9});
        QCOMPARE(m().Get_Output(12, 1)->Activated_Scripts, QList<quint8>{10});
        QCOMPARE(m().Get_Output(12, 1)->Name, QStringLiteral("B"));

        // Not in use before: scripts of present outputs are emptied.
        m().Get_Output(13, 0)->Activated_Scripts = {4};
        t.Address = 13;
        // Without a second name, output 1 becomes absent, and its script 5 is dropped along with
        // script 4 of the present output.
        t.Name_Output_2.clear();
        m().Get_Output(13, 1)->Activated_Scripts = {5};
        m().Apply_Names_Terminal(t);
        QVERIFY(m().Get_Output(13, 0)->Activated_Scripts.isEmpty());
        QVERIFY(m().Get_Output(13, 1)->Activated_Scripts.isEmpty());
        QVERIFY(!m().Get_Output(13, 1)->Present);
    }

    // Terminals are applied in list order, so the later of two at one address wins: Sonveth-RK
    // replaces GN-RK and brings output 1 back as present. Device 9 has no terminal, so the update
    // takes it out of use.
    void updateNamesFromTerminals()
    {
        m().Add_Connect_Terminal(hex("05000000211a10"));          // GN-RK, one output
        m().Add_Connect_Terminal(hex("05000000214120"));          // Sonveth-RK at the same address
        m().Get_Device(9)->In_Use = true;
        m().Update_Names_From_Terminals();
        const auto d = m().Get_Device(5);
        QCOMPARE(d->Name, QStringLiteral("Sonveth-RK"));
        QCOMPARE(d->Outputs.at(1)->Name, QStringLiteral("Light"));
        QVERIFY(d->Outputs.at(1)->Present);
        QVERIFY(!m().Get_Device(9)->In_Use);
    }

    // Traces one output record. In 03010307, byte 0 is the address, byte 1 the output index, byte
    // 2 the flags (bit 0 the initial state, bit 1 the return box) and the rest are script numbers,
    // here 7. The two-byte record is below the three-byte minimum, so it is counted while the
    // valid one still takes effect.
    void setDataOutputsExample()
    {
        const auto out = m().Get_Output(3, 1);
        QSignalSpy spy(out->Button_InitState, &QPushButton::clicked);
        const QStringList msgs = m().Set_Data_Outputs({hex("03010307"), hex("0301")});
        QCOMPARE(msgs, QStringList{"Error getting output configuration (Count of incomplete data = 1)"});
        QVERIFY(out->Button_InitState->isChecked());
        QVERIFY(out->CheckBox_Return->isChecked());
        QCOMPARE(out->Activated_Scripts, QList<quint8>{7});
        QVERIFY(m().Get_Device(3)->In_Use);
        QCOMPARE(spy.count(), 1);
        // The click carries false although the button ends up checked, so the argument of the
        // signal must not be taken for the state that was read.
        QCOMPARE(spy.at(0).at(0).toBool(), false);
        // Written back as read, and the other output of device 3 too.
        QCOMPARE(hexList(m().Get_Data_Outputs(false)).mid(8), (QStringList{"030000", "03010307"}));
    }

    // Bad records are skipped and counted by kind, and each kind with a count gives one message.
    // The messages come in a fixed order, incomplete, address, channel, whatever the order of the
    // records.
    void setDataOutputsCounters_data()
    {
        QTest::addColumn<QList<QByteArray>>("records");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("unknown channel") << QList<QByteArray>{hex("05040001")}
                                         << QStringList{"Error getting output configuration (Count of unknown channel numbers = 1)"};
        QTest::newRow("unknown address") << QList<QByteArray>{hex("400000")}
                                         << QStringList{"Error getting output configuration (Count of unknown device addresses = 1)"};
        QTest::newRow("all three in order")
            << QList<QByteArray>{hex("ff0000"), hex("0a0200"), hex(""), hex("00"), hex("420001"), hex("0a0300")}
            << QStringList{"Error getting output configuration (Count of incomplete data = 2)",
                           "Error getting output configuration (Count of unknown device addresses = 2)",
                           "Error getting output configuration (Count of unknown channel numbers = 2)"};
        // The low three bits of 0x09 give index 1, which exists on the block, so no message
        // appears.
        QTest::newRow("index masked to 3 bits") << QList<QByteArray>{hex("0009010203")} << QStringList{};
        QTest::newRow("all good") << QList<QByteArray>{hex("000000"), hex("3f0103")} << QStringList{};
    }
    void setDataOutputsCounters()
    {
        QFETCH(QList<QByteArray>, records);
        QFETCH(QStringList, messages);
        QCOMPARE(m().Set_Data_Outputs(records), messages);
    }

    // Same record as in the counter rows, now checked for where it lands: output 1 of the block,
    // flags 01 for the initial state without return, scripts 2 and 3.
    void setDataOutputsMasksIndex()
    {
        QVERIFY(m().Set_Data_Outputs({hex("0009010203")}).isEmpty());
        const auto out = m().Get_Output(0, 1);
        QVERIFY(out->Button_InitState->isChecked());
        QVERIFY(!out->CheckBox_Return->isChecked());
        QCOMPARE(out->Activated_Scripts, (QList<quint8>{2, 3}));
    }

    // The count is kept modulo 256: 257 bad records are reported as 1, and exactly 256 come back
    // to 0, which gives no message.
    void counterWrapsAt256()
    {
        QList<QByteArray> records;
        for (int i = 0; i < 257; ++i)
            records << hex("01");
        QCOMPARE(m().Set_Data_Outputs(records),
                 QStringList{"Error getting output configuration (Count of incomplete data = 1)"});
        records.clear();
        for (int i = 0; i < 256; ++i)
            records << hex("01");
        QVERIFY(m().Set_Data_Outputs(records).isEmpty());
    }

    // A record of exactly three bytes has no scripts. It sets the flags of device 20 (0x14) and
    // empties the old script list, but does not put the device in use, unlike a longer record.
    void threeBytesKeepInUse()
    {
        m().Get_Output(20, 0)->Activated_Scripts = {1, 2};
        QVERIFY(m().Set_Data_Outputs({hex("140002")}).isEmpty());
        QVERIFY(!m().Get_Device(20)->In_Use);
        QVERIFY(m().Get_Output(20, 0)->Activated_Scripts.isEmpty());
        QVERIFY(m().Get_Output(20, 0)->CheckBox_Return->isChecked());
        QVERIFY(!m().Get_Output(20, 0)->Button_InitState->isChecked());
    }

    // Scripts aimed at an absent output are refused with a message that names the device and the
    // output, counted from 1. The device is put in use all the same.
    void scriptsForAbsentOutput()
    {
        const Description_Of_Device *t = m().Add_Connect_Terminal(hex("07000000261a4e")); // Pinvel-RK vers.1
        QVERIFY(t);
        m().Update_Names_From_Terminals();
        QVERIFY(!m().Get_Output(7, 1)->Present);
        const QStringList msgs = m().Set_Data_Outputs({hex("07010005")});
        QCOMPARE(msgs, QStringList{"Error loading scripts for non-existent output Pinvel-RK vers.1 #7 (Output 2)"});
        QVERIFY(m().Get_Device(7)->In_Use);
        QVERIFY(m().Get_Output(7, 1)->Activated_Scripts.isEmpty());
    }

    // A name may contain something like %3, which a chain of QString::arg calls would take for a
    // place marker and replace. The message must show the name unchanged.
    void percentInNameIsKept()
    {
        m().Get_Device(4)->Name = QStringLiteral("A%3B");
        m().Get_Output(4, 1)->Present = false;
        QCOMPARE(m().Set_Data_Outputs({hex("040100ff")}),
                 QStringList{"Error loading scripts for non-existent output A%3B #4 (Output 2)"});
    }

    // A reset brings back the name, flags, scripts and both device marks. The button goes back
    // through a click, so slots listening to it hear of the change.
    void resetTerminal()
    {
        QVERIFY(m().Set_Data_Outputs({hex("08010301")}).isEmpty());
        const auto out = m().Get_Output(8, 1);
        QVERIFY(out->Button_InitState->isChecked());
        out->Name = QStringLiteral("Custom");
        m().Get_Device(8)->Connected = true;
        QSignalSpy spy(out->Button_InitState, &QPushButton::clicked);
        m().Reset_Names_Outputs(8);
        QVERIFY(!out->Button_InitState->isChecked());
        QVERIFY(!out->CheckBox_Return->isChecked());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(out->Name, QStringLiteral("Output"));
        QVERIFY(out->Activated_Scripts.isEmpty());
        QVERIFY(!m().Get_Device(8)->In_Use);
        QVERIFY(!m().Get_Device(8)->Connected);
        // Other devices untouched.
        m().Get_Device(0)->Connected = true;
        m().Reset_Names_Outputs(8);
        QVERIFY(m().Get_Device(0)->Connected);
        m().Reset_Names_Outputs(0);
        QVERIFY(m().Get_Device(0)->Connected); // the block keeps its link flag
    }

    // A read again of what is shown clicks nothing; an output whose state
    // the read changes is clicked once, with its state at the end.
    void setDataFromTerminalsClicksChangesOnly()
    {
        // Starting state: output 1 of device 3 and output 0 of device 5 are on, output 1 of device
        // 6 is off. The spies are made afterwards, so clicks from this load are not counted.
        QVERIFY(m().Set_Data_Outputs({hex("030103"), hex("050001")}).isEmpty());
        const auto same = m().Get_Output(3, 1);
        const auto off = m().Get_Output(5, 0);
        const auto on = m().Get_Output(6, 1);
        QSignalSpy sameSpy(same->Button_InitState, &QPushButton::clicked);
        QSignalSpy offSpy(off->Button_InitState, &QPushButton::clicked);
        QSignalSpy onSpy(on->Button_InitState, &QPushButton::clicked);
        // Device 3 stays on (0 clicks), device 5 goes from on to off (1 click) and device 6 from
        // off to on (1 click).
        QVERIFY(m().Set_Data_Outputs_From_Terminals({hex("030103"), hex("050000"), hex("060101")}).isEmpty());
        QVERIFY(same->Button_InitState->isChecked());
        QVERIFY(!off->Button_InitState->isChecked());
        QVERIFY(on->Button_InitState->isChecked());
        QCOMPARE(sameSpy.count(), 0);
        QCOMPARE(offSpy.count(), 1);
        QCOMPARE(onSpy.count(), 1);
        // Held only for the one call: a reset alone clicks again.
        m().Reset_Names_Outputs(3);
        QCOMPARE(sameSpy.count(), 1);
        QVERIFY(!same->Button_InitState->isChecked());
    }

    // The list has a fixed length whatever is in use, so a position identifies an output: 0 to 7
    // are the block, and output i of device a is at 8 + 2 * (a - 1) + i. Outputs that are absent
    // or belong to an unused device keep their place as empty strings.
    void namesList()
    {
        QStringList names = m().Get_Names_Outputs();
        QCOMPARE(names.size(), 134);
        for (int p = 0; p < 8; ++p)
            QCOMPARE(names.at(p), QStringLiteral("Internal relay"));
        for (int p = 8; p < 134; ++p)
            QVERIFY(names.at(p).isEmpty());

        m().Get_Device(63)->In_Use = true;
        m().Get_Output(63, 1)->Name = QStringLiteral("Last");
        m().Get_Output(1, 0)->Name = QStringLiteral("Unused");
        m().Get_Device(2)->In_Use = true;
        m().Get_Output(2, 1)->Present = false;
        m().Get_Output(2, 1)->Name = QStringLiteral("Absent");
        names = m().Get_Names_Outputs();
        // Device 63, output 1: 8 + 2 * 62 + 1 = 133, the last place. Device 2 has places 10 and
        // 11, the second empty because that output is absent.
        QCOMPARE(names.at(133), QStringLiteral("Last"));
        QCOMPARE(names.at(132), QStringLiteral("Output"));
        QVERIFY(names.at(8).isEmpty());
        QCOMPARE(names.at(10), QStringLiteral("Output"));
        QVERIFY(names.at(11).isEmpty());
    }

    // The full list runs in address order, so place 8 is the first output of device 1 and the last
    // record is output 1 of device 63 (0x3f).
    void everyWritesAll()
    {
        const QList<QByteArray> all = m().Get_Data_Outputs(true);
        QCOMPARE(all.size(), 134);
        QCOMPARE(all.at(8).toHex(), QByteArray("010000"));
        QCOMPARE(all.last().toHex(), QByteArray("3f0100"));
    }
};

// The class with Q_OBJECT is defined in a .cpp, so the moc output has to be included below it;
// without that the meta-object code would be missing at link time.
CORVALDE_TEST_MAIN(TestRelvaneDeviceModel)
#include "tst_relvane_device_model.moc"
