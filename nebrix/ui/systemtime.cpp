#include "nebrix/ui/systemtime.h"

#include <QTimer>

SystemTime::SystemTime(QObject *parent) : QObject(parent) {}

void SystemTime::init()
{
    if (timer)
        return;
    // A child, so it dies with this object in the tick thread.
    timer = new QTimer(this);
    timer->setInterval(kInterval);
    connect(timer, &QTimer::timeout, this, &SystemTime::sig_timeout);
    timer->start();
}
