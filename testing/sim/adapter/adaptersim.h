#pragma once

#include <QByteArray>
#include <QMap>

#include "testing/sim/simdevice.h"

namespace corvalde::sim {

// A panel behind its programming adapter: one-letter commands without any
// framing. "H" wakes (no answer), "I" identifies, "R" sends the memory image,
// "W" takes it back in 64-byte blocks released by scripted answer letters,
// "K" sends a key code some time after the command (the key has to be
// touched), "M" the MAC address, "B" and "S" take a 6- or 8-character code
// and answer ">", "X" switches to pass-through (everything after it is only
// recorded).
class AdapterSim : public SimDevice
{
    Q_OBJECT
public:
    static constexpr int kImageSize = 8192;
    static constexpr int kBlockSize = 64;

    explicit AdapterSim(QObject *parent = nullptr);

    // A panel worth looking at: model 17 ("Brivon-14"), modification 3,
    // version 30, and a filled settings record (serial number 123456, both
    // SIM profiles, the Ethernet station address with DHCP, one owner and one
    // installer key, one phone, loops 1-8 of every type with options and
    // times, output modules 1 and 3), the rest of the memory erased (0xFF).
    static QByteArray sampleIdentAnswer();
    static QByteArray samplePanelImage();
    void loadSamplePanel();

    // A communicator worth looking at: variant 49 ("GSM-PK V2"), firmware
    // version 2 modification 1, and a filled 4537-byte record (both SIM
    // profiles, its four loops with both relays, indication units at
    // addresses 3 and 8, the first radio extender, two zones, equal keys, two
    // phones), the rest of the memory erased (0xFF).
    static QByteArray sampleCommunicatorIdentAnswer();
    static QByteArray sampleCommunicatorImage();
    void loadSampleCommunicator();

    void setIdentAnswer(const QByteArray &answer) { m_identAnswer = answer; }
    void setImage(const QByteArray &image) { m_image = image; }
    QByteArray image() const { return m_image; }
    // Bytes sent after "R" (fewer than the image makes a short read).
    void setReadLength(int bytes) { m_readLength = bytes; }
    // Letters answered to "W": each "s" waits for one block, any other
    // letter is followed at once by the next one.
    void setWriteAnswers(const QByteArray &letters) { m_writeAnswers = letters; }
    void setKeyCode(const QByteArray &code) { m_keyCode = code; }
    void setKeyDelay(int ms) { m_keyDelayMs = ms; }
    void setMacText(const QByteArray &text) { m_macText = text; }
    // Answer after the last character of a "B" or "S" code.
    void setCodeAnswer(char answer) { m_codeAnswer = answer; }

    // The command letters in order of arrival (block and code bytes left out).
    QByteArray commands() const { return m_commands; }
    int wakeLetters() const { return m_commands.count('H'); }
    int blocksReceived() const { return m_blocks; }
    // The characters that followed "B" or "S".
    QByteArray codeReceived(char command) const { return m_codes.value(command); }
    // Number of separate arrivals the code characters came in.
    int codeArrivals(char command) const { return m_codeArrivals.value(command); }
    bool inPassThrough() const { return m_state == State::PassThrough; }
    QByteArray passThroughBytes() const { return m_passThrough; }

protected:
    void processInput(QByteArray &input) override;

private:
    enum class State { Idle, Block, Code, PassThrough };

    void command(char letter);
    void nextWriteAnswer();

    State m_state = State::Idle;
    QByteArray m_identAnswer;
    QByteArray m_image;
    int m_readLength = kImageSize;
    QByteArray m_writeAnswers;
    int m_writeStep = 0;
    int m_blocks = 0;
    QByteArray m_block;
    QByteArray m_keyCode;
    int m_keyDelayMs = 0;
    QByteArray m_macText;
    char m_codeAnswer = '>';
    char m_codeCommand = 0;
    int m_codeLength = 0;
    QMap<char, QByteArray> m_codes;
    QMap<char, int> m_codeArrivals;
    QByteArray m_commands;
    QByteArray m_passThrough;
};

} // namespace corvalde::sim
