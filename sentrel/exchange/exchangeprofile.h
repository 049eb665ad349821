#pragma once

#include <QString>

#include "sentrel/exchange/comport.h"
#include "sentrel/exchange/memoryimage.h"

namespace sentrel {

// What the two configurators do differently around the same adapter commands.
struct ExchangeProfile
{
    enum class Wake {
        ByAdapterKind, // six quick or two slow "H", by the chosen adapter
        Fixed,         // wakeCount "H", wakeMs apart
    };

    ComPort::Settings port;
    RecordLayout layout;
    Wake wake;
    int wakeCount;
    int wakeMs;
    int beforeIdentifyMs;
    int identifyAnswerMs;
    int writeWakePauseMs;
    // The communicator's write reuses an open port and reports a port that will not open.
    bool writeOpensOnlyWhenClosed;
    bool writeResetsProgress;
    QString writeRequestLine;

    static ExchangeProfile sentrel();
    static ExchangeProfile celvaro();
};

} // namespace sentrel
