#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "varnock/link/linkrecords.h"

// Frames between Varnock and a loop coordinator.
//
// Request (before stuffing):
//   0 C1 | 1 type 11 (12 for kinds 1, 3) | 2 coordinator address | 3 sequence (bits 0..2)
//   4 LEN = 2 + data | 5 CMD | 6 PARAM | 7.. data | CRC-16 of bytes 1..6+n, low byte first
// On the wire every byte after the first that is C0, C1 or C2 goes as C0, byte ^ C0,
// and one end byte C1 follows.
//
// Answer (after un-stuffing):
//   0 C2 | 1 type | 2 address | 3 sequence (bits 0..2 as sent) | 4 LEN 1..195
//   5 result | 6..4+LEN payload | CRC-16 of bytes 1..4+LEN, low byte first | end byte
// Inside an answer only C0 is special: C0 x stands for x ^ C0, also when the
// pair is split across two chunks.
class CoordinatorFrame
{
public:
    static constexpr quint8 kRequestStart = 0xC1;
    static constexpr quint8 kAnswerStart = 0xC2;
    static constexpr quint8 kEscape = 0xC0;
    static constexpr quint8 kEndByte = 0xC1;
    static constexpr quint8 kTypeCoordinator = 0x11;
    static constexpr quint8 kTypeById = 0x12;
    static constexpr quint8 kPollParam = 4;
    static constexpr quint8 kManualParam = 2;
    static constexpr quint8 kSequenceMask = 0x07;
    static constexpr int kMaxCommandData = kCommandDataSize;
    // LEN counts CMD, PARAM and the data in one byte.
    static constexpr int kMaxRequestData = 0xFF - 2;
    static constexpr int kMaxAnswerLength = 195;
    // An answer is complete with LEN + 8 bytes (the end byte included), so the
    // buffer holds that for the longest LEN the header check lets through.
    static constexpr int kAnswerOverhead = 8;
    static constexpr int kRxCapacity = kMaxAnswerLength + kAnswerOverhead;

    // Poll letters, sent as CMD with PARAM 4.
    static constexpr quint8 kProbe = 'o';
    static constexpr quint8 kRestart = 'r';
    static constexpr quint8 kInfo = 'a';
    static constexpr quint8 kDeviceList = 'b';
    static constexpr quint8 kDeviceInfo = 'c';
    static constexpr quint8 kMonitoring = 'i';
    static constexpr quint8 kPower = 'q';
    static constexpr quint8 kClock = 's';

    // Payload sizes below which an answer is not decoded.
    static constexpr int kMinInfoPayload = 13;
    static constexpr int kInfoRecordSize = 16;
    static constexpr int kMinDeviceInfoPayload = 12;
    static constexpr int kPowerPayload = 3;
    static constexpr int kClockPayload = 7;
    // Device flags kept by the link, one byte per loop address.
    static constexpr quint8 kDeviceListed = 0x01;
    static constexpr quint8 kDeviceRegistered = 0x02;

    static quint8 nextSequence(quint8 sequence)
    {
        return quint8((sequence & ~kSequenceMask) | ((sequence + 1) & kSequenceMask));
    }
};

// One request: what goes into the frame and what its answer is checked and
// decoded against.
struct CoordinatorRequest
{
    quint8 type = CoordinatorFrame::kTypeCoordinator;
    quint8 address = 0;   // byte 2: the coordinator, or the address being probed
    quint8 sequence = 0;  // only bits 0..2 are sent
    quint8 code = 0;
    quint8 param = CoordinatorFrame::kPollParam;
    QByteArray data;      // bytes from 7 on

    bool isCommand = false;
    commandToSend_t command;   // the command sent (isCommand)
    bool addressScan = false;  // 'a' while probing: any good answer means "found", nothing decoded
    bool firmwareMode = false; // 'r' / 'o' before a firmware transfer: nothing decoded

    static CoordinatorRequest poll(quint8 letter, quint8 address, quint8 sequence, quint8 deviceAddress = 0);
    // A kind above 4 gives a request that is not valid. Kind 4 sends the
    // command's own address (the link steps it through the registered devices);
    // data beyond 75 bytes are cut.
    static CoordinatorRequest fromCommand(const commandToSend_t &command, quint8 address, quint8 sequence);

    bool valid = true;
};

struct RequestFrame
{
    QByteArray plain;  // the unstuffed frame, CRC included
    QByteArray wire;   // stuffed and terminated
    QString logText;   // "C1110100...BECA (57600)"
};

// The answer being received for the exchange in progress.
struct AnswerReceiveState
{
    QByteArray rxBuffer = QByteArray(CoordinatorFrame::kRxCapacity, '\0');
    int rxLength = 0;
    bool frameStarted = false;
    bool escapePending = false;

    // Before each request is sent.
    void clear()
    {
        frameStarted = false;
        rxLength = 0;
    }
    QByteArray bytes() const { return rxBuffer.left(rxLength); }
};

// What the link keeps between answers for decoding them.
struct AnswerDecodeState
{
    // Every record is built in this one buffer: a byte that a path does not
    // set keeps the value of the record before.
    structSendMessageASH_t record;
    coordinatorInfo_t coordinatorInfo;
    quint8 deviceFlags[256] = {};
};

enum class AnswerCheck : int {
    Good = 0,       // checked and decoded; what follows is the link's decision
    Incomplete = 3, // wait for more bytes
    Bad = 4,        // ends the exchange as if it had timed out
};

struct ParsedAnswer
{
    AnswerCheck check = AnswerCheck::Incomplete;
    QString receivedText; // Good: bytes 0..6+LEN in upper-case hex
    QString errorText;    // Bad: "Ошибка приема: " and the bytes received
    // The received text again as a manual packet, to go out before
    // records[manualTextBefore] (after all records when that is past the end).
    QString manualText;
    int manualTextBefore = -1;

    quint8 result = 0;    // answer byte 5
    QByteArray payload;
    bool accepted = false; // the request's decoding condition held

    // Results by request; what was not decoded stays unset.
    bool coordinatorInfoUpdated = false; // 'a': decode.coordinatorInfo holds it
    bool deviceListUpdated = false;      // 'b': decode.deviceFlags hold it
    bool deviceInfoValid = false;        // 'c'
    deviceInformation_t deviceInfo;
    bool statusValid = false;            // 'i'
    quint8 coordStatus = 0;
    QList<structSendMessageASH_t> records; // q / s / command answer / event records, in order
};

// Stuffed and terminated wire bytes of a request, with its log text; all
// empty for data of more than kMaxRequestData bytes, which LEN cannot count.
RequestFrame buildRequest(const CoordinatorRequest &request, qint32 baudRate);
// Appends one data chunk (status 3 of the port owner) to the answer.
void takeAnswerChunk(AnswerReceiveState &state, const QByteArray &chunk);
// Checks the answer received so far against the request and decodes it.
// Debug lines "Error stack" / "Error CRC" name a failed header or CRC check.
ParsedAnswer parseAnswer(AnswerReceiveState &state, const CoordinatorRequest &request, AnswerDecodeState &decode);
// Event records of an 'i' payload from byte 1 on, each with kind 5.
QList<structSendMessageASH_t> decodeEventRecords(const QByteArray &payload, structSendMessageASH_t &record);

// Upper-case hex digits without separators.
QString frameHexText(const QByteArray &bytes);
// "Ошибка приема: " and the bytes received, for a bad answer.
QString receiveErrorText(const QByteArray &bytes);
