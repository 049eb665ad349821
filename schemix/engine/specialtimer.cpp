/*
 * Runs a restartable countdown that emits sig_timeIsOver once when it expires. The QTimer is made
 * by the first initialization or setAndRunTimer call, whose thread then owns it, so later starts
 * and stops must come from that thread.
 */
#include "schemix/engine/specialtimer.h"

#include <QLoggingCategory>
#include <QTimer>

Q_LOGGING_CATEGORY(lcSpecialTimer, "cc.SpecialTimer")

namespace cc {

SpecialTimer::SpecialTimer(QObject *parent) : QObject(parent) {}

SpecialTimer::~SpecialTimer()
{
    delete m_timer;
}

void SpecialTimer::initialization()
{
    if (m_timer)
        return;
    m_timer = new QTimer; // no parent; it belongs to the thread that runs this
    connect(m_timer, &QTimer::timeout, this, &SpecialTimer::timeout);
}

void SpecialTimer::setAndRunTimer(int time)
{
    if (!m_timer)
        initialization();
    m_timer->setInterval(time);
    m_timer->start();
}

void SpecialTimer::stopTimer()
{
    if (m_timer)
        m_timer->stop();
}

void SpecialTimer::timeout()
{
    // QTimer repeats by default. Stopping it before the signal also preserves a restart made by a
    // directly connected slot.
    m_timer->stop();
    emit sig_timeIsOver();
    qCDebug(lcSpecialTimer).noquote() << "_________TIMEOUT ANSWER GUI: NOT ANSWER FROM GUI___________";
}

} // namespace cc
