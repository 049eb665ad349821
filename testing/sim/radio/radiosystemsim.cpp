/*
 * Plays the device side of a byte-stuffed serial protocol: it cuts requests out of the incoming
 * bytes, checks their CRC and answers from in-memory tables that a test may fill or change. Port
 * traffic enters through processInput(), a single mailbox request through answerTo(); both share
 * handle(), which tries the overrides first and then picks the coordinator or the relay block by
 * level. Writing requests change the same tables that reads answer from, so the order of requests
 * matters. Requests are counted by level and command, and chosen ones can be left unanswered. An
 * accepted restart command can switch the port to the boot loader's framing until that transfer
 * ends.
 */
#include "testing/sim/radio/radiosystemsim.h"

#include "common/core/crc16.h"

namespace corvalde::sim {

namespace {
// Each later C0, C1 or C2 becomes C0 followed by the byte less C0, so C2 goes out as C0 02 and a
// bare C1 or C2 can only start a frame. plain must not be empty.
QByteArray escaped(const QByteArray &plain)
{
    // The first byte (C1 / C2) goes out bare, the rest escaped.
    QByteArray out(1, plain.at(0));
    for (int i = 1; i < plain.size(); ++i) {
        const quint8 b = quint8(plain.at(i));
        // C0 needs escaping too, or the receiver would take a plain C0 for the mark and swallow
        // the byte after it.
        if (b == 0xC0 || b == 0xC1 || b == 0xC2) {
            out.append(char(0xC0));
            out.append(char(b - 0xC0));
        } else {
            out.append(char(b));
        }
    }
    return out;
}

// The high digit is the tens: 0x45 gives 4 * 10 + 5 = 45. Digits above 9 are not refused here;
// runningClock() catches impossible dates and times afterwards.
int fromBcd(char b)
{
    return (quint8(b) >> 4) * 10 + (quint8(b) & 0x0F);
}

// Holds for 0 to 99: 45 gives 4 << 4 | 5 = 0x45.
char toBcd(int v)
{
    return char((v / 10) << 4 | v % 10);
}

// The block's clock bytes (seconds, minutes, hours, day, weekday from Sunday,
// month, year; BCD but the weekday) as they read now, set to clock at setAt.
QByteArray runningClock(const QByteArray &clock, const QDateTime &setAt)
{
    if (clock.size() < 7)
        return clock;
    const QDateTime set(QDate(2000 + fromBcd(clock.at(6)), fromBcd(clock.at(5)), fromBcd(clock.at(3))),
                        QTime(fromBcd(clock.at(2)), fromBcd(clock.at(1)), fromBcd(clock.at(0))));
    // An impossible setting, such as month 0 or hour 25, cannot be advanced and reads back as it
    // was written.
    if (!set.isValid())
        return clock;
    // The time passed since setAt is added to the set time: 12:45:30 reads 12:46:10 after 40
    // seconds. The lower bound of 0 keeps the block's clock from falling behind its setting when
    // the computer's clock is put back.
    const QDateTime now = set.addSecs(qMax<qint64>(0, setAt.secsTo(QDateTime::currentDateTime())));
    QByteArray out;
    out.append(toBcd(now.time().second()));
    out.append(toBcd(now.time().minute()));
    out.append(toBcd(now.time().hour()));
    out.append(toBcd(now.date().day()));
    // Qt numbers Monday 1 to Sunday 7; the remainder makes Sunday 0 and leaves Tuesday at 2. The
    // weekday follows from the date, whatever weekday byte was set.
    out.append(char(now.date().dayOfWeek() % 7));
    out.append(toBcd(now.date().month()));
    out.append(toBcd(now.date().year() % 100));
    return out + clock.mid(7);
}

// Low byte first: 0x3039 becomes 39 30. The CRC checks on requests read their two bytes in the
// same order.
QByteArray u16(quint16 v)
{
    QByteArray b;
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
    return b;
}
} // namespace

RadioSystemSim::RadioSystemSim(QObject *parent) : SimDevice(parent)
{
    // Keys 0 to 7 are outputs 0 to 7 of device 0, as the key is device << 8 | output.
    for (int o = 0; o < 8; ++o)
        configs.insert(o, QByteArray::fromHex("0000000000000000"));
    // Bit n - 1 marks channel n, so 0x05 marks channels 1 and 3, the two numbers entered under
    // 0x34 below.
    busyChannels.insert(0x35, QByteArray::fromHex("0500000000000000"));
    deviceInfo.insert(0x35 << 8 | 1, QByteArray::fromHex("01211a10"));
    deviceInfo.insert(0x34 << 8 | 1, QByteArray::fromHex("01211a10"));
    deviceInfo.insert(0x34 << 8 | 3, QByteArray::fromHex("03211a10"));
}

// The CRC is taken over the plain bytes from C2 to the end of the payload, and the stuffing comes
// last. Refusing a command at address 1 of level 06 gives C2 06 01 00 01 01 and the CRC.
QByteArray RadioSystemSim::answerFrame(quint8 level, quint8 address, quint8 status, const QByteArray &payload,
                                       bool corruptCrc)
{
    QByteArray f;
    f.append(char(0xC2));
    f.append(char(level));
    f.append(char(address));
    f.append(char(0x00));
    // One byte counts the status and the payload together, so a payload may have at most 254
    // bytes.
    f.append(char(payload.size() + 1));
    f.append(char(status));
    f.append(payload);
    quint16 crc = crc16(f);
    // Flipping one bit in each CRC byte leaves a well-formed frame of the right length that is
    // certain to fail the CRC check.
    if (corruptCrc)
        crc ^= 0x0101;
    f.append(u16(crc));
    return escaped(f);
}

// Differs from answerFrame() in that the length counts the data alone, as no status byte precedes
// it, and the address is fixed at 1.
QByteArray RadioSystemSim::halvexFrame(const QByteArray &data, bool corruptCrc)
{
    QByteArray f;
    f.append(char(0xC2));
    f.append(char(kHalvexLevel));
    f.append(char(0x01));
    f.append(char(0x00));
    f.append(char(data.size()));
    f.append(data);
    quint16 crc = crc16(f);
    if (corruptCrc)
        crc ^= 0x0101;
    f.append(u16(crc));
    return escaped(f);
}

// False means silence, also for an unknown command, where the coordinator would answer with a
// status. The request is noted before halvexAnswers is looked at, so a test sees unanswered ones
// as well.
bool RadioSystemSim::handleHalvex(quint8 command, const QByteArray &args, QByteArray *payload)
{
    halvexRequests.append(QByteArray(1, char(command)) + args.left(1));
    if (!halvexAnswers)
        return false;
    // Without a data byte the key is -1, which matches no class number, so the answer goes out
    // empty.
    const int k = args.isEmpty() ? -1 : quint8(args.at(0));
    switch (command) {
    case 0x13: // start of the table read
    case 0x14: // a channel assignment written
        return true;
    case 0x12:
        *payload = channelBitmaps.value(k);
        return true;
    case 0x11:
        *payload = channelOccupants.value(k);
        return true;
    default:
        return false;
    }
}

// raw receives the bytes as they came, plain the unstuffed frame with its CRC. An unfinished frame
// stays in input and is parsed again from its start on the next call, so no state is kept in
// between. The CRC is left to the callers.
bool RadioSystemSim::takeRequest(QByteArray &input, QByteArray *raw, QByteArray *plain)
{
    for (;;) {
        const int start = input.indexOf(char(0xC1));
        // Bytes before a C1 belong to no request; without any C1 the whole input is dropped.
        if (start < 0) {
            input.clear();
            return false;
        }
        input.remove(0, start);
        QByteArray frame(1, char(0xC1));
        int i = 1;
        bool broken = false;
        while (i < input.size()) {
            const quint8 b = quint8(input.at(i));
            if (b == 0xC1 || b == 0xC2) { // a new frame began: this one was cut
                broken = true;
                break;
            }
            if (b == 0xC0) {
                // The mark has arrived without its second byte; input stays whole until that
                // comes.
                if (i + 1 >= input.size())
                    return false;
                frame.append(char(0xC0 + quint8(input.at(i + 1))));
                i += 2;
            } else {
                frame.append(char(b));
                ++i;
            }
            // The length byte is known from five bytes on. A whole frame has those five, L more
            // and two of CRC: with L = 1 that is 8 plain bytes, however many the stuffing made of
            // them on the wire.
            if (frame.size() >= 5 && frame.size() == quint8(frame.at(4)) + 7)
                break;
        }
        if (broken) {
            // The cut frame goes, but the byte that began the new one stays. If that is a C1, the
            // next pass starts there; a C2 is skipped in the search for a C1.
            input.remove(0, i);
            continue;
        }
        if (frame.size() < 5 || frame.size() < quint8(frame.at(4)) + 7)
            return false;
        *raw = input.left(i);
        *plain = frame;
        // i counts wire bytes, not plain ones, so exactly this request goes and any that follow it
        // remain.
        input.remove(0, i);
        return true;
    }
}

// Goes on until no complete frame is left, since one read may bring several. m_boot is looked at
// anew on each pass, so bytes that follow a restart request in the same input are already read
// with the boot loader's framing.
void RadioSystemSim::processInput(QByteArray &input)
{
    for (;;) {
        if (m_boot) {
            QByteArray frame;
            if (!BootLoaderLogic::takeFrame(input, &frame))
                return;
            if (!acceptRequest(frame))
                continue;
            const QByteArray a = m_bootLogic.answer(frame, corruptCrc());
            if (!a.isEmpty())
                sendAnswer(a);
            // The last answer of the transfer is sent first; whatever is left in input is then
            // read as ordinary requests again.
            if (m_bootLogic.finished())
                m_boot = false;
            continue;
        }
        QByteArray raw;
        QByteArray plain;
        if (!takeRequest(input, &raw, &plain))
            return;
        const int n = plain.size();
        if (crc16(plain.left(n - 2)) != quint16(quint8(plain.at(n - 2)) | quint8(plain.at(n - 1)) << 8))
            continue; // a device stays silent on a damaged frame
        m_decoded.append(plain);
        // The order matters: a request that acceptRequest() turns down is not counted, so it does
        // not use up a number given to dropAnswer(). It is already in the decoded list, though.
        if (!acceptRequest(raw) || !countAndKeep(plain))
            continue;
        // The second family branches off before handle(), so overrides have no effect on it here.
        if (quint8(plain.at(1)) == kHalvexLevel) {
            QByteArray data;
            // L includes the command byte, so the data is L - 1 bytes from position 6: with L = 3
            // those are positions 6 and 7.
            if (handleHalvex(quint8(plain.at(5)), plain.mid(6, quint8(plain.at(4)) - 1), &data))
                sendAnswer(halvexFrame(data, corruptCrc()));
            continue;
        }
        quint8 status = 0;
        QByteArray payload;
        if (!handle(plain, &status, &payload))
            continue;
        const quint8 level = quint8(plain.at(1));
        // The answer carries the device's own address, not the one asked for. That is how a search
        // sent to address 0 learns the real address.
        const quint8 address = level == kDeviceLevel ? relayAddress : coordinatorAddress;
        sendAnswer(answerFrame(level, address, status, payload, corruptCrc()));
        // The switch comes after the answer is sent, so the restart is still confirmed in the old
        // framing. An override that gives 6F another status keeps the application running.
        if (level == kCoordinatorLevel && quint8(plain.at(5)) == 0x6F && status == 0 && bootAfterRestart)
            m_boot = true;
    }
}

// Takes only the first request in wire and answers it through the same CRC check, counters and
// tables as the port. It never enters the boot loader, and acceptRequest() has no say here.
QByteArray RadioSystemSim::answerTo(const QByteArray &wire)
{
    QByteArray input = wire;
    QByteArray raw;
    QByteArray plain;
    if (!takeRequest(input, &raw, &plain))
        return {};
    const int n = plain.size();
    if (crc16(plain.left(n - 2)) != quint16(quint8(plain.at(n - 2)) | quint8(plain.at(n - 1)) << 8))
        return {};
    m_decoded.append(plain);
    if (!countAndKeep(plain))
        return {};
    quint8 status = 0;
    QByteArray payload;
    if (!handle(plain, &status, &payload))
        return {};
    const quint8 level = quint8(plain.at(1));
    return answerFrame(level, level == kDeviceLevel ? relayAddress : coordinatorAddress, status, payload);
}

// nth counts from the first request the simulator ever saw, not from this call: after three
// requests of the kind, 4 means the next one. Several numbers may be given for one kind; values
// below 1 are ignored.
void RadioSystemSim::dropAnswer(quint8 level, quint8 command, int nth)
{
    if (nth > 0)
        m_drops[level << 8 | command].append(nth);
}

bool RadioSystemSim::dropFromText(const QString &text, quint8 *level, quint8 *command, int *nth)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    const QStringList kind = parts.value(0).split(QLatin1Char('-'));
    // Exactly one colon and one hyphen are required, so both "86-61" and "86-61:2:3" are refused.
    if (parts.size() != 2 || kind.size() != 2)
        return false;
    bool okLevel = false;
    bool okCommand = false;
    bool okNumber = false;
    const uint l = kind.at(0).toUInt(&okLevel, 16);
    const uint c = kind.at(1).toUInt(&okCommand, 16);
    const int n = parts.at(1).toInt(&okNumber, 10);
    // The range is checked before the narrowing to a byte, which would turn 1FF into FF. The
    // results are written only once the whole text has passed.
    if (!okLevel || !okCommand || !okNumber || l > 0xFF || c > 0xFF || n < 1)
        return false;
    *level = quint8(l);
    *command = quint8(c);
    *nth = n;
    return true;
}

// A lost request counts as well, so its repetition has the next number: with 2 dropped, the first
// request is answered, the second is not and the third is again.
bool RadioSystemSim::countAndKeep(const QByteArray &plain)
{
    if (plain.size() < 6)
        return true;
    const int key = quint8(plain.at(1)) << 8 | quint8(plain.at(5));
    const int n = ++m_counts[key];
    const auto it = m_drops.constFind(key);
    return it == m_drops.constEnd() || !it->contains(n);
}

namespace {
// Pads with zero bytes or cuts to exactly 32 bytes, the size in which handleRelay() answers for a
// name it does not have.
QByteArray nameField(const char *text)
{
    QByteArray field(text);
    return field.leftJustified(32, '\0', true);
}
} // namespace

// Replaces table entries key by key and clears no table, so entries under other keys stay.
void RadioSystemSim::presentRelayBlock()
{
    coordinatorAddress = 1;
    relayAddress = 1;
    modelCode = 2;
    bootAfterRestart = true; // Relvane loads the block's firmware
    relaySerial = 0x0457;
    relayVersion = 0x0A02;
    // Class 1 channel 5, class 2 channels 1 and 2.
    busyChannels.insert(0x15, QByteArray::fromHex("1000000000000000"));
    // With bit n - 1 for channel n, 0x10 above is channel 5 and 0x03 here is channels 1 and 2. The
    // deviceInfo keys below use the same numbers, under the class code one lower.
    busyChannels.insert(0x35, QByteArray::fromHex("0300000000000000"));
    deviceInfo.insert(0x14 << 8 | 5, QByteArray::fromHex("0c000000111010"));
    deviceInfo.insert(0x34 << 8 | 1, QByteArray::fromHex("0a000000211a10"));
    deviceInfo.insert(0x34 << 8 | 2, QByteArray::fromHex("0b000000312010"));
    // Configuration as the block answers a read (the record without device and
    // output): initial state, activated scripts.
    for (int part = 0; part < 8; ++part)
        configs.insert(part, QByteArray(1, 0));
    // Every output of devices 1 to 63 gets a record, because handleRelay() refuses to read a
    // configuration key that is absent.
    for (int device = 1; device < 64; ++device)
        for (int output = 0; output < 2; ++output)
            configs.insert(device << 8 | output, QByteArray(1, 0));
    // These must follow the loops, which would otherwise overwrite them. Key 0x0a00 is device 10,
    // output 0.
    configs.insert(0x0000, QByteArray::fromHex("0100"));
    configs.insert(0x0001, QByteArray::fromHex("000102"));
    configs.insert(0x0a00, QByteArray::fromHex("0002"));
    // Script settings of format 10 as the block answers a read (without the number).
    for (int number = 0; number < 32; ++number) {
        QByteArray record(32, 0);
        // Scripts 0, 1 and 2 get modes 1, 2 and 3; the other 29 stay at 0.
        record[0] = char(number < 3 ? number + 1 : 0); // mode
        scripts.insert(number, record);
    }
    names.insert(0, nameField("Siren"));
    names.insert(1, nameField("Lamp"));
    names.insert(2, nameField("Door lock"));
    names.insert(32, nameField("Hall siren"));
    names.insert(166, nameField("Demo block"));
    // The log of 12.06.2018, newest first. Bytes 0-3: minutes, hours, day and
    // month in BCD, the year's BCD bits in their top bits (18: day byte | 0xC0);
    // 4-6 class and version, type, characteristic; 7 signal, 8 noise; 9 event
    // code; 10 terminal address (0: the block); 11-15 the event's data.
    logRecords = {
        QByteArray::fromHex("4412d206 211a10 5010 01 01 0100000000"), // terminal 1, channel 1 on
        QByteArray::fromHex("4312d206 211a10 5010 01 01 0000000000"), // ...and off again
        QByteArray::fromHex("4225d206 000000 0000 02 00 0002000000"), // input 1 opened; hour 25: kept as read
        QByteArray::fromHex("4112d206 111010 6012 00 03 0008000000"), // terminal 3 powered on, encrypted
        QByteArray::fromHex("4112d206 211a10 5810 00 01 0008000000"), // terminal 1 powered on, encrypted
        QByteArray::fromHex("4012d206 000000 0000 00 00 0000000000"), // the block powered on
    };
    // Taken from the list so that the two agree: six records give 06 00 06 00. It has to be set
    // after logRecords.
    logInfo = u16(quint16(logRecords.size())) + u16(quint16(logRecords.size()));
}

// An override must match the whole request up to the CRC, address and flags included. It is
// answered before the address check and changes no table, nor is the command noted.
bool RadioSystemSim::handle(const QByteArray &plain, quint8 *status, QByteArray *payload)
{
    const QByteArray key = plain.left(plain.size() - 2);
    const auto it = overrides.constFind(key);
    if (it != overrides.constEnd()) {
        // An empty entry means that the request gets no answer at all, as the first byte of any
        // other entry is its status.
        if (it->isEmpty())
            return false;
        *status = quint8(it->at(0));
        *payload = it->mid(1);
        return true;
    }
    const quint8 level = quint8(plain.at(1));
    const quint8 address = quint8(plain.at(2));
    const quint8 flags = quint8(plain.at(3));
    const quint8 command = quint8(plain.at(5));
    const QByteArray args = plain.mid(6, quint8(plain.at(4)) - 1);
    if (level == kCoordinatorLevel) {
        // The probing of a port (0x61 to address 0) reaches whatever coordinator is there.
        if (address != coordinatorAddress && !(address == 0 && command == 0x61))
            return false;
        return handleCoordinator(command, args, status, payload);
    }
    if (level == kDeviceLevel) {
        // The relay search (0x61 to address 0) reaches whatever block is there.
        if (address != relayAddress && !(address == 0 && command == 0x61))
            return false;
        return handleRelay(flags, command, args, status, payload);
    }
    return false;
}

// Configured channel answers come first, then the network commands, then the fixed ones below.
// Leaving the switch by break, for an unknown command, a missing argument or an unknown number,
// ends in status 1 without payload, so the coordinator never stays silent here.
bool RadioSystemSim::handleCoordinator(quint8 command, const QByteArray &args, quint8 *status,
                                       QByteArray *payload)
{
    *status = 0;
    coordinatorCommands.append(char(command));
    // When the channel tables answer, handleNetwork() is not run, so a command covered by both
    // neither uses up a queued result nor clears anything.
    if (handleChannel(command, args, status, payload) || handleNetwork(command, args, status, payload))
        return true;
    switch (command) {
    case 0x6C:
        *payload = connectionParameters;
        return true;
    // The event status is the first byte of the payload; the frame's own status stays 0.
    case 0x69:
        *payload = eventAnswers.isEmpty() ? QByteArray(1, char(eventStatus)) : eventAnswers.takeFirst();
        return true;
    case 0x1E: case 0x3E: case 0x5E: case 0x9E: {
        if (args.isEmpty())
            break;
        const int k = command << 8 | quint8(args.at(0));
        if (!terminalVersions.contains(k))
            break;
        *payload = terminalVersions.value(k);
        return true;
    }
    case 0x60:
        *payload = QByteArray(1, char(0x01)) + char(modelCode);
        return true;
    // Serial number, then version, each low byte first: the defaults give 39 30 02 01.
    case 0x61:
        *payload = u16(coordinatorSerial) + u16(coordinatorVersion);
        return true;
    // Only confirms; processInput() makes the switch to the boot loader once this answer is out.
    case 0x6F:
        return true;
    case 0x7F: // class 0: two-byte class code 7F 15 / 7F 14 / 7F 0A
        if (args.size() >= 1 && quint8(args.at(0)) == 0x0A) {
            *payload = power;
            return true;
        }
        if (args.size() >= 1 && quint8(args.at(0)) == 0x15) {
            *payload = busyChannels.value(0x7F, QByteArray(8, 0));
            return true;
        }
        if (args.size() >= 2 && quint8(args.at(0)) == 0x14) {
            const int k = 0x7F << 8 | quint8(args.at(1));
            if (!deviceInfo.contains(k))
                break;
            *payload = deviceInfo.value(k);
            return true;
        }
        break;
    // A class without an entry reads as eight zero bytes, no channel busy, and not as an unknown
    // command.
    case 0x15: case 0x35: case 0x55: case 0x95:
        *payload = busyChannels.value(command, QByteArray(8, 0));
        return true;
    case 0x14: case 0x34: case 0x54: case 0x94: {
        if (args.isEmpty())
            break;
        const int k = command << 8 | quint8(args.at(0));
        if (!deviceInfo.contains(k))
            break;
        *payload = deviceInfo.value(k);
        return true;
    }
    default:
        break;
    }
    *status = kUnknownCommand;
    payload->clear();
    return true;
}

// False hands the request on and leaves no trace in channelRequests. With 7 and 7 queued for a
// key, two requests get status 7 without payload and the third gets the stored payload.
bool RadioSystemSim::handleChannel(quint8 command, const QByteArray &args, quint8 *status, QByteArray *payload)
{
    if (args.isEmpty())
        return false;
    const int k = command << 8 | quint8(args.at(0));
    if (!channelAnswers.contains(k))
        return false;
    channelRequests.append(QByteArray(1, char(command)) + args);
    // A reference, so that takeFirst() shortens the stored queue and not a copy.
    QList<quint8> &queued = channelStatuses[k];
    if (!queued.isEmpty()) {
        *status = queued.takeFirst();
        payload->clear();
        return true;
    }
    *status = 0;
    *payload = channelAnswers.value(k);
    return true;
}

namespace {
// Class bits of the command byte: 0x00 security, 0x20 executive, 0x40 interface, 0x80 analog.
bool isClassCommand(quint8 command, quint8 base)
{
    // 0x23 has base 03 and class bits 0x20, so it matches base 03. 0x63 has bits 0x60, which are
    // no class, and must be tested for separately.
    const quint8 bits = command & 0xE0;
    return (command & 0x1F) == base && (bits == 0x00 || bits == 0x20 || bits == 0x40 || bits == 0x80);
}

// Busy-channel byte of the same class: 0x15 | class bits.
int busyKeyOf(quint8 command)
{
    return 0x15 | (command & 0xE0);
}
} // namespace

// Status and payload are reset even when the command turns out not to be one of these; the
// caller's switch then starts from status 0 and an empty payload.
bool RadioSystemSim::handleNetwork(quint8 command, const QByteArray &args, quint8 *status, QByteArray *payload)
{
    *status = 0;
    payload->clear();
    if (command == 0x6E) { // clear memory: every terminal forgotten
        ++memoryClears;
        busyChannels.clear();
        deviceInfo.clear();
        return true;
    }
    if (command == 0x62 || command == 0x64) // clear buffer, stop binding
        return true;
    if (command == 0x63 || isClassCommand(command, 0x03)) {
        if (bindingOutcomes.isEmpty()) {
            *status = 7;
            return true;
        }
        // The first byte is the status and the rest the payload; an outcome of one byte has an
        // empty payload. Each is used once.
        const QByteArray outcome = bindingOutcomes.takeFirst();
        *status = outcome.isEmpty() ? 0 : quint8(outcome.at(0));
        *payload = outcome.mid(1);
        return true;
    }
    if (isClassCommand(command, 0x0E) && !args.isEmpty()) { // remove terminal n
        *status = removalResults.isEmpty() ? 0 : removalResults.takeFirst();
        // A refused removal leaves the terminal in both tables.
        if (*status != 0)
            return true;
        const quint8 n = quint8(args.at(0));
        // The class bits carry over: removing with 0x2E deletes the entry under 0x34 and clears
        // the bit in the bitmap under 0x35.
        deviceInfo.remove(((command & 0xE0) | 0x14) << 8 | n);
        const int key = busyKeyOf(command);
        QByteArray bitmap = busyChannels.value(key);
        const int byte = (n - 1) / 8;
        // Terminal 3 is byte 0, bit 2, so bitmap 05 becomes 01; terminal 11 would be byte 1, bit
        // 2. Number 0 has no bit, and a number past the bitmap's end changes nothing.
        if (n > 0 && byte < bitmap.size()) {
            bitmap[byte] = char(quint8(bitmap.at(byte)) & ~(1u << ((n - 1) % 8)));
            busyChannels.insert(key, bitmap);
        }
        return true;
    }
    if (isClassCommand(command, 0x1C) && !args.isEmpty()) {
        *payload = routerChildren.value(command << 8 | quint8(args.at(0)), QByteArray(8, 0));
        return true;
    }
    if (isClassCommand(command, 0x1A) || isClassCommand(command, 0x1B)) {
        *status = routerResults.isEmpty() ? 0 : routerResults.takeFirst();
        return true;
    }
    return false;
}

// For the tables, the number of argument bytes tells a read from a write: the key alone reads,
// anything after it is stored as the new record. Writes answer with status 0 and no payload, and
// may create new keys.
bool RadioSystemSim::handleRelay(quint8 flags, quint8 command, const QByteArray &args, quint8 *status,
                                 QByteArray *payload)
{
    *status = 0;
    switch (command) {
    case 0x61:
        *payload = u16(relaySerial) + u16(relayVersion);
        return true;
    case 0x05:
        if (args.isEmpty()) {
            *payload = clockRuns ? runningClock(clock, clockSetAt) : clock;
        } else {
            clock = args.left(7);
            // The moment of setting is kept beside the bytes, as runningClock() counts from it.
            clockSetAt = QDateTime::currentDateTime();
        }
        return true;
    case 0x06:
        if (args.size() == 1 && args.at(0) == 0) {
            *payload = logInfo;
            return true;
        }
        // Without the top flag bit a read starts again at the newest record; with it, it goes on
        // where the last one stopped. Six records at two a part take three requests, and a fourth
        // that continues gets an empty payload.
        if (!(flags & 0x80))
            m_logPosition = 0;
        for (int i = 0; i < recordsPerPart && m_logPosition < logRecords.size(); ++i)
            payload->append(logRecords.at(m_logPosition++));
        return true;
    case 0x01:
        if (args.size() == 2) {
            const int k = quint8(args.at(0)) << 8 | quint8(args.at(1));
            // Reading an absent configuration is refused, whereas absent scripts and names below
            // read as zero bytes.
            if (!configs.contains(k))
                break;
            *payload = configs.value(k);
        } else if (args.size() > 2) {
            configs.insert(quint8(args.at(0)) << 8 | quint8(args.at(1)), args.mid(2));
        } else {
            break;
        }
        return true;
    case 0x02:
        if (args.size() == 1) {
            *payload = scripts.value(quint8(args.at(0)), QByteArray(16, 0));
        } else if (args.size() > 1) {
            scripts.insert(quint8(args.at(0)), args.mid(1));
        } else {
            break;
        }
        return true;
    case 0x07:
        if (args.size() == 1) {
            *payload = names.value(quint8(args.at(0)), QByteArray(32, 0));
        } else if (args.size() > 1) {
            names.insert(quint8(args.at(0)), args.mid(1));
        } else {
            break;
        }
        return true;
    default:
        break;
    }
    *status = kUnknownCommand;
    payload->clear();
    return true;
}

} // namespace corvalde::sim
