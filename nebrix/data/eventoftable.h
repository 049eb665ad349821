#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QtGlobal>

// One row of the event log; the fields are the columns of table EventLog, in order.
struct EventOfTable
{
    quint32 Counter = 0;      // the device's running number of the event
    quint32 UnixDateTime = 0; // device seconds
    quint32 UnixDate = 0;     // whole days since 1970-01-01
    quint32 UnixTime = 0;     // second of the day
    QString DateFormat1;      // "dd.MM.yyyy"
    QString DateFormat2;      // "yyyy-MM-dd"
    QString Time;             // "hh:mm:ss"
    QString Event;
    quint16 Code_Event = 0;
};

Q_DECLARE_METATYPE(EventOfTable)
Q_DECLARE_METATYPE(QList<EventOfTable>)

// Registers the records the data layer hands between threads (the event
// rows, the database's results, the table model it makes); main and the
// tests call it once, and so do the objects that send them.
void registerDataTypes();
