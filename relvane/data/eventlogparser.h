#pragma once

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QTime>
#include <QtGlobal>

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

    int Count_Events() const { return events.size(); }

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
    void Append_Changes(st_Event_Info info, uchar mask, const Flag_Text *flags, int count);
    QString List_Text(uchar flags, std::initializer_list<std::pair<uchar, const char *>> items) const;
    // Translated text (context "QObject") of a source text.
    const QString &Text(const char *source) const;

    QList<st_Event_Info> events;
    QSharedPointer<Device_Outputs_Model> model;

    // Texts repeat from record to record. Kept until Clear_Events, so that every
    // reading of the log takes the language, catalogue and block name anew.
    mutable QHash<const char *, QString> Translations;
    QHash<quint32, QString> Sources; // class/version, type, characteristic, address
    bool Has_Date = false;
    quint32 Last_Date_Key = 0;
    QDate Last_Date;
    QString Last_Date_Text;
    bool Has_Time = false;
    quint32 Last_Time_Key = 0;
    QTime Last_Time;
    QString Last_Time_Text;
};
