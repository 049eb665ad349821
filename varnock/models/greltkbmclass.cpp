/*
 * Turns the status bytes of a KBM device into monitor cells, change messages, log text and the
 * lines of a detailed status view. Small piece functions map one byte to a text and a tint, and
 * the live view and the log view both use them, so the wording agrees. The fault table adds the
 * remaining bits. channelStateText compares the incoming status with the one still held in the
 * device record, so it has to run before that record is overwritten, while refreshAdditionalStatus
 * reads the record itself and has to run after.
 */
#include "varnock/models/greltkbmclass.h"

#include <QAction>

namespace {
// Status bytes 4..8 (in a log record at byte n + 7).
enum : int { kInputs = 4, kClockPower = 5, kDevice = 6, kStart = 7, kSystem = 8 };
// Example: kStart is status byte 7, so stateText reads it from byte 14 of a log record.
constexpr int kLogOffset = 7;

constexpr quint8 kContactFault = 0x01;
constexpr quint8 kContactBroken = 0x02;
constexpr quint8 kGasFault = 0x10;
constexpr quint8 kGas = 0x20;
constexpr quint8 kClockPowerFault = 0x02;
constexpr quint8 kConsumableLow = 0x01;
constexpr quint8 kTemperatureFault = 0x02;
constexpr quint8 kPressureFault = 0x04;
constexpr quint8 kValveFault = 0x40;
constexpr quint8 kNotReady = 0x04;
constexpr quint8 kStarted = 0x08;
constexpr quint8 kPowerOn = 0x01;
constexpr quint8 kClockFault = 0x08;
constexpr quint8 kLogFault = 0x10;

const QColor kBlue(0, 0, 255, 150);
const QColor kYellow(255, 255, 0, 150);
const QColor kGreen(0, 255, 0, 100);

// A fault bit with its texts; the Latin "c" in the restoration texts is the device's.
struct Fault
{
    // Index of the status byte, not of the log byte; stateText adds kLogOffset itself.
    int byte;
    quint8 bit;
    const char *set;
    const char *cleared;
    bool listed;   // in column 18
    bool blue;     // column 18 turns blue rather than yellow
};
// Row order is the order of the pieces in the log text, in the change messages and in column 18.
const Fault kFaults[] = {
    {kDevice, kValveFault, "Неиспр. клапана", "Воcст. клапана", true, true},
    {kDevice, kPressureFault, "Неиспр. датчика давления", "Восcт. датчика давления", true, true},
    {kDevice, kTemperatureFault, "Неиспр. датчика температуры", "Воcст. датчика температуры", true, true},
    {kClockPower, kClockPowerFault, "Неиспр. питания часов", "Воcст. питания часов", true, false},
    {kSystem, kPowerOn, "Включение прибора", "Прибор включен.", false, false},
    {kSystem, kClockFault, "Неиспр. часов", "Воcст. часов", true, false},
    {kSystem, kLogFault, "Неиспр. журнала", "Восcт. журнала", true, false},
};

// Kept as a plain value instead of a brush, so that channelStateText can test whether a tint has
// been chosen yet.
enum class Tint { None, Red, Yellow, Blue };
struct Piece
{
    QString text;
    Tint tint;
};

// A running start hides the not-ready bit: 0x0C gives "Пуск", 0x04 gives "Не готов", 0x00 gives
// "Готов".
Piece startPiece(quint8 s7)
{
    if (s7 & kStarted)
        return {QStringLiteral("Пуск"), Tint::Red};
    if (s7 & kNotReady)
        return {QStringLiteral("Не готов"), Tint::Yellow};
    return {QStringLiteral("Готов"), Tint::None};
}

// The fault bit is tested first, so 0x30 reads as a detector fault and not as gas.
Piece gasPiece(quint8 s4)
{
    if (s4 & kGasFault)
        return {QStringLiteral("ДГ-Неисп"), Tint::Blue};
    if (s4 & kGas)
        return {QStringLiteral("ДГ-Газ"), Tint::Red};
    return {QStringLiteral("ДГ-Норма"), Tint::None};
}

// The same precedence as for gas: with 0x03 the fault is shown and the broken contact is not.
Piece contactPiece(quint8 s4)
{
    if (s4 & kContactFault)
        return {QStringLiteral("МК-Неисп"), Tint::Blue};
    if (s4 & kContactBroken)
        return {QStringLiteral("МК-Нарушен"), Tint::Red};
    return {QStringLiteral("МК-Норма"), Tint::None};
}

Piece consumablePiece(quint8 s6)
{
    if (s6 & kConsumableLow)
        return {QStringLiteral("ХЛ-Мало"), Tint::Red};
    return {QStringLiteral("ХЛ-Норма"), Tint::None};
}

QBrush brushOf(Tint tint)
{
    switch (tint) {
    case Tint::Red: return QBrush(QColor(255, 0, 0, 150), Qt::SolidPattern);
    case Tint::Yellow: return QBrush(kYellow, Qt::SolidPattern);
    case Tint::Blue: return QBrush(kBlue, Qt::SolidPattern);
    // Without a default label the compiler can warn when a new Tint has no brush here.
    case Tint::None: break;
    }
    return QBrush(Qt::NoBrush);
}
} // namespace

GreltKBMclass::GreltKBMclass(QObject *parent) : ModelClass(parent)
{
    additionalStatusAction = new QAction(QStringLiteral("Подробное состояние"), this);
    connect(additionalStatusAction.data(), &QAction::triggered, this, &GreltKBMclass::openAdditionalStatus);
}

int GreltKBMclass::modelCode() const
{
    return 11;
}

QString GreltKBMclass::modelName(uchar) const
{
    return QStringLiteral("Grelt-КБМ(11)");
}

QString GreltKBMclass::stateText(logReleEvent_t record) const
{
    QString text = ModelClass::stateText(record);
    const auto s = [&](int n) { return logByte(record, n + kLogOffset); };
    appendPiece(text, startPiece(s(kStart)).text);
    // startPiece drops the not-ready bit while a start is on, so it is written out separately:
    // 0x0C gives "Пуск" and then "Пуск: не готов".
    if (s(kStart) & kNotReady)
        appendPiece(text, QStringLiteral("Пуск: не готов"));
    appendPiece(text, gasPiece(s(kInputs)).text);
    appendPiece(text, contactPiece(s(kInputs)).text);
    appendPiece(text, consumablePiece(s(kDevice)).text);
    // A log record has no earlier status to compare with, so set bits are named and cleared ones
    // are passed over.
    for (const Fault &f : kFaults) {
        if (s(f.byte) & f.bit)
            appendPiece(text, QString::fromUtf8(f.set));
    }
    return text;
}

void GreltKBMclass::registrationDevice(deviceInformation_t deviceInformation)
{
    ModelClass::registrationDevice(deviceInformation);
    const int row = rowOf(deviceInformation.address);
    // Blanks eight channel cells after the base registration; channelStateText later fills the
    // first four of them.
    for (int column = MonitorChannel1; column < MonitorChannel1 + 8; ++column)
        emit setMonitorTable(row, column, QString(), noBrush());
}

void GreltKBMclass::monitorMenuRequested(uchar address)
{
    if (indexOf(address) >= 0) {
        addMenuRequested_t menu;
        addEntry(menu, additionalStatusAction);
        emit addActionsMonitorMenu(menu);
    }
    ModelClass::monitorMenuRequested(address);
}

QString GreltKBMclass::channelStateText(uchar index, deviceStatus_t status)
{
    if (index >= devices.size())
        return QString();
    const deviceRecord_t &record = *devices[index];
    const int row = rowOf(record.information.address);
    QString text;
    // Writes the cell and adds the same text to the returned line, whether or not the value has
    // changed.
    const auto show = [&](int column, const Piece &piece) {
        emit setMonitorTable(row, column, piece.text, brushOf(piece.tint));
        appendPiece(text, piece.text);
    };
    show(MonitorChannel1, startPiece(status[kStart]));
    // XOR leaves the bits that differ: 0x04 to 0x0C gives 0x08, so readiness is not reported,
    // while 0x04 to 0x00 gives 0x04 and adds "Пуск: готов".
    const quint8 changedStart = status[kStart] ^ record.status[kStart];
    if (changedStart & kNotReady)
        appendPiece(text, (status[kStart] & kNotReady) ? QStringLiteral("Пуск: не готов") : QStringLiteral("Пуск: готов"));
    show(MonitorChannel1 + 1, gasPiece(status[kInputs]));
    show(MonitorChannel1 + 2, contactPiece(status[kInputs]));
    show(MonitorChannel1 + 3, consumablePiece(status[kDevice]));

    QString list;
    Tint tint = Tint::None;
    for (const Fault &f : kFaults) {
        const bool now = status[size_t(f.byte)] & f.bit;
        const bool before = record.status[f.byte] & f.bit;
        // Messages come only from a bit that flips; a fault that stays set is not repeated here
        // but remains in the list built below.
        if (now != before)
            appendPiece(text, QString::fromUtf8(now ? f.set : f.cleared));
        if (now && f.listed) {
            appendPiece(list, QString::fromUtf8(f.set));
            // Blue overrides a yellow chosen earlier, and yellow is taken only while no tint is
            // set, so the result does not depend on row order.
            if (f.blue)
                tint = Tint::Blue;
            else if (tint == Tint::None)
                tint = Tint::Yellow;
        }
    }
    // Emitted even with an empty list, which wipes the text and colour left by faults that have
    // cleared.
    emit setMonitorTable(row, MonitorAdditional, list, brushOf(tint));
    return text;
}

void GreltKBMclass::refreshAdditionalStatus(uchar index)
{
    // Address 0 means that no detailed status is open; a record with another address is ignored
    // below.
    if (index >= devices.size() || additionalStatusAddress == 0)
        return;
    const deviceRecord_t &record = *devices[index];
    if (record.information.address != additionalStatusAddress)
        return;
    const struct
    {
        uchar line;
        int byte;
        quint8 bit;
        const char *set;
        QColor setColor;
        const char *clear;
    } lines[] = {
        {0, kDevice, kValveFault, "Клапан\nНеиспр.", kBlue, "Клапан\nНорма"},
        {2, kDevice, kPressureFault, "Датчик давл.\nНеиспр.", kBlue, "Датчик давл.\nНорма"},
        {3, kDevice, kTemperatureFault, "Датчик темп.\nНеиспр.", kBlue, "Датчик темп.\nНорма"},
        {4, kClockPower, kClockPowerFault, "Питание часов\nНеиспр.", kYellow, "Питание часов\nНорма"},
        {5, kSystem, kClockFault, "Часы\nНеиспр.", kYellow, "Часы\nНорма"},
        {1, kSystem, kLogFault, "Журнал\nНеиспр.", kYellow, "Журнал\nНорма"},
        {6, kSystem, kPowerOn, "Включение прибора", kYellow, "Прибор включен."},
    };
    // Each row carries its own line number, so rows can be reordered without moving anything on
    // screen. Every line is sent each time, green when its bit is clear.
    for (const auto &l : lines) {
        const bool set = record.status[l.byte] & l.bit;
        emit setAdditionalStatus(l.line, QString::fromUtf8(set ? l.set : l.clear), set ? l.setColor : kGreen);
    }
}

void GreltKBMclass::openAdditionalStatus()
{
    if (menuAddress == 0)
        return;
    emit showAdditionalStatus(menuAddress, QStringLiteral("Адрес %1").arg(menuAddress), 0);
    // The address is spent here, so another trigger does nothing until menuAddress is set again.
    menuAddress = 0;
}
