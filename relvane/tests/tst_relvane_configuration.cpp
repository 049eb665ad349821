/*
 * Checks that a configuration of devices, outputs and scripts survives the trip between the
 * in-memory models and its text file, and that damaged input is reported with exact messages.
 * File-level tests go through Load_Configuration and Save_Configuration on files in a temporary
 * folder, while line-level tests hand a list of lines to Parse_Configuration and read the result
 * back from the models or from Build_Lines. Both routes work on one shared pair of models, devices
 * and scripts, which init() rebuilds before a test touches them. A returned list of messages is
 * the outcome, and an empty list means success. A failed load has to leave the models as they
 * were, whereas parsing in place keeps whatever it could read.
 */
#include <algorithm>

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include "relvane/data/device_outputs_model.h"
#include "relvane/config/file_configuration.h"
#include "relvane/scripts/full_info_about_script.h"
#include "testing/support/diskfaults.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"

using corvalde::testing::readFixture;
using corvalde::testing::FullDisk;
using corvalde::testing::TempFolder;

namespace {

// An empty fixture ends the whole run through qFatal(). Otherwise a missing file would turn into
// empty text, and the tests would report misleading parse errors.
QByteArray fixture(const QString &name)
{
    const QByteArray bytes = readFixture(QStringLiteral("relvane/config/") + name);
    if (bytes.isEmpty())
        qFatal("missing fixture %s", qPrintable(name));
    return bytes;
}

// Taking ints lets callers write plain literals, which would otherwise need a cast for each
// quint8. The cast keeps the low eight bits. The parentheses of the call also keep the commas of
// the braced list from being split into separate macro arguments by QCOMPARE.
QList<quint8> bytes(std::initializer_list<int> values)
{
    QList<quint8> out;
    for (int v : values)
        out << quint8(v);
    return out;
}

} // namespace

// QtTest runs the private slots as tests; a slot ending in _data fills the table for the slot of
// the same name without that ending. init() and cleanup() run around each row, so rows can't see
// each other's changes to the models or files.
class TestRelvaneConfiguration : public QObject
{
    Q_OBJECT

    QScopedPointer<TempFolder> tmp;
    // The script model is constructed from this device model, so the two belong together. A test
    // that replaced one alone would leave the pair out of step.
    QSharedPointer<Device_Outputs_Model> devices;
    QSharedPointer<Full_Info_About_Script> scripts;

    // Gives a reference into the live model, so tests can both prepare state and check it through
    // the same call. The index has to exist, because the result is dereferenced unchecked.
    st_Script_Info &script(int k) { return *scripts->Get_Script(k); }
    st_Executive_Output_Info &output(int device, int index) { return *devices->Get_Output(quint8(device), quint8(index)); }
    QString put(const QString &name, const QByteArray &content) { return tmp->writeFile(name, content); }

    // A configuration being edited, to see whether a failed load leaves it alone.
    void setMarkers()
    {
        // The markers touch separate parts of the state: plain fields, one byte inside a list, a
        // widget, a device flag and the comment. They have to differ from a fresh configuration
        // (mode 6 against 0, for example), or a load that wrongly reset the models would go
        // unnoticed.
        script(0).Name = QStringLiteral("Marker");
        script(0).Mode_Value = 6;
        script(9).Filter_Address_Value[2] = 0x10;
        output(0, 0).Activated_Scripts = {3};
        output(0, 0).Button_InitState->setChecked(true);
        devices->Get_Device(12)->In_Use = true;
        scripts->Set_Comment(QStringLiteral("keep"));
    }
    void checkMarkers()
    {
        // QCOMPARE and QVERIFY return from this helper alone when they fail. The failure is
        // recorded, but the calling test carries on with its next line. Keep these checks in step
        // with setMarkers(), value for value.
        QCOMPARE(script(0).Name, QStringLiteral("Marker"));
        QCOMPARE(int(script(0).Mode_Value), 6);
        QCOMPARE(int(script(9).Filter_Address_Value[2]), 0x10);
        QCOMPARE(output(0, 0).Activated_Scripts, bytes({3}));
        QVERIFY(output(0, 0).Button_InitState->isChecked());
        QVERIFY(devices->Get_Device(12)->In_Use);
        QCOMPARE(scripts->Get_Comment(), QStringLiteral("keep"));
    }

private slots:
    void init()
    {
        // The folder comes first because the device model's settings path lies inside it, and the
        // script model comes last because it takes the device model. cleanup() goes the opposite
        // way.
        tmp.reset(new TempFolder);
        devices.reset(new Device_Outputs_Model(false, QDir(tmp->path()).filePath(QStringLiteral("Setting_ZOD"))));
        scripts.reset(new Full_Info_About_Script(devices));
    }
    void cleanup()
    {
        scripts.reset();
        devices.reset();
        tmp.reset();
    }

    // Compares raw bytes with the stored file, so a change in key order, spacing, defaults or line
    // ends fails here. Version 10 is the numbering used for the saved terminal addresses.
    void saveFreshMatchesGolden()
    {
        const QString path = tmp->filePath(QStringLiteral("fresh.config"));
        QCOMPARE(File_Configuration::Save_Configuration(path, devices, scripts, 10), QStringList());
        const QByteArray written = tmp->readFile(QStringLiteral("fresh.config"));
        QCOMPARE(written, fixture(QStringLiteral("fresh_v10.config")));
        // CR LF everywhere, and the empty comment is an empty last line.
        QCOMPARE(written.count('\n'), written.count("\r\n"));
        QVERIFY(written.endsWith("\r\n[Comment]\r\n"));
        // EF BB BF is the UTF-8 byte order mark. The file has to begin directly with its text.
        QVERIFY(!written.startsWith("\xEF\xBB\xBF"));
    }

    // Each row names a fixture and the version it was written for. The two have to match, since
    // the version decides how terminal addresses are numbered in the text.
    void saveLoadSaveIdentical_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("version");
        QTest::newRow("fresh v10") << "fresh_v10.config" << 10;
        QTest::newRow("filled v9") << "sample_v9.config" << 9;
    }
    void saveLoadSaveIdentical()
    {
        QFETCH(QString, name);
        QFETCH(int, version);
        // The markers make the first load prove that it clears old state. If one survived, such as
        // the name "Marker" or the comment "keep", the first save would no longer equal the
        // fixture.
        setMarkers();
        const QString source = put(QStringLiteral("in.config"), fixture(name));
        QCOMPARE(File_Configuration::Load_Configuration(source, devices, scripts, version), QStringList());
        const QString first = tmp->filePath(QStringLiteral("first.config"));
        QCOMPARE(File_Configuration::Save_Configuration(first, devices, scripts, version), QStringList());
        QCOMPARE(tmp->readFile(QStringLiteral("first.config")), fixture(name));
        // A second round starts from the file just written, which shows that the program reads its
        // own output back without drift.
        QCOMPARE(File_Configuration::Load_Configuration(first, devices, scripts, version), QStringList());
        const QString second = tmp->filePath(QStringLiteral("second.config"));
        QCOMPARE(File_Configuration::Save_Configuration(second, devices, scripts, version), QStringList());
        QCOMPARE(tmp->readFile(QStringLiteral("second.config")), fixture(name));
    }

    // Reads a version 9 sample over marked models and checks the values field by field. A round
    // trip alone could not do this, because two keys swapped in both reading and writing would
    // still give the same file.
    void loadSample()
    {
        setMarkers();
        // The spy records only signals sent after it is created, so it has to exist before the
        // load. It also relies on the load keeping the same button object for output 0 of device
        // 5.
        QSignalSpy clicked(output(5, 0).Button_InitState, &QPushButton::clicked);
        const QString path = put(QStringLiteral("sample.config"), fixture(QStringLiteral("sample_v9.config")));
        QCOMPARE(File_Configuration::Load_Configuration(path, devices, scripts, 9), QStringList());

        QCOMPARE(output(0, 0).Name, QStringLiteral("Сирена"));
        QVERIFY(output(0, 0).Button_InitState->isChecked());
        QVERIFY(output(0, 0).CheckBox_Return->isChecked());
        QCOMPARE(output(0, 0).Activated_Scripts, bytes({0, 5}));
        QCOMPARE(output(0, 3).Name, QStringLiteral("Lamp"));
        QVERIFY(!output(0, 3).Button_InitState->isChecked());
        QVERIFY(output(0, 3).CheckBox_Return->isChecked());
        QCOMPARE(output(0, 3).Activated_Scripts, bytes({31}));
        QCOMPARE(output(0, 1).Name, QStringLiteral("Internal relay"));
        QVERIFY(devices->Get_Device(5)->In_Use);
        QCOMPARE(devices->Get_Device(5)->Name, QStringLiteral("Executive device"));
        QCOMPARE(output(5, 0).Name, QStringLiteral("Door lock"));
        QVERIFY(output(5, 0).Button_InitState->isChecked());
        QVERIFY(clicked.count() >= 1);
        // The last signal carries false although the button ends up checked. A slot connected to
        // clicked therefore has to ask the button for its state during a load instead of relying
        // on the argument.
        QCOMPARE(clicked.last().at(0).toBool(), false);
        QCOMPARE(output(5, 0).Activated_Scripts, bytes({5}));
        // The reset before applying: the marker device is no longer in use.
        QVERIFY(!devices->Get_Device(12)->In_Use);

        const st_Script_Info &s0 = script(0);
        QCOMPARE(s0.Name, QStringLiteral("Пожар зал"));
        QCOMPARE(int(s0.Mode_Value), 1);
        QCOMPARE(int(s0.Tactic_Value), 1);
        QCOMPARE(int(s0.Duration_Value), 17);
        QCOMPARE(int(s0.Delay_Value), 3);
        QCOMPARE(int(s0.State_Channel_Value), 1);
        QCOMPARE(int(s0.State_Terminal_Value_1), 0x48);
        QCOMPARE(int(s0.State_Terminal_Value_2), 0x20);
        QCOMPARE(int(s0.Filter_Number_Channel), 3);
        QVERIFY(s0.Filter_By_Type && s0.Filter_By_Address && s0.Filter_By_Date && s0.Filter_By_Time);
        QCOMPARE(int(s0.Filter_By_DayOfWeek), 3);
        // The bytes are minute, hour, day and month, with one decimal digit in each half byte.
        // 0x30 0x12 0x05 0x11 reads as 12:30 on 5 November, and the end value below as 23:45 on 31
        // December.
        QCOMPARE(s0.Filter_DateTime_Start_Value, bytes({0x30, 0x12, 0x05, 0x11}));
        QCOMPARE(s0.Filter_DateTime_End_Value, bytes({0x45, 0x23, 0x31, 0x12}));
        QCOMPARE(s0.Filter_Type_Value, bytes({0x41, 0x20, 0x00}));
        // Version 9: 5 -> byte 0 bit 4, 17 -> byte 2 bit 0, 0 (terminal 64) -> byte 7 bit 7.
        QCOMPARE(s0.Filter_Address_Value, bytes({0x10, 0, 0x01, 0, 0, 0, 0, 0x80}));
        // Script 31 has the numbers 1, 2 and 63. Version 9 places number n at bit n - 1, so 1 and
        // 2 give 0x03 in byte 0, and 63 gives bit 62, which is 0x40 in byte 7.
        QCOMPARE(script(31).Filter_Address_Value, bytes({0x03, 0, 0, 0, 0, 0, 0, 0x40}));
        QCOMPARE(int(script(5).Mode_Value), 6);
        QCOMPARE(int(script(5).State_Channel_Value), 0);
        // setMarkers() had put 0x10 into byte 2 of this script, so all zeros here show that
        // address bytes are cleared by the load and not merged with the old ones.
        QCOMPARE(script(9).Filter_Address_Value, bytes({0, 0, 0, 0, 0, 0, 0, 0}));
        QCOMPARE(script(9).Name, QStringLiteral("Script"));
        // The comment section comes back as one string joined with a plain line feed, and its
        // blank line is kept.
        QCOMPARE(scripts->Get_Comment(), QStringLiteral("Объект: склад №2\nsecond line\n\nafter an empty line"));

        // The same file read as version 10: the numbers stand for other bits.
        QCOMPARE(File_Configuration::Load_Configuration(path, devices, scripts, 10), QStringList());
        // Version 10 places number n at bit n. The sample's 5 and 0 become 0x20 and 0x01, together
        // 0x21 in byte 0, and 17 becomes bit 1 of byte 2, which is 0x02.
        QCOMPARE(script(0).Filter_Address_Value, bytes({0x21, 0, 0x02, 0, 0, 0, 0, 0}));
        // Numbers 1, 2 and 63 each land one bit higher than under version 9: 0x02 and 0x04 make
        // 0x06, and 63 is now the top bit of byte 7.
        QCOMPARE(script(31).Filter_Address_Value, bytes({0x06, 0, 0, 0, 0, 0, 0, 0x80}));
    }

    void addressNumbering_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QList<quint8>>("bitmap");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QList<quint8>>("back"); // bitmap after loading the line again
        // Bits 0, 31 and 63 are set, the edges of the 32-bit half and of the whole 64-bit map.
        // Byte 3 with 0x80 is bit 3 * 8 + 7 = 31. These are the places where the numbering schemes
        // differ or wrap to 0.
        const QList<quint8> ends = bytes({0x01, 0, 0, 0x80, 0, 0, 0, 0x80});
        QTest::newRow("v10") << 10 << ends << "0; 31; 63; " << ends;
        QTest::newRow("v98") << 98 << ends << "0; 31; 63; " << ends;
        QTest::newRow("v101") << 101 << ends << "0; 31; 63; " << ends;
        // Version 9 counts from 1 and wraps the last terminal to 0: bit 0 is written as 1, bit 31
        // as 32, and bit 63 would be 64 but is written as 0.
        QTest::newRow("v9") << 9 << ends << "1; 32; 0; " << ends;
        // Version 6 covers 32 terminals, so the wrap to 0 comes at bit 31. Bit 63 has no number
        // there and is not written, which is why the map read back lacks the last 0x80.
        QTest::newRow("v6") << 6 << ends << "1; 0; " << bytes({0x01, 0, 0, 0x80, 0, 0, 0, 0});
        // An unknown version writes an empty list. Loading that line raises no message, because
        // there is no number to place, and the map comes back as zeros.
        QTest::newRow("unknown") << 12 << ends << "" << bytes({0, 0, 0, 0, 0, 0, 0, 0});
    }
    void addressNumbering()
    {
        QFETCH(int, version);
        QFETCH(QList<quint8>, bitmap);
        QFETCH(QString, line);
        QFETCH(QList<quint8>, back);
        script(4).Filter_Address_Value = bitmap;
        const QStringList lines = File_Configuration::Build_Lines(*devices, *scripts, version);
        // Matches the whole line, including the space after the last semicolon, so the separator
        // is part of the saved format.
        QVERIFY(lines.contains(QStringLiteral("Script[4].Filter_Address_Value=") + line));
        const QString path = tmp->filePath(QStringLiteral("a.config"));
        QCOMPARE(File_Configuration::Save_Configuration(path, devices, scripts, version), QStringList());
        QCOMPARE(File_Configuration::Load_Configuration(path, devices, scripts, version), QStringList());
        QCOMPARE(script(4).Filter_Address_Value, back);
    }

    // The message comes once for each script that has terminal numbers, here scripts 0 and 31, and
    // the load is then refused as a whole. Compare the "unknown" row of addressNumbering_data(),
    // where an empty list loads without complaint.
    void unsupportedVersionOnLoad()
    {
        setMarkers();
        const QString path = put(QStringLiteral("s.config"), fixture(QStringLiteral("sample_v9.config")));
        // Scripts 0 and 31 have terminal numbers; an unknown version cannot place them.
        QCOMPARE(File_Configuration::Load_Configuration(path, devices, scripts, 12),
                 (QStringList{QStringLiteral("Unsupported protocol of file (12)"),
                              QStringLiteral("Unsupported protocol of file (12)")}));
        checkMarkers();
    }

    void malformedFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("version");
        QTest::addColumn<QStringList>("messages");
        // Lines are separated by CR LF. With bare line feeds none of the three sections is
        // recognised, so all three messages appear together.
        QTest::newRow("line feeds only") << "malformed_lf_only.config" << 10
                                         << QStringList{"Configuration not found in configuration file",
                                                        "Scripts not found in configuration file",
                                                        "Comment not found in configuration file"};
        QTest::newRow("no comment") << "malformed_no_comment.config" << 10
                                    << QStringList{"Comment not found in configuration file"};
        QTest::newRow("zero devices") << "malformed_zero_devices.config" << 10
                                      << QStringList{"Configuration not found in configuration file"};
        // The configuration section is still found here, while the scripts and the comment are
        // not.
        QTest::newRow("NUL") << "malformed_nul.config" << 10
                             << QStringList{"Scripts not found in configuration file",
                                            "Comment not found in configuration file"};
        // A key inside a value or inside the comment text does not count as that key.
        // parseInPlace() uses the same file to show which values the models end up with.
        QTest::newRow("keys only in values and comment") << "malformed_key_in_comment.config" << 10
                                                         << QStringList{"Configuration not found in configuration file",
                                                                        "Count of script parameter errors = 1"};
        // An index that is present but unusable and an index that is missing have different
        // messages. These group errors don't add to the parameter error counts, so no count line
        // follows.
        QTest::newRow("broken groups") << "malformed_groups.config" << 10
                                       << QStringList{"Index of output of #2 of device №0 is invalid in file configuration",
                                                      "Device address of №1 is invalid in file configuration",
                                                      "Script index of №4 is invalid in file configuration",
                                                      "Script index of №6 not found in file configuration",
                                                      "Script №32 not found in file configuration"};
        QTest::newRow("bad values v10") << "malformed_values.config" << 10
                                        << QStringList{"Count of configuration parameter errors = 5",
                                                       "Count of script parameter errors = 3"};
        // The text is the same as in the row above, yet one script error fewer is expected.
        // Validity depends on the version as well as on the text.
        QTest::newRow("bad values v9") << "malformed_values.config" << 9
                                       << QStringList{"Count of configuration parameter errors = 5",
                                                      "Count of script parameter errors = 2"};
    }
    // Markers are set before the load and checked after it. Even one parameter error is enough for
    // nothing to be applied, including the parts of the file that were read without trouble.
    void malformedFiles()
    {
        QFETCH(QString, name);
        QFETCH(int, version);
        QFETCH(QStringList, messages);
        setMarkers();
        const QString path = put(name, fixture(name));
        QCOMPARE(File_Configuration::Load_Configuration(path, devices, scripts, version), messages);
        checkMarkers();
    }

    // Parse_Configuration() writes straight into the models it is given and keeps what it could
    // read, even when it reports errors. Callers that need all or nothing have to use
    // Load_Configuration().
    void parseInPlace()
    {
        const QStringList values = QString::fromUtf8(fixture(QStringLiteral("malformed_values.config"))).split(QStringLiteral("\r\n"));
        QCOMPARE(File_Configuration::Parse_Configuration(values, devices, scripts, 10),
                 (QStringList{QStringLiteral("Count of configuration parameter errors = 5"),
                              QStringLiteral("Count of script parameter errors = 3")}));
        // Script numbers 0 to 31, each once.
        QCOMPARE(output(0, 0).Activated_Scripts, bytes({1, 31}));
        QCOMPARE(script(0).Filter_DateTime_Start_Value, bytes({0, 0, 1, 1}));
        QCOMPARE(script(1).Filter_DateTime_Start_Value, bytes({1, 0, 3, 4}));
        // 0x20 in byte 0 is bit 5, which is terminal number 5 under version 10.
        QCOMPARE(script(2).Filter_Address_Value, bytes({0x20, 0, 0, 0, 0, 0, 0, 0}));

        // The same number again for an output that already has it.
        output(0, 0).Activated_Scripts = {31};
        // Parsing adds to the list of an output without clearing it. The list starts as {31}, so 1
        // is appended, while 31 is already there and counts as one more error: 6 instead of 5. The
        // configuration count comes before the script count, hence first().
        QCOMPARE(File_Configuration::Parse_Configuration(values, devices, scripts, 10).first(),
                 QStringLiteral("Count of configuration parameter errors = 6"));
        QCOMPARE(output(0, 0).Activated_Scripts, bytes({31, 1}));

        const QStringList comment = QString::fromUtf8(fixture(QStringLiteral("malformed_key_in_comment.config"))).split(QStringLiteral("\r\n"));
        // The messages are ignored here because malformedFiles() checks them for this file. What
        // matters is that the name of script 3 looks like a mode line but leaves its mode at 0.
        File_Configuration::Parse_Configuration(comment, devices, scripts, 10);
        QCOMPARE(script(3).Name, QStringLiteral("Script[3].Mode_Value=7"));
        QCOMPARE(int(script(3).Mode_Value), 0);
        QCOMPARE(scripts->Get_Comment(), QStringLiteral("Count_Devices=1"));
    }

    // Pins down how loosely numbers are read and how exactly keys are matched. The edits go into a
    // fresh configuration, so the errors that appear come from these lines alone.
    void numbersAndKeys()
    {
        QStringList lines = QString::fromUtf8(fixture(QStringLiteral("fresh_v10.config"))).split(QStringLiteral("\r\n"));
        lines.replace(lines.indexOf(QStringLiteral("Script[0].Mode_Value=0")), QStringLiteral("Script[0].Mode_Value=+5   "));
        lines.replace(lines.indexOf(QStringLiteral("Script[1].Mode_Value=0")), QStringLiteral("Script[1].Mode_Value=5a"));
        lines.replace(lines.indexOf(QStringLiteral("Script[2].Mode_Value=0")), QStringLiteral("Script[2].Mode_Value=258"));
        // A key counts only at the start of a line.
        lines.replace(lines.indexOf(QStringLiteral("Script[4].Mode_Value=0")), QStringLiteral("Script[4].Old Script[4].Mode_Value=7"));
        // A later duplicate and a group key that must not match group 10.
        lines.insert(lines.indexOf(QStringLiteral("[Comment]")), QStringLiteral("Script[0].Delay_Value=4"));
        // The two errors are "5a", which is not a number, and script 4, whose mode line now starts
        // with another key and so counts as missing. "+5" with trailing spaces, 258 and the
        // repeated delay line raise none.
        QCOMPARE(File_Configuration::Parse_Configuration(lines, devices, scripts, 10),
                 QStringList{QStringLiteral("Count of script parameter errors = 2")});
        QCOMPARE(int(script(4).Mode_Value), 0);
        QCOMPARE(int(script(0).Mode_Value), 5);
        QCOMPARE(int(script(1).Mode_Value), 0);
        // 258 does not fit in a byte and keeps its low eight bits: 258 - 256 = 2.
        QCOMPARE(int(script(2).Mode_Value), 2);
        // The first line with a key wins. The fresh line with 0 comes earlier, so the 4 added at
        // the end of the scripts section is passed over.
        QCOMPARE(int(script(0).Delay_Value), 0);
        QCOMPARE(int(script(10).Index), 10);
    }

    void hugeCounts_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
        // 2000000000 still fits in a 32-bit int, so it has to be refused by size and not by a
        // failed conversion. Otherwise each absent device would add its own "not found" message,
        // as a count of 2 does in missingAndBadLines_data().
        QTest::newRow("devices") << "Count_Devices=1" << "Count_Devices=2000000000" << "Configuration not found in configuration file";
        QTest::newRow("outputs") << "Device[0].Count_Outputs=8" << "Device[0].Count_Outputs=1001"
                                 << "Count of outputs of device №0 is invalid in file configuration";
        // 99999999999 is too large for a 32-bit int, and the section is reported as if the count
        // were absent.
        QTest::newRow("scripts") << "Count_Scripts=32" << "Count_Scripts=99999999999" << "Scripts not found in configuration file";
        // An empty message stands for success: the negative count passes without any error.
        // hugeCounts() turns it into an empty list, because a list holding one empty string would
        // not compare equal.
        QTest::newRow("negative scripts") << "Count_Scripts=32" << "Count_Scripts=-4" << "";
    }
    void hugeCounts()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        QStringList lines = QString::fromUtf8(fixture(QStringLiteral("fresh_v10.config"))).split(QStringLiteral("\r\n"));
        lines.replace(lines.indexOf(from), to);
        const QStringList messages = File_Configuration::Parse_Configuration(lines, devices, scripts, 10);
        QCOMPARE(messages, message.isEmpty() ? QStringList() : QStringList{message});
    }

    // Adds a second device group at address 7. The test shows that the group number in the
    // brackets is not the address, and that being read from a file does not by itself mark a
    // device as in use.
    void devicesInUse()
    {
        QStringList lines = QString::fromUtf8(fixture(QStringLiteral("fresh_v10.config"))).split(QStringLiteral("\r\n"));
        const int at = lines.indexOf(QStringLiteral("[Scripts]"));
        const QStringList extra = {"Device[1].Name=Ignored", "Device[1].Address=7", "Device[1].Count_Outputs=1",
                                   "Device[1].Output[0].Name=Seven", "Device[1].Output[0].Index=1",
                                   "Device[1].Output[0].StartState=0", "Device[1].Output[0].Return_StartState=0",
                                   "Device[1].Output[0].Activated_Scripts="};
        // Inserting at a growing position keeps the lines in order and ahead of [Scripts], so they
        // stay within the configuration section.
        for (int k = 0; k < extra.size(); ++k)
            lines.insert(at + k, extra.at(k));
        lines.replace(lines.indexOf(QStringLiteral("Count_Devices=1")), QStringLiteral("Count_Devices=2"));
        const QString path = put(QStringLiteral("d.config"), lines.join(QStringLiteral("\r\n")).toUtf8());
        QCOMPARE(File_Configuration::Load_Configuration(path, devices, scripts, 10), QStringList());
        // The line group is Output[0], but its Index is 1, and the name lands on output 1. The
        // Index value picks the output, not the number in the brackets.
        QCOMPARE(output(7, 1).Name, QStringLiteral("Seven"));
        // The name given in the file, "Ignored", is not taken over. The device keeps the name it
        // already had.
        QCOMPARE(devices->Get_Device(7)->Name, QStringLiteral("Executive device"));
        // The added output has both start states at 0 and no scripts, and the device stays unused.
        // Build_Lines() then leaves it out, so a save would not write this group again.
        QVERIFY(!devices->Get_Device(7)->In_Use);
        QVERIFY(!File_Configuration::Build_Lines(*devices, *scripts, 10).contains(QStringLiteral("Device[1].Address=7")));
    }

    // A line of a fresh configuration given another value: read in place and
    // written back, that line alone differs, so each key lands in its own field.
    void eachKeyToItsField_data()
    {
        QTest::addColumn<QString>("line");
        // A new line here has to differ from the fresh value and be written exactly as
        // Build_Lines() writes it, with decimal bytes and a semicolon and space after each list
        // item. The date bytes 48; 18; 5; 17; are 0x30 0x12 0x05 0x11.
        for (const char *line : {"Device[0].Output[2].Name=Hall siren", "Device[0].Output[2].StartState=1",
                                 "Device[0].Output[2].Return_StartState=1", "Device[0].Output[2].Activated_Scripts=4; 9; ",
                                 "Script[3].Name=Stairs", "Script[3].Mode_Value=7", "Script[3].Tactic_Value=1",
                                 "Script[3].Duration_Value=9", "Script[3].Delay_Value=4", "Script[3].State_Channel_Value=17",
                                 "Script[3].State_Terminal_Value_1=72", "Script[3].State_Terminal_Value_2=32",
                                 "Script[3].Filter_Number_Channel=6", "Script[3].Filter_By_Type=1",
                                 "Script[3].Filter_By_Address=1", "Script[3].Filter_By_Date=1", "Script[3].Filter_By_Time=1",
                                 "Script[3].Filter_By_DayOfWeek=65", "Script[3].Filter_DateTime_Start_Value=48; 18; 5; 17; ",
                                 "Script[3].Filter_DateTime_End_Value=69; 35; 49; 18; ",
                                 "Script[3].Filter_Type_Value=65; 32; 7; ", "Script[3].Filter_Address_Value=0; 5; 63; "})
            QTest::newRow(line) << QString::fromUtf8(line);
    }
    void eachKeyToItsField()
    {
        QFETCH(QString, line);
        QStringList lines = QString::fromUtf8(fixture(QStringLiteral("fresh_v10.config"))).split(QStringLiteral("\r\n"));
        // The key runs up to and including the equals sign, so it finds the one line to replace
        // whatever value the fixture has. A key absent from the fixture stops the test before the
        // iterator is used.
        const QString key = line.left(line.indexOf(QLatin1Char('=')) + 1);
        const auto at = std::find_if(lines.begin(), lines.end(), [&key](const QString &l) { return l.startsWith(key); });
        QVERIFY(at != lines.end());
        *at = line;
        QCOMPARE(File_Configuration::Parse_Configuration(lines, devices, scripts, 10), QStringList());
        // Compares the full list, which also shows that no other field moved. The fixture ends in
        // CR LF, so the split leaves an empty last item, and Build_Lines() has to give that item
        // too, as the empty comment.
        QCOMPARE(File_Configuration::Build_Lines(*devices, *scripts, 10), lines);
    }

    // Lines of a fresh configuration taken out (an empty replacement) or changed:
    // each group's own message, in the order of the groups, the counts last.
    void missingAndBadLines_data()
    {
        QTest::addColumn<QStringList>("from");
        QTest::addColumn<QStringList>("to");
        QTest::addColumn<QStringList>("messages");
        // The fixture has one device group. Raising the count to 2 makes the reader look for group
        // 1 and name it in the message.
        QTest::newRow("device group missing") << QStringList{"Count_Devices=1"} << QStringList{"Count_Devices=2"}
                                              << QStringList{"Device №1 not found in file configuration"};
        QTest::newRow("device address missing") << QStringList{"Device[0].Address=0"} << QStringList{""}
                                                << QStringList{"Device address of №0 not found in file configuration"};
        // A missing count gets the same message as one that is out of range, as in the "outputs"
        // row of hugeCounts_data().
        QTest::newRow("count of outputs missing")
            << QStringList{"Device[0].Count_Outputs=8"} << QStringList{""}
            << QStringList{"Count of outputs of device №0 is invalid in file configuration"};
        QTest::newRow("output index missing") << QStringList{"Device[0].Output[3].Index=3"} << QStringList{""}
                                              << QStringList{"Output #3 of device №0 not found in file configuration"};
        QTest::newRow("output name missing") << QStringList{"Device[0].Output[1].Name=Internal relay"} << QStringList{""}
                                             << QStringList{"Count of configuration parameter errors = 1"};
        QTest::newRow("start state not a number")
            << QStringList{"Device[0].Output[1].StartState=0"} << QStringList{"Device[0].Output[1].StartState=on"}
            << QStringList{"Count of configuration parameter errors = 1"};
        QTest::newRow("return state missing") << QStringList{"Device[0].Output[6].Return_StartState=0"} << QStringList{""}
                                              << QStringList{"Count of configuration parameter errors = 1"};
        QTest::newRow("activated scripts missing") << QStringList{"Device[0].Output[7].Activated_Scripts="}
                                                   << QStringList{""}
                                                   << QStringList{"Count of configuration parameter errors = 1"};
        QTest::newRow("script name missing") << QStringList{"Script[3].Name=Script"} << QStringList{""}
                                             << QStringList{"Count of script parameter errors = 1"};
        QTest::newRow("script byte not a number") << QStringList{"Script[3].Tactic_Value=0"}
                                                  << QStringList{"Script[3].Tactic_Value=x"}
                                                  << QStringList{"Count of script parameter errors = 1"};
        QTest::newRow("script flag not a number") << QStringList{"Script[3].Filter_By_Date=0"}
                                                  << QStringList{"Script[3].Filter_By_Date=yes"}
                                                  << QStringList{"Count of script parameter errors = 1"};
        QTest::newRow("days of week missing") << QStringList{"Script[3].Filter_By_DayOfWeek=0"} << QStringList{""}
                                              << QStringList{"Count of script parameter errors = 1"};
        // A type line without values is an error, although the key is there. Activated_Scripts and
        // Filter_Address_Value differ: both are empty in a fresh file and valid that way, but the
        // line itself has to exist, as the "missing" rows show.
        QTest::newRow("type bytes empty") << QStringList{"Script[3].Filter_Type_Value=240; 0; 0; "}
                                          << QStringList{"Script[3].Filter_Type_Value="}
                                          << QStringList{"Count of script parameter errors = 1"};
        QTest::newRow("addresses missing") << QStringList{"Script[3].Filter_Address_Value="} << QStringList{""}
                                           << QStringList{"Count of script parameter errors = 1"};
        // Six edits give five messages. Output 2 and script 5 lose their index and are reported by
        // group, without adding to the counts. Output 4 gives the one configuration error; script
        // 6 and script 7 give the two script errors. The last replacement, an empty string,
        // removes the [Comment] line.
        QTest::newRow("every group")
            << QStringList{"Device[0].Output[2].Index=2", "Device[0].Output[4].StartState=0", "Script[5].Index=5",
                           "Script[6].Mode_Value=0", "Script[7].Filter_By_Time=0", "[Comment]"}
            << QStringList{"", "Device[0].Output[4].StartState=-", "", "Script[6].Mode_Value=?", "Script[7].Filter_By_Time=",
                           ""}
            << QStringList{"Output #2 of device №0 not found in file configuration",
                           "Script index of №5 not found in file configuration", "Comment not found in configuration file",
                           "Count of configuration parameter errors = 1", "Count of script parameter errors = 2"};
    }
    void missingAndBadLines()
    {
        QFETCH(QStringList, from);
        QFETCH(QStringList, to);
        QFETCH(QStringList, messages);
        QStringList lines = QString::fromUtf8(fixture(QStringLiteral("fresh_v10.config"))).split(QStringLiteral("\r\n"));
        for (int k = 0; k < from.size(); ++k) {
            // The position is looked up again for each edit, since an earlier removal shifts the
            // lines after it. An entry has to equal a complete fixture line, and the check below
            // names the one that was not found.
            const int at = lines.indexOf(from.at(k));
            QVERIFY2(at >= 0, qPrintable(from.at(k)));
            if (to.at(k).isEmpty())
                lines.removeAt(at);
            else
                lines.replace(at, to.at(k));
        }
        QCOMPARE(File_Configuration::Parse_Configuration(lines, devices, scripts, 10), messages);
    }

    void convertExamples_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("expected");
        // Lines ahead of [Configuration] are moved to the end in their old order, so a comment
        // section at the top of an older file ends up last.
        QTest::newRow("leading lines") << QStringList{"a", "[Comment]", "[Configuration]", "x=1"}
                                       << QStringList{"[Configuration]", "x=1", "a", "[Comment]"};
        QTest::newRow("counts and renames") << QStringList{"NumberOfDevices=2", "ExecutiveTerminal[0].NumberOfOutputs=8",
                                                           "ExecutiveTerminal[0].Output[1].Number=1",
                                                           "ExecutiveTerminal[0].Output[1].ReturnStartState=1",
                                                           "NumberOfScripts=32", "Script[3].StateChannelValue=4",
                                                           "Script[3].Delay=2", "Script[3].Duration=9",
                                                           "Script[3].ActivateFilterType=1", "Script[3].ActivateFilterAddress=0",
                                                           "Script[3].ActivateFilterDate=1", "Script[3].ActivateFilterTime=0"}
                                            << QStringList{"Count_Devices=2", "Device[0].Count_Outputs=8",
                                                           "Device[0].Output[1].Index=1", "Device[0].Output[1].Return_StartState=1",
                                                           "Count_Scripts=32", "Script[3].State_Channel_Value=4",
                                                           "Script[3].Delay_Value=2", "Script[3].Duration_Value=9",
                                                           "Script[3].Filter_By_Type=1", "Script[3].Filter_By_Address=0",
                                                           "Script[3].Filter_By_Date=1", "Script[3].Filter_By_Time=0"};
        // NONE is blanked only when it is the complete value, with surrounding spaces ignored.
        // NONEXISTENT merely begins with it and is kept.
        QTest::newRow("NONE values only") << QStringList{"ExecutiveTerminal[0].Output[0].ActivatedScripts=NONE",
                                                         "ExecutiveTerminal[0].Output[0].Name=NONEXISTENT", "Script[0].Name= NONE "}
                                          << QStringList{"Device[0].Output[0].Activated_Scripts=",
                                                         "Device[0].Output[0].Name=NONEXISTENT", "Script[0].Name="};
        // The channel list becomes a bit mask with channel n at bit n: 1 gives 2 and 3 gives 8,
        // together 10.
        QTest::newRow("channels 1;3") << QStringList{"Script[0].NumberChannels=1; 3"} << QStringList{"Script[0].Filter_Number_Channel=10"};
        QTest::newRow("channels empty") << QStringList{"Script[0].NumberChannels="} << QStringList{"Script[0].Filter_Number_Channel=0"};
        // Channel 8 would be bit 8, which is 256 and outside a byte, so it adds nothing.
        QTest::newRow("channel 8") << QStringList{"Script[0].NumberChannels=8"} << QStringList{"Script[0].Filter_Number_Channel=0"};
        QTest::newRow("weekdays 0;6") << QStringList{"Script[0].Filter.DaysOfWeek=0;6"} << QStringList{"Script[0].Filter_By_DayOfWeek=3"};
        // One old line turns into two new ones, so the list can grow during conversion. The same
        // holds for the mode line, which gains a tactic line with 0.
        QTest::newRow("terminal 255") << QStringList{"Script[2].StateTerminal=255"}
                                      << QStringList{"Script[2].State_Terminal_Value_1=120", "Script[2].State_Terminal_Value_2=0"};
        QTest::newRow("mode") << QStringList{"Script[2].Mode=3"} << QStringList{"Script[2].Mode_Value=3", "Script[2].Tactic_Value=0"};
        // Four lines are gathered into the first one, and the other three stay as they were. Each
        // number is stored with one decimal digit per half byte: 30 becomes 0x30 = 48, 12 becomes
        // 0x12 = 18 and 11 becomes 0x11 = 17.
        QTest::newRow("start time") << QStringList{"Script[1].Filter.MinuteOfBegin=30", "Script[1].Filter.HourOfBegin=12",
                                                   "Script[1].Filter.DayOfBegin=5", "Script[1].Filter.MonthOfBegin=11"}
                                    << QStringList{"Script[1].Filter_DateTime_Start_Value=48; 18; 5; 17;",
                                                   "Script[1].Filter.HourOfBegin=12", "Script[1].Filter.DayOfBegin=5",
                                                   "Script[1].Filter.MonthOfBegin=11"};
        // 199 comes out as the two digits 99, which is 0x99 = 153. Text that is not a number and
        // lines past the end of the list both give 0, so the conversion itself does not fail.
        QTest::newRow("end time, 199 and missing lines") << QStringList{"Script[1].Filter.MinuteOfEnd=199", "Script[1].Filter.HourOfEnd=x"}
                                                         << QStringList{"Script[1].Filter_DateTime_End_Value=153; 0; 0; 0;",
                                                                        "Script[1].Filter.HourOfEnd=x"};
        // The three lines after the class are used by position, whatever their keys are, and
        // remain in the list. The class fills the upper half of the first byte: 15 * 16 + 0 = 240.
        QTest::newRow("type") << QStringList{"Script[1].Filter.Class=15", "a=0", "b=0", "c=0"}
                              << QStringList{"Script[1].Filter_Type_Value=240; 0; 0;", "a=0", "b=0", "c=0"};
        // The first following value fills the lower half of the first byte, 2 * 16 + 1 = 33, and
        // the next two values are passed on as the second and third bytes.
        QTest::newRow("type values") << QStringList{"Script[1].Filter.Class=2", "a=1", "b=26", "c=16"}
                                     << QStringList{"Script[1].Filter_Type_Value=33; 26; 16;", "a=1", "b=26", "c=16"};
        // Older numbers count from 0 and are turned into version 9 numbers by adding 1, with 64
        // wrapping to 0: 0, 62 and 63 become 1, 63 and 0.
        QTest::newRow("addresses") << QStringList{"Script[1].Filter.Address=0; 62;63"}
                                   << QStringList{"Script[1].Filter_Address_Value=1; 63; 0;"};
        QTest::newRow("comment untouched") << QStringList{"[Configuration]", "Script[0].Mode=1", "[Comment]", "Script[0].Mode=1 NONE"}
                                           << QStringList{"[Configuration]", "Script[0].Mode_Value=1", "Script[0].Tactic_Value=0",
                                                          "[Comment]", "Script[0].Mode=1 NONE"};
    }
    void convertExamples()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, expected);
        QCOMPARE(File_Configuration::Convert_Cfg(lines), expected);
    }

    // Runs the conversion and the parser together on an old file. The version has to be 9, because
    // the converted addresses use that numbering; reading them as version 10 would set other bits.
    void loadOldCfg()
    {
        setMarkers();
        const QString path = put(QStringLiteral("old.cfg"), fixture(QStringLiteral("old_sample.cfg")));
        QCOMPARE(File_Configuration::Load_Configuration(path, devices, scripts, 9), QStringList());
        QCOMPARE(output(0, 0).Name, QStringLiteral("NONEXISTENT relay"));
        QVERIFY(output(0, 0).Button_InitState->isChecked());
        QVERIFY(output(0, 0).CheckBox_Return->isChecked());
        QCOMPARE(output(0, 0).Activated_Scripts, bytes({2, 7}));
        QCOMPARE(output(0, 1).Name, QStringLiteral("Spare"));
        QVERIFY(output(0, 1).Activated_Scripts.isEmpty());
        QCOMPARE(output(0, 2).Name, QStringLiteral("Internal relay"));

        const st_Script_Info &s2 = script(2);
        QCOMPARE(s2.Name, QStringLiteral("Fire NONE hall"));
        QCOMPARE(int(s2.Mode_Value), 2);
        QCOMPARE(int(s2.Tactic_Value), 0);
        QCOMPARE(int(s2.Duration_Value), 5);
        QCOMPARE(int(s2.Delay_Value), 1);
        QCOMPARE(int(s2.State_Channel_Value), 1);
        QCOMPARE(int(s2.State_Terminal_Value_1), 120);
        QCOMPARE(int(s2.State_Terminal_Value_2), 0);
        QCOMPARE(int(s2.Filter_Number_Channel), 10);
        QVERIFY(s2.Filter_By_Type && s2.Filter_By_Address && s2.Filter_By_Date && s2.Filter_By_Time);
        QCOMPARE(int(s2.Filter_By_DayOfWeek), 3);
        QCOMPARE(s2.Filter_DateTime_Start_Value, bytes({0x30, 0x12, 0x05, 0x11}));
        QCOMPARE(s2.Filter_DateTime_End_Value, bytes({0x59, 0x23, 0x31, 0x12}));
        QCOMPARE(s2.Filter_Type_Value, bytes({0xF0, 0, 0}));
        // Older 0;62;63 are terminals 1, 63 and 64 of version 9.
        QCOMPARE(s2.Filter_Address_Value, bytes({0x01, 0, 0, 0, 0, 0, 0, 0xC0}));

        // An empty name from the file stays empty and does not fall back to "Script", the name
        // script 0 has below.
        QCOMPARE(script(7).Name, QString());
        QCOMPARE(int(script(7).Mode_Value), 1);
        QCOMPARE(int(script(7).Filter_Number_Channel), 0);
        QCOMPARE(script(0).Name, QStringLiteral("Script"));
        // The comment still contains NONE and ".Mode=1", so the replacements made in the other
        // sections stop at the comment.
        QCOMPARE(scripts->Get_Comment(), QStringLiteral("Old NONE comment .Mode=1 stays\nSaved by an older version"));
    }

    void conversionBySuffix_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("relay");
        // The output name doubles as a probe. Conversion renames ".Delay=" even inside a value, so
        // "Relay.Delay=2" stays unchanged only when no conversion ran. The suffix of the file name
        // decides, not ".cfg" elsewhere in the path, and its case does not matter.
        QTest::newRow("folder named set.cfgs") << "set.cfgs/x.config" << "Relay.Delay=2";
        QTest::newRow("cfg in the name") << "x.cfg.config" << "Relay.Delay=2";
        QTest::newRow("upper-case suffix") << "x.CFG" << "Relay.Delay_Value=2";
    }
    void conversionBySuffix()
    {
        QFETCH(QString, name);
        QFETCH(QString, relay);
        QByteArray content = fixture(QStringLiteral("fresh_v10.config"));
        content.replace("Device[0].Output[0].Name=Internal relay", "Device[0].Output[0].Name=Relay.Delay=2");
        const QString path = put(name, content);
        QCOMPARE(File_Configuration::Load_Configuration(path, devices, scripts, 10), QStringList());
        QCOMPARE(output(0, 0).Name, relay);
    }

    void fileFailures()
    {
        setMarkers();
        const QSharedPointer<Device_Outputs_Model> no_devices;
        const QSharedPointer<Full_Info_About_Script> no_scripts;
        const QString path = tmp->filePath(QStringLiteral("c.config"));
        const QStringList none{QStringLiteral("No data found to save")};
        // A null model is refused before the file is touched, with the same message for loading as
        // for saving. The check further down that the file does not exist confirms that these
        // saves created nothing.
        QCOMPARE(File_Configuration::Save_Configuration(path, no_devices, scripts, 10), none);
        QCOMPARE(File_Configuration::Save_Configuration(path, devices, no_scripts, 10), none);
        QCOMPARE(File_Configuration::Load_Configuration(path, no_devices, scripts, 10), none);
        QVERIFY(!QFile::exists(path));
        QCOMPARE(File_Configuration::Load_Configuration(path, devices, scripts, 10),
                 QStringList{QStringLiteral("Configuration file not found")});
        // A folder at the given path exists but can't be read or replaced as a file, which
        // separates "not found" from "can't open". The inner folder is there to show that the
        // failed save leaves the contents alone.
        QVERIFY(QDir(tmp->path()).mkpath(QStringLiteral("folder/inner")));
        QCOMPARE(File_Configuration::Load_Configuration(tmp->filePath(QStringLiteral("folder")), devices, scripts, 10),
                 QStringList{QStringLiteral("Error open file of configuration")});
        const QStringList create{QStringLiteral("Error create file of configuration")};
        QCOMPARE(File_Configuration::Save_Configuration(tmp->filePath(QStringLiteral("folder")), devices, scripts, 10), create);
        QVERIFY(QFileInfo(tmp->filePath(QStringLiteral("folder/inner"))).isDir());
        // A save does not create missing parent folders. It fails with the same message as other
        // write errors.
        QCOMPARE(File_Configuration::Save_Configuration(tmp->filePath(QStringLiteral("missing/c.config")), devices, scripts, 10),
                 create);
        checkMarkers();

        // A good save replaces the old content completely, leaving no temporary file beside it.
        put(QStringLiteral("c.config"), QByteArray(50000, 'z'));
        QCOMPARE(File_Configuration::Save_Configuration(path, devices, scripts, 10), QStringList());
        // The old content is long and made of one letter, so a remainder left behind by writing
        // over it without truncating would show up. This relies on the saved text having no
        // lower-case z.
        QVERIFY(!tmp->readFile(QStringLiteral("c.config")).contains('z'));
        // QDir::Files leaves out the folder made earlier in this test, so the saved file is the
        // one entry expected.
        QCOMPARE(QDir(tmp->path()).entryList(QDir::Files), QStringList{QStringLiteral("c.config")});
    }

    void fullDiskKeepsOldConfiguration()
    {
        FullDisk disk;
        QVERIFY(disk.isValid());
        const QByteArray old = fixture(QStringLiteral("fresh_v10.config"));
        const QString path = disk.writeFile(QStringLiteral("c.config"), old);
        // The markers make the models differ from the file on the disk. Without them, a save that
        // did get through could write the same text, and the comparison with the old content would
        // prove nothing.
        setMarkers();
        QVERIFY(disk.arm());
        // The result is stored and the disk disarmed before anything is compared. A failing
        // QCOMPARE returns at once and would otherwise skip disarm().
        const QStringList errors = File_Configuration::Save_Configuration(path, devices, scripts, 10);
        disk.disarm();
        QCOMPARE(errors, QStringList{QStringLiteral("Error create file of configuration")});
        QCOMPARE(disk.readFile(QStringLiteral("c.config")), old);
        QCOMPARE(disk.entries(), QStringList{QStringLiteral("c.config")});
        checkMarkers();
    }

    void factorySettingsNames_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<bool>("russian");
        QTest::addColumn<QString>("name");
        QTest::newRow("block EN") << 0 << false << "Default_Setting_ZOD_EN.config";
        QTest::newRow("block RU") << 0 << true << "Default_Setting_ZOD_RU.config";
        QTest::newRow("K-7T EN") << 1 << false << "Default_Setting_K7T_EN.config";
        QTest::newRow("K-7T RU") << 1 << true << "Default_Setting_K7T_RU.config";
        // Variant 2 has no file of its own and shares the name used for variant 0.
        QTest::newRow("coordinator") << 2 << true << "Default_Setting_ZOD_RU.config";
    }
    void factorySettingsNames()
    {
        QFETCH(int, variant);
        QFETCH(bool, russian);
        QFETCH(QString, name);
        QCOMPARE(File_Configuration::Get_Name_Factory_Settings(variant, russian), name);
        QCOMPARE(File_Configuration::Get_Path_Factory_Settings(QStringLiteral("/opt/r/Setting_ZOD"), variant, russian),
                 QStringLiteral("/opt/r/Setting_ZOD/") + name);
    }

    void typeCellFromCatalogue()
    {
        script(3).Filter_By_Type = true;
        // The same three bytes come out of the "type values" row of convertExamples_data(), there
        // in decimal as 33, 26 and 16. A combination known to the catalogue is shown by name, with
        // its bytes in brackets.
        script(3).Filter_Type_Value = bytes({0x21, 0x1A, 0x10});
        QVERIFY(scripts->Get_Description_Script(3, 10).contains(QStringLiteral("<td align=left><b>GN-RK (0x21 0x1a 0x10)</b></td>")));
        // An unknown combination is shown as its bytes alone, without brackets. Both forms use
        // lower-case hex digits.
        script(3).Filter_Type_Value = bytes({0x2F, 0xEE, 0x01});
        QVERIFY(scripts->Get_Description_Script(3, 10).contains(QStringLiteral("<td align=left><b>0x2f 0xee 0x01</b></td>")));
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the output of moc has to be included here, after
// the class definition. Without it the signal and slot tables would be missing at link time.
CORVALDE_TEST_MAIN(TestRelvaneConfiguration)
#include "tst_relvane_configuration.moc"
