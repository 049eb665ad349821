/*
 * Talks to the programming adapter in single letters separated by fixed waits: an operation opens
 * the port, wakes the device with "H", drops old input, sends its command letter and then polls or
 * sleeps for the answer. Letters go out through send() and waits through m_clock, so one
 * interrupted clock silences the whole exchange. The port, the profile and the adapter kind are
 * shared by the operations, and the two code writers differ only in the CodeCommand they hand to
 * writeCode(). Most operations leave the port open, so the caller has to close it, with
 * EndReadExchange() after a good read.
 */
#include "sentrel/exchange/adapterexchange.h"

#include <QLoggingCategory>

#include "sentrel/exchange/adaptertimings.h"
#include "sentrel/exchange/comport.h"

Q_LOGGING_CATEGORY(lcAdapterExchange, "AdapterExchange")

namespace sentrel {

using namespace timing;

const QString AdapterExchange::kSerialAdapter = QStringLiteral("УС-ППК");
const QString AdapterExchange::kUsbAdapter = QStringLiteral("УСБ-ППК");
const QString AdapterExchange::kSeparatorLine = QStringLiteral("----------------------");
const QString AdapterExchange::kNoMacAddress = QStringLiteral("not");

// What sets one code-writing command apart from the other. The length is both the longest text
// accepted and the width to which a shorter one is padded.
struct AdapterExchange::CodeCommand
{
    char letter;
    int length;
    QString startLine;
    QString writtenLine;
    QString notWrittenLine;
    QString tooLongLine;
};

// The port is borrowed and nothing here deletes it, so it must outlive this object. The profile is
// kept as a copy.
AdapterExchange::AdapterExchange(ComPort *port, const ExchangeProfile &profile, QObject *parent)
    : QObject(parent), m_port(port), m_profile(profile), m_clock(corvalde::Clock::system()), m_adapterType(kSerialAdapter)
{
    // Registration lets deviceIdentified() carry its argument over a queued connection too.
    qRegisterMetaType<sentrel::DeviceIdent>();
}

// Null selects the system clock, so m_clock can be used everywhere without a check.
void AdapterExchange::setClock(corvalde::Clock *clock)
{
    m_clock = clock ? clock : corvalde::Clock::system();
}

void AdapterExchange::sleep(int ms)
{
    m_clock->sleep(ms);
}

// The result of the write is dropped, so a letter that did not go out shows only as a missing
// answer later on.
void AdapterExchange::send(char letter)
{
    // Once a signal cuts the waits short nothing more goes to the adapter: a
    // letter without its pause could be taken for another command or value.
    if (m_clock->interrupted())
        return;
    m_port->write(QByteArray(1, letter));
}

// Returns true at once when the port is already open, which lets operations follow each other
// without reopening. A failure is reported by the port's own error signal.
bool AdapterExchange::openPort()
{
    return m_port->open();
}

// Looks before it sleeps, so bytes already waiting cost no time. With 1000 polls of 10 ms it gives
// up after about 10 seconds, or sooner when the port closes or the clock is interrupted.
bool AdapterExchange::waitForBytes(int count, int polls, int ms, bool showProgress)
{
    for (int pass = 0; pass < polls; ++pass) {
        if (m_port->inputCount() >= count)
            return true;
        if (!m_port->isOpen() || m_clock->interrupted())
            return false;
        sleep(ms);
        if (showProgress)
            emit progressPosition(pass);
    }
    // Bytes may have come in during the last sleep, after the last look inside the loop.
    return m_port->inputCount() >= count;
}

void AdapterExchange::WakeDevice()
{
    int count = m_profile.wakeCount;
    int ms = m_profile.wakeMs;
    if (m_profile.wake == ExchangeProfile::Wake::ByAdapterKind) {
        // Any text other than the serial adapter's gets the USB burst: 2 letters at 500 ms, about
        // 1 second, against 6 at 100 ms, about 0.6 seconds.
        const bool serialAdapter = m_adapterType == kSerialAdapter;
        count = serialAdapter ? kWakeSerialAdapterCount : kWakeUsbAdapterCount;
        ms = serialAdapter ? kWakeSerialAdapterMs : kWakeUsbAdapterMs;
    }
    for (int i = 0; i < count; ++i) {
        send('H');
        sleep(ms);
    }
}

bool AdapterExchange::ReadDeviceMemory(QByteArray &image)
{
    // Zeroed before anything can fail, so an early return never leaves the caller's old contents
    // in place.
    image = NewDeviceImage();
    emit progressRange(0, kImageSize);
    emit progressPosition(0);
    memo(QStringLiteral("Чтение данных"));
    if (!openPort())
        return false;

    WakeDevice();
    // Drops what came in during the wake-up; otherwise it would stand at the head of the
    // identification answer.
    m_port->clearBuffers();
    sleep(m_profile.beforeIdentifyMs);
    send('I');
    sleep(m_profile.identifyAnswerMs);
    // The answer goes to a buffer of its own: a failed read must leave the image all zero.
    const QByteArray answer = m_port->read(kIdentAnswerSize);
    // A port lost meanwhile has been reported by the port itself; what little
    // arrived says nothing about the device. Nor does it after a signal cut
    // the wait short.
    if (m_port->lost() || m_clock->interrupted())
        return false;
    QString conversionError;
    if (!DecodeIdentAnswer(answer, &m_ident, &conversionError)) {
        qCDebug(lcAdapterExchange) << "identification refused" << answer.toHex();
        emit errorMessage(QStringLiteral("Ошибка") + conversionError);
        m_port->clearBuffers();
        // Of the failures in this method only a refused identification closes the port here; the
        // later ones leave that to the caller.
        m_port->close();
        return false;
    }
    m_port->clearBuffers();
    emit deviceIdentified(m_ident);
    sleep(kAfterModelShownMs);
    // The image has no start mark: one stale byte left here would be counted as image data and
    // shift all that follows.
    m_port->clearBuffers();

    send('R');
    int received = 0;
    // The bytes are only counted here and stay in the port's buffer, which must therefore hold a
    // whole image. 128 polls of 100 ms allow 12.8 seconds; 8192 bytes at 9600 baud need about 8.5.
    for (int poll = 0; poll < kReadPolls; ++poll) {
        received = m_port->inputCount();
        emit progressPosition(received);
        if (received >= kImageSize || !m_port->isOpen() || m_clock->interrupted())
            break;
        sleep(kReadPollMs);
    }
    // Counted again because the loop may have ended on a sleep. This number decides the outcome: 0
    // means no memory chip, 5000 a refused short read, 8192 or more a full image.
    received = m_port->inputCount();
    if (m_port->lost() || m_clock->interrupted()) {
        emit progressPosition(0);
        return false;
    }

    memo(kSeparatorLine);
    if (received == 0) {
        memo(QStringLiteral("Микросхема памяти отсутствует"));
        memo(QStringLiteral("или установлена неверно"));
        m_port->clearBuffers();
        return false;
    }
    if (received < kImageSize) {
        // A short image would go into the record with zeros for the missing
        // tail; it is refused instead so that nothing half-read is decoded.
        memo(QStringLiteral("Ошибка - прочитано %1 байт из %2").arg(received).arg(kImageSize));
        m_port->clearBuffers();
        emit progressPosition(0);
        return false;
    }
    image = m_port->read(kImageSize);
    m_port->clearBuffers();
    emit progressPosition(0);
    if (image.size() != kImageSize) {
        image = NewDeviceImage();
        memo(QStringLiteral("Ошибка - прочитано %1 байт из %2").arg(image.size()).arg(kImageSize));
        return false;
    }
    memo(QStringLiteral("Данные прочитаны успешно"));
    qCDebug(lcAdapterExchange) << "image read";
    return true;
}

// The adapter sets the pace: after "W" each "s" releases one 64-byte block, "o" ends the write,
// and any other answer or silence aborts it. Blocks already sent are not taken back on a failure.
bool AdapterExchange::WriteDeviceMemory(const QByteArray &image)
{
    if (image.size() != kImageSize) {
        memo(QStringLiteral("Ошибка - образ памяти должен быть %1 байт").arg(kImageSize));
        return false;
    }
    // Both branches go on with an open port; they differ in that a failure in the first also adds
    // a memo line.
    if (m_profile.writeOpensOnlyWhenClosed) {
        if (!m_port->isOpen() && !openPort()) {
            memo(QStringLiteral("Не удалось открыть порт!"));
            return false;
        }
    } else if (!openPort()) {
        return false;
    }
    // Positions are block indexes, 0 to 127, hence the minus one.
    emit progressRange(0, kImageBlockCount - 1);
    if (m_profile.writeResetsProgress)
        emit progressPosition(0);

    WakeDevice();
    sleep(m_profile.writeWakePauseMs);
    // The next byte read is taken as an answer to "W", so leftovers from the wake-up must be gone
    // first.
    m_port->clearBuffers();
    send('W');
    memo(m_profile.writeRequestLine);

    int blocks = 0;
    // Has no bound of its own: each pass uses up one answer and only "s" continues, so it ends at
    // the latest on the 129th request.
    for (int step = 0;; ++step) {
        bool answered = false;
        // The allowance, 117 sleeps of 1 ms, starts afresh for each answer.
        for (int poll = 0; poll < kWriteAnswerPolls; ++poll) {
            if (m_port->inputCount() > 0) {
                answered = true;
                break;
            }
            if (m_port->lost() || m_clock->interrupted())
                break;
            sleep(kWriteAnswerPollMs);
        }
        if (!answered) {
            if (!m_clock->interrupted())
                memo(QStringLiteral("Ошибка записи в порт"));
            return false;
        }
        const QByteArray letter = m_port->read(1);
        // An empty read becomes a zero character, which matches no case below and so stops the
        // write.
        const char answer = letter.isEmpty() ? '\0' : letter.at(0);
        switch (answer) {
        case 's': {
            if (blocks >= kImageBlockCount) {
                // The image has only 128 blocks; a further request is never served from past its end.
                memo(QStringLiteral("Ошибка - прибор запросил данные за пределами памяти"));
                return false;
            }
            if (blocks == 0)
                memo(QStringLiteral("Запись данных"));
            // With blocks at 2 this sends bytes 128 to 191; the last block, 127, starts at 8128
            // and ends exactly at 8192.
            const int sent = m_port->write(image.mid(blocks * kImageBlockSize, kImageBlockSize));
            if (sent < kImageBlockSize) {
                memo(QStringLiteral("Ошибка передачи: ") + QString::number(blocks * kImageBlockSize));
                return false;
            }
            emit progressPosition(blocks);
            ++blocks;
            break;
        }
        case 'o':
            memo(QStringLiteral("Прибор завершил прием данных"));
            memo(kSeparatorLine);
            memo(QStringLiteral("Запись данных в память завершена"));
            emit progressPosition(0);
            qCDebug(lcAdapterExchange) << "image written," << blocks << "blocks";
            return true;
        case 't':
            memo(QStringLiteral("Ошибка - таймаут по приему в прибор"));
            return false;
        case 'r':
            memo(QStringLiteral("Ошибка - ошибка по приему в прибор"));
            return false;
        case 'w':
            memo(QStringLiteral("Ошибка - ошибка записи в EEPROM прибора"));
            return false;
        default:
            // Skipping a block would leave a hole in the panel's memory; stop instead.
            memo(QString::number(step) + QStringLiteral(": ") + QString(QLatin1Char(answer)));
            memo(QStringLiteral("Ошибка - неизвестный ответ прибора, запись прервана"));
            return false;
        }
    }
}

// The result is 8 bytes long in every case, so a caller recognises failure by the zeros and not by
// the size. Only a failed read restarts the panel.
QByteArray AdapterExchange::ReadKeyCode()
{
    QByteArray key(8, '\0');
    memo(QStringLiteral("Чтение данных"));
    if (!openPort())
        return key;
    // One letter and a 3-second wait are used here in place of the WakeDevice() burst.
    send('H');
    sleep(kKeyMacWakeMs);
    m_port->clearBuffers();
    send('K');
    sleep(kAfterKeyCommandMs);
    // Whatever arrives within 100 ms of "K" is discarded; the key is made up of the 8 bytes that
    // follow.
    m_port->clearBuffers();
    emit progressRange(0, kKeyMacPolls);
    emit progressPosition(0);
    m_port->clearBuffers();
    const bool arrived = waitForBytes(8, kKeyMacPolls, kKeyMacPollMs, true);
    emit progressPosition(0);
    if (arrived) {
        key = m_port->read(8);
        memo(kSeparatorLine);
        memo(QStringLiteral("Ключ успешно прочитан"));
        return key;
    }
    memo(QStringLiteral("Ключ не прочитан"));
    send('+');
    m_port->clearBuffers();
    PulseDtr();
    return QByteArray(8, '\0');
}

bool AdapterExchange::ReadMacAddress(QString &text)
{
    // Set before the port is opened, so that a false return always comes with this text.
    text = kNoMacAddress;
    memo(QStringLiteral("Чтение данных"));
    if (!openPort())
        return false;
    send('H');
    sleep(kKeyMacWakeMs);
    m_port->clearBuffers();
    send('M');
    emit progressRange(0, kKeyMacPolls);
    emit progressPosition(0);
    const bool arrived = waitForBytes(12, kKeyMacPolls, kKeyMacPollMs, true);
    emit progressPosition(0);
    if (arrived) {
        const QString mac = QString::fromLatin1(m_port->read(12));
        memo(kSeparatorLine);
        memo(QStringLiteral("MAC адрес успешно прочитан"));
        // Twelve characters become six pairs: "0123456789AB" gives "01 23 45 67 89 AB".
        QStringList pairs;
        for (int i = 0; i < 12; i += 2)
            pairs.append(mac.mid(i, 2));
        text = pairs.join(QLatin1Char(' '));
        return true;
    }
    memo(QStringLiteral("MAC адрес не прочитан"));
    m_port->clearBuffers();
    PulseDtr();
    return false;
}

bool AdapterExchange::WriteEncryptionKey(const QString &key)
{
    static const CodeCommand command{'B', 6, QStringLiteral("Запись ключа шифрования..."),
                                     QStringLiteral("Ключ шифрования записан в прибор"),
                                     QStringLiteral("Ключ шифрования не записан"),
                                     QStringLiteral("Длинна ключа шифрования - 6 символов")};
    return writeCode(command, key);
}

bool AdapterExchange::WriteProtectedKeysCode(const QString &code)
{
    static const CodeCommand command{'S', 8, QStringLiteral("Запись кода для защищенных ключей..."),
                                     QStringLiteral("Код записан в прибор"), QStringLiteral("Код не записан"),
                                     QStringLiteral("Длина кода для защищенных ключей - 8 символов")};
    return writeCode(command, code);
}

// Sends the text and fills the rest of the field with "0": a four-letter key AB12 goes out as
// AB1200. An empty text passes the checks and writes a field of zeros only.
bool AdapterExchange::writeCode(const CodeCommand &command, const QString &text)
{
    // A longer text would run into the adapter's next command; a non-ASCII
    // character cannot be sent as one letter.
    if (text.size() > command.length) {
        memo(command.tooLongLine);
        return false;
    }
    // This range also guarantees that toLatin1() below yields exactly one byte for each character.
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e) {
            memo(QStringLiteral("Допустимы только латинские буквы, цифры и знаки"));
            return false;
        }
    }
    if (!openPort())
        return false;
    memo(command.startLine);
    for (int i = 0; i < kCodeWakeCount; ++i) {
        send('H');
        sleep(kCodeWakeMs);
    }
    send('H');
    sleep(kCodeLastWakeMs);
    m_port->clearBuffers();
    send(command.letter);
    sleep(kAfterCodeCommandMs);
    // Takes away one byte that may have answered the command letter, so that it is not mistaken
    // for the final answer read below.
    m_port->read(1);
    const QByteArray letters = text.toLatin1();
    // Together with the sleep after the loop, each text letter is followed by 200 ms and each
    // padding zero by 100 ms: AB1200 takes 4 × 200 + 2 × 100 = 1000 ms.
    for (int i = 0; i < letters.size(); ++i) {
        if (i > 0)
            sleep(kCodeCharGapMs);
        send(letters.at(i));
    }
    if (!letters.isEmpty())
        sleep(kCodeCharGapMs);
    for (int i = letters.size(); i < command.length; ++i) {
        send('0');
        sleep(kCodePadGapMs);
    }
    sleep(kCodeAnswerMs);
    const QByteArray answer = m_port->read(1);
    sleep(kAfterCodeAnswerMs);
    // No answer at all counts as not written, just like a wrong one.
    const bool written = answer == QByteArrayLiteral(">");
    memo(written ? command.writtenLine : command.notWrittenLine);
    m_port->clearBuffers();
    // The panel is restarted whether or not the code was accepted.
    PulseDtr();
    return written;
}

bool AdapterExchange::SwitchToPassThrough()
{
    if (!openPort())
        return false;
    // Either burst ends in the 3-second wait. The communicator's takes 5 × 100 + 3000 = 3500 ms;
    // the serial adapter's takes 600 + 3000, as its last short wait is kept.
    if (m_profile.wake == ExchangeProfile::Wake::ByAdapterKind) {
        WakeDevice();
        sleep(kPassThroughWakeMs);
    } else {
        // The communicator's own burst: the long wait takes the place of the sixth short one.
        for (int i = 0; i < kCommunicatorPassThroughWakeCount; ++i) {
            send('H');
            sleep(i + 1 < kCommunicatorPassThroughWakeCount ? kCommunicatorPassThroughWakeMs : kPassThroughWakeMs);
        }
    }
    // Cut short by a signal: no pass-through, nothing to hand over.
    if (m_clock->interrupted()) {
        m_port->close();
        return false;
    }
    m_port->clearBuffers();
    send('X');
    memo(QStringLiteral("Настройка радиошлейфов"));
    sleep(kPassThroughSwitchMs);
    // Closed only after the wait that follows "X", because the radio configurator needs the port
    // for itself.
    m_port->close();
    return true;
}

void AdapterExchange::EndReadExchange()
{
    // Must precede the close, since a closed port writes nothing. The clear does not lose the
    // letter: ComPort::clearBuffers() leaves alone what the driver has already taken.
    send('.');
    m_port->clearBuffers();
    m_port->close();
}

void AdapterExchange::PulseDtr()
{
    // A pulse whose waits a signal cut short would be too short to restart the panel.
    if (m_clock->interrupted())
        return;
    // Opening the port leaves DTR low, so this is a real rise. The longer wait after the fall
    // gives the panel time to restart before the next command.
    m_port->setDtr(true);
    sleep(kDtrOnMs);
    m_port->setDtr(false);
    sleep(kDtrAfterMs);
}

} // namespace sentrel
