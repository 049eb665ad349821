/*
 * Decodes raw 16-byte log records into a list of events, which are then handed out from the front
 * as table rows. Parse_Record feeds the records one at a time to Parse_One_Record, which decodes
 * time and date and then either copies the events remembered for the same record body or has
 * Parse_Body decode it. Parse_Body picks a decoder by the event code, and one record may append
 * several events. Texts, sources, times and bodies are cached between records, so a change of
 * language or of the model's names shows only after Clear_Events. Events carry number 0 until
 * Renumber_Events runs, so call it after parsing and before Get_Part_Events.
 */
#include "relvane/data/eventlogparser.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QObject>

#include "common/core/hextext.h"
#include "relvane/data/device_outputs_model.h"

Q_LOGGING_CATEGORY(lcEventLogParser, "EventLogParser")

namespace {

using Flag_Text = EventLogParser::Flag_Text;

// The bits here add up to 0xCE, the mask Parse_Relay_Inputs passes. Keep the two equal: a masked
// bit without a row would change without giving any event. Row order is the order in which events
// of one record are appended.
const Flag_Text Relay_Input_Flags[] = {
    {0x80, QT_TRANSLATE_NOOP("QObject", "RTR mode is enabled"), QT_TRANSLATE_NOOP("QObject", "RTR mode is disabled")},
    {0x40, QT_TRANSLATE_NOOP("QObject", "Case of terminal is opened"),
     QT_TRANSLATE_NOOP("QObject", "Case of terminal is closed")},
    {0x08, QT_TRANSLATE_NOOP("QObject", "Binding mode is enabled"),
     QT_TRANSLATE_NOOP("QObject", "Binding mode is disabled")},
    {0x04, QT_TRANSLATE_NOOP("QObject", "Input 2 DNLZ is opened"), QT_TRANSLATE_NOOP("QObject", "Input 2 DNLZ is closed")},
    {0x02, QT_TRANSLATE_NOOP("QObject", "Input 1 DNLZ is opened"), QT_TRANSLATE_NOOP("QObject", "Input 1 DNLZ is closed")},
};

// The bits add up to 0x7E, the mask used in Parse_Terminal_Faults; table and mask must change
// together.
const Flag_Text Terminal_Fault_Flags[] = {
    {0x40, QT_TRANSLATE_NOOP("QObject", "Case of terminal is opened"),
     QT_TRANSLATE_NOOP("QObject", "Case of terminal is closed")},
    {0x20, QT_TRANSLATE_NOOP("QObject", "Main power fault"), QT_TRANSLATE_NOOP("QObject", "Restored main power")},
    {0x10, QT_TRANSLATE_NOOP("QObject", "Backup power fault"), QT_TRANSLATE_NOOP("QObject", "Restored backup power")},
    // The device's text starts with a Cyrillic capital Es; kept as it is.
    {0x08, QT_TRANSLATE_NOOP("QObject", "Disconnection"), QT_TRANSLATE_NOOP("QObject", "\xD0\xA1onnection")},
    {0x04, QT_TRANSLATE_NOOP("QObject", "Detectivity fault / special power fault"),
     QT_TRANSLATE_NOOP("QObject", "Restored detectivity")},
    {0x02, QT_TRANSLATE_NOOP("QObject", "Fatal error"), QT_TRANSLATE_NOOP("QObject", "Restored detectivity")},
};

// The bits add up to 0xF9, the mask used in Parse_Terminal_Settings; 0x04 and 0x02 have no row and
// are masked out there.
const Flag_Text Terminal_Setting_Flags[] = {
    {0x80, QT_TRANSLATE_NOOP("QObject", "Light indication is enabled"),
     QT_TRANSLATE_NOOP("QObject", "Light indication is disabled")},
    {0x40, QT_TRANSLATE_NOOP("QObject", "Recognition ON"), QT_TRANSLATE_NOOP("QObject", "Recognition OFF")},
    {0x20, QT_TRANSLATE_NOOP("QObject", "Sound indication is enabled"),
     QT_TRANSLATE_NOOP("QObject", "Sound indication is disabled")},
    {0x10, QT_TRANSLATE_NOOP("QObject", "Sound indication ON"), QT_TRANSLATE_NOOP("QObject", "Sound indication OFF")},
    {0x08, QT_TRANSLATE_NOOP("QObject", "Encryption ON"), QT_TRANSLATE_NOOP("QObject", "Encryption OFF")},
    {0x01, QT_TRANSLATE_NOOP("QObject", "Security ON"), QT_TRANSLATE_NOOP("QObject", "Security OFF")},
};

// Distinct record bodies remembered with their events; a log of more distinct
// bodies decodes the rest one by one.
constexpr int Max_Decoded_Records = 4096;
// Must cover the largest index Time_Text can build: 0x7F | 0x3F << 7 = 8191.
constexpr int Time_Keys = 1 << 13; // minutes bits 6..0, hours bits 5..0

// A text grown piece by piece keeps room to grow, and the list keeps it until the
// table is filled. One that other events share was compacted when first appended.
void Compact(QString &text)
{
    // Squeezing a shared string would first detach it, giving this event a private copy and losing
    // the sharing, hence the isDetached test.
    if (text.isDetached() && text.capacity() > text.size())
        text.squeeze();
}

// Packed BCD field; a units digit above 9 lands at 100 or more, which no range
// check accepts.
int Bcd(int tens, int units)
{
    // Tens 1 and units 2 give 12; tens 1 and units 0xA give 10 + 100 + 10 = 120. Without the extra
    // 100 the second case would read as a plausible 20.
    return units > 9 ? tens * 10 + 100 : tens * 10 + units;
}

QString Two_Digits(int value)
{
    // Keeps the last two decimal digits, so 7 gives "07" and 123 would give "23". Callers pass
    // values already found to be in range.
    const QChar digits[2] = {QLatin1Char(char('0' + value / 10 % 10)), QLatin1Char(char('0' + value % 10))};
    return QString(digits, 2);
}

QString Hex_Data(const QByteArray &data)
{
    return corvalde::toHexText(data.left(5));
}

// 1000005 -> "1 000 005".
QString Grouped_Decimal(quint32 value)
{
    QString digits = QString::number(value);
    // Works from the right, so an insertion doesn't shift the positions still to come: 1000005 is
    // split at 4 and then at 1. Stopping at i > 0 keeps a leading space off numbers such as
    // 123456.
    for (int i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(' '));
    return digits;
}

bool Is_Key_Fob(const st_Event_Info &info)
{
    // The device class is not tested here or in the two checks below. Callers ask about key fobs
    // only within class 3, and about counters and thermometers only within class 4.
    return (info.version == 1 || info.version == 4) && info.type == 0x30 && info.characteristic == 0x10;
}

bool Is_Counter(const st_Event_Info &info)
{
    return info.version == 1 && info.type == 0x20 && (info.characteristic == 0x11 || info.characteristic == 0x23);
}

bool Is_Thermometer(const st_Event_Info &info)
{
    return info.version == 1 && info.type == 0x15 && (info.characteristic == 0x11 || info.characteristic == 0x23);
}

// Signed BCD temperature: sign in bit 7 of the high byte.
int Temperature(uchar high, uchar low)
{
    // The high byte holds hundreds and thousands, the low byte tens and units: 0x01 0x25 gives
    // 125, 0x80 0x15 gives -15. Bit 7 is masked out of the digits because it is the sign.
    const int value = Bcd((high >> 4) & 0x07, high & 0x0F) * 100 + Bcd(low >> 4, low & 0x0F);
    return (high & 0x80) ? -value : value;
}

} // namespace

// The model may be null: Parse_Body tests it and then names terminals by their type bytes.
EventLogParser::EventLogParser(QSharedPointer<Device_Outputs_Model> model)
    : model(std::move(model))
{
}

void EventLogParser::Clear_Events()
{
    events.clear();
    events.shrink_to_fit();
    Translations.clear();
    Sources.clear();
    Decoded.clear();
    Time_Texts.clear();
    // Without this reset a first record with the same date bits would keep the old date text,
    // which may hold "Incorrect date" in the previous language.
    Has_Date = false;
}

// The cache key is the pointer, not the characters, so source must be a string literal or
// otherwise outlive the cache. The reference points into the cache, so copy the text if it has to
// survive Clear_Events.
const QString &EventLogParser::Text(const char *source) const
{
    auto it = Translations.constFind(source);
    if (it == Translations.constEnd())
        it = Translations.insert(source, QCoreApplication::translate("QObject", source));
    return it.value();
}

// Pieces follow the order of items, not of the bits, and each ends in "; ", the last one too. No
// matching flag gives an empty string, which callers join without a separator.
QString EventLogParser::List_Text(uchar flags, std::initializer_list<std::pair<uchar, const char *>> items) const
{
    QString text;
    for (const auto &item : items)
        if (flags & item.first)
            text += Text(item.second) + QStringLiteral("; ");
    return text;
}

void EventLogParser::Parse_Record(const QList<QByteArray> &records)
{
    // The list is drained from the front, so the newest records leave first. Events of a further
    // call are added behind those already in the list.
    for (int i = records.size() - 1; i >= 0; --i)
        Parse_One_Record(records.at(i));
}

// Copies rather than moves, because Append_Changes and the counter branch append the same info
// again with another event text. The copies share source and information.
void EventLogParser::Append(st_Event_Info &info)
{
    // Before the copy: a text only this event holds is compacted in place.
    Compact(info.source);
    Compact(info.event);
    Compact(info.information);
    events.push_back(info);
}

void EventLogParser::Renumber_Events()
{
    // Numbers beyond 32767 wrap to negative in qint16, and Take_Row turns them back through
    // quint16: 40000 is kept as -25536 and comes out as 40000. That holds up to 65535 events.
    int number = int(events.size());
    for (st_Event_Info &info : events)
        info.number = qint16(number--);
}

QList<EventOfTable> EventLogParser::Get_Part_Events(int count)
{
    // A negative count takes nothing, and one above the size takes what is left.
    const int n = qBound(0, count, int(events.size()));
    QList<EventOfTable> rows;
    rows.reserve(n);
    for (int i = 0; i < n; ++i)
        rows.append(Take_Row(events[size_t(i)]));
    // Take_Row has moved the texts out of these events, so they must be erased before anything
    // else reads the list. Erasing at the front of a deque leaves the remaining events in place.
    events.erase(events.begin(), events.begin() + n);
    if (events.empty()) {
        // The table is filled: what the decoding remembered goes too (it would
        // only make the same texts again).
        events.shrink_to_fit();
        // Translations and Sources stay, unlike these two. Time_Text allocates its table again
        // when it finds it empty.
        Decoded.clear();
        Time_Texts.clear();
    }
    return rows;
}

EventOfTable EventLogParser::Take_Row(st_Event_Info &info)
{
    EventOfTable row;
    row.NumberEvent = quint16(info.number);
    // Days since 1 January 2000, so 1 January 2024 gives 8766. An invalid date gives 0, the same
    // as 1 January 2000 itself; the date text tells them apart.
    row.DateInDays = info.date.isValid() ? quint16(QDate(2000, 1, 1).daysTo(info.date)) : 0;
    // Minutes of the day; an impossible time (hour and minute -1) sorts last.
    row.TimeInMinute = quint16(info.time.hour() * 60 + info.time.minute());
    // A valid time reaches at most 1439 minutes, so the factor 10000 keeps days and minutes apart:
    // day 8766 at 12:34 gives 87660000 + 754 = 87660754. The latest year the date bits can form is
    // 2159, whose days still fit quint16 and whose product fits qint32.
    row.SortDateTime = qint32(quint32(row.TimeInMinute) + quint32(row.DateInDays) * 10000u);
    row.Class = info.deviceClass;
    row.Version = info.version;
    row.Type = info.type;
    row.Characteristic = info.characteristic;
    row.AddressTerminal = info.address;
    // Channels 0..3 become 1..4, and 255 (no channel) wraps to 0.
    row.NumberChannel = quint8(info.channel + 1);
    // The code was widened from a signed byte; the mask gives back the record's byte, for example
    // -1 becomes 255.
    row.CodeEvent = quint8(info.code & 0xFF);
    // From here the texts are moved, which leaves the event hollow; the caller erases it.
    row.Date = std::move(info.dateText);
    row.Time = std::move(info.timeText);
    row.Source = std::move(info.source);
    row.Event = std::move(info.event);
    row.Information = std::move(info.information);
    row.SignalLevel = info.signal;
    row.NoiseLevel = info.noise;
    return row;
}

// Sets *time on every call, also when the text is already cached; an impossible time gives an
// invalid QTime. The returned reference lies inside Time_Texts and holds until that table is
// cleared. Parse_One_Record keeps it across Parse_Body, so Parse_Body must not touch the table.
const QString &EventLogParser::Time_Text(uchar minutesByte, uchar hoursByte, QTime *time)
{
    // Both bytes are packed BCD below their top bits: 0x35 and 0x14 give 14:35.
    const int minutes = Bcd((minutesByte >> 4) & 0x07, minutesByte & 0x0F);
    const int hours = Bcd((hoursByte >> 4) & 0x03, hoursByte & 0x0F);
    *time = QTime(hours, minutes, 0);
    if (Time_Texts.isEmpty())
        Time_Texts.resize(Time_Keys);
    // The masks drop the year bits, so the same time in different years shares one slot. Bytes
    // 0x35 and 0x14 give 0x35 | 0x14 << 7 = 2613.
    QString &text = Time_Texts[(minutesByte & 0x7F) | (hoursByte & 0x3F) << 7];
    // A null string marks a slot not filled yet; both branches below store a non-null text.
    if (text.isNull()) {
        // Neither value can be negative, so the upper limits are enough. Hours byte 0x24 with
        // minutes 0 gives "Incorrect time (24:00)", which keeps the decoded numbers visible.
        if (hours <= 23 && minutes <= 59)
            text = Two_Digits(hours) + QLatin1Char(':') + Two_Digits(minutes);
        else
            text = QStringLiteral("%1 (%2:%3)")
                       .arg(Text(QT_TRANSLATE_NOOP("QObject", "Incorrect time")))
                       .arg(hours, 2, 10, QLatin1Char('0'))
                       .arg(minutes, 2, 10, QLatin1Char('0'));
    }
    return text;
}

void EventLogParser::Parse_One_Record(const QByteArray &record)
{
    // Later code reads bytes up to index 15 without further checks, so a shorter record is logged
    // and dropped here. Of a longer one, only the first 16 bytes are used.
    if (record.size() < Record_Size) {
        qCDebug(lcEventLogParser).noquote() << QStringLiteral("___WARNING___: LOG EVENTS: Missing event: %1 (%2 bytes)")
                                                   .arg(QString::fromLatin1(record.toHex(' ')))
                                                   .arg(record.size());
        return;
    }
    const auto b = [&record](int i) { return uchar(record.at(i)); };

    // Minutes and hours: the low bits of bytes 0 and 1; the top bits carry the year.
    QTime time;
    const QString &timeText = Time_Text(b(0), b(1), &time);

    // Collects every bit that decides the date: the top bit of byte 0, the top two of byte 1, and
    // bytes 2 and 3 whole. Neighbouring records often fall on one day and then skip the decoding
    // below.
    const quint32 dateKey = quint32(b(0) & 0x80) | quint32(b(1) & 0xC0) << 8 | quint32(b(2)) << 16
                            | quint32(b(3)) << 24;
    // A key of 0 can come from a real record, so Has_Date, not a special key value, says whether
    // the remembered date is filled.
    if (!Has_Date || dateKey != Last_Date_Key) {
        const int day = Bcd((b(2) >> 4) & 0x03, b(2) & 0x0F);
        const int month = Bcd((b(3) >> 4) & 0x01, b(3) & 0x0F);
        // The year's BCD byte is spread over the top bits of four bytes: bit 7 from byte 0, bits
        // 6..5 from byte 1, bits 4..3 from byte 2, bits 2..0 from byte 3. With 0x40 from byte 1,
        // 0x80 from byte 3 and zeros elsewhere it becomes 0x20 | 0x04 = 0x24, the year 2024.
        const uchar yearByte =
            uchar((b(0) & 0x80) | ((b(1) >> 1) & 0x60) | ((b(2) >> 3) & 0x18) | ((b(3) >> 5) & 0x07));
        const int year = 2000 + quint8(Bcd(yearByte >> 4, yearByte & 0x0F));
        // A year whose units digit is no BCD digit is as impossible as such a day
        // or month, though QDate would take 2100..2250.
        if ((yearByte & 0x0F) <= 9 && QDate::isValid(year, month, day))
            Last_Date = QDate(year, month, day);
        else
            Last_Date = QDate();
        if (Last_Date.isValid())
            Last_Date_Text = Two_Digits(day) + QLatin1Char('.') + Two_Digits(month) + QLatin1Char('.')
                             + QString::number(year);
        else
            Last_Date_Text = QStringLiteral("%1 (%2.%3.%4)")
                                 .arg(Text(QT_TRANSLATE_NOOP("QObject", "Incorrect date")))
                                 .arg(day, 2, 10, QLatin1Char('0'))
                                 .arg(month, 2, 10, QLatin1Char('0'))
                                 .arg(year, 4, 10, QLatin1Char('0'));
        Last_Date_Key = dateKey;
        Has_Date = true;
    }

    // Must hold every byte Parse_Body reads. If Parse_Body came to use another byte, records
    // differing only there would wrongly get each other's events.
    const Record_Key key{quint64(b(4)) | quint64(b(5)) << 8 | quint64(b(6)) << 16 | quint64(b(9)) << 24
                             | quint64(b(10)) << 32 | quint64(b(11)) << 40 | quint64(b(12)) << 48
                             | quint64(b(13)) << 56,
                         quint16(b(14) | b(15) << 8)};
    // Sets exactly what the key leaves out, so both a fresh event and a remembered one get their
    // own record's values. It reads Last_Date and Last_Date_Text, so the date has to be decoded
    // before it is called.
    const auto stamp = [&](st_Event_Info &info) {
        info.time = time;
        info.date = Last_Date;
        info.timeText = timeText;
        info.dateText = Last_Date_Text;
        info.signal = b(7);
        info.noise = b(8);
    };

    const auto known = Decoded.constFind(key);
    if (known != Decoded.constEnd()) {
        for (const st_Event_Info &form : known.value()) {
            // Copies share the remembered texts, and events of one record keep the order in which
            // they were first decoded.
            events.push_back(form);
            stamp(events.back());
        }
        return;
    }

    // An index, not an iterator, because appending to a deque invalidates iterators.
    const size_t first = events.size();
    st_Event_Info info;
    stamp(info);
    Parse_Body(record, std::move(info));
    // The events are already in the list; a full cache only means that this body is decoded again
    // next time.
    if (Decoded.size() >= Max_Decoded_Records)
        return;
    QVector<st_Event_Info> forms;
    forms.reserve(int(events.size() - first));
    for (size_t i = first; i < events.size(); ++i) {
        // Taken from the list after Append has compacted the texts, so cache and list share the
        // same strings. Time, date and levels copied along are overwritten by stamp on each later
        // use.
        forms.append(events[i]);
        // Stamped anew for every record that takes the form.
        forms.last().timeText.clear();
        forms.last().dateText.clear();
    }
    Decoded.insert(key, forms);
}

// Takes info already stamped with time, date and levels, and each branch below appends at least
// one event. Any decoder added here must do so through Append.
void EventLogParser::Parse_Body(const QByteArray &record, st_Event_Info info)
{
    const auto b = [&record](int i) { return uchar(record.at(i)); };

    // Byte 4 holds two values: 0x21 is class 2, version 1.
    info.deviceClass = uchar(b(4) >> 4);
    info.version = uchar(b(4) & 0x0F);
    info.type = b(5);
    info.characteristic = b(6);
    info.address = b(10);

    const quint32 sourceKey = quint32(b(4)) << 24 | quint32(b(5)) << 16 | quint32(b(6)) << 8 | quint32(b(10));
    auto known = Sources.constFind(sourceKey);
    if (known == Sources.constEnd()) {
        // Starts from the default "------", which stays for address 0 when there is no model or no
        // device 0.
        QString source = info.source;
        if (info.address != 0) {
            // Fallback name made of hex digits: class 2, version 1, type 0x13, characteristic 0x40
            // give "21 13 40".
            QString name = QStringLiteral("%1%2 %3 %4")
                               .arg(info.deviceClass, 1, 16)
                               .arg(info.version, 1, 16)
                               .arg(info.type, 2, 16, QLatin1Char('0'))
                               .arg(info.characteristic, 2, 16, QLatin1Char('0'));
            if (model) {
                if (const auto entry =
                        model->Find_Device_Type(info.deviceClass, info.version, info.type, info.characteristic))
                    name = entry->Name;
            }
            // The bracket is left open on purpose, since the cached text is shared by events with
            // and without a channel. The code branches below complete it with ")" or with ",
            // channel 3)".
            source = QStringLiteral("%1\n(\u2116%2").arg(name).arg(info.address);
        } else if (model) {
            if (const auto block = model->Get_Device(0))
                source = block->Name;
        }
        // Fallback names are remembered too, so a device that the model learns of later keeps its
        // hex name until Clear_Events.
        known = Sources.insert(sourceKey, source);
    }
    // A shared copy: extending info.source below detaches it and leaves the cached text untouched.
    info.source = known.value();

    info.code = qint8(b(9));
    // Always five bytes, because the record has at least 16; the decoders index 0..4 without
    // checking the size.
    info.data = record.mid(11, 5);

    const bool terminal = info.address != 0;
    const auto close = [&info, terminal] {
        if (terminal)
            info.source += QLatin1Char(')');
    };

    switch (info.code) {
    case 0:
        if (!terminal) {
            info.event = Text(QT_TRANSLATE_NOOP("QObject", "Turning on the DNLZ"));
            info.information = Text_Relay_Inputs(uchar(info.data.at(1)));
            Append(info);
        } else {
            close();
            info.event = Text(QT_TRANSLATE_NOOP("QObject", "Turning on the terminal"));
            info = Parse_Terminal_Power_On(std::move(info));
            Append(info);
        }
        break;
    case 1:
        // Bits 5..4 of the first data byte hold the channel, so 0x21 gives channel 2, shown as 3.
        // Class 3 uses that whole byte as a count of pressed buttons, so its channel is fixed at
        // 0.
        info.channel = info.deviceClass == 3 ? 0 : uchar((uchar(info.data.at(0)) >> 4) & 0x03);
        info.source += QStringLiteral(", %1 %2)").arg(Text(QT_TRANSLATE_NOOP("QObject", "channel"))).arg(info.channel + 1);
        Parse_Channel_Event(info);
        break;
    case 2:
        if (!terminal) {
            Parse_Relay_Inputs(info);
        } else {
            close();
            Parse_Terminal_Faults(info);
        }
        break;
    case 3:
        close();
        Parse_Terminal_Settings(info);
        break;
    default:
        close();
        // The code is shown signed: byte 0x85 appears as -123.
        info.event = Text(QT_TRANSLATE_NOOP("QObject", "Unknown event")) + QStringLiteral(" (%1)").arg(info.code);
        info.information = Hex_Data(info.data);
        Append(info);
        break;
    }
}

// Describes the state as it is, not what changed. Bits outside 0xCE are ignored, so callers may
// pass the raw byte.
QString EventLogParser::Text_Relay_Inputs(uchar flags) const
{
    if ((flags & 0xCE) == 0)
        return QString();
    QString text = List_Text(flags, {{0x80, QT_TRANSLATE_NOOP("QObject", "RTR mode is enabled ")},
                                     {0x40, QT_TRANSLATE_NOOP("QObject", "Case of terminal is opened ")},
                                     {0x08, QT_TRANSLATE_NOOP("QObject", "Binding mode is enabled ")}});
    // Both inputs open give one joint text instead of two.
    if ((flags & 0x06) == 0x06)
        text += Text(QT_TRANSLATE_NOOP("QObject", "Inputs DNLZ 1 and 2 is opened ")) + QStringLiteral("; ");
    else
        text += List_Text(flags, {{0x04, QT_TRANSLATE_NOOP("QObject", "Input 2 DNLZ is opened ")},
                                  {0x02, QT_TRANSLATE_NOOP("QObject", "Input 1 DNLZ is opened ")}});
    return text;
}

QString EventLogParser::Text_Terminal_Faults(uchar flags) const
{
    if ((flags & 0x7E) == 0)
        return QString();
    return List_Text(flags, {{0x40, QT_TRANSLATE_NOOP("QObject", "Case of terminal is opened ")},
                             {0x20, QT_TRANSLATE_NOOP("QObject", "Main power fault ")},
                             {0x10, QT_TRANSLATE_NOOP("QObject", "Backup power fault ")},
                             {0x08, QT_TRANSLATE_NOOP("QObject", "Disconnection ")},
                             {0x04, QT_TRANSLATE_NOOP("QObject", "Detectivity fault / special power fault ")},
                             {0x02, QT_TRANSLATE_NOOP("QObject", "Fatal error ")}});
}

QString EventLogParser::Text_Terminal_Settings(uchar flags) const
{
    // Encryption on and nothing else is the usual state: nothing to tell.
    if ((flags & 0xF9) == 0x08)
        return QString();
    QString text = List_Text(flags, {{0x80, QT_TRANSLATE_NOOP("QObject", "Light indication is enabled ")},
                                     {0x40, QT_TRANSLATE_NOOP("QObject", "Recognition ON ")},
                                     {0x20, QT_TRANSLATE_NOOP("QObject", "Sound indication is enabled ")},
                                     {0x10, QT_TRANSLATE_NOOP("QObject", "Sound indication ON ")}});
    // Encryption is reported when its bit is clear, the reverse of the other settings. Flags 0x00
    // therefore give an "Encryption OFF" text and not an empty one.
    if ((flags & 0x08) == 0)
        text += Text(QT_TRANSLATE_NOOP("QObject", "Encryption OFF ")) + QStringLiteral("; ");
    text += List_Text(flags, {{0x01, QT_TRANSLATE_NOOP("QObject", "Security ON ")}});
    return text;
}

// With eventMode the text names an event, so a return to the quiet state is told as well. Without
// it the text joins the power-on details, and an empty result tells Parse_Terminal_Power_On to
// leave the channel out. The channel is counted from 1.
QString EventLogParser::Text_Channel_State(const st_Event_Info &info, uchar channel, uchar state, bool eventMode) const
{
    // In a channel event the upper half of the byte also carries the channel number, so states are
    // chosen by the lower four bits. The unknown text shows the whole byte: 0x27 gives 39.
    const int low = state & 0x0F;
    const QString unknown = QStringLiteral(" %1(%2)").arg(Text(QT_TRANSLATE_NOOP("QObject", "Unknown"))).arg(int(state));
    // Channels 3 and 4 of these class 2 devices use the state table of class 1 instead of the
    // output states.
    const bool fireInput = info.deviceClass == 2 && info.version == 1 && (info.type == 0x21 || info.type == 0x13)
                           && info.characteristic == 0x40 && (channel == 3 || channel == 4);

    if (info.deviceClass == 1 || fireInput) {
        switch (low) {
        case 0:
            return eventMode ? Text(QT_TRANSLATE_NOOP("QObject", "Norm")) : QString();
        case 1:
            return eventMode ? Text(QT_TRANSLATE_NOOP("QObject", "Alarm (fire)")) : Text(QT_TRANSLATE_NOOP("QObject", "Alarm (fire) "));
        case 2:
            return Text(QT_TRANSLATE_NOOP("QObject", "Short"));
        case 3:
            return eventMode ? Text(QT_TRANSLATE_NOOP("QObject", "Break")) : Text(QT_TRANSLATE_NOOP("QObject", "Break "));
        default:
            return unknown;
        }
    }
    if (info.deviceClass == 2) {
        switch (low) {
        case 0:
            return eventMode ? Text(QT_TRANSLATE_NOOP("QObject", "OFF")) : QString();
        case 1:
            return eventMode ? Text(QT_TRANSLATE_NOOP("QObject", "ON")) : Text(QT_TRANSLATE_NOOP("QObject", "ON "));
        case 2:
            return eventMode ? Text(QT_TRANSLATE_NOOP("QObject", "0.5 Hz")) : Text(QT_TRANSLATE_NOOP("QObject", "0.5 Hz "));
        case 3:
            return eventMode ? Text(QT_TRANSLATE_NOOP("QObject", "1 Hz")) : Text(QT_TRANSLATE_NOOP("QObject", "1 Hz "));
        case 4:
            return eventMode ? Text(QT_TRANSLATE_NOOP("QObject", "2 Hz")) : Text(QT_TRANSLATE_NOOP("QObject", "2 Hz "));
        case 5:
            return eventMode ? Text(QT_TRANSLATE_NOOP("QObject", "4 Hz")) : Text(QT_TRANSLATE_NOOP("QObject", "4 Hz "));
        default:
            return unknown;
        }
    }
    if (info.deviceClass == 3) {
        // A key fob's buttons are in another data byte, which Parse_Channel_Event decodes itself.
        if (Is_Key_Fob(info))
            return QString();
        const int n = state;
        if (n == 0)
            return eventMode ? Text(QT_TRANSLATE_NOOP("QObject", "Reset pressed buttons")) : QString();
        QString text = eventMode ? Text(QT_TRANSLATE_NOOP("QObject", "Pressing %1")).arg(n) : Text(QT_TRANSLATE_NOOP("QObject", "Pressed %1")).arg(n);
        const int units = n % 10;
        if (units == 1 && !(n >= 10 && n <= 19))
            text += eventMode ? Text(QT_TRANSLATE_NOOP("QObject", " button")) : Text(QT_TRANSLATE_NOOP("QObject", " button "));
        else if ((units == 2 && !(n >= 20 && n <= 29)) || (units == 3 && !(n >= 30 && n <= 39))
                 || (units == 4 && !(n >= 40 && n <= 49)))
            text += Text(QT_TRANSLATE_NOOP("QObject", " buttons "));
        else
            text += Text(QT_TRANSLATE_NOOP("QObject", " buttons"));
        return text;
    }
    if (info.deviceClass == 4) {
        if (Is_Counter(info)) {
            // Counter events are worded by Parse_Channel_Event from the change of the threshold
            // bits; only the power-on details use the texts below.
            if (eventMode)
                return QString();
            switch (state & 0x03) {
            case 3:
                return Text(QT_TRANSLATE_NOOP("QObject", "Counter above thresholds 1 and 2"));
            case 1:
                return Text(QT_TRANSLATE_NOOP("QObject", "Counter above threshold 1"));
            case 2:
                return Text(QT_TRANSLATE_NOOP("QObject", "Counter above threshold 2"));
            default:
                return QString();
            }
        }
        switch (low) {
        case 0:
            return eventMode ? Text(QT_TRANSLATE_NOOP("QObject", "Norm")) : QString();
        case 1:
            return Text(QT_TRANSLATE_NOOP("QObject", "High level alarm"));
        case 2:
            return Text(QT_TRANSLATE_NOOP("QObject", "Low level alarm"));
        case 3:
            return Text(QT_TRANSLATE_NOOP("QObject", "Detector reset"));
        case 4:
            return Text(QT_TRANSLATE_NOOP("QObject", "Break"));
        case 5:
            return Text(QT_TRANSLATE_NOOP("QObject", "Detector power fault"));
        case 6:
            return Text(QT_TRANSLATE_NOOP("QObject", "Ground short"));
        case 7:
            return Text(QT_TRANSLATE_NOOP("QObject", "Channel short"));
        case 8:
        case 9:
        case 10:
            return Text(QT_TRANSLATE_NOOP("QObject", "Data invalid"));
        case 11:
            return Text(QT_TRANSLATE_NOOP("QObject", "Temperature outside"));
        default:
            return unknown;
        }
    }
    return QStringLiteral("%1(%2)").arg(Text(QT_TRANSLATE_NOOP("QObject", "Unknown class of channel"))).arg(int(info.deviceClass));
}

// Data byte 0 is the old state and byte 1 the new one; each differing bit gives one event. With
// the relay table, 0x04 then 0x02 gives "Input 2 DNLZ is closed" followed by "Input 1 DNLZ is
// opened". If no masked bit differs, a single "No changes" event keeps the record visible.
void EventLogParser::Append_Changes(st_Event_Info info, uchar mask, const Flag_Text *flags, int count)
{
    const uchar before = uchar(info.data.at(0));
    const uchar now = uchar(info.data.at(1));
    if (((before ^ now) & mask) == 0) {
        info.event = Text(QT_TRANSLATE_NOOP("QObject", "No changes"));
        Append(info);
        return;
    }
    for (int i = 0; i < count; ++i) {
        if (((before ^ now) & flags[i].bit) == 0)
            continue;
        info.event = Text((now & flags[i].bit) ? flags[i].set : flags[i].clear);
        Append(info);
    }
}

void EventLogParser::Parse_Relay_Inputs(st_Event_Info info)
{
    // The details tell the whole new state and are the same for each event of the record.
    info.information = Text_Relay_Inputs(uchar(info.data.at(1)) & 0xCE);
    Append_Changes(info, 0xCE, Relay_Input_Flags, int(std::size(Relay_Input_Flags)));
}

void EventLogParser::Parse_Terminal_Faults(st_Event_Info info)
{
    info.information = Text_Terminal_Faults(uchar(info.data.at(1)) & 0x7E);
    Append_Changes(info, 0x7E, Terminal_Fault_Flags, int(std::size(Terminal_Fault_Flags)));
}

void EventLogParser::Parse_Terminal_Settings(st_Event_Info info)
{
    info.information = Text_Terminal_Settings(uchar(info.data.at(1)) & 0xF9);
    Append_Changes(info, 0xF9, Terminal_Setting_Flags, int(std::size(Terminal_Setting_Flags)));
}

st_Event_Info EventLogParser::Parse_Terminal_Power_On(st_Event_Info info) const
{
    const uchar d0 = uchar(info.data.at(0));
    const uchar d1 = uchar(info.data.at(1));
    const uchar d2 = uchar(info.data.at(2));
    const uchar d3 = uchar(info.data.at(3));
    info.information = Text_Terminal_Faults(d0) + Text_Terminal_Settings(d1);
    // The upper half of the characteristic is the channel count: 0x23 gives 2. The limit of 4
    // matches the four states held in two data bytes.
    const int channels = qMin(info.characteristic >> 4, 4);
    // The lower half comes first: a third data byte of 0x10 means channel 1 in state 0 and channel
    // 2 in state 1.
    const uchar states[4] = {uchar(d2 & 0x0F), uchar(d2 >> 4), uchar(d3 & 0x0F), uchar(d3 >> 4)};
    for (int k = 1; k <= channels; ++k) {
        const QString text = Text_Channel_State(info, uchar(k), states[k - 1], false);
        if (text.isEmpty())
            continue;
        if (k == 1)
            info.information += Text(QT_TRANSLATE_NOOP("QObject", "Channel")) + QStringLiteral(" 1: ") + text;
        else
            info.information += QStringLiteral("; ") + Text(QT_TRANSLATE_NOOP("QObject", "Channel")) + QStringLiteral(" %1: ").arg(k) + text;
    }
    return info;
}

void EventLogParser::Parse_Channel_Event(st_Event_Info info)
{
    const uchar d0 = uchar(info.data.at(0));
    const uchar d1 = uchar(info.data.at(1));
    info.event = Text_Channel_State(info, uchar(info.channel + 1), d0, true);
    info.information.clear();

    switch (info.deviceClass) {
    case 1:
    case 2:
        Append(info);
        return;
    case 3:
        if (Is_Key_Fob(info)) {
            // Replaces the empty text from Text_Channel_State. Bit 7 tells a long press and bits
            // 0..3 the buttons, so 0x05 gives "Short pressing" with buttons 1 and 3.
            info.event = (d1 & 0x80) ? Text(QT_TRANSLATE_NOOP("QObject", "Long pressing ")) : Text(QT_TRANSLATE_NOOP("QObject", "Short pressing "));
            static const char *const buttons[4] = {
                QT_TRANSLATE_NOOP("QObject", "button 1(Alarm)"), QT_TRANSLATE_NOOP("QObject", "button 2(Arm)"),
                QT_TRANSLATE_NOOP("QObject", "button 3(Disarm)"), QT_TRANSLATE_NOOP("QObject", "button 4(test)")};
            for (int i = 0; i < 4; ++i)
                if (d1 & (1 << i))
                    info.event += Text(buttons[i]) + QStringLiteral("; ");
        } else if (d0 != 0) {
            QString list;
            // Button numbers are packed two to a byte in data bytes 1..4, so there is room for
            // eight; the event text still gives the full count.
            const int count = qMin(int(d0), 8);
            for (int i = 0; i < count; ++i) {
                const uchar byte = uchar(info.data.at(1 + i / 2));
                // The lower half is read first: count 3 with bytes 0x21 0x03 lists 1, 2, 3.
                list += corvalde::hexByte((i % 2) ? (byte >> 4) : (byte & 0x0F)) + QLatin1Char(' ');
            }
            info.information = Text(QT_TRANSLATE_NOOP("QObject", "Pressed %1")).arg(list);
        }
        Append(info);
        return;
    case 4:
        if (Is_Thermometer(info)) {
            info.information = QStringLiteral("%1\u00B0C (%2 1)")
                                   .arg(Temperature(d1, uchar(info.data.at(2))))
                                   .arg(Text(QT_TRANSLATE_NOOP("QObject", "channel")));
            // This characteristic has a second channel, whose temperature is in data bytes 3 and
            // 4.
            if (info.characteristic == 0x23)
                info.information += QStringLiteral("\n%1\u00B0C (%2 2)")
                                        .arg(Temperature(uchar(info.data.at(3)), uchar(info.data.at(4))))
                                        .arg(Text(QT_TRANSLATE_NOOP("QObject", "channel")));
            Append(info);
            return;
        } else {
            // The value is little-endian: bytes 0x41 0x42 0x0F 0x00 give 1000001, shown as "1 000
            // 001".
            const quint32 value = quint32(d1) | (quint32(uchar(info.data.at(2))) << 8)
                                  | (quint32(uchar(info.data.at(3))) << 16) | (quint32(uchar(info.data.at(4))) << 24);
            info.information = Grouped_Decimal(value);
            info.event.clear();
            // Bits 3..2 hold the old threshold flags and bits 1..0 the new ones. A first byte of
            // 0x06 means 1 before and 2 now, which gives two events: below threshold 1, then above
            // threshold 2.
            const int before = (d0 >> 2) & 0x03;
            const int now = d0 & 0x03;
            if (before == now) {
                info.event = Text(QT_TRANSLATE_NOOP("QObject", "No changes"));
                Append(info);
                return;
            }
            if ((before ^ now) & 0x01) {
                info.event = (now & 0x01) ? Text(QT_TRANSLATE_NOOP("QObject", "Counter above threshold 1")) : Text(QT_TRANSLATE_NOOP("QObject", "Counter below threshold 1"));
                Append(info);
            }
            if ((before ^ now) & 0x02) {
                info.event = (now & 0x02) ? Text(QT_TRANSLATE_NOOP("QObject", "Counter above threshold 2")) : Text(QT_TRANSLATE_NOOP("QObject", "Counter below threshold 2"));
                Append(info);
            }
            return;
        }
    default:
        // The event text already names the unknown class; the raw data bytes are added because
        // their layout isn't known here.
        info.information = Hex_Data(info.data);
        Append(info);
        return;
    }
}
