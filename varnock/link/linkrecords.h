#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QPointer>
#include <QString>
#include <QAction>
#include <QStandardItemModel>

#include <cstring>
#include <type_traits>

// The records that Varnock's objects pass between the GUI, serial and log
// threads. Records without Qt members are byte images of coordinator data:
// packed, little-endian multi-byte fields, byte positions as on the wire, so
// they are filled by copying answer bytes and copied into request bytes.
// Records with Qt members are ordinary structs.

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the byte-image records mirror little-endian coordinator data");

// Link results carried in a record's result byte besides the coordinator's own 0..10.
constexpr quint8 kResultUnknownKind = 0x0B;
constexpr quint8 kResultReplaced = 0xFD;
constexpr quint8 kResultAborted = 0xFE;
constexpr quint8 kResultNoAnswer = 0xFF;

constexpr int kCommandDataSize = 75;
constexpr int kRecordDataSize = 85;
constexpr int kLoopAddressMax = 250;

// One request for the serial-port owner.
struct sendMessageInfo_t
{
    quint8 reopenPort = 0;      // 1: close and reopen before writing, for this request only
    quint32 tag = 0;            // sequence & 7, copied back into the answer
    QString portName;
    qint32 baudRate = 57600;
    quint16 answerTimeout = 0;  // ms; 0: no answer awaited
    QByteArray frame;           // wire bytes, already stuffed and terminated
};

// The port owner's report on a request.
struct answerMessageInfo_t
{
    enum Status : quint8 { NotSent = 0, TimedOut = 1, PortError = 2, DataChunk = 3 };
    quint32 tag = 0;
    quint8 status = NotSent;
    QByteArray data;            // status 3 only
};

#pragma pack(push, 1)

// One command for the link.
struct commandToSend_t
{
    quint8 kind = 0;     // 0..4; above 4 is rejected with kResultUnknownKind
    quint8 code = 0;
    quint8 param = 0;
    quint8 address = 0;  // kind 2; kind 4: the address being served
    quint32 value = 0;   // kind 3: device ID
    quint8 length = 0;   // at most kCommandDataSize
    quint8 data[kCommandDataSize] = {};
};

// One decoded answer, event record or link report.
struct structSendMessageASH_t
{
    static constexpr quint8 kLongForm = 0x80;
    static constexpr quint8 kDataCountMask = 0x1F;
    static constexpr quint8 kFlagPendingAnswer = 0x01;

    quint8 kind = 0;           // 0..4 as the command; 0 for q/s polls; 5 unsolicited
    quint8 code = 0;
    quint8 param = 0;
    quint8 address = 0;
    quint8 flags = 0;          // bit 0: the answer to the pending command
    quint8 received = 0;       // command answers: data bytes after the result, at most 85
    quint8 header = 0;         // bits 0..4: count in data; bit 7: long form (recordId)
    quint8 recordAddress = 0;  // long form: byte 0 of recordId
    quint8 recordIdHigh[3] = {};
    quint8 recordCode = 0;
    quint8 recordParam = 0;
    quint8 result = 0;
    quint8 data[kRecordDataSize] = {};

    // The 32-bit device ID of a long-form record, over recordAddress and the
    // three bytes after it.
    quint32 recordId() const
    {
        return quint32(recordAddress) | quint32(recordIdHigh[0]) << 8 | quint32(recordIdHigh[1]) << 16
               | quint32(recordIdHigh[2]) << 24;
    }
    void setRecordId(quint32 id)
    {
        recordAddress = quint8(id);
        recordIdHigh[0] = quint8(id >> 8);
        recordIdHigh[1] = quint8(id >> 16);
        recordIdHigh[2] = quint8(id >> 24);
    }
    int dataCount() const { return header & kDataCountMask; }
};

// Coordinator information: the first 16 data bytes of an 'a' answer.
struct coordinatorInfo_t
{
    static constexpr quint16 kNoStatusPollsVersion = 0xFF19;

    quint32 id = 0;
    quint16 version = 0;
    quint8 month = 0;
    quint8 year = 0;
    quint8 systemType = 0;   // 0 Morvane, 1 Pellan
    quint32 configCRC32 = 0;
    quint8 loopBoard = 0;
    quint16 loopVersion = 0;
};

// The coordinator status byte (data byte 0 of an 'i' answer).
struct coordStatus_t
{
    quint8 commandRunning : 1;
    quint8 opened : 1;
    quint8 initializing : 1;
    quint8 reserved3 : 1;
    quint8 loopPowerFault : 1;
    quint8 ringBreak : 1;
    quint8 shortCircuit1 : 1;
    quint8 shortCircuit2 : 1;

    coordStatus_t()
        : commandRunning(0), opened(0), initializing(0), reserved3(0), loopPowerFault(0), ringBreak(0),
          shortCircuit1(0), shortCircuit2(0)
    {
    }
};

// The full status word of a code-112 record: the status byte, then this high byte.
struct fullStatusDevice_t
{
    coordStatus_t status;
    quint8 backupPowerFault : 1;
    quint8 mainPowerFault : 1;
    quint8 criticalFault : 1;
    quint8 clockBatteryFault : 1;
    quint8 clockFault : 1;
    quint8 journalFault : 1;
    quint8 timeInvalid : 1;
    quint8 reserved15 : 1;

    fullStatusDevice_t()
        : backupPowerFault(0), mainPowerFault(0), criticalFault(0), clockBatteryFault(0), clockFault(0),
          journalFault(0), timeInvalid(0), reserved15(0)
    {
    }
};

// Which parts of a coordinator window are disabled.
struct flagsCoordDisable_t
{
    quint8 connection : 2;   // 0 normal, 1 error, 2 checking
    quint8 deviceListReset : 1;
    quint8 initializing : 1;
    quint8 commandRunning : 1;
    quint8 commandParam3 : 1;
    quint8 interfaceDisabled : 1;
    quint8 reserved7 : 1;

    flagsCoordDisable_t()
        : connection(0), deviceListReset(0), initializing(0), commandRunning(0), commandParam3(0),
          interfaceDisabled(0), reserved7(0)
    {
    }
};

// One loop device: data bytes 0..11 of a 'c' answer or a registration record.
struct deviceInformation_t
{
    quint8 address = 0;   // 0xFF: a registration entry without address
    quint8 model = 0;
    quint32 id = 0;
    quint16 version = 0;
    quint8 month = 0;
    quint8 year = 0;
    quint8 features = 0;  // bit 7 isolator, bit 6 light, bit 5 sound
    quint8 channels = 0;  // bit n: channel n + 1 in use
};

// Supply voltages in tenths of a volt (code-113 record).
struct reportPowerRele_t
{
    quint8 mainVoltage = 0;
    quint8 backupVoltage = 0;
    quint8 clockBatteryVoltage = 0;
};

// Date and time (code-115 record and command 115): BCD except the weekday.
struct dateTimeRele_t
{
    quint8 second = 0;
    quint8 minute = 0;
    quint8 hour = 0;
    quint8 day = 0;
    quint8 weekday = 0;   // binary, 0 Sunday .. 6 Saturday
    quint8 month = 0;
    quint8 year = 0;      // years after 2000

    static dateTimeRele_t fromDateTime(const QDateTime &time);
    // Invalid when a field is no valid BCD date or time.
    QDateTime toDateTime() const;
};

// One event script of one relay output.
struct eventScriptInfo_t
{
    quint8 event = 0;              // 0: empty slot
    quint8 addressMask[32] = {};   // loop address n: bit (n-1)%8 of byte (n-1)/8
    quint8 modelMask[8] = {};      // model m: bit m%8 of byte m/8
    quint8 reserved[23] = {};      // carried as read

    bool hasAddress(int address) const;
    void setAddress(int address, bool on = true);
    bool hasModel(int model) const;
    void setModel(int model, bool on = true);
};

// One record of the coordinator's event log (code-116 record with result 7).
struct logReleEvent_t
{
    quint8 type = 0;
    quint8 second = 0;
    quint8 minute = 0;
    quint8 hour = 0;
    quint8 day = 0;
    quint8 month = 0;
    quint8 year = 0;
    quint8 body[9] = {};
};

// A registration request from the registration dialog.
struct registrationSet_t
{
    quint8 mode = 0;
    quint8 address = 0;
    quint32 id = 0;
    quint8 model = 0xFF;   // 0xFF: any model
};

// Data between a device settings dialog and its device-model object.
struct dataDeviceDialog_t
{
    quint8 length = 0;     // 0..16
    quint8 data[16] = {};
};

// Settings of model 3.
struct greltASettingsData_t
{
    quint8 mechLimit = 0;
    quint8 electrLimit = 0;
    quint8 hammerLimit = 0;
    quint8 angleLimit = 0;
};

#pragma pack(pop)

static_assert(sizeof(commandToSend_t) == 84, "commandToSend_t layout");
static_assert(sizeof(structSendMessageASH_t) == 99, "structSendMessageASH_t layout");
static_assert(sizeof(coordinatorInfo_t) == 16, "coordinatorInfo_t layout");
static_assert(sizeof(coordStatus_t) == 1, "coordStatus_t layout");
static_assert(sizeof(fullStatusDevice_t) == 2, "fullStatusDevice_t layout");
static_assert(sizeof(flagsCoordDisable_t) == 1, "flagsCoordDisable_t layout");
static_assert(sizeof(deviceInformation_t) == 12, "deviceInformation_t layout");
static_assert(sizeof(reportPowerRele_t) == 3, "reportPowerRele_t layout");
static_assert(sizeof(dateTimeRele_t) == 7, "dateTimeRele_t layout");
static_assert(sizeof(eventScriptInfo_t) == 64, "eventScriptInfo_t layout");
static_assert(sizeof(logReleEvent_t) == 16, "logReleEvent_t layout");
static_assert(sizeof(registrationSet_t) == 7, "registrationSet_t layout");
static_assert(sizeof(dataDeviceDialog_t) == 17, "dataDeviceDialog_t layout");
static_assert(sizeof(greltASettingsData_t) == 4, "greltASettingsData_t layout");

// Start of a firmware transfer.
struct startUdateFirmware_t
{
    quint8 toCoordinator : 1;   // 1: the coordinator itself ('r' first); 0: the loop board ('o' first)
    quint8 imageKind = 0;       // 0 any, 1 coordinator image, 2 loop-board image
    QString fileName;

    startUdateFirmware_t() : toCoordinator(0) {}
};

// Opens the registration dialog.
struct infoRegistrationDialog_t
{
    quint8 address = 0;
    QList<quint8> modelCodes;
    QList<QString> modelNames;
};

// Context-menu content a device-model object prepares for a device table.
struct addMenuRequested_t
{
    struct Submenu
    {
        QString title;
        quint8 number = 0;
        quint8 parent = 0;
    };
    struct Action
    {
        quint8 submenu = 0;  // 0: top level
        QPointer<QAction> action;
    };
    QList<Submenu> submenus;
    QList<Action> actions;
};

// A relay configuration: 8 outputs of 8 scripts, one configuration byte per
// output (bit 0: inverted).
struct relayConfiguration_t
{
    static constexpr int kOutputs = 8;
    static constexpr int kScripts = 8;

    eventScriptInfo_t scripts[kOutputs][kScripts];
    quint8 outputConfig[kOutputs] = {};

    // What the dialog's "По умолчанию" button puts in.
    static relayConfiguration_t factoryDefaults();
};

// Byte images of the packed records.
template <typename T>
QByteArray recordBytes(const T &record)
{
    static_assert(std::is_trivially_copyable<T>::value, "byte-image records only");
    return QByteArray(reinterpret_cast<const char *>(&record), int(sizeof(T)));
}

// Copies at most sizeof(T) bytes from bytes[from..] over the record; the
// bytes not covered keep their values. Returns the count copied.
template <typename T>
int copyIntoRecord(T &record, const QByteArray &bytes, int from = 0)
{
    static_assert(std::is_trivially_copyable<T>::value, "byte-image records only");
    if (from < 0 || from >= bytes.size())
        return 0;
    const int count = qMin(int(sizeof(T)), bytes.size() - from);
    std::memcpy(reinterpret_cast<char *>(&record), bytes.constData() + from, size_t(count));
    return count;
}

template <typename T>
T recordFromBytes(const QByteArray &bytes, int from = 0)
{
    T record;
    copyIntoRecord(record, bytes, from);
    return record;
}

// Month and year of manufacture as "MM.YY", or "XX.XX" outside 1..12 / 0..99.
QString manufactureDateText(quint8 month, quint8 year);
// Tenths of a volt as "12,3 V".
QString voltageText(quint8 tenths);
// Version as four hex digits, high byte first ("0140").
QString versionText(quint16 version);

// Registers every record under its own name, and the lists and guarded models
// the link's signals carry. Call once before any worker or window is created.
void registerLinkRecords();

Q_DECLARE_METATYPE(sendMessageInfo_t)
Q_DECLARE_METATYPE(answerMessageInfo_t)
Q_DECLARE_METATYPE(commandToSend_t)
Q_DECLARE_METATYPE(structSendMessageASH_t)
Q_DECLARE_METATYPE(coordinatorInfo_t)
Q_DECLARE_METATYPE(coordStatus_t)
Q_DECLARE_METATYPE(fullStatusDevice_t)
Q_DECLARE_METATYPE(flagsCoordDisable_t)
Q_DECLARE_METATYPE(deviceInformation_t)
Q_DECLARE_METATYPE(reportPowerRele_t)
Q_DECLARE_METATYPE(dateTimeRele_t)
Q_DECLARE_METATYPE(eventScriptInfo_t)
Q_DECLARE_METATYPE(logReleEvent_t)
Q_DECLARE_METATYPE(startUdateFirmware_t)
Q_DECLARE_METATYPE(infoRegistrationDialog_t)
Q_DECLARE_METATYPE(registrationSet_t)
Q_DECLARE_METATYPE(addMenuRequested_t)
Q_DECLARE_METATYPE(dataDeviceDialog_t)
Q_DECLARE_METATYPE(greltASettingsData_t)
Q_DECLARE_METATYPE(QPointer<QStandardItemModel>)
