/*
 * Tests the editors that decide how a column's values are shown: four table models, each over its
 * own kind of generator, the delegates and buttons around them, and the columns editor that hosts
 * them. A table model edits rows of its own, and the generator changes only when the rows are
 * submitted, so the tests write cells with setData() and then look into the generator. The columns
 * editor submits the open table before it shows another one, and a table that refuses its rows
 * therefore stays open. Where rows clash, the rule depends on the model: the first row wins, the
 * last row wins, or the whole submit fails.
 */
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>
#include <memory>

#include "editorfixture.h"
#include "schemix/editor/columnseditor.h"
#include "schemix/editor/columnsmodel.h"
#include "schemix/editor/enumeratedpropertytablemodel.h"
#include "schemix/editor/jointpropertytablemodel.h"
#include "schemix/editor/propertyeditorfactory.h"
#include "schemix/editor/propertyeditorholderwidget.h"
#include "schemix/editor/rangebounddelegate.h"
#include "schemix/editor/rangedpropertytablemodel.h"
#include "schemix/editor/stringofbytespropertytablemodel.h"
#include "schemix/editor/tablemodelpropertyschemix.h"
#include "schemix/scheme/gui/guischeme.h"
#include "schemix/scheme/schememetatypes.h"
#include "testing/support/scripteddialogs.h"
#include "testing/support/testmain.h"
#include "schemix/editor/mainwindow.h"

using namespace cc;
using namespace cc::gui;
using namespace cc::gui::kvo;

namespace {
// Nodes made here differ only in the last address byte, so a small number is enough to tell
// channels apart.
NodeId channelNode(quint8 low)
{
    return NodeId(NodeType::Channel, DeviceId(0x11, 0x00, low));
}

// Fills a row from column 0 on. An invalid QVariant leaves its cell as it is, while an empty
// QString is valid and gets written. QVERIFY returns from this helper only, so after a failed
// write the calling test is marked as failed but runs on.
void setRow(QAbstractItemModel &model, int row, const QVariantList &values)
{
    for (int column = 0; column < values.size(); ++column) {
        if (values[column].isValid())
            QVERIFY(model.setData(model.index(row, column), values[column], Qt::EditRole));
    }
}

SystemModelColumnPtr column(const QString &id, RepresentationType type)
{
    auto result = std::make_shared<SystemModelColumn>();
    result->setId(id);
    result->setText(id);
    result->setType(type);
    // Comes last, because the generator is made from the finished column: an enumerated column
    // gets another kind of generator than a ranged one.
    result->setGenerator(createGeneratorForColumn(*result));
    return result;
}
} // namespace

class TestRepresentation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Node ids and generator pointers travel through QVariant in these tests, so their types
        // are registered before any case runs.
        registerSchemeMetaTypes();
        registerPropertyTableMetaTypes();
    }

    // Follows one model from loading through editing to the write-back by its destructor. Row 0
    // comes from the generator, rows 1 to 3 are inserted, and the keys are chosen so that two rows
    // clash and two texts end as key 0.
    void enumeratedRows()
    {
        auto generator = std::make_shared<EnumeratedGenerator>();
        NodePropertyItem stored;
        stored.setText(QStringLiteral("stored"));
        generator->setEntry(channelNode(1), 3, stored);
        {
            EnumeratedPropertyTableModel model;
            model.setGenerator(generator);
            QCOMPARE(model.rowCount(), 1);
            QCOMPARE(model.index(0, EnumeratedPropertyTableModel::ValueText).data().toString(), QStringLiteral("stored"));
            QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Node ID"));
            QCOMPARE(preferredDelegateTypeOf(model.headerData(0, Qt::Horizontal, Qt::UserRole)),
                     PreferredDelegateType::NodeChoice);

            // The table has one row, so position 5 becomes 1 and the new rows are 1 to 3.
            QVERIFY(model.insertRows(5, 3)); // clamped to the end
            QCOMPARE(model.rowCount(), 4);
            const QVariant node = QVariant::fromValue(channelNode(2));
            setRow(model, 1, {node, QStringLiteral("7"), QStringLiteral("first")});
            // Same node and key as row 1. The model accepts this while editing; the clash is
            // settled only on write-back.
            setRow(model, 2, {node, QStringLiteral("7"), QStringLiteral("second")});
            setRow(model, 3, {node, QStringLiteral("256"), QStringLiteral("wrapped")});
            // Text that is no number as a whole is taken as 0, not refused, so this moves the
            // stored entry from key 3 to key 0.
            QVERIFY(model.setData(model.index(0, EnumeratedPropertyTableModel::KeyValue), QStringLiteral("12abc")));
            QCOMPARE(model.index(0, EnumeratedPropertyTableModel::KeyValue).data().toInt(), 0);
            QCOMPARE(model.index(3, EnumeratedPropertyTableModel::KeyValue).data().toInt(), 0);
            // The preview is built from the other cells and cannot be edited. An editable cell in
            // turn refuses a role that carries no edit, such as ToolTipRole.
            QVERIFY(!model.setData(model.index(0, EnumeratedPropertyTableModel::ValuePreview), QStringLiteral("x")));
            QVERIFY(!model.setData(model.index(0, EnumeratedPropertyTableModel::ValueText), QStringLiteral("x"),
                                   Qt::ToolTipRole));

            // Preview: the item's own text on its own background.
            QVERIFY(model.setData(model.index(1, EnumeratedPropertyTableModel::ValueBackgroundColor),
                                  QColor(Qt::red)));
            const QModelIndex preview = model.index(1, EnumeratedPropertyTableModel::ValuePreview);
            QCOMPARE(preview.data().toString(), QStringLiteral("first"));
            QCOMPARE(preview.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::red));
            // This role needs no value: it clears the colour, after which the preview has no
            // background at all. A cell that holds no colour refuses it, as the text cell below
            // does.
            QVERIFY(model.setData(model.index(1, EnumeratedPropertyTableModel::ValueBackgroundColor), QVariant(),
                                  ResetColorRole));
            QVERIFY(!preview.data(Qt::BackgroundRole).isValid());
            QVERIFY(!model.setData(model.index(1, EnumeratedPropertyTableModel::ValueText), QVariant(),
                                   ResetColorRole));
            // Not submitted: the generator still holds what it held.
            QCOMPARE(generator->entryCount(), 1);
        } // destroyed: written back
        // Four rows leave three entries: node 1 with key 0, node 2 with key 7 and node 2 with key
        // 0. Rows 1 and 2 share one key, and the earlier text is kept.
        QCOMPARE(generator->entryCount(), 3);
        const NodePropertyItem *item = generator->findItem(channelNode(2), 7);
        QVERIFY(item);
        QCOMPARE(item->text(), QStringLiteral("first"));
        QCOMPARE(generator->findItem(channelNode(2), 0)->text(), QStringLiteral("wrapped"));
    }

    // Both rows name the same node, which can have just one entry, so the submit shows which pair
    // of properties is kept. The removals after it work on the model's rows.
    void jointRows()
    {
        auto generator = std::make_shared<JointItemsGenerator>();
        JointPropertyTableModel model;
        model.setGenerator(generator);
        // A negative position is refused, whereas 9 in an empty table is taken as its end, which
        // gives rows 0 and 1.
        QVERIFY(!model.insertRows(-1, 1));
        QVERIFY(model.insertRows(9, 2));
        const QVariant node = QVariant::fromValue(channelNode(4));
        setRow(model, 0, {node, QStringLiteral("P1"), QStringLiteral("P2")});
        setRow(model, 1, {node, QStringLiteral("P3"), QStringLiteral("P4")});
        // The cell was set just now, yet its EditRole gives nothing; the property id is read
        // through the display role, as below.
        QVERIFY(!model.index(0, 1).data(Qt::EditRole).isValid());
        QCOMPARE(preferredDelegateTypeOf(model.headerData(1, Qt::Horizontal, Qt::UserRole)),
                 PreferredDelegateType::PropertyChoice);
        QVERIFY(model.submit());
        // Row 0 with P1 and P2 wins over row 1 with P3 and P4.
        QCOMPARE(generator->entries().size(), std::size_t(1));
        QCOMPARE(generator->entries().begin()->second.firstPropertyId, QStringLiteral("P1"));

        // Empties the cell but keeps the row. What empty means depends on the column: an empty
        // string for a property, a default NodeId for the node.
        QVERIFY(model.setData(model.index(0, 2), QVariant(), RemovePropertyRole));
        QCOMPARE(model.index(0, 2).data().toString(), QString());
        QVERIFY(model.setData(model.index(0, 0), QVariant(), RemovePropertyRole));
        QCOMPARE(model.index(0, 0).data().value<NodeId>(), NodeId());
    }

    // The generator keeps one item per bound, not per row, so a row has to survive being split in
    // two and put together again. A second model over the same generator checks that.
    void rangedRows()
    {
        auto generator = std::make_shared<RangedIntegerGenerator>();
        RangedPropertyTableModel model;
        QCOMPARE(model.rowCount(), 0);
        model.setGenerator(generator);
        QVERIFY(model.insertRows(-7, 4)); // always one row, at the end
        QVERIFY(model.insertRows(0, 1));
        QCOMPARE(model.rowCount(), 2);
        // The bounds are entered the wrong way round. They are stored as 5 and 10, and the second
        // model shows them as 5 to 10.
        setRow(model, 0, {QStringLiteral("10"), QStringLiteral("5")});
        // An empty lower bound leaves the range open below. Its item is stored under
        // kNoLowerBound, so that value must not be used as a real bound.
        setRow(model, 1, {QString(), QStringLiteral("-20")});
        QCOMPARE(model.index(1, RangedPropertyTableModel::CI_LowerBound).data().toString(), QString());
        QVERIFY(model.setData(model.index(0, RangedPropertyTableModel::CI_Foreground), QColor(Qt::blue)));
        // The colour cell shows the same text as the preview; the colour itself appears in the
        // preview's ForegroundRole.
        QCOMPARE(model.index(0, RangedPropertyTableModel::CI_Foreground).data().toString(), QStringLiteral("-32"));
        const QModelIndex preview = model.index(0, RangedPropertyTableModel::CI_Preview);
        QCOMPARE(preview.data().toString(), QStringLiteral("-32"));
        QCOMPARE(preview.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::blue));
        QVERIFY(!model.setData(preview, QStringLiteral("1")));
        QVERIFY(model.submit());

        const RangedItems &items = generator->items();
        // Two rows with two bounds each: kNoLowerBound and -20 from row 1, 5 and 10 from row 0.
        QCOMPARE(int(items.size()), 4);
        QVERIFY(items.count(5) && items.count(10) && items.count(RangedPropertyTableModel::kNoLowerBound));

        RangedPropertyTableModel reread;
        reread.setGenerator(generator);
        // Rows come back in the order of their bounds, not of their entry: the open range is now
        // row 0, and the range typed first is row 1, still with its colour.
        QCOMPARE(reread.rowCount(), 2);
        QCOMPARE(reread.index(0, 0).data().toString(), QString());
        QCOMPARE(reread.index(0, 1).data().toString(), QStringLiteral("-20"));
        QCOMPARE(reread.index(1, 0).data().toString(), QStringLiteral("5"));
        QCOMPARE(reread.index(1, 1).data().toString(), QStringLiteral("10"));
        QCOMPARE(reread.index(1, RangedPropertyTableModel::CI_Preview).data(Qt::ForegroundRole).value<QBrush>().color(),
                 QColor(Qt::blue));
    }

    // Each set holds rows whose bounds could not be paired up again after storing, with the lines
    // that submitErrors() has to give. The lines count rows from 1, the model from 0.
    void rangedRowsThatCannotReadBack_data()
    {
        QTest::addColumn<QVariantList>("rows");
        QTest::addColumn<QStringList>("named");
        // Both bounds of row 1 would fall on the key 0. The row from 5 to 9 is fine by itself and
        // is not named.
        QTest::newRow("equal bounds") << QVariantList{QVariantList{0, 0}, QVariantList{5, 9}}
                                      << QStringList{QStringLiteral("Row 1: 0 ... 0")};
        // 5 closes one range and opens the next, so both rows are named.
        QTest::newRow("shared bound") << QVariantList{QVariantList{0, 5}, QVariantList{5, 9}}
                                      << QStringList{QStringLiteral("Row 1: 0 ... 5"), QStringLiteral("Row 2: 5 ... 9")};
        // Both open rows would need the item under kNoLowerBound. The missing bound leaves its
        // place in the message empty.
        QTest::newRow("two without lower bound")
            << QVariantList{QVariantList{QString(), 5}, QVariantList{QString(), 9}}
            << QStringList{QStringLiteral("Row 1:  ... 5"), QStringLiteral("Row 2:  ... 9")};
        // Row 3 starts at 5, inside row 1, which ends at 10. Row 2 lies between them in the table
        // but touches neither range, so the check has to go beyond neighbouring rows.
        QTest::newRow("overlapping") << QVariantList{QVariantList{0, 10}, QVariantList{20, 30}, QVariantList{5, 15}}
                                     << QStringList{QStringLiteral("Row 1: 0 ... 10"), QStringLiteral("Row 3: 5 ... 15")};
    }

    // A refused submit must change nothing. The generator starts with 100 to 200, the model drops
    // that row and takes the bad ones instead, and afterwards the two old items must still be
    // there.
    void rangedRowsThatCannotReadBack()
    {
        QFETCH(QVariantList, rows);
        QFETCH(QStringList, named);
        auto generator = std::make_shared<RangedIntegerGenerator>();
        generator->addRange(ValueRange(100, 200), NodePropertyItem());
        RangedPropertyTableModel model;
        model.setGenerator(generator);
        QVERIFY(model.removeRows(0, 1));
        for (int row = 0; row < rows.size(); ++row) {
            model.insertRows(row, 1);
            const QVariantList bounds = rows[row].toList();
            // Numbers become text here and an empty QString stays empty, so open bounds take the
            // same way as the others.
            setRow(model, row, {bounds[0].toString(), bounds[1].toString()});
        }
        QVERIFY(!model.submit());
        QCOMPARE(model.submitErrors(), named);
        QCOMPARE(generator->items().size(), std::size_t(2)); // untouched
        QVERIFY(generator->items().count(100));
    }

    // Codes are typed as hexadecimal text and kept to one byte. Text that is no hexadecimal number
    // counts as 0 and is not refused.
    void stringOfBytesRows()
    {
        auto generator = std::make_shared<ByteArrayGenerator>();
        StringOfBytesPropertyTableModel model;
        model.setGenerator(generator);
        // A negative position is accepted here, unlike in the joint table.
        QVERIFY(model.insertRows(-3, 3));
        // 1ff is cut to its low byte ff, which makes it the same code as the FF of the next row.
        setRow(model, 0, {QStringLiteral("1ff"), QStringLiteral("early")});
        setRow(model, 1, {QStringLiteral("FF"), QStringLiteral("late")});
        setRow(model, 2, {QStringLiteral("zz"), QStringLiteral("zero")});
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("ff"));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Text"));
        QVERIFY(!model.headerData(0, Qt::Horizontal, Qt::UserRole).isValid());
        QVERIFY(!model.setData(model.index(0, 0), QStringLiteral("1"), Qt::ToolTipRole));
        QVERIFY(model.submit());
        // Three rows give two codes. For ff the later row wins, the opposite of the enumerated and
        // joint tables, so the order of writing matters here.
        QCOMPARE(generator->codeTexts().size(), 2);
        QCOMPARE(generator->codeTexts().value(0xff), QStringLiteral("late"));
        QCOMPARE(generator->codeTexts().value(0x00), QStringLiteral("zero"));
    }

    // The number selects the branch of the switch in the test; 3 goes to the default branch.
    void removeRowsOutsideTheTable_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("enumerated") << 0;
        QTest::newRow("joint") << 1;
        QTest::newRow("ranged") << 2;
        QTest::newRow("string of bytes") << 3;
    }

    // Holds four models to one rule: a start outside the table is refused without any change, and
    // a count that reaches past the end is cut. With two rows, removing five from row 1 takes away
    // just row 1.
    void removeRowsOutsideTheTable()
    {
        QFETCH(int, kind);
        std::unique_ptr<QAbstractItemModel> model;
        switch (kind) {
        case 0: {
            // The generator is set through the concrete type, as QAbstractItemModel has no
            // setGenerator(); only then does the base pointer take over the model.
            auto m = std::make_unique<EnumeratedPropertyTableModel>();
            m->setGenerator(std::make_shared<EnumeratedGenerator>());
            model = std::move(m);
            break;
        }
        case 1: {
            auto m = std::make_unique<JointPropertyTableModel>();
            m->setGenerator(std::make_shared<JointItemsGenerator>());
            model = std::move(m);
            break;
        }
        case 2: {
            auto m = std::make_unique<RangedPropertyTableModel>();
            m->setGenerator(std::make_shared<RangedIntegerGenerator>());
            model = std::move(m);
            break;
        }
        default: {
            auto m = std::make_unique<StringOfBytesPropertyTableModel>();
            m->setGenerator(std::make_shared<ByteArrayGenerator>());
            model = std::move(m);
            break;
        }
        }
        // Two single inserts, because the ranged model adds one row per call whatever the count,
        // and a single call for two would leave it one short.
        model->insertRows(0, 1);
        model->insertRows(1, 1);
        QCOMPARE(model->rowCount(), 2);
        QVERIFY(!model->removeRows(-1, 1));
        QVERIFY(!model->removeRows(2, 1));
        QCOMPARE(model->rowCount(), 2);
        QVERIFY(model->removeRows(1, 5)); // cut to what exists
        QCOMPARE(model->rowCount(), 1);
        QVERIFY(!model->setData(QModelIndex(), QStringLiteral("1")));
    }

    // The limits belong to the range: 1000 and -1000 pass, one step further fails. Empty text
    // passes too, since a range may be open below.
    void rangeBoundCell_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("acceptable");
        QTest::newRow("1001") << QStringLiteral("1001") << false;
        QTest::newRow("-1001") << QStringLiteral("-1001") << false;
        QTest::newRow("-1000") << QStringLiteral("-1000") << true;
        QTest::newRow("1000") << QStringLiteral("1000") << true;
        QTest::newRow("empty") << QString() << true;
    }

    void rangeBoundCell()
    {
        QFETCH(QString, text);
        QFETCH(bool, acceptable);
        RangeBoundDelegate delegate;
        QWidget parent;
        // Declared after the parent, so it is destroyed first and takes itself off the parent's
        // list; in the other order the parent would delete it and the pointer would do so again.
        std::unique_ptr<QWidget> editor(delegate.createEditor(&parent, QStyleOptionViewItem(), QModelIndex()));
        auto *line = qobject_cast<QLineEdit *>(editor.get());
        QVERIFY(line && line->validator());
        int position = 0;
        // Only Acceptable counts as a pass. Intermediate, with which a line edit lets the user
        // type on, is treated like a refusal.
        QCOMPARE(line->validator()->validate(text, position) == QValidator::Acceptable, acceptable);
    }

    // The actions offered depend on the column under the cursor: colour and icon cells can be
    // cleared, text and key cells offer nothing, and an invalid index gives an empty list.
    void contextActionsByColumnKind()
    {
        auto generator = std::make_shared<EnumeratedGenerator>();
        generator->setEntry(channelNode(1), 1, NodePropertyItem());
        TableModelPropertySchemix editor;
        // The editor on the stack is the parent and deletes the model.
        auto *model = new EnumeratedPropertyTableModel(&editor);
        model->setGenerator(generator);
        editor.setModel(model);
        const auto texts = [&](int column) {
            QStringList result;
            for (QAction *action : editor.contextActions(model->index(0, column)))
                result << action->text();
            return result;
        };
        QCOMPARE(texts(EnumeratedPropertyTableModel::ValueText), QStringList());
        QCOMPARE(texts(EnumeratedPropertyTableModel::KeyValue), QStringList());
        QCOMPARE(texts(EnumeratedPropertyTableModel::ValueForegroundColor), QStringList{QStringLiteral("Reset color")});
        QCOMPARE(texts(EnumeratedPropertyTableModel::ValueIcon), QStringList{QStringLiteral("Remove icon")});
        QVERIFY(editor.contextActions(QModelIndex()).isEmpty());

        auto *joint = new JointPropertyTableModel(&editor);
        joint->setGenerator(std::make_shared<JointItemsGenerator>());
        joint->insertRows(0, 1);
        // The same editor now gets another model. Menu and buttons have to follow it, so nothing
        // may hold on to the first one.
        editor.setModel(joint);
        QCOMPARE(editor.contextActions(joint->index(0, 1)).value(0)->text(), QStringLiteral("Remove property"));

        // The buttons act on the current model.
        editor.findChild<QPushButton *>(QStringLiteral("addRepresentationButton"))->click();
        QCOMPARE(joint->rowCount(), 2);
        // The delete button works on the selection, so a row is selected first.
        editor.tableView()->selectRow(0);
        editor.findChild<QPushButton *>(QStringLiteral("deleteRepresentationButton"))->click();
        QCOMPARE(joint->rowCount(), 1);
    }

    // Tells an empty channels model from none at all: with an empty one the general choices
    // remain, with a null pointer no delegate is made.
    void nodeChoices()
    {
        EditorFixture fixture;
        ChannelsModel noChannels;
        fixture.record.channelsModel = &noChannels;
        const QList<NodeIdChoice> choices = PropertyEditorFactory(fixture.record).nodeIdChoices();
        QStringList texts;
        for (const NodeIdChoice &choice : choices)
            texts << choice.text;
        QCOMPARE(texts, (QStringList{"Any", "System class", "Security class", "Executive class", "Interface class",
                                     "Analog class"}));
        QCOMPARE(choices[0].id, NodeId());
        // Choice 2 is the security class. A class is picked through a node id as well, one whose
        // device id carries the class, here 0x10.
        QCOMPARE(choices[2].id.deviceId().channelClass(), DeviceType(0x10));

        fixture.record.channelsModel = &fixture.channelsModel;
        // The six general choices, and three more that come with the fixture's channels model.
        QCOMPARE(PropertyEditorFactory(fixture.record).nodeIdChoices().size(), 9);
        fixture.record.channelsModel = nullptr;
        QVERIFY(!PropertyEditorFactory(fixture.record).createNodeIdDelegate(nullptr));
    }

    // Creates columns with the button and checks names, position, refused writes and the two
    // actions. Later steps rely on the row order left by the earlier ones.
    void columnsCreateAndNames()
    {
        EditorFixture fixture;
        ColumnsModel columns;
        fixture.record.columnsModel = &columns;
        ColumnsEditor editor;
        editor.setModels(fixture.record);
        auto *plus = editor.findChild<QPushButton *>(QStringLiteral("createColumnButton"));
        plus->click();
        plus->click();
        QCOMPARE(columns.rowCount(), 2);
        QCOMPARE(columns.index(0, ColumnsModel::COLM_Header).data().toString(), QStringLiteral("NewColumn0"));
        // The generated name is used for the property as well as for the header.
        QCOMPARE(columns.index(1, ColumnsModel::COLM_Property).data().toString(), QStringLiteral("NewColumn1"));
        QCOMPARE(columns.index(0, ColumnsModel::COLM_ColumnType).data().toString(), QStringLiteral("default"));
        // 132 is Qt::AlignCenter, that is AlignVCenter (128) together with AlignHCenter (4).
        QCOMPARE(columns.index(0, ColumnsModel::COLM_Icon).data(Qt::TextAlignmentRole).toInt(), 132);

        auto *table = editor.findChild<QTableView *>(QStringLiteral("columnsTableView"));
        table->selectRow(0);
        // With row 0 selected the new column goes right below it, to row 1, and NewColumn1 moves
        // to row 2. The number in the name goes on counting and does not follow the position.
        plus->click();
        QCOMPARE(columns.index(1, ColumnsModel::COLM_Header).data().toString(), QStringLiteral("NewColumn2"));

        // Three writes that must fail: a role that is not for editing, a cell that takes no text,
        // and no cell at all. The header read afterwards shows that the first left no trace.
        QVERIFY(!columns.setData(columns.index(0, ColumnsModel::COLM_Header), QStringLiteral("x"), Qt::DisplayRole));
        QVERIFY(!columns.setData(columns.index(0, ColumnsModel::COLM_ColumnData), QStringLiteral("x")));
        QVERIFY(!columns.setData(QModelIndex(), QStringLiteral("x")));
        QCOMPARE(columns.index(0, ColumnsModel::COLM_Header).data().toString(), QStringLiteral("NewColumn0"));

        // "Show property" on an empty property cell emits nothing.
        QSignalSpy shown(&editor, &ColumnsEditor::propertyDoubleClicked);
        QVERIFY(columns.setData(columns.index(0, ColumnsModel::COLM_Property), QString()));
        table->selectRow(0);
        editor.findChild<QAction *>(QStringLiteral("showPropertyAction"))->trigger();
        QCOMPARE(shown.count(), 0);
        table->selectRow(1);
        editor.findChild<QAction *>(QStringLiteral("showPropertyAction"))->trigger();
        QCOMPARE(shown.count(), 1);
        // Row 1 holds the column created last, hence not NewColumn1.
        QCOMPARE(shown.at(0).at(0).toString(), QStringLiteral("NewColumn2"));

        // Several cells of a row: the empty pair once per cell, the path becomes empty.
        columns.columnList()[0]->setIconPath(QStringLiteral("profiles/x.png"));
        // Three cells of row 0, which all stand for the same column.
        table->selectionModel()->select(QItemSelection(columns.index(0, 0), columns.index(0, 2)),
                                        QItemSelectionModel::ClearAndSelect);
        // Attached after the path and the selection are set, so it counts only what the action
        // causes.
        QSignalSpy changed(&columns, &QAbstractItemModel::dataChanged);
        editor.findChild<QAction *>(QStringLiteral("removeIconAction"))->trigger();
        QCOMPARE(changed.count(), 3);
        QCOMPARE(columns.columnList()[0]->iconPath(), QString());
    }

    // Follows the holder while the current column changes: each type brings its own editor or
    // none, a change of type swaps the editor at once, and leaving a table submits it first. The
    // last part shows that a failed submit keeps the table open.
    void columnsRepresentationEditor()
    {
        EditorFixture fixture;
        ColumnsModel columns;
        GuiScheme scheme;
        scheme.setColumns({column(QStringLiteral("State"), RepresentationType::Enumerated),
                           column(QStringLiteral("NodeState"), RepresentationType::NodeState),
                           column(QStringLiteral("Level"), RepresentationType::Default)});
        columns.setColumns(scheme);
        fixture.record.columnsModel = &columns;
        ColumnsEditor editor;
        editor.setModels(fixture.record);
        auto *table = editor.findChild<QTableView *>(QStringLiteral("columnsTableView"));
        PropertyEditorHolderWidget *holder = editor.holder();

        table->setCurrentIndex(columns.index(0, 0));
        auto *tableEditor = qobject_cast<TableModelPropertySchemix *>(holder->editor());
        QVERIFY(tableEditor);
        QVERIFY(qobject_cast<EnumeratedPropertyTableModel *>(tableEditor->model()));
        table->setCurrentIndex(columns.index(1, 0));
        // A NodeState column has no table to edit, so the previous editor must be gone and not
        // just stay visible.
        QVERIFY(!holder->editor());

        // Choosing "Ranged" for the third column.
        table->setCurrentIndex(columns.index(2, 0));
        QVERIFY(!holder->editor());
        // The current cell does not move here: the new type alone replaces the column's generator
        // and makes the holder open the matching editor.
        QVERIFY(columns.setData(columns.index(2, ColumnsModel::COLM_ColumnType), 3));
        QCOMPARE(columns.index(2, ColumnsModel::COLM_ColumnType).data().toString(), QStringLiteral("ranged"));
        auto ranged = std::dynamic_pointer_cast<RangedIntegerGenerator>(columns.columnList()[2]->generator());
        QVERIFY(ranged);
        // The same object and not a copy; otherwise edits in the table would never reach the
        // column.
        QVERIFY(qvariant_cast<PropertyItemGeneratorPtr>(columns.index(2, 0).data(Qt::UserRole)) == ranged);
        tableEditor = qobject_cast<TableModelPropertySchemix *>(holder->editor());
        QVERIFY(tableEditor);
        auto *rangedModel = qobject_cast<RangedPropertyTableModel *>(tableEditor->model());
        QVERIFY(rangedModel);
        QVERIFY(qobject_cast<RangeBoundDelegate *>(tableEditor->tableView()->itemDelegateForColumn(0)));

        // Edits reach the generator before another column's editor replaces the table.
        rangedModel->insertRows(0, 1);
        setRow(*rangedModel, 0, {QStringLiteral("1"), QStringLiteral("4")});
        table->setCurrentIndex(columns.index(0, 0));
        // One row from 1 to 4 makes two items, one per bound. They arrive only because the change
        // of column submitted the table.
        QCOMPARE(ranged->items().size(), std::size_t(2));

        // A table that refuses its rows stays open and names them.
        table->setCurrentIndex(columns.index(2, 0));
        // Fetched again, as the holder has built a new editor since and the earlier pointer
        // belongs to the one that was replaced.
        rangedModel = qobject_cast<RangedPropertyTableModel *>(
            qobject_cast<TableModelPropertySchemix *>(holder->editor())->model());
        // A fresh row starts as 0 ... 0, and equal bounds are refused, so this row alone makes the
        // submit fail.
        rangedModel->insertRows(0, 1);
        corvalde::testing::ScriptedDialogs dialogs;
        // The answer must be lined up before the current cell changes, because that change is what
        // brings up the message.
        dialogs.pushButton(QMessageBox::Ok);
        table->setCurrentIndex(columns.index(0, 0));
        // Still the same model object: the holder did not open the editor of column 0.
        QCOMPARE(holder->editor()->findChild<RangedPropertyTableModel *>(), rangedModel);
        QCOMPARE(dialogs.asked().size(), 1);
        QVERIFY(dialogs.asked().at(0).text.contains(QStringLiteral("Row 2: 0 ... 0")));
        // An explicit submit fails for the same reason and succeeds as soon as the bad row is
        // removed.
        QVERIFY(!editor.submitColumnData());
        QVERIFY(rangedModel->removeRows(1, 1));
        QVERIFY(editor.submitColumnData());
    }
};

CORVALDE_PROGRAM_TEST_MAIN(TestRepresentation, cc::gui::kvo::setSchemixApplicationFont)
#include "tst_schemix_representation.moc"
