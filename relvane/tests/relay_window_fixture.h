#pragma once

#include <QListWidget>
#include <QSignalSpy>
#include <QStringList>

#include "relvane/link/link_thread.h"
#include "relvane/link/transmitter.h"
#include "relvane/ui/mainwindow.h"
#include "testing/support/signalwait.h"

// What the main-window tests on a simulated relay block share.

inline QStringList statusTexts(MainWindow &w)
{
    QStringList texts;
    for (int i = 0; i < w.Get_List_Status()->count(); ++i)
        texts << w.Get_List_Status()->item(i)->text();
    return texts;
}

// A real transmitter in its thread on the port; true once it searches for the
// coordinator there. The default answer time-out leaves room for a loaded machine.
inline bool openRelayLink(Link_Thread &link, const QString &port, quint16 sendInterval, quint16 answerTimeout = 1000)
{
    link = Make_Link_Thread();
    Transmitter *t = link.transmitter.data();
    t->Set_Intervals(answerTimeout, sendInterval);
    QSignalSpy state(t, &Transmitter::sig_SendStatePort);
    QMetaObject::invokeMethod(t, [t, port] { t->sl_initialization(t, port); }, Qt::QueuedConnection);
    return corvalde::testing::waitUntil([&] {
        for (const auto &args : state)
            if (args.at(1).value<StatePort>() == Search_Coordinator)
                return true;
        return false;
    });
}
