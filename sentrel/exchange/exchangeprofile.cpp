/*
 * Builds the two sets of port settings, record layout, waits and write behaviour that let one
 * exchange serve both configurators. Each factory returns a fresh value, so a caller may change
 * its copy without affecting others.
 */
#include "sentrel/exchange/exchangeprofile.h"

#include "sentrel/exchange/adaptertimings.h"

namespace sentrel {

ExchangeProfile ExchangeProfile::sentrel()
{
    // The plain numbers and flags have no defaults and start out indeterminate, so a field added
    // to the struct needs a value in both factories.
    ExchangeProfile p;
    p.port.baudRate = QSerialPort::Baud9600;
    p.port.readIntervalTimeoutMs = 0;
    p.port.readTotalTimeoutMs = 0;
    p.layout = RecordLayout::sentrel();
    p.wake = Wake::ByAdapterKind;
    p.wakeCount = timing::kWakeSerialAdapterCount;
    p.wakeMs = timing::kWakeSerialAdapterMs;
    p.beforeIdentifyMs = timing::kBeforeIdentifyMs;
    p.identifyAnswerMs = timing::kIdentifyAnswerMs;
    p.writeWakePauseMs = 0;
    p.writeOpensOnlyWhenClosed = false;
    p.writeResetsProgress = false;
    p.writeRequestLine = QStringLiteral("Запрос на запись настроек через УС ППК");
    return p;
}

ExchangeProfile ExchangeProfile::celvaro()
{
    ExchangeProfile p;
    p.port.baudRate = QSerialPort::Baud57600;
    // A read ends after 100 ms of silence or 500 ms in total, if the count has not arrived sooner.
    p.port.readIntervalTimeoutMs = 100;
    p.port.readTotalTimeoutMs = 500;
    p.layout = RecordLayout::celvaro();
    p.wake = Wake::Fixed;
    p.wakeCount = timing::kWakeCommunicatorCount;
    p.wakeMs = timing::kWakeCommunicatorMs;
    p.beforeIdentifyMs = 0;
    p.identifyAnswerMs = timing::kCommunicatorIdentifyAnswerMs;
    p.writeWakePauseMs = timing::kCommunicatorWriteWakePauseMs;
    p.writeOpensOnlyWhenClosed = true;
    p.writeResetsProgress = true;
    p.writeRequestLine = QStringLiteral("Запрос на запись настроек");
    return p;
}

} // namespace sentrel
