/*
 * Drives the properties, channels, terminals and commands editors through their real widgets and
 * checks what reaches the models behind them. A typical test builds an EditorFixture, hands its
 * record to an editor with setModels, looks widgets up by object name, selects cells, clicks a
 * button and compares the model's lists with the expected ids. setModels has to come before any
 * selection, because the helpers work on the view's model and selection model. Edits are expected
 * to land in the current row, while deletions cover the selected rows. Drop-down edits finish
 * through the event loop, so those results are polled instead of read at once.
 */
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QDataWidgetMapper>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSplitter>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>

#include "schemix/editor/channelseditor.h"
#include "schemix/editor/commanddatamodel.h"
#include "schemix/editor/commandseditor.h"
#include "schemix/editor/editorroles.h"
#include "schemix/editor/propertieseditor.h"
#include "schemix/editor/terminalseditor.h"
#include "schemix/scheme/gui/channelclasscomboboxdelegate.h"
#include "schemix/scheme/gui/comboboxdelegate.h"
#include "schemix/scheme/gui/terminalzonesdelegate.h"
#include "schemix/tests/descriptionids.h"
#include "schemix/tests/editorfixture.h"
#include "testing/support/clippedtexts.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"
#include "testing/support/windowfit.h"
#include "schemix/editor/mainwindow.h"

using namespace cc;
using namespace cc::gui;
using namespace cc::gui::kvo;
using corvalde::testing::TempFolder;

using Cells = QList<QPair<int, int>>;

namespace {

// Searches the whole child tree by type and object name, so the names in the forms are part of
// what these tests depend on. A miss gives null after a warning with the name; callers use the
// result directly, so pass only names that exist in the form.
template <typename Widget>
Widget *child(const QWidget *editor, const char *name)
{
    auto *widget = editor->findChild<Widget *>(QLatin1String(name));
    if (!widget)
        qWarning("no child %s", name);
    return widget;
}

// QPushButton::click() works without a shown window and runs directly connected slots before it
// returns, which is why tests can compare the models on the next line. A disabled button would
// ignore the call.
void click(const QWidget *editor, const char *button)
{
    child<QPushButton>(editor, button)->click();
}

// Selects the cells (row, column) in order; the last one becomes current
// unless current says otherwise.
void selectCells(QAbstractItemView *view, const Cells &cells, int currentRow = -1)
{
    // clearSelection() leaves the current index alone, so the current index is set separately at
    // the end, even when cells is empty.
    QItemSelectionModel *selection = view->selectionModel();
    selection->clearSelection();
    // Adding cell by cell keeps the caller's order visible in the result: selecting rows 4 and
    // then 2 of the available properties makes the add button append P4 before P2.
    for (const auto &cell : cells)
        selection->select(view->model()->index(cell.first, cell.second), QItemSelectionModel::Select);
    // A currentRow of 0 or more wins, an empty list gives -1, and otherwise the last cell's row is
    // used. With cells {0,0} and {2,0} and no currentRow, the current cell is row 2, column 0.
    const int row = currentRow >= 0 ? currentRow : cells.isEmpty() ? -1 : cells.last().first;
    const int column = cells.isEmpty() ? 0 : cells.last().second;
    // NoUpdate moves the current index without touching the selection just built. With no cells
    // the invalid index clears the current row, which puts the editor in its "nothing current"
    // state.
    selection->setCurrentIndex(row >= 0 ? view->model()->index(row, column) : QModelIndex(),
                               QItemSelectionModel::NoUpdate);
}

// Needed before anything that depends on geometry or popups, such as visualRect() or an open
// drop-down. Returns false if the window is not exposed in time, so callers wrap it in QVERIFY.
template <typename Editor>
bool showEditor(Editor &editor)
{
    editor.resize(1400, 800);
    editor.show();
    return QTest::qWaitForWindowExposed(&editor);
}

// Opens the cell's drop-down as a user would and waits for its list.
QComboBox *openDropDown(QAbstractItemView *view, const QModelIndex &index)
{
    // The editor of an earlier edit is deleted later; wait until it is gone.
    if (!QTest::qWaitFor([view] { return !view->viewport()->findChild<QComboBox *>(); }))
        return nullptr;
    // Item views parent their cell editors to the viewport, hence the search there. The wait above
    // matters because a combo box left from an earlier edit could otherwise be found in place of
    // the new one.
    view->edit(index);
    QPointer<QComboBox> combo = view->viewport()->findChild<QComboBox *>();
    // Nothing here calls showPopup(): the delegate itself has to open the list, and a delegate
    // that does not makes this time out and return null. QPointer notices if the combo box is
    // deleted while the event loop runs.
    if (!combo || !QTest::qWaitFor([combo] { return combo && combo->view()->isVisible(); }))
        return nullptr;
    return combo;
}

QStringList comboTexts(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// Picks an entry through the popup's own list, so the choice passes through the combo box and its
// delegate as a user's would. The model may be written only later, so callers poll with
// QTRY_COMPARE or QTRY_VERIFY.
void choose(QComboBox *combo, const QString &text)
{
    const int row = combo->findText(text);
    // A failed QVERIFY2 leaves only this helper; the calling test is marked as failed but goes on
    // running.
    QVERIFY2(row >= 0, qPrintable(text));
    // The index must be in modelColumn(), the column the popup shows. Return then accepts the
    // list's current entry and closes the popup.
    combo->view()->setCurrentIndex(combo->model()->index(row, combo->modelColumn()));
    QTest::keyClick(combo->view(), Qt::Key_Return);
}

QStringList channelIds(const TerminalDescriptionPtr &terminal)
{
    return ids(terminal->channels());
}

} // namespace

// Qt Test runs the private slots as tests, with initTestCase once before the others. A slot ending
// in _data fills the table for its namesake, which then runs once for each row.
class TestEditors : public QObject
{
    Q_OBJECT

private slots:
    // Sets the small screen before any window is created, so the check for clipped texts runs
    // under tight conditions. If this fails, Qt Test skips the remaining tests.
    void initTestCase() { QVERIFY(corvalde::testing::setScreenSize(corvalde::testing::kSmallScreen)); }

    void formsKeepNamesAndTexts();
    void settingsComeBack_data();
    void settingsComeBack();

    void propertiesCreate();
    void propertiesDelete_data();
    void propertiesDelete();
    void propertiesTypeAndFlagDelegates();
    void propertiesSelectAndComment();

    void channelsPropertyLists();
    void channelsListGoesToCurrentRow();
    void channelsCreateSelectAndSignals();

    void terminalsAddAndRemoveChannels();
    void terminalsMoveChannel();
    void terminalsContextMenu();
    void terminalsResetToDefaultName();

    void commandsLocationsFollowCurrent();
    void commandsGettersAndSettersApart();
    void commandsPropertyDelegate();
};

// Pins titles, button texts, column setup and object names, then shows each editor to look for
// texts that do not fit.
void TestEditors::formsKeepNamesAndTexts()
{
    // Declared before the editors, so it is destroyed after them and the models outlive the views
    // that use them. The other tests keep the same order.
    EditorFixture f;
    PropertiesEditor properties;
    ChannelsEditor channels;
    TerminalsEditor terminals;
    // False makes the editor work on the getters model and true on the setters model;
    // commandsGettersAndSettersApart checks both.
    CommandsEditor getters(false);
    QCOMPARE(properties.windowTitle(), QStringLiteral("Properties editor"));
    QCOMPARE(channels.windowTitle(), QStringLiteral("Channels editor"));
    QCOMPARE(terminals.windowTitle(), QStringLiteral("Terminals editor"));
    QCOMPARE(getters.windowTitle(), QStringLiteral("Commands editor"));
    QCOMPARE(child<QSplitter>(&properties, "mainSplitter")->orientation(), Qt::Vertical);
    QCOMPARE(child<QSplitter>(&channels, "mainSplitter")->count(), 3);
    QCOMPARE(child<QPushButton>(&channels, "addPropertiesToChannelButton")->text(), QStringLiteral("<-"));
    QCOMPARE(child<QPushButton>(&terminals, "moveChannelDownButton")->text(), QStringLiteral("Move down"));
    QCOMPARE(child<QPushButton>(&getters, "createOutputPropertyButton")->text(), QStringLiteral("+"));
    QVERIFY(child<QTableView>(&getters, "outputDataTableView"));
    QStringList actions;
    for (const QAction *action : terminals.contextMenu()->actions())
        actions << action->text();
    QCOMPARE(actions, QStringList({"Reset to default name", "Show channel"}));

    // The list type is spelled out because a braced list of pointers to different classes has no
    // common type to deduce.
    for (SchemeBaseEditor *editor : std::initializer_list<SchemeBaseEditor *>{&properties, &channels, &terminals, &getters}) {
        editor->setModels(f.record);
        QVERIFY(showEditor(*editor));
        QVERIFY2(corvalde::testing::clippedTexts(editor).isEmpty(),
                 qPrintable(corvalde::testing::clippedTexts(editor).join('\n')));
        // Hidden again so that only one editor is on screen while its texts are measured.
        editor->hide();
    }
    // The column checks come after setModels, since a header has no sections to hide, size or
    // query until its view has a model.
    auto *table = child<QTableView>(&channels, "channelsTableView");
    QVERIFY(table->isColumnHidden(ChannelsModel::CM_ChannelComment));
    QVERIFY(table->isColumnHidden(ChannelsModel::CM_ChannelProperties));
    QCOMPARE(table->columnWidth(ChannelsModel::CM_ChannelCharacteristic), 200);
    QVERIFY(qobject_cast<ChannelClassComboBoxDelegate *>(table->itemDelegateForColumn(ChannelsModel::CM_ChannelClass)));
    QVERIFY(qobject_cast<ComboBoxDelegate *>(table->itemDelegateForColumn(ChannelsModel::CM_HasOuterPower)));
    auto *zones = qobject_cast<TerminalZonesDelegate *>(table->itemDelegateForColumn(ChannelsModel::CM_ChannelCharacteristic));
    QVERIFY(zones);
    // Compared with the literal number, so a changed role value fails here even if the enum and
    // the delegate change together.
    QCOMPARE(zones->deviceIdRole(), 258);
    auto *commands = child<QTableView>(&getters, "commandsTableView");
    QVERIFY(commands->isColumnHidden(CommandsModel::CommandString));
    QVERIFY(!commands->isColumnHidden(CommandsModel::CommandClass));
    QVERIFY(child<QTableView>(&terminals, "terminalsTableView")->isColumnHidden(TerminalsModel::TM_TerminalChannels));
}

// The group name does double duty: it picks the editor class to build and is the settings group
// expected in the file.
void TestEditors::settingsComeBack_data()
{
    QTest::addColumn<QString>("group");
    QTest::newRow("properties") << "properties_editor";
    QTest::newRow("channels") << "channels_editor";
}

void TestEditors::settingsComeBack()
{
    QFETCH(QString, group);
    TempFolder folder;
    const QString path = folder.filePath("Schemix.ini");
    // The return type is explicit because the two branches create different unique_ptr types. Any
    // group other than "channels_editor" gives a PropertiesEditor.
    const auto make = [&group]() -> std::unique_ptr<SchemeBaseEditor> {
        if (group == "channels_editor")
            return std::make_unique<ChannelsEditor>();
        return std::make_unique<PropertiesEditor>();
    };
    // The cast decides which concrete class's saveSettings runs; load below mirrors it, so both
    // ends of the round trip use the same class.
    const auto save = [](SchemeBaseEditor *editor, QSettings &settings) {
        if (auto *channels = qobject_cast<ChannelsEditor *>(editor))
            channels->saveSettings(settings);
        else
            qobject_cast<PropertiesEditor *>(editor)->saveSettings(settings);
    };
    const auto load = [](SchemeBaseEditor *editor, QSettings &settings) {
        if (auto *channels = qobject_cast<ChannelsEditor *>(editor))
            channels->loadSettings(settings);
        else
            qobject_cast<PropertiesEditor *>(editor)->loadSettings(settings);
    };

    // Kept outside the block so they survive the first editor. The block also destroys the first
    // QSettings object before the file is opened again.
    QList<int> sizes;
    QSize size;
    {
        auto first = make();
        first->resize(900, 700);
        first->show();
        QVERIFY(QTest::qWaitForWindowExposed(first.get()));
        auto *splitter = child<QSplitter>(first.get(), "mainSplitter");
        QList<int> wanted = splitter->sizes();
        // Moving 120 pixels from one pane to its neighbour makes the layout differ from the
        // default while the total stays the same: 300 and 300 would become a request for 420 and
        // 180.
        wanted[0] += 120;
        wanted[1] -= 120;
        splitter->setSizes(wanted);
        // Read back instead of reusing wanted, because the splitter may adjust the request to the
        // panes' minimum sizes.
        sizes = splitter->sizes();
        size = first->size();
        QSettings settings(path, QSettings::IniFormat);
        save(first.get(), settings);
        // Forces the write, so that status() reports on the file itself and the next QSettings
        // finds the data.
        settings.sync();
        QCOMPARE(settings.status(), QSettings::NoError);
    }
    QSettings settings(path, QSettings::IniFormat);
    QVERIFY(settings.childGroups().contains(group));
    for (const char *key : {"window_geometry", "main_splitter_geometry", "main_splitter_state"})
        QVERIFY2(settings.contains(group + "/" + key), key);

    auto second = make();
    // Starts at a size other than the saved 900 by 700, so a load that did nothing would fail the
    // comparisons below.
    second->resize(500, 400);
    second->show();
    QVERIFY(QTest::qWaitForWindowExposed(second.get()));
    load(second.get(), settings);
    // Polled because a visible window may take its new geometry, and lay out its splitter, only
    // after further events.
    QTRY_COMPARE(second->size(), size);
    QTRY_COMPARE(child<QSplitter>(second.get(), "mainSplitter")->sizes(), sizes);

    // An empty file restores nothing.
    QSettings empty(folder.filePath("empty.ini"), QSettings::IniFormat);
    auto third = make();
    third->resize(500, 400);
    load(third.get(), empty);
    QCOMPARE(third->size(), QSize(500, 400));
}

// A new property goes to the end when no row is current and directly after the current row
// otherwise.
void TestEditors::propertiesCreate()
{
    EditorFixture f;
    // Checks the model's structure and its insert signals on every change and reports violations
    // as test failures.
    QAbstractItemModelTester tester(&f.propertiesModel, QAbstractItemModelTester::FailureReportingMode::QtTest);
    PropertiesEditor editor;
    editor.setModels(f.record);
    auto *table = child<QTableView>(&editor, "propertiesTableView");

    click(&editor, "createPropertyButton");
    QCOMPARE(ids(f.propertiesModel.properties()), QStringList({"P0", "P1", "P2", "P3", "P4", "P5", "NewProperty"}));
    // With row 3 current the new entry lands at index 4, between P3 and P4. The count of 2 below
    // shows that a repeated default id is accepted.
    selectCells(table, {{3, 2}});
    click(&editor, "createPropertyButton");
    QCOMPARE(ids(f.propertiesModel.properties()).mid(3, 3), QStringList({"P3", "NewProperty", "P4"}));
    QCOMPARE(ids(f.propertiesModel.properties()).count("NewProperty"), 2);
}

void TestEditors::propertiesDelete_data()
{
    QTest::addColumn<Cells>("cells");
    QTest::addColumn<QStringList>("left");
    // Two selected cells in row 1 must delete one row, so the editor has to reduce cells to
    // distinct rows; removing a row for each cell would also take P2.
    QTest::newRow("two cells of one row") << Cells{{1, 0}, {1, 4}}
                                          << QStringList({"P0", "P2", "P3", "P4", "P5"});
    // Guards against shifting indexes: once row 2 is gone, P5 has moved from index 5 to 4, so
    // removing top-down with the old numbers would miss it.
    QTest::newRow("rows 2 and 5") << Cells{{2, 0}, {5, 3}} << QStringList({"P0", "P1", "P3", "P4"});
    QTest::newRow("nothing selected") << Cells{}
                                      << QStringList({"P0", "P1", "P2", "P3", "P4", "P5"});
}

void TestEditors::propertiesDelete()
{
    QFETCH(Cells, cells);
    QFETCH(QStringList, left);
    EditorFixture f;
    PropertiesEditor editor;
    editor.setModels(f.record);
    selectCells(child<QTableView>(&editor, "propertiesTableView"), cells);
    click(&editor, "deletePropertyButton");
    QCOMPARE(ids(f.propertiesModel.properties()), left);
}

void TestEditors::propertiesTypeAndFlagDelegates()
{
    EditorFixture f;
    // Gives the row a type that the drop-down does not offer. The cell must still show it as
    // "mode_array" while the list holds just the three selectable types.
    f.propertiesModel.properties()[2]->setType(property_type::ModeArray);
    PropertiesEditor editor;
    editor.setModels(f.record);
    QVERIFY(showEditor(editor));
    auto *table = child<QTableView>(&editor, "propertiesTableView");
    QVERIFY(table->isColumnHidden(PropertiesModel::PM_Comment));
    QCOMPARE(f.propertiesModel.index(2, PropertiesModel::PM_Type).data().toString(), QStringLiteral("mode_array"));

    QComboBox *types = openDropDown(table, f.propertiesModel.index(2, PropertiesModel::PM_Type));
    QVERIFY(types);
    QCOMPARE(comboTexts(types), QStringList({"Integer", "BCD", "Byte array"}));
    choose(types, "BCD");
    QTRY_COMPARE(f.propertiesModel.properties()[2]->type(), property_type::Bcd);

    const QModelIndex joint = f.propertiesModel.index(0, PropertiesModel::PM_IsJoint);
    QComboBox *flags = openDropDown(table, joint);
    QVERIFY(flags);
    QCOMPARE(comboTexts(flags), QStringList({"True", "False"}));
    choose(flags, "True");
    QTRY_VERIFY(f.propertiesModel.properties()[0]->isJoint());
    // The list shows the texts "True" and "False", but the model must keep a real bool; a string
    // stored there would fail this check.
    QCOMPARE(joint.data().userType(), int(QMetaType::Bool));
    QCOMPARE(joint.data().toBool(), true);
}

void TestEditors::propertiesSelectAndComment()
{
    EditorFixture f;
    f.propertiesModel.properties()[4]->setComment("Fourth");
    PropertiesEditor editor;
    editor.setModels(f.record);
    QVERIFY(showEditor(editor));
    auto *table = child<QTableView>(&editor, "propertiesTableView");
    auto *comment = child<QTextEdit>(&editor, "textEdit");

    // Selecting by id also makes the row current, which is what moves the comment box to P4's
    // text.
    editor.selectProperty("P4");
    QCOMPARE(table->selectionModel()->selectedRows().value(0).row(), 4);
    QCOMPARE(comment->toPlainText(), QStringLiteral("Fourth"));
    // An unknown id must leave the selection as it was, neither cleared nor extended.
    editor.selectProperty("unknown");
    QCOMPARE(table->selectionModel()->selectedIndexes().value(0).row(), 4);
    QCOMPARE(table->selectionModel()->selectedRows().size(), 1);

    // The comment box writes plain text into the current row.
    comment->setPlainText("a <b>bold</b> word");
    // Submits explicitly, since no focus change takes place here that could make the mapper
    // commit. QTextEdit's default mapped property is its HTML, so the tags come back literally
    // only if the box is bound by its plain text.
    QVERIFY(editor.mapper()->submit());
    QCOMPARE(f.propertiesModel.properties()[4]->comment(), QStringLiteral("a <b>bold</b> word"));
    // Row 1 has no comment, so the box must become empty instead of keeping the text of row 4.
    table->selectionModel()->setCurrentIndex(f.propertiesModel.index(1, 0), QItemSelectionModel::ClearAndSelect);
    QCOMPARE(comment->toPlainText(), QString());

    // Handing the models over again does not bind the comment twice.
    editor.setModels(f.record);
    table->selectionModel()->setCurrentIndex(f.propertiesModel.index(4, 0), QItemSelectionModel::ClearAndSelect);
    QCOMPARE(comment->toPlainText(), QStringLiteral("a <b>bold</b> word"));
}

void TestEditors::channelsPropertyLists()
{
    EditorFixture f;
    ChannelsEditor editor;
    editor.setModels(f.record);
    auto *table = child<QTableView>(&editor, "channelsTableView");
    auto *available = child<QListView>(&editor, "availablePropertiesListView");
    auto *own = child<QListView>(&editor, "channelPropertiesListView");
    QAbstractItemModelTester tester(own->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    const ChannelDescriptionPtr c0 = f.channelsModel.channelList()[0];

    QCOMPARE(own->model()->rowCount(), 0); // no current row yet
    // In the fixture C0 owns P0 and P1, and C1 owns nothing. The later selection in column 3 shows
    // that the list follows the row whichever column is current.
    selectCells(table, {{0, 0}});
    QCOMPARE(own->model()->rowCount(), 2);
    selectCells(table, {{1, 0}});
    QCOMPARE(own->model()->rowCount(), 0);
    selectCells(table, {{0, 3}});
    QCOMPARE(own->model()->index(1, 0).data().toString(), QStringLiteral("P1"));

    click(&editor, "addPropertiesToChannelButton"); // nothing selected: nothing appended
    QCOMPARE(ids(c0->properties()), QStringList({"P0", "P1"}));
    selectCells(available, {{4, 0}, {2, 0}});
    click(&editor, "addPropertiesToChannelButton");
    QCOMPARE(ids(c0->properties()), QStringList({"P0", "P1", "P4", "P2"}));
    // Compares pointers: the channel refers to the same description object as the properties
    // model, not to a copy with an equal id.
    QCOMPARE(c0->properties()[2], f.propertiesModel.properties()[4]);
    QCOMPARE(own->model()->rowCount(), 4);

    // The list is P0, P1, P4, P2, so rows 0 and 3 are P0 and P2. Removing row 0 first shifts P2 to
    // row 2, which the editor has to allow for.
    selectCells(own, {{0, 0}, {3, 0}});
    click(&editor, "removePropertiesFromChannelButton");
    QCOMPARE(ids(c0->properties()), QStringList({"P1", "P4"}));

    // Losing the current row empties only the displayed list; the channel keeps its properties, as
    // the next checks show.
    table->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
    QCOMPARE(own->model()->rowCount(), 0);
    QCOMPARE(ids(c0->properties()), QStringList({"P1", "P4"}));

    // Double-clicking a property asks for it to be shown.
    QSignalSpy shown(&editor, &ChannelsEditor::propertyDoubleClicked);
    QVERIFY(showEditor(editor));
    const QPoint centre = available->visualRect(f.propertiesModel.index(3, 0)).center();
    // The single click comes first because an item view reports a double-click only on the item
    // that was pressed before; otherwise it treats the event as a plain press.
    QTest::mouseClick(available->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseDClick(available->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    QCOMPARE(shown.count(), 1);
    QCOMPARE(shown.at(0).at(0).toString(), QStringLiteral("P3"));
}

// With rows 0 and 2 selected and row 2 current, the lists shown are those of
// row 2, and an edit must not reach row 0.
void TestEditors::channelsListGoesToCurrentRow()
{
    EditorFixture f;
    ChannelsEditor editor;
    editor.setModels(f.record);
    auto *table = child<QTableView>(&editor, "channelsTableView");
    selectCells(table, {{0, 0}, {2, 0}}, 2);
    selectCells(child<QListView>(&editor, "availablePropertiesListView"), {{5, 0}});
    click(&editor, "addPropertiesToChannelButton");
    QCOMPARE(ids(f.channelsModel.channelList()[2]->properties()), QStringList({"P5"}));
    QCOMPARE(ids(f.channelsModel.channelList()[0]->properties()), QStringList({"P0", "P1"}));
}

void TestEditors::channelsCreateSelectAndSignals()
{
    EditorFixture f;
    ChannelsEditor editor;
    editor.setModels(f.record);
    auto *table = child<QTableView>(&editor, "channelsTableView");
    auto *description = child<QTextEdit>(&editor, "textEdit");
    // Set on the description itself after setModels; the text box picks it up when C1 becomes
    // current.
    f.channelsModel.channelList()[1]->setComment("Second");

    editor.selectChannel(QStringLiteral("C1"));
    QCOMPARE(table->selectionModel()->selectedRows().value(0).row(), 1);
    QCOMPARE(description->toPlainText(), QStringLiteral("Second"));
    // Neither an unknown id nor an unknown DeviceId may move the selection away from row 1. The
    // DeviceId 31 0 3 further down belongs to C2, in row 2.
    editor.selectChannel(QStringLiteral("nope"));
    editor.selectChannel(DeviceId(1, 2, 3));
    QCOMPARE(table->selectionModel()->selectedRows().value(0).row(), 1);
    editor.selectChannel(DeviceId(0x31, 0x00, 0x03));
    QCOMPARE(table->selectionModel()->selectedRows().value(0).row(), 2);

    click(&editor, "createChannelButton"); // after row 2
    QCOMPARE(f.channelsModel.rowCount(), 4);
    QVERIFY(f.channelsModel.channelList()[3]->id().isEmpty());
    // With row 0 current the new channel goes to index 1, so the list becomes C0, "", C1, C2, "".
    selectCells(table, {{0, 1}});
    click(&editor, "createChannelButton");
    QVERIFY(f.channelsModel.channelList()[1]->id().isEmpty());

    QSignalSpy removing(&f.channelsModel, &ChannelsModel::channelsAboutToBeRemoved);
    // Three cells cover two rows, 0 and 2, which hold C0 and C1. What stays is "", C2, "", and the
    // signal is expected twice, not three times.
    selectCells(table, {{0, 0}, {0, 5}, {2, 4}});
    click(&editor, "deleteChannelButton");
    QCOMPARE(ids(f.channelsModel.channelList()), QStringList({"", "C2", ""}));
    QCOMPARE(removing.count(), 2);
}

void TestEditors::terminalsAddAndRemoveChannels()
{
    EditorFixture f;
    TerminalsEditor editor;
    editor.setModels(f.record);
    auto *terminals = child<QTableView>(&editor, "terminalsTableView");
    auto *own = child<QTableView>(&editor, "terminalChannelsTableView");
    auto *available = child<QListView>(&editor, "availableChannelsListView");
    QAbstractItemModelTester tester(own->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    const TerminalDescriptionPtr t0 = f.terminalsModel.terminalAt(0);
    const TerminalDescriptionPtr t1 = f.terminalsModel.terminalAt(1);
    const auto deviceIdCell = [&f](int row) {
        return f.terminalsModel.index(row, TerminalsModel::TM_DeviceId).data().toString();
    };

    click(&editor, "addChannelsToTerminalButton"); // no terminal: nothing happens
    // Channels are selected but no terminal is current, so the click must change nothing.
    selectCells(available, {{2, 0}, {0, 0}});
    click(&editor, "addChannelsToTerminalButton");
    QVERIFY(t1->channels().empty());

    selectCells(terminals, {{1, 0}});
    selectCells(available, {{2, 0}, {0, 0}});
    // Channels are added in selection order, and the terminal takes the device id of its first
    // channel: C2 comes first, so the id is 31 0 3, not C0's.
    click(&editor, "addChannelsToTerminalButton");
    QCOMPARE(channelIds(t1), QStringList({"C2", "C0"}));
    QCOMPARE(t1->deviceId(), DeviceId(0x31, 0x00, 0x03));
    // The cell shows each part in hexadecimal without padding, so 0x31, 0x00, 0x03 reads "31 0 3".
    QCOMPARE(deviceIdCell(1), QStringLiteral("31 0 3"));
    QCOMPARE(own->model()->rowCount(), 2);
    QCOMPARE(own->model()->index(0, 0).data().toString(), QStringLiteral("C2"));
    QVERIFY(!own->isColumnHidden(0));
    QVERIFY(own->isColumnHidden(1));

    selectCells(terminals, {{0, 2}});
    QCOMPARE(own->model()->rowCount(), 2);
    // T0 holds C0 and C1. Removing C0 makes C1 the first channel, so the terminal's device id
    // changes to 21 0 2.
    selectCells(own, {{0, 0}});
    click(&editor, "removeChannelsFromTerminalButton");
    QCOMPARE(channelIds(t0), QStringList({"C1"}));
    QCOMPARE(t0->deviceId(), DeviceId(0x21, 0x00, 0x02));
    QCOMPARE(deviceIdCell(0), QStringLiteral("21 0 2"));
    // With the last channel gone the device id falls back to the default DeviceId, which the table
    // shows as "-".
    selectCells(own, {{0, 0}});
    click(&editor, "removeChannelsFromTerminalButton");
    QVERIFY(t0->channels().empty());
    QCOMPARE(t0->deviceId(), DeviceId());
    QCOMPARE(deviceIdCell(0), QStringLiteral("-"));
    QCOMPARE(channelIds(t1), QStringList({"C2", "C0"}));

    // Both terminals selected, T1 current: the list shown and edited is T1's.
    selectCells(terminals, {{0, 0}, {1, 0}}, 1);
    QCOMPARE(own->model()->rowCount(), 2);
    selectCells(own, {{0, 0}});
    click(&editor, "removeChannelsFromTerminalButton");
    QCOMPARE(channelIds(t1), QStringList({"C0"}));
    QVERIFY(t0->channels().empty());
}

void TestEditors::terminalsMoveChannel()
{
    EditorFixture f;
    TerminalsEditor editor;
    editor.setModels(f.record);
    auto *own = child<QTableView>(&editor, "terminalChannelsTableView");
    const TerminalDescriptionPtr t0 = f.terminalsModel.terminalAt(0);
    selectCells(child<QTableView>(&editor, "terminalsTableView"), {{0, 0}});

    // Moving the first channel up or the last one down must leave the order and the device id
    // alone.
    selectCells(own, {{0, 0}});
    click(&editor, "moveChannelUpButton");
    QCOMPARE(channelIds(t0), QStringList({"C0", "C1"}));
    selectCells(own, {{1, 0}});
    click(&editor, "moveChannelDownButton");
    QCOMPARE(channelIds(t0), QStringList({"C0", "C1"}));
    QCOMPARE(t0->deviceId(), DeviceId(0x11, 0x00, 0x01));

    selectCells(own, {{0, 0}});
    // Reordering also changes which channel is first, so the device id switches from C0's 11 0 1
    // to C1's 21 0 2.
    click(&editor, "moveChannelDownButton");
    QCOMPARE(channelIds(t0), QStringList({"C1", "C0"}));
    QCOMPARE(t0->deviceId(), DeviceId(0x21, 0x00, 0x02));
    QCOMPARE(own->model()->index(0, 0).data().toString(), QStringLiteral("C1"));
    // The selection follows the moved channel, so it moves back up.
    click(&editor, "moveChannelUpButton");
    QCOMPARE(channelIds(t0), QStringList({"C0", "C1"}));
}

void TestEditors::terminalsContextMenu()
{
    EditorFixture f;
    TerminalsEditor editor;
    editor.setModels(f.record);
    QVERIFY(showEditor(editor));
    auto *table = child<QTableView>(&editor, "terminalsTableView");
    // The terminal's own id differs from its first channel's, to tell them apart.
    f.terminalsModel.setData(f.terminalsModel.index(0, 0), QVariant::fromValue(DeviceId(0x15, 0x00, 0x09)), IdRole);
    QSignalSpy requested(&editor, &TerminalsEditor::deviceIdDoubleClicked);
    // visualRect() gives viewport coordinates, the same ones the context menu handler is called
    // with.
    const auto position = [&](int row, int column) {
        return table->visualRect(f.terminalsModel.index(row, column)).center();
    };
    QMenu *menu = editor.contextMenu();
    int shown = 0;
    // Must be called before the menu is requested. The zero timer fires while the request is still
    // running if a menu opens, picks the action there and so lets the call return; with no popup
    // open it leaves shown unchanged.
    const auto pickShowChannel = [&] {
        QTimer::singleShot(0, menu, [&] {
            if (QApplication::activePopupWidget() == menu) {
                ++shown;
                QAction *action = menu->findChild<QAction *>("showChannelAction");
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
            }
        });
    };

    // Four places without a menu: T1 has no first channel, T0 has only two channels, the id column
    // is no channel cell, and the last point lies to the right of the viewport.
    for (const QPoint &where : {position(1, TerminalsModel::TM_Channel1Name), position(0, TerminalsModel::TM_Channel3Name),
                                position(0, TerminalsModel::TM_Id), QPoint(table->viewport()->width() + 50, 5)}) {
        pickShowChannel();
        editor.onCustomContextMenuRequest(where);
        // Lets the pending timer fire before the check, so it cannot go off later during the
        // request that is meant to open the menu.
        QTest::qWait(0);
        QCOMPARE(shown, 0);
    }
    QCOMPARE(requested.count(), 0);

    pickShowChannel();
    // T0's second channel is C1, yet the signal must carry the terminal's own id 15 0 9 and not
    // C1's 21 0 2.
    editor.onCustomContextMenuRequest(position(0, TerminalsModel::TM_Channel2Name));
    QCOMPARE(shown, 1);
    QTRY_COMPARE(requested.count(), 1);
    QCOMPARE(requested.at(0).at(0).value<DeviceId>(), DeviceId(0x15, 0x00, 0x09));

    // A double-click on a channel asks for it by id.
    QSignalSpy channel(&editor, &TerminalsEditor::showChannelRequested);
    // The id comes from the row, so a double-click in the class column still asks for C2. The
    // invalid index on the next line must emit nothing, which keeps the count at 1.
    editor.onChannelDoubleClicked(f.channelsModel.index(2, ChannelsModel::CM_ChannelClass));
    editor.onChannelDoubleClicked(QModelIndex());
    QCOMPARE(channel.count(), 1);
    QCOMPARE(channel.at(0).at(0).toString(), QStringLiteral("C2"));
}

void TestEditors::terminalsResetToDefaultName()
{
    EditorFixture f;
    TerminalsEditor editor;
    editor.setModels(f.record);
    f.names.setName(NodeNameKey(NodeType::Channel, "C1"), "Siren");
    // Overrides the name in T0's second channel cell; the reset has to bring back "Siren", the
    // name set for C1 itself.
    f.terminalsModel.setData(f.terminalsModel.index(0, TerminalsModel::TM_Channel2Name), "Custom");
    // A new channel with the invalid DeviceId must not lend its name to cells without a channel.
    f.channelsModel.createChannel(3);
    f.names.setName(NodeNameKey(NodeType::Channel, ""), "Nameless");

    // Only the middle cell has a name to reset. The others are an id cell and a channel cell of
    // T1, which has no channels; both terminal ids must stay unchanged.
    selectCells(child<QTableView>(&editor, "terminalsTableView"),
                {{0, TerminalsModel::TM_Id}, {0, TerminalsModel::TM_Channel2Name}, {1, TerminalsModel::TM_Channel1Name}});
    editor.contextMenu()->findChild<QAction *>("resetToDefaultNameAction")->trigger();
    const NodeNameKey explicitName(NodeType::Channel, "C1", 1);
    // The entry under the cell's own key exists after the reset and holds the default name, so
    // resetting does not mean the entry is gone.
    QVERIFY(f.names.contains(explicitName));
    QCOMPARE(f.names.displayName(explicitName), QStringLiteral("Siren"));
    QCOMPARE(f.terminalsModel.terminalAt(0)->id(), QStringLiteral("T0"));
    QCOMPARE(f.terminalsModel.terminalAt(1)->id(), QStringLiteral("T1"));
}

void TestEditors::commandsLocationsFollowCurrent()
{
    EditorFixture f;
    // Adds an empty command at row 1, giving the test a second target beside the fixture's
    // command, which has one input and two outputs.
    f.gettersModel.insertCommand(1);
    CommandsEditor editor(false);
    editor.setModels(f.record);
    auto *commands = child<QTableView>(&editor, "commandsTableView");
    auto *input = child<QTableView>(&editor, "inputDataTableView");
    auto *output = child<QTableView>(&editor, "outputDataTableView");
    QAbstractItemModelTester tester(input->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(commands->model(), &f.gettersModel);

    // No command selected: the location stays in the table only.
    click(&editor, "createInputPropertyButton");
    QCOMPARE(input->model()->rowCount(), 1);
    QCOMPARE(input->model()->index(0, 0).data().toString(), QStringLiteral("Select property"));
    QCOMPARE(f.gettersModel.commands()[0].input().size(), std::size_t(1));
    QVERIFY(f.gettersModel.commands()[1].input().empty());

    // Selecting a command replaces the table's content with that command's locations, so the
    // unattached "Select property" row gives way to P0.
    selectCells(commands, {{0, 1}});
    QCOMPARE(input->model()->rowCount(), 1);
    QCOMPARE(input->model()->index(0, 0).data().toString(), QStringLiteral("P0"));
    QCOMPARE(output->model()->rowCount(), 2);

    // Rows 0 and 1 selected, row 1 current: the edit goes to row 1 only.
    selectCells(commands, {{0, 1}, {1, 1}}, 1);
    QCOMPARE(output->model()->rowCount(), 0);
    click(&editor, "createOutputPropertyButton");
    QCOMPARE(f.gettersModel.commands()[1].output().size(), std::size_t(1));
    QCOMPARE(f.gettersModel.commands()[0].output().size(), std::size_t(2));
    // The stored bit number keeps only the value modulo 256: 300 - 256 = 44.
    output->model()->setData(output->model()->index(0, CommandDataModel::CDM_LastBit), 300);
    QCOMPARE(int(f.gettersModel.commands()[1].output()[0].lastBit), 44);

    selectCells(commands, {{0, 1}});
    // Two cells of the same row again count as one, so the outputs drop from two to one.
    selectCells(output, {{1, 0}, {1, 2}});
    click(&editor, "deleteOutputPropertyButton");
    QCOMPARE(f.gettersModel.commands()[0].output().size(), std::size_t(1));
    selectCells(input, {{0, 3}});
    click(&editor, "deleteInputPropertyButton");
    QVERIFY(f.gettersModel.commands()[0].input().empty());

    click(&editor, "createCommandButton"); // after the selected row 0
    QCOMPARE(f.gettersModel.rowCount(), 3);
    // The new command sits at index 1 and is empty; the former row 1, with its one output, has
    // moved to index 2.
    QVERIFY(f.gettersModel.commands()[1].output().empty());
    QCOMPARE(f.gettersModel.commands()[2].output().size(), std::size_t(1));
    selectCells(commands, {{0, 1}, {1, 2}});
    click(&editor, "deleteCommandButton");
    QCOMPARE(f.gettersModel.rowCount(), 1);
}

// Both editors share one record and both have row 0 current, so an edit sent to the wrong model,
// or a table refreshed from it, would show in the counts.
void TestEditors::commandsGettersAndSettersApart()
{
    EditorFixture f;
    CommandsEditor getters(false);
    CommandsEditor setters(true);
    getters.setModels(f.record);
    setters.setModels(f.record);
    QCOMPARE(child<QTableView>(&setters, "commandsTableView")->model(), &f.settersModel);

    selectCells(child<QTableView>(&getters, "commandsTableView"), {{0, 1}});
    selectCells(child<QTableView>(&setters, "commandsTableView"), {{0, 1}});
    click(&getters, "createOutputPropertyButton");
    QCOMPARE(f.gettersModel.commands()[0].output().size(), std::size_t(3));
    QCOMPARE(f.settersModel.commands()[0].output().size(), std::size_t(2));
    QCOMPARE(child<QTableView>(&setters, "outputDataTableView")->model()->rowCount(), 2);
    click(&setters, "createInputPropertyButton");
    QCOMPARE(f.settersModel.commands()[0].input().size(), std::size_t(2));
    QCOMPARE(f.gettersModel.commands()[0].input().size(), std::size_t(1));
}

void TestEditors::commandsPropertyDelegate()
{
    EditorFixture f;
    CommandsEditor editor(false);
    editor.setModels(f.record);
    QVERIFY(showEditor(editor));
    selectCells(child<QTableView>(&editor, "commandsTableView"), {{0, 1}});
    auto *input = child<QTableView>(&editor, "inputDataTableView");

    QComboBox *properties = openDropDown(input, input->model()->index(0, CommandDataModel::CDM_PropertyId));
    QVERIFY(properties);
    QCOMPARE(comboTexts(properties), QStringList({"P0", "P1", "P2", "P3", "P4", "P5"}));
    choose(properties, "P3");
    // The chosen text must turn into the description object itself, so the location points at the
    // same P3 as the properties model.
    QTRY_COMPARE(f.gettersModel.commands()[0].input()[0].property(), f.propertiesModel.properties()[3]);
    QCOMPARE(int(f.gettersModel.commands()[0].input()[0].byte), 1);

    // The class column offers the five classes.
    auto *commands = child<QTableView>(&editor, "commandsTableView");
    QComboBox *classes = openDropDown(commands, f.gettersModel.index(0, CommandsModel::CommandClass));
    QVERIFY(classes);
    choose(classes, "Interface");
    // The drop-down shows a name, but the command stores the class as a number; "Interface" is
    // 0x30.
    QTRY_COMPARE(int(f.gettersModel.commands()[0].channelClass()), 0x30);
}

// The .moc include below is required because a class with Q_OBJECT is defined in this .cpp;
// without it the meta-object code is missing at link time.
CORVALDE_PROGRAM_TEST_MAIN(TestEditors, cc::gui::kvo::setSchemixApplicationFont)
#include "tst_schemix_editors.moc"
