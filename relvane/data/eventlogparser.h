#pragma once

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QTime>
#include <QVector>
#include <QtGlobal>

#include <deque>
#include <initializer_list>
#include <utility>

#include "relvane/data/eventoftable.h"

class Device_Outputs_Model;

// One decoded event; a record that gives several events gives copies that differ
// only in event.
struct st_Event_Info
{
    qint16 number = 0;
    QTime time = QTime(0, 0);
    QDate date = QDate(2000, 1, 1);
    QString timeText;
    QString dateText;
    uchar address = 255;
    uchar deviceClass = 15;
    uchar version = 0;
    uchar type = 0;
    uchar characteristic = 0;
    uchar channel = 255; // 255: no channel, otherwise 0..3
    QString source = QStringLiteral("------");
    uchar noise = 0;
    uchar signal = 0;
    int code = -1; // the record's event code as a signed byte
    QString event;
    QByteArray data; // record bytes 11..15
    QString information;
};

Q_DECLARE_TYPEINFO(st_Event_Info, Q_MOVABLE_TYPE);

// Turns the 16-byte records of the relay block's log into event rows. Lives in
// the GUI thread; the list is drained from the front in batches for the database.
class EventLogParser
{
public:
    static constexpr int Record_Size = 16;

    explicit EventLogParser(QSharedPointer<Device_Outputs_Model> model);

    void Clear_Events();
    // Decodes from the last record to the first (the block sends newest last).
    void Parse_Record(const QList<QByteArray> &records);
    // The first event gets the count, the last 1.
    void Renumber_Events();
    // Takes up to count events off the front of the list as rows.
    QList<EventOfTable> Get_Part_Events(int count);

    int Count_Events() const { return int(events.size()); }

    // A changed flag bit and its texts for the flag's new value.
    struct Flag_Text
    {
        uchar bit;
        const char *set;
        const char *clear;
    };

private:
    // Moves the texts out of an event that is about to be removed.
    static EventOfTable Take_Row(st_Event_Info &info);

    QString Text_Relay_Inputs(uchar flags) const;
    QString Text_Terminal_Faults(uchar flags) const;
    QString Text_Terminal_Settings(uchar flags) const;
    QString Text_Channel_State(const st_Event_Info &info, uchar channel, uchar state, bool eventMode) const;

    void Parse_Relay_Inputs(st_Event_Info info);
    void Parse_Terminal_Faults(st_Event_Info info);
    void Parse_Terminal_Settings(st_Event_Info info);
    void Parse_Channel_Event(st_Event_Info info);
    st_Event_Info Parse_Terminal_Power_On(st_Event_Info info) const;

    void Parse_One_Record(const QByteArray &record);
    void Append(st_Event_Info &info);
    // Decodes the record's source, event and details (everything but its time,
    // date and levels) into events appended to the list.
    void Parse_Body(const QByteArray &record, st_Event_Info info);
    void Append_Changes(st_Event_Info info, uchar mask, const Flag_Text *flags, int count);
    QString List_Text(uchar flags, std::initializer_list<std::pair<uchar, const char *>> items) const;
    // Translated text (context "QObject") of a source text.
    const QString &Text(const char *source) const;
    const QString &Time_Text(uchar minutes, uchar hours, QTime *time);

    // The record bytes that decide the texts of its events: the device type,
    // the code, the address and the data (not the time, date or levels).
    struct Record_Key
    {
        quint64 head; // bytes 4, 5, 6, 9, 10, 11, 12, 13
        quint16 tail; // bytes 14, 15
        bool operator==(const Record_Key &other) const { return head == other.head && tail == other.tail; }
    };
    friend uint qHash(const Record_Key &key, uint seed) { return qHash(key.head, seed) ^ key.tail; }

    // Drained from the front in batches: a deque frees its front blocks as they go
    // and stores events without a heap node each.
    std::deque<st_Event_Info> events;
    QSharedPointer<Device_Outputs_Model> model;

    // Texts repeat from record to record and are shared by the events that show
    // them. Kept until Clear_Events, so that every reading of the log takes the
    // language, catalogue and block name anew.
    mutable QHash<const char *, QString> Translations;
    QHash<quint32, QString> Sources; // class/version, type, characteristic, address
    // The events a record body gave, without time, date and levels; records of
    // the same body take them from here. Bounded, for a log of all different records.
    QHash<Record_Key, QVector<st_Event_Info>> Decoded;
    QVector<QString> Time_Texts; // by the time bits of bytes 0 and 1
    bool Has_Date = false;
    quint32 Last_Date_Key = 0;
    QDate Last_Date;
    QString Last_Date_Text;
};
