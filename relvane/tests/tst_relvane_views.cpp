// The device tree and the central widget over the real device and script models,
// wired as the main window wires them, driven by mouse and keys where the user acts.
#include <QCheckBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>

#include "relvane/data/database.h"
#include "relvane/data/device_outputs_model.h"
#include "relvane/scripts/full_info_about_script.h"
#include "relvane/ui/central_main_widget.h"
#include "relvane/ui/relvane_services.h"
#include "relvane/ui/tree_devices_widget.h"
#include "testing/support/signalwait.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"

using corvalde::testing::settle;
using corvalde::testing::TempFolder;
using corvalde::testing::uniqueName;

using Device = QSharedPointer<st_Executive_Device_Info>;
using Output = QSharedPointer<st_Executive_Output_Info>;

// Lets a QVariant carry these pointers, so that the tests can read them back from a QSignalSpy
// with value<>().
Q_DECLARE_METATYPE(QSharedPointer<st_Script_Info>)
Q_DECLARE_METATYPE(QSharedPointer<st_Executive_Device_Info>)
Q_DECLARE_METATYPE(QSharedPointer<st_Executive_Output_Info>)

namespace {
// Terminal records as the coordinator reports them: address, three bytes, class and
// version, type, characteristic.
const QByteArray Two_Outputs = QByteArray::fromHex("05000000214120"); // Sonveth-RK: Sound, Light
// The first byte is the address, and the tests fetch the terminal by it: Get_Device(5) for the
// record above, Get_Device(6) for this one.
const QByteArray One_Output = QByteArray::fromHex("06000000213110");  // Sonveth-T-RK: Light

// Brings a record's quint8 list to the type of rows(), so both can be compared with the same kind
// of expected list.
QList<int> ints(const QList<quint8> &list)
{
    QList<int> out;
    for (const quint8 v : list)
        out << v;
    return out;
}
} // namespace

// Runs a new set of model, scripts, tree and central widget for each test function and data row.
// The widgets of a device or output hang on its record in the model, so tests reach labels, frames
// and buttons through Get_Device() and Get_Output(). Device 0 is there from the start; terminals
// appear through addTerminal(). Indexes count from 0, while the titles on screen count outputs
// from 1.
class TestRelvaneViews : public QObject
{
    Q_OBJECT

    QScopedPointer<TempFolder> tmp;
    // Shared by the scripts, the tree and the central widget: a change made in the record here is
    // seen by them all, though a widget shows it only after its update call.
    QSharedPointer<Device_Outputs_Model> model;
    QSharedPointer<Full_Info_About_Script> scripts;
    QScopedPointer<Tree_Devices_Widget> tree;
    QScopedPointer<Central_Main_Widget> central;

    // Finds a widget by object name at any depth. A wrong name ends the whole program through
    // qFatal(), so callers need no null check, but renaming a widget in the form breaks the tests
    // at run time and not at compile time.
    template <typename T>
    T *child(QWidget *parent, const char *name)
    {
        T *w = parent->findChild<T *>(QLatin1String(name));
        if (!w)
            qFatal("no child %s", name);
        return w;
    }
    QListWidget *allList() { return child<QListWidget>(central.data(), "listWidgetAllScript"); }
    QListWidget *activeList() { return child<QListWidget>(central.data(), "listWidgetActivateScript"); }
    QTableWidget *logger() { return child<QTableWidget>(central.data(), "tableLogger"); }
    QPushButton *button(const char *name) { return child<QPushButton>(central.data(), name); }

    // The record must be known to the model before names can be applied, and the tree shows the
    // terminal only after Update_Tree(). The first check leaves only this helper when it fails.
    void addTerminal(const QByteArray &record)
    {
        const Description_Of_Device *t = model->Add_Connect_Terminal(record);
        QVERIFY(t);
        model->Apply_Names_Terminal(*t);
        tree->Update_Tree();
    }

    // Rows of a script list as script indexes.
    QList<int> rows(QListWidget *list)
    {
        // Rows and script indexes differ as soon as a list is reordered, so the index is asked for
        // item by item.
        QList<int> out;
        for (int r = 0; r < list->count(); ++r)
            out << scripts->Get_Index_Script_By_Item(list->item(r));
        return out;
    }
    // The result follows the order of the rows, not the order of selection, and includes selected
    // rows that are hidden.
    QList<int> selectedScripts(QListWidget *list)
    {
        QList<int> out;
        for (int r = 0; r < list->count(); ++r)
            if (list->item(r)->isSelected())
                out << scripts->Get_Index_Script_By_Item(list->item(r));
        return out;
    }
    // Sends a real mouse click, with the selection rules the user meets. visualItemRect() is in
    // viewport coordinates, so the click goes to the viewport, and the row must be visible for its
    // centre to hit.
    void clickRow(QListWidget *list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QRect rect = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, rect.center());
    }
    // The new rows first: a selection left empty on the way would be restored.
    void selectRows(QListWidget *list, const QList<int> &selected)
    {
        // Selecting through the items works for hidden rows as well, which a click could not
        // reach; addAlreadyActive() depends on that.
        for (const int r : selected)
            list->item(r)->setSelected(true);
        for (int r = 0; r < list->count(); ++r)
            if (!selected.contains(r))
                list->item(r)->setSelected(false);
    }
    // The two script lists follow each other with a delay; three intervals and a margin let a
    // pending step finish before the next action.
    void waitSync() { settle(3 * Central_Main_Widget::Interval_Sync + 20); }

    // Follows the tree's selection, which init() sets to output 0 of device 0.
    Output current_output() { return model->Get_Output(quint8(tree->Get_Current_Device()), quint8(tree->Get_Current_Output())); }

private slots:
    // Registers the types under the names used in the signal signatures. Without that, QSignalSpy
    // could not record the arguments.
    void initTestCase()
    {
        qRegisterMetaType<QSharedPointer<st_Script_Info>>();
        qRegisterMetaType<QSharedPointer<st_Executive_Device_Info>>();
        qRegisterMetaType<QSharedPointer<st_Executive_Output_Info>>();
    }

    // The model comes first because the other three are built on it. The connections are made
    // before Select_Output(), so that the central widget hears of the first selection.
    void init()
    {
        tmp.reset(new TempFolder);
        // The settings file lies in a temporary folder of its own, so nothing saved by one test
        // reaches the next.
        model.reset(new Device_Outputs_Model(false, tmp->filePath(QStringLiteral("Setting_ZOD"))));
        scripts.reset(new Full_Info_About_Script(model));
        tree.reset(new Tree_Devices_Widget(nullptr, model));
        central.reset(new Central_Main_Widget(nullptr, scripts, model));
        connect(tree.data(), &Tree_Devices_Widget::sig_Set_Current_Output, central.data(),
                &Central_Main_Widget::sl_Set_Current_Output);
        connect(tree.data(), &Tree_Devices_Widget::sig_Update_Current_Output, central.data(),
                &Central_Main_Widget::sl_Update_Current_Output);
        // The one connection back from the central widget to the tree: a changed script list
        // updates how the output is drawn.
        connect(central.data(), &Central_Main_Widget::sig_Update_Display_Output, tree.data(),
                &Tree_Devices_Widget::sl_Update_Display_SelectedOutput);
        tree->Select_Output(0, 0);
        tree->show();
        central->show();
        // Mouse and key events need windows that are really on screen, so the test body waits
        // until both are exposed.
        QVERIFY(QTest::qWaitForWindowExposed(tree.data()));
        QVERIFY(QTest::qWaitForWindowExposed(central.data()));
    }

    // Takes things down against the order of construction: widgets before the model they use, and
    // the folder after what keeps its file there.
    void cleanup()
    {
        central.reset();
        tree.reset();
        scripts.reset();
        model.reset();
        tmp.reset();
    }

    // ------------------------------------------------------------ device tree

    void treeSelection()
    {
        addTerminal(Two_Outputs);
        const Device terminal = model->Get_Device(5);
        const Device block = model->Get_Device(0);
        // isVisibleTo() asks whether the frame would be shown inside the tree, so the state of the
        // window itself does not matter.
        QVERIFY(terminal->Main_Frame_Device->isVisibleTo(tree.data()));
        QSignalSpy spy(tree.data(), &Tree_Devices_Widget::sig_Set_Current_Output);

        QTest::mouseClick(terminal->Outputs.at(1)->Label_Name, Qt::LeftButton);
        // One click gives one signal, although both the device and the output change.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<Device>(), terminal);
        QCOMPARE(spy.at(0).at(1).value<Output>(), terminal->Outputs.at(1));
        const QString device = terminal->Name;
        const QString output = terminal->Outputs.at(1)->Name;
        QCOMPARE(device, QStringLiteral("Sonveth-RK"));
        // Output index 1 appears as number 2, and the terminal's address as #5.
        QCOMPARE(child<QLabel>(central.data(), "labelTitleActivateScript")->text(),
                 "Active scripts for\n" + device + " #5\n(" + output + " 2)");
        QCOMPARE(child<QLabel>(central.data(), "labelTitleParamRelay")->text(), device + " #5 (" + output + " 2)");
        // The highlight is read from the style sheets: device and output are marked together, and
        // the former selection is cleared on both levels.
        QCOMPARE(terminal->Main_Frame_Device->styleSheet(), Style_Selected);
        QCOMPARE(terminal->Outputs.at(1)->Main_Frame_Output->styleSheet(), Style_Selected);
        QCOMPARE(block->Main_Frame_Device->styleSheet(), QString());
        QCOMPARE(block->Outputs.at(0)->Main_Frame_Output->styleSheet(), QString());

        // The selected output again: nothing.
        QTest::mouseClick(terminal->Outputs.at(1)->Frame_Output, Qt::LeftButton);
        QCOMPARE(spy.count(), 1);

        // Another output of the same device: only the output highlight moves.
        QTest::mouseClick(terminal->Outputs.at(0)->Main_Frame_Output, Qt::LeftButton);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(terminal->Main_Frame_Device->styleSheet(), Style_Selected);
        QCOMPARE(terminal->Outputs.at(0)->Main_Frame_Output->styleSheet(), Style_Selected);
        QCOMPARE(terminal->Outputs.at(1)->Main_Frame_Output->styleSheet(), QString());

        // Another device's name: that device with its output 0.
        spy.clear();
        // Cleared so that the counts below start from 0 again; the click on a device name has to
        // arrive with output 0, not with the index used last.
        QTest::mouseClick(block->Label_Name, Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<Device>(), block);
        QCOMPARE(spy.at(0).at(1).value<Output>(), block->Outputs.at(0));
        QCOMPARE(block->Main_Frame_Device->styleSheet(), Style_Selected);
        QCOMPARE(terminal->Main_Frame_Device->styleSheet(), QString());
        // The title of device 0 has no #number, which leaves two spaces between its name and the
        // bracket.
        QCOMPARE(child<QLabel>(central.data(), "labelTitleParamRelay")->text(),
                 block->Name + "  (" + block->Outputs.at(0)->Name + " 1)");
        // Its output 0 is selected already, so clicking the name again sends nothing.
        QTest::mouseClick(block->Label_Name, Qt::LeftButton);
        QCOMPARE(spy.count(), 1);

        // Out of range and absent records are refused.
        tree->Select_Output(64, 0);
        tree->Select_Output(-1, 0);
        QCOMPARE(spy.count(), 1);
    }

    void treeShowMore()
    {
        addTerminal(One_Output);
        // Address 6, a terminal with one output. The record still has a second output entry with
        // widgets, and these must stay hidden throughout.
        const Device terminal = model->Get_Device(6);
        QPushButton *more = terminal->Button_ShowMore;
        QFrame *first = terminal->Outputs.at(0)->Main_Frame_Output;
        QFrame *second = terminal->Outputs.at(1)->Main_Frame_Output;
        QVERIFY(terminal->Main_Frame_Device->isVisibleTo(tree.data()));
        QVERIFY(first->isVisibleTo(tree.data()));
        QVERIFY(!second->isVisibleTo(tree.data()));
        // No terminal with address 7 was added; its frame exists but is not shown.
        QVERIFY(!model->Get_Device(7)->Main_Frame_Device->isVisibleTo(tree.data()));

        QTest::mouseClick(more, Qt::LeftButton);
        QVERIFY(!first->isVisibleTo(tree.data()));
        QVERIFY(!second->isVisibleTo(tree.data()));
        // The folded state is kept in a property named isChecked, which is not Qt's own checked
        // property of a button.
        QCOMPARE(more->property("isChecked").toBool(), false);
        QTest::mouseClick(more, Qt::LeftButton);
        QVERIFY(first->isVisibleTo(tree.data()));
        // Unfolding must not simply show all output frames: the second one belongs to no real
        // output.
        QVERIFY(!second->isVisibleTo(tree.data()));

        // The records win again at the next refresh.
        QTest::mouseClick(more, Qt::LeftButton);
        QVERIFY(!first->isVisibleTo(tree.data()));
        // Folding is a matter of display only. Update_Tree() sets visibility from the records
        // again, so a folded device opens at a refresh.
        tree->Update_Tree();
        QVERIFY(first->isVisibleTo(tree.data()));
        QVERIFY(!second->isVisibleTo(tree.data()));
    }

    void treeRename()
    {
        const Output output = model->Get_Output(0, 2);
        QLineEdit *editor = output->Edit_Name;
        QLabel *label = output->Label_Name;
        QSignalSpy spy(tree.data(), &Tree_Devices_Widget::sig_Update_Current_Output);
        // The output is selected before the rename, so that the new name also has to reach the
        // title in the central widget.
        tree->Select_Output(0, 2);

        QTest::mouseDClick(label, Qt::LeftButton);
        QVERIFY(editor->isVisibleTo(tree.data()));
        QVERIFY(!label->isVisibleTo(tree.data()));
        QCOMPARE(editor->text(), output->Name);
        // The old name is selected when the editor opens, so the first key typed replaces it.
        QCOMPARE(editor->selectedText(), output->Name);

        const QString typed = QStringLiteral("Pump of the second floor, hall B");
        // The text has exactly 32 characters; the eight that follow are refused one by one and do
        // not push out earlier ones.
        QTest::keyClicks(editor, typed + QStringLiteral("-extra!!"));
        QCOMPARE(editor->text(), typed); // 32 characters, the rest refused
        QTest::keyClick(editor, Qt::Key_Escape);
        // Escape neither commits nor closes the editor: the name is unchanged, no signal is sent
        // and the text stays.
        QVERIFY(editor->isVisibleTo(tree.data()));
        QCOMPARE(spy.count(), 0);
        QVERIFY(output->Name != typed);

        // Return hides the editor, which takes its focus away. As focus loss commits too, the
        // handler has to guard against a second signal.
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(spy.count(), 1); // hiding the focused editor does not commit twice
        QCOMPARE(output->Name, typed);
        QCOMPARE(label->text(), typed);
        QVERIFY(label->isVisibleTo(tree.data()));
        QVERIFY(!editor->isVisibleTo(tree.data()));
        // Output index 2, shown as number 3 after the new name.
        QVERIFY(child<QLabel>(central.data(), "labelTitleParamRelay")->text().contains(typed + " 3)"));

        // Focus loss commits too.
        QTest::mouseDClick(label, Qt::LeftButton);
        QTest::keyClicks(editor, QStringLiteral("Fan"));
        // The event is sent directly, since a real change of focus depends on the window system.
        QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
        QApplication::sendEvent(editor, &out);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(output->Name, QStringLiteral("Fan"));
        QVERIFY(!editor->isVisibleTo(tree.data()));

        // A device's name is not renamed here.
        QTest::mouseDClick(model->Get_Device(0)->Label_Name, Qt::LeftButton);
        // Only outputs open an editor on a double click; the device's own Edit_Name stays hidden.
        QVERIFY(!model->Get_Device(0)->Edit_Name->isVisibleTo(tree.data()));
    }

    void treeInitialState()
    {
        QPushButton *init = model->Get_Output(0, 1)->Button_InitState;
        // The button starts at OFF, and text and style sheet change together with its checked
        // state.
        QCOMPARE(init->text(), QStringLiteral("OFF"));
        QCOMPARE(init->styleSheet(), Style_Button_Off);
        QTest::mouseClick(init, Qt::LeftButton);
        QVERIFY(init->isChecked());
        QCOMPARE(init->text(), QStringLiteral("ON"));
        QCOMPARE(init->styleSheet(), Style_Button_On);
        QTest::mouseClick(init, Qt::LeftButton);
        QCOMPARE(init->text(), QStringLiteral("OFF"));
        // A button click is no output click.
        QCOMPARE(tree->Get_Current_Output(), 0);
    }

    // ------------------------------------------------------------ script lists

    void activateAndMove()
    {
        addTerminal(Two_Outputs);
        const Output output = model->Get_Output(5, 1);
        QTest::mouseClick(output->Label_Name, Qt::LeftButton);
        // The style of Frame_Output tells whether the output has scripts; it is separate from the
        // selection highlight on Main_Frame_Output.
        QCOMPARE(output->Frame_Output->styleSheet(), Style_Output_Empty);

        // In the available list the row number is the script index, so rows 3 and 7 are scripts 3
        // and 7.
        selectRows(allList(), {3, 7});
        QTest::mouseClick(button("pushButtonAddScript"), Qt::LeftButton);
        QCOMPARE(ints(output->Activated_Scripts), QList<int>({3, 7}));
        QCOMPARE(rows(activeList()), QList<int>({3, 7}));
        // Activated scripts are hidden in the available list, not removed, and row and script
        // index stay equal there.
        QVERIFY(allList()->item(3)->isHidden() && allList()->item(7)->isHidden());
        QVERIFY(!allList()->item(4)->isHidden());
        QCOMPARE(output->Frame_Output->styleSheet(), Style_Output_Used);
        // Lets the delayed selection step of the add finish, so that it cannot interfere with the
        // click that follows.
        waitSync();

        // A click in the activated list selects the same script in the available one.
        clickRow(activeList(), 1);
        QTRY_COMPARE(selectedScripts(allList()), QList<int>({7}));
        // Add and delete take turns: working in the activated list shows delete and hides add.
        QVERIFY(button("pushButtonAddScript")->isHidden());
        QVERIFY(!button("pushButtonDeleteScript")->isHidden());
        QCOMPARE(button("pushButtonMoveScriptUp")->styleSheet(),
                 QStringLiteral("border-image: url(:/icons/Green_Arrow_UP.png); stretch;"));

        QTest::mouseClick(button("pushButtonMoveScriptUp"), Qt::LeftButton);
        // From {3, 7} with script 7 selected, one step up gives {7, 3}. Record and list change
        // together, and the selection stays with the script, not with the row.
        QCOMPARE(ints(output->Activated_Scripts), QList<int>({7, 3}));
        QCOMPARE(rows(activeList()), QList<int>({7, 3}));
        QCOMPARE(selectedScripts(activeList()), QList<int>({7}));
        QCOMPARE(output->Frame_Output->styleSheet(), Style_Output_Used);

        // Other outputs keep their own lists; coming back shows this one again.
        QTest::mouseClick(model->Get_Output(5, 0)->Label_Name, Qt::LeftButton);
        QCOMPARE(rows(activeList()), QList<int>());
        // Output 0 of the terminal has no scripts, so script 3 can be picked for it again; hiding
        // follows the current output.
        QVERIFY(!allList()->item(3)->isHidden());
        QTest::mouseClick(output->Label_Name, Qt::LeftButton);
        QCOMPARE(rows(activeList()), QList<int>({7, 3}));
    }

    void addAlreadyActive()
    {
        // Checks that a script is not entered twice. The slot is called directly, so the state of
        // the add button plays no part.
        const Output output = current_output();
        selectRows(allList(), {4});
        central->sl_AddScriptInActivateList();
        QSignalSpy spy(central.data(), &Central_Main_Widget::sig_Update_Display_Output);
        selectRows(allList(), {4}); // hidden there, but still selectable through the shared selection
        central->sl_AddScriptInActivateList();
        // The spy was made after the first add, so the one signal comes from the second: it is
        // sent even though the record did not change.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(ints(output->Activated_Scripts), QList<int>({4}));
        QCOMPARE(rows(activeList()), QList<int>({4}));
    }

    // Rows 0 to 3 hold scripts 10 to 13. A selected script steps over one unselected neighbour;
    // those already at the edge stay and block the ones behind them. For up with rows 0, 2 and 3:
    // 10 stays, 12 passes 11, then 13 passes 11, giving 10, 12, 13, 11.
    void move_data()
    {
        QTest::addColumn<bool>("up");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QList<int>>("order");
        QTest::newRow("up 0 1 3") << true << QList<int>{0, 1, 3} << QList<int>{10, 11, 13, 12};
        QTest::newRow("up 1 2") << true << QList<int>{1, 2} << QList<int>{11, 12, 10, 13};
        QTest::newRow("up 0 2 3") << true << QList<int>{0, 2, 3} << QList<int>{10, 12, 13, 11};
        QTest::newRow("up top block") << true << QList<int>{0, 1} << QList<int>{10, 11, 12, 13};
        // The mirror case: 13 is at the bottom and 12 rests against it, so only 10 moves, passing
        // 11.
        QTest::newRow("down 0 2 3") << false << QList<int>{0, 2, 3} << QList<int>{11, 10, 12, 13};
        QTest::newRow("down 1 2") << false << QList<int>{1, 2} << QList<int>{10, 13, 11, 12};
        QTest::newRow("down bottom") << false << QList<int>{3} << QList<int>{10, 11, 12, 13};
    }
    void move()
    {
        QFETCH(bool, up);
        QFETCH(QList<int>, selected);
        QFETCH(QList<int>, order);
        const Output output = current_output();
        // Written straight into the record, so the widget has to be told to read it again before
        // rows can be selected.
        output->Activated_Scripts = {10, 11, 12, 13};
        central->sl_Update_Current_Output();
        QList<int> selectedScripts_;
        for (const int r : selected)
            selectedScripts_ << 10 + r;
        selectRows(activeList(), selected);
        QSignalSpy spy(central.data(), &Central_Main_Widget::sig_Update_Display_Output);
        if (up)
            QTest::mouseClick(button("pushButtonMoveScriptUp"), Qt::LeftButton);
        else
            QTest::mouseClick(button("pushButtonMoveScriptDown"), Qt::LeftButton);
        QCOMPARE(ints(output->Activated_Scripts), order);
        QCOMPARE(rows(activeList()), order);
        QList<int> stillSelected = selectedScripts(activeList());
        // The selection comes back in the new row order; sorting makes it comparable with the list
        // built from the old rows.
        std::sort(stillSelected.begin(), stillSelected.end());
        QCOMPARE(stillSelected, selectedScripts_);
        // Moving cannot turn a used output into an empty one, so the tree is not asked to redraw
        // it.
        QCOMPARE(spy.count(), 0);
    }

    void deleteAll()
    {
        const Output output = current_output();
        // Includes the first and the last of the 32 scripts, the two ends of the list.
        selectRows(allList(), {0, 5, 31});
        central->sl_AddScriptInActivateList();
        QCOMPARE(output->Frame_Output->styleSheet(), Style_Output_Used);
        QSignalSpy spy(central.data(), &Central_Main_Widget::sig_Update_Display_Output);
        selectRows(activeList(), {0, 1, 2});
        QTest::mouseClick(button("pushButtonDeleteScript"), Qt::LeftButton);
        // One signal for the whole deletion, not one per script.
        QCOMPARE(spy.count(), 1);
        QVERIFY(output->Activated_Scripts.isEmpty());
        QCOMPARE(activeList()->count(), 0);
        QCOMPARE(allList()->count(), 32);
        // With nothing activated, all 32 rows of the available list must be visible again.
        for (int r = 0; r < 32; ++r)
            QVERIFY(!allList()->item(r)->isHidden());
        QCOMPARE(output->Frame_Output->styleSheet(), Style_Output_Empty);
        waitSync();
        // An empty activated list brings the add button back and greys the arrow, once the delayed
        // step has run.
        QVERIFY(!button("pushButtonAddScript")->isHidden());
        QCOMPARE(button("pushButtonMoveScriptDown")->styleSheet(),
                 QStringLiteral("border-image: url(:/icons/UnActive_Arrow_Down.png); stretch;"));
        // Nothing selected in the activated list: deleting does nothing.
        central->sl_DeleteScriptFromActivateList();
        QCOMPARE(spy.count(), 1);
    }

    void selectionNeverEmpty()
    {
        clickRow(allList(), 2);
        QCOMPARE(selectedScripts(allList()), QList<int>({2}));
        // A control click on the only selected row would leave nothing selected; the widget puts
        // the selection back.
        clickRow(allList(), 2, Qt::ControlModifier);
        QCOMPARE(selectedScripts(allList()), QList<int>({2}));
        // With two rows the control click works as usual and extends the selection.
        clickRow(allList(), 4, Qt::ControlModifier);
        QCOMPARE(selectedScripts(allList()), QList<int>({2, 4}));

        current_output()->Activated_Scripts = {8, 9};
        central->sl_Update_Current_Output();
        waitSync();
        clickRow(activeList(), 1);
        // The activated list keeps to the same rule, and the available list still mirrors the
        // restored script 9.
        clickRow(activeList(), 1, Qt::ControlModifier);
        QCOMPARE(selectedScripts(activeList()), QList<int>({9}));
        QTRY_COMPARE(selectedScripts(allList()), QList<int>({9}));
    }

    void handOverDebounced()
    {
        // The hand-over that making row 0 current started at construction.
        auto *timer = central->findChild<QTimer *>(QStringLiteral("Timer_Select_Script"));
        QVERIFY(timer);
        // Waits until the first hand-over is done before the spy is made, or it would be counted
        // with those of the test.
        QTRY_VERIFY(!timer->isActive());
        QSignalSpy spy(central.data(), &Central_Main_Widget::sig_Select_SCRIPT);
        QElapsedTimer clock;
        for (const int row : {1, 2, 3}) {
            allList()->setCurrentRow(row);
            // Restarted for each row, so it measures from the last change: that is where the delay
            // must start anew.
            clock.start();
        }
        // Three quick changes have sent nothing yet; later exactly one signal comes, with the
        // script of the last row.
        QCOMPARE(spy.count(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 5000);
        // The 10 ms allowance is there because Qt's coarse timers may fire a little early.
        QVERIFY2(clock.elapsed() >= Central_Main_Widget::Interval_Select_Script - 10,
                 qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(spy.at(0).at(0).value<QSharedPointer<st_Script_Info>>(), scripts->Get_Script(3));
        settle(100);
        QCOMPARE(spy.count(), 1);
    }

    void outputWithScriptsHandsFirstAtOnce()
    {
        // Script 5 stands first in the output's order although 2 is the lower index, so the two
        // cannot be confused.
        model->Get_Output(0, 1)->Activated_Scripts = {5, 2};
        QSignalSpy spy(central.data(), &Central_Main_Widget::sig_Select_SCRIPT);
        QTest::mouseClick(model->Get_Output(0, 1)->Label_Name, Qt::LeftButton);
        // Checked without waiting: choosing an output that has scripts skips the delay of
        // handOverDebounced().
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<QSharedPointer<st_Script_Info>>(), scripts->Get_Script(5));
        QCOMPARE(selectedScripts(allList()), QList<int>({5}));
        // The selection in the activated list follows through the delayed step, so this one is
        // polled.
        QTRY_COMPARE(selectedScripts(activeList()), QList<int>({5}));
    }

    // Indexes without a script record are never shown, and stay in the record.
    void unknownIndexes()
    {
        const Output output = current_output();
        // The scripts are numbered 0 to 31, so 200 and 40 have no record. Script 3 is entered
        // twice but gets one row.
        output->Activated_Scripts = {3, 200, 40, 3, 6};
        central->sl_Update_Current_Output();
        QCOMPARE(rows(activeList()), QList<int>({3, 6}));
        selectRows(activeList(), {0});
        central->sl_DeleteScriptFromActivateList();
        // Deleting the row of script 3 removes both of its entries, while the unshown 200 and 40
        // keep their places.
        QCOMPARE(ints(output->Activated_Scripts), QList<int>({200, 40, 6}));
        QCOMPARE(rows(activeList()), QList<int>({6}));
        selectRows(activeList(), {0});
        central->sl_MoveActiveScriptsUp();
        // Script 6 is in the top row already, so nothing moves, even though two unshown indexes
        // stand before it in the record.
        QCOMPARE(ints(output->Activated_Scripts), QList<int>({200, 40, 6}));
    }

    // A drag ends with its drag object removed from the list: the rows are the new order.
    void dragReorders()
    {
        const Output output = current_output();
        output->Activated_Scripts = {1, 2, 3};
        central->sl_Update_Current_Output();
        QListWidget *list = activeList();
        // With signals blocked the rows change unnoticed, which leaves the widget only the end of
        // the drag to learn of it.
        list->blockSignals(true);
        // Takes the last row, script 3, and puts it on top: 1, 2, 3 becomes 3, 1, 2. The taken
        // item belongs to the caller until it is inserted again.
        list->insertItem(0, list->takeItem(2));
        list->blockSignals(false);
        QCOMPARE(ints(output->Activated_Scripts), QList<int>({1, 2, 3}));
        // Creating and deleting a child sends the list the same child-removed event that a
        // finished drag object causes. Qt delivers it during the delete, so the record can be
        // checked right after.
        delete new QObject(list);
        QCOMPARE(ints(output->Activated_Scripts), QList<int>({3, 1, 2}));
    }

    void comment()
    {
        QTextEdit *editor = child<QTextEdit>(central.data(), "textEditComment");
        QTest::keyClicks(editor, QStringLiteral("ab"));
        // Typed text reaches the scripts with each key, without a save step; the Return key
        // arrives as a plain newline.
        QCOMPARE(scripts->Get_Comment(), QStringLiteral("ab"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::keyClicks(editor, QStringLiteral("c"));
        QCOMPARE(scripts->Get_Comment(), QStringLiteral("ab\nc"));

        scripts->Set_Comment(QStringLiteral("loaded\nfrom file"));
        // Loading a comment into the editor must not look like typing, or it would be written back
        // to where it came from; no textChanged may be seen.
        QSignalSpy changed(editor, &QTextEdit::textChanged);
        central->Update_Comment();
        QCOMPARE(editor->toPlainText(), QStringLiteral("loaded\nfrom file"));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(scripts->Get_Comment(), QStringLiteral("loaded\nfrom file"));
    }

    // ------------------------------------------------------------ packet logger

    void loggerRows()
    {
        const QDateTime when(QDate(2024, 3, 9), QTime(14, 5, 6, 78));
        // Column 0 is the request time, 1 the command name, 2 the request bytes. Three bytes are
        // too short to name a command, so column 1 shows dashes.
        central->sl_RequestInLog(when, QByteArray::fromHex("c18605"), false);
        QTableWidget *table = logger();
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("09/03/24 14:05:06:078"));
        // A space follows each byte, the last one included; the comparisons depend on it.
        QCOMPARE(table->item(0, 2)->text(), QStringLiteral("c1 86 05 "));
        QCOMPARE(table->item(0, 1)->text(), QStringLiteral("---"));
        QCOMPARE(table->rowHeight(0), 35);
        QCOMPARE(table->item(0, 1)->font(), Get_Font_Small(true));

        // The first request and these 2000 make 2001, one more than the table keeps. New rows go
        // in at the top, so the oldest drops off the bottom and k = 1 ends up in row 1999.
        for (int k = 1; k <= 2000; ++k)
            central->sl_RequestInLog(when, QByteArray::fromHex("c1") + QByteArray::number(k), false);
        QCOMPARE(table->rowCount(), 2000);
        QCOMPARE(table->item(0, 2)->text(), QStringLiteral("c1 32 30 30 30 ")); // "2000", the newest
        QCOMPARE(table->item(1999, 2)->text(), QStringLiteral("c1 31 ")); // "1": the first one is gone
    }

    // The headers keep their fixed extents and answer their size hints from
    // them, without measuring the rows; rows come in at their height.
    void loggerHeaders()
    {
        QTableWidget *table = logger();
        const QDateTime when = QDateTime::currentDateTime();
        // Rows must be present, since the header sizes are to stay the same with rows in the
        // table.
        for (int k = 0; k < 5; ++k)
            central->sl_RequestInLog(when, QByteArray::fromHex("c18605"), false);
        QHeaderView *vertical = table->verticalHeader();
        QHeaderView *horizontal = table->horizontalHeader();
        QCOMPARE(vertical->sizeHint().width(), 10);
        QCOMPARE(horizontal->sizeHint().height(), 37);
        QVERIFY(vertical->sectionsClickable() && horizontal->sectionsClickable());
        QCOMPARE(vertical->defaultSectionSize(), 35);
        for (int row = 0; row < table->rowCount(); ++row)
            QCOMPARE(table->rowHeight(row), 35);
        QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("Time of request"));
    }

    void loggerAnswers()
    {
        const QDateTime when = QDateTime::currentDateTime();
        QTableWidget *table = logger();
        // Answers with no row to fill are dropped.
        central->sl_AnswerInLog(when, QByteArray::fromHex("c2"), false);
        QCOMPARE(table->rowCount(), 0);

        // Byte 6 of the request, 03, is the script index and is shown as №4, counted from 1.
        central->sl_RequestInLog(when, QByteArray::fromHex("c18605000202030000"), false);
        // An empty answer stands for none: the row gets the text for it and dashes as status, but
        // the time is still filled in.
        central->sl_AnswerInLog(when, QByteArray(), false);
        QCOMPARE(table->item(0, 1)->text(), QStringLiteral("Read Script\n(№4)"));
        QCOMPARE(table->item(0, 4)->text(), QStringLiteral("---"));
        QCOMPARE(table->item(0, 5)->text(), QStringLiteral("-----<No answer>-----"));
        QCOMPARE(table->item(0, 3)->text(), when.toString(QStringLiteral("dd/MM/yy hh:mm:ss:zzz")));

        central->sl_RequestInLog(when, QByteArray::fromHex("c1860500010700aaaa"), false);
        // Answers go to the newest row, row 0. The older request, now in row 1, keeps the result
        // it had.
        central->sl_AnswerInLog(when, QByteArray::fromHex("c28605000100bbbb"), false);
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(table->item(0, 4)->text(), QStringLiteral("OK"));
        QCOMPARE(table->item(0, 5)->text(), QStringLiteral("c2 86 05 00 01 00 bb bb "));
        QCOMPARE(table->item(1, 5)->text(), QStringLiteral("-----<No answer>-----"));
    }

    // The link stamps its packets in UTC; the logger shows local time,
    // whatever zone the stamp is in.
    void loggerStampsInLocalTime()
    {
        const QDateTime local(QDate(2024, 7, 1), QTime(23, 59, 58, 5));
        central->sl_RequestInLog(local.toUTC(), QByteArray::fromHex("c18605"), false);
        // 1500 ms after 23:59:58.005 is 23:59:59.505 local time; the stamp is given at UTC+5:30 to
        // show that its zone has no effect on the text.
        central->sl_AnswerInLog(local.addMSecs(1500).toOffsetFromUtc(5 * 3600 + 1800), QByteArray::fromHex("c28605"),
                                false);
        QTableWidget *table = logger();
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("01/07/24 23:59:58:005"));
        QCOMPARE(table->item(0, 3)->text(), QStringLiteral("01/07/24 23:59:59:505"));
    }

    void loggerPeriodicAndStop()
    {
        const QDateTime when = QDateTime::currentDateTime();
        QTableWidget *table = logger();
        auto *periodic = child<QCheckBox>(central.data(), "checkBoxPeriodicRequest");
        QPushButton *stop = button("pushButtonStopLog");
        QVERIFY(periodic->isChecked());
        QCOMPARE(stop->text(), QStringLiteral("Stop"));

        central->sl_RequestInLog(when, QByteArray::fromHex("c1860000006100"), true);
        QCOMPARE(table->rowCount(), 1); // shown while the box is checked

        QTest::mouseClick(periodic, Qt::LeftButton);
        QVERIFY(!periodic->isChecked());
        // With the box cleared, both the periodic request and its answer are skipped. An answer
        // let through alone would land in the row of an older request.
        central->sl_RequestInLog(when, QByteArray::fromHex("c1860000006101"), true);
        central->sl_AnswerInLog(when, QByteArray::fromHex("c2860000016100"), true);
        QCOMPARE(table->rowCount(), 1);
        // The row from before has no item in the answer column, which proves that the skipped
        // answer did not fill it.
        QVERIFY(!table->item(0, 5));
        // Requests that are not periodic still come in while the box is cleared.
        central->sl_RequestInLog(when, QByteArray::fromHex("c1860500000500"), false);
        central->sl_AnswerInLog(when, QByteArray::fromHex("c2860500010000"), false);
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(table->item(0, 5)->text(), QStringLiteral("c2 86 05 00 01 00 00 "));

        QTest::mouseClick(stop, Qt::LeftButton);
        QCOMPARE(stop->text(), QStringLiteral("Start"));
        central->sl_RequestInLog(when, QByteArray::fromHex("c1860500000600"), false);
        // If a stopped log took this empty answer, it would overwrite row 0 with the text for no
        // answer; the bytes must stay.
        central->sl_AnswerInLog(when, QByteArray(), false);
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(table->item(0, 5)->text(), QStringLiteral("c2 86 05 00 01 00 00 "));
        QTest::mouseClick(stop, Qt::LeftButton);
        QCOMPARE(stop->text(), QStringLiteral("Stop"));
        central->sl_RequestInLog(when, QByteArray::fromHex("c1860500000600"), false);
        // Logging goes on with the rows kept; the request made while it was stopped is not added
        // later.
        QCOMPARE(table->rowCount(), 3);
    }

    void loggerMoreExtraAndClear()
    {
        QTableWidget *table = logger();
        auto *more = child<QCheckBox>(central.data(), "checkBox_More");
        // The command name and the status are hidden until the box is checked.
        QVERIFY(table->isColumnHidden(1) && table->isColumnHidden(4));
        QTest::mouseClick(more, Qt::LeftButton);
        QVERIFY(!table->isColumnHidden(1) && !table->isColumnHidden(4));
        QTest::mouseClick(more, Qt::LeftButton);
        QVERIFY(table->isColumnHidden(1) && table->isColumnHidden(4));

        QListWidget *extra = child<QListWidget>(central.data(), "listWidget_DopLogger");
        QVERIFY(extra->isHidden());
        central->Show_Extra_Logger();
        QVERIFY(!extra->isHidden());
        const QDate day(2024, 1, 2);
        // The extra list puts the newest entry on top, as the table does, and shows the time
        // without the date.
        central->sl_InfoForLogUtility(QDateTime(day, QTime(1, 2, 3, 4)), QStringLiteral("2: c1 86"));
        central->sl_InfoForLogUtility(QDateTime(day, QTime(1, 2, 3, 5)), QStringLiteral("1: No_Answer"));
        QCOMPARE(extra->item(0)->text(), QStringLiteral("01:02:03:005 : 1: No_Answer"));
        QCOMPARE(extra->item(1)->text(), QStringLiteral("01:02:03:004 : 2: c1 86"));
        // With the two entries above this makes 2002, and the list is cut to the newest 2000.
        for (int k = 0; k < 2000; ++k)
            central->sl_InfoForLogUtility(QDateTime(day, QTime(2, 0)), QString::number(k));
        QCOMPARE(extra->count(), 2000);
        QCOMPARE(extra->item(0)->text(), QStringLiteral("02:00:00:000 : 1999"));

        // Puts a row into the table too, so that the clear button has something to remove in both
        // places.
        central->sl_RequestInLog(QDateTime::currentDateTime(), QByteArray::fromHex("c1"), false);
        QTest::mouseClick(button("pushButtonClearLog"), Qt::LeftButton);
        QCOMPARE(table->rowCount(), 0);
        QCOMPARE(extra->count(), 0);
    }

    void loggerTabRemoved()
    {
        auto *tabs = child<QTabWidget>(central.data(), "tabWidget");
        QCOMPARE(tabs->count(), 3);
        central->Remove_Logger_Tab();
        // Polled, as the page may go only when the event loop runs again.
        QTRY_COMPARE(tabs->count(), 2);
        QVERIFY(!central->findChild<QTableWidget *>(QStringLiteral("tableLogger")));
        // Late packets from a link thread find no page and are dropped.
        central->sl_RequestInLog(QDateTime::currentDateTime(), QByteArray::fromHex("c1"), false);
        central->sl_AnswerInLog(QDateTime::currentDateTime(), QByteArray(), false);
        central->sl_InfoForLogUtility(QDateTime::currentDateTime(), QStringLiteral("x"));
        // No result is compared from here on: the calls pass if they return without a page to work
        // on, and so does a second removal.
        central->sl_pushButtonClearLog_clicked();
        central->Show_Extra_Logger();
        central->Remove_Logger_Tab();
    }

    // ------------------------------------------------------------ event log

    void eventLogTable()
    {
        // The connection name is unique, so that this database cannot meet one of the same name
        // elsewhere in the program.
        DataBase base(uniqueName(QStringLiteral("Log")), tmp->filePath(QStringLiteral("db")));
        SqlModel *logModel = nullptr;
        // The model is handed over in the signal; it arrives during sl_connectToDataBase(), which
        // is why it can be checked straight after that call.
        connect(&base, &DataBase::sig_ResultConnectDB, this,
                [&logModel](ErrorDataBase, SqlModel *m) { logModel = m; });
        // Each finished refresh goes to the central widget, which sets the row counter and
        // attaches the model again if it was detached.
        connect(&base, &DataBase::sig_RefreshComplete, central.data(), &Central_Main_Widget::sl_setStatusLog);
        base.sl_connectToDataBase();
        QVERIFY(logModel);
        QList<EventOfTable> events;
        for (int k = 0; k < 3; ++k) {
            EventOfTable e;
            e.NumberEvent = quint16(3 - k);
            e.Event = QStringLiteral("Event %1").arg(k);
            e.Information = QStringLiteral("Some details of the event that are long enough to wrap");
            events << e;
        }
        base.sl_insertIntoTable(events);

        auto *table = child<QTableView>(central.data(), "tableViewLogEvents");
        auto *counter = child<QLabel>(central.data(), "labelCountRows");
        central->sl_SettingTableView(logModel);
        QCOMPARE(table->model(), logModel);
        // Columns 0 to 10 are hidden at first, 11 to 17 are shown.
        for (int c = 0; c <= 10; ++c)
            QVERIFY2(table->isColumnHidden(c), qPrintable(QString::number(c)));
        // Initial widths of columns 11 to 16. Column 17 is stretched to fill the view, so its
        // width is not fixed and is left out.
        const int widths[] = {106, 102, 63, 63, 160, 168};
        for (int k = 0; k < 6; ++k) {
            QVERIFY(!table->isColumnHidden(11 + k));
            QCOMPARE(table->columnWidth(11 + k), widths[k]);
        }
        QVERIFY(!table->isColumnHidden(17));
        QVERIFY(table->horizontalHeader()->stretchLastSection());

        base.sl_refreshModel();
        QCOMPARE(counter->text(), QStringLiteral("Count of rows in log - 3"));

        // The user widens "Event" and shows "Code of event": both survive a rebuild.
        table->horizontalHeader()->resizeSection(15, 300);
        table->setColumnHidden(10, false);
        // Taking the model away drops the header's sections with their widths and hidden flags, so
        // the widget has to remember the layout and restore it.
        central->Detach_Log_Model();
        QVERIFY(!table->model());
        QCOMPARE(counter->text(), QString());
        base.sl_insertIntoTable(events);
        // The refresh alone brings the model back to the view; no new call of
        // sl_SettingTableView() is needed. The three events inserted twice make 6 rows.
        base.sl_refreshModel();
        QCOMPARE(table->model(), logModel);
        QCOMPARE(counter->text(), QStringLiteral("Count of rows in log - 6"));
        QCOMPARE(table->columnWidth(15), 300);
        QVERIFY(!table->isColumnHidden(10));
        // Columns the user did not touch keep their first state: 9 stays hidden and 16 keeps its
        // 168.
        QVERIFY(table->isColumnHidden(9));
        QCOMPARE(table->columnWidth(16), 168);

        auto *tabs = child<QTabWidget>(central.data(), "tabWidget");
        central->Set_Log_Tab_Enabled(false);
        QVERIFY(!tabs->isTabEnabled(1));
        central->Set_Log_Tab_Enabled(true);
        QVERIFY(tabs->isTabEnabled(1));
        // The view lets go of the model before the database behind it is closed.
        central->Detach_Log_Model();
        base.sl_closeDataBase();
    }
};

// Set_Application_Font is handed to the test's main function; loggerRows() compares a cell with
// one of the program's own fonts.
CORVALDE_PROGRAM_TEST_MAIN(TestRelvaneViews, Set_Application_Font)
#include "tst_relvane_views.moc"
