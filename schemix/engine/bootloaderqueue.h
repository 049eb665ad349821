#pragma once

#include <QByteArray>
#include <QList>

#include "schemix/engine/abstractmessagequeue.h"

namespace cc {

// Firmware loading: the boot loader is identified (FA 03 02, FA 03 03 twice),
// then the image goes as a header with its first two bytes, data blocks and
// the closing FA 03 01, each a kind-20 message. The boot writer adds the CRC.
class BootloaderQueue : public AbstractMessageQueue
{
public:
    // The verdict on the last answer.
    enum Verdict : quint8 { Continue = 0, Repeat = 1, StoppedBusy = 2, StoppedError = 3, Finished = 4 };
    static constexpr quint8 kDefaultBlockSize = 128;
    // A block frame's length byte counts the data, command, sequence and CRC.
    static constexpr quint8 kMaxBlockSize = 0xFF - 4;
    static constexpr quint8 kMaxRepeats = 10;

    void start(const QByteArray &image);

    void handleMessage(MessagePtr &message) override;
    bool hasNext() const override { return m_current >= 0 && m_current < m_messages.size(); }
    MessagePtr next() override { return hasNext() ? m_messages.at(m_current) : MessagePtr(); }
    int size() const override { return m_messages.size(); }
    quint8 queueState() const override { return m_verdict; }

    quint8 blockSize() const { return m_blockSize; }
    bool identifying() const { return m_identifying; }
    const QList<MessagePtr> &messages() const { return m_messages; }

private:
    static MessagePtr frame(const Bytes &data);
    void buildWritingPhase();
    void advance();
    void repeatOrStop(quint8 stopVerdict);

    QByteArray m_image;
    QList<MessagePtr> m_messages;
    int m_current = 0;
    bool m_identifying = true;
    quint8 m_blockSize = kDefaultBlockSize;
    quint8 m_repeatCount = 0;
    quint8 m_maxRepeats = kMaxRepeats;
    quint8 m_verdict = Continue;
};

} // namespace cc
