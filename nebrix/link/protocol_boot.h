#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>

#include "common/core/answerlimit.h"
#include "nebrix/link/answer_frame.h"
#include "nebrix/link/message.h"

// Cuts a firmware image into the boot loader's frames, in the order they are
// sent, and parses the loader's answers. Frames: 0xFA, LEN (one byte: command
// + payload + CRC), command, payload, CRC-16 low byte first over LEN .. payload.
class protocol_boot : public QObject, public AnswerFrame<1>
{
    Q_OBJECT
public:
    static constexpr int kBlockSize = 128;
    static constexpr quint16 kFrameTimeout = 1500; // ms
    static constexpr quint8 kFramePriority = 90;

    // message::bootCommand of each frame; 1, 2 and 4 are also the command bytes.
    enum BootCommand : qint32 {
        Boot_Finish = 1,
        Boot_Start = 2,
        Boot_Header = 4,  // the image's first two bytes
        Boot_Block = 5,   // a full block of 128 bytes
        Boot_LastBlock = 6, // command 5 with 0 to 127 bytes, always the last block
    };

    // The loader answers every frame with its status byte alone.
    static constexpr int kAnswerData = 0;
    // The most bytes that can come for the answer to a frame: a few bytes
    // before it and the status frame.
    static constexpr corvalde::AnswerLimit answerLimit() { return answerFrameLimit(kLengthBytes, kAnswerData); }

    explicit protocol_boot(QObject *parent = nullptr);

    // An image of more than 2 bytes replaces the queue; a shorter one leaves it as it was.
    void setImage(const QByteArray &image);
    int blockCount() const { return queue.size(); }
    bool hasBlocks() const { return !queue.isEmpty(); }
    // The next frame to send; a default record (empty request) when none is left.
    message takeNext();

    // The loader's status bytes: 0x00 and 0xE0 accepted, 0x02 programming
    // complete, 0x01 and 0xE3 a write error.
    static message parseAnswer(message mess);

private:
    void buildQueue();
    static message frame(qint32 bootCommand, quint8 command, const QByteArray &payload = QByteArray());

    QByteArray image;
    QList<message> queue;
    qint32 position = 0;
};
