/*
 * Turns message and device codes into readable text: the result of an exchange, the command a
 * message carries, and a coordinator's model name. The command text is a prefix with the link and
 * repeat state followed by a part chosen by message kind, with getters and setters further split
 * by their command code. The model name is put together from a family, chosen by format code and
 * repeater flag, and an edition, chosen by the integrator code, with marks added around it. Only
 * model names are translated. The functions share no mutable state.
 */
#include "schemix/engine/nametables.h"

#include <QCoreApplication>

#include "schemix/engine/messageprotocol.h"

namespace cc {

// The waiting flag has to be tested before the code: a new message starts with answer code 13,
// which would otherwise read as unknown.
QString messageResultText(const MessagePtr &message)
{
    if (!message || message->awaitingAnswer())
        return QStringLiteral("<no answer>");
    switch (message->answerCode()) {
    case 0: return QStringLiteral("OK");
    case 1: return QStringLiteral("CRC error");
    case 2: return QStringLiteral("Command failed");
    case 3: return QStringLiteral("Parameter Error");
    case 4: return QStringLiteral("Unsupported command");
    case 5: return QStringLiteral("Binding error");
    case 6: return QStringLiteral("Channel busy");
    case 7: {
        // The remaining time is two bytes, low byte first: 0x2C 0x01 gives 1 * 256 + 44 = 300
        // seconds. A shorter answer shows a question mark.
        const Bytes &a = message->answerData();
        const QString time = a.size() < 2 ? QStringLiteral("?") : QString::number(a[1] * 256 + a[0]);
        return QStringLiteral("In progress (time=%1s)").arg(time);
    }
    case 8: return QStringLiteral("No connection parameters");
    case 9: return QStringLiteral("Address error");
    case 10: return QStringLiteral("In calibration");
    case 11: return QStringLiteral("Find error");
    case 12: return QStringLiteral("<no answer>");
    case 255: return QStringLiteral("Halvex_OK");
    default: return QStringLiteral("Unknown");
    }
}

namespace {

// Each byte is followed by a space, the last one too; hexPart relies on that when it cuts one
// character off.
QString hexList(const Bytes &bytes, size_t from)
{
    QString list;
    for (size_t i = from; i < bytes.size(); ++i)
        list += QStringLiteral("0x%1 ").arg(bytes[i], 2, 16, QLatin1Char('0'));
    return list;
}

QString hexPart(const Bytes &bytes, size_t from = 0)
{
    const QString list = hexList(bytes, from);
    // No bytes, or a start beyond the end, gives an empty string and not a pair of empty brackets.
    // The test also keeps chopped from being asked for more characters than there are. Bytes 1 and
    // 10 give (0x01 0x0a).
    return list.isEmpty() ? QString() : QLatin1Char('(') + list.chopped(1) + QLatin1Char(')');
}

// A message whose channel address was never set has class 0 and therefore reads as the system
// class.
QString classText(quint8 channelClass)
{
    switch (channelClass) {
    case 0x00: return QStringLiteral("(System)");
    case 0x10: return QStringLiteral("(Sensor)");
    case 0x20: return QStringLiteral("(Executive)");
    case 0x30: return QStringLiteral("(Interface)");
    case 0x40: return QStringLiteral("(Analog)");
    default: return QStringLiteral("(Unknown)");
    }
}

// The first request byte is the group number; an unlisted one is shown with its number so that it
// can still be traced.
QString groupText(const Bytes &data)
{
    if (data.empty())
        return QString();
    switch (data[0]) {
    case 1: return QStringLiteral("zones(1)");
    case 2: return QStringLiteral("outputs(2)");
    case 3: return QStringLiteral("users(3)");
    case 4: return QStringLiteral("sensors(4)");
    default: return QStringLiteral("??? (%1)").arg(data[0]);
    }
}

// The first request byte is the command code. An empty request or an unlisted code keeps the
// general name, so the text always ends with the class and channel number.
QString getterText(const Message &m)
{
    const Bytes &data = m.requestData();
    QString name = QStringLiteral("PropertyGetter ");
    if (!data.empty()) {
        switch (data[0]) {
        case 1: name = QStringLiteral("Get Device Status "); break;
        case 10: name = QStringLiteral("Get Device Data "); break;
        case 12: name = QStringLiteral("Get Connection Parameters "); break;
        case 15: name = QStringLiteral("Get Signal "); break;
        case 18: name = QStringLiteral("Get Device Parameters "); break;
        default: break;
        }
    }
    return name + classText(m.channelClass()) + QStringLiteral(" by ") + QString::number(m.channelNumber());
}

QString setterText(const Message &m)
{
    const Bytes &data = m.requestData();
    const QString by = classText(m.channelClass()) + QStringLiteral(" by ") + QString::number(m.channelNumber());
    // A request of at most one byte holds no values to show, so it gets the general name even if
    // its code is listed below.
    if (data.size() <= 1)
        return QStringLiteral("PropertySetter ") + by;
    QString name;
    switch (data[0]) {
    case 2: name = QStringLiteral("Set Security "); break;
    case 6: name = QStringLiteral("Set Sound "); break;
    case 7: name = QStringLiteral("Set Recognition "); break;
    case 8: name = QStringLiteral("Set Light "); break;
    case 9: name = QStringLiteral("Set Work Mode "); break;
    case 13: name = QStringLiteral("Set Connection Parameters "); break;
    case 19: name = QStringLiteral("Set Device Parameters "); break;
    case 24: name = QStringLiteral("Set mode 'On connection' "); break;
    case 25: name = QStringLiteral("Set Encription "); break;
    // An unlisted code is shown with its class only, without channel number or data.
    default: return QStringLiteral("PropertySetter ") + classText(m.channelClass());
    }
    // The code byte is skipped since the name already tells it: request 9, 1 to class 0x20,
    // channel 5 becomes "Set Work Mode (Executive) by 5(0x01)".
    return name + by + hexPart(data, 1);
}

// Maps the message kind to its text. Kinds without a channel show just their data, others put the
// class in front of it, and a few show neither. A new kind needs a case here and a higher limit in
// messageCommandText.
QString kindText(const Message &m)
{
    const Bytes &data = m.requestData();
    const QString hex = hexPart(data);
    const QString cls = classText(m.channelClass());
    switch (m.kind()) {
    case 0: return getterText(m);
    case 1: return setterText(m);
    case 2: return QStringLiteral("Get Coordinator Info ") + hex;
    case 3: return QStringLiteral("Check DNLZ-RK-R ") + hex;
    case 4: return QStringLiteral("Get Coordinator ID ") + hex;
    case 5: return QStringLiteral("Get Default Connection Parameters ") + hex;
    case 6: return QStringLiteral("Set Default Connection Parameters ") + hex;
    case 7:
    case 8: return QStringLiteral("Get Busy Channel ") + cls + hex;
    case 9: return QStringLiteral("Get Terminal Characteristic ") + cls + hex;
    case 10: return QStringLiteral("Start Binding ") + hex;
    // Without data the class is left out as well.
    case 11: return QStringLiteral("Start Binding to address ") + (data.empty() ? QString() : hex + cls);
    case 12: return QStringLiteral("Stop Blinding ") + hex;
    case 13: return QStringLiteral("Clear Buffer Command ") + hex;
    case 14:
        // An empty request here means that everything is removed, so the text says so instead of
        // showing no data.
        return QStringLiteral("Clear Memory")
               + (data.empty() ? QStringLiteral("(Remove All)") : QStringLiteral(" ") + hex);
    case 15: return QStringLiteral("New Event ") + hex;
    case 16: return QStringLiteral("Clear All New Event ") + hex;
    case 17: return QStringLiteral("Get_Power_DNLZ ") + hex;
    case 18: return QStringLiteral("Remove Terminal") + cls + hex;
    case 19: return QStringLiteral("Restart Coordinator ") + hex;
    case 20: return QStringLiteral("Firmware");
    case 21: return QStringLiteral("User Package");
    case 22: return QStringLiteral("Get Router Child Channels ") + cls + hex;
    case 23: return QStringLiteral("Transfer To Router ") + cls + hex;
    case 24: return QStringLiteral("Remove From Router ") + cls + hex;
    case 25: return QStringLiteral("Search Coordinator");
    case 26: return QStringLiteral("Search Coordinator by 0");
    case 27: return QStringLiteral("Get Version Terminal ") + cls + hex;
    case 28: return QStringLiteral("Command DNLZ-RK-R");
    case 29: return QStringLiteral("Check Halvex");
    // For kinds 30, 31 and 33 the data starts with a group number, which is spelled out in place
    // of the hex bytes.
    case 30: return QStringLiteral("Busy ") + groupText(data) + QStringLiteral(" (Halvex)");
    case 31: return QStringLiteral("Available ") + groupText(data) + QStringLiteral(" (Halvex)");
    case 32: return QStringLiteral("Write Info (Halvex) ") + hex;
    case 33: return QStringLiteral("Check ") + groupText(data) + QStringLiteral(" (Halvex)");
    default: return QStringLiteral("Unknown");
    }
}

} // namespace

QString messageCommandText(const MessagePtr &message)
{
    if (!message)
        return QString();
    const Message &m = *message;
    // Also catches kNoKind, the value of a message whose kind was never set. Such a message gets
    // no prefix.
    if (m.kind() > 33)
        return QStringLiteral("Unknown");
    // A message without a protocol binding shows rate 0. At 9600 baud and coordinator 1 the prefix
    // starts as "(9600).1.".
    const int baud = m.protocolBinding() ? m.protocolBinding()->baudRate() : 0;
    QString prefix = QStringLiteral("(%1).%2.").arg(baud).arg(m.coordinatorNumber());
    if (m.protocolByte() != 0)
        prefix += QStringLiteral("(inProgress)");
    // Any count other than the starting one is marked, so a message given a different repeat count
    // from the outset also reads as a repeat.
    if (m.repeatsLeft() != kDefaultRepeatCount)
        prefix += QStringLiteral("(Repeat)");
    // A previous answer is kept only while a message still carries one; Message::assign drops it,
    // and the mark goes with it.
    if (m.hasPreviousAnswer())
        prefix += QStringLiteral("(Checking)");
    return prefix + kindText(m);
}

namespace {

// Editions with a name of their own: 0 to 6 and 42 to 54.
int editionRow(quint8 integrator)
{
    if (integrator <= 6)
        return integrator;
    // Continues the numbering after edition 6: 42 becomes 7 and 54 becomes 19. The caller here
    // only tests whether the result is negative.
    if (integrator >= 42 && integrator <= 54)
        return integrator - 42 + 7;
    return -1;
}

// These editions have a name of their own that replaces the family's, so the family no longer
// shows in it. The list must stay in step with specialName, whose default branch serves the last
// of them.
bool isSpecialEdition(quint8 integrator)
{
    switch (integrator) {
    case 42: case 43: case 44: case 48: case 51: case 52: return true;
    default: return false;
    }
}

// Decides which code marks coordinatorModelName adds to a name.
enum class FamilyKind { Plain, Coordinator, Retranslator };

// The names of one device family across the editions. It holds plain pointers to string literals,
// which live as long as the program.
struct Family
{
    FamilyKind kind;
    const char *stem;         // the name editions 45 to 54 are made of
    const char *rows[7];      // editions 0 to 6
    const char *tessiva;      // prefix of edition 46
    const char *specialSuffix; // of the six special editions
    const char *base;         // name of an edition without a row
};

// The tables are built once, on the first call, and returned by reference, so the result stays
// valid for the rest of the run. An unlisted format code falls back to the general coordinator or,
// for a repeater, the general retranslator.
const Family &familyFor(quint8 formatCase, bool repeater)
{
    static const Family f485 = {FamilyKind::Plain, "DNLZ-RK-485 ver.1",
        {"DNLZ-RK-485 ver.1", "Pellan-DNLZ-RK-485 ver.1", "Brivon-DNLZ", "Gorvik TR-485",
         "Tilm-DNLZ-RK-485 ver.1", "Z-DNLZ-RK-485 ver.1", "DNLZ-RK-485 ver.1-MAX"},
        "Tessiva-", "", "DNLZ-RK-485 ver.1"};
    static const Family zve = {FamilyKind::Plain, "ZVE",
        {"ZVE", "Pellan-RADIO", "Brivon-ZVE", "Gorvik-ZVE", "Tilm-R", "Z-ZVE", "ZVE-MAX"}, "Tessiva-", "", "ZVE"};
    static const Family rkr = {FamilyKind::Plain, "DNLZ-RK-R",
        {"DNLZ-RK-R", "Pellan-DNLZ-RK-R", "Brivon-DNLZ-RK-R", "Gorvik-DNLZ-RK-R", "Tilm-DNLZ-RK-R", "Z-DNLZ-RK-R",
         "DNLZ-RK-R-MAX"},
        "Tessiva-", "", "DNLZ-RK-R"};
    static const Family rtr2 = {FamilyKind::Plain, "DNLZ-RK-RTR ver.2",
        {"DNLZ-RK-RTR ver.2", "Pellan-RETR-220", "Brivon-DNLZ-RK-RTR ver.2", "Gorvik-Repeater-220", "Repeater-R",
         "DNLZ-RK-RTR ver.2 Z", "DNLZ-RK-RTR ver.2-MAX"},
        "Tessiva-", "", "DNLZ-RK-RTR ver.2"};
    static const Family k7t = {FamilyKind::Plain, "K-7T",
        {"Tessiva K-7T", "Pellan-K-7T", "Brivon-K-7T", "Gorvik-K-7T", "Tilm-K-7T", "Z-K-7T", "K-7T-MAX"},
        "TESSIVA-", "", "Tessiva K-7T"};
    static const Family k7dt = {FamilyKind::Plain, "K-7DT",
        {"Tessiva K-7DT", "Pellan-K-7DT", "Brivon-K-7DT", "Gorvik-K-7DT", "Tilm-K-7DT", "Z-K-7DT", "K-7DT-MAX"},
        "TESSIVA-", "", "Tessiva K-7DT"};
    static const Family zvek7dt = {FamilyKind::Plain, "ZVE-K-7DT",
        {"ZVE-K-7DT", "Pellan-ZVE-K-7DT", "Brivon-ZVE-K-7DT", "Gorvik-ZVE-K-7DT", "Tilm-ZVE-K-7DT", "Z-ZVE-K-7DT",
         "ZVE-K-7DT-MAX"},
        "TESSIVA-", "", "ZVE-K-7DT"};
    static const Family coordinator = {FamilyKind::Coordinator, "Coordinator",
        {"Coordinator", "Pellan-Coordinator", "Brivon-Coordinator", "Gorvik-Coordinator", "Tilm-Coordinator",
         "Z-Coordinator", "Coordinator-MAX"},
        "Tessiva-", "", "Coordinator"};
    static const Family f485rtr = {FamilyKind::Plain, "DNLZ-RK-485 ver.1-RTR",
        {"DNLZ-RK-RTR", "Pellan-RETR", "Brivon-DNLZ-RK-485 ver.1-RTR", "Gorvik RTR", "Tilm-DNLZ-RK-485 ver.1-RTR",
         "Z-DNLZ-RK-485 ver.1-RTR", "DNLZ-RK-485 ver.1-MAX-RTR"},
        "Tessiva-", "-RTR", "DNLZ-RK-485 ver.1-RTR"};
    static const Family zvertr = {FamilyKind::Plain, "ZVE-RTR",
        {"ZVE-RTR", "Pellan-RADIO-RTR", "Brivon-ZVE-RTR", "Gorvik-ZVE-RTR", "Tilm-R-RTR", "Z-ZVE-RTR", "ZVE-MAX-RTR"},
        "Tessiva-", "-RTR", "ZVE-RTR"};
    static const Family rkrrtr = {FamilyKind::Plain, "DNLZ-RK-R-RTR",
        {"DNLZ-RK-R-RTR", "Pellan-DNLZ-RK-R-RTR", "Brivon-DNLZ-RK-R-RTR", "Gorvik-DNLZ-RK-R-RTR",
         "Tilm-DNLZ-RK-R-RTR", "Z-DNLZ-RK-R-RTR", "DNLZ-RK-R-MAX-RTR"},
        "Tessiva-", "-RTR", "DNLZ-RK-R-RTR"};
    static const Family retranslator = {FamilyKind::Retranslator, "Retranslator",
        {"Retranslator", "Pellan-Retranslator", "Brivon-Retranslator", "Gorvik-Retranslator", "Tilm-Retranslator",
         "Z-Retranslator", "Retranslator-MAX"},
        "Tessiva-", "", "Retranslator"};
    // The two switches do not list the same codes: 1 has a family only as a repeater, and 2, 7, 8
    // and 9 only without that flag. Code 6 gives the same family either way.
    if (!repeater) {
        switch (formatCase) {
        case 0: return f485;
        case 2: return zve;
        case 5: return rkr;
        case 6: return rtr2;
        case 7: return k7t;
        case 8: return k7dt;
        case 9: return zvek7dt;
        default: return coordinator;
        }
    }
    switch (formatCase) {
    case 0: return f485rtr;
    case 1: return zvertr;
    case 5: return rkrrtr;
    case 6: return rtr2;
    default: return retranslator;
    }
}

// Expects one of the six special editions; the default branch is then edition 52.
QString specialName(const Family &family, quint8 integrator)
{
    const QString suffix = QLatin1String(family.specialSuffix);
    switch (integrator) {
    case 42: return QStringLiteral("Calibrator") + suffix;
    case 43: return QStringLiteral("Generator") + suffix;
    case 44:
        // The suffix belongs to the second name only. The retranslator family's own suffix is
        // empty, so nothing is lost there.
        return family.kind == FamilyKind::Retranslator ? QStringLiteral("Debug-Retranslator")
                                                       : QStringLiteral("Debug-Coordinator") + suffix;
    case 48: return QStringLiteral("Sniffer") + suffix;
    case 51: return QStringLiteral("Device_PSI") + suffix;
    default: return QStringLiteral("Stand_PSI") + suffix;
    }
}

// Call it only when editionRow finds a row. The tests run in order: 0 to 6 index the family's
// table, the special editions drop the family name, and the rest put a prefix before the stem,
// with 54 left for the default branch.
QString rowName(const Family &family, quint8 integrator)
{
    if (integrator <= 6)
        return QLatin1String(family.rows[integrator]);
    if (isSpecialEdition(integrator))
        return specialName(family, integrator);
    const QString stem = QLatin1String(family.stem);
    switch (integrator) {
    case 45: return QStringLiteral("STALVO-") + stem;
    case 46: return QLatin1String(family.tessiva) + stem;
    case 47: return QStringLiteral("Murdel-") + stem;
    case 49: return QStringLiteral("(All_Device)") + stem;
    case 50: return QStringLiteral("(Baud_9600)") + stem;
    case 53: return QStringLiteral("(Spain)") + stem;
    default: return QStringLiteral("(Vestorn)") + stem;
    }
}

// Pads to two lower-case digits: 5 gives 05 and 255 gives ff.
QString hex2(quint8 b)
{
    return QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0'));
}

QString translated(const QString &name)
{
    // The assembled name itself is the lookup key, so each combination of prefix and stem needs
    // its own entry. A name without a translation comes back unchanged.
    return QCoreApplication::translate("cc::Coordinator", name.toUtf8().constData());
}

} // namespace

// Puts the translated name first and appends the marks afterwards, so codes and numbers do not
// become part of the translation key. With integrator and format both 0xFF, no repeater, no relay
// and number 3, the untranslated result is "Coordinator #3".
QString coordinatorModelName(quint8 integrator, quint8 formatCase, bool repeater, bool relayPresent, bool band868,
                             int number)
{
    const Family &family = familyFor(formatCase, repeater);
    const QString form = QStringLiteral("(F:%1h)").arg(hex2(formatCase));
    QString name;
    if (editionRow(integrator) >= 0) {
        name = translated(rowName(family, integrator));
        // The general families cover many format codes, so the name alone does not tell which one
        // it is and the code is added. Special editions need it too because their name hides the
        // family. Other named editions go without.
        if (family.kind == FamilyKind::Coordinator) {
            if (formatCase != 0xFF)
                name += form;
        } else if (family.kind == FamilyKind::Retranslator || isSpecialEdition(integrator)) {
            name += form;
        }
    } else if (family.kind == FamilyKind::Coordinator) {
        // From here on the edition has no name, so its code is shown instead. For the general
        // coordinator a code of 0xFF is left out, for integrator and format alike.
        name = translated(QLatin1String(family.base));
        if (integrator != 0xFF)
            name += QStringLiteral("(ID:%1h)").arg(hex2(integrator));
        if (formatCase != 0xFF)
            name += form;
    } else if (family.kind == FamilyKind::Retranslator) {
        // Here both codes are shown whatever their value: integrator 10 with format 3 adds
        // "(ID:0ah, F:03h)".
        name = translated(QLatin1String(family.base))
               + QStringLiteral("(ID:%1h, F:%2h)").arg(hex2(integrator), hex2(formatCase));
    } else {
        // The family already follows from the format code, so only the integrator is added.
        name = translated(QLatin1String(family.base)) + QStringLiteral("(ID:%1h)").arg(hex2(integrator));
    }
    // Format 5 goes with a relay. This mark and the next point out a mismatch between the format
    // code and the relay flag, and their conditions exclude each other.
    if (formatCase == 5 && !relayPresent)
        name += QStringLiteral("(not RK-R!)");
    // Formats 7 and 0xFF are exempt, so a relay there adds no mark.
    if (relayPresent && formatCase != 5 && formatCase != 7 && formatCase != 0xFF)
        name += QStringLiteral("(is RK-R!)");
    name += QStringLiteral(" #%1").arg(number);
    // Done last so that the band stands in front of the whole name.
    if (band868)
        name.prepend(QStringLiteral("(868) "));
    return name;
}

} // namespace cc
