/*
 * Turns the device's raw event log, a run of fixed-size binary records, into table rows with
 * readable text. parseEvents() checks each record's CRC together with its position in the log,
 * splits the time and passes code and parameter to getEventText(), where a table says how the
 * 32-bit parameter reads. Finished rows gather in the object until takeRows() hands them out in
 * batches. The position runs on from call to call, so parts must arrive in log order, and clear()
 * must come before another log is read.
 */
#include "nebrix/data/loglistdata.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QtEndian>

#include "nebrix/data/datainformation.h"
#include "nebrix/link/protocol_grelt_t.h"

Q_LOGGING_CATEGORY(lcLogListData, "LogListData")

namespace {

// How an event's parameter reads.
enum class Decoding {
    Plain,        // the name alone
    Device,       // hardware code and firmware version
    Volume,
    Loop,         // loop state
    Switches,     // DIP switches
    Serial,
    Consumption,
    Temperature,
    State,        // the periodic general state
    Configurator,
    Correction,
    Checksum,
};

// getEventText() appends the parameter text directly to the name, so a blank at the end of a name
// is what separates the two.
struct EventName
{
    quint16 code;
    // UTF-8; getEventName() decodes it as such.
    const char *name;
    Decoding decoding;
};

// Names as the device's documentation has them, trailing blanks included.
const EventName kEventNames[] = {
    {10, "Включение. Часы = ОК. ", Decoding::Device},
    {11, "Включение. Часы = ПЕРЕЗАПУСК. ", Decoding::Device},
    {12, "Включение. Часы = СБОЙ. ", Decoding::Device},
    {19, "Инициализация системы завершена", Decoding::Plain},
    {20, "Б.Пуск = Блокировка", Decoding::Plain},
    {21, "Б.Пуск = Блокировка по вскрытию", Decoding::Plain},
    {22, "Б.Пуск = Норма", Decoding::Plain},
    {23, "Б.Пуск = Пуск", Decoding::Plain},
    {24, "Б.Пуск = Пауза по температуре", Decoding::Plain},
    {25, "Б.Пуск = Возобновление пуска", Decoding::Plain},
    {30, "Усл.Пуск = Блокировка", Decoding::Plain},
    {31, "Усл.Пуск = Блокировка по вскрытию", Decoding::Plain},
    {32, "Усл.Пуск = Норма", Decoding::Plain},
    {33, "Усл.Пуск = Норма. Тревога по входу 1", Decoding::Plain},
    {34, "Усл.Пуск = Норма. Тревога по входу 2", Decoding::Plain},
    {35, "Усл.Пуск = Пуск по входу 1. ", Decoding::Volume},
    {36, "Усл.Пуск = Пуск по входу 2. ", Decoding::Volume},
    {37, "Усл.Пуск = Пауза", Decoding::Plain},
    {38, "Усл.Пуск = Пауза по температуре", Decoding::Plain},
    {39, "Усл.Пуск = Возобновление пуска", Decoding::Plain},
    {40, "ШС START ", Decoding::Loop},
    {41, "ШС IN1 ", Decoding::Loop},
    {42, "ШС IN2 ", Decoding::Loop},
    {43, "ШС BLOCK ", Decoding::Loop},
    {44, "ШС PAUSE ", Decoding::Loop},
    {45, "ШС FIRE ", Decoding::Loop},
    {50, "Тампер = Вскрыт", Decoding::Plain},
    {51, "Тампер = Закрыт", Decoding::Plain},
    {52, "Установка DIPов ", Decoding::Switches},
    {53, "Выход 12V = Норма", Decoding::Plain},
    {54, "Выход 12V = КЗ", Decoding::Plain},
    {55, "Часовая батарея = Норма", Decoding::Plain},
    {56, "Часовая батарея = Разряд", Decoding::Plain},
    {57, "Проверка емкости АКБ = Норма", Decoding::Plain},
    {58, "Проверка емкости АКБ = Недостаточная емкость", Decoding::Plain},
    {60, "Питание AC = Норма", Decoding::Plain},
    {61, "Питание AC = Отключено", Decoding::Plain},
    {62, "Питание BAT = Норма", Decoding::Plain},
    {63, "Питание BAT = Разряд", Decoding::Plain},
    {70, "Жидкость = Емкость подключена ", Decoding::Serial},
    {71, "Жидкость = Норма ", Decoding::Consumption},
    {72, "Жидкость = Низкий расчетный уровень ", Decoding::Consumption},
    {73, "Жидкость = Низкий фактический уровень ", Decoding::Consumption},
    {74, "Жидкость = Нет емкости", Decoding::Plain},
    {80, "Насос = Норма", Decoding::Plain},
    {81, "Насос = КЗ", Decoding::Plain},
    {82, "Насос = Обрыв", Decoding::Plain},
    {90, "Нагрев = Норма ", Decoding::Temperature},
    {91, "Нагрев = Низкая температура ", Decoding::Temperature},
    {92, "Нагрев = Очень низкая темпера ", Decoding::Temperature},
    {93, "Нагрев = КЗ датчика температуры", Decoding::Plain},
    {94, "Нагрев = Обрыв датчика температуры", Decoding::Plain},
    {95, "Нагрев = Авария", Decoding::Plain},
    {100, "Периодическое общее состояние ", Decoding::State},
    {101, "Периодическое состояние dip ", Decoding::Switches},
    {102, "Периодическое состояние емкости ", Decoding::Serial},
    {103, "Периодическое состояние расхода ", Decoding::Consumption},
    {104, "Периодическое состояние нагрева : Норма ", Decoding::Temperature},
    {105, "Периодическое состояние нагрева : Низкая температура ", Decoding::Temperature},
    {106, "Периодическое состояние нагрева : Очень низкая температура ", Decoding::Temperature},
    {107, "Периодическое состояние версии :", Decoding::Device},
    {200, "Установка времени ", Decoding::Configurator},
    {201, "Ошибка установки времени ", Decoding::Configurator},
    {202, "Установка коррекции часов ", Decoding::Correction},
    {203, "Ошибка установки коррекции часов", Decoding::Configurator},
    {204, "Изменение конфигурации ", Decoding::Checksum},
    {205, "Ошибка изменения конфигурации ", Decoding::Configurator},
};

// Returns a pointer into the static table, which callers do not own, or null for a code it does
// not hold.
const EventName *findEvent(quint16 code)
{
    for (const EventName &e : kEventNames)
        if (e.code == code)
            return &e;
    return nullptr;
}

QString onOff(quint32 p, int bit)
{
    return QLatin1String((p >> bit) & 1 ? "ON" : "OFF");
}

// Bits 0 to 5, lowest first: 0x29 has bits 0, 3 and 5 set and reads T1=ON T2=OFF T3=OFF Turbo=ON
// Eco=OFF Mute=ON.
QString switchesText(quint32 p)
{
    return QStringLiteral(": T1=%1 T2=%2 T3=%3 Turbo=%4 Eco=%5 Mute=%6")
        .arg(onOff(p, 0), onOff(p, 1), onOff(p, 2), onOff(p, 3), onOff(p, 4), onOff(p, 5));
}

// Each field is cut out of the parameter by shift and mask, and the result indexes its list of
// words. 0x80400001 reads AC=LOW, Start=ALARM and Heat=TLOW, with NORM for the rest. Bits 2, 6 and
// 7 are not shown.
QString generalState(quint32 p)
{
    static const char *const kNormLow[] = {"NORM", "LOW"};
    static const char *const kLaunch[] = {"NORM", "ON", "BLOCK", "?", "?", "?", "?", "?"};
    static const char *const kLoop[] = {"NORM", "ALARM", "SHORT", "OPEN"};
    static const char *const kFluid[] = {"NORM", "NOLINK", "LOW", "SLOW"};
    static const char *const kPump[] = {"NORM", "?", "SHORT", "OPEN"};
    static const char *const kDoor[] = {"NORM", "OPEN"};
    static const char *const kOut[] = {"NORM", "SHORT"};
    static const char *const kHeat[] = {"NORM", "TLOW", "TLOWEST", "SHORT"};
    static const struct
    {
        const char *label;
        int shift;
        quint32 mask;
        // Needs at least mask + 1 entries, as the masked value is used as an index unchecked;
        // hence the "?" fillers in kLaunch and kPump.
        const char *const *values;
    } kFields[] = {
        {": AC=", 31, 1, kNormLow},       {" BAT=", 30, 1, kNormLow},   {" BPusk=", 27, 7, kLaunch},
        {" UPusk=", 24, 7, kLaunch},      {" Start=", 22, 3, kLoop},    {" In1=", 20, 3, kLoop},
        {" In2=", 18, 3, kLoop},          {" Block=", 16, 3, kLoop},    {" Pause=", 14, 3, kLoop},
        {" Fire=", 12, 3, kLoop},         {" Fluid=", 10, 3, kFluid},   {" Pump=", 8, 3, kPump},
        {" CrBat2032=", 5, 1, kNormLow},  {" Dv=", 4, 1, kDoor},        {" Out12=", 3, 1, kOut},
        {" Heat=", 0, 3, kHeat},
    };
    QString text;
    for (const auto &f : kFields)
        text += QLatin1String(f.label) + QLatin1String(f.values[(p >> f.shift) & f.mask]);
    return text;
}

} // namespace

// The DataInformation object is owned here just to look up device names for deviceText().
LogListData::LogListData(QObject *parent) : QObject(parent), deviceNames(std::make_unique<DataInformation>(false)) {}

// Defined here because unique_ptr can delete a DataInformation only where that type is complete.
LogListData::~LogListData() = default;

// The offset must go back to 0 along with the rows: it enters each CRC, so a new log read with the
// old offset would fail its checks.
void LogListData::clear()
{
    rows.clear();
    errors = 0;
    offset = 0;
}

void LogListData::debugLine(const QString &text) const
{
    const QString stamp = QTime::currentTime().toString(QStringLiteral("hh:mm:ss:zzz"));
    qCDebug(lcLogListData).noquote() << stamp + text;
}

// Takes whole records off the front of part and appends a row for each valid one. Blank and
// damaged records are consumed without a row, and damaged ones are counted in errors.
void LogListData::parseEvents(QByteArray &part)
{
    static const QByteArray kEmpty(kRecordSize, char(0xFF));
    int pos = 0;
    while (pos < part.size()) {
        // An incomplete tail is counted as an error but stays in part, and offset does not move
        // past it, so the position still matches if the caller appends the rest.
        if (part.size() - pos < kRecordSize) {
            ++errors;
            debugLine(QStringLiteral(" (LogListData): Incomplete event (%1) num = %2")
                          .arg(QString::fromLatin1(part.mid(pos).toHex()))
                          .arg(errors));
            break;
        }
        const QByteArray record = part.mid(pos, kRecordSize);
        pos += kRecordSize;
        const quint32 recordOffset = offset;
        // Advanced before the checks, so that skipped records count as well and later ones keep
        // their true position.
        offset += kRecordSize;
        // A record of 0xFF bytes only is an unused slot, not an error, so it is dropped before the
        // CRC check.
        if (record == kEmpty)
            continue;
        // The CRC covers 18 bytes: the record's offset as four little-endian bytes, then its first
        // 14 bytes. At offset 0x20 the seed is 20 00 00 00. An intact record found at another
        // position therefore fails.
        QByteArray seeded(4, '\0');
        qToLittleEndian(recordOffset, seeded.data());
        seeded.append(record.left(14));
        const quint16 stored = qFromLittleEndian<quint16>(record.constData() + 14);
        if (!protocol_Grelt_T::checkCrc(seeded, 0, quint16(seeded.size()), stored)) {
            ++errors;
            debugLine(QStringLiteral(" (LogListData): error CRC event (%1) num = %2")
                          .arg(QString::fromLatin1(record.toHex()))
                          .arg(errors));
            continue;
        }
        // Little-endian fields: counter at 0, seconds at 4, parameter at 8, event code at 12, CRC
        // at 14.
        const auto *b = record.constData();
        EventOfTable row;
        row.Counter = qFromLittleEndian<quint32>(b);
        row.UnixDateTime = qFromLittleEndian<quint32>(b + 4);
        // 90061 seconds give day 1 and second 3661, which is 01:01:01 on 02.01.1970.
        row.UnixDate = row.UnixDateTime / 86400;
        row.UnixTime = row.UnixDateTime % 86400;
        // Formatted as UTC so that the PC's time zone does not shift the device's clock, and the
        // texts agree with UnixDate and UnixTime.
        const QDateTime at = QDateTime::fromSecsSinceEpoch(row.UnixDateTime, Qt::UTC);
        row.DateFormat1 = at.toString(QStringLiteral("dd.MM.yyyy"));
        row.DateFormat2 = at.toString(QStringLiteral("yyyy-MM-dd"));
        row.Time = at.toString(QStringLiteral("hh:mm:ss"));
        row.Code_Event = qFromLittleEndian<quint16>(b + 12);
        row.Event = getEventText(row.Code_Event, qFromLittleEndian<quint32>(b + 8));
        rows.append(row);
    }
    // pos stands at the end of the last whole record, so just an incomplete tail is left for the
    // caller.
    part.remove(0, pos);
}

// Hands over the oldest rows, at most kBatchRows, and removes them here. An empty list means
// nothing is left, so a caller can repeat until then.
QList<EventOfTable> LogListData::takeRows()
{
    const int n = qMin(int(kBatchRows), rows.size());
    QList<EventOfTable> batch = rows.mid(0, n);
    rows.erase(rows.begin(), rows.begin() + n);
    return batch;
}

QString LogListData::getEventName(quint16 code) const
{
    if (const EventName *e = findEvent(code))
        return QString::fromUtf8(e->name);
    return QStringLiteral("??? (Code = 0x%1)").arg(code, 4, 16, QLatin1Char('0'));
}

// Bytes 1 and 2 hold the hardware code; the firmware version is byte 0 followed by byte 3, two
// decimal digits each. 0x05006402 gives hardware 100 and version 0205.
QString LogListData::deviceText(quint32 p) const
{
    const quint16 hardware = quint16((p >> 8) & 0xFFFF);
    const auto twoDigits = [](quint32 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    return QStringLiteral("Устройство: ") + deviceNames->getDeviceName(hardware) + QStringLiteral("; ")
           + QStringLiteral("Версия ПО: %1%2; ").arg(twoDigits(p & 0xFF), twoDigits(p >> 24))
           + QStringLiteral("Аппаратная версия: %1").arg(hardware);
}

QString LogListData::getEventText(quint16 code, quint32 p) const
{
    const QString name = getEventName(code);
    if (name.contains(QLatin1String("???")))
        return name + QStringLiteral("(Parameter = 0x%1)").arg(p, 8, 16, QLatin1Char('0'));
    switch (findEvent(code)->decoding) {
    case Decoding::Plain:
        return name;
    case Decoding::Device:
        return name + deviceText(p);
    case Decoding::Volume:
        return name + QStringLiteral("Объем пуска : %1 мл.").arg(p);
    case Decoding::Loop: {
        static const char *const kStates[] = {"= НОРМА", "= ТРЕВОГА", "= КЗ", "= ОБРЫВ"};
        // Just 0 to 3 have a word; a larger value is printed as a number instead of indexing past
        // the array.
        if (p < 4)
            return name + QString::fromUtf8(kStates[p]);
        return name + QStringLiteral("= ??? (%1)").arg(p);
    }
    case Decoding::Switches:
        return name + switchesText(p);
    case Decoding::Serial:
        return name + QStringLiteral("(S/N %1)").arg(p);
    // Upper half: millilitres used; byte 1: volume in steps of 50 ml; byte 0: type. 0x00C81401
    // reads 200 ml, 1000 ml and type 1.
    case Decoding::Consumption:
        return name + QStringLiteral("(Расход=%1мл; Объем=%2мл; Тип=%3)").arg(p >> 16).arg(((p >> 8) & 0xFF) * 50).arg(p & 0xFF);
    // One reading in each half: 0x00190018 gives Ktype=25 and Ntc=24.
    case Decoding::Temperature:
        return name + QStringLiteral("(Ktype=%1°C; Ntc=%2°C)").arg(p >> 16).arg(p & 0xFFFF);
    case Decoding::State:
        return name + generalState(p);
    // The parameter is left out of the text for these events.
    case Decoding::Configurator:
        return name + QStringLiteral("(Конфигуратор)");
    // The correction is signed, hence the cast: 0xFFFFFFF6 reads K=-10.
    case Decoding::Correction:
        return name + QStringLiteral("K=%1 мс (Конфигуратор)").arg(qint32(p));
    // Uses the lower 16 bits; the digits are upper-cased on their own so that the "0x" prefix
    // stays as it is.
    case Decoding::Checksum:
        return name + QStringLiteral("CRC=0x%1 (Конфигуратор)").arg(QStringLiteral("%1").arg(p & 0xFFFF, 4, 16, QLatin1Char('0')).toUpper());
    }
    // Each Decoding value returns inside the switch; this covers the path after it, which the
    // function's return type requires.
    return name;
}
