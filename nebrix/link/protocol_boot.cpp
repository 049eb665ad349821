/*
 * Turns a firmware image into a queue of boot loader frames and maps the loader's status bytes to
 * answer states. setImage builds the whole queue at once: start, header, numbered blocks, finish.
 * takeNext then hands the frames out from the front.
 */
#include "nebrix/link/protocol_boot.h"

#include "common/core/bootframe.h"
#include "nebrix/link/answer_frame.h"

protocol_boot::protocol_boot(QObject *parent) : QObject(parent) {}

void protocol_boot::setImage(const QByteArray &newImage)
{
    // The old image goes even when the new one is too short, while the queue keeps its frames.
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
    // The type stays 0, so Transmitter::parseAnswer goes by this boot command to choose the
    // loader's parser.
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
    // An image of 258 bytes gives blocks 0 and 1 with 128 bytes each, from positions 2 and 130,
    // then block 2 with its number alone.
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
    // QList::takeFirst needs a non-empty list, hence the test above.
    return queue.takeFirst();
}

message protocol_boot::parseAnswer(message mess)
{
    return AnswerFrame::parseAnswer(mess, {{0x00, AnswerState::Accepted},
                                           {0xE0, AnswerState::Accepted},
                                           {0x02, AnswerState::Complete},
                                           {0x01, AnswerState::WriteError},
                                           {0xE3, AnswerState::WriteError}});
}
