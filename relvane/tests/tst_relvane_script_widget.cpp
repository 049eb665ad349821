/*
 * Drives the script editing panel through its real widgets and checks the script records, row
 * colours, tooltips and title that result. A test builds the panel through the fixture, finds
 * child widgets by object name, then either edits a widget and reads the record, or changes a
 * record and has the panel show it. Panel, script set and title are shared through the fixture,
 * made anew before a test function and dropped after it. Widget lookups therefore need
 * Make_Panel() first, and records changed directly need sl_Set_Current_Script() or
 * Update_Display() before the widgets or colours are compared.
 */
#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidgetItem>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>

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

// Reads the role as the item stores it, so the colour comes back with its alpha. An item without a
// background gives an invalid QColor, which matches none of the expected colours.
QColor Row_Background(const QListWidgetItem *item)
{
    return item->data(Qt::BackgroundRole).value<QColor>();
}
QColor Row_Text(const QListWidgetItem *item)
{
    return item->data(Qt::ForegroundRole).value<QColor>();
}

// The event boxes the panel made in a terminal-state frame, in list order.
QList<QCheckBox *> Boxes(QWidget *frame)
{
    // An empty name matches children of every name, and the direct-children option keeps out boxes
    // nested deeper. Qt returns them in the order they were added to the frame, and the tests use
    // that order to tie an index to a bit.
    return frame->findChildren<QCheckBox *>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

// QObject has to stay the first base because moc requires it. The fixture base supplies the panel,
// the scripts, the title label and the w() lookup that the tests share.
class TestRelvaneScriptWidget : public QObject, Script_Panel_Fixture
{
    Q_OBJECT

    Special_ComboBox *mode() { return w<Special_ComboBox>("comboBox_Mode"); }
    // Any k other than 1 means the second byte, here and in boxes().
    QSpinBox *terminal(int k) { return w<QSpinBox>(k == 1 ? "spinBox_BYTE_STATE_TERMINAL_1" : "spinBox_BYTE_STATE_TERMINAL_2"); }
    QList<QCheckBox *> boxes(int k) { return Boxes(w(k == 1 ? "F_StatesTerminal_1" : "F_StatesTerminal_2")); }

private slots:
    // QtTest runs init() and cleanup() around every test function and every data row, so no row
    // sees records edited by another.
    void init() { Make_Models(); }
    void cleanup() { Drop_All(); }

    void formByteFields()
    {
        // With false the panel has no current script, so the fields still show the form's own
        // initial values and not those of a record.
        Make_Panel(false);
        // The search goes through all nested pages, and the anchored pattern leaves out spin boxes
        // such as spinBox_Class that edit part of a byte or another value.
        const QList<QSpinBox *> spins = panel->findChildren<QSpinBox *>(QRegularExpression(QStringLiteral("^spinBox_BYTE")));
        QCOMPARE(spins.size(), 23);
        for (QSpinBox *spin : spins) {
            QVERIFY2(spin->minimum() == 0 && spin->maximum() == 255, qPrintable(spin->objectName()));
            QCOMPARE(spin->displayIntegerBase(), 16);
            QCOMPARE(spin->prefix(), QStringLiteral("0x"));
            QCOMPARE(spin->alignment(), Qt::AlignCenter);
            // The pages start "Not active" and on 1 January; every other byte is 0.
            const QString name = spin->objectName();
            // The underscore on both sides matters: spinBox_BYTE_DAYOFWEEK has none after DAY, so
            // it is not taken for a day of the month and is expected to be 0.
            const int initial = name == QLatin1String("spinBox_BYTE_STATE_CHANNEL")                             ? 255
                                : name.contains(QLatin1String("_DAY_")) || name.contains(QLatin1String("_MONTH_")) ? 1
                                                                                                                    : 0;
            QVERIFY2(spin->value() == initial, qPrintable(name));
        }
        auto *spin = w<QSpinBox>("spinBox_BYTE_ADDRESS_57_64");
        spin->setValue(255);
        QCOMPARE(spin->text(), QStringLiteral("0xff"));
        // Class and version are limited to four bits each (0 to 15), while the type may use a full
        // byte.
        QCOMPARE(w<QSpinBox>("spinBox_Class")->maximum(), 15);
        QCOMPARE(w<QSpinBox>("spinBox_Version")->maximum(), 15);
        QCOMPARE(w<QSpinBox>("spinBox_Type")->maximum(), 255);
    }

    void formSections()
    {
        Make_Panel(false);
        // setupUi makes the sections in this order, which is also their focus order.
        QStringList made;
        // children() lists objects in the order they were parented. The layout is a child too, and
        // the name prefix filters it out.
        for (QObject *child : w("scrollAreaWidgetContents")->children()) {
            if (child->objectName().startsWith(QLatin1String("F_Main")))
                made << child->objectName();
        }
        QCOMPARE(made, (QStringList{"F_MainActiveStateTerminal", "F_MainActiveStateChannel", "F_MainActiveDopParameter",
                                    "F_MainActiveDateTime", "F_MainParamScript", "F_MainActiveFilterAddress",
                                    "F_MainActiveFilterTypeTerminal"}));
        auto *grid = qobject_cast<QGridLayout *>(w("scrollAreaWidgetContents")->layout());
        QVERIFY(grid);
        // The order on screen differs from the creation order above: F_MainParamScript is made
        // fifth but stands in row 0. A new section has to be placed in both lists.
        const QStringList rows{"F_MainParamScript", "F_MainActiveStateChannel", "F_MainActiveStateTerminal",
                               "F_MainActiveDopParameter", "F_MainActiveDateTime", "F_MainActiveFilterAddress",
                               "F_MainActiveFilterTypeTerminal"};
        for (int r = 0; r < rows.size(); ++r)
            QCOMPARE(grid->itemAtPosition(r, 0)->widget()->objectName(), rows.at(r));
        // Rows 0 to 6 hold the seven sections, and the two spacers follow directly after them.
        QVERIFY(grid->itemAtPosition(7, 0)->spacerItem() && grid->itemAtPosition(8, 0)->spacerItem());
        QCOMPARE(w<QScrollArea>("scroll_main")->widgetResizable(), true);
        // The content keeps its least width and scrolls rather than cut its texts.
        QCOMPARE(w("scrollAreaWidgetContents")->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    }

    // One row per widget: its object name, the frame that must be its direct parent, and its
    // zero-based cell in that frame's grid. The last number is a span, so 1 means a single column.
    void formCells_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("columnSpan");
        QTest::newRow("name") << "lineEdit_Name" << "F_MainParamScript" << 1 << 2 << 1;
        QTest::newRow("mode") << "comboBox_Mode" << "F_MainParamScript" << 3 << 2 << 1;
        QTest::newRow("spacer label") << "label_V_Spacer" << "F_MainParamScript" << 4 << 2 << 1;
        QTest::newRow("tactic") << "F_Tactic" << "F_MainParamScript" << 5 << 2 << 1;
        QTest::newRow("delay") << "comboBox_Delay" << "F_MainParamScript" << 9 << 2 << 1;
        QTest::newRow("channel header") << "F_1" << "F_MainActiveStateChannel" << 0 << 0 << 4;
        QTest::newRow("channel settings") << "F_SettingStateChannel" << "F_MainActiveStateChannel" << 1 << 0 << 4;
        QTest::newRow("channel fold") << "pushButton_ShowMoreStateChannel" << "F_1" << 0 << 0 << 1;
        QTest::newRow("dop state box") << "comboBox_Dop_ActivateStateChannel" << "F_SettingStateChannel" << 2 << 0 << 1;
        QTest::newRow("number frame") << "F_NumChannel" << "F_SettingStateChannel" << 8 << 0 << 1;
        QTest::newRow("button 1") << "checkBox_Btn1" << "F_StateChannelGZF" << 0 << 0 << 2;
        QTest::newRow("long press") << "radioButton_Long" << "F_StateChannelGZF" << 4 << 1 << 1;
        QTest::newRow("channel 4") << "pushButton_4Ch" << "F_NumChannel" << 0 << 8 << 1;
        QTest::newRow("terminal byte 2") << "spinBox_BYTE_STATE_TERMINAL_2" << "F_SettingStateTerminal" << 1 << 1 << 1;
        QTest::newRow("address title") << "label_MainActivateFilterAddress" << "F_5" << 0 << 2 << 1;
        QTest::newRow("address switch") << "checkBox_ActivateFilterAddress" << "F_5" << 0 << 3 << 1;
        QTest::newRow("time end") << "timeEdit_End" << "F_SettingTimeFilter" << 1 << 3 << 1;
        QTest::newRow("date begin") << "dateEdit_Begin" << "F_SettingDateFilter" << 0 << 2 << 1;
        QTest::newRow("raw calendar") << "F_Other_DateTime" << "F_SettingDateTime" << 5 << 0 << 2;
        QTest::newRow("weekday byte") << "spinBox_BYTE_DAYOFWEEK" << "F_Other_DateTime" << 2 << 1 << 4;
        QTest::newRow("hour end") << "spinBox_BYTE_HOUR_END_INTERVAL" << "F_Other_DateTime" << 1 << 2 << 1;
        QTest::newRow("sunday box") << "checkBox_Sun" << "F_Sun" << 0 << 1 << 1;
        QTest::newRow("sunday frame") << "F_Sun_Name" << "F_DayOfWeek" << 1 << 6 << 1;
        QTest::newRow("address 41-48") << "spinBox_BYTE_ADDRESS_41_48" << "F_Other_Address" << 1 << 2 << 1;
        QTest::newRow("addresses") << "F_SettingAddresses" << "F_SettingFilterAddress" << 1 << 0 << 2;
        QTest::newRow("type bits") << "F_TypeBit" << "F_SettingTypeTerminal" << 4 << 0 << 1;
        QTest::newRow("characteristic") << "spinBox_Characteristic" << "F_TypeByte" << 1 << 5 << 1;
        QTest::newRow("battery") << "checkBox_Battery" << "F_TypeBit" << 1 << 3 << 1;
        QTest::newRow("filter type byte") << "spinBox_BYTE_FILTER_TYPE" << "F_Other_TypeTerminal" << 0 << 1 << 1;
    }
    void formCells()
    {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        Make_Panel(false);
        // The temporary byte array lives until the end of this statement, which keeps the pointer
        // valid during the lookup.
        QWidget *widget = w(name.toLatin1().constData());
        QCOMPARE(widget->parentWidget()->objectName(), parent);
        auto *grid = qobject_cast<QGridLayout *>(widget->parentWidget()->layout());
        QVERIFY(grid);
        // If the widget is not in the grid, indexOf() gives -1 and getItemPosition() leaves these
        // values alone, so row -1 fails the comparison. The row span is fetched only because the
        // call needs it.
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(widget), &row, &column, &rowSpan, &columnSpan);
        QTEST(row, "row");
        QTEST(column, "column");
        QTEST(columnSpan, "columnSpan");
    }

    void formInitialState()
    {
        Make_Panel(false);
        // The casts prove that the form creates the derived widget classes and not the plain Qt
        // ones; a plain widget would give null here.
        QVERIFY(qobject_cast<Special_ComboBox *>(w("comboBox_TypeTerminal")));
        QVERIFY(qobject_cast<Special_TimeEdit *>(w("timeEdit_Begin")));
        QVERIFY(qobject_cast<Special_DateEdit *>(w("dateEdit_End")));
        QVERIFY(!w("F_SettingTimeFilter")->isEnabled());
        // Two radio buttons for the counter are checked at the same time, which is only possible
        // when they belong to different exclusive groups.
        for (const char *name : {"radioButton_TacticByState", "radioButton_Short", "radioButton_State_1", "radioButton_State_4"})
            QVERIFY2(w<QRadioButton>(name)->isChecked(), name);
        for (const char *name : {"pushButton_1Ch", "pushButton_2Ch", "pushButton_3Ch", "pushButton_4Ch"}) {
            QVERIFY(w<QPushButton>(name)->isCheckable());
            QVERIFY(!w<QPushButton>(name)->isChecked());
        }
        // The trailing space belongs to the text and is compared exactly.
        QCOMPARE(w<QCheckBox>("checkBox_Btn1")->text(), QStringLiteral("Button 1 "));
        // Equal minimum and maximum fix the height of this section at 210.
        QCOMPARE(w("F_MainParamScript")->minimumHeight(), 210);
        QCOMPARE(w("F_MainParamScript")->maximumHeight(), 210);
        for (const char *header : {"F_1", "F_2", "F_3", "F_4", "F_5", "F_6"})
            QCOMPARE(w(header)->maximumHeight(), 33);
        QCOMPARE(w<QLineEdit>("lineEdit_Name")->maxLength(), 32);

        // The two counter pairs are independent groups.
        w<QRadioButton>("radioButton_State_3")->setChecked(true);
        // Checking State_3 releases State_4, its partner, but must leave State_1 of the other pair
        // checked.
        QVERIFY(!w<QRadioButton>("radioButton_State_4")->isChecked());
        QVERIFY(w<QRadioButton>("radioButton_State_1")->isChecked());
    }

    void panelSetup()
    {
        // Without an argument the fixture also makes script 0 the current one, so edits in the
        // panel reach its record.
        Make_Panel();
        QCOMPARE(panel->minimumHeight(), 100);
        // The panel's sheet is put together from parts, and this pins which part comes first and
        // which last.
        QVERIFY(panel->styleSheet().startsWith(Style_Scroll_Bars));
        QVERIFY(panel->styleSheet().endsWith(Style_Check_Box_Indicators));
        QCOMPARE(w("F_MainActiveStateTerminal")->styleSheet(),
                 QStringLiteral("QFrame {background-color:rgb(215,233,253);} QFrame#F_MainActiveStateTerminal "
                                "{border: 1px solid rgb(0,0,0);} QFrame#F_2 {border: 0px;}"));
        QCOMPARE(w("F_SettingDateTime")->styleSheet(), QStringLiteral("QFrame#F_SettingDateTime {border-top: 1px solid rgb(0,0,0);}"));
        QCOMPARE(w<QLabel>("label_MainActivateStateChannel")->text(), QString::fromUtf8("С h a n n e l ' s  s t a t e"));
        // The first letter is the Cyrillic U+0421, which looks the same as a Latin C. Checking the
        // code point catches an edit that swaps the two unnoticed.
        QCOMPARE(w<QLabel>("label_MainActivateStateChannel")->text().at(0).unicode(), ushort(0x0421));
        QCOMPARE(w<QLabel>("label_MainActivateDateTime")->text().at(0).unicode(), ushort(0x0421));
        QCOMPARE(w<QLabel>("label_MainActivateStateTerminal")->text(), QStringLiteral("T e r m i n a l ' s  s t a t e"));
        QCOMPARE(w<QLabel>("title_Name")->text(), QStringLiteral("Name:"));
        QCOMPARE(w<QLabel>("title_Sun")->text(), QStringLiteral("SUN"));
        QVERIFY(w<QLabel>("label_MainActivateStateTerminal")->font().bold());
        QVERIFY(!w<QLabel>("title_Name")->font().bold());
        QCOMPARE(w<QLabel>("title_Name")->font().pixelSize(), 15);
        QVERIFY(w("F_MainActiveDopParameter")->isHidden());
        QVERIFY(!w("F_SettingStateTerminal")->isHidden());
        QCOMPARE(w<QPushButton>("pushButton_ShowMoreStateTerminal")->styleSheet(), Button_Style);
        // The raw byte fields exist but stay hidden until a Ctrl+click on the section title, which
        // eventFilter() covers.
        QVERIFY(terminal(1)->isHidden() && terminal(2)->isHidden());
        // The header uses the off style because both terminal bytes of a fresh script are 0.
        QCOMPARE(w("F_2")->styleSheet(), Style_Group_Off);

        // Mode, duration and delay boxes: every option and the hidden fallback.
        QCOMPARE(mode()->count(), scripts->Get_List_Mode()->size() + 1);
        QCOMPARE(w<Special_ComboBox>("comboBox_Duration")->count(), scripts->Get_List_Duration()->size() + 1);
        QCOMPARE(w<Special_ComboBox>("comboBox_Delay")->count(), scripts->Get_List_Delay()->size() + 1);
        QVERIFY(mode()->popupList()->isRowHidden(mode()->fallbackIndex()));

        // Terminal-state boxes: one per single-bit option, box k standing for bit 7 - k.
        const QList<QCheckBox *> first = boxes(1);
        QCOMPARE(first.size(), 8);
        QCOMPARE(first.at(1)->text(), QStringLiteral("The case is opened"));
        QCOMPARE(first.at(6)->text(), QStringLiteral("In.\"S1\" (DNLZ) is open"));
        // Boxes 0 and 7 stand for 0x80 and 0x01, which have no event in the first list. They are
        // made all the same, so that the index still gives the bit, and then hidden.
        QVERIFY(first.at(0)->isHidden() && first.at(7)->isHidden());
        QVERIFY(!first.at(1)->isHidden());
        QCOMPARE(first.at(1)->styleSheet(), QStringLiteral("QCheckBox {color: #000000; background-color: #ffff69;}"));
        // Eight boxes less the two hidden ones leave six rows of 29, so the frame is 174 high.
        QCOMPARE(w("F_StatesTerminal_1")->minimumHeight(), 29 * 6);
        // Box 4 is bit 3, or 0x08. This text also starts with the Cyrillic letter.
        QCOMPARE(boxes(2).at(4)->text(), QString::fromUtf8("Сonnection"));
    }

    void chooseMode()
    {
        Make_Panel();
        const auto script = scripts->Get_Script(0);
        const Script_Option_List options = scripts->Get_List_Mode();
        // A combo box reports only a change of index. The box starts at 0, so counting down makes
        // the first step a real change, while counting up would begin with one that does nothing.
        for (int k = options->size() - 1; k >= 0; --k) {
            mode()->setCurrentIndex(k);
            QCOMPARE(int(script->Mode_Value), int(options->at(k).Code));
        }
        QCOMPARE(script->Item_All_Scripts->toolTip(), scripts->Get_Description_Script(0, 10));

        // Not in use: grey whatever the mode.
        mode()->setCurrentIndex(5);
        // Index and code differ: the option at index 5 has code 7, and it is the code that goes
        // into the record.
        QCOMPARE(int(script->Mode_Value), 7);
        QCOMPARE(script->Style_Background, QStringLiteral("background-color: rgb(220,220,220);"));
        QCOMPARE(Row_Background(script->Item_All_Scripts), QColor(220, 220, 220, 150));

        // In use (a terminal event): the colour of mode 7 at once.
        terminal(1)->setValue(0x40);
        // The box already stands at index 5, so it has to leave it and come back to fire another
        // change.
        mode()->setCurrentIndex(0);
        mode()->setCurrentIndex(5);
        QCOMPARE(script->Style_Background, QStringLiteral("background-color: rgb(239, 96, 104);"));
        QCOMPARE(script->Style_Text, QStringLiteral("color: white;"));
        for (const QListWidgetItem *item : {script->Item_All_Scripts, script->Item_Activated_Scripts}) {
            // List rows take a translucent colour of their own (alpha 150), not the one from the
            // style sheet text above, so both have to be kept in step for a mode.
            QCOMPARE(Row_Background(item), QColor(255, 0, 0, 150));
            QCOMPARE(Row_Text(item), QColor(Qt::white));
        }
        QCOMPARE(title->styleSheet(), QStringLiteral("color: white;background-color: rgb(239, 96, 104);"));
        QCOMPARE(w("scrollAreaWidgetContents")->styleSheet(),
                 QStringLiteral("QWidget#scrollAreaWidgetContents {color: white;background-color: rgb(239, 96, 104);}"));
        // Another script, not in use, stays grey.
        QCOMPARE(scripts->Get_Script(1)->Style_Background, QStringLiteral("background-color: rgb(220,220,220);"));
    }

    void modeColours_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("inUse");
        QTest::addColumn<QString>("background");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("row");
        QTest::addColumn<QColor>("rowText");
        const QColor black(Qt::black);
        QTest::newRow("0") << 0 << true << "background-color: rgb(255,255,255);" << "color: black;" << QColor(255, 255, 255, 150) << black;
        QTest::newRow("1") << 1 << true << "background-color: rgb(89, 246, 114);" << "color: black;" << QColor(0, 255, 17, 150) << black;
        QTest::newRow("3") << 3 << true << "background-color: rgb(255, 255, 105);" << "color: black;" << QColor(255, 255, 0, 150) << black;
        QTest::newRow("6") << 6 << true << "background-color: rgb(255, 164, 105);" << "color: black;" << QColor(255, 100, 0, 150) << black;
        QTest::newRow("7") << 7 << true << "background-color: rgb(239, 96, 104);" << "color: white;" << QColor(255, 0, 0, 150) << QColor(Qt::white);
        // Codes 5 and 200 are not in the mode list. Both get the same warning colours, orange for
        // the panel and magenta for the rows.
        QTest::newRow("5") << 5 << true << "background-color: rgb(255,100,0);" << "color: black;" << QColor(Qt::magenta) << black;
        QTest::newRow("200") << 200 << true << "background-color: rgb(255,100,0);" << "color: black;" << QColor(Qt::magenta) << black;
        // Lack of use wins over the mode: the red of mode 7 gives way to grey, and the text goes
        // back to black.
        QTest::newRow("7 not in use") << 7 << false << "background-color: rgb(220,220,220);" << "color: black;" << QColor(220, 220, 220, 150) << black;
    }
    void modeColours()
    {
        QFETCH(int, mode);
        QFETCH(bool, inUse);
        Make_Panel();
        // Each condition of "in use" on a script of its own.
        const auto s = scripts->Get_Script(10);
        s->Mode_Value = quint8(mode);
        // Channel state 255 means not active, whereas 0 is a real state, so 0 alone is enough to
        // put the script in use.
        s->State_Channel_Value = inUse ? 0 : 255;
        // Script 10 is not the current one, so this also shows that Update_Display() recolours
        // scripts beyond the one on the panel.
        panel->Update_Display();
        QTEST(s->Style_Background, "background");
        QTEST(s->Style_Text, "text");
        QTEST(Row_Background(s->Item_All_Scripts), "row");
        QTEST(Row_Background(s->Item_Activated_Scripts), "row");
        QTEST(Row_Text(s->Item_Activated_Scripts), "rowText");
        // The checks below would each put a script in use, so they make no sense for the grey row.
        if (!inUse)
            return;
        // The reset clears the condition set by the previous call, so each call tests one
        // condition by itself. The result is compared with script 10, which is in use through its
        // channel state. A failed QCOMPARE leaves only this lambda, not the test function.
        const auto check = [&](const std::function<void(st_Script_Info &)> &use) {
            const auto other = scripts->Get_Script(11);
            other->Reset_Values();
            other->Mode_Value = quint8(mode);
            use(*other);
            panel->Update_Display();
            QCOMPARE(other->Style_Background, s->Style_Background);
        };
        check([](st_Script_Info &x) { x.State_Terminal_Value_2 = 1; });
        check([](st_Script_Info &x) { x.Filter_By_Time = true; });
        check([](st_Script_Info &x) { x.Filter_By_Date = true; });
        check([](st_Script_Info &x) { x.Filter_By_DayOfWeek = 0x40; });
    }

    void typeName()
    {
        Make_Panel();
        panel->sl_Set_Current_Script(scripts->Get_Script(3));
        auto *edit = w<QLineEdit>("lineEdit_Name");
        edit->clear();
        // Real key events are needed here, since they follow the path of a user's edit, and the
        // record, title and both rows must be up to date after the last key.
        QTest::keyClicks(edit, QStringLiteral("Pump"));
        const auto s = scripts->Get_Script(3);
        QCOMPARE(s->Name, QStringLiteral("Pump"));
        QCOMPARE(title->text(), QStringLiteral("Parameters of script №4. Pump"));
        // Rows number the scripts from 1 and pad the number to two places after a leading space,
        // so index 3 reads "  4." and index 9 reads " 10.".
        QCOMPARE(s->Item_All_Scripts->text(), QStringLiteral("  4. Pump"));
        QCOMPARE(s->Item_Activated_Scripts->text(), QStringLiteral("  4. Pump"));
        QCOMPARE(s->Item_All_Scripts->toolTip(), scripts->Get_Description_Script(3, 10));
        QVERIFY(s->Item_All_Scripts->toolTip().contains(QStringLiteral("Pump")));

        // The field holds at most 32 characters: four from "Pump" leave room for 28, and the other
        // 12 key presses are dropped.
        QTest::keyClicks(edit, QString(40, QLatin1Char('x')));
        QCOMPARE(s->Name.size(), 32);
        QCOMPARE(title->text(), QStringLiteral("Parameters of script №4. ") + s->Name);

        // Script 9: the number takes both places.
        panel->sl_Set_Current_Script(scripts->Get_Script(9));
        QCOMPARE(edit->text(), QStringLiteral("Script"));
        // Loading a name leaves the cursor at its end, so Backspace removes the last letter and
        // "Script" becomes "Scrip".
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(scripts->Get_Script(9)->Item_All_Scripts->text(), QStringLiteral(" 10. Scrip"));
        // Editing script 9 must not touch the name typed earlier for script 3.
        QCOMPARE(scripts->Get_Script(3)->Name.size(), 32);
    }

    void versions_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("oldFormat");
        QTest::addColumn<bool>("inputs1");
        QTest::addColumn<bool>("inputs2");
        // Versions 6 and 9 hide the whole second frame, yet inputs2 is true for them. isHidden()
        // reports a widget's own flag and not that of its parent, so the boxes inside still count
        // as not hidden.
        QTest::newRow("6") << 6 << true << false << true;
        QTest::newRow("9") << 9 << true << false << true;
        QTest::newRow("101") << 101 << false << false << false;
        QTest::newRow("10") << 10 << false << true << true;
        QTest::newRow("98") << 98 << false << true << true;
    }
    void versions()
    {
        QFETCH(int, version);
        QFETCH(bool, oldFormat);
        QFETCH(bool, inputs1);
        QFETCH(bool, inputs2);
        Make_Panel();
        // The version is set first and the display updated after it, so the widgets and tooltips
        // are compared in the state that belongs to the new version.
        panel->Set_Version_Scripts(version);
        panel->Update_Display();
        // The row is hidden in the popup, not removed. The text stays at index 4, so the option
        // after it keeps its index too.
        QCOMPARE(mode()->itemText(4), QStringLiteral("Trigger"));
        QCOMPARE(mode()->popupList()->isRowHidden(4), oldFormat);
        QCOMPARE(w("title_Tactic")->isHidden(), oldFormat);
        QCOMPARE(w("F_Tactic")->isHidden(), oldFormat);
        QCOMPARE(w("label_V_Spacer")->isHidden(), oldFormat);
        QCOMPARE(w("F_StatesTerminal_2")->isHidden(), oldFormat);
        // Boxes 5 and 6 are bits 0x04 and 0x02, the two inputs whose display depends on the
        // version. Box 4 below serves as a control, as it is shown for all of them.
        for (int k : {5, 6}) {
            QCOMPARE(boxes(1).at(k)->isHidden(), !inputs1);
            QCOMPARE(boxes(2).at(k)->isHidden(), !inputs2);
        }
        QVERIFY(!boxes(1).at(4)->isHidden());
        QCOMPARE(scripts->Get_Script(5)->Item_All_Scripts->toolTip(), scripts->Get_Description_Script(5, version));
    }

    void terminalPage()
    {
        Make_Panel();
        const auto s = scripts->Get_Script(0);
        terminal(1)->setValue(0x42);
        QCOMPARE(int(s->State_Terminal_Value_1), 0x42);
        QList<bool> checked;
        for (QCheckBox *box : boxes(1))
            checked << box->isChecked();
        // 0x42 is 0100 0010, so bits 6 and 1 are set; with box k for bit 7 - k, these are boxes 1
        // and 6.
        QCOMPARE(checked, (QList<bool>{false, true, false, false, false, false, true, false}));
        QCOMPARE(w("F_2")->styleSheet(), Style_Group_On);
        QCOMPARE(s->Style_Background, QStringLiteral("background-color: rgb(255,255,255);"));
        QCOMPARE(s->Item_All_Scripts->toolTip(), scripts->Get_Description_Script(0, 10));

        // Bits without a box stay in the record until a box is clicked.
        terminal(1)->setValue(0xC1);
        // 0xC1 sets 0x80, 0x40 and 0x01, so the hidden boxes 0 and 7 become checked along with box
        // 1.
        terminal(2)->setValue(0x08);
        QCOMPARE(int(s->State_Terminal_Value_1), 0xC1);
        QVERIFY(boxes(1).at(0)->isChecked() && boxes(1).at(7)->isChecked());
        boxes(1).at(2)->click();
        // A click rebuilds the byte from the boxes on offer: 0x40 stays, box 2 adds 0x20, and 0x80
        // and 0x01 are lost, so 0xC1 becomes 0x60. The spin box has to follow.
        QCOMPARE(int(s->State_Terminal_Value_1), 0x60);
        QCOMPARE(terminal(1)->value(), 0x60);
        QCOMPARE(int(s->State_Terminal_Value_2), 0x08);
        // Input boxes hidden for the version lose their bits on a click too.
        boxes(2).at(6)->click();
        // Box 6 adds 0x02 to the 0x08 already there, giving 0x0A.
        QCOMPARE(int(s->State_Terminal_Value_2), 0x0A);
        panel->Set_Version_Scripts(101);
        panel->Update_Display();
        boxes(2).at(4)->click();
        // Version 101 hides box 6. Unchecking box 4 removes 0x08, and the rebuild also drops the
        // hidden 0x02, so nothing remains of 0x0A.
        QCOMPARE(int(s->State_Terminal_Value_2), 0x00);
        // The header covers both bytes, and the first one still holds 0x60. Only when that is
        // cleared too does the header go off and the script turn grey.
        QCOMPARE(w("F_2")->styleSheet(), Style_Group_On);

        terminal(1)->setValue(0);
        QCOMPARE(w("F_2")->styleSheet(), Style_Group_Off);
        QCOMPARE(s->Style_Background, QStringLiteral("background-color: rgb(220,220,220);"));

        // Showing another script sets the boxes from its record.
        scripts->Get_Script(2)->State_Terminal_Value_2 = 0x40;
        // The record was changed directly, which no widget notices; selecting the script is what
        // loads it into the boxes.
        panel->sl_Set_Current_Script(scripts->Get_Script(2));
        QVERIFY(boxes(2).at(1)->isChecked());
        QCOMPARE(w("F_2")->styleSheet(), Style_Group_On);
        // Setting the boxes for script 2 must not be taken for an edit and written to script 0,
        // which was current until then.
        QCOMPARE(int(s->State_Terminal_Value_2), 0);
    }

    void eventFilter()
    {
        Make_Panel();
        QWidget *label = w("label_MainActivateStateTerminal");
        QWidget *settings = w("F_SettingStateTerminal");
        QTest::mouseClick(label, Qt::LeftButton);
        QVERIFY(settings->isHidden());
        QTest::mouseClick(label, Qt::LeftButton);
        QVERIFY(!settings->isHidden());

        // With Ctrl held the same label toggles the raw byte fields and leaves the section's fold
        // as it is.
        QTest::mouseClick(label, Qt::LeftButton, Qt::ControlModifier);
        QVERIFY(!terminal(1)->isHidden() && !terminal(2)->isHidden());
        QVERIFY(!settings->isHidden());
        QTest::mouseClick(label, Qt::LeftButton, Qt::ControlModifier);
        QVERIFY(terminal(1)->isHidden());

        QWidget *name = w("title_Name");
        // Sends the tooltip event itself, with no waiting for a hover, and returns the text that
        // the widget has after the event has been handled.
        const auto tip = [&] {
            QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), name->mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(name, &help);
            return name->toolTip();
        };
        QCOMPARE(tip(), QString());
        QTest::mouseClick(name, Qt::LeftButton, Qt::ControlModifier); // Ctrl alone: nothing
        QCOMPARE(tip(), QString());
        QTest::mouseClick(name, Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier);
        // The dump is a pair: first holds the encoded bytes, second the readable text used for the
        // tooltip.
        const QString dump = scripts->Get_Dump_Script(scripts->Get_Script(0), 10).second;
        QVERIFY(!dump.isEmpty());
        QCOMPARE(tip(), dump);
        panel->Set_Version_Scripts(6);
        // Setting the version is enough here with no display update, because the next tooltip
        // event brings the text for the new version.
        QCOMPARE(tip(), scripts->Get_Dump_Script(scripts->Get_Script(0), 6).second);
        QTest::mouseClick(name, Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier);
        // Switching the dump off clears the tooltip at once, before any further event.
        QCOMPARE(name->toolTip(), QString());
        QCOMPARE(tip(), QString());
    }

    void unknownCodes()
    {
        Make_Panel();
        const auto s = scripts->Get_Script(4);
        s->Mode_Value = 5;
        s->Duration_Value = 200;
        s->Delay_Value = 7;
        panel->sl_Set_Current_Script(s);
        // Codes missing from the lists appear in hexadecimal through the fallback row: 5 as 0x05
        // and 200 as 0xc8.
        QCOMPARE(mode()->currentText(), QStringLiteral("0x05"));
        QCOMPARE(w<Special_ComboBox>("comboBox_Duration")->currentText(), QStringLiteral("0xc8"));
        QCOMPARE(w<Special_ComboBox>("comboBox_Delay")->currentValue(), 7);
        // Showing an unknown code must not replace it with a listed one, neither on selection nor
        // on a later update. It goes only when the user picks another option.
        QCOMPARE(int(s->Mode_Value), 5);
        QCOMPARE(int(s->Duration_Value), 200);
        panel->Update_Display();
        QCOMPARE(int(s->Mode_Value), 5);
        mode()->setCurrentIndex(1);
        QCOMPARE(int(s->Mode_Value), 1);
    }

    void noCurrentScript()
    {
        Make_Panel(false);
        QTest::keyClicks(w<QLineEdit>("lineEdit_Name"), QStringLiteral("abc"));
        mode()->setCurrentIndex(3);
        w<Special_ComboBox>("comboBox_Delay")->setCurrentIndex(2);
        w<QRadioButton>("radioButton_TacticByEvent")->click();
        terminal(1)->setValue(0x40);
        // With no current script, edits have nowhere to go. All 32 records are checked, so a write
        // to script 0 or to any other by default would show up.
        for (int k = 0; k < 32; ++k) {
            const auto s = scripts->Get_Script(k);
            QCOMPARE(s->Name, QStringLiteral("Script"));
            QVERIFY(s->Mode_Value == 0 && s->Delay_Value == 0 && s->Tactic_Value == 0 && s->State_Terminal_Value_1 == 0);
        }
        QCOMPARE(title->text(), QString());
        // Nothing is compared after these two calls; they only have to cope with having no current
        // script.
        panel->Update_Display();
        panel->Set_Connected_Relay_Block(true);
    }

    void tacticAndTiming()
    {
        Make_Panel();
        const auto s = scripts->Get_Script(0);
        w<QRadioButton>("radioButton_TacticByEvent")->click();
        QCOMPARE(int(s->Tactic_Value), 1);
        w<QRadioButton>("radioButton_TacticByState")->click();
        QCOMPARE(int(s->Tactic_Value), 0);
        // This selects by code, while the delay below is selected by index; for delay 3 both are
        // the same number.
        w<Special_ComboBox>("comboBox_Duration")->setCurrentValue(20);
        QCOMPARE(int(s->Duration_Value), 20);
        w<Special_ComboBox>("comboBox_Delay")->setCurrentIndex(3);
        QCOMPARE(int(s->Delay_Value), 3);

        // Showing a script sets tactic and channel buttons without writing the record.
        const auto other = scripts->Get_Script(1);
        other->Tactic_Value = 1;
        other->Filter_Number_Channel = 0x05;
        panel->sl_Set_Current_Script(other);
        QVERIFY(w<QRadioButton>("radioButton_TacticByEvent")->isChecked());
        QList<bool> checked;
        for (const char *name : {"pushButton_1Ch", "pushButton_2Ch", "pushButton_3Ch", "pushButton_4Ch"})
            checked << w<QPushButton>(name)->isChecked();
        QCOMPARE(checked, (QList<bool>{false, true, false, true}));
        // The duration of 20 set for script 0 must not be carried over into script 1 when the
        // panel switches.
        QCOMPARE(int(other->Duration_Value), 0);
    }
};

// The class is declared with Q_OBJECT in a .cpp file, so the generated .moc has to be included
// after it, as the line below does.
CORVALDE_PROGRAM_TEST_MAIN(TestRelvaneScriptWidget, Set_Application_Font)
#include "tst_relvane_script_widget.moc"
