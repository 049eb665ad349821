#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace cc {

// The relay of the device system's port check: it lives in the port-check
// thread, so that the blocking port tests run there, and the hub work they
// ask for is queued back into the engine thread behind the check that asked.
// Signals only; the device system makes the connections.
class CheckPorts : public QObject
{
    Q_OBJECT
public:
    explicit CheckPorts(QObject *parent = nullptr);

signals:
    // The ports that have a hub, those the user disabled, and the baud rates
    // for new hubs: a copy, so the check never reads the device system's list.
    void sig_RunCheckPortInOtherThread(QStringList connected, QStringList disabled, QList<qint32> baudrates);
    void sig_RefreshHubInOtherThread(QString nameHub);
    void sig_CreateNewHubInOtherThread(QString nameHub, QList<qint32> baudrates);
};

} // namespace cc
