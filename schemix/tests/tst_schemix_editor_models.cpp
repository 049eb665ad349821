/*
 * Checks the editor's table models for properties, channels, terminals, commands and command
 * locations through the item-model calls a view makes. A test builds a new CheckedFixture, edits
 * it with setData, insertRows, removeRows or a model's own methods, then reads back the cells and
 * the descriptions behind them, so a value that is shown but not stored is caught. The expected
 * values rest on the fixture's rows: properties P0 to P5, channels C0 to C2 with ids 11 0 1, 21 0
 * 2 and 31 0 3, and terminals T0 and T1. Signal spies are set up before the edit they count.
 */
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <functional>

#include "schemix/editor/commanddatamodel.h"
#include "schemix/editor/editorroles.h"
#include "schemix/editor/removeselectedrows.h"
#include "schemix/tests/descriptionids.h"
#include "schemix/tests/editorfixture.h"
#include "testing/support/testmain.h"

using namespace cc;
using namespace cc::gui;
using namespace cc::gui::kvo;

namespace {

using Tester = QAbstractItemModelTester;

// Every model of the fixture, watched by Qt's model checker for the whole test.
struct CheckedFixture : EditorFixture
{
    // The base struct, and with it the models, is complete before this body runs. In QtTest mode a
    // broken model rule fails the running test even where the test compares nothing itself.
    CheckedFixture()
    {
        // The element type is spelled out because the addresses belong to different model classes,
        // from which no common base pointer would be deduced.
        for (QAbstractItemModel *model : std::initializer_list<QAbstractItemModel *>{
                 &propertiesModel, &channelsModel, &terminalsModel, &gettersModel, &settersModel})
            testers.push_back(std::make_unique<Tester>(model, Tester::FailureReportingMode::QtTest));
    }
    // Held by pointer because a QObject can be neither copied nor moved, which a growing vector
    // would need. Members of the derived struct are destroyed before the base, so no checker
    // outlives the model it watches.
    std::vector<std::unique_ptr<Tester>> testers;
};

// Goes through index() and data() with no parent, so it reads top-level cells only. An invalid
// index yields an invalid QVariant, which turns into an empty string or a zero when converted.
QVariant cell(const QAbstractItemModel &model, int row, int column, int role = Qt::DisplayRole)
{
    return model.index(row, column).data(role);
}

} // namespace

// Qt Test runs each private slot as a test, in the order declared here, except that a slot ending
// in _data supplies the rows for the slot without the suffix. No state is kept in the class, so a
// slot can be run alone or moved.
class TestEditorModels : public QObject
{
    Q_OBJECT

private slots:
    void columnsAndRoles();
    void setDataStoresNothing_data();
    void setDataStoresNothing();

    void propertyInsertAndRemove();
    void propertyType_data();
    void propertyType();
    void propertyIdEditedInPlace();
    void removeSelectedRowsOnce();

    void channelDeviceId_data();
    void channelDeviceId();
    void channelFields_data();
    void channelFields();
    void channelRowsAndRemoval();
    void channelRenameAndNames();
    void channelSwapRows_data();
    void channelSwapRows();

    void terminalWithoutChannels();
    void terminalIdAndNames();
    void terminalDeviceIdRole_data();
    void terminalDeviceIdRole();

    void commandFields_data();
    void commandFields();
    void commandLocations();
};

// Pins the column layout and what the custom roles return. The counts matter beyond this test:
// setDataStoresNothing_data addresses columns by bare number, such as 12 and 13 for the channel
// property lists, and a column added in the middle would shift them.
void TestEditorModels::columnsAndRoles()
{
    CheckedFixture f;
    QCOMPARE(f.propertiesModel.columnCount(), 8);
    QCOMPARE(f.channelsModel.columnCount(), 14);
    QCOMPARE(f.terminalsModel.columnCount(), 9);
    QCOMPARE(f.gettersModel.columnCount(), 5);
    CommandDataModel locations;
    QCOMPARE(locations.columnCount(), 4);
    // Rows have no children.
    const QModelIndex row = f.channelsModel.index(0, 0);
    QCOMPARE(f.channelsModel.rowCount(row), 0);
    QCOMPARE(f.channelsModel.columnCount(row), 0);

    QCOMPARE(f.propertiesModel.headerData(PropertiesModel::PM_IsCoordinatorProperty, Qt::Horizontal).toString(),
             QStringLiteral("Coordinator"));
    QCOMPARE(f.channelsModel.headerData(ChannelsModel::CM_Name, Qt::Horizontal).toString(),
             QStringLiteral("Default name"));
    QCOMPARE(f.terminalsModel.headerData(TerminalsModel::TM_Channel4Name, Qt::Horizontal).toString(),
             QStringLiteral("Channel 4"));

    // The role hands out the pointer the model itself holds. Comparing pointers rather than
    // contents means that an equal copy would fail here, and with a copy, edits made through the
    // role would not reach the model.
    const auto property = cell(f.propertiesModel, 2, 0, DescriptionRole).value<PropertyDescriptionPtr>();
    QCOMPARE(property, f.propertiesModel.properties()[2]);
    QCOMPARE(cell(f.propertiesModel, 2, 3, IdRole).toString(), QStringLiteral("P2"));

    const ChannelDescriptionPtr channel = f.channelsModel.channelList()[1];
    // Roles that describe the whole row must answer in any column, so they are asked in column 5,
    // away from the id in column 0.
    QCOMPARE(cell(f.channelsModel, 1, 5, DescriptionRole).value<ChannelDescriptionPtr>(), channel);
    QCOMPARE(cell(f.channelsModel, 1, 5, IdRole).toString(), QStringLiteral("C1"));
    QCOMPARE(cell(f.channelsModel, 1, 5, DeviceIdRole).value<DeviceId>(), DeviceId(0x21, 0x00, 0x02));
    const NodeId node = cell(f.channelsModel, 1, 5, NodeIdRole).value<NodeId>();
    QCOMPARE(node.type(), NodeType::Channel);
    QCOMPARE(node.deviceId(), DeviceId(0x21, 0x00, 0x02));
    // The class is the high digit of the id's first byte: 0x21 gives class 0x20, shown as
    // Executive, and the low digit 1 is the version.
    QCOMPARE(cell(f.channelsModel, 1, ChannelsModel::CM_ChannelClass).toString(), QStringLiteral("Executive"));
    // isValid tells a missing value from an empty one; toString would give an empty text for both.
    QVERIFY(!cell(f.channelsModel, 1, ChannelsModel::CM_AvailableProperties).isValid());
    QCOMPARE(ids(cell(f.channelsModel, 0, ChannelsModel::CM_ChannelProperties).value<PropertyDescriptions>()),
             QStringList({"P0", "P1"}));

    QCOMPARE(cell(f.terminalsModel, 0, 3, DescriptionRole).value<TerminalDescriptionPtr>(),
             f.terminalsModel.terminals()[0]);
    // Device ids are shown as three hex numbers without prefix or padding, so 0x11, 0x00, 0x01
    // reads 11 0 1. Command codes follow the same style.
    QCOMPARE(cell(f.terminalsModel, 0, TerminalsModel::TM_DeviceId).toString(), QStringLiteral("11 0 1"));
    QCOMPARE(cell(f.gettersModel, 0, CommandsModel::CommandCode).toString(), QStringLiteral("10"));
}

// Every refused edit returns false, emits nothing and leaves the row as it was.
void TestEditorModels::setDataStoresNothing_data()
{
    // The model travels as a name because the fixture is built later, in the test itself, and
    // there is no model to point to yet.
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("value");

    // X is ordinary text that an id cell could store, so with it the index, role or column has to
    // cause most refusals. The DeviceId stands for a value that text, flag, class and number cells
    // cannot convert.
    const QVariant text = QStringLiteral("X");
    const QVariant deviceId = QVariant::fromValue(DeviceId(1, 2, 3));
    // Row 9 lies past the six properties, so index() returns an invalid index and setData has to
    // refuse it before looking up a row.
    QTest::newRow("properties, invalid index") << "properties" << 9 << 0 << int(Qt::EditRole) << text;
    QTest::newRow("properties, display role") << "properties" << 0 << 0 << int(Qt::DisplayRole) << text;
    QTest::newRow("properties, user role") << "properties" << 0 << 0 << int(DescriptionRole) << text;
    QTest::newRow("properties, id of wrong type") << "properties" << 0 << 0 << int(Qt::EditRole) << deviceId;
    QTest::newRow("properties, flag of wrong type") << "properties" << 0 << 4 << int(Qt::EditRole) << deviceId;
    // A number outside the known types is refused, whereas an unknown type word is accepted and
    // stored as integer, as propertyType shows.
    QTest::newRow("properties, type out of range") << "properties" << 0 << 2 << int(Qt::EditRole) << QVariant(9);
    QTest::newRow("properties, empty value") << "properties" << 0 << 1 << int(Qt::EditRole) << QVariant();
    QTest::newRow("channels, another role") << "channels" << 0 << 0 << int(DeviceIdRole) << text;
    QTest::newRow("channels, properties column") << "channels" << 0 << 12 << int(Qt::EditRole) << text;
    QTest::newRow("channels, all properties column") << "channels" << 0 << 13 << int(Qt::EditRole) << text;
    QTest::newRow("channels, class of wrong type") << "channels" << 0 << 3 << int(Qt::EditRole) << deviceId;
    // Class codes such as 0x30 and 0x40 keep the low digit zero because that digit holds the
    // version, so 0x55 matches none.
    QTest::newRow("channels, no class code") << "channels" << 0 << 3 << int(Qt::EditRole) << QVariant(0x55);
    QTest::newRow("channels, characteristic of wrong type")
        << "channels" << 0 << 10 << int(Qt::EditRole) << deviceId;
    QTest::newRow("terminals, device id column") << "terminals" << 0 << 1 << int(Qt::EditRole) << text;
    QTest::newRow("terminals, channels column") << "terminals" << 0 << 3 << int(Qt::EditRole) << text;
    // T0 has two channels, so a name typed into the third channel's cell has no channel to belong
    // to.
    QTest::newRow("terminals, no channel 3") << "terminals" << 0 << 7 << int(Qt::EditRole) << text;
    QTest::newRow("terminals, user role") << "terminals" << 0 << 0 << int(DescriptionRole) << text;
    QTest::newRow("commands, command string") << "commands" << 0 << 0 << int(Qt::EditRole) << text;
    QTest::newRow("commands, display role") << "commands" << 0 << 1 << int(Qt::DisplayRole) << text;
    QTest::newRow("commands, input of wrong type") << "commands" << 0 << 3 << int(Qt::EditRole) << text;
    QTest::newRow("commands, class of wrong type") << "commands" << 0 << 2 << int(Qt::EditRole) << deviceId;
    QTest::newRow("commands, invalid index") << "commands" << 4 << 1 << int(Qt::EditRole) << text;
}

// Checks a refused edit against the row's texts, the number of stored names and T0's device id.
// Names live in a store outside the descriptions, so a stray write there needs a check of its own.
// Row 0 is compared even for an invalid index, which shows that the edit did not land on the first
// row instead.
void TestEditorModels::setDataStoresNothing()
{
    QFETCH(QString, model);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, role);
    QFETCH(QVariant, value);

    CheckedFixture f;
    // The branches of the conditional need one common type, which two unrelated model classes
    // lack, hence the casts to the base. Any name but the first three selects the getters.
    QAbstractItemModel *target = model == "properties" ? static_cast<QAbstractItemModel *>(&f.propertiesModel)
        : model == "channels"                          ? static_cast<QAbstractItemModel *>(&f.channelsModel)
        : model == "terminals"                         ? static_cast<QAbstractItemModel *>(&f.terminalsModel)
                                                       : static_cast<QAbstractItemModel *>(&f.gettersModel);
    // Reads the cells anew on each call, so the results from before and after the edit are
    // independent snapshots.
    const auto rowTexts = [target](int r) {
        QStringList texts;
        for (int c = 0; c < target->columnCount(); ++c)
            texts << target->index(r, c).data().toString();
        return texts;
    };
    const QStringList before = rowTexts(0);
    const int namesBefore = f.names.count();
    QSignalSpy changed(target, &QAbstractItemModel::dataChanged);
    QVERIFY(!target->setData(target->index(row, column), value, role));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(rowTexts(0), before);
    QCOMPARE(f.names.count(), namesBefore);
    QCOMPARE(f.terminalsModel.terminals()[0]->deviceId(), DeviceId(0x11, 0x00, 0x01));
}

// A call that changes rows emits propertiesVectorChanged once, however many rows it covers, and a
// refused call emits nothing. The count therefore goes 1 after inserting two rows, stays 1 through
// the refusals and becomes 2 after the removal.
void TestEditorModels::propertyInsertAndRemove()
{
    CheckedFixture f;
    PropertiesModel &model = f.propertiesModel;
    QSignalSpy vectors(&model, &PropertiesModel::propertiesVectorChanged);

    QVERIFY(model.insertRows(99, 2)); // past the end appends
    QCOMPARE(ids(model.properties()).mid(6), QStringList({"NewProperty", "NewProperty"}));
    // The new rows share the id NewProperty, so an id need not be unique. The descriptions must
    // still be separate objects, or editing one row would change the other.
    QVERIFY(model.properties()[6] != model.properties()[7]);
    QCOMPARE(model.properties()[6]->logChanges(), true);
    QCOMPARE(model.properties()[6]->isJoint(), false);
    QCOMPARE(vectors.count(), 1);
    // The signal carries the list as it is after the change: six properties plus two.
    QCOMPARE(vectors.at(0).at(0).value<PropertiesModel::PropertiesVector>().size(), std::size_t(8));

    // Removal does not pull a bad start row into range: -1 and 8, one past the last of eight rows,
    // are refused.
    QVERIFY(!model.removeRows(-1, 1));
    QVERIFY(!model.removeRows(8, 1));
    QCOMPARE(vectors.count(), 1);
    // From row 6 there are 8 - 6 = 2 rows left, so a count of 10 removes just the two new ones.
    QVERIFY(model.removeRows(6, 10)); // the count is cut to the rows there are
    QCOMPARE(ids(model.properties()), QStringList({"P0", "P1", "P2", "P3", "P4", "P5"}));
    QCOMPARE(vectors.count(), 2);

    // Ids are matched with their case, so p4 does not find P4. A failed lookup gives -1 for the
    // row and a null pointer for the property, which callers have to test for.
    QCOMPARE(model.rowOfId("P4"), 4);
    QCOMPARE(model.rowOfId("p4"), -1);
    QVERIFY(!model.property("missing"));
    QCOMPARE(model.property("P4"), model.properties()[4]);
}

// The stored numbers are 0 for integer, 1 for bcd, 2 for byte_array and 3 for mode_array. The enum
// value, a plain number and the type word are all accepted as input and end in the same field.
void TestEditorModels::propertyType_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("the delegate's type") << QVariant::fromValue(property_type::ByteArray) << 2 << "byte_array";
    QTest::newRow("a number") << QVariant(1) << 1 << "bcd";
    QTest::newRow("a type word") << QVariant("mode_array") << 3 << "mode_array";
    // An unknown word is not refused: setData returns true and the type falls back to 0, integer.
    QTest::newRow("a text that is no type") << QVariant("float") << 0 << "integer";
}

void TestEditorModels::propertyType()
{
    QFETCH(QVariant, value);
    QFETCH(int, stored);
    QFETCH(QString, shown);
    CheckedFixture f;
    // Starting from mode_array, 3, makes the fallback visible: a stored 0 can then only come from
    // the edit.
    f.propertiesModel.properties()[0]->setType(property_type::ModeArray);
    QVERIFY(f.propertiesModel.setData(f.propertiesModel.index(0, PropertiesModel::PM_Type), value));
    QCOMPARE(int(f.propertiesModel.properties()[0]->type()), stored);
    QCOMPARE(cell(f.propertiesModel, 0, PropertiesModel::PM_Type).toString(), shown);
    // 7 lies beyond the four types, and typeText answers with a placeholder word instead of an
    // empty text.
    QCOMPARE(PropertiesModel::typeText(7), QStringLiteral("unknown_type"));
}

// The channels and the command locations refer to the same description objects as the properties
// model. A rename must therefore change the object in place; putting a new object into the row
// would leave C0 and the location showing the old P0.
void TestEditorModels::propertyIdEditedInPlace()
{
    CheckedFixture f;
    CommandDataModel locations;
    locations.setPropertiesModel(&f.propertiesModel);
    // The first input location of this getter refers to P0, which is why its cell reads Renamed
    // after the edit.
    locations.setLocations(f.gettersModel.commands()[0].input());
    const PropertyDescriptionPtr before = f.propertiesModel.properties()[0];

    QVERIFY(f.propertiesModel.setData(f.propertiesModel.index(0, PropertiesModel::PM_ID), "Renamed"));
    QCOMPARE(f.propertiesModel.properties()[0], before);
    QCOMPARE(before->id(), QStringLiteral("Renamed"));
    QCOMPARE(ids(cell(f.channelsModel, 0, ChannelsModel::CM_ChannelProperties).value<PropertyDescriptions>()),
             QStringList({"Renamed", "P1"}));
    QCOMPARE(cell(locations, 0, CommandDataModel::CDM_PropertyId).toString(), QStringLiteral("Renamed"));

    QVERIFY(f.propertiesModel.setData(f.propertiesModel.index(0, PropertiesModel::PM_IsCoordinatorProperty), true));
    // The text true would also convert to a bool, so the type of the value is checked and not just
    // its meaning.
    QCOMPARE(cell(f.propertiesModel, 0, PropertiesModel::PM_IsCoordinatorProperty).userType(), int(QMetaType::Bool));
    QVERIFY(before->isCoordinatorProperty());
}

// A selection lists cells, while removal works on rows and moves the later rows up. The four cells
// here stand for three rows, so exactly P1, P2 and P5 must go: handling row 1 twice would take a
// further property, and the old number 5 would miss once only four rows are left.
void TestEditorModels::removeSelectedRowsOnce()
{
    CheckedFixture f;
    PropertiesModel &model = f.propertiesModel;
    // Two cells of row 1, and rows 2 and 5: row 5 has moved to 3 when it goes.
    removeSelectedRows(&model, {model.index(1, 0), model.index(1, 3), model.index(2, 4), model.index(5, 0)});
    QCOMPARE(ids(model.properties()), QStringList({"P0", "P3", "P4"}));
    // Indexes of another model and invalid ones are left alone.
    removeSelectedRows(&model, {f.channelsModel.index(0, 0), QModelIndex()});
    // The foreign index has row 0, so going by its row number alone would have removed P0.
    QCOMPARE(model.rowCount(), 3);
}

// The text is read as hex numbers, each cut to its low byte: 121 is 0x121 and leaves 0x21, and 105
// leaves 0x05. Refused texts leave C0 at 11 0 1.
void TestEditorModels::channelDeviceId_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("three numbers") << "21 1 5" << true << "21 1 5";
    QTest::newRow("cut to bytes") << "121 1 105" << true << "21 1 5";
    QTest::newRow("two numbers") << "21 1" << false << "11 0 1";
    // Fitting into a byte is not enough: ff as the middle number refuses the whole text, including
    // the valid 21 and 5.
    QTest::newRow("ff in the middle") << "21 ff 5" << false << "11 0 1";
    QTest::newRow("empty") << "" << false << "11 0 1";
}

void TestEditorModels::channelDeviceId()
{
    QFETCH(QString, text);
    QFETCH(bool, stored);
    QFETCH(QString, shown);
    CheckedFixture f;
    ChannelsModel &model = f.channelsModel;
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QCOMPARE(model.setData(model.index(0, ChannelsModel::CM_ChannelDeviceId), text), stored);
    QCOMPARE(cell(model, 0, ChannelsModel::CM_ChannelDeviceId).toString(), shown);
    // A refused text must also be silent, and as there is no new id to look at, the test ends here
    // for those rows.
    if (!stored) {
        QCOMPARE(changed.count(), 0);
        return;
    }
    QCOMPARE(model.channelList()[0]->deviceId(), DeviceId(0x21, 0x01, 0x05));
    // No class was set: the cell derives it from the new id, so 0x11 turning into 0x21 moves the
    // class from 0x10 to 0x20.
    QCOMPARE(cell(model, 0, ChannelsModel::CM_ChannelClass).toString(), QStringLiteral("Executive"));
    // Several columns are parts of the device id, so views must be told to redraw all of row 0,
    // columns 0 to 13, in one range. The loop accepts further, narrower signals beside that one.
    bool wholeRow = false;
    for (const QList<QVariant> &args : changed) {
        const auto from = args.at(0).toModelIndex();
        const auto to = args.at(1).toModelIndex();
        wholeRow = wholeRow || (from.row() == 0 && to.row() == 0 && from.column() == 0 && to.column() == 13);
    }
    QVERIFY(wholeRow);
}

// Each case changes one part of the id. The first byte holds the class in its high digit and the
// version in its low digit, the second holds the subtype in its high digit and two flags, 0x08 for
// always connected and 0x01 for backup power, and the third is the characteristic.
void TestEditorModels::channelFields_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("deviceId");
    QTest::addColumn<QVariant>("shown");
    // C0 is 11 0 1.
    QTest::newRow("version A") << int(ChannelsModel::CM_ChannelVersion) << QVariant("A") << "1a 0 1"
                               << QVariant("a");
    // Text that is not hex is stored as version 0 rather than refused, so the first byte goes from
    // 11 to 10.
    QTest::newRow("version not hex") << int(ChannelsModel::CM_ChannelVersion) << QVariant("g") << "10 0 1"
                                     << QVariant("0");
    // The subtype goes into the high digit of the second byte, so 3 turns 0x00 into 0x30.
    QTest::newRow("subtype 3") << int(ChannelsModel::CM_ChannelSubtype) << QVariant("3") << "11 30 1"
                               << QVariant("3");
    // 300 is 0x12c and is cut to its low byte 0x2c. The characteristic cell shows that in decimal,
    // 44, while the id shows it in hex, 2c.
    QTest::newRow("characteristic 300") << int(ChannelsModel::CM_ChannelCharacteristic) << QVariant(300)
                                        << "11 0 2c" << QVariant(44);
    // Text that is no number counts as 0 here, whereas a value with no conversion at all, such as
    // a DeviceId, is refused.
    QTest::newRow("characteristic text") << int(ChannelsModel::CM_ChannelCharacteristic) << QVariant("x")
                                         << "11 0 0" << QVariant(0);
    QTest::newRow("always connected") << int(ChannelsModel::CM_AllowCommunicationAlways) << QVariant(true)
                                      << "11 8 1" << QVariant(true);
    QTest::newRow("backup power") << int(ChannelsModel::CM_HasBackupPower) << QVariant(true) << "11 1 1"
                                  << QVariant(true);
    // Only the high digit is replaced: class 0x40 with the existing version 1 gives 0x41.
    QTest::newRow("class from the delegate") << int(ChannelsModel::CM_ChannelClass)
                                             << QVariant::fromValue(DeviceType(0x40)) << "41 0 1"
                                             << QVariant("Analog");
}

// Looks at each edit from two sides, the edited cell and the id put together from all the parts,
// so a part written to the wrong digit is noticed.
void TestEditorModels::channelFields()
{
    QFETCH(int, column);
    QFETCH(QVariant, value);
    QFETCH(QString, deviceId);
    QFETCH(QVariant, shown);
    CheckedFixture f;
    ChannelsModel &model = f.channelsModel;
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QVERIFY(model.setData(model.index(0, column), value));
    QCOMPARE(cell(model, 0, column), shown);
    QCOMPARE(cell(model, 0, ChannelsModel::CM_ChannelDeviceId).toString(), deviceId);
    // The Device ID cell is told of every DeviceId field.
    bool idCell = false;
    // Argument 1 of dataChanged is the bottom right corner of the changed range, which must reach
    // the Device ID column whether the signal covers one cell or several.
    for (const QList<QVariant> &args : changed)
        idCell = idCell || args.at(1).toModelIndex().column() >= ChannelsModel::CM_ChannelDeviceId;
    QVERIFY(idCell);
}

// Channels follow stricter insert rules than properties: insertRows at 3, the row count, is
// refused where the properties model would append. createChannel is the call that appends, and it
// pulls 99 back to the end.
void TestEditorModels::channelRowsAndRemoval()
{
    CheckedFixture f;
    ChannelsModel &model = f.channelsModel;
    QVERIFY(!model.insertRows(3, 1));
    QVERIFY(!model.insertRows(-1, 1));
    QVERIFY(model.insertRows(1, 1));
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(model.channelList()[1]->deviceId(), DeviceId());
    model.createChannel(99);
    QCOMPARE(model.rowCount(), 5);
    QVERIFY(model.channelList()[4]->id().isEmpty());
    QVERIFY(model.channelList()[4]->properties().empty());
    // The higher row goes first; removing row 1 before it would move the created channel from row
    // 4 to row 3.
    model.removeRows(4, 1);
    model.removeRows(1, 1);

    // A copy of the list, so that before[2] still gives C2 when the model's own list has shrunk to
    // one entry.
    const ChannelsModel::ChannelsVector before = model.channelList();
    int announcements = 0;
    // The announcement must come once for the whole range and while the channels are still in the
    // model, so listeners can look them up. A spy records only the arguments, so a lambda is used
    // to inspect the model at the moment of the signal.
    connect(&model, &ChannelsModel::channelsAboutToBeRemoved, this,
            [&](const ChannelsModel::ChannelsVector &channels) {
                // Counted before the compares, because a failing QCOMPARE returns from the lambda
                // at once.
                ++announcements;
                QCOMPARE(ids(channels), QStringList({"C0", "C1"}));
                QCOMPARE(model.channelList().size(), std::size_t(3)); // still there
            });
    QVERIFY(model.removeRows(0, 2));
    QCOMPARE(announcements, 1);
    QCOMPARE(ids(model.channelList()), QStringList({"C2"}));
    QVERIFY(!model.removeRows(1, 1));
    QCOMPARE(announcements, 1);

    QCOMPARE(model.rowOfId("C2"), 0);
    // C2 was in row 2 and is now found in row 0, and the id of the removed C0 no longer matches a
    // row.
    QCOMPARE(model.rowOfDeviceId(DeviceId(0x31, 0x00, 0x03)), 0);
    QCOMPARE(model.rowOfDeviceId(DeviceId(0x11, 0x00, 0x01)), -1);
    QVERIFY(!model.channelAt(QModelIndex()));
    QCOMPARE(model.channelAt(model.index(0, 4)), before[2]);
}

// A channel's name is kept in the name store under its node type and id, not in the channel
// itself. When the id changes, the stored name has to move to the new key, which the connection
// from channelUserIdChanged to renameChannelId brings about; so Sounder is still shown after C1
// becomes C0.
void TestEditorModels::channelRenameAndNames()
{
    CheckedFixture f;
    ChannelsModel &model = f.channelsModel;
    QSignalSpy renamed(&model, &ChannelsModel::channelUserIdChanged);
    connect(&model, &ChannelsModel::channelUserIdChanged, &f.names, &NodeNameStore::renameChannelId);

    QVERIFY(model.setData(model.index(1, ChannelsModel::CM_Name), "Sounder"));
    QCOMPARE(f.names.displayName(NodeNameKey(NodeType::Channel, "C1")), QStringLiteral("Sounder"));
    QCOMPARE(model.channelName(DeviceId(0x21, 0x00, 0x02)), QStringLiteral("Sounder"));
    // A device id that no channel has gives an empty name, not an error.
    QCOMPARE(model.channelName(DeviceId(1, 2, 3)), QString());

    QVERIFY(model.setData(model.index(1, ChannelsModel::CM_Id), "C0")); // a taken id is accepted
    QCOMPARE(renamed.count(), 1);
    // The signal passes the old id first and the new one second, the order in which
    // renameChannelId receives them.
    QCOMPARE(renamed.at(0), QList<QVariant>({"C1", "C0"}));
    QCOMPARE(cell(model, 1, ChannelsModel::CM_Name).toString(), QStringLiteral("Sounder"));

    // Without a store there is no name to show or to store.
    model.setNodeNameStore(nullptr);
    QCOMPARE(cell(model, 1, ChannelsModel::CM_Name).toString(), QStringLiteral("-"));
    QVERIFY(!model.setData(model.index(1, ChannelsModel::CM_Name), "Other"));
}

// Rows 3 and -1 lie outside the three channels and give invalid indexes, which swapRows must
// refuse. Swapping a row with itself is refused as well, and refusals keep the order.
void TestEditorModels::channelSwapRows_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("swapped");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("down") << 0 << 1 << true << QStringList({"C1", "C0", "C2"});
    QTest::newRow("up") << 2 << 1 << true << QStringList({"C0", "C2", "C1"});
    // The two rows change places and C1 stays in the middle; a move of row 2 to the top would give
    // C2, C0, C1 instead.
    QTest::newRow("not neighbours") << 2 << 0 << true << QStringList({"C2", "C1", "C0"});
    QTest::newRow("past the end") << 2 << 3 << false << QStringList({"C0", "C1", "C2"});
    QTest::newRow("before the start") << 0 << -1 << false << QStringList({"C0", "C1", "C2"});
    QTest::newRow("same row") << 1 << 1 << false << QStringList({"C0", "C1", "C2"});
}

void TestEditorModels::channelSwapRows()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, swapped);
    QFETCH(QStringList, order);
    CheckedFixture f;
    ChannelsModel &model = f.channelsModel;
    // Taken before the swap. For a swap of 2 and 1 it must end in row 1 and still read C2, and
    // after a refused swap it simply stays where it was.
    const QPersistentModelIndex moving = model.index(from, 0);
    QCOMPARE(model.swapRows(model.index(from, 0), model.index(to, 0)), swapped);
    QCOMPARE(ids(model.channelList()), order);
    // Persistent indexes (the views' selections) follow the moved channel.
    QCOMPARE(moving.data().toString(), QStringLiteral("C%1").arg(from));
}

// Compares T1, which has no channels, with T0, which has two, and then tests inserting, looking up
// and removing terminals at the edges of the list.
void TestEditorModels::terminalWithoutChannels()
{
    CheckedFixture f;
    TerminalsModel &model = f.terminalsModel;
    QCOMPARE(cell(model, 1, TerminalsModel::TM_DeviceId).toString(), QStringLiteral("-"));
    // The loop depends on the four channel name columns being numbered one after another.
    for (int column = TerminalsModel::TM_Channel1Name; column <= TerminalsModel::TM_Channel4Name; ++column) {
        QCOMPARE(cell(model, 1, column).toString(), QStringLiteral("-"));
        QVERIFY(!(model.flags(model.index(1, column)) & Qt::ItemIsEditable));
        QCOMPARE(model.channelNodeId(model.index(1, column)).type(), NodeType::None);
    }
    // The device id cell cannot be edited by the user; the id is written through IdRole instead,
    // as terminalDeviceIdRole does.
    QVERIFY(!(model.flags(model.index(1, TerminalsModel::TM_DeviceId)) & Qt::ItemIsEditable));
    QVERIFY(model.flags(model.index(1, TerminalsModel::TM_Id)) & Qt::ItemIsEditable);
    // T0 has two channels: their cells are editable, the third and fourth are not.
    QVERIFY(model.flags(model.index(0, TerminalsModel::TM_Channel2Name)) & Qt::ItemIsEditable);
    QVERIFY(!(model.flags(model.index(0, TerminalsModel::TM_Channel3Name)) & Qt::ItemIsEditable));
    QCOMPARE(model.channelNodeId(model.index(0, TerminalsModel::TM_Channel2Name)).deviceId(),
             DeviceId(0x21, 0x00, 0x02));
    QCOMPARE(model.channelNodeId(model.index(0, TerminalsModel::TM_Id)).type(), NodeType::None);

    // A negative row is pulled up to 0, so the new terminal comes first and T0 and T1 move to rows
    // 1 and 2.
    model.insertTerminal(-5);
    QCOMPARE(model.rowCount(), 3);
    QVERIFY(model.terminalAt(0)->id().isEmpty());
    QVERIFY(!model.terminalAt(0)->deviceId().isValid());
    QVERIFY(!model.terminalAt(3));
    QVERIFY(!model.terminalAt(-1));

    QSignalSpy removing(&model, &TerminalsModel::terminalsAboutToBeRemoved);
    // The count of 5 is cut to the two rows that exist from row 1 on. The new terminal in row 0
    // remains, so the next removal at row 1 is refused.
    QVERIFY(model.removeRows(1, 5));
    QCOMPARE(removing.count(), 1);
    QCOMPARE(ids(removing.at(0).at(0).value<TerminalsModel::TerminalsVector>()), QStringList({"T0", "T1"}));
    QVERIFY(!model.removeRows(1, 1));
}

void TestEditorModels::terminalIdAndNames()
{
    CheckedFixture f;
    TerminalsModel &model = f.terminalsModel;
    QSignalSpy renamed(&model, &TerminalsModel::terminalUserIdChanged);
    // As with channels, an id that is already taken is accepted, and for a moment two rows are
    // called T0.
    QVERIFY(model.setData(model.index(1, TerminalsModel::TM_Id), "T0"));
    QCOMPARE(renamed.count(), 1);
    QCOMPARE(renamed.at(0), QList<QVariant>({"T1", "T0"}));
    QCOMPARE(model.terminalAt(1)->id(), QStringLiteral("T0"));
    // Gives the second row its own id back, so that names stored for T0 below belong to one
    // terminal again.
    QVERIFY(model.setData(model.index(1, TerminalsModel::TM_Id), "T1"));

    // Channel names are kept per channel description and position.
    const NodeNameKey second(NodeType::Channel, "C1", 1);
    // Positions count from 0, so the second channel of the terminal, C1, has its name stored under
    // position 1.
    QVERIFY(model.setData(model.index(0, TerminalsModel::TM_Channel2Name), "Siren"));
    QVERIFY(f.names.contains(second));
    QCOMPARE(cell(model, 0, TerminalsModel::TM_Channel2Name).toString(), QStringLiteral("Siren"));
    // An empty text deletes the stored channel name, and the cell then falls back to what the
    // store gives for that key.
    QVERIFY(model.setData(model.index(0, TerminalsModel::TM_Channel2Name), ""));
    QVERIFY(!f.names.contains(second));
    QCOMPARE(cell(model, 0, TerminalsModel::TM_Channel2Name).toString(), f.names.displayName(second));
    // Without a name of its own the cell shows the channel's default name.
    f.names.setName(NodeNameKey(NodeType::Channel, "C1"), "Default C1");
    QCOMPARE(cell(model, 0, TerminalsModel::TM_Channel2Name).toString(), QStringLiteral("Default C1"));

    // An unnamed terminal is shown by its DeviceId.
    QCOMPARE(cell(model, 0, TerminalsModel::TM_TerminalName).toString(), QStringLiteral("11 0 1"));
    const NodeNameKey terminal(NodeType::Terminal, "T0");
    QVERIFY(model.setData(model.index(0, TerminalsModel::TM_TerminalName), "Hall"));
    QCOMPARE(cell(model, 0, TerminalsModel::TM_TerminalName).toString(), QStringLiteral("Hall"));
    // Unlike a channel name, an emptied terminal name stays in the store as an entry. The cell is
    // therefore blank and does not go back to showing 11 0 1.
    QVERIFY(model.setData(model.index(0, TerminalsModel::TM_TerminalName), ""));
    QVERIFY(f.names.contains(terminal));
    QCOMPARE(cell(model, 0, TerminalsModel::TM_TerminalName).toString(), QString());
}

void TestEditorModels::terminalDeviceIdRole_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<DeviceId>("stored");
    QTest::newRow("a device id") << QVariant::fromValue(DeviceId(0x12, 0x03, 0x04)) << DeviceId(0x12, 0x03, 0x04);
    // What does not convert gives the invalid id.
    QTest::newRow("text") << QVariant(QStringLiteral("X")) << DeviceId();
    // Well-formed id text is not parsed here, unlike in the channels' Device ID cell, which
    // accepts text such as 21 1 5.
    QTest::newRow("text of an id") << QVariant(QStringLiteral("12 3 4")) << DeviceId();
    // The number has the digits of 12 3 4 packed together, but it is not taken apart into an id.
    QTest::newRow("number") << QVariant(0x120304) << DeviceId();
    QTest::newRow("no value") << QVariant() << DeviceId();
}

// Writing through IdRole succeeds for every value: one that does not convert replaces the id with
// the invalid one, and setData still returns true. A caller therefore has to pass a real DeviceId
// to keep the terminal's id.
void TestEditorModels::terminalDeviceIdRole()
{
    QFETCH(QVariant, value);
    QFETCH(DeviceId, stored);
    CheckedFixture f;
    TerminalsModel &model = f.terminalsModel;
    // Confirms a valid id at the start, so an invalid one afterwards is known to come from the
    // edit.
    QCOMPARE(model.terminalAt(0)->deviceId(), DeviceId(0x11, 0x00, 0x01));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // The edit is addressed to column 0, although the id is shown in another column: the role
    // picks the field.
    QVERIFY(model.setData(model.index(0, 0), value, IdRole));
    QCOMPARE(cell(model, 0, 0, IdRole).value<DeviceId>(), stored);
    QCOMPARE(model.terminalAt(0)->deviceId(), stored);
    // Collects the left column of each changed range, so the device id and the first channel name
    // must each begin a range; one signal starting at column 0 would not pass.
    QList<int> columns;
    for (const QList<QVariant> &args : changed)
        columns << args.at(0).toModelIndex().column();
    QVERIFY(columns.contains(TerminalsModel::TM_DeviceId));
    QVERIFY(columns.contains(TerminalsModel::TM_Channel1Name));
}

// The first getter starts with code 0x10 and class 0. Each row edits one of the two and expects
// the other to stay.
void TestEditorModels::commandFields_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("channelClass");
    // Read as hex and cut to the low byte: 0x1FF leaves 0xFF.
    QTest::newRow("code 1FF") << int(CommandsModel::CommandCode) << QVariant("1FF") << 0xFF << 0x00;
    QTest::newRow("code not hex") << int(CommandsModel::CommandCode) << QVariant("xyz") << 0x00 << 0x00;
    QTest::newRow("class from the delegate") << int(CommandsModel::CommandClass)
                                             << QVariant::fromValue(DeviceType(0x30)) << 0x10 << 0x30;
}

void TestEditorModels::commandFields()
{
    QFETCH(int, column);
    QFETCH(QVariant, value);
    QFETCH(int, code);
    QFETCH(int, channelClass);
    CheckedFixture f;
    QVERIFY(f.gettersModel.setData(f.gettersModel.index(0, column), value));
    const CommandDescription command = f.gettersModel.commands()[0];
    QCOMPARE(int(command.code()), code);
    QCOMPARE(int(command.channelClass()), channelClass);
    // The code is shown in lower-case hex without a prefix, so 0xFF reads ff.
    QCOMPARE(cell(f.gettersModel, 0, CommandsModel::CommandCode).toString(), QString::number(code, 16));
    QCOMPARE(cell(f.gettersModel, 0, CommandsModel::CommandClass).toString(), channelClassText(DeviceType(channelClass)));
    // The setters are a list of their own.
    QCOMPARE(int(f.settersModel.commands()[0].code()), 0x20);
}

// Takes one location from an empty row to a filled one and on into a command, checking at each
// step which values are refused, which are cut and which are kept.
void TestEditorModels::commandLocations()
{
    CheckedFixture f;
    CommandDataModel model;
    // This model is not part of the fixture and needs a checker of its own, declared after the
    // model so that it is destroyed first.
    Tester tester(&model, Tester::FailureReportingMode::QtTest);
    model.setPropertiesModel(&f.propertiesModel);
    model.appendLocation();
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(cell(model, 0, CommandDataModel::CDM_PropertyId).toString(), QStringLiteral("Select property"));
    for (int column = CommandDataModel::CDM_Byte; column <= CommandDataModel::CDM_LastBit; ++column)
        QCOMPARE(cell(model, 0, column), QVariant(0));

    // A location holds a pointer to a property, not the id text, so an id that finds no property
    // cannot be stored and the placeholder stays.
    QVERIFY(!model.setData(model.index(0, CommandDataModel::CDM_PropertyId), "gone"));
    QVERIFY(!model.setData(model.index(0, CommandDataModel::CDM_PropertyId), "p3")); // exact case only
    QCOMPARE(cell(model, 0, CommandDataModel::CDM_PropertyId).toString(), QStringLiteral("Select property"));
    // The display role is accepted for this edit, while the properties and command models refuse
    // it.
    QVERIFY(model.setData(model.index(0, CommandDataModel::CDM_PropertyId), "P3", Qt::DisplayRole));
    QCOMPARE(model.locations()[0].property(), f.propertiesModel.properties()[3]);

    // Stored as entered: a last bit below the first bit is kept.
    QVERIFY(model.setData(model.index(0, CommandDataModel::CDM_Byte), 300));
    QVERIFY(model.setData(model.index(0, CommandDataModel::CDM_FirstBit), "300"));
    QVERIFY(model.setData(model.index(0, CommandDataModel::CDM_LastBit), 2));
    // A number and a numeric text are cut alike: 300 - 256 = 44.
    QCOMPARE(int(model.locations()[0].byte), 44);
    QCOMPARE(int(model.locations()[0].firstBit), 44);
    QCOMPARE(int(model.locations()[0].lastBit), 2);
    QVERIFY(!model.setData(model.index(0, CommandDataModel::CDM_Byte), QVariant::fromValue(DeviceId())));

    // A location list travels through the command model's cells.
    QVERIFY(f.gettersModel.setData(f.gettersModel.index(0, CommandsModel::OutputData),
                                   QVariant::fromValue(model.locations())));
    QCOMPARE(f.gettersModel.commands()[0].output().size(), std::size_t(1));
    QCOMPARE(int(f.gettersModel.commands()[0].output()[0].byte), 44);
    // The input keeps its single location, which shows that writing the output list left the other
    // list alone.
    QCOMPARE(f.gettersModel.commands()[0].input().size(), std::size_t(1));

    // Without a properties model no id can be taken.
    CommandDataModel alone;
    alone.appendLocation();
    QVERIFY(!alone.setData(alone.index(0, CommandDataModel::CDM_PropertyId), "P3"));
    // Row 1 is one past the only location, so it is refused, and the removal of row 0 that follows
    // empties the model.
    QVERIFY(!model.removeRows(1, 1));
    QVERIFY(model.removeRows(0, 1));
    QCOMPARE(model.rowCount(), 0);
}

// Supplies the program's entry point for the test class. As the class with Q_OBJECT is declared in
// this source file and not in a header, the moc output has to be included here, after the class is
// defined.
CORVALDE_TEST_MAIN(TestEditorModels)
#include "tst_schemix_editor_models.moc"
