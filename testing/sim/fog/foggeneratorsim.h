#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>

#include "testing/sim/boot/bootloadersim.h"
#include "testing/sim/simdevice.h"

namespace corvalde::sim {

// The fog generator's side of its device protocol, without a port: requests
// FA LEN(u16) command payload CRC, answers FA LEN(u16) status data CRC, both
// CRCs low byte first over LEN .. payload. After the reset command (0x10) the
// device is its boot loader (one-byte LEN) until the image is complete.
class FogGeneratorLogic
{
public:
    static constexpr quint8 kAccepted = 0x00;
    static constexpr quint8 kRefused = 0x01;
    static constexpr int kBlockSize = 1024; // configuration block and log part
    static constexpr int kRecordSize = 16;
    static constexpr int kMaxRequestLen = 3 + kBlockSize; // LEN of the configuration write

    struct Event
    {
        quint32 counter = 0;
        quint32 time = 0; // device seconds
        quint32 parameter = 0;
        quint16 code = 0;
    };

    FogGeneratorLogic();

    // Cuts the first complete request off input; false while none is complete.
    // Bytes before a 0xFA, and a 0xFA whose LEN no request has, are dropped.
    bool takeFrame(QByteArray &input, QByteArray *frame) const;
    // Answer to one request; empty when its CRC is wrong (no answer).
    QByteArray answer(const QByteArray &frame, bool corruptCrc = false);

    bool inBootLoader() const { return m_bootMode; }
    BootLoaderLogic &bootLoader() { return m_boot; }

    // The device's data, whichever way it is reached (its own port, or the
    // loop commands of LoopFogGenerator).
    // Information blocks of 12 bytes each.
    QByteArray controlBoard() const { return m_controlBoard; }
    QByteArray consumable() const { return m_consumable; }
    QByteArray runTime() const { return m_runTime; }

    // Device clock: the PC's local date and time counted as UTC, plus offset seconds.
    void setClockOffset(qint64 seconds) { m_clockOffset = seconds; }
    quint32 deviceTime() const;
    // Sets the clock to seconds and notes them as the last time setting.
    void setDeviceTime(quint32 seconds);
    quint32 lastTimeSetting() const { return m_lastSetting; }
    void setLastTimeSetting(quint32 seconds) { m_lastSetting = seconds; }
    qint32 correction() const { return m_correction; }
    void setCorrection(qint32 correction) { m_correction = correction; }
    quint8 dip() const { return m_dip; }
    void setDip(quint8 dip) { m_dip = dip; }
    void setStatusByte(quint8 status) { m_statusByte = status; }

    QByteArray configuration() const { return m_configuration; }
    void setConfiguration(const QByteArray &block) { m_configuration = block; }
    // Writes the block's CRC over 0x000-0x3FD into its last two bytes.
    static void sealBlock(QByteArray &block);
    int configurationWrites() const { return m_writes; }

    void setEvents(const QList<Event> &events) { m_events = events; }
    QList<Event> events() const { return m_events; }
    // The log as the device stores it: 16-byte records, each CRC seeded by its offset.
    QByteArray logStream() const;
    static QByteArray encodeRecord(const Event &event, quint32 offset);
    int rewinds() const { return m_rewinds; }

    // Faults of the device itself.
    // The status byte the command is answered with (no action, no data unless accepted).
    void setAnswerStatus(quint8 command, quint8 status) { m_statusFor.insert(command, status); }
    // The command is read and never answered (the other commands are).
    void setSilentCommand(quint8 command, bool silent = true)
    {
        if (silent)
            m_silent.insert(command);
        else
            m_silent.remove(command);
    }
    // The command's answer data cut to size bytes.
    void setShortPayload(quint8 command, int size) { m_shortPayload.insert(command, size); }
    // The block stored by the next writes has this byte changed (its CRC kept
    // consistent), so only a comparison with the written block finds it; -1: none.
    void setReadBackChange(int offset) { m_readBackChange = offset; }
    // The loop-device variant: every stored block gets the device's own bytes
    // at 0x00C-0x00F (timetable switch, minimum alarm time, relay 2, flags)
    // and a CRC to match.
    void setLoopDevice(bool on) { m_loopDevice = on; }
    void setLoopBytes(const QByteArray &fourBytes) { m_loopBytes = fourBytes.left(4); }
    QByteArray loopBytes() const { return m_loopBytes; }

private:
    static QByteArray frameOf(quint8 status, const QByteArray &data, bool corruptCrc);
    QByteArray deviceData(quint8 command, const QByteArray &payload, bool *known);
    void storeConfiguration(const QByteArray &block);

    bool m_bootMode = false;
    BootLoaderLogic m_boot;
    qint64 m_clockOffset = 0;
    quint32 m_lastSetting;
    qint32 m_correction;
    quint8 m_dip;
    quint8 m_statusByte;
    QByteArray m_controlBoard;
    QByteArray m_consumable;
    QByteArray m_runTime;
    QByteArray m_configuration;
    int m_writes = 0;
    QList<Event> m_events;
    int m_rewinds = 0;
    QHash<quint8, quint8> m_statusFor;
    QHash<quint8, int> m_shortPayload;
    QSet<quint8> m_silent;
    int m_readBackChange = -1;
    bool m_loopDevice = false;
    QByteArray m_loopBytes;
};

class FogGeneratorSim : public SimDevice
{
    Q_OBJECT
public:
    explicit FogGeneratorSim(QObject *parent = nullptr) : SimDevice(parent) {}
    FogGeneratorLogic &logic() { return m_logic; }
    // The requests received with this command byte, and the last of them
    // (empty when there was none).
    int requestCount(quint8 command) const;
    QByteArray lastRequest(quint8 command) const;

signals:
    // The boot loader took the last frame of an image.
    void imageComplete(const QByteArray &image);

protected:
    void processInput(QByteArray &input) override;

private:
    FogGeneratorLogic m_logic;
};

} // namespace corvalde::sim
