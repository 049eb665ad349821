/*
 * Checks a received answer in steps, from the first 0xFA through LEN to the CRC. A failed step
 * stores its own error and returns -1, so data is extracted only after the CRC has matched.
 */
#include "nebrix/link/answer_frame.h"

#include "common/core/crc16.h"

int parseAnswerFrame(message &mess, int lengthBytes)
{
    const int window = 1 << (8 * lengthBytes);
    const QByteArray bytes = mess.getAnswer().left(window);
    const int size = bytes.size();
    const auto fail = [&mess](AnswerError e) {
        mess.setError(qint32(e));
        return -1;
    };
    if (size == 0)
        return fail(AnswerError::NoBytes);
    const int start = bytes.indexOf(char(0xFA));
    if (start < 0 || start == window - 1)
        return fail(AnswerError::NoStart);
    const int lenPos = start + 1;
    const int lenLast = lenPos + lengthBytes - 1;
    if (lenLast >= size)
        return fail(AnswerError::Incomplete);
    int len = 0;
    for (int k = lenLast; k >= lenPos; --k)
        len = (len << 8) | quint8(bytes.at(k));
    // LEN counts the bytes after the LEN field, so this is the frame's last byte.
    const int last = lenLast + len;
    if (last >= size)
        return fail(AnswerError::Incomplete);
    // With LEN 2 the status would fall on the first CRC byte.
    if (len < 3)
        return fail(AnswerError::ShortLength);
    // For FA 03 00 and two CRC bytes with a one-byte LEN, last is 4, crcPos 3 and statusPos 2, so
    // the data range [3, 3) is empty.
    const int crcPos = last - 1;
    if (corvalde::crc16(bytes, lenPos, crcPos) != corvalde::storedCrc16(bytes, crcPos))
        return fail(AnswerError::BadCrc);
    mess.setError(qint32(AnswerError::None));
    const int statusPos = lenLast + 1;
    mess.extractData(quint16(statusPos + 1), quint16(crcPos));
    return quint8(bytes.at(statusPos));
}
