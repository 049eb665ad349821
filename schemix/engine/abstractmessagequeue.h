#pragma once

#include "schemix/engine/message.h"

namespace cc {

// A long run of requests whose next step depends on the last answer: the
// owner sends next() while hasNext(), and hands every message back through
// handleMessage() when its exchange has ended, answered or not.
class AbstractMessageQueue
{
public:
    virtual ~AbstractMessageQueue() = default;
    virtual void handleMessage(MessagePtr &message) = 0;
    virtual bool hasNext() const = 0;
    // None when there is no next message.
    virtual MessagePtr next() = 0;
    virtual int size() const = 0;
    virtual quint8 queueState() const = 0;
};

} // namespace cc
