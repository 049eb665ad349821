#pragma once

#include <QByteArray>
#include <QListWidget>
#include <QMetaObject>
#include <QSignalSpy>
#include <QStringList>

#include "relvane/link/link_thread.h"
#include "relvane/link/transmitter.h"
#include "relvane/ui/mainwindow.h"
#include "testing/sim/simdevice.h"
#include "testing/support/signalwait.h"

// What the main-window tests against the relay-block simulator share.
namespace relvane_test {

inline QStringList statusTexts(MainWindow &w)
{
    QStringList texts;
    for (int i = 0; i < w.Get_List_Status()->count(); ++i)
        texts << w.Get_List_Status()->item(i)->text();
    return texts;
}

// Unstuffed request: level, address, flags, length, command.
inline quint8 command(const QByteArray &plain)
{
    return plain.size() > 5 ? quint8(plain.at(5)) : 0;
}

// A link thread on the simulator's port, waited for until it searches the coordinator.
inline bool openSimLink(Link_Thread &link, const corvalde::sim::SimDevice &sim, int answerMs)
{
    link = Make_Link_Thread();
    Transmitter *t = link.transmitter.data();
    t->Set_Intervals(quint16(answerMs), 20);
    const QString port = sim.portPath();
    QSignalSpy state(t, &Transmitter::sig_SendStatePort);
    QMetaObject::invokeMethod(t, [t, port] { t->sl_initialization(t, port); }, Qt::QueuedConnection);
    return corvalde::testing::waitUntil([&] {
        for (const auto &args : state)
            if (args.at(1).value<StatePort>() == Search_Coordinator)
                return true;
        return false;
    });
}

} // namespace relvane_test
