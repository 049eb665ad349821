#pragma once

#include <QByteArray>

#include "testing/sim/simdevice.h"

namespace corvalde::sim {

// The boot loader's side of a firmware transfer: frames FA LEN code payload
// CRC, answered with FA LEN status [payload] CRC.
class BootLoaderLogic
{
public:
    // Status bytes on the wire.
    static constexpr quint8 kAccepted = 0;
    static constexpr quint8 kWriteError = 1;
    static constexpr quint8 kComplete = 2;
    static constexpr quint8 kBlockSize = 3;

    // Cuts the first complete frame off input; false while none is complete.
    // Bytes before a 0xFA are dropped.
    static bool takeFrame(QByteArray &input, QByteArray *frame);
    // Answer to one frame; empty when the frame's CRC is wrong (no answer).
    QByteArray answer(const QByteArray &frame, bool corruptCrc);

    // Block size named in the answer to command 3; 0 answers "accepted" without one.
    void setReportedBlockSize(int size) { m_reportedBlockSize = size; }
    // Block number whose frame is answered with a write error; -1 for none.
    void setFailBlock(int block) { m_failBlock = block; }
    // A loop board's boot loader: the start answer names it in 32 bytes after
    // the status (answer bytes 3..34); empty: a bare "accepted".
    void setIdentification(const QByteArray &identification) { m_identification = identification; }
    // The first data block shorter than a whole block is answered "complete"
    // (the loader has the whole image) instead of "accepted".
    void setCompleteOnShortBlock(bool on) { m_completeOnShortBlock = on; }
    static constexpr int kWholeBlock = 128;

    bool finished() const { return m_finished; }
    QByteArray image() const { return m_image; }
    int blocksReceived() const { return m_blocks; }
    QList<quint8> blockNumbers() const { return m_blockNumbers; }

private:
    static QByteArray frameOf(quint8 status, const QByteArray &payload, bool corruptCrc);

    int m_reportedBlockSize = 0;
    int m_failBlock = -1;
    QByteArray m_identification;
    bool m_completeOnShortBlock = false;
    bool m_shortBlockSeen = false;
    bool m_finished = false;
    int m_blocks = 0;
    QByteArray m_image;
    QList<quint8> m_blockNumbers;
};

class BootLoaderSim : public SimDevice
{
    Q_OBJECT
public:
    explicit BootLoaderSim(QObject *parent = nullptr) : SimDevice(parent) {}
    BootLoaderLogic &logic() { return m_logic; }

protected:
    void processInput(QByteArray &input) override;

private:
    BootLoaderLogic m_logic;
};

} // namespace corvalde::sim
