#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>

#include "testing/sim/boot/bootloadersim.h"
#include "testing/sim/simdevice.h"

namespace corvalde::sim {

// The coordinator of the radio system with the relay block behind it.
// Requests: C1 level address flags L command payload CRC, stuffed after the
// first byte; answers C2 level address 00 L status payload CRC, stuffed alike.
// After the boot-start command the device talks as its boot loader until the
// transfer ends.
class RadioSystemSim : public SimDevice
{
    Q_OBJECT
public:
    static constexpr quint8 kCoordinatorLevel = 0x06;
    static constexpr quint8 kDeviceLevel = 0x86;
    static constexpr quint8 kUnknownCommand = 1; // device status for what it does not know
    // The second family: C1 39 01 00 L command data CRC; answers C2 39 01 00 L data CRC, no status.
    static constexpr quint8 kHalvexLevel = 0x39;

    explicit RadioSystemSim(QObject *parent = nullptr);

    // Identity.
    quint8 coordinatorAddress = 1;
    quint8 relayAddress = 5;
    quint8 modelCode = 7;
    quint16 coordinatorSerial = 0x3039; // 12345
    quint16 coordinatorVersion = 0x0102;
    quint16 relaySerial = 0x0457;
    quint16 relayVersion = 0x0A01;

    // Device tables. Keys: config (device << 8 | output), script number, name index.
    // Seconds, minutes, hours, day, weekday, month, year (BCD but the weekday):
    // 12:45:30 on Tuesday 12.06.(20)18.
    QByteArray clock = QByteArray::fromHex("30451212020618");
    // The clock keeps time from when it was last set (or the simulator
    // started), as a block's clock does; left off, it reads as set.
    bool clockRuns = false;
    QMap<int, QByteArray> configs;
    QMap<int, QByteArray> scripts;
    QMap<int, QByteArray> names;
    QByteArray logInfo = QByteArray::fromHex("03000300"); // count, then position (bit 15: wrapped)
    QList<QByteArray> logRecords; // 16 bytes each, newest first
    int recordsPerPart = 2;
    // Busy-channel bitmaps by class code byte (0x15, 0x35, ...; 0x7F for class 0).
    QHash<int, QByteArray> busyChannels;
    // Device information by (class code byte << 8 | number).
    QHash<int, QByteArray> deviceInfo;
    // Network number, frequency, period and skips (low and high nibble).
    QByteArray connectionParameters = QByteArray::fromHex("052311");
    // Event answers (status byte, then 5-byte records), one per event request;
    // when none is left the status byte alone.
    QList<QByteArray> eventAnswers;
    quint8 eventStatus = 0x00;
    // Mains and battery bytes of the power answer (7F 0A 00).
    QByteArray power = QByteArray::fromHex("9C46");
    // Terminal firmware versions by (class command byte << 8 | number), as deviceInfo.
    QHash<int, QByteArray> terminalVersions;
    // Requests of the coordinator itself seen, by command byte, in order.
    QByteArray coordinatorCommands;
    // The second family's channel table by class number 1 to 4: the bitmap
    // (0x12) and the occupancy list (0x11, groups of channel and three occupant
    // bytes); absent classes answer empty. False: the family is not answered.
    QHash<int, QByteArray> channelBitmaps;
    QHash<int, QByteArray> channelOccupants;
    bool halvexAnswers = true;
    // Requests of the second family seen: command and first data byte.
    QList<QByteArray> halvexRequests;
    // Request (unstuffed, without CRC) -> answer payload with status byte first,
    // consulted before the built-in tables.
    QHash<QByteArray, QByteArray> overrides;

    // Getters and setters of the terminals' channels, by (command byte << 8 |
    // channel number): the payload answered with status 0. Statuses queued for a
    // key (7: still in progress) answer first, one a request, without payload.
    QHash<int, QByteArray> channelAnswers;
    QHash<int, QList<quint8>> channelStatuses;
    // Channel requests answered from those tables: command, number, the rest.
    QList<QByteArray> channelRequests;

    // Answers lost on the radio: the nth request (from 1) of a level and command
    // is taken and left unanswered; every request of that kind counts, whatever
    // its address.
    void dropAnswer(quint8 level, quint8 command, int nth);
    // "LL-CC:N": level and command in hex, the request's number in decimal
    // ("86-61:2": the relay block's second search request).
    static bool dropFromText(const QString &text, quint8 *level, quint8 *command, int *nth);
    // Requests of a level and command seen so far, as the drops count them.
    int requestCount(quint8 level, quint8 command) const { return m_counts.value(level << 8 | command); }

    // The restart command (6F) hands the line to the boot loader only when armed.
    bool bootAfterRestart = false;
    // Outcomes of binding (63) and binding to an address (03 | class bits), one
    // a request: status byte first, then the payload (a characteristic for 0).
    // None left: 7, binding still running.
    QList<QByteArray> bindingOutcomes;
    // Router children bitmaps by (command byte 1C | class bits) << 8 | router number.
    QHash<int, QByteArray> routerChildren;
    // Status of the transfer (1A) and removal (1B) answers, one a request; none left: 0.
    QList<quint8> routerResults;
    // Status of the terminal removal answers (0E), one a request; none left: 0.
    QList<quint8> removalResults;
    // Memory clears (6E) answered; the clear empties busyChannels and deviceInfo.
    int memoryClears = 0;

    // A whole relay block of variant 0 (model 2, firmware 10.02) at address 1 with
    // three connected terminals, every output's configuration, a few scripts with
    // names, a comment and a short event log: what the runner presents.
    void presentRelayBlock();

    bool inBootLoader() const { return m_boot; }
    // The boot loader gives up on a transfer that stopped and restarts the application.
    void leaveBootLoader() { m_boot = false; }
    BootLoaderLogic &bootLoader() { return m_bootLogic; }
    // Unstuffed request frames seen, CRC included.
    const QList<QByteArray> &decodedRequests() const { return m_decoded; }

    // The block behind a mailbox instead of a port: one request as it goes on the
    // wire in, its answer as the block puts it on the wire out (empty: no answer).
    QByteArray answerTo(const QByteArray &wire);

    // Builds an answer frame as the device puts it on the wire.
    static QByteArray answerFrame(quint8 level, quint8 address, quint8 status, const QByteArray &payload,
                                  bool corruptCrc = false);
    static QByteArray halvexFrame(const QByteArray &data, bool corruptCrc = false);

protected:
    void processInput(QByteArray &input) override;

private:
    // Cuts the first complete request off input; false while incomplete.
    bool takeRequest(QByteArray &input, QByteArray *raw, QByteArray *plain);
    // Status byte and payload for a request; false: the request is not for us.
    bool handle(const QByteArray &plain, quint8 *status, QByteArray *payload);
    bool handleCoordinator(quint8 command, const QByteArray &args, quint8 *status, QByteArray *payload);
    bool handleChannel(quint8 command, const QByteArray &args, quint8 *status, QByteArray *payload);
    bool handleNetwork(quint8 command, const QByteArray &args, quint8 *status, QByteArray *payload);
    bool handleHalvex(quint8 command, const QByteArray &args, QByteArray *payload);
    bool handleRelay(quint8 flags, quint8 command, const QByteArray &args, quint8 *status, QByteArray *payload);
    // Counts the request; false when its answer is to be lost.
    bool countAndKeep(const QByteArray &plain);

    bool m_boot = false;
    BootLoaderLogic m_bootLogic;
    int m_logPosition = 0;
    QDateTime clockSetAt = QDateTime::currentDateTime();
    QList<QByteArray> m_decoded;
    QHash<int, int> m_counts;           // by level << 8 | command
    QHash<int, QList<int>> m_drops;     // numbers to leave unanswered, by the same key
};

} // namespace corvalde::sim
