#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QtGlobal>

// message::errorCode: what the answer parser made of the bytes received.
enum class AnswerError : qint32 {
    None = 0,        // a complete frame with a correct CRC
    NoBytes = 1,
    NoStart = 2,     // no 0xFA where a frame may start
    Incomplete = 3,  // LEN or the frame's last byte not received yet
    ShortLength = 4, // LEN below 3
    BadCrc = 5,
    NotParsed = 6,
};

// message::state: the status byte of a correct answer.
enum class AnswerState : qint32 {
    Accepted = 0,   // 0x00 or 0xE0
    Complete = 1,   // boot loader 0x02: programming complete
    WriteError = 2, // boot loader 0x01 or 0xE3
    Refused = 3,    // device 0x01 or 0xE1
    Other = 4,      // any other status; also a record not parsed correctly
};

// One request to the fog generator or its boot loader and, once it has ended,
// its answer. A plain value: copies in different threads never share state.
class message
{
public:
    message() = default;

    // Fields 1 to 10; time-out, priority and the two times take no part, so
    // one request queued twice is a duplicate whatever its priority.
    bool operator==(const message &other) const;
    bool operator!=(const message &other) const { return !(*this == other); }

    void setRequest(const QByteArray &bytes) { request = bytes; }
    QByteArray getRequest() const { return request; }
    bool isRequestEmpty() const { return request.isEmpty(); }

    void appendAnswer(const QByteArray &bytes) { answer.append(bytes); }
    QByteArray getAnswer() const { return answer; }

    void setState(qint32 s) { state = s; }
    qint32 getState() const { return state; }

    // Appends answer bytes [from, to) to the data; positions past the answer are not read.
    void extractData(quint16 from, quint16 to);
    QByteArray getData() const { return data; }

    void setBootCommand(qint32 c) { bootCommand = c; }
    qint32 getBootCommand() const { return bootCommand; }

    void setType(qint32 t) { type = t; }
    qint32 getType() const { return type; }

    void setError(qint32 e) { errorCode = e; }
    qint32 getError() const { return errorCode; }
    bool isAnswerOk() const { return errorCode == qint32(AnswerError::None); }

    void setNoAnswer() { noAnswer = true; }
    bool isNoAnswer() const { return noAnswer; }
    void setPortError() { portError = true; }
    bool isPortError() const { return portError; }

    // Readies a finished record to be sent again: outcome cleared, one more try counted.
    void resetForRetry();
    quint8 getTryCount() const { return tryCount; }

    void setPriority(quint8 p) { priority = p; }
    quint8 getPriority() const { return priority; }
    void setTimeout(quint16 ms) { timeout = ms; }
    quint16 getTimeout() const { return timeout; }

    void setSendTime(quint32 t) { sendTime = t; }
    quint32 getSendTime() const { return sendTime; }
    void setAnswerTime(quint32 t) { answerTime = t; }
    quint32 getAnswerTime() const { return answerTime; }

private:
    QByteArray request;
    QByteArray answer;
    qint32 bootCommand = 0;
    qint32 type = 0;
    qint32 state = qint32(AnswerState::Other);
    QByteArray data;
    bool noAnswer = false;
    bool portError = false;
    qint32 errorCode = qint32(AnswerError::NotParsed);
    quint8 tryCount = 1;
    quint16 timeout = 1000;
    quint8 priority = 100;
    quint32 sendTime = 0;   // local time counted as UTC, seconds
    quint32 answerTime = 0; // the same scale
};

Q_DECLARE_METATYPE(message)

// Registers the records the link hands between threads ("message"); main and
// the tests call it once before the first queued connection.
void registerLinkTypes();
