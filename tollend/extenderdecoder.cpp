/*
 * Turns the data of one extender answer into log lines and, for add and delete commands, into a
 * caption as well. The command of the request selects the path; the command byte inside the answer
 * is not looked at. Poll data is walked as a run of records, each giving one line, while operation
 * data goes to decodeOperation. That path depends on state kept between answers: the kind of
 * operation and the device number must be set beforehand, because they choose the wording, and a
 * completed operation clears its kind.
 */
#include "tollend/extenderdecoder.h"

#include "tollend/extenderframe.h"

namespace {

constexpr quint8 kLostLink = 0x02;
constexpr quint8 kDeviceState = 0x31;
constexpr quint8 kDeviceEvent = 0x35;
constexpr quint8 kController = 0x99;

constexpr int kEventTextWidth = 24;

// "%.2d": at least two digits.
QString number2(const QString &prefix, int value, const QString &suffix = QString())
{
    // The precision pads with zeros but does not cut: 7 gives "07" and 123 gives "123".
    return prefix + QString::asprintf("%.2d", value) + suffix;
}

QString eventText(const char *text)
{
    // Padding comes after the UTF-8 decoding so that it counts characters, not bytes. The longest
    // event texts have 23 characters, so at least one blank separates two texts in a row.
    return QString::fromUtf8(text).leftJustified(kEventTextWidth, QLatin1Char(' '));
}

} // namespace

QString ExtenderDecoder::printType(quint8 ptr)
{
    // Code 0 has an entry of its own, so it reads differently from a code that is not in the
    // table.
    static const struct { quint8 code; const char *name; } kTypes[] = {
        {0, "неизвесный"},   {1, "СМК"},          {2, "ИК"},           {3, "АК"},
        {4, "РПД"},          {5, "ВБР"},          {9, "Zentor-4726"},  {10, "ГУФ АК"},
        {11, "ГУФ СМК"},     {12, "ГУФ ИК"},      {13, "ГУФ ИКМ"},     {14, "ГУФ РПДУ"},
        {15, "ГУФ РПДО"},    {16, "ГУФ ИКА"},     {18, "БР"},          {19, "ГУФ КТС"},
        {20, "ГУФ КТСУ"},    {21, "КТС"},         {25, "ГУФ ДП"},      {31, "ИП С 2 ЭП"},
        {32, "ИП"},          {33, "ИПР"},         {34, "ИПР С 2 ЭП"},  {35, "ИПТ С 2 ЭП"},
        {40, "ГУФ ИП"},      {41, "ГУФ ИП РК2"},  {42, "ГУФ ИПР"},     {43, "ГУФ ИПР РК2"},
        {47, "ГУФ РПДП"},    {48, "ПУ 5318"},     {65, "СЗО"},         {66, "ОПР"},
        {67, "БРР (5362)"},  {70, "ОПС 7034"},    {80, "ОПИ"},         {85, "ИТ"},
        {87, "ГУФ ИТ"},      {89, "ГУФ ДУВ"},     {90, "ДУВ 1587"},    {224, "5390 ИСП.А"},
        {225, "5390 ИСП.Б"}, {227, "ПРГ 617"},    {228, "5407 ИСП.А"}, {229, "5407 ИСП.Б"},
        {230, "5407LC"},     {235, "ГУФ РТР"},
    };
    QString name = QStringLiteral("ТИП НЕИЗВ.");
    for (const auto &t : kTypes) {
        if (t.code == ptr) {
            name = QString::fromUtf8(t.name);
            break;
        }
    }
    // leftJustified pads but never truncates, so a longer name added to the table would push the
    // following column to the right.
    return (QLatin1Char(' ') + name).leftJustified(ptr == 12 ? 14 : 13, QLatin1Char(' '));
}

// Gives the first half of the caption. Without a running operation it is empty and the caption is
// the status text alone.
QString ExtenderDecoder::operationText() const
{
    switch (OperationKind) {
    case DeleteOne: return QStringLiteral("удалить датчик - ");
    case DeleteAll: return QStringLiteral("удалить все датчики - ");
    case AddOne: return QStringLiteral("добавить датчик - ");
    default: return QString();
    }
}

QString ExtenderDecoder::stateTexts(quint8 type, quint8 b5, quint8 b6)
{
    // True only when both bits of a two-bit field are set: 0x30 with bit 4 gives 3 and counts,
    // 0x10 gives 1 and does not.
    auto both = [](quint8 b, int bit) { return ((b >> bit) & 3) == 3; };
    QString t;
    // Type 20 reports buttons in the bits that hold loop states for other types, so it must return
    // before those are read.
    if (type == 20) {
        if ((b6 & 3) == 2)
            t += QStringLiteral(" Кн.1");
        if ((b6 >> 2) & 1)
            t += QStringLiteral(" Кн.2");
        if ((b6 >> 4) & 1)
            t += QStringLiteral(" Кн.3");
        return t;
    }
    // Type 16 has the same supply bits as the rest but a longer wording for them.
    const bool ika = type == 16;
    if (both(b5, 4))
        t += QStringLiteral(" тампер");
    if (both(b5, 6))
        t += ika ? QStringLiteral(" PSU1:разряд") : QStringLiteral(" PSU1");
    if (both(b6, 0))
        t += QStringLiteral(" шлейф 1");
    if (both(b6, 2))
        t += QStringLiteral(" шлейф 2");
    if (both(b6, 6))
        t += ika ? QStringLiteral(" PSU2:разряд") : QStringLiteral(" PSU2");
    return t;
}

// Reads three two-bit fields, where 1 means triggered, 2 means restored, and 0 or 3 adds nothing.
// With b6 = 0x06 the low field is 2 and the next is 1, so loop 1 is restored and loop 2 triggered,
// in that order.
QString ExtenderDecoder::eventTexts(quint8 b5, quint8 b6)
{
    QString t;
    switch ((b5 >> 4) & 3) {
    case 1: t += eventText(" сработка тампера"); break;
    case 2: t += eventText(" восстановление тампера"); break;
    default: break;
    }
    switch (b6 & 3) {
    case 1: t += eventText(" сработка шлейф 1"); break;
    case 2: t += eventText(" восстановление шлейф 1"); break;
    default: break;
    }
    switch ((b6 >> 2) & 3) {
    case 1: t += eventText(" сработка шлейф 2"); break;
    case 2: t += eventText(" восстановление шлейф 2"); break;
    default: break;
    }
    return t;
}

ExtenderDecoder::Result ExtenderDecoder::decode(quint8 comm, const quint8 *answer, int length)
{
    Result r;
    // The length field and the data offset lie within the nine overhead bytes, so a shorter answer
    // must not be read. It gives an empty result.
    if (length < ExtenderFrame::kAnswerOverhead)
        return r;
    // The smaller of the two lengths wins, so a length field that claims too much cannot lead past
    // the end of the answer.
    const int n = qMin(int(answer[ExtenderFrame::kAnswerLength]), length - ExtenderFrame::kAnswerOverhead);
    const quint8 *data = answer + ExtenderFrame::kAnswerData;
    switch (comm) {
    case ExtenderFrame::kPoll: {
        // The first data byte is not part of a record. With n = 12, 11 bytes remain: a lost-link
        // record takes 9 and a controller record the last 2. With n = 0 the loop does not start.
        int remaining = n - 1;
        int pos = 1;
        while (remaining > 0) {
            const quint8 *rec = data + pos;
            // An unknown code counts as one byte, so the walk always moves on; the bytes after it
            // are then tried as record codes themselves.
            int size = 1;
            QString text;
            // The size is settled before any field is read, because the texts below reach up to
            // rec[6].
            switch (rec[0]) {
            case kLostLink: size = 9; break;
            case kDeviceState:
            case kDeviceEvent: size = 10; break;
            case kController: size = 2; break;
            default: break;
            }
            // This break stands outside both switches, so it ends the whole walk.
            if (size > remaining)
                break; // a record cut off by the end of the data is not logged
            switch (rec[0]) {
            case kLostLink:
                text = QStringLiteral(" нет связи с") + printType(rec[1]) + number2(QStringLiteral(" "), rec[2]);
                break;
            case kDeviceState:
                text = number2(QStringLiteral("Датчик "), rec[2]) + printType(rec[1]) + stateTexts(rec[1], rec[5], rec[6]);
                break;
            case kDeviceEvent:
                text = number2(QStringLiteral(" Кнопка "), rec[2]) + printType(rec[1]) + eventTexts(rec[5], rec[6]);
                break;
            case kController:
                text = QStringLiteral("контроллер: ")
                    + ((rec[1] & 0x10) ? QStringLiteral("восстановление тампера")
                                       : QStringLiteral("сработка тампера").leftJustified(22, QLatin1Char(' ')));
                break;
            default:
                text = QString::asprintf("unknown  %.2X", rec[0]);
                break;
            }
            r.texts.append(text);
            pos += size;
            remaining -= size;
        }
        break;
    }
    case ExtenderFrame::kRegisterController:
        r.texts.append(QStringLiteral(" контроллер зарегистрирован"));
        break;
    case ExtenderFrame::kDeleteController:
        r.texts.append(QStringLiteral(" контроллер удален"));
        break;
    case ExtenderFrame::kTest:
        r.texts.append(QStringLiteral("unknown------------------>"));
        break;
    case ExtenderFrame::kAddDevice:
    case ExtenderFrame::kDeleteDevice:
    case ExtenderFrame::kDeleteAllDevices:
        decodeOperation(data, n, &r);
        break;
    default:
        break;
    }
    return r;
}

// Maps the status byte to a caption, and on completion adds a log line and ends the operation.
// Empty data or a status above 9 changes nothing and leaves captionSet false, so the caller can
// tell that there is no new caption.
void ExtenderDecoder::decodeOperation(const quint8 *data, int n, Result *r)
{
    if (n < 1)
        return;
    // Bytes missing from a short answer read as 0, so a completed add without its fields logs
    // number 00 and type code 0.
    auto byte = [data, n](int i) { return i < n ? data[i] : quint8(0); };
    // Indexed by status. Entry 0 is a placeholder, since status 0 returns before the lookup.
    static const char *const kStatus[] = {
        nullptr,
        "новая операция",
        "операция в процессе выполнения",
        "операция выполнена",
        "операция не выполнена",
        "операция потеряна",
        "данное радиоустройство уже зарегистрировано",
        "общее превышение числа радиоустройств",
        "неподдерживаемая операция",
        "устройство занято другой операцией",
    };
    const quint8 status = data[0];
    if (status > 9)
        return;
    r->captionSet = true;
    if (status == 0) {
        r->caption = QStringLiteral("нет активных операций");
        PendingOperation = 0;
        return;
    }
    // Must be built before OperationKind is reset below, or the name of the operation would be
    // lost from the caption.
    r->caption = operationText() + QString::fromUtf8(kStatus[status]);
    if (status != 3)
        return; // the operation stays pending and is asked about again
    PendingOperation = 0;
    switch (OperationKind) {
    case DeleteOne:
        // The number of a deleted device comes from DeviceNumber, not from the answer; an added
        // device is described by the answer's own bytes.
        r->texts.append(number2(QStringLiteral(" Датчик "), DeviceNumber, QStringLiteral(" ")));
        break;
    case DeleteAll:
        r->texts.append(QStringLiteral(" удалены все датчики"));
        break;
    case AddOne:
        r->texts.append(number2(QStringLiteral(" Датчик "), byte(1)) + printType(byte(3)));
        break;
    default:
        break;
    }
    OperationKind = NoOperation;
}
