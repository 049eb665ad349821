#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>

#include "testing/sim/boot/bootloadersim.h"
#include "testing/sim/loop/loopfoggenerator.h"
#include "testing/sim/simdevice.h"

namespace corvalde::sim {

// A loop coordinator of the wired addressable ring.
// Request: C1 type address sequence LEN CMD PARAM data CRC, stuffed after the
// first byte (C0, C1, C2 travel as C0, byte - C0), then an end byte C1.
// Answer: C2 type address sequence LEN result payload CRC, stuffed alike, then
// an end byte C1. Type, address and sequence are echoed. The CRC runs from
// byte 1 to the last payload byte. A damaged request gets no answer.
class LoopCoordinatorSim : public SimDevice
{
    Q_OBJECT
public:
    static constexpr quint8 kResultDone = 0;
    // Invalid parameters: what the device answers when it cannot, a command
    // short of its bytes too.
    static constexpr quint8 kResultFailed = 1;
    static constexpr quint8 kResultRefused = 5;  // registration refused, a detail byte follows
    static constexpr quint8 kResultStarted = 7;  // records follow through the next 'i' answers
    static constexpr quint8 kResultWrongAddress = 8;
    static constexpr quint8 kResultNotDone = 9;
    // Details of a refused registration.
    static constexpr quint8 kRefusedTimeout = 1;
    static constexpr quint8 kRefusedOtherModel = 3;
    static constexpr quint8 kRefusedAddressTaken = 5;
    static constexpr quint8 kPollParam = 4;
    static constexpr quint8 kDeviceStatusCode = 1; // device status record of an 'i' answer

    explicit LoopCoordinatorSim(QObject *parent = nullptr);

    quint8 coordinatorAddress = 1;
    // Further coordinators on the same loop; they answer from the same tables.
    QList<quint8> otherCoordinators;
    // 'a': serial 123456, version 0140, made 05.23, Morvane, registration CRC,
    // loop board 1 at version 0102.
    QByteArray coordinatorRecord = QByteArray::fromHex("40e20100400105170078563412010201");
    // Loop devices by address: 12-byte records (address, model, ID, version,
    // month, year, features, channels). 'b' lists them, 'c' reads one.
    QMap<quint8, QByteArray> devices;
    quint8 status = 0x00;                                   // 'i' byte 0
    // Event records waiting for the next 'i' (header byte, then its body);
    // each is handed over once.
    QList<QByteArray> pendingEvents;
    QByteArray voltages = QByteArray::fromHex("78051f");    // 'q': 12,0 V, 0,5 V, 3,1 V
    QByteArray clock = QByteArray::fromHex("58592331000324"); // 's': Sun 31.03.24 23:59:58
    // Fixed answers by command code (result byte, then the payload), ahead of
    // the coordinator's own handling: refusals are made this way, such as
    // "0505" (registration refused, address taken) or "09" (not done).
    // Codes neither listed nor handled get result 0 and no payload.
    QHash<quint8, QByteArray> commandAnswers;

    // What the commands of the command layer work on.
    // Devices that may be registered (12-byte records as in devices; address
    // FF when they have none): 99 lists them, 100 registers one of them, 2
    // puts a registered one back here.
    QList<QByteArray> waitingDevices;
    // Status bytes each device reports after 106 (15 zero bytes when not set).
    QMap<quint8, QByteArray> deviceStates;
    // Detailed settings of a shock detector by address (4 bytes): 81 answers
    // its settings byte (status byte 4 shifted right by one) and them, 80
    // with 5 bytes stores them and sets step 0; 80 with 1 byte sets the byte.
    QMap<quint8, QByteArray> shockSettings;
    // Supply voltage of a device in tenths of a volt (command 3).
    QMap<quint8, quint8> deviceVoltages;
    quint8 defaultDeviceVoltage = 123;
    QByteArray fullStatus = QByteArray(2, '\0');                // 112: status byte, high byte
    // The coordinator's event log, 16-byte records: 116 reads it, 117 clears it.
    QList<QByteArray> eventLog;
    // Relay configuration: 8 outputs of 8 scripts of 64 bytes, a configuration byte per output.
    static constexpr int kRelayOutputs = 8;
    static constexpr int kRelayScripts = 8;
    static constexpr int kScriptSize = 64;
    QByteArray relayScripts[kRelayOutputs][kRelayScripts];
    quint8 relayConfig[kRelayOutputs] = {};
    // Sounders (model 17) and output blocks (model 19): the data of the last
    // 81 each took, and each block's configuration (channels 1 to 4 as
    // configuration byte, time byte, then the common byte) that 82 to 85
    // write and read; a block without an entry starts from defaultOutputConfig.
    QMap<quint8, QByteArray> outputModes;
    QMap<quint8, QByteArray> outputConfig;
    QByteArray defaultOutputConfig = QByteArray::fromHex("191ec505ff00010260");
    // Fog generators (model 6) by address: they answer 80 to 95 from their store.
    QMap<quint8, LoopFogGenerator> fogGenerators;

    // A device status record (code 1) of a loop device for the next 'i':
    // short form, header, address, code 1, parameter 0, result 0, the status bytes.
    void queueDeviceStatus(quint8 address, const QByteArray &status);
    // A coordinator record for the next 'i': short form, address 0.
    void queueRecord(quint8 code, quint8 param, quint8 result, const QByteArray &data = QByteArray());

    // Which restart request hands the line to the boot loader: 'r' (the
    // coordinator's own) or 'o' (a loop board's); the request is answered first.
    enum class FirmwareMode { None, Coordinator, LoopBoard };
    FirmwareMode firmwareMode = FirmwareMode::None;
    BootLoaderLogic &bootLoader() { return m_boot; }
    bool inBootLoader() const { return m_inBoot; }
    // The boot loader as a loop board's: identifies itself with its header
    // and completes on the first short block.
    void presentLoopBoardLoader();

    // Unstuffed requests that passed the CRC check, CRC included.
    const QList<QByteArray> &decodedRequests() const { return m_decoded; }
    // A request to refresh the states of all devices (command 106, parameters
    // 10 to 19), and how many of them the coordinator at this address took.
    static bool isStateRefresh(const QByteArray &request);
    int stateRefreshes(quint8 coordinator) const;
    int restarts() const { return m_restarts; }

    // An answer as the device puts it on the wire.
    static QByteArray answerFrame(quint8 type, quint8 address, quint8 sequence, quint8 result,
                                  const QByteArray &payload, bool corruptCrc = false);
    // Stuffs everything after the first byte.
    static QByteArray stuff(const QByteArray &plain);

protected:
    void processInput(QByteArray &input) override;

private:
    // Cuts the first request off input; false while none is complete.
    // *plain stays empty for a frame that fails its length or CRC check.
    bool takeRequest(QByteArray &input, QByteArray *raw, QByteArray *plain);
    // Result byte and payload; false: no answer.
    bool handle(const QByteArray &plain, quint8 *result, QByteArray *payload);
    // The coordinator's own handling of a command; false when it has none.
    bool handleCommand(quint8 type, quint8 code, quint8 param, const QByteArray &data, quint8 *result,
                       QByteArray *payload);
    bool registerDevice(const QByteArray &data, quint8 *result, QByteArray *payload);
    // 81 to 85 for a sounder or an output block; false for any other device.
    bool handleOutputCommand(quint8 code, const QByteArray &data, quint8 *result, QByteArray *payload);
    // 80 to 95 for a fog generator; false for any other device.
    bool handleFogCommand(quint8 code, const QByteArray &data, quint8 *result, QByteArray *payload);
    QByteArray deviceBitmap() const;
    QByteArray takeEvents();

    bool isCoordinator(quint8 address) const;
    // The boot loader's frames; false when the line went back to the application.
    bool processBootInput(QByteArray &input);

    QList<QByteArray> m_decoded;
    int m_restarts = 0;
    BootLoaderLogic m_boot;
    bool m_inBoot = false;
};

} // namespace corvalde::sim
