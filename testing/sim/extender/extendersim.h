#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>

#include "testing/sim/simdevice.h"

namespace corvalde::sim {

// A panel in front of a radio extender. Until the panel gets "X" it echoes
// every "H" (after echoDelayMs) and drops anything else; from then on it
// passes bytes through to the extender, which takes requests
//   FF 55 address(2) n sequence(2) command data[n] CRC(2)
// and answers
//   AA address(2) n sequence(2) command data[n] CRC(2)
// with CRC-16/ARC over the bytes as sent and the command and data XORed with
// the CRC's high byte so far. Acknowledgements (command 0) get no answer;
// event records stay in the poll answer until one is acknowledged.
class ExtenderSim : public SimDevice
{
    Q_OBJECT
public:
    struct Request
    {
        QByteArray raw;
        quint16 address = 0;
        quint16 sequence = 0;
        quint8 command = 0;
        QByteArray data; // un-whitened
        bool crcOk = false;
    };

    struct Device
    {
        quint8 type = 0;
        quint8 state5 = 0;
        quint8 state6 = 0;
    };

    // Operation status bytes.
    static constexpr quint8 kNoOperation = 0;
    static constexpr quint8 kNewOperation = 1;
    static constexpr quint8 kInProgress = 2;
    static constexpr quint8 kDone = 3;
    static constexpr int kMaxRecordsPerAnswer = 11;

    explicit ExtenderSim(QObject *parent = nullptr) : SimDevice(parent) {}

    // Panel.
    bool passThrough = false;
    bool panelEchoes = true;
    int echoDelayMs = 20; // the tool clears its input right after "H"
    QByteArray panelBytes; // what the panel itself took

    // Extender.
    QMap<int, Device> devices;     // registered radio devices by number
    QList<QByteArray> events;      // records waiting for a poll answer
    QByteArray answerNoise;        // line noise sent before every answer
    int progressAnswers = 1;       // "in progress" answers before an operation ends
    quint8 finalStatus = kDone;    // status that ends the next operation
    quint8 addedNumber = 7;        // number and type the next added device gets
    quint8 addedType = 32;
    QList<Request> decodedRequests; // every request frame, acknowledgements included

    int acknowledgements() const;
    // Queues a 0x31 record for every registered device, as after registering the controller.
    void listDevices();

    // Frame tables, independent of the tool's code.
    static quint16 crcArc(const QByteArray &bytes, quint16 crc = 0);
    static QByteArray requestFrame(quint16 address, quint16 sequence, quint8 command, const QByteArray &data);
    static QByteArray answerFrame(quint16 address, quint16 sequence, quint8 command, const QByteArray &data,
                                  bool corruptCrc = false);
    static QByteArray stateRecord(quint8 type, quint8 number, quint8 state5, quint8 state6);
    // Cuts the first request off input (bytes before FF 55 are dropped); false while incomplete.
    static bool takeRequest(QByteArray &input, Request *request);

protected:
    void processInput(QByteArray &input) override;

private:
    QByteArray answerTo(const Request &r);
    QByteArray operationAnswer(const Request &r);

    QList<QByteArray> m_unacknowledged; // records of the last poll answer
    quint8 m_operation = 0;
    quint8 m_operationDevice = 0;
    int m_progress = 0;
};

} // namespace corvalde::sim
