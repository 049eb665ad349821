#pragma once

#include <QListWidget>
#include <QStringList>

#include <atomic>
#include <memory>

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

// The first request of a link, the window's first periodic request, goes out
// once without repeats, and the simulator answers it from the test's thread,
// which is busy with the windows just made: it is waited for this long.
constexpr quint16 kFirstAnswerTimeout = 5000;

// The answer time-out that leaves a simulator room on a loaded machine.
constexpr quint16 kLoadedAnswerTimeout = 1000;

// A real transmitter in its thread on the port; true once it searches for the
// coordinator there. From the first answer on the link waits answerTimeout for
// each answer; the default leaves room for a loaded machine.
inline bool openRelayLink(Link_Thread &link, const QString &port, quint16 sendInterval,
                          quint16 answerTimeout = kLoadedAnswerTimeout)
{
    link = Make_Link_Thread();
    Transmitter *t = link.transmitter.data();
    t->Set_Intervals(kFirstAnswerTimeout, sendInterval);
    // In the link's thread, before its next request starts.
    auto narrowed = std::make_shared<std::atomic_bool>(false);
    QObject::connect(
        t, &Transmitter::sig_SendAnswer, t,
        [t, narrowed, answerTimeout, sendInterval](Transmitter *, const message &) {
            if (!narrowed->exchange(true))
                t->Set_Intervals(answerTimeout, sendInterval);
        },
        Qt::DirectConnection);
    // The states come from the link's thread: taken in this one (a spy
    // would be written by the link's thread while this one reads it).
    QObject here;
    bool searching = false;
    QObject::connect(
        t, &Transmitter::sig_SendStatePort, &here,
        [&searching](Transmitter *, StatePort state) { searching = searching || state == Search_Coordinator; },
        Qt::QueuedConnection);
    QMetaObject::invokeMethod(t, [t, port] { t->sl_initialization(t, port); }, Qt::QueuedConnection);
    return corvalde::testing::waitUntil([&searching] { return searching; });
}
