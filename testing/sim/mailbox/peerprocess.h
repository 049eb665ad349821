#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "testing/support/lineprocess.h"

namespace corvalde::sim {

// corvalde-mailbox-peer in a process of its own, driven through its standard
// input; every line it prints is kept.
class PeerProcess : public corvalde::testing::LineProcess
{
    Q_OBJECT
public:
    // Starts the peer on key and waits for its "ready".
    bool start(const QString &key);
    // "send <line>", waiting until the peer has written it.
    bool send(const QByteArray &line);
    // The "2: " lines the peer has taken, in order.
    QList<QByteArray> requests() const { return withPrefix("request: "); }
    // The segment's line as the peer sees it now.
    QByteArray show() { return ask("show", "segment"); }
};

} // namespace corvalde::sim
