#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QString>

namespace corvalde::sim {

// corvalde-mailbox-peer in a process of its own, driven through its standard
// input; every line it prints is kept.
class PeerProcess : public QObject
{
    Q_OBJECT
public:
    QProcess proc;
    QList<QByteArray> lines;

    // Starts the peer on key and waits for its "ready".
    bool start(const QString &key);
    void stop();
    void command(const QByteArray &c) { proc.write(c + '\n'); }
    // "send <line>", waiting until the peer has written it.
    bool send(const QByteArray &line);
    bool waitLine(const QByteArray &line, int ms = 3000);
    // The "2: " lines the peer has taken, in order.
    QList<QByteArray> requests() const;
    // The segment's line as the peer sees it now.
    QByteArray show();

private:
    QByteArray m_buffer;
};

} // namespace corvalde::sim
