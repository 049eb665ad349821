#pragma once

#include <QSharedPointer>
#include <QThread>

#include "relvane/link/transmitter.h"

// A Transmitter in a worker thread of its own (a corvalde::WorkerThread). The
// transmitter is deleted in that thread when it ends; the thread ends (quit,
// then a bounded wait, never a terminate) when the last holder of either
// pointer lets go.
struct Link_Thread
{
    QSharedPointer<QThread> thread;
    QSharedPointer<Transmitter> transmitter;
};

Link_Thread Make_Link_Thread();
