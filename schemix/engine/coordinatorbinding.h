#pragma once

#include <QByteArray>
#include <QVariant>

#include "schemix/engine/message.h"

namespace cc {

class CoordinatorBindingHost;

// User-started binding of a new radio device into one coordinator's memory:
// the start requests (kinds 10 and 11), their answers and the stop (kind 12).
// - Binding is active from a start until the device is bound (the answer
//   carries its characteristic, which creates its terminal), its channel is
//   busy or the stop is answered; a refused start is shown ("BINDING") and
//   binding stays active.
// - NodeState byte 2 and the "IsBinding" value show it; an answer "in
//   progress" (7) queues the start again for the next pending flush.
// - Each step writes a "User_Binding" journal record: its code, 00 00 00,
//   then the bytes the step names:
//   | code | step                                  | bytes after the head       |
//   |------|---------------------------------------|----------------------------|
//   | 1    | binding started                       | none                       |
//   | 2    | binding to an address started         | the two argument bytes     |
//   | 3    | binding stopped by the user           | none                       |
//   | 0    | device bound                          | the characteristic answer  |
//   | 4, 5 | channel busy (start, to an address)   | none, the answer           |
//   | 6    | start refused                         | the result, the answer     |
class CoordinatorBinding
{
public:
    explicit CoordinatorBinding(CoordinatorBindingHost &coordinator);

    bool isActive() const { return m_active; }
    void startBinding();
    void startBindingToAddress(const QVariant &value);
    // An empty or false value is the user's stop, journalled; any other stops without a record.
    void stopBinding(const QVariant &value);

    void onStartBinding(MessagePtr &message);
    void onStopBinding(MessagePtr &message);

private:
    void journal(quint8 code, const QByteArray &tail);

    CoordinatorBindingHost &m_coordinator;
    bool m_active = false;
};

} // namespace cc
