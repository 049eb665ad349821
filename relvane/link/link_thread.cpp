#include "relvane/link/link_thread.h"

#include "common/core/workerthread.h"

Link_Thread Make_Link_Thread()
{
    auto *transmitter = new Transmitter;
    QSharedPointer<corvalde::WorkerThread> owner(
        new corvalde::WorkerThread(transmitter, QStringLiteral("Transmitter")));
    Link_Thread link;
    // Neither pointer deletes what it points to: letting go of the last one
    // lets go of the owner, which stops the thread; the thread deletes the transmitter.
    link.thread = QSharedPointer<QThread>(owner->thread(), [owner](QThread *) mutable { owner.reset(); });
    QSharedPointer<QThread> keep = link.thread;
    link.transmitter = QSharedPointer<Transmitter>(transmitter, [keep](Transmitter *) mutable { keep.reset(); });
    return link;
}
