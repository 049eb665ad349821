/*
 * Plays the device side of a boot loader conversation. BootLoaderSim cuts frames off the incoming
 * bytes with takeFrame and passes each accepted one to BootLoaderLogic::answer, which checks the
 * CRC, updates the transfer state and builds the reply through frameOf. Command 2 starts a
 * transfer and clears what the last one left, 4 and 5 build up the image, and 1 marks it finished.
 */
#include "testing/sim/boot/bootloadersim.h"

#include "common/core/crc16.h"

namespace corvalde::sim {

bool BootLoaderLogic::takeFrame(QByteArray &input, QByteArray *frame)
{
    const int start = input.indexOf(char(0xFA));
    if (start < 0) {
        input.clear();
        return false;
    }
    input.remove(0, start);
    if (input.size() < 2)
        return false;
    // LEN counts the bytes after itself, so a frame without payload has LEN 3 (code and two CRC
    // bytes) and is 5 bytes long. An incomplete frame stays in input for the next call.
    const int total = quint8(input.at(1)) + 2;
    if (input.size() < total)
        return false;
    *frame = input.left(total);
    input.remove(0, total);
    return true;
}

QByteArray BootLoaderLogic::frameOf(quint8 status, const QByteArray &payload, bool corruptCrc)
{
    QByteArray f;
    f.append(char(0xFA));
    f.append(char(payload.size() + 3));
    f.append(char(status));
    f.append(payload);
    quint16 crc = crc16(f.mid(1));
    if (corruptCrc)
        crc ^= 0x5A5A;
    f.append(char(crc & 0xFF));
    f.append(char(crc >> 8));
    return f;
}

QByteArray BootLoaderLogic::answer(const QByteArray &frame, bool corruptCrc)
{
    if (frame.size() < 5)
        return QByteArray();
    const int len = quint8(frame.at(1));
    // The CRC sits at LEN and LEN + 1, low byte first, so the caller must hand in all LEN + 2
    // bytes, as takeFrame does.
    const quint16 got = quint16(quint8(frame.at(len)) | (quint8(frame.at(len + 1)) << 8));
    if (crc16(frame.mid(1, len - 1)) != got)
        return QByteArray();
    const quint8 command = quint8(frame.at(2));
    const QByteArray payload = frame.mid(3, len - 3);
    switch (command) {
    case 2:
        m_finished = false;
        m_image.clear();
        m_blocks = 0;
        m_blockNumbers.clear();
        m_shortBlockSeen = false;
        return frameOf(kAccepted, m_identification, corruptCrc);
    case 3:
        if (m_reportedBlockSize > 0)
            return frameOf(kBlockSize, QByteArray(1, char(m_reportedBlockSize)), corruptCrc);
        return frameOf(kAccepted, QByteArray(), corruptCrc);
    case 4:
        m_image = payload;
        return frameOf(kAccepted, QByteArray(), corruptCrc);
    case 5: {
        if (payload.isEmpty())
            return frameOf(kWriteError, QByteArray(), corruptCrc);
        const quint8 number = quint8(payload.at(0));
        // Compares with the count of stored blocks, not with the number in the frame. A failed
        // block leaves the count alone, so repeats of it fail too until the setting changes.
        if (m_failBlock == m_blocks)
            return frameOf(kWriteError, QByteArray(), corruptCrc);
        m_blockNumbers.append(number);
        m_image.append(payload.mid(1));
        ++m_blocks;
        // The number byte is not data: 129 payload bytes make a whole block, 101 a short one.
        if (m_completeOnShortBlock && !m_shortBlockSeen && payload.size() - 1 < kWholeBlock) {
            m_shortBlockSeen = true;
            return frameOf(kComplete, QByteArray(), corruptCrc);
        }
        return frameOf(kAccepted, QByteArray(), corruptCrc);
    }
    case 1:
        m_finished = true;
        return frameOf(kComplete, QByteArray(), corruptCrc);
    default:
        return frameOf(kWriteError, QByteArray(), corruptCrc);
    }
}

void BootLoaderSim::processInput(QByteArray &input)
{
    QByteArray frame;
    while (BootLoaderLogic::takeFrame(input, &frame)) {
        if (!acceptRequest(frame))
            continue;
        const QByteArray a = m_logic.answer(frame, corruptCrc());
        if (!a.isEmpty())
            sendAnswer(a);
    }
}

} // namespace corvalde::sim
