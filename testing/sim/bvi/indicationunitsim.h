#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QString>

#include <array>

#include "testing/sim/simdevice.h"

namespace corvalde::sim {

// Up to eight RS485 indication units (БВИ) on one bus. A probe
// (C2 04 addr counter×4 00 crc) is answered by the unit at that address, if
// fitted, with C2 04 addr counter×4 len status [ROM×8] crc; the colour
// (C2 F0 …, 34 bytes) and registers (C2 FE …, 40 bytes) frames are only
// logged with the time they arrived. Besides the faults of every simulator
// (silence, bad CRC-16, disconnect) a unit can answer as another address or
// with a ROM code whose CRC-8 is wrong; another address is the one below
// (2 for 3, 8 for 1).
class IndicationUnitSim : public SimDevice
{
    Q_OBJECT
public:
    static constexpr int kUnits = 8;

    enum class UnitFault { None, OtherAddress, BadCrc8 };

    struct Unit
    {
        bool fitted = false;
        bool tamperOpen = false;
        quint8 dataLength = 1; // 9 or more: the answer carries the ROM code
        QByteArray rom = QByteArray::fromHex("01a1b2c3d4e5f6"); // family and serial, CRC-8 added on the wire
        UnitFault fault = UnitFault::None;
        int cutTo = 0; // answers cut to this many bytes; 0: whole
    };

    struct LoggedFrame
    {
        qint64 ms = 0; // since start()
        QByteArray bytes;
    };

    explicit IndicationUnitSim(QObject *parent = nullptr);

    // Names: "otheraddress", "badcrc8" (and "none").
    static bool unitFaultFromName(const QString &name, UnitFault *fault);
    static quint8 crc8(const QByteArray &bytes);

    Unit &unit(int address) { return m_units[size_t(address - 1)]; }
    void fit(int address, bool fitted = true) { unit(address).fitted = fitted; }

    const QList<LoggedFrame> &colourFrames() const { return m_colour; }
    const QList<LoggedFrame> &registersFrames() const { return m_registers; }
    const QList<QByteArray> &probes() const { return m_probes; }

protected:
    void processInput(QByteArray &input) override;

private:
    QByteArray answerTo(const QByteArray &probe) const;

    std::array<Unit, kUnits> m_units{};
    QList<LoggedFrame> m_colour;
    QList<LoggedFrame> m_registers;
    QList<QByteArray> m_probes;
    QElapsedTimer m_clock;
};

} // namespace corvalde::sim
