// The channel-state page and the calendar, address and type pages of the script
// editor panel, driven through their controls against the real script and device models.

#include <QCheckBox>
#include <QGridLayout>
#include <QListWidgetItem>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QWheelEvent>

#include "relvane/data/device_outputs_model.h"
#include "relvane/scripts/full_info_about_script.h"
#include "relvane/scripts/script_widget.h"
#include "relvane/scripts/special_combobox.h"
#include "relvane/scripts/special_dateedit.h"
#include "relvane/scripts/special_timeedit.h"
#include "relvane/ui/relvane_services.h"
#include "script_panel_fixture.h"
#include "testing/support/testmain.h"

namespace {

// Spaces in the text only separate the bytes for reading and are stripped first; two digits make
// one byte, so "00 00 15 06" becomes four bytes.
QByteArray Hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Widens the bytes to int so that a record's list can be compared with a plain QList<int> literal;
// the values stay 0 to 255 and keep their order.
QList<int> Bytes(const QList<quint8> &list)
{
    QList<int> out;
    for (quint8 b : list)
        out << b;
    return out;
}

// The tests compare the whole style text, so a change of spacing in the panel's string shows up as
// a failure. Green marks a terminal that matches the type filter, red one that does not, and the
// zero-width border a button without a mark.
const QString Border_Green = QStringLiteral("QPushButton:!disabled { border-width:3px; border-color: green; }");
const QString Border_Red = QStringLiteral("QPushButton:!disabled { border-width:3px; border-color: red; }");
const QString Border_None = QStringLiteral("QPushButton:!disabled { border-width:0px; }");
// The background of a script that is not in use. The tests expect it at the start and again once
// the last setting that counts as use is switched off.
const QString Grey_Script = QStringLiteral("background-color: rgb(220,220,220);");

// A terminal's record as the block lists it: address, three unused bytes, class and
// version, type, characteristic.
QByteArray Terminal_Record(quint8 address, quint8 class_version, quint8 type, quint8 characteristic)
{
    // Filling with zeros first is what sets the three unused bytes, as only offsets 0 and 4 to 6
    // are written below.
    QByteArray r(7, '\0');
    r[0] = char(address);
    // Class and version share this byte: the high four bits are the class and the low four the
    // version, so 0x21 is class 2, version 1.
    r[4] = char(class_version);
    r[5] = char(type);
    r[6] = char(characteristic);
    return r;
}

} // namespace

// Drives the panel through its named controls and checks three things against each other: the
// controls, the fields of the script object and the encoded record. A test makes its panel itself,
// after any change to the models, because what the panel reads while it is built is part of what
// is tested. QObject has to stay the first base class for moc.
class TestRelvaneScriptPages : public QObject, Script_Panel_Fixture
{
    Q_OBJECT

    QSpinBox *spin(const char *name) { return w<QSpinBox>(name); }
    Special_ComboBox *box(const char *name) { return w<Special_ComboBox>(name); }
    // Index 0 is the script a new panel edits. The helper does not follow a later
    // sl_Set_Current_Script, so a test that shows another script has to hold its own pointer to
    // that one.
    QSharedPointer<st_Script_Info> current() { return scripts->Get_Script(0); }
    // The 64 address buttons, in the order the panel made them (button n for address n).
    QList<QPushButton *> addressButtons()
    {
        // Only direct children are taken, so a button nested deeper in the frame could not shift
        // the indexes that the tests use as addresses.
        return w("F_SettingAddresses")->findChildren<QPushButton *>(QString(), Qt::FindDirectChildrenOnly);
    }
    // The dump is a pair and its first part is the bytes. The layout depends on the version passed
    // here, which is separate from the version set on the panel, so a test has to pass the
    // matching one.
    QByteArray encoded(int version) { return scripts->Get_Dump_Script(current(), version).first; }

    // Chooses an entry of an option box as the user does in its popup.
    void Choose(Special_ComboBox *combo, int value)
    {
        // The entry is found by its stored value and not by text or position, so reordering or
        // renaming the list does not break the tests.
        for (int k = 0; k < combo->count(); ++k) {
            if (combo->itemData(k, Special_ComboBox::Value_Role).toInt() == value) {
                combo->setCurrentIndex(k);
                return;
            }
        }
        // QFAIL returns from this helper only. The failure is recorded, but the calling test goes
        // on with the old choice, so the first message is the one to read.
        QFAIL(qPrintable(QStringLiteral("no item of value 0x%1").arg(value, 0, 16)));
    }
    void Step(QWidget *editor, const char *button, int times)
    {
        // The arrow is looked up by object name anywhere below the editor. The check that follows
        // leaves the helper before a null arrow could be clicked.
        auto *arrow = editor->findChild<QPushButton *>(QLatin1String(button));
        QVERIFY(arrow);
        // Any button but the left one steps once without auto-repeat.
        for (int k = 0; k < times; ++k)
            QTest::mouseClick(arrow, Qt::RightButton);
    }
    void Choose_Group(int group_value) { Choose(box("comboBox_ActivateStateChannel"), group_value); }

private slots:
    // Qt Test runs this before every test function and also before every data row, so no row sees
    // the script edits of another. Only the models are made here, which leaves each test free to
    // preset a script or choose a version before the panel exists.
    void init() { Make_Models(); }
    // Runs after a failed test as well, so a test that stops early leaves no panel or models
    // behind for the next one.
    void cleanup() { Drop_All(); }

    void startState()
    {
        // The panel is not shown in this test, so the checks below use isHidden(), which reports
        // an explicit hide. isVisible() would be false for every child of a window that is not on
        // screen.
        Make_Panel();
        // Every page starts with its filter off and its settings disabled; the pages
        // are unfolded and their raw bytes hidden.
        for (const char *name : {"checkBox_ActivateTimeFilter", "checkBox_ActivateDateFilter",
                                 "checkBox_ActivateFilterAddress", "checkBox_ActivateFilterType"})
            QVERIFY2(!w<QCheckBox>(name)->isChecked(), name);
        for (const char *name : {"F_SettingTimeFilter", "F_SettingDateFilter", "F_SettingAddresses", "F_SettingTypeTerminal",
                                 "F_NumChannel"})
            QVERIFY2(!w(name)->isEnabled(), name);
        for (const char *name : {"F_SettingStateChannel", "F_SettingDateTime", "F_SettingFilterAddress",
                                 "F_SettingFilterTypeTerminal"})
            QVERIFY2(!w(name)->isHidden(), name);
        for (const char *name : {"F_Other_DateTime", "F_Other_Address", "F_Other_TypeTerminal", "F_Other_ChannelState",
                                 "comboBox_Dop_ActivateStateChannel", "F_StateChannelGZF", "F_StateChannelCounter"})
            QVERIFY2(w(name)->isHidden(), name);
        for (const char *name : {"F_1", "F_4", "F_5", "F_6"})
            QCOMPARE(w(name)->styleSheet(), Style_Group_Off);
        QCOMPARE(w<QPushButton>("pushButton_ShowMoreDateTime")->styleSheet(), Button_Style);
        // This is the height with no channel group chosen. The groups with controls of their own
        // raise the limit, for example to 240 for the button group 0x9FF.
        QCOMPARE(w("F_MainActiveStateChannel")->maximumHeight(), 119);
        QCOMPARE(box("comboBox_ActivateStateChannel")->currentText(), QStringLiteral("Not active"));
        // The box is filled from the model's list, with one entry for each state group.
        QCOMPARE(box("comboBox_ActivateStateChannel")->count(), scripts->Get_List_State_Channel()->size());

        // Address buttons: "DNLZ" over eight rows of eight.
        const QList<QPushButton *> buttons = addressButtons();
        QCOMPARE(buttons.size(), 64);
        QCOMPARE(buttons.at(0)->text(), QStringLiteral("DNLZ"));
        QCOMPARE(buttons.at(0)->size(), QSize(265, 40));
        QCOMPARE(buttons.at(63)->text(), QStringLiteral("63"));
        QCOMPARE(buttons.at(9)->size(), QSize(40, 40));
        auto *grid = qobject_cast<QGridLayout *>(w("F_SettingAddresses")->layout());
        int row = -1, column = -1, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(buttons.at(0)), &row, &column, &rows, &columns);
        // Button 0 lies alone in the top row, starting at column 1 and spanning six columns.
        QCOMPARE(QList<int>({row, column, rows, columns}), QList<int>({0, 1, 1, 6}));
        grid->getItemPosition(grid->indexOf(buttons.at(9)), &row, &column, &rows, &columns);
        // Addresses from 1 fill the grid by eights: address n is in row 1 + (n - 1) / 8, column (n
        // - 1) % 8. For 9 that gives row 2, column 0, and for 63 row 8, column 6.
        QCOMPARE(QList<int>({row, column}), QList<int>({2, 0}));
        grid->getItemPosition(grid->indexOf(buttons.at(63)), &row, &column, &rows, &columns);
        QCOMPARE(QList<int>({row, column}), QList<int>({8, 6}));
        QCOMPARE(grid->itemAt(grid->indexOf(buttons.at(5)))->alignment(), Qt::AlignCenter);
        // A checked button stands for an address that is not selected, so a filter of all zero
        // bytes shows every button checked.
        for (QPushButton *button : buttons)
            QVERIFY(button->isCheckable() && button->isChecked() && button->font().bold());

        // Ctrl+click on a title shows its raw bytes; a plain click folds the page.
        QTest::mouseClick(w("label_MainActivateFilterAddress"), Qt::LeftButton, Qt::ControlModifier);
        // The same click with Ctrl must not fold the page; the frame with the raw bytes is
        // separate from the frame with the settings.
        QVERIFY(!w("F_Other_Address")->isHidden());
        QTest::mouseClick(w("label_MainActivateFilterTypeTerminal"), Qt::LeftButton);
        QVERIFY(w("F_SettingFilterTypeTerminal")->isHidden());
        QTest::mouseClick(w("label_MainActivateStateChannel"), Qt::LeftButton);
        QVERIFY(w("F_SettingStateChannel")->isHidden());
        QTest::mouseClick(w("label_MainActivateDateTime"), Qt::LeftButton, Qt::ControlModifier);
        QVERIFY(!w("F_Other_DateTime")->isHidden());

        // The initial script is shown without changing its record.
        QCOMPARE(encoded(10), Hex("00 00 00 FF 00 00 00 00 00 00 00 00 10 00 00 00 01 01 00 00 01 01 F0 00 00"
                                  " 00 00 00 00 00 00 00 00"));
    }

    void calendarTime()
    {
        Make_Panel();
        const auto s = current();
        // Pointers to controls are valid only for the panel they were taken from, so they are
        // fetched after Make_Panel.
        auto *begin = w<Special_TimeEdit>("timeEdit_Begin");
        // The editor steps only while the time window is on.
        Step(begin, "Button_Hour_Down", 1);
        QCOMPARE(begin->time(), QTime(0, 0));

        // click() goes through the same signals as a user's click, which is what enables the frame
        // and updates the record; the checks below depend on those handlers having run.
        w<QCheckBox>("checkBox_ActivateTimeFilter")->click();
        QVERIFY(s->Filter_By_Time);
        QVERIFY(w("F_SettingTimeFilter")->isEnabled());
        QCOMPARE(w("F_4")->styleSheet(), Style_Group_On);
        QVERIFY(s->Style_Background != Grey_Script);

        Step(begin, "Button_Hour_Down", 1); // 0 wraps to 23
        Step(begin, "Button_Minute_Up", 7);
        // Each part wraps on its own: one step down from hour 0 gives 23, and seven minute steps
        // up leave the hour alone.
        QCOMPARE(begin->time(), QTime(23, 7));
        QCOMPARE(spin("spinBox_BYTE_MINUTE_START_INTERVAL")->value(), 0x07);
        QCOMPARE(spin("spinBox_BYTE_HOUR_START_INTERVAL")->value(), 0x23);
        // The list holds minute, hour, day and month in that order, each as two decimal digits in
        // one byte: 23:07 is stored as 0x07, 0x23. Day and month stay at 0x01 although the date
        // filter is off.
        QCOMPARE(Bytes(s->Filter_DateTime_Start_Value), QList<int>({0x07, 0x23, 0x01, 0x01}));
        // The end of the interval has its own list and must not move with the start.
        QCOMPARE(Bytes(s->Filter_DateTime_End_Value), QList<int>({0x00, 0x00, 0x01, 0x01}));
        QVERIFY(s->Item_All_Scripts->toolTip().contains(QStringLiteral("23:07")));

        // A raw byte the editor cannot show stays in the record; the editor marks it.
        spin("spinBox_BYTE_HOUR_START_INTERVAL")->setValue(0x24);
        // 0x24 means hour 24, which no clock has. The record keeps it, the editor falls back to
        // showing 0, and hourOutOfRange() tells that 0 apart from a real midnight.
        QCOMPARE(int(s->Filter_DateTime_Start_Value.at(1)), 0x24);
        QCOMPARE(begin->time().hour(), 0);
        QVERIFY(begin->hourOutOfRange());
        spin("spinBox_BYTE_MINUTE_START_INTERVAL")->setValue(0x2A); // reads as 120
        QVERIFY(begin->minuteOutOfRange());
        QCOMPARE(int(s->Filter_DateTime_Start_Value.at(0)), 0x2A);

        // Neither showing the panel nor showing the script again writes the editor back.
        panel->show();
        // The wait lets the show events be handled, so anything the editors do when they first
        // appear has happened before the record is checked.
        QVERIFY(QTest::qWaitForWindowExposed(panel.data()));
        panel->sl_Set_Current_Script(s);
        // Had the editor written its value back, the two odd bytes would have turned into ordinary
        // times here.
        QCOMPARE(Bytes(s->Filter_DateTime_Start_Value), QList<int>({0x2A, 0x24, 0x01, 0x01}));
        QVERIFY(begin->hourOutOfRange() && begin->minuteOutOfRange());
        // A valid hour clears the mark for the hour. 0x19 is read by its decimal digits as 19, not
        // as 25.
        spin("spinBox_BYTE_HOUR_START_INTERVAL")->setValue(0x19);
        QVERIFY(!begin->hourOutOfRange());
        QCOMPARE(begin->time().hour(), 19);

        w<QCheckBox>("checkBox_ActivateTimeFilter")->click();
        QVERIFY(!s->Filter_By_Time);
        QCOMPARE(w("F_4")->styleSheet(), Style_Group_Off);
        // The time window was the only setting in use, so switching it off brings the grey back.
        QCOMPARE(s->Style_Background, Grey_Script);
    }

    void calendarDate()
    {
        Make_Panel();
        const auto s = current();
        auto *end = w<Special_DateEdit>("dateEdit_End");
        w<QCheckBox>("checkBox_ActivateDateFilter")->click();
        QVERIFY(s->Filter_By_Date);
        // The editor starts at 1 January, so five months up reach June and fourteen days up reach
        // the 15th. The bytes become 0x15 and 0x06.
        Step(end, "Button_Month_Up", 5);
        Step(end, "Button_Day_Up", 14);
        // The record stores only day and month. The editor supplies the year 2024, a leap year,
        // which lets 29 February be shown as a valid date.
        QCOMPARE(end->date(), QDate(2024, 6, 15));
        QCOMPARE(spin("spinBox_BYTE_DAY_END_INTERVAL")->value(), 0x15);
        QCOMPARE(spin("spinBox_BYTE_MONTH_END_INTERVAL")->value(), 0x06);
        QCOMPARE(Bytes(s->Filter_DateTime_End_Value), QList<int>({0x00, 0x00, 0x15, 0x06}));
        QCOMPARE(Bytes(s->Filter_DateTime_Start_Value), QList<int>({0x00, 0x00, 0x01, 0x01}));
        // Bytes 18 to 21 of a version 10 record are the end of the interval: minute, hour, day,
        // month.
        QCOMPARE(encoded(10).mid(18, 4), Hex("00 00 15 06"));

        // The form limits the date edits to the year 2000 until they are first shown:
        // a stored date shown before that must neither be clamped nor written back.
        Drop_All();
        Make_Models();
        current()->Filter_DateTime_End_Value = {0x30, 0x12, 0x29, 0x02};
        current()->Filter_DateTime_Start_Value = {0x00, 0x08, 0x31, 0x04}; // no 31 April
        Make_Panel();
        QCOMPARE(w<Special_DateEdit>("dateEdit_End")->date(), QDate(2024, 2, 29));
        QVERIFY(!w<Special_DateEdit>("dateEdit_End")->dayOutOfRange());
        // 31 April does not exist, so the day is marked. The record still has to hold 0x31, 0x04
        // after the panel is shown.
        QVERIFY(w<Special_DateEdit>("dateEdit_Begin")->dayOutOfRange());
        QCOMPARE(w<Special_TimeEdit>("timeEdit_End")->time(), QTime(12, 30));
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel.data()));
        QCOMPARE(w<Special_DateEdit>("dateEdit_End")->date(), QDate(2024, 2, 29));
        QCOMPARE(Bytes(current()->Filter_DateTime_End_Value), QList<int>({0x30, 0x12, 0x29, 0x02}));
        QCOMPARE(Bytes(current()->Filter_DateTime_Start_Value), QList<int>({0x00, 0x08, 0x31, 0x04}));
        // Stepping down from the shown date reaches the first of the year.
        w<QCheckBox>("checkBox_ActivateDateFilter")->click();
        // The filter was switched on just before because the arrows do nothing on a disabled
        // editor. One month down from 29 February is 29 January, so only the month byte changes,
        // from 0x02 to 0x01.
        Step(w("dateEdit_End"), "Button_Month_Down", 1);
        QCOMPARE(w<Special_DateEdit>("dateEdit_End")->date(), QDate(2024, 1, 29));
        QCOMPARE(Bytes(current()->Filter_DateTime_End_Value), QList<int>({0x30, 0x12, 0x29, 0x01}));
    }

    void daysOfWeek()
    {
        Make_Panel();
        const auto s = current();
        QCOMPARE(s->Style_Background, Grey_Script);
        w<QCheckBox>("checkBox_Mon")->click();
        w<QCheckBox>("checkBox_Sun")->click();
        // Sunday is bit 0 and Monday bit 1, so the two together give 0x03.
        QCOMPARE(spin("spinBox_BYTE_DAYOFWEEK")->value(), 0x03);
        QCOMPARE(int(s->Filter_By_DayOfWeek), 0x03);
        // A chosen day is enough to mark the calendar group as on and the script as in use, with
        // the time and date filters still off.
        QCOMPARE(w("F_4")->styleSheet(), Style_Group_On);
        // In use: the colour of its mode (0).
        QCOMPARE(s->Style_Background, QStringLiteral("background-color: rgb(255,255,255);"));
        // The title takes over the script's background, with the text colour put in front of it.
        QCOMPARE(title->styleSheet(), QStringLiteral("color: black;background-color: rgb(255,255,255);"));

        // The raw byte sets the boxes: bit 0 Sunday to bit 6 Saturday.
        spin("spinBox_BYTE_DAYOFWEEK")->setValue(0x40);
        // Writing the raw byte replaces the whole set: 0x40 checks Saturday and also clears the
        // Sunday and Monday boxes from before.
        QVERIFY(w<QCheckBox>("checkBox_Sat")->isChecked());
        QVERIFY(!w<QCheckBox>("checkBox_Sun")->isChecked() && !w<QCheckBox>("checkBox_Mon")->isChecked());
        w<QCheckBox>("checkBox_Sat")->click();
        // Without any day the byte is 0, and both the group and the script return to their unused
        // look.
        QCOMPARE(int(s->Filter_By_DayOfWeek), 0);
        QCOMPARE(w("F_4")->styleSheet(), Style_Group_Off);
        QCOMPARE(s->Style_Background, Grey_Script);

        // Version 101 has no calendar; the next version brings it back.
        panel->Set_Version_Scripts(101);
        // The test calls Update_Display after each version change and checks the page only then,
        // so the pair belongs together in this order.
        panel->Update_Display();
        QVERIFY(w("F_MainActiveDateTime")->isHidden());
        panel->Set_Version_Scripts(10);
        panel->Update_Display();
        QVERIFY(!w("F_MainActiveDateTime")->isHidden());
    }

    void wheelOverEditors()
    {
        Make_Panel();
        // Both filters have to be on. A disabled editor ignores the wheel in any case, and the
        // test would then prove nothing.
        w<QCheckBox>("checkBox_ActivateTimeFilter")->click();
        w<QCheckBox>("checkBox_ActivateDateFilter")->click();
        const QByteArray before = encoded(10);
        for (const char *name : {"timeEdit_Begin", "timeEdit_End", "dateEdit_Begin", "dateEdit_End"}) {
            // Time and date editors share the QDateTimeEdit base, so one loop can compare the full
            // date and time of all four.
            auto *edit = w<QDateTimeEdit>(name);
            const QDateTime shown = edit->dateTime();
            // Over either section: a turn up would step the day or hour, or the month or minute.
            for (int x : {5, edit->width() - 5}) {
                // An angle delta of 120 is one notch of an ordinary mouse wheel, which makes a
                // plain QDateTimeEdit step the section it acts on.
                QWheelEvent wheel(QPointF(x, 5), QPointF(edit->mapToGlobal(QPoint(x, 5))), QPoint(), QPoint(0, 120),
                                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                // sendEvent delivers at once, so the comparison after the loop already sees any
                // effect.
                QApplication::sendEvent(edit, &wheel);
            }
            QVERIFY2(edit->dateTime() == shown, name);
        }
        // The record is compared as well, in case an editor kept its display but a byte was
        // written.
        QCOMPARE(encoded(10), before);
    }

    // The rows pin down where each version keeps an address. In versions 10, 98 and 101 address n
    // is bit n % 8 of entry n / 8, so 63 is entry 7, 0x80. In versions 9 and 6 the numbered
    // addresses sit one bit lower, so 5 is 0x10 and not 0x20, and DNLZ takes the last bit: entry 7
    // in version 9, entry 3 in version 6.
    void addressBit_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("spinBox");
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("value");
        QTest::newRow("10 DNLZ") << 10 << 0 << "spinBox_BYTE_ADDRESS_1_8" << 0 << 0x01;
        QTest::newRow("98 address 63") << 98 << 63 << "spinBox_BYTE_ADDRESS_57_64" << 7 << 0x80;
        QTest::newRow("101 address 5") << 101 << 5 << "spinBox_BYTE_ADDRESS_1_8" << 0 << 0x20;
        QTest::newRow("9 DNLZ") << 9 << 0 << "spinBox_BYTE_ADDRESS_57_64" << 7 << 0x80;
        QTest::newRow("9 address 5") << 9 << 5 << "spinBox_BYTE_ADDRESS_1_8" << 0 << 0x10;
        QTest::newRow("9 address 63") << 9 << 63 << "spinBox_BYTE_ADDRESS_57_64" << 7 << 0x40;
        QTest::newRow("6 DNLZ") << 6 << 0 << "spinBox_BYTE_ADDRESS_25_32" << 3 << 0x80;
        QTest::newRow("6 address 31") << 6 << 31 << "spinBox_BYTE_ADDRESS_25_32" << 3 << 0x40;
    }
    // Checks one address in both directions: the button sets the raw byte and the list in the
    // script, and the raw byte sets the button.
    void addressBit()
    {
        QFETCH(int, version);
        QFETCH(int, button);
        QFETCH(QString, spinBox);
        QFETCH(int, entry);
        QFETCH(int, value);
        Make_Panel(true, version);
        const auto s = current();
        QPushButton *b = addressButtons().at(button);
        // Disabled while the filter is off.
        b->click();
        QVERIFY(b->isChecked());
        w<QCheckBox>("checkBox_ActivateFilterAddress")->click();
        QVERIFY(s->Filter_By_Address);
        QCOMPARE(w("F_5")->styleSheet(), Style_Group_On);
        b->click();
        // Unchecking a button selects its address and sets its bit.
        QVERIFY(!b->isChecked());
        QCOMPARE(spin(qPrintable(spinBox))->value(), value);
        // All eight entries are compared, so a bit written to a second place would also be
        // noticed.
        QList<int> expected{0, 0, 0, 0, 0, 0, 0, 0};
        expected[entry] = value;
        QCOMPARE(Bytes(s->Filter_Address_Value), expected);
        // And back.
        b->click();
        QCOMPARE(Bytes(s->Filter_Address_Value), QList<int>({0, 0, 0, 0, 0, 0, 0, 0}));
        // The raw byte sets the button.
        spin(qPrintable(spinBox))->setValue(value);
        QVERIFY(!b->isChecked());
    }

    void addressVersion6()
    {
        Make_Panel(true, 6);
        const auto s = current();
        const QList<QPushButton *> buttons = addressButtons();
        // Version 6 has 32 addresses, 0 to 31. The other 32 buttons exist but are hidden.
        for (int n = 0; n < 64; ++n)
            QVERIFY2(buttons.at(n)->isHidden() == (n >= 32), qPrintable(QString::number(n)));
        w<QCheckBox>("checkBox_ActivateFilterAddress")->click();
        // This entry belongs to addresses above the version 6 range. It is kept in the script, but
        // no button may react to it.
        spin("spinBox_BYTE_ADDRESS_33_40")->setValue(0xFF);
        for (QPushButton *button : buttons)
            QVERIFY(button->isChecked());
        QCOMPARE(int(s->Filter_Address_Value.at(4)), 0xFF);
        // A click on a button rebuilds only its own byte; showing keeps the rest.
        buttons.at(1)->click();
        panel->sl_Set_Current_Script(s);
        // Address 1 in version 6 is bit 0 of entry 0, hence 0x01. Entry 4 still holds 0xFF, which
        // would be lost if the click rebuilt the list from all the buttons.
        QCOMPARE(Bytes(s->Filter_Address_Value), QList<int>({0x01, 0, 0, 0, 0xFF, 0, 0, 0}));
        QVERIFY(!buttons.at(1)->isChecked());

        // Another version shows the upper buttons again.
        panel->Set_Version_Scripts(10);
        panel->Update_Display();
        QVERIFY(!buttons.at(40)->isHidden());
        QVERIFY(!buttons.at(32)->isChecked()); // bit 0 of entry 4 is address 32 in version 10
    }

    void addressMarks()
    {
        // Two terminals at address 5: the first in list order counts.
        devices->Set_List_Connect_Terminals({Terminal_Record(5, 0x21, 0x1A, 0x10), Terminal_Record(5, 0x12, 0x23, 0x00),
                                             Terminal_Record(9, 0x4C, 0x77, 0x01)});
        Make_Panel();
        // The marks are shown only while the block is connected; the end of the test checks that
        // they go away again.
        panel->Set_Connected_Relay_Block(true);
        const QList<QPushButton *> buttons = addressButtons();
        // DNLZ is marked green although the list has no record for address 0.
        QCOMPARE(buttons.at(0)->styleSheet(), Border_Green);
        // The tooltip gives the catalogue name with the three codes below it. The second record at
        // address 5 does not appear.
        QCOMPARE(buttons.at(5)->toolTip(), QStringLiteral("GN-RK\n(21 1a 10)"));
        // A terminal the catalogue does not know is named by its codes, shown once.
        QCOMPARE(buttons.at(9)->toolTip(), QStringLiteral("4c 77 01"));
        QCOMPARE(buttons.at(6)->toolTip(), QString());
        QCOMPARE(buttons.at(6)->styleSheet(), Border_None);
        // Type filter off: every terminal matches.
        QCOMPARE(buttons.at(5)->styleSheet(), Border_Green);

        // A type filter of class 1 fails the class-2 terminal at 5.
        w<QCheckBox>("checkBox_ActivateFilterType")->click();
        // These values equal the second record at address 5, so the red border also proves that
        // only the first record is compared.
        spin("spinBox_BYTE_FILTER_CLASS_VERSION")->setValue(0x12);
        spin("spinBox_BYTE_FILTER_TYPE")->setValue(0x23);
        QCOMPARE(buttons.at(5)->styleSheet(), Border_Red);
        QCOMPARE(buttons.at(9)->styleSheet(), Border_Red);
        // Class 2 with any version and type: 5 matches.
        spin("spinBox_BYTE_FILTER_CLASS_VERSION")->setValue(0x20);
        spin("spinBox_BYTE_FILTER_TYPE")->setValue(0x00);
        QCOMPARE(buttons.at(5)->styleSheet(), Border_Green);
        // A characteristic other than 0 is compared exactly: the filter has 0x20 and the terminal
        // 0x10.
        spin("spinBox_BYTE_FILTER_CHARACTERISTIC")->setValue(0x20);
        QCOMPARE(buttons.at(5)->styleSheet(), Border_Red);
        // With the filter off its bytes stay in the script but no longer count for the marks.
        w<QCheckBox>("checkBox_ActivateFilterType")->click();
        QCOMPARE(buttons.at(5)->styleSheet(), Border_Green);

        // A terminal gone after the next refresh leaves its button unmarked.
        devices->Remove_Connect_Terminal(5);
        // The refresh is what redraws the marks from the list. The empty tooltip also shows that
        // the second record at address 5 did not take the place of the first.
        panel->Update_Display();
        QCOMPARE(buttons.at(5)->toolTip(), QString());
        QCOMPARE(buttons.at(5)->styleSheet(), Border_None);
        panel->Set_Connected_Relay_Block(false);
        QCOMPARE(buttons.at(0)->styleSheet(), Border_None);
    }

    // The class box skips the values between 4 and 15 when stepping, in both directions, while
    // steps below 4 are ordinary. It writes the high four bits of the byte, so the version 3
    // beside it has to survive each step: 0x43, 0xF3 and 0x43 again.
    void typeClassSteps()
    {
        Make_Panel();
        w<QCheckBox>("checkBox_ActivateFilterType")->click();
        QSpinBox *cls = spin("spinBox_Class");
        QCOMPARE(cls->value(), 15);
        spin("spinBox_Version")->setValue(3);
        cls->setValue(4);
        QCOMPARE(spin("spinBox_BYTE_FILTER_CLASS_VERSION")->value(), 0x43);
        cls->stepBy(1);
        QCOMPARE(cls->value(), 15);
        QCOMPARE(spin("spinBox_BYTE_FILTER_CLASS_VERSION")->value(), 0xF3);
        QCOMPARE(int(current()->Filter_Type_Value.at(0)), 0xF3);
        cls->stepBy(-1);
        QCOMPARE(cls->value(), 4);
        QCOMPARE(int(current()->Filter_Type_Value.at(0)), 0x43);
        cls->stepBy(-1);
        QCOMPARE(cls->value(), 3);
    }

    void typeList()
    {
        Make_Panel();
        const auto s = current();
        Special_ComboBox *types = box("comboBox_TypeTerminal");
        const QList<Description_Of_Device> catalogue = devices->Get_List_Devices();
        // The list is the catalogue with "<Other type>" in front, so catalogue entry k is list
        // entry k + 1.
        QCOMPARE(types->count(), catalogue.size() + 1);
        QCOMPARE(types->itemText(0), QStringLiteral("<Other type>"));
        QCOMPARE(types->itemData(0, Qt::BackgroundRole).value<QColor>(), QColor(150, 150, 150));
        int gn = -1;
        for (int k = 0; k < catalogue.size(); ++k) {
            if (catalogue.at(k).Name == QLatin1String("GN-RK"))
                gn = k + 1;
        }
        // Index 0 is "<Other type>", so a result above 0 means that GN-RK was found; -1 would be
        // left if the catalogue did not have it.
        QVERIFY(gn > 0);
        QCOMPARE(types->itemText(gn), QStringLiteral("GN-RK (21 1a 10)"));
        // The entry's value packs the three codes into one number, first code highest: 0x21, 0x1A,
        // 0x10 become 0x211A10.
        QCOMPARE(types->itemData(gn, Special_ComboBox::Value_Role).toInt(), 0x211A10);

        w<QCheckBox>("checkBox_ActivateFilterType")->click();
        QVERIFY(s->Filter_By_Type);
        QCOMPARE(w("F_6")->styleSheet(), Style_Group_On);
        QVERIFY(w("F_SettingTypeTerminal")->isEnabled());
        types->setCurrentIndex(gn);
        QCOMPARE(Bytes(s->Filter_Type_Value), QList<int>({0x21, 0x1A, 0x10}));
        QCOMPARE(types->currentIndex(), gn);
        QCOMPARE(spin("spinBox_Class")->value(), 2);
        QCOMPARE(spin("spinBox_Version")->value(), 1);
        QCOMPARE(spin("spinBox_Type")->value(), 0x1A);
        QCOMPARE(spin("spinBox_Characteristic")->value(), 0x10);
        QList<bool> bits;
        for (const char *name : {"checkBox_AlwaysConnect", "checkBox_Sound", "checkBox_ExtPower", "checkBox_Battery"})
            bits << w<QCheckBox>(name)->isChecked();
        // The boxes show the low four bits of the type: 0x1A ends in binary 1010, so two of the
        // four are checked.
        QCOMPARE(bits, QList<bool>({true, false, true, false}));

        // A property box changes the type's low bits; no entry has that type.
        w<QCheckBox>("checkBox_Battery")->click();
        // Battery is bit 0, so 0x1A becomes 0x1B and the other two codes stay.
        QCOMPARE(Bytes(s->Filter_Type_Value), QList<int>({0x21, 0x1B, 0x10}));
        QCOMPARE(types->currentIndex(), 0);
        // Nor has a typed triple: "<Other type>" shows, the record keeps the bytes.
        spin("spinBox_Type")->setValue(0xEE);
        QCOMPARE(Bytes(s->Filter_Type_Value), QList<int>({0x21, 0xEE, 0x10}));
        // Here the list falls back to entry 0 only to show that nothing fits. That must not run
        // the same action as a user choosing "<Other type>", which resets the bytes.
        QCOMPARE(types->currentIndex(), 0);
        panel->sl_Set_Current_Script(s);
        QCOMPARE(Bytes(s->Filter_Type_Value), QList<int>({0x21, 0xEE, 0x10}));

        // The list already stands at 0, and setting the same index again would be no change. Going
        // through a real entry first makes the next line a real choice.
        types->setCurrentIndex(gn);
        types->setCurrentIndex(0);
        // Chosen by the user, "<Other type>" writes the default bytes; 0xF0 is class 15, version
        // 0.
        QCOMPARE(Bytes(s->Filter_Type_Value), QList<int>({0xF0, 0x00, 0x00}));
        QCOMPARE(spin("spinBox_Class")->value(), 15);
        for (const char *name : {"checkBox_AlwaysConnect", "checkBox_Sound", "checkBox_ExtPower", "checkBox_Battery"})
            QVERIFY(!w<QCheckBox>(name)->isChecked());

        w<QCheckBox>("checkBox_ActivateFilterType")->click();
        QVERIFY(!s->Filter_By_Type);
        QCOMPARE(w("F_6")->styleSheet(), Style_Group_Off);
    }

    void channelGroups()
    {
        Make_Panel();
        const auto s = current();
        // Choosing a device group does more than set the state: it also switches the type filter
        // on and fills it with the codes of that device.
        Choose_Group(0x9FF); // GZF-RK
        QCOMPARE(int(s->State_Channel_Value), 0x01);
        QVERIFY(s->Filter_By_Type);
        QVERIFY(w<QCheckBox>("checkBox_ActivateFilterType")->isChecked());
        QCOMPARE(Bytes(s->Filter_Type_Value), QList<int>({0x30, 0x30, 0x10}));
        QCOMPARE(w("F_1")->styleSheet(), Style_Group_On);
        QVERIFY(w("F_NumChannel")->isEnabled());
        QVERIFY(!w("F_StateChannelGZF")->isHidden());
        QCOMPARE(w("F_MainActiveStateChannel")->maximumHeight(), 240);
        QCOMPARE(w<QCheckBox>("checkBox_Btn1")->text(), QStringLiteral("Button 1(ALARM)"));
        QCOMPARE(w<QCheckBox>("checkBox_Btn1")->styleSheet(),
                 QStringLiteral("QCheckBox {background-color:#ef6068;color:#ffffff;}"));
        QVERIFY(w<QRadioButton>("radioButton_Short")->isChecked());
        // A chosen state group counts as use, so the grey is gone.
        QVERIFY(s->Style_Background != Grey_Script);

        // The last checked button stays checked; the press length is bit 7.
        w<QCheckBox>("checkBox_Btn1")->click();
        // A state without any button is not allowed from here, so the click on the only checked
        // box is undone.
        QVERIFY(w<QCheckBox>("checkBox_Btn1")->isChecked());
        QCOMPARE(int(s->State_Channel_Value), 0x01);
        // Button 3 has to be checked before button 1 can be cleared. Button 3 is bit 2 and the
        // long press bit 7, which together give 0x84.
        w<QCheckBox>("checkBox_Btn3")->click();
        w<QCheckBox>("checkBox_Btn1")->click();
        w<QRadioButton>("radioButton_Long")->click();
        QCOMPARE(int(s->State_Channel_Value), 0x84);

        // The sensor group switches the group-made type filter off again.
        Choose_Group(0x1FF);
        QCOMPARE(int(s->State_Channel_Value), 0);
        QCOMPARE(box("comboBox_Dop_ActivateStateChannel")->currentText(), QStringLiteral("Norm"));
        QVERIFY(!box("comboBox_Dop_ActivateStateChannel")->isHidden());
        QVERIFY(w("F_StateChannelGZF")->isHidden());
        // Only the switch is taken back; the type bytes written by the earlier group stay in the
        // script.
        QVERIFY(!s->Filter_By_Type);
        QCOMPARE(Bytes(s->Filter_Type_Value), QList<int>({0x30, 0x30, 0x10}));
        // The value of the entry in the second box is the state byte itself.
        Choose(box("comboBox_Dop_ActivateStateChannel"), 2);
        QCOMPARE(int(s->State_Channel_Value), 2);

        // "Not active" leaves the type filter as it is but forgets who made it.
        Choose_Group(0x3FF); // Kalvor-1-RK
        QCOMPARE(Bytes(s->Filter_Type_Value), QList<int>({0x41, 0x30, 0x11}));
        QVERIFY(s->Filter_By_Type);
        Choose_Group(255);
        QCOMPARE(int(s->State_Channel_Value), 255);
        QCOMPARE(w("F_1")->styleSheet(), Style_Group_Off);
        QVERIFY(!w("F_NumChannel")->isEnabled());
        // The filter came from the group before, yet "Not active" leaves it on. From now on it
        // counts as the user's own.
        QVERIFY(s->Filter_By_Type);
        QCOMPARE(Bytes(s->Filter_Type_Value), QList<int>({0x41, 0x30, 0x11}));
        // A type filter that is on does not by itself make the script count as used.
        QCOMPARE(s->Style_Background, Grey_Script);
        Choose_Group(0x1FF);
        // The same sensor group switched the filter off earlier in this test. Now it stays on,
        // because the panel no longer regards it as made by a group.
        QVERIFY(s->Filter_By_Type);

        // GZF-RK keeps a type filter that already names a GZF-RK version.
        spin("spinBox_BYTE_FILTER_CLASS_VERSION")->setValue(0x34);
        spin("spinBox_BYTE_FILTER_TYPE")->setValue(0x30);
        spin("spinBox_BYTE_FILTER_CHARACTERISTIC")->setValue(0x10);
        Choose_Group(0x9FF);
        // 0x34 differs from the usual 0x30 only in the version, so the group accepts the filter
        // and does not write its own bytes over it.
        QCOMPARE(Bytes(s->Filter_Type_Value), QList<int>({0x34, 0x30, 0x10}));
    }

    void channelSubControls()
    {
        Make_Panel();
        const auto s = current();
        // Counter: four states, two bits.
        Choose_Group(0x5FF);
        QCOMPARE(w("F_MainActiveStateChannel")->maximumHeight(), 171);
        QVERIFY(!w("F_StateChannelCounter")->isHidden() && !w("F_StateChannelCounter_2")->isHidden());
        QCOMPARE(w<QRadioButton>("radioButton_State_4")->text(), QStringLiteral("Counter >= Threshold 2"));
        QCOMPARE(w<QRadioButton>("radioButton_State_4")->styleSheet(), QStringLiteral("color:#ff0000;"));
        // A new group starts at its first state; here both pairs stand at their lower choice.
        QCOMPARE(int(s->State_Channel_Value), 0);
        QCOMPARE(Bytes(s->Filter_Type_Value), QList<int>({0x41, 0x20, 0x00}));
        w<QRadioButton>("radioButton_State_4")->click();
        QCOMPARE(int(s->State_Channel_Value), 2);
        w<QRadioButton>("radioButton_State_2")->click();
        // The radio buttons form two independent pairs. State 4 sets bit 1 and state 2 sets bit 0,
        // so the second click adds to the first: 2 becomes 3.
        QCOMPARE(int(s->State_Channel_Value), 3);
        // GF6-RK switcher: one pair.
        Choose_Group(0x7FF);
        QCOMPARE(w("F_MainActiveStateChannel")->maximumHeight(), 144);
        QVERIFY(w("F_StateChannelCounter_2")->isHidden());
        QCOMPARE(w<QRadioButton>("radioButton_State_2")->text(), QStringLiteral("Closed"));
        // The 3 left by the counter must not carry over into the new group.
        QCOMPARE(int(s->State_Channel_Value), 0);
        // GF6-RK button: transparent boxes.
        Choose_Group(0x8FF);
        QCOMPARE(w<QCheckBox>("checkBox_Btn2")->text(), QStringLiteral("Button 2"));
        QCOMPARE(w<QCheckBox>("checkBox_Btn2")->styleSheet(),
                 QStringLiteral("QCheckBox {background-color: transparent;color:#000000;}"));
        QCOMPARE(Bytes(s->Filter_Type_Value), QList<int>({0x31, 0x10, 0x10}));
        // "Other": the raw byte as typed.
        Choose_Group(0xFFF);
        QVERIFY(!w("F_Other_ChannelState")->isHidden());
        QCOMPARE(int(s->State_Channel_Value), 0x01);
        spin("spinBox_BYTE_STATE_CHANNEL")->setValue(0x47);
        // No rule for buttons or pairs applies in this group, so any byte goes through unchanged.
        QCOMPARE(int(s->State_Channel_Value), 0x47);

        // Channel numbers: a channel counts while its button is unchecked; one always does.
        Choose_Group(0x1FF);
        QCOMPARE(int(s->Filter_Number_Channel), 1);
        w<QPushButton>("pushButton_1Ch")->click();
        QVERIFY(!w<QPushButton>("pushButton_1Ch")->isChecked());
        // Channel 1 was the only one counted, so the click is undone and its button stays
        // unchecked.
        QCOMPARE(int(s->Filter_Number_Channel), 1);
        w<QPushButton>("pushButton_3Ch")->click();
        QCOMPARE(int(s->Filter_Number_Channel), 0x05);
        w<QPushButton>("pushButton_1Ch")->click();
        // With channel 3 added as bit 2, channel 1 can be dropped: 0x05 becomes 0x04.
        QCOMPARE(int(s->Filter_Number_Channel), 0x04);
    }

    void showChannelState_data()
    {
        QTest::addColumn<bool>("byType");
        QTest::addColumn<int>("t0");
        QTest::addColumn<int>("t1");
        QTest::addColumn<int>("t2");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("group");
        // With the type filter off the type bytes are not looked at, so codes that fit a device
        // group still show the sensor group.
        QTest::newRow("sensor") << false << 0x41 << 0x30 << 0x11 << 0x03 << 0x1FF;
        QTest::newRow("sensor without entry") << false << 0xF0 << 0 << 0 << 0x04 << 0xFFF;
        QTest::newRow("Kalvor-1-RK") << true << 0x41 << 0x30 << 0x11 << 0x04 << 0x3FF;
        // One code off from the row above, so no device group fits. State 4 is then looked up
        // among the sensor states, which have no such entry, and "Other" is left.
        QTest::newRow("falls to sensor") << true << 0x41 << 0x30 << 0x12 << 0x04 << 0xFFF;
        QTest::newRow("Kalvor-RK, any characteristic") << true << 0x41 << 0x15 << 0x07 << 0x01 << 0x2FF;
        QTest::newRow("Ambiro-RK") << true << 0x41 << 0x30 << 0x23 << 0x02 << 0x4FF;
        QTest::newRow("Pinvel-RK") << true << 0x26 << 0x1A << 0x4E << 0x03 << 0x6FF;
        QTest::newRow("counter") << true << 0x41 << 0x20 << 0x05 << 0x03 << 0x5FF;
        // The counter uses bits 0 and 1 only. State 4 would set bit 2, which its controls cannot
        // show.
        QTest::newRow("counter bit 2") << true << 0x41 << 0x20 << 0x00 << 0x04 << 0xFFF;
        QTest::newRow("switcher") << true << 0x19 << 0x20 << 0x09 << 0x01 << 0x7FF;
        QTest::newRow("GF6 buttons") << true << 0x31 << 0x10 << 0x10 << 0x06 << 0x8FF;
        // 0x85 is the long press, bit 7, with buttons 1 and 3, bits 0 and 2. Version 4 in 0x34
        // still belongs to the group.
        QTest::newRow("GZF long") << true << 0x34 << 0x30 << 0x10 << 0x85 << 0x9FF;
        QTest::newRow("GZF bit 3") << true << 0x30 << 0x30 << 0x10 << 0x09 << 0xFFF;
        // A press length without a button is a state the page cannot show, so it counts as
        // "Other".
        QTest::newRow("GZF no button") << true << 0x30 << 0x30 << 0x10 << 0x80 << 0xFFF;
        // 255 is tested before the type: the row has valid GZF-RK codes and still shows "Not
        // active".
        QTest::newRow("not active") << true << 0x30 << 0x30 << 0x10 << 0xFF << 0xFF;
    }
    // Checks that the group is worked out from the stored bytes alone, and that working it out
    // leaves those bytes untouched.
    void showChannelState()
    {
        QFETCH(bool, byType);
        QFETCH(int, t0);
        QFETCH(int, t1);
        QFETCH(int, t2);
        QFETCH(int, state);
        QFETCH(int, group);
        Make_Panel();
        // Shown after another script whose page was built for another group.
        Choose_Group(0x9FF);
        // Script 7 is not the one edited above, so its record holds only what is set here. Its
        // fields are written directly, past the controls, which allows states the controls would
        // refuse.
        const auto s = scripts->Get_Script(7);
        s->State_Channel_Value = quint8(state);
        s->Filter_By_Type = byType;
        s->Filter_Type_Value = {quint8(t0), quint8(t1), quint8(t2)};
        s->Filter_Number_Channel = 0x0A;
        // Taken before the script is shown, as the panel's handlers could change the record from
        // the next line on.
        const QByteArray stored = scripts->Get_Dump_Script(s, 10).first;
        panel->sl_Set_Current_Script(s);

        QCOMPARE(box("comboBox_ActivateStateChannel")->currentValue(), group);
        QCOMPARE(spin("spinBox_BYTE_STATE_CHANNEL")->value(), state);
        // The raw byte is offered only when no group can show the state.
        QCOMPARE(w("F_Other_ChannelState")->isHidden(), group != 0xFFF);
        // These two groups show their state in the second box; the other groups use buttons, pairs
        // or the raw byte.
        if (group == 0x3FF || group == 0x1FF)
            QCOMPARE(box("comboBox_Dop_ActivateStateChannel")->currentValue(), state);
        if (group == 0x9FF) {
            QVERIFY(w<QCheckBox>("checkBox_Btn1")->isChecked() && w<QCheckBox>("checkBox_Btn3")->isChecked());
            QVERIFY(w<QRadioButton>("radioButton_Long")->isChecked());
        }
        // State 3 has both bits set, so the upper choice of each pair is checked.
        if (group == 0x5FF)
            QVERIFY(w<QRadioButton>("radioButton_State_2")->isChecked() && w<QRadioButton>("radioButton_State_4")->isChecked());
        // Showing a script never changes its record.
        QCOMPARE(scripts->Get_Dump_Script(s, 10).first.toHex(' '), stored.toHex(' '));
        QCOMPARE(int(s->State_Channel_Value), state);
        QCOMPARE(s->Filter_By_Type, byType);
        QCOMPARE(w<QCheckBox>("checkBox_ActivateFilterType")->isChecked(), byType);
        // A refresh goes over the same controls again and must be as harmless as the first
        // showing.
        panel->Update_Display();
        QCOMPARE(scripts->Get_Dump_Script(s, 10).first.toHex(' '), stored.toHex(' '));
    }

    void wholeScript_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QByteArray>("bytes");
        // The address bytes come last: 0x21 has bits 0 and 5 set, for DNLZ and address 5.
        QTest::newRow("10") << 10
                            << Hex("00 09 00 01 00 00 00 00 00 00 00 00 35 03 07 23 01 01 30 01 01 01 F0 00 00"
                                   " 21 00 00 00 00 00 00 00");
        // The version 6 record is shorter, with four address bytes at the end. Address 5 is 0x10
        // in the first and DNLZ 0x80 in the last of them.
        QTest::newRow("6") << 6 << Hex("00 01 00 01 00 35 03 07 23 01 01 30 01 01 01 F0 00 00 10 00 00 80");
    }
    // Performs the same user actions for both versions, so the two expected records differ only in
    // how each version lays the values out.
    void wholeScript()
    {
        QFETCH(int, version);
        QFETCH(QByteArray, bytes);
        Make_Panel(true, version);
        Choose(box("comboBox_Mode"), 1); // activation
        w<QRadioButton>("radioButton_TacticByEvent")->click();
        Choose_Group(0x1FF);
        Choose(box("comboBox_Dop_ActivateStateChannel"), 1); // alarm
        w<QPushButton>("pushButton_2Ch")->click();
        w<QCheckBox>("checkBox_ActivateTimeFilter")->click();
        Step(w("timeEdit_Begin"), "Button_Hour_Down", 1);
        Step(w("timeEdit_Begin"), "Button_Minute_Up", 7);
        Step(w("timeEdit_End"), "Button_Hour_Up", 1);
        // Thirty minutes down from 0 wrap to 30 and do not take an hour with them, so the end is
        // 01:30, stored as 30 01.
        Step(w("timeEdit_End"), "Button_Minute_Down", 30);
        w<QCheckBox>("checkBox_Mon")->click();
        w<QCheckBox>("checkBox_Sun")->click();
        w<QCheckBox>("checkBox_ActivateFilterAddress")->click();
        addressButtons().at(5)->click();
        addressButtons().at(0)->click();
        QCOMPARE(encoded(version).toHex(' '), bytes.toHex(' '));
        // And the panel shows it back the same.
        panel->sl_Set_Current_Script(scripts->Get_Script(1));
        panel->sl_Set_Current_Script(current());
        // Catches both a write while leaving the script and one while it is loaded again.
        QCOMPARE(encoded(version).toHex(' '), bytes.toHex(' '));
        QCOMPARE(w<Special_TimeEdit>("timeEdit_End")->time(), QTime(1, 30));
        QVERIFY(!addressButtons().at(5)->isChecked());
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the moc output
// has to be included at the end, after the class.
CORVALDE_PROGRAM_TEST_MAIN(TestRelvaneScriptPages, Set_Application_Font)
#include "tst_relvane_script_pages.moc"
