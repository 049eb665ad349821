#pragma once

#include <QList>
#include <array>
#include <deque>

#include "schemix/engine/basenode.h"
#include "schemix/engine/channel.h"
#include "schemix/scheme/terminaldescription.h"

class QTimer;

namespace cc {

// One radio device of a coordinator, above its channels. Surveys the device
// at the period it reports, re-sends queued commands every 10 s, turns the
// channels' "Connection" and "SignalLevel" into its status and passes every
// message up to its coordinator.
class Terminal : public GeneralNode<Channel>
{
    Q_OBJECT
public:
    static constexpr quint16 kNoBusyTime = 0xFFFF;
    static constexpr quint16 kPendingValues = 0xFFFE; // a channel holds a value the device has not confirmed
    static constexpr quint64 kNever = 4294967295u;
    static constexpr quint64 kPendingPeriod = 10;     // ticks of the survey timer
    static constexpr int kTickInterval = 1000;        // ms
    static constexpr int kExecutiveInterval = 10000;  // ms
    static constexpr quint8 kSurveyPriority = 105;
    static constexpr int kExecutiveSlots = 4;

    explicit Terminal(const QStringList &parentNames = QStringList());
    ~Terminal() override;

    void refresh() override;
    void detach() override;
    void executeAction(NodeActionType action, const QVariant &value) override;
    NodeType::Type type() const override { return NodeType::Terminal; }
    QVariant address() const override { return QVariant(m_number); }
    void setStatus(NodeStatus status, QStringList names, bool noSignal) override;
    bool sendMessage(MessagePtr &message) override;
    void receiveMessage(MessagePtr &message) override;
    // Also listens to the channel's "Connection" and "SignalLevel".
    void addChild(const std::shared_ptr<Channel> &channel) override;

    quint8 number() const { return m_number; }
    void setNumber(quint8 number);
    void setSurveyCommands(const QList<MessagePtr> &messages);
    void setRefreshCommands(const QList<MessagePtr> &messages) { m_refreshCommands = messages; }
    const QList<MessagePtr> &refreshCommands() const { return m_refreshCommands; }
    QList<Message> surveyCommands() const { return m_surveyCommands; }
    void setDescription(const TerminalDescription &description) { m_description = description; }
    const TerminalDescription &description() const { return m_description; }
    void setVersion(quint16 version) { m_version = version; }
    quint16 version() const { return m_version; }
    quint64 surveyPeriod() const { return m_surveyPeriod; }
    quint16 busyTime() const { return m_busyTime; }
    void setBusyTime(quint16 time) { m_busyTime = time; }
    std::shared_ptr<Channel> findChannel(quint8 channelClass, quint8 number) const;
    void restartSurvey();
    // A setter was confirmed: the resend count starts again.
    void restartSetterTimer();
    // After a getter or setter answer: done, or queued again for the 10 s resend.
    void queuePendingCommand(const MessagePtr &message);
    const std::deque<MessagePtr> &pendingCommands() const { return m_pendingCommands; }
    void clearBusyTimeIfIdle();
    QStringList displayNames() const;

public slots:
    void sendPendingCommands();
    void sendSurveyCommands();
    void setPropertyChannel(cc::PropertyPtr property, cc::Byte address, uchar value);

private slots:
    void onTimerTimeout();
    void sl_TimerExeTimeout();

private:
    // A setter held back by its executive channel's delay.
    struct ExecutiveSlot
    {
        QTimer *timer = nullptr;
        bool startRequested = false;
        uint total = 0;
        uint remaining = 0;
        MessagePtr held;
    };

    bool coordinatorAccessible() const;
    bool passUp(MessagePtr &message);
    void reportExecutiveSlots();
    Channel *channelAt(int position) const;

    quint8 m_number = 0;
    QList<Message> m_surveyCommands;
    QList<MessagePtr> m_refreshCommands;
    std::deque<MessagePtr> m_pendingCommands;
    QTimer *m_surveyTimer;
    quint64 m_surveyTicks = 0;
    quint64 m_surveyPeriod = kNever;
    quint64 m_pendingTicks = 0;
    quint64 m_pendingPeriod = kPendingPeriod;
    quint16 m_busyTime = kNoBusyTime;
    TerminalDescription m_description;
    quint16 m_version = 0;
    QStringList m_parentNames;
    bool m_noSignal = false;
    std::array<ExecutiveSlot, kExecutiveSlots> m_executive;
};

} // namespace cc
