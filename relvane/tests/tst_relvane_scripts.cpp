/*
 * Checks the script set without any panel: default values, list rows and their ownership, the byte
 * layouts of the versions, and the HTML description and text dump made from a record. The encoding
 * tests fill a record and compare its bytes, then feed bytes back and compare the record, so both
 * directions are held to the same layout. The description tests build the expected HTML from small
 * helpers and look for it in the output. A new script set is made before every test function and
 * data row and freed after it.
 */
#include <QListWidget>
#include <QListWidgetItem>

#include "relvane/scripts/full_info_about_script.h"
#include "testing/support/testmain.h"

namespace {

// The spaces only group the digits for reading: "01 0F" gives the two bytes 0x01 and 0x0F.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Description pieces, written out as the tooltip must show them.
const QString Rule_Top = QStringLiteral("<p align=\"center\" style=\"margin-bottom:0px; margin-top:0px\">--------------------------------------------------------------------------------------</p>");
// Differs from Rule_Top only in its bottom margin, 7px against 0px, so the two cannot be swapped
// in an expected text.
const QString Rule_Middle = QStringLiteral("<p align=\"center\" style=\"margin-bottom:7px; margin-top:0px\">--------------------------------------------------------------------------------------</p>");
const QString Row_Separator = QStringLiteral("<tr><td colspan=2 align=\"center\" style=\"margin-bottom:7px; margin-top:0px\">--------------------------------------------------------------------------------------</td></tr>");
// Ends the current row and starts another with an empty first cell, so that a further value stands
// in the second column under the one before it.
const QString Next = QStringLiteral("</tr><tr><td></td>");

// White on grey is the look of a part that is switched off or does not restrict anything, such as
// "Disabled" or "Any address".
QString grey(const QString &text)
{
    return QStringLiteral("<td style=\"background-color:rgb(170,170,170); color:white; padding-left:5px; padding-right:5px;\"><b>") + text + QStringLiteral("</b></td>");
}
QString plain(const QString &text)
{
    return QStringLiteral("<td style=\"padding-left:5px; padding-right:5px;\"><b>") + text + QStringLiteral("</b></td>");
}
// The cell for a code without a known meaning. It adds the 0x itself, so callers pass only the
// digits, for example "42".
QString raw(const QString &text)
{
    return QStringLiteral("<td style=\"background-color:rgb(255,100,0); color:white; padding-left:5px; padding-right:5px;\"><b>0x") + text + QStringLiteral("</b></td>");
}
// Takes the background first and the text colour second, both as CSS colour strings; the channel
// and terminal states and the mode are shown this way.
QString coloured(const QString &background, const QString &foreground, const QString &text)
{
    return QStringLiteral("<td style=\"background-color:") + background + QStringLiteral("; color:") + foreground
           + QStringLiteral("; padding-left:5px; padding-right:5px;\"><b>") + text + QStringLiteral("</b></td>");
}
// Opens a table row and leaves it open. The expected text has to add its value cells and the
// closing tag, or go on with Next.
QString head(const QString &text)
{
    return QStringLiteral("<tr><td><u>") + text + QStringLiteral("</u> : </td>");
}
QString left(const QString &text)
{
    return QStringLiteral("<td align=left><b>") + text + QStringLiteral("</b></td>");
}
// Opaque colours are written with alpha 255, unlike the translucent state colours such as
// rgba(255, 0, 0, 150).
const QString White = QStringLiteral("rgba(255, 255, 255, 255)");
const QString Black = QStringLiteral("rgba(0, 0, 0, 255)");

} // namespace

class TestRelvaneScripts : public QObject
{
    Q_OBJECT

    QScopedPointer<Full_Info_About_Script> info;
    // Valid only between init() and cleanup(), as info is null outside them.
    Full_Info_About_Script &f() { return *info; }
    // Dereferences the pointer without a check, so k has to stay within 0 to 31; for 32 there is
    // no script. The reference allows a test to set fields of the record in place.
    st_Script_Info &s(int k) { return *f().Get_Script(k); }

private slots:
    // No data source is passed to the constructor. The descriptions therefore have no type names
    // to show, which the last row of descriptionCells_data() relies on.
    void init() { info.reset(new Full_Info_About_Script(nullptr)); }
    void cleanup() { info.reset(); }

    void freshScripts()
    {
        for (int k = 0; k < 32; ++k) {
            const auto script = f().Get_Script(k);
            QVERIFY(script);
            QCOMPARE(int(script->Index), k);
            QCOMPARE(script->Name, QStringLiteral("Script"));
            // The order is minute, hour, day, month. Day and month start at 1, since 0 would be no
            // date.
            QCOMPARE(script->Filter_DateTime_Start_Value, (QList<quint8>{0, 0, 1, 1}));
            QCOMPARE(script->Filter_Type_Value, (QList<quint8>{0xF0, 0, 0}));
            QCOMPARE(script->Filter_Address_Value.size(), 8);
            QVERIFY(script->Item_All_Scripts && script->Item_Activated_Scripts);
        }
        // The first index past the end gives a null pointer.
        QVERIFY(!f().Get_Script(32));
        // The index is cut to one byte, so 259 wraps round to 3.
        QVERIFY(f().Get_Script(256 + 3) == f().Get_Script(3));
        QCOMPARE(f().Get_Comment(), QString());
        QCOMPARE(s(0).Item_All_Scripts->text(), QStringLiteral("  1. Script"));
        QCOMPARE(s(9).Item_Activated_Scripts->text(), QStringLiteral(" 10. Script"));
        QCOMPARE(s(0).Item_All_Scripts->background().color(), QColor(220, 220, 220, 150));
        // A tooltip made with the script set describes the script for version 10.
        QCOMPARE(s(0).Item_All_Scripts->toolTip(), f().Get_Description_Script(0, 10));
    }

    // Covers the split ownership of list rows: a QListWidget owns and deletes the items added to
    // it, so the script set may free only those that no view has taken.
    void itemsFreedUnlessAViewTookThem()
    {
        // These shared pointers keep the two records alive after info is gone, which makes it
        // possible to see what became of their item pointers.
        const auto first = f().Get_Script(0);
        const auto second = f().Get_Script(1);
        QListWidget view;
        // A plain copy of the address, compared later to prove that the same item survived in the
        // view.
        QListWidgetItem *const placed = first->Item_All_Scripts;
        view.addItem(placed);
        info.reset();
        // The view's item lives on; the others were freed and forgotten.
        QCOMPARE(view.count(), 1);
        QCOMPARE(view.item(0), placed);
        QCOMPARE(placed->text(), QStringLiteral("  1. Script"));
        QCOMPARE(first->Item_All_Scripts, placed);
        QVERIFY(!first->Item_Activated_Scripts);
        QVERIFY(!second->Item_All_Scripts && !second->Item_Activated_Scripts);
        view.clear();
        // The view deletes the item here, after the script set is gone, and the record's pointer
        // still turns null. It follows the life of the item and not that of its owner.
        QVERIFY(!first->Item_All_Scripts);
    }

    // The reverse order of destruction: the view goes first and takes its items with it, so the
    // script set must neither use nor free them again.
    void viewGoneBeforeTheScripts()
    {
        const auto script = f().Get_Script(2);
        {
            // The inner block ends the view's life, and with it that of both rows, while the
            // script set still exists.
            QListWidget view;
            view.addItem(script->Item_All_Scripts);
            view.addItem(script->Item_Activated_Scripts);
        }
        QVERIFY(!script->Item_All_Scripts && !script->Item_Activated_Scripts);
        // Script 2 now holds two null item pointers. A search for null must still find nothing,
        // not match these.
        QCOMPARE(f().Get_Index_Script_By_Item(nullptr), -1);
        f().Update_List_Scripts(); // skips the rows that are gone
        info.reset();              // and frees only what is left
    }

    void encodeFresh_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("index");
        QTest::addColumn<QByteArray>("bytes");
        // Layout of the 22 bytes: index, mode, duration and delay, channel state (FF, not active),
        // terminal events, filter control, weekdays, four bytes each for start and end, three for
        // the type, four for addresses. In the control byte 10 the upper half selects channel 1
        // and the lower half has no filter on.
        QTest::newRow("v6") << 6 << 0 << hex("00 00 00 FF 00 10 00 00 00 01 01 00 00 01 01 F0 00 00 00 00 00 00");
        // Version 9 differs from 6 by its eight address bytes in place of four, which makes 26
        // bytes.
        QTest::newRow("v9") << 9 << 0 << hex("00 00 00 FF 00 10 00 00 00 01 01 00 00 01 01 F0 00 00 00 00 00 00 00 00 00 00");
        // From version 10 a second terminal byte and six reserved bytes stand before the filter
        // control, which moves it from position 5 to 12; with eight address bytes the record has
        // 33.
        QTest::newRow("v10") << 10 << 0 << hex("00 00 00 FF 00 00 00 00 00 00 00 00 10 00 00 00 01 01 00 00 01 01 F0 00 00 00 00 00 00 00 00 00 00");
        QTest::newRow("v98") << 98 << 0 << hex("00 00 00 FF 00 00 00 00 00 00 00 00 10 00 00 00 01 01 00 00 01 01 F0 00 00 00 00 00 00 00 00 00 00");
        // The same length as version 10, but the calendar bytes are all zero, including the days
        // and months that are otherwise 01.
        QTest::newRow("v101") << 101 << 0 << hex("00 00 00 FF 00 00 00 00 00 00 00 00 10 00 00 00 00 00 00 00 00 00 F0 00 00 00 00 00 00 00 00 00 00");
        QTest::newRow("v10 script 31") << 10 << 31 << hex("1F 00 00 FF 00 00 00 00 00 00 00 00 10 00 00 00 01 01 00 00 01 01 F0 00 00 00 00 00 00 00 00 00 00");
        // An unsupported version yields no bytes at all, not a guess at the nearest layout.
        QTest::newRow("unknown version") << 7 << 0 << QByteArray();
    }
    void encodeFresh()
    {
        QFETCH(int, version);
        QFETCH(int, index);
        QFETCH(QByteArray, bytes);
        // Spaced hex is compared in place of raw bytes, so that a failure shows readable text.
        QCOMPARE(f().Get_Dump_Script(f().Get_Script(index), version).first.toHex(' '), bytes.toHex(' '));
        const auto all = f().Get_Data_Scripts(version);
        // The list has an entry for each of the 32 scripts even when the version is unknown and
        // the entries are empty.
        QCOMPARE(all.size(), 32);
        QCOMPARE(all.at(index).first, bytes);
    }

    void encodeFilled_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QByteArray>("bytes");
        // Mode 7 + tactic 1, duration 31 + delay 7, channel 1, events 0x48 / 0x20, channels 1 and 2,
        // all four filters, Monday and Sunday, 12:30 on 5 Nov to 23:45 on 31 Dec, type 41 20 00,
        // addresses: byte 0 = 0x01, byte 3 = 0x80, byte 7 = 0x81.
        QTest::newRow("v6") << 6 << hex("05 07 FF 01 48 3F 03 30 12 05 11 45 23 31 12 41 20 00 01 00 00 80");
        QTest::newRow("v9") << 9 << hex("05 07 FF 01 48 3F 03 30 12 05 11 45 23 31 12 41 20 00 01 00 00 80 00 00 00 81");
        // The tactic is bit 3 of the mode byte, so mode 7 with tactic 1 gives 0F. The restore
        // events 20 follow the 48 of the first terminal byte.
        QTest::newRow("v10") << 10 << hex("05 0F FF 01 48 20 00 00 00 00 00 00 3F 03 30 12 05 11 45 23 31 12 41 20 00 01 00 00 80 00 00 00 81");
        QTest::newRow("v98") << 98 << hex("05 0F FF 01 48 20 00 00 00 00 00 00 3F 03 30 12 05 11 45 23 31 12 41 20 00 01 00 00 80 00 00 00 81");
        // With no calendar in this version, the two low control bits for date and time are
        // cleared, turning 3F into 3C, and the nine calendar bytes are sent as zero.
        QTest::newRow("v101") << 101 << hex("05 0F FF 01 48 20 00 00 00 00 00 00 3C 00 00 00 00 00 00 00 00 00 41 20 00 01 00 00 80 00 00 00 81");
    }
    void encodeFilled()
    {
        QFETCH(int, version);
        QFETCH(QByteArray, bytes);
        st_Script_Info &x = s(5);
        x.Mode_Value = 7;
        x.Tactic_Value = 1;
        x.Duration_Value = 31;
        x.Delay_Value = 7;
        x.State_Channel_Value = 1;
        x.State_Terminal_Value_1 = 0x48;
        x.State_Terminal_Value_2 = 0x20;
        x.Filter_Number_Channel = 3;
        x.Filter_By_Type = x.Filter_By_Address = x.Filter_By_Date = x.Filter_By_Time = true;
        x.Filter_By_DayOfWeek = 0x03;
        // The values are binary-coded decimal: 0x30, 0x12, 0x05, 0x11 read as 30 minutes, 12
        // hours, day 5, month 11. They go into the record and the bytes unchanged.
        x.Filter_DateTime_Start_Value = {0x30, 0x12, 0x05, 0x11};
        x.Filter_DateTime_End_Value = {0x45, 0x23, 0x31, 0x12};
        x.Filter_Type_Value = {0x41, 0x20, 0x00};
        x.Filter_Address_Value = {0x01, 0, 0, 0x80, 0, 0, 0, 0x81};
        const QByteArray encoded = f().Get_Dump_Script(f().Get_Script(5), version).first;
        QCOMPARE(encoded.toHex(' '), bytes.toHex(' '));

        // And back: everything the layout carries comes back, the rest stays at the defaults.
        QCOMPARE(f().Set_Data_Scripts({bytes}, version), QStringList());
        // The record is looked up again after decoding and not reached through x.
        const st_Script_Info &y = s(5);
        QCOMPARE(int(y.Mode_Value), 7);
        QCOMPARE(int(y.Duration_Value), 31);
        QCOMPARE(int(y.Delay_Value), 7);
        QCOMPARE(int(y.State_Channel_Value), 1);
        QCOMPARE(int(y.State_Terminal_Value_1), 0x48);
        QCOMPARE(int(y.Filter_Number_Channel), 3);
        QVERIFY(y.Filter_By_Type && y.Filter_By_Address);
        QCOMPARE(y.Filter_Type_Value, (QList<quint8>{0x41, 0x20, 0x00}));
        const bool old_layout = version == 6 || version == 9;
        // The old layouts have no place for the tactic or the restore events, so these come back
        // as 0 although they were set before encoding.
        QCOMPARE(int(y.Tactic_Value), old_layout ? 0 : 1);
        QCOMPARE(int(y.State_Terminal_Value_2), old_layout ? 0 : 0x20);
        if (version == 101) {
            QVERIFY(!y.Filter_By_Date && !y.Filter_By_Time);
            QCOMPARE(int(y.Filter_By_DayOfWeek), 0);
            // The zero calendar bytes of version 101 are not taken over: day and month return to
            // the default 1, not 0.
            QCOMPARE(y.Filter_DateTime_Start_Value, (QList<quint8>{0, 0, 1, 1}));
            QCOMPARE(y.Filter_DateTime_End_Value, (QList<quint8>{0, 0, 1, 1}));
        } else {
            QVERIFY(y.Filter_By_Date && y.Filter_By_Time);
            QCOMPARE(int(y.Filter_By_DayOfWeek), 3);
            QCOMPARE(y.Filter_DateTime_Start_Value, (QList<quint8>{0x30, 0x12, 0x05, 0x11}));
            QCOMPARE(y.Filter_DateTime_End_Value, (QList<quint8>{0x45, 0x23, 0x31, 0x12}));
        }
        // Version 6 carries only the first four address bytes, so the 0x81 in the last one is lost
        // on the way.
        QCOMPARE(y.Filter_Address_Value, version == 6 ? (QList<quint8>{0x01, 0, 0, 0x80, 0, 0, 0, 0})
                                                      : (QList<quint8>{0x01, 0, 0, 0x80, 0, 0, 0, 0x81}));
        QCOMPARE(y.Name, QStringLiteral("Script"));
    }

    void decodeMessages_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QList<QByteArray>>("records");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("applied"); // script 3 decoded from a good record
        // A complete record for script 3 with mode 1. The rows below cut or alter copies of it to
        // provoke one error at a time.
        const QByteArray v10 = hex("03 01 00 00 00 00 00 00 00 00 00 00 10 00 00 00 01 01 00 00 01 01 F0 00 00 00 00 00 00 00 00 00 00");
        const QByteArray v6 = hex("03 01 00 00 00 10 00 00 00 01 01 00 00 01 01 F0 00 00 00 00 00 00");
        const QString incomplete = QStringLiteral("Error getting script info (Count of incomplete data = %1)");
        const QString unknown = QStringLiteral("Error getting script info (Count of unknown script indexes = %1)");
        QTest::newRow("good v10") << 10 << QList<QByteArray>{v10} << QStringList() << true;
        QTest::newRow("good v6") << 6 << QList<QByteArray>{v6} << QStringList() << true;
        // One byte short of the 33 needed, which is already enough for the record to be refused
        // whole.
        QTest::newRow("v10 of 32 bytes") << 10 << QList<QByteArray>{v10.left(32)} << QStringList{incomplete.arg(1)} << false;
        QTest::newRow("v9 of 25 bytes") << 9 << QList<QByteArray>{hex("03 01 00 00 00 10 00 00 00 01 01 00 00 01 01 F0 00 00 00 00 00 00 00 00 00")}
                                        << QStringList{incomplete.arg(1)} << false;
        // The 22 bytes that are complete for version 6 are too few for 98, so the length is judged
        // by the version and not by the content.
        QTest::newRow("v98 of 22 bytes") << 98 << QList<QByteArray>{v6} << QStringList{incomplete.arg(1)} << false;
        QTest::newRow("v6 of 21 bytes") << 6 << QList<QByteArray>{v6.left(21)} << QStringList{incomplete.arg(1)} << false;
        QTest::newRow("empty record") << 101 << QList<QByteArray>{QByteArray()} << QStringList{incomplete.arg(1)} << false;
        QByteArray forty = v10;
        forty[0] = char(40);
        QByteArray thirty_two = v10;
        // 32 is the first index that does not exist. It must be counted as unknown and not wrap
        // round to script 0.
        thirty_two[0] = char(32);
        QTest::newRow("index 40") << 10 << QList<QByteArray>{forty} << QStringList{unknown.arg(1)} << false;
        // The order of the messages is fixed and does not follow the records: the unknown indexes
        // come first in the input but second in the output. The good record at the end is still
        // applied.
        QTest::newRow("both, incomplete first") << 10 << QList<QByteArray>{forty, thirty_two, v10.left(5), v10}
                                             << QStringList{incomplete.arg(1), unknown.arg(2)} << true;
        // An unknown version reports nothing, even though the record is only three bytes long, and
        // applies nothing.
        QTest::newRow("unknown version") << 5 << QList<QByteArray>{v10.left(3)} << QStringList() << false;
    }
    void decodeMessages()
    {
        QFETCH(int, version);
        QFETCH(QList<QByteArray>, records);
        QFETCH(QStringList, messages);
        QFETCH(bool, applied);
        // Mode 6 and this name are neither the default nor the decoded values, so if either
        // survived the call the comparisons below would fail.
        s(3).Mode_Value = 6;
        s(3).Name = QStringLiteral("Kept?");
        QCOMPARE(f().Set_Data_Scripts(records, version), messages);
        // Every decoding starts from the defaults.
        QCOMPARE(s(3).Name, QStringLiteral("Script"));
        QCOMPARE(int(s(3).Mode_Value), applied ? 1 : 0);
    }

    void decodeMasks()
    {
        // Feeds set bits into places that the fields do not use, to show that each field is cut to
        // its own width.
        QCOMPARE(f().Set_Data_Scripts({hex("00 FF FF 00 00 00 00 00 00 00 00 00 10 FF D9 FF FF F2 FF FF FF FF F0 00 00 00 00 00 00 00 00 00 00")}, 10),
                 QStringList());
        // FF in the mode byte gives mode 7 from the low three bits and tactic 1 from bit 3; the
        // upper four bits are ignored.
        QCOMPARE(int(s(0).Mode_Value), 7);
        QCOMPARE(int(s(0).Tactic_Value), 1);
        // Minutes keep seven bits, hours and days six, the month five: D9 becomes 59, FF becomes
        // 3F twice, and F2 becomes 12.
        QCOMPARE(s(0).Filter_DateTime_Start_Value, (QList<quint8>{0x59, 0x3F, 0x3F, 0x12}));
        QCOMPARE(s(0).Filter_DateTime_End_Value, (QList<quint8>{0x7F, 0x3F, 0x3F, 0x1F}));
        // The weekday byte is not masked, so bit 7 survives although it stands for no day.
        QCOMPARE(int(s(0).Filter_By_DayOfWeek), 0xFF);

        // Version 6 has no tactic, no restore events and only four address bytes.
        QCOMPARE(f().Set_Data_Scripts({hex("01 0F 00 00 00 10 00 00 00 01 01 00 00 01 01 F0 00 00 FF FF FF FF FF FF FF FF")}, 6),
                 QStringList());
        // The mode byte 0F has bit 3 set, which must not be read as a tactic in this version.
        QCOMPARE(int(s(1).Tactic_Value), 0);
        QCOMPARE(int(s(1).State_Terminal_Value_2), 0);
        QCOMPARE(s(1).Filter_Address_Value, (QList<quint8>{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));

        // The block without a calendar ignores those bytes.
        QCOMPARE(f().Set_Data_Scripts({hex("02 00 00 00 00 00 00 00 00 00 00 00 1F FF FF FF FF FF FF FF FF FF F0 00 00 00 00 00 00 00 00 00 00")}, 101),
                 QStringList());
        // The control byte is 1F: the flags for date and time are dropped, while the type and
        // address flags from the same half are kept, and the upper half gives channel 1.
        QVERIFY(!s(2).Filter_By_Date && !s(2).Filter_By_Time);
        QCOMPARE(int(s(2).Filter_By_DayOfWeek), 0);
        QCOMPARE(s(2).Filter_DateTime_Start_Value, (QList<quint8>{0, 0, 1, 1}));
        QCOMPARE(int(s(2).Filter_Number_Channel), 1);
        QVERIFY(s(2).Filter_By_Type && s(2).Filter_By_Address);
    }

    void namesCommentAndItems()
    {
        s(4).Name = QStringLiteral("Four");
        const QStringList names = f().Get_Names_Scripts();
        QCOMPARE(names.size(), 32);
        QCOMPARE(names.at(4), QStringLiteral("Four"));
        QCOMPARE(names.at(31), QStringLiteral("Script"));

        // A comment that was never set gives no parts at all, not a list with one empty string.
        QCOMPARE(f().Get_Parts_Comment(), QStringList());
        f().Set_Comment(QString(33, QLatin1Char('x')));
        // Parts hold up to 32 characters: 33 of them split into 32 and 1.
        QCOMPARE(f().Get_Parts_Comment(), (QStringList{QString(32, QLatin1Char('x')), QStringLiteral("x")}));
        f().Set_Comment(QStringLiteral("a\nb"));
        // A line break does not start a new part; it becomes a tag, since the text is shown as
        // HTML.
        QCOMPARE(f().Get_Parts_Comment(), QStringList{QStringLiteral("a<br>b")});

        // Either of a script's two rows leads back to its index.
        QCOMPARE(f().Get_Index_Script_By_Item(s(7).Item_All_Scripts), 7);
        QCOMPARE(f().Get_Index_Script_By_Item(s(8).Item_Activated_Scripts), 8);
        // An item that belongs to no script must be answered with -1, just like a null pointer.
        QListWidgetItem stranger;
        QCOMPARE(f().Get_Index_Script_By_Item(&stranger), -1);
        QCOMPARE(f().Get_Index_Script_By_Item(nullptr), -1);
    }

    void optionLists()
    {
        QCOMPARE(f().Get_List_Mode()->size(), 6);
        QCOMPARE(f().Get_List_Mode()->at(5).Text, QStringLiteral("Disable relay activation"));
        QCOMPARE(f().Get_List_Mode()->at(5).Background, QColor(255, 0, 0, 150));
        QCOMPARE(f().Get_List_Mode()->at(5).Foreground, QColor(255, 255, 255));
        QCOMPARE(f().Get_List_Duration()->size(), 32);
        QCOMPARE(f().Get_List_Duration()->at(0).Text, QStringLiteral("No limit"));
        QCOMPARE(f().Get_List_Duration()->at(1).Text, QStringLiteral("1 second"));
        QCOMPARE(f().Get_List_Duration()->at(4).Text, QStringLiteral("4 seconds"));
        // Some texts end with a blank and others do not. They are compared exactly, so a tidied
        // text would fail here and in the descriptions that use it.
        QCOMPARE(f().Get_List_Duration()->at(5).Text, QStringLiteral("5 seconds "));
        QCOMPARE(f().Get_List_Duration()->at(15).Text, QStringLiteral("60 seconds "));
        QCOMPARE(f().Get_List_Duration()->at(18).Text, QStringLiteral("4 minutes"));
        QCOMPARE(f().Get_List_Duration()->at(31).Text, QStringLiteral("80 minutes "));
        // For durations the code equals the position in the list, unlike the modes, where position
        // 5 has code 7.
        QCOMPARE(int(f().Get_List_Duration()->at(31).Code), 31);
        QCOMPARE(f().Get_List_Delay()->size(), 8);
        QCOMPARE(f().Get_List_Delay()->at(5).Text, QStringLiteral("2 minutes"));
        QCOMPARE(f().Get_List_Delay()->at(7).Text, QStringLiteral("10 minutes "));

        const auto channel = f().Get_List_State_Channel();
        QCOMPARE(channel->size(), 11);
        QCOMPARE(channel->at(0).Text, QStringLiteral("Not active"));
        QCOMPARE(channel->at(0).Background, QColor(150, 150, 150));
        QCOMPARE(channel->at(3).Text, QStringLiteral("<State of the Ambiro-RK channel>"));
        // Group codes lie above the range of a byte, so they cannot clash with the channel state
        // codes that a record can hold.
        QCOMPARE(channel->at(3).Group_Code, 0x400);
        // A group entry points to the very list that the getter returns, so the pointers are
        // compared and not the contents.
        QVERIFY(channel->at(3).Sub_List == f().Get_List_State_Ambiro());
        QCOMPARE(channel->at(10).Group_Code, 0xF00);
        // The last entry has a group code too, but no options under it. Its list is empty yet must
        // exist, because it is dereferenced here.
        QVERIFY(channel->at(10).Sub_List->isEmpty());
        QCOMPARE(int(channel->at(10).Code), 255);

        // The two escaped bytes are the UTF-8 form of U+0421, the Cyrillic letter that looks like
        // C. The escape ends properly because the following o is not a hex digit.
        QCOMPARE(f().Get_List_State_Terminal_2()->at(3).Text, QString::fromUtf8("\xD0\xA1onnection"));
        QCOMPARE(f().Get_List_State_Terminal_1()->at(4).Text, QStringLiteral("In.\"S2\" (DNLZ) is open"));
        QCOMPARE(f().Get_List_State_GZF()->at(0).Background, QColor(239, 96, 104));
        QCOMPARE(f().Get_List_State_Counter()->at(1).Foreground, QColor(255, 0, 0));
        QCOMPARE(f().Get_List_State_Pinvel()->at(3).Text, QStringLiteral("Fault"));
        QCOMPARE(f().Get_List_State_Kalvor_1()->size(), 5);
        // Lists are shared, not copied.
        QVERIFY(f().Get_List_Mode() == f().Get_List_Mode());
    }

    void monthNames()
    {
        QCOMPARE(Full_Info_About_Script::Get_Month_Name(0x01), QStringLiteral("January"));
        QCOMPARE(Full_Info_About_Script::Get_Month_Name(0x09), QStringLiteral("September"));
        // Months are binary-coded decimal, so October is 0x10 and not 0x0A. The values 0x0A and
        // 0x00 are no months and come back as the raw byte between question marks.
        QCOMPARE(Full_Info_About_Script::Get_Month_Name(0x10), QStringLiteral("October"));
        QCOMPARE(Full_Info_About_Script::Get_Month_Name(0x12), QStringLiteral("December"));
        QCOMPARE(Full_Info_About_Script::Get_Month_Name(0x0A), QStringLiteral("?0x0a?"));
        QCOMPARE(Full_Info_About_Script::Get_Month_Name(0x00), QStringLiteral("?0x00?"));
    }

    void descriptionFresh()
    {
        // The whole text is compared here, so the order of the rows, the separators and the
        // trailing blanks in "Disabled " and "Any type " all count. The title numbers scripts from
        // 1, so index 0 reads №1.
        const QString expected6 = Rule_Top
            + QStringLiteral("<p align=\"center\" style=\"margin-bottom:0px; margin-top:0px\"><b>Script №1: 'Script'</b></p>")
            + Rule_Top + QStringLiteral("<table>")
            + head(QStringLiteral("Mode")) + coloured(White, Black, QStringLiteral("Deactivation")) + QStringLiteral("</tr>")
            + head(QStringLiteral("Duration")) + plain(QStringLiteral("No limit")) + QStringLiteral("</tr>")
            + head(QStringLiteral("Delay")) + plain(QStringLiteral("No delay")) + QStringLiteral("</tr></table>")
            + Rule_Middle + QStringLiteral("<table>")
            + QStringLiteral("<tr><td><nobr><u>Activation by channel's state</u> : </nobr></td>") + grey(QStringLiteral("Disabled"))
            + QStringLiteral("</tr>") + Row_Separator
            + head(QStringLiteral("Activation by terminal's status")) + grey(QStringLiteral("Disabled")) + QStringLiteral("</tr>") + Row_Separator
            + head(QStringLiteral("Activation by calendar")) + grey(QStringLiteral("Disabled ")) + QStringLiteral("</tr>") + Row_Separator
            + head(QStringLiteral("Filter by terminal's addresses")) + grey(QStringLiteral("Any address")) + QStringLiteral("</tr>") + Row_Separator
            + head(QStringLiteral("Filter by terminal's type")) + grey(QStringLiteral("Any type ")) + QStringLiteral("</tr>") + Row_Separator
            + QStringLiteral("</table>");
        QCOMPARE(f().Get_Description_Script(0, 6), expected6);
        // The longer address field of version 9 does not show while the address filter is off, so
        // both versions give the same text.
        QCOMPARE(f().Get_Description_Script(0, 9), expected6);

        const QString tactic = head(QStringLiteral("Tactic")) + plain(QStringLiteral("By state")) + QStringLiteral("</tr>");
        QString expected10 = expected6;
        // Version 10 adds one row, the tactic, between mode and duration. Building the text from
        // the version 6 one states that nothing else differs.
        expected10.insert(expected10.indexOf(head(QStringLiteral("Duration"))), tactic);
        QCOMPARE(f().Get_Description_Script(0, 10), expected10);

        QString expected101 = expected10;
        // Without a calendar the row goes together with its separator; leaving the separator would
        // show two rules in a row.
        expected101.remove(head(QStringLiteral("Activation by calendar")) + grey(QStringLiteral("Disabled ")) + QStringLiteral("</tr>") + Row_Separator);
        QCOMPARE(f().Get_Description_Script(0, 101), expected101);
        // An index without a script gives a placeholder text, not an empty tooltip.
        QCOMPARE(f().Get_Description_Script(32, 10), QStringLiteral("???"));
    }

    void descriptionCells_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("channel");
        // The type decides how the channel state is read: the same number means one thing for a
        // counter and another for a sensor. With no type filter it is read as a sensor state.
        QTest::addColumn<QByteArray>("type");    // empty: type filter off
        QTest::addColumn<int>("terminal1");
        QTest::addColumn<int>("terminal2");
        QTest::addColumn<QString>("fragment");

        const QString tallyx = left(QStringLiteral("&#60; State of Tallyx-RK &#62;")) + Next;
        // Follows the state cell whenever the channel is active. Channel 1 appears because it is
        // the default selection.
        const QString number = QStringLiteral("</tr><tr><td align=left><u>Number of channel</u> :</td>") + plain(QStringLiteral("1; ")) + QStringLiteral("</tr>");
        // 0x42 is no known sensor state, so the number itself is shown on orange.
        QTest::newRow("raw sensor state") << 10 << 0x42 << QByteArray() << 0 << 0 << raw(QStringLiteral("42")) + number;
        QTest::newRow("sensor alarm") << 10 << 1 << QByteArray() << 0 << 0
                                      << coloured(QStringLiteral("rgba(255, 0, 0, 150)"), White, QStringLiteral("Alarm (fire)"));
        // State 3 means that both thresholds are reached, and state 0 in the next row that neither
        // is. Each threshold has a line of its own.
        QTest::newRow("counter 3") << 10 << 3 << hex("41 20 00") << 0 << 0
                                   << tallyx + QStringLiteral("<td style=\"color:rgba(255, 0, 0, 255);\"><b>Counter &#8805; Threshold 1</b></td>")
                                          + Next + QStringLiteral("<td style=\"color:rgba(255, 0, 0, 255);\"><b>Counter &#8805; Threshold 2</b></td>");
        // The third type byte is 07 here and 00 above, yet both are taken as the same device.
        QTest::newRow("counter 0") << 10 << 0 << hex("41 20 07") << 0 << 0
                                   << tallyx + QStringLiteral("<td style=\"color:rgba(0, 100, 0, 255);\"><b>Counter &#60; Threshold 1</b></td>")
                                          + Next + QStringLiteral("<td style=\"color:rgba(0, 100, 0, 255);\"><b>Counter &#60; Threshold 2</b></td>");
        QTest::newRow("counter 4") << 10 << 4 << hex("41 20 00") << 0 << 0
                                   << tallyx + QStringLiteral("<td style=\"color:rgba(0, 100, 0, 255);\"><b>Counter &#60; Threshold 1</b></td>");
        QTest::newRow("counter 5") << 10 << 5 << hex("41 20 00") << 0 << 0 << tallyx + raw(QStringLiteral("05"));
        // 0x85 is 1000 0101: bit 7 means a long press, and bits 0 and 2 are buttons 1 and 3.
        QTest::newRow("GF6 button long") << 10 << 0x85 << hex("31 10 10") << 0 << 0
                                         << left(QStringLiteral("&#60; State of GF6-RK(Button) &#62;")) + Next + plain(QStringLiteral("Long press"))
                                                + Next + coloured(White, Black, QStringLiteral("Button 1")) + Next
                                                + coloured(White, Black, QStringLiteral("Button 3")) + QStringLiteral("</tr>");
        // 0x08 matches none of the buttons, so the code is shown raw with no line about the press.
        QTest::newRow("GF6 button raw") << 10 << 0x08 << hex("31 10 10") << 0 << 0
                                        << left(QStringLiteral("&#60; State of GF6-RK(Button) &#62;")) + Next + raw(QStringLiteral("08"));
        // Bit 7 is clear, hence a short press, and 0x02 is button 2. This device gives its buttons
        // their own names and colours.
        QTest::newRow("GZF short") << 10 << 0x02 << hex("F1 30 10") << 0 << 0
                                   << plain(QStringLiteral("Short press")) + Next
                                          + coloured(QStringLiteral("rgba(89, 246, 114, 255)"), Black, QStringLiteral("Button 2(ARM)"));
        QTest::newRow("Kalvor fault") << 10 << 4 << hex("41 15 99") << 0 << 0
                                      << left(QStringLiteral("&#60; State of Kalvor-RK &#62;")) + Next
                                             + coloured(QStringLiteral("rgba(255, 255, 0, 150)"), Black, QStringLiteral("Fault"));
        QTest::newRow("Ambiro raw") << 10 << 9 << hex("41 30 23") << 0 << 0
                                    << left(QStringLiteral("&#60; State of Ambiro-RK &#62;")) + Next + raw(QStringLiteral("09"));
        QTest::newRow("GF6 switcher") << 10 << 1 << hex("19 20 00") << 0 << 0
                                      << left(QStringLiteral("&#60; State of GF6-RK(Switcher) &#62;")) + Next + coloured(White, Black, QStringLiteral("Closed"));
        QTest::newRow("Pinvel") << 10 << 2 << hex("26 1A 4E") << 0 << 0
                                << left(QStringLiteral("&#60; State of Pinvel-RK vers.1 &#62;")) + Next
                                       + coloured(QStringLiteral("rgba(255, 0, 0, 150)"), White, QStringLiteral("Lower alarm"));
        // The type shares its middle byte with the Pinvel row above but is not recognised. The
        // fragment starts at the end of the row's heading, which proves that no device line stands
        // between it and the state.
        QTest::newRow("other type is a sensor") << 10 << 3 << hex("21 1A 10") << 0 << 0
                                                << QStringLiteral("</nobr></td>") + coloured(QStringLiteral("rgba(255, 255, 0, 150)"), Black, QStringLiteral("Break"));
        // Bit 0x01 has no event in the list. With nothing to name, both terminal bytes are printed
        // in one cell.
        QTest::newRow("terminal raw") << 10 << 255 << QByteArray() << 0x01 << 0
                                      << QStringLiteral("<td style=\"background-color:rgb(255,100,0); color:white; padding-left:5px; padding-right:5px;\"><b>0x01 0x00</b></td>");
        // 0x44 is 0x40 and 0x04, two events from the first list in yellow; 0x08 in the second byte
        // is an event from the other list in green.
        QTest::newRow("terminal events") << 10 << 255 << QByteArray() << 0x44 << 0x08
                                         << head(QStringLiteral("Activation by terminal's status"))
                                                + coloured(QStringLiteral("rgba(255, 255, 105, 255)"), Black, QStringLiteral("The case is opened")) + Next
                                                + coloured(QStringLiteral("rgba(255, 255, 105, 255)"), Black, QStringLiteral("In.\"S2\" (DNLZ) is open")) + Next
                                                + coloured(QStringLiteral("rgba(89, 246, 114, 255)"), Black, QString::fromUtf8("\xD0\xA1onnection"))
                                                + QStringLiteral("</tr>");
        // Once a terminal event is set, the calendar only narrows the activation, so its heading
        // changes from "Activation" to "Filter", even while it is disabled.
        QTest::newRow("by state calendar head") << 10 << 255 << QByteArray() << 0x40 << 0
                                                << head(QStringLiteral("Filter by calendar")) + grey(QStringLiteral("Disabled "));
        // With no source of type names, the three bytes of the filter are printed as they are.
        QTest::newRow("type cell without catalogue") << 10 << 255 << hex("41 20 00") << 0 << 0
                                                     << head(QStringLiteral("Filter by terminal's type")) + left(QStringLiteral("0x41 0x20 0x00"));
    }
    void descriptionCells()
    {
        QFETCH(int, version);
        QFETCH(int, channel);
        QFETCH(QByteArray, type);
        QFETCH(int, terminal1);
        QFETCH(int, terminal2);
        QFETCH(QString, fragment);
        st_Script_Info &x = s(2);
        x.State_Channel_Value = quint8(channel);
        x.State_Terminal_Value_1 = quint8(terminal1);
        x.State_Terminal_Value_2 = quint8(terminal2);
        // An empty array leaves the filter off. Any other must have three bytes, as all three are
        // read.
        if (!type.isEmpty()) {
            x.Filter_By_Type = true;
            x.Filter_Type_Value = {quint8(type[0]), quint8(type[1]), quint8(type[2])};
        }
        const QString html = f().Get_Description_Script(2, version);
        // QVERIFY would report only its own expression, so the full description is printed first
        // when the fragment is missing.
        if (!html.contains(fragment))
            qWarning().noquote() << html;
        QVERIFY(html.contains(fragment));
    }

    void descriptionCalendarAndAddresses_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("date");
        QTest::addColumn<bool>("time");
        QTest::addColumn<QByteArray>("addresses"); // empty: address filter off
        QTest::addColumn<QString>("fragment");
        const QString calendar = head(QStringLiteral("Activation by calendar"));
        const QString addresses = head(QStringLiteral("Filter by terminal's addresses"));
        // The closing tag right after the days is part of the fragment and shows that no line for
        // date or time follows.
        QTest::newRow("monday and sunday") << 10 << 0x03 << false << false << QByteArray() << calendar + left(QStringLiteral("MON, SUN")) + QStringLiteral("</tr>");
        // Bit 7 stands for no weekday. The filter still counts as set, so the cell shows question
        // marks and not "Disabled".
        QTest::newRow("bit 7 only") << 10 << 0x80 << false << false << QByteArray() << calendar + left(QStringLiteral("???")) + QStringLiteral("</tr>");
        QTest::newRow("every weekday") << 9 << 0x7F << false << false << QByteArray()
                                       << left(QStringLiteral("MON, TUE, WED, THU, FRI, SAT, SUN"));
        // A date or time range without chosen weekdays applies to all of them, which the text
        // gives as "Daily".
        QTest::newRow("date daily") << 10 << 0 << true << false << QByteArray()
                                    << calendar + left(QStringLiteral("Daily")) + Next + left(QStringLiteral("from 5 November to 31 December")) + QStringLiteral("</tr>");
        QTest::newRow("time") << 6 << 0 << false << true << QByteArray()
                              << left(QStringLiteral("Daily")) + Next + left(QStringLiteral("from 08:05 to 23:59")) + QStringLiteral("</tr>");
        // In version 9 bit n of the mask is address n + 1, so 0x10 (bit 4) is 5. The last bit,
        // number 64, stands for the block itself, which is always named first in these rows.
        QTest::newRow("v9 block and 5") << 9 << 0 << false << false << hex("10 00 00 00 00 00 00 80")
                                        << addresses + left(QStringLiteral("DNLZ; 5; "));
        // From version 10 bit 0 is the block and bit n is address n: 0x21 sets bits 0 and 5.
        // Reading it by the version 9 rule would give 1 and 6.
        QTest::newRow("v10 block and 5") << 10 << 0 << false << false << hex("21 00 00 00 00 00 00 00")
                                         << addresses + left(QStringLiteral("DNLZ; 5; "));
        // The last of the 64 bits is an ordinary address here, 63, since the block has moved to
        // bit 0.
        QTest::newRow("v10 63") << 101 << 0 << false << false << hex("00 00 00 00 00 00 00 80")
                                << addresses + left(QStringLiteral("63; "));
        // Version 6 has 32 bits: 0x02 is address 2, and bit 7 of the fourth byte, number 32, is
        // the block. The FF in the fifth byte lies outside the mask and must not appear.
        QTest::newRow("v6 block and 2") << 6 << 0 << false << false << hex("02 00 00 80 FF 00 00 00")
                                        << addresses + left(QStringLiteral("DNLZ; 2; "));
        // The filter is on but selects nothing, which has to look different from "Any address",
        // the text for a filter that is off.
        QTest::newRow("none set") << 10 << 0 << false << false << hex("00 00 00 00 00 00 00 00")
                                  << addresses + left(QStringLiteral("Addresses not set"));
        // The numbering of the bits depends on the version, so for an unknown one no address is
        // named although eight bits are set.
        QTest::newRow("unknown version") << 7 << 0 << false << false << hex("FF 00 00 00 00 00 00 00")
                                         << addresses + left(QStringLiteral("Addresses not set"));
    }
    void descriptionCalendarAndAddresses()
    {
        QFETCH(int, version);
        QFETCH(int, days);
        QFETCH(bool, date);
        QFETCH(bool, time);
        QFETCH(QByteArray, addresses);
        QFETCH(QString, fragment);
        st_Script_Info &x = s(1);
        x.Filter_By_DayOfWeek = quint8(days);
        x.Filter_By_Date = date;
        x.Filter_By_Time = time;
        // Minute, hour, day and month in binary-coded decimal. The text keeps the leading zeros in
        // 08:05 but drops the one in "5 November".
        x.Filter_DateTime_Start_Value = {0x05, 0x08, 0x05, 0x11};
        x.Filter_DateTime_End_Value = {0x59, 0x23, 0x31, 0x12};
        if (!addresses.isEmpty()) {
            // A mask that is given must have eight bytes, because the loop copies all eight, for
            // version 6 as well.
            x.Filter_By_Address = true;
            for (int i = 0; i < 8; ++i)
                x.Filter_Address_Value[i] = quint8(addresses[i]);
        }
        const QString html = f().Get_Description_Script(1, version);
        if (!html.contains(fragment))
            qWarning().noquote() << html;
        QVERIFY(html.contains(fragment));
    }

    void dumpText()
    {
        // One line per field in the order of transfer, with the bytes in lower-case hex, and then
        // the whole record once more in a single line. The text and the bytes come from the same
        // call, so they have to agree.
        const QString dump6 = QStringLiteral(
            "Данные Сценария (для v.6 и ниже)\n\n"
            "[00] - Индекс сценария\n"
            "[00] - Режим\n"
            "[00] - Длительность и задержка\n"
            "[ff] - Активация по состоянию канала\n"
            "[00] - Активация по состоянию ОУ (1)\n"
            "[10] - Управление фильтрами\n"
            "[00] - Фильтр по дням недели\n"
            "[00-00-01-01] - Фильтр по дате/времени(начало) (mm-hh-dd-MM)\n"
            "[00-00-01-01] - Фильтр по дате/времени(конец) (mm-hh-dd-MM)\n"
            "[f0-00-00] - Фильтр по типу ОУ (тип/класс-версия-характеристика)\n"
            "[00-00-00-00] - Фильтр по адресам ОУ\n"
            "\n"
            "00-00-00-ff-00-10-00-00-00-01-01-00-00-01-01-f0-00-00-00-00-00-00");
        QCOMPARE(f().Get_Dump_Script(f().Get_Script(0), 6).second, dump6);

        // Mode 3 and tactic 1 in bit 3 make 0x0b, so the value tells whether a version includes
        // the tactic.
        s(0).Mode_Value = 3;
        s(0).Tactic_Value = 1;
        // The calendar fields are still listed for this version, but as reserved, because the
        // bytes keep their places in the record.
        const QString dump101 = QStringLiteral(
            "Данные Сценария (для К-7Т v.1)\n\n"
            "[00] - Индекс сценария\n"
            "[0b] - Режим и тактика\n"
            "[00] - Длительность и задержка\n"
            "[ff] - Активация по состоянию канала\n"
            "[00] - Активация по состоянию ОУ (1)\n"
            "[00] - Активация по состоянию ОУ (2)\n"
            "[00-00-00-00-00-00] - Резерв\n"
            "[10] - Управление фильтрами\n"
            "[00] - Резерв\n"
            "[00-00-00-00] - Резерв\n"
            "[00-00-00-00] - Резерв\n"
            "[f0-00-00] - Фильтр по типу ОУ (тип/класс-версия-характеристика)\n"
            "[00-00-00-00-00-00-00-00] - Фильтр по адресам ОУ\n"
            "\n"
            "00-0b-00-ff-00-00-00-00-00-00-00-00-10-00-00-00-00-00-00-00-00-00-f0-00-00-00-00-00-00-00-00-00-00");
        QCOMPARE(f().Get_Dump_Script(f().Get_Script(0), 101).second, dump101);

        const QString dump9 = f().Get_Dump_Script(f().Get_Script(0), 9).second;
        // The tactic is still 1 in the record, yet version 9 prints 03 under a label that names
        // only the mode.
        QVERIFY(dump9.startsWith(QStringLiteral("Данные Сценария (для v.9)\n\n[00] - Индекс сценария\n[03] - Режим\n")));
        QVERIFY(dump9.contains(QStringLiteral("\n[00-00-00-00-00-00-00-00] - Фильтр по адресам ОУ\n\n00-03-")));
        const QString dump98 = f().Get_Dump_Script(f().Get_Script(0), 98).second;
        QVERIFY(dump98.startsWith(QStringLiteral("Данные Сценария (для v.9.8)\n\n")));
        // Version 98 has the long layout of version 10 with a real calendar, so the day and month
        // defaults of 01 are visible again.
        QVERIFY(dump98.contains(QStringLiteral("[10] - Управление фильтрами\n[00] - Фильтр по дням недели\n[00-00-01-01] - Фильтр по дате/времени(начало)")));
        QVERIFY(f().Get_Dump_Script(f().Get_Script(0), 10).second.startsWith(QStringLiteral("Данные Сценария (для v.10)\n\n")));

        // An unknown version gives an empty text, in line with its empty bytes.
        QCOMPARE(f().Get_Dump_Script(f().Get_Script(0), 11).second, QString());
        // A null script is accepted and yields an empty result, so callers may pass on what
        // Get_Script() returns for a wrong index.
        QCOMPARE(f().Get_Dump_Script(QSharedPointer<st_Script_Info>(), 10).first, QByteArray());
    }
};

// Q_OBJECT is used inside a .cpp file here, so the generated .moc must be included below the
// class.
CORVALDE_TEST_MAIN(TestRelvaneScripts)
#include "tst_relvane_scripts.moc"
