/*
 * Runs a firmware load as a list of prepared frames and an index into it. start() fills the list
 * with three identification frames; once those are answered, buildWritingPhase() replaces it with
 * the header, the data blocks and the closing frame. The caller sends next(), passes the answered
 * message to handleMessage() and reads the verdict from queueState(). The index moves on for
 * Continue, stays for Repeat and jumps past the end on a stop, so hasNext() then turns false.
 */
#include "schemix/engine/bootloaderqueue.h"

#include <QLoggingCategory>

#include "schemix/engine/commandcodes.h"

Q_LOGGING_CATEGORY(lcBootQueue, "cc.BootloaderQueue")

namespace cc {

namespace {
constexpr quint8 kStart = 0xFA;
constexpr quint8 kCloseCommand = 1;
constexpr quint8 kReadIdCommand = 3;
constexpr quint8 kHeaderCommand = 4;
constexpr quint8 kBlockCommand = 5;
constexpr quint8 kStatusBusy = 13;
constexpr quint8 kStatusBlockSize = 14;
constexpr quint8 kStatusDone = 15;
constexpr size_t kCommandByte = 2;
constexpr size_t kBlockSizeByte = 3;
} // namespace

MessagePtr BootloaderQueue::frame(const Bytes &data)
{
    auto m = std::make_shared<Message>();
    m->setKind(kind::Firmware);
    m->setRequestData(data);
    return m;
}

void BootloaderQueue::start(const QByteArray &image)
{
    m_image = image;
    // The length byte 3 counts the command and the two CRC bytes that are added later.
    m_messages = {frame({kStart, 3, 2}), frame({kStart, 3, kReadIdCommand}), frame({kStart, 3, kReadIdCommand})};
    m_current = 0;
    m_identifying = true;
    m_blockSize = kDefaultBlockSize;
    m_repeatCount = 0;
    m_verdict = Continue;
}

void BootloaderQueue::buildWritingPhase()
{
    QList<MessagePtr> list;
    Bytes header{kStart, 5, kHeaderCommand};
    for (int i = 0; i < 2; ++i)
        header.push_back(quint8(i < m_image.size() ? m_image.at(i) : 0));
    list.append(frame(header));
    int offset = 2;
    quint8 sequence = 0;
    for (;;) {
        // An image under two bytes makes the difference negative; the clamp to 0 still gives one
        // empty block. An image of 300 bytes gives blocks of 128, 128 and 42.
        const int n = qMax(0, qMin(int(m_blockSize), m_image.size() - offset));
        // A full block of 128 bytes has length 132; the sequence byte wraps from 255 to 0.
        Bytes block{kStart, quint8(n + 4), kBlockCommand, sequence++};
        for (int i = 0; i < n; ++i)
            block.push_back(quint8(m_image.at(offset + i)));
        list.append(frame(block));
        offset += n;
        if (n != m_blockSize)
            break; // a remainder of exactly the block size ends with an empty block
    }
    list.append(frame({kStart, 3, kCloseCommand}));
    m_messages = list;
    m_current = 0;
    m_identifying = false;
}

void BootloaderQueue::advance()
{
    ++m_current;
    m_repeatCount = 0;
    m_verdict = Continue;
}

// With a limit of 10 the same frame is repeated ten times and the eleventh bad answer in a row
// stops the queue; moving the index to the end makes hasNext() false.
void BootloaderQueue::repeatOrStop(quint8 stopVerdict)
{
    if (m_repeatCount++ < m_maxRepeats) {
        m_verdict = Repeat;
        return;
    }
    m_verdict = stopVerdict;
    m_current = m_messages.size();
    m_repeatCount = 0;
}

void BootloaderQueue::handleMessage(MessagePtr &message)
{
    // Stays in force for a null message or one of another kind; the paths below set their own
    // verdict.
    m_verdict = Finished;
    if (!message || message->kind() != kind::Firmware) {
        qCDebug(lcBootQueue).noquote() << "Wrong command";
        return;
    }
    const Bytes &request = message->requestData();
    const quint8 command = request.size() > kCommandByte ? request[kCommandByte] : 0;
    if (m_identifying) {
        qCDebug(lcBootQueue).noquote() << "________ Analize bootloader message (READ_ID) _________";
        qCDebug(lcBootQueue).noquote() << "________ Request_Cmd = " + QString::number(command);
        const Bytes &answer = message->answerData();
        // A block size of 0 would make the writing phase endless, one above
        // kMaxBlockSize would overflow the block frame's length byte: 128 stays.
        if (command == kReadIdCommand && message->handledAnswerCode() == kStatusBlockSize
            && answer.size() > kBlockSizeByte && answer[kBlockSizeByte] != 0 && answer[kBlockSizeByte] <= kMaxBlockSize)
            m_blockSize = answer[kBlockSizeByte];
        // Moves on even after a failed answer: identification can change nothing but the block
        // size, and the default serves otherwise.
        advance();
        if (m_current >= m_messages.size())
            buildWritingPhase();
        return;
    }
    qCDebug(lcBootQueue).noquote() << "________ Analize bootloader message (WRITE) _________";
    const quint8 status = message->handledAnswerCode();
    if (message->coordinatorNumber() == 0) {
        if (message->answerData().empty())
            repeatOrStop(StoppedError);
        else if (status == kStatusBusy)
            repeatOrStop(StoppedBusy);
        else
            advance();
        return;
    }
    // A failure flag without an answer code is not taken as an error, and statuses 0 and 15 both
    // count as success.
    const bool error = (message->isFailed() && message->answerCode() != 0) || (status != 0 && status != kStatusDone);
    if (!error) {
        // The closing frame's answer gives Continue with nothing left to send; Finished comes on a
        // call after that.
        if (m_current >= m_messages.size()) {
            m_verdict = Finished;
            return;
        }
        advance();
        return;
    }
    qCDebug(lcBootQueue).noquote() << QStringLiteral("Error answer: %1; Error command: %2")
                                          .arg(message->answerCode())
                                          .arg(status);
    if (m_repeatCount++ < m_maxRepeats) {
        m_verdict = Repeat;
    } else if (status == kStatusBusy) {
        m_verdict = StoppedBusy;
        m_current = m_messages.size();
        m_repeatCount = 0;
    } else if (command == kCloseCommand) {
        advance(); // a failed closing command does not fail the loading
    } else {
        m_verdict = StoppedError;
        m_current = m_messages.size();
        m_repeatCount = 0;
    }
}

} // namespace cc
