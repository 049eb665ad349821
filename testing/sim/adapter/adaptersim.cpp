#include "testing/sim/adapter/adaptersim.h"

#include <QTimer>

namespace corvalde::sim {

namespace {

// Answer to "I": model 0x1B, modification 0x2C, version 0x3D, and a line end nobody reads.
const char kIdentAnswer[] = "0A1B2C3D\r";
// A DS1990A-like ROM code, family code first, CRC byte last.
const unsigned char kKeyCode[] = {0x01, 0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6, 0x7C};
const char kMacText[] = "0012AB34CD56";
// Adapter's prompt after "B" / "S", read and ignored by the configurator.
constexpr char kCodePrompt = ':';

QByteArray patternImage()
{
    QByteArray image(AdapterSim::kImageSize, '\0');
    for (int i = 0; i < image.size(); ++i)
        image[i] = char((i * 7 + i / 256) & 0xff);
    return image;
}

void put(QByteArray &image, int offset, const QByteArray &bytes)
{
    image.replace(offset, bytes.size(), bytes);
}

// Both SIM profiles, at the same place in the panel's and the communicator's record.
void putSimProfiles(QByteArray &image)
{
    // Profile A (lower slot)
    put(image, 2480, QByteArray("010.000.000.001"));
    put(image, 2496, QByteArray("010.000.000.002"));
    put(image, 2512, QByteArray("\"internet\""));
    put(image, 2544, QByteArray("\"gdata\""));
    put(image, 2560, QByteArray("\"gdata\""));
    // Profile B (upper slot)
    put(image, 2576, QByteArray("192.168.000.010"));
    put(image, 2592, QByteArray("192.168.000.011"));
    put(image, 2608, QByteArray("\"inet.mts\""));
    put(image, 2640, QByteArray("\"mts\""));
    put(image, 2656, QByteArray("\"mts\""));
}

// The panel's own loops as a panel keeps them: loops 1-8 in use, each with
// exactly one type, every time with its option, output modules 1 and 3.
void putSampleLoops(QByteArray &image)
{
    put(image, 0, QByteArray::fromHex("ff000000"));    // loops 1-8 in use
    put(image, 4, QByteArray::fromHex("13000000"));    // "Охранный": loops 1, 2, 5
    put(image, 8, QByteArray::fromHex("0c000000"));    // "Тревожный снимаемый": loops 3, 4
    put(image, 12, QByteArray::fromHex("a0000000"));   // "Тревожный круглосуточный": loops 6, 8
    put(image, 16, QByteArray::fromHex("02"));         // 300 ms: loop 2
    put(image, 17, QByteArray::fromHex("01000000"));   // entry/exit delay: loop 1
    put(image, 22, QByteArray::fromHex("04000000"));   // disarm confirmation: loop 3
    put(image, 27, QByteArray::fromHex("41000000"));   // panel relay: loops 1, 7
    put(image, 32, QByteArray::fromHex("04000000"));   // confirmation sound: loop 3
    put(image, 36, QByteArray::fromHex("01000000"));   // arm/disarm sound: loop 1
    put(image, 2672, QByteArray::fromHex("1e"));       // delay of loop 1: 30 s
    put(image, 2706, QByteArray::fromHex("3c"));       // confirmation of loop 3: 60 s
    put(image, 2736, QByteArray::fromHex("5a7800000000ff")); // relay of loops 1, 2, 7: 90, 120, 255 s
    put(image, 3124, QByteArray::fromHex("40000000")); // "Технологический": loop 7
    put(image, 3129, QByteArray::fromHex("05"));       // "ДГФ-6" at addresses 1 and 3
    put(image, 3130, QByteArray::fromHex("02000000")); // module 1 relay: loop 2
    put(image, 3154, QByteArray::fromHex("10000000")); // module 3 ВЗО: loop 5
    put(image, 3162, QByteArray::fromHex("01000000")); // panel ВЗО: loop 1
    put(image, 3166, QByteArray::fromHex("0102"));     // unit 1: indicators show zones 1, 2
    put(image, 3208, QByteArray::fromHex("1e000000f0")); // ВЗО of loop 1: 30 s, of loop 5: 240 s
}

} // namespace

QByteArray AdapterSim::sampleIdentAnswer()
{
    return QByteArrayLiteral("0111031E\r");
}

QByteArray AdapterSim::samplePanelImage()
{
    // Settings record 0..3240 as the panel keeps it, then erased memory.
    QByteArray image(kImageSize, char(0xFF));
    image.replace(0, 3241, QByteArray(3241, '\0'));
    put(image, 40, QByteArray::fromHex("0001e240"));        // serial number 123456
    put(image, 44, QByteArray::fromHex("c0a80164"));        // station 192.168.1.100
    // 48..55: panel address and gateway 0.0.0.0 (DHCP)
    put(image, 56, QByteArray::fromHex("01"));              // normal mode, answers PING
    put(image, 57, QByteArray::fromHex("03000000"));        // zone 1: loops 1 and 2
    put(image, 185, QByteArray::fromHex("7ca1b2c3d4e5f60121"));  // entry 1: owner key, zone 1
    put(image, 1913, QByteArray::fromHex("5511223344556601" "41")); // entry 193: installer key 1
    putSimProfiles(image);
    // Phone 1: +791234567890, alarm and security notices, loop 1
    put(image, 2772, QByteArray::fromHex("791234567890" "03" "01000000"));
    putSampleLoops(image);
    return image;
}

void AdapterSim::loadSamplePanel()
{
    m_identAnswer = sampleIdentAnswer();
    m_image = samplePanelImage();
}

QByteArray AdapterSim::sampleCommunicatorIdentAnswer()
{
    return QByteArrayLiteral("01310102\r");
}

QByteArray AdapterSim::sampleCommunicatorImage()
{
    QByteArray image(kImageSize, char(0xFF));
    image.replace(0, 4537, QByteArray(4537, '\0'));
    put(image, 0, QByteArray::fromHex("0f000000"));          // loops 1-4 in use
    put(image, 4, QByteArray::fromHex("05000000"));          // "Охранный": loops 1, 3
    put(image, 8, QByteArray::fromHex("02000000"));          // "Тревожный снимаемый": loop 2
    put(image, 12, QByteArray::fromHex("08000000"));         // "Тревожный круглосуточный": loop 4
    put(image, 16, QByteArray::fromHex("01"));               // 300 ms: loop 1
    put(image, 17, QByteArray::fromHex("01000000"));         // entry/exit delay: loop 1
    put(image, 22, QByteArray::fromHex("02000000"));         // disarm confirmation: loop 2
    put(image, 27, QByteArray::fromHex("01000000"));         // relay 1: loop 1
    put(image, 32, QByteArray::fromHex("02000000"));         // confirmation sound: loop 2
    put(image, 36, QByteArray::fromHex("01000000"));         // arm/disarm sound: loop 1
    put(image, 40, QByteArray::fromHex("0001e241"));         // serial number 123457
    put(image, 56, QByteArray::fromHex("01"));               // normal mode, answers PING
    // Keys: owner 3 and owner 40 are the same key, installer 8 (entry 200) too.
    put(image, 185 + 9 * 2, QByteArray::fromHex("7ca1b2c3d4e5f60123"));
    put(image, 185 + 9 * 39, QByteArray::fromHex("7ca1b2c3d4e5f60121"));
    put(image, 185 + 9 * 199, QByteArray::fromHex("7ca1b2c3d4e5f60148"));
    put(image, 185 + 9 * 225, QByteArray::fromHex("33112233445566" "3382"));  // group-zone key 2
    putSimProfiles(image);
    put(image, 2672, QByteArray::fromHex("1e"));             // delay of loop 1: 30 s
    put(image, 2705, QByteArray::fromHex("3c"));             // confirmation of loop 2: 60 s
    put(image, 2736, QByteArray::fromHex("ff"));             // relay 1 of loop 1: 255 s, not in its list
    put(image, 2772, QByteArray::fromHex("12345fffffff" "05" "03000000"));  // phone +12345, zones 1, 2
    put(image, 2783, QByteArray::fromHex("79123456789f" "02" "01000000"));  // phone +79123456789
    put(image, 3124, QByteArray::fromHex("84"));             // indication units at addresses 3 and 8
    put(image, 3125, QByteArray::fromHex("03000000"));       // relay 2: loops 1, 2
    put(image, 3129, QByteArray::fromHex("5aff"));           // relay 2 of loop 1: 90 s, of loop 2: "255"
    put(image, 3161 + 4 * 2, QByteArray::fromHex("01020000"));  // unit 3: indicators show zones 1, 2
    // Radio extender 1 (loop group 2): loops 1-3 in use, all "Охранный", loop 2 with relay 2 for 120 s.
    put(image, 3194, QByteArray::fromHex("07000000" "07000000"));
    put(image, 3194 + 133, QByteArray::fromHex("02000000"));
    put(image, 3194 + 137 + 1, QByteArray::fromHex("78"));
    // Zones: zone 1 of loop group 1 (loops 1, 2), zone 2 of group 2 (loop 1), zone 3 a group of zones 1 and 2.
    put(image, 4377, QByteArray::fromHex("01" "03000000" "02" "01000000" "80" "03000000"));
    return image;
}

void AdapterSim::loadSampleCommunicator()
{
    m_identAnswer = sampleCommunicatorIdentAnswer();
    m_image = sampleCommunicatorImage();
}

AdapterSim::AdapterSim(QObject *parent)
    : SimDevice(parent),
      m_identAnswer(kIdentAnswer),
      m_image(patternImage()),
      m_writeAnswers(QByteArray(kImageSize / kBlockSize, 's') + 'o'),
      m_keyCode(reinterpret_cast<const char *>(kKeyCode), sizeof kKeyCode),
      m_macText(kMacText)
{
}

void AdapterSim::processInput(QByteArray &input)
{
    bool codeArrival = false;
    while (!input.isEmpty()) {
        switch (m_state) {
        case State::PassThrough:
            m_passThrough.append(input);
            input.clear();
            break;
        case State::Block: {
            const int take = qMin(kBlockSize - m_block.size(), input.size());
            m_block.append(input.left(take));
            input.remove(0, take);
            if (m_block.size() == kBlockSize) {
                const int offset = m_blocks * kBlockSize;
                if (offset + kBlockSize <= m_image.size())
                    m_image.replace(offset, kBlockSize, m_block);
                ++m_blocks;
                m_block.clear();
                m_state = State::Idle;
                nextWriteAnswer();
            }
            break;
        }
        case State::Code: {
            if (!codeArrival) {
                ++m_codeArrivals[m_codeCommand];
                codeArrival = true;
            }
            m_codes[m_codeCommand].append(input.at(0));
            input.remove(0, 1);
            if (m_codes[m_codeCommand].size() == m_codeLength) {
                m_state = State::Idle;
                sendAnswer(QByteArray(1, m_codeAnswer));
            }
            break;
        }
        case State::Idle: {
            const char letter = input.at(0);
            input.remove(0, 1);
            command(letter);
            break;
        }
        }
    }
}

void AdapterSim::command(char letter)
{
    m_commands.append(letter);
    if (!acceptRequest(QByteArray(1, letter)))
        return;
    switch (letter) {
    case 'I':
        sendAnswer(m_identAnswer);
        break;
    case 'R':
        sendAnswer(m_image.left(m_readLength));
        break;
    case 'W':
        m_writeStep = 0;
        m_blocks = 0;
        nextWriteAnswer();
        break;
    case 'K': {
        const QByteArray code = m_keyCode;
        if (m_keyDelayMs > 0)
            QTimer::singleShot(m_keyDelayMs, this, [this, code] { sendAnswer(code); });
        else
            sendAnswer(code);
        break;
    }
    case 'M':
        sendAnswer(m_macText);
        break;
    case 'B':
    case 'S':
        m_codeCommand = letter;
        m_codeLength = letter == 'B' ? 6 : 8;
        m_codes[letter].clear();
        m_codeArrivals[letter] = 0;
        m_state = State::Code;
        sendAnswer(QByteArray(1, kCodePrompt));
        break;
    case 'X':
        m_state = State::PassThrough;
        break;
    default: // "H", ".", "+" and noise: nothing to answer
        break;
    }
}

void AdapterSim::nextWriteAnswer()
{
    while (m_writeStep < m_writeAnswers.size()) {
        const char letter = m_writeAnswers.at(m_writeStep++);
        sendAnswer(QByteArray(1, letter));
        if (letter == 's') {
            m_state = State::Block;
            return;
        }
    }
}

} // namespace corvalde::sim
