/*
 * Takes GuiSchemeLoader through opening, saving and reopening a profile folder, intact or damaged.
 * Several tests copy the fixture to a temporary folder, spoil or remove a file, load the folder,
 * and then compare the scheme, the loader's error texts, the profile's list of damaged files and
 * the bytes on disk after a save. That list belongs to the profile, so it outlives the loader that
 * filled it and binds the next one that saves. Expected log messages are announced before the call
 * that prints them, and QTest fails a test whose announced message never comes.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>

#include "schemix/scheme/gui/bytearraygenerator.h"
#include "schemix/scheme/gui/enumeratedgenerator.h"
#include "schemix/scheme/gui/guischemeloader.h"
#include "schemix/scheme/gui/jointitemsgenerator.h"
#include "schemix/scheme/gui/nodeaddressgenerator.h"
#include "schemix/scheme/gui/nodenamegenerator.h"
#include "schemix/scheme/gui/nodestategenerator.h"
#include "schemix/scheme/gui/rangedintegergenerator.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"

using namespace cc;
using namespace cc::gui;
using corvalde::testing::TempFolder;
using corvalde::testing::fixturePath;
using corvalde::testing::readFixture;

namespace {
// The data files a save writes. The profile.txt that describes them is not among them and is added
// where a test needs it.
const QStringList kDataFiles = {"properties.json", "channels.json", "terminals.json", "commands.json",
                                "columns.json", "node_names.json", "default_channels.json",
                                "predefined_commands.json"};
// One file fewer than a save writes: the fixture has no predefined_commands.json, and it opens
// without an error all the same.
const QStringList kFixtureFiles = {"properties.json", "channels.json", "terminals.json", "commands.json",
                                   "columns.json", "node_names.json", "default_channels.json"};
// The order matters, because joint entries refer to columns by index: AutoOFF is 4, AutoRotation
// 5, Zone 6 and Battery 7.
const QStringList kFixtureColumns = {"NodeName", "NodeAddress", "ChannelStatusJoint", "NodeState",
                                     "AutoOFF", "AutoRotation", "Zone", "Battery"};

// Keeps order and repeated ids, so comparing the result with a list checks the position of each
// column too.
QStringList columnIds(const GuiScheme &scheme)
{
    QStringList ids;
    for (const auto &column : scheme.columns())
        ids << column->id();
    return ids;
}

// The fixture profile in a folder of the test's own.
QString copyFixture(const TempFolder &temp, const QString &folder = QStringLiteral("profile"))
{
    // No profile.txt is copied, so one found in the folder after a save was written by that save.
    for (const QString &name : kFixtureFiles)
        temp.writeFile(folder + "/" + name, readFixture("schemix/profile/" + name));
    return temp.filePath(folder);
}

// For loads that read the fixture's own columns.json. It has a column OutputModes that gets no
// generator and is left out of the scheme; with another columns.json the announced message would
// not come and the test would fail.
GuiSchemePtr openFixtureCopy(const QString &path, GuiSchemeLoader &loader)
{
    QTest::ignoreMessage(QtDebugMsg, "No generator for OutputModes");
    return loader.loadProfile(path);
}

// The fixture copy at path, its columns.json removed first.
GuiSchemePtr openWithoutColumns(const QString &path, GuiSchemeLoader &loader)
{
    // With the file gone no column is read, so the message announced is the one about the missing
    // columns and not the one about OutputModes.
    QFile::remove(path + "/columns.json");
    QTest::ignoreMessage(QtDebugMsg, "Errors while reading gui scheme: (Cannot load columns)");
    return loader.loadProfile(path);
}

// As root a read-only file is still writable; a folder in its place is not.
void makeUnwritable(const QString &path)
{
    // The file has to go first, as mkpath() cannot make a folder where a file of that name stands.
    QFile::remove(path);
    QDir().mkpath(path);
}

// Gives null both when the id has no column, seen by an index at or past the end, and when the
// column's generator is of another type. A test that gets null therefore cannot tell the two
// apart.
template <typename T>
std::shared_ptr<T> generatorOf(const GuiScheme &scheme, const QString &id)
{
    const int index = scheme.columnIndex(id);
    if (index >= int(scheme.columns().size()))
        return nullptr;
    return std::dynamic_pointer_cast<T>(scheme.columns().at(std::size_t(index))->generator());
}
} // namespace

// Each test builds its own loaders and, where it writes, its own temporary folder; the fixture
// folder is only read from.
class TestSchemixLoader : public QObject
{
    Q_OBJECT
private slots:
    void fixtureOpens()
    {
        GuiSchemeLoader loader;
        const GuiSchemePtr scheme = openFixtureCopy(fixturePath("schemix/profile"), loader);
        QVERIFY(scheme);
        QVERIFY2(loader.errors().isEmpty(), qPrintable(loader.errors().join('\n')));
        // The same object and not a copy, so changes made through the returned pointer are seen by
        // the loader as well.
        QCOMPARE(loader.guiScheme(), scheme);
        QCOMPARE(columnIds(*scheme), kFixtureColumns);
        QCOMPARE(scheme->profile()->path(), QDir(fixturePath("schemix/profile")).absolutePath());
        QVERIFY(scheme->deviceScheme()->property("AutoOFF"));
        QCOMPARE(scheme->nodeNames()->count(), 3);

        for (const auto &column : scheme->columns()) {
            QVERIFY(column->generator());
            // The flag on a column must agree with the static list of ids, for the predefined
            // columns and for the others.
            QCOMPARE(column->isPredefined(), GuiSchemeLoader::predefinedColumnIds().contains(column->id()));
        }
        const auto names = generatorOf<NodeNameGenerator>(*scheme, "NodeName");
        QVERIFY(names);
        // The generator works on the scheme's own node names and device scheme rather than on
        // copies of them.
        QCOMPARE(names->nodeNames(), scheme->nodeNames());
        QCOMPARE(names->deviceScheme(), scheme->deviceScheme());
        QVERIFY(generatorOf<NodeAddressGenerator>(*scheme, "NodeAddress"));
        const auto state = generatorOf<NodeStateGenerator>(*scheme, "NodeState");
        QVERIFY(state);
        QCOMPARE(state->property(), scheme->deviceScheme()->property("NodeState"));

        // the joint column comes before the columns it names
        const auto joint = generatorOf<JointItemsGenerator>(*scheme, "ChannelStatusJoint");
        QVERIFY(joint);
        QCOMPARE(joint->entries().size(), std::size_t(3));
        const JointItemsEntry *channel = joint->findEntry(NodeId(QStringLiteral("4 10 3 0 1")));
        // 4 and 5 are AutoOFF and AutoRotation. The joint column itself stands at 2, so these
        // indices cannot be known until the columns after it have been read.
        QCOMPARE(channel->firstColumn, 4);
        QCOMPARE(channel->secondColumn, 5);
        const JointItemsEntry *terminal = joint->findEntry(NodeId(QStringLiteral("3 10 3 0")));
        QCOMPARE(terminal->firstColumn, 6);
        QCOMPARE(terminal->secondColumn, 7);
        const JointItemsEntry *byClass = joint->findEntry(NodeId(QStringLiteral("4 12 0 0")));
        QCOMPARE(byClass->firstColumn, 6);
        // -1 says that the entry names no second column; the first one, 6, is Zone.
        QCOMPARE(byClass->secondColumn, -1);

        const auto off = generatorOf<EnumeratedGenerator>(*scheme, "AutoOFF");
        QCOMPARE(off->entryCount(), 128);
        QCOMPARE(off->id(), QStringLiteral("AutoOFF"));
        QCOMPARE(off->property(), scheme->deviceScheme()->property("AutoOFF"));
        QCOMPARE(generatorOf<EnumeratedGenerator>(*scheme, "AutoRotation")->entryCount(), 3);
        QCOMPARE(generatorOf<RangedIntegerGenerator>(*scheme, "Zone")->items().size(), std::size_t(4));
        QCOMPARE(generatorOf<ByteArrayGenerator>(*scheme, "Battery")->codeText(10), QStringLiteral("Ten"));
    }

    // Makes two rounds: the fixture is saved to one folder, reopened from there and saved to
    // another. The first round shows that nothing is lost, the second that saving again changes
    // nothing.
    void fixtureSavesAndReopens()
    {
        GuiSchemeLoader opener;
        const GuiSchemePtr scheme = openFixtureCopy(fixturePath("schemix/profile"), opener);
        QVERIFY(scheme);
        TempFolder temp;
        // Points the profile at the temporary folder before the save, as the files go to the
        // profile's path and the fixture must stay as it is.
        scheme->profile()->setPath(temp.path());
        scheme->profile()->setDescription("Copy of the fixture");
        GuiSchemeLoader saver;
        // This loader did not open the scheme, so it is given it before the save.
        saver.setGuiScheme(scheme);
        QVERIFY2(saver.saveProfile(scheme->profile(), scheme), qPrintable(saver.errors().join('\n')));
        QVERIFY(saver.errors().isEmpty());

        QStringList written = QDir(temp.path()).entryList(QDir::Files, QDir::Name);
        QStringList expected = kDataFiles + QStringList{"profile.txt"};
        // entryList() returns the names sorted, so the expected list has to be sorted before the
        // two can be equal.
        expected.sort();
        QCOMPARE(written, expected);
        // The listing above has shown that both files exist, so an empty result here means a file
        // with no bytes and not a missing one.
        QCOMPARE(temp.readFile("default_channels.json"), QByteArray());
        QCOMPARE(temp.readFile("predefined_commands.json"), QByteArray());
        // These must match the fixture byte for byte. columns.json is left out and compared by
        // content after reopening.
        for (const char *name : {"properties.json", "channels.json", "terminals.json", "commands.json",
                                 "node_names.json"})
            QCOMPARE(temp.readFile(name), readFixture(QStringLiteral("schemix/profile/") + name));
        // JSON in spite of its extension. The entry for the columns is a bare file name, not a
        // full path.
        const QJsonDocument profileText = QJsonDocument::fromJson(temp.readFile("profile.txt"));
        QCOMPARE(profileText["description"].toString(), QStringLiteral("Copy of the fixture"));
        QCOMPARE(profileText["files"]["columns"].toString(), QStringLiteral("columns.json"));

        GuiSchemeLoader reopener;
        // Opened without announcing the OutputModes message: that column was dropped at the first
        // opening, so the saved file no longer has it.
        const GuiSchemePtr again = reopener.loadProfile(temp.path());
        QVERIFY(again);
        QVERIFY2(reopener.errors().isEmpty(), qPrintable(reopener.errors().join('\n')));
        QCOMPARE(columnIds(*again), kFixtureColumns);
        // The ids were found equal just before, so both lists have the same length and the index
        // is valid for either.
        for (std::size_t i = 0; i < again->columns().size(); ++i)
            QCOMPARE(again->columns()[i]->toVariant(), scheme->columns()[i]->toVariant());

        TempFolder second;
        again->profile()->setPath(second.path());
        GuiSchemeLoader secondSaver;
        secondSaver.setGuiScheme(again);
        QVERIFY(secondSaver.saveProfile(again->profile(), again));
        // Here columns.json is compared by bytes too, since both copies were written by the
        // loader.
        for (const QString &name : kDataFiles)
            QCOMPARE(second.readFile(name), temp.readFile(name));
    }

    // A path with nothing there gives a null scheme and a log message, but leaves errors() empty,
    // so the null pointer is the caller's sign of failure.
    void nothingAtThePath()
    {
        TempFolder temp;
        const QString path = temp.filePath("none");
        GuiSchemeLoader loader;
        QTest::ignoreMessage(QtDebugMsg, qPrintable("Cannot load profile from file " + path + " (no such file)"));
        QVERIFY(!loader.loadProfile(path));
        QVERIFY(loader.errors().isEmpty());
        QVERIFY(!loader.guiScheme());
    }

    // A missing columns.json costs the columns and nothing else: the scheme still comes back with
    // its node names and properties, and one error text is left.
    void noColumnsFile()
    {
        TempFolder temp;
        const QString path = copyFixture(temp);
        GuiSchemeLoader loader;
        const GuiSchemePtr scheme = openWithoutColumns(path, loader);
        QVERIFY(scheme);
        QVERIFY(scheme->columns().empty());
        QCOMPARE(scheme->nodeNames()->count(), 3);
        QVERIFY(scheme->deviceScheme()->property("Zone"));
        QCOMPARE(loader.errors(), QStringList{"Cannot load columns"});
        // Missing is not damaged. A damaged file is refused by an ordinary save, whereas there is
        // nothing here to protect and a save may create the file.
        QVERIFY(scheme->profile()->damagedFiles().isEmpty());

        // a missing scheme keeps the loader's GUI scheme
        QVERIFY(!loader.loadGuiScheme(DeviceSchemePtr(), scheme->profile()));
        // The text about the columns is gone, so loadGuiScheme() starts a new list; saveProfile(),
        // by contrast, adds to the one it finds.
        QCOMPARE(loader.errors(), QStringList{"No device scheme or no profile"});
        QCOMPARE(loader.guiScheme(), scheme);
    }

    // A save does not create the profile's folder. It fails at the first data file, and the test
    // then makes sure that nothing was left behind in the parent folder either.
    void saveIntoMissingFolder()
    {
        TempFolder temp;
        auto scheme = std::make_shared<GuiScheme>();
        const QString folder = temp.filePath("missing");
        scheme->profile()->setPath(folder);
        GuiSchemeLoader loader;
        loader.setGuiScheme(scheme);
        QTest::ignoreMessage(QtDebugMsg, qPrintable("Cannot create file channels " + folder + "/channels.json"));
        QTest::ignoreMessage(QtDebugMsg, "Cannot create data files");
        QVERIFY(!loader.saveProfile(scheme->profile(), scheme));
        QVERIFY(!QFileInfo::exists(folder));
        QVERIFY(QDir(temp.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    }

    // Each row names the file to block and how one of the errors must begin. For the device scheme
    // the beginning is short, and the check for the full path in the test body makes up for it.
    void unwritableFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("error");
        QTest::newRow("node names") << "node_names.json" << "Error while saving node names";
        QTest::newRow("columns") << "columns.json" << "Error while saving columns";
        QTest::newRow("profile description") << "profile.txt" << "Error while saving profile description";
        QTest::newRow("device scheme") << "channels.json" << "Cannot ";
    }

    void unwritableFiles()
    {
        QFETCH(QString, file);
        QFETCH(QString, error);
        TempFolder temp;
        const QString path = copyFixture(temp);
        GuiSchemeLoader loader;
        const GuiSchemePtr scheme = openWithoutColumns(path, loader);
        // Read before the files are removed, to compare with what the save writes in its place.
        const QByteArray channelsBefore = temp.readFile("profile/channels.json");
        // Everything is removed first, so any file found after the save was written by it and is
        // not a leftover.
        for (const QString &name : kDataFiles + QStringList{"profile.txt"})
            QFile::remove(path + "/" + name);
        makeUnwritable(path + "/" + file);
        // In this table the node names are the one case with a log message announced on top of the
        // error text.
        if (file == QLatin1String("node_names.json"))
            QTest::ignoreMessage(QtDebugMsg, qPrintable("Cannot open file to save node names " + path + "/" + file));

        QVERIFY(!loader.saveProfile(scheme->profile(), scheme));
        // The loader that opened the profile also saves it, which is why the text from opening
        // stands first in the list.
        const QStringList errors = loader.errors();
        QCOMPARE(errors.first(), QStringLiteral("Cannot load columns")); // earlier texts stay
        bool named = false;
        for (const QString &e : errors)
            named = named || e.startsWith(error);
        // The wanted text may stand anywhere in the list, since the error from loading and perhaps
        // others come with it.
        QVERIFY2(named, qPrintable(errors.join('\n')));
        QVERIFY2(errors.join('\n').contains(path + "/" + file), qPrintable(errors.join('\n')));
        // One blocked file must not stop the rest: all the others have to be there as regular
        // files when the save returns false.
        for (const QString &name : kDataFiles + QStringList{"profile.txt"}) {
            if (name == file)
                continue;
            QVERIFY2(QFileInfo(path + "/" + name).isFile(), qPrintable(name));
        }
        if (file != QLatin1String("channels.json"))
            QCOMPARE(temp.readFile("profile/channels.json"), channelsBefore);
        // The scheme was opened without columns, and an empty list is written as a bracket on each
        // of two lines.
        if (file != QLatin1String("columns.json"))
            QCOMPARE(temp.readFile("profile/columns.json"), QByteArray("[\n]\n"));
    }

    // The contents are damaged in different ways: the second is valid JSON but an object where an
    // array is needed, and so gets a text of its own.
    void damagedColumnsAreKept_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("error");
        QTest::newRow("does not parse") << QByteArray("[{\"id\": \"Zone\",") << "Error parsing json file ";
        QTest::newRow("object") << QByteArray("{\"id\": \"Zone\"}") << "Unexpected content in ";
        QTest::newRow("number") << QByteArray("12") << "Error parsing json file "; // no array or object
    }

    // Follows a damaged file through three loaders: the first reports it and lists it in the
    // profile, the second refuses to write over it, and the third replaces it because it is told
    // to overwrite.
    void damagedColumnsAreKept()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, error);
        TempFolder temp;
        const QString path = copyFixture(temp);
        temp.writeFile("profile/columns.json", content);
        const QString columnsPath = path + "/columns.json";

        GuiSchemeLoader loader;
        // The message prints the whole error list in parentheses, so the pattern leaves room for
        // the parse error that comes before the fixed text.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Errors while reading gui scheme: \\(.*Cannot load columns\\)$"));
        const GuiSchemePtr scheme = loader.loadProfile(path);
        QVERIFY(scheme);
        QVERIFY(scheme->columns().empty());
        QCOMPARE(loader.errors().size(), 2);
        QVERIFY(loader.errors().at(0).startsWith(error + columnsPath));
        QCOMPARE(loader.errors().at(1), QStringLiteral("Cannot load columns"));
        QCOMPARE(scheme->profile()->damagedFiles(), QStringList{columnsPath});

        const QByteArray namesBefore = temp.readFile("profile/node_names.json");
        // A new loader has no errors of its own, so the two counted below come from this save. It
        // still knows of the damage, because the record is in the profile that the scheme carries.
        GuiSchemeLoader saver;
        saver.setGuiScheme(scheme);
        QVERIFY(!saver.saveProfile(scheme->profile(), scheme));
        QCOMPARE(saver.errors().size(), 2);
        QCOMPARE(saver.errors().at(0), QStringLiteral("Error while saving columns"));
        QVERIFY(saver.errors().at(1).startsWith("Not saved: " + columnsPath));
        // The broken text stays as it was, so whatever can still be rescued from it by hand is not
        // lost to a save.
        QCOMPARE(temp.readFile("profile/columns.json"), content);
        QCOMPARE(temp.readFile("profile/node_names.json"), namesBefore);
        // The copy had no profile.txt, so finding one shows that the save went on past the refused
        // file.
        QVERIFY(QFileInfo::exists(path + "/profile.txt"));

        GuiSchemeLoader forced;
        forced.setGuiScheme(scheme);
        // Overwrite replaces the damaged content with the scheme's present columns, here none, and
        // takes the file off the damaged list.
        QVERIFY(forced.saveProfile(scheme->profile(), scheme, GuiSchemeLoader::WriteMode::Overwrite));
        QCOMPARE(temp.readFile("profile/columns.json"), QByteArray("[\n]\n"));
        QVERIFY(scheme->profile()->damagedFiles().isEmpty());
    }

    void emptyColumnsFile()
    {
        // what a save leaves when it created the file but could not fill it
        TempFolder temp;
        // A file of zero bytes is read as an empty list and not as a parse error. If it counted as
        // damaged, an ordinary save would refuse to fill it, and the profile could not recover
        // from the failed save by itself.
        const QString path = copyFixture(temp);
        temp.writeFile("profile/columns.json", QByteArray());
        temp.writeFile("profile/node_names.json", QByteArray());
        GuiSchemeLoader loader;
        const GuiSchemePtr scheme = loader.loadProfile(path);
        QVERIFY(scheme && scheme->columns().empty());
        QVERIFY(loader.errors().isEmpty());
        QVERIFY(scheme->profile()->damagedFiles().isEmpty());
    }

    void damagedNodeNamesAreKept()
    {
        TempFolder temp;
        const QString path = copyFixture(temp);
        // The first 30 bytes end in the middle of the JSON, so the file no longer parses.
        const QByteArray broken = readFixture("schemix/profile/node_names.json").left(30);
        temp.writeFile("profile/node_names.json", broken);
        GuiSchemeLoader loader;
        // Announced as critical, while the text for damaged columns is a debug message;
        // ignoreMessage() matches the type as well as the text.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Error parsing json file "));
        const GuiSchemePtr scheme = openFixtureCopy(path, loader);
        QVERIFY(scheme);
        // The columns do not depend on the node names: all of them load, while the names drop from
        // three to none.
        QCOMPARE(columnIds(*scheme), kFixtureColumns);
        QCOMPARE(scheme->nodeNames()->count(), 0);
        QCOMPARE(loader.errors().size(), 1);
        QVERIFY(loader.errors().first().contains(path + "/node_names.json"));

        GuiSchemeLoader saver;
        saver.setGuiScheme(scheme);
        // The same protection as for columns.json: the save reports failure and the cut file keeps
        // its bytes.
        QVERIFY(!saver.saveProfile(scheme->profile(), scheme));
        QCOMPARE(saver.errors().first(), QStringLiteral("Error while saving node names"));
        QCOMPARE(temp.readFile("profile/node_names.json"), broken);
    }

    // Damage inside an entry is handled entry by entry, unlike a file that does not parse: what
    // cannot be used is passed over, the rest loads, and errors() stays empty.
    void badEntriesLoadTheRest()
    {
        TempFolder temp;
        const QString path = copyFixture(temp);
        // Of the twelve entries six survive. The first four are no objects, "Nope" is dropped, and
        // so is NodeAddress, whose type gets no generator. Zone, Battery and AutoOFF have data of
        // the wrong shape but keep their columns.
        temp.writeFile("profile/columns.json", R"([
            5, "text", null, [],
            {"id": "Zone", "type": "ranged", "representation_data": [1, 2]},
            {"id": "Battery", "type": "string_of_bytes", "representation_data": "junk"},
            {"id": "AutoOFF", "type": "enumerated", "representation_data": {"node": "3 34 34 10"}},
            {"id": "AutoRotation", "type": "enumerated", "representation_data": [5, {"value": {}}]},
            {"id": "Nope", "type": "enumerated", "representation_data": []},
            {"id": "NodeName", "type": 0, "text": 12},
            {"id": "ChannelStatusJoint", "type": "default", "representation_data": {"4 10 3 0": "Zone"}},
            {"id": "NodeAddress", "type": "mode_array"}
        ])");
        GuiSchemeLoader loader;
        QTest::ignoreMessage(QtDebugMsg, "No generator for NodeAddress");
        const GuiSchemePtr scheme = loader.loadProfile(path);
        QVERIFY(scheme);
        QVERIFY(loader.errors().isEmpty());
        QCOMPARE(columnIds(*scheme), QStringList({"Zone", "Battery", "AutoOFF", "AutoRotation", "NodeName",
                                                  "ChannelStatusJoint"}));
        // Unusable representation data leaves the generator empty and does not remove the column.
        QVERIFY(generatorOf<RangedIntegerGenerator>(*scheme, "Zone")->items().empty());
        QVERIFY(generatorOf<ByteArrayGenerator>(*scheme, "Battery")->codeTexts().isEmpty());
        QCOMPARE(generatorOf<EnumeratedGenerator>(*scheme, "AutoOFF")->entryCount(), 0);
        // Of the two elements the number 5 is skipped, while the object counts as an entry even
        // though its value is empty.
        QCOMPARE(generatorOf<EnumeratedGenerator>(*scheme, "AutoRotation")->entryCount(), 1);
        // Index 4 is NodeName after the dropped entries. Its text was the number 12, which is
        // turned into a string, and the 0 given as its type did not cost it the column.
        QCOMPARE(scheme->columns()[4]->text(), QStringLiteral("12"));
        // no binding for a default column of that id: it keeps the joint generator
        QVERIFY(generatorOf<JointItemsGenerator>(*scheme, "ChannelStatusJoint")->entries().empty());
    }

    // Joint tables name columns by id but store indices, so they are bound once all columns are in
    // place. The test puts joint columns ahead of those they name and uses one id twice.
    void jointTablesAndTheSecondPass()
    {
        TempFolder temp;
        const QString path = copyFixture(temp);
        // The resulting indices are ChannelStatusJoint 0, OwnJoint 1, Zone 2, the second
        // ChannelStatusJoint 3 and Battery 4.
        temp.writeFile("profile/columns.json", R"([
            {"id": "ChannelStatusJoint", "type": "joint", "representation_data": {"4 10 3 0": ["Zone", "Battery"]}},
            {"id": "OwnJoint", "type": "joint", "representation_data": {"4 20 1 0": ["Battery", "Zone"]}},
            {"id": "Zone", "type": "ranged"},
            {"id": "ChannelStatusJoint", "type": "joint", "representation_data": {"3 10 3 0": ["Zone", "Zone"]}},
            {"id": "Battery", "type": "string_of_bytes"}
        ])");
        GuiSchemeLoader loader;
        const GuiSchemePtr scheme = loader.loadProfile(path);
        QCOMPARE(columnIds(*scheme), QStringList({"ChannelStatusJoint", "OwnJoint", "Zone", "ChannelStatusJoint",
                                                  "Battery"}));
        // Taken by position, because a search by id could not reach both of the columns called
        // ChannelStatusJoint.
        const auto first = std::dynamic_pointer_cast<JointItemsGenerator>(scheme->columns()[0]->generator());
        const auto own = std::dynamic_pointer_cast<JointItemsGenerator>(scheme->columns()[1]->generator());
        const auto later = std::dynamic_pointer_cast<JointItemsGenerator>(scheme->columns()[3]->generator());
        QVERIFY(first->entries().empty()); // only the later one of an id is bound again
        QCOMPARE(later->entries().size(), std::size_t(1));
        // The table names Zone, which is at index 2, just ahead of this column.
        QCOMPARE(later->entries().begin()->second.firstColumn, 2);
        // a joint column of another id loads its table too, so a save keeps it
        QCOMPARE(own->entries().size(), std::size_t(1));
        // Battery is at 4 and Zone at 2. Both follow OwnJoint, so neither index was known when its
        // entry was read.
        QCOMPARE(own->entries().begin()->second.firstColumn, 4);
        QCOMPARE(own->entries().begin()->second.secondColumn, 2);
    }
};

// As the test class is declared in this source file, its moc output has to be included here too.
CORVALDE_TEST_MAIN(TestSchemixLoader)
#include "tst_schemix_loader.moc"
