#pragma once

#include <QQueue>

#include "schemix/engine/abstractmessagequeue.h"

namespace cc {

// The survey of a coordinator just found: its information answer brings the
// relay check, its id, its connection parameters and the busy-channel
// queries; each busy channel then brings its characteristic query.
class CoordiantorSurveyQueue : public AbstractMessageQueue
{
public:
    void append(const MessagePtr &message) { m_queue.enqueue(message); }

    void handleMessage(MessagePtr &message) override;
    bool hasNext() const override { return !m_queue.isEmpty(); }
    MessagePtr next() override { return m_queue.isEmpty() ? MessagePtr() : m_queue.dequeue(); }
    int size() const override { return m_queue.size(); }
    quint8 queueState() const override { return 10; }

private:
    QQueue<MessagePtr> m_queue;
};

} // namespace cc
