#include "nebrix/link/protocol_boot.h"

#include "common/core/bootframe.h"
#include "common/core/crc16.h"
#include "nebrix/link/answer_frame.h"

protocol_boot::protocol_boot(QObject *parent) : QObject(parent) {}

void protocol_boot::setImage(const QByteArray &newImage)
{
    image.clear();
    if (newImage.size() <= 2)
        return;
    image = newImage;
    buildQueue();
}

message protocol_boot::frame(qint32 bootCommand, quint8 command, const QByteArray &payload)
{
    message m;
    m.setRequest(corvalde::buildBootFrame(command, payload));
    m.setBootCommand(bootCommand);
    m.setTimeout(kFrameTimeout);
    m.setPriority(kFramePriority);
    return m;
}

void protocol_boot::buildQueue()
{
    queue.clear();
    position = 0;
    queue.append(frame(Boot_Start, 2));
    queue.append(frame(Boot_Header, 4, image.left(2)));
    position = 2;
    // The last block is always shorter than 128 bytes, empty when the rest
    // of the image is a whole number of blocks.
    quint8 block = 0;
    for (;;) {
        const int n = position + kBlockSize < image.size() ? kBlockSize : image.size() - position;
        const QByteArray payload = QByteArray(1, char(block)) + image.mid(position, n);
        const bool last = n < kBlockSize;
        queue.append(frame(last ? Boot_LastBlock : Boot_Block, 5, payload));
        position += n;
        ++block;
        if (last)
            break;
    }
    queue.append(frame(Boot_Finish, 1));
}

message protocol_boot::takeNext()
{
    if (queue.isEmpty())
        return message();
    return queue.takeFirst();
}

quint16 protocol_boot::crc16(const QByteArray &frame)
{
    return corvalde::crc16(frame, 1, frame.size());
}

bool protocol_boot::checkCrc(const QByteArray &bytes, quint8 from, quint8 to, quint16 expected)
{
    return corvalde::crc16(bytes, int(from), int(to)) == expected;
}

message protocol_boot::parseAnswer(message mess)
{
    const int status = parseAnswerFrame(mess, kLengthBytes);
    switch (status) {
    case -1:
        break;
    case 0x00:
    case 0xE0:
        mess.setState(qint32(AnswerState::Accepted));
        break;
    case 0x02:
        mess.setState(qint32(AnswerState::Complete));
        break;
    case 0x01:
    case 0xE3:
        mess.setState(qint32(AnswerState::WriteError));
        break;
    default:
        mess.setState(qint32(AnswerState::Other));
        break;
    }
    return mess;
}
