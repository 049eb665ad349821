#include "relvane/link/link_thread.h"

namespace {
constexpr unsigned long kStopWaitMs = 3000;
}

Link_Thread Make_Link_Thread()
{
    Link_Thread link;
    auto *transmitter = new Transmitter;
    auto *thread = new QThread;
    thread->setObjectName(QStringLiteral("Transmitter"));
    transmitter->moveToThread(thread);
    QObject::connect(thread, &QThread::finished, transmitter, &QObject::deleteLater);
    link.thread = QSharedPointer<QThread>(thread, [](QThread *t) {
        t->quit();
        if (!t->wait(kStopWaitMs)) {
            t->terminate();
            t->wait(kStopWaitMs);
        }
        delete t;
    });
    // Holding the transmitter keeps its thread alive; deleting it is the thread's job.
    QSharedPointer<QThread> keep = link.thread;
    link.transmitter = QSharedPointer<Transmitter>(transmitter, [keep](Transmitter *) mutable { keep.reset(); });
    thread->start(QThread::InheritPriority);
    return link;
}
