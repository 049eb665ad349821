#include "relvane/ui/packet_description.h"

#include <QtGlobal>

#include "common/core/bootframe.h"
#include "common/core/radioframe.h"

namespace {

constexpr quint8 kBootStart = quint8(corvalde::kBootStart);
constexpr int kChecksumSize = 2;
// Shown, never refused: a pair other than the three a sender writes, and an
// escape last, stay as they came.
constexpr corvalde::RadioStuffingRules kShownStuffing{corvalde::RadioStuffingRules::WideEscape::Kept,
                                                      corvalde::RadioStuffingRules::LastEscape::Kept, false};

// Offsets in an unstuffed relay-block frame.
constexpr int kCommandOffset = 5;
// The same place as the command: an answer has its status where a request has its command.
constexpr int kStatusOffset = 5;
constexpr int kFirstDataOffset = 6;
// Offset of the status in a boot-loader answer.
constexpr int kBootStatusOffset = 2;

// Commands of the relay block and the coordinator.
enum class Command : quint8 {
    Config = 0x01,
    Script = 0x02,
    DeviceTime = 0x05,
    LogEvent = 0x06,
    TableName = 0x07,
    IdCoordinator = 0x60,
    PeriodicRequest = 0x61,
    Extended = 0x7F, // class-0 queries carry their own code in the next byte
};
constexpr quint8 kBusyChannelsCode = 0x15;
constexpr quint8 kDeviceInfoCode = 0x14;

// Name-table slots: scripts, the block's outputs, two per terminal, comment parts.
constexpr int kLastScriptSlot = 31;
constexpr int kLastBlockOutputSlot = 39;
constexpr int kLastTerminalSlot = 165;
constexpr int kCommentParts = 26;

// The logger shows bytes as signed numbers.
int signedAt(const QByteArray &b, int k)
{
    // Bytes from 0x80 up come out negative: 0xFF is shown as -1.
    return int(qint8(b.at(k)));
}

// Slots 0 to 31 are scripts, 32 to 39 the block's outputs, 40 to 165 the terminals and the rest
// the comment. Slot 45 is 5 past the first terminal slot: 5 / 2 + 1 gives terminal 3, and the odd
// number gives output 2. Slot 166 is comment part 1.
QString slotLine(int slot)
{
    if (slot <= kLastScriptSlot)
        return QStringLiteral("\n(Script №%1)").arg(slot + 1);
    if (slot > kLastTerminalSlot)
        return QStringLiteral("\n(Comment %1/%2)").arg(slot - kLastTerminalSlot).arg(kCommentParts);
    if (slot <= kLastBlockOutputSlot)
        return QStringLiteral("\n(Config #0; Output %1)").arg(slot - kLastScriptSlot);
    const int terminalSlot = slot - (kLastBlockOutputSlot + 1);
    return QStringLiteral("\n(Config #%1; Output %2)").arg(terminalSlot / 2 + 1).arg(slot % 2 == 0 ? 1 : 2);
}

// Class 1 to 4 of a busy-channel or device-information command; 0 when it is neither.
int commandClass(quint8 command, quint8 lowBits)
{
    // The XOR removes the common low bits and leaves the class bits: 0x35 against 0x15 leaves
    // 0x20, class 2. Any other remainder, such as two class bits together, is no match.
    switch (command ^ lowBits) {
    case 0x00:
        return 1;
    case 0x20:
        return 2;
    case 0x40:
        return 3;
    case 0x80:
        return 4;
    default:
        return 0;
    }
}

} // namespace

QByteArray Unstuff_Frame(const QByteArray &frame)
{
    const int n = frame.size();
    // Too short to lose a checksum and keep a byte, so it is returned untouched; the callers then
    // show "---".
    if (n < 3)
        return frame;
    QByteArray out = frame;
    // Boot-loader frames are not unstuffed and only lose their last two bytes.
    if (quint8(frame.at(0)) != kBootStart)
        corvalde::unstuffRadioFrame(frame, &out, 1, kShownStuffing);
    out.chop(kChecksumSize);
    return out;
}

QString Describe_Request(const QByteArray &frame)
{
    const QByteArray b = Unstuff_Frame(frame);
    // All lengths below are without the checksum, so a bare command is 6 bytes long.
    const int n = b.size();
    if (n < 3)
        return QStringLiteral("---");
    if (quint8(b.at(0)) == kBootStart)
        return QStringLiteral("LOAD FIRMWARE");
    if (n < kFirstDataOffset)
        return QStringLiteral("???");

    const quint8 command = quint8(b.at(kCommandOffset));
    // A command outside the list matches no case and goes on to the class tests after the switch.
    switch (Command(command)) {
    case Command::Config:
        // Needs both the address and the output byte. Exactly 8 bytes is a read; anything longer
        // carries data and is a write.
        if (n < 8)
            return QStringLiteral("CONFIG");
        return QStringLiteral("%1\n(#%2; Output %3)")
            .arg(n == 8 ? QStringLiteral("Read Config") : QStringLiteral("Write Config"))
            .arg(signedAt(b, 6))
            .arg(signedAt(b, 7) + 1);
    case Command::Script:
        if (n == 6)
            return QStringLiteral("SCRIPT");
        return QStringLiteral("%1\n(№%2)")
            .arg(n == 7 ? QStringLiteral("Read Script") : QStringLiteral("Write Script"))
            .arg(signedAt(b, 6) + 1);
    case Command::DeviceTime:
        return n == 6 ? QStringLiteral("Read Device Time") : QStringLiteral("Write Device Time");
    case Command::LogEvent:
        return n == 6 ? QStringLiteral("Read LOG EVENT") : QStringLiteral("Read INFO LOG EVENT");
    case Command::TableName:
        if (n == 6)
            return QStringLiteral("TABLE NAME");
        // The slot is read unsigned, unlike the other numbers: 0xA6 has to stay 166, where
        // signedAt would give -90.
        return (n == 7 ? QStringLiteral("Read TABLE NAME") : QStringLiteral("Write TABLE NAME"))
            + slotLine(quint8(b.at(6)));
    case Command::IdCoordinator:
        return QStringLiteral("ID Coordinator");
    case Command::PeriodicRequest:
        return QStringLiteral("Periodic request");
    case Command::Extended:
        if (n >= 7 && quint8(b.at(6)) == kBusyChannelsCode)
            return QStringLiteral("Busy channels\n(0 class)");
        if (n >= 8 && quint8(b.at(6)) == kDeviceInfoCode)
            return QStringLiteral("Device info\n(Ch.%1, class 0)").arg(signedAt(b, 7));
        return QStringLiteral("???");
    }

    if (const int cls = commandClass(command, kBusyChannelsCode))
        return QStringLiteral("Busy channels\n(%1 class)").arg(cls);
    // At least 6 bytes are certain here, so any other length means that the channel byte exists.
    if (n != 6) {
        if (const int cls = commandClass(command, kDeviceInfoCode))
            return QStringLiteral("Device info\n(Ch.%1, class %2)").arg(signedAt(b, 6)).arg(cls);
    }
    return QStringLiteral("???");
}

QString Describe_Answer(const QByteArray &frame)
{
    const QByteArray b = Unstuff_Frame(frame);
    const int n = b.size();
    if (n < 3)
        return QStringLiteral("---");
    if (quint8(b.at(0)) == kBootStart) {
        // The length test above guarantees the byte at offset 2.
        switch (quint8(b.at(kBootStatusOffset))) {
        case 0:
            return QStringLiteral("OK (BOOT)");
        case 1:
            return QStringLiteral("WRITE_ERROR (BOOT)");
        case 2:
            return QStringLiteral("FIRMWARE COMPLETE (BOOT)");
        case 3:
            // The size is added only when the answer is long enough to hold it.
            return QStringLiteral("OK (BOOT MEGAWIN) ")
                + (n > 3 ? QStringLiteral("SIZE_PACK=%1").arg(signedAt(b, 3)) : QString());
        default:
            break; // read on as a device answer
        }
    }
    if (n < kFirstDataOffset)
        return QStringLiteral("???");

    static const char *const statusTexts[] = {
        "OK",
        "Error CRC",
        "Command can't be executed",
        "Parameter error",
        "Command not supported",
        "Binding error",
        "Channel is busy",
        "\xD0\xA1ommand running", // the device's own text starts with a Cyrillic Es
        "Communication parameters are not set",
        "Address error",
        "Calibration in progress",
        "FAULT",
    };
    const quint8 status = quint8(b.at(kStatusOffset));
    // The table is indexed by the status itself, so the order of the texts matters. Its 12 entries
    // cover 0 to 11.
    if (status < sizeof(statusTexts) / sizeof(statusTexts[0]))
        return QString::fromUtf8(statusTexts[status]);
    return QStringLiteral("???");
}
