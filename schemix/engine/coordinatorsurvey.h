#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include "schemix/engine/message.h"

class QObject;
class QTimer;

namespace cc {

class CoordinatorSurveyHost;
class Terminal;

// The survey of one coordinator: what it asks at start-up and every second,
// and what the answers tell of the coordinator and its terminals' channels.
// - The start-up chain runs on the coordinator's queue, a CoordiantorSurveyQueue
//   (the boot loader's while loading): each answer hands it the next request.
// - What it learns: the serial number and firmware (kind 2), the integrator and
//   format bytes (4, both 255 after a refusal), the connection parameters and
//   the 868 MHz format (5, and 6 answered, which re-reads them), and the
//   terminals with a channel of the checked class no longer busy (7), which
//   leave the tree.
// - Every second the request for new events (15). An answer of its status
//   byte alone asks for the power (17) while that is wanted: from each refresh
//   until a power answer is refused or too short. One with more than 7
//   records asks for the next events at once.
// - Requests but kind 16 pass the coordinator's gate only while the survey is
//   enabled; enabling it starts no timer, resumeTimers() does.
// - The pending-command timer and the survey timer (1000 ms each, on the
//   coordinator's slots) stop together and start together, but for a new
//   terminal or an event answer, which start the survey timer alone.
// - After a restart answer the timers start restartSurveyDelay later, with
//   isRestarting() meanwhile; after firmware loading resumeDelay later
//   (scheduleResume), and the coordinator refreshes.
// - An event for a terminal not created yet is held by channel key, in the
//   order it came; replayHeldEvents() gives one key's events back once, when
//   the terminal that has that channel is created.
class CoordinatorSurvey
{
public:
    static constexpr int kPendingInterval = 1000; // ms
    static constexpr int kSurveyInterval = 1000;  // ms

    // owner: what the timers and the delayed calls live on, for their thread and lifetime.
    CoordinatorSurvey(CoordinatorSurveyHost &coordinator, QObject *owner);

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
    // The chain's next step after an answer.
    void sendNextSurveyMessage(MessagePtr &message);

    void onCoordinatorInfo(MessagePtr &message);
    void onCoordinatorId(MessagePtr &message);
    void onCommunicationParameters(MessagePtr &message);
    void onBusyChannelCheck(MessagePtr &message);
    void onNewEvent(MessagePtr &message);
    void onPower(MessagePtr &message);

    quint8 integrator() const { return m_integrator; }
    quint8 formatCase() const { return m_formatCase; }
    quint16 serialNumber() const { return m_serialNumber; }
    quint16 firmwareWord() const { return m_firmwareWord; }
    bool isExtendedFormat() const { return m_extendedFormat; }
    bool rtrMode() const { return m_rtrMode; }
    QString powerText(int which) const { return which == 1 ? m_powerText1 : m_powerText2; }
    int heldTerminalCount() const { return m_heldEvents.size(); }
    void replayHeldEvents(Terminal *terminal);

private:
    void resume();
    void holdEvent(quint16 key, const MessagePtr &getter);

    CoordinatorSurveyHost &m_coordinator;
    QObject *m_owner;
    QTimer *m_pendingTimer;
    QTimer *m_surveyTimer;
    QTimer *m_resumeTimer;
    bool m_enabled = false;
    bool m_restarting = false;
    bool m_powerQueryWanted = true;
    quint8 m_integrator = 255;
    quint8 m_formatCase = 255;
    quint16 m_serialNumber = 0xFFFF;
    quint16 m_firmwareWord = 0xFFFF;
    bool m_extendedFormat = false;
    bool m_rtrMode = false;
    bool m_errorPower1 = false;
    bool m_errorPower2 = false;
    QString m_powerText1;
    QString m_powerText2;
    QList<QPair<quint16, QList<MessagePtr>>> m_heldEvents;
};

} // namespace cc
