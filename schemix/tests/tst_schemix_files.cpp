/*
 * Reads profile folders of JSON files into device schemes, writes them back and checks both the
 * objects and the exact bytes, including damaged files, missing folders and a full disk. Further
 * tests cover the JSON serializer and text writer, the profile's paths and the store of node
 * names. Most tests lay out files in a temporary folder of their own. A read records damaged files
 * in the SchemeProfile object and a later write consults that record, so one profile object must
 * serve both steps. An ignoreMessage call has to come before the code that logs, and a message
 * that does not arrive fails the test.
 */
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "schemix/scheme/deviceschemefile.h"
#include "schemix/scheme/jsonserializer.h"
#include "schemix/scheme/jsontextwriter.h"
#include "schemix/scheme/nodenamestore.h"
#include "schemix/scheme/schemeprofile.h"
#include "testing/support/diskfaults.h"
#include "testing/support/tempfolder.h"
#include "schemix/tests/descriptionids.h"
#include "testing/support/testmain.h"

using namespace cc;
using cc::gui::NodeNameKey;
using cc::gui::NodeNameStore;
using corvalde::testing::FullDisk;
using corvalde::testing::TempFolder;
using corvalde::testing::fixturePath;
using corvalde::testing::readFixture;

namespace {
// These four are the files a save writes. default_channels.json is read as well but is left alone
// by a save, so it is missing here on purpose.
const QStringList kSchemeFiles = {"properties.json", "channels.json", "terminals.json", "commands.json"};

// Gives one short text per location, such as "Battery@1:0-15" for bits 0 to 15 counted from byte
// 1. The numbers are decimal, so a bit written as "a" in a file shows up as 10.
QStringList locationIds(const PropertyLocations &locations)
{
    QStringList out;
    for (const auto &l : locations)
        out << QStringLiteral("%1@%2:%3-%4").arg(l.propertyId).arg(l.byte).arg(l.firstBit).arg(l.lastBit);
    return out;
}

// QDebug prints a QString inside quotes, so expected log texts need the path in the same form.
QString quoted(const QString &path)
{
    return QStringLiteral("\"%1\"").arg(path);
}

// The smallest object the serializer can work with. It holds one variant and counts the calls of
// fromVariant, which lets a test prove that a failed read did not touch it.
class NameObject : public ISerializable
{
public:
    QVariant toVariant() const override { return value; }
    void fromVariant(const QVariant &v) override
    {
        value = v;
        ++calls;
    }
    QVariant value;
    int calls = 0;
};
} // namespace

class TestSchemixFiles : public QObject
{
    Q_OBJECT
private slots:
    void fixtureReads()
    {
        SchemeProfile profile(fixturePath("schemix/profile"));
        DeviceSchemeFile file;
        // The return value alone does not prove a clean read: it is true even with a damaged file,
        // as unparsableFileIsKept shows. The list of errors has to be checked too.
        QVERIFY(file.read(profile));
        QVERIFY2(file.errors().isEmpty(), qPrintable(file.errors().join('\n')));
        const DeviceSchemePtr scheme = file.scheme();
        QVERIFY(scheme);

        // The two built-in properties come first although no file has to name them. The others
        // follow in file order.
        QCOMPARE(ids(scheme->properties()),
                 QStringList({"RouterTerminals", "NodeState", "SerialNumber", "Firmware", "Input1", "Input2",
                              "IsBinding", "Tamper", "NoiseLevel", "NetworkNumber", "NetworkFrequency",
                              "ConnectionPeriodIndex", "PermissibleContactSkips", "Zone", "OutputModes", "Battery",
                              "AutoOFF", "AutoRotation"}));
        QCOMPARE(ids(scheme->coordinatorProperties()),
                 QStringList({"NetworkNumber", "NetworkFrequency", "ConnectionPeriodIndex", "PermissibleContactSkips"}));
        const auto router = scheme->property("RouterTerminals");
        QVERIFY(router->isBuiltIn() && router->isControllable() && !router->logChanges());
        const auto zone = scheme->property("Zone");
        QCOMPARE(int(zone->type()), int(property_type::Bcd));
        QCOMPARE(zone->bitLength(), 8);
        QCOMPARE(zone->comment(), QStringLiteral("Zone number of the sensor"));
        QVERIFY(zone->isControllable() && zone->logChanges() && !zone->isBuiltIn());
        QVERIFY(!scheme->property("Battery")->logChanges());
        QCOMPARE(int(scheme->property("OutputModes")->type()), int(property_type::ModeArray));
        QVERIFY(scheme->property("OutputModes")->isJoint());

        QCOMPARE(scheme->channels().size(), std::size_t(4));
        const auto security = scheme->channelById("SecurityChannel");
        QCOMPARE(security->deviceId(), DeviceId(0x10, 3, 0));
        QCOMPARE(ids(security->properties()), QStringList({"Input1", "Tamper", "Zone", "Battery"}));
        QVERIFY(security->properties().at(2) == zone); // shared, not copied
        QCOMPARE(scheme->channelById("EmptyChannel")->deviceId(), DeviceId(0x40, 0, 0x0A));

        const auto smoke = scheme->terminalDescription(DeviceId(0x10, 3, 0));
        QVERIFY(smoke);
        QCOMPARE(smoke->id(), QStringLiteral("SmokeDetector"));
        QCOMPARE(smoke->channels().size(), std::size_t(2));
        QCOMPARE(smoke->channelAt(1)->id(), QStringLiteral("SecurityChannel2"));

        const CommandSet &commands = scheme->commandSet();
        QCOMPARE(commands.gettersRef().size(), std::size_t(2));
        // A getter is found by its code together with the channel class. Battery starts at byte 1
        // and runs to bit 15, so it reaches past a single byte.
        const CommandDescription &g = commands.findGetter(0x62, 0x10);
        QCOMPARE(locationIds(g.outputRef()), QStringList({"Zone@0:0-7", "Battery@1:0-15"}));
        QVERIFY(!g.isSystem());
        QCOMPARE(int(commands.findSetterForProperty("OutputModes", 0x20).code()), 0x73);
        QCOMPARE(locationIds(commands.findSetter(0x73, 0x20).inputRef()), QStringList({"OutputModes@0:0-31"}));

        QCOMPARE(scheme->defaultChannels().size(), 2);
        // Default channels are keyed by class. Their DeviceId is the class with its low nibble
        // filled and the other two parts at FF, so class 0x10 gives 1F FF FF and class 0x40 gives
        // 4F FF FF.
        const auto securityDefault = scheme->defaultChannels().value(0x10);
        QCOMPARE(securityDefault->id(), QStringLiteral("Security"));
        QCOMPARE(securityDefault->deviceId(), DeviceId(0x1F, 0xFF, 0xFF));
        QCOMPARE(ids(securityDefault->properties()), QStringList({"Input1", "Tamper"}));
        QCOMPARE(scheme->defaultChannels().value(0x40)->deviceId(), DeviceId(0x4F, 0xFF, 0xFF));
        // No channel is described for 12 5 7, so the lookup falls back to the default of its
        // class: the high nibble of 0x12 gives 0x10. The same object is returned, not a copy.
        QVERIFY(scheme->channelDescription(DeviceId(0x12, 5, 7)) == securityDefault);

        // System commands are keyed by a character code and exist in every scheme, even one read
        // from an empty folder. Their locations are fixed by the code and refer to properties by
        // id.
        const auto &system = commands.systemCommands();
        QCOMPARE(system.size(), std::size_t(4));
        QCOMPARE(locationIds(system.at('a').outputRef()), QStringList({"SerialNumber@0:0-15", "Firmware@2:0-15"}));
        QCOMPARE(locationIds(system.at('i').outputRef()),
                 QStringList({"Input1@0:1-1", "Input2@0:2-2", "IsBinding@0:3-3", "Tamper@0:6-6", "NoiseLevel@0:7-7"}));
        QCOMPARE(locationIds(system.at('l').outputRef()),
                 QStringList({"NetworkNumber@0:0-6", "NetworkFrequency@1:0-4", "ConnectionPeriodIndex@2:0-3",
                              "PermissibleContactSkips@2:4-7"}));
        // The setting command mirrors the reading command 'l', but as input, and NetworkFrequency
        // takes bits 0 to 2 here instead of 0 to 4.
        QCOMPARE(locationIds(system.at('m').inputRef()),
                 QStringList({"NetworkNumber@0:0-6", "NetworkFrequency@1:0-2", "ConnectionPeriodIndex@2:0-3",
                              "PermissibleContactSkips@2:4-7"}));
        QVERIFY(system.at('m').outputRef().empty() && system.at('a').inputRef().empty());
        QVERIFY(system.at('i').isSystem() && system.at('i').channelClass() == 0x00);
        // Both 'l' and 'm' contain this property. The search answers with 'm', the one that takes
        // it as input.
        QCOMPARE(int(commands.findSystemCommandForProperty("NetworkFrequency").code()), int('m'));
    }

    void fixtureWritesBackIdentical()
    {
        SchemeProfile source(fixturePath("schemix/profile"));
        DeviceSchemeFile reader;
        reader.read(source);
        TempFolder temp;
        SchemeProfile target(temp.filePath("copy"));
        // Saving does not create the profile folder, so it has to exist first;
        // writeFailuresAreReported covers the case without it.
        QVERIFY(QDir().mkpath(target.path()));
        DeviceSchemeFile writer;
        QVERIFY2(writer.write(target, reader.scheme()), qPrintable(writer.errors().join('\n')));
        // Raw bytes are compared, so key order, indentation and the final newline all have to
        // match the fixture.
        for (const QString &name : kSchemeFiles)
            QCOMPARE(temp.readFile("copy/" + name), readFixture("schemix/profile/" + name));
        QVERIFY(!QFile::exists(target.filePath("default_channels")));

        // and once more through a second read of the copy
        DeviceSchemeFile again;
        // The copy has no default_channels.json, so this scheme has no default channels. The four
        // files still come out the same, which shows that defaults do not leak into them.
        again.read(target);
        TempFolder temp2;
        SchemeProfile second(temp2.path());
        QVERIFY(DeviceSchemeFile().write(second, again.scheme()));
        for (const QString &name : kSchemeFiles)
            QCOMPARE(temp2.readFile(name), readFixture("schemix/profile/" + name));
    }

    void emptyFolder()
    {
        TempFolder temp;
        SchemeProfile profile(temp.path());
        // "commands" is listed twice because one read tries to open that file two times, and each
        // attempt logs its own message.
        for (const char *key : {"properties", "channels", "terminals", "commands", "commands", "default_channels"})
            QTest::ignoreMessage(QtDebugMsg, qPrintable("Cannot open file: " + quoted(profile.filePath(key))));
        DeviceSchemeFile file;
        QVERIFY(file.read(profile));
        QVERIFY(file.errors().isEmpty()); // a missing file is a new profile, not an error
        QVERIFY(profile.damagedFiles().isEmpty());
        const auto scheme = file.scheme();
        QCOMPARE(ids(scheme->properties()), QStringList({"RouterTerminals", "NodeState"}));
        QVERIFY(scheme->channels().empty() && scheme->terminals().empty());
        QVERIFY(scheme->commandSet().gettersRef().empty() && scheme->commandSet().settersRef().empty());
        QVERIFY(scheme->defaultChannels().isEmpty() && scheme->coordinatorProperties().empty());
        const auto &system = scheme->commandSet().systemCommands();
        QCOMPARE(system.size(), std::size_t(4));
        // The four system commands are there even without any file. They have no locations,
        // because none of the properties they refer to exists in this scheme.
        for (const char code : {'a', 'i', 'l', 'm'}) {
            const CommandDescription &c = system.at(quint8(code));
            QVERIFY(c.isSystem() && c.text().isEmpty() && c.channelClass() == 0x00);
            QVERIFY(c.inputRef().empty() && c.outputRef().empty());
        }
    }

    void readingRules()
    {
        TempFolder temp;
        // NodeState repeats a built-in property and must not alter it. The second A is dropped as
        // a property, and the object without an id is kept under an empty one. Flags may also be
        // given as the number 1 or the text "true".
        temp.writeFile("properties.json", R"([
            {"id": "NodeState", "type": "bcd"},
            {"id": "A", "type": "Integer", "bit_length": 8, "log_changes": true},
            {"comment": "no id"},
            {"id": "B", "type": "byte_array", "is_joint": 1, "use_in_survey": "true"},
            {"id": "A", "type": "bcd", "is_coordinator_property": true},
            {"id": "SerialNumber"}, {"id": "Input1"}, {"id": "NetworkNumber"}, {"id": "NetworkFrequency"},
            {"id": "PermissibleContactSkips"}
        ])");
        // C1 names one property that does not exist, C3 repeats the DeviceId of C1, and the id of
        // C4 has two parts instead of three.
        temp.writeFile("channels.json", R"([
            {"id": "C1", "device_id": "10 3 0", "properties": ["A", "Missing", "B"]},
            {"id": "C2", "device_id": "10 3 1"},
            {"id": "C3", "device_id": "10 3 0"},
            {"id": "C4", "device_id": "20 1"}
        ])");
        // A terminal takes its DeviceId from the first of its channels that is known, not from its
        // own entry: T1 skips "Nope"'s later position and starts with C2, so it becomes 10 3 1.
        // Without a known channel it gets FF FF FF.
        temp.writeFile("terminals.json", R"([
            {"id": "T1", "device_id": "77 7 7", "channels": ["C2", "Nope", "C1"]},
            {"id": "T2", "device_id": "20 1 0", "channels": []},
            {"id": "T3", "device_id": "20 2 0", "channels": ["Nope"]}
        ])");
        // Codes are hex texts cut to one byte, so "1ff" becomes FF, and "zz" cannot be read and
        // becomes 0. Class words match in any case, and a missing class gives 0xFF.
        temp.writeFile("commands.json", R"({
            "getters": [
                {"code": "61", "channel_class": "SECURITY", "output": [
                    {"property": "A", "byte": "1", "first_bit": "a", "last_bit": 16},
                    {"property": "Missing", "byte": "0"}]},
                {"code": "1ff"}
            ],
            "setters": [{"code": "zz", "channel_class": "analog", "input": [{"property": "B"}]}]
        })");
        // Two keys differ only in case and mean the same class. Keys are handled in sorted order,
        // where capitals come before small letters, so "security" comes last and replaces
        // "Security".
        temp.writeFile("default_channels.json",
                       R"({"security": ["A"], "Security": ["B", "Gone"], "Analog": [], "bogus": ["A"]})");
        SchemeProfile profile(temp.path());
        QTest::ignoreMessage(QtDebugMsg, "Cannot find property description for \"Missing\"");
        QTest::ignoreMessage(QtDebugMsg, "unknown class \"bogus\"");
        DeviceSchemeFile file;
        QVERIFY(file.read(profile));
        QVERIFY(file.errors().isEmpty());
        const auto scheme = file.scheme();

        QCOMPARE(ids(scheme->properties()),
                 QStringList({"RouterTerminals", "NodeState", "A", "", "B", "SerialNumber", "Input1", "NetworkNumber",
                              "NetworkFrequency", "PermissibleContactSkips"}));
        // The file asks for type "bcd", but the built-in property keeps type 0.
        const auto nodeState = scheme->property("NodeState");
        QVERIFY(nodeState->isBuiltIn());
        QCOMPARE(int(nodeState->type()), 0);
        const auto a = scheme->property("A");
        QCOMPARE(int(a->type()), 0); // "Integer" is no word: integer all the same
        QVERIFY(a->logChanges() && !a->isCoordinatorProperty());
        QCOMPARE(ids(scheme->coordinatorProperties()), QStringList({"A"})); // the dropped second A
        QVERIFY(!scheme->property("")->logChanges());
        QCOMPARE(scheme->property("")->comment(), QStringLiteral("no id"));
        const auto b = scheme->property("B");
        QVERIFY(b->isJoint() && b->useInSurvey());
        QCOMPARE(int(b->type()), int(property_type::ByteArray));

        QCOMPARE(scheme->channels().size(), std::size_t(3)); // C3 repeats the DeviceId of C1
        QCOMPARE(ids(scheme->channelById("C1")->properties()), QStringList({"A", "B"}));
        QVERIFY(!scheme->channelById("C3"));
        // An id text that cannot be read as three parts gives the default DeviceId, FF FF FF.
        QCOMPARE(scheme->channelById("C4")->deviceId(), DeviceId());

        QCOMPARE(scheme->terminals().size(), std::size_t(2)); // T3 repeats FF FF FF of T2
        QCOMPARE(scheme->terminalDescription(DeviceId(0x10, 3, 1))->id(), QStringLiteral("T1"));
        QCOMPARE(scheme->terminalDescription(DeviceId())->id(), QStringLiteral("T2"));
        // The device_id written in the file for T1 leads nowhere, since the id of its first known
        // channel took its place.
        QVERIFY(!scheme->terminalDescription(DeviceId(0x77, 7, 7)));

        const auto getters = scheme->commandSet().getters();
        QCOMPARE(getters.size(), std::size_t(2));
        QCOMPARE(int(getters[0].code()), 0x61);
        QCOMPARE(int(getters[0].channelClass()), 0x10);
        QCOMPARE(locationIds(getters[0].outputRef()), QStringList({"A@1:10-22"})); // number 16 reads as 0x16
        QCOMPARE(int(getters[1].code()), 0xFF);
        QCOMPARE(int(getters[1].channelClass()), 0xFF);
        const auto setters = scheme->commandSet().setters();
        // This setter shows the fallbacks: the unreadable code is 0, and the missing byte and bits
        // are 0 as well, giving "B@0:0-0".
        QCOMPARE(int(setters[0].code()), 0);
        QCOMPARE(int(setters[0].channelClass()), 0x40);
        QCOMPARE(locationIds(setters[0].inputRef()), QStringList({"B@0:0-0"}));

        const auto defaults = scheme->defaultChannels();
        // Only the two known classes remain; "bogus" is skipped with a log message. The empty list
        // for Analog still makes a default channel, one without properties.
        QCOMPARE(defaults.size(), 2);
        QCOMPARE(defaults.value(0x10)->id(), QStringLiteral("security")); // sorts after "Security"
        QCOMPARE(ids(defaults.value(0x10)->properties()), QStringList({"A"}));
        QCOMPARE(defaults.value(0x40)->id(), QStringLiteral("Analog"));
        QVERIFY(defaults.value(0x40)->properties().empty());

        const auto &system = scheme->commandSet().systemCommands();
        // A system command leaves out locations whose property is not in the scheme. Firmware is
        // absent here, so 'a' has one location, and 'l' and 'm' have three of four without
        // ConnectionPeriodIndex.
        QCOMPARE(locationIds(system.at('a').outputRef()), QStringList({"SerialNumber@0:0-15"}));
        QCOMPARE(locationIds(system.at('i').outputRef()), QStringList({"Input1@0:1-1"}));
        QCOMPARE(system.at('l').outputRef().size(), std::size_t(3));
        QCOMPARE(system.at('m').inputRef().size(), std::size_t(3));

        // written back: the unknown class as "Unknown", the code as hex text
        scheme->property("B")->setType(property_type::Type(7));
        QVERIFY(DeviceSchemeFile().write(profile, scheme));
        const QJsonDocument commands = readJsonFile(temp.filePath("commands.json"));
        QCOMPARE(commands["getters"][1]["channel_class"].toString(), QStringLiteral("Unknown"));
        // The code was cut to one byte on reading, so "1ff" comes back as "ff".
        QCOMPARE(commands["getters"][1]["code"].toString(), QStringLiteral("ff"));
        QCOMPARE(commands["getters"][0]["output"][0]["first_bit"].toString(), QStringLiteral("a"));
        QCOMPARE(commands["getters"][0]["output"][0]["last_bit"].toString(), QStringLiteral("16"));
        const QJsonDocument properties = readJsonFile(temp.filePath("properties.json"));
        // Ten properties less the two built-ins leaves eight. B is at index 2, after A and the one
        // with the empty id.
        QCOMPARE(properties.array().size(), 8); // no built-ins
        QCOMPARE(properties[2]["id"].toString(), QStringLiteral("B"));
        QCOMPARE(properties[2]["type"].toString(), QStringLiteral("unknown_type"));
        const QJsonDocument terminals = readJsonFile(temp.filePath("terminals.json"));
        // The id that was derived from the first known channel is saved, not the "77 7 7" of the
        // original file. The unknown "Nope" is gone from the channel list too.
        QCOMPARE(terminals[0]["device_id"].toString(), QStringLiteral("10 3 1"));
        QCOMPARE(terminals[0]["channels"].toArray().size(), 2);
        // saving leaves default_channels.json as it was
        QCOMPARE(temp.readFile("default_channels.json"),
                 QByteArray(R"({"security": ["A"], "Security": ["B", "Gone"], "Analog": [], "bogus": ["A"]})"));

        QTest::ignoreMessage(QtDebugMsg, "unknown class \"bogus\"");
        DeviceSchemeFile again;
        again.read(profile);
        // The word "unknown_type" is not a known type either, so it reads back as 0 and the 7 does
        // not survive a save.
        QCOMPARE(int(again.scheme()->property("B")->type()), 0);
    }

    void unparsableFileIsKept()
    {
        TempFolder temp;
        SchemeProfile source(fixturePath("schemix/profile"));
        DeviceSchemeFile reader;
        reader.read(source);
        SchemeProfile profile(temp.path());
        QVERIFY(DeviceSchemeFile().write(profile, reader.scheme()));
        // Cutting the text after 200 bytes leaves the array open, so the file cannot be parsed
        // although it exists.
        const QByteArray broken = readFixture("schemix/profile/properties.json").left(200);
        temp.writeFile("properties.json", broken);
        const QByteArray channelsBefore = temp.readFile("channels.json");
        const QByteArray commandsBefore = temp.readFile("commands.json");

        // The path is escaped because it may hold characters with a meaning in a regular
        // expression. The offset is matched as any number.
        QTest::ignoreMessage(QtCriticalMsg,
                             QRegularExpression("^Error parsing json file \"" + QRegularExpression::escape(
                                 profile.filePath("properties")) + "\" ; offset = \\d+$"));
        // the seven property references of the fixture's channels
        for (int i = 0; i < 7; ++i)
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Cannot find property description for"));
        DeviceSchemeFile file;
        // The read still succeeds with what it could get. The damage shows in the errors and in
        // the profile's list of damaged files, which the save below relies on.
        QVERIFY(file.read(profile));
        QCOMPARE(file.errors().size(), 1);
        QVERIFY(file.errors().first().startsWith("Error parsing json file " + profile.filePath("properties")));
        QCOMPARE(profile.damagedFiles(), QStringList({profile.filePath("properties")}));
        QCOMPARE(ids(file.scheme()->properties()), QStringList({"RouterTerminals", "NodeState"}));

        // an ordinary save leaves the broken file and the files that refer into it
        DeviceSchemeFile saver;
        // Three files are refused: the broken properties file and the two that refer to
        // properties, channels and commands. Saving those from this scheme would drop the
        // references, since the properties were not loaded.
        QVERIFY(!saver.write(profile, file.scheme()));
        QCOMPARE(saver.errors().size(), 3);
        for (const QString &e : saver.errors())
            QVERIFY2(e.startsWith("Not saved: "), qPrintable(e));
        QCOMPARE(temp.readFile("properties.json"), broken);
        QCOMPARE(temp.readFile("channels.json"), channelsBefore);
        QCOMPARE(temp.readFile("commands.json"), commandsBefore);
        // Terminals refer to channels, not to properties, so this file may still be written, and
        // its content comes out unchanged.
        QCOMPARE(temp.readFile("terminals.json"), readFixture("schemix/profile/terminals.json"));

        // saving explicitly over it
        DeviceSchemeFile forced;
        // Overwrite ignores the damage marks and clears them once the files are written. The
        // scheme holds just the built-in properties, which are not saved, so the file becomes an
        // empty array.
        QVERIFY(forced.write(profile, file.scheme(), DeviceSchemeFile::WriteMode::Overwrite));
        QVERIFY(profile.damagedFiles().isEmpty());
        QCOMPARE(temp.readFile("properties.json"), QByteArray("[\n]\n"));
    }

    void wrongRootIsKept()
    {
        TempFolder temp;
        // Both files are valid JSON with the wrong root: terminals must be an array and commands
        // an object. That counts as damage just like a syntax error.
        temp.writeFile("terminals.json", R"({"id": "T1"})");
        temp.writeFile("commands.json", R"([1, 2])");
        SchemeProfile profile(temp.path());
        DeviceSchemeFile file;
        // Three messages for the three files that are absent: properties, channels and default
        // channels.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Cannot open file:"));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Cannot open file:"));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Cannot open file:"));
        file.read(profile);
        QCOMPARE(file.errors().size(), 2);
        QCOMPARE(profile.damagedFiles().size(), 2);
        DeviceSchemeFile saver;
        // The save reports failure because of the two damaged files, yet it still creates the
        // missing properties and channels files.
        QVERIFY(!saver.write(profile, file.scheme()));
        QCOMPARE(temp.readFile("terminals.json"), QByteArray(R"({"id": "T1"})"));
        QCOMPARE(temp.readFile("commands.json"), QByteArray(R"([1, 2])"));
        QVERIFY(QFile::exists(temp.filePath("properties.json")));
        QVERIFY(QFile::exists(temp.filePath("channels.json")));
    }

    void writeFailuresAreReported()
    {
        TempFolder temp;
        // Every target lies in a folder that does not exist, so each of the four files fails with
        // its own log message and its own error. One failure does not stop the others.
        SchemeProfile missing(temp.filePath("no/such/folder"));
        for (const char *key : {"properties", "channels", "terminals", "commands"})
            QTest::ignoreMessage(QtDebugMsg, qPrintable("Cannot open file for write " + quoted(missing.filePath(key))));
        DeviceSchemeFile file;
        QVERIFY(!file.write(missing, std::make_shared<DeviceScheme>()));
        QCOMPARE(file.errors().size(), 4);

        // one target that cannot be replaced: the rest is still written
        SchemeProfile profile(temp.path());
        // A folder with the name of the target file stands in the way, so this file alone cannot
        // be written.
        QVERIFY(QDir(temp.path()).mkdir("channels.json"));
        QTest::ignoreMessage(QtDebugMsg, qPrintable("Cannot open file for write " + quoted(profile.filePath("channels"))));
        DeviceSchemeFile second;
        QVERIFY(!second.write(profile, std::make_shared<DeviceScheme>()));
        QCOMPARE(second.errors().size(), 1);
        // An empty scheme still gives complete files: an empty array here, and for the commands an
        // object with both of its lists.
        QCOMPARE(temp.readFile("terminals.json"), QByteArray("[\n]\n"));
        QCOMPARE(temp.readFile("commands.json"), QByteArray("{\n    \"getters\": [\n    ],\n    \"setters\": [\n    ]\n}\n"));
    }

    void fullDiskKeepsTheProfile()
    {
        SchemeProfile source(fixturePath("schemix/profile"));
        DeviceSchemeFile reader;
        reader.read(source);
        FullDisk disk;
        QVERIFY(disk.isValid());
        SchemeProfile profile(disk.path());
        // Saved before the disk is made to fail, so that there is a good profile to lose.
        QVERIFY(DeviceSchemeFile().write(profile, reader.scheme()));

        DeviceSchemeFile saver;
        QVERIFY(disk.arm());
        // An empty scheme is saved, so any file that had been replaced would differ from the
        // fixture. The result is kept in a variable because a failing check returns from the test
        // at once, and disarm has to run before that.
        const bool saved = saver.write(profile, std::make_shared<DeviceScheme>());
        disk.disarm();
        QVERIFY2(!saved, qPrintable("reported as saved on a full disk (" + disk.kind() + ")"));
        QCOMPARE(saver.errors().size(), 4);
        for (const QString &e : saver.errors())
            QVERIFY2(e.startsWith("Cannot write file: "), qPrintable(e));
        for (const QString &name : kSchemeFiles)
            QCOMPARE(disk.readFile(name), readFixture("schemix/profile/" + name));
        QStringList expected = kSchemeFiles;
        expected.sort();
        // The folder must hold exactly the four files, so a failed save may not leave a partly
        // written extra file behind. The expected names are sorted to match the listing.
        QCOMPARE(disk.entries(), expected);
    }

    void jsonSerializer()
    {
        TempFolder temp;
        NameObject object;
        // The keys are given as b, then a, but QVariantMap orders them, so "a" is written first.
        // The expected text also sets the indentation of four spaces and the final newline.
        object.value = QVariantMap{{"b", QVariantList{1, "x", true}}, {"a", "text"}};
        JsonSerializer serializer;
        QVERIFY(serializer.write(&object, temp.filePath("o.json")));
        QCOMPARE(temp.readFile("o.json"),
                 QByteArray("{\n    \"a\": \"text\",\n    \"b\": [\n        1,\n        \"x\",\n        true\n    ]\n}\n"));
        NameObject back;
        QVERIFY(serializer.read(&back, temp.filePath("o.json")));
        QCOMPARE(back.value.toMap().value("b").toList().at(0).toDouble(), 1.0);
        QCOMPARE(back.value.toMap().value("b").toList().at(2).toBool(), true);
        QCOMPARE(back.value.toMap().value("a").toString(), QStringLiteral("text"));

        QVERIFY(!serializer.write(&object, temp.filePath("none/o.json")));
        QVERIFY(!serializer.errorString().isEmpty());

        temp.writeFile("bad.json", "[1, 2");
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Error parsing json file .*bad.json\" ; offset = \\d+$"));
        NameObject untouched;
        // A known value placed in the object before a read that must fail. After the parse error
        // it is still "kept" and fromVariant was not called.
        untouched.value = "kept";
        QVERIFY(!serializer.read(&untouched, temp.filePath("bad.json")));
        QCOMPARE(serializer.status(), JsonFileStatus::ParseError);
        QCOMPARE(untouched.calls, 0);
        QCOMPARE(untouched.value.toString(), QStringLiteral("kept"));

        QTest::ignoreMessage(QtDebugMsg, qPrintable("Cannot open file: " + quoted(temp.filePath("absent.json"))));
        // A missing file is told apart from a damaged one: it has its own status and logs a debug
        // message, not a critical one. DeviceSchemeFile likewise does not count it as an error.
        QVERIFY(!serializer.read(&untouched, temp.filePath("absent.json")));
        QCOMPARE(serializer.status(), JsonFileStatus::Missing);

        QTest::ignoreMessage(QtDebugMsg, qPrintable("Cannot open file: " + quoted(temp.filePath("absent.json"))));
        QVERIFY(readJsonFile(temp.filePath("absent.json")).isNull());
    }

    // Every kind of value in every kind of member reads as the QJsonValue of
    // it did: a text as QVariant converts it, a number as an int or a hex byte.
    void valuesReadAsQJsonValues_data()
    {
        QTest::addColumn<QByteArray>("value");
        // Raw JSON fragments, each put into the files as it stands. They include the edges of the
        // 32-bit and 64-bit integers, texts that look like numbers or hex, words for types and
        // booleans, device ids with odd spacing, and characters outside ASCII.
        const char *values[] = {
            "12", "-0", "1.5", "2.5", "-1.5", "0.1", "1e20", "2147483647", "2147483648", "-2147483649",
            "9223372036854775807", "-9223372036854775808", "1e300", "4.9e-324", ".5", "1.",
            "true", "false", "null", "[]", "[\"7\"]", "{}", "{\"a\": 1}",
            "\"7\"", "\" 7 \"", "\"0x1f\"", "\"FF\"", "\"1ff\"", "\"ffffffff\"", "\"100000000\"", "\"-1\"", "\"+1\"",
            "\"\"", "\"true\"", "\"0\"", "\"False\"", "\"bcd\"", "\"b\\u0063d\"", "\"byte_array\"", "\"1e2\"",
            "\"10 3 0\"", "\"1F 2 3\"", "\"10  3 0\"", "\"a b c d\"", "\"g 1 2\"", "\" 1 2\"", "\"1\\u0020 2 3\"",
            "\"10 3 0 \"", "\"\\u00e9\"", "\"\xC3\xA9 1 2\"", "\"\\ud800\""};
        for (const char *value : values)
            QTest::newRow(value) << QByteArray(value);
    }

    void valuesReadAsQJsonValues()
    {
        QFETCH(QByteArray, value);
        // The fragment is wrapped in an array because it is not a document by itself. If the
        // parser refused it, the array would be empty and the value undefined, which the next
        // check catches.
        const QJsonValue v = QJsonDocument::fromJson("[" + value + "]").array().at(0);
        QVERIFY(!v.isUndefined());
        const QString text = v.isString() ? v.toString() : v.toVariant().toString();
        const bool on = v.isBool() ? v.toBool() : v.toVariant().toBool();
        int number = v.toVariant().toInt();
        const double d = v.toDouble();
        // A whole number inside the int range is taken directly; other values keep what QVariant
        // made of them. The range is tested before the cast, since converting a double that does
        // not fit an int is undefined.
        if (v.isDouble() && d >= -2147483648.0 && d <= 2147483647.0 && d == double(int(d)))
            number = int(d);
        bool ok = false;
        // Byte members go through their text and are read as hex, so the number 12 becomes 0x12,
        // or 18. A longer value keeps its low byte: "1ff" is 511 and gives 255. "100000000" does
        // not fit into 32 bits and gives 0.
        const uint hex = text.toUInt(&ok, 16);
        const int byte = ok ? int(hex & 0xFF) : 0;

        TempFolder temp;
        // The same fragment is used as text, type word, number and flag of property P, and then as
        // the id of a second property. One read thus covers the kinds of member against the values
        // worked out above.
        temp.writeFile("properties.json", "[{\"id\": \"P\", \"comment\": " + value + ", \"type\": " + value
                                               + ", \"bit_length\": " + value + ", \"is_joint\": " + value
                                               + ", \"log_changes\": " + value + "}, {\"id\": " + value + "}]");
        temp.writeFile("channels.json", "[{\"id\": \"C\", \"device_id\": " + value + ", \"properties\": [\"P\"]}]");
        temp.writeFile("commands.json", "{\"getters\": [{\"code\": " + value
                                            + ", \"channel_class\": \"Security\", \"output\": [{\"property\": \"P\","
                                              " \"byte\": " + value + ", \"first_bit\": \"1\"}]}], \"setters\": []}");
        SchemeProfile profile(temp.path());
        // Terminals and default channels are not written in this test, so their two messages are
        // expected.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Cannot open file:"));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Cannot open file:"));
        DeviceSchemeFile file;
        QVERIFY(file.read(profile));
        QVERIFY(file.errors().isEmpty());
        const auto scheme = file.scheme();
        const auto p = scheme->property("P");
        QVERIFY(p);
        QCOMPARE(p->comment(), text);
        QCOMPARE(int(p->type()), int(DeviceSchemeFile::propertyTypeFromWord(text)));
        QCOMPARE(p->bitLength(), number);
        QCOMPARE(p->isJoint(), on);
        QCOMPARE(p->logChanges(), on);
        const auto properties = scheme->properties();
        // A fragment equal to "P" would repeat the id of the first property and be dropped.
        // Otherwise there are four: the two built-ins, P and the one named by the fragment, which
        // comes last.
        if (text != QLatin1String("P")) {
            QCOMPARE(properties.size(), std::size_t(4));
            QCOMPARE(properties.back()->id(), text);
        }
        const auto channel = scheme->channelById("C");
        QVERIFY(channel);
        // The constructor of DeviceId serves as the yardstick here: reading from a file must give
        // the same id as building it from the text.
        QCOMPARE(channel->deviceId(), DeviceId(text));
        const auto &getters = scheme->commandSet().gettersRef();
        QCOMPARE(getters.size(), std::size_t(1));
        QCOMPARE(int(getters[0].code()), byte);
        QCOMPARE(getters[0].outputRef().size(), std::size_t(1));
        QCOMPARE(int(getters[0].outputRef()[0].byte), byte);
        QCOMPARE(int(getters[0].outputRef()[0].firstBit), 1);
    }

    void textWriterMatchesQt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QStringLiteral("Zone 1");
        QTest::newRow("empty") << QString();
        QTest::newRow("quote and backslash") << QStringLiteral("a \"b\" c\\d /e");
        // Mixes control characters that have a short escape in JSON, such as tab and newline, with
        // 0x01 and 0x1F, which need the long form.
        QTest::newRow("controls") << QStringLiteral("tab\there\nline\r\b\f") + QChar(0x01) + QChar(0x1F);
        QTest::newRow("delete") << QString(QChar(0x7F));
        QTest::newRow("cyrillic") << QStringLiteral("\u0414\u0430\u0442\u0447\u0438\u043a");
        QTest::newRow("surrogate pair") << QString::fromUcs4(U"\U0001F525 fire");
        // Half of a surrogate pair has no valid UTF-8 form, so the writer has to make the same
        // replacement as Qt does.
        QTest::newRow("lone surrogate") << QStringLiteral("x") + QChar(0xD800) + QStringLiteral("y");
        QTest::newRow("bom and nbsp") << QString(QChar(0xFEFF)) + QChar(0x00A0);
    }
    void textWriterMatchesQt()
    {
        QFETCH(QString, text);
        JsonTextWriter w;
        w.beginObject();
        // QJsonObject sorts its keys, while the writer puts them out in the order of the calls.
        // They must be written as a, b, c here for the two texts to match.
        w.key(QLatin1String("a"));
        w.emptyArray();
        w.key(QLatin1String("b"));
        w.beginArray();
        w.value(text);
        w.value(-12);
        w.value(false);
        // An empty object inside an array, so that the layout of empty and nested containers is
        // compared as well.
        w.beginObject();
        w.endObject();
        w.endArray();
        w.key(QLatin1String("c"));
        w.value(text);
        w.endObject();
        const QJsonObject object{{"a", QJsonArray()}, {"b", QJsonArray{text, -12, false, QJsonObject()}}, {"c", text}};
        QCOMPARE(w.text(), QJsonDocument(object).toJson(QJsonDocument::Indented));
    }

    void profilePaths()
    {
        TempFolder temp;
        SchemeProfile profile(temp.filePath("Alpha"));
        QCOMPARE(profile.path(), QDir(temp.filePath("Alpha")).absolutePath());
        QCOMPARE(profile.name(), QStringLiteral("Alpha"));
        QCOMPARE(profile.files().size(), 8);
        QCOMPARE(profile.filePath("node_names"), temp.filePath("Alpha/node_names.json"));
        QCOMPARE(profile.filePath("predefined_commands"), temp.filePath("Alpha/predefined_commands.json"));
        // An unknown key gives an empty path rather than the folder itself.
        QVERIFY(profile.filePath("nothing").isEmpty());
        // The icons path ends in a slash, so a file name can be appended to it directly.
        QCOMPARE(profile.iconsPath(), temp.filePath("Alpha/icons/"));
        QCOMPARE(profile.iconsPath() + "bell.png", temp.filePath("Alpha/icons/bell.png"));
        QCOMPARE(profile.profileFilePath(), temp.filePath("Alpha/profile.txt"));
        QCOMPARE(QFileInfo(defaultProfilePath()).fileName(), QStringLiteral("default"));
        QCOMPARE(SchemeProfile(defaultProfilePath()).name(), QStringLiteral("default"));

        profile.setDescription("Test profile");
        // The profile can be described before its folder exists, but writing it fails until the
        // folder has been made.
        QVERIFY(JsonSerializer().write(&profile, profile.profileFilePath()) == false); // folder not there yet
        QVERIFY(QDir().mkpath(profile.path()));
        QVERIFY(JsonSerializer().write(&profile, profile.profileFilePath()));
        const QJsonDocument text = readJsonFile(profile.profileFilePath());
        QCOMPARE(text["description"].toString(), QStringLiteral("Test profile"));
        QCOMPARE(text["files"]["columns"].toString(), QStringLiteral("columns.json"));
        QCOMPARE(text["files"].toObject().size(), 8);

        SchemeProfile edited(profile.path());
        // The map of files is replaced as a whole, not merged: "properties" is gone afterwards. An
        // entry with an empty name gives an empty path, just as an unknown key does.
        edited.fromVariant(QVariantMap{{"description", "d"}, {"files", QVariantMap{{"columns", ""}, {"x", "y.json"}}}});
        QVERIFY(edited.filePath("columns").isEmpty());
        QVERIFY(edited.filePath("properties").isEmpty());
        QCOMPARE(edited.filePath("x"), temp.filePath("Alpha/y.json"));
        QCOMPARE(edited.description(), QStringLiteral("d"));
        // File names are held without the folder, so moving the profile changes where "x" points
        // but keeps its name y.json.
        edited.setPath(temp.filePath("Beta"));
        QCOMPARE(edited.filePath("x"), temp.filePath("Beta/y.json"));
    }

    void nodeNamesRoundTrip()
    {
        NodeNameStore store;
        JsonSerializer serializer;
        QVERIFY(serializer.read(&store, fixturePath("schemix/profile/node_names.json")));
        QCOMPARE(store.count(), 3);
        TempFolder temp;
        QVERIFY(serializer.write(&store, temp.filePath("node_names.json")));
        QCOMPARE(temp.readFile("node_names.json"), readFixture("schemix/profile/node_names.json"));
    }

    void nodeNameKeysCanonical()
    {
        TempFolder temp;
        // Thirteen keys, of which four are usable. Types match in any case, blanks around the
        // parts are trimmed and empty parts are skipped, so "Channel || C4 | -1" counts. Dropped
        // are keys of types without stored names, unknown types, and keys that lack an id or a
        // channel index.
        temp.writeFile("node_names.json", R"({
            "terminal|T1": "a",
            "  CHANNEL  |  C1  |  2 ": "b",
            "channel | C3 | x": "h",
            "Channel || C4 | -1": "k",
            "System | X": "c",
            "Hub": "d",
            "Coordinator | 1": "e",
            "Terminal": "f",
            "Channel | C2": "g",
            "Bogus | T": "i",
            "Terminal |   ": "j",
            "": "l",
            "|||": "m"
        })");
        NodeNameStore store;
        JsonSerializer serializer;
        QVERIFY(serializer.read(&store, temp.filePath("node_names.json")));
        QCOMPARE(store.count(), 4);
        QVERIFY(serializer.write(&store, temp.filePath("out.json")));
        // Keys are written in one form, with the type word capitalised and " | " between the
        // parts, sorted by text. The index "x" is not a number and becomes 0.
        QCOMPARE(temp.readFile("out.json"), QByteArray("{\n"
                                                       "    \"Channel | C1 | 2\": \"b\",\n"
                                                       "    \"Channel | C3 | 0\": \"h\",\n"
                                                       "    \"Channel | C4 | -1\": \"k\",\n"
                                                       "    \"Terminal | T1\": \"a\"\n"
                                                       "}\n"));
    }

    void parseKeys_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("index");
        // The number after the text is the expected node type: 3 for a terminal, 4 for a channel,
        // 1 for a hub and 5 for a key that could not be understood. An index of -1 means no
        // particular channel.
        QTest::newRow("terminal") << "Terminal | T1" << 3 << "T1" << -1;
        QTest::newRow("channel") << "Channel | C1 | 2" << 4 << "C1" << 2;
        QTest::newRow("channel all") << "Channel | C1 | -1" << 4 << "C1" << -1;
        QTest::newRow("extra parts") << "Channel | C1 | 2 | 9" << 4 << "C1" << 2;
        // Blanks at the ends of an id are removed, those inside it stay.
        QTest::newRow("inner blanks kept") << "Terminal |  Big Room " << 3 << "Big Room" << -1;
        // For a hub just the type is taken; the id that follows is ignored.
        QTest::newRow("hub") << "hub | x" << 1 << "" << -1;
        QTest::newRow("terminal short") << "Terminal" << 5 << "" << -1;
        QTest::newRow("channel short") << "Channel | C1" << 5 << "" << -1;
        QTest::newRow("unknown") << "Router | R" << 5 << "" << -1;
    }
    void parseKeys()
    {
        QFETCH(QString, text);
        QFETCH(int, type);
        QFETCH(QString, id);
        QFETCH(int, index);
        const NodeNameKey key = cc::gui::parseNodeNameKey(text);
        QCOMPARE(int(key.type), type);
        QCOMPARE(key.descriptionId, id);
        QCOMPARE(key.channelIndex, index);
        // The text of a key contains no device address, so the node id stays invalid after
        // parsing.
        QVERIFY(!key.nodeId.isValid());
    }

    void displayNames()
    {
        NodeNameStore store;
        // The index -1 names every channel with this id that has no name of its own. Index 1
        // therefore shows "Window" and index 2 falls back to "Door".
        store.setName(NodeNameKey(NodeType::Channel, "C1", -1), "Door");
        store.setName(NodeNameKey(NodeType::Channel, "C1", 1), "Window");
        store.setName(NodeNameKey(NodeType::Terminal, "T1"), "Hall");
        store.setName(NodeNameKey(NodeType::Terminal, "T1"), "Hall 2"); // replaces

        QCOMPARE(store.count(), 3);
        QCOMPARE(store.displayName(NodeNameKey(NodeType::Channel, "C1", 1)), QStringLiteral("Window"));
        QCOMPARE(store.displayName(NodeNameKey(NodeType::Channel, "C1", 2)), QStringLiteral("Door"));
        // With neither an exact nor a general name, the device id is shown, here the default one.
        QCOMPARE(store.displayName(NodeNameKey(NodeType::Channel, "C9", 2)), QStringLiteral("ff ff ff"));
        NodeNameKey terminal(NodeType::Terminal, "T1");
        // The name was stored under a key without a node id and is still found, so the node id
        // plays no part in the lookup. It matters for the fallback text, as the unnamed terminal
        // below shows.
        terminal.nodeId = NodeId(NodeType::Terminal, DeviceId(0x10, 3, 0));
        QCOMPARE(store.displayName(terminal), QStringLiteral("Hall 2"));
        NodeNameKey unnamed(NodeType::Terminal, "T2");
        unnamed.nodeId = NodeId(NodeType::Terminal, DeviceId(0x10, 3, 0));
        QCOMPARE(store.displayName(unnamed), QStringLiteral("10 3 0"));
        QTest::ignoreMessage(QtDebugMsg, "5 \"5 ff ff ff\"");
        QCOMPARE(store.displayName(NodeNameKey(NodeType::Terminal, "T2")), QStringLiteral("ff ff ff"));
        NodeNameKey hub;
        hub.type = NodeType::Hub;
        hub.nodeId = NodeId(NodeType::Hub, DeviceId(0, 0, 1));
        // A hub shows its full node id, the type 1 followed by the three parts of the device id.
        // An unnamed terminal shows the device id alone.
        QCOMPARE(store.displayName(hub), QStringLiteral("1 0 0 1"));

        // Removing the exact name uncovers the general one again.
        store.remove(NodeNameKey(NodeType::Channel, "C1", 1));
        QCOMPARE(store.displayName(NodeNameKey(NodeType::Channel, "C1", 1)), QStringLiteral("Door"));
    }

    void renameAndRemove()
    {
        NodeNameStore store;
        store.setName(NodeNameKey(NodeType::Channel, "Old", -1), "all");
        store.setName(NodeNameKey(NodeType::Channel, "Old", 0), "zero");
        store.setName(NodeNameKey(NodeType::Channel, "Old", 1), "one");
        store.setName(NodeNameKey(NodeType::Channel, "New", 1), "present");
        store.setName(NodeNameKey(NodeType::Terminal, "Old"), "terminal");
        // The three entries of "Old" move to "New" unless the target is taken. Index 1 already has
        // a name there, so "present" stays and "one" is lost, leaving four of the five entries.
        // The general name at -1 moves as well and serves index 5.
        store.renameChannelId("Old", "New");
        QCOMPARE(store.count(), 4);
        QCOMPARE(store.displayName(NodeNameKey(NodeType::Channel, "New", 0)), QStringLiteral("zero"));
        QCOMPARE(store.displayName(NodeNameKey(NodeType::Channel, "New", 1)), QStringLiteral("present"));
        QCOMPARE(store.displayName(NodeNameKey(NodeType::Channel, "New", 5)), QStringLiteral("all"));
        // Renaming a channel id must not touch a terminal that happens to have the same id.
        QVERIFY(store.contains(NodeNameKey(NodeType::Terminal, "Old")));
        store.renameTerminalId("Old", "T");
        QVERIFY(store.contains(NodeNameKey(NodeType::Terminal, "T")));
        // Removes the names for every index of this id, the general one included, so just the
        // terminal is left.
        store.removeChannels("New");
        QCOMPARE(store.count(), 1);
        store.removeTerminals("T");
        QCOMPARE(store.count(), 0);
    }
};

// The test class is declared in this source file, so its moc output has to be included below it.
CORVALDE_TEST_MAIN(TestSchemixFiles)
#include "tst_schemix_files.moc"
