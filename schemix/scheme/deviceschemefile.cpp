/*
 * Turns the five JSON files of a profile into a DeviceScheme and writes four of them back. read()
 * goes in order of reference: properties, then the channels that name them, then the terminals
 * that name channels, then commands and default channels, and last the fixed system commands. The
 * file readers share readDocument(), which keeps one parsed document at a time and collects errors
 * and damaged paths. read() hands the damage on to the profile as marks, and write() looks at
 * those marks to hold back files whose content may be incomplete.
 */
#include "schemix/scheme/deviceschemefile.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QLoggingCategory>
#include <algorithm>
#include <array>
#include <limits>

#include "schemix/scheme/jsonserializer.h"
#include "schemix/scheme/jsontextwriter.h"

Q_LOGGING_CATEGORY(lcDeviceSchemeFile, "DeviceSchemeFile")

namespace cc {

namespace {
// These are the keys handed to profile.filePath(). The loop at the end of read() walks the same
// five to set or clear damage marks, so a new file key has to be added there too.
const QString kProperties = QStringLiteral("properties");
const QString kChannels = QStringLiteral("channels");
const QString kTerminals = QStringLiteral("terminals");
const QString kCommands = QStringLiteral("commands");
const QString kDefaultChannels = QStringLiteral("default_channels");

// Values are converted as QVariant does, so that a number where a text is
// expected (or the reverse) reads the way the files have always read.
QString textOf(const QJsonValue &value)
{
    return value.isString() ? value.toString() : value.toVariant().toString();
}

bool boolOf(const QJsonValue &value)
{
    return value.isBool() ? value.toBool() : value.toVariant().toBool();
}

// A double is cast only after the range test, because casting a value outside the range of int is
// undefined in C++. 12.0 returns 12 here, while 12.5 and 3000000000 fail the test and take the
// QVariant conversion.
int intOf(const QJsonValue &value)
{
    if (value.isDouble()) {
        const double d = value.toDouble();
        if (d >= -2147483648.0 && d <= 2147483647.0 && d == double(int(d)))
            return int(d);
    }
    return value.toVariant().toInt();
}

// Keeps the low byte of a hex number: 1F gives 31, 1FF gives 255, and text that is not hex gives
// 0. A JSON number is turned into text first, so the number 10 reads as hex 10, which is 16.
quint8 hexByteOf(const QJsonValue &value)
{
    bool ok = false;
    const uint v = textOf(value).toUInt(&ok, 16);
    return ok ? quint8(v & 0xFF) : 0;
}

// The same conversions on the profile reader's values: the usual kinds
// directly, every other through the QJsonValue the file used to give.
QString textOf(const JsonTextValue &value)
{
    return value.isString() ? value.toString() : textOf(value.toJsonValue());
}

bool boolOf(const JsonTextValue &value)
{
    return value.isBool() ? value.toBool() : boolOf(value.toJsonValue());
}

// The limits are checked on the 64-bit value before it is narrowed. An integer that does not fit
// an int goes on to the QJsonValue overload instead of being cut off here.
int intOf(const JsonTextValue &value)
{
    if (value.isInteger()) {
        const qint64 n = value.toInteger();
        if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
            return int(n);
    }
    return intOf(value.toJsonValue());
}

// plainHexValue() takes at most 8 digits, so its results stay at or above 0 and -1 can only mean
// failure. Text with a 0x prefix or blanks fails there and takes the slower route, where toUInt()
// decides.
quint8 hexByteOf(const JsonTextValue &value)
{
    int size = 0;
    bool ascii = false;
    if (const char *data = value.rawData(&size, &ascii)) {
        const qint64 v = plainHexValue(data, size);
        if (v >= 0)
            return quint8(v & 0xFF);
    }
    return hexByteOf(value.toJsonValue());
}

// Three plain hex parts at single blanks are read directly, anything else as before.
DeviceId deviceIdOf(const JsonTextValue &value)
{
    int size = 0;
    bool ascii = false;
    DeviceId id;
    if (const char *data = value.rawData(&size, &ascii)) {
        if (DeviceId::fromPlainHex(data, size, &id))
            return id;
    }
    return DeviceId(textOf(value));
}

// String values are matched here and other kinds go to propertyTypeFromWord(). The two must know
// the same words, or a type would read differently depending on the kind of JSON value that holds
// it.
property_type::Type propertyTypeOf(const JsonTextValue &value)
{
    if (!value.isString())
        return DeviceSchemeFile::propertyTypeFromWord(textOf(value));
    if (value.equals(QLatin1String("bcd")))
        return property_type::Bcd;
    if (value.equals(QLatin1String("byte_array")))
        return property_type::ByteArray;
    if (value.equals(QLatin1String("mode_array")))
        return property_type::ModeArray;
    return property_type::Integer;
}

// The members of the given names (the last of several of one name, as
// QJsonObject keeps it), undefined where missing: one pass over the object.
template <std::size_t N>
std::array<JsonTextValue, N> membersOf(const JsonTextValue &object, const std::array<QLatin1String, N> &names)
{
    // Results stand in the order of names, whatever the order in the object, and callers pick them
    // by that position. Members with other names are passed over. The names must differ from each
    // other, since the search stops at the first match and a repeated name would leave its second
    // slot undefined.
    std::array<JsonTextValue, N> values;
    for (auto it = object.begin(), end = object.end(); it != end; ++it) {
        const JsonTextValue key = it.key();
        for (std::size_t i = 0; i < N; ++i) {
            if (key.equals(names[i])) {
                values[i] = *it;
                break;
            }
        }
    }
    return values;
}

// Gives lower-case digits without prefix or padding: 15 becomes f and 16 becomes 10. hexByteOf()
// reads both back as the same byte.
QString hexText(uint value)
{
    return QString::number(value, 16);
}

// One row places one property in a system command. code picks the command, and output picks its
// output list over its input list. Both bit numbers are inclusive and may pass 7: SerialNumber
// takes bits 0 to 15 from byte 0, which fills two bytes, so Firmware starts at byte 2.
struct SystemLocation
{
    char code;
    bool output;
    const char *property;
    quint8 byte;
    quint8 firstBit;
    quint8 lastBit;
};

// 'l' answers NetworkFrequency in bits 0-4 of byte 1, 'm' takes only bits 0-2.
constexpr SystemLocation kSystemLocations[] = {
    {'a', true, "SerialNumber", 0, 0, 15},
    {'a', true, "Firmware", 2, 0, 15},
    {'i', true, "Input1", 0, 1, 1},
    {'i', true, "Input2", 0, 2, 2},
    {'i', true, "IsBinding", 0, 3, 3},
    {'i', true, "Tamper", 0, 6, 6},
    {'i', true, "NoiseLevel", 0, 7, 7},
    {'l', true, "NetworkNumber", 0, 0, 6},
    {'l', true, "NetworkFrequency", 1, 0, 4},
    {'l', true, "ConnectionPeriodIndex", 2, 0, 3},
    {'l', true, "PermissibleContactSkips", 2, 4, 7},
    {'m', false, "NetworkNumber", 0, 0, 6},
    {'m', false, "NetworkFrequency", 1, 0, 2},
    {'m', false, "ConnectionPeriodIndex", 2, 0, 3},
    {'m', false, "PermissibleContactSkips", 2, 4, 7},
};
// addSystemCommands() walks this array and not the table above, so a row whose code is not listed
// here would never be used.
constexpr char kSystemCodes[] = {'a', 'i', 'l', 'm'};

// Members in ascending key order, as QJsonObject keeps them.
void writeLocations(JsonTextWriter &w, const PropertyLocations &locations)
{
    w.beginArray();
    for (const PropertyLocation &location : locations) {
        // A location without a property has no id to write, so the entry is left out as a whole.
        const PropertyDescriptionPtr property = location.property();
        if (!property)
            continue;
        w.beginObject();
        w.key(QLatin1String("byte"));
        w.value(hexText(location.byte));
        w.key(QLatin1String("first_bit"));
        w.value(hexText(location.firstBit));
        w.key(QLatin1String("last_bit"));
        w.value(hexText(location.lastBit));
        w.key(QLatin1String("property"));
        w.value(property->id());
        w.endObject();
    }
    w.endArray();
}

void writeCommandList(JsonTextWriter &w, const CommandDescriptions &commands)
{
    w.beginArray();
    for (const CommandDescription &command : commands) {
        w.beginObject();
        w.key(QLatin1String("channel_class"));
        w.value(channelClassText(command.channelClass()));
        w.key(QLatin1String("code"));
        w.value(hexText(command.code()));
        w.key(QLatin1String("input"));
        writeLocations(w, command.inputRef());
        w.key(QLatin1String("output"));
        writeLocations(w, command.outputRef());
        w.endObject();
    }
    w.endArray();
}
} // namespace

// Both are flagged built in, which makes propertiesText() skip them, so they exist only through
// this code. readProperties() puts them ahead of the entries in the file. As the first of several
// equal ids wins in the scheme, a file entry called NodeState cannot replace the one made here.
PropertyDescriptions DeviceSchemeFile::builtInNodeProperties()
{
    auto routerTerminals = std::make_shared<PropertyDescription>();
    routerTerminals->setId(QStringLiteral("RouterTerminals"));
    routerTerminals->setControllable(true);
    routerTerminals->setLogChanges(false);
    routerTerminals->setBuiltIn(true);
    auto nodeState = std::make_shared<PropertyDescription>();
    nodeState->setId(QStringLiteral("NodeState"));
    nodeState->setLogChanges(false);
    nodeState->setBuiltIn(true);
    return {routerTerminals, nodeState};
}

// A value outside the four gives unknown_type, a word that propertyTypeFromWord() takes as
// Integer.
QString DeviceSchemeFile::propertyTypeWord(int type)
{
    switch (type) {
    case property_type::Integer: return QStringLiteral("integer");
    case property_type::Bcd: return QStringLiteral("bcd");
    case property_type::ByteArray: return QStringLiteral("byte_array");
    case property_type::ModeArray: return QStringLiteral("mode_array");
    default: return QStringLiteral("unknown_type");
    }
}

// The comparison is exact, case included. The word integer has no test of its own: it reaches the
// last line together with empty and unknown words.
property_type::Type DeviceSchemeFile::propertyTypeFromWord(const QString &word)
{
    if (word == QLatin1String("bcd"))
        return property_type::Bcd;
    if (word == QLatin1String("byte_array"))
        return property_type::ByteArray;
    if (word == QLatin1String("mode_array"))
        return property_type::ModeArray;
    return property_type::Integer;
}

// Gives the root of the parsed file, or a default value when there is nothing usable. The reader
// holds a single document, so callers must be done with one file before they ask for another. A
// repeated path is answered without the array or object check, so it has to be asked for with the
// same wantArray. The test for an empty path is needed because an empty m_cachedPath means that
// nothing is cached.
JsonTextValue DeviceSchemeFile::readDocument(const QString &path, bool wantArray)
{
    // commands.json is asked for twice (getters, setters): parse it once
    if (!path.isEmpty() && path == m_cachedPath)
        return m_reader.root();
    // The path is forgotten before the reader is emptied and set again only after the checks at
    // the end. Each early return in between therefore leaves no path that claims a document the
    // reader does not hold.
    m_cachedPath.clear();
    m_reader.clear();
    // New profiles and every save create the data files empty first
    // (default_channels.json is never written after that): no data, not damage.
    const QFileInfo info(path);
    if (info.isFile() && info.size() == 0)
        return JsonTextValue();
    const JsonFileResult result = readJsonFileChecked(path, m_reader);
    switch (result.status) {
    case JsonFileStatus::Ok:
        break;
    // A file that is not there counts as having no data. Neither list is touched, so read() will
    // clear any damage mark on it.
    case JsonFileStatus::Missing:
        return JsonTextValue();
    case JsonFileStatus::CannotOpen:
    case JsonFileStatus::ParseError:
        // A failed file is not cached, so a broken commands file is parsed and fails once for the
        // getters and again for the setters. The contains() tests keep that down to one message
        // and one path.
        if (!m_errors.contains(result.error))
            m_errors << result.error;
        if (!m_damaged.contains(path))
            m_damaged << path;
        return JsonTextValue();
    }
    // Well-formed JSON of the wrong top-level kind is treated as damage as well. Otherwise the
    // scheme would come out empty with no sign of trouble, and the next save would replace the
    // file.
    const JsonTextValue root = m_reader.root();
    if (wantArray ? !root.isArray() : !root.isObject()) {
        const QString error = QStringLiteral("Unexpected content in %1: a JSON %2 was expected")
                                  .arg(path, wantArray ? QStringLiteral("array") : QStringLiteral("object"));
        if (!m_errors.contains(error))
            m_errors << error;
        if (!m_damaged.contains(path))
            m_damaged << path;
        m_reader.clear();
        return JsonTextValue();
    }
    m_cachedPath = path;
    return root;
}

// Returns true whatever the files held; what went wrong is left in m_errors and in the damage
// marks of the profile. Each call builds a new scheme, so a scheme handed out earlier is not
// changed by reading again.
bool DeviceSchemeFile::read(SchemeProfile &profile)
{
    m_errors.clear();
    m_damaged.clear();
    m_scheme = std::make_shared<DeviceScheme>();
    DeviceScheme &scheme = *m_scheme;

    // led by the built-in properties
    scheme.addProperties(readProperties(profile.filePath(kProperties), scheme));
    // The same property the scheme gives for each id: the first of that id.
    m_propertyIndex.clear();
    m_propertyIndex.reserve(int(scheme.propertyContainer().size()));
    for (const PropertyDescriptionPtr &property : scheme.propertyContainer())
        m_propertyIndex.insert(property->idRef(), property);

    // Channels must be in the scheme before the terminals are read, because readTerminals() finds
    // them with channelById(). A channel dropped here as a duplicate can no longer be found there
    // either.
    scheme.setChannels(readChannels(profile.filePath(kChannels), scheme));
    scheme.setTerminals(readTerminals(profile.filePath(kTerminals), scheme));
    scheme.commandSet().setGetters(readCommands(profile.filePath(kCommands), QStringLiteral("getters"), scheme));
    // The path is the same as for the getters, so a good file is answered from the reader without
    // being opened a second time.
    scheme.commandSet().setSetters(readCommands(profile.filePath(kCommands), QStringLiteral("setters"), scheme));
    scheme.setDefaultChannels(readDefaultChannels(profile.filePath(kDefaultChannels), scheme));
    // This has to follow the properties, since a row of the system table counts only when its
    // property is in the scheme.
    addSystemCommands(scheme);
    m_propertyIndex.clear();
    // Were the path kept, the next read() could match it and take the old document for a file that
    // has changed on disk since.
    m_cachedPath.clear();
    m_reader.clear();

    // Marks are renewed for all five files, not only set. A file that now reads well, or is
    // missing or empty, loses its earlier mark, and write() will save it again.
    for (const QString &key : {kProperties, kChannels, kTerminals, kCommands, kDefaultChannels}) {
        const QString path = profile.filePath(key);
        if (m_damaged.contains(path))
            profile.markDamaged(path);
        else
            profile.clearDamaged(path);
    }
    return true;
}

PropertyDescriptions DeviceSchemeFile::readProperties(const QString &path, const DeviceScheme &)
{
    PropertyDescriptions result = builtInNodeProperties();
    const JsonTextValue array = readDocument(path, true);
    result.reserve(result.size() + std::size_t(array.size()));
    // The positions in this list are the v[n] numbers used below, so a name put in the middle
    // shifts those after it. The same holds for the lists in the other readers.
    static const std::array<QLatin1String, 9> names = {
        QLatin1String("id"), QLatin1String("comment"), QLatin1String("type"),
        QLatin1String("bit_length"), QLatin1String("is_controllable"), QLatin1String("is_joint"),
        QLatin1String("use_in_survey"), QLatin1String("is_coordinator_property"), QLatin1String("log_changes")};
    for (const JsonTextValue element : array) {
        const auto v = membersOf(element.toObject(), names);
        auto property = std::make_shared<PropertyDescription>();
        property->setId(textOf(v[0]));
        property->setComment(textOf(v[1]));
        property->setType(propertyTypeOf(v[2]));
        property->setBitLength(intOf(v[3]));
        property->setControllable(boolOf(v[4]));
        property->setJoint(boolOf(v[5]));
        property->setUseInSurvey(boolOf(v[6]));
        property->setCoordinatorProperty(boolOf(v[7]));
        property->setLogChanges(boolOf(v[8]));
        result.push_back(std::move(property));
    }
    return result;
}

// Property ids are resolved to the shared descriptions of the scheme, in file order. An unknown id
// is logged and left out while the channel stays: with A known and X unknown, a list of A and X
// gives a channel with A alone. Saving that channel would lose X, which is why write() ties this
// file to the properties.
ChannelDescriptions DeviceSchemeFile::readChannels(const QString &path, const DeviceScheme &scheme)
{
    ChannelDescriptions result;
    const JsonTextValue array = readDocument(path, true);
    result.reserve(std::size_t(array.size()));
    static const std::array<QLatin1String, 4> names = {QLatin1String("id"), QLatin1String("device_id"),
                                                       QLatin1String("comment"), QLatin1String("properties")};
    for (const JsonTextValue element : array) {
        const auto v = membersOf(element.toObject(), names);
        auto channel = std::make_shared<ChannelDescription>();
        channel->setId(textOf(v[0]));
        // Text that does not split into three parts gives FF FF FF. The scheme keeps DeviceIds
        // unique, so of several channels with such text only the first survives setChannels().
        channel->setDeviceId(deviceIdOf(v[1]));
        channel->setComment(textOf(v[2]));
        PropertyDescriptions properties;
        properties.reserve(std::size_t(v[3].toArray().size()));
        for (const JsonTextValue idValue : v[3].toArray()) {
            const QString id = textOf(idValue);
            if (PropertyDescriptionPtr property = findProperty(scheme, id))
                properties.push_back(std::move(property));
            else
                qCDebug(lcDeviceSchemeFile) << "Cannot find property description for" << id;
        }
        channel->setProperties(properties);
        result.push_back(std::move(channel));
    }
    return result;
}

TerminalDescriptions DeviceSchemeFile::readTerminals(const QString &path, const DeviceScheme &scheme)
{
    TerminalDescriptions result;
    const JsonTextValue array = readDocument(path, true);
    result.reserve(std::size_t(array.size()));
    static const std::array<QLatin1String, 3> names = {QLatin1String("id"), QLatin1String("device_id"),
                                                       QLatin1String("channels")};
    for (const JsonTextValue element : array) {
        const auto v = membersOf(element.toObject(), names);
        auto terminal = std::make_shared<TerminalDescription>();
        terminal->setId(textOf(v[0]));
        terminal->setDeviceId(deviceIdOf(v[1]));
        ChannelDescriptions channels;
        for (const JsonTextValue idValue : v[2].toArray()) {
            // An exception raised for one id costs only that id, and the loop goes on with the
            // next. An id that is simply unknown gives an empty pointer and is skipped without a
            // log line.
            try {
                if (ChannelDescriptionPtr channel = scheme.channelById(textOf(idValue)))
                    channels.push_back(std::move(channel));
            } catch (...) {
                qCDebug(lcDeviceSchemeFile) << "Cannot find description";
            }
        }
        terminal->setChannels(channels);
        result.push_back(std::move(terminal));
    }
    return result;
}

CommandDescriptions DeviceSchemeFile::readCommands(const QString &path, const QString &arrayKey,
                                                   const DeviceScheme &scheme)
{
    CommandDescriptions result;
    // QLatin1String only points at the characters, so the converted key needs an owner that stays
    // alive while the lookup uses it.
    const QByteArray key = arrayKey.toLatin1();
    // Both lists live in one object, and arrayKey picks the member to read.
    const JsonTextValue array = readDocument(path, false).value(QLatin1String(key)).toArray();
    result.reserve(std::size_t(array.size()));
    static const std::array<QLatin1String, 4> names = {QLatin1String("code"), QLatin1String("channel_class"),
                                                       QLatin1String("input"), QLatin1String("output")};
    for (const JsonTextValue element : array) {
        const auto v = membersOf(element.toObject(), names);
        CommandDescription command;
        // A code that is not hex becomes 0 and the command is still added, as no entry of the
        // array is skipped here.
        command.setCode(hexByteOf(v[0]));
        command.setChannelClass(channelClassFromText(textOf(v[1])));
        command.setInput(readPropertyLocations(v[2].toArray(), scheme));
        command.setOutput(readPropertyLocations(v[3].toArray(), scheme));
        result.push_back(std::move(command));
    }
    return result;
}

// A location whose property is unknown is dropped without a message, since it would have nothing
// to place. The command keeps its other locations.
PropertyLocations DeviceSchemeFile::readPropertyLocations(const JsonTextValue &array, const DeviceScheme &scheme)
{
    PropertyLocations result;
    static const std::array<QLatin1String, 4> names = {QLatin1String("property"), QLatin1String("byte"),
                                                       QLatin1String("first_bit"), QLatin1String("last_bit")};
    for (const JsonTextValue element : array) {
        const auto v = membersOf(element.toObject(), names);
        const QString id = textOf(v[0]);
        const PropertyDescriptionPtr property = findProperty(scheme, id);
        if (!property)
            continue;
        PropertyLocation location;
        location.setProperty(property);
        location.propertyId = id;
        // These three are hex text, as hexText() writes them: a last_bit of f means bit 15, and 10
        // means bit 16, not bit 10.
        location.byte = hexByteOf(v[1]);
        location.firstBit = hexByteOf(v[2]);
        location.lastBit = hexByteOf(v[3]);
        result.push_back(std::move(location));
    }
    return result;
}

DefaultChannels DeviceSchemeFile::readDefaultChannels(const QString &path, const DeviceScheme &scheme)
{
    DefaultChannels result;
    // by name, in name order; of several members of one name the last, as QJsonObject keeps it
    QMap<QString, JsonTextValue> members;
    const JsonTextValue object = readDocument(path, false);
    for (auto it = object.begin(), end = object.end(); it != end; ++it)
        members.insert(it.key().toString(), *it);
    // The walk in name order settles what happens if two names give the same class: insert()
    // replaces the entry, so the later name wins regardless of the order in the file.
    for (auto it = members.constBegin(); it != members.constEnd(); ++it) {
        const QString &key = it.key();
        const DeviceType channelClass = channelClassFromText(key);
        if (channelClass == kNoChannelClass) {
            qCDebug(lcDeviceSchemeFile) << "unknown class" << key;
            continue;
        }
        PropertyDescriptions properties;
        for (const JsonTextValue idValue : it.value().toArray()) {
            if (PropertyDescriptionPtr property = findProperty(scheme, textOf(idValue)))
                properties.push_back(std::move(property));
        }
        auto channel = std::make_shared<ChannelDescription>();
        channel->setId(key);
        // The id starts as FF FF FF and only its class is filled in, so it stands for a class and
        // not for one device kind. The channel goes into the default table alone:
        // channelDescription() can fall back to it, but channelById() does not find it.
        DeviceId deviceId;
        deviceId.setChannelClass(channelClass);
        channel->setDeviceId(deviceId);
        channel->setProperties(properties);
        result.insert(channelClass, channel);
    }
    return result;
}

// The index is filled only while read() runs; at other times it is empty and the scheme is asked
// directly. Either way an unknown id gives an empty pointer. During read() the built-in properties
// keep the index from being empty, even when the properties file has no entries.
PropertyDescriptionPtr DeviceSchemeFile::findProperty(const DeviceScheme &scheme, const QString &id) const
{
    if (m_propertyIndex.isEmpty())
        return scheme.property(id);
    return m_propertyIndex.value(id);
}

// Builds one command for each code by gathering its rows from the fixed table. With all properties
// present, 'i' becomes code 0x69 with five outputs and no input, while 'm' gets four inputs and no
// output.
void DeviceSchemeFile::addSystemCommands(DeviceScheme &scheme)
{
    CommandSet::SystemCommands table;
    for (const char code : kSystemCodes) {
        CommandDescription command;
        command.setCode(quint8(code));
        command.setSystem(true);
        PropertyLocations input;
        PropertyLocations output;
        for (const SystemLocation &entry : kSystemLocations) {
            if (entry.code != code)
                continue;
            const QString id = QString::fromLatin1(entry.property);
            const PropertyDescriptionPtr property = findProperty(scheme, id);
            // System properties are not created here. A profile that does not define Tamper, for
            // example, simply gets the 'i' command without that location.
            if (!property)
                continue;
            PropertyLocation location;
            location.setProperty(property);
            location.propertyId = id;
            location.byte = entry.byte;
            location.firstBit = entry.firstBit;
            location.lastBit = entry.lastBit;
            (entry.output ? output : input).push_back(location);
        }
        command.setInput(input);
        command.setOutput(output);
        // The command is stored even when none of its properties were found, so its code stays
        // known with empty lists.
        table[command.code()] = command;
    }
    scheme.commandSet().setSystemCommands(table);
}

QByteArray DeviceSchemeFile::propertiesText(const DeviceScheme &scheme)
{
    JsonTextWriter w;
    w.beginArray();
    // The container is walked through its sequenced index, so entries are written in the order
    // they were read or added, and saving does not reorder the file.
    for (const PropertyDescriptionPtr &property : scheme.propertyContainer()) {
        if (property->isBuiltIn())
            continue;
        w.beginObject();
        // A new member belongs at its alphabetical place here and also in the names of
        // readProperties(), or it would be written but not read back.
        w.key(QLatin1String("bit_length"));
        w.value(property->bitLength());
        w.key(QLatin1String("comment"));
        w.value(property->comment());
        w.key(QLatin1String("id"));
        w.value(property->id());
        w.key(QLatin1String("is_controllable"));
        w.value(property->isControllable());
        w.key(QLatin1String("is_coordinator_property"));
        w.value(property->isCoordinatorProperty());
        w.key(QLatin1String("is_joint"));
        w.value(property->isJoint());
        w.key(QLatin1String("log_changes"));
        w.value(property->logChanges());
        w.key(QLatin1String("type"));
        w.value(propertyTypeWord(property->type()));
        w.key(QLatin1String("use_in_survey"));
        w.value(property->useInSurvey());
        w.endObject();
    }
    w.endArray();
    return w.text();
}

QByteArray DeviceSchemeFile::channelsText(const DeviceScheme &scheme)
{
    JsonTextWriter w;
    w.beginArray();
    for (const ChannelDescriptionPtr &channel : scheme.channelContainer()) {
        w.beginObject();
        w.key(QLatin1String("comment"));
        w.value(channel->comment());
        w.key(QLatin1String("device_id"));
        w.value(channel->deviceId().toString());
        w.key(QLatin1String("id"));
        w.value(channel->id());
        w.key(QLatin1String("properties"));
        w.beginArray();
        // Only ids are written, taken from the shared description at this moment. A property that
        // was given another id therefore appears under it here, and the properties file must be
        // saved as well for the two to match.
        for (const PropertyDescriptionPtr &property : channel->propertiesRef()) {
            if (property)
                w.value(property->id());
        }
        w.endArray();
        w.endObject();
    }
    w.endArray();
    return w.text();
}

QByteArray DeviceSchemeFile::terminalsText(const DeviceScheme &scheme)
{
    JsonTextWriter w;
    w.beginArray();
    for (const TerminalDescriptionPtr &terminal : scheme.terminalContainer()) {
        w.beginObject();
        w.key(QLatin1String("channels"));
        w.beginArray();
        // As with the properties of a channel, only the ids go out. On the next read an id counts
        // only if the channels file holds a channel with it.
        for (const ChannelDescriptionPtr &channel : terminal->channelsRef()) {
            if (channel)
                w.value(channel->id());
        }
        w.endArray();
        w.key(QLatin1String("device_id"));
        w.value(terminal->deviceId().toString());
        w.key(QLatin1String("id"));
        w.value(terminal->id());
        w.endObject();
    }
    w.endArray();
    return w.text();
}

// Only getters and setters are saved. System commands are left out because addSystemCommands()
// builds them anew on each read.
QByteArray DeviceSchemeFile::commandsText(const DeviceScheme &scheme)
{
    JsonTextWriter w;
    w.beginObject();
    w.key(QLatin1String("getters"));
    writeCommandList(w, scheme.commandSet().gettersRef());
    w.key(QLatin1String("setters"));
    writeCommandList(w, scheme.commandSet().settersRef());
    w.endObject();
    return w.text();
}

bool DeviceSchemeFile::writeText(const QString &path, const QByteArray &text)
{
    QString error;
    if (writeJsonText(path, text, &error))
        return true;
    qCDebug(lcDeviceSchemeFile) << "Cannot open file for write" << path;
    // The message is added for the caller of write() to collect, while the false result travels
    // back through the write functions and keeps the damage mark in place.
    m_errors << error;
    return false;
}

bool DeviceSchemeFile::writeProperties(const QString &path, const DeviceScheme &scheme)
{
    return writeText(path, propertiesText(scheme));
}

bool DeviceSchemeFile::writeChannels(const QString &path, const DeviceScheme &scheme)
{
    return writeText(path, channelsText(scheme));
}

bool DeviceSchemeFile::writeTerminals(const QString &path, const DeviceScheme &scheme)
{
    return writeText(path, terminalsText(scheme));
}

bool DeviceSchemeFile::writeCommands(const QString &path, const DeviceScheme &scheme)
{
    return writeText(path, commandsText(scheme));
}

// Saves the files one by one and goes on after a failure, so one bad path does not stop the
// others. The result is true only if all four were written. Damage is looked up in the profile and
// not in m_damaged, so it does not matter which object read the files.
bool DeviceSchemeFile::write(SchemeProfile &profile, const DeviceSchemePtr &scheme, WriteMode mode)
{
    m_errors.clear();
    if (!scheme) {
        m_errors << QStringLiteral("No device scheme to save");
        return false;
    }
    // A file is held back when it, or a file its content refers into, could
    // not be read: writing it would keep only what survived the read.
    struct Entry
    {
        QString key;
        QStringList dependsOn;
        bool (DeviceSchemeFile::*write)(const QString &, const DeviceScheme &);
    };
    // Only direct references are listed. If the properties file is damaged, properties, channels
    // and commands are held back, but terminals are still written because they name channels only.
    // Default channels have no entry, as that file is only ever read here.
    const Entry entries[] = {
        {kProperties, {}, &DeviceSchemeFile::writeProperties},
        {kChannels, {kProperties}, &DeviceSchemeFile::writeChannels},
        {kTerminals, {kChannels}, &DeviceSchemeFile::writeTerminals},
        {kCommands, {kProperties}, &DeviceSchemeFile::writeCommands},
    };
    bool ok = true;
    for (const Entry &entry : entries) {
        const QString path = profile.filePath(entry.key);
        if (path.isEmpty()) {
            m_errors << QStringLiteral("No file name for \"%1\" in the profile").arg(entry.key);
            ok = false;
            continue;
        }
        if (mode == WriteMode::KeepDamagedFiles) {
            // The file's own damage is named first; a file it depends on is named only if the file
            // itself is unmarked. An empty reason means that nothing stands in the way.
            QString reason;
            if (profile.isDamaged(path))
                reason = path;
            for (const QString &other : entry.dependsOn) {
                if (reason.isEmpty() && profile.isDamaged(profile.filePath(other)))
                    reason = profile.filePath(other);
            }
            if (!reason.isEmpty()) {
                m_errors << QStringLiteral("Not saved: %1 (%2 could not be read when the profile was opened)")
                                .arg(path, reason);
                ok = false;
                continue;
            }
        }
        // A written file matches the scheme again, so its mark goes. In KeepDamagedFiles mode a
        // marked file never gets this far, so a mark is lifted here only by a save in another
        // mode.
        if ((this->*entry.write)(path, *scheme))
            profile.clearDamaged(path);
        else
            ok = false;
    }
    return ok;
}

} // namespace cc
