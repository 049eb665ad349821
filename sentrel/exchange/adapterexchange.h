#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include "common/core/clock.h"
#include "sentrel/exchange/exchangeprofile.h"
#include "sentrel/exchange/memoryimage.h"

namespace sentrel {

class ComPort;

// The one-letter exchange with the programming adapter: wake-up, identify,
// memory read and write, key code, MAC address, encryption key, protected-keys
// code, pass-through and the DTR restart. Every call blocks its thread for the
// whole exchange with the fixed waits of the adapter (through the clock) and
// reports progress and memo lines by direct signals, so a window on the same
// thread can show them as they come. A signal that asks the program to quit
// cuts the waits short (Clock::interrupted()): the exchange then sends
// nothing more and ends as one that did not complete.
class AdapterExchange : public QObject
{
    Q_OBJECT
public:
    // The adapter menu's text that selects the quick wake-up.
    static const QString kSerialAdapter; // "УС-ППК"
    static const QString kUsbAdapter;    // "УСБ-ППК"
    static const QString kSeparatorLine;
    static const QString kNoMacAddress; // "not"

    AdapterExchange(ComPort *port, const ExchangeProfile &profile, QObject *parent = nullptr);

    // Every fixed wait goes through clock (none: the real one).
    void setClock(corvalde::Clock *clock);
    const ExchangeProfile &profile() const { return m_profile; }
    ComPort *port() const { return m_port; }

    // Read at every wake-up, so a menu change counts from the next operation.
    void setProgrammingAdapterType(const QString &text) { m_adapterType = text; }
    QString programmingAdapterType() const { return m_adapterType; }

    const DeviceIdent &deviceIdent() const { return m_ident; }
    void setDeviceIdent(const DeviceIdent &ident) { m_ident = ident; }

    void WakeDevice();
    // Fills the caller's 8192-byte image. True only when the whole image
    // arrived; otherwise the image stays zero. The port stays open: the caller
    // ends with EndReadExchange() on success and closes the port in any case.
    bool ReadDeviceMemory(QByteArray &image);
    // Writes the 8192-byte image block by block as the adapter releases them.
    // True only after the adapter's "o". The port stays open.
    bool WriteDeviceMemory(const QByteArray &image);
    // The 8 key bytes, family code first; 8 zero bytes when no key was read.
    QByteArray ReadKeyCode();
    // Six pairs separated by blanks, or "not". Returns false for "not".
    bool ReadMacAddress(QString &text);
    // True when the adapter answered ">". Texts longer than the field are refused.
    bool WriteEncryptionKey(const QString &key);
    bool WriteProtectedKeysCode(const QString &code);
    // Leaves the panel in pass-through and closes the port for the radio configurator.
    bool SwitchToPassThrough();
    // "." after a successful read and decode, then the port is closed.
    void EndReadExchange();
    void PulseDtr();

signals:
    void memoLine(const QString &text);
    // For a message box (the identification error).
    void errorMessage(const QString &text);
    void progressRange(int minimum, int maximum);
    void progressPosition(int position);
    // After "I" decoded: the window shows the model.
    void deviceIdentified(const sentrel::DeviceIdent &ident);

private:
    struct CodeCommand;
    bool writeCode(const CodeCommand &command, const QString &text);
    bool openPort();
    void send(char letter);
    void sleep(int ms);
    void memo(const QString &text) { emit memoLine(text); }
    // Polls until more than count - 1 bytes are in, at most polls times ms apart.
    bool waitForBytes(int count, int polls, int ms, bool showProgress);

    ComPort *m_port;
    ExchangeProfile m_profile;
    corvalde::Clock *m_clock;
    QString m_adapterType;
    DeviceIdent m_ident;
};

} // namespace sentrel
