#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

#include "sentrel/exchange/exchangeprofile.h"
#include "sentrel/forms/panelsetup.h"

class QByteArray;
class QLabel;

namespace corvalde {
class IniFile;
}

namespace sentrel {
class AdapterExchange;
class ComPort;
} // namespace sentrel

// The port component of a configurator's main window and the adapter
// exchange on it: opening the port for a command, its error event and a
// device that goes away, the stored port, and the image read and written.
// Its messages open over the window; it reports on the window's connection
// label and log.
class PanelPort : public QObject
{
public:
    static const QString kConnectedTo;      // "Подключено к"
    static const QString kDisconnectedFrom; // "Отключено от", once the port is lost

    // The component (named "ComPort") and the exchange are the window's children.
    PanelPort(const PanelSetup &setup, const sentrel::ExchangeProfile &profile, QWidget *window);

    sentrel::ComPort *const ComPort;
    sentrel::AdapterExchange *const Exchange;

    // The system's ports and CORVALDE_EXTRA_PORTS.
    QStringList PortList() const;
    // At window creation: the stored port is checked against the machine's
    // ports, the component takes its stored settings, and a port that is not
    // there is stored as the design-time one for the next start. False when
    // the ini file could not be written.
    bool LoadStoredPort(corvalde::IniFile &ini);

    // The component's events from here on: "Подключено к" on connected once
    // the port opens, and a lost device reported there and in the log.
    void reportOn(QLabel *connected, const std::function<void(const QString &)> &memo);
    // A window that reports a lost port itself (a test run) sets this meanwhile.
    void setLossShownElsewhere(bool elsewhere) { m_lossShownElsewhere = elsewhere; }

    // Opens the port for a command; on failure shows the port's error and returns false.
    bool OpenComPort();
    // The port component's error event: accessDenied when the system refused the port.
    void ComPortError(const QString &text, bool accessDenied);
    void mnuClosePortClick();

    // Opens the port and reads the device's image; on failure the port is
    // closed again and the window keeps what it shows.
    bool ReadImage(QByteArray &image);
    // Writes the image through the adapter, opening the port as the program does.
    bool WriteImage(const QByteArray &image);

private:
    // The device went away during a command: the log and the connection
    // label say so, and one box names the port.
    void ComPortLost(const QString &text);

    QWidget *m_window;
    std::function<QStringList()> m_systemPorts;
    bool m_writeOpensOnlyWhenClosed;
    QLabel *m_connected = nullptr;
    std::function<void(const QString &)> m_memo;
    bool m_lossShownElsewhere = false;
    bool m_openingPort = false;
    QString m_openError;
    bool m_openDenied = false;
};
