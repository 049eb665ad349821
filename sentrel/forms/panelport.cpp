/*
 * Runs a main window's serial port and the adapter exchange on it, and decides how a port error
 * reaches the user. ReadImage and WriteImage open the port if it is closed, then let Exchange talk
 * over ComPort. The handler connected in reportOn sorts errors by two states: whether the device
 * is lost and whether an open is running here. During an open the error is kept in m_openError and
 * m_openDenied for OpenComPort to show; otherwise it goes to a message box. Until reportOn has
 * run, neither the label nor the log hears of the port.
 */
#include "sentrel/forms/panelport.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLoggingCategory>

#include "common/core/inifile.h"
#include "common/serial/serialports.h"
#include "common/vcl/vcl.h"
#include "sentrel/exchange/adapterexchange.h"
#include "sentrel/exchange/comport.h"
#include "sentrel/exchange/comportstore.h"

// Logging rules must name "TMainForm", not this class, to switch these messages on.
Q_LOGGING_CATEGORY(lcPanelPort, "TMainForm")

using namespace corvalde;

const QString PanelPort::kConnectedTo = QStringLiteral("Подключено к");
const QString PanelPort::kDisconnectedFrom = QStringLiteral("Отключено от");

namespace {
const QString kPortErrorTitle = QStringLiteral("Ошибка");

sentrel::ComPort *designComPort(const PanelSetup &setup, const sentrel::ExchangeProfile &profile, QWidget *window)
{
    auto *port = new sentrel::ComPort(window);
    port->setObjectName(QStringLiteral("ComPort"));
    sentrel::ComPort::Settings design = profile.port;
    // SystemPorts is called here without a test, and an empty std::function throws, so the setup
    // must have been through withDefaults().
    design.port = defaultPortName(extraPortNames(), setup.SystemPorts());
    port->setSettings(design);
    return port;
}
} // namespace

PanelPort::PanelPort(const PanelSetup &setup, const sentrel::ExchangeProfile &profile, QWidget *window)
    : QObject(window),
      ComPort(designComPort(setup, profile, window)),
      Exchange(new sentrel::AdapterExchange(ComPort, profile, window)),
      m_window(window),
      m_systemPorts(setup.SystemPorts),
      m_writeOpensOnlyWhenClosed(profile.writeOpensOnlyWhenClosed)
{
    Exchange->setClock(setup.Clock);
}

QStringList PanelPort::PortList() const
{
    QStringList names = m_systemPorts();
    for (const QString &path : extraPortNames()) {
        // Keeps system ports first and drops repeats: COM1, COM3 plus extra COM3, COM7 gives COM1,
        // COM3, COM7.
        if (!names.contains(path))
            names.append(path);
    }
    return names;
}

bool PanelPort::LoadStoredPort(IniFile &ini)
{
    // Read before LoadComPortSettings below, which may put the stored port in its place.
    const QString designPort = ComPort->port();
    const QString section = QString::fromLatin1(sentrel::comportstore::kSection);
    const QString portKey = QString::fromLatin1(sentrel::comportstore::kPort);
    const QString stored = ini.readString(section, portKey, designPort);
    const bool found = PortList().contains(stored);
    sentrel::LoadComPortSettings(*ComPort, ini);
    if (found)
        return true;
    return ini.writeString(section, portKey, designPort);
}

void PanelPort::reportOn(QLabel *connected, const std::function<void(const QString &)> &memo)
{
    m_connected = connected;
    m_memo = memo;
    // The component reports through the window's queue, as its events arrive
    // between handlers; an error of the window's own open is answered at once.
    connect(ComPort, &sentrel::ComPort::opened, this, [this] { m_connected->setText(kConnectedTo); });
    connect(ComPort, &sentrel::ComPort::error, this, [this](const QString &text, bool accessDenied) {
        // Tested before m_openingPort, so a device lost during an open is still reported as lost;
        // m_openError then stays empty and OpenComPort falls back to lastError().
        if (ComPort->lost()) {
            ComPortLost(text);
            return;
        }
        if (m_openingPort) {
            m_openError = text;
            m_openDenied = accessDenied;
            return;
        }
        QMetaObject::invokeMethod(this, [this, text, accessDenied] { ComPortError(text, accessDenied); },
                                  Qt::QueuedConnection);
    });
}

bool PanelPort::OpenComPort()
{
    if (ComPort->isOpen())
        return true;
    // WriteImage can leave an error here that nobody read; without the reset an old refusal would
    // be shown for this open.
    m_openError.clear();
    m_openDenied = false;
    m_openingPort = true;
    const bool opened = ComPort->open();
    m_openingPort = false;
    if (opened)
        return true;
    const QString text = m_openError.isEmpty() ? ComPort->lastError() : m_openError;
    // A refusal gets ComPortError's fixed wording and a close; other failures show the port's own
    // text.
    if (m_openDenied)
        ComPortError(text, true);
    else
        vcl::messageBox(text, QCoreApplication::applicationName(), Dialogs::Icon::Critical, m_window);
    return false;
}

void PanelPort::mnuClosePortClick()
{
    ComPort->clearBuffers();
    ComPort->close();
}

void PanelPort::ComPortError(const QString &text, bool accessDenied)
{
    qCDebug(lcPanelPort) << "port error" << text << accessDenied;
    if (accessDenied) {
        vcl::messageBox(QStringLiteral("Ошибка COM-порта. Порт будет закрыт"), kPortErrorTitle,
                        Dialogs::Icon::Critical);
        ComPort->close();
    } else {
        vcl::messageBox(QStringLiteral("Неизвестная ошибка."), kPortErrorTitle, Dialogs::Icon::Critical);
    }
}

void PanelPort::ComPortLost(const QString &text)
{
    qCDebug(lcPanelPort) << "port lost" << text;
    m_connected->setText(kDisconnectedFrom);
    m_memo(text);
    // The label and the log are already updated by now; only the box is left out.
    if (m_lossShownElsewhere)
        return;
    // After the command has given up, as the component's events come between handlers.
    QMetaObject::invokeMethod(
        this, [text] { vcl::messageBox(text, kPortErrorTitle, Dialogs::Icon::Critical); }, Qt::QueuedConnection);
}

bool PanelPort::ReadImage(QByteArray &image)
{
    // The caller's bytes are replaced before the port is even opened, so pass a separate buffer
    // and use it only after true.
    image = sentrel::NewDeviceImage();
    if (!OpenComPort())
        return false;
    ComPort->clearBuffers();
    if (Exchange->ReadDeviceMemory(image))
        return true;
    ComPort->clearBuffers();
    ComPort->close();
    return false;
}

bool PanelPort::WriteImage(const QByteArray &image)
{
    if (m_writeOpensOnlyWhenClosed) {
        // The communicator's write opens a closed port itself and reports one
        // that will not open in the log alone.
        if (!ComPort->isOpen()) {
            // Makes the error handler keep errors from both open attempts, so a port that will not
            // open brings up no box.
            m_openingPort = true;
            const bool opened = ComPort->open();
            if (!opened)
                Exchange->WriteDeviceMemory(image); // tries once more and logs the failure
            m_openingPort = false;
            if (!opened)
                return false;
        }
        return Exchange->WriteDeviceMemory(image);
    }
    // Nothing is sent unless the port opened; unlike ReadImage, a failed write does not close the
    // port here.
    return OpenComPort() && Exchange->WriteDeviceMemory(image);
}
