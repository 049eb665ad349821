#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QtGlobal>

// One row of the event log, as the decoder fills it and EventLogTable stores it
// (columns in the same order).
struct EventOfTable
{
    quint16 NumberEvent = 0;  // the count of the log down to 1
    qint32 SortDateTime = 0;  // DateInDays * 10000 + TimeInMinute
    quint16 DateInDays = 0;   // days since 2000-01-01, 0 for an impossible date
    quint16 TimeInMinute = 0; // hours * 60 + minutes
    quint8 Class = 0;
    quint8 Version = 0;
    quint8 Type = 0;
    quint8 Characteristic = 0;
    quint8 AddressTerminal = 0; // 0: the relay block itself
    quint8 NumberChannel = 0;   // 1..4, 0 without a channel
    quint8 CodeEvent = 0;
    QString Date;
    QString Time;
    QString Source;
    quint8 SignalLevel = 0; // dB
    quint8 NoiseLevel = 0;  // dB
    QString Event;
    QString Information;
};

Q_DECLARE_METATYPE(EventOfTable)
Q_DECLARE_METATYPE(QList<EventOfTable>)
