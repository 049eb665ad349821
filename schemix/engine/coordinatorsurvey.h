#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include "schemix/engine/message.h"

class QTimer;

namespace cc {

class Coordinator;
class Terminal;

// The periodic survey of one coordinator: every second the request for new
// events (kind 15), its answers, the power answer (kind 17) and the timers.
// - Requests but kind 16 pass the coordinator's gate only while the survey is
//   enabled; enabling it starts no timer, resumeTimers() does.
// - The pending-command timer and the survey timer (1000 ms each, on the
//   coordinator's slots) stop together and start together, but for a new
//   terminal or an event answer, which start the survey timer alone.
// - After a restart answer the timers start restartSurveyDelay later, with
//   isRestarting() meanwhile; after firmware loading resumeDelay later
//   (scheduleResume), and the coordinator refreshes.
// - An event answer of its status byte alone asks for the power while that is
//   wanted: from each refresh until a power answer is refused or too short.
//   One with more than 7 records asks for the next events at once.
// - An event for a terminal not created yet is held by channel key, in the
//   order it came; replayHeldEvents() gives one key's events back once, when
//   the terminal that has that channel is created.
class CoordinatorSurvey
{
public:
    explicit CoordinatorSurvey(Coordinator &coordinator);

    QTimer *pendingTimer() const { return m_pendingTimer; }
    QTimer *surveyTimer() const { return m_surveyTimer; }

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool on) { m_enabled = on; }
    bool isRestarting() const { return m_restarting; }
    // The survey on and both timers running; NodeState byte 3 = 1.
    void resumeTimers();
    // The survey off and both timers stopped; NodeState byte 3 = 0.
    void stop();
    // Both timers stopped, whatever the survey's state.
    void stopTimers();
    // The survey timer running, started now if it was not.
    void startSurveyTimer();
    // The survey back restartSurveyDelay after a restart answer.
    void resumeAfterRestart();
    void setResumeDelay(int ms);
    void scheduleResume();
    void cancelResume();
    // One survey tick: the request for new events while the survey is enabled.
    void requestEvents();
    void setPowerQueryWanted(bool wanted) { m_powerQueryWanted = wanted; }

    void onNewEvent(MessagePtr &message);
    void onPower(MessagePtr &message);

    bool rtrMode() const { return m_rtrMode; }
    QString powerText(int which) const { return which == 1 ? m_powerText1 : m_powerText2; }
    int heldTerminalCount() const { return m_heldEvents.size(); }
    void replayHeldEvents(Terminal *terminal);

private:
    void resume();
    void holdEvent(quint16 key, const MessagePtr &getter);

    Coordinator &m_coordinator;
    QTimer *m_pendingTimer;
    QTimer *m_surveyTimer;
    QTimer *m_resumeTimer;
    bool m_enabled = false;
    bool m_restarting = false;
    bool m_powerQueryWanted = true;
    bool m_rtrMode = false;
    bool m_errorPower1 = false;
    bool m_errorPower2 = false;
    QString m_powerText1;
    QString m_powerText2;
    QList<QPair<quint16, QList<MessagePtr>>> m_heldEvents;
};

} // namespace cc
