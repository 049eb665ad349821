#include "testing/sim/mailbox/peerprocess.h"

namespace corvalde::sim {

bool PeerProcess::start(const QString &key)
{
    return LineProcess::start(QStringLiteral("corvalde-mailbox-peer"), {key}, "ready " + key.toLatin1());
}

bool PeerProcess::send(const QByteArray &line)
{
    command("send " + line);
    return waitLine("wrote: " + line);
}

} // namespace corvalde::sim
