/*
 * Compares request records, copies data out of their answers, resets them for a retry and
 * registers their type for queued connections.
 */
#include "nebrix/link/message.h"

bool message::operator==(const message &other) const
{
    return request == other.request && answer == other.answer && bootCommand == other.bootCommand
           && type == other.type && state == other.state && data == other.data && noAnswer == other.noAnswer
           && portError == other.portError && errorCode == other.errorCode && tryCount == other.tryCount;
}

void message::extractData(quint16 from, quint16 to)
{
    // An empty or reversed range appends nothing.
    const int end = qMin(int(to), answer.size());
    if (from < end)
        data.append(answer.constData() + from, end - from);
}

void message::resetForRetry()
{
    // Both buffers are filled by appending, so bytes left from the last try would precede the new
    // ones.
    answer.clear();
    data.clear();
    state = qint32(AnswerState::Other);
    errorCode = qint32(AnswerError::NotParsed);
    noAnswer = false;
    portError = false;
    ++tryCount;
}

void registerLinkTypes()
{
    qRegisterMetaType<message>("message");
}
