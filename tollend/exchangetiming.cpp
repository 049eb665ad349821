/*
 * Blocks the calling thread for a pause; zero or less returns at once.
 */
#include "tollend/exchangetiming.h"

#include <QThread>

Sleeper::~Sleeper() = default;

void Sleeper::sleep(int ms) const
{
    // Cast to ulong, a negative value would become a huge wait.
    if (ms > 0)
        QThread::msleep(ulong(ms));
}
