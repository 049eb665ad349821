#include "relvane/link/message.h"

bool message::operator==(const message &other) const
{
    // param1/param2, checkData, dataForCheck, priority and baudrate take no part:
    // the same frame and type queued twice is a duplicate whatever its rate.
    return request == other.request && answer == other.answer && type == other.type
           && bootCommand == other.bootCommand && status == other.status && data == other.data
           && noAnswer == other.noAnswer && portError == other.portError && parseError == other.parseError
           && countRepeat == other.countRepeat;
}

void message::Prepare_Repeat()
{
    answer.clear();
    data.clear();
    status = 14;
    noAnswer = false;
    portError = false;
    parseError = 9;
    if (countRepeat != 0)
        --countRepeat;
}
